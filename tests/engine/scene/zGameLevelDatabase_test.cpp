/*
 * Exercises the level database, which scans archive folders for level files, looks records up by
 * id, path, file entry or text, and feeds the level picker. Each case writes its level files under
 * a temporary data root, scans the archives and then creates a database, whose records are built
 * by the first query. Later cases go on from the records to picker items, and from a picked item
 * to the identifier appended to a links array, through a hooked host or a pop-up menu. The data
 * root and the archives are process-wide state, so the fixture puts the former back and destroys
 * the latter when a case ends.
 */
#include "engine/scene/zGameLevelDatabase.h"

#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zTextSaver.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIMenu.h"
#include "zLevelFiles.h"
#include "zTestHook.h"

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

using namespace zlevelfiles;

namespace {

// A data root of archives holding level files, scanned as the engine would.
struct zSLevelDbRoot {
  // The current data root is read here, before Scan replaces it. The destructor body runs before
  // the members are destroyed, so the archives go and the old root returns while the temporary
  // folder object still exists.
  zSLevelDbRoot() : previousRoot(zGetDataRoot()) { BuildLevelManagerRegistry({Z_META_ANNOUNCE(zCGameLevelDatabase)}); }
  ~zSLevelDbRoot() {
    zDestroyAllArchives();
    zSetDataRoot(previousRoot);
  }

  // A level file whose identifier names `stored` (a path of LevelPath form), with the id given.
  void Level(const std::string& archive, const std::string& file, const std::string& stored, bool zeroId = false) {
    std::filesystem::create_directories(root / archive);
    zCGameLevelIdentifier id;
    zCGameLevelLinks links;
    zCGameLevel level;
    FillLevel({stored, {}, {}, 0}, id, links, level);
    // Cleared after FillLevel has run, so that the fill cannot put an id back.
    if (zeroId) id.m_oIdentifier.m_oId.Clear();
    // ASSERT_TRUE leaves just this helper: after a failed save the test is marked failed, but the
    // calling test body goes on.
    ASSERT_TRUE(zSaveLevelStreamText((root / (archive + "/" + file)).c_str(), false, &id, nullptr, &level));
  }
  void Scan() {
    zDestroyAllArchives();
    // The root has to point at the temporary folder before the folders are scanned. Archives of an
    // earlier scan are destroyed first so that they cannot mix with the new ones.
    zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
  }
  static std::vector<std::string> Texts(zCGameLevelDatabase& database) {
    zCTArray<zSLevelPickerItem> items;
    zBuildLevelPickerItems(database, items);
    std::vector<std::string> texts;
    for (zUInt i = 0; i < items.GetCount(); ++i) {
      // An item's value is its index, which the picker tests use to reach the matching entry of
      // GetRecords(). EXPECT is used because ASSERT needs a function returning void.
      EXPECT_EQ(items[i].m_uValue, zUInt32(i));
      texts.emplace_back(items[i].m_sText.GetText());
    }
    return texts;
  }

  zTestFolder root;
  zCString previousRoot;
};

}  // namespace

TEST(zGameLevelDatabase, ReservedArchivesGiveNoRecordsByTheirExactName) {
  const struct {
    const char* archive;
    bool listed;
  } cases[] = {{"autosave", false}, {"thumbs", false}, {"_work", false}, {"Autosave", true}, {"work_", true}};
  // Each row gets its own root, scan and database, so a level of one row cannot be counted in the
  // next. The name is matched whole and by case: "autosave" gives no record, while "Autosave"
  // gives one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    zSLevelDbRoot data;
    data.Level(c.archive, "a.level.zt", "a");
    data.Scan();
    zCGameLevelDatabase database;
    EXPECT_EQ(database.GetRecords().GetCount(), c.listed ? 1u : 0u);
  }
}

TEST(zGameLevelDatabase, FilesWithoutALevelIdentifierAreSkippedSilentlyAndTheScanGoesOn) {
  zSLevelDbRoot data;
  data.Level("Zt", "a.level.zt", "a");
  // Three of the five files must drop out: this one for its zero id, "upper" for its upper-case
  // ending and "cut" for its missing text. The names a and z lie on either side of them.
  data.Level("Zt", "zero.level.zt", "zero", true);
  data.Level("Zt", "upper.LEVEL.ZT", "upper");
  data.Level("Zt", "cut.level.zt", "cut");
  data.Level("Zt", "z.level.zt", "z");
  const std::string cut = data.root / "Zt/cut.level.zt";
  // Keeps the first 40 bytes, so the file still has a matching name but its text ends early. This
  // has to happen before the scan and the first query.
  zTestFolder::Write(cut, zTestFolder::Read(cut).substr(0, 40));
  data.Scan();

  zCGameLevelDatabase database;
  EXPECT_FALSE(database.IsListed());
  // Capturing starts before Texts because that call makes the first query, which is when the files
  // are read and a message could appear.
  testing::internal::CaptureStderr();
  std::vector<std::string> texts = zSLevelDbRoot::Texts(database);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "unreadable files are skipped without a word";
  // Sorted so that the check does not depend on the order in which the scan met the files.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"Zt/a.level.zt", "Zt/z.level.zt"}));
  EXPECT_TRUE(database.IsListed());
}

TEST(zGameLevelDatabase, QueriesFindTheirRecordAndTheDatabaseIsNeverSaved) {
  zSLevelDbRoot data;
  data.Level("Zt", "a.level.zt", "a");
  data.Level("Zt", "b.level.zt", "b");
  data.Scan();
  zCGameLevelDatabase database;
  // LevelId yields the same id for a name as the one written into its file, so the test needs no
  // access to the file to ask for it.
  const zSGameLevelRecord* b = database.FindByUniqueId(LevelId("b").m_oId);
  ASSERT_NE(b, nullptr) << "the first query scans";
  // The file lies in the archive Zt, yet the reference is the LevelPath form written inside it.
  // Where a file lies and what it calls itself are separate things.
  EXPECT_EQ(b->m_oId.m_oRef, LevelPath("b")) << "records keep the path stored in the file";
  EXPECT_STREQ(b->m_pFileEntry->m_sName.GetText(), "b.level.zt");
  // The remaining hits are compared with b by address, so these queries must return the same
  // record and must not rebuild the records in between.
  EXPECT_EQ(database.FindByRef(LevelPath("b")), b);
  EXPECT_EQ(database.FindByFileEntry(b->m_pFileEntry), b);
  // The text form is accepted with and without the leading "@".
  EXPECT_EQ(database.FindByText("@Levels\\b.level.zt"_zl), b);
  EXPECT_EQ(database.FindByText("Levels\\b.level.zt"_zl), b);
  EXPECT_EQ(database.FindByRef(LevelPath("c")), nullptr);
  EXPECT_EQ(database.FindByUniqueId(LevelId("c").m_oId), nullptr);
  // A null entry and a text without a backslash count as plain misses and return null.
  EXPECT_EQ(database.FindByFileEntry(nullptr), nullptr);
  EXPECT_EQ(database.FindByText("no backslash"_zl), nullptr);

  zCTextSaver saver;
  EXPECT_FALSE(database.Serialize(saver));
}

TEST(zGameLevelDatabase, ThePickerAppendsTheChosenRecordsIdentifierAndNothingPastTheRecords) {
  zSLevelDbRoot data;
  data.Level("Zt", "a.level.zt", "a");
  data.Level("Zt", "b.level.zt", "b");
  data.Scan();
  zCGameLevelDatabase database;
  zCTArray<zSLevelPickerItem> items;
  zBuildLevelPickerItems(database, items);
  ASSERT_EQ(items.GetCount(), 2u);

  zCGameLevelLinks links;
  // One entry is there beforehand, so the count going from 1 to 2 shows that the pick appends and
  // does not replace.
  links.m_vSiblings.Append(LevelId("old"));
  ASSERT_TRUE(zPickLevel(database, items[1].m_uValue, links.m_vSiblings));
  ASSERT_EQ(links.m_vSiblings.GetCount(), 2u);
  EXPECT_EQ(links.m_vSiblings[1].m_oRef, database.GetRecords()[1].m_oId.m_oRef);
  EXPECT_EQ(links.m_vSiblings[1].m_oId, database.GetRecords()[1].m_oId.m_oId);
  // With two records the valid values are 0 and 1, so 2 is the first one out of range and
  // 0xffffffff the largest possible. Both must be refused without touching the array.
  EXPECT_FALSE(zPickLevel(database, 2, links.m_vSiblings));
  EXPECT_FALSE(zPickLevel(database, 0xffffffffu, links.m_vSiblings));
  EXPECT_EQ(links.m_vSiblings.GetCount(), 2u);
}

TEST(zGameLevelDatabase, TheLinksArraysAddThroughThePickerRemoveAndNameTheirElements) {
  zSLevelDbRoot data;
  data.Level("Zt", "a.level.zt", "a");
  data.Scan();
  zCGameLevelDatabase database;
  const zCTestHook editorDatabase(&zSetEditorLevelDatabase, &database);
  // The host lambda captures nothing, so it reaches this list as a static. A static outlives the
  // test body, hence the clear before use.
  static std::vector<std::string> s_shown;
  s_shown.clear();
  // Stands in for the user: notes every text offered and picks the first item at once, so AddItem
  // below can return true with the element already in place.
  const zCTestHook host(&zSetLevelPickerHost, [](zSLevelPickerRequest& request) {
    for (const zSLevelPickerItem& item : request.m_vItems) s_shown.emplace_back(item.m_sText.GetText());
    zPickLevel(*request.m_pDatabase, request.m_vItems[0].m_uValue, *request.m_pEdited);
  });

  zCGameLevelLinks links;
  const zCMetaClass* meta = zCGameLevelLinks::GetStaticMetaClass();
  for (zUInt32 id : {0x64945c8u, 0x6496e98u, 0x6496e9bu}) {
    const zCMetaField* field = meta->FindFieldById(id, false);
    ASSERT_NE(field, nullptr);
    SCOPED_TRACE(field->GetName().GetText());
    zICollectionAccess* access = zFindCollectionAccess(field->GetType());
    ASSERT_NE(access, nullptr);
    // The array is found by adding the field's offset to the address of links. The cast holds only
    // while each of the three ids names an array of zCResourceUniqueId.
    auto* array = reinterpret_cast<zCTArray<zCResourceUniqueId>*>(reinterpret_cast<char*>(&links) + field->m_uOffset);
    const zCValueHolder value(field->GetType(), array, false);
    s_shown.clear();
    ASSERT_TRUE(access->AddItem(value));
    EXPECT_EQ(s_shown, std::vector<std::string>{"Zt/a.level.zt"});
    ASSERT_EQ(array->GetCount(), 1u);
    EXPECT_EQ((*array)[0].m_oId, LevelId("a").m_oId);
    zCString label;
    access->GetItemLabel(value, 0, label);
    // The label is built from the stored path, "Levels/a.level.zt", whereas the picker showed the
    // archive and file, "Zt/a.level.zt".
    EXPECT_STREQ(label.GetText(), "Levels/a.level.zt");
    // Index 1 is one past the single element and is refused; index 0 then empties the array.
    EXPECT_FALSE(access->RemoveItem(value, 1));
    EXPECT_TRUE(access->RemoveItem(value, 0));
    EXPECT_EQ(array->GetCount(), 0u);
  }

  // Without a pop-up host nothing is shown and nothing added.
  zSetLevelPickerHost(nullptr);
  zICollectionAccess* access = zFindCollectionAccess(zTGetVectorMetaClass<zCResourceUniqueId>());
  EXPECT_FALSE(access->AddItem(zCValueHolder(zTGetVectorMetaClass<zCResourceUniqueId>(), &links.m_vSiblings, false)));
  EXPECT_EQ(links.m_vSiblings.GetCount(), 0u);
}

TEST(zGameLevelDatabase, TheDefaultPickerPopsUpAMenuWhoseChosenRowAppendsItsRecord) {
  zSLevelDbRoot data;
  data.Level("Zt", "a.level.zt", "a");
  data.Level("Zt", "b.level.zt", "b");
  data.Scan();
  zCGameLevelDatabase database;
  const zCTestHook editorDatabase(&zSetEditorLevelDatabase, &database);
  zICollectionAccess* access = zFindCollectionAccess(zTGetVectorMetaClass<zCResourceUniqueId>());
  ASSERT_NE(access, nullptr);
  zCGameLevelLinks links;
  const zCValueHolder value(zTGetVectorMetaClass<zCResourceUniqueId>(), &links.m_vSiblings, false);

  // Without a UI manager nothing is shown and nothing appended.
  ASSERT_EQ(zCUIManager::Get(), nullptr);
  EXPECT_FALSE(access->AddItem(value));
  {
    // The manager lives in its own block, so it is gone before the database and the hook that its
    // menu's choice relies on.
    zCUIManager manager;
    auto* desktop = static_cast<zCUIDesktop*>(manager.CreateDesktop(nullptr));
    desktop->SetSize(400, 300);
    EXPECT_FALSE(access->AddItem(value)) << "the choice comes later";
    auto* menu = static_cast<zCUIMenu*>(manager.GetTopModal());
    ASSERT_NE(menu, nullptr);
    // Confirms the static_cast above: the top modal has to be exactly a zCUIMenu before its items
    // are read.
    ASSERT_EQ(menu->GetMetaClass(), zCUIMenu::GetStaticMetaClass());
    ASSERT_EQ(menu->m_apItems.GetCount(), 2u);
    zCTArray<zSLevelPickerItem> items;
    zBuildLevelPickerItems(database, items);
    ASSERT_EQ(items.GetCount(), 2u);
    for (zUInt i = 0; i < 2; ++i) EXPECT_STREQ(menu->m_apItems[i]->m_sText.GetText(), items[i].m_sText.GetText());
    // Row 1 is selected and then chosen by a key going down and up through the manager, the way
    // input would arrive. The menu is merely queued for deletion at that point, so its pointer can
    // still be passed to the last check.
    menu->Select(1);
    manager.DispatchKeyDown(74);
    manager.DispatchKeyUp(74);
    ASSERT_EQ(links.m_vSiblings.GetCount(), 1u);
    EXPECT_EQ(links.m_vSiblings[0].m_oId, database.GetRecords()[items[1].m_uValue].m_oId.m_oId);
    EXPECT_TRUE(manager.IsQueuedForDelete(menu));
  }
}

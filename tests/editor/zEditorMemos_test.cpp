// The editor's memos: their saved forms in both object formats, the tree view's data of the older
// version, and damaged files.
#include "editor/zEditorMemos.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds the registry anew before each test with the map storage interface and the two memo
// classes, which the loads and the lookups by id need.
class zEditorMemosTest : public testing::Test {
 protected:
  void SetUp() override {
    // Static, so the rows stay valid after SetUp returns.
    static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zIMapStorage), Z_META_ANNOUNCE(zCEditorMemoCamera),
                                                   Z_META_ANNOUNCE(zCEditorMemoTreeViewStatus)};
    zBuildTestRegistry(kRows);
  }
};

using zCMap = zCEditorMemoTreeViewStatus::zCVisibilityMap;

// Uses the search as a plain walk: the predicate never reports a match, so FindIf visits each
// pair, and the list comes out in stored order.
std::vector<std::pair<zUInt32, bool>> Entries(zCMap& map) {
  std::vector<std::pair<zUInt32, bool>> out;
  map.FindIf([&out](const zCMap::Pair& pair) {
    out.emplace_back(pair.m_Key, pair.m_Value);
    return false;
  });
  return out;
}

// Appends without looking for the key first, so the caller decides the stored order and must keep
// keys distinct.
void Put(zCMap& map, zUInt32 key, bool value) {
  auto* pair = map.PushBack();
  pair->m_Key = key;
  pair->m_Value = value;
}

TEST_F(zEditorMemosTest, ACameraRoundTripsItsSixFloatsExactlyInBothFormats) {
  // The text form writes six decimals: its values are those it spells exactly. The binary form
  // keeps every bit.
  struct Case {
    const zSTestFormat& format;
    zCVec3 eye, target;
  } cases[] = {
      {kTestFormats[0], {1.5f, -2.25f, 1024.125f}, {-0.5f, 3.0f, -7.75f}},
      {kTestFormats[1], {1.0f / 3.0f, -2.5e-7f, 123456.78f}, {-0.0f, 3.4e38f, 7.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format.pszName);
    zCEditorMemoCamera source;
    source.m_v3Eye = c.eye;
    source.m_v3Target = c.target;
    zCEditorMemoCamera loaded;
    ASSERT_TRUE(c.format.pfnLoad(loaded, c.format.pfnSave(source)));
    for (int i = 0; i < 3; ++i) {
      // Compares bits, not values: == would take -0.0 for 0.0 and so miss a lost sign.
      EXPECT_EQ(std::bit_cast<zUInt32>(loaded.m_v3Eye[i]), std::bit_cast<zUInt32>(source.m_v3Eye[i])) << i;
      EXPECT_EQ(std::bit_cast<zUInt32>(loaded.m_v3Target[i]), std::bit_cast<zUInt32>(source.m_v3Target[i])) << i;
    }
  }
}

TEST_F(zEditorMemosTest, ANewCameraSavesSixZerosEachVectorAndFloatOneLevelDeeper) {
  zCEditorMemoCamera camera;
  const std::string text = zTestSaveText(camera);
  std::string floats;
  for (size_t at = text.find("float|"); at != std::string::npos; at = text.find("float|", at + 1)) {
    // Cuts out the whole line around the match. It starts after the previous line feed, and the
    // length, measured from that line feed to the next, includes the closing one; the leading tabs
    // are kept because they are what is checked.
    floats += text.substr(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at));
  }
  // Each vector one level below the record, each float one level below its vector.
  EXPECT_EQ(floats, "\t\tfloat|m_fX=0.000000\n\t\tfloat|m_fY=0.000000\n\t\tfloat|m_fZ=0.000000\n"
                    "\t\tfloat|m_fX=0.000000\n\t\tfloat|m_fY=0.000000\n\t\tfloat|m_fZ=0.000000\n")
      << text;
}

TEST_F(zEditorMemosTest, TreeViewEntriesRoundTripInStoredOrderAndAnEmptyMapSavesOnlyItsCount) {
  zCEditorMemoTreeViewStatus source;
  // The keys are out of order on purpose, so a load that sorted them would fail, and the last one
  // is the largest a 32-bit key can be.
  Put(source.m_mFolderVisible, 900, true);
  Put(source.m_mFolderVisible, 3, false);
  Put(source.m_mFolderVisible, 0xFFFFFFFFu, true);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCEditorMemoTreeViewStatus loaded;
    Put(loaded.m_mCatOpen, 5, true);  // emptied by the load
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    EXPECT_EQ(Entries(loaded.m_mFolderVisible), Entries(source.m_mFolderVisible));
    EXPECT_TRUE(loaded.m_mCatOpen.IsEmpty());
  }
  const std::string text = zTestSaveText(source);
  const size_t cat = text.find("m_mCatOpen");
  ASSERT_NE(cat, std::string::npos) << text;
  // The text from the map's name to its closing brace, so that the folder map's entries cannot
  // satisfy or spoil the checks on the empty one.
  const std::string catRecord = text.substr(cat, text.find('}', cat) - cat);
  EXPECT_EQ(catRecord.find("Key"), std::string::npos) << catRecord;
  EXPECT_NE(catRecord.find("=0\n"), std::string::npos) << catRecord;
}

TEST_F(zEditorMemosTest, TreeViewDataOfVersion10LoadsAsTwoEmptyMapsAndSavesAgainAs11) {
  // The 1.0 form: the old map alone, with entries, under its own name.
  zCEditorMemoTreeViewStatus older;
  Put(older.m_mFolderVisible, 7, true);
  Put(older.m_mFolderVisible, 8, false);
  std::string text = zTestSaveText(older);
  const std::string version = "(1.1)";
  ASSERT_NE(text.find(version), std::string::npos) << text;
  // The older form is made from a current save by three edits: the version, the name of the first
  // map (16 is the length of the name replaced), and the removal of the second map.
  text.replace(text.find(version), version.size(), "(1.0)");
  text.replace(text.find("m_mFolderVisible"), 16, "m_mTypeVisible");
  const size_t cat = text.rfind('\n', text.find("m_mCatOpen")) + 1;
  // Erases from the start of the line naming the map through its closing brace and line feed; the
  // 2 counts those two characters.
  text.erase(cat, text.find("}\n", cat) + 2 - cat);

  zCEditorMemoTreeViewStatus loaded;
  // Entries put in beforehand show that the load empties both maps, though the older data holds
  // entries for one and does not mention the other.
  Put(loaded.m_mFolderVisible, 1, true);
  Put(loaded.m_mCatOpen, 2, true);
  ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
  EXPECT_TRUE(loaded.m_mFolderVisible.IsEmpty());
  EXPECT_TRUE(loaded.m_mCatOpen.IsEmpty());

  const std::string again = zTestSaveText(loaded);
  EXPECT_NE(again.find("(1.1)"), std::string::npos) << again;
  EXPECT_NE(again.find("m_mFolderVisible"), std::string::npos) << again;
  EXPECT_NE(again.find("m_mCatOpen"), std::string::npos) << again;
  EXPECT_EQ(again.find("m_mTypeVisible"), std::string::npos) << again;
}

TEST_F(zEditorMemosTest, EveryCutOfAMemoFailsWithOneErrorLine) {
  zCEditorMemoCamera camera;
  camera.m_v3Eye = {1.0f, 2.0f, 3.0f};
  camera.m_v3Target = {4.0f, 5.0f, 6.0f};
  zExpectEveryCutFailsWithOneErrorLine(camera);
  // One entry in one map and two in the other, so that cuts also fall inside an entry and between
  // two.
  zCEditorMemoTreeViewStatus status;
  Put(status.m_mFolderVisible, 11, true);
  Put(status.m_mCatOpen, 12, false);
  Put(status.m_mCatOpen, 13, true);
  zExpectEveryCutFailsWithOneErrorLine(status);
}

TEST_F(zEditorMemosTest, AFailedLoadLeavesTheMemoAsItWas) {
  zCEditorMemoCamera camera;
  camera.m_v3Eye = {1.0f, 2.0f, 3.0f};
  zCEditorMemoTreeViewStatus status;
  Put(status.m_mFolderVisible, 11, true);
  Put(status.m_mCatOpen, 12, false);

  // The sources differ from the targets in every value, so anything taken over from a failed load
  // would show.
  zCEditorMemoCamera otherCamera;
  otherCamera.m_v3Eye = {9.0f, 9.0f, 9.0f};
  otherCamera.m_v3Target = {8.0f, 8.0f, 8.0f};
  zCEditorMemoTreeViewStatus otherStatus;
  Put(otherStatus.m_mFolderVisible, 40, false);
  Put(otherStatus.m_mFolderVisible, 41, false);
  Put(otherStatus.m_mCatOpen, 42, true);

  // A count far beyond the input, and the second vector cut after its first float.
  std::string counted = zTestSaveText(otherStatus);
  const std::string two = "uint|=2";
  ASSERT_NE(counted.find(two), std::string::npos) << counted;
  // Changes the first count of 2, that of the folder map, to the largest signed 32-bit number
  // while the text still holds two entries.
  counted.replace(counted.find(two), two.size(), "uint|=2147483647");
  std::string cutCamera = zTestSaveText(otherCamera);
  // The last m_fY belongs to the target, so the text still has the whole eye and the target's
  // first float. The eye must stay 1, 2, 3 all the same: nothing may be stored in the memo before
  // everything has been read.
  cutCamera.erase(cutCamera.rfind("float|m_fY"));

  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(status, counted));
  EXPECT_FALSE(zTestLoadText(camera, cutCamera));
  const std::string errors = testing::internal::GetCapturedStderr();
  // Two failed loads and two lines in all.
  EXPECT_EQ(zTestErrorLines(errors), 2) << errors;
  EXPECT_EQ(Entries(status.m_mFolderVisible), (std::vector<std::pair<zUInt32, bool>>{{11, true}}));
  EXPECT_EQ(Entries(status.m_mCatOpen), (std::vector<std::pair<zUInt32, bool>>{{12, false}}));
  EXPECT_EQ(camera.m_v3Eye, zCVec3(1.0f, 2.0f, 3.0f));
  // This target was never set, so it keeps the zeros of a new camera.
  EXPECT_EQ(camera.m_v3Target, zCVec3(0.0f, 0.0f, 0.0f));
}

TEST_F(zEditorMemosTest, BothClassesAreFoundByIdWithTheirVersions) {
  struct Case {
    zUInt32 id;
    const char* name;
    zUInt16 minor;
  };
  // The minor version is what tells tree view data with the second map, 1.1, from the older 1.0.
  for (const Case& c : {Case{0x1ed95a8, "zCEditorMemoCamera", 0}, Case{0x3656cd9, "zCEditorMemoTreeViewStatus", 1}}) {
    zCMetaClass* meta = zCMetaClassLister::Get().FindById(c.id);
    ASSERT_NE(meta, nullptr) << c.name;
    EXPECT_STREQ(meta->GetName().GetText(), c.name);
    EXPECT_EQ(meta->GetParent(), zISerializable::GetStaticMetaClass());
    EXPECT_EQ(meta->GetVersion().m_u16Minor, c.minor);
    // Neither class lists reflected fields, so the registry alone does not describe what a memo
    // saves.
    EXPECT_TRUE(meta->GetFields().IsEmpty()) << c.name;
    auto* object = static_cast<zISerializable*>(zNewInstance(*meta));
    ASSERT_NE(object, nullptr);
    // Asks the object itself, which shows that the metaclass built its own class and not merely
    // something of the same base.
    EXPECT_EQ(object->GetClassId(), c.id);
    zDeleteInstance(*meta, object);
  }
}

}  // namespace

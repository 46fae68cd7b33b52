/*
 * Exercises zCMultiGameObject, a prefab instance that carries its own embedded level, from
 * registration order to saved states. Some tests put stack objects straight into m_oInstanceLevel
 * and must clear its list before the prefab is destroyed. The others build on the PrefabLevel
 * fixture, which writes a real level file and points m_oLevelRef at it. There Register loads the
 * file into m_oInstanceLevel and the scene, later changes to the prefab are passed on to the
 * loaded objects, and Unregister takes them out again. Position, visibility and the load flag are
 * therefore set before Register wherever a test is about loading.
 */
#include "engine/golibrary/zMultiGameObject.h"

#include "common/files/zArchive.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGameTestWorld.h"
#include "engine/game/zGoGraph.h"
#include "engine/game/zLevelStream.h"
#include "engine/components/zMatrixGo.h"
#include "engine/game/zTestCalls.h"
#include "engine/game/zTestGameObject.h"
#include "engine/golibrary/zDetectorGo.h"
#include "engine/golibrary/zToggleGo.h"
#include "zTestFolder.h"
#include "zTestResources.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Notes, when it registers, which prefab instances of its level had registered already.
class zCPrefabOrderGo : public zCGameObject {
 public:
  // The scan has to run before the base Register, so that the list holds the objects that were
  // ahead of this one. It reads m_pLevel without a check, so the object must already belong to a
  // level.
  void Register() override {
    for (zUInt32 i = 0; i < m_pLevel->m_vpGos.GetCount(); ++i) {
      const zCGameObject* other = m_pLevel->m_vpGos[i];
      if (other != this && other->IsRegistered()) seenRegistered.push_back(other->m_sGoName.GetText());
    }
    zCGameObject::Register();
  }
  // Filled in the order of the level's list, not in the order of registration: Second notes
  // "First" before "Prefab" although Prefab registered earlier.
  std::vector<std::string> seenRegistered;
};

}  // namespace

TEST(zMultiGameObject, APrefabInstanceStandingLastInItsLevelRegistersFirst) {
  zPrepareGameClasses<zCMultiGameObject>();
  zSTestWorld world;
  // The level leaves the scene while it is being filled, so that the single AddLevel call below
  // meets all three objects together and the order of registration is its own choice.
  world.scene.RemoveLevel(world.levels[0]);
  zCPrefabOrderGo* first = world.Add<zCPrefabOrderGo>("First", 0);
  zCPrefabOrderGo* second = world.Add<zCPrefabOrderGo>("Second", 0);
  // Added last on purpose. Plain list order would register it after both probes, and First would
  // then have noted nothing.
  world.Add<zCMultiGameObject>("Prefab", 0);
  world.scene.AddLevel(world.levels[0], false);
  // First stands at index 0 and sees Prefab from index 2 but not Second from index 1, which
  // together with the next check gives the order Prefab, First, Second.
  EXPECT_EQ(first->seenRegistered, std::vector<std::string>{"Prefab"});
  EXPECT_EQ(second->seenRegistered, (std::vector<std::string>{"First", "Prefab"}));
}

// An object inside an instance starts visible only if the prefab is visible and its own
// bVisibleOnStart is set; either one alone is not enough.
TEST(zMultiGameObject, ObjectsOfAHiddenInstancesLevelStartHidden) {
  zPrepareGameClasses<zCMultiGameObject, zCTestGameObject>();
  zCMultiGameObject prefab;
  EXPECT_EQ(prefab.m_oInstanceLevel.m_pOwnerGo, &prefab);
  zCTestGameObject inside;
  // The object is tied to the level by m_pLevel alone and never enters m_vpGos. The prefab cannot
  // reach it through its list, so the result must come from Start looking at the level's owner,
  // and there is nothing to clear at the end.
  inside.m_pLevel = &prefab.m_oInstanceLevel;
  struct Case {
    bool prefabVisible;
    bool visibleOnStart;
    bool startsVisible;
  } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prefabVisible << c.visibleOnStart);
    prefab.SetVisible(c.prefabVisible);
    EXPECT_EQ(prefab.IsVisible(), c.prefabVisible);
    inside.bVisibleOnStart = c.visibleOnStart;
    inside.Start();
    EXPECT_EQ(inside.IsVisible(), c.startsVisible);
    // Each round ends stopped, so that the next Start begins from the same condition and reads the
    // flags again.
    inside.Stop();
  }
}

TEST(zMultiGameObject, ItsFinderSearchesItsEmbeddedLevelOnlyAndNeverFindsTheEmptyName) {
  zPrepareGameClasses<zCMultiGameObject, zCTestGameObject>();
  zSTestWorld world;
  // Barrel and the prefab itself live in the world's level. Finding either of them would mean that
  // the search had left the embedded level.
  world.Add("Barrel", 0);
  zCMultiGameObject* prefab = world.Add<zCMultiGameObject>("Prefab", 0);
  // The unnamed object keeps an empty m_sGoName and is appended first. A search that merely
  // compared names would return it for "".
  zCTestGameObject crate, unnamed;
  crate.m_sGoName = zCString("Crate");
  for (zCTestGameObject* inside : {&unnamed, &crate}) {
    inside->m_pLevel = &prefab->m_oInstanceLevel;
    prefab->m_oInstanceLevel.m_vpGos.Append(inside);
  }
  // The finder is fetched by its id and called through reflection, as a script call would be, so
  // the test also fails if the method is registered under another id.
  const zCMetaMethod* find = prefab->GetMetaClass()->FindMethodById(0x28935d3, false);
  ASSERT_NE(find, nullptr);
  const struct {
    const char* name;
    // The expected object, or null where nothing may be found. "crate" against "Crate" shows that
    // upper and lower case count as different.
    zCGameObject* found;
  } cases[] = {{"Crate", &crate}, {"crate", nullptr}, {"", nullptr}, {"Barrel", nullptr}, {"Prefab", nullptr}};
  for (const auto& c : cases) {
    // The argument holder is given the address of this variable, so the name needs a local of its
    // own that lives until after Invoke.
    zSz name = c.name;
    zCTArray<zCValueHolder> arguments;
    arguments.Append(zCValueHolder(find->GetParameter(0)->GetType(), &name, false));
    zCValueHolder result;
    ASSERT_TRUE(find->Invoke(prefab, arguments, &result)) << c.name;
    // GetInstance gives the address of the returned pointer, not of the game object, hence the
    // cast to a pointer to a pointer and the dereference.
    EXPECT_EQ(*static_cast<zCGameObject* const*>(result.GetInstance()), c.found) << c.name;
  }
  // The stack objects are not the embedded level's to destroy.
  prefab->m_oInstanceLevel.m_vpGos.Clear();
}

// ---------------------------------------------------------------------------------------------------
// Saved form, loading, placement, visibility, reloads and state. The prefab level "Prefabs/Box"
// holds "Crate" at (1, 0, 0) turned about X and "Lamp" at (0, 0, 2).

namespace {

const zFloat kHalf = 0.70710678f;
// A quaternion holds the sine and cosine of half the angle. Both are 0.7071 at 45 degrees, so this
// is a turn of 90 degrees about Y.
const zCQuaternion kQuarterY(0.0f, kHalf, 0.0f, kHalf);
// Exact in the text form's six decimals.
const zCQuaternion kTurnX(0.6f, 0.0f, 0.0f, 0.8f);

// Compares each axis with a tolerance, because positions turned by kQuarterY pass through rounded
// factors and need not come out exact. The last argument tells in the failure text which step went
// wrong.
[[maybe_unused]] void ExpectNearVec(const zCVec3& actual, const zCVec3& expected, const char* what) {
  EXPECT_NEAR(actual.m_fX, expected.m_fX, 1e-5f) << what;
  EXPECT_NEAR(actual.m_fY, expected.m_fY, 1e-5f) << what;
  EXPECT_NEAR(actual.m_fZ, expected.m_fZ, 1e-5f) << what;
}

}  // namespace

// Gives each test a folder with a prefab level in it, a scene, and a prefab that refers to both
// but is not yet registered. A test first adjusts the prefab and then calls Register itself.
class PrefabLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    static const zSMetaTypeAnnouncement kRows[] = {
        Z_META_ANNOUNCE(zISerializable),      Z_META_ANNOUNCE(zCResourceRef),     Z_META_ANNOUNCE(zIResource),
        Z_META_ANNOUNCE(zCGameStream),        Z_META_ANNOUNCE(zCResourceUniqueId), Z_META_ANNOUNCE(zCGameLevelIdentifier),
        Z_META_ANNOUNCE(zCGameLevelLinks),    Z_META_ANNOUNCE(zCGameLevel),       Z_META_ANNOUNCE(zI2dGraphPlug),
        Z_META_ANNOUNCE(zI2dGraphNode),       Z_META_ANNOUNCE(zC2dGraphConnector), Z_META_ANNOUNCE(zC2dGraph),
        Z_META_ANNOUNCE(zCGoGraph),           Z_META_ANNOUNCE(zCGoGraphNodeObject), Z_META_ANNOUNCE(zCVec3),
        Z_META_ANNOUNCE(zCQuaternion),        Z_META_ANNOUNCE(zCBox3),            Z_META_ANNOUNCE(zIGameAtom),
        Z_META_ANNOUNCE(zIGameComposite),     Z_META_ANNOUNCE(zIGameObject),      Z_META_ANNOUNCE(zCGameObject),
        Z_META_ANNOUNCE(zCTestGameObject),    Z_META_ANNOUNCE(zCPosRotGo),        Z_META_ANNOUNCE(zCDynPosRotGo), Z_META_ANNOUNCE(zIGoState),
        Z_META_ANNOUNCE(zCMultiGameObjectState), Z_META_ANNOUNCE(zCMultiGameObject),
    };
    if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetGameStreamManager());
    // Has to be read before zDestroyAllArchives clears the data root further down; TearDown puts
    // this value back.
    m_sPreviousRoot = zGetDataRoot();
    std::filesystem::create_directories(m_oRoot / "Prefabs");
    zTestFolder::Write(m_oRoot / "Prefabs/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    // Needs the registry built above, since WriteLevel creates its objects from their meta class.
    WriteLevel({"Crate", "Lamp"});
    zGetGameStreamManager().DestroyAll();
    zDestroyAllArchives();  // which also forgets the data root
    // Kept in a named string because the view passed to zSetDataRoot only points at its
    // characters.
    const std::string root = m_oRoot.Path();
    // The root is set after the archives are destroyed, which would clear it, and before the scan,
    // which has to find the Prefabs folder under it.
    zSetDataRoot(zCStringView::FromSz(root.c_str()));
    zScanArchiveFolders(zEmptyViewA);
    m_oPrefab.m_sGoName = "Prefab"_zl;
    // The prefab is not added to a level of the scene, so it gets its scene by hand. Without it
    // the loaded objects would have no scene to join.
    m_oPrefab.m_pScene = &m_oScene;
    m_oPrefab.m_oLevelRef.Set("Prefabs"_zl, "Box.level.zt"_zl);
  }
  // Tests end in different states, some already unregistered and some left early by an ASSERT, so
  // each step asks first. Stop comes before Unregister, the reverse of how the prefab was brought
  // up.
  void TearDown() override {
    if (m_oPrefab.IsStarted()) m_oPrefab.Stop();
    if (m_oPrefab.IsRegistered()) m_oPrefab.Unregister();
    zGetGameStreamManager().DestroyAll();
    zTestResetResources();
    zDestroyAllArchives();
    // Comes last, because destroying the archives forgets the data root.
    zSetDataRoot(m_sPreviousRoot);
  }

  // "Crate" at (1, 0, 0) turned about X, "Lamp" at (0, 0, 2), then any other name at the origin.
  // Cooked copies of an earlier version are dated an hour back, so that the new file is newer.
  void WriteLevel(const std::vector<std::string>& names) {
    // With an error code the iterator does not throw if _Cooking does not exist yet; it equals the
    // end iterator and the loop has nothing to visit.
    std::error_code ec;
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_oRoot / "_Cooking", ec))
      if (entry.is_regular_file()) std::filesystem::last_write_time(entry.path(), past, ec);
    zCGameLevel level;
    for (const std::string& name : names) {
      // Made with zNewInstance and not on the stack, because the level destroys the objects in its
      // list when it goes out of scope.
      auto* object = static_cast<zCDynPosRotGo*>(zNewInstance(*zCDynPosRotGo::GetStaticMetaClass()));
      object->m_sGoName = zCString(name.c_str());
      if (name == "Crate") {
        object->SetPosition(zCVec3(1.0f, 0.0f, 0.0f));
        object->SetRotation(kTurnX);
      } else if (name == "Lamp") {
        object->SetPosition(zCVec3(0.0f, 0.0f, 2.0f));
      }
      object->m_pLevel = &level;
      level.m_vpGos.Append(object);
    }
    // The game stream asks for the identifier and the links too.
    zCGameLevelIdentifier id;
    id.m_oIdentifier.m_oRef.Set("Prefabs"_zl, "Box.level.zt"_zl);
    id.m_oIdentifier.m_oId.m_u32Val1 = 0x1658;
    zCGameLevelLinks links;
    // A failing ASSERT leaves only this function. Called from SetUp it keeps the test body from
    // running; called from a test body, the test goes on with the failure recorded.
    ASSERT_TRUE(zSaveLevelStreamText((m_oRoot / "Prefabs/Box.level.zt").c_str(), false, &id, &links, &level));
  }
  // Searches through the prefab's own script method, so it sees the embedded level only and gives
  // null while nothing is loaded. Look objects up again after a reload, since the rebuild replaces
  // them.
  zCGameObject* Find(const char* name) { return m_oPrefab.Sc_FindGo(name); }

  // Members are destroyed in reverse order: the prefab goes first, while the scene it points to
  // still exists, and the folder goes last.
  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zCGameScene m_oScene;
  zCMultiGameObject m_oPrefab;
};

// The first half sends the current version through each test format. The second half cuts the
// saved text into pieces and joins them again in the layouts of older versions.
TEST_F(PrefabLevel, TheFileKeepsTransformLevelAndFlagAndOlderVersionsFindTheirLevelByName) {
  // Three different values show up swapped axes. X must keep beginning with 1, since "m_fX=1" is
  // the mark by which the position is found in the text below.
  m_oPrefab.m_v3Position = zCVec3(1.0f, 2.0f, 3.0f);
  m_oPrefab.m_qRotation = zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f);
  // The opposite of what a file without the flag gives, so a false after loading can only have
  // been read from the file.
  m_oPrefab.m_bLoadOnStart = false;
  const std::string text = zTestSaveText(m_oPrefab);
  for (const zSTestFormat& format : kTestFormats) {
    zCMultiGameObject copy;
    ASSERT_TRUE(format.pfnLoad(copy, format.pfnSave(m_oPrefab))) << format.pszName;
    EXPECT_EQ(copy.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f)) << format.pszName;
    EXPECT_EQ(copy.GetRotation(), zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f)) << format.pszName;
    EXPECT_FALSE(copy.m_bLoadOnStart) << format.pszName;
    EXPECT_STREQ(copy.m_oLevelRef.m_sStream.GetText(), "Box.level.zt") << format.pszName;
    zCString debugName;
    copy.GetDebugName(debugName);
    EXPECT_STREQ(debugName.GetText(), "Box.level.zt");
    // Saving the copy again and comparing the whole text also covers the fields that are not
    // checked one by one.
    EXPECT_EQ(zTestSaveText(copy), text) << format.pszName;
  }
  zExpectEveryCutFailsWithOneErrorLine(m_oPrefab);

  // Before 1.4 no game-object fields; up to 1.2 a bare level name before the transform and no
  // reference after it; 1.1 alone a vector after the rotation; before 1.5 no load flag.
  const size_t fieldsBegin = text.find("\ttxt|m_sGoName"), positionBegin = text.find("\t\tfloat|m_fX=1");
  // The closing brace is searched for from the reference onwards, so that an earlier brace in the
  // text is not taken for the end.
  const size_t referenceBegin = text.find("\t\ttxt|m_sArchive"), end = text.find("}\n", referenceBegin);
  // A mark that was not found would be passed to substr as npos, which throws; the assertion
  // prints the text instead.
  ASSERT_TRUE(fieldsBegin != std::string::npos && positionBegin != std::string::npos && referenceBegin != std::string::npos)
      << text;
  // The head stops before the game-object fields, so every older text lacks them and the loaded
  // name must be empty.
  const std::string head = text.substr(0, fieldsBegin), transform = text.substr(positionBegin, referenceBegin - positionBegin);
  const std::string reference = text.substr(referenceBegin, text.find("\tbool|m_bLoadOnStart") - referenceBegin);
  // Puts the older version number into the head, adds the given body and closes the object with
  // the rest of the current text.
  const auto older = [&](const char* version, const std::string& body) {
    return zTestReplace(head, "zCMultiGameObject[5720](1.5)", version) + body + text.substr(end);
  };
  // Nine occurs in neither the position nor the rotation, so a loader that took this vector for
  // part of the transform would fail the checks on it.
  const std::string vector = "\t\tfloat|m_fX=9.000000\n\t\tfloat|m_fY=9.000000\n\t\tfloat|m_fZ=9.000000\n";
  // A bare name receives a fixed archive and the level suffix: "Crates" becomes "cavern_prefab"
  // and "Crates.level.zt". Version 1.3 already carries a full reference and keeps both of its
  // parts.
  const struct {
    std::string text;
    const char* archive;  // null: the null reference
    const char* stream;
  } cases[] = {
      {older("zCMultiGameObject[5720](1.2)", "\ttxt|sLevelName=Crates\n" + transform), "cavern_prefab", "Crates.level.zt"},
      {older("zCMultiGameObject[5720](1.1)", "\ttxt|sLevelName=Crates\n" + transform + vector), "cavern_prefab",
       "Crates.level.zt"},
      {older("zCMultiGameObject[5720](1.0)", "\ttxt|sLevelName=Crates\n" + transform), "cavern_prefab", "Crates.level.zt"},
      {older("zCMultiGameObject[5720](1.3)", transform + reference), "Prefabs", "Box.level.zt"},
      // Names from level data that would climb out of their archive or name another folder.
      {older("zCMultiGameObject[5720](1.2)", "\ttxt|sLevelName=..\\x\n" + transform), nullptr, nullptr},
      {older("zCMultiGameObject[5720](1.2)", "\ttxt|sLevelName=up/x\n" + transform), nullptr, nullptr},
      {older("zCMultiGameObject[5720](1.3)", transform + zTestReplace(reference, "=Box.level.zt", "=..\\..\\x.level.zt")),
       nullptr, nullptr},
  };
  for (const auto& c : cases) {
    zCMultiGameObject loaded;
    // A refused name costs only the reference. The load itself succeeds, and the transform is
    // still checked for those cases.
    ASSERT_TRUE(zTestLoadText(loaded, c.text)) << c.text;
    EXPECT_EQ(loaded.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f)) << c.text;
    EXPECT_EQ(loaded.GetRotation(), zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f)) << c.text;
    EXPECT_TRUE(loaded.m_bLoadOnStart) << c.text;
    EXPECT_STREQ(loaded.m_sGoName.GetText(), "") << c.text;
    EXPECT_EQ(loaded.m_oLevelRef.IsNull(), c.archive == nullptr) << c.text;
    // A null reference has no names to compare, and EXPECT_STREQ treats a null expectation as
    // different from an empty text.
    if (!c.archive) continue;
    EXPECT_STREQ(loaded.m_oLevelRef.m_sArchive.GetText(), c.archive) << c.text;
    EXPECT_STREQ(loaded.m_oLevelRef.m_sStream.GetText(), c.stream) << c.text;
  }
}

TEST_F(PrefabLevel, ALoadedInstanceFollowsThePrefabAndOnlyAForcedPlacementUndoesAMoveToTheOrigin) {
  // Set before Register so that loading itself has to place the objects: the crate's 1 plus 5
  // gives 6 on X, and the lamp goes from (0, 0, 2) to (5, 0, 2).
  m_oPrefab.SetPosition(zCVec3(5.0f, 0.0f, 0.0f));
  m_oPrefab.Register();
  ASSERT_TRUE(m_oPrefab.m_bLoaded);
  zCGameObject* crate = Find("Crate");
  zCGameObject* lamp = Find("Lamp");
  ASSERT_NE(crate, nullptr);
  ASSERT_NE(lamp, nullptr);
  EXPECT_TRUE(crate->IsRegistered()) << "the instance level joined the scene";
  zUInt at = 0;
  EXPECT_TRUE(m_oScene.m_vpObjects.Find(crate, &at));
  ExpectNearVec(crate->GetPosition(), zCVec3(6.0f, 0.0f, 0.0f), "placed at load");
  ExpectNearVec(lamp->GetPosition(), zCVec3(5.0f, 0.0f, 2.0f), "placed at load");

  // Without rotation the objects' own rotations are left alone.
  crate->SetRotation(kQuarterY);
  // Placement starts from the transform kept at load, not from where the object stands: 1 + 7 = 8,
  // whereas adding to the current 6 would give 13.
  m_oPrefab.SetPosition(zCVec3(7.0f, 0.0f, 0.0f));
  ExpectNearVec(crate->GetPosition(), zCVec3(8.0f, 0.0f, 0.0f), "moved");
  EXPECT_EQ(crate->GetRotation(), kQuarterY);

  // Back at the origin without rotation, the unforced placement does nothing.
  m_oPrefab.SetPosition(zCVec3::Zero);
  ExpectNearVec(crate->GetPosition(), zCVec3(8.0f, 0.0f, 0.0f), "not forced");
  // Forcing writes the kept transforms back in full, so the rotation set by hand above is lost as
  // well and kTurnX returns.
  m_oPrefab.PlaceInstance(true);
  ExpectNearVec(crate->GetPosition(), zCVec3(1.0f, 0.0f, 0.0f), "forced");
  EXPECT_EQ(crate->GetRotation(), kTurnX);

  // A turned prefab turns the positions and puts its rotation before the objects' own.
  m_oPrefab.SetRotation(kQuarterY);
  // With the prefab at the origin only the turn counts: a quarter about Y maps (x, y, z) to (z, y,
  // -x), so (1, 0, 0) becomes (0, 0, -1) and (0, 0, 2) becomes (2, 0, 0).
  ExpectNearVec(crate->GetPosition(), zCVec3(0.0f, 0.0f, -1.0f), "a quarter about Y takes +X to -Z");
  ExpectNearVec(lamp->GetPosition(), zCVec3(2.0f, 0.0f, 0.0f), "and +Z to +X");
  const zCQuaternion both = zCQuaternion::Product(kQuarterY, kTurnX);
  // Z tells the order of the product: it is about 0.424 in size either way, but its sign flips
  // when the factors are swapped. W is about 0.566 in both orders.
  EXPECT_NEAR(crate->GetRotation().m_fZ, both.m_fZ, 1e-6f);
  EXPECT_NEAR(crate->GetRotation().m_fW, both.m_fW, 1e-6f);

  // Unloads the instance, so the crate and lamp pointers must not be used after this point.
  m_oPrefab.Unregister();
  EXPECT_FALSE(m_oPrefab.m_bLoaded);
  EXPECT_EQ(Find("Crate"), nullptr);
  EXPECT_TRUE(m_oScene.m_vpObjects.IsEmpty()) << "the instance left the scene";
}

TEST_F(PrefabLevel, AnObjectLeftOutOfThePrefabKeepsItsPlaceAndStaysOutOfTheBounds) {
  m_oPrefab.Register();
  zCGameObject* lamp = Find("Lamp");
  ASSERT_NE(lamp, nullptr);
  // Set after loading, so the lamp stays where the load put it. The flag is looked at in each
  // placement, not just in the first.
  lamp->bExcludedFromPrefab = true;
  m_oPrefab.SetPosition(zCVec3(5.0f, 0.0f, 0.0f));
  ExpectNearVec(lamp->GetPosition(), zCVec3(0.0f, 0.0f, 2.0f), "left out");
  ExpectNearVec(Find("Crate")->GetPosition(), zCVec3(6.0f, 0.0f, 0.0f), "placed");

  zSBounds bounds;
  m_oPrefab.GetBounds(bounds);
  // The identity means that the box is already given in scene coordinates and not relative to the
  // prefab.
  EXPECT_EQ(bounds.m_m4Transform, zCMatrix4::Identity);
  // The crate stands at X 6 with half a unit to each side, giving 5.5 to 6.5; its turn about X
  // does not widen the box. With the lamp at (0, 0, 2) included, the box would have to reach back
  // to X 0 and out to Z 2.
  ExpectNearVec(bounds.m_oBox.m_v3Min, zCVec3(5.5f, -0.5f, -0.5f), "the crate's box alone");
  ExpectNearVec(bounds.m_oBox.m_v3Max, zCVec3(6.5f, 0.5f, 0.5f), "the crate's box alone");
}

TEST_F(PrefabLevel, HidingThePrefabHidesEveryPlacedObjectAndShowingShowsThemAll) {
  // Hidden before anything is loaded, so the objects have to take over the prefab's state as they
  // arrive.
  m_oPrefab.SetVisible(false);
  m_oPrefab.Register();
  ASSERT_NE(Find("Crate"), nullptr);
  EXPECT_FALSE(Find("Crate")->IsVisible()) << "loaded into a hidden prefab";
  m_oPrefab.SetVisible(true);
  // Hidden singly while the prefab is visible. The prefab keeps no memory of this, so the next
  // hide and show brings the lamp back.
  Find("Lamp")->SetVisible(false);
  m_oPrefab.SetVisible(false);
  EXPECT_FALSE(Find("Crate")->IsVisible());
  m_oPrefab.SetVisible(true);
  EXPECT_TRUE(Find("Crate")->IsVisible());
  EXPECT_TRUE(Find("Lamp")->IsVisible()) << "hidden on its own before";
}

TEST_F(PrefabLevel, EditingThePrefabLevelRebuildsTheInstanceOnlyWhileTheSceneIsNotRunning) {
  m_oPrefab.Register();
  zCGameStream* stream = m_oPrefab.m_oLevelRef.Peek();
  ASSERT_NE(stream, nullptr);
  // Changes the file only. The instance keeps its two objects until the stream is reloaded.
  WriteLevel({"Crate", "Lamp", "Barrel"});

  m_oPrefab.Start();
  // The stream now has three objects, but a started prefab ignores the change and keeps the Crate
  // and Lamp it loaded.
  stream->Reload();
  EXPECT_EQ(Find("Barrel"), nullptr) << "ignored while started";
  ASSERT_NE(Find("Crate"), nullptr);
  m_oPrefab.Stop();

  // A fourth name tells the two reloads apart: Rope can only come from the one made after Stop.
  WriteLevel({"Crate", "Lamp", "Barrel", "Rope"});
  stream->Reload();
  ASSERT_NE(Find("Rope"), nullptr) << "rebuilt while editing";
  EXPECT_TRUE(Find("Rope")->IsRegistered());
  // Only the placed objects are counted, not the prefab. Had the old pair stayed behind, there
  // would be six.
  EXPECT_EQ(m_oScene.m_vpObjects.GetCount(), 4u) << "the old instance left the scene";
  // There is one kept transform for each object, so this list has to be rebuilt together with the
  // level or placement would pair objects with the wrong entries.
  EXPECT_EQ(m_oPrefab.m_aLocalTransforms.GetCount(), 4u);
}

TEST_F(PrefabLevel, AMissingLevelFileOrAClearedLoadFlagLoadsNothing) {
  m_oPrefab.m_oLevelRef.Set("Prefabs"_zl, "Gone.level.zt"_zl);
  // Loading a missing file is expected to write to the error stream. The text is caught to keep
  // the test's output quiet and is dropped unchecked.
  testing::internal::CaptureStderr();
  m_oPrefab.Register();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Find("Crate"), nullptr);
  EXPECT_TRUE(m_oPrefab.m_oInstanceLevel.m_vpGos.IsEmpty());
  m_oPrefab.Unregister();

  // The reference is good again, so in this half only the cleared flag can be what prevents
  // loading.
  m_oPrefab.m_oLevelRef.Set("Prefabs"_zl, "Box.level.zt"_zl);
  m_oPrefab.m_bLoadOnStart = false;
  m_oPrefab.Register();
  EXPECT_EQ(Find("Crate"), nullptr);
  EXPECT_FALSE(m_oPrefab.m_bLoaded);
}

namespace {

// Answers the toggle's state class and counts the states it is given.
class zCPrefabStateProbeGo : public zCGameObject {
 public:
  // The same state class as a real toggle, so that a toggle state saved under the probe's name
  // counts as a match.
  zCMetaClass* GetStateMetaClass() const override { return zCToggleGoState::GetStaticMetaClass(); }
  void ApplyState(zISerializable*) override { ++m_iApplied; }
  int m_iApplied = 0;
};

}  // namespace

TEST(zMultiGameObjectState, StatesAreSavedByNameAndAppliedOnlyToTheNameAndClassTheyWereSavedFor) {
  zPrepareGameClasses<zCRecordingTestCall, zIImmaterialGo, zIGoState, zCToggleGoState, zCMultiToggleGoState, zCToggleGo,
                      zCMultiToggleGo, zCMultiGameObjectState, zCMultiGameObject>();
  zCMultiGameObject prefab;
  zCToggleGo toggle, unnamed;
  zCMultiToggleGo dial;
  zCPrefabStateProbeGo probe;
  toggle.m_sGoName = "Switch"_zl;
  dial.m_sGoName = "Dial"_zl;
  probe.m_sGoName = "Probe"_zl;
  // The casts give the braced list one common type. The order matters: leaving out the unnamed
  // toggle, it yields the saved names Switch, Probe, Dial at indices 0 to 2.
  for (zCGameObject* object : {static_cast<zCGameObject*>(&toggle), static_cast<zCGameObject*>(&unnamed),
                               static_cast<zCGameObject*>(&probe), static_cast<zCGameObject*>(&dial)})
    prefab.m_oInstanceLevel.m_vpGos.Append(object);
  toggle.m_bCurrentValue = true;
  dial.m_uCurrentValue = 2;

  ASSERT_EQ(prefab.GetStateMetaClass(), zCMultiGameObjectState::GetStaticMetaClass());
  zCMultiGameObjectState saved;
  prefab.SaveState(&saved);
  ASSERT_EQ(saved.m_vNames.GetCount(), 3u) << "the unnamed toggle keeps no state";
  EXPECT_STREQ(saved.m_vNames[0].GetText(), "Switch");
  EXPECT_STREQ(saved.m_vNames[1].GetText(), "Probe");
  EXPECT_STREQ(saved.m_vNames[2].GetText(), "Dial");

  for (const zSTestFormat& format : kTestFormats) {
    zCMultiGameObjectState loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(saved))) << format.pszName;
    ASSERT_EQ(loaded.m_vNames.GetCount(), 3u) << format.pszName;
    // The live values are moved away from the saved ones before each round, so that only
    // ApplyState can bring them back.
    toggle.m_bCurrentValue = false;
    dial.m_uCurrentValue = 0;
    probe.m_iApplied = 0;
    prefab.ApplyState(&loaded);
    EXPECT_TRUE(toggle.m_bCurrentValue) << format.pszName;
    EXPECT_EQ(dial.m_uCurrentValue, 2u) << format.pszName;
    EXPECT_EQ(probe.m_iApplied, 1) << format.pszName;
  }
  zExpectEveryCutFailsWithOneErrorLine(saved);

  // The entry under "Probe" of another state class, and no entry under "Dial".
  zDeleteInstance(*saved.m_vpStates[1]->GetMetaClass(), saved.m_vpStates[1]);
  saved.m_vpStates[1] = static_cast<zIGoState*>(zNewInstance(*zCMultiToggleGoState::GetStaticMetaClass()));
  // Names and states are matched by index, so renaming entry 2 leaves its state under a name no
  // object has, while Dial is left without an entry.
  saved.m_vNames[2] = "Gone"_zl;
  probe.m_iApplied = 0;
  // Different from the saved 2, so that an entry applied by position instead of by name would be
  // noticed.
  dial.m_uCurrentValue = 1;
  prefab.ApplyState(&saved);
  EXPECT_EQ(probe.m_iApplied, 0);
  EXPECT_EQ(dial.m_uCurrentValue, 1u);
  // The stack objects are not the embedded level's to destroy.
  prefab.m_oInstanceLevel.m_vpGos.Clear();
}

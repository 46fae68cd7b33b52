/*
 * Checks how sample and test game-object classes are given their categories and icons, which
 * classes the listing hands to a visitor, and which function the library unit installs for
 * start-up and shut-down. Small classes declared here are announced into a registry, and their
 * static constructors set their own category, icon or hiding group before the code under test
 * looks at them. The registry and the run mode are shared state: the mode must be set before the
 * registry is built, because a class keeps what it read at that moment.
 */
#include "engine/golibrary/zGoLibraryUnit.h"

#include "common/reflection/zClassCategory.h"
#include "engine/app/zEngineMain.h"
#include "engine/app/zInitTermTable.h"
#include "engine/game/zGameObject.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string GoUnitText(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

// A local static is built on the first call, so the record is ready whenever a static constructor
// asks for it, and the reference stays valid afterwards.
const zSClassCategory& GoUnitGameCategory() {
  static const zSClassCategory s_oRecord{zCString(zCStringView::FromSz("Void Haul")),
                                         zCString(zCStringView::FromSz("@vhui\\vh-game-16.png"))};
  return s_oRecord;
}

}  // namespace

// A game class filed under the game's own category that is also a sample.
class zCVhStatsSampleGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCVhStatsSampleGo, zCGameObject, 0x7e5b0101, concrete)
 public:
  // Gives the class a category and an icon before the sample pass runs. The test then shows that
  // the pass replaces the icon while the class still answers its own category.
  static void StaticConstructor(zCMetaClass* meta) {
    zSetClassCategory(meta, GoUnitGameCategory());
    meta->SetIcon("@vhui\\stats.png"_zl);
  }
};

// This class, zCSampleTestGo and zCPlainDoorGo declare nothing but a name and an id, so whatever
// files them differently has to go by the name.
class zCAnimTesterGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCAnimTesterGo, zCGameObject, 0x7e5b0102, concrete)
};

// Its name holds both words; the expected result is "Sample", so that one takes precedence over
// "Test".
class zCSampleTestGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCSampleTestGo, zCGameObject, 0x7e5b0103, concrete)
};

class zCPlainDoorGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCPlainDoorGo, zCGameObject, 0x7e5b0104, concrete)
};

// Hidden from players: the group is copied from the run mode when the static constructor runs.
class zCHiddenHolderGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCHiddenHolderGo, zCGameObject, 0x7e5b0105, concrete)
 public:
  static void StaticConstructor(zCMetaClass* meta) { zSetClassHidingGroup(meta, zGetInternalGroup()); }
};

// An abstract game-object class: never listed.
class zIAbstractGoBase : public zCGameObject {
  Z_REFLECT_OBJECT(zIAbstractGoBase, zCGameObject, 0x7e5b0106, abstract)
};

// Not a game object: the pass and the listing never see it.
class zCTestSampleRecord : public zISerializable {
  Z_REFLECT_OBJECT(zCTestSampleRecord, zISerializable, 0x7e5b0107, concrete)
};

namespace {

void BuildGoUnitRegistry() {
  // The order matters: the listing is expected to visit the classes in the order of these rows.
  const zSMetaTypeAnnouncement rows[] = {
      Z_META_ANNOUNCE(zCGameObject),    Z_META_ANNOUNCE(zCVhStatsSampleGo), Z_META_ANNOUNCE(zCAnimTesterGo),
      Z_META_ANNOUNCE(zCSampleTestGo),  Z_META_ANNOUNCE(zCPlainDoorGo),     Z_META_ANNOUNCE(zCHiddenHolderGo),
      Z_META_ANNOUNCE(zIAbstractGoBase), Z_META_ANNOUNCE(zCTestSampleRecord)};
  zBuildTestRegistry(rows);
}

// The visitor answers true once stopAfter names are collected. The count is never negative, so -1
// lists everything.
std::vector<std::string> ListedGoClasses(int stopAfter) {
  struct zSCollect {
    std::vector<std::string> names;
    int stopAfter;
  } collect{{}, stopAfter};
  // The lambda captures nothing and gets its state through the user data pointer, here the local
  // collector, which outlives the walk.
  zForEachListableGameObjectClass(zSMetaClassVisitor(&collect, [](void* userData, zCMetaClass* meta) {
    auto& c = *static_cast<zSCollect*>(userData);
    c.names.push_back(GoUnitText(meta->GetName()));
    return int(c.names.size()) == c.stopAfter;
  }));
  return collect.names;
}

}  // namespace

// Restores the run mode the tests switch.
class zGoLibraryUnitTest : public testing::Test {
 protected:
  void SetUp() override { m_uRunMode = zGetRunMode(); }
  void TearDown() override { zSetRunMode(m_uRunMode); }
  zUInt32 m_uRunMode = 0;
};

TEST_F(zGoLibraryUnitTest, SampleAndTestClassesAreFiledAfterTheirOwnDeclarations) {
  BuildGoUnitRegistry();
  zSetAllSampleTestGoClassIcon(false);
  EXPECT_EQ(GoUnitText(zCAnimTesterGo::GetStaticMetaClass()->GetCategory().m_sName), "Default") << "shut-down does nothing";

  zSetAllSampleTestGoClassIcon(true);
  const struct {
    zCMetaClass* meta;
    const char* category;
    const char* icon;
  } cases[] = {
      {zCVhStatsSampleGo::GetStaticMetaClass(), "Void Haul", "@ui\\icon_help_16.png"},
      {zCAnimTesterGo::GetStaticMetaClass(), "Test", "@ui\\icon_test_24.png"},
      {zCSampleTestGo::GetStaticMetaClass(), "Sample", "@ui\\icon_help_16.png"},
      {zCPlainDoorGo::GetStaticMetaClass(), "Default", nullptr},
      {zCTestSampleRecord::GetStaticMetaClass(), "Default", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GoUnitText(c.meta->GetName()));
    EXPECT_EQ(GoUnitText(c.meta->GetCategory().m_sName), c.category);
    // A null icon in the table means only that the help icon must not have been assigned; the
    // class's actual icon is left open.
    if (c.icon) EXPECT_EQ(GoUnitText(c.meta->GetIcon()), c.icon);
    else EXPECT_NE(GoUnitText(c.meta->GetIcon()), "@ui\\icon_help_16.png");
  }
  // The sample's appended attribute is there, after its own.
  const zCMetaClass* sample = zCVhStatsSampleGo::GetStaticMetaClass();
  // GetCategory still answers "Void Haul" while the last attribute says "Sample", so with several
  // category attributes the earlier one wins and the pass may append without overriding.
  ASSERT_EQ(sample->GetAttributes().GetCount() >= 2, true);
  const auto* last = dynamic_cast<const zCClassCategoryAttribute*>(sample->GetAttributes()[sample->GetAttributes().GetCount() - 1]);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(GoUnitText(last->GetCategory().m_sName), "Sample");
}

TEST_F(zGoLibraryUnitTest, TheRunModeAtStaticConstructionDecidesWhetherInternalClassesAreListed) {
  for (const zUInt32 mode : {zRUN_MODE_USER, zRUN_MODE_DEVELOPER}) {
    SCOPED_TRACE(mode == zRUN_MODE_USER ? "user" : "-dev");
    // Must come before the registry is built, since building it runs the static constructor that
    // reads the mode.
    zSetRunMode(mode);
    BuildGoUnitRegistry();
    // Switching afterwards changes nothing: the class holds its own copy.
    zSetRunMode(mode == zRUN_MODE_USER ? zRUN_MODE_DEVELOPER : zRUN_MODE_USER);
    EXPECT_EQ(zCHiddenHolderGo::GetStaticMetaClass()->IsListable(), mode == zRUN_MODE_DEVELOPER);
    // The base class zCGameObject, the abstract class and the plain record were announced too, yet
    // are expected in neither mode.
    std::vector<std::string> expected{"zCVhStatsSampleGo", "zCAnimTesterGo", "zCSampleTestGo", "zCPlainDoorGo"};
    if (mode == zRUN_MODE_DEVELOPER) expected.push_back("zCHiddenHolderGo");
    EXPECT_EQ(ListedGoClasses(-1), expected);
    // Empties the registry so that the next round builds it anew and the static constructors run
    // again under the other mode.
    zCMetaClassLister::Get().DestroyAll();
    zCMetaClassLister::Get().ResetObject();
  }
}

TEST_F(zGoLibraryUnitTest, TheListingStopsAtTheFirstTrueAnswer) {
  BuildGoUnitRegistry();
  EXPECT_EQ(ListedGoClasses(2), (std::vector<std::string>{"zCVhStatsSampleGo", "zCAnimTesterGo"}));
}

TEST_F(zGoLibraryUnitTest, TheUnitInstallsTheSampleTestPassAsItsInitTermBody) {
  // Setting a body returns the one it replaces. This call saves the current body and leaves the
  // slot empty, so what is found later can only come from the unit's construction. The second call
  // reads that and puts the saved body back.
  const zSInitTerm::zFnCallback before = zSetInitTermBody(zEInitTerm::_zSetAllSampleTestGoClassIcon, nullptr);
  zConstructGoLibraryUnit();
  const zSInitTerm::zFnCallback installed = zSetInitTermBody(zEInitTerm::_zSetAllSampleTestGoClassIcon, before);
  EXPECT_EQ(installed, &zSetAllSampleTestGoClassIcon);
}

// The components unit as the program's start-up registers it: every class of the unit that exists is
// found by its name, its list follows the unit's order, and no component is copied through its meta
// class. Their ids, parents, versions and members are in the golden registry dump.

#include "reflect/zComponentsUnitTypes.h"
#include "reflect/zProgramStartup.h"

#include "common/reflection/zMetaMember.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/game/zGoComponent.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zCameraSceneContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The unit's classes in the unit's order.
const char* const kUnitClasses[] = {
    "zCPosRotGo", "zCDynPosRotGo", "zCLocalTransformGo", "zCMatrixGo", "zCDynMatrixGo", "zCExtentGo", "zCBasicSoundGo",
    "zCCineBlocCamAnim",
    "zCCamAnimPointsCineBloc", "zCCineBlocCamNoise", "zCCineBlocDummyAnim", "zCShowHideCineBloc", "zCCineBlocDelegate",
    "zCCineBlocGameCall", "zCCineBlocObjectValueSet", "zCGoCptShadow", "zCGoCptGeometryAnim", "zCGoCptAnimTrack",
    "zCGoCptAnimDic", "zCGoCptParticleEffect", "zCGoCpt3dText", "zCGoCptLightBase", "zCGoCptSpotLight",
    "zCGoCptOmniLight", "zCGoCptDirectionnalLight", "zCGoCptLensFlare", "zCGoCptLensFlareRuntime",
    "zCLensFlareSettingsGo", "zCLightLensFlareGo", "zCBaseLightGo", "zCLightOverrideCineBloc", "zCCameraGameObject",
    "zCCameraSceneContext", "zCEmitedProjectile", "zCProjectileEmitter", "zCGoCptProjectile",
    "zCGoCptDetect", "zCGoCptFollowPath", "zCGoCptVirtualStick", "zCGoBoneFollow", "zCGoBoneAttach",
};

// Copies the text by its length into a std::string, which the test macros can compare by content
// and print.
std::string UnitText(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

// One row of the unit's list; built is false for a class that is listed but must not be in the
// registry yet.
struct zSListedClass {
  std::string name;
  bool built;
};

#define Z_TEST_ROW(T) zSListedClass{#T, true},
#define Z_TEST_LATER(T) zSListedClass{#T, false},
const std::vector<zSListedClass> kListed = {Z_COMPONENTS_UNIT_CLASSES(Z_TEST_ROW, Z_TEST_LATER)};
#undef Z_TEST_ROW
#undef Z_TEST_LATER

}  // namespace

TEST(zComponentsUnit, TheListNamesTheUnitsClassesInTheUnitsOrder) {
  // The sizes are compared first and fatally, since the loop reads both lists with one index.
  ASSERT_EQ(kListed.size(), std::size(kUnitClasses));
  for (size_t i = 0; i < kListed.size(); ++i) EXPECT_EQ(kListed[i].name, kUnitClasses[i]) << i;
}

TEST(zComponentsUnit, EveryBuiltClassIsFoundByItsIdAndNameAndEveryHeldOneByNeither) {
  zStartProgramRegistry();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Counts the rows that were fully checked, so that a list with every class held cannot pass by
  // skipping them all.
  int built = 0;
  for (const zSListedClass& row : kListed) {
    SCOPED_TRACE(row.name);
    zCMetaClass* byName = zTestFindClass(row.name.c_str());
    if (!row.built) {
      // A held class that turns up is a failure: its row should have been switched to the built
      // form.
      EXPECT_EQ(byName, nullptr) << "a class held for later is built by nothing";
      continue;
    }
    ++built;
    ASSERT_NE(byName, nullptr);
    // The id is taken from the class found by name, so this fails if two classes share an id and
    // the other one answers.
    EXPECT_EQ(lister.FindById(byName->GetId()), byName);
    // Each class lists its own members. One inherited from a parent, or registered on the wrong
    // class, would name a different owner.
    for (const zCMetaField* member : byName->GetFields()) EXPECT_EQ(member->GetOwner(), byName);
    for (const zCMetaProperty* member : byName->GetProperties()) EXPECT_EQ(member->GetOwner(), byName);
    for (const zCMetaMethod* member : byName->GetMethods()) EXPECT_EQ(member->GetOwner(), byName);
  }
  EXPECT_GT(built, 0);
}

// Asking twice for the meta class answers the registry's one and builds nothing; the class-info
// string is one object, made once.
template <class T>
void ExpectBuiltOnce() {
  SCOPED_TRACE(UnitText(T::GetStaticClassInfo()));
  // Counted before the first request, so a class built by any of the calls below shows up as a
  // difference. Start-up must have run already, or the first request could rightly add one.
  const zUInt before = zCMetaClassLister::Get().GetClasses().GetCount();
  zCMetaClass* first = T::GetStaticMetaClass();
  EXPECT_EQ(T::GetStaticMetaClass(), first);
  EXPECT_EQ(zCMetaClassLister::Get().FindById(T::GetStaticClassId()), first);
  // Compares addresses, not text: both calls must return a reference to one object.
  EXPECT_EQ(&T::GetStaticClassInfo(), &T::GetStaticClassInfo());
  EXPECT_EQ(zCMetaClassLister::Get().GetClasses().GetCount(), before);
}

TEST(zComponentsUnit, AskingTwiceForAClassesMetaClassBuildsItOnce) {
  zStartProgramRegistry();
  ExpectBuiltOnce<zCPosRotGo>();
  ExpectBuiltOnce<zCCameraSceneContext>();
  ExpectBuiltOnce<zCGoCptGeometry>();
}

TEST(zComponentsUnit, NoComponentIsCopiedThroughItsMetaClass) {
  zStartProgramRegistry();
  const zCMetaClass* base = zCGoComponent::GetCachedMetaClass();
  int components = 0;
  // Walks the whole registry and not the unit's list, so components registered elsewhere are held
  // to the same rule.
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    // Abstract classes are passed over because the test needs a real instance as the source.
    if (!meta->IsKindOf(base) || meta->HasFlags(zMETA_ABSTRACT)) continue;
    SCOPED_TRACE(UnitText(meta->GetName()));
    ++components;
    void* source = zNewInstance(*meta);
    ASSERT_NE(source, nullptr);
    // Raw memory for the copy. No object is ever built in it, so it goes back through Free, while
    // the source is a real object and is destroyed with zDeleteInstance.
    void* memory = meta->Alloc();
    // The capture has to be closed by GetCapturedStderr before the next round opens another, as
    // one stream can have a single capture at a time.
    testing::internal::CaptureStderr();
    // Not fatal, so that the capture is still closed and both allocations released when a class
    // does allow the copy.
    EXPECT_EQ(meta->CopyConstruct(memory, source), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be copied"), std::string::npos);
    meta->Free(memory);
    zDeleteInstance(*meta, source);
  }
  EXPECT_GT(components, 0);
}

TEST(zComponentsUnit, EachBuiltComponentClassCarriesItsLabelAndIcon) {
  zStartProgramRegistry();
  struct Row {
    const char* name;
    const char* label;  // empty: the class name is shown
    const char* icon;   // empty: none of its own
  };
  const Row rows[] = {
      {"zCGoCptGeometry", "Geometry component", "@ui\\icon_geometry.png"},
      {"zCGoCptShadow", "Shadow component", ""},
      {"zCGoCptGeometryAnim", "Geometry animated component", "@ui\\icon_geometry.png"},
      {"zCGoCptAnimTrack", "Anim track component", "@ui\\anim-16.png"},
      {"zCGoCptAnimDic", "Anim Dictionnary component", "@ui\\animset-16.png"},
      {"zCGoCptParticle", "Particle component", "@ui\\particle-16.png"},
      {"zCGoCptParticleEffect", "Particle component", "@ui\\particle-16.png"},
      {"zCGoCptSound", "Sound component", "@ui\\speaker-yellow.png"},
      {"zCGoCptMusic", "Music component", "@ui\\music-orange.png"},
      {"zCGoCptCinematic", "Cinematic component", "@ui\\cine-go.png"},
      {"zCGoCpt3dText", "", "@ui\\16-file-page.png"},
      {"zCGoCpt3dIcon", "3d icon component", ""},
      {"zCGoCptProjectile", "Projectile component", ""},
      {"zCGoCptDetect", "Detect component", "@ui\\icon_radar_32.png"},
      {"zCGoCptFollowPath", "Follow path component", ""},
      {"zCGoCptVirtualStick", "Virtual stick component", "@ui\\16-stick.png"},
  };
  int built = 0;
  for (const Row& row : rows) {
    const zCMetaClass* meta = zTestFindClass(row.name);
    // Classes not in the registry are skipped without complaint; whether they should exist is
    // settled by the list test above.
    if (!meta) continue;
    SCOPED_TRACE(row.name);
    ++built;
    EXPECT_EQ(UnitText(meta->GetLabel()), row.label);
    // An empty icon in the table is not compared, because a class without one may show its
    // parent's. An empty label is compared, and must really be empty.
    if (*row.icon) {
      EXPECT_EQ(UnitText(meta->GetIcon()), row.icon);
    }
  }
  // Guards against every lookup failing, which would leave nothing checked.
  EXPECT_GT(built, 0);
}

// The logic-object library as the program's start-up registers it: the list follows the library's
// table, every built class is found by its id under its parent, and only the interface classes are
// never made through their meta classes.

#include "reflect/zGoLibraryUnitTypes.h"
#include "reflect/zProgramStartup.h"

#include "common/reflection/zMetaItem.h"

#include <gtest/gtest.h>

#include <iostream>
#include <iterator>
#include <string>

namespace {

struct zSGoLibraryRow {
  const char* name;
  zUInt32 id;
  const char* parent;
  bool interface;
};

// The library's table, in its order.
const zSGoLibraryRow kLibraryTable[] = {
    {"zCCameraShakeCall", 0x7d5cb51, "zIGameCall", false},
    {"zC2dWindowDescWindow", 0x78d6dd8, "zCUILayoutWindow", false},
    {"zC2dWindowDescGo", 0x78949ab, "zIImmaterialGo", false},
    {"zCDecalGo", 0x7fb450, "zCGameObject", false},
    {"zCDecalGoSnap3dAdapter", 0x26c707f, "zISnap3dAccess", false},
    {"zCDecalGoState", 0x77188b3, "zIGoState", false},
    {"zCBasicParticleGo", 0x200ce0c, "zCGameObject", false},
    {"zCBasicParticleHolderGo", 0x200ce0d, "zCPosRotGo", false},
    {"zCMaterialDefParam", 0x4180bda, "zISerializable", true},
    {"zCMaterialDefParamFloat", 0x418a240, "zCMaterialDefParam", false},
    {"zCMaterialDefParamFloat2", 0x418a536, "zCMaterialDefParam", false},
    {"zCMaterialDefParamTexture", 0x4838d03, "zCMaterialDefParam", false},
    {"zCMaterialDefParamColor", 0x518c620, "zCMaterialDefParam", false},
    {"zCMaterialDef", 0x40e5276, "zISerializable", false},
    {"zCMaterialEditionListEntry", 0x4dfd3ee, "zISerializable", false},
    {"zCMaterialEditionListGo", 0x4dfd312, "zCGameObject", false},
    {"zCBoneAttachGo", 0x7282682, "zIImmaterialGo", false},
    {"zCLightGo", 0x53b4fc, "zCGameObject", false},
    {"zCCameraStagingGO", 0x2849207, "zCGameObject", false},
    {"zCCameraStagingGoState", 0x1606, "zIGoState", false},
    {"zCCameraSceneContextDebugObject", 0x8095825, "zISerializable", false},
    {"zIScriptValueGO", 0x2a15451, "zIImmaterialGo", true},
    {"zCBoolScriptValueGO", 0x53bff0, "zIScriptValueGO", false},
    {"zCIntScriptValueGO", 0x53bff1, "zIScriptValueGO", false},
    {"zCFloatScriptValueGO", 0x53bff2, "zIScriptValueGO", false},
    {"zCCounterGo", 0x8142728, "zIScriptValueGO", false},
    {"zCCounterGoState", 0x8142727, "zIGoState", false},
    {"zIScriptParameter", 0x40c0ac4, "zISerializable", true},
    {"zCScriptParameterInt", 0x40c0b86, "zIScriptParameter", false},
    {"zCScriptParameterFloat", 0x40c0b97, "zIScriptParameter", false},
    {"zCScriptParameterString", 0x40c1259, "zIScriptParameter", false},
    {"zCScriptParameterGoPtr", 0x40c1bd0, "zIScriptParameter", false},
    {"zCTimerGo", 0x1fae, "zIImmaterialGo", false},
    {"zCDetectorGo", 0x201c, "zCPosRotGo", false},
    {"zCGoStateDetectorGo", 0x6e65d74, "zIGoState", false},
    {"zCBasicSignalGo", 0x1fa4, "zIImmaterialGo", false},
    {"zCConditionGo", 0x2030, "zIImmaterialGo", false},
    {"zCMultiToggleGo", 0x8338f5d, "zIImmaterialGo", false},
    {"zCMultiToggleGoState", 0x8338fa0, "zIGoState", false},
    {"zCToggleGo", 0x17de, "zIImmaterialGo", false},
    {"zCToggleGoState", 0x77183e8, "zIGoState", false},
    {"zCCinematicGoState", 0x77197d5, "zIGoState", false},
    {"zCBasicMusicGo", 0x299a320, "zCGameObject", false},
};

struct zSGoLibraryListed {
  const char* name;
  bool built;
};

#define Z_GL_TEST_ROW(T) zSGoLibraryListed{#T, true},
#define Z_GL_TEST_LATER(T) zSGoLibraryListed{#T, false},
const zSGoLibraryListed kGoLibraryListed[] = {Z_GO_LIBRARY_UNIT_CLASSES(Z_GL_TEST_ROW, Z_GL_TEST_LATER)};
#undef Z_GL_TEST_ROW
#undef Z_GL_TEST_LATER

TEST(zGoLibraryRegistration, TheListNamesTheTablesClassesInItsOrder) {
  ASSERT_EQ(std::size(kGoLibraryListed), 43u);
  ASSERT_EQ(std::size(kLibraryTable), std::size(kGoLibraryListed));
  for (size_t i = 0; i < std::size(kGoLibraryListed); ++i) EXPECT_STREQ(kGoLibraryListed[i].name, kLibraryTable[i].name) << i;
}

TEST(zGoLibraryRegistration, EveryBuiltClassIsFoundByItsIdUnderItsParentAndEveryHeldOneIsNot) {
  zStartProgramRegistry();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  std::string pending;
  int built = 0;
  for (size_t i = 0; i < std::size(kLibraryTable); ++i) {
    const zSGoLibraryRow& row = kLibraryTable[i];
    SCOPED_TRACE(row.name);
    zCMetaClass* meta = lister.FindById(row.id);
    if (!kGoLibraryListed[i].built) {
      EXPECT_EQ(zTestFindClass(row.name), nullptr) << "a class held for later is built by nothing";
      pending += std::string(" ") + row.name;
      continue;
    }
    ++built;
    ASSERT_NE(meta, nullptr);
    EXPECT_STREQ(meta->GetName().GetText(), row.name);
    ASSERT_NE(meta->GetParent(), nullptr);
    EXPECT_STREQ(meta->GetParent()->GetName().GetText(), row.parent);
    EXPECT_EQ(meta->HasFlags(zMETA_ABSTRACT), row.interface);
    EXPECT_FALSE(meta->HasFlags(zMETA_NATIVE));
  }
  EXPECT_EQ(built, 43);
  std::cout << "[ pending  ] classes of the logic-object library not built yet:" << pending << "\n";

  // The parent all immaterial logic objects share is an interface of its own.
  zCMetaClass* immaterial = lister.FindById(0x53bfef);
  ASSERT_NE(immaterial, nullptr);
  EXPECT_STREQ(immaterial->GetName().GetText(), "zIImmaterialGo");
  EXPECT_TRUE(immaterial->HasFlags(zMETA_ABSTRACT));
  EXPECT_STREQ(immaterial->GetLabel().GetText(), "Immaterial game object");
  EXPECT_STREQ(immaterial->GetParent()->GetName().GetText(), "zCGameObject");
}

}  // namespace

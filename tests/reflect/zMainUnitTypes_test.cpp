#include "reflect/zProgramTypes.h"

#include "common/files/zResource.h"
#include "common/math/zLine3d.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zGameCalls.h"
#include "game/ship/zHexShape.h"
#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <string_view>

// What the program holds when it enters main: only a new process shows it.
TEST(zMainUnitTypes, TheProgramsTypesAreQueuedBeforeTheEntryAndBuiltInTheListsOrder) {
  zRunInAFreshProcess([] {
    zCMetaClassLister& lister = zCMetaClassLister::Get();
    EXPECT_EQ(lister.GetClasses().GetCount(), 0u) << "nothing is built before the first phase";
    EXPECT_EQ(zISerializable::GetCachedMetaClass(), zMetaClassPending());
    EXPECT_EQ(zIMapStorage::GetCachedMetaClass(), zMetaClassPending());
    EXPECT_EQ(zCNullClass::GetCachedMetaClass(), zMetaClassPending());
    EXPECT_EQ(zTBasicType<zEBasicTypeId::zTimeT>::s_pMetaClass, zMetaClassPending());
    EXPECT_EQ(g_pVoidMetaClass, zMetaClassPending());
    ASSERT_GE(lister.GetPendingGetters().GetCount(), 22u);
    EXPECT_EQ(lister.GetPendingGetters()[0], &zGetVoidMetaClass);
    EXPECT_EQ(lister.GetPendingGetters()[19], &zISerializable::GetStaticMetaClass);

    lister.InitializeRegisteredMetaClasses();

    const char* expected[] = {"void",   "zCNullClass", "zDouble", "zFloat", "zInt8",          "zUInt8",     "zInt16",
                              "zUInt16", "zInt",       "zUInt",   "zInt64", "zUInt64",        "zBool",      "zChar",
                              "zCharW", "zSz",         "zSzW",    "zPtr",   "zTimeT",         "zISerializable",
                              "zCResourceRef", "zCVec2", "zCVec3", "zCQuaternion", "zCMatrix4", "zIAccess", "zICollectionAccess", "zCBox3", "zCCone", "zCOBox3",
                              "zIResourceAction", "zCUInt2", "zIApiObject", "zIResource", "zI3dObject", "zI3dGraphNode", "zCBasic3dGraphNode", "zIGame", "zCInt2", "zCIntRect", "zCTypedPtr", "zCTexture", "zCGeometry", "zIShaderParam", "zIMapStorage", "zCTriBool", "zCMaterial", "zCFloatRamp", "zCColorRamp",
                              "zCExtentUnion", "zSVertex", "zSTriangle", "zSTriangleMesh", "zCFloatInterval",
                              "zCAnimation", "zCAnimSetEntry", "zCAnimSet", "zCAnimDictionnaryEntry", "zCAnimDictionnary",
                              "zCLocalText", "zCLocalSentence", "zCResourceUniqueId", "zCGameStream", "zCHexCell", "zCHexShape", "zCVec4", "zIPick3dAccess", "zCFuncPick3dAccess",
                              "zCNoPick3dAdapter", "zIDraw3dAccess", "zCFuncDraw3dAccess", "zCNoDraw3dAdapter", "zIGameState", "zCGameLevelIdentifier", "zIEngine",
                              "zITextSerializationAccess", "zIBinarySerializationAccess", "zICollection",
                              "zCSerializableCallSignal0", "zISerializableCall0", "zITreeSerializationAccess",
                              // the math and editor unit's list follows the main unit's
                              "zIEventTrackKey", "zCEventTrackKeyString", "zCEventTrack", "zITrackEditionAccess",
                              "zITransform3dAccess", "zIRotate3dAccess", "zIScale3dAccess", "zIMove3dAccess",
                              "zCFuncMove3dAccess", "zCFieldMove3dAccess", "zCCylindrical", "zCSpherical", "zCVec3f",
                              "zCHeightMap", "zCHeightMapPick3dAdapter", "zCHeightMapDraw3dAdapter",
                              "zCHeightMapMove3dAdapter", "zCHeightMapPtPick3dAdapter", "zCHeightMapPtDraw3dAdapter",
                              "zCHeightMapPtMove3dAdapter", "zCSphere", "zCOExtentUnion", "zCLine3d", "zCThickLine3d",
                              "zCLine3dPick3dAdapter", "zCLine3dDraw3dAdapter", "zCLine3dMove3dAdapter",
                              "zCLine3dPtPick3dAdapter", "zCLine3dPtDraw3dAdapter", "zCLine3dPtMove3dAdapter",
                              // an adapter's interface is built before the adapter
                              "zIDeleteAccess", "zCLine3dPtDeleteAdapter", "zIDuplicateAccess",
                              "zCLine3dPtDuplicateAdapter", "zCLine3dSegmentPick3dAdapter", "zCLine3dSegmentDeleteAdapter",
                              "zCLine3dSegmentDuplicateAdapter", "zCLine3dSegmentDraw3dAdapter",
                              "zCLine3dSegmentMove3dAdapter", "zCThickLine3dPtPick3dAdapter", "zCThickLine3dPtDraw3dAdapter",
                              "zCThickLine3dPtScale3dAdapter", "zCThickLine3dSegmentDraw3dAdapter",
                              // then the reflection unit's
                              "zICollectionBase", "zCUniqueId", "zCColor",
                              // and the value-access units'
                              "zIStringFormatAccess", "zIEnumSuperType", "zIValuesUiAccess", "zCFuncValuesUiAccess",
                              "zIDbNativeTypeAccess",
                              // the visual-scripting unit's classes, then its enumeration, named by its
                              // static constructor
                              "zCGameProbe", "zIGameTest", "zCBoolGoDelegateGameTest", "zCCombinerGameTest",
                              "zIGameCall", "zCGameCallSignal", "zCLogGameCall", "zCConditionalGameCall",
                              "zCSetMasterLevelGameCall", "zCMultiStateCall", ""};
    const auto& classes = lister.GetClasses();
    ASSERT_EQ(classes.GetCount(), std::size(expected));
    for (zUInt i = 0; i < classes.GetCount(); ++i) {
      EXPECT_TRUE(classes[i]->GetName().Equals(zCStringView::FromSz(expected[i]))) << i << ": " << classes[i]->GetName().GetText();
    }
    EXPECT_EQ(zISerializable::GetCachedMetaClass(), classes[19]);
    // Found by name so that classes joining the list ahead of it don't move the check.
    zUInt uResource = 0;
    while (uResource < classes.GetCount() && std::string_view(expected[uResource]) != "zIResource") ++uResource;
    ASSERT_LT(uResource, classes.GetCount());
    EXPECT_EQ(zIResource::GetCachedMetaClass(), classes[uResource]);
    EXPECT_EQ(zCNullClass::GetCachedMetaClass(), classes[1]);
    EXPECT_EQ(g_pVoidMetaClass, classes[0]);
    EXPECT_EQ(classes[uResource]->GetParent(), classes[19]);
    EXPECT_TRUE(classes[uResource]->HasFlags(zMETA_ABSTRACT));
    // Every root is linked under no parent; a class whose parent is listed hangs under it.
    EXPECT_EQ(zCVec2::GetCachedMetaClass()->GetParent(), nullptr);
    EXPECT_EQ(zCHexShape::GetCachedMetaClass()->GetParent(), classes[19]);
    EXPECT_EQ(zCThickLine3d::GetCachedMetaClass()->GetParent(), zCLine3d::GetCachedMetaClass());

    // The log-level enumeration is built with the rest, so its declaration runs in the start-up pass.
    zCMetaClass* logLevel = classes[classes.GetCount() - 1];
    EXPECT_EQ(logLevel, zSLogLevel::s_pMetaClass);
    EXPECT_EQ(logLevel->GetId(), 2000u);
    lister.InvokeStaticConstructors();
    EXPECT_TRUE(logLevel->GetName().Equals("zSLogLevel::EType"_zl));
    EXPECT_TRUE(logLevel->GetLabel().Equals("Log level"_zl));
    EXPECT_EQ(logLevel->GetParent(), lister.FindById(1754));

    // Level files name the visual-scripting classes: the loader finds them by id with their parents.
    const zCMetaClass* conditional = lister.FindById(0x22e4);
    ASSERT_NE(conditional, nullptr);
    EXPECT_TRUE(conditional->GetName().Equals("zCConditionalGameCall"_zl));
    ASSERT_NE(conditional->GetParent(), nullptr);
    EXPECT_TRUE(conditional->GetParent()->GetName().Equals("zIGameCall"_zl));
    ASSERT_NE(conditional->GetParent()->GetParent(), nullptr);
    EXPECT_TRUE(conditional->GetParent()->GetParent()->GetName().Equals("zISerializableCall0"_zl));
    EXPECT_TRUE(lister.FindById(0x1f60)->GetLabel().Equals("Log"_zl));
  });
}

// The components unit as the program's start-up registers it: every class of the unit that exists is
// found by its fixed id and by its name, its list follows the unit's order, the members declared so
// far carry their fixed ids, and no component is copied through its meta class.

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

struct zSUnitClass {
  const char* name;
  zUInt32 id;
};

// The unit's classes with their ids, in the unit's order; then the components that the main unit's
// list announces.
const zSUnitClass kUnitClasses[] = {
    {"zCPosRotGo", 0x53bfee},           {"zCDynPosRotGo", 0x7282683},        {"zCMatrixGo", 0x53bff5},
    {"zCDynMatrixGo", 0x53bff6},        {"zCExtentGo", 0x53bff4},            {"zCBasicSoundGo", 0x299a087},
    {"zCCineBlocCamAnim", 0x13f0893},   {"zCCamAnimPointsCineBloc", 0x7fae6bb}, {"zCCineBlocCamNoise", 0x69c062e},
    {"zCCineBlocDummyAnim", 0x19d506e}, {"zCShowHideCineBloc", 0x79d2bb3},   {"zCCineBlocDelegate", 0x69e1c0a},
    {"zCCineBlocGameCall", 0x71ee29e},  {"zCCineBlocObjectValueSet", 0x2780008}, {"zCGoCptShadow", 0x3b27f9},
    {"zCGoCptGeometryAnim", 0x4eb918},  {"zCGoCptAnimTrack", 0x4ebb8d},      {"zCGoCptAnimDic", 0x2d2f952},
    {"zCGoCptParticleEffect", 0x5d13e0e}, {"zCGoCpt3dText", 0x64544c6},      {"zCGoCptLightBase", 0x150d5f2},
    {"zCGoCptSpotLight", 0x150f826},    {"zCGoCptOmniLight", 0x4143c9},      {"zCGoCptDirectionnalLight", 0x16cc89e},
    {"zCGoCptLensFlare", 0x155fa},      {"zCGoCptLensFlareRuntime", 0xd6005}, {"zCLensFlareSettingsGo", 0xd6003},
    {"zCLightLensFlareGo", 0xd6001},    {"zCBaseLightGo", 0x19da502},        {"zCLightOverrideCineBloc", 0x79569b0},
    {"zCCameraGameObject", 0x164e},     {"zCCameraSceneContext", 0x3641bb3},
};
const zSUnitClass kMainUnitComponents[] = {
    {"zCGoCptGeometry", 0x3af12a}, {"zCGoCptParticle", 0x3dfbf0},  {"zCGoCptSound", 0x3aa0b2},
    {"zCGoCptMusic", 0x2159448},   {"zCGoCptCinematic", 0x1671c44}, {"zCGoCpt3dIcon", 0x8e4ee1},
};

struct zSUnitMember {
  const char* owner;
  const char* name;
  zUInt32 id;
};

// Every member the unit declares with its fixed id. The noise bloc's ease time is left out: the
// unit gives it no id of its own. The spot light's two shadow switches once shared one id; the
// second has its own, so that a lookup by id finds each.
const zSUnitMember kUnitMembers[] = {
    {"zCExtentGo", "m_oExtent", 0x53c012},
    {"zCBasicSoundGo", "Sc_Play", 0x299a2f4},
    {"zCBasicSoundGo", "Sc_SetGaspDuration", 0x299a2f5},
    {"zCBasicSoundGo", "Sc_GetGaspDuration", 0x299a2f6},
    {"zCCineBlocDummyAnim", "m_fDuration", 0x19d6070},
    {"zCCineBlocDummyAnim", "m_pTarget", 0x19d6071},
    {"zCCineBlocDummyAnim", "m_pPoint1", 0x19d6072},
    {"zCCineBlocDummyAnim", "m_pPoint2", 0x19d6073},
    {"zCCineBlocDummyAnim", "m_bEaseInOut", 0x19d6074},
    {"zCCineBlocCamNoise", "m_fDuration", 0x69c0661},
    {"zCCineBlocCamNoise", "m_fMaxIntensity", 0x69c2330},
    {"zCCineBlocCamNoise", "m_oCamModifier.m_v3MoveAmount", 0x69c0662},
    {"zCCineBlocCamNoise", "m_oCamModifier.m_v3MoveFrequency", 0x69c0663},
    {"zCCineBlocCamNoise", "m_oCamModifier.m_v3RollAmount", 0x69c0664},
    {"zCCineBlocCamNoise", "m_oCamModifier.m_v3RollFrequency", 0x69c0665},
    {"zCCineBlocObjectValueSet", "m_pTargetGoPtr", 0x2780617},
    {"zCCineBlocObjectValueSet", "m_bBoolValue", 0x2781a46},
    {"zCCineBlocObjectValueSet", "m_uMetaMemberId", 0x2781a88},
    {"zCCineBlocGameCall", "m_oGameSignal", 0x71ee2de},
    {"zCCineBlocDelegate", "m_oDelegate", 0x69e1cbe},
    {"zCShowHideCineBloc", "m_pGo", 0x79d2c47},
    {"zCShowHideCineBloc", "m_bWarnIfNotFound", 0x79d2c48},
    {"zCShowHideCineBloc", "m_bForceLightVisibility", 0x82fcd0e},
    {"zCGoCptSpotLight", "GetTranslation/SetTranslation", 0x150f964},
    {"zCGoCptSpotLight", "GetDistance/SetDistance", 0x150f965},
    {"zCGoCptSpotLight", "GetDistanceFalloff/SetDistanceFalloff", 0x150f966},
    {"zCGoCptSpotLight", "GetAngleMax/SetAngleMax", 0x150f9b6},
    {"zCGoCptSpotLight", "GetShadowOnly/SetShadowOnly", 0x691bb0f},
    {"zCGoCptSpotLight", "GetShadowAfterAllLights/SetShadowAfterAllLights", 0x691bb10},
    {"zCGoCptOmniLight", "GetTranslation/SetTranslation", 0x409843},
    {"zCGoCptOmniLight", "GetPosOffset/SetPosOffset", 0x133d753},
    {"zCGoCptOmniLight", "GetRadius/SetRadius", 0x4097fc},
    {"zCGoCptOmniLight", "GetFalloff/SetFalloff", 0x4097fe},
    {"zCGoCptDirectionnalLight", "GetTranslation/SetTranslation", 0x16cc8ee},
    {"zCGoCptDirectionnalLight", "GetExtent/SetExtent", 0x63eb83f},
    {"zCGoCptDirectionnalLight", "GetNear/SetNear", 0x63ec258},
    {"zCGoCptDirectionnalLight", "GetFar/SetFar", 0x63ec25a},
    {"zCGoCptGeometryAnim", "m_bLoop", 0x1383882},
    {"zCGoCptAnimTrack", "m_bLoop", 0x1383a72},
    {"zCGoCptAnimDic", "m_oAnimDic", 0x2d3049d},
    {"zCGoCptLensFlare", "m_bOccluded", 0x78338b5},
    {"zCGoCptLensFlare", "m_oSettingsGroup", 0x4bebf22},
    {"zCGoCptParticleEffect", "m_oParticleSetting", 0x5d13e1a},
    {"zCGoCptParticleEffect", "UiTestEmitOneFrame", 0x5d13e3c},
    {"zCGoCptParticle", "m_oParticleSetting", 0x4bc3804},
    {"zCGoCptParticle", "m_oColorRamp", 0x20d86fb},
    {"zCGoCptParticle", "m_oSizeRamp", 0x22bf4dc},
    {"zCGoCptParticle", "GetEmitsOnStart/SetEmitsOnStart", 0xc66de1},
    {"zCGoCptParticle", "GetSmallerWithLife/SetSmallerWithLife", 0xc66de7},
    {"zCGoCptParticle", "GetOrientWithSpeed/SetOrientWithSpeed", 0x31a3ddd},
    {"zCGoCptParticle", "GetParticlePerSecond/SetParticlePerSecond", 0x211a132},
    {"zCGoCptParticle", "GetLifeMean/SetLifeMean", 0xc66de8},
    {"zCGoCptParticle", "GetLifeBias/SetLifeBias", 0xc66de9},
    {"zCGoCptParticle", "GetSizeMean/SetSizeMean", 0xc66de5},
    {"zCGoCptParticle", "GetSizeBias/SetSizeBias", 0xc66de6},
    {"zCGoCptParticle", "GetAspectRatio/SetAspectRatio", 0x31a3e6c},
    {"zCGoCptParticle", "GetRotSpeedMean/SetRotSpeedMean", 0x2c5e65a},
    {"zCGoCptParticle", "GetRotSpeedBias/SetRotSpeedBias", 0x2c5e681},
    {"zCGoCptParticle", "GetTotalDuration/SetTotalDuration", 0xc66df0},
    {"zCGoCptParticle", "GetParticleBatch/SetParticleBatch", 0x4ddd239},
    {"zCGoCptParticle", "UIGetTextureRef/UISetTextureRef", 0xc66de3},
    {"zCGoCptParticle", "GetPosMean/SetPosMean", 0xc66def},
    {"zCGoCptParticle", "GetPosBias/SetPosBias", 0xc66dee},
    {"zCGoCptParticle", "GetSpeedMean/SetSpeedMean", 0x2757c37},
    {"zCGoCptParticle", "GetSpeedBias/SetSpeedBias", 0xc66dea},
    {"zCGoCptParticle", "GetAccelMean/SetAccelMean", 0xc66dec},
    {"zCGoCptParticle", "GetAccelBias/SetAccelBias", 0x2757c23},
    {"zCGoCpt3dIcon", "UIGetTextureRef/UISetTextureRef", 0xc66d64},
    {"zCGoCpt3dIcon", "GetPosOffset/SetPosOffset", 0x133d7b4},
    {"zCGoCptMusic", "UIGetMusicRef/UISetMusicRef", 0x21593f1},
    {"zCGoCptMusic", "m_fVolumeMultiplier", 0x21593ed},
    {"zCGoCptCinematic", "m_oCine", 0x6dcbfdf},
    {"zCGoCptCinematic", "m_bAutoPlayOnStart", 0x19d9a48},
    {"zCGoCptCinematic", "m_bPlayOnlyOnce", 0x7719530},
    {"zCGoCptCinematic", "m_bSavePlayState", 0x7719531},
};

zCMetaClass* UnitClassNamed(const char* name) {
  return zCMetaClassLister::Get().FindByNameExact(zCStringView::FromSz(name));
}

std::string UnitText(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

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
  ASSERT_EQ(kListed.size(), std::size(kUnitClasses));
  for (size_t i = 0; i < kListed.size(); ++i) EXPECT_EQ(kListed[i].name, kUnitClasses[i].name) << i;
}

TEST(zComponentsUnit, EveryBuiltClassIsFoundByItsIdAndNameAndEveryHeldOneByNeither) {
  zStartProgramRegistry();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  int built = 0;
  for (size_t i = 0; i < kListed.size(); ++i) {
    const zSUnitClass& row = kUnitClasses[i];
    SCOPED_TRACE(row.name);
    zCMetaClass* byName = UnitClassNamed(row.name);
    if (!kListed[i].built) {
      EXPECT_EQ(byName, nullptr) << "a class held for later is built by nothing";
      continue;
    }
    ++built;
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetId(), row.id);
    EXPECT_EQ(lister.FindById(row.id), byName);
  }
  EXPECT_GT(built, 0);
  // The main unit's components: those built carry their ids too.
  for (const zSUnitClass& row : kMainUnitComponents) {
    SCOPED_TRACE(row.name);
    if (zCMetaClass* meta = UnitClassNamed(row.name)) {
      EXPECT_EQ(meta->GetId(), row.id);
      EXPECT_EQ(lister.FindById(row.id), meta);
    }
  }
}

TEST(zComponentsUnit, TheMembersDeclaredSoFarCarryTheirFixedIds) {
  zStartProgramRegistry();
  for (const zSUnitMember& row : kUnitMembers) {
    const zCMetaClass* meta = UnitClassNamed(row.owner);
    if (!meta) continue;  // its class is not built yet
    SCOPED_TRACE(std::string(row.owner) + "::" + row.name);
    const zCMetaAttachable* member = meta->FindMember(row.id, false);
    ASSERT_NE(member, nullptr) << "nothing has the id";
    EXPECT_EQ(UnitText(member->GetName()), row.name);
    EXPECT_EQ(member->GetOwner(), meta);
  }
}

// Asking twice for the meta class answers the registry's one and builds nothing; the class-info
// string is one object, made once.
template <class T>
void ExpectBuiltOnce() {
  SCOPED_TRACE(UnitText(T::GetStaticClassInfo()));
  const zUInt before = zCMetaClassLister::Get().GetClasses().GetCount();
  zCMetaClass* first = T::GetStaticMetaClass();
  EXPECT_EQ(T::GetStaticMetaClass(), first);
  EXPECT_EQ(zCMetaClassLister::Get().FindById(T::GetStaticClassId()), first);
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
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    if (!meta->IsKindOf(base) || meta->HasFlags(zMETA_ABSTRACT)) continue;
    SCOPED_TRACE(UnitText(meta->GetName()));
    ++components;
    void* source = zNewInstance(*meta);
    ASSERT_NE(source, nullptr);
    void* memory = meta->Alloc();
    testing::internal::CaptureStderr();
    EXPECT_EQ(meta->CopyConstruct(memory, source), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be copied"), std::string::npos);
    meta->Free(memory);
    zDeleteInstance(*meta, source);
  }
  EXPECT_GT(components, 0);
}

TEST(zComponentsUnit, EachBuiltComponentClassCarriesItsLabelIconAndVersion) {
  zStartProgramRegistry();
  struct Row {
    const char* name;
    const char* label;  // empty: the class name is shown
    const char* icon;   // empty: none of its own
    zUInt16 minor;
  };
  const Row rows[] = {
      {"zCGoCptGeometry", "Geometry component", "@ui\\icon_geometry.png", 10},
      {"zCGoCptShadow", "Shadow component", "", 0},
      {"zCGoCptGeometryAnim", "Geometry animated component", "@ui\\icon_geometry.png", 1},
      {"zCGoCptAnimTrack", "Anim track component", "@ui\\anim-16.png", 1},
      {"zCGoCptAnimDic", "Anim Dictionnary component", "@ui\\animset-16.png", 0},
      {"zCGoCptParticle", "Particle component", "@ui\\particle-16.png", 12},
      {"zCGoCptParticleEffect", "Particle component", "@ui\\particle-16.png", 1},
      {"zCGoCptSound", "Sound component", "@ui\\speaker-yellow.png", 8},
      {"zCGoCptMusic", "Music component", "@ui\\music-orange.png", 0},
      {"zCGoCptCinematic", "Cinematic component", "@ui\\cine-go.png", 5},
      {"zCGoCpt3dText", "", "@ui\\16-file-page.png", 1},
      {"zCGoCpt3dIcon", "3d icon component", "", 2},
  };
  int built = 0;
  for (const Row& row : rows) {
    const zCMetaClass* meta = UnitClassNamed(row.name);
    if (!meta) continue;
    SCOPED_TRACE(row.name);
    ++built;
    EXPECT_EQ(UnitText(meta->GetLabel()), row.label);
    if (*row.icon) {
      EXPECT_EQ(UnitText(meta->GetIcon()), row.icon);
    }
    EXPECT_EQ(meta->GetVersion().m_u16Major, 1);
    EXPECT_EQ(meta->GetVersion().m_u16Minor, row.minor);
  }
  EXPECT_GT(built, 0);
}

/*
 * Checks how the 64-bit shader variant key of a drawn object is put together, and how the lights
 * chosen along the way become shader parameters. The fixture supplies a material, an item and
 * light lists, and `Lit` ties them into key inputs. Tests then change one input or global render
 * setting and compare the key's bit fields, while others derive the inputs from an item, a view
 * and a draw state first. The last test starts from ready-made lights and a key, and looks at
 * which lighting parameters are written. Render settings are global, so the fixture resets them
 * around each of its tests.
 */
#include "engine/glrender/zGlRenderModule.h"

#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderPass.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShadowRenderLayer.h"
#include "engine/render/zTexture.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The operand is widened before the shift, so bits past 31, such as 40 and 41 used below, are
// reachable.
constexpr zUInt64 KeyBit(zUInt32 n) { return zUInt64(1) << n; }
// The light count code sits in bits 21 to 23. Codes 1 to 5 appear for lit objects and 6 for unlit
// ones, so `LightCount(6)` is 0xC00000.
constexpr zUInt64 kCountBits = zUInt64(7) << 21;
constexpr zUInt64 LightCount(zUInt32 code) { return zUInt64(code) << 21; }

// The inputs from `Lit` point at the fixture's own material and item, and the item at its lists. A
// second `Lit` call therefore also changes what earlier inputs see.
class zObjectKey : public ::testing::Test {
 protected:
  void SetUp() override { zResetRenderSettings(); }
  // Resetting here too keeps a setting changed by the last test of this fixture from reaching
  // tests outside it.
  void TearDown() override { zResetRenderSettings(); }
  // A lit item whose lists hold the number of spot lights, each reaching every object.
  zSObjectKeyInputs Lit(zUInt32 spots) {
    // Emptied on each call, so that a loop calling `Lit` again starts from no lights instead of
    // adding to the previous case's.
    zResetLightLists(m_lists);
    zSRenderLight spot;
    spot.m_uKind = zRENDER_LIGHT_SPOT;
    spot.m_bReachesAll = 1;
    for (zUInt32 i = 0; i < spots; ++i) zAddSpotLight(spot, m_lists);
    // Set on each call because a test may have cleared the pointer on the shared item.
    m_item.m_pLights = &m_lists;
    zSObjectKeyInputs in;
    in.m_pMaterial = &m_material;
    in.m_pItem = &m_item;
    return in;
  }
  zCMaterial m_material;
  zSRenderLightLists m_lists;
  zSRenderItem m_item;
};

}  // namespace

// Each case starts with a light that reaches everything, so the unlit code must come from the
// change and not from an empty list.
TEST_F(zObjectKey, WithoutLightingTheKeyIsUnlitAndNoLightIsTaken) {
  struct Case {
    const char* what;
    void (*change)(zSObjectKeyInputs&);
  } cases[] = {
      {"particles", [](zSObjectKeyInputs& in) { in.m_bParticles = 1; }},
      {"self-illuminated", [](zSObjectKeyInputs& in) { in.m_bSelfIlluminated = 1; }},
      {"unlit view", [](zSObjectKeyInputs& in) { in.m_bViewUnlit = 1; }},
      {"no item", [](zSObjectKeyInputs& in) { in.m_pItem = nullptr; }},
  };
  for (const Case& c : cases) {
    zSObjectKeyInputs in = Lit(1);
    c.change(in);
    const zUInt64 key = zBuildObjectVariantKey(in);
    EXPECT_EQ(key & kCountBits, LightCount(6)) << c.what;
    EXPECT_EQ(zSShaderVariantKey(key).GetLightKind(0), 0u) << c.what << ": no light taken";
    // The mask takes bits 0 to 6: the low four are per-light shadow bits, and the quality starts
    // at bit 4, so quality 3 alone reads 3 << 4 = 0x30.
    EXPECT_EQ(key & 0x7F, 0x30u) << c.what << ": shadow quality 3, no shadow bits";
  }
  zSObjectKeyInputs particles = Lit(1);
  particles.m_bParticles = 1;
  EXPECT_NE(zBuildObjectVariantKey(particles) & KeyBit(19), 0u);
  zSObjectKeyInputs noLists = Lit(1);
  // The inputs hold a pointer to `m_item`, so clearing its lists after `Lit` still affects
  // `noLists`. The next `Lit` call puts the pointer back.
  m_item.m_pLights = nullptr;
  EXPECT_EQ(zBuildObjectVariantKey(noLists) & kCountBits, LightCount(6)) << "no light lists";

  EXPECT_EQ(zBuildObjectVariantKey(Lit(0)) & kCountBits, LightCount(6)) << "a scene without lights";
  g_oRenderSettings.m_bLightsOff = 1;
  EXPECT_EQ(zBuildObjectVariantKey(Lit(1)) & kCountBits, LightCount(6)) << "lights off";
}

// The code stops at 4 while the limit setting is off. With it on, 5 and 7 lights both give 5, but
// 4 lights still give 4: the setting alone does not raise the code.
TEST_F(zObjectKey, TheLayersSelectionGivesTheCountAndAFifthLightGivesFiveOnlyUnderTheLimit) {
  struct Case {
    zUInt32 lights;
    zUInt8 limit;
    zUInt32 code;
  } cases[] = {{1, 1, 1}, {4, 1, 4}, {5, 1, 5}, {5, 0, 4}, {7, 1, 5}, {7, 0, 4}};
  for (const Case& c : cases) {
    g_oRenderSettings.m_bLightLimit = c.limit;
    const zUInt64 key = zBuildObjectVariantKey(Lit(c.lights));
    EXPECT_EQ(key & kCountBits, LightCount(c.code)) << c.lights << " lights, limit " << int(c.limit);
    EXPECT_EQ(zSShaderVariantKey(key).GetLightKind(0), zUInt32(zRENDER_LIGHT_SPOT)) << c.lights << " lights";
  }
}

// In the first case lights 1 and 3 have shadows, giving 0xA, and the settings' quality 2 adds 2 <<
// 4 = 0x20, so the field reads 0x2A. With no usable shadow the quality falls back to 3, whatever
// the settings say.
TEST_F(zObjectKey, ALightWithAShadowSetsItsBitAndTheSettingsQualityOnlyForAReceiverWithShadowsOn) {
  zSShadowSlot slot;
  struct Case {
    const char* what;
    zUInt8 receives;
    zUInt8 shadowsOn;
    zUInt32 shadowedLights;  // bit i: light i of the lists has a shadow
    zUInt64 shadowBits;      // bits 0 to 6 of the key
  } cases[] = {
      {"second and fourth light shadowed", 1, 1, 0xA, 0xA | (2u << 4)},
      {"no light shadowed: the default quality", 1, 1, 0, 0x30},
      {"the object receives no shadows", 0, 1, 0xF, 0x30},
      {"shadows off", 1, 0, 0xF, 0x30},
      {"a fifth light's shadow has no slot", 1, 1, 0x10, 0x30},
  };
  for (const Case& c : cases) {
    zSObjectKeyInputs in = Lit(5);
    // Five lights with the limit off: four are taken, which leaves the fifth as the one whose
    // shadow must not show up in the key.
    g_oRenderSettings.m_bLightLimit = 0;
    g_oRenderSettings.m_uShadowQuality = 2;
    g_oRenderSettings.m_bShadowsEnabled = c.shadowsOn;
    m_item.m_bReceivesShadows = c.receives;
    // Each of the five slots is written in each case, null included, so the choice of shadowed
    // lights follows the case's bits exactly.
    for (zUInt32 i = 0; i < 5; ++i) m_lists.m_aSpot[i].m_pShadowSlot = (c.shadowedLights >> i) & 1 ? &slot : nullptr;
    zSSelectedLights selected;
    const zUInt64 key = zBuildObjectVariantKey(in, &selected);
    EXPECT_EQ(key & 0x7F, c.shadowBits) << c.what;
    EXPECT_EQ(selected.m_uCount, 4u) << c.what << ": the lights taken are handed out";
    // The slot pointer is handed out even when the object receives no shadows or shadows are off.
    // A non-null slot is thus not enough to tell that a light's shadow is in use; the key's bits
    // decide that.
    EXPECT_EQ(selected.m_aLights[1].m_pShadowSlot, (c.shadowedLights & 2) ? &slot : nullptr) << c.what;
  }
}

// Each case compares the key before and after one change. Since the whole key is compared, a
// change that disturbs an unrelated bit fails as well as one that misses its own.
TEST_F(zObjectKey, EachStepSetsItsBitsFromMaterialItemViewAndSettings) {
  zCResourceHandle texture;
  zCreateTexture(texture, zCUInt2(1, 1), 0);
  struct Case {
    const char* what;
    // The lambdas capture nothing so that they convert to plain function pointers; the texture
    // comes in as an argument and the settings are reached through the global.
    void (*change)(zSObjectKeyInputs&, zCMaterial&, const zCResourceHandle&);
    // Bits the change adds to the plain key; 0 means the key must stay as it was.
    zUInt64 bits;
  } cases[] = {
      {"user flags", [](zSObjectKeyInputs& in, zCMaterial&, const zCResourceHandle&) { in.m_uUserFlags = 4; },
       KeyBit(15)},
      {"override flag",
       [](zSObjectKeyInputs& in, zCMaterial&, const zCResourceHandle&) { in.m_uOverrideUserFlags = 1; }, KeyBit(15)},
      {"screen UVs", [](zSObjectKeyInputs&, zCMaterial& m, const zCResourceHandle&) { m.m_aTexCoordMode[1] = 2; },
       KeyBit(40)},
      {"lit blend", [](zSObjectKeyInputs&, zCMaterial& m, const zCResourceHandle&) { m.m_eAlphaMode = zMATERIAL_ALPHA_BLEND; },
       KeyBit(41)},
      {"lit additive",
       [](zSObjectKeyInputs&, zCMaterial& m, const zCResourceHandle&) { m.m_eAlphaMode = zMATERIAL_ALPHA_ADDITIVE; },
       KeyBit(41)},
      {"unlit blend",
       [](zSObjectKeyInputs& in, zCMaterial& m, const zCResourceHandle&) {
         // Without lighting, the blend mode no longer sets bit 41; only the unlit count code
         // remains.
         in.m_bSelfIlluminated = 1;
         m.m_eAlphaMode = zMATERIAL_ALPHA_BLEND;
       },
       LightCount(6)},
      {"specular map",
       [](zSObjectKeyInputs&, zCMaterial& m, const zCResourceHandle& t) { m.m_ahTextures[zMATERIAL_SLOT_SPECULAR] = t.Peek(); },
       KeyBit(8)},
      {"normal map",
       [](zSObjectKeyInputs&, zCMaterial& m, const zCResourceHandle& t) { m.m_ahTextures[zMATERIAL_SLOT_NORMAL] = t.Peek(); },
       KeyBit(9)},
      {"normal output", [](zSObjectKeyInputs&, zCMaterial& m, const zCResourceHandle&) { m.m_bUsesNormalOutput = true; },
       KeyBit(9)},
      {"skinned", [](zSObjectKeyInputs& in, zCMaterial&, const zCResourceHandle&) { in.m_bSkinned = 1; }, KeyBit(7)},
      {"soft skinning",
       [](zSObjectKeyInputs& in, zCMaterial&, const zCResourceHandle&) {
         // Soft skinning takes bit 7 away again, although the object is still marked as skinned.
         in.m_bSkinned = 1;
         g_oRenderSettings.m_bSoftSkinning = 1;
       },
       0},
      {"offset map", [](zSObjectKeyInputs&, zCMaterial&, const zCResourceHandle&) { g_oRenderSettings.m_bOffsetMap = 1; },
       KeyBit(13)},
      {"output colour",
       [](zSObjectKeyInputs&, zCMaterial&, const zCResourceHandle&) { g_oRenderSettings.m_bCustomOutputColor = 1; },
       KeyBit(14)},
      {"fog", [](zSObjectKeyInputs& in, zCMaterial&, const zCResourceHandle&) { in.m_bViewFog = 1; }, KeyBit(11)},
      {"fog switched off",
       [](zSObjectKeyInputs& in, zCMaterial&, const zCResourceHandle&) {
         // Fog needs both the view and the settings. The plain fog case sets just the view's flag,
         // so the settings have fog on after a reset.
         in.m_bViewFog = 1;
         g_oRenderSettings.m_bFog = 0;
       },
       0},
      {"additive fog",
       [](zSObjectKeyInputs& in, zCMaterial& m, const zCResourceHandle&) {
         // Bit 11 is the fog itself, bit 12 comes with fog on an additive material, and bit 41 is
         // there because the material is lit and additive.
         in.m_bViewFog = 1;
         m.m_eAlphaMode = zMATERIAL_ALPHA_ADDITIVE;
       },
       KeyBit(11) | KeyBit(12) | KeyBit(41)},
  };
  for (const Case& c : cases) {
    // Some cases write to the global settings, so they are reset here as well, or one case would
    // leak into the next.
    zResetRenderSettings();
    zCMaterial material;
    material.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
    zSObjectKeyInputs in = Lit(1);
    in.m_pMaterial = &material;
    // Taken from the same inputs just before the change, so bits that come from defaults appear on
    // both sides and cancel out.
    const zUInt64 plain = zBuildObjectVariantKey(in);
    c.change(in, material, texture);
    const zUInt64 key = zBuildObjectVariantKey(in);
    // An unlit case also loses the lit key's light bits.
    const zUInt64 expected = (c.bits & kCountBits) ? ((plain & ~kCountBits & ~(zUInt64(0xFFFF) << 24)) | c.bits)
                                                    : (plain | c.bits);
    // The count code has to be cleared before the unlit one goes in: OR-ing 6 onto the lit key's 1
    // would give 7. Bits 24 to 39 are cleared with it, as no light is taken.
    EXPECT_EQ(key, expected) << c.what;
    for (zCResourceHandle& h : material.m_ahTextures) h = nullptr;
  }
  // The materials' slots were emptied in the loop and this handle goes now, so none of them still
  // refers to the texture when the manager destroys everything.
  texture = nullptr;
  zGetTextureManager().DestroyAll();
}

// Covers the step before the key: flags are copied from item and view, user flags from the draw
// state and the override, and particles and skinning follow from which pointers are set.
TEST_F(zObjectKey, TheInputsComeFromTheItemTheViewAndTheDrawState) {
  const zUInt32 one = 1;
  const zCTArray<zCMatrix4> pose = [] {
    zCTArray<zCMatrix4> m;
    m.Append(zCMatrix4::Identity);
    return m;
  }();
  const zCTArray<zCMatrix4> noPose;
  // Left empty on purpose to the end: the first skin case still counts as skinned with it, so the
  // bone list must be given but need not hold anything, unlike the pose.
  const zCTArray<zUInt32> bones;
  // Only whether these are given counts: they are never read.
  const zCSkeleton* const skeleton = reinterpret_cast<const zCSkeleton*>(&one);
  zCParticleTank* const tank = reinterpret_cast<zCParticleTank*>(&m_material);
  struct Case {
    const char* what;
    void (*change)(zSRenderItem&, zSRenderViewContext&, zSRenderObjectState&);
    zUInt8 zSObjectKeyInputs::*flag;  // the input that changes from 0 to 1; null: see below
  } cases[] = {
      {"self-illuminated", [](zSRenderItem& i, zSRenderViewContext&, zSRenderObjectState&) { i.m_bSelfIllum = 1; },
       &zSObjectKeyInputs::m_bSelfIlluminated},
      {"unlit view", [](zSRenderItem&, zSRenderViewContext& v, zSRenderObjectState&) { v.m_bUnlit = 1; },
       &zSObjectKeyInputs::m_bViewUnlit},
      {"fog", [](zSRenderItem&, zSRenderViewContext& v, zSRenderObjectState&) { v.m_bFog = 1; },
       &zSObjectKeyInputs::m_bViewFog},
  };
  for (const Case& c : cases) {
    zSRenderItem item;
    zSRenderViewContext view;
    zSRenderObjectState state;
    // The flag must be 0 with default objects first, so that the 1 afterwards is known to come
    // from the change.
    EXPECT_EQ(zObjectKeyInputsOf(m_material, item, view, state).*c.flag, 0) << c.what;
    c.change(item, view, state);
    EXPECT_EQ(zObjectKeyInputsOf(m_material, item, view, state).*c.flag, 1) << c.what;
  }

  zSRenderItem item;
  zSRenderViewContext view;
  zSRenderObjectState state;
  state.m_uUserFlags = 9;
  item.m_pParticleTank = tank;
  zSObjectKeyInputs in = zObjectKeyInputsOf(m_material, item, view, state);
  EXPECT_EQ(in.m_pMaterial, &m_material);
  EXPECT_EQ(in.m_pItem, &item);
  EXPECT_EQ(in.m_bParticles, 1);
  EXPECT_EQ(in.m_uUserFlags, 9u);
  // The two flag words stay apart in the inputs: the draw state's 9 does not spill into the
  // override's word. They meet only in the key, where either sets bit 15.
  EXPECT_EQ(in.m_uOverrideUserFlags, 0u) << "no override";

  // The override's user-flags word reaches bit 15 of the key; a default override leaves it clear.
  zCMaterialOverride materialOverride;
  zSRenderItem overridden;
  overridden.m_pMaterialOverride = &materialOverride;
  // A default draw state is passed here instead of `state`, whose user flags of 9 would set bit 15
  // by themselves and hide what the override does.
  EXPECT_EQ(zObjectKeyInputsOf(m_material, overridden, view, zSRenderObjectState()).m_uOverrideUserFlags, 0u);
  EXPECT_FALSE(zBuildObjectVariantKey(zObjectKeyInputsOf(m_material, overridden, view, zSRenderObjectState())) &
               KeyBit(15));
  // The item only points at the override, so this change is seen by the next call without touching
  // the item.
  materialOverride.m_uUserFlags = 3;
  EXPECT_EQ(zObjectKeyInputsOf(m_material, overridden, view, zSRenderObjectState()).m_uOverrideUserFlags, 3u);
  EXPECT_TRUE(zBuildObjectVariantKey(zObjectKeyInputsOf(m_material, overridden, view, zSRenderObjectState())) &
              KeyBit(15));

  // Skinning needs the pose, the bone list and the skeleton together.
  struct Skin {
    const zCTArray<zCMatrix4>* pose;
    const zCTArray<zUInt32>* bones;
    const zCSkeleton* skeleton;
    zUInt8 skinned;
  } skins[] = {{&pose, &bones, skeleton, 1},
               {&noPose, &bones, skeleton, 0},
               {nullptr, &bones, skeleton, 0},
               {&pose, nullptr, skeleton, 0},
               {&pose, &bones, nullptr, 0}};
  for (const Skin& s : skins) {
    zSRenderItem skinned;
    skinned.m_pBoneMatrices = s.pose;
    skinned.m_pBoneIndices = s.bones;
    skinned.m_pSkeleton = s.skeleton;
    EXPECT_EQ(zObjectKeyInputsOf(m_material, skinned, view, state).m_bSkinned, s.skinned);
  }
}

// Runs both steps in a row, from item and view to inputs to key, where the tests above take them
// separately.
TEST_F(zObjectKey, ALitBlendMaterialAndAnAdditiveOneUnderFogGiveTheirBits) {
  // Called for its effect on `m_item` and `m_lists`; the returned inputs are dropped because the
  // ones under test are derived from the item.
  Lit(1);
  const zSRenderItem& item = m_item;
  zSRenderViewContext view;
  const zSRenderObjectState state;
  m_material.m_eAlphaMode = zMATERIAL_ALPHA_BLEND;
  EXPECT_NE(zBuildObjectVariantKey(zObjectKeyInputsOf(m_material, item, view, state)) & KeyBit(41), 0u);
  m_material.m_eAlphaMode = zMATERIAL_ALPHA_ADDITIVE;
  view.m_bFog = 1;
  const zUInt64 key = zBuildObjectVariantKey(zObjectKeyInputsOf(m_material, item, view, state));
  EXPECT_EQ(key & (KeyBit(11) | KeyBit(12)), KeyBit(11) | KeyBit(12));
}

namespace {

// Announces the resource, matrix and shader parameter types used by the lighting test, which calls
// this before creating a texture or parameter set. The rows are static and so stay in place after
// the call.
void BuildLightingRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),       Z_META_ANNOUNCE(zCResourceRef),        Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),            Z_META_ANNOUNCE(zCMatrix4),            Z_META_ANNOUNCE(zIShaderParam),
      Z_META_ANNOUNCE(zCShaderParamSet),     Z_META_ANNOUNCE(zCMatrix4ShaderParam), Z_META_ANNOUNCE(zCTextureShaderParam),
  };
  zBuildTestRegistry(kRows);
}

// Column i of a light matrix: light slot i's four values.
std::vector<zFloat> Column(const zCMatrix4& m, zUInt32 i) {
  // Slot 1, for example, reads `value[4]` to `value[7]`.
  return {m.value[4 * i], m.value[4 * i + 1], m.value[4 * i + 2], m.value[4 * i + 3]};
}

}  // namespace

// A light's shadow parameters are written only if it has a slot and its bit in the key is set, so
// the expected lights are the AND of the two masks: slotted 3 with key 2 gives 2, and slotted 0
// with key 3 gives 0.
TEST(zLightingParams, ARangeEndNotBeyondItsStartIsRaisedAndOnlyASlottedLightWithItsKeyBitSetsItsShadow) {
  BuildLightingRegistry();
  zCTexture map;  // outlives the handles below
  // Unequal sides make swapped width and height show up, and powers of two keep the reciprocals
  // exact for the equality check.
  map.m_u2Dimensions.Set(64, 32);
  zSShadowSlot slots[2];
  for (zUInt32 i = 0; i < 2; ++i) {
    slots[i].m_hDepthTexture = &map;
    // Row 3 starts with 1 for the first slot and 2 for the second, so a matrix written to the
    // wrong light is noticed.
    slots[i].m_mShadowMatrix.SetRow(3, zCVec3(zFloat(i + 1), 0.0f, 0.0f));
  }
  zCShaderParamSet set;
  zCGlRenderModule::zSLightingParams params;
  zAddLightingParams(set, params);
  zSSelectedLights lights;
  lights.m_uCount = 2;
  // Start and end are equal, so the end is expected at 5 + 0.01; the second light's 2 to 8 is
  // already in order and passes through unchanged.
  lights.m_aLights[0].m_fRangeMin = 5.0f;
  lights.m_aLights[0].m_fRangeMax = 5.0f;
  lights.m_aLights[1].m_fRangeMin = 2.0f;
  lights.m_aLights[1].m_fRangeMax = 8.0f;

  const struct {
    const char* what;
    zUInt32 slotted;  // lights with a shadow slot, as bits
    zUInt64 key;      // the key's shadow bits
    zUInt32 shadowed; // lights whose shadow parameters are set, as bits
  } cases[] = {
      {"both slotted, only the second bit set", 3, 2, 2},
      {"both bits set, only the second slotted", 2, 3, 2},
      {"bits without slots", 0, 3, 0},
      {"both slotted and set", 3, 3, 3},
  };
  for (const auto& c : cases) {
    for (zUInt32 i = 0; i < 2; ++i) {
      lights.m_aLights[i].m_pShadowSlot = ((c.slotted >> i) & 1) ? &slots[i] : nullptr;
      // Drops what the previous case wrote, so an old matrix or map cannot satisfy this one.
      params.m_apShadowMatrix[i]->Reset();
      params.m_apShadowMap[i]->Reset();
    }
    for (zCMatrix4ShaderParam* p : {params.m_pRanges, params.m_pShadowSizes}) {
      p->Reset();
      p->m_bChanged = 0;
    }
    // Flags are cleared after the resets, leaving `zSetLightingParams` as the only call that can
    // raise them before the checks. All four slots are included, since the two without a light
    // must stay untouched too.
    for (zUInt32 i = 0; i < 4; ++i) {
      params.m_apShadowMatrix[i]->m_bChanged = 0;
      params.m_apShadowMap[i]->m_bChanged = 0;
    }
    zSetLightingParams(params, lights, c.key);

    const zCMatrix4& ranges = params.m_pRanges->m_tValue;
    // Ranges are checked in each case because they do not depend on shadows or on the key's shadow
    // bits.
    EXPECT_EQ(Column(ranges, 0), (std::vector<zFloat>{5.0f, 5.0f + 0.01f, 0.0f, 0.0f})) << c.what;
    EXPECT_EQ(Column(ranges, 1), (std::vector<zFloat>{2.0f, 8.0f, 0.0f, 0.0f})) << c.what;
    for (zUInt32 i = 0; i < 4; ++i) {
      const bool shadowed = (c.shadowed >> i) & 1;
      SCOPED_TRACE(std::string(c.what) + ", light " + std::to_string(i));
      EXPECT_EQ(params.m_apShadowMatrix[i]->m_bChanged, shadowed);
      EXPECT_EQ(params.m_apShadowMap[i]->m_bChanged, shadowed);
      if (!shadowed) continue;
      EXPECT_TRUE(params.m_apShadowMatrix[i]->m_tValue == slots[i].m_mShadowMatrix);
      EXPECT_EQ(params.m_apShadowMap[i]->m_tValue.Peek(), &map);
      // A shadowed light's column holds the map's width, height and their reciprocals, in that
      // order.
      EXPECT_EQ(Column(params.m_pShadowSizes->m_tValue, i),
                (std::vector<zFloat>{64.0f, 32.0f, 1.0f / 64.0f, 1.0f / 32.0f}));
    }
    // The sizes of all lights share one matrix and thus one flag, which stays 0 in the case with
    // key bits but no slots.
    EXPECT_EQ(params.m_pShadowSizes->m_bChanged, c.shadowed != 0) << c.what << ": the sizes only when a shadow was seen";
  }
  for (zUInt32 i = 0; i < 2; ++i) lights.m_aLights[i].m_pShadowSlot = nullptr;
}

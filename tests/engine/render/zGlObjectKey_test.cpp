/*
 * Checks how zBuildObjectVariantKey packs an object's inputs into a 64-bit shader variant key, and
 * how zObjectKeyInputsOf gathers those inputs from the material, the item, the view and the draw
 * state. A fake light setup stands in for the real one, so a plain number serves as the light list
 * and no graphics context is opened. The render settings and the installed light setup are global
 * state, so the fixture sets both before a test and puts them back afterwards.
 */
#include "engine/render/glengine/zGlRenderModule.h"

#include "engine/render/zMaterial.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zTexture.h"

#include <gtest/gtest.h>

namespace {

// The shift is done in 64 bits because the tests reach bits 40 and 41, past the end of a 32-bit
// integer.
constexpr zUInt64 KeyBit(zUInt32 n) { return zUInt64(1) << n; }
// The light count code takes three bits, 21 to 23. The tests expect codes 0 to 5 for lit objects
// and 6 for unlit ones, so LightCount(6) is 0xC00000.
constexpr zUInt64 kCountBits = zUInt64(7) << 21;
constexpr zUInt64 LightCount(zUInt32 code) { return zUInt64(code) << 21; }

// Fake lights: the list is the number of lights reaching the object; each of the first four is a
// spot light, with its shadow bit when shadows are asked for.
zUInt32 g_uLightSetupCalls = 0;
// The loop stops at four lights, but the full count is returned. With 7 lights, four kinds are set
// and 7 comes back, which leaves it to the key builder to turn that into code 5 or 4.
zUInt32 FakeLightSetup(const void* lights, bool shadows, zSShaderVariantKey& key, zCShaderParamSet* lighting) {
  ++g_uLightSetupCalls;
  const zUInt32 count = *static_cast<const zUInt32*>(lights);
  for (zUInt32 i = 0; i < count && i < 4; ++i) {
    key.SetLightKind(i, 1);
    key.SetShadow(i, shadows);
  }
  // The parameter is added even for zero lights, so a caller that passes a set can expect exactly
  // one entry. Callers that want the key alone pass null.
  if (lighting) lighting->AddFloatParam(zMakeShaderParamName("fLightCount"_zl))->Set(zFloat(count));
  return count;
}

class zObjectKey : public ::testing::Test {
 protected:
  // The call counter is global as well. It must start at zero here because one test requires that
  // the setup was not called at all.
  void SetUp() override {
    zResetRenderSettings();
    zSetObjectLightSetup(&FakeLightSetup);
    g_uLightSetupCalls = 0;
  }
  void TearDown() override {
    zSetObjectLightSetup(nullptr);
    zResetRenderSettings();
  }
  // A lit item: one light reaches it.
  zSObjectKeyInputs Lit(const zUInt32& lights) {
    // The result keeps the address of the number, so pass a variable that outlives the inputs. A
    // literal would leave m_pLights dangling once the statement ends.
    zSObjectKeyInputs in;
    in.m_pMaterial = &m_material;
    in.m_pLights = &lights;
    return in;
  }
  // Lit hands out this material's address. GoogleTest builds a new fixture for each test, so
  // changes to it do not carry over.
  zCMaterial m_material;
};

}  // namespace

// Each row starts from a lit item and takes the lighting away for one reason, so a failure names
// the condition that was missed.
TEST_F(zObjectKey, WithoutLightingTheKeyIsUnlitAndNoLightIsSetUp) {
  const zUInt32 one = 1;
  struct Case {
    const char* what;
    void (*change)(zSObjectKeyInputs&);
  } cases[] = {
      {"particles", [](zSObjectKeyInputs& in) { in.m_bParticles = 1; }},
      {"self-illuminated", [](zSObjectKeyInputs& in) { in.m_bSelfIlluminated = 1; }},
      {"unlit view", [](zSObjectKeyInputs& in) { in.m_bViewUnlit = 1; }},
      {"no light list", [](zSObjectKeyInputs& in) { in.m_pLights = nullptr; }},
      {"scene without lights", [](zSObjectKeyInputs& in) { in.m_bSceneHasLights = 0; }},
  };
  for (const Case& c : cases) {
    zSObjectKeyInputs in = Lit(one);
    c.change(in);
    const zUInt64 key = zBuildObjectVariantKey(in, nullptr);
    EXPECT_EQ(key & kCountBits, LightCount(6)) << c.what;
    // The mask covers bits 0 to 6. The value 0x30 has bits 4 and 5 set, and the four lowest bits,
    // where the shadow flags of the lights sit, are clear.
    EXPECT_EQ(key & 0x7F, 0x30u) << c.what << ": shadow quality 3, no shadow bits";
  }
  // An unlit key has to be decided before the light setup runs: one call in the five rows above
  // would make this counter nonzero.
  EXPECT_EQ(g_uLightSetupCalls, 0u);
  zSObjectKeyInputs particles = Lit(one);
  particles.m_bParticles = 1;
  // Particles are unlit and also set a bit of their own, 19.
  EXPECT_NE(zBuildObjectVariantKey(particles, nullptr) & KeyBit(19), 0u);

  g_oRenderSettings.m_bLightsOff = 1;
  EXPECT_EQ(zBuildObjectVariantKey(Lit(one), nullptr) & kCountBits, LightCount(6)) << "lights off";
  // Lighting is switched on again so that the missing light setup is the one remaining reason for
  // an unlit key in the next check.
  g_oRenderSettings.m_bLightsOff = 0;
  zSetObjectLightSetup(nullptr);
  EXPECT_EQ(zBuildObjectVariantKey(Lit(one), nullptr) & kCountBits, LightCount(6)) << "no light setup installed";
}

// Up to four lights the code equals the count. Beyond that the setting decides: 7 lights give code
// 5 with m_bLightLimit at 1 and code 4 with it at 0.
TEST_F(zObjectKey, TheLightSetupGivesTheCountAndAFifthLightGivesFiveOnlyUnderTheLimit) {
  struct Case {
    zUInt32 lights;
    zUInt8 limit;
    zUInt32 code;
  } cases[] = {{0, 1, 0}, {1, 1, 1}, {4, 1, 4}, {5, 1, 5}, {5, 0, 4}, {7, 1, 5}, {7, 0, 4}};
  for (const Case& c : cases) {
    g_oRenderSettings.m_bLightLimit = c.limit;
    zCShaderParamSet lighting;
    const zUInt64 key = zBuildObjectVariantKey(Lit(c.lights), &lighting);
    EXPECT_EQ(key & kCountBits, LightCount(c.code)) << c.lights << " lights, limit " << int(c.limit);
    // The key's light slots must be filled as well as its count: slot 0 has kind 1, as the fake
    // sets it, when at least one light reaches the object, and kind 0 otherwise.
    EXPECT_EQ(zSShaderVariantKey(key).GetLightKind(0), c.lights ? 1u : 0u);
    EXPECT_EQ(lighting.m_apParams.GetCount(), 1u) << "the lighting set is filled";
  }
  // Shadows need the item's flag and the render settings' switch.
  const zUInt32 one = 1;
  zSObjectKeyInputs in = Lit(one);
  in.m_bReceivesShadows = 1;
  // The item asks for shadows here, but the reset settings have them off, so the fake is told to
  // set no shadow bits.
  EXPECT_EQ(zBuildObjectVariantKey(in, nullptr) & 0xF, 0u) << "shadows switched off";
  g_oRenderSettings.m_bShadowsEnabled = 1;
  // One light with a shadow sets the lowest bit, so the low four bits read 1.
  EXPECT_EQ(zBuildObjectVariantKey(in, nullptr) & 0xF, 1u);
}

// Each row builds a plain lit key, applies one change, builds the key again and compares the whole
// 64 bits. That way a change that sets an additional, unexpected bit fails too.
TEST_F(zObjectKey, EachStepSetsItsBitsFromMaterialItemViewAndSettings) {
  const zUInt32 one = 1;
  zCResourceHandle texture;
  // The material rows need a texture to put in a slot. The last argument, 0, creates it without a
  // device object, so this works without a graphics context.
  zCreateTexture(texture, zCUInt2(1, 1), 0);
  struct Case {
    const char* what;
    // Lambdas convert to plain function pointers only when they capture nothing, which is why the
    // texture is passed in as an argument. The render settings need no argument, as they are
    // global.
    void (*change)(zSObjectKeyInputs&, zCMaterial&, const zCResourceHandle&);
    zUInt64 bits;
  } cases[] = {
      {"user flags", [](zSObjectKeyInputs& in, zCMaterial&, const zCResourceHandle&) { in.m_uUserFlags = 4; },
       KeyBit(15)},
      {"override flag",
       [](zSObjectKeyInputs& in, zCMaterial&, const zCResourceHandle&) { in.m_uOverrideVariantFlag = 1; }, KeyBit(15)},
      {"screen UVs", [](zSObjectKeyInputs&, zCMaterial& m, const zCResourceHandle&) { m.m_aTexCoordMode[1] = 2; },
       KeyBit(40)},
      {"lit blend", [](zSObjectKeyInputs&, zCMaterial& m, const zCResourceHandle&) { m.m_eAlphaMode = zMATERIAL_ALPHA_BLEND; },
       KeyBit(41)},
      {"lit additive",
       [](zSObjectKeyInputs&, zCMaterial& m, const zCResourceHandle&) { m.m_eAlphaMode = zMATERIAL_ALPHA_ADDITIVE; },
       KeyBit(41)},
      {"unlit blend",
       [](zSObjectKeyInputs& in, zCMaterial& m, const zCResourceHandle&) {
         // Self-illumination makes the object unlit, and bit 41 is then not expected although the
         // material blends.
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
         // The item is skinned, yet with soft skinning on bit 7 must stay clear, so the key equals
         // the plain one.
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
         in.m_bViewFog = 1;
         g_oRenderSettings.m_bFog = 0;
       },
       0},
      {"additive fog",
       [](zSObjectKeyInputs& in, zCMaterial& m, const zCResourceHandle&) {
         // Three bits come together here: 11 for fog, 12 for additive blending under fog, and 41
         // for a lit material that is not opaque.
         in.m_bViewFog = 1;
         m.m_eAlphaMode = zMATERIAL_ALPHA_ADDITIVE;
       },
       KeyBit(11) | KeyBit(12) | KeyBit(41)},
  };
  for (const Case& c : cases) {
    // Some rows change the global settings. Without this reset, soft skinning or disabled fog
    // would leak into the rows after them.
    zResetRenderSettings();
    zCMaterial material;
    // An opaque start keeps bit 41 out of the plain key, where it would hide a blend row that
    // fails to set it.
    material.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
    zSObjectKeyInputs in = Lit(one);
    in.m_pMaterial = &material;
    const zUInt64 plain = zBuildObjectVariantKey(in, nullptr);
    c.change(in, material, texture);
    const zUInt64 key = zBuildObjectVariantKey(in, nullptr);
    // An unlit case also loses the lit key's light bits.
    const zUInt64 expected = (c.bits & kCountBits) ? ((plain & ~kCountBits & ~(zUInt64(0xFFFF) << 24)) | c.bits)
                                                    : (plain | c.bits);
    EXPECT_EQ(key, expected) << c.what;
    for (zCResourceHandle& h : material.m_ahTextures) h = nullptr;
  }
  // The test's own handle is let go before the manager destroys the texture it refers to.
  texture = nullptr;
  zGetTextureManager().DestroyAll();
}

TEST_F(zObjectKey, TheInputsComeFromTheItemTheViewAndTheDrawState) {
  const zUInt32 one = 1;
  const zCTArray<zCMatrix4> pose = [] {
    zCTArray<zCMatrix4> m;
    m.Append(zCMatrix4::Identity);
    return m;
  }();
  const zCTArray<zCMatrix4> noPose;
  // This list stays empty and still counts as given: the first row of skins expects 1 with it. An
  // empty pose, in contrast, expects 0.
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
      {"receives shadows", [](zSRenderItem& i, zSRenderViewContext&, zSRenderObjectState&) { i.m_bReceivesShadows = 1; },
       &zSObjectKeyInputs::m_bReceivesShadows},
      {"unlit view", [](zSRenderItem&, zSRenderViewContext& v, zSRenderObjectState&) { v.m_bUnlit = 1; },
       &zSObjectKeyInputs::m_bViewUnlit},
      {"fog", [](zSRenderItem&, zSRenderViewContext& v, zSRenderObjectState&) { v.m_bFog = 1; },
       &zSObjectKeyInputs::m_bViewFog},
  };
  for (const Case& c : cases) {
    zSRenderItem item;
    zSRenderViewContext view;
    zSRenderObjectState state;
    // The flag is checked before the change as well, so an input that is stuck at 1 cannot pass.
    EXPECT_EQ(zObjectKeyInputsOf(m_material, item, view, state).*c.flag, 0) << c.what;
    c.change(item, view, state);
    EXPECT_EQ(zObjectKeyInputsOf(m_material, item, view, state).*c.flag, 1) << c.what;
  }

  zSRenderItem item;
  zSRenderViewContext view;
  zSRenderObjectState state;
  state.m_uUserFlags = 9;
  item.m_pParticleTank = tank;
  item.m_pLights = reinterpret_cast<const zSRenderLightLists*>(&one);
  zSObjectKeyInputs in = zObjectKeyInputsOf(m_material, item, view, state);
  EXPECT_EQ(in.m_pMaterial, &m_material);
  // The light list is handed on as the same pointer without being read, which is why the address
  // of a plain number will do.
  EXPECT_EQ(in.m_pLights, &one);
  EXPECT_EQ(in.m_bParticles, 1);
  EXPECT_EQ(in.m_uUserFlags, 9u);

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
    // A new item per row keeps a pointer from an earlier row from completing the set.
    zSRenderItem skinned;
    skinned.m_pBoneMatrices = s.pose;
    skinned.m_pBoneIndices = s.bones;
    skinned.m_pSkeleton = s.skeleton;
    EXPECT_EQ(zObjectKeyInputsOf(m_material, skinned, view, state).m_bSkinned, s.skinned);
  }
}

// Runs both steps together, from item and view through the inputs to the key, where the tests
// above take them one at a time.
TEST_F(zObjectKey, ALitBlendMaterialAndAnAdditiveOneUnderFogGiveTheirBits) {
  const zUInt32 one = 1;
  zSRenderItem item;
  item.m_pLights = reinterpret_cast<const zSRenderLightLists*>(&one);
  zSRenderViewContext view;
  const zSRenderObjectState state;
  m_material.m_eAlphaMode = zMATERIAL_ALPHA_BLEND;
  EXPECT_NE(zBuildObjectVariantKey(zObjectKeyInputsOf(m_material, item, view, state), nullptr) & KeyBit(41), 0u);
  m_material.m_eAlphaMode = zMATERIAL_ALPHA_ADDITIVE;
  view.m_bFog = 1;
  const zUInt64 key = zBuildObjectVariantKey(zObjectKeyInputsOf(m_material, item, view, state), nullptr);
  EXPECT_EQ(key & (KeyBit(11) | KeyBit(12)), KeyBit(11) | KeyBit(12));
}

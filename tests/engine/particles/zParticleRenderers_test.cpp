// The particle renderer kinds: how activation follows the settings, their saved forms (old
// versions and old class names included), the per-particle objects the trail, light and sub-effect
// kinds keep, and the draw items of the billboard and mesh kinds, over an emitter object whose tank
// the tests fill and a layer that records what it is offered.

#include "engine/particles/zMeshParticleRenderer.h"
#include "engine/particles/zParticleRenderers.h"

#include "common/core/zLogCapture.h"
#include "zTestText.h"
#include "common/math/zRecordingDrawer.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderLayer.h"
#include "engine/scene3d/zLight.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zTestParticleKinds.h"
#include "zTestResources.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The rows are static, so every SetUp passes the same table. The geometry manager is attached only
// after a call for which zBuildTestRegistry returns true; any other call leaves the registry as it
// is.
void BuildRendererRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {Z_TEST_PARTICLE_ROWS, Z_TEST_PARTICLE_RENDERER_ROWS};
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetGeometryManager());
}

// A runtime that counts its transitions.
class CountingRenderer : public zI3dParticleRenderer {
 public:
  // Drawing stays empty because the one test that uses this class only calls SyncSettings and
  // SetActive and reads the two counters.
  void Render(zCViewRenderLayer&, zI3dGraphNode&, zCPartHolder3dObject&) override {}
  void Activate() override { ++m_iActivations; }
  void Deactivate() override { ++m_iDeactivations; }
  int m_iActivations = 0;
  int m_iDeactivations = 0;
};

// The saved text with the class's own stored version replaced.
std::string WithStoredVersion(std::string text, const std::string& className, const std::string& from, const std::string& to) {
  // The search for the version starts at the class name followed by "[", so a version stored
  // earlier in the text is left alone. If the class name is absent, the second find also yields
  // npos, the expectation fails and the text comes back unchanged.
  const size_t at = text.find(className + "[");
  const size_t version = text.find("(" + from + ")", at);
  EXPECT_NE(version, std::string::npos) << text;
  // The two extra characters are the parentheses: for "1.1" the five characters "(1.1)" are
  // replaced.
  if (version != std::string::npos) text.replace(version, from.size() + 2, "(" + to + ")");
  return text;
}

// The text without the members from the line that holds key on (the closing brace stays); the
// whole text for an empty key.
std::string CutFromLine(std::string text, const std::string& key) {
  if (key.empty()) return text;
  const size_t at = text.find(key);
  EXPECT_NE(at, std::string::npos) << text;
  // This steps back to the newline before the key and one past it, so the key's own line goes too.
  // For a key on the first line rfind gives npos, and adding 1 wraps it to 0, the start of the
  // text.
  const size_t line = text.rfind('\n', at) + 1;
  // The last closing brace must come after the key; everything between the two is removed and the
  // brace still ends the object.
  text.erase(line, text.rfind('}') - line);
  return text;
}

}  // namespace

// Offers are recorded, not drawn.
struct ParticleRecordingLayer : zCViewRenderLayer {
  // The item is copied, so a test can read it after Render returns. The material, override and
  // tank pointers in it still refer to live objects, so they have to be read before those are
  // released or rebuilt.
  bool SubmitObject(const zSRenderItem& item, zSRenderRegistration*) override {
    m_vItems.push_back(item);
    return true;
  }
  std::vector<zSRenderItem> m_vItems;
};

// Base fixture for every renderer kind: a scene with one node under its root, and on that node an
// emitter object whose particle tank the tests fill directly. No emitter runs here, so the
// particles in the tank are exactly those a test added. Derived fixtures call this SetUp first and
// this TearDown last.
class ParticleRenderers : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildRendererRegistry();
    m_oScene.m_pUpdateList = &m_oScene.m_oUpdaters;
    m_pNode = new zCBasic3dGraphNode();
    m_pNode->AttachTo(&m_oScene.m_oRoot);
    m_pHolder = zNewParticlesEmitter3dObject();
    m_pNode->AddObject(m_pHolder);
  }
  // Each delete has to take the child out of the root, since the loop ends only when the child
  // count reaches 0. Lights and effects that hang on the node must be given up by their renderer
  // in the test body or in a derived TearDown if they are to go first.
  void TearDown() override {
    while (m_oScene.m_oRoot.GetChildCount() != 0) delete m_oScene.m_oRoot.GetChild(0);
    // Resources are reset only after the nodes are gone, so nothing in the scene still refers to
    // them.
    zTestResetResources();
  }

  // A living particle at the position, with a seed and a size.
  zSParticle& AddParticle(const zCVec3& position, zUInt32 seed = 1, zFloat size = 0.5f) {
    const zUInt index = m_pHolder->AllocParticle();
    zSParticle& p = m_pHolder->GetParticleForWrite(index);
    // A slot may have held an earlier particle, so it is set back to the defaults before the
    // chosen values go in.
    p = zSParticle();
    p.m_v3Position = position;
    // Life and maximum life are both 1, so a test that later sets m_fLife to 0.25 gets a life
    // ratio of exactly 0.25.
    p.m_fLife = p.m_fLifeMax = 1.0f;
    p.m_v2Size = zCVec2(size, size);
    p.m_cColor = zCColor(1.0f, 0.5f, 0.25f, 1.0f);
    // The trail and sub-effect kinds tell one particle from another in the same slot by this
    // value, so tests that depend on identity pass distinct seeds.
    p.m_uRandom = seed;
    return p;
  }
  zCParticleTank& Tank() { return m_pHolder->GetTank(); }
  // Index 0 can be killed again and again because the tank fills a freed slot with its last living
  // particle, so the living ones stay packed from the front.
  void KillAll() {
    while (Tank().m_uLivingParticles != 0) m_pHolder->KillParticle(0);
  }
  template <class R>
  void Render(R& renderer) {
    renderer.Render(m_oLayer, *m_pNode, *m_pHolder);
  }

  zCSceneGraph m_oScene;
  // The scene's root leads to this node and TearDown deletes it from there; this pointer is only
  // for access.
  zCBasic3dGraphNode* m_pNode = nullptr;
  zCParticlesEmitter3dObject* m_pHolder = nullptr;
  ParticleRecordingLayer m_oLayer;
  // Only the first member is given. The sub-effect tests build a context of their own, because
  // their renderer also needs the node.
  zSParticleUpdateContext m_oContext{{0.1f, 0.0f}};
};

// ---------------------------------------------------------------------------------------------------
// Activation

TEST_F(ParticleRenderers, ActivationActsOnlyOnAChangeOfTheFlag) {
  // The light settings serve here only as a concrete settings object with an active flag; the
  // counting runtime never looks at their other fields.
  zC3dLightParticleRendererSettings settings;
  CountingRenderer renderer;
  renderer.m_pSettings = &settings;
  renderer.SyncSettings();
  EXPECT_EQ(renderer.m_iActivations + renderer.m_iDeactivations, 0) << "active settings: nothing to do";

  // Each change is followed by two syncs. The first must act and the second must not, so the pair
  // of changes gives one deactivation and one activation in total.
  settings.m_bActive = false;
  renderer.SyncSettings();
  renderer.SyncSettings();
  settings.m_bActive = true;
  renderer.SyncSettings();
  renderer.SyncSettings();
  EXPECT_EQ(renderer.m_iDeactivations, 1);
  EXPECT_EQ(renderer.m_iActivations, 1);

  // The runtime is already active, so the first call changes nothing; the second is the real
  // change, and the third repeats it. The deactivation count therefore goes from 1 to 2 and no
  // further.
  renderer.SetActive(true);
  renderer.SetActive(false);
  renderer.SetActive(false);
  EXPECT_EQ(renderer.m_iDeactivations, 2);
  EXPECT_FALSE(renderer.m_bActive);

  // A runtime starts active: its first sync with inactive settings deactivates it, once.
  CountingRenderer built;
  built.m_pSettings = &settings;
  settings.m_bActive = false;
  built.SyncSettings();
  built.SyncSettings();
  EXPECT_EQ(built.m_iDeactivations, 1);
  EXPECT_EQ(built.m_iActivations, 0);
}

TEST_F(ParticleRenderers, ARuntimeBuiltFromInactiveSettingsIsDeactivatedAndGetsNoUpdate) {
  zC3dParticleEffectSetting settings;
  zCTestRendererSettings renderer;
  // The flag is cleared before the settings join the group, so the runtime is built from inactive
  // settings and is not switched off later by a change.
  renderer.m_bActive = false;
  settings.m_oRenderSettings.AddSettings(&renderer);
  zC3dParticleEffect effect;
  effect.Attach(settings);
  zCTestRenderer& runtime = zTestRendererOf(effect);
  EXPECT_FALSE(runtime.m_bActive);
  // Apply has to pass over an inactive runtime altogether, which the update count of 0 shows.
  effect.Apply(Tank(), m_oContext);
  EXPECT_EQ(runtime.m_uUpdates, 0u);

  // The editor's setter reaches the runtime through the group.
  static_cast<zI3dParticleRendererSetting*>(settings.m_oRenderSettings.m_vpSettings[0])->UiSetActive(true);
  // The earlier Apply did not count and this one does, so the total is exactly 1.
  effect.Apply(Tank(), m_oContext);
  EXPECT_EQ(runtime.m_uUpdates, 1u);
}

TEST_F(ParticleRenderers, ACopiedRuntimeTakesTheSettingsAndFlagButNoPerParticleObject) {
  zC3dLightParticleRendererSettings settings;
  zC3dLightParticleRenderer source;
  source.m_pSettings = &settings;
  AddParticle(zCVec3());
  Render(source);
  ASSERT_EQ(source.m_apLights.GetCount(), 1u);
  source.SetActive(false);
  source.m_bActive = 0;
  zC3dLightParticleRenderer copy(source);
  // Both runtimes point at one settings object, so it has to outlive the copy as well as the
  // source.
  EXPECT_EQ(copy.m_pSettings, &settings);
  EXPECT_FALSE(copy.m_bActive);
  EXPECT_TRUE(copy.m_apLights.IsEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

TEST_F(ParticleRenderers, ABillboardFileOfVersion10DropsItsTextureAndLeavesTheMaterialNull) {
  zI3dBillboardParticleRendererSettings source;
  source.m_bActive = false;
  source.m_rMaterial.Set("fx"_zl, "spark.tga"_zl);
  // Only the version number is changed, so the reader for 1.0 finds a resource reference at the
  // place where the 1.1 file keeps its material.
  const std::string old = WithStoredVersion(zTestSaveText(source), "zI3dBillboardParticleRendererSettings", "1.1", "1.0");
  zI3dBillboardParticleRendererSettings loaded;
  // The target starts with a material of its own, so a null reference afterwards proves that
  // loading cleared it and did not merely leave it alone.
  loaded.m_rMaterial.Set("fx"_zl, "before.mat"_zl);
  zCLogCapture log;
  ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
  EXPECT_TRUE(loaded.m_rMaterial.IsNull());
  // The flag shows that the rest of the old file is still read, and the empty log that the texture
  // is dropped without a message.
  EXPECT_FALSE(loaded.m_bActive);
  EXPECT_EQ(log.Written(), "");
}

TEST_F(ParticleRenderers, FilesUnderTheFormerClassNamesLoadAsTheNewClasses) {
  struct Case {
    zI3dParticleRendererSetting* source;
    const char* present;
    const char* former;
  };
  zI3dBillboardParticleRendererSettings billboard;
  // Both sources are inactive because a new settings object is active; a load that read nothing
  // would leave the flag true and be noticed.
  billboard.m_bActive = false;
  zI3dMeshParticleRendererSettings mesh;
  mesh.m_bActive = false;
  mesh.m_bOrientWithSpeed = true;
  const Case cases[] = {{&billboard, "zI3dBillboardParticleRendererSettings", "zI3dParticleRendererBillboardSettings"},
                        {&mesh, "zI3dMeshParticleRendererSettings", "zI3dParticleRendererMeshSettings"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.former);
    // The former and present names hold the same words in another order. With equal sizes the swap
    // shifts no other character of the saved text.
    ASSERT_EQ(std::string(c.former).size(), std::string(c.present).size());
    // As a lone object, and as an item of an effect's group, named in the file's object table.
    std::string text = zTestSaveText(*c.source);
    text.replace(text.find(c.present), std::string(c.present).size(), c.former);
    zI3dParticleRendererSetting* loaded = static_cast<zI3dParticleRendererSetting*>(zNewInstance(*c.source->GetMetaClass()));
    ASSERT_TRUE(zTestLoadText(*loaded, text)) << text;
    EXPECT_FALSE(loaded->m_bActive);
    zDeleteInstance(*loaded->GetMetaClass(), loaded);

    zC3dParticleEffectSetting effect;
    effect.m_oRenderSettings.AddSettings(c.source);
    std::string graph = zTestSaveGraphText(effect);
    // The name can occur several times in a graph, so all occurrences are replaced. Searching
    // again from the same offset still moves forward, because the former name does not contain the
    // present one.
    for (size_t at = graph.find(c.present); at != std::string::npos; at = graph.find(c.present, at))
      graph.replace(at, std::string(c.present).size(), c.former);
    zC3dParticleEffectSetting loadedEffect;
    ASSERT_TRUE(zTestLoadGraphText(loadedEffect, graph)) << graph;
    ASSERT_EQ(loadedEffect.m_oRenderSettings.m_vpSettings.GetCount(), 1u);
    // In the graph form the loader creates the object from the name in the table, so the class of
    // the result shows what the former name resolves to. In the lone form above, the test had
    // already created the object.
    EXPECT_EQ(loadedEffect.m_oRenderSettings.m_vpSettings[0]->GetMetaClass(), c.source->GetMetaClass());
  }
}

TEST_F(ParticleRenderers, ALightFileOfVersion10SkipsOneBoolBeforeItsFiveFields) {
  zC3dLightParticleRendererSettings source;
  // The five values all differ from one another, so a reader that skips nothing, or skips too
  // much, puts a visibly wrong value in some field.
  source.m_fDiffuseIntensity = 2.0f;
  source.m_fAmbientIntensity = 0.5f;
  source.m_fRadiusMultiplier = 3.0f;
  source.m_fRadiusMinMaxRatio = 0.25f;
  source.m_uMaxLights = 7;
  std::string old = WithStoredVersion(zTestSaveText(source), "zC3dLightParticleRendererSettings", "1.1", "1.0");
  // This is the offset just after the line that holds m_bActive. The extra bool goes there,
  // between the flag and the five fields, which is where a 1.0 file has it.
  const size_t active = old.find('\n', old.find("m_bActive")) + 1;
  old.insert(active, "\tbool|=0\n");
  zC3dLightParticleRendererSettings loaded;
  ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
  EXPECT_EQ(loaded.m_fDiffuseIntensity, 2.0f);
  EXPECT_EQ(loaded.m_fAmbientIntensity, 0.5f);
  EXPECT_EQ(loaded.m_fRadiusMultiplier, 3.0f);
  EXPECT_EQ(loaded.m_fRadiusMinMaxRatio, 0.25f);
  EXPECT_EQ(loaded.m_uMaxLights, 7u);
}

namespace {

// Every member of the mesh settings away from its default.
void FillMeshSettings(zI3dMeshParticleRendererSettings& s) {
  s.m_bOrientWithSpeed = true;
  s.m_bScaleWithSize = true;
  s.m_v3RotationAxis = zCVec3(1.0f, 2.0f, 3.0f);
  // The names are assigned directly and not through the UiSet setters, so the matching parameter
  // handles of this object are not worked out here.
  s.m_sMapColorToShader = "u_Color"_zl;
  s.m_sMapLifeToShader = "u_Life"_zl;
  s.m_sMapSizeToShader = "u_Size"_zl;
  // The third flag keeps 2, the value a new object has; the other three differ from it, so a block
  // that was not loaded shows up.
  const zInt32 flags[4] = {1, 0, 2, 1};
  for (int i = 0; i < 4; ++i) s.m_aShaderUserFlag[i].m_iValue = flags[i];
}

// Plain integers let whole sets of flags be compared in one expectation and printed when it fails.
std::vector<zInt32> Flags(const zI3dMeshParticleRendererSettings& s) {
  std::vector<zInt32> out;
  for (const zCTriBool& f : s.m_aShaderUserFlag) out.push_back(f.m_iValue);
  return out;
}

}  // namespace

// Old files are made from one current text: the stored version is lowered, then the text is cut at
// the first member that version lacked. This works only while newer members are saved after older
// ones, so a member added in the middle would break the cuts.
TEST_F(ParticleRenderers, EachMeshVersionLoadsWhatItHeldAndLeavesTheRestAtTheDefaults) {
  zI3dMeshParticleRendererSettings source;
  FillMeshSettings(source);
  const std::string text = zTestSaveText(source);
  struct Case {
    const char* version;
    const char* firstMissing;  // the first member that version did not hold
    zCVec3 axis;
    const char* colour;
    std::vector<zInt32> flags;
    const char* life;
    bool scale;
  };
  // For "1.3" the cut starts at m_sMapLifeToShader, so axis, colour and flags load while the life
  // name stays empty and the scale flag false. For "1.0" even the axis is gone and the default (0,
  // 0, 1) remains. The empty key of "1.4" keeps the whole text.
  const Case cases[] = {
      {"1.0", "float|m_fX", zCVec3(0.0f, 0.0f, 1.0f), "", {2, 2, 2, 2}, "", false},
      {"1.1", "txt|m_sMapColorToShader", zCVec3(1.0f, 2.0f, 3.0f), "", {2, 2, 2, 2}, "", false},
      {"1.2", "// zCTArrayBase", zCVec3(1.0f, 2.0f, 3.0f), "u_Color", {2, 2, 2, 2}, "", false},
      {"1.3", "txt|m_sMapLifeToShader", zCVec3(1.0f, 2.0f, 3.0f), "u_Color", {1, 0, 2, 1}, "", false},
      {"1.4", "", zCVec3(1.0f, 2.0f, 3.0f), "u_Color", {1, 0, 2, 1}, "u_Life", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string old =
        CutFromLine(WithStoredVersion(text, "zI3dMeshParticleRendererSettings", "1.4", c.version), c.firstMissing);
    zI3dMeshParticleRendererSettings loaded;
    ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
    // The orientation flag comes before every cut, so it has to load in all five versions.
    EXPECT_TRUE(loaded.m_bOrientWithSpeed);
    EXPECT_EQ(loaded.m_v3RotationAxis, c.axis);
    EXPECT_TRUE(loaded.m_rMaterialOverride.IsNull());
    EXPECT_EQ(std::string(loaded.m_sMapColorToShader.GetText()), c.colour);
    EXPECT_EQ(Flags(loaded), c.flags);
    EXPECT_EQ(std::string(loaded.m_sMapLifeToShader.GetText()), c.life);
    EXPECT_EQ(loaded.m_bScaleWithSize, c.scale);
    // The source never computed its handles, so a right one here must have been derived from the
    // loaded name. Drawing uses the handle, and a loaded name without it would map nothing.
    EXPECT_EQ(loaded.m_oColorParam.m_uId, zShaderParamId(zCStringView::FromSz(c.colour)));
    EXPECT_EQ(loaded.m_oLifeParam.m_uId, zShaderParamId(zCStringView::FromSz(c.life)));
  }
}

TEST_F(ParticleRenderers, AMappingNameGivesItsHashedHandleAndClearingItGivesZero) {
  zI3dMeshParticleRendererSettings settings;
  settings.UiSetMapColorToShader("u_Color"_zl);
  // The literal pins the hash itself. A comparison with zShaderParamId, as in the version test,
  // would still pass if the hash function changed.
  EXPECT_EQ(settings.m_oColorParam.m_uId, 0xd68f14ceu);
  EXPECT_EQ(std::string(settings.m_oColorParam.m_sName.GetText()), "u_Color");
  settings.UiSetMapColorToShader(zCString());
  EXPECT_EQ(settings.m_oColorParam.m_uId, 0u);
}

namespace {

// The mesh settings' text with the user-flag block replaced by a stored length and values.
std::string WithFlagBlock(const std::string& text, zUInt64 length, const std::vector<zUInt32>& values) {
  // The block starts at the array's marker and ends before the life name, so the text on both
  // sides stays as it was saved. If the second marker is missing, substr throws std::out_of_range
  // and the test fails there.
  const size_t from = text.find("// zCTArrayBase");
  const size_t to = text.find("\ttxt|m_sMapLifeToShader");
  // The stored length is separate from the number of values, so a caller can claim more entries
  // than the text holds.
  std::string block = "\t\t\tuint|t_uLength=" + std::to_string(length) + "\n";
  for (size_t i = 0; i < values.size(); ++i)
    block += "\t\t\tuint|m_atBlock[" + std::to_string(i) + "]=" + std::to_string(values[i]) + "\n";
  return text.substr(0, from) + block + text.substr(to);
}

}  // namespace

TEST_F(ParticleRenderers, AShorterFlagBlockLeavesTheRestNeitherAndALongerOneIsCutToFour) {
  zI3dMeshParticleRendererSettings source;
  const std::string text = zTestSaveText(source);
  struct Case {
    std::vector<zUInt32> stored;
    std::vector<zInt32> loaded;
  };
  // Two stored values fill the first two flags and leave the others at 2. Of six stored values the
  // first four are kept, and the last two still have to be read past, because the life name
  // follows the block in the text.
  const Case cases[] = {{{0, 1}, {0, 1, 2, 2}}, {{1, 0, 1, 0, 2, 2}, {1, 0, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.size());
    zI3dMeshParticleRendererSettings loaded;
    const std::string edited = WithFlagBlock(text, c.stored.size(), c.stored);
    ASSERT_TRUE(zTestLoadText(loaded, edited)) << edited;
    EXPECT_EQ(Flags(loaded), c.loaded);
  }
  // A length of four billion fails at the first value that is not there, with one line.
  zI3dMeshParticleRendererSettings loaded;
  testing::internal::CaptureStderr();
  // Indices 0 to 3 are present and index 4 is not, so the reader has to stop there. It must not go
  // through the claimed count, which would take very long or log one line for each missing value.
  EXPECT_FALSE(zTestLoadText(loaded, WithFlagBlock(text, 4000000000ull, {1, 1, 1, 1})));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
}

TEST_F(ParticleRenderers, EveryKindRoundTripsAndEveryCutFailsWithOneErrorLine) {
  // Each kind gets at least one value set by the test, so the round trip carries more than a newly
  // built object.
  zC3dTrailParticleRendererSettings trail;
  trail.m_fSegmentLengthMax = 2.0f;
  trail.m_v3TrailFront = zCVec3(1.0f, 0.0f, 0.0f);
  trail.m_fPersistence = 0.5f;
  zI3dBillboardParticleRendererSettings billboard;
  billboard.m_bActive = false;
  zC3dLightParticleRendererSettings light;
  light.m_uMaxLights = 3;
  zC3dSubParticleRendererSettings sub;
  sub.m_bActive = false;
  zI3dMeshParticleRendererSettings mesh;
  FillMeshSettings(mesh);
  // The element type is spelled out because the five pointers have different types, from which a
  // braced list cannot deduce one.
  for (zI3dParticleRendererSetting* settings :
       std::initializer_list<zI3dParticleRendererSetting*>{&trail, &billboard, &light, &sub, &mesh}) {
    SCOPED_TRACE(settings->GetMetaClass()->GetName().GetText());
    for (const zSTestFormat& format : kTestFormats) {
      SCOPED_TRACE(format.pszName);
      const std::string saved = format.pfnSave(*settings);
      auto* copy = static_cast<zI3dParticleRendererSetting*>(zNewInstance(*settings->GetMetaClass()));
      ASSERT_TRUE(format.pfnLoad(*copy, saved));
      // Saving the copy again and comparing the two results covers all saved members of any kind,
      // with no comparison written for each class.
      EXPECT_EQ(format.pfnSave(*copy), saved);
      zDeleteInstance(*copy->GetMetaClass(), copy);
    }
    // Every cut of the binary form fails with one line.
    const std::string bytes = zTestSaveBinary(*settings);
    // Lengths run from 0 to one less than the full size, so every proper prefix is tried and the
    // complete form, which must load, is left out.
    for (size_t length = 0; length < bytes.size(); ++length) {
      SCOPED_TRACE(length);
      // Every cut gets a new object and a new log capture, so neither a half-loaded state nor an
      // earlier message can affect the next length.
      auto* cut = static_cast<zISerializable*>(zNewInstance(*settings->GetMetaClass()));
      zCLogCapture log;
      EXPECT_FALSE(zTestLoadBinary(*cut, bytes.substr(0, length)));
      const std::string errors = log.Written();
      EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
      zDeleteInstance(*cut->GetMetaClass(), cut);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Trail

class TrailRenderer : public ParticleRenderers {
 protected:
  void SetUp() override {
    ParticleRenderers::SetUp();
    // The handle is pointed straight at a material that is a member of the fixture, so no material
    // has to be loaded. In return, every handle that may have picked it up must be released by
    // hand in TearDown.
    m_oSettings.m_rMaterial.GetHandle() = &m_oMaterial;
    m_oRenderer.m_pSettings = &m_oSettings;
  }
  void TearDown() override {
    // Heads are ended first, while the renderer is still complete. Then the trail object, the
    // renderer and the settings each let go of the fixture's material, before the base class
    // deletes the nodes and resets the resources.
    m_oRenderer.Deactivate();
    m_oRenderer.m_oTrails.GetMaterial().GetHandle().Release();
    m_oRenderer.m_hMaterial.Release();
    m_oSettings.m_rMaterial.GetHandle().Release();
    ParticleRenderers::TearDown();
  }
  // A head is a trail that a particle still leads. TrailCount also includes ribbons whose head has
  // ended, so the two numbers drift apart once particles die.
  zUInt HeadCount() const { return m_oRenderer.m_oTrails.m_apHeads.GetCount(); }
  zUInt TrailCount() { return m_oRenderer.m_oTrails.GetTank().m_apTrails.GetCount(); }

  zCMaterial m_oMaterial;
  zC3dTrailParticleRendererSettings m_oSettings;
  zC3dTrailParticleRenderer m_oRenderer;
};

TEST_F(TrailRenderer, EachLivingParticleLeadsAHeadThatFollowsItAndAnEmptyTankEndsThemAll) {
  AddParticle(zCVec3(1.0f, 0.0f, 0.0f), 10).m_v3Velocity = zCVec3(1.0f, 0.0f, 0.0f);
  AddParticle(zCVec3(0.0f, 2.0f, 0.0f), 11);
  Render(m_oRenderer);
  ASSERT_EQ(HeadCount(), 2u);
  const zSTrailHead& first = *m_oRenderer.m_apHeads[0];
  // The trail starts at the particle's own position, not at the origin or the node.
  EXPECT_EQ(first.m_v3Start, zCVec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(first.m_fMinDistance, 1.0f);
  // Velocity x front = (1, 0, 0) x (0, 1, 0) = (0, 0, 1), scaled by the size.
  EXPECT_EQ(first.m_oPoint.m_v3Side, zCVec3(0.0f, 0.0f, 0.5f));
  EXPECT_EQ(m_oRenderer.m_apHeads[1]->m_oPoint.m_v3Side, zCVec3(0.0f, 1.0f, 0.0f)) << "no velocity: the side stays";
  EXPECT_EQ(first.m_oPoint.m_cColor, zCColor(1.0f, 0.5f, 0.25f, 1.0f));

  m_oRenderer.Update(Tank(), m_oContext);
  EXPECT_EQ(HeadCount(), 2u) << "particles live: the heads run on";
  KillAll();
  m_oRenderer.Update(Tank(), m_oContext);
  EXPECT_EQ(HeadCount(), 0u);
  // The renderer's pointers per slot must be cleared together with the heads; a pointer left here
  // would refer to a head that has ended.
  EXPECT_TRUE(m_oRenderer.m_apHeads.IsEmpty());
  EXPECT_EQ(TrailCount(), 2u) << "the ribbons stay in the trail object and fade there";
}

TEST_F(TrailRenderer, ASlotReusedByANewParticleStartsANewTrail) {
  zSParticle& p = AddParticle(zCVec3(), 10);
  Render(m_oRenderer);
  const zSTrailHead* before = m_oRenderer.m_apHeads[0];
  Render(m_oRenderer);
  EXPECT_EQ(m_oRenderer.m_apHeads[0], before) << "the same particle keeps its trail";
  // Changing the seed in place imitates a particle that died and was replaced between two draws.
  // The tank is never seen empty, so the seed is the only sign of it.
  p.m_uRandom = 12;
  Render(m_oRenderer);
  // The old head has ended and a new one leads the slot, which keeps the count at 1, while the old
  // ribbon remains beside the new one and makes two trails.
  EXPECT_EQ(HeadCount(), 1u);
  EXPECT_EQ(TrailCount(), 2u);
  EXPECT_EQ(m_oRenderer.m_auSeeds[0], 12u);
}

TEST_F(TrailRenderer, WithoutAMaterialNothingHappensAndSwitchingOffEndsEveryHead) {
  AddParticle(zCVec3(), 10);
  AddParticle(zCVec3(1.0f, 0.0f, 0.0f), 11);
  m_oSettings.m_rMaterial.GetHandle().Release();
  Render(m_oRenderer);
  EXPECT_EQ(HeadCount(), 0u);
  // Giving the material back is enough: the same renderer starts its heads on the next draw, with
  // no sync or activation in between.
  m_oSettings.m_rMaterial.GetHandle() = &m_oMaterial;
  Render(m_oRenderer);
  EXPECT_EQ(HeadCount(), 2u);

  zCRecordingDrawer drawer;
  m_oRenderer.DrawDebug(drawer);
  EXPECT_EQ(drawer.Count("Sphere"), 2u);

  m_oSettings.m_bActive = false;
  m_oRenderer.SyncSettings();
  // Switching off ends the heads at once although both particles still live; the ribbons stay,
  // just as they do when the particles die.
  EXPECT_EQ(HeadCount(), 0u);
  EXPECT_EQ(TrailCount(), 2u);
}

// ---------------------------------------------------------------------------------------------------
// Billboard

TEST_F(ParticleRenderers, ABillboardRendererOffersTheWholeTankOnceAndNothingWhenEmpty) {
  zI3dBillboardParticleRendererSettings settings;
  zI3dBillboardParticleRenderer renderer;
  renderer.m_pSettings = &settings;
  Render(renderer);
  EXPECT_TRUE(m_oLayer.m_vItems.empty());

  AddParticle(zCVec3(1.0f, 0.0f, 0.0f));
  AddParticle(zCVec3(-1.0f, 2.0f, 0.0f));
  zCMaterial material;
  settings.m_rMaterial.GetHandle() = &material;
  Render(renderer);
  // Two particles still make one item, since the item refers to the whole tank and carries the
  // living count for the draw.
  ASSERT_EQ(m_oLayer.m_vItems.size(), 1u);
  const zSRenderItem& item = m_oLayer.m_vItems[0];
  EXPECT_EQ(item.m_pParticleTank, &Tank());
  EXPECT_EQ(item.m_oParticles.m_uLiving, 2u);
  EXPECT_EQ(item.m_pMaterial, &material);
  // A billboard item has a tank and no mesh buffer, the reverse of what the mesh kind offers.
  EXPECT_EQ(item.m_pMeshBuffer, nullptr);
  EXPECT_EQ(item.m_oBox, Tank().GetBounds());
  EXPECT_EQ(renderer.m_oBox, Tank().GetBounds());
  // The local material is declared after the settings and is therefore destroyed before them, so
  // the handle must let go of it here.
  settings.m_rMaterial.GetHandle().Release();
}

// ---------------------------------------------------------------------------------------------------
// Light

TEST_F(ParticleRenderers, ALightPerShownParticleUpToTheLimitWithRadiiFromItsSize) {
  zC3dLightParticleRendererSettings settings;
  zC3dLightParticleRenderer renderer;
  renderer.m_pSettings = &settings;
  zSParticle& p = AddParticle(zCVec3(1.0f, 2.0f, 3.0f), 1, 2.0f);
  p.m_fSizeFactor = 1.5f;
  AddParticle(zCVec3(), 2);
  Render(renderer);
  // The array has an entry per particle slot, whatever the limit is; the limit decides only how
  // many entries get a light.
  ASSERT_EQ(renderer.m_apLights.GetCount(), 2u);
  ASSERT_NE(renderer.m_apLights[0], nullptr);
  EXPECT_EQ(renderer.m_apLights[1], nullptr) << "m_uMaxLights 1 drives only the first slot";
  const zC3dOmniLight& light = *renderer.m_apLights[0];
  // With default settings the outer radius is the size times the size factor, 2.0 x 1.5 = 3.0, and
  // the inner one is 0.75 of it, 2.25.
  EXPECT_EQ(light.m_fDistMax, 3.0f);
  EXPECT_EQ(light.m_fDistMin, 2.25f);
  EXPECT_EQ(light.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(light.m_cColor, p.m_cColor);
  // The light is a child of the system's node, which is why its position equals the particle's
  // own.
  EXPECT_EQ(light.GetParent(), m_pNode);

  // Opaque black asks for no light: its slot is passed over and the next one shown.
  p.m_cColor = zCColor(0.0f, 0.0f, 0.0f, 1.0f);
  Render(renderer);
  // The light of a passed-over slot is hidden, not destroyed. It also does not use up the limit of
  // 1, so the second slot gets its light in the same draw.
  EXPECT_FALSE(renderer.m_apLights[0]->IsVisible());
  ASSERT_NE(renderer.m_apLights[1], nullptr);
  EXPECT_TRUE(renderer.m_apLights[1]->IsVisible());

  // A limit of 0 means no limit, so both slots light up once the first particle is coloured again.
  settings.m_uMaxLights = 0;
  p.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
  Render(renderer);
  EXPECT_TRUE(renderer.m_apLights[0]->IsVisible());
  EXPECT_TRUE(renderer.m_apLights[1]->IsVisible());

  zCRecordingDrawer drawer;
  renderer.DrawDebug(drawer);
  EXPECT_EQ(drawer.Count("CircleAxes"), 6u) << "three circles per visible light";
}

TEST_F(ParticleRenderers, AnEmptyTankHidesTheLightsAndSwitchingOffDestroysThem) {
  zC3dLightParticleRendererSettings settings;
  // Without the limit both particles get a light, so hiding and destroying are each checked on
  // more than one.
  settings.m_uMaxLights = 0;
  zC3dLightParticleRenderer renderer;
  renderer.m_pSettings = &settings;
  AddParticle(zCVec3(), 1);
  AddParticle(zCVec3(), 2);
  Render(renderer);
  KillAll();
  renderer.Update(Tank(), m_oContext);
  ASSERT_EQ(renderer.m_apLights.GetCount(), 2u);
  for (zC3dOmniLight* light : renderer.m_apLights) {
    ASSERT_NE(light, nullptr) << "hidden, still allocated";
    EXPECT_FALSE(light->IsVisible());
    EXPECT_TRUE(light->m_bDirty);
  }
  // Hidden lights remain children of the node and can be shown again without being rebuilt.
  EXPECT_EQ(m_pNode->GetChildCount(), 2u);

  settings.m_bActive = false;
  renderer.SyncSettings();
  EXPECT_TRUE(renderer.m_apLights.IsEmpty());
  // Destroying a light also takes it out of its parent, so the node is left without children.
  EXPECT_EQ(m_pNode->GetChildCount(), 0u);
}

// ---------------------------------------------------------------------------------------------------
// Sub-effect

// A sub-effect renderer whose effect holds one test emitter of one particle per burst, over a tank
// of eight slots that the tests fill by hand: slot i is alive with seed i + 1 unless told otherwise.
class SubParticleRenderer : public ParticleRenderers {
 protected:
  void SetUp() override {
    ParticleRenderers::SetUp();
    auto* emitter = static_cast<zCTestEmitterSettings*>(m_oSettings.m_oParticleSetting.m_oEmitSettings.AddSettings(&m_oEmitter));
    // One particle per burst makes the emitter's count equal to the number of starts, which Starts
    // depends on.
    emitter->UiSetEmissionBatch(1);
    m_oRenderer.m_pSettings = &m_oSettings;
    // The slot array is sized directly, without AllocParticle. Slots that no test fills hold
    // default particles, which the renderer treats as dead.
    Slots().Resize(8);
  }
  // The effects go before the node that holds them.
  void TearDown() override {
    // Deactivating destroys the effects while the node they hang on still exists; the base class
    // then deletes that node.
    m_oRenderer.Deactivate();
    ParticleRenderers::TearDown();
  }
  zCTArray<zSParticle>& Slots() { return Tank().m_aParticles; }
  // A slot counts as alive only with life left and a colour that has not faded out, so either a
  // life of 0 or an alpha of 0 makes a dead one.
  void SetSlot(zUInt i, zUInt32 seed, const zCVec3& position = zCVec3::Zero, zFloat life = 1.0f, zFloat alpha = 1.0f) {
    zSParticle& p = Slots()[i];
    p = zSParticle();
    p.m_fLife = life;
    p.m_cColor = zCColor(1.0f, 1.0f, 1.0f, alpha);
    p.m_uRandom = seed;
    p.m_v3Position = position;
  }
  // The last member hands over the node, which is where the renderer puts the effects it creates
  // during the update.
  void Step() { m_oRenderer.Update(Tank(), zSParticleUpdateContext{{0.1f, 0.0f}, nullptr, nullptr, m_pNode}); }
  zCParticlesEmitter3dObject* Effect(zUInt i) { return m_oRenderer.m_apHolders[i]; }
  // The bursts a slot's effect has made: its restarts.
  zUInt32 Starts(zUInt i) { return zTestEmitterOf(Effect(i)->m_oEffect).m_uEmitted; }
  // Slots that never held a live particle have a null entry and add 0; an effect that has stopped
  // but is kept for its slot adds 0 as well.
  zUInt32 ActiveEffects() {
    zUInt32 active = 0;
    for (zCParticlesEmitter3dObject* effect : m_oRenderer.m_apHolders) active += effect && effect->IsEmitting();
    return active;
  }

  zCTestEmitterSettings m_oEmitter;
  zC3dSubParticleRendererSettings m_oSettings;
  zC3dSubParticleRenderer m_oRenderer;
};

TEST_F(SubParticleRenderer, EveryLiveParticleCarriesAnEffectAtItsPlaceAndTheArraysFollowTheTank) {
  for (zUInt i : {0u, 3u, 6u}) SetSlot(i, i + 1, zCVec3(zFloat(i), 0.0f, 0.0f));
  Step();
  // The three arrays run parallel, one entry per tank slot. They have eight entries here although
  // only three particles live.
  EXPECT_EQ(m_oRenderer.m_apHolders.GetCount(), 8u);
  EXPECT_EQ(m_oRenderer.m_auSeeds.GetCount(), 8u);
  EXPECT_EQ(m_oRenderer.m_aParticles.GetCount(), 8u);
  EXPECT_EQ(ActiveEffects(), 3u);
  EXPECT_EQ(m_pNode->GetObjectCount(), 4u) << "the three effects hang on the system's node";
  for (zUInt i : {0u, 3u, 6u}) {
    ASSERT_NE(Effect(i), nullptr) << i;
    EXPECT_EQ(Starts(i), 1u) << "a new particle starts its effect";
    EXPECT_EQ(zTestEmitterOf(Effect(i)->m_oEffect).m_oWorldMatrix.GetTranslation(), zCVec3(zFloat(i), 0.0f, 0.0f));
    // The effect points into the renderer's own particle array, not into the tank. If that array
    // moves when it is resized, these pointers go stale unless they are set again.
    EXPECT_EQ(Effect(i)->m_pParentParticle, &m_oRenderer.m_aParticles[i]);
    EXPECT_EQ(m_oRenderer.m_auSeeds[i], i + 1);
  }
  EXPECT_EQ(Effect(1), nullptr) << "effects are made for live particles only";
  Step();
  EXPECT_EQ(Starts(0), 1u) << "the same particle does not restart it";
}

TEST_F(SubParticleRenderer, ANewParticleRestartsItsSlotsEffectWhileAMovedOneDoesNot) {
  SetSlot(0, 1);
  SetSlot(1, 2);
  Step();
  // Slot 0's particle dies: its effect stops emitting and stays with the slot.
  SetSlot(0, 1, zCVec3::Zero, 0.0f);
  Step();
  EXPECT_FALSE(Effect(0)->IsEmitting());
  // The seed is set to 0 when the particle dies, so the next one in the slot differs from the
  // stored seed and restarts the effect.
  EXPECT_EQ(m_oRenderer.m_auSeeds[0], 0u);
  // A new particle takes the slot elsewhere: the same effect starts again there.
  zCParticlesEmitter3dObject* reused = Effect(0);
  SetSlot(0, 9, zCVec3(5.0f, 0.0f, 0.0f));
  Step();
  EXPECT_EQ(Effect(0), reused);
  EXPECT_TRUE(Effect(0)->IsEmitting());
  // The first start came with seed 1 and the second with seed 9; the step in which the slot was
  // dead added none.
  EXPECT_EQ(Starts(0), 2u);
  EXPECT_EQ(zTestEmitterOf(Effect(0)->m_oEffect).m_oWorldMatrix.GetTranslation(), zCVec3(5.0f, 0.0f, 0.0f));
  // The tank kills slot 1's particle by moving its last one, slot 2's, there: that seed is held
  // already, so slot 1's effect goes on without a restart.
  SetSlot(2, 3);
  // This step lets the renderer record seed 3 in slot 2. Without it, seed 3 would be new when it
  // shows up in slot 1 and would cause a restart.
  Step();
  const zUInt32 before = Starts(1);
  SetSlot(1, 3);
  SetSlot(2, 3, zCVec3::Zero, 0.0f);
  Step();
  EXPECT_EQ(Starts(1), before);
  // The seed now belongs to slot 1. Recording it there keeps the next step from taking the moved
  // particle for a new one.
  EXPECT_EQ(m_oRenderer.m_auSeeds[1], 3u);
  // A particle whose colour has faded out counts as dead.
  SetSlot(1, 3, zCVec3::Zero, 1.0f, 0.0f);
  Step();
  EXPECT_FALSE(Effect(1)->IsEmitting());
}

TEST_F(SubParticleRenderer, AShrinkingTankDestroysTheEffectsOfTheSlotsItGaveUpAndKeepsTheRest) {
  for (zUInt i = 0; i < 8; ++i) SetSlot(i, i + 1);
  Step();
  // Eight effects and the tank's own holder make nine objects on the node.
  ASSERT_EQ(m_pNode->GetObjectCount(), 9u);
  std::vector<zI3dObject*> kept = {m_pHolder};
  for (zUInt i = 0; i < 4; ++i) kept.push_back(Effect(i));
  Slots().Resize(4);
  Step();
  EXPECT_EQ(m_oRenderer.m_apHolders.GetCount(), 4u);
  EXPECT_EQ(m_oRenderer.m_auSeeds.GetCount(), 4u);
  EXPECT_EQ(m_oRenderer.m_aParticles.GetCount(), 4u);
  std::vector<zI3dObject*> left;
  for (zUInt i = 0; i < m_pNode->GetObjectCount(); ++i) left.push_back(m_pNode->GetObject(i));
  // The order of the node's objects may change when some are removed, so both lists are sorted.
  // Comparing the pointers shows that the right effects survived, not merely the right number.
  std::sort(left.begin(), left.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(left, kept);
  for (zUInt i = 0; i < 4; ++i) EXPECT_EQ(Starts(i), 1u) << "kept slots go on without a restart";

  m_oSettings.m_bActive = false;
  m_oRenderer.SyncSettings();
  EXPECT_TRUE(m_oRenderer.m_apHolders.IsEmpty());
  EXPECT_EQ(m_pNode->GetObjectCount(), 1u) << "only the tank's holder stays";
}

// ---------------------------------------------------------------------------------------------------
// Mesh

class MeshRenderer : public ParticleRenderers {
 protected:
  void SetUp() override {
    ParticleRenderers::SetUp();
    BindNewGeometry(m_oSettings.m_rGeometry, 1);
    m_oRenderer.m_pSettings = &m_oSettings;
  }
  void TearDown() override {
    // The geometry is released before the base class resets the resources, so the settings hold no
    // reference into them at that point.
    m_oSettings.m_rGeometry.Release();
    ParticleRenderers::TearDown();
  }
  // A new geometry of its own bound at the reference, with meshes whose buffers hold one vertex,
  // and a unit box.
  void BindNewGeometry(zCTResourceRef<zCGeometry>& ref, int meshes) {
    ref.Set(">DYN"_zl, zEmptyViewA);
    ref.Bind();
    zCGeometry* geometry = ref.Peek();
    // A fatal assertion in a helper only returns from the helper; the calling test would go on.
    ASSERT_NE(geometry, nullptr);
    for (int i = 0; i < meshes; ++i) {
      // The handle is a reference into the mesh list, and a later append may move the list. It is
      // therefore used only within this pass of the loop.
      zCResourceHandle& handle = geometry->m_vMeshes.AppendDefault();
      zGetMesh(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
      zCMesh* mesh = zMeshOf(handle);
      // The mesh has to exist first, because the handle for its buffer is one of its members.
      zGetMeshBuffer(mesh->m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 0);
      zMeshBufferOf(mesh->m_hMeshBuffer)->m_oTriMesh.m_aVertices.Append(zSVertex());
    }
    // The box is set by hand, since a single default vertex would not span one.
    geometry->m_oBox = zCBox3(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  }

  zI3dMeshParticleRendererSettings m_oSettings;
  zI3dMeshParticleRenderer m_oRenderer;
};

TEST_F(MeshRenderer, OneItemPerParticleAtItsPositionWithTheMeshBoxCarriedThere) {
  AddParticle(zCVec3(1.0f, 2.0f, 3.0f));
  AddParticle(zCVec3(-1.0f, 0.0f, 0.0f));
  // An axis of zero length switches the spin off, so the expected matrix is a pure translation.
  m_oSettings.m_v3RotationAxis = zCVec3();
  Render(m_oRenderer);
  ASSERT_EQ(m_oLayer.m_vItems.size(), 2u);
  const zSRenderItem& item = m_oLayer.m_vItems[0];
  EXPECT_NE(item.m_pMeshBuffer, nullptr);
  EXPECT_EQ(item.m_pMaterialOverride, nullptr) << "no mapping and no flag: no override";
  zCMatrix4 expected = zCMatrix4::Identity;
  // Row 3 holds the translation, so rows 0 to 2 are the images of the mesh's x, y and z axes.
  expected.SetRow(3, zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(item.m_mWorld, expected) << "axis (0, 0, 0) and no orientation: unrotated";
  // The unit box reaches 0.5 to each side of its centre, so around (1, 2, 3) it spans 0.5 to 1.5,
  // 1.5 to 2.5 and 2.5 to 3.5.
  EXPECT_EQ(item.m_oBox, zCBox3(0.5f, 1.5f, 2.5f, 1.5f, 2.5f, 3.5f));
  EXPECT_TRUE(m_oRenderer.m_apOverrides.IsEmpty());

  // A geometry of two meshes draws nothing.
  m_oLayer.m_vItems.clear();
  // Only a geometry with exactly one mesh is shown to draw; with two, the renderer offers nothing
  // even though both particles live.
  BindNewGeometry(m_oSettings.m_rGeometry, 2);
  Render(m_oRenderer);
  EXPECT_TRUE(m_oLayer.m_vItems.empty());
}

TEST_F(MeshRenderer, InstanceMatricesSpinOrientAndScaleAsTheSettingsSay) {
  zSParticle p;
  p.m_v3Position = zCVec3(1.0f, 0.0f, 0.0f);
  p.m_v2Size = zCVec2(2.0f, 2.0f);
  // This is a quarter turn. It stays set in all cases, so those with a zero axis also show that
  // the angle alone has no effect.
  p.m_fRotation = 1.5707964f;
  const zCMatrix4 world = zCMatrix4::Identity;
  struct Case {
    const char* what;
    zCVec3 axis;
    bool orient;
    bool scale;
    zCVec3 velocity;
    zCVec3 rows[3];
  };
  // Orientation turns the mesh's z axis onto the velocity. The side row is up x forward: (0, 1, 0)
  // x (1, 0, 0) = (0, 0, -1). Straight up, that product is zero and x is used, so the y row
  // becomes forward x side = (0, 0, -1), doubled by the size of 2. In the last case the spin comes
  // first: its x row (0, 1, 0) picks the y row of the orientation, which is (0, 1, 0).
  const Case cases[] = {
      {"the default axis spins about z", zCVec3(0.0f, 0.0f, 1.0f), false, false, zCVec3(),
       {zCVec3(0.0f, 1.0f, 0.0f), zCVec3(-1.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, 1.0f)}},
      {"along x", zCVec3(), true, false, zCVec3(3.0f, 0.0f, 0.0f),
       {zCVec3(0.0f, 0.0f, -1.0f), zCVec3(0.0f, 1.0f, 0.0f), zCVec3(1.0f, 0.0f, 0.0f)}},
      {"straight up: the side falls back to x", zCVec3(), true, true, zCVec3(0.0f, 1.0f, 0.0f),
       {zCVec3(2.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, -2.0f), zCVec3(0.0f, 2.0f, 0.0f)}},
      {"too slow to orient", zCVec3(), true, true, zCVec3(0.001f, 0.0f, 0.0f),
       {zCVec3(2.0f, 0.0f, 0.0f), zCVec3(0.0f, 2.0f, 0.0f), zCVec3(0.0f, 0.0f, 2.0f)}},
      {"spun, then along x", zCVec3(0.0f, 0.0f, 1.0f), true, false, zCVec3(1.0f, 0.0f, 0.0f),
       {zCVec3(0.0f, 1.0f, 0.0f), zCVec3(0.0f, 0.0f, 1.0f), zCVec3(1.0f, 0.0f, 0.0f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_oSettings.m_v3RotationAxis = c.axis;
    m_oSettings.m_bOrientWithSpeed = c.orient;
    m_oSettings.m_bScaleWithSize = c.scale;
    p.m_v3Velocity = c.velocity;
    zCMatrix4 m;
    zI3dMeshParticleRenderer::ComputeInstanceMatrix(m_oSettings, p, world, m);
    for (int r = 0; r < 3; ++r) {
      // The quarter turn is rounded in single precision, so its cosine is not exactly 0 and the
      // rows need a tolerance.
      EXPECT_NEAR(m.GetRow(r).m_fX, c.rows[r].m_fX, 1e-5f) << "row " << r;
      EXPECT_NEAR(m.GetRow(r).m_fY, c.rows[r].m_fY, 1e-5f) << "row " << r;
      EXPECT_NEAR(m.GetRow(r).m_fZ, c.rows[r].m_fZ, 1e-5f) << "row " << r;
    }
    // Spin, orientation and scale act on the first three rows only, so the position is compared
    // exactly.
    EXPECT_EQ(m.GetTranslation(), p.m_v3Position);
  }
}

TEST_F(MeshRenderer, ALifeMappingAloneBuildsNoOverrideAndAColourMappingBringsColourAndLife) {
  m_oSettings.UiSetMapLifeToShader("u_Life"_zl);
  AddParticle(zCVec3()).m_fLife = 0.25f;
  AddParticle(zCVec3(1.0f, 0.0f, 0.0f)).m_fLife = 0.5f;
  Render(m_oRenderer);
  EXPECT_TRUE(m_oRenderer.m_apOverrides.IsEmpty()) << "a life mapping alone has no effect";
  EXPECT_EQ(m_oLayer.m_vItems[0].m_pMaterialOverride, nullptr);

  m_oSettings.UiSetMapColorToShader("u_Color"_zl);
  // These settings stand alone and belong to no effect's group, so the runtime learns of the new
  // mapping from an explicit sync.
  m_oRenderer.SyncSettings();
  m_oLayer.m_vItems.clear();
  Render(m_oRenderer);
  ASSERT_EQ(m_oRenderer.m_apOverrides.GetCount(), 2u);
  ASSERT_EQ(m_oLayer.m_vItems.size(), 2u);
  const zUInt32 id = zShaderParamId("u_Life"_zl);
  // The ratios are 0.25 / 1 and 0.5 / 1, as AddParticle leaves the maximum life at 1.
  const zFloat ratios[2] = {0.25f, 0.5f};
  for (zUInt i = 0; i < 2; ++i) {
    zCMaterialOverride& override = m_oRenderer.m_apOverrides[i]->m_oOverride;
    // Each particle needs an override of its own because the values in it differ, and item i must
    // refer to the one for particle i.
    EXPECT_EQ(m_oLayer.m_vItems[i].m_pMaterialOverride, &override);
    auto* life = static_cast<zCFloatShaderParam*>(override.m_oPxParams.FindParam(id));
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->m_tValue, ratios[i]);
    EXPECT_NE(m_oRenderer.m_apColorParams[i], nullptr);
  }
}

TEST_F(MeshRenderer, ChangingASettingDropsEveryOverrideAndTheNextDrawBuildsThemAgain) {
  zC3dParticleEffectSetting effectSettings;
  effectSettings.m_oRenderSettings.AddSettings(&m_oSettings);
  auto& settings = *static_cast<zI3dMeshParticleRendererSettings*>(effectSettings.m_oRenderSettings.m_vpSettings[0]);
  // The runtime reads the entry inside the group, so that entry needs the geometry that SetUp
  // bound to the fixture's settings.
  settings.m_rGeometry.GetHandle() = m_oSettings.m_rGeometry.GetHandle();
  zC3dParticleEffect effect;
  effect.Attach(effectSettings);
  auto& renderer = *static_cast<zI3dMeshParticleRenderer*>(effect.m_oRenderers.m_vpRuntimes[0]);
  // The flag is assigned directly, which is enough here because no override has been built yet.
  settings.m_aShaderUserFlag[0].m_iValue = zCTriBool::kTrue;
  settings.UiSetMapSizeToShader("u_Size"_zl);
  AddParticle(zCVec3());
  AddParticle(zCVec3());
  Render(renderer);
  ASSERT_EQ(renderer.m_apOverrides.GetCount(), 2u);

  settings.UiSetMapColorToShader("u_Color"_zl);
  // The setter reaches the runtime through the group and the overrides are gone at once, without a
  // sync or a draw. One built earlier would lack the colour parameter, and the parameter pointers
  // into it must go with it.
  EXPECT_TRUE(renderer.m_apOverrides.IsEmpty());
  EXPECT_TRUE(renderer.m_apSizeParams.IsEmpty());
  Render(renderer);
  ASSERT_EQ(renderer.m_apOverrides.GetCount(), 2u);
  ASSERT_NE(renderer.m_apColorParams[1], nullptr);
  EXPECT_EQ(renderer.m_apColorParams[1]->m_tValue, zCVec4(1.0f, 0.5f, 0.25f, 1.0f));
  EXPECT_NE(renderer.m_apSizeParams[1], nullptr);
  settings.m_rGeometry.Release();
  // The runtimes are cleared while the settings they point to and the node are still alive.
  effect.m_oRenderers.Clear();
}

TEST_F(MeshRenderer, AUserFlagAloneMakesOverridesWhoseWordHasTheTrueFlagsBitsAndEachItemCarriesIt) {
  // The word is the one the render module reads from the item's override for its variant key.
  const struct {
    zInt32 flags[4];
    // Flag i sets bit i when it is true: flags 1 and 3 give 2 + 8 = 0xA. False and neither both
    // leave the bit at 0, but four false flags still create overrides with a word of 0, where four
    // neithers would create none.
    zUInt32 word;
  } cases[] = {
      {{zCTriBool::kNeither, zCTriBool::kTrue, zCTriBool::kFalse, zCTriBool::kTrue}, 0xAu},
      {{zCTriBool::kTrue, zCTriBool::kNeither, zCTriBool::kNeither, zCTriBool::kNeither}, 0x1u},
      {{zCTriBool::kFalse, zCTriBool::kFalse, zCTriBool::kFalse, zCTriBool::kFalse}, 0u},
  };
  AddParticle(zCVec3());
  AddParticle(zCVec3(1.0f, 0.0f, 0.0f));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    for (int i = 0; i < 4; ++i) m_oSettings.m_aShaderUserFlag[i].m_iValue = c.flags[i];
    // The flags are written directly, so this sync has to notice the change and drop the old
    // overrides; otherwise the second case would still carry 0xA.
    m_oRenderer.SyncSettings();
    m_oLayer.m_vItems.clear();
    Render(m_oRenderer);
    ASSERT_EQ(m_oRenderer.m_apOverrides.GetCount(), 2u) << "a flag other than neither makes overrides";
    ASSERT_EQ(m_oLayer.m_vItems.size(), 2u);
    for (const zSRenderItem& item : m_oLayer.m_vItems) {
      ASSERT_NE(item.m_pMaterialOverride, nullptr);
      EXPECT_EQ(item.m_pMaterialOverride->m_uUserFlags, c.word);
    }
  }
}

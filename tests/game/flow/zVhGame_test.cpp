// The game without a window: the pipeline it builds on a view, what its frame feeds the pipeline and
// the audio listener, the local settings it applies and its speech group, on the null render module,
// a recording audio module and the mixer's capture output.

#include "game/flow/zVhGame.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zLocalText.h"
#include "engine/app/zLanguage.h"
#include "engine/audio/zFModModule.h"
#include "engine/audio/zSound.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zPostFxRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhGlowRenderLayer.h"
#include "platform/audio/zsndSystem.h"
#include "game/records/zRecordsTestSupport.h"
#include "zTestAudio.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A state that stays on the stack, so that the game's update goes on.
class zCIdleTestGs : public zIGameState {
  // The reflection macro gives the class the meta class from which PushIdleState creates it by
  // zNewInstance; the class therefore also has a row in the registry built below.
  Z_REFLECT_OBJECT(zCIdleTestGs, zIGameState, 0x7e5a00f8, concrete)
};

// SetUp runs this before every test of the fixture, so the shader manager's attribute is added
// only when zBuildTestRegistry returns true, not on each call.
void BuildGameTestRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),         Z_META_ANNOUNCE(zCResourceRef),     Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),              Z_META_ANNOUNCE(zIShaderParam),     Z_META_ANNOUNCE(zCFloatShaderParam),
      Z_META_ANNOUNCE(zCVec2ShaderParam),      Z_META_ANNOUNCE(zCVec4ShaderParam), Z_META_ANNOUNCE(zCTextureShaderParam),
      Z_META_ANNOUNCE(zCVec4ArrayShaderParam), Z_META_ANNOUNCE(zCShaderParamSet),  Z_META_ANNOUNCE(zCShaderVariant),
      Z_META_ANNOUNCE(zCShader),               Z_META_ANNOUNCE(zCTriBool),         Z_META_ANNOUNCE(zCMaterial),
      Z_META_ANNOUNCE(zCRenderTarget),         Z_META_ANNOUNCE(zCGfxView),         Z_META_ANNOUNCE(zCMaterialOverride),
      Z_META_ANNOUNCE(zIGameState),            Z_META_ANNOUNCE(zCIdleTestGs),
  };
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetShaderManager());
}

// The listener as the game last set it.
class zCListenerRecordingModule : public zCNullAudioModule {
 public:
  // Keeps only the last values and counts the calls, so that a test can tell a frame that set the
  // listener from one that never reached it.
  void SetListener(const zCVec3& p, const zCVec3& f, const zCVec3& u, const zCVec3& v) override {
    m_v3Position = p;
    m_v3Forward = f;
    m_v3Up = u;
    m_v3Velocity = v;
    ++m_iCalls;
  }
  void SetSoundsVolume(zFloat f) override { m_fSounds = f; }
  void SetMusicsVolume(zFloat f) override { m_fMusics = f; }
  // The velocity starts at 9 on each axis so that the zero velocity expected after an update must
  // have come from the game and cannot be a leftover of the start value.
  zCVec3 m_v3Position, m_v3Forward, m_v3Up, m_v3Velocity{9.0f, 9.0f, 9.0f};
  zFloat m_fSounds = -1.0f, m_fMusics = -1.0f;
  int m_iCalls = 0;
};

}  // namespace

// A data root whose archive "shaders" holds the effect shaders (never compiled here), a view of
// 1280 x 720 and the null render module.
class zVhGameOnAView : public ::testing::Test {
 protected:
  // The order matters: the archive's files are written and the data root is set before the folders
  // are scanned, since the scan is what makes the archive known. The pipeline itself is left to
  // each test.
  void SetUp() override {
    BuildGameTestRegistry();
    const std::string shaders = m_root / "shaders";
    std::filesystem::create_directories(shaders);
    zTestFolder::Write(shaders + "/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    // One stub for each effect the pipeline uses. Their ending must agree with m_sShaderEnding
    // below, so a change to one needs the same change to the other.
    for (const char* name : {"DownFilterFx", "HorizontalBlurFx", "VerticalBlurFx", "CombineAddFx"})
      zTestFolder::Write(shaders + "/" + name + ".cg.px", "float4 main_f() : COLOR { return 0; }\n");
    zSetDataRoot(zCStringView::FromSz(m_root.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    m_module.m_sShaderEnding = ".cg.px"_zl;
    m_view.m_uWidth = 1280;
    m_view.m_uHeight = 720;
  }
  // The states are popped while the view still has its layers. The layer set is then destroyed in
  // place and an empty one is built in the same storage, so that the layers' render target handles
  // are gone before the resources are reset and the view still points to a live set when it is
  // destroyed itself.
  void TearDown() override {
    m_game.PopAllStates(&m_time);
    m_view.m_pLayers->~zCRenderLayerSet();
    ::new (m_view.m_pLayers) zCRenderLayerSet();
    zResetRenderSettings();
    zTestResetResources();
  }
  // Update returns false on an empty stack, so a test that wants a whole frame calls this first.
  void PushIdleState() { m_game.PushState(&m_time, static_cast<zIGameState*>(zNewInstance(*zCIdleTestGs::GetStaticMetaClass()))); }
  // Null means either that no layer has this name or that the layer has no target of its own and
  // draws into the window. A test that expects null must therefore know from elsewhere that the
  // layer exists, as the list of names in the pipeline test shows.
  const zCRenderTarget* TargetOf(const char* name) {
    const zIRenderLayer* layer = zFindRenderLayer(*m_view.m_pLayers, zCStringView::FromSz(name));
    return layer ? zRenderTargetOf(layer->m_hRenderTarget) : nullptr;
  }

  // Members are destroyed in reverse order, so the game goes before the view and the render module
  // it worked with, and the folder with the archive's files goes last.
  zTestFolder m_root;
  zCNullRenderModule m_module;
  zCGfxView m_view;
  zCVhGame m_game;
  zSTimePair m_time{0.02f, 1.0f};
};

namespace {

// Joins the names with single spaces and gives an empty string for no layers, so a whole list, its
// order included, can be compared with one literal.
std::string Names(const zCTArray<zIRenderLayer*>& layers) {
  std::string s;
  for (const zIRenderLayer* p : layers) s += std::string(s.empty() ? "" : " ") + p->m_sName.GetText();
  return s;
}

}  // namespace

TEST_F(zVhGameOnAView, ThePipelineIsTwelveLayersWithTheirInputsAndTargets) {
  m_game.CreateRenderPipeline(&m_view);
  const zCRenderLayerSet& set = *m_view.m_pLayers;
  EXPECT_EQ(Names(set.m_apLayers),
            "backScene scene BackThenScene glow glowDownSampled glowHBlur glowVBlur glowHBlur2 glowVBlur2 combineBackAndBlur "
            "frontScene CombineThenFront");
  // The drawing order is a linked list of its own, walked through m_pNext up to its end mark, and
  // is compared with the array because the two could differ.
  std::string order;
  for (zIRenderLayer* p = set.m_oRenderOrder.Begin(); !zCRenderLayerList::AtEnd(p); p = p->m_pNext)
    order += std::string(order.empty() ? "" : " ") + p->m_sName.GetText();
  EXPECT_EQ(order, Names(set.m_apLayers)) << "the drawing order is the building order";

  // Nine of the twelve layers take inputs. The other three, backScene, scene and frontScene, draw
  // scenes and are left out here. The order within an entry counts, as Names keeps it.
  const struct {
    const char* layer;
    const char* inputs;
  } kInputs[] = {
      {"BackThenScene", "backScene scene"},          {"glow", "BackThenScene"},
      {"glowDownSampled", "glow"},                   {"glowHBlur", "glowDownSampled"},
      {"glowVBlur", "glowHBlur"},                    {"glowHBlur2", "glowVBlur"},
      {"glowVBlur2", "glowHBlur2"},                  {"combineBackAndBlur", "BackThenScene glowVBlur2"},
      {"CombineThenFront", "combineBackAndBlur frontScene"},
  };
  for (const auto& c : kInputs) {
    // The cast gives null both for a name that is not found and for a layer of another type, so
    // the assertion covers both before the inputs are read.
    const auto* layer = dynamic_cast<const zCDependantRenderLayer*>(zFindRenderLayer(set, zCStringView::FromSz(c.layer)));
    ASSERT_NE(layer, nullptr) << c.layer;
    EXPECT_EQ(Names(layer->m_apInputs), c.inputs) << c.layer;
  }

  const zCRenderTarget* back = TargetOf("backScene");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_uWidth, 1280u);
  EXPECT_FALSE(back->m_hDepthTexture.IsEmpty());
  EXPECT_EQ(TargetOf("scene"), back) << "the scene draws over the back scene";
  EXPECT_EQ(TargetOf("BackThenScene"), back);
  // The scene shares its target with the back scene, so it has to keep the colour already there;
  // clearing it would wipe out the back scene.
  EXPECT_EQ(m_game.m_pSceneLayer->m_bKeepColor, 1);
  const zCRenderTarget* glow = TargetOf("glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_NE(glow, back);
  EXPECT_EQ(glow->m_uHeight, 720u);
  // Peek compares the texture objects themselves: the glow has its own colour target but must use
  // the very same depth texture, not merely one of equal size.
  EXPECT_EQ(glow->m_hDepthTexture.Peek(), back->m_hDepthTexture.Peek()) << "the glow is hidden by the scene's depth";
  // The five steps of the glow chain work at half the view's size on both axes: 1280 x 720 becomes
  // 640 x 360.
  for (const char* name : {"glowDownSampled", "glowHBlur", "glowVBlur", "glowHBlur2", "glowVBlur2"}) {
    const zCRenderTarget* target = TargetOf(name);
    ASSERT_NE(target, nullptr) << name;
    EXPECT_EQ(target->m_uWidth, 640u) << name;
    EXPECT_EQ(target->m_uHeight, 360u) << name;
  }
  EXPECT_EQ(TargetOf("combineBackAndBlur"), nullptr) << "the combine writes the window";
  EXPECT_EQ(TargetOf("frontScene"), nullptr);
  // The front scene draws into the window after the combine has written it, so it too must keep
  // the colour it finds.
  EXPECT_EQ(m_game.m_pFrontSceneLayer->m_bKeepColor, 1);
  EXPECT_EQ(m_game.m_pFrontSceneLayer->m_bDepthUnreadAfter, 1) << "the last view into the window";
  for (const char* name : {"backScene", "scene", "glow"})
    EXPECT_EQ(dynamic_cast<const zCViewRenderLayer*>(zFindRenderLayer(set, zCStringView::FromSz(name)))->m_bDepthUnreadAfter, 0)
        << name << ": a later layer draws over its depth";
  EXPECT_EQ(zFindRenderLayer(set, "CombineThenFront"_zl)->m_bOutput, 1);
  ASSERT_NE(m_game.m_pGlowBlend, nullptr);
  // The weight is 1 in all four components until the first full update, which then writes the
  // glow's strength into m_fY.
  EXPECT_EQ(*m_game.m_pGlowBlend, zCVec4(1.0f, 1.0f, 1.0f, 1.0f));
  const zCRenderPass* radar = m_game.m_pSceneLayer->FindPass("Radar"_zl);
  ASSERT_NE(radar, nullptr);
  // Drawn over the scene, blended, so that the field under the radar's band shows through it.
  EXPECT_EQ(radar->m_oState.m_bDepthTest, 0);
  EXPECT_EQ(radar->m_oState.m_bDepthWrite, 0);
  EXPECT_EQ(radar->m_oState.m_uBlendMode, 1u);
  EXPECT_NE(m_game.m_pSceneLayer->FindPass("~ImRender"_zl), nullptr);
  // The back and front layers get cameras of their own when the pipeline is built, whereas the
  // scene and glow layers are given the active camera by each update.
  EXPECT_EQ(m_game.m_pBackSceneLayer->m_pCamera, &m_game.m_oBackCamera);
  EXPECT_EQ(m_game.m_pFrontSceneLayer->m_pCamera, &m_game.m_oFrontCamera);
}

// Two updates with different cameras show that the choice is made anew each frame. The idle state
// is needed because without one the update would end before it reached the cameras.
TEST_F(zVhGameOnAView, EachFrameFeedsTheActiveCameraTheGlowWeightAndTheListener) {
  zCListenerRecordingModule audio;
  m_game.CreateRenderPipeline(&m_view);
  PushIdleState();
  // The eye is 5 units from its target along Z, so the listener's forward vector is (0, 0, 5) / 5
  // = (0, 0, 1). It points from the target to the eye, opposite to the direction of view.
  m_game.m_oCamera.m_v3Position = zCVec3(0.0f, 0.0f, 5.0f);
  m_game.m_oCamera.m_v3Target = zCVec3(0.0f, 0.0f, 0.0f);
  m_game.m_oCamera.m_v3Up = zCVec3(0.0f, 1.0f, 0.0f);
  m_game.m_oFreeCamera.m_v3Position = zCVec3(3.0f, 4.0f, 0.0f);
  m_game.m_oFreeCamera.m_v3Target = zCVec3(0.0f, 0.0f, 0.0f);
  m_game.m_oFreeCamera.m_v3Up = zCVec3(0.0f, 0.0f, 1.0f);
  m_game.m_fGlowStrength = 0.7f;

  ASSERT_TRUE(m_game.Update(&m_time));
  EXPECT_EQ(m_game.m_pSceneLayer->m_pCamera, &m_game.m_oCamera);
  EXPECT_EQ(m_game.m_pGlowLayer->m_pCamera, &m_game.m_oCamera);
  EXPECT_FLOAT_EQ(m_game.m_pGlowBlend->m_fY, 0.7f);
  EXPECT_EQ(audio.m_v3Position, zCVec3(0.0f, 0.0f, 5.0f));
  EXPECT_EQ(audio.m_v3Forward, zCVec3(0.0f, 0.0f, 1.0f)) << "the unit vector from the target to the eye";
  EXPECT_EQ(audio.m_v3Up, zCVec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(audio.m_v3Velocity, zCVec3(0.0f, 0.0f, 0.0f));

  // Only the two switches change here. The free camera's offset (3, 4, 0) has length 5, which
  // gives a forward vector of (0.6, 0.8, 0), and m_fGlowStrength stays 0.7 while the weight must
  // still become 0.
  m_game.m_bFreeCamera = 1;
  m_game.m_bGlowEnabled = false;
  ASSERT_TRUE(m_game.Update(&m_time));
  EXPECT_EQ(m_game.m_pSceneLayer->m_pCamera, &m_game.m_oFreeCamera);
  EXPECT_EQ(m_game.m_pGlowLayer->m_pCamera, &m_game.m_oFreeCamera);
  EXPECT_EQ(m_game.m_pGlowBlend->m_fY, 0.0f) << "glow off adds nothing";
  EXPECT_EQ(audio.m_v3Position, zCVec3(3.0f, 4.0f, 0.0f));
  EXPECT_NEAR(audio.m_v3Forward.m_fX, 0.6f, 1e-6f);
  EXPECT_NEAR(audio.m_v3Forward.m_fY, 0.8f, 1e-6f);
  EXPECT_EQ(audio.m_v3Up, zCVec3(0.0f, 0.0f, 1.0f));
}

TEST_F(zVhGameOnAView, AnEmptyStackEndsTheFrameBeforeTheCamerasAndListener) {
  zCListenerRecordingModule audio;
  m_game.CreateRenderPipeline(&m_view);
  // With the glow off, a full update would write 0 into the weight. That it still reads 1 at the
  // end shows that the update returned before that step.
  m_game.m_bGlowEnabled = false;
  EXPECT_FALSE(m_game.Update(&m_time));
  EXPECT_EQ(audio.m_iCalls, 0);
  EXPECT_EQ(m_game.m_pGlowBlend->m_fY, 1.0f);
}

TEST_F(zVhGameOnAView, TheScenesGoToTheirLayers) {
  m_game.CreateRenderPipeline(&m_view);
  zCVhGameScene front, back, main;
  // One call serves two layers: the glow layer gets the same scene graph as the scene layer, and
  // the scene layer is what is returned.
  EXPECT_EQ(m_game.SetScene(&m_view, &main.m_oSceneGraph), m_game.m_pSceneLayer);
  EXPECT_EQ(m_game.m_pSceneLayer->m_pScene, &main.m_oSceneGraph);
  EXPECT_EQ(m_game.m_pGlowLayer->m_pScene, &main.m_oSceneGraph);
  m_game.SetBackAndFrontScenes(&front, &back);
  EXPECT_EQ(m_game.m_pFrontSceneLayer->m_pScene, &front.m_oSceneGraph);
  EXPECT_EQ(m_game.m_pBackSceneLayer->m_pScene, &back.m_oSceneGraph);
  // A null scene is allowed and clears the layer's pointer rather than leaving the earlier scene
  // in place.
  m_game.SetBackAndFrontScenes(nullptr, &back);
  EXPECT_EQ(m_game.m_pFrontSceneLayer->m_pScene, nullptr);
}

TEST_F(zVhGameOnAView, TheGlowLayerRefusesAnUnseenMeshOnlyWhileCullingIsOn) {
  m_game.CreateRenderPipeline(&m_view);
  zCVhGlowRenderLayer& glow = *m_game.m_pGlowLayer;
  // The eye is at the origin and faces along +Z. The first box, from z 9 to 11, lies ahead within
  // the range of 1 to 100; the second, from -11 to -9, lies behind the eye.
  glow.m_oFrustum.SetFromCamera(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, 1.0f), zCVec3(0.0f, 1.0f, 0.0f),
                                zCVec3(1.0f, 0.0f, 0.0f), 1.0f, 100.0f, 1.0f, 1.0f);
  zSRenderItem seen, unseen;
  seen.m_oBox = zCBox3(zCVec3(-1.0f, -1.0f, 9.0f), zCVec3(1.0f, 1.0f, 11.0f));
  unseen.m_oBox = zCBox3(zCVec3(-1.0f, -1.0f, -11.0f), zCVec3(1.0f, 1.0f, -9.0f));
  EXPECT_TRUE(glow.AddMesh(seen, nullptr));
  EXPECT_FALSE(glow.AddMesh(unseen, nullptr));
  unseen.m_bNoCull = 1;
  EXPECT_TRUE(glow.AddMesh(unseen, nullptr)) << "always visible";
  // The item's own exemption is taken back first, so that the next acceptance can only come from
  // the global switch. TearDown resets that switch with the other render settings.
  unseen.m_bNoCull = 0;
  g_oRenderSettings.m_bCullingEnabled = 0;
  EXPECT_TRUE(glow.AddMesh(unseen, nullptr)) << "culling off";
  // Four calls were made and one was refused: the glow pass holds the seen mesh, the one marked as
  // always visible and the one added with culling off.
  EXPECT_EQ(glow.m_pGlowPass->GetEntryCount(), 3u);
}

TEST(zVhGame, TheGameTextGroupListsItsLanguagesOnce) {
  // The text groups are global and outlive the games that make them, so the list is emptied before
  // the test and again after it.
  zDestroyLocalTextGroups();
  {
    zCVhGame first;
    zCVhGame second;
  }
  zUInt32 count = 0;
  for (const zSLocalTextGroup& group : zGetLocalTextGroups()) count += group.m_sName.Equals("GAM"_zl) ? 1 : 0;
  EXPECT_EQ(count, 1u);
  const zSLocalTextGroup* group = zFindLocalTextGroup("GAM"_zl);
  ASSERT_NE(group, nullptr);
  std::vector<zUInt32> languages(group->m_auLanguages.begin(), group->m_auLanguages.end());
  // The vectors are compared element by element, so the order of the languages is checked as well
  // as their presence.
  EXPECT_EQ(languages, (std::vector<zUInt32>{0, 1, 4, 2, 3, 5}));
  zDestroyLocalTextGroups();
}

// The HUD reads its workbooks before the root picks the language: the group must follow the
// switch (the files' tests show a group's loaded workbooks read again in its new column).
TEST(zVhGame, TheGameTextGroupFollowsTheCurrentLanguage) {
  zDestroyLocalTextGroups();
  const zUInt32 uBefore = zGetCurrentLanguage();
  // The language is set before the games are constructed, so that the first check sees what the
  // group took at its creation and the later ones see only the effect of a switch.
  zSetCurrentLanguage(1);
  {
    zCVhGame first;
    zCVhGame second;
  }
  EXPECT_EQ(zGetLocalTextGroupLanguage("GAM"_zl), 1u) << "made in the language of its start";
  zSetCurrentLanguage(0);
  EXPECT_EQ(zGetLocalTextGroupLanguage("GAM"_zl), 0u) << "the switch reaches the game's workbooks";
  zSetCurrentLanguage(2);
  EXPECT_EQ(zGetLocalTextGroupLanguage("GAM"_zl), 2u);
  zDestroyLocalTextGroups();
  zSetCurrentLanguage(uBefore);
}

TEST(zVhGame, ItsNameAndQuery) {
  zCVhGame game;
  EXPECT_STREQ(game.GetReportName().GetText(), "Void Haul");
  EXPECT_TRUE(game.IsGameFlowGame());
}

TEST(zVhGame, TheLocalSettingsReachEveryReceiverAndTheSpeechGroupTakesClampedVolumes) {
  zTestFolder folder;
  const zCString previousRoot = zGetDataRoot();
  zSetDataRoot(zCStringView::FromSz(folder.Path().c_str()));
  zTestFolder::Write(folder / "EngineSettings.ini", "");
  const zCString settingsFile = zCString::FromSz((folder / "EngineSettings.ini").c_str());
  zsnd::CaptureOutput output;
  const zCTestHook<zsnd::Output*> installed{&zsnd::SetOutput, &output};
  {
    zGlEngine engine;
    // Panel mode is switched on here, and shadows and the loading progress further down, so that
    // each starts opposite to the value expected after the settings are applied.
    engine.SetWindowPanelMode(true);
    zCFModModule audio;
    audio.m_pSettingsFile = &settingsFile;
    zCVhGame game;
    game.SetSpeechGroupVolume(0.5f);  // no group yet: nothing to reach, nothing breaks
    EXPECT_EQ(game.GetSpeechGroupVolume(), 0.0f);
    audio.Start();
    const zSTimePair time{0.0f, 0.0f};
    // Activation creates the speech group, which needs the audio module to be started first; until
    // then the group's volume reads as 0.
    game.Activate(&time);
    ASSERT_NE(game.m_pSpeechGroup, nullptr);

    zCVhLocalSettings& settings = game.m_oLocalSettings;
    settings.m_bShadow = false;
    settings.m_fSfxVolume = 0.3f;
    settings.m_fMusicVolume = 0.2f;
    settings.m_fSpeechVolume = 0.4f;
    settings.m_bVSync = true;
    g_oRenderSettings.m_bShadowsEnabled = 1;
    g_oRenderSettings.m_bShowLoadingProgress = 1;
    game.ApplyLocalSettings(settings);
    EXPECT_FALSE(engine.GetShadowsEnabled());
    EXPECT_FALSE(engine.m_bWindowPanelMode);
    EXPECT_EQ(audio.m_fSoundsVolume, 0.3f);
    EXPECT_EQ(audio.m_fMusicsVolume, 0.2f);
    EXPECT_FLOAT_EQ(game.GetSpeechGroupVolume(), 0.4f);
    EXPECT_EQ(g_oRenderSettings.m_bShowLoadingProgress, 0);
    EXPECT_EQ(g_oRenderSettings.m_bVerticalSync, 1);

    // Volumes are clamped to the range 0 to 1 on both paths: 1.7 set through the settings arrives
    // as 1, and -0.5 set through the game arrives as 0.
    settings.SetSpeechVolume(1.7f);
    EXPECT_FLOAT_EQ(game.GetSpeechGroupVolume(), 1.0f) << "the settings reach the group through the game";
    game.SetSpeechGroupVolume(-0.5f);
    EXPECT_EQ(game.GetSpeechGroupVolume(), 0.0f);
    audio.Stop();
  }
  // The call returns the group that was in the slot before, so null shows that the game's
  // destructor had emptied it.
  EXPECT_EQ(zVhSetSpeechGroup(nullptr), nullptr) << "the game left the settings' slot with its destruction";
  zResetRenderSettings();
  zSetDataRoot(previousRoot);
}

TEST(zVhGame, ASpeechJoinsTheSpeechGroupAndPlaysUnpausedAtTheGroupsVolume) {
  zTestFolder folder;
  const zCString previousRoot = zGetDataRoot();
  zSetDataRoot(zCStringView::FromSz(folder.Path().c_str()));
  zTestFolder::Write(folder / "EngineSettings.ini", "");
  zTestFolder::Write(folder / "Line~2D.wav", ztest::WavBytes(ztest::Square(0.5f, 0.5f), 1, 48000));
  const zCString settingsFile = zCString::FromSz((folder / "EngineSettings.ini").c_str());
  zsnd::CaptureOutput output;
  const zCTestHook<zsnd::Output*> installed{&zsnd::SetOutput, &output};
  {
    zCFModModule audio;
    audio.m_pSettingsFile = &settingsFile;
    audio.Start();
    zSArchiveStream stream;
    stream.m_sName = zCString("Line~2D.wav"_zl);
    stream.m_sFilePath = zCString::FromSz((folder / "Line~2D.wav").c_str());
    zCSound line;
    line.m_pStream = &stream;
    // Loading creates the mixer's sound behind m_pNativeData, whose group the test reads directly
    // from here on.
    ASSERT_TRUE(line.LoadFromSource());
    auto* sample = static_cast<zsnd::Sound*>(line.m_pNativeData);
    ASSERT_NE(sample, nullptr);
    // The peak of the left side over the next tenth of a second of mix.
    const auto peak = [&] {
      // The captured samples are interleaved in pairs, left then right, so half their count is the
      // number of frames. With 9600 values already captured, first is 4800 and the scan starts at
      // value 9600, leaving out earlier mixes.
      const std::size_t first = output.samples.size() / 2;
      const zSTimePair time{4800.0f / zsnd::kMixRate, 1.0f};
      audio.Update(&time);
      float highest = 0.0f;
      for (std::size_t i = first; i < output.samples.size() / 2; ++i) highest = std::max(highest, std::fabs(output.samples[i * 2]));
      return highest;
    };

    zCVhGame game;
    zSSoundHandle early(&line);
    game.AddSoundToSpeechGroup(early);
    EXPECT_FALSE(early.IsPlaying()) << "no speech group yet: nothing plays";
    zsnd::SoundGroup* group = nullptr;
    sample->getSoundGroup(&group);
    // The refused sound was not moved either: it is still in the audio module's own group.
    EXPECT_EQ(group, audio.m_pSoundGroup);

    const zSTimePair start{0.0f, 0.0f};
    game.Activate(&start);
    ASSERT_NE(game.m_pSpeechGroup, nullptr);
    game.SetSpeechGroupVolume(0.5f);
    zSSoundHandle speech(&line);
    // Both pause marks are set beforehand, so that finding them at 0 afterwards shows that the
    // call cleared them.
    speech.m_bPauseAsked = 1;
    speech.m_bPaused = 1;
    game.AddSoundToSpeechGroup(speech);
    EXPECT_EQ(speech.m_bPlaying, 1) << "marked playing";
    EXPECT_EQ(speech.m_bPauseAsked, 0) << "both pause marks cleared";
    EXPECT_EQ(speech.m_bPaused, 0);
    sample->getSoundGroup(&group);
    EXPECT_EQ(group, game.m_pSpeechGroup) << "the sound plays in the speech group";
    ASSERT_TRUE(speech.IsPlaying()) << "the handle is playing";
    bool paused = true;
    static_cast<zsnd::Channel*>(speech.m_pChannel)->getPaused(&paused);
    EXPECT_FALSE(paused) << "started at once, not left paused";
    // The wave's amplitude of 0.5 times the group's volume of 0.5 gives 0.25; the tolerance leaves
    // room for rounding in the sample format and the mix.
    EXPECT_NEAR(peak(), 0.25f, 1e-3f) << "the square of 0.5 at the group's half volume";
    game.SetSpeechGroupVolume(0.0f);
    EXPECT_EQ(peak(), 0.0f) << "the speech volume silences it";

    // The channel is stopped and the handles let go before the sound they refer to is unloaded,
    // and the mixer stops last. The stream is a local that the sound only borrowed, so its pointer
    // is cleared.
    speech.Stop();
    early.Release();
    speech.Release();
    line.Unload();
    line.m_pStream = nullptr;
    audio.Stop();
  }
  zSetDataRoot(previousRoot);
}

namespace {

// A root state of some other class: the game then opens a window, not the full screen.
class zCOtherRootTestGs : public zIGameState {
  Z_REFLECT_OBJECT(zCOtherRootTestGs, zIGameState, 0x7e5a00fb, concrete)
};

}  // namespace

TEST(zVhGame, StartUpReadsTheLocalSettingsAndLetsTheRendererChooseAWindowForAnotherRoot) {
  zCFlowSaveRoot root;
  zCVhLocalSettings stored;
  stored.m_fMusicVolume = 0.25f;
  // A stored size that differs from both the old request of 640 and the expected 0 shows that
  // neither of them reaches the new request.
  stored.m_u2Resolution = zCUInt2(1280, 720);
  ASSERT_TRUE(stored.Save());
  zGlEngine engine;
  // Stale values from an earlier request: SetUp must overwrite each of them, not just fill in what
  // is empty.
  engine.m_oMainWindowRequest.m_iWidth = 640;
  engine.m_oMainWindowRequest.m_bFullScreen = 1;
  engine.m_oMainWindowRequest.m_sDisplayDevice = "old"_zl;
  zCVhGame game;
  zCOtherRootTestGs other;
  game.SetUp(&other);
  EXPECT_EQ(game.m_oLocalSettings.m_fMusicVolume, 0.25f) << "the settings file was read";
  const zSMainWindowRequest& request = engine.m_oMainWindowRequest;
  EXPECT_EQ(request.m_iWidth, 0) << "the stored size is for the full screen only";
  EXPECT_EQ(request.m_iHeight, 0);
  EXPECT_EQ(request.m_bFullScreen, 0);
  EXPECT_TRUE(request.m_sDisplayDevice.IsEmpty());
}

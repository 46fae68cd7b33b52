/*
 * Tests how a view hands out shadow map layers to its lights, and how post effect layers pass
 * their targets along a chain. The fixture builds a data root with small shader files and a render
 * module that records calls, which FxLog turns into short strings to compare. Gathering a light
 * takes a layer from the view's pool or makes one, submitted objects go into its passes, and
 * drawing the view puts the layer back in the pool. Layers set up alone through zSLoneShadowLayer
 * let the matrices be checked number by number. Settings, the report hook and the filter's
 * counters are global, so the tests depend on them being set again or restored.
 */
#include "engine/render/zPostFxRenderLayer.h"
#include "engine/render/zShadowRenderLayer.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "engine/render/zNullRenderModule.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void BuildFxRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),        Z_META_ANNOUNCE(zCResourceRef),      Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),             Z_META_ANNOUNCE(zIShaderParam),      Z_META_ANNOUNCE(zCFloatShaderParam),
      Z_META_ANNOUNCE(zCVec2ShaderParam),     Z_META_ANNOUNCE(zCVec4ShaderParam),  Z_META_ANNOUNCE(zCTextureShaderParam),
      Z_META_ANNOUNCE(zCVec4ArrayShaderParam), Z_META_ANNOUNCE(zCShaderParamSet),  Z_META_ANNOUNCE(zCShaderVariant),
      Z_META_ANNOUNCE(zCShader),              Z_META_ANNOUNCE(zCTriBool),          Z_META_ANNOUNCE(zCMaterial),
      Z_META_ANNOUNCE(zCRenderTarget),        Z_META_ANNOUNCE(zCGfxView),          Z_META_ANNOUNCE(zCMaterialOverride),
  };
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetShaderManager());
}

std::string FxNameOf(const zIShaderParam* p) { return p->m_oName.m_sName.GetText(); }

// What the layers asked of the render module, in order.
std::vector<std::string> FxLog(const zCNullRenderModule& module) {
  // The recorded object is cast according to the kind of call: a layer for a view and a target for
  // a bind, where null stands for the window. Calls of other kinds are dropped, so the expected
  // lists name only the steps they are about.
  std::vector<std::string> log;
  for (const zSRenderCall& c : module.m_aCalls) {
    switch (c.m_eCall) {
      case zRENDER_CALL_BEGIN_VIEW:
        log.push_back("view " + std::string(static_cast<const zIRenderLayer*>(c.m_pObject)->m_sName.GetText()));
        break;
      case zRENDER_CALL_BIND_RENDER_TARGET: {
        const auto* target = static_cast<const zCRenderTarget*>(c.m_pObject);
        log.push_back(target ? "target " + std::to_string(target->m_uWidth) : std::string("target window"));
        break;
      }
      case zRENDER_CALL_CLEAR:
        // Bit 0 of the value is colour and bit 1 is depth, so a value of 2 gives "clear depth".
        log.push_back(std::string("clear") + ((c.m_uValue & 1) ? " colour" : "") + ((c.m_uValue & 2) ? " depth" : ""));
        break;
      case zRENDER_CALL_APPLY_SHADER_PARAMS:
        log.push_back(c.m_sText.IsEmpty() ? std::string("params") : "params " + std::string(c.m_sText.GetText()));
        break;
      case zRENDER_CALL_DRAW_SCREEN_QUAD: log.push_back("quad"); break;
      case zRENDER_CALL_DRAW_ITEM: log.push_back("draw"); break;
      default: break;
    }
  }
  return log;
}

int FxCount(const zCNullRenderModule& module, const std::string& prefix) {
  int n = 0;
  // Looking backwards from position 0 can only match at the very start, so this tests for a
  // prefix. A short prefix also counts longer lines: "params FxTexture0" matches each line that
  // continues after that name.
  for (const std::string& s : FxLog(module)) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// The hook is a plain function and cannot carry the fixture with it, so it finds the current
// test's list through this pointer. It is null between tests, and RecordFxReport then drops the
// report.
std::vector<std::string>* g_pFxReports = nullptr;
void RecordFxReport(const zCString& path) {
  if (g_pFxReports) g_pFxReports->push_back(path.GetText());
}

// A data root whose archive "shaders" holds the effect and caster shaders (their text is never
// compiled here), the settings file beside it, and a recording module.
class ShadowsAndEffects : public ::testing::Test {
 protected:
  // The shader files are written before the scan, and the hook goes in before a test can ask for a
  // resource. Reports remembered from earlier tests are forgotten here, so a name that was already
  // reported can be reported again. Only the path of the settings file is set; the file does not
  // exist until SetShadowMapSize writes it.
  void SetUp() override {
    BuildFxRegistry();
    MakeFile("shaders/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    for (const char* name : {m_bWithCasterShader ? "shadow" : "unused", "DownFilterFx", "BrightPassFx", "HorizontalBlurFx", "VerticalBlurFx", "CombineFx"})
      MakeFile(std::string("shaders/") + name + ".cg.px", "float4 main_f() : COLOR { return 0; }\n");
    zSetDataRoot(zCStringView::FromSz(m_root.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    m_sSettings = zCString::FromSz((m_root / "EngineSettings.ini").c_str());
    m_module.m_pSettingsFile = &m_sSettings;
    // Its largest texture is llvmpipe's; its shader files the Cg module's.
    m_module.m_uMaxTextureSize = 16384;
    m_module.m_sShaderEnding = ".cg.px"_zl;
    g_oRenderSettings.m_bShadowsEnabled = 1;
    m_view.m_uWidth = 1280;
    m_view.m_uHeight = 720;
    g_pFxReports = &m_vReports;
    m_pfnOldHook = zSetUnresolvedResourceHook(&RecordFxReport);
    zForgetUnresolvedResourceReports();
  }
  // The hook is put back before the report list goes away. The layer set is destroyed while the
  // resources and the module still exist, because its layers hold handles to targets and
  // materials.
  void TearDown() override {
    zSetUnresolvedResourceHook(m_pfnOldHook);
    zForgetUnresolvedResourceReports();
    g_pFxReports = nullptr;
    m_set.reset();
    zResetRenderSettings();
    zTestResetResources();
  }
  void MakeFile(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  // Writes the file only. zGetShadowMapSize sees the new value at its next call, while a map that
  // already exists takes it over when a test calls ReadSettings on the module.
  void SetShadowMapSize(int size) { MakeFile("EngineSettings.ini", "[Render]\nShadowMapSize=" + std::to_string(size) + "\n"); }
  // Makes the layer set on first use, so a test that adds its own layers to m_set has to call this
  // first. The set owns the layer and destroys it, which is why it is placed in memory from zAlloc
  // and not on the stack.
  zCViewRenderLayer* NewScene(const char* name = "scene") {
    if (!m_set) m_set = std::make_unique<zCRenderLayerSet>();
    auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
    layer->m_sName = zCString::FromSz(name);
    layer->m_bOutput = 1;
    layer->m_fNear = 0.5f;
    m_set->AddLayer(layer);
    return layer;
  }
  static zSRenderLight CastingLight(zUInt32 kind, zUInt32 factor = 1) {
    zSRenderLight light;
    light.m_uKind = kind;
    light.m_bCastsShadow = 1;
    light.m_uShadowMapFactor = factor;
    light.m_fRangeMax = 30.0f;
    light.m_fAngleMax = 0.5f;
    light.m_v3Position = zCVec3(0.0f, 10.0f, 0.0f);
    light.m_v3Direction = zCVec3(0.0f, -1.0f, 0.0f);
    return light;
  }
  // Lights and layers are matched through the slot they share. Only the active list is searched,
  // so this has to be called before the view is drawn: afterwards the layer sits in the pool and
  // the result is null.
  static zCShadowRenderLayer* LayerOf(const zSRenderLight& light, zCViewRenderLayer& view) {
    for (zIRenderLayer* p = view.m_oActiveShadowLayers.Begin(); !zCRenderLayerList::AtEnd(p); p = p->m_pNext) {
      auto* layer = static_cast<zCShadowRenderLayer*>(p);
      if (layer->m_pSlot == light.m_pShadowSlot) return layer;
    }
    return nullptr;
  }

  bool m_bWithCasterShader = true;
  zTestFolder m_root;
  zCString m_sSettings;
  zCNullRenderModule m_module;
  zCGfxView m_view;
  std::unique_ptr<zCRenderLayerSet> m_set;
  std::vector<std::string> m_vReports;
  zFnUnresolvedResourceHook m_pfnOldHook = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Shadow layers

TEST_F(ShadowsAndEffects, TwoLightsOfOneFactorTakeTwoLayersAndTheLastAcquiredIsHandedOutFirstNextFrame) {
  zCViewRenderLayer* view = NewScene();
  zSRenderLight* a = view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT));
  zSRenderLight* b = view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT));
  ASSERT_NE(a->m_pShadowSlot, nullptr);
  ASSERT_NE(b->m_pShadowSlot, nullptr);
  EXPECT_NE(a->m_pShadowSlot, b->m_pShadowSlot);
  // The slot's address is kept in a variable of its own because the light records are reset below,
  // before the comparison.
  const zSShadowSlot* lastAcquired = b->m_pShadowSlot;
  zIRenderLayer* layerB = LayerOf(*b, *view);
  EXPECT_EQ(view->m_oActiveShadowLayers.Begin(), layerB) << "the newest layer stands first";
  view->Render(*m_set, m_view);
  EXPECT_EQ(view->m_oActiveShadowLayers.GetCount(), 0u);
  EXPECT_EQ(view->m_oPooledShadowLayers.GetCount(), 2u);

  zResetLightLists(view->m_oLights);
  zSRenderLight* next = view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT));
  EXPECT_EQ(next->m_pShadowSlot, lastAcquired);
  // A factor no pooled layer has makes a new layer.
  zSRenderLight* big = view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT, 2));
  // Two layers were pooled. The first light of this frame took one, and the other stays because
  // its factor is 1 and the new light asks for 2. The new layer's map is 2 * 2048 = 4096 wide.
  EXPECT_EQ(view->m_oPooledShadowLayers.GetCount(), 1u);
  EXPECT_EQ(view->m_oActiveShadowLayers.GetCount(), 2u);
  EXPECT_EQ(zRenderTargetOf(LayerOf(*big, *view)->m_hRenderTarget)->m_uWidth, 4096u);
}

TEST_F(ShadowsAndEffects, TheLightsSecondShadowFlagPicksTheMapsBorderClamp) {
  zCViewRenderLayer* view = NewScene();
  // The flag goes back to 0 in the third round, so a border clamp left over from the second round
  // on a reused map would show.
  for (const zUInt8 border : {zUInt8(0), zUInt8(1), zUInt8(0)}) {
    zResetLightLists(view->m_oLights);
    zSRenderLight light = CastingLight(zRENDER_LIGHT_SPOT);
    light.m_bShadowBorder = border;
    zSRenderLight* record = view->AddGatheredLight(light);
    const zCRenderTarget* target = zRenderTargetOf(LayerOf(*record, *view)->m_hRenderTarget);
    EXPECT_EQ(zTextureOf(target->m_hDepthTexture)->m_eUvClampMode, border ? 2u : 3u);
    EXPECT_EQ(record->m_pShadowMap, target);
    view->Render(*m_set, m_view);
  }
}

TEST_F(ShadowsAndEffects, TheMapSizeIsTheSettingCutAtTheLargestTexture) {
  EXPECT_EQ(zGetShadowMapSize(), 2048u) << "no settings file: the default";
  SetShadowMapSize(20000);
  EXPECT_EQ(zGetShadowMapSize(), 16384u);
  // Taken as an unsigned number, -1 is 4294967295. That is above the module's limit of 16384 and
  // is cut to it, so a negative setting gives the largest map and not an empty one.
  SetShadowMapSize(-1);
  EXPECT_EQ(zGetShadowMapSize(), 16384u) << "compared unsigned";
  SetShadowMapSize(512);
  EXPECT_EQ(zGetShadowMapSize(), 512u);
  zCViewRenderLayer* view = NewScene();
  zSRenderLight* light = view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT));
  const zCRenderTarget* target = zRenderTargetOf(LayerOf(*light, *view)->m_hRenderTarget);
  EXPECT_EQ(target->m_uWidth, 512u);
  EXPECT_EQ(target->m_uHeight, 512u);
  EXPECT_TRUE(target->m_hColorTexture.IsEmpty()) << "a depth texture only";
  EXPECT_FALSE(target->m_hDepthTexture.IsEmpty());
}

TEST_F(ShadowsAndEffects, ASettingsChangeGivesTheNewSizeWithoutTheFactorAndAnA8ColourTexture) {
  zCViewRenderLayer* view = NewScene();
  zSRenderLight* light = view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT, 2));
  zCShadowRenderLayer* layer = LayerOf(*light, *view);
  zCRenderTarget* target = zRenderTargetOf(layer->m_hRenderTarget);
  ASSERT_EQ(target->m_uWidth, 4096u);
  SetShadowMapSize(1024);
  m_module.ReadSettings(&m_sSettings);
  // The map started at 2 * 2048 = 4096. After the change it is 1024 and not 2 * 1024 = 2048, as
  // the light's factor is not applied again.
  EXPECT_EQ(target->m_uWidth, 1024u);
  EXPECT_EQ(target->m_uHeight, 1024u);
  const zCTexture* colour = zTextureOf(target->m_hColorTexture);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->m_ePixelFormat, zUInt32(zTEXTURE_A8));
  // The slot has its own handle to the depth texture, which has to follow the target's new
  // texture; otherwise it would still refer to the one of the old size.
  EXPECT_EQ(layer->m_pSlot->m_hDepthTexture.Peek(), target->m_hDepthTexture.Peek());
  // The same size again changes nothing.
  const void* depth = target->m_hDepthTexture.Peek();
  // If the textures were rebuilt here, the depth pointer would differ from the one noted just
  // before.
  m_module.ReadSettings(&m_sSettings);
  EXPECT_EQ(target->m_hDepthTexture.Peek(), depth);
}

TEST_F(ShadowsAndEffects, ShadowsOffKeepTheLayersPooledAndDrawNoMaps) {
  zCViewRenderLayer* view = NewScene();
  view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT));
  view->Render(*m_set, m_view);
  ASSERT_EQ(FxCount(m_module, "target 2048"), 1);
  ASSERT_EQ(view->m_oPooledShadowLayers.GetCount(), 1u);

  g_oRenderSettings.m_bShadowsEnabled = 0;
  m_module.m_aCalls.Clear();
  zResetLightLists(view->m_oLights);
  zSRenderLight* light = view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT));
  // Without a slot the light takes no layer, so the one pooled in the first frame stays where it
  // is and the drawn frame binds no target of map size.
  EXPECT_EQ(light->m_pShadowSlot, nullptr);
  view->Render(*m_set, m_view);
  EXPECT_EQ(view->m_oPooledShadowLayers.GetCount(), 1u);
  EXPECT_EQ(FxCount(m_module, "target 2048"), 0);

  // The view's own switch and the light's do the same.
  g_oRenderSettings.m_bShadowsEnabled = 1;
  view->m_bShadowsOff = 1;
  EXPECT_EQ(view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT))->m_pShadowSlot, nullptr);
  // Each switch is tested on its own, so the view's is cleared again before the light's is tried.
  // Left set, it would hide whether m_bCastsShadow has an effect.
  view->m_bShadowsOff = 0;
  zSRenderLight quiet = CastingLight(zRENDER_LIGHT_SPOT);
  quiet.m_bCastsShadow = 0;
  EXPECT_EQ(view->AddGatheredLight(quiet)->m_pShadowSlot, nullptr);
}

namespace {

// A shadow layer that, while its view draws it, asks the view for a shadow of another light once.
class zCRequestingShadowLayer : public zCShadowRenderLayer {
 public:
  // The request is made after the base class has drawn, while the view is still walking its shadow
  // layers. Clearing m_pHost makes it happen once, so the next frame with this layer adds no
  // further light.
  void Render(zCRenderLayerSet& set, zCGfxView& view) override {
    zCShadowRenderLayer::Render(set, view);
    if (m_pHost) m_pHost->AddGatheredLight(m_oRequest);
    m_pHost = nullptr;
  }
  zCViewRenderLayer* m_pHost = nullptr;
  zSRenderLight m_oRequest;
};

struct zCCountedShadowLayer : zCShadowRenderLayer {
  explicit zCCountedShadowLayer(int* pDestroyed) : m_pDestroyed(pDestroyed) {}
  // Counts destructions through a pointer, so the integer has to outlive the layer.
  ~zCCountedShadowLayer() override { ++*m_pDestroyed; }
  int* m_pDestroyed;
};

}  // namespace

TEST_F(ShadowsAndEffects, ALayerAttachedWhileTheViewDrawsIsDrawnFromTheNextFrameOn) {
  zCViewRenderLayer* view = NewScene();
  auto* requester = ::new (zAlloc(sizeof(zCRequestingShadowLayer))) zCRequestingShadowLayer();
  requester->Init(1);
  requester->m_pHost = view;
  requester->m_oRequest = CastingLight(zRENDER_LIGHT_SPOT, 2);
  // The requester is pooled by hand with factor 1, so the next light of factor 1 picks it up
  // instead of making an ordinary layer. The check of the active list below confirms that this
  // happened.
  view->m_oPooledShadowLayers.PushFrontNode(requester);
  view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT, 1));
  ASSERT_EQ(view->m_oActiveShadowLayers.Begin(), requester);

  view->Render(*m_set, m_view);
  EXPECT_EQ(FxCount(m_module, "target 2048"), 1);
  EXPECT_EQ(FxCount(m_module, "target 4096"), 0) << "not drawn in the frame that attached it";
  ASSERT_EQ(view->m_oActiveShadowLayers.GetCount(), 1u);
  // The layer attached during the draw has moved to the active list and the waiting list is empty
  // again. The requester was drawn and went back to the pool.
  zIRenderLayer* attached = view->m_oActiveShadowLayers.Begin();
  EXPECT_EQ(zRenderTargetOf(attached->m_hRenderTarget)->m_uWidth, 4096u);
  EXPECT_EQ(view->m_oAttachedShadowLayers.GetCount(), 0u);
  EXPECT_EQ(view->m_oPooledShadowLayers.Begin(), requester);

  m_module.m_aCalls.Clear();
  // The order is that of a normal frame, update and then draw. The update must not pool the layer
  // that was attached last frame, because it has not been drawn yet.
  view->Update(m_view);
  EXPECT_EQ(view->m_oActiveShadowLayers.Begin(), attached) << "the update keeps it";
  view->Render(*m_set, m_view);
  EXPECT_EQ(FxCount(m_module, "target 4096"), 1);
  EXPECT_EQ(FxCount(m_module, "target 2048"), 0);
  EXPECT_EQ(view->m_oPooledShadowLayers.GetCount(), 2u);

  // A frame updated but never drawn frees its layers at the next update.
  view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT, 1));
  view->Update(m_view);
  // The first update keeps the layer, just as it did above. It takes the second one, with no draw
  // between, to send it back to the pool.
  view->Update(m_view);
  EXPECT_EQ(view->m_oActiveShadowLayers.GetCount(), 0u);
  EXPECT_EQ(view->m_oPooledShadowLayers.GetCount(), 2u);
}

TEST_F(ShadowsAndEffects, DestroyingAViewFreesItsActivePooledAndAttachedLayers) {
  zCViewRenderLayer* view = NewScene();
  int destroyed = 0;
  // One layer goes straight into each of the three lists, so the final count of 3 shows that none
  // is missed and none is destroyed twice. They come from zAlloc because the view frees them.
  for (zCRenderLayerList* list : {&view->m_oActiveShadowLayers, &view->m_oPooledShadowLayers, &view->m_oAttachedShadowLayers})
    list->PushFrontNode(::new (zAlloc(sizeof(zCCountedShadowLayer))) zCCountedShadowLayer(&destroyed));
  m_set.reset();
  EXPECT_EQ(destroyed, 3);
}

TEST_F(ShadowsAndEffects, EachLightKindGetsItsShadowView) {
  struct Case {
    const char* m_pszWhat;
    zUInt32 m_uKind;
    bool m_bOverride;
    zUInt32 m_uPasses;
    bool m_bOrthographic;
  } const kCases[] = {
      {"directional", zRENDER_LIGHT_DIRECTIONAL, false, 1, true},
      {"cascaded directional", zRENDER_LIGHT_CASCADED_DIRECTIONAL, false, 1, true},
      {"spot", zRENDER_LIGHT_SPOT, false, 1, false},
      {"spot, shadow only", zRENDER_LIGHT_SPOT_SHADOW_ONLY, false, 1, false},
      {"omni without its shadow frame", zRENDER_LIGHT_OMNI, false, 0, false},
      {"omni with its shadow frame", zRENDER_LIGHT_OMNI, true, 1, false},
  };
  zCViewRenderLayer* view = NewScene();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.m_pszWhat);
    zResetLightLists(view->m_oLights);
    zSRenderLight light = CastingLight(c.m_uKind);
    light.m_bShadowFrameOverride = c.m_bOverride ? 1 : 0;
    light.m_v3ShadowFrameDirection = zCVec3(0.0f, 0.0f, 1.0f);
    light.m_fShadowFrameAngle = 0.4f;
    zSRenderLight* record = view->AddGatheredLight(light);
    zCShadowRenderLayer* layer = LayerOf(*record, *view);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->m_apPasses.GetCount(), c.m_uPasses);
    // An omni light without a shadow frame still gets a layer and a slot, but no pass. There is no
    // projection to look at, so the rest is skipped, including the draw.
    if (!c.m_uPasses) continue;
    const zCMatrix4& projection = layer->m_apPasses[0]->m_mProjection;
    // These two elements decide how w comes about. With 0 and 1 it stays 1 for each point, which
    // is orthographic; with -1 and 0 it becomes the distance ahead of the light, which gives
    // perspective.
    EXPECT_EQ(projection.value[15], c.m_bOrthographic ? 1.0f : 0.0f);
    EXPECT_EQ(projection.value[11], c.m_bOrthographic ? 0.0f : -1.0f);
    view->Render(*m_set, m_view);
  }
}

TEST_F(ShadowsAndEffects, ASpotConeBelowTheMinimumIsWidenedAndAShortRangeReachesPastNear) {
  zCViewRenderLayer* view = NewScene();
  zSRenderLight light = CastingLight(zRENDER_LIGHT_SPOT);
  light.m_fAngleMax = 0.05f;
  light.m_fRangeMax = 0.1f;
  zCShadowRenderLayer* layer = LayerOf(*view->AddGatheredLight(light), *view);
  zCMatrix4 expected;
  // The half angle 0.05 is raised to 0.1, so the full angle is 0.2. The range 0.1 ends before the
  // near distance 0.5 set by NewScene, so the far distance becomes 0.6, just 0.1 beyond near.
  zCMatrix4::SetPerspective(expected, 0.2f, 1.0f, 0.5f, 0.6f);
  EXPECT_EQ(layer->m_apPasses[0]->m_mProjection, expected);
  EXPECT_FLOAT_EQ(layer->m_fFar, 0.6f);
}

namespace {

// A layer on its own with a light record: its set-ups read nothing but the record and the near
// distance. The slot is the test's.
struct zSLoneShadowLayer {
  // The layer points at the light and the slot stored in this same struct. A copied object would
  // have a layer that still refers to the first one's members, so it is built in place and not
  // copied.
  explicit zSLoneShadowLayer(const zSRenderLight& light, zFloat fNear = 0.1f) : m_oLight(light) {
    m_oLayer.m_pLight = &m_oLight;
    m_oLayer.m_fCameraNear = fNear;
    m_oLayer.m_pSlot = &m_oSlot;
    m_oLayer.SetUp();
  }
  // The slot is a plain member here, so the layer is made to let go of it before its own
  // destructor runs.
  ~zSLoneShadowLayer() { m_oLayer.m_pSlot = nullptr; }
  const zCShadowRenderPass& Pass() const { return *m_oLayer.m_apPasses[0]; }

  zSRenderLight m_oLight;
  zSShadowSlot m_oSlot;
  zCShadowRenderLayer m_oLayer;
};

// Stands at height 10 and looks straight down. The half angle of 0.05 lies below the smallest cone
// on purpose, and the shadow distances 1 and 101 differ from the range 10, so that a test can tell
// which of them a set-up used.
zSRenderLight DownwardLight(zUInt32 kind) {
  zSRenderLight light;
  light.m_uKind = kind;
  light.m_v3Position = zCVec3(0.0f, 10.0f, 0.0f);
  light.m_v3Direction = zCVec3(0.0f, -1.0f, 0.0f);
  light.m_fAngleMax = 0.05f;
  light.m_fRangeMax = 10.0f;
  light.m_fShadowExtent = 20.0f;
  light.m_fShadowNear = 1.0f;
  light.m_fShadowFar = 101.0f;
  return light;
}

// An opaque caster that no frustum leaves out.
zSRenderItem NeverCulledCaster(zCMaterial& opaque) {
  // Changes the caller's material and keeps a pointer to it in the item, so the material has to
  // outlive the item.
  opaque.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
  zSRenderItem item;
  item.m_pMaterial = &opaque;
  item.m_bCastsShadows = 1;
  item.m_bNoCull = 1;
  return item;
}

// Where a world point lands in the light's view.
zCVec3 InLightView(const zCShadowRenderPass& pass, const zCVec3& world) {
  zCVec3 out;
  zCMatrix4::TransformPoint(out, world, pass.m_mView);
  return out;
}

}  // namespace

TEST_F(ShadowsAndEffects, EachSetUpGivesItsProjectionDepthOffsetAndFar) {
  struct Element {
    int m_iIndex;
    zFloat m_fValue;
  };
  struct Case {
    const char* m_pszWhat;
    zUInt32 m_uKind;
    std::vector<Element> m_aProjection;
    zFloat m_fDepthOffset;
    zFloat m_fFar;
  } const kCases[] = {
      // The half angle 0.05 is raised to 0.1: cot(0.1) on both axes; near 0.1, far the range 10.
      {"spot", zRENDER_LIGHT_SPOT,
       {{0, 9.96664f}, {5, 9.96664f}, {10, -1.020202f}, {11, -1.0f}, {14, -0.2020202f}, {15, 0.0f}}, 4.0f, 10.0f},
      // Extent 20, shadow near 1 and far 101: depth 0 at 1 and 1 at 101 in front of the light.
      {"directional", zRENDER_LIGHT_DIRECTIONAL,
       {{0, 0.1f}, {5, 0.1f}, {10, -0.01f}, {11, 0.0f}, {14, -0.01f}, {15, 1.0f}}, 0.0f, 10.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.m_pszWhat);
    const zSLoneShadowLayer lone(DownwardLight(c.m_uKind));
    ASSERT_EQ(lone.m_oLayer.m_apPasses.GetCount(), 1u);
    const zCShadowRenderPass& pass = lone.Pass();
    // For the spot, element 10 is -(10 + 0.1) / (10 - 0.1) and element 14 is -2 * 10 * 0.1 / 9.9,
    // so depth runs from -1 at near to 1 at far. For the directional light the scale is 2 / 20 =
    // 0.1 and depth is 0.01 * distance - 0.01, which runs from 0 to 1.
    for (const Element& e : c.m_aProjection) EXPECT_NEAR(pass.m_mProjection.value[e.m_iIndex], e.m_fValue, 1e-5f) << e.m_iIndex;
    EXPECT_EQ(pass.m_afDepthOffset[0], c.m_fDepthOffset);
    EXPECT_EQ(pass.m_afDepthOffset[1], c.m_fDepthOffset);
    // The directional case expects the light's range of 10 here and not its shadow far of 101,
    // which goes into the projection alone.
    EXPECT_FLOAT_EQ(pass.m_fFar, c.m_fFar);
    EXPECT_FLOAT_EQ(lone.m_oLayer.m_fFar, c.m_fFar);
    // Both look down the light's axis: a point below the light lies ahead of it (-Z), on the axis.
    const zCVec3 below = InLightView(pass, zCVec3(0.0f, 4.0f, 0.0f));
    EXPECT_NEAR(below.m_fX, 0.0f, 1e-5f);
    EXPECT_NEAR(below.m_fY, 0.0f, 1e-5f);
    // The point is at height 4 and the light at 10, so it lies 6 ahead, along the negative Z axis
    // of the light's view.
    EXPECT_NEAR(below.m_fZ, -6.0f, 1e-5f);
  }
}

TEST_F(ShadowsAndEffects, ASpotWithoutDirectionLooksAlongZAndAShadowFrameStretchesTheFar) {
  zSRenderLight still = DownwardLight(zRENDER_LIGHT_SPOT);
  // A zero vector cannot be normalised to a direction. The set-up then looks along +Z, so a point
  // 2 further along Z lands 2 ahead of the light.
  still.m_v3Direction = zCVec3(0.0f, 0.0f, 0.0f);
  const zSLoneShadowLayer lone(still);
  const zCVec3 ahead = InLightView(lone.Pass(), zCVec3(0.0f, 10.0f, 2.0f));
  EXPECT_NEAR(ahead.m_fX, 0.0f, 1e-5f);
  EXPECT_NEAR(ahead.m_fY, 0.0f, 1e-5f);
  EXPECT_NEAR(ahead.m_fZ, -2.0f, 1e-5f);

  // The frame's eye 3 from the light; its half angle 0.05 is taken as it is, not raised.
  zSRenderLight framed = DownwardLight(zRENDER_LIGHT_OMNI);
  framed.m_bShadowFrameOverride = 1;
  framed.m_v3ShadowFramePosition = zCVec3(0.0f, 10.0f, 3.0f);
  framed.m_v3ShadowFrameDirection = zCVec3(0.0f, 0.0f, -1.0f);
  framed.m_fShadowFrameAngle = 0.05f;
  const zSLoneShadowLayer over(framed);
  ASSERT_EQ(over.m_oLayer.m_apPasses.GetCount(), 1u);
  // The frame's eye is 3 away from the light and the range is 10, so this is about 1.05 * 13 =
  // 13.65. Without the added distance, places that the light still reaches could lie beyond the
  // far plane as seen from the frame.
  const zFloat far = (std::tan(0.05f) + 1.0f) * (3.0f + 10.0f);
  EXPECT_NEAR(over.m_oLayer.m_fFar, far, 1e-4f);
  EXPECT_NEAR(over.Pass().m_fFar, far, 1e-4f);
  zCMatrix4 expected;
  zCMatrix4::SetPerspective(expected, 0.1f, 1.0f, 0.1f, far);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(over.Pass().m_mProjection.value[i], expected.value[i], 1e-4f) << i;
  const zCVec3 fromFrame = InLightView(over.Pass(), zCVec3(0.0f, 10.0f, 1.0f));
  // The eye is at Z 3 and looks towards -Z, so the point at Z 1 is 2 ahead. Seen from the light's
  // own position at Z 0 the depth would be different.
  EXPECT_NEAR(fromFrame.m_fZ, -2.0f, 1e-5f) << "placed at the frame's eye, looking its way";
}

TEST_F(ShadowsAndEffects, ALightTurningFromDirectionalToSpotKeepsItsOnePassWithNewMatrices) {
  zSLoneShadowLayer lone(DownwardLight(zRENDER_LIGHT_DIRECTIONAL));
  const zCShadowRenderPass* before = &lone.Pass();
  // Both matrices are copied here, because the second SetUp writes into the same pass and the same
  // slot.
  const zCMatrix4 orthographic = before->m_mProjection;
  const zCMatrix4 orthographicTexture = lone.m_oSlot.m_mShadowMatrix;
  lone.m_oLight.m_uKind = zRENDER_LIGHT_SPOT;
  lone.m_oLayer.SetUp();
  ASSERT_EQ(lone.m_oLayer.m_apPasses.GetCount(), 1u);
  // The pass object is reused and not replaced, so its projection, depth offset and slot matrix
  // all have to be written again. The values left by the directional set-up would be wrong for the
  // spot.
  EXPECT_EQ(&lone.Pass(), before);
  EXPECT_NE(lone.Pass().m_mProjection, orthographic);
  EXPECT_EQ(lone.Pass().m_mProjection.value[11], -1.0f);
  EXPECT_NE(lone.m_oSlot.m_mShadowMatrix, orthographicTexture);
  EXPECT_EQ(lone.Pass().m_afDepthOffset[0], 4.0f);
}

TEST_F(ShadowsAndEffects, APointOnTheSpotAxisMapsToTheMiddleOfTheMapAtADepthInside) {
  zSRenderLight spot = DownwardLight(zRENDER_LIGHT_SPOT);
  spot.m_fAngleMax = 0.5f;
  const zSLoneShadowLayer lone(spot);
  const zCMatrix4& m = lone.m_oSlot.m_mShadowMatrix;
  // Row vector (0, 5, 0, 1): 5 along the axis from the light at (0, 10, 0).
  zFloat out[4];
  // Multiplies the row vector by hand: 5 times the second row plus the fourth row. After dividing
  // by w, 0.5 is the middle of the map, so the slot's matrix already includes the step from the
  // range -1 to 1 to texture coordinates.
  for (int c = 0; c < 4; ++c) out[c] = 5.0f * m.value[4 + c] + m.value[12 + c];
  ASSERT_GT(out[3], 0.0f);
  EXPECT_NEAR(out[0] / out[3], 0.5f, 1e-5f);
  EXPECT_NEAR(out[1] / out[3], 0.5f, 1e-5f);
  EXPECT_GT(out[2] / out[3], 0.0f);
  EXPECT_LT(out[2] / out[3], 1.0f);
}

namespace {

bool g_bLetCasterIn = false;
int g_iFilterCalls = 0;
bool CountingFilter(void*, const zSRenderItem&, const zSRenderLight& light) {
  ++g_iFilterCalls;
  // Also asks for a spot light, so letting the caster in proves that the layer passed its own
  // light to the filter.
  return g_bLetCasterIn && light.m_uKind == zRENDER_LIGHT_SPOT;
}

}  // namespace

TEST_F(ShadowsAndEffects, ACasterTheFilterRefusesIsNeitherDrawnNorGivenTheSlot) {
  zSLoneShadowLayer lone(DownwardLight(zRENDER_LIGHT_SPOT));
  lone.m_oLayer.m_pfnFilter = &CountingFilter;
  zCMaterial opaque;
  const zSRenderItem item = NeverCulledCaster(opaque);
  g_iFilterCalls = 0;
  for (const bool letIn : {false, true}) {
    SCOPED_TRACE(letIn ? "let in" : "refused");
    g_bLetCasterIn = letIn;
    // A new copy is offered each time because an accepted caster has the slot written into it. The
    // refusing round runs first, while the pass is still empty, so its entry count must be 0.
    zSRenderItem offered = item;
    EXPECT_EQ(lone.m_oLayer.CollectCaster(offered, nullptr), letIn);
    EXPECT_EQ(static_cast<const zCBucketRenderPass&>(lone.Pass()).GetEntryCount(), letIn ? 1u : 0u);
    EXPECT_EQ(offered.m_apShadowMaps[0], letIn ? &lone.m_oSlot : nullptr);
  }
  // Two offers give two calls, so the filter is asked once for each caster even when it refuses.
  EXPECT_EQ(g_iFilterCalls, 2);
}

TEST_F(ShadowsAndEffects, CastersKeepAtMostFourSlotsAndBlendedOnesCastNothing) {
  zCViewRenderLayer* view = NewScene();
  view->AddOpaquePass();
  view->m_oFrustum = zCFrustum();
  // Culling is switched off so that the caster's place relative to the camera or the lights cannot
  // change the counts below.
  g_oRenderSettings.m_bCullingEnabled = 0;
  std::vector<zSRenderLight*> lights;
  for (int i = 0; i < 5; ++i) lights.push_back(view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT)));
  zCMaterial opaque, blended;
  opaque.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
  blended.m_eAlphaMode = zMATERIAL_ALPHA_BLEND;
  zSRenderItem item;
  item.m_pMaterial = &opaque;
  item.m_bCastsShadows = 1;
  view->SubmitObject(item, nullptr);
  for (zSRenderLight* light : lights)
    EXPECT_EQ(static_cast<zCBucketRenderPass*>(LayerOf(*light, *view)->m_apPasses[0])->GetEntryCount(), 1u)
        << "every map draws the caster";
  const auto* opaquePass = static_cast<const zCBucketRenderPass*>(view->m_apPasses[0]);
  const zSRenderItem& kept = opaquePass->m_apBuckets[0]->m_apEntries[0]->m_oItem;
  // With five lights the slots kept are those of lights 4, 3, 2 and 1. Light 0 finds no room in
  // the item, yet the loop above shows that its map draws the caster all the same.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(kept.m_apShadowMaps[i], lights[4 - i]->m_pShadowSlot) << "newest layer first";

  zSRenderItem glass = item;
  glass.m_pMaterial = &blended;
  EXPECT_FALSE(LayerOf(*lights[0], *view)->SubmitObject(glass, nullptr));
  zSRenderItem shy = item;
  shy.m_bCastsShadows = 0;
  EXPECT_FALSE(LayerOf(*lights[0], *view)->SubmitObject(shy, nullptr));
}

TEST_F(ShadowsAndEffects, AMapDrawsDepthOnlyWithTheCasterMaterialAndGlobalShadowsComeBack) {
  zCViewRenderLayer* view = NewScene();
  zSRenderLight* light = view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT));
  zCShadowRenderLayer* layer = LayerOf(*light, *view);
  zCMaterial opaque;
  const zSRenderItem item = NeverCulledCaster(opaque);
  view->SubmitObject(item, nullptr);
  // The shadow layer is drawn directly and not through its view, so the log contains the steps of
  // this one map. The last of them binds the window again, or later drawing would still go into
  // the map.
  layer->Render(*m_set, m_view);
  const std::vector<std::string> expected = {"target 2048", "clear depth", "draw", "target window"};
  EXPECT_EQ(FxLog(m_module), expected);
  EXPECT_EQ(m_module.Last(zRENDER_CALL_BEGIN_MATERIAL)->m_pObject, zMaterialOf(layer->m_hMaterial));
  // The casters' programs place them through the light's view, not the camera's.
  zCMatrix4 lightViewProjection;
  // View comes before projection because points are row vectors here, multiplied from the left.
  zCMatrix4::MultiplyFull(layer->m_apPasses[0]->m_mView, layer->m_apPasses[0]->m_mProjection, lightViewProjection);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m_module.Last(zRENDER_CALL_DRAW_ITEM)->m_mMatrix.value[i], lightViewProjection.value[i]) << i;
  EXPECT_EQ(zMaterialOf(layer->m_hMaterial)->m_eFaceCulling, 2u) << "back faces while the setting byte is clear";
  // Whatever the draw does to the global switch, it has to be 1 again afterwards; left at 0,
  // lights gathered later would get no slot.
  EXPECT_EQ(g_oRenderSettings.m_bShadowsEnabled, 1);
  g_oRenderSettings.m_bShadowFrontFaceCulling = 1;
  // The culling mode is chosen at each draw from the current setting, so a change reaches a layer
  // that already exists.
  layer->Render(*m_set, m_view);
  EXPECT_EQ(zMaterialOf(layer->m_hMaterial)->m_eFaceCulling, 1u);
}

// The data root without the caster shader.
class ShadowsWithoutCasterShader : public ShadowsAndEffects {
 protected:
  // The flag is cleared in the constructor because the base class's SetUp reads it when it writes
  // the shader files, and SetUp runs after construction.
  ShadowsWithoutCasterShader() { m_bWithCasterShader = false; }
};

TEST_F(ShadowsWithoutCasterShader, TheReportNamesItAndTheFrameGoesOnWithoutMaps) {
  zCViewRenderLayer* view = NewScene();
  view->AddOpaquePass();
  zSRenderLight* light = view->AddGatheredLight(CastingLight(zRENDER_LIGHT_SPOT));
  // The report comes when the layer is made for the light, before anything is drawn. The light
  // still has a layer, but one without a material, and drawing skips such a layer.
  ASSERT_EQ(m_vReports.size(), 1u);
  EXPECT_NE(m_vReports[0].find("shadow"), std::string::npos) << m_vReports[0];
  EXPECT_TRUE(LayerOf(*light, *view)->m_hMaterial.IsEmpty());
  view->Render(*m_set, m_view);
  EXPECT_EQ(FxCount(m_module, "target 2048"), 0);
  EXPECT_EQ(FxCount(m_module, "view scene"), 1) << "the view still draws";
}

// ---------------------------------------------------------------------------------------------------
// Post effects

TEST_F(ShadowsAndEffects, TheBloomChainBuildsItsSevenLayersAtAQuarterOfTheView) {
  zCViewRenderLayer* scene = NewScene();
  // The scene was the output until now. The chain takes that role away and gives the scene a
  // target with colour and depth, so that the effects can read what it drew.
  zBuildBloomChain(*m_set, m_view);
  EXPECT_EQ(scene->m_bOutput, 0);
  const zCRenderTarget* sceneTarget = zRenderTargetOf(scene->m_hRenderTarget);
  ASSERT_NE(sceneTarget, nullptr);
  EXPECT_FALSE(sceneTarget->m_hColorTexture.IsEmpty());
  EXPECT_FALSE(sceneTarget->m_hDepthTexture.IsEmpty());
  std::string order;
  for (zIRenderLayer* p = m_set->m_oRenderOrder.Begin(); !zCRenderLayerList::AtEnd(p); p = p->m_pNext)
    order += std::string(order.empty() ? "" : " ") + p->m_sName.GetText();
  EXPECT_EQ(order, "scene DownFilterFx BrightPassFx HorizontalBlurFx1 VerticalBlurFx1 HorizontalBlurFx2 VerticalBlurFx2 CombineFx");
  for (const char* name : {"DownFilterFx", "BrightPassFx", "HorizontalBlurFx1", "VerticalBlurFx1", "HorizontalBlurFx2",
                           "VerticalBlurFx2"}) {
    SCOPED_TRACE(name);
    const zIRenderLayer* layer = zFindRenderLayer(*m_set, zCStringView::FromSz(name));
    const zCRenderTarget* target = zRenderTargetOf(layer->m_hRenderTarget);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_uWidth, 320u);
    EXPECT_EQ(target->m_uHeight, 180u);
    EXPECT_TRUE(target->m_hDepthTexture.IsEmpty());
    // The scale 0.25 turns 1280 by 720 into 320 by 180. Effect targets hold colour only, unlike
    // the scene's.
    EXPECT_EQ(layer->m_fTargetScale, 0.25f);
  }
  auto* combine = static_cast<zCPostFxRenderLayer*>(zFindRenderLayer(*m_set, "CombineFx"_zl));
  EXPECT_EQ(combine->m_bOutput, 1);
  // The last layer has no target of its own, so its output goes to the window.
  EXPECT_TRUE(combine->m_hRenderTarget.IsEmpty());
  ASSERT_EQ(combine->m_apInputs.GetCount(), 2u);
  EXPECT_EQ(combine->m_apInputs[0], scene);
  ASSERT_EQ(combine->m_av4PixelParams.GetCount(), 1u);
  EXPECT_EQ(combine->m_av4PixelParams[0], zCVec4(1.0f, 1.0f, 1.0f, 0.0f));
}

TEST(zPostFxParams, TheBlurOffsetsUseTheViewAspectOnlyWhereItWidens) {
  zCTArray<zCVec4> horizontal, vertical, tall;
  zComputeBlurParams(true, 1.0f, 1.0f, 320, 180, 1280, 720, horizontal);
  zComputeBlurParams(false, 1.0f, 1.0f, 320, 180, 1280, 720, vertical);
  zComputeBlurParams(true, 1.0f, 1.0f, 180, 320, 720, 1280, tall);
  ASSERT_EQ(horizontal.GetCount(), 9u);
  // Tap 4 is the centre, so tap 5 is one step away. The step is 1280 / 720 = 1.7778 texels across
  // and 720 / 1280 = 0.5625 texels down. The tall view would give 0.5625 across as well, but its
  // step stays at 1.
  EXPECT_NEAR(horizontal[5].m_fX * 320.0f, 1.7778f, 1e-4f);
  EXPECT_NEAR(horizontal[0].m_fX * 320.0f, -4.0f * 1.7778f, 1e-3f);
  EXPECT_NEAR(vertical[5].m_fX * 180.0f, 0.5625f, 1e-4f);
  EXPECT_NEAR(tall[5].m_fX * 180.0f, 1.0f, 1e-6f) << "a tall view is not narrowed";
  EXPECT_EQ(horizontal[4].m_fX, 0.0f);
}

TEST(zPostFxParams, TheNineWeightsAddUpToTheStrength) {
  for (const zFloat strength : {1.0f, 2.5f})
    for (const zFloat width : {1.0f, 3.0f}) {
      zCTArray<zCVec4> taps;
      zComputeBlurParams(true, strength, width, 320, 180, 1280, 720, taps);
      // The nine weights sit in the Y component. They are scaled so that their sum is the strength
      // whatever the width, because otherwise a wider blur would also change the brightness.
      zFloat sum = 0.0f;
      for (const zCVec4& tap : taps) sum += tap.m_fY;
      EXPECT_NEAR(sum, strength, 1e-6f) << "width " << width;
      EXPECT_GT(taps[4].m_fY, taps[3].m_fY);
      EXPECT_EQ(taps[3].m_fY, taps[5].m_fY);
    }
  // At the mean the density is 1 / (0.8 * sqrt(2 * pi)), which is 0.3989423 / 0.8.
  EXPECT_NEAR(zGaussian(0.0f, 0.0f, 0.8f), 0.4986779f, 1e-6f);
}

TEST(zPostFxParams, TheGaussianIsTheNormalDensityAndWithoutDeviationAllAtTheMean) {
  EXPECT_NEAR(zGaussian(1.0f, 0.0f, 1.0f), 0.24197072f, 1e-7f);
  EXPECT_NEAR(zGaussian(3.0f, 1.0f, 2.0f), 0.12098536f, 1e-7f) << "one deviation from the mean, halved by the width";
  // A deviation of 0 divided 0 by 0 at the mean: NaN weights, which the normalising spreads over
  // every tap. Now only the centre tap keeps a weight.
  const struct {
    zFloat x, mean, weight;
  } cases[] = {{0.0f, 0.0f, 1.0f}, {2.5f, 2.5f, 1.0f}, {0.25f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}, {1e-30f, 0.0f, 0.0f}};
  // The comparison with the mean is exact: even 1e-30 away from it the weight is 0, so just the
  // one matching tap keeps its weight.
  for (const auto& c : cases) EXPECT_EQ(zGaussian(c.x, c.mean, 0.0f), c.weight) << c.x << " about " << c.mean;
}

TEST(zPostFxParams, TheDownFilterWalksA4By4BoxWithIOutside) {
  zCTArray<zCVec4> taps;
  zComputeDownFilterParams(320, 180, taps);
  ASSERT_EQ(taps.GetCount(), 16u);
  // The target of 320 by 180 is a quarter of 1280 by 720, so the offsets are in texels of the
  // larger image: -1.5, -0.5, 0.5 and 1.5. Y changes fastest, so tap 1 moves in Y and tap 4 is the
  // first to move in X.
  EXPECT_EQ(taps[0], zCVec4(-1.5f / 1280.0f, -1.5f / 720.0f, 0.0f, 0.0f));
  EXPECT_EQ(taps[1], zCVec4(-1.5f / 1280.0f, -0.5f / 720.0f, 0.0f, 0.0f));
  EXPECT_EQ(taps[4], zCVec4(-0.5f / 1280.0f, -1.5f / 720.0f, 0.0f, 0.0f));
  EXPECT_EQ(taps[15], zCVec4(1.5f / 1280.0f, 1.5f / 720.0f, 0.0f, 0.0f));
}

TEST_F(ShadowsAndEffects, APostLayerWithoutInputsDrawsItsQuadWithTheScreenSizeOnly) {
  auto* layer = ::new (zAlloc(sizeof(zCPostFxRenderLayer))) zCPostFxRenderLayer();
  // Called for its side effect: it makes the layer set that the next line adds to.
  NewScene("unused");
  m_set->AddLayer(layer);
  zCPostFxRenderLayer::SetMaterial(*layer, "CombineFx"_zl);
  layer->Render(*m_set, m_view);
  EXPECT_EQ(FxCount(m_module, "quad"), 1);
  EXPECT_EQ(FxCount(m_module, "params ScreenSize"), 1);
  ASSERT_NE(layer->m_pScreenSize, nullptr);
  EXPECT_EQ(layer->m_pScreenSize->m_tValue, zCVec2(1.0f / 1280.0f, 1.0f / 720.0f));
}

TEST_F(ShadowsAndEffects, DepthTexturesAreBoundOnlyWithBindDepth) {
  zCViewRenderLayer* scene = NewScene();
  // Gives the scene its target ahead of time, since the effect layer takes its input textures from
  // there.
  zSetupLayerTarget(*scene, m_view);
  auto* layer = ::new (zAlloc(sizeof(zCPostFxRenderLayer))) zCPostFxRenderLayer();
  m_set->AddLayer(layer);
  zCPostFxRenderLayer::SetMaterial(*layer, "BrightPassFx"_zl);
  layer->AddInput(scene);
  layer->Render(*m_set, m_view);
  EXPECT_EQ(FxCount(m_module, "params FxTexture0 ScreenSize"), 1);
  for (const zIShaderParam* p : layer->m_oParams.m_apParams) EXPECT_EQ(FxNameOf(p).find("FxTextureDepth"), std::string::npos);
  layer->m_bBindDepth = 1;
  layer->Render(*m_set, m_view);
  // FxCount compares prefixes, so the shorter line counted above may be followed by more names.
  // The full line ends in FxTextureDepth0 and is found once after two draws, so the depth texture
  // was added by the second draw, behind the names already there.
  EXPECT_EQ(FxCount(m_module, "params FxTexture0 ScreenSize zBackBuffer zGlowBuffer zZBuffer zPixelSize FxTextureDepth0"), 1);
  EXPECT_EQ(layer->m_apDepthInputs[0]->m_tValue.Peek(), zRenderTargetOf(scene->m_hRenderTarget)->m_hDepthTexture.Peek());
}

TEST_F(ShadowsAndEffects, EffectsOfTheShaderGraphFindTheFrameGlowDepthAndPixelSizeByTheirNames) {
  zCViewRenderLayer* scene = NewScene();
  zSetupLayerTarget(*scene, m_view);
  zCViewRenderLayer* glow = NewScene("glow");
  zSetupLayerTarget(*glow, m_view);
  zCRenderTarget* glowTarget = zRenderTargetOf(glow->m_hRenderTarget);
  // The glow target gets a size of its own, so a pixel size taken from the second input would not
  // match the check below, which expects the first input's.
  glowTarget->m_uWidth = 320;
  glowTarget->m_uHeight = 200;
  const zCRenderTarget* sceneTarget = zRenderTargetOf(scene->m_hRenderTarget);
  for (int inputs = 1; inputs <= 2; ++inputs) {
    auto* layer = ::new (zAlloc(sizeof(zCPostFxRenderLayer))) zCPostFxRenderLayer();
    m_set->AddLayer(layer);
    zCPostFxRenderLayer::SetMaterial(*layer, "BrightPassFx"_zl);
    layer->AddInput(scene);
    if (inputs == 2) layer->AddInput(glow);
    layer->Render(*m_set, m_view);
    ASSERT_NE(layer->m_pBackBuffer, nullptr);
    EXPECT_EQ(layer->m_pBackBuffer->m_tValue.Peek(), sceneTarget->m_hColorTexture.Peek());
    // Without a second input the glow is the frame itself.
    const zCRenderTarget* glowSource = inputs == 2 ? glowTarget : sceneTarget;
    EXPECT_EQ(layer->m_pGlowBuffer->m_tValue.Peek(), glowSource->m_hColorTexture.Peek()) << inputs;
    // The depth parameter exists exactly when the first input has a depth texture, so its pointer
    // is tested before it is used.
    ASSERT_EQ(layer->m_pZBuffer != nullptr, sceneTarget->m_hDepthTexture.Peek() != nullptr);
    if (layer->m_pZBuffer) {
      EXPECT_EQ(layer->m_pZBuffer->m_tValue.Peek(), sceneTarget->m_hDepthTexture.Peek());
    }
    EXPECT_EQ(layer->m_pPixelSize->m_tValue, zCVec2(1.0f / zFloat(sceneTarget->m_uWidth), 1.0f / zFloat(sceneTarget->m_uHeight)));
  }
  // Without inputs the pixel is the view's.
  auto* bare = ::new (zAlloc(sizeof(zCPostFxRenderLayer))) zCPostFxRenderLayer();
  m_set->AddLayer(bare);
  zCPostFxRenderLayer::SetMaterial(*bare, "BrightPassFx"_zl);
  bare->Render(*m_set, m_view);
  EXPECT_EQ(bare->m_pBackBuffer, nullptr);
  EXPECT_EQ(bare->m_pPixelSize->m_tValue, zCVec2(1.0f / 1280.0f, 1.0f / 720.0f));
}

TEST_F(ShadowsAndEffects, AnInputWithoutTargetIsReportedAndOnlyItsReaderIsLeftOut) {
  NewScene();
  zBuildBloomChain(*m_set, m_view);
  zFindRenderLayer(*m_set, "BrightPassFx"_zl)->m_hRenderTarget.Release();
  zRenderTopLayers(*m_set, m_view);
  // The chain has seven effect layers. Without the bright pass's target, the first horizontal blur
  // has nothing to read and is left out, which leaves 6 quads. The layers after it still draw, so
  // only 3 of the 4 blurs show up in the count of PixelParams below.
  EXPECT_EQ(FxCount(m_module, "quad"), 6);
  ASSERT_EQ(m_vReports.size(), 1u);
  EXPECT_NE(m_vReports[0].find("BrightPassFx"), std::string::npos) << m_vReports[0];
  // The down filter's parameters reach the vertex set, the blurs' the pixel set.
  EXPECT_EQ(FxCount(m_module, "params VertexParams"), 1);
  EXPECT_EQ(FxCount(m_module, "params FxTexture0 PixelParams ScreenSize"), 3);
}

TEST(zPostFxLayer, ANinthInputIsRefused) {
  zCPostFxRenderLayer layer;
  zCDependantRenderLayer inputs[9];
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(layer.AddInput(&inputs[i]));
  // Eight inputs is the limit. The ninth is refused with false, and the eight already taken stay
  // as they are.
  EXPECT_FALSE(layer.AddInput(&inputs[8]));
  EXPECT_EQ(layer.m_apInputs.GetCount(), 8u);
}

// ---------------------------------------------------------------------------------------------------
// Material overrides

TEST_F(ShadowsAndEffects, AnOverrideAppliesItsPixelThenItsVertexValuesAndADefaultOneNothing) {
  zCMaterialOverride plain;
  zApplyMaterialOverride(m_module, nullptr, &plain);
  zApplyMaterialOverride(m_module, nullptr, nullptr);
  EXPECT_TRUE(FxLog(m_module).empty());
  zCMaterialOverride tinted;
  // The vertex value is added first and still shows up last in the log, so the order comes from
  // zApplyMaterialOverride and not from the order in which a caller filled the two sets.
  tinted.m_oVxParams.AddFloatParam(zMakeShaderParamName("Bend"_zl));
  tinted.m_oPxParams.AddVec4Param(zMakeShaderParamName("MainColor"_zl));
  zApplyMaterialOverride(m_module, nullptr, &tinted);
  const std::vector<std::string> expected = {"params MainColor", "params Bend"};
  EXPECT_EQ(FxLog(m_module), expected);
}

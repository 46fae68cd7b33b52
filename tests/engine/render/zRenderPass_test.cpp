/*
 * Checks how objects travel through view layers into render passes and come out as calls on the
 * render module. A scene or a test submits items to a layer, which culls them and picks a pass by
 * forced name or alpha mode. The pass files them in buckets by material until it is rendered,
 * after which it is empty again. The null render module records the calls it receives, and helpers
 * turn that record into short texts to compare. Light selection, draw contexts and layer targets
 * are checked as well.
 */
#include "engine/render/zRenderPass.h"

#include "common/math/zRecordingDrawer.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "engine/render/zNullRenderModule.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The render target and view types are announced besides the texture and material, because layer
// targets are created as resources here.
void BuildPassRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),    Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),
  };
  zBuildTestRegistry(kRows);
}

// The layer-facing calls of the render module in order; "bounds" where the scene's bounds view was
// drawn.
std::vector<std::string> PassLog(const zCNullRenderModule& module, zUInt32 boundsAt = ~0u) {
  // The boundsAt argument is a number of calls already recorded, which is also the index of the
  // call that follows. The default of ~0u matches no index, so "bounds" is then left out.
  std::vector<std::string> log;
  // Runs one step past the last call, so a bounds view drawn after all calls is still logged
  // before the loop breaks.
  for (zUInt32 i = 0; i <= module.m_aCalls.GetCount(); ++i) {
    if (i == boundsAt) log.push_back("bounds");
    if (i == module.m_aCalls.GetCount()) break;
    const zSRenderCall& c = module.m_aCalls[i];
    switch (c.m_eCall) {
      case zRENDER_CALL_BEGIN_FRAME: log.push_back("frame"); break;
      case zRENDER_CALL_END_FRAME: log.push_back("end frame"); break;
      case zRENDER_CALL_BEGIN_VIEW:
        // A begin-view call carries the layer as an untyped pointer, read here as zIRenderLayer to
        // get its name.
        log.push_back("view " + std::string(static_cast<const zIRenderLayer*>(c.m_pObject)->m_sName.GetText()));
        break;
      case zRENDER_CALL_CLEAR:
        // Bit 0 stands for colour and bit 1 for depth: 3 gives "clear colour depth", 2 gives
        // "clear depth", and 0 leaves a bare "clear".
        log.push_back(std::string("clear") + ((c.m_uValue & 1) ? " colour" : "") + ((c.m_uValue & 2) ? " depth" : ""));
        break;
      case zRENDER_CALL_APPLY_RENDER_STATES: log.push_back("state blend " + std::to_string(c.m_uValue)); break;
      // An item is known by the x at which its box starts. std::to_string writes six decimals,
      // hence "draw 1.000000".
      case zRENDER_CALL_DRAW_ITEM: log.push_back("draw " + std::to_string(c.m_oBox.m_v3Min.m_fX)); break;
      case zRENDER_CALL_BIND_DEFAULT_FRAMEBUFFER: log.push_back("window"); break;
      // Calls about single objects and materials are passed over, so the tests at layer level do
      // not depend on them.
      default: break;
    }
  }
  return log;
}

// Searching backwards from position 0 can match only at the start of the text, so this keeps the
// entries that begin with "draw".
std::vector<std::string> Draws(const zCNullRenderModule& module) {
  std::vector<std::string> out;
  for (const std::string& s : PassLog(module))
    if (s.rfind("draw", 0) == 0) out.push_back(s);
  return out;
}

// The render variant and its flag each object draw is begun with.
std::vector<int> Variants(const zCNullRenderModule& module) {
  std::vector<int> variants;
  // Variant and flag are packed into one number: variant 1 with its flag set gives 1 * 10 + 1 =
  // 11.
  for (const zSRenderCall* c : module.Calls(zRENDER_CALL_BEGIN_OBJECT)) variants.push_back(int(c->m_uValue) * 10 + c->m_bFlag);
  return variants;
}

// A cube of half-size 10 around the origin, normals pointing out.
zCFrustum CubeFrustum() {
  // Axis i fills planes 2i and 2i + 1 with opposite normals, so the y axis takes planes 2 and 3. A
  // box starting at x = 50 lies outside, while the small x values used in the tests lie inside.
  zCFrustum f;
  const zCVec3 axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  for (int i = 0; i < 3; ++i) {
    f.m_aPlanes[2 * i] = zCPlane(axes[i], 10.0f);
    f.m_aPlanes[2 * i + 1] = zCPlane(-axes[i], 10.0f);
  }
  return f;
}

// A record whose box starts at x (the logging module prints it) with the material.
zSRenderItem ItemAt(zFloat x, zCMaterial* material) {
  // The item borrows the material, which has to live until the pass has drawn or dropped the
  // entry.
  zSRenderItem item;
  item.m_pMaterial = material;
  item.m_oBox = zCBox3(x, 0.0f, 0.0f, x + 1.0f, 1.0f, 1.0f);
  return item;
}

// The tests rely on the order of the passes: index 0 is opaque, 1 transparent and 2 additive. The
// frustum is set by hand so that items can be submitted without a scene.
zCViewRenderLayer* NewViewLayer(zCRenderLayerSet& set, const char* name) {
  // Allocated with zAlloc because the set that takes the layer will destroy it.
  void* p = zAlloc(sizeof(zCViewRenderLayer));
  auto* layer = ::new (p) zCViewRenderLayer();
  layer->m_sName = zCString::FromSz(name);
  layer->AddOpaquePass();
  layer->AddTransparentPass();
  layer->AddAdditivePass();
  layer->m_oFrustum = CubeFrustum();
  set.AddLayer(layer);
  return layer;
}

// A layer that adds another to its set's pending layers during its first update.
class SpawningLayer : public zIRenderLayer {
 public:
  // The log is shared by reference between this layer and the one it makes, so it shows how their
  // updates and renders interleave.
  explicit SpawningLayer(std::vector<std::string>& log, const char* name, bool spawn)
      : zIRenderLayer(zCStringView::FromSz(name)), m_rLog(log), m_bSpawn(spawn) {}
  void Update(zCGfxView& view) override {
    m_rLog.push_back("update " + std::string(m_sName.GetText()));
    if (m_bSpawn) {
      // Cleared before the new layer is made, and the new layer is given false, so exactly one
      // layer is spawned.
      m_bSpawn = false;
      void* p = zAlloc(sizeof(SpawningLayer));
      // The new layer goes into the pending list and not straight into the layer array; the set
      // takes it over during the same update.
      m_pLayerSet->m_apPendingLayers.Append(::new (p) SpawningLayer(m_rLog, "late", false));
    }
  }
  void Render(zCRenderLayerSet&, zCGfxView&) override { m_rLog.push_back("render " + std::string(m_sName.GetText())); }
  // Refers to a vector of the test, which must outlive the layer.
  std::vector<std::string>& m_rLog;
  bool m_bSpawn;
};

// The game's glow layer, as the game builds it: one material pass, render variant 1 with its flag,
// the depth of the layers before it kept.
class GlowLayer : public zCViewRenderLayer {
 public:
  // The pass is added by name, so it is in the pass list but not in the automatic one. Nothing
  // reaches it unless SubmitObject below files items itself.
  GlowLayer() {
    m_sName = "glow"_zl;
    m_fTargetScale = 1.0f;
    m_iRenderVariant = 1;
    m_bRenderVariantFlag = 1;
    m_bKeepDepth = 1;
    m_pPass = AddNamedPass("Material"_zl);
  }
  // Replaces the choice of pass altogether: culling is the one test left, and neither the alpha
  // mode nor a forced pass name is looked at.
  bool SubmitObject(const zSRenderItem& item, zSRenderRegistration* pRegistration) override {
    if (IsCulled(item)) return false;
    m_pPass->AddItem(item, pRegistration);
    return true;
  }
  zCBucketRenderPass* m_pPass;
};

// What a view layer's scene is asked, recorded.
class RecordingScene : public zIRenderScene {
 public:
  // Besides noting the size, this gives the layer its frustum, without which the items submitted
  // later could not be culled as the tests expect.
  void SetUpView(zCViewRenderLayer& layer, zUInt32 uWidth, zUInt32 uHeight) override {
    m_uWidth = uWidth;
    m_uHeight = uHeight;
    layer.m_oFrustum = CubeFrustum();
  }
  void GatherLights(zCViewRenderLayer& layer) override { ++m_iGathers; }
  // Submits the same items on each call and without a registration, as the entries last for one
  // drawing only.
  void SubmitObjects(zCViewRenderLayer& layer) override {
    for (const zSRenderItem& item : m_vItems) layer.SubmitObject(item, nullptr);
  }
  zUInt32 m_uWidth = 0, m_uHeight = 0;
  int m_iGathers = 0;
  std::vector<zSRenderItem> m_vItems;
};

// The fixture's module is built before SetUp runs and is therefore current when a test starts. A
// test that constructs its own module makes that one current, and must then read the calls from
// there.
class RenderPasses : public ::testing::Test {
 protected:
  // The three materials cover the three standard passes, one alpha mode for each.
  void SetUp() override {
    BuildPassRegistry();
    m_view.m_uWidth = 640;
    m_view.m_uHeight = 360;
    m_opaque.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
    m_blend.m_eAlphaMode = zMATERIAL_ALPHA_BLEND;
    m_additive.m_eAlphaMode = zMATERIAL_ALPHA_ADDITIVE;
  }
  // The render settings are global, so a test that switches culling off or bounds on must not pass
  // that on to the next.
  void TearDown() override {
    zResetRenderSettings();
    zTestResetResources();
  }

  // Declared first, so it is built before the view and the materials and destroyed after them.
  zCNullRenderModule m_module;
  zCGfxView m_view;
  zCMaterial m_opaque, m_blend, m_additive;
};

}  // namespace

// Updating follows the layer array, which the pending layers join, while drawing follows the
// sorted list, which only a sort rebuilds.
TEST_F(RenderPasses, ALayerAddedDuringAnUpdateIsUpdatedAtOnceAndDrawnFromTheNextSort) {
  std::vector<std::string> log;
  zCRenderLayerSet set;
  void* p = zAlloc(sizeof(SpawningLayer));
  set.AddLayer(::new (p) SpawningLayer(log, "first", true));
  set.SortLayers();
  ASSERT_EQ(zFindRenderLayer(set, "scene"_zl), nullptr) << "a set without a scene layer renders all the same";

  zRenderViewLayers(set, m_view);
  // The spawned layer is updated in the same round, but it is absent from the render order made
  // before, so "render late" is missing.
  EXPECT_EQ(log, (std::vector<std::string>{"update first", "update late", "render first"}));
  ASSERT_EQ(set.m_apLayers.GetCount(), 2u);
  EXPECT_EQ(std::string(set.m_apLayers[0]->m_sName.GetText()), "late") << "it joins at the front";
  EXPECT_TRUE(set.m_apPendingLayers.IsEmpty());

  log.clear();
  set.SortLayers();
  zRenderViewLayers(set, m_view);
  // The new layer stands at the front of the array and so is updated first. Neither layer is a
  // root, and the one further back in the array is drawn first, so the drawing runs the other way
  // round.
  EXPECT_EQ(log, (std::vector<std::string>{"update late", "update first", "render first", "render late"}));
}

// The objects are submitted in the reverse of the pass order, so the expected log can come only
// from the order of the passes.
TEST_F(RenderPasses, TheStandardPassesTakeObjectsByAlphaModeAndDrawInPassOrder) {
  zCRenderLayerSet set;
  zCViewRenderLayer* layer = NewViewLayer(set, "scene");
  set.SortLayers();
  EXPECT_TRUE(layer->SubmitObject(ItemAt(3.0f, &m_additive), nullptr));
  EXPECT_TRUE(layer->SubmitObject(ItemAt(2.0f, &m_blend), nullptr));
  EXPECT_TRUE(layer->SubmitObject(ItemAt(1.0f, &m_opaque), nullptr));
  zRenderTopLayers(set, m_view);
  EXPECT_EQ(PassLog(m_module),
            (std::vector<std::string>{"view scene", "clear colour depth", "state blend 0", "draw 1.000000", "state blend 1",
                                      "draw 2.000000", "state blend 2", "draw 3.000000", "window"}));
  m_module.m_aCalls.Clear();
  // The second drawing submits nothing, so any object drawn here would be left over from the
  // first.
  zRenderTopLayers(set, m_view);
  EXPECT_TRUE(Draws(m_module).empty()) << "a pass keeps its entries for one drawing only";
}

// The object's own flag and the global setting are each tried alone against the same box.
TEST_F(RenderPasses, ObjectsOutsideTheFrustumAreDroppedUnlessCullingIsOff) {
  zCRenderLayerSet set;
  zCViewRenderLayer* layer = NewViewLayer(set, "scene");
  set.SortLayers();
  // The box spans x = 50 to 51, well past the frustum's side at 10.
  zSRenderItem outside = ItemAt(50.0f, &m_opaque);
  EXPECT_FALSE(layer->SubmitObject(outside, nullptr));
  outside.m_bNoCull = 1;
  EXPECT_TRUE(layer->SubmitObject(outside, nullptr)) << "an object that asks not to be culled";
  // Set back so that the next acceptance is due to the global setting alone.
  outside.m_bNoCull = 0;
  g_oRenderSettings.m_bCullingEnabled = 0;
  EXPECT_TRUE(layer->SubmitObject(outside, nullptr));
  zRenderTopLayers(set, m_view);
  // Three submissions, one refused, leave two draws.
  EXPECT_EQ(Draws(m_module).size(), 2u);
}

// A forced pass is looked up from its name when an object is submitted. Its owner takes the
// object, and another layer refuses it so that it is not drawn twice.
TEST_F(RenderPasses, AForcedPassOfAnotherLayerKeepsTheObjectFromThisOne) {
  zCRenderLayerSet set;
  zCViewRenderLayer* scene = NewViewLayer(set, "scene");
  zCViewRenderLayer* other = NewViewLayer(set, "other");
  set.SortLayers();

  // A name that matches nothing leaves the object to the automatic passes and is looked up again.
  m_opaque.SetForceRenderPassName("other.Radar"_zl);
  EXPECT_TRUE(scene->SubmitObject(ItemAt(1.0f, &m_opaque), nullptr));
  // The failed lookup must not be remembered, or the pass created next would never be found.
  EXPECT_EQ(m_opaque.m_pForceRenderPass, nullptr);
  // The pass exists only from here on, so the next submission resolves the name and stores the
  // pointer in the material.
  zCBucketRenderPass* radar = other->AddNamedPass("Radar"_zl);
  EXPECT_FALSE(scene->SubmitObject(ItemAt(2.0f, &m_opaque), nullptr));
  EXPECT_EQ(m_opaque.m_pForceRenderPass, radar);
  EXPECT_TRUE(other->SubmitObject(ItemAt(3.0f, &m_opaque), nullptr));
  // One entry: the object at 3. The object at 2 was offered to the other layer's neighbour alone
  // and refused.
  EXPECT_EQ(radar->GetEntryCount(), 1u);

  m_blend.SetForceRenderPassName("other.Opaque"_zl);
  EXPECT_FALSE(scene->SubmitObject(ItemAt(4.0f, &m_blend), nullptr)) << "even though its own passes would take it";
  // Both layers have a pass of this name, so a path without a layer goes to the first view layer
  // in the array.
  EXPECT_EQ(zFindChildByPath(set, "Transparent"_zl), scene->m_apPasses[1]) << "a bare name: the first layer's pass";
  EXPECT_EQ(zFindChildByPath(set, "other.Transparent"_zl), other->m_apPasses[1]);
  EXPECT_EQ(zFindChildByPath(set, "none.Opaque"_zl), nullptr);

  // Neither layer is a root: the one added later draws first.
  zRenderTopLayers(set, m_view);
  // The object at 3 comes from the forced pass of the later layer, then the object at 1 from the
  // automatic pass of the first. The objects at 2 and 4 were refused and are not drawn.
  EXPECT_EQ(Draws(m_module), (std::vector<std::string>{"draw 3.000000", "draw 1.000000"}));
}

// The choice goes from the override's pass to the material's forced pass and then to the automatic
// passes, and the first one found decides.
TEST_F(RenderPasses, AnOverridesPassWinsOverTheMaterialsAndADefaultOverrideChangesNothing) {
  zCRenderLayerSet set;
  zCViewRenderLayer* scene = NewViewLayer(set, "scene");
  zCViewRenderLayer* other = NewViewLayer(set, "other");
  set.SortLayers();
  zCBucketRenderPass* radar = other->AddNamedPass("Radar"_zl);
  m_opaque.SetForceRenderPassName("scene.Transparent"_zl);

  zCMaterialOverride materialOverride;
  zSRenderItem item = ItemAt(1.0f, &m_opaque);
  // The item borrows the override, so changing its forced pass below affects the next submission
  // of the same item.
  item.m_pMaterialOverride = &materialOverride;
  EXPECT_TRUE(scene->SubmitObject(item, nullptr)) << "no pass in the override: the material's";
  EXPECT_EQ(m_opaque.m_pForceRenderPass, scene->m_apPasses[1]);

  materialOverride.m_pForcedPass = radar;
  EXPECT_FALSE(scene->SubmitObject(item, nullptr)) << "the override's pass is another layer's";
  // The override sends the item to the other layer although the material names a pass of the
  // first.
  EXPECT_TRUE(other->SubmitObject(item, nullptr));
  EXPECT_EQ(radar->GetEntryCount(), 1u);
  EXPECT_EQ(m_opaque.m_pForceRenderPass, scene->m_apPasses[1]) << "the material keeps its own";

  // Without a forced pass anywhere the override leaves the automatic passes to choose.
  zCMaterial plain;
  zCMaterialOverride defaults;
  zSRenderItem loose = ItemAt(2.0f, &plain);
  loose.m_pMaterialOverride = &defaults;
  EXPECT_TRUE(scene->SubmitObject(loose, nullptr));
  // The earlier object of this layer went into the transparent pass, so this single entry must be
  // the new one.
  EXPECT_EQ(static_cast<zCBucketRenderPass*>(scene->m_apPasses[0])->GetEntryCount(), 1u);
}

// A registration remembers the entries of one node, so they can be taken out of the pass before it
// draws them.
TEST_F(RenderPasses, UnregisteringTakesANodesEntriesOutAndPoolsEmptiedBuckets) {
  zCRenderLayerSet set;
  zCViewRenderLayer* layer = NewViewLayer(set, "scene");
  auto* opaque = static_cast<zCBucketRenderPass*>(layer->m_apPasses[0]);
  // The node to be removed shares one bucket with the node that stays and has a second bucket to
  // itself.
  zSRenderRegistration gone, kept;
  zCMaterial second;
  // The opaque pass takes binary alpha too, so both materials end up in the same pass.
  second.m_eAlphaMode = zMATERIAL_ALPHA_BINARY;
  layer->SubmitObject(ItemAt(1.0f, &m_opaque), &gone);
  layer->SubmitObject(ItemAt(2.0f, &second), &gone);
  layer->SubmitObject(ItemAt(3.0f, &m_opaque), &kept);
  // Three items but two materials, and the bucket key is the material.
  EXPECT_EQ(opaque->m_apBuckets.GetCount(), 2u);
  EXPECT_EQ(gone.m_pPass, opaque);
  // Takes out the objects at 1 and 2. The shared bucket keeps the object at 3, while the bucket of
  // the second material runs empty and moves to the free list.
  zUnregisterFromRenderLayers(gone);
  EXPECT_TRUE(gone.m_apEntries.IsEmpty());
  EXPECT_EQ(gone.m_pPass, nullptr);
  EXPECT_EQ(opaque->m_apBuckets.GetCount(), 1u);
  EXPECT_EQ(opaque->m_apFreeBuckets.GetCount(), 1u);
  // The set has not been sorted yet, so its render order would not hold the layer.
  set.SortLayers();
  zRenderTopLayers(set, m_view);
  EXPECT_EQ(Draws(m_module), (std::vector<std::string>{"draw 3.000000"}));
  EXPECT_TRUE(kept.m_apEntries.IsEmpty()) << "drawn entries leave their registration";
}

// The front layer is a root that reads the back layer, so the back layer is drawn first in both
// rounds.
TEST_F(RenderPasses, TheClearColourIsTheLayersOwnElseTheCamerasAndKeepFlagsSkipTheClears) {
  zCRenderLayerSet set;
  zCViewRenderLayer* back = NewViewLayer(set, "backScene");
  zCViewRenderLayer* front = NewViewLayer(set, "scene");
  front->m_bKeepColor = 1;
  front->m_bKeepDepth = 1;
  front->m_apInputs.Append(back);
  front->m_bOutput = 1;
  back->m_cCameraColor = zCColor(0.0f, 0.5f, 0.0f, 1.0f);
  set.SortLayers();
  zRenderTopLayers(set, m_view);
  // With both keep flags set the module still gets a clear call, but with neither colour nor depth
  // asked for, which the log shows as a bare "clear".
  EXPECT_EQ(PassLog(m_module), (std::vector<std::string>{"view backScene", "clear colour depth", "window", "view scene",
                                                       "clear", "window"}));
  back->m_bUseOwnClearColor = 1;
  back->m_cClearColor = zCColor(0.25f, 0.0f, 0.0f, 1.0f);
  front->m_bKeepColor = 0;
  zRenderTopLayers(set, m_view);
  // The last clear belongs to the front layer, which is drawn second. It does not use its own
  // clear colour, so it must not pick up the one just given to the back layer either.
  EXPECT_TRUE(m_module.Last(zRENDER_CALL_CLEAR)->m_acColours[0] == zCColor(0.0f, 0.0f, 0.0f, 0.0f)) << "the front layer's camera colour";
}

// A front layer over kept colour whose depth no later layer reads draws nothing at all while it has
// nothing to draw; every other layer clears as its flags say.
TEST_F(RenderPasses, AnEmptyLayerOverKeptColourWithItsDepthUnreadAfterLeavesItsTargetAlone) {
  struct Case {
    const char* what;
    // Three conditions must meet for the layer to be skipped: colour kept, depth unread afterwards
    // and no object. Each of the later rows breaks one of them.
    bool keepColor, depthUnreadAfter, item;
    std::vector<std::string> log;
  } cases[] = {
      {"nothing to draw, depth unread after", true, true, false, {}},
      {"nothing to draw, a later layer may read the depth", true, false, false, {"view front", "clear depth", "window"}},
      {"an object to draw", true, true, true, {"view front", "clear depth", "state blend 0", "draw 1.000000", "window"}},
      {"the colour is cleared", false, true, false, {"view front", "clear colour depth", "window"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCRenderLayerSet set;
    zCViewRenderLayer* front = NewViewLayer(set, "front");
    front->m_bKeepColor = c.keepColor ? 1 : 0;
    front->m_bDepthUnreadAfter = c.depthUnreadAfter ? 1 : 0;
    set.SortLayers();
    if (c.item) {
      // Submitted after the sort and before the call record is cleared, so the log holds the
      // drawing alone.
      ASSERT_TRUE(front->SubmitObject(ItemAt(1.0f, &m_opaque), nullptr));
    }
    m_module.m_aCalls.Clear();
    zRenderTopLayers(set, m_view);
    EXPECT_EQ(PassLog(m_module), c.log);
  }
}

// The target's size is the view's size times the layer's scale, checked again at each update.
TEST_F(RenderPasses, ALayerTargetFollowsTheViewByItsScale) {
  zCRenderLayerSet set;
  zCViewRenderLayer* layer = NewViewLayer(set, "half");
  layer->m_fTargetScale = 0.5f;
  // The target is made for the fixture's view of 640 by 360, so it starts at half of that.
  zSetupLayerTarget(*layer, m_view);
  m_view.m_uWidth = 1280;
  m_view.m_uHeight = 720;
  zUpdateRenderLayers(set, m_view);
  zCRenderTarget* target = zRenderTargetOf(layer->m_hRenderTarget);
  ASSERT_NE(target, nullptr);
  // 1280 * 0.5 = 640 and 720 * 0.5 = 360, and the colour texture has to follow the target.
  EXPECT_EQ(target->m_uWidth, 640u);
  EXPECT_EQ(target->m_uHeight, 360u);
  EXPECT_EQ(zTextureOf(target->m_hColorTexture)->GetWidth(), 640u);
  // Each unlock of the target or of a texture rebuilds it in the module: none means no lock.
  const zUInt32 builds = m_module.Count(zRENDER_CALL_CREATE_TEXTURE) + m_module.Count(zRENDER_CALL_CREATE_RENDER_TARGET);
  zUpdateRenderLayers(set, m_view);
  EXPECT_EQ(m_module.Count(zRENDER_CALL_CREATE_TEXTURE) + m_module.Count(zRENDER_CALL_CREATE_RENDER_TARGET), builds)
      << "a second update at the same size";
  m_view.m_uWidth = 640;
  m_view.m_uHeight = 360;
  zUpdateRenderLayers(set, m_view);
  // Shrinking works like growing, on the same target object: the pointer fetched earlier is still
  // the one being checked.
  EXPECT_EQ(target->m_uWidth, 320u);
  EXPECT_EQ(target->m_uHeight, 180u);
  layer->m_fTargetScale = 0.0f;
  // The view changes once more, so an unchanged width can only be due to the scale of 0.
  m_view.m_uWidth = 100;
  zUpdateRenderLayers(set, m_view);
  EXPECT_EQ(target->m_uWidth, 320u) << "a scale of 0 leaves the target as it is";
  layer->ReleaseResources();
  EXPECT_TRUE(layer->m_hRenderTarget.IsEmpty());
}

TEST(zRenderLightLists, EachKindHoldsAtMost128Lights) {
  // Kept on the heap, as the structure has room for 128 lights of each kind.
  auto* lists = new zSRenderLightLists();
  zSRenderLight light;
  for (int i = 0; i < 128; ++i) ASSERT_NE(zAddPointLight(light, *lists), nullptr);
  // A full list answers null and counts the light as skipped; the number of lights held stays at
  // 128.
  EXPECT_EQ(zAddPointLight(light, *lists), nullptr) << "the 129th";
  EXPECT_EQ(lists->m_uOmniCount, 128u);
  EXPECT_EQ(lists->m_uSkipped, 1u);
  // This kind goes to the spot lights and keeps its own kind there. The full omni list does not
  // hinder it, since the lists fill separately.
  light.m_uKind = zRENDER_LIGHT_SPOT_SHADOW_ONLY;
  zSRenderLight* spot = zAddLightToList(light, *lists);
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->m_uKind, zUInt32(zRENDER_LIGHT_SPOT_SHADOW_ONLY));
  EXPECT_EQ(zAddDirectionalLight(zSRenderLight(), *lists)->m_uKind, zUInt32(zRENDER_LIGHT_DIRECTIONAL));
  zResetLightLists(*lists);
  // The counts are unsigned, so a single comparison of their sum with 0 covers all four.
  EXPECT_EQ(lists->m_uOmniCount + lists->m_uSpotCount + lists->m_uDirectionalCount + lists->m_uSkipped, 0u);
  delete lists;
}

// Besides returning how many lights were taken, the selection writes into the draw key. The count
// field holds 0 to 4 for lights in slots, 5 for more lights than slots, 6 when there is no light
// to use and 7 when lights are forced.
TEST(zRenderLightLists, SelectingAnObjectsLightsWritesTheLightCount) {
  auto* lists = new zSRenderLightLists();
  zSRenderItem item;
  item.m_oBox = zCBox3(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
  item.m_pLights = lists;
  zSRenderContext context;
  context.m_fLightFactor = 0.5f;
  // The count takes three bits of the key, from bit 21 to bit 23.
  auto countOf = [](zUInt64 key) { return zUInt32(key >> 21) & 7u; };
  // Starting with all bits set makes it visible if the selection clears anything outside its own
  // field.
  zUInt64 key = ~zUInt64(0);

  zSelectObjectLights(item, key, context, nullptr);
  EXPECT_EQ(countOf(key), 6u) << "no light listed";
  // Setting the three count bits again must give back the original key.
  EXPECT_EQ(key | (zUInt64(7) << 21), ~zUInt64(0)) << "only the count bits change";

  zSRenderLight near;
  near.m_fRangeMax = 5.0f;
  near.m_fDiffuseIntensity = 2.0f;
  zSRenderLight far = near;
  // Copied from the near light and moved 100 away with a range of 5, so the two differ in distance
  // alone.
  far.m_v3Position = zCVec3(100.0f, 0.0f, 0.0f);
  zAddPointLight(far, *lists);
  zSSelectedLights selected;
  zSelectObjectLights(item, key, context, &selected);
  // A list that holds lights of which none reaches the object gives 0, unlike the 6 for lists
  // without lights.
  EXPECT_EQ(countOf(key), 0u) << "out of range";
  for (int i = 0; i < 3; ++i) zAddPointLight(near, *lists);
  zAddDirectionalLight(near, *lists);
  zAddDirectionalLight(near, *lists);
  // Three near omni lights and two directional ones qualify, which is one more than the four
  // slots. With the limit off the fifth is dropped without a trace in the key.
  g_oRenderSettings.m_bLightLimit = 0;
  EXPECT_EQ(zSelectObjectLights(item, key, context, &selected), 4u);
  EXPECT_EQ(countOf(key), 4u) << "at most four";
  EXPECT_EQ(selected.m_uCount, 4u);
  // The intensity of 2 times the factor of 0.5 gives 1. The light in the list keeps its value; the
  // scaled one is in the selection.
  EXPECT_EQ(selected.m_aLights[0].m_fDiffuseIntensity, 1.0f) << "scaled by the context's light factor";
  // Four bits for each slot begin at bit 24, and the mask looks at the lower three of them. Slots
  // 0 to 2 read 0 and slot 3 reads 2, which gives 0x2000.
  EXPECT_EQ((key >> 24) & 0x7777u, 0x2000u) << "three omni lights (kind 0), then a directional one (kind 2)";
  g_oRenderSettings.m_bLightLimit = 1;
  zSelectObjectLights(item, key, context, &selected);
  EXPECT_EQ(countOf(key), 5u) << "the limit turns a fifth light into more lights than slots";

  g_oRenderSettings.m_bLightsOff = 1;
  zSelectObjectLights(item, key, context, nullptr);
  EXPECT_EQ(countOf(key), 6u);
  // Both settings are on now, and forcing wins over switching off.
  g_oRenderSettings.m_bLightsForced = 1;
  zSelectObjectLights(item, key, context, nullptr);
  EXPECT_EQ(countOf(key), 7u);
  // This test has no fixture to restore the global settings, so it does that itself.
  zResetRenderSettings();
  delete lists;
}

// The view matrix moves the world 5 back; the projection is the identity, so clip space is the
// cube of half size 1 around the eye.
TEST(zRenderPassBase, ADrawContextHoldsTheMatricesTheFrustumTheFarAndTheViewWithTheCountersCleared) {
  zSRenderContext context;
  // Old values are planted in the counter and the variant, to show that building a context
  // overwrites them.
  context.m_uItemsDrawn = 5;
  context.m_iRenderVariant = 3;
  zCGfxView view;
  zCMatrix4 viewMatrix = zCMatrix4::Identity;
  zCMatrix4::SetTranslation(viewMatrix, zCVec3(0.0f, 0.0f, -5.0f));
  zBuildDrawContext(context, &view, viewMatrix, zCMatrix4::Identity, 250.0f);
  EXPECT_EQ(context.m_fFar, 250.0f);
  EXPECT_EQ(context.m_pView, &view);
  EXPECT_EQ(context.m_uItemsDrawn, 0u);
  EXPECT_EQ(context.m_iRenderVariant, 0) << "the caller sets the variant";
  EXPECT_EQ(context.m_mViewProjection.GetTranslation().m_fZ, -5.0f);
  // The camera position is the inverse of the view's translation: a world moved by -5 means an eye
  // at +5.
  EXPECT_EQ(context.m_v3CameraPosition.m_fZ, 5.0f);
  // The point at z = 5 moves to 0, the middle of clip space, and is inside. The origin moves to -5
  // and falls outside the cube that ends at -1.
  EXPECT_FALSE(context.m_oFrustum.IsPointOutside(zCVec3(0.0f, 0.0f, 5.0f)));
  EXPECT_TRUE(context.m_oFrustum.IsPointOutside(zCVec3(0.0f, 0.0f, 0.0f)));
}

TEST(zRenderPassBase, TheBaseTakesNothingAndTheAutoMaterialPassReleasesItsHandle) {
  zCNullRenderModule module;
  BuildPassRegistry();
  // The mask admits every alpha mode, so the refusal below comes from the base class and not from
  // the mask.
  zCRenderPass base(nullptr, "Material"_zl, ~0u);
  zCMaterial material;
  EXPECT_FALSE(base.Accepts(ItemAt(0.0f, &material)));
  EXPECT_EQ(base.m_uWord, 1u);
  EXPECT_EQ(base.m_oState.m_bKeepShader, 1);
  { zCAutoMaterialRenderPass empty(nullptr, "Auto-material"_zl, 1u); }  // an empty handle lowers no count

  zCResourceHandle held;
  zCreateRenderTarget(held);
  zIResource* resource = held.Peek();
  // Counted before the pass takes its share, so the comparison does not depend on how many uses
  // creating a target leaves.
  const zUInt before = resource->GetUseCount();
  {
    // The pass lives in a block of its own, so that its destructor has run before the count is
    // read again.
    zCAutoMaterialRenderPass pass(nullptr, "Auto-material"_zl, 1u);
    pass.m_hMaterial = held;
    EXPECT_EQ(resource->GetUseCount(), before + 1);
  }
  EXPECT_EQ(resource->GetUseCount(), before);
  // The test's own use is given up before the manager destroys its targets, so no handle is left
  // pointing at a destroyed one.
  held.Release();
  zGetRenderTargetManager().DestroyAll();
}

TEST_F(RenderPasses, AGlowStyleLayerCullsLikeTheViewAndDrawsItsOnePassWithItsVariant) {
  // Built after the fixture's module and therefore current, so the calls are read from this one.
  zCNullRenderModule module;
  zCRenderLayerSet set;
  void* p = zAlloc(sizeof(GlowLayer));
  auto* glow = ::new (p) GlowLayer();
  set.AddLayer(glow);
  set.SortLayers();
  RecordingScene scene;
  // The three objects have three different alpha modes. The one at 50 lies outside the frustum
  // that the scene sets.
  scene.m_vItems = {ItemAt(1.0f, &m_blend), ItemAt(50.0f, &m_opaque), ItemAt(2.0f, &m_additive)};
  glow->m_pScene = &scene;
  // The scene is asked for its camera and objects along the way, so nothing is submitted by hand
  // here.
  zRenderViewLayers(set, m_view);
  EXPECT_EQ(Draws(module), (std::vector<std::string>{"draw 1.000000", "draw 2.000000"}))
      << "every alpha mode in the one pass; the far object culled";
  // One number for each object drawn, both with variant 1 and the flag that the layer's
  // constructor set.
  EXPECT_EQ(Variants(module), (std::vector<int>{11, 11}));
  EXPECT_EQ(glow->m_apPasses.GetCount(), 1u);
  EXPECT_TRUE(glow->m_apAutomaticPasses.IsEmpty());
}

TEST_F(RenderPasses, AViewportOverrideReplacesTheViewSizeForTheCamera) {
  zCRenderLayerSet set;
  zCViewRenderLayer* layer = NewViewLayer(set, "scene");
  RecordingScene scene;
  layer->m_pScene = &scene;
  // The set has not been sorted: updating does not need the render order.
  zUpdateRenderLayers(set, m_view);
  EXPECT_EQ(scene.m_uWidth, 640u);
  EXPECT_EQ(scene.m_uHeight, 360u);
  EXPECT_EQ(scene.m_iGathers, 1);
  // Only the width is given. The height stays 0 and is passed on as it is, not filled in from the
  // view.
  layer->m_uViewportWidth = 100;
  zUpdateRenderLayers(set, m_view);
  EXPECT_EQ(scene.m_uWidth, 100u);
  EXPECT_EQ(scene.m_uHeight, 0u) << "either value set: the override holds whole";
  layer->m_pScene = nullptr;
  zUpdateRenderLayers(set, m_view);
  // The two gatherings are those of the earlier updates; this one adds none.
  EXPECT_EQ(scene.m_iGathers, 2) << "without a scene nothing but the target is updated";
}

namespace {

// Keeps where among the module's calls the bounds view was drawn.
class BoundsScene : public RecordingScene {
 public:
  explicit BoundsScene(const zCNullRenderModule& module) : m_rModule(module) {}
  void DrawBounds(zIDebugDrawer& drawer) override {
    // The number of calls so far is the index the next call will get, which is what PassLog
    // expects for placing "bounds".
    m_uBoundsAt = m_rModule.m_aCalls.GetCount();
    m_pDrawer = &drawer;
  }
  const zCNullRenderModule& m_rModule;
  // Stays at ~0u while no bounds are drawn, a value for which PassLog writes nothing.
  zUInt32 m_uBoundsAt = ~0u;
  zIDebugDrawer* m_pDrawer = nullptr;
};

}  // namespace

TEST_F(RenderPasses, TheSceneBoundsViewIsDrawnAfterTheObjectsOnlyWhenTheSettingsAskForIt) {
  // Its debug drawer records.
  zCNullRenderModule module;
  // The module makes its debug drawer through this function pointer, so it has to be set before
  // the first drawing asks for one.
  module.m_pfnMakeDebugDrawer = []() -> zIDebugDrawer* { return new zCRecordingDrawer(); };
  zCRenderLayerSet set;
  zCViewRenderLayer* layer = NewViewLayer(set, "scene");
  set.SortLayers();
  BoundsScene scene(module);
  scene.m_vItems = {ItemAt(1.0f, &m_opaque)};
  layer->m_pScene = &scene;
  // The two tails differ in one entry, which fixes the place of the bounds: after the objects and
  // before the window is bound again.
  const struct {
    zUInt8 on;
    std::vector<std::string> tail;
  } cases[] = {{0, {"draw 1.000000", "window"}}, {1, {"draw 1.000000", "bounds", "window"}}};
  for (const auto& c : cases) {
    g_oRenderSettings.m_bShowSceneBounds = c.on;
    module.m_aCalls.Clear();
    // Reset for each case, as an index left from an earlier drawing would put "bounds" into the
    // wrong log.
    scene.m_uBoundsAt = ~0u;
    zRenderViewLayers(set, m_view);
    std::vector<std::string> tail;
    for (const std::string& s : PassLog(module, scene.m_uBoundsAt))
      if (s.rfind("draw", 0) == 0 || s == "bounds" || s == "window") tail.push_back(s);
    EXPECT_EQ(tail, c.tail) << int(c.on);
  }
  // Compares addresses: the scene must have been handed the drawer that the module keeps, not one
  // made for the occasion.
  EXPECT_EQ(scene.m_pDrawer, module.GetDebugDrawer()) << "the module's one drawer";
}

namespace {

// The calls a bucketed pass makes of the render module, materials named by their index in the
// array ("m0", "m1"); any other call by its number, so that nothing unexpected goes unseen.
std::vector<std::string> BucketCalls(const zCNullRenderModule& module, const zCMaterial* materials, zUInt32 count) {
  // Finds the material by its address in the array. A pointer from elsewhere becomes "?", which
  // then fails the comparison.
  const auto name = [&](const void* p) {
    for (zUInt32 i = 0; i < count; ++i)
      if (p == &materials[i]) return "m" + std::to_string(i);
    return std::string("?");
  };
  std::vector<std::string> log;
  for (const zSRenderCall& c : module.m_aCalls) {
    switch (c.m_eCall) {
      case zRENDER_CALL_APPLY_RENDER_STATES: log.push_back("state"); break;
      case zRENDER_CALL_BEGIN_MATERIAL: log.push_back("begin " + name(c.m_pObject)); break;
      case zRENDER_CALL_BEGIN_OBJECT: log.push_back("object " + name(c.m_pObject)); break;
      case zRENDER_CALL_DRAW_ITEM:
        log.push_back("draw " + name(c.m_pObject) + " at " + std::to_string(int(c.m_oBox.m_v3Min.m_fX)));
        break;
      case zRENDER_CALL_END_OBJECT: log.push_back("end object " + name(c.m_pObject)); break;
      case zRENDER_CALL_END_MATERIAL: log.push_back("end " + name(c.m_pObject)); break;
      default: log.push_back("call " + std::to_string(int(c.m_eCall))); break;
    }
  }
  return log;
}

// The box start is cut to a whole number, which loses nothing as long as a test places its items
// at whole x values.
std::vector<int> DrawnAt(const zCNullRenderModule& module) {
  std::vector<int> xs;
  for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_ITEM)) xs.push_back(int(c->m_oBox.m_v3Min.m_fX));
  return xs;
}

// Writing the fields into one text lets a single comparison cover them, and a failure names the
// field that differs.
std::string StateText(const zSRenderPassState& s) {
  return "shader " + std::to_string(s.m_bKeepShader) + " depth " + std::to_string(s.m_bDepthTest) + " offset " +
         std::to_string(s.m_bDecalOffset) + " write " + std::to_string(s.m_bDepthWrite) + " texture " +
         std::to_string(s.m_bTexture2d) + " blend " + std::to_string(s.m_uBlendMode) + " scissor " +
         std::to_string(s.m_aiScissor[0]) + "," + std::to_string(s.m_aiScissor[1]) + "," +
         std::to_string(s.m_aiScissor[2]) + "," + std::to_string(s.m_aiScissor[3]) + " bias " +
         std::to_string(s.m_fDepthBiasFactor) + "," + std::to_string(s.m_fDepthBiasUnits);
}

}  // namespace

// A pass opens each material once and draws the whole bucket inside it, whatever the order of
// submission.
TEST_F(RenderPasses, ABucketedPassSetsItsStateOnceAndDrawsEachBucketWholeInAscendingKeyOrder) {
  zCMaterial materials[2];  // in one array: the first has the lower address, so the lower key
  zCBucketRenderPass pass(nullptr, "Material"_zl, ~0u);
  zSRenderContext context;
  // An empty pass returns before it touches the module.
  pass.Render(context);
  EXPECT_TRUE(m_module.m_aCalls.IsEmpty()) << "a pass without entries does not even set its state";

  // Submitted with the higher key first.
  const std::pair<int, int> submitted[] = {{1, 1}, {2, 0}, {3, 1}, {4, 0}};  // x and material
  // Material 1 gets the objects at 1 and 3, and material 0 those at 2 and 4. Buckets go by
  // ascending key and entries by arrival, so the drawing order is 2, 4, 1, 3.
  for (const auto& [x, m] : submitted) pass.AddItem(ItemAt(zFloat(x), &materials[m]), nullptr);
  ASSERT_EQ(pass.m_apBuckets.GetCount(), 2u);
  pass.Render(context);
  EXPECT_EQ(BucketCalls(m_module, materials, 2),
            (std::vector<std::string>{"state",
                                      "begin m0", "object m0", "draw m0 at 2", "end object m0",
                                      "object m0", "draw m0 at 4", "end object m0", "end m0",
                                      "begin m1", "object m1", "draw m1 at 1", "end object m1",
                                      "object m1", "draw m1 at 3", "end object m1", "end m1"}));
  EXPECT_EQ(context.m_uItemsDrawn, 4u);
  // The context counts a batch for each bucket, not for each object.
  EXPECT_EQ(context.m_uBatches, 2u);
  EXPECT_EQ(pass.GetEntryCount(), 0u) << "the entries lived for one drawing";
  EXPECT_TRUE(pass.m_apBuckets.IsEmpty());

  m_module.m_aCalls.Clear();
  // The drawing emptied the pass, so it is as silent now as it was before the first item.
  pass.Render(context);
  EXPECT_TRUE(m_module.m_aCalls.IsEmpty());
}

// The items share one material and so one bucket, which leaves the order inside that bucket as the
// only thing that can change.
TEST_F(RenderPasses, WithTheSortFlagABucketDrawsFarthestFirstFromTheContextsCamera) {
  zCBucketRenderPass pass(nullptr, "Material"_zl, ~0u);
  zSRenderContext context;
  // Box centres at x = 1.5, 12.5 and 4.5, squared distances 72.25, 6.25 and 30.25 from the camera:
  // distinct, as the C library's sort keeps no order among equals. Seen from the origin the order
  // would be the reverse.
  context.m_v3CameraPosition = zCVec3(10.0f, 0.0f, 0.0f);
  const int xs[] = {1, 12, 4};
  const struct {
    zUInt8 sort;
    std::vector<int> drawn;
  } cases[] = {{0, {1, 12, 4}}, {1, {1, 4, 12}}};
  for (const auto& c : cases) {
    pass.m_bSort = c.sort;
    // Filled again for each case, since rendering takes the entries out.
    for (int x : xs) pass.AddItem(ItemAt(zFloat(x), &m_opaque), nullptr);
    m_module.m_aCalls.Clear();
    pass.Render(context);
    EXPECT_EQ(DrawnAt(m_module), c.drawn) << "sort flag " << int(c.sort);
  }
}

// A fixed key replaces the material as the bucket key, so items of different materials are drawn
// under one material begin and end.
TEST_F(RenderPasses, AFixedKeyFilesEveryItemInOneBucket) {
  zCMaterial materials[2];
  zCAutoMaterialRenderPass pass(nullptr, "Auto-material"_zl, ~0u);
  // The address of this variable serves as the key; its value plays no part.
  static const int kKey = 0;
  pass.m_pFixedKey = &kKey;
  const std::pair<int, int> submitted[] = {{1, 1}, {2, 0}, {3, 1}};  // x and material
  for (const auto& [x, m] : submitted) pass.AddItem(ItemAt(zFloat(x), &materials[m]), nullptr);
  ASSERT_EQ(pass.m_apBuckets.GetCount(), 1u);
  EXPECT_EQ(pass.m_apBuckets[0]->m_pKey, &kKey);
  zSRenderContext context;
  pass.Render(context);
  EXPECT_EQ(m_module.Count(zRENDER_CALL_BEGIN_MATERIAL), 1u);
  EXPECT_EQ(m_module.Count(zRENDER_CALL_END_MATERIAL), 1u);
  // Two buckets would have drawn the object at 2 first, since its material has the lower address.
  EXPECT_EQ(DrawnAt(m_module), (std::vector<int>{1, 2, 3})) << "in the order they came";
}

// A material's mode either names the pass directly or, for mode 3, leaves the choice to its
// diffuse texture.
TEST_F(RenderPasses, TheAutomaticPassTakesAnItemByItsMaterialsEffectiveAlphaMode) {
  zCResourceHandle texture;
  zCreateTexture(texture, zCUInt2(2, 2), 0);
  constexpr int kNone = -1;
  const struct {
    zUInt32 mode;
    int textureKind;  // of the diffuse texture; kNone: no texture
    // Mode 3 does not occur here: it is always resolved into another. Texture kind 3, for example,
    // ends in the pass of mode 4.
    zUInt32 taken;    // the one alpha mode whose pass takes the item
  } cases[] = {
      {0, kNone, 0}, {1, kNone, 1}, {2, kNone, 2}, {4, kNone, 4},
      // Texture dependent: the texture's alpha kind decides, opaque without a texture.
      {3, kNone, 0}, {3, 0, 0}, {3, 1, 1}, {3, 2, 2}, {3, 3, 4},
  };
  for (const auto& c : cases) {
    zCMaterial material;
    material.m_eAlphaMode = c.mode;
    if (c.textureKind != kNone) {
      // The one texture is given a new alpha kind for each case, so the kind must be read when the
      // item is offered.
      zTextureOf(texture)->m_eAlphaMode = zUInt32(c.textureKind);
      material.m_ahTextures[zMATERIAL_SLOT_DIFFUSE] = texture.Peek();
    }
    const zSRenderItem item = ItemAt(0.0f, &material);
    // Each item is offered to a pass of every mode, which shows that exactly one takes it. A
    // pass's mask has the bit of its mode: mode 2 gives 1 << 2 = 4.
    for (zUInt32 passMode = 0; passMode < 5; ++passMode) {
      zCAutoMaterialRenderPass pass(nullptr, "Auto-material"_zl, 1u << passMode);
      EXPECT_EQ(pass.Accepts(item), passMode == c.taken)
          << "material mode " << c.mode << ", texture kind " << c.textureKind << ", pass of mode " << passMode;
    }
  }
  zCAutoMaterialRenderPass opaque(nullptr, "Auto-material"_zl, zALPHA_OPAQUE_BIT);
  EXPECT_TRUE(opaque.Accepts(ItemAt(0.0f, nullptr))) << "an item without a material counts as opaque";
}

TEST(zRenderPassBase, ANewPassDrawsWithShadersAloneAndTheImmediatePassWithDepthWithout) {
  zCRenderPass base(nullptr, "Material"_zl, 0);
  zCBucketRenderPass bucket(nullptr, "Material"_zl, 0);
  zCImRenderPass immediate(nullptr, "~ImRender"_zl);
  const struct {
    const char* what;
    // Held by reference, as a copy into the base type would cut off the derived part.
    const zCRenderPass& pass;
    const char* state;
  } cases[] = {
      {"base", base, "shader 1 depth 0 offset 0 write 0 texture 0 blend 0 scissor 0,0,0,0 bias 0.000000,0.000000"},
      {"bucketed", bucket, "shader 1 depth 0 offset 0 write 0 texture 0 blend 0 scissor 0,0,0,0 bias 0.000000,0.000000"},
      {"immediate", immediate,
       "shader 0 depth 1 offset 0 write 1 texture 0 blend 0 scissor 0,0,0,0 bias 0.000000,0.000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StateText(c.pass.m_oState), c.state) << c.what;
    EXPECT_EQ(c.pass.m_pReserved, nullptr) << c.what;
    EXPECT_EQ(c.pass.m_uWord, 1u) << c.what;
  }
  EXPECT_EQ(bucket.m_bSort, 0);
  EXPECT_EQ(bucket.m_pFixedKey, nullptr);
}

// The lists are emptied and one light is added for each row, so the number taken is 0 or 1 and
// names the light in question.
TEST(zRenderLightLists, OmniAndSpotLightsPassTheirRangeTestUnlessTheLightOrTheObjectSkipsIt) {
  enum Kind { kOmni, kSpot, kDirectional };
  const zCVec3 down(0.0f, 0.0f, -1.0f), up(0.0f, 0.0f, 1.0f);
  const struct {
    const char* what;
    Kind kind;
    // The box reaches from -1 to 1 on each axis. A spot light at height 5 is 4 above its top, so a
    // range of 2 falls short while 10 is enough. An omni light at x = 3 is 2 from the nearest
    // side, within its range of 5.
    zCVec3 position, direction;
    zFloat range;
    // Two separate ways round the range test, one set on the light and one on the object; each is
    // tried with the other off.
    zUInt8 reachesAll, objectAll;
    zUInt32 taken;
  } cases[] = {
      {"a spot light above the box shining on it", kSpot, {0.0f, 0.0f, 5.0f}, down, 10.0f, 0, 0, 1},
      {"a spot light shining away from the box", kSpot, {0.0f, 0.0f, 5.0f}, up, 10.0f, 0, 0, 0},
      {"a narrow spot light beside the box", kSpot, {4.0f, 0.0f, 5.0f}, down, 10.0f, 0, 0, 0},
      {"a spot light too short to reach the box", kSpot, {0.0f, 0.0f, 5.0f}, down, 2.0f, 0, 0, 0},
      {"a missing spot light for an object asking for all lights", kSpot, {0.0f, 0.0f, 5.0f}, up, 10.0f, 0, 1, 1},
      {"a missing spot light reaching everything", kSpot, {0.0f, 0.0f, 5.0f}, up, 10.0f, 1, 0, 1},
      {"an omni light in range", kOmni, {3.0f, 0.0f, 0.0f}, down, 5.0f, 0, 0, 1},
      {"an omni light out of range", kOmni, {100.0f, 0.0f, 0.0f}, down, 5.0f, 0, 0, 0},
      {"an omni light out of range reaching everything", kOmni, {100.0f, 0.0f, 0.0f}, down, 5.0f, 1, 0, 1},
      {"an omni light out of range for an object asking for all lights", kOmni, {100.0f, 0.0f, 0.0f}, down, 5.0f, 0, 1,
       1},
      {"a directional light far away with a short range", kDirectional, {1000.0f, 0.0f, 0.0f}, up, 0.1f, 0, 0, 1},
  };
  auto* lists = new zSRenderLightLists();
  zSRenderContext context;
  for (const auto& c : cases) {
    zResetLightLists(*lists);
    zSRenderLight light;
    light.m_v3Position = c.position;
    light.m_v3Direction = c.direction;
    light.m_fRangeMax = c.range;
    // The tangent of 0.1 is about 0.1, which gives 0.5 at a distance of 5. At x = 4 the cone
    // therefore covers about 3.5 to 4.5 and misses the box, which ends at 1.
    light.m_fAngleMax = 0.1f;  // a cone about 0.5 wide 5 below the light
    light.m_bReachesAll = c.reachesAll;
    if (c.kind == kOmni) zAddPointLight(light, *lists);
    if (c.kind == kSpot) zAddSpotLight(light, *lists);
    if (c.kind == kDirectional) zAddDirectionalLight(light, *lists);
    zSRenderItem item;
    item.m_oBox = zCBox3(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
    item.m_pLights = lists;
    // This is the object's own request for all lights, which lets a light in without the range
    // test.
    item.m_bFlag = c.objectAll;
    zUInt64 key = 0;
    EXPECT_EQ(zSelectObjectLights(item, key, context, nullptr), c.taken) << c.what;
    // The key must carry the same count as the return value. A listed light that misses leaves 0
    // here, not the 6 that stands for empty lists.
    EXPECT_EQ(zUInt32(key >> 21) & 7u, c.taken) << c.what;
  }
  delete lists;
}

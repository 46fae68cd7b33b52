/*
 * Tests how scene lights are linked into lists, culled against a frustum and gathered for a view,
 * and how a block of settings is saved and loaded. Attaching a light to a node puts it into the
 * list of its kind in the scene graph, and detaching takes it out. Culling and gathering use world
 * positions, so the tests call UpdateTransforms after placing lights and before asking. Most
 * lights here are local variables attached to a graph, and the tests detach them by hand before
 * both go out of scope.
 */
#include "engine/scene3d/zLight.h"

#include "common/reflection/zRecordingSerializer.h"
#include "engine/scene3d/zSceneGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Follows m_pNext from the head and lets the list's own AtEnd decide where to stop. The result is
// head first, so the light attached last comes first.
std::vector<zC3dLightBase*> ListOrder(const zC3dLightList& list) {
  std::vector<zC3dLightBase*> out;
  for (zC3dLightBase* p = list.Begin(); !zC3dLightList::AtEnd(p); p = p->m_pNext) out.push_back(p);
  return out;
}

// A frustum whose only plane that matters is x = 0, facing +x (outside is x > 0).
zCFrustum HalfSpaceXBelowZero() {
  zCFrustum f;
  f.m_aPlanes[0] = zCPlane(zCVec3(1.0f, 0.0f, 0.0f), 0.0f);
  // A point is outside a plane when its product with the normal exceeds the distance. For these
  // planes that means x below -1,000,000, far from any light in the tests, so plane 0 alone
  // decides.
  for (int i = 1; i < 6; ++i) f.m_aPlanes[i] = zCPlane(zCVec3(-1.0f, 0.0f, 0.0f), 1e6f);
  return f;
}

}  // namespace

TEST(zLight, AttachedLightsStandAtTheHeadOfTheirKindsList) {
  zCSceneGraph graph;
  zC3dOmniLight a, b, c;
  zC3dSpotLight spot;
  for (zC3dLightBase* l : {static_cast<zC3dLightBase*>(&a), static_cast<zC3dLightBase*>(&b),
                            static_cast<zC3dLightBase*>(&spot), static_cast<zC3dLightBase*>(&c)})
    l->AttachTo(&graph.m_oRoot);
  // Attached as a, b, spot, c. Each omni light goes in front of the earlier ones, and the spot
  // light does not disturb them because it has a list of its own.
  EXPECT_EQ(ListOrder(graph.m_oOmniLights), (std::vector<zC3dLightBase*>{&c, &b, &a}));
  EXPECT_EQ(ListOrder(graph.m_oSpotLights), (std::vector<zC3dLightBase*>{&spot}));
  EXPECT_EQ(graph.m_oDirectionalLights.GetCount(), 0u);

  // Removal from the middle: c and a must be joined, and b must keep neither neighbours nor owner,
  // so that it can be attached again.
  b.Detach(&graph.m_oRoot);
  EXPECT_EQ(ListOrder(graph.m_oOmniLights), (std::vector<zC3dLightBase*>{&c, &a}));
  EXPECT_EQ(b.m_pNext, nullptr);
  EXPECT_EQ(b.m_pPrev, nullptr);
  EXPECT_EQ(b.m_pOwner, nullptr);
  // Removal of the head: the single light left has to be both the first and the last.
  c.Detach(&graph.m_oRoot);
  EXPECT_EQ(graph.m_oOmniLights.Begin(), &a);
  EXPECT_EQ(graph.m_oOmniLights.GetLast(), &a);
  EXPECT_EQ(graph.m_oOmniLights.GetCount(), 1u);
  a.Detach(&graph.m_oRoot);
  spot.Detach(&graph.m_oRoot);
}

TEST(zLight, AnOmniLightIsCulledWhenItsWholeRangeLiesOutsideOnePlane) {
  const zCFrustum frustum = HalfSpaceXBelowZero();
  zCSceneGraph graph;
  zC3dOmniLight light;
  light.AttachTo(&graph.m_oRoot);
  light.SetTranslation(zCVec3(25.0f, 0.0f, 0.0f));
  graph.m_oRoot.UpdateTransforms(false);
  // At x = 25 a range of 20 covers 5 to 45, wholly outside. A range of 30 reaches down to -5 and
  // crosses the plane. The range is read at the time of the test, so changing it needs no new
  // transform update.
  light.m_fDistMax = 20.0f;
  EXPECT_TRUE(light.IsCulled(frustum));
  light.m_fDistMax = 30.0f;
  EXPECT_FALSE(light.IsCulled(frustum));
  EXPECT_FALSE(light.IsOutsideFrustum(frustum));
  light.Detach(&graph.m_oRoot);
}

TEST(zLight, AParentedOmniLightIsTestedAtItsWorldPosition) {
  const zCFrustum frustum = HalfSpaceXBelowZero();
  zCSceneGraph graph;
  auto* parent = new zCBasic3dGraphNode();
  parent->AttachTo(&graph.m_oRoot);
  parent->SetPosition(zCVec3(-100.0f, 0.0f, 0.0f));
  zC3dOmniLight light;
  light.AttachTo(parent);
  // 50 outside by its own translation, 50 inside where its parent puts it.
  light.SetTranslation(zCVec3(50.0f, 0.0f, 0.0f));
  // This is where the world position is worked out: -100 + 50 = -50. With the default range of 20
  // the light covers -70 to -30, all of it inside.
  graph.m_oRoot.UpdateTransforms(false);
  EXPECT_FALSE(light.IsCulled(frustum));
  light.Detach(parent);
}

TEST(zLight, ASpotLightIsCulledByTheSphereAroundItsCone) {
  const zCFrustum frustum = HalfSpaceXBelowZero();
  zCSceneGraph graph;
  zC3dSpotLight spot;
  spot.AttachTo(&graph.m_oRoot);
  spot.m_fDistMax = 10.0f;
  spot.m_fAngleMax = 0.5f;
  // Pointing along +x from x = 5: the sphere through apex and rim lies beyond the plane.
  spot.SetTranslation(zCVec3(5.0f, 0.0f, 0.0f));
  // A quarter turn about y, which brings the axis of the cone to +x, as the check of GetAxis below
  // confirms. The sphere passes through the apex with its centre on the axis, so its lowest x is
  // 5.
  spot.m_qRotation = zCQuaternion(0.0f, 0.70710677f, 0.0f, 0.70710677f);
  spot.m_v3Scale = zCVec3(3.0f, 3.0f, 3.0f);  // the cone still runs along a unit axis
  graph.m_oRoot.UpdateTransforms(false);
  // Checked first because the culling results below mean something only if the cone points this
  // way. A scale of 3 leaking into the axis would show here as 3 instead of 1.
  ASSERT_NEAR(spot.GetAxis().m_fX, 1.0f, 1e-5f);
  EXPECT_TRUE(spot.IsCulled(frustum));
  // Turned back towards the inside, the cone reaches across the plane.
  spot.m_qRotation = zCQuaternion(0.0f, -0.70710677f, 0.0f, 0.70710677f);
  // The rotation was written straight into the field, so the node has to be told that its
  // transform is out of date before the update. The sphere then reaches from x = 5 to about -5 or
  // further and crosses the plane.
  spot.SetDirty();
  graph.m_oRoot.UpdateTransforms(false);
  EXPECT_FALSE(spot.IsCulled(frustum));
  spot.Detach(&graph.m_oRoot);
}

TEST(zLight, ADirectionalLightIsNeverCulled) {
  zCFrustum everythingOutside;
  // With a distance of -1e9 everything at x above -1e9 is outside every plane. A directional light
  // has no position to test, so it is kept even here, and without being attached to a scene.
  for (zCPlane& plane : everythingOutside.m_aPlanes) plane = zCPlane(zCVec3(1.0f, 0.0f, 0.0f), -1e9f);
  zC3dDirectionalLight light;
  EXPECT_FALSE(light.IsCulled(everythingOutside));
}

// The default range of 20 is more than a starting value: tests in which a light sets no range of
// its own count on it for their distances.
TEST(zLight, NewLightsHaveTheirDefaults) {
  zC3dOmniLight omni;
  EXPECT_EQ(omni.m_fDistMin, 0.0f);
  EXPECT_EQ(omni.m_fDistMax, 20.0f);
  // What every kind shares, on the omni light.
  EXPECT_EQ(omni.m_cColor, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(omni.m_fAmbientIntensity, 0.0f);
  EXPECT_EQ(omni.m_fSpecularPower, 1.0f);
  EXPECT_EQ(omni.m_fSpecularIntensity, 1.0f);
  EXPECT_EQ(omni.m_uShadowMode, 0u);
  EXPECT_TRUE(omni.m_sName.IsEmpty());
  EXPECT_FALSE(omni.m_bShadowMask);
  EXPECT_EQ(omni.m_fMaskAngle, 0.0f);
  EXPECT_TRUE(omni.m_v3MaskAxis.IsZero() && omni.m_v3MaskApex.IsZero());
  EXPECT_EQ(omni.m_pOwner, nullptr);
  zC3dSpotLight spot;
  EXPECT_EQ(spot.m_fDistMin, 0.0f);
  EXPECT_EQ(spot.m_fDistMax, 20.0f);
  EXPECT_EQ(spot.m_fAngleMax, 0.9817477f);
  EXPECT_EQ(spot.m_fDiffuseIntensity, 1.0f);
  EXPECT_EQ(spot.m_uShadowMapFactor, 1u);
  EXPECT_FALSE(spot.m_bCastsShadows);
  zC3dDirectionalLight directional;
  EXPECT_EQ(directional.m_fExtent, 100.0f);
  EXPECT_EQ(directional.m_fNear, 1.0f);
  EXPECT_EQ(directional.m_fFar, 100.0f);
}

TEST(zLmSettings, ACutSavedFormFailsAndKeepsTheDefaults) {
  zCLmSettings settings;
  EXPECT_FALSE(settings.m_bAmbientOc);
  EXPECT_FALSE(settings.m_bGlobalIllum);
  EXPECT_EQ(settings.m_uGiPassCount, 30u);
  EXPECT_EQ(settings.m_uAoRaysCount, 1000u);
  settings.m_uGiPassCount = 12;
  settings.m_bAmbientOc = true;
  // Changed to show that this word is not saved: the form leaves it out, so the settings loaded
  // below keep the 1024 they were constructed with, not 7.
  settings.m_uReserved0 = 7;
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(settings.Serialize(saver));
  std::vector<std::string> names, values;
  // Names and values are kept apart: the names check which fields are saved and in what order, the
  // values feed the loaders below.
  for (const auto& op : saver.ops) {
    names.push_back(op.name);
    values.push_back(op.value);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"m_bAmbientOc", "m_bGlobalIllum", "m_fGiEmissiveFactor", "m_fGiDistanceMax",
                                             "m_fLumelRatio", "m_uGiPassCount", "m_fAoDistanceMax", "m_fAoContrast",
                                             "m_uAoRaysCount"}))
      << "the two unreflected words are not saved";

  zCLmSettings whole;
  zCRecordingSerializer loader(false);
  loader.Feed(values);
  ASSERT_TRUE(whole.Serialize(loader));
  EXPECT_EQ(whole.m_uGiPassCount, 12u);
  EXPECT_TRUE(whole.m_bAmbientOc);
  EXPECT_EQ(whole.m_uReserved0, 1024u);

  // Fails the load at each field in turn. Even at the last one, when the pass count of 12 and the
  // occlusion flag have already been read, the settings must still show 30 and false. Values may
  // take effect only once the whole form has been read.
  for (std::size_t cut = 0; cut < values.size(); ++cut) {
    SCOPED_TRACE(cut);
    zCLmSettings loaded;
    zCRecordingSerializer cutLoader(false);
    cutLoader.Feed(values);
    cutLoader.failAt = int(cut);
    EXPECT_FALSE(loaded.Serialize(cutLoader));
    EXPECT_EQ(loaded.m_uGiPassCount, 30u);
    EXPECT_FALSE(loaded.m_bAmbientOc);
  }
}

TEST(zLight, AViewGathersTheVisibleLightsTheFrustumDoesNotCull) {
  zCSceneGraph graph;
  zC3dOmniLight inside, outside, hidden, dark;
  zC3dSpotLight shadowOnly;
  zC3dDirectionalLight sun;
  for (zC3dLightBase* l : {static_cast<zC3dLightBase*>(&inside), static_cast<zC3dLightBase*>(&outside),
                            static_cast<zC3dLightBase*>(&hidden), static_cast<zC3dLightBase*>(&dark),
                            static_cast<zC3dLightBase*>(&shadowOnly), static_cast<zC3dLightBase*>(&sun)})
    l->AttachTo(&graph.m_oRoot);
  // With the default range this light covers 80 to 120 and is culled. The others stay at the
  // origin, where a range of 20 reaches across the plane, so position does not rule them out.
  outside.SetTranslation(zCVec3(100.0f, 0.0f, 0.0f));
  hidden.SetVisible(false);
  dark.m_fDiffuseIntensity = 0.0f;
  shadowOnly.m_fDiffuseIntensity = 0.0f;
  shadowOnly.m_uShadowMode = 1;  // gathered for its shadow even without light of its own
  graph.m_oRoot.UpdateTransforms(false);
  auto* layer = new zCViewRenderLayer();
  // The frustum has to be in place before the gathering, which tests each light against it.
  layer->m_oFrustum = HalfSpaceXBelowZero();
  graph.GatherLights(*layer);
  const zSRenderLightLists& lists = layer->m_oLights;
  // Only inside is left: outside is culled, hidden is not visible, and dark has neither diffuse
  // light nor a shadow mode.
  ASSERT_EQ(lists.m_uOmniCount, 1u);
  EXPECT_EQ(lists.m_aOmni[0].m_pLight, &inside);
  ASSERT_EQ(lists.m_uSpotCount, 1u);
  EXPECT_EQ(lists.m_aSpot[0].m_uKind, zUInt32(zRENDER_LIGHT_SPOT_SHADOW_ONLY));
  EXPECT_EQ(lists.m_uDirectionalCount, 1u);
  delete layer;
  for (zC3dLightBase* l : {static_cast<zC3dLightBase*>(&inside), static_cast<zC3dLightBase*>(&outside),
                            static_cast<zC3dLightBase*>(&hidden), static_cast<zC3dLightBase*>(&dark),
                            static_cast<zC3dLightBase*>(&shadowOnly), static_cast<zC3dLightBase*>(&sun)})
    l->Detach(&graph.m_oRoot);
}

TEST(zLight, OneLightOfEachKindFillsTheOmniSpotAndDirectionalListsWithTheirKinds) {
  zCSceneGraph graph;
  zC3dOmniLight omni;
  zC3dSpotLight spot;
  zC3dDirectionalLight sun;
  // Attached in the reverse order of the lists, which must not follow the scene's order.
  for (zC3dLightBase* l : {static_cast<zC3dLightBase*>(&sun), static_cast<zC3dLightBase*>(&spot),
                            static_cast<zC3dLightBase*>(&omni)})
    l->AttachTo(&graph.m_oRoot);
  graph.m_oRoot.UpdateTransforms(false);
  auto* layer = new zCViewRenderLayer();
  layer->m_oFrustum = HalfSpaceXBelowZero();
  graph.GatherLights(*layer);
  const zSRenderLightLists& lists = layer->m_oLights;
  struct Case {
    const char* what;
    zUInt32 count;
    // Refers to the entry inside the layer, not to a copy, so the layer may be deleted only after
    // the loop over the cases.
    const zSRenderLight& first;
    const zC3dLightBase* light;
    zUInt32 kind;
  } const cases[] = {
      {"omni", lists.m_uOmniCount, lists.m_aOmni[0], &omni, zRENDER_LIGHT_OMNI},
      {"spot", lists.m_uSpotCount, lists.m_aSpot[0], &spot, zRENDER_LIGHT_SPOT},
      {"directional", lists.m_uDirectionalCount, lists.m_aDirectional[0], &sun, zRENDER_LIGHT_DIRECTIONAL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.count, 1u) << c.what;
    EXPECT_EQ(c.first.m_uKind, c.kind) << c.what;
    EXPECT_EQ(c.first.m_pLight, c.light) << c.what;
  }
  // No light was turned away, so the count of 1 in each list accounts for all that were attached.
  EXPECT_EQ(lists.m_uSkipped, 0u);
  delete layer;
  for (zC3dLightBase* l : {static_cast<zC3dLightBase*>(&omni), static_cast<zC3dLightBase*>(&spot),
                            static_cast<zC3dLightBase*>(&sun)})
    l->Detach(&graph.m_oRoot);
}

TEST(zLight, ANamedLightReachesOnlyTheViewOfItsNameAndTheGlowViewGathersNothing) {
  zCSceneGraph graph;
  zC3dOmniLight named, unranged, plain;
  named.m_sName = "scene"_zl;
  // Makes this the light that would want a shadow layer, so the check for a null shadow slot below
  // tests more than lights without shadows.
  named.m_bCastsShadows = true;
  // A light without range can reach nothing, so it is counted as skipped instead of being
  // gathered.
  unranged.m_fDistMax = 0.0f;
  for (zC3dLightBase* l : {static_cast<zC3dLightBase*>(&named), static_cast<zC3dLightBase*>(&unranged),
                            static_cast<zC3dLightBase*>(&plain)})
    l->AttachTo(&graph.m_oRoot);
  graph.m_oRoot.UpdateTransforms(false);
  struct Case {
    const char* m_pszView;
    zUInt8 m_bGlow;
    zUInt32 m_uOmni;
    zUInt32 m_uSkipped;
  } const kCases[] = {
      {"scene", 0, 2, 1},  // the named light and the plain one; the one without range is skipped
      {"glow", 0, 1, 2},   // the named light is not this view's
      {"glow", 1, 0, 0},   // the glow pass gathers nothing at all
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.m_pszView) + (c.m_bGlow ? " with the render-variant flag" : ""));
    // Each case gets a new layer, so no counts carry over from the view before.
    auto* layer = new zCViewRenderLayer();
    layer->m_sName = zCString::FromSz(c.m_pszView);
    layer->m_bRenderVariantFlag = c.m_bGlow;
    graph.GatherLights(*layer);
    EXPECT_EQ(layer->m_oLights.m_uOmniCount, c.m_uOmni);
    EXPECT_EQ(layer->m_oLights.m_uSkipped, c.m_uSkipped);
    for (zUInt32 i = 0; i < layer->m_oLights.m_uOmniCount; ++i)
      EXPECT_EQ(layer->m_oLights.m_aOmni[i].m_pShadowSlot, nullptr) << "no render module: no shadow layer";
    delete layer;
  }
  for (zC3dLightBase* l : {static_cast<zC3dLightBase*>(&named), static_cast<zC3dLightBase*>(&unranged),
                            static_cast<zC3dLightBase*>(&plain)})
    l->Detach(&graph.m_oRoot);
}

TEST(zLight, ALightIsLinkedOnceAndLeavesItsListBeforeItsSceneIsCleared) {
  // Records what the light saw when it was told it is being detached.
  struct zCWatchedOmni : zC3dOmniLight {
    void OnDetaching() override {
      // The base call comes first because it takes the light out of its list. The two reads after
      // it show the state in between: no owner any more, but the scene still set.
      zC3dOmniLight::OnDetaching();
      m_bSceneWhenDetaching = GetScene() != nullptr;
      m_bLinkedAfterDetaching = m_pOwner != nullptr;
    }
    // Both flags start with the opposite of what is expected, so the test also fails if the notice
    // never arrives.
    bool m_bSceneWhenDetaching = false;
    bool m_bLinkedAfterDetaching = true;
  };
  zCSceneGraph graph;
  zCWatchedOmni light;
  zC3dOmniLight second;
  zC3dSpotLight spot;
  light.AttachTo(&graph.m_oRoot);
  spot.AttachTo(&graph.m_oRoot);
  second.AttachTo(&graph.m_oRoot);
  EXPECT_EQ(ListOrder(graph.m_oOmniLights), (std::vector<zC3dLightBase*>{&second, &light}));
  EXPECT_EQ(ListOrder(graph.m_oSpotLights), (std::vector<zC3dLightBase*>{&spot}));
  // A second notice does not link the light again.
  light.OnAttached();
  EXPECT_EQ(graph.m_oOmniLights.GetCount(), 2u);

  light.Detach(&graph.m_oRoot);
  EXPECT_TRUE(light.m_bSceneWhenDetaching);
  EXPECT_FALSE(light.m_bLinkedAfterDetaching);
  EXPECT_EQ(light.GetScene(), nullptr);
  EXPECT_EQ(ListOrder(graph.m_oOmniLights), (std::vector<zC3dLightBase*>{&second}));
  // Attached again, it is back at the head.
  light.AttachTo(&graph.m_oRoot);
  EXPECT_EQ(ListOrder(graph.m_oOmniLights), (std::vector<zC3dLightBase*>{&light, &second}));
  for (zC3dLightBase* l : {static_cast<zC3dLightBase*>(&light), static_cast<zC3dLightBase*>(&second),
                            static_cast<zC3dLightBase*>(&spot)})
    l->Detach(&graph.m_oRoot);
}

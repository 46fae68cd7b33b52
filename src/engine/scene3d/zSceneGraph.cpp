/*
 * Keeps a tree of nodes current once per frame and turns it into the draw data of a view layer.
 * Update runs the updaters before the transform walk, so the passes that follow read world
 * matrices that include the frame's moves. For a layer, SetUpView has to fill the culling frustum
 * before GatherLights tests lights against it. SubmitObjects walks the visible nodes and lets
 * their objects submit themselves, and zBuildMeshPartItem merges node, object, material and layer
 * into one draw record.
 */
#include "engine/scene3d/zSceneGraph.h"

#include "common/math/zDebugDrawer.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/scene3d/zCamera.h"

#include <algorithm>
#include <cmath>

zCSceneGraph::zCSceneGraph() {
  m_oRoot.SetScene(this);
  // Last, as the graph's construction is complete only then.
  SetPriority(kPriority);
}

// Both loops take index 0 until the count reaches zero, so they rely on a deleted child leaving
// the root by itself. Objects are removed by hand before their delete.
zCSceneGraph::~zCSceneGraph() {
  while (m_oRoot.GetChildCount() != 0) delete m_oRoot.GetChild(0);
  while (m_oRoot.GetObjectCount() != 0) {
    zI3dObject* object = m_oRoot.GetObject(0);
    m_oRoot.RemoveObject(object);
    delete object;
  }
}

void zCSceneGraph::Update(const zSTimePair* time) {
  // When m_pUpdateList names another list, the graph's own is not run here.
  if (m_pUpdateList == &m_oUpdaters) m_oUpdaters.Run(time);
  m_oRoot.UpdateTransforms(false);
}

void zCSceneGraph::SetUpView(zCViewRenderLayer& layer, zUInt32 uWidth, zUInt32 uHeight) {
  const zCCamera* pCamera = layer.m_pCamera;
  // Without a camera the layer keeps the view, frustum and fog it already had.
  if (!pCamera) return;
  // A separate culling camera changes the frustum alone; matrices, depth range, colours and fog
  // still come from the drawing camera.
  const zCCamera* pCulling = layer.m_pCullingCamera ? layer.m_pCullingCamera : pCamera;
  layer.m_fNear = pCamera->GetNear();
  layer.m_fFar = pCamera->GetEffectiveFar();
  pCamera->GetViewMatrix(layer.m_mView);
  pCamera->GetProjectionMatrix(uWidth, uHeight, true, layer.m_mProjection);
  pCulling->GetFrustum(uWidth, uHeight, layer.m_oFrustum);
  const zCFogSettings& fog = pCamera->m_oFogSettings;
  layer.m_cCameraColor = fog.m_bEnabled ? fog.m_cColor : pCamera->m_oClearSettings.m_cClearColor;
  layer.m_bFog = fog.m_bEnabled ? 1 : 0;
  layer.m_fFogNear = fog.m_fNear;
  layer.m_fFogFar = fog.m_fFar;
}

namespace {

// Whether the light takes part in the layer's frame at all.
bool LightsLayer(const zC3dLightBase& light, const zCViewRenderLayer& layer, bool bSpotShadowMode) {
  if (!light.IsVisible()) return false;
  if (!light.m_sName.IsEmpty() && !light.m_sName.Equals(layer.m_sName)) return false;
  // Zero intensities normally drop a light, but a spot in shadow mode 1 or 2 passes, as its shadow
  // does not depend on them here.
  if (light.m_fAmbientIntensity == 0.0f && light.m_fDiffuseIntensity == 0.0f && !bSpotShadowMode) return false;
  // m_bNoLightCulling skips the frustum test but none of the tests above.
  return light.m_bNoLightCulling || !light.IsCulled(layer.m_oFrustum);
}

// Fills what the three kinds share. It leaves m_uKind alone, so an omni light keeps the default of
// a fresh record, while the spot and directional loops set theirs afterwards.
void CopyLight(const zC3dLightBase& light, zSRenderLight& out) {
  out.m_cColor = light.m_cColor;
  out.m_fAmbientIntensity = light.m_fAmbientIntensity;
  out.m_fDiffuseIntensity = light.m_fDiffuseIntensity;
  out.m_fSpecularIntensity = light.m_fSpecularIntensity;
  out.m_bReachesAll = light.m_bNoLightCulling ? 1 : 0;
  out.m_bOutOfShadow = light.m_bLightOutOfShadow ? 1 : 0;
  out.m_bCastsShadow = light.m_bCastsShadows ? 1 : 0;
  out.m_uShadowMapFactor = light.m_uShadowMapFactor;
  out.m_bShadowBorder = light.m_bReserved;
  out.m_v3Position = light.GetWorldMatrix().GetTranslation();
  zCVec3 axis = light.GetWorldMatrix().GetRow(2);
  // A zero-length row falls back to +z instead of dividing by zero; a scaled row (0, 0, 2) becomes
  // (0, 0, 1).
  const zFloat length = axis.GetNorm();
  out.m_v3Direction = length > 0.0f ? axis / length : zCVec3(0.0f, 0.0f, 1.0f);
  // The record points back at the node, so it must not be read after the light is destroyed.
  out.m_pLight = &light;
}

// A hidden node hides its whole subtree, as the return comes before its objects and its children.
void SubmitNode(zCViewRenderLayer& layer, zI3dGraphNode& node) {
  if (!node.IsVisible()) return;
  for (zUInt32 i = 0; i < node.GetObjectCount(); ++i) {
    zI3dObject* pObject = node.GetObject(i);
    if (pObject->m_bEnabled) pObject->SubmitTo(layer, node);
  }
  for (zUInt32 i = 0; i < node.GetChildCount(); ++i) SubmitNode(layer, *node.GetChild(i));
}

}  // namespace

void zCSceneGraph::GatherLights(zCViewRenderLayer& layer) {
  // The glow layer draws with the lights of no one.
  if (layer.m_bRenderVariantFlag) return;
  zSRenderLightLists& lists = layer.m_oLights;
  for (zC3dLightBase* p = m_oOmniLights.Begin(); !zC3dLightList::AtEnd(p); p = p->m_pNext) {
    // The cast holds because a light links itself into the list its own ListOf returns, which is
    // this one for omni lights.
    const auto& light = static_cast<const zC3dOmniLight&>(*p);
    if (light.m_fDistMax <= 0.0f || !LightsLayer(light, layer, false)) {
      // Counts lights refused for any reason, name and visibility included, not just the culled
      // ones.
      ++lists.m_uSkipped;
      continue;
    }
    zSRenderLight record;
    CopyLight(light, record);
    record.m_fRangeMin = light.m_fDistMin;
    record.m_fRangeMax = light.m_fDistMax;
    layer.AddGatheredLight(record);
  }
  for (zC3dLightBase* p = m_oSpotLights.Begin(); !zC3dLightList::AtEnd(p); p = p->m_pNext) {
    const auto& light = static_cast<const zC3dSpotLight&>(*p);
    if (light.m_fDistMax <= 0.0f || !LightsLayer(light, layer, light.m_uShadowMode == 1 || light.m_uShadowMode == 2)) {
      ++lists.m_uSkipped;
      continue;
    }
    zSRenderLight record;
    CopyLight(light, record);
    // Modes 0 and 1 are matched exactly; any other value becomes shadow after all.
    record.m_uKind = light.m_uShadowMode == 0   ? zRENDER_LIGHT_SPOT
                     : light.m_uShadowMode == 1 ? zRENDER_LIGHT_SPOT_SHADOW_ONLY
                                                : zRENDER_LIGHT_SPOT_SHADOW_AFTER_ALL;
    record.m_fRangeMin = light.m_fDistMin;
    record.m_fRangeMax = light.m_fDistMax;
    record.m_fAngleMax = light.m_fAngleMax;
    layer.AddGatheredLight(record);
  }
  for (zC3dLightBase* p = m_oDirectionalLights.Begin(); !zC3dLightList::AtEnd(p); p = p->m_pNext) {
    const auto& light = static_cast<const zC3dDirectionalLight&>(*p);
    // No range test is needed, as parallel light has no range and its IsCulled answers false.
    if (!LightsLayer(light, layer, false)) {
      ++lists.m_uSkipped;
      continue;
    }
    zSRenderLight record;
    CopyLight(light, record);
    record.m_uKind = zRENDER_LIGHT_DIRECTIONAL;
    record.m_fShadowExtent = light.m_fExtent;
    record.m_fShadowNear = light.m_fNear;
    record.m_fShadowFar = light.m_fFar;
    layer.AddGatheredLight(record);
  }
}

void zCSceneGraph::SubmitObjects(zCViewRenderLayer& layer) { SubmitNode(layer, m_oRoot); }

namespace {

const zCColor kBoundsGrey(0.5f, 0.5f, 0.5f, 1.0f);

// Hues wrap at 1; the lightness stays within 0..1.
zCColor BoundsColourMoved(const zCColor& colour, zFloat hueStep, zFloat lightnessStep) {
  zFloat hue, saturation, lightness;
  colour.ToHsl(hue, saturation, lightness);
  hue += hueStep;
  // Subtracting the floor wraps both ways: 1.05 becomes 0.05 and -0.1 becomes 0.9.
  hue -= std::floor(hue);
  lightness = std::clamp(lightness + lightnessStep, 0.0f, 1.0f);
  zCColor moved = colour;
  moved.FromHsl(hue, saturation, lightness);
  return moved;
}

void DrawNodeBounds(zIDebugDrawer& drawer, const zI3dGraphNode& node, const zCColor& colour) {
  zCBox3 box = node.GetWorldBox();
  if (!box.IsEmpty()) box.Grow(0.01f);
  const zCColor& shown = node.IsVisible() ? colour : kBoundsGrey;
  drawer.DrawBox(box, shown, zSDrawParams(shown));
  const zCColor objectColour = BoundsColourMoved(colour, 0.05f, -0.3f);
  for (zUInt32 i = 0; i < node.GetObjectCount(); ++i) {
    const zI3dObject& object = *node.GetObject(i);
    zSDrawParams params(object.m_bEnabled ? objectColour : kBoundsGrey);
    // Object boxes are in the node's space and need its matrix, whereas the node's own box is
    // already in world space.
    params.m_m4Transform = node.GetWorldMatrix();
    drawer.DrawBox(object.m_oBox, params.m_cColor, params);
  }
  // Taken from the node's colour, not from the grey it may be shown in. Unlike SubmitNode, this
  // walk goes on below hidden nodes.
  const zCColor childColour = BoundsColourMoved(colour, 0.1f, 0.0f);
  for (zUInt32 i = 0; i < node.GetChildCount(); ++i) DrawNodeBounds(drawer, *node.GetChild(i), childColour);
}

}  // namespace

void zCSceneGraph::DrawBounds(zIDebugDrawer& drawer) { DrawNodeBounds(drawer, m_oRoot, zCColor(1.0f, 1.0f, 1.0f, 1.0f)); }

void zBuildMeshPartItem(zCViewRenderLayer& layer, const zI3dGraphNode& node, const zI3dObject& object,
                        zCMeshBuffer* pMeshBuffer, zCMaterial* pMaterial, zSRenderItem& out,
                        zCMaterialOverride* pOverride) {
  out = zSRenderItem();
  out.m_pMeshBuffer = pMeshBuffer;
  out.m_pMaterialOverride = pOverride;
  // An override without a material of its own leaves the part's in place. The layer's default is
  // used when both are null, and the result is still tested for null below.
  if (zCMaterial* pOwn = pOverride ? zMaterialOf(pOverride->m_hMaterial) : nullptr) pMaterial = pOwn;
  out.m_pMaterial = pMaterial ? pMaterial : zMaterialOf(layer.m_hDefaultMaterial);
  out.m_mWorld = node.GetWorldMatrix();
  // This is the box of the whole node, so all parts drawn on it share one box.
  out.m_oBox = node.GetWorldBox();
  // The item points into the layer instead of copying its lights, so the layer must outlive it.
  out.m_pLights = &layer.m_oLights;
  out.m_bSelfIllum = (node.m_bSelfIllum || (out.m_pMaterial && out.m_pMaterial->m_bSelfIllum)) ? 1 : 0;
  out.m_bNoCull = (node.m_bRender || object.m_bRender) ? 1 : 0;
  out.m_bFlag = node.m_bNoLightCulling ? 1 : 0;
  // A material can take shadows away but not grant them: a node flag of false stays false even if
  // the material says true.
  bool bReceives = node.m_bReceivesShadow;
  bool bCasts = node.m_bCastsShadow;
  if (const zCMaterial* pMat = out.m_pMaterial) {
    // A material that says "neither" leaves the node's flag; false clears it, true keeps it.
    if (pMat->m_bReceivesShadow.m_iValue == 0) bReceives = false;
    if (pMat->m_bCastsShadows.m_iValue == 0) bCasts = false;
  }
  out.m_bReceivesShadows = bReceives ? 1 : 0;
  out.m_bCastsShadows = bCasts ? 1 : 0;
}

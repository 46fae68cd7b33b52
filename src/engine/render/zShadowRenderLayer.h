#pragma once
// Shadow render layers: one per shadow-casting light a view sees in a frame. The view takes the
// layer from its pool (or makes one), the layer collects the casters while the view collects its
// objects, draws their depth into a square map before the view's own passes, and goes back to the
// pool after the frame. The map and the light's matrices reach the receiving objects' shaders
// through the layer's shadow slot.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zFrustum.h"
#include "common/math/zMatrix4.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderPass.h"

class zCCamera;
class zCShadowRenderLayer;

// What a receiving object's shaders read of one shadow: the map's depth texture, the matrix from
// world space to map texture space, and the size factor of the map.
struct zSShadowSlot {
  zCResourceHandle m_hDepthTexture;
  zCMatrix4 m_mShadowMatrix;
  zUInt32 m_uSizeFactor = 1;
};

// One shadow view of a layer: draws the casters' depth with the layer's caster material.
class zCShadowRenderPass : public zCAutoMaterialRenderPass {
 public:
  // Opaque and binary alpha only; depth tested and written, no texturing, no blending.
  zCShadowRenderPass(zCShadowRenderLayer* pOwner, const zCResourceHandle& hMaterial);

  // By alpha mode, then, unless the item is never culled or culling is off, inside the frustum.
  bool Accepts(const zSRenderItem& item) const override;
  // Kept with the caster material in place of the item's own.
  void AddItem(const zSRenderItem& item, zSRenderRegistration* pRegistration) override;
  // The pass's view goes into the context, then the casters draw.
  void Render(zSRenderContext& context) override;

  zCMatrix4 m_mCameraWorld;
  zCFrustum m_oFrustum;
  zCMatrix4 m_mView;
  zCMatrix4 m_mProjection;
  zFloat m_fFar = 0.0f;
  zFloat m_afDepthOffset[2] = {0.0f, 0.0f};
};

// Decides, with the item and the light, whether an object casts into a layer.
using zFnShadowCasterFilter = bool (*)(void* pObject, const zSRenderItem& item, const zSRenderLight& light);

class zCShadowRenderLayer : public zIRenderLayer {
  Z_REFLECT_OBJECT(zCShadowRenderLayer, zIRenderLayer, 0x4827a9b, concrete)

 public:

  // Registers its settings reader with the render module.
  zCShadowRenderLayer();
  ~zCShadowRenderLayer() override;

  // The "shadow" material with front faces culled, a square target of side S x factor with a depth
  // texture only, the far bound 100 and a slot holding the depth texture and the factor. A missing
  // material is reported and left empty: the layer then draws nothing.
  void Init(zUInt32 uSizeFactor);

  // Collects casters: a copy of the item goes through CollectCaster.
  bool SubmitObject(const zSRenderItem& item, zSRenderRegistration* pRegistration) override;
  // The item keeps the layer's slot when it holds fewer than four; true when a pass took it.
  bool CollectCaster(zSRenderItem& item, zSRenderRegistration* pRegistration);
  void OrderDependencies(zSRenderLayerOrder&) override {}
  // The passes and matrices for the light (SetUp); the target is not scaled with the view.
  void Update(zCGfxView& view) override { SetUp(); }
  // The depth of every pass's casters into the map, with global shadows off meanwhile. Nothing
  // without global shadows, a target or a material.
  void Render(zCRenderLayerSet& set, zCGfxView& view) override;
  void ReleaseResources() override;

  // By the light's kind: directional (2, 3) one orthographic pass; omni (0) one perspective pass
  // with its shadow-frame override, else none; spot kinds one perspective pass; no light, none.
  void SetUp();
  zCShadowRenderPass* AddPass();
  void ClearPasses();

  // The settings file was read again: a changed map size rebuilds the target at that size.
  void OnSettingsChanged(const zCString* pSettingsFile);

  const zCCamera* m_pCamera = nullptr;  // of the view that requested the layer; not owned
  zCMatrix4 m_mCameraWorld;             // that view's camera to world
  zFloat m_fCameraNear = 0.1f;
  zSShadowSlot* m_pSlot = nullptr;      // owned; made by Init
  zCTArray<zCShadowRenderPass*> m_apPasses;  // owned
  zSRenderLight* m_pLight = nullptr;    // not owned
  zFloat m_fFar = 0.0f;
  zFloat m_fDepthMax = 0.0f;            // raised by directional casters along the light's depth axis
  zCMatrix4 m_mLight;
  zCResourceHandle m_hMaterial;
  zFnShadowCasterFilter m_pfnFilter = nullptr;
  void* m_pFilterObject = nullptr;

 private:
  void SetUpPerspective();
  void SetUpOrthographic();
  zCShadowRenderPass* KeepOnePass();
  class zIRenderModule* m_pSettingsModule = nullptr;
};

// min([Render] ShadowMapSize of the settings file (default 2048), the module's largest texture),
// compared unsigned. The settings file is the render module's.
zUInt32 zGetShadowMapSize();
zUInt32 zGetShadowMapSize(const zCString* pSettingsFile, zUInt32 uMaxTextureSize);
zCShadowRenderPass* zAddShadowCasterPass(zCShadowRenderLayer& layer);

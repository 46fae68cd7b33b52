/*
 * Renders shadow casters from one light's viewpoint into a square depth map and publishes that
 * map, with the matrix for looking it up, through a shadow slot. Init makes the material, target
 * and slot; after that each frame runs SetUp, then the collecting, then Render. SetUp must come
 * first because it chooses the passes for the light and fills the frusta and the light matrix that
 * CollectCaster tests against. Casters keep the slot's address, so the slot stays in place while
 * its contents change.
 */
#include "engine/render/zShadowRenderLayer.h"

#include "common/core/zHeap.h"
#include "common/files/zMiniIni.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zPostFxRenderLayer.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"

#include <cmath>
#include <new>

namespace {

constexpr zUInt32 kDefaultShadowMapSize = 2048;
constexpr zFloat kMinSpotHalfAngle = 0.1f;

// Registration and removal must both pass this function with the same object, since the pair is
// what names the reader.
void ShadowLayerSettingsThunk(void* pObject, const zCString* pSettingsFile) {
  static_cast<zCShadowRenderLayer*>(pObject)->OnSettingsChanged(pSettingsFile);
}

// Scale 0.5 on every axis, then translate by (0.5, 0.5, z0): clip space to map texture space.
zCMatrix4 ShadowBias(zFloat z0) {
  // Six values are written and the rest come from the default constructor. A clip coordinate of -1
  // lands on 0 and 1 lands on 1; depth becomes 0.5 * z + z0.
  zCMatrix4 m;
  m.value[0] = m.value[5] = m.value[10] = 0.5f;
  m.value[12] = 0.5f;
  m.value[13] = 0.5f;
  m.value[14] = z0;
  return m;
}

// Points are row vectors here, so the factors read from left to right: world to light view, to
// clip space, to map texture space.
void ConcatShadowMatrix(const zCMatrix4& view, const zCMatrix4& projection, zFloat z0, zCMatrix4& out) {
  zCMatrix4 viewProjection;
  zCMatrix4::MultiplyFull(view, projection, viewProjection);
  zCMatrix4::MultiplyFull(viewProjection, ShadowBias(z0), out);
}

// Global shadows stay off while a map draws, so that no caster asks for shadows of its own; they
// come back however the drawing ends.
class zCShadowsOffScope {
 public:
  zCShadowsOffScope() : m_bSaved(g_oRenderSettings.m_bShadowsEnabled) { g_oRenderSettings.m_bShadowsEnabled = 0; }
  ~zCShadowsOffScope() { g_oRenderSettings.m_bShadowsEnabled = m_bSaved; }
  zCShadowsOffScope(const zCShadowsOffScope&) = delete;
  zCShadowsOffScope& operator=(const zCShadowsOffScope&) = delete;

 private:
  zUInt8 m_bSaved;
};

}  // namespace

// The setting is read as signed and compared as unsigned, so -1 becomes the largest value and
// comes out as uMaxTextureSize. A null settings file leaves the default of 2048 before the cap.
zUInt32 zGetShadowMapSize(const zCString* pSettingsFile, zUInt32 uMaxTextureSize) {
  zInt value = zInt(kDefaultShadowMapSize);
  if (pSettingsFile) zMiniIniGetInt(*pSettingsFile, "Render", "ShadowMapSize", value);
  const zUInt32 uSize = zUInt32(value);
  return uSize < uMaxTextureSize ? uSize : uMaxTextureSize;
}

zUInt32 zGetShadowMapSize() {
  zIRenderModule* pModule = zGetRenderModule();
  if (!pModule) return zGetShadowMapSize(nullptr, kDefaultShadowMapSize);
  return zGetShadowMapSize(pModule->m_pSettingsFile, pModule->GetMaxTextureSize());
}

// ---------------------------------------------------------------------------------------------------
// Passes

zCShadowRenderPass::zCShadowRenderPass(zCShadowRenderLayer* pOwner, const zCResourceHandle& hMaterial)
    : zCAutoMaterialRenderPass(pOwner, "Auto-material"_zl, zALPHA_OPAQUE_BIT | zALPHA_BINARY_BIT) {
  m_oState.m_bDepthTest = 1;
  m_oState.m_bDepthWrite = 1;
  m_oState.m_bTexture2d = 0;
  m_oState.m_uBlendMode = 0;
  // The pass has a handle of its own, which is why the layer's ReleaseResources goes through the
  // passes as well.
  m_hMaterial = hMaterial;
}

bool zCShadowRenderPass::Accepts(const zSRenderItem& item) const {
  if (!zCAutoMaterialRenderPass::Accepts(item)) return false;
  if (item.m_bNoCull || !g_oRenderSettings.m_bCullingEnabled) return true;
  return !m_oFrustum.IsBoxOutside(item.m_oBox);
}

// Only the copy gets the caster material, because the caller still needs the item's own for the
// visible draw. The call goes straight to the bucket pass, stepping over the direct parent.
void zCShadowRenderPass::AddItem(const zSRenderItem& item, zSRenderRegistration* pRegistration) {
  zSRenderItem caster = item;
  caster.m_pMaterial = zMaterialOf(m_hMaterial);
  zCBucketRenderPass::AddItem(caster, pRegistration);
}

// Replaces the view part of the context with what SetUp stored in the pass. The camera position is
// the exception: it comes from the viewing camera, not from the light.
void zCShadowRenderPass::Render(zSRenderContext& context) {
  context.m_mView = m_mView;
  context.m_mProjection = m_mProjection;
  zCMatrix4::MultiplyFull(m_mView, m_mProjection, context.m_mViewProjection);
  context.m_v3CameraPosition = m_mCameraWorld.GetTranslation();
  context.m_oFrustum = m_oFrustum;
  context.m_fFar = m_fFar;
  // The offsets must be in the state before the base class draws with it. Spot views use 4 and 4,
  // orthographic views 0 and 0.
  m_oState.m_fDepthBiasFactor = m_afDepthOffset[0];
  m_oState.m_fDepthBiasUnits = m_afDepthOffset[1];
  zCBucketRenderPass::Render(context);
}

// ---------------------------------------------------------------------------------------------------
// The layer

zCShadowRenderLayer::zCShadowRenderLayer() : zIRenderLayer("Shadow render layer"_zl) {
  // The module is remembered so that the destructor can tell whether the one that took the
  // registration is still the current one.
  m_pSettingsModule = zGetRenderModule();
  if (m_pSettingsModule) m_pSettingsModule->AddSettingsReader(this, &ShadowLayerSettingsThunk);
}

zCShadowRenderLayer::~zCShadowRenderLayer() {
  // A module that has been replaced since the constructor ran must not be called through the old
  // pointer.
  if (m_pSettingsModule && m_pSettingsModule == zGetRenderModule())
    m_pSettingsModule->RemoveSettingsReader(this, &ShadowLayerSettingsThunk);
  ClearPasses();
  if (m_pSlot) {
    // The slot was built by placement new in zAlloc memory, so it is destroyed by hand and then
    // freed. Items hold plain pointers to it and must not be used after this.
    m_pSlot->~zSShadowSlot();
    zFree(m_pSlot);
  }
}

void zCShadowRenderLayer::Init(zUInt32 uSizeFactor) {
  zSetPostFxStepShader(m_hMaterial, "shadow"_zl);
  // The missing shader is told by the material; without it the layer draws no map.
  if (!zPostFxMaterialUsable(m_hMaterial)) m_hMaterial.Release();
  if (zCMaterial* pMaterial = zMaterialOf(m_hMaterial)) {
    pMaterial->Lock();
    pMaterial->m_eFaceCulling = 1;
    pMaterial->Unlock();
  }
  const zUInt32 uSide = zGetShadowMapSize() * uSizeFactor;
  zCreateRenderTarget(m_hRenderTarget);
  if (zCRenderTarget* pTarget = zRenderTargetOf(m_hRenderTarget)) {
    pTarget->Lock();
    pTarget->m_uWidth = uSide;
    pTarget->m_uHeight = uSide;
    pTarget->m_bNeedsFramebuffer = 1;
    pTarget->CreateDepthTexture();
    pTarget->Unlock();
  }
  m_fFar = 100.0f;
  // A second Init keeps the existing slot, so pointers already stored in items stay valid and only
  // the contents are renewed.
  if (!m_pSlot) {
    void* p = zAlloc(sizeof(zSShadowSlot));
    if (!p) throw std::bad_alloc();
    m_pSlot = ::new (p) zSShadowSlot();
  }
  if (zCRenderTarget* pTarget = zRenderTargetOf(m_hRenderTarget)) m_pSlot->m_hDepthTexture = pTarget->m_hDepthTexture;
  m_pSlot->m_uSizeFactor = uSizeFactor;
}

void zCShadowRenderLayer::OnSettingsChanged(const zCString* pSettingsFile) {
  zCRenderTarget* pTarget = zRenderTargetOf(m_hRenderTarget);
  zIRenderModule* pModule = zGetRenderModule();
  if (!pTarget || !pModule) return;
  const zUInt32 uSize = zGetShadowMapSize(pSettingsFile, pModule->GetMaxTextureSize());
  // The target's current width stands for the last size used, so reading the file again without a
  // change of size rebuilds nothing.
  if (uSize == pTarget->m_uWidth) return;
  // The size factor is not applied here, and the target gains a colour texture: kept as it is.
  pTarget->Lock();
  pTarget->m_uWidth = uSize;
  pTarget->m_uHeight = uSize;
  pTarget->m_bNeedsFramebuffer = 1;
  pTarget->CreateColorTexture(zTEXTURE_A8);
  pTarget->CreateDepthTexture();
  // Receivers sample through the slot, not through the target, so the slot has to follow the
  // rebuilt texture.
  if (m_pSlot) m_pSlot->m_hDepthTexture = pTarget->m_hDepthTexture;
  pTarget->Unlock();
}

// CollectCaster writes the layer's slot into the item it is given. Here that mark stays in the
// local copy and the caller's item is unchanged.
bool zCShadowRenderLayer::SubmitObject(const zSRenderItem& item, zSRenderRegistration* pRegistration) {
  zSRenderItem copy = item;
  return CollectCaster(copy, pRegistration);
}

bool zCShadowRenderLayer::CollectCaster(zSRenderItem& item, zSRenderRegistration* pRegistration) {
  if (!item.m_bCastsShadows) return false;
  // A filter needs a light to judge by: with a filter set and no light, the item is refused.
  if (m_pfnFilter && (!m_pLight || !m_pfnFilter(m_pFilterObject, item, *m_pLight))) return false;
  if (m_pLight && (m_pLight->m_uKind == zRENDER_LIGHT_DIRECTIONAL || m_pLight->m_uKind == zRENDER_LIGHT_CASCADED_DIRECTIONAL) &&
      !item.m_oBox.IsEmpty()) {
    zCVec3 corners[8];
    item.m_oBox.GetCorners(corners);
    // The negated third column of the light's view matrix, so that depth grows in front of the
    // light. A corner at view z -30 gives a depth of 30. This runs before the passes decide, so
    // casters that none of them takes count too.
    const zCVec3 axis(-m_mLight.value[2], -m_mLight.value[6], -m_mLight.value[10]);
    for (const zCVec3& corner : corners) {
      const zFloat depth = zCVec3::Dot(corner, axis) - m_mLight.value[14];
      if (depth > m_fDepthMax) m_fDepthMax = depth;
    }
  }
  bool bTaken = false;
  for (zCShadowRenderPass* pPass : m_apPasses) {
    if (!pPass->Accepts(item)) continue;
    for (zUInt i = 0; i < 4; ++i) {
      // Finds the slot already stored, or else the first free entry: with {A, empty, empty, empty}
      // it goes to index 1. A second pass meets it there and stops. An item whose four entries are
      // all taken by others is still added to the pass and casts.
      if (item.m_apShadowMaps[i] == m_pSlot) break;
      if (item.m_apShadowMaps[i]) continue;
      item.m_apShadowMaps[i] = m_pSlot;
      break;
    }
    pPass->AddItem(item, pRegistration);
    bTaken = true;
  }
  return bTaken;
}

zCShadowRenderPass* zCShadowRenderLayer::AddPass() {
  void* p = zAlloc(sizeof(zCShadowRenderPass));
  if (!p) throw std::bad_alloc();
  zCShadowRenderPass* pPass = ::new (p) zCShadowRenderPass(this, m_hMaterial);
  m_apPasses.Append(pPass);
  return pPass;
}

zCShadowRenderPass* zAddShadowCasterPass(zCShadowRenderLayer& layer) { return layer.AddPass(); }

void zCShadowRenderLayer::ClearPasses() {
  // Undoes AddPass, which builds each pass in zAlloc memory.
  for (zCShadowRenderPass* pPass : m_apPasses) {
    pPass->~zCShadowRenderPass();
    zFree(pPass);
  }
  m_apPasses.Clear();
}

// Reuses the pass when there is exactly one and otherwise starts over with a fresh one. The camera
// matrix is copied in either case, because the view may have moved since the last frame.
zCShadowRenderPass* zCShadowRenderLayer::KeepOnePass() {
  if (m_apPasses.GetCount() != 1) {
    ClearPasses();
    AddPass();
  }
  zCShadowRenderPass* pPass = m_apPasses[0];
  pPass->m_mCameraWorld = m_mCameraWorld;
  return pPass;
}

void zCShadowRenderLayer::SetUp() {
  // Directional casters only ever raise this value, so it has to restart at zero before they are
  // collected.
  m_fDepthMax = 0.0f;
  if (!m_pLight) {
    ClearPasses();
    return;
  }
  switch (m_pLight->m_uKind) {
    case zRENDER_LIGHT_OMNI:
      // One perspective view cannot cover every direction around an omni light, so it needs a
      // frame that says where to look.
      if (m_pLight->m_bShadowFrameOverride) SetUpPerspective();
      else ClearPasses();
      break;
    // No light record is cascaded and nothing sets cascades up: both take the one orthographic view.
    case zRENDER_LIGHT_DIRECTIONAL:
    case zRENDER_LIGHT_CASCADED_DIRECTIONAL: SetUpOrthographic(); break;
    default: SetUpPerspective(); break;
  }
}

void zCShadowRenderLayer::SetUpPerspective() {
  zCShadowRenderPass* pPass = KeepOnePass();
  const zSRenderLight& light = *m_pLight;
  zCVec3 eye = light.m_v3Position;
  zCVec3 dir = light.m_v3Direction;
  zFloat fHalf = light.m_fAngleMax > kMinSpotHalfAngle ? light.m_fAngleMax : kMinSpotHalfAngle;
  if (light.m_bShadowFrameOverride) {
    eye = light.m_v3ShadowFramePosition;
    fHalf = light.m_fShadowFrameAngle;
    dir = light.m_v3ShadowFrameDirection;
  }
  // A direction of nearly zero length would put the target on the eye and leave the view
  // undefined; the view then looks along +z.
  const zCVec3 target = zCVec3::Dot(dir, dir) <= 3.0e-6f ? eye + zCVec3(0.0f, 0.0f, 1.0f) : eye + dir;
  zCMatrix4 view;
  zCMatrix4::SetLookAt(target, view, eye, zCVec3(0.0f, 1.0f, 0.0f));
  const zFloat fNear = m_fCameraNear;
  // Keeps the far plane beyond the near one: near 0.1 and range 0.05 give 0.2.
  zFloat fFar = light.m_fRangeMax > fNear + 0.1f ? light.m_fRangeMax : fNear + 0.1f;
  if (light.m_bShadowFrameOverride) {
    const zCVec3 d = eye - light.m_v3Position;
    // The frame's eye may stand away from the light, so that distance is added to the range and
    // the sum widened by the opening. A half angle of 45 degrees, a distance of 3 and a range of
    // 10 give 2 * 13 = 26.
    fFar = (std::tan(fHalf) + 1.0f) * (std::sqrt(zCVec3::Dot(d, d)) + fFar);
  }
  zCMatrix4 projection;
  zCMatrix4::SetPerspective(projection, 2.0f * fHalf, 1.0f, fNear, fFar);
  pPass->m_mView = view;
  pPass->m_mProjection = projection;
  pPass->m_fFar = fFar;
  zCMatrix4 viewProjection;
  zCMatrix4::MultiplyFull(view, projection, viewProjection);
  // Accepts culls with this frustum, so it must come from the same matrices the pass draws with.
  pPass->m_oFrustum.SetFromMatrix(viewProjection);
  pPass->m_afDepthOffset[0] = 4.0f;
  pPass->m_afDepthOffset[1] = 4.0f;
  m_fFar = fFar;
  m_mLight = view;
  if (m_pSlot) ConcatShadowMatrix(view, projection, 0.5f, m_pSlot->m_mShadowMatrix);
}

void zCShadowRenderLayer::SetUpOrthographic() {
  zCShadowRenderPass* pPass = KeepOnePass();
  const zSRenderLight& light = *m_pLight;
  zCMatrix4 view;
  zCMatrix4::SetLookAt(light.m_v3Position + light.m_v3Direction, view, light.m_v3Position, zCVec3(0.0f, 1.0f, 0.0f));
  const zFloat e = light.m_fShadowExtent, n = light.m_fShadowNear, f = light.m_fShadowFar;
  zCMatrix4 projection;
  for (zFloat& v : projection.value) v = 0.0f;
  // The extent is the full width of the view: with e = 40, x = 20 lands on 1 and x = -20 on -1.
  projection.value[0] = projection.value[5] = 2.0f / e;
  // View z of -n becomes 0 and -f becomes 1. With n = 1 and f = 101, z = -1 gives 0 and z = -101
  // gives 1.
  projection.value[10] = 1.0f / (n - f);
  projection.value[14] = n / (n - f);
  projection.value[15] = 1.0f;
  pPass->m_mView = view;
  pPass->m_mProjection = projection;
  pPass->m_fFar = light.m_fRangeMax;
  zCMatrix4 viewProjection;
  zCMatrix4::MultiplyFull(view, projection, viewProjection);
  pPass->m_oFrustum.SetFromMatrix(viewProjection);
  pPass->m_afDepthOffset[0] = 0.0f;
  pPass->m_afDepthOffset[1] = 0.0f;
  m_fFar = light.m_fRangeMax;
  m_mLight = view;
  // The 0.499 makes the looked-up depth 0.001 smaller than 0.5 would. The depth offsets of this
  // view are zero, so this small step is its only bias.
  if (m_pSlot) ConcatShadowMatrix(view, projection, 0.499f, m_pSlot->m_mShadowMatrix);
}

void zCShadowRenderLayer::Render(zCRenderLayerSet&, zCGfxView& view) {
  if (!g_oRenderSettings.m_bShadowsEnabled) return;
  zCMaterial* pMaterial = zMaterialOf(m_hMaterial);
  zCRenderTarget* pTarget = zRenderTargetOf(m_hRenderTarget);
  zIRenderModule* pModule = zGetRenderModule();
  // Init has told what is missing; the frame goes on without this map.
  if (!pMaterial || !pTarget || !pModule) return;
  const zUInt32 uCulling = g_oRenderSettings.m_bShadowFrontFaceCulling ? 1 : 2;
  // Marks the shader dirty only when the setting has really changed, not on every frame.
  if (pMaterial->m_eFaceCulling != uCulling) {
    pMaterial->Lock();
    pMaterial->m_eFaceCulling = uCulling;
    pMaterial->m_uDirtyMask |= zMATERIAL_DIRTY_SHADER;
    pMaterial->Unlock();
  }
  const zCShadowsOffScope shadowsOff;
  pModule->BindRenderTarget(pTarget);
  // Clears depth alone, once, before the loop, so that passes share the map. With no pass the map
  // still ends up empty at the far depth instead of keeping the last frame's casters.
  pModule->Clear(false, true, false, zCColor(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
  for (zCShadowRenderPass* pPass : m_apPasses) {
    zSRenderContext context;
    zBuildDrawContext(context, &view, pPass->m_mView, pPass->m_mProjection, pPass->m_fFar);
    context.m_iRenderVariant = m_iRenderVariant;
    context.m_bRenderVariantFlag = 1;
    pModule->SetProjectionMatrix(pPass->m_mProjection);
    pModule->SetViewMatrix(pPass->m_mView);
    // The casters' programs read their transform from the view's draw context; the view layer
    // sets it back to its camera after its shadow layers.
    view.m_oDrawContext.SetMatrices(pPass->m_mView, pPass->m_mProjection);
    pPass->Render(context);
  }
  pModule->BindRenderTarget(nullptr);
}

void zCShadowRenderLayer::ReleaseResources() {
  zIRenderLayer::ReleaseResources();
  m_hMaterial.Release();
  // The passes' copies of the handle would otherwise keep the material in use. The slot itself
  // stays, with only its texture let go.
  for (zCShadowRenderPass* pPass : m_apPasses) pPass->m_hMaterial.Release();
  if (m_pSlot) m_pSlot->m_hDepthTexture.Release();
}

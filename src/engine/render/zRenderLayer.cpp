#include "engine/render/zRenderLayer.h"

#include "common/core/zHeap.h"
#include "common/core/zLog.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShadowRenderLayer.h"
#include "engine/render/zTexture.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Layers and passes live in the engine heap: the set and the layers destroy them there.
template <class T, class... TArgs>
T* NewInHeap(TArgs&&... args) {
  void* p = zAlloc(sizeof(T));
  if (!p) throw std::bad_alloc();
  return ::new (p) T(static_cast<TArgs&&>(args)...);
}

template <class T>
void DeleteInHeap(T* p) {
  if (!p) return;
  p->~T();
  zFree(p);
}

// Faults of a layer's inputs, told once per sort.
constexpr zUInt8 kMissingInput = 1;
constexpr zUInt8 kCycle = 2;

}  // namespace

bool zSRenderLayerOrder::IndexOf(const zIRenderLayer* pLayer, zUInt* puIndex) const {
  return pLayer && m_papLayers->Find(const_cast<zIRenderLayer*>(pLayer), puIndex);
}

zIRenderLayer::zIRenderLayer(const zCStringView& name) : m_sName(name) {}

zIRenderLayer::~zIRenderLayer() {
  if (m_pOwner) zCRenderLayerList::Unlink(this);
}

void zIRenderLayer::OrderDependencies(zSRenderLayerOrder&) {}

void zIRenderLayer::ReleaseResources() { m_hRenderTarget.Release(); }

void zIRenderLayer::Update(zCGfxView& view) {
  zCRenderTarget* pTarget = zRenderTargetOf(m_hRenderTarget);
  if (pTarget && m_fTargetScale != 0.0f) pTarget->Resize(view, m_fTargetScale);
}

zCDependantRenderLayer::~zCDependantRenderLayer() = default;

void zCDependantRenderLayer::OrderDependencies(zSRenderLayerOrder& order) {
  zUInt l = 0;
  if (!order.IndexOf(this, &l)) return;
  // A layer is walked again whenever a later path lowers it: each kind of fault is told on the
  // first visit that meets it (missing inputs on the first visit at all, since they miss on every path).
  const zUInt8 bReported = order.m_abReported[l];
  zUInt8 bMet = 0;
  order.m_abOnPath[l] = 1;
  const zUInt n = m_apInputs.GetCount();
  // The inputs whose value this visit lowered; an input left as it was has already handed on a
  // value at least as low, and walking it again would only repeat that (and grow exponentially
  // with every diamond of the graph).
  zCTArray<zIRenderLayer*> apLowered;
  for (zUInt i = 0; i < n; ++i) {
    zIRenderLayer* pInput = m_apInputs[i];
    zUInt d = 0;
    if (!order.IndexOf(pInput, &d)) {
      bMet |= kMissingInput;
      if (!(bReported & kMissingInput))
        zLogF(zSLogLevel::Error, "render layer \"%s\" reads %s%s%s, which its layer set does not hold; the order leaves that input out",
              m_sName.GetText(), pInput ? "\"" : "", pInput ? pInput->m_sName.GetText() : "no layer", pInput ? "\"" : "");
      continue;
    }
    if (order.m_abOnPath[d]) {
      // Ordering the input below this layer would lower the values around the cycle for ever.
      bMet |= kCycle;
      if (!(bReported & kCycle))
        zLogF(zSLogLevel::Error, "render layer \"%s\" reads \"%s\", which itself depends on \"%s\" (a cycle); the order leaves that input out",
              m_sName.GetText(), pInput->m_sName.GetText(), m_sName.GetText());
      continue;
    }
    const zUInt32 uValue = order.m_auOrder[l] - zUInt32(n) + zUInt32(i) - 1u;
    if (uValue < order.m_auOrder[d]) {
      order.m_auOrder[d] = uValue;
      apLowered.Append(pInput);
    }
  }
  order.m_abReported[l] = zUInt8(bReported | bMet);
  for (zIRenderLayer* pInput : apLowered) pInput->OrderDependencies(order);
  order.m_abOnPath[l] = 0;
}

zCViewRenderLayer::zCViewRenderLayer() : zCDependantRenderLayer("Render layer"_zl) {
  m_fTargetScale = 1.0f;
  if (zIRenderModule* pModule = zGetRenderModule()) m_hDefaultMaterial = pModule->m_hDefaultMaterial;
}

zCViewRenderLayer::~zCViewRenderLayer() {
  m_oActiveShadowLayers.MoveAllToEnd(m_oPooledShadowLayers);
  m_oAttachedShadowLayers.MoveAllToEnd(m_oPooledShadowLayers);
  while (!m_oPooledShadowLayers.IsEmpty()) {
    zIRenderLayer* pLayer = m_oPooledShadowLayers.Begin();
    m_oPooledShadowLayers.PopFront();
    DeleteInHeap(static_cast<zCShadowRenderLayer*>(pLayer));
  }
  for (zUInt32 i = 0; i < m_apPasses.GetCount(); ++i) DeleteInHeap(m_apPasses[i]);
}

zCRenderPass* zCViewRenderLayer::AddStandardPass(const zCStringView& name, zUInt32 uAlphaModes) {
  zCRenderPass* pPass = NewInHeap<zCAutoMaterialRenderPass>(this, name, uAlphaModes);
  m_apPasses.Append(pPass);
  m_apAutomaticPasses.Append(pPass);
  return pPass;
}

namespace {

// The presets: depth tested and textured; only opaque objects write depth; blended objects are
// drawn farthest first.
zCRenderPass* SetPassPreset(zCRenderPass* pPass, zUInt32 uBlendMode) {
  pPass->m_oState.m_bDepthTest = 1;
  pPass->m_oState.m_bDepthWrite = uBlendMode == 0 ? 1 : 0;
  pPass->m_oState.m_bTexture2d = 1;
  pPass->m_oState.m_uBlendMode = uBlendMode;
  static_cast<zCBucketRenderPass*>(pPass)->m_bSort = uBlendMode == 1 ? 1 : 0;
  return pPass;
}

}  // namespace

zCRenderPass* zCViewRenderLayer::AddOpaquePass() {
  return SetPassPreset(AddStandardPass("Opaque"_zl, zALPHA_OPAQUE_BIT | zALPHA_BINARY_BIT), 0);
}

zCRenderPass* zCViewRenderLayer::AddTransparentPass() {
  return SetPassPreset(AddStandardPass("Transparent"_zl, zALPHA_BLEND_BIT), 1);
}

zCRenderPass* zCViewRenderLayer::AddAdditivePass() {
  return SetPassPreset(AddStandardPass("Additive"_zl, zALPHA_ADDITIVE_BIT), 2);
}

zCRenderPass* zCViewRenderLayer::AddImmediatePass() {
  // The pass is made under its kind's name and then takes the name materials force it by.
  zCRenderPass* pPass = NewInHeap<zCImRenderPass>(this, "ImRender opaque"_zl);
  pPass->m_sName = "~ImRender"_zl;
  m_apPasses.Append(pPass);
  return pPass;
}

zCBucketRenderPass* zCViewRenderLayer::AddNamedPass(const zCStringView& name) {
  zCBucketRenderPass* pPass = NewInHeap<zCBucketRenderPass>(this, name, 0u);
  m_apPasses.Append(pPass);
  return pPass;
}

namespace {

bool SameLayerItemName(const zCString& s, const zCStringView& name) {
  return s.GetLength() == name.GetLength() && std::memcmp(s.GetText(), name.GetText(), name.GetLength()) == 0;
}

// The override's pass, else the pass a material forces, looked up once and kept in the material; a
// name that finds nothing is looked up again for the next object.
zCRenderPass* ForcedPassOf(const zSRenderItem& item, const zCRenderLayerSet* pSet) {
  if (const zCMaterialOverride* pOverride = item.m_pMaterialOverride)
    if (pOverride->m_pForcedPass) return pOverride->m_pForcedPass;
  zCMaterial* pMaterial = item.m_pMaterial;
  if (!pMaterial || pMaterial->m_sForceRenderPassName.IsEmpty()) return nullptr;
  if (!pMaterial->m_pForceRenderPass && pSet)
    pMaterial->m_pForceRenderPass = zFindChildByPath(*pSet, pMaterial->m_sForceRenderPassName);
  return pMaterial->m_pForceRenderPass;
}

}  // namespace

void zCViewRenderLayer::ReleaseResources() {
  zIRenderLayer::ReleaseResources();
  m_hDefaultMaterial.Release();
  for (zCRenderPass* pPass : m_apPasses)
    if (auto* pAuto = dynamic_cast<zCAutoMaterialRenderPass*>(pPass)) pAuto->m_hMaterial.Release();
}

zCRenderPass* zCViewRenderLayer::FindPass(const zCStringView& name) const {
  for (zCRenderPass* pPass : m_apPasses)
    if (SameLayerItemName(pPass->m_sName, name)) return pPass;
  return nullptr;
}

bool zCViewRenderLayer::IsCulled(const zSRenderItem& item) const {
  return g_oRenderSettings.m_bCullingEnabled && !item.m_bNoCull && m_oFrustum.IsBoxOutside(item.m_oBox);
}

bool zCViewRenderLayer::SubmitObject(const zSRenderItem& submitted, zSRenderRegistration* pRegistration) {
  ++m_uSubmitted;
  // The casters' collection gives the record the slots of the shadows it receives.
  zSRenderItem item = submitted;
  if (!m_oActiveShadowLayers.IsEmpty()) {
    m_bBusy = 1;
    for (zIRenderLayer* p = m_oActiveShadowLayers.Begin(); !zCRenderLayerList::AtEnd(p); p = p->m_pNext)
      static_cast<zCShadowRenderLayer*>(p)->CollectCaster(item, pRegistration);
    m_bBusy = 0;
  }
  if (IsCulled(item)) return false;
  if (zCRenderPass* pForced = ForcedPassOf(item, m_pLayerSet)) {
    if (pForced->m_pOwner != this) return false;
    pForced->AddItem(item, pRegistration);
    return true;
  }
  bool bTaken = false;
  for (zCRenderPass* pPass : m_apAutomaticPasses) {
    if (!pPass->Accepts(item)) continue;
    pPass->AddItem(item, pRegistration);
    bTaken = true;
    if (pPass->m_bExclusive) return true;
  }
  return bTaken;
}

void zCViewRenderLayer::Update(zCGfxView& view) {
  zIRenderLayer::Update(view);
  m_uSubmitted = 0;
  // Layers of a frame that was updated but never drawn are free again; those the last drawing
  // attached stay active for this frame.
  if (m_bUpdatedNotDrawn) m_oActiveShadowLayers.MoveAllToEnd(m_oPooledShadowLayers);
  m_bUpdatedNotDrawn = 1;
  if (!m_pScene) return;
  zResetLightLists(m_oLights);
  const bool bOverride = m_uViewportWidth != 0 || m_uViewportHeight != 0;
  const zUInt32 uWidth = bOverride ? m_uViewportWidth : view.m_uWidth;
  const zUInt32 uHeight = bOverride ? m_uViewportHeight : view.m_uHeight;
  m_pScene->SetUpView(*this, uWidth, uHeight);
  m_pScene->GatherLights(*this);
  m_pScene->SubmitObjects(*this);
}

bool zCViewRenderLayer::HasNothingToDraw() const {
  if (!m_oActiveShadowLayers.IsEmpty()) return false;
  for (const zCRenderPass* pPass : m_apPasses) {
    const auto* pBucket = dynamic_cast<const zCBucketRenderPass*>(pPass);
    if (!pBucket || pBucket->GetEntryCount() != 0) return false;
  }
  return true;
}

void zCViewRenderLayer::Render(zCRenderLayerSet& set, zCGfxView& view) {
  const bool bBounds = g_oRenderSettings.m_bShowSceneBounds && m_pScene;
  if (m_bKeepColor && m_bDepthUnreadAfter && !bBounds && HasNothingToDraw()) {
    // The clear of a depth buffer that nothing draws into or reads afterwards: on the software
    // driver a pass over every tile of the target for no pixel. What the drawing would have done to
    // the shadow lists is done, though none was active.
    m_oAttachedShadowLayers.MoveAllToEnd(m_oActiveShadowLayers);
    m_bUpdatedNotDrawn = 0;
    return;
  }
  if (!m_oActiveShadowLayers.IsEmpty()) {
    m_bBusy = 1;
    for (zIRenderLayer* p = m_oActiveShadowLayers.Begin(); !zCRenderLayerList::AtEnd(p); p = p->m_pNext)
      p->Render(set, view);
    m_bBusy = 0;
  }
  zSRenderContext context;
  zBuildDrawContext(context, &view, m_mView, m_mProjection, m_fFar);
  context.m_iRenderVariant = m_iRenderVariant;
  context.m_bRenderVariantFlag = m_bRenderVariantFlag;
  context.m_oFrustum = m_oFrustum;
  // What the objects' programs read of this view while its passes draw.
  zSRenderViewContext& draw = view.m_oDrawContext;
  draw.SetMatrices(m_mView, m_mProjection);
  draw.m_bFog = m_bFog;
  draw.m_fFogNear = m_fFogNear;
  draw.m_fFogFar = m_fFogFar;
  draw.m_cFogColor = m_cCameraColor;
  zIRenderModule* pModule = zGetRenderModule();
  if (pModule) {
    pModule->BeginView(this, &view);
    const zCColor color = m_bUseOwnClearColor ? m_cClearColor : m_cCameraColor;
    pModule->Clear(!m_bKeepColor, !m_bKeepDepth, false, color, 1.0f);
    pModule->SetProjectionMatrix(m_mProjection);
    pModule->SetViewMatrix(m_mView);
  }
  for (zCRenderPass* pPass : m_apPasses) pPass->Render(context);
  if (bBounds && pModule) {
    if (zIDebugDrawer* pDrawer = pModule->GetDebugDrawer()) m_pScene->DrawBounds(*pDrawer);
  }
  if (pModule) pModule->BindDefaultFramebuffer();
  m_oActiveShadowLayers.MoveAllToEnd(m_oPooledShadowLayers);
  m_oAttachedShadowLayers.MoveAllToEnd(m_oActiveShadowLayers);
  m_bUpdatedNotDrawn = 0;
}

zSRenderLight* zCViewRenderLayer::AddGatheredLight(const zSRenderLight& light) {
  zSRenderLight* pRecord = zAddLightToList(light, m_oLights);
  if (pRecord) RequestShadow(*pRecord);
  return pRecord;
}

void zCViewRenderLayer::RequestShadow(zSRenderLight& light) {
  light.m_pShadowSlot = nullptr;
  light.m_pShadowMap = nullptr;
  if (m_bShadowsOff || !light.m_bCastsShadow || !g_oRenderSettings.m_bShadowsEnabled) return;
  zCShadowRenderLayer* pLayer = AcquireShadowLayer(light.m_uShadowMapFactor);
  if (!pLayer) return;
  zCRenderTarget* pTarget = zRenderTargetOf(pLayer->m_hRenderTarget);
  if (zCTexture* pDepth = pTarget ? zTextureOf(pTarget->m_hDepthTexture) : nullptr) {
    const zUInt32 uClamp = light.m_bShadowBorder ? 2 : 3;
    if (pDepth->m_eUvClampMode != uClamp) {
      pDepth->Lock();
      pDepth->SetUvClampMode(uClamp);
      pDepth->Unlock();
    }
  }
  pLayer->m_pCamera = m_pCamera;
  if (zCMatrix4::IsInvertible(m_mView)) zCMatrix4::Invert(m_mView, pLayer->m_mCameraWorld);
  else pLayer->m_mCameraWorld = zCMatrix4::Identity;
  pLayer->m_fCameraNear = m_fNear;
  pLayer->m_pLight = &light;
  pLayer->m_bOutput = 1;
  light.m_pShadowSlot = pLayer->m_pSlot;
  light.m_pShadowMap = pTarget;
  pLayer->SetUp();
}

zCShadowRenderLayer* zCViewRenderLayer::AcquireShadowLayer(zUInt32 uSizeFactor) {
  // The active list may be being walked: a layer joining it now would be met half-way.
  zCRenderLayerList& into = m_bBusy ? m_oAttachedShadowLayers : m_oActiveShadowLayers;
  for (zIRenderLayer* p = m_oPooledShadowLayers.Begin(); !zCRenderLayerList::AtEnd(p); p = p->m_pNext) {
    auto* pLayer = static_cast<zCShadowRenderLayer*>(p);
    if (!pLayer->m_pSlot || pLayer->m_pSlot->m_uSizeFactor != uSizeFactor) continue;
    zCRenderLayerList::Unlink(pLayer);
    into.PushFrontNode(pLayer);
    return pLayer;
  }
  if (!zGetRenderModule()) return nullptr;
  zCShadowRenderLayer* pLayer = NewInHeap<zCShadowRenderLayer>();
  pLayer->Init(uSizeFactor);
  into.PushFrontNode(pLayer);
  return pLayer;
}

zCRenderLayerSet::~zCRenderLayerSet() {
  m_oRenderOrder.Clear();
  for (zUInt32 i = 0; i < m_apLayers.GetCount(); ++i) DeleteInHeap(m_apLayers[i]);
  for (zUInt32 i = 0; i < m_apPendingLayers.GetCount(); ++i) DeleteInHeap(m_apPendingLayers[i]);
}

void zCRenderLayerSet::AddLayer(zIRenderLayer* pLayer) {
  m_apLayers.Append(pLayer);
  pLayer->m_pLayerSet = this;
}

void zCRenderLayerSet::SortLayers() {
  const zUInt n = m_apLayers.GetCount();
  zSRenderLayerOrder order;
  order.m_papLayers = &m_apLayers;
  order.m_auOrder.SetCount(n);
  order.m_abOnPath.SetCount(n);
  order.m_abReported.SetCount(n);
  for (zUInt i = 0; i < n; ++i) {
    order.m_auOrder[i] = 0xFFFFFFFFu;
    order.m_abOnPath[i] = 0;
    order.m_abReported[i] = 0;
  }
  for (zUInt i = 0; i < n; ++i)
    if (m_apLayers[i]->m_bOutput) m_apLayers[i]->OrderDependencies(order);

  // Picking the largest remaining value and putting it at the front leaves the list running from
  // the lowest value to the highest, the later-added layer first among equals.
  m_oRenderOrder.Clear();
  zCTArray<zUInt8> abTaken;
  abTaken.SetCount(n);
  for (zUInt i = 0; i < n; ++i) abTaken[i] = 0;
  for (zUInt k = 0; k < n; ++k) {
    zUInt uBest = n;
    for (zUInt i = 0; i < n; ++i)
      if (!abTaken[i] && (uBest == n || order.m_auOrder[i] > order.m_auOrder[uBest])) uBest = i;
    abTaken[uBest] = 1;
    zIRenderLayer* pLayer = m_apLayers[uBest];
    // A layer may stand in only one list.
    if (pLayer->m_pOwner) zCRenderLayerList::Unlink(pLayer);
    m_oRenderOrder.PushFrontNode(pLayer);
  }
}

void zUpdateRenderLayers(zCRenderLayerSet& set, zCGfxView& view) {
  for (zUInt32 i = 0; i < set.m_apLayers.GetCount(); ++i) set.m_apLayers[i]->Update(view);
  // A pending layer's own update may add further layers; each is taken in the same frame.
  while (!set.m_apPendingLayers.IsEmpty()) {
    zIRenderLayer* pLayer = set.m_apPendingLayers[0];
    set.m_apPendingLayers.RemoveAt(0);
    set.m_apLayers.Insert(0, pLayer);
    pLayer->m_pLayerSet = &set;
    pLayer->Update(view);
  }
  set.m_apPendingLayers.Clear();
}

void zReleaseRenderLayerResources(zCRenderLayerSet& set) {
  for (zIRenderLayer* pLayer : set.m_apLayers) pLayer->ReleaseResources();
  for (zIRenderLayer* pLayer : set.m_apPendingLayers) pLayer->ReleaseResources();
}

void zRenderTopLayers(zCRenderLayerSet& set, zCGfxView& view) {
  for (zIRenderLayer* p = set.m_oRenderOrder.Begin(); !zCRenderLayerList::AtEnd(p); p = p->m_pNext) p->Render(set, view);
}

void zRenderViewLayers(zCRenderLayerSet& set, zCGfxView& view) {
  zIRenderModule* pModule = zGetRenderModule();
  if (pModule) pModule->BeginFrame();
  if (set.m_pScene)
    if (auto* pLayer = dynamic_cast<zCViewRenderLayer*>(zFindRenderLayer(set, "scene"_zl))) pLayer->m_pScene = set.m_pScene;
  zUpdateRenderLayers(set, view);
  zRenderTopLayers(set, view);
  if (pModule) pModule->EndFrame();
}

zCRenderPass* zFindChildByPath(const zCRenderLayerSet& set, const zCStringView& path) {
  const zCharA* pText = path.GetText();
  const zUInt uLength = path.GetLength();
  zUInt uDot = 0;
  while (uDot < uLength && pText[uDot] != '.') ++uDot;
  if (uDot == uLength) {
    for (zIRenderLayer* pLayer : set.m_apLayers)
      if (auto* pView = dynamic_cast<zCViewRenderLayer*>(pLayer))
        if (zCRenderPass* pPass = pView->FindPass(path)) return pPass;
    return nullptr;
  }
  auto* pView = dynamic_cast<zCViewRenderLayer*>(zFindRenderLayer(set, zCStringView(pText, uDot)));
  return pView ? pView->FindPass(zCStringView(pText + uDot + 1, uLength - uDot - 1)) : nullptr;
}

zIRenderLayer* zFindRenderLayer(const zCRenderLayerSet& set, const zCStringView& name) {
  for (zUInt32 i = 0; i < set.m_apLayers.GetCount(); ++i) {
    zIRenderLayer* pLayer = set.m_apLayers[i];
    const zCString& s = pLayer->m_sName;
    if (s.GetLength() == name.GetLength() && std::memcmp(s.GetText(), name.GetText(), name.GetLength()) == 0)
      return pLayer;
  }
  return nullptr;
}

zIRenderLayer* zFindRenderLayerByClass(const zCRenderLayerSet& set, const zCMetaClass* pClass) {
  if (!pClass) return nullptr;
  for (zIRenderLayer* pLayer : set.m_apLayers)
    if (pLayer && pLayer->GetMetaClass() == pClass) return pLayer;
  return nullptr;
}

void zCollectRenderLayerNames(const zCRenderLayerSet& set, zCTArray<zCString>& names, bool bOnlyViewLayers) {
  for (const zIRenderLayer* pLayer : set.m_apLayers) {
    if (pLayer->m_sName.GetLength() == 0) continue;
    if (bOnlyViewLayers && !dynamic_cast<const zCViewRenderLayer*>(pLayer)) continue;
    names.Append(pLayer->m_sName);
  }
}

void zForEachViewLayer(const zCRenderLayerSet& set, zFnViewLayerVisitor pfnVisit, void* pArgument) {
  for (zIRenderLayer* pLayer : set.m_apLayers)
    if (auto* pView = dynamic_cast<zCViewRenderLayer*>(pLayer)) pfnVisit(*pView, pArgument);
}

void zRemoveRenderLayer(zCRenderLayerSet& set, zIRenderLayer* pLayer) {
  if (!pLayer) return;
  zUInt i = 0;
  if (set.m_apLayers.Find(pLayer, &i)) set.m_apLayers.RemoveAt(i);
  else if (set.m_apPendingLayers.Find(pLayer, &i)) set.m_apPendingLayers.RemoveAt(i);
  else return;
  if (pLayer->m_pOwner == &set.m_oRenderOrder) zCRenderLayerList::Unlink(pLayer);
  pLayer->m_pLayerSet = nullptr;
}

zCRenderLayerSet* zNewRenderLayerSet() { return NewInHeap<zCRenderLayerSet>(); }

void zDeleteRenderLayerSet(zCRenderLayerSet* pSet) { DeleteInHeap(pSet); }

#include "engine/render/zRenderLayer.h"

#include "common/core/zHeap.h"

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

}  // namespace

zCRenderPass::zCRenderPass(zIRenderLayer* pOwner, const zCStringView& name, zUInt32 uAlphaModes)
    : m_pOwner(pOwner), m_sName(name), m_uAlphaModes(uAlphaModes) {}

zCRenderPass::~zCRenderPass() = default;

zIRenderLayer::zIRenderLayer(const zCStringView& name) : m_sName(name) {}

zIRenderLayer::~zIRenderLayer() = default;

zCDependantRenderLayer::~zCDependantRenderLayer() = default;

zCViewRenderLayer::zCViewRenderLayer() : zCDependantRenderLayer("Render layer"_zl) { m_fTargetScale = 1.0f; }

zCViewRenderLayer::~zCViewRenderLayer() {
  for (zUInt32 i = 0; i < m_apPasses.GetCount(); ++i) DeleteInHeap(m_apPasses[i]);
}

zCRenderPass* zCViewRenderLayer::AddStandardPass(const zCStringView& name, zUInt32 uAlphaModes) {
  zCRenderPass* pPass = NewInHeap<zCRenderPass>(this, name, uAlphaModes);
  m_apPasses.Append(pPass);
  m_apAutomaticPasses.Append(pPass);
  return pPass;
}

zCRenderPass* zCViewRenderLayer::AddOpaquePass() {
  return AddStandardPass("Opaque"_zl, zALPHA_OPAQUE_BIT | zALPHA_BINARY_BIT);
}

zCRenderPass* zCViewRenderLayer::AddTransparentPass() { return AddStandardPass("Transparent"_zl, zALPHA_BLEND_BIT); }

zCRenderPass* zCViewRenderLayer::AddAdditivePass() { return AddStandardPass("Additive"_zl, zALPHA_ADDITIVE_BIT); }

zCRenderPass* zCViewRenderLayer::AddImRenderPass(const zCStringView& name) {
  zCRenderPass* pPass = NewInHeap<zCImRenderPass>(this, name);
  m_apPasses.Append(pPass);
  return pPass;
}

zCRenderLayerSet::~zCRenderLayerSet() {
  for (zUInt32 i = 0; i < m_apLayers.GetCount(); ++i) DeleteInHeap(m_apLayers[i]);
}

void zCRenderLayerSet::AddLayer(zIRenderLayer* pLayer) {
  m_apLayers.Append(pLayer);
  pLayer->m_pOwner = this;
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

zCGfxView::zCGfxView() : m_pLayers(NewInHeap<zCRenderLayerSet>()) {}

zCGfxView::~zCGfxView() { DeleteInHeap(m_pLayers); }

#include "engine/render/zRenderLayer.h"

#include "common/core/zHeap.h"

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

zCRenderPass::zCRenderPass(zIRenderLayer* pOwner, const zCStringView& name, zUInt32 uAlphaModes)
    : m_pOwner(pOwner), m_sName(name), m_uAlphaModes(uAlphaModes) {}

zCRenderPass::~zCRenderPass() = default;

bool zSRenderLayerOrder::IndexOf(const zIRenderLayer* pLayer, zUInt* puIndex) const {
  return pLayer && m_papLayers->Find(const_cast<zIRenderLayer*>(pLayer), puIndex);
}

zIRenderLayer::zIRenderLayer(const zCStringView& name) : m_sName(name) {}

zIRenderLayer::~zIRenderLayer() {
  if (m_pOwner) zCRenderLayerList::Unlink(this);
}

void zIRenderLayer::OrderDependencies(zSRenderLayerOrder&) {}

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
        std::fprintf(stderr, "Error: render layer \"%s\" reads %s%s%s, which its layer set does not hold; the order leaves that input out\n",
                     m_sName.GetText(), pInput ? "\"" : "", pInput ? pInput->m_sName.GetText() : "no layer", pInput ? "\"" : "");
      continue;
    }
    if (order.m_abOnPath[d]) {
      // Ordering the input below this layer would lower the values around the cycle for ever.
      bMet |= kCycle;
      if (!(bReported & kCycle))
        std::fprintf(stderr, "Error: render layer \"%s\" reads \"%s\", which itself depends on \"%s\" (a cycle); the order leaves that input out\n",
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

zIRenderLayer* zFindRenderLayer(const zCRenderLayerSet& set, const zCStringView& name) {
  for (zUInt32 i = 0; i < set.m_apLayers.GetCount(); ++i) {
    zIRenderLayer* pLayer = set.m_apLayers[i];
    const zCString& s = pLayer->m_sName;
    if (s.GetLength() == name.GetLength() && std::memcmp(s.GetText(), name.GetText(), name.GetLength()) == 0)
      return pLayer;
  }
  return nullptr;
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

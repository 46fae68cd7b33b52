#include "game/hud/zVhGameUiManager.h"

#include "common/reflection/zMetaClass.h"
#include "game/hud/zVhWindowLayer.h"

namespace {

constexpr zCStringView kLayerNames[] = {"BackLayer"_zl, "MidLayer"_zl, "FrontLayer"_zl, "LoadingLayer"_zl};

}  // namespace

void zCVhGameUiManager::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("GameUi Manager"_zl); }

zCVhGameUiManager::~zCVhGameUiManager() { DestroyLayers(); }

void zCVhGameUiManager::CreateLayers(zCUIWindow* pRoot) {
  DestroyLayers();
  if (!pRoot) return;
  m_fUIScale = zFloat(pRoot->GetHeight()) / kReferenceHeight;
  for (zInt32 i = 0; i < kLayerCount; ++i) {
    zCVhWindowLayer* pLayer = zNewChild<zCVhWindowLayer>(pRoot);
    pLayer->FitToParent();
    pLayer->SetTitle(kLayerNames[i]);
    // A titled window takes a caption's margins; a layer keeps none.
    pLayer->SetMargins(0);
    m_apLayers[i] = pLayer;
  }
}

void zCVhGameUiManager::DestroyLayers() {
  // The loading layer first: the reverse of the making.
  for (zInt32 i = kLayerCount - 1; i >= 0; --i) {
    delete m_apLayers[i];
    m_apLayers[i] = nullptr;
  }
}

zCUIWindow* zCVhGameUiManager::GetLayer(const zCStringView& name) const {
  for (zInt32 i = 0; i < kLayerCount; ++i) {
    if (kLayerNames[i].Equals(name)) return m_apLayers[i];
  }
  return nullptr;
}

zInt32 zCVhGameUiManager::ScaleRounded(zFloat fValue) const {
  const zFloat fScaled = zFloat(zDouble(fValue) * zDouble(m_fUIScale));
  const zInt32 iWhole = zInt32(fScaled);
  return fScaled - zFloat(iWhole) > 0.5f ? iWhole + 1 : iWhole;
}

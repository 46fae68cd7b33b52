#pragma once
// A scrolling viewport of the menus: a content layer that the owner fills, clipped to the viewport,
// and a vertical bar to its right whose thumb shows the part in view. The wheel moves the content
// by the step; the bar keeps its position from 0 (top) to 1 (bottom).

#include "common/files/zResource.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"

class zCVhScrollPanel : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhScrollPanel, zCUIWindow, 0xa589eb, concrete)

 public:
  zCVhScrollPanel();
  zCVhScrollPanel(const zCVhScrollPanel&) = delete;
  zCVhScrollPanel& operator=(const zCVhScrollPanel&) = delete;

  static zCVhScrollPanel* New() { return new zCVhScrollPanel(); }

  // The viewport and the bar beside it (pixels). With bBarAlpha the bar fades with the panel; with
  // bHiddenBar it is never drawn.
  void CreateLayers(const zCInt2& viewport, zInt32 iBarWidth, zInt32 iStep, bool bBarAlpha, bool bHiddenBar);
  zCUIWindow* GetContent() const { return m_pContent; }
  // After the content's size changed: the part in view, the position kept within 0 to 1 and the
  // content moved to it.
  void UpdateScrollRatio();
  // 0 top to 1 bottom; clamped.
  void SetScrollPosition(zFloat fPosition);
  zFloat GetScrollPosition() const { return m_fPosition; }
  // The viewport height over the content height, 1 when everything is in view.
  zFloat GetScrollRatio() const { return m_fRatio; }

  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void Draw(zSUIRenderContext* pContext) override;

  zCUIWindow* m_pContent = nullptr;
  zCInt2 m_i2Viewport;
  zInt32 m_iBarWidth = 0;
  zInt32 m_iStep = 0;
  zUInt8 m_bBarAlpha = 0;
  zUInt8 m_bHiddenBar = 0;
  zFloat m_fPosition = 0.0f;
  zFloat m_fRatio = 1.0f;
  // The bar's track, the thumb under the pointer and the thumb.
  zCResourceHandle m_ahBarPictures[3];

 private:
  zInt32 ScrollRange() const;
};

#pragma once
// HUD tool tips: a zone laid over an element catches the pointer and shows, places and fades the
// framed tool tip it owns, which lives on the HUD's front layer. There is no hover delay: the tip
// starts to fade in on the first move inside the zone.

#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"

class zCVhGameUiManager;

// A framed window with a header band; it never takes the pointer from the windows below it.
class zCVhToolTip : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhToolTip, zCUIWindow, 0x50ae61b, concrete)

 public:
  static constexpr zFloat kFadeDuration = 0.1f;

  zCVhToolTip();
  zCVhToolTip(const zCVhToolTip&) = delete;
  zCVhToolTip& operator=(const zCVhToolTip&) = delete;
  static zCVhToolTip* New() { return new zCVhToolTip(); }

  // The nine-slice background at the HUD scale, then the title in the header band. A background
  // that did not load is reported once and nothing is drawn.
  void Draw(zSUIRenderContext* pContext) override;

  zInt32 m_iHeaderHeight = 0;
  zInt32 m_iInsetX = 0;
  zInt32 m_iInsetY = 0;
  // The inner rectangle of the background's nine-slice split, in texture pixels.
  zInt32 m_iSliceLeft = 8;
  zInt32 m_iSliceTop = 8;
  zInt32 m_iSliceRight = 24;
  zInt32 m_iSliceBottom = 24;
  zCVhGameUiManager* m_pHudManager = nullptr;
  zCResourceHandle m_rBackground;
};

// The invisible window over an element that shows its tool tip. It owns the tool tip for its whole
// life and assumes nobody else destroys it (ClearToolTip hands it back first).
class zCVhToolTipZone : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhToolTipZone, zCUIWindow, 0x4efbc79, concrete)

 public:
  // Where the tip goes, from the zone's screen rectangle and the pointer inside it. Any other
  // value is taken as AtCursor. RightTop keeps the tip beside the zone, its top on the zone's top,
  // for a zone with text right above it and below it.
  enum EPlacement : zInt32 { Above, Below, Right, Left, AboveRight, AboveLeft, AtCursor, RightTop };

  zCVhToolTipZone();
  ~zCVhToolTipZone() override;
  zCVhToolTipZone(const zCVhToolTipZone&) = delete;
  zCVhToolTipZone& operator=(const zCVhToolTipZone&) = delete;
  static zCVhToolTipZone* New() { return new zCVhToolTipZone(); }

  void SetToolTip(zCUIWindow* pToolTip) { m_pToolTip = pToolTip; }
  // Forgets the tool tip without destroying it.
  void ClearToolTip() { m_pToolTip = nullptr; }
  void SetPlacement(EPlacement ePlacement) { m_ePlacement = ePlacement; }
  // The tip's top-left for the pointer at (iX, iY) inside the zone.
  zCInt2 PlaceToolTip(zInt32 iX, zInt32 iY) const;

  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void OnMouseLeave() override;
  // Hiding the zone fades the tip out and ends the hover; no layout is redone.
  void Relayout() override;
  // The zone itself is invisible.
  void Draw(zSUIRenderContext* pContext) override { (void)pContext; }

  zUInt32 m_iUserValue = 0;
  zSTUIListener<zSUIEvent> m_oOnHoverBegin;
  zSTUIListener<zSUIEvent> m_oOnHoverEnd;
  EPlacement m_ePlacement = AtCursor;
  zCUIWindow* m_pToolTip = nullptr;

 private:
  void EndHover();
};

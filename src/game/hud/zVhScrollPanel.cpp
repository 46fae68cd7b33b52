/*
 * Keeps scrolled content and its bar in step through one position, which the bar holds. A thumb
 * drag writes it and notifies the action listener, which CreateLayers binds to OnBarChanged, and
 * that moves the scrolling layer; the wheel writes it and moves the layer directly.
 * UpdateScrollRatio compares view and content, and the ratio it stores sets both the thumb's
 * length and how far the content can travel. CreateLayers has to come first, since until then the
 * bar and layers are null and scrolling has no effect.
 */
#include "game/hud/zVhScrollPanel.h"

#include "engine/render/z2dRenderModule.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhWindowLayer.h"

#include <algorithm>

namespace {

// A quarter turn: horizontal bars draw the vertical pictures turned.
constexpr zFloat kQuarterTurn = 1.5707964f;

zFloat Clamp01(zFloat f) { return std::clamp(f, 0.0f, 1.0f); }

zCVhWindowLayer* NewLayer(zCUIWindow* pParent, const zCStringView& title, zInt32 iWidth, zInt32 iHeight) {
  zCVhWindowLayer* pLayer = new zCVhWindowLayer();
  pLayer->m_pLayout = &zUIFixedLayout;
  zCUIWindow::SetParent(pLayer, pParent);
  pLayer->SetTitle(title);
  pLayer->SetPosition(0, 0);
  pLayer->SetSize(iWidth, iHeight);
  return pLayer;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The bar

zCVhScrollBar::zCVhScrollBar() {
  SetMargins(0);
  m_pLayout = &zUIFixedLayout;
}

// Relies on the default set's first entries standing in the order of EPicture.
void zCVhScrollBar::SetDefaultPictures() {
  for (zUInt32 i = 0; i < kPictureCount; ++i) m_ahPictures[i] = zVhDefaultButtonPictures[i].m_hResource;
}

zSVhThumbSpan zCVhScrollBar::GetThumb() const {
  zSVhThumbSpan span;
  const bool bVertical = m_iAxis != kHorizontal;
  span.m_iTrack = bVertical ? GetClientHeight() : GetClientWidth();
  span.m_iBreadth = bVertical ? GetClientWidth() : GetClientHeight();
  // A track of 200 at ratio 0.25 gives a thumb of 50; at position 0.5 it starts at (200 - 50) *
  // 0.5 = 75, and at position 1 it ends exactly on the track's end.
  span.m_iLength = zInt32(m_fRatio * zFloat(span.m_iTrack));
  span.m_iStart = zInt32(zFloat(span.m_iTrack - span.m_iLength) * m_fPosition);
  return span;
}

void zCVhScrollBar::EndDrag() {
  m_bDragging = false;
  zCUIManager* pManager = zCUIManager::Get();
  // This runs on every left release routed here, drag or not, so the capture is given up only if
  // this bar holds it.
  if (pManager && pManager->m_pCapture == this) pManager->ReleaseCapture();
}

void zCVhScrollBar::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  if (!pMouse) return;
  const zSUiMouseButton& left = pMouse->m_aButtons[0];
  const zSVhThumbSpan thumb = GetThumb();
  const bool bVertical = m_iAxis != kHorizontal;
  const zInt32 iAlong = bVertical ? iY : iX;
  const zInt32 iAcross = bVertical ? iX : iY;
  // The start is excluded and the end included: a thumb at 75 with length 50 takes 76 to 125.
  const bool bOnThumb =
      iAcross > 0 && iAcross <= thumb.m_iBreadth && iAlong > thumb.m_iStart && iAlong <= thumb.m_iStart + thumb.m_iLength;
  m_bThumbHovered = bOnThumb;
  if (bOnThumb && left.m_bPressed) {
    m_i2DragStart = zCInt2(iX, iY);
    m_fDragStartPosition = m_fPosition;
    m_bDragging = true;
    if (zCUIManager* pManager = zCUIManager::Get()) pManager->SetMouseCapture(this);
  }
  // Ending the drag before the move is looked at means that movement arriving with the release no
  // longer changes the position.
  if (left.m_bReleased) EndDrag();
  if (!m_bDragging || !left.m_bDown) return;
  const zInt32 iDelta = iAlong - (bVertical ? m_i2DragStart.m_iY : m_i2DragStart.m_iX);
  const zInt32 iTravel = thumb.m_iTrack - thumb.m_iLength;
  // A thumb that fills its track has no travel, and the division below would be by zero.
  if (iDelta == 0 || iTravel <= 0) return;
  // With a travel of 150, a move of 30 pixels adds 0.2 to the position at the press. Counting from
  // the press rather than from the previous move keeps the grip when the mouse overshoots an end:
  // the thumb stays there until the mouse is back in range.
  m_fPosition = Clamp01(m_fDragStartPosition + zFloat(iDelta) / zFloat(iTravel));
  zSUIActionEvent event{this, 1};
  // The position is stored before this call because the panel's listener reads it back from the
  // bar.
  Notify(&event);
}

void zCVhScrollBar::OnMouseLeave() {
  zCUIWindow::OnMouseLeave();
  m_bThumbHovered = false;
}

void zCVhScrollBar::Draw(zSUIRenderContext* pContext) {
  const zCResourceHandle& track = m_ahPictures[kTrack];
  const zCResourceHandle& thumbPicture = m_ahPictures[m_bThumbHovered || m_bDragging ? kThumbHot : kThumb];
  // At ratio 1 there is nothing to scroll and the bar is not drawn, though it stays a visible
  // window; a bar used alone as a slider therefore needs a ratio below 1.
  if (m_fRatio >= 1.0f || track.IsEmpty() || thumbPicture.IsEmpty()) return;
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCColor colour(1.0f, 1.0f, 1.0f, GetEffectiveOpacity());
  const zSVhThumbSpan thumb = GetThumb();
  const zFloat fLeft = zFloat(pContext->m_i2ContentOrigin.m_iX);
  const zFloat fTop = zFloat(pContext->m_i2ContentOrigin.m_iY);
  if (m_iAxis != kHorizontal) {
    const zFloat fRight = fLeft + zFloat(thumb.m_iBreadth);
    zDraw2dTexturePart(draw, zCVec2(fLeft, fTop), track, zCVec2(fRight, fTop + zFloat(thumb.m_iTrack)), colour);
    const zFloat fStart = fTop + zFloat(thumb.m_iStart);
    zDraw2dTexturePart(draw, zCVec2(fLeft, fStart), thumbPicture, zCVec2(fRight, fStart + zFloat(thumb.m_iLength)), colour);
    return;
  }
  const zFloat fBottom = fTop + zFloat(thumb.m_iBreadth);
  zDraw2dTextureRotated(draw, track, 1.0f, kQuarterTurn, zCVec2(fLeft, fTop), zCVec2(fLeft + zFloat(thumb.m_iTrack), fBottom),
                        colour);
  const zFloat fStart = fLeft + zFloat(thumb.m_iStart);
  zDraw2dTextureRotated(draw, thumbPicture, 1.0f, kQuarterTurn, zCVec2(fStart, fTop),
                        zCVec2(fStart + zFloat(thumb.m_iLength), fBottom), colour);
}

// ---------------------------------------------------------------------------------------------------
// The panel

zCVhScrollPanel::zCVhScrollPanel() {
  SetMargins(0);
  m_pLayout = &zUIFixedLayout;
}

void zCVhScrollPanel::CreateLayers(const zCInt2& size, zInt32 iBarWidth, zInt32 iWheelStep, bool bAlignEnd, bool bHideBar) {
  // Layers of an earlier call go with their windows.
  delete m_pScrollBar;
  // On a first call both pointers are still null, which delete accepts.
  delete m_pMaskLayer;
  SetSize(size.m_iX, size.m_iY);
  m_iBarWidth = iBarWidth;
  m_iWheelStep = iWheelStep;
  m_bAlignEnd = bAlignEnd;
  m_bHideBar = bHideBar;
  m_iAxis = zCVhScrollBar::kVertical;

  m_pScrollBar = zCVhScrollBar::New();
  zCUIWindow::SetParent(m_pScrollBar, this);
  m_pScrollBar->SetTitle("ScrollBarScrollLayer"_zl);
  m_pScrollBar->SetPosition(size.m_iX - iBarWidth, 0);
  m_pScrollBar->SetSize(iBarWidth, size.m_iY);
  // The one-number overload sets the scroll position; the two-number one above places the window.
  m_pScrollBar->SetPosition(bAlignEnd ? 1.0f : 0.0f);
  m_pScrollBar->m_iAxis = m_iAxis;
  // Keeps the bar undrawn until UpdateScrollRatio has measured real content.
  m_pScrollBar->SetRatio(1.0f);
  m_pScrollBar->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zCVhScrollPanel::OnBarChanged>(this));
  if (bHideBar) m_pScrollBar->SetVisible(false);

  // The view gives up the bar's width even when the bar is hidden: a panel 300 wide with a bar of
  // 10 leaves 290.
  m_pMaskLayer = NewLayer(this, "ScrollPanelMaskLayer"_zl, size.m_iX - iBarWidth, size.m_iY);
  m_pMaskLayer->SetClipping(true);
  m_pScrollingLayer = NewLayer(m_pMaskLayer, "ScrollPanelScrollingLayer"_zl, size.m_iX - iBarWidth, size.m_iY);
}

zCUIWindow* zCVhScrollPanel::GetContent() const { return m_pScrollingLayer; }

void zCVhScrollPanel::UseDefaultBarPictures() {
  if (m_pScrollBar) m_pScrollBar->SetDefaultPictures();
}

zInt32 zCVhScrollPanel::ViewLength() const {
  if (!m_pMaskLayer) return 0;
  return m_iAxis == zCVhScrollBar::kHorizontal ? m_pMaskLayer->GetWidth() : m_pMaskLayer->GetHeight();
}

zInt32 zCVhScrollPanel::ContentLength() const {
  if (!m_pScrollingLayer) return 0;
  return m_iAxis == zCVhScrollBar::kHorizontal ? m_pScrollingLayer->GetWidth() : m_pScrollingLayer->GetHeight();
}

void zCVhScrollPanel::UpdateScrollRatio() {
  if (!m_pScrollBar || !m_pScrollingLayer) return;
  const zInt32 iView = ViewLength();
  const zInt32 iContent = ContentLength();
  // An empty content would divide by zero: everything (nothing) is in view.
  const zFloat fRatio = iContent > 0 ? zFloat(double(iView) / double(iContent)) : 1.0f;
  // A view of 400 over content of 1000 gives 0.4; content shorter than the view is held at 1.
  m_pScrollBar->SetRatio(std::min(fRatio, 1.0f));
  // A panel aligned to the start only gets its new ratio here; its layer moves at the next
  // ApplyScrollPosition.
  if (!m_bAlignEnd) return;
  if (m_pScrollBar->GetRatio() >= 1.0f) {
    // Content that fits is pushed to the view's end: 300 in a view of 400 starts at 100.
    if (m_iAxis == zCVhScrollBar::kHorizontal)
      m_pScrollingLayer->SetPosition(iView - iContent, 0);
    else
      m_pScrollingLayer->SetPosition(0, iView - iContent);
  } else {
    ApplyScrollPosition();
  }
}

void zCVhScrollPanel::ApplyScrollPosition() {
  if (!m_pScrollBar || !m_pScrollingLayer) return;
  // In single precision throughout, as the offsets were always formed: 1 - 0.4f rounds up to
  // 0.6f, so content 1000 long ends exactly 600 up rather than 599.
  const zFloat fHidden = 1.0f - m_pScrollBar->GetRatio();
  // The hidden share times the content length is the farthest shift: a view of 400 over content of
  // 1000 gives 600, so position 0.5 puts the layer at -300.
  const zFloat fOffset = fHidden * zFloat(ContentLength()) * m_pScrollBar->GetPosition();
  const zInt32 iOffset = -zInt32(fOffset);
  if (m_iAxis == zCVhScrollBar::kHorizontal)
    m_pScrollingLayer->SetPosition(iOffset, 0);
  else
    m_pScrollingLayer->SetPosition(0, iOffset);
}

void zCVhScrollPanel::OnBarChanged(zSUIActionEvent* pEvent) {
  (void)pEvent;
  ApplyScrollPosition();
}

void zCVhScrollPanel::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  // Wheel values other than -1 and 1 are ignored, 0 included.
  if (!pMouse || !m_pScrollBar || (pMouse->m_iWheel != -1 && pMouse->m_iWheel != 1)) return;
  const zUInt32 uContent = zUInt32(std::max(ContentLength(), 0));
  // One notch over an empty content is an infinite step: straight to the end it moves toward.
  const zFloat fStep = uContent > 0 ? zFloat(zUInt32(std::max(m_iWheelStep, 0))) / zFloat(uContent) : 2.0f;
  // The step is a share of the whole content, while the position spans only its hidden part: a
  // wheel step of 50 over content of 1000 adds 0.05, which in a view of 400 moves the layer by
  // about 30 pixels.
  const zFloat fPosition = m_pScrollBar->GetPosition() + (pMouse->m_iWheel < 0 ? fStep : -fStep);
  m_pScrollBar->SetPosition(Clamp01(fPosition));
  ApplyScrollPosition();
}

void zCVhScrollPanel::Draw(zSUIRenderContext* pContext) { (void)pContext; }

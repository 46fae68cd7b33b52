/*
 * Mouse handling, arrangement and drawing of three container windows: one that scrolls its
 * content, one split into two panes and one with a draggable right edge. Each RouteMouse offers
 * the mouse to the window's own bar or grip first and runs the base routing only when no drag has
 * taken it. The two grip windows share one drag helper, which keeps its state in fields of the
 * window and reports horizontal steps through a callback. In the scroll window, Render measures
 * the content and the next routing clamps the offsets against that measure.
 */
#include "engine/ui/zUIContainers.h"

#include "common/core/zCursor.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUINineSlice.h"
#include "engine/ui/zUIUnit.h"

#include <algorithm>

namespace {

// The grip picture's slices: a 5-texel left edge, a 1-texel stretching column and a 1-texel right
// edge; 20 rows on top, 11 stretching, 1 at the bottom.
constexpr zFloat kGripColumns[4] = {0.0f, 5.0f, 6.0f, 7.0f};
constexpr zFloat kGripRows[4] = {0.0f, 20.0f, 31.0f, 32.0f};

// The grip picture over a strip of the window, x relative to the window's origin.
void DrawContainerGrip(const zSUIRenderContext& context, zInt32 iX, zInt32 iWidth, zInt32 iHeight) {
  zI2dRenderModule* pModule = context.GetModule();
  if (!pModule) return;
  zCTexture* pGrip = zGetUIPicture(zEUIPicture::BorderResizeX);
  if (!pGrip) return;
  const zFloat s = context.m_oDraw.m_fScale;
  const zCVec2 at = context.m_oDraw.ToScreen(zCVec2(zFloat(context.m_i2Origin.m_iX + iX), zFloat(context.m_i2Origin.m_iY)));
  zUIDrawNineSlice(*pModule, *pGrip, at, zCVec2(zFloat(iWidth) * s, zFloat(iHeight) * s), s, kGripColumns, kGripRows,
                   zCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

// The drag of a grip that resizes: a press on the grip takes the key window and the capture, each
// move of the held button hands the horizontal change to the window, and the button going up ends
// it. False when no drag runs, so that the base routing runs.
template <class FMove>
bool RouteContainerGrip(zCUIWindow& window, bool bOnGrip, zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse,
                        zUInt8& bDragging, zCInt2& start, FMove&& move) {
  zCUIManager* pManager = zCUIManager::Get();
  const zSUiMouseButton& left = pMouse->m_aButtons[0];
  if (bOnGrip) {
    zSetSystemCursor(zSYSTEM_CURSOR_SIZE_WE);
    if (left.m_bPressed && pManager) {
      pManager->SetKeyWindow(&window);
      pManager->SetCapture(&window);
      start = zCInt2(iX, iY);
      // From here on the drag no longer depends on bOnGrip, so a pointer that runs ahead of the
      // grip keeps dragging.
      bDragging = 1;
    }
  }
  if (!bDragging) return false;
  if (left.m_bDown) {
    // The start moves along with the pointer, so each call hands over only the latest step: a
    // press at 203 and a move to 210 give 7, then a move to 212 gives 2. With a start that stayed
    // at 203 the second step would count the first 7 again.
    if (iX != start.m_iX) {
      move(iX - start.m_iX);
      start = zCInt2(iX, iY);
    }
  } else {
    if (pManager) pManager->ReleaseCapture();
    bDragging = 0;
  }
  // Also true in the pass that ends the drag, so the base routing does not see that release.
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Scroll window

zCUIScrollWindow::zCUIScrollWindow() {
  // The 10 pixels on the right and at the bottom match the strips that DrawScrollIndicator and
  // DrawHorizontalBar paint; change them together.
  m_iMarginLeft = 0;
  m_iMarginRight = 10;
  m_iMarginTop = 0;
  m_iMarginBottom = 10;
  m_pLayout = &zUIFixedLayout;
}

zCUIScrollWindow* zNewUIScrollWindow() { return new zCUIScrollWindow(); }

void zCUIScrollWindow::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  if (!RouteBar(iX, pMouse)) zCUIWindow::RouteMouse(iX, iY, pMouse);
}

// The offsets run from 0 at the top down to the negative overhang at the bottom. The wheel changes
// the offset without claiming the mouse, so the base routing still runs after it.
bool zCUIScrollWindow::RouteBar(zInt32 iX, const zSUIMouseState* pMouse) {
  zCUIManager* pManager = zCUIManager::Get();
  const zInt32 dy = m_pDesktop ? zInt32(static_cast<zCUIDesktop*>(m_pDesktop)->m_fMouseDy) : 0;
  const zInt32 ch = GetClientHeight(), H = m_iContentHeight;
  const bool bTaller = H > ch;
  const bool bOnBar = iX > GetClientWidth();
  const zSUiMouseButton& left = pMouse->m_aButtons[0];

  if ((bTaller && bOnBar) || m_bDraggingVertical || m_bDraggingHorizontal) zSetSystemCursor(zSYSTEM_CURSOR_HAND);
  if (left.m_bPressed && !m_bDraggingVertical && !m_bDraggingHorizontal && bOnBar) {
    // Also when everything fits: the margin holds the mouse until the release, scrolling nothing.
    if (pManager) {
      pManager->SetKeyWindow(this);
      pManager->SetCapture(this);
    }
    m_bDraggingVertical = 1;
  } else if (pMouse->m_iWheel != 0 && (IsKeyWindow() || ContainsKeyWindow())) {
    // One wheel unit scrolls a tenth of the window's height, 30 pixels for a height of 300. A
    // positive wheel moves the offset towards 0, the top.
    m_iScrollY += pMouse->m_iWheel * (GetHeight() / 10);
  }

  if (m_bDraggingVertical && bTaller && ch > 0) {
    // The thumb moves over the part of the window that it does not cover.
    const zInt32 iTrack = zInt32((1.0 - zUIScrollThumbFraction(H, ch)) * GetHeight());
    // Content 400 high in a view of 100, in a window of 110, has a thumb fraction of 0.571 and a
    // track of 47 pixels, so a mouse step of 10 scrolls 300 * 10 / 47 = 63. The product is formed
    // in 64 bits, and a track that truncates to 0 would divide by zero.
    if (iTrack > 0) m_iScrollY -= zInt32(zInt64(H - ch) * dy / iTrack);
  }
  // The inner min keeps the lower bound at or below 0, as std::clamp requires: content 400 in a
  // view of 100 allows -300 to 0, content 60 allows only 0. This runs on every pass, so an offset
  // left over from taller content is pulled back.
  m_iScrollY = std::clamp(m_iScrollY, std::min(ch - H, 0), 0);
  m_iScrollX = std::clamp(m_iScrollX, std::min(GetClientWidth() - m_iContentWidth, 0), 0);

  const bool bDragging = m_bDraggingVertical || m_bDraggingHorizontal;
  if (bDragging && left.m_bReleased) {
    zSetSystemCursor(zSYSTEM_CURSOR_ARROW);
    m_bDraggingVertical = m_bDraggingHorizontal = 0;
    if (pManager) pManager->ReleaseCapture();
    return true;
  }
  return bDragging;
}

void zCUIScrollWindow::Render(zSUIRenderContext* pContext) {
  zCUIWindow::Render(pContext);
  const zCInt2 extent = GetChildrenExtent();
  m_iContentWidth = extent.m_iX;
  m_iContentHeight = extent.m_iY;
  const zInt32 ch = GetClientHeight(), H = m_iContentHeight;
  // The measure is stored before this return, so RouteBar also learns when the content has shrunk
  // to fit.
  if (H <= ch || ch <= 0 || !pContext->GetModule()) return;

  const double e = zUIScrollThumbFraction(H, ch);
  // Both the offset and ch - H are negative, so the result is positive. With content 400, view 100
  // and offset -150: (100 - 57) * -150 / -300 / 100 = 0.215. At the full offset of -300 it is
  // 0.43, which with the thumb's 0.57 reaches the end.
  const zFloat fPosition = zFloat(zInt64(ch - zInt32(ch * e)) * m_iScrollY) / zFloat(ch - H) / zFloat(ch);
  DrawScrollIndicator(fPosition, zFloat(e), pContext->m_i2Origin, pContext, m_oRect.m_i2Size);
}

void zCUIScrollWindow::DrawHorizontalBar(zSUIRenderContext* pContext, zFloat fPosition, zFloat fSize) {
  if (!pContext->GetModule()) return;
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zFloat fLeft = zFloat(pContext->m_i2Origin.m_iX), fBottom = zFloat(pContext->m_i2Origin.m_iY + GetHeight());
  const zFloat fWidth = zFloat(GetWidth());
  const zCColor grey(0.5f, 0.5f, 0.5f, 1.0f);
  zFill2dRectF(draw, zCVec2(fLeft, fBottom - 10.0f), zCVec2(fWidth, 10.0f), zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  zDraw2dRectF(draw, zCVec2(fLeft, fBottom - 10.0f), zCVec2(fWidth, 10.0f), 1.0f, grey);
  // Position and size are fractions of the window's width: 0.25 and 0.5 of 200 pixels start the
  // thumb at 52 and make it 97 wide.
  zFill2dRectF(draw, zCVec2(fLeft + fPosition * fWidth + 2.0f, fBottom - 8.0f),
               zCVec2(zFloat(zInt32(fSize * fWidth) - 3), 8.0f), grey);
}

// ---------------------------------------------------------------------------------------------------
// Splitter window

zCUISplitterWindow::zCUISplitterWindow() {
  m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0;
  auto makePane = [this] {
    zCUILayoutWindow* pPane = zNewUILayoutWindow();
    pPane->m_pLayout = &zUIFixedLayout;
    zCUIWindow::SetParent(pPane, this);
    pPane->SetWidth(200);
    return pPane;
  };
  m_pFirst = makePane();
  m_pSecond = makePane();
}

// Derives everything from the fixed pane's width. A window 500 wide without margins and a first
// pane fixed at 200 puts the second at 208 with 292 pixels. With the second fixed, the first must
// be sized before the second is placed, because the position comes from the first pane's right
// edge.
void zCUISplitterWindow::ArrangePanes() {
  const zInt32 h = GetClientHeight();
  const zInt32 iRest = GetWidth() - m_iMarginRight - m_iMarginLeft - kGrip;
  if (m_bSecondFixed) m_pFirst->SetSize(iRest - m_pSecond->GetWidth(), h);
  else m_pFirst->SetHeight(h);
  m_pSecond->SetPosition(m_pFirst->GetX() + m_pFirst->GetWidth() + kGrip, m_pSecond->GetY());
  if (m_bSecondFixed) m_pSecond->SetHeight(h);
  else m_pSecond->SetSize(iRest - m_pFirst->GetWidth(), h);
}

void zCUISplitterWindow::SetFixedPane(bool bSecond) {
  if (zUInt8(bSecond) == m_bSecondFixed) return;
  m_bSecondFixed = bSecond ? 1 : 0;
  zCUILayoutWindow* pFixed = GetFixedPane();
  pFixed->SetWidth(std::max(pFixed->m_pLayout->Measure(pFixed).m_iX, 100));
  ArrangePanes();
}

void zCUISplitterWindow::SetRect(const zCIntRect& previous) {
  // The base goes first, since ArrangePanes reads the window's new size.
  zCUIWindow::SetRect(previous);
  ArrangePanes();
}

void zCUISplitterWindow::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  // The grip test excludes both ends: a first pane 200 wide gives a grip from 201 to 207.
  const bool bGrip = RouteContainerGrip(*this, IsOnGrip(iX), iX, iY, pMouse, m_bDragging, m_i2DragStart, [this](zInt32 dx) {
    // The grip follows the pointer: the pane on its right shrinks as the one on its left grows.
    if (m_bSecondFixed) m_pSecond->SetWidth(m_pSecond->GetWidth() - dx);
    else m_pFirst->SetWidth(m_pFirst->GetWidth() + dx);
    ArrangePanes();
  });
  if (!bGrip) zCUIWindow::RouteMouse(iX, iY, pMouse);
}

void zCUISplitterWindow::HandleMouse(zSUIEvent* pEvent) {
  zCUIWindow::HandleMouse(pEvent);
  if (!pEvent->m_oMouse.m_aButtons[0].m_bDoubleClicked) return;
  // A double click arrives with the cursor's position on the engine window.
  const zInt32 iX = pEvent->m_iX - GetScreenPosition().m_iX - m_iMarginLeft;
  if (!IsOnGrip(iX)) return;
  zCUILayoutWindow* pFixed = GetFixedPane();
  // A pane 260 wide is saved and set to 0, and the next double click brings back 260. The grip
  // keeps its 8 pixels beside a collapsed pane, so it can still be hit.
  if (pFixed->GetWidth() > 0) {
    m_iSavedWidth = pFixed->GetWidth();
    pFixed->SetWidth(0);
  } else {
    pFixed->SetWidth(m_iSavedWidth);
  }
  ArrangePanes();
  pEvent->m_bContinue = 0;
}

void zCUISplitterWindow::Render(zSUIRenderContext* pContext) {
  zCUIWindow::Render(pContext);
  // Drawn after the base, so the panes cannot cover the grip.
  DrawContainerGrip(*pContext, m_iMarginLeft + m_pFirst->GetWidth(), kGrip, GetHeight());
}

// ---------------------------------------------------------------------------------------------------
// Sizeable window

zCUISizeableWindow::zCUISizeableWindow() {
  m_iMarginLeft = m_iMarginTop = m_iMarginBottom = 0;
  // The margin keeps the client area clear of the strip that Render paints and RouteMouse tests.
  m_iMarginRight = kGrip;
}

void zCUISizeableWindow::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  const bool bGrip = RouteContainerGrip(*this, iX > GetWidth() - kGrip, iX, iY, pMouse, m_bDragging, m_i2DragStart,
                                        [this](zInt32 dx) { SetWidth(GetWidth() + dx); });
  if (!bGrip) zCUIWindow::RouteMouse(iX, iY, pMouse);
}

void zCUISizeableWindow::Render(zSUIRenderContext* pContext) {
  zCUIWindow::Render(pContext);
  DrawContainerGrip(*pContext, GetWidth() - kGrip, kGrip, GetHeight());
}

// How the mouse and the keyboard travel through a window tree: routing to the windows under the
// cursor, hovering, drag detection, drag and drop, tool tips, the key window and navigation.

#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"

#include <cmath>

namespace {

enum : zUInt32 { kUIButtonLeft = 0, kUIButtonRight = 1, kUIButtonMiddle = 2 };

bool UIAnyPressed(const zSUIMouseState* pMouse) {
  return pMouse->m_aButtons[kUIButtonLeft].m_bPressed || pMouse->m_aButtons[kUIButtonRight].m_bPressed ||
         pMouse->m_aButtons[kUIButtonMiddle].m_bPressed;
}

// Looks at the window's own flags only. Hidden or disabled ancestors need no test, because routing
// stops at them and never reaches their children.
bool UITakesInput(const zCUIWindow* p) { return p->m_bVisible && p->m_bEnabled && !p->m_bBlocked; }

// The point in the child's coordinates (relative to its position), turned back by the child's
// rotation about its client centre.
zCInt2 UIPointInChild(const zCUIWindow* pChild, zInt32 iX, zInt32 iY) {
  zInt32 x = iX - pChild->GetX(), y = iY - pChild->GetY();
  if (pChild->m_fRotation != 0.0f) {
    const zFloat cx = zFloat(pChild->m_iScrollX + pChild->m_iMarginLeft) + zFloat(pChild->GetClientWidth()) * 0.5f;
    const zFloat cy = zFloat(pChild->m_iScrollY + pChild->m_iMarginTop) + zFloat(pChild->GetClientHeight()) * 0.5f;
    zS2dTransform back;
    zUIMakeRotation(back, zCVec2(cx, cy), -pChild->m_fRotation);
    // Both results need the unrotated point, so it is copied before x is overwritten.
    const zFloat fx = zFloat(x), fy = zFloat(y);
    x = zInt32(back.m_fA * fx + back.m_fC * fy + back.m_fTx);
    y = zInt32(back.m_fB * fx + back.m_fD * fy + back.m_fTy);
  }
  return zCInt2(x, y);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Mouse

void zCUIWindow::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  // Takes the point in this window's client coordinates. The window's own handlers run before
  // those of its children, so a parent sees the event first. Children are tried from the last, the
  // topmost, to the first.
  if (!UITakesInput(this)) return;
  zCUIManager* pManager = zCUIManager::Get();
  zSUIEvent event;
  event.m_pWindow = this;
  event.m_iX = iX;
  event.m_iY = iY;
  event.m_oMouse = *pMouse;
  m_oOnMouse.Fire(&event);
  HandleMouse(&event);

  zCUIWindow* pTaker = nullptr;
  for (zCUIWindow* p = m_oChildren.m_pLast; p; p = p->m_pPrevSibling) {
    if (!UITakesInput(p)) continue;
    const zCInt2 local = UIPointInChild(p, iX, iY);
    // The first interactive child under the point takes the mouse from the siblings below it. A
    // child that is not interactive also gets the event but does not end the search.
    if (!pTaker && p->ContainsPoint(local.m_iX, local.m_iY)) {
      p->RouteMouse(local.m_iX - p->m_iMarginLeft - p->m_iScrollX, local.m_iY - p->m_iMarginTop - p->m_iScrollY, pMouse);
      if (p->m_bInteractive) pTaker = p;
    } else if (p->m_bHovered) {
      // Reached by children the cursor has left and by those now covered by the taker.
      p->OnMouseLeave();
    }
  }

  if (pTaker) {
    if (pManager) pManager->m_pHoverWindow = pTaker;
  } else if (m_bInteractive && UIAnyPressed(pMouse) && pManager) {
    pManager->SetKeyWindow(this);
  }
  m_bHovered = 1;
  // The owner test keeps the tip from being requested again on each mouse event over the same
  // window.
  if (!pTaker && m_bInteractive && pManager && pManager->m_pToolTipOwner != this) {
    if (IsInteractiveInTree()) ShowToolTip(iX + 15, iY + 15);
    else HideToolTip();
  }
}

// RouteMouse calls this before it goes down to the children, so the last window reached overwrites
// the press and is the one that can start a drag. The press point is in that window's own
// coordinates.
void zCUIWindow::HandleMouse(zSUIEvent* pEvent) {
  zCUIManager* pManager = zCUIManager::Get();
  if (!pManager) return;
  const zSUiMouseButton& left = pEvent->m_oMouse.m_aButtons[kUIButtonLeft];
  if (left.m_bPressed) {
    pManager->m_pPressWindow = this;
    pManager->m_iPressX = pEvent->m_iX;
    pManager->m_iPressY = pEvent->m_iY;
  } else if (left.m_bDown && pManager->m_pPressWindow == this) {
    // The two axes are added: 2 + 1 = 3 is still a click, 2 + 2 = 4 starts the drag. Clearing the
    // press window lets a press start only one drag, and the record is emptied before the handler
    // can fill it.
    if (std::abs(pManager->m_iPressX - pEvent->m_iX) + std::abs(pManager->m_iPressY - pEvent->m_iY) > 3) {
      pManager->m_pPressWindow = nullptr;
      pManager->m_oDrag.Clear();
      zSUIDragEvent drag;
      drag.m_pWindow = this;
      drag.m_iX = pEvent->m_iX;
      drag.m_iY = pEvent->m_iY;
      drag.m_pDrag = &pManager->m_oDrag;
      drag.m_bStarted = 1;
      NotifyDragStart(&drag);
      pManager->m_bDragAccepted = drag.m_bAccepted;
    }
  } else if (left.m_bReleased) {
    pManager->m_pPressWindow = nullptr;
  }
}

// Each window reached writes its answer and status over those of the one before, so the last one
// counts. Unlike RouteMouse, this passes the event to overlapping interactive children one after
// another, until a handler ends the drag.
void zCUIWindow::RouteDrag(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse, zSUIDragRecord* pDrag) {
  if (!UITakesInput(this) || !pDrag || !pDrag->IsRunning()) return;
  zSUIDragEvent event;
  event.m_pWindow = this;
  event.m_iX = iX;
  event.m_iY = iY;
  event.m_pDrag = pDrag;
  event.m_bDropped = pMouse->m_aButtons[kUIButtonLeft].m_bReleased;
  OnMouseEvent(&event);
  if (zCUIManager* pManager = zCUIManager::Get()) pManager->m_bDragAccepted = event.m_bAccepted;
  pDrag->m_sStatus = event.m_sStatus;
  for (zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p) && pDrag->IsRunning(); p = p->m_pNextSibling) {
    if (!UITakesInput(p)) continue;
    const zInt32 x = iX - p->GetX(), y = iY - p->GetY();
    if (!p->ContainsPoint(x, y) || !p->m_bInteractive) continue;
    p->RouteDrag(x - p->m_iMarginLeft - p->m_iScrollX, y - p->m_iMarginTop - p->m_iScrollY, pMouse, pDrag);
  }
}

// Returns true only for the release that completes a click. A button pressed elsewhere and let go
// here does not count, as m_bPressed was not set. Reset disarms but keeps m_bPressed, so leaving
// and coming back with the button still held arms the click again.
bool zCUIClickTracker::OnMouse(const zSUIMouseState& mouse) {
  const zSUiMouseButton& left = mouse.m_aButtons[kUIButtonLeft];
  const zSUiMouseButton& right = mouse.m_aButtons[kUIButtonRight];
  m_bOver = 1;
  if ((left.m_bPressed && m_bListenLeft) || (right.m_bPressed && m_bListenRight)) m_bPressed = m_bArmed = 1;
  if (((left.m_bDown && m_bListenLeft) || (right.m_bDown && m_bListenRight)) && m_bPressed) m_bArmed = 1;
  if (!(left.m_bReleased && m_bListenLeft) && !(right.m_bReleased && m_bListenRight)) return false;
  m_bPressed = 0;
  if (!m_bArmed) return false;
  m_bArmed = 0;
  return true;
}

void zCUIClickTracker::Reset() {
  m_bOver = 0;
  m_bArmed = 0;
}

// ---------------------------------------------------------------------------------------------------
// Tool tips

void zCUIWindow::ShowToolTip(zInt32 iX, zInt32 iY) {
  zCUIManager* pManager = zCUIManager::Get();
  if (!pManager) return;
  if (m_oOnToolTipRequest.m_bSet) {
    zSUIToolTipEvent request{this, 0, 1, nullptr};
    m_oOnToolTipRequest.Fire(&request);
    if (request.m_pToolTip) {
      if (m_pCustomToolTip && m_pCustomToolTip != request.m_pToolTip) m_pCustomToolTip->HideNow();
      m_pCustomToolTip = request.m_pToolTip;
      m_pCustomToolTip->m_fFadeDuration = 0.5f;
      m_pCustomToolTip->m_bInteractive = 0;
    } else if (request.m_bHandled) {
      // The handler dealt with the request without giving a tip. The owner is not set, so the next
      // mouse event asks again.
      return;
    }
  }

  zCUIWindow* pTip = nullptr;
  if (m_pCustomToolTip) {
    pTip = m_pCustomToolTip;
    pTip->SetPosition(iX, iY);
    pTip->SetVisibleFaded(true);
    pTip->BringToFront();
  } else if (!m_sToolTip.IsEmpty() && pManager->m_pToolTipLabel) {
    pTip = pManager->m_pToolTipLabel;
    // One label serves the windows that have only a text, so it is moved to this desktop and given
    // font and title before its size is asked.
    pManager->MoveToolTipLabel(m_pDesktop);
    if (const zCTResourceRef<zCFont>* pFont = GetFont()) pTip->SetFont(*pFont);
    pTip->SetTitle(m_sToolTip);
    const zCInt2 size = pTip->GetMinimumSize();
    pTip->SetSize(size.m_iX, size.m_iY);
    pTip->SetTextColor(zCColor(0.0f, 0.0f, 1.0f, 1.0f));
  }
  if (pTip) {
    pTip->m_bInteractive = 0;
    const zCInt2 screen = GetScreenPosition();
    // RouteMouse already added 15, so the tip is placed 20 from the cursor on both axes, before
    // ClampToParent adjusts it.
    pTip->SetPosition(screen.m_iX + iX + 5, screen.m_iY + iY + 5);
    pTip->ClampToParent(false);
    pTip->SetVisibleFaded(true);
  }
  // Set even if there was nothing to show, so that a window without a tip is not asked again at
  // once.
  pManager->m_pToolTipOwner = this;
}

void zCUIWindow::HideToolTip() {
  zCUIManager* pManager = zCUIManager::Get();
  if (!pManager) return;
  if (m_pCustomToolTip) {
    zCUIWindow* pTip = m_pCustomToolTip;
    // Cleared before the tip is hidden, so nothing called from there finds it again. The manager
    // deletes the tip later, not in the middle of this call.
    m_pCustomToolTip = nullptr;
    pTip->SetVisibleNow(false);
    pTip->HideToolTip();
    pManager->QueueDelete(pTip);
  }
  zCUIWindow* pLabel = pManager->m_pToolTipLabel;
  if (!pManager->m_pToolTipOwner) {
    if (pLabel) {
      pManager->MoveToolTipLabel(m_pDesktop);
      pLabel->SetVisibleFaded(false);
    }
    return;
  }
  if (m_oOnToolTipHide.m_bSet) {
    zSUIToolTipEvent event{this, 0, 1, m_pCustomToolTip};
    m_oOnToolTipHide.Fire(&event);
    if (event.m_pToolTip) {
      m_pCustomToolTip = nullptr;
      return;
    }
  }
  if (pLabel) {
    pManager->MoveToolTipLabel(m_pDesktop);
    if (pLabel->m_bVisible) pLabel->SetVisibleNow(false);
  }
  if (!m_oOnToolTipHide.m_bSet) pManager->m_pToolTipOwner = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Key window and navigation

bool zCUIWindow::IsKeyWindow() const {
  zCUIManager* pManager = zCUIManager::Get();
  return pManager && pManager->m_pKeyWindow == this;
}

// The walk starts at the key window's parent, so a window that is itself the key window does not
// contain it.
bool zCUIWindow::ContainsKeyWindow() const {
  zCUIManager* pManager = zCUIManager::Get();
  if (!pManager || !pManager->m_pKeyWindow) return false;
  for (const zCUIWindow* p = pManager->m_pKeyWindow->m_pParent; p; p = p->m_pParent)
    if (p == this) return true;
  return false;
}

void zCUIWindow::MakeKeyWindow() {
  if (zCUIManager* pManager = zCUIManager::Get()) pManager->SetKeyWindow(this);
}

namespace {

// Keeps the nearest match across several calls of Among. Distances from different levels can be
// compared, because the point is shifted into each window's coordinates.
struct zSUINavSearch {
  zCVec2 m_v2Direction;
  zCUIWindow* m_pExclude = nullptr;
  zCUIWindow* m_pBest = nullptr;
  zFloat m_fBest = 0.0f;

  // Candidates among the children of a parent, the point in the parent's client coordinates.
  void Among(const zCUIWindow* pParent, zFloat fX, zFloat fY, bool bDescend) {
    for (zCUIWindow* p = pParent->m_oChildren.m_pFirst; !zCUIWindow::IsEnd(p); p = p->m_pNextSibling) {
      if (p == m_pExclude || !p->m_bVisible) continue;
      if (!bDescend) {
        if (!p->m_bNavigable) continue;
        const zFloat dx = zFloat(p->GetX()) + zFloat(p->GetWidth()) * 0.5f - fX;
        const zFloat dy = zFloat(p->GetY()) + zFloat(p->GetHeight()) * 0.5f - fY;
        const zFloat e = std::sqrt(dx * dx + dy * dy);
        // With a direction of length 1 this accepts candidates less than 60 degrees off it. For
        // (1, 0), an offset of (30, 40) passes, 30 > 25, while (20, 40) fails, 20 < 22.4. On equal
        // distance the first one found stays.
        if (m_v2Direction.m_fX * dx + m_v2Direction.m_fY * dy > e * 0.5f && (!m_pBest || e < m_fBest)) {
          m_pBest = p;
          m_fBest = e;
        }
      } else {
        const zFloat x = fX - zFloat(p->GetX() + p->m_iMarginLeft + p->m_iScrollX);
        const zFloat y = fY - zFloat(p->GetY() + p->m_iMarginTop + p->m_iScrollY);
        // Tests the children of p, then goes deeper. The window p itself is not tested, as the
        // caller has already been over its level.
        Among(p, x, y, false);
        Among(p, x, y, true);
      }
    }
  }
};

}  // namespace

zCUIWindow* zCUIWindow::FindSibling(const zCVec2& direction) {
  if (!m_pParent) return nullptr;
  zSUINavSearch search{direction, this};
  search.Among(m_pParent, zFloat(GetX()) + zFloat(GetWidth()) * 0.5f, zFloat(GetY()) + zFloat(GetHeight()) * 0.5f, false);
  return search.m_pBest;
}

// Siblings come first, then windows inside them, then the same one level up. A nearer level wins
// even if a window further out is closer.
zCUIWindow* zCUIWindow::FindNeighbour(const zCVec2& direction) {
  zSUINavSearch search{direction, this};
  zFloat fX = zFloat(GetX()) + zFloat(GetWidth()) * 0.5f, fY = zFloat(GetY()) + zFloat(GetHeight()) * 0.5f;
  for (const zCUIWindow* pParent = m_pParent; pParent; pParent = pParent->m_pParent) {
    search.Among(pParent, fX, fY, false);
    if (!search.m_pBest) search.Among(pParent, fX, fY, true);
    if (search.m_pBest) return search.m_pBest;
    // Climb: the point into the grandparent's client coordinates.
    fX += zFloat(pParent->GetX() + pParent->m_iMarginLeft + pParent->m_iScrollX);
    fY += zFloat(pParent->GetY() + pParent->m_iMarginTop + pParent->m_iScrollY);
  }
  return nullptr;
}

// Two passes, so a navigable child is preferred to a deeper window even when that one's parent
// comes earlier in the list.
zCUIWindow* zCUIWindow::FindFirstNavigable() {
  for (zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling)
    if (p->m_bVisible && p->m_bNavigable) return p;
  for (zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling)
    if (p->m_bVisible)
      if (zCUIWindow* pFound = p->FindFirstNavigable()) return pFound;
  return nullptr;
}

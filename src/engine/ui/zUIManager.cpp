/*
 * Owns the desktops, routes mouse and key input to their windows, keeps the modal dialogs and the
 * tooltip label, and deletes windows late. Input goes to one target at a time: a running drag
 * first, then the capturing window, then the desktop under the mouse; keys start at the key window
 * and climb its parents. QueueDelete only notes a window, and the next FrameStep destroys it, so
 * handlers can ask for a deletion while still running inside that window. ForgetWindow is the
 * counterpart: it clears the pointers and list entries the manager holds to a dying window, and
 * the delete loops rely on it to end.
 */
#include "engine/ui/zUIManager.h"

#include "engine/input/zInputModule.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIWidgets.h"

#include <cstdlib>

namespace {

// Walks backwards so that RemoveAt can't shift an entry not yet looked at: removing A from [A, B,
// A] visits 2, 1, 0 and leaves [B]. Testing before the decrement keeps the unsigned index from
// wrapping on an empty array.
void UIRemoveEvery(zCTArray<zCUIWindow*>& array, zCUIWindow* pWindow) {
  for (zUInt i = array.GetCount(); i-- > 0;)
    if (array[i] == pWindow) array.RemoveAt(i);
}

void UIRemoveFirst(zCTArray<zCUIWindow*>& array, zCUIWindow* pWindow) {
  zUInt uIndex;
  if (array.Find(pWindow, &uIndex)) array.RemoveAt(uIndex);
}

// Tested when a move starts and again at each step, so a window that gets blocked, disabled or
// hidden while held stops following the mouse.
bool UIMovable(const zCUIWindow* p) { return p->m_bEnabled && !p->m_bBlocked && p->m_bVisible; }

// Index into the input module's m_aKeys; this key must be down when the left button is pressed to
// start moving a window.
constexpr zInt32 kUIKeyShift = 75;

}  // namespace

zCUIManager::zCUIManager() : m_pDefaults(new zSUIDefaults()) { s_pManager = this; }

// The desktops leave the list before they are deleted, so code reached from their destruction no
// longer finds them there. The defaults go after the windows held here.
zCUIManager::~zCUIManager() {
  delete m_pToolTipLabel;
  while (!m_apDesktops.IsEmpty()) {
    zCUIDesktop* pDesktop = m_apDesktops.GetLast();
    m_apDesktops.RemoveAt(m_apDesktops.GetCount() - 1);
    delete pDesktop;
  }
  // Each destruction takes the window out of the queue (ForgetWindow), with any repeated entry.
  while (!m_apDeleteQueue.IsEmpty()) delete m_apDeleteQueue[0];
  delete m_pDefaults;
  m_pDefaults = nullptr;
  ForgetIfCurrent(this);
}

// ---------------------------------------------------------------------------------------------------
// Life cycle

void zCUIManager::Init() {
  m_pDefaults->m_rSkin.Set("ui"_zl, "UI.png"_zl);
  // The texture manager answers a missing file with its placeholder; the skin stays unbound
  // instead, so that its frames are reported once and skipped.
  if (m_pDefaults->m_rSkin.FindStream()) m_pDefaults->m_rSkin.Bind();
  m_pDefaults->m_rFont.Set(">DEFARCHIVE"_zl, ">DEFRSC"_zl);
  m_pDefaults->m_rFont.Bind();

  // Made once: a repeated Init binds the skin and font again but keeps the label. Without a
  // desktop the label has no parent yet, which FrameStep allows for.
  if (!m_pToolTipLabel) {
    zCUILabel* pLabel = zNewUILabel();
    pLabel->m_bDrawFrame = 1;
    pLabel->m_fFadeDuration = 0.1f;
    pLabel->m_fTargetOpacity = 1.0f;
    pLabel->m_iAnchorLeft = pLabel->m_iAnchorRight = pLabel->m_iAnchorTop = pLabel->m_iAnchorBottom = 10;
    if (zCUIDesktop* pDesktop = FirstDesktop()) zCUIWindow::SetParent(pLabel, pDesktop);
    pLabel->SetVisibleNow(false);
    pLabel->m_bInteractive = 0;
    m_pToolTipLabel = pLabel;
  }
  m_pToolTipOwner = nullptr;
  m_bReady = 1;
}

void zCUIManager::ReleaseResources() {
  m_pDefaults->m_rFont.Release();
  m_pDefaults->m_rSkin.Release();
  m_oDrag.m_rPicture.Release();
  while (!m_apDeleteQueue.IsEmpty()) delete m_apDeleteQueue[0];
}

// The untyped result is a zCUIDesktop pointer and must come back as exactly that, because
// SetDesktopSize and RenderDesktop cast it straight back. The manager owns the desktop until
// RemoveDesktop.
void* zCUIManager::CreateDesktop(zIEngineWindow* pWindow) {
  zCUIDesktop* pDesktop = zNewUIDesktop();
  pDesktop->m_pEngineWindow = pWindow;
  m_apDesktops.Append(pDesktop);
  return pDesktop;
}

// Takes the desktop out of use at once but leaves its destruction to the queue. It leaves the list
// first, so the tooltip label is then moved to a desktop that stays. A desktop not in the list is
// ignored.
void zCUIManager::RemoveDesktop(zCUIDesktop* pDesktop) {
  zUInt uIndex;
  if (!m_apDesktops.Find(pDesktop, &uIndex)) return;
  m_apDesktops.RemoveAt(uIndex);
  for (zUInt i = m_apModals.GetCount(); i-- > 0;)
    if (m_apModals[i]->m_pDesktop == pDesktop) m_apModals.RemoveAt(i);
  if (m_pToolTipLabel && m_pToolTipLabel->m_pDesktop == pDesktop && FirstDesktop()) MoveToolTipLabel(FirstDesktop());
  QueueDelete(pDesktop);
}

void zCUIManager::SetDesktopSize(void* pDesktop, zInt32 iWidth, zInt32 iHeight) {
  if (pDesktop) static_cast<zCUIDesktop*>(pDesktop)->SetSize(iWidth, iHeight);
}

void zCUIManager::RenderDesktop(void* pDesktop, void* pTarget) {
  // The window engine hands its view; the UI draws into whatever target the 2D pass has bound.
  (void)pTarget;
  RenderDesktop(static_cast<zCUIDesktop*>(pDesktop), static_cast<zCRenderTarget*>(nullptr));
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void zCUIManager::FrameStep(const zSTimePair* pTime) {
  // A null time keeps that of the previous frame.
  if (pTime) m_oTime = *pTime;
  while (!m_apDeleteQueue.IsEmpty()) {
    zCUIWindow* pWindow = m_apDeleteQueue[0];
    zUInt uModal;
    // ForgetWindow would only drop the modal from the list; closing it first also unblocks the
    // next modal or, after the last one, the desktop's children.
    if (m_apModals.Find(pWindow, &uModal)) CloseModal(pWindow);
    // The destructor takes every entry of the window out of the queue.
    delete pWindow;
  }
  m_apDeleteQueue.Free();

  auto bringUp = [](zCUIWindow* p) {
    if (p && p->m_pParent && p->m_pParent->m_oChildren.m_uCount > 1) p->BringToFront();
  };
  bringUp(GetTopModal());
  // Raised after the modal, so the label ends up in front when both have the same parent.
  bringUp(m_pToolTipLabel);

  const zSTimePair time = m_oTime;
  for (zUInt i = 0; i < m_apDesktops.GetCount(); ++i) m_apDesktops[i]->CallListeners(&time);
}

void zCUIManager::DispatchMouse(zCUIDesktop* pDesktop, zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  if (!pDesktop) return;
  m_bBusy = 1;
  // The deltas need the old position, so they come before it is overwritten: from 100 to 108 gives
  // 8.
  pDesktop->m_fMouseDx = zFloat(iX) - pDesktop->m_fMouseX;
  pDesktop->m_fMouseDy = zFloat(iY) - pDesktop->m_fMouseY;
  pDesktop->m_fMouseX = zFloat(iX);
  pDesktop->m_fMouseY = zFloat(iY);
  // Reset for each event, so the test after routing can't see a window hovered earlier; a left
  // press that finds neither hover nor capture drops the key window.
  m_pHoverWindow = nullptr;
  const zSUiMouseButton& left = pMouse->m_aButtons[0];

  if (m_oDrag.IsRunning()) {
    // The release is routed while the drag still runs, and only then is the drag cleared, so the
    // receiver can see what was dropped.
    pDesktop->RouteDrag(iX, iY, pMouse, &m_oDrag);
    if (!left.m_bDown) m_oDrag.Clear();
    m_bBusy = 0;
    return;
  }

  if (m_pToolTipOwner && m_pToolTipLabel && !m_pToolTipOwner->IsVisibleInTree()) {
    m_pToolTipLabel->SetVisibleNow(false);
    m_pToolTipLabel->HideToolTip();
  }

  if (m_pCapture) {
    const zCInt2 screen = m_pCapture->GetScreenPosition();
    // Converts to the window's client area: mouse x 250, window at screen x 200 and a left margin
    // of 10 give 40.
    m_pCapture->RouteMouse(iX - screen.m_iX - m_pCapture->m_iMarginLeft, iY - screen.m_iY - m_pCapture->m_iMarginTop,
                           pMouse);
    m_bBusy = 0;
    return;
  }

  // No routing during a window move. The release that ends it is held back as well, since m_bMoved
  // is cleared only further down, so it can't act as a click on a widget.
  if (!m_bMoved) pDesktop->RouteMouse(iX, iY, pMouse);
  if (left.m_bPressed && !m_pCapture && !m_pHoverWindow) SetKeyWindow(nullptr);

  zCInputModule* pInput = zGetInputModule();
  const bool bShift = pInput && pInput->m_aKeys[kUIKeyShift].m_bDown;
  if (bShift && left.m_bPressed && !m_pMovingWindow) {
    zCUIWindow* pTop = GetTopModal();
    for (zCUIWindow* p = pDesktop->m_oChildren.m_pLast; p; p = p->m_pPrevSibling) {
      // While a modal is open, only the top one can be moved.
      if (!p->m_bDraggable || !UIMovable(p) || (pTop && p != pTop)) continue;
      if (!p->ContainsPoint(iX - p->GetX(), iY - p->GetY())) continue;
      m_pMovingWindow = p;
      p->BringToFront();
      m_i2MoveStart = zCInt2(p->GetX(), p->GetY());
      m_i2MoveCursor = zCInt2(iX, iY);
      m_pHoverWindow = p;
      break;
    }
  } else if (left.m_bDown && m_pMovingWindow && UIMovable(m_pMovingWindow)) {
    // The offset is always taken from the start of the move, so snapping can't add up from step to
    // step. With the window at 40 and the cursor at 100, moving to 102 does nothing and 104 asks
    // for 44; after that the threshold is off, and going back to 101 asks for 41.
    const zInt32 dx = iX - m_i2MoveCursor.m_iX, dy = iY - m_i2MoveCursor.m_iY;
    if (m_bMoved || std::abs(dx) > 3 || std::abs(dy) > 3) {
      m_bMoved = 1;
      m_pMovingWindow->SetPositionSnapped(m_i2MoveStart.m_iX + dx, m_i2MoveStart.m_iY + dy);
    }
    m_pHoverWindow = m_pMovingWindow;
  } else if (!left.m_bDown) {
    m_pMovingWindow = nullptr;
    m_bMoved = 0;
  }
  m_bBusy = 0;
}

// Goes to the key window, not the one under the mouse, and climbs until m_bContinue is cleared.
// That flag is tested between windows only, so HandleMouse still runs after a listener has cleared
// it. Button 0 uses slot 0, any other number slot 1.
void zCUIManager::DispatchDoubleClick(zInt32 iX, zInt32 iY, zUInt32 uButton) {
  zSUIEvent event;
  event.m_iX = iX;
  event.m_iY = iY;
  event.m_oMouse = zSUIMouseState{};
  event.m_oMouse.m_aButtons[uButton == 0 ? 0 : 1].m_bDoubleClicked = 1;
  event.m_bContinue = 1;
  for (zCUIWindow* p = m_pKeyWindow; p && event.m_bContinue; p = p->m_pParent) {
    event.m_pWindow = p;
    p->m_oOnMouse.Fire(&event);
    p->HandleMouse(&event);
  }
}

namespace {

// Key window up through its parents: key-before listener, HandleKey, key-after listener. The window
// being visited is kept on the manager, which clears it when the window is destroyed meanwhile.
void UIDispatchKeyEvent(zCUIManager& manager, zSUIKeyEvent& event, bool bWatchDestruction) {
  zCUIWindow* p = manager.m_pKeyWindow;
  while (p) {
    event.m_pWindow = p;
    manager.m_pKeyDispatchWindow = p;
    p->m_oOnKeyBefore.Fire(&event);
    // A null here means ForgetWindow saw the visited window die, so neither p nor its parent
    // pointer may be read again.
    if (bWatchDestruction && !manager.m_pKeyDispatchWindow) break;
    // m_bHandled skips HandleKey and the key-after listener, but the climb goes on and the
    // parents' key-before listeners still run; m_bStop is what ends it.
    if (!event.m_bHandled) p->HandleKey(&event);
    if (bWatchDestruction && !manager.m_pKeyDispatchWindow) break;
    if (!event.m_bHandled) p->m_oOnKeyAfter.Fire(&event);
    if (event.m_bStop || (bWatchDestruction && !manager.m_pKeyDispatchWindow)) break;
    p = p->m_pParent;
  }
  manager.m_pKeyDispatchWindow = nullptr;
}

}  // namespace

void zCUIManager::DispatchCharacter(zCharA c) {
  zSUIKeyEvent event;
  event.m_cChar = c;
  UIDispatchKeyEvent(*this, event, false);
}

void zCUIManager::DispatchKey(zInt32 iKey, bool bReleased) {
  zSUIKeyEvent event;
  event.m_iKey = iKey;
  event.m_bReleased = bReleased ? 1 : 0;
  UIDispatchKeyEvent(*this, event, true);
}

// ---------------------------------------------------------------------------------------------------
// Windows and dialogs

void zCUIManager::QueueDelete(zCUIWindow* pWindow) { m_apDeleteQueue.Append(pWindow); }

bool zCUIManager::IsQueuedForDelete(const zCUIWindow* pWindow) const {
  zUInt uIndex;
  return m_apDeleteQueue.Find(const_cast<zCUIWindow*>(pWindow), &uIndex);
}

void zCUIManager::HideToolTipLabelNow() {
  if (!m_pToolTipLabel) return;
  m_pToolTipLabel->SetVisibleNow(false);
  if (m_pToolTipOwner == m_pToolTipLabel) m_pToolTipLabel->HideToolTip();
}

void zCUIManager::ForgetWindow(zCUIWindow* pWindow) {
  // Done first, to lift the label out of a tree that is being destroyed. When the dying window is
  // the first desktop itself, there is no point in moving the label there.
  if (m_pToolTipLabel && m_pToolTipLabel != pWindow && FirstDesktop() && pWindow != FirstDesktop()) {
    for (const zCUIWindow* p = m_pToolTipLabel->m_pParent; p; p = p->m_pParent)
      if (p == pWindow) {
        MoveToolTipLabel(FirstDesktop());
        break;
      }
  }
  // If m_bMoved stayed set, DispatchMouse would route nothing until the button came up.
  if (m_pMovingWindow == pWindow) m_pMovingWindow = nullptr, m_bMoved = 0;
  if (m_pKeyWindow == pWindow) m_pKeyWindow = nullptr;
  if (m_pCapture == pWindow) m_pCapture = nullptr;
  if (m_pPressWindow == pWindow) m_pPressWindow = nullptr;
  // Clearing the owner along with the label keeps the next test from hiding a label that is itself
  // being destroyed.
  if (m_pToolTipLabel == pWindow) m_pToolTipLabel = nullptr, m_pToolTipOwner = nullptr;
  if (m_pToolTipOwner == pWindow) {
    m_pToolTipOwner = nullptr;
    HideToolTipLabelNow();
  }
  if (m_pKeyDispatchWindow == pWindow) m_pKeyDispatchWindow = nullptr;
  if (m_pHoverWindow == pWindow) m_pHoverWindow = nullptr;
  UIRemoveFirst(m_apScriptWindows, pWindow);
  UIRemoveEvery(m_apModals, pWindow);
  // A window destroyed while queued, or queued twice, is destroyed once.
  UIRemoveEvery(m_apDeleteQueue, pWindow);
  for (zUInt i = m_apDesktops.GetCount(); i-- > 0;)
    if (m_apDesktops[i] == pWindow) m_apDesktops.RemoveAt(i);
}

// Without a given desktop the window's own is used; with neither, nothing happens. All children of
// the desktop are blocked, earlier modals included, before this window is freed again.
void zCUIManager::ShowModal(zCUIWindow* pWindow, bool bCentre, bool bAtMouse, zCUIDesktop* pDesktop) {
  if (!pDesktop) pDesktop = static_cast<zCUIDesktop*>(pWindow->m_pDesktop);
  if (!pDesktop) return;
  HideToolTipLabelNow();
  m_pToolTipOwner = nullptr;

  m_apModals.Append(pWindow);
  for (zCUIWindow* p = pDesktop->m_oChildren.m_pFirst; !zCUIWindow::IsEnd(p); p = p->m_pNextSibling) p->m_bBlocked = 1;
  pWindow->m_bBlocked = 0;
  pWindow->m_bModal = 1;
  if (pWindow->m_pParent != pDesktop) zCUIWindow::SetParent(pWindow, pDesktop);
  pWindow->SetVisibleFaded(true);
  if (bCentre) {
    // Client width 800 and window width 300 give x = 250; a window wider than the client area gets
    // a negative x.
    pWindow->SetPosition((pDesktop->GetClientWidth() - pWindow->GetWidth()) / 2,
                         (pDesktop->GetClientHeight() - pWindow->GetHeight()) / 2);
  } else if (bAtMouse) {
    pWindow->SetPosition(zInt32(pDesktop->m_fMouseX), zInt32(pDesktop->m_fMouseY));
    pWindow->ClampToParent(false);
  }
  SetKeyWindow(pWindow);
}

// Hides and detaches the window without deleting it. The desktop is read first, while the window
// is still attached. With modals A and B open, closing B unblocks A alone; the other children stay
// blocked until A closes too.
void zCUIManager::CloseModal(zCUIWindow* pWindow) {
  zCUIWindow* pDesktop = pWindow->m_pDesktop;
  pWindow->SetVisibleFaded(false);
  pWindow->m_bModal = 0;
  if (pWindow->m_pParent) zCUIWindow::RemoveChild(pWindow->m_pParent, pWindow);
  UIRemoveEvery(m_apModals, pWindow);
  if (zCUIWindow* pTop = GetTopModal()) {
    pTop->m_bBlocked = 0;
  } else if (pDesktop) {
    for (zCUIWindow* p = pDesktop->m_oChildren.m_pFirst; !zCUIWindow::IsEnd(p); p = p->m_pNextSibling) p->m_bBlocked = 0;
  }
}

void zCUIManager::CloseTopModal() {
  if (zCUIWindow* pTop = GetTopModal()) CloseModal(pTop);
}

// Unlike CloseTopModal this also ends the window's life: the next FrameStep closes it and then
// deletes it.
void zCUIManager::QueueTopModalDelete() {
  if (zCUIWindow* pTop = GetTopModal()) QueueDelete(pTop);
}

zCUIWindow* zCUIManager::ShowMessage(const zCStringView& text) {
  zCUIWindow* pWindow = zNewUIWindow();
  pWindow->m_fFadeDuration = 0.25f;
  pWindow->m_pLayout = &zUIVerticalLayout;
  auto anchor10 = [](zCUIWindow* p) { p->m_iAnchorLeft = p->m_iAnchorRight = p->m_iAnchorTop = p->m_iAnchorBottom = 10; };
  zCUILabel* pLabel = zNewUILabel();
  pLabel->m_bDrawFrame = 0;
  anchor10(pLabel);
  // Parented before the button, so the vertical layout puts the text on top.
  zCUIWindow::SetParent(pLabel, pWindow);
  pLabel->SetTitle(text);
  zCUIButton* pOk = zNewUIButton();
  anchor10(pOk);
  zCUIWindow::SetParent(pOk, pWindow);
  pOk->SetTitle("Ok"_zl);
  pOk->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zCUIManager::OnMessageOk>(this));
  // The size must be settled before ShowModal, which centres the window by its width and height.
  pWindow->UpdateLayout();
  ShowModal(pWindow, true, false, FirstDesktop());
  return pWindow;
}

// Queuing leaves m_apScriptWindows as it is, so the loop is not disturbed; the entries go when
// ForgetWindow runs for each window.
void zCUIManager::QueueScriptWindowsDelete() {
  for (zUInt i = 0; i < m_apScriptWindows.GetCount(); ++i) QueueDelete(m_apScriptWindows[i]);
}

void zCUIManager::MoveToolTipLabel(zCUIWindow* pDesktop) {
  if (m_pToolTipLabel && pDesktop && m_pToolTipLabel->m_pParent != pDesktop) zCUIWindow::SetParent(m_pToolTipLabel, pDesktop);
}

void zCUIManager::SetKeyWindow(zCUIWindow* pWindow) {
  if (m_pKeyWindow == pWindow) return;
  zCUIWindow* pPrevious = m_pKeyWindow;
  // Switched before the two calls, so both handlers already see the new key window. The pointer is
  // read again for the second call because ForgetWindow may have cleared it during the first.
  m_pKeyWindow = pWindow;
  if (pPrevious) pPrevious->OnKeyboardLost(pWindow);
  if (m_pKeyWindow) m_pKeyWindow->OnKeyboardGained(m_pKeyWindow);
}

// ---------------------------------------------------------------------------------------------------
// Desktop

zCUIDesktop::zCUIDesktop() {
  // With zero margins, mouse positions on the desktop can be used directly as positions of its
  // children, as ShowModal does. The fixed layout keeps the children from changing the desktop's
  // size.
  m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0;
  m_pLayout = &zUIFixedLayout;
  m_pDesktop = this;
}

void zCUIDesktop::SetRect(const zCIntRect& previous) {
  zCUIWindow::SetRect(previous);
  // Runs after the base call, to use the new size. A height of zero keeps the last aspect instead
  // of dividing by it; 1600 by 900 gives about 1.78.
  if (GetHeight() != 0) m_fAspect = zFloat(GetWidth()) / zFloat(GetHeight());
}

zCUIDesktop* zNewUIDesktop() { return new zCUIDesktop(); }

// The caller owns the result, which has already made itself the current manager in its
// constructor; skin and font are bound only by Init.
zIUIDesktop* zMakeUIManager(zIEngine& engine) {
  (void)engine;
  return new zCUIManager();
}

zCMetaClass* zCUIManager::GetDesktopClass() const { return zCUIDesktop::GetStaticMetaClass(); }

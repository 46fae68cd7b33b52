/*
 * Keeps the window tree: a doubly linked child list in each window, and the walks over it that
 * pass down the desktop, find windows by name or point, and derive font, opacity and input state
 * from the ancestors. Here the lists change through three link helpers that keep links, owner list
 * and count together; SetParent, RemoveChild and DeleteChildren add the parent pointer, the
 * desktop and the relayout around them. A window's timers sit in its own list and, while it has a
 * desktop, in that desktop's frame callbacks too, so SetRoot moves them with the window.
 */
#include "engine/ui/zUIWindow.h"

#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"

namespace {

// Above zero while UpdateContentSizeRecursive runs: the widgets' content updates then leave the
// automatic resizing to the one layout pass that follows.
zInt32 g_iContentSizeNesting = 0;

// Changed by every link of a child list, and only here: see zUIChildListVersion.
zUInt64 g_uChildListVersion = 1;

// The child must be in this parent's list; nothing here checks it. The parent and desktop pointers
// stay as they are, which lets BringToFront and SendToBack relink without detaching.
void UnlinkChild(zCUIWindow* pParent, zCUIWindow* pChild) {
  ++g_uChildListVersion;
  zSUIChildList& list = pParent->m_oChildren;
  zCUIWindow* pNext = pChild->m_pNextSibling;
  zCUIWindow* pPrev = pChild->m_pPrevSibling;
  if (pPrev) pPrev->m_pNextSibling = pNext;
  else list.m_pFirst = pNext;
  if (!zCUIWindow::IsEnd(pNext)) pNext->m_pPrevSibling = pPrev;
  else list.m_pLast = pPrev;
  // Null, not the end marker: a loop must not step on from a child it has just unlinked, because
  // IsEnd would not stop it there.
  pChild->m_pNextSibling = nullptr;
  pChild->m_pPrevSibling = nullptr;
  pChild->m_pOwnerList = nullptr;
  --list.m_uCount;
}

void AppendChild(zCUIWindow* pParent, zCUIWindow* pChild) {
  ++g_uChildListVersion;
  zSUIChildList& list = pParent->m_oChildren;
  pChild->m_pNextSibling = zCUIWindow::EndMarker();
  pChild->m_pPrevSibling = list.m_pLast;
  pChild->m_pOwnerList = &list;
  if (list.m_pLast) list.m_pLast->m_pNextSibling = pChild;
  else list.m_pFirst = pChild;
  list.m_pLast = pChild;
  ++list.m_uCount;
}

void PrependChild(zCUIWindow* pParent, zCUIWindow* pChild) {
  ++g_uChildListVersion;
  zSUIChildList& list = pParent->m_oChildren;
  pChild->m_pPrevSibling = nullptr;
  pChild->m_pNextSibling = list.m_pFirst;
  pChild->m_pOwnerList = &list;
  if (!zCUIWindow::IsEnd(list.m_pFirst)) list.m_pFirst->m_pPrevSibling = pChild;
  else list.m_pLast = pChild;
  list.m_pFirst = pChild;
  ++list.m_uCount;
}

}  // namespace

zCUIWindow::zCUIWindow() : m_pLayout(&zUIAnchorLayout) {
  // The list gives its first link no default, and every walk tests for the marker and not for
  // null, so an empty list has to start with it.
  m_oChildren.m_pFirst = EndMarker();
  m_oFadeCallback = zSTCallback<void(const zSTimePair*)>::Bind<&zCUIWindow::FadeStep>(this);
}

zCUIWindow::~zCUIWindow() {
  if (zCUIManager* pManager = zCUIManager::Get()) pManager->ForgetWindow(this);
  // The children go while this window is still linked to its own parent and desktop. Each timer
  // detached next is taken off the head of the list, which is what ends that loop.
  DeleteChildren();
  while (m_pTimers) DetachTimer(m_pTimers);
  if (m_pParent) RemoveChild(m_pParent, this);
  if (m_pCustomToolTip) {
    delete m_pCustomToolTip;
    m_pCustomToolTip = nullptr;
  }
  // The callback is bound to this object, so a fade still running has to leave the frame list
  // before the memory goes.
  if (m_pFadeList) {
    m_pFadeList->Remove(m_oFadeCallback);
    m_pFadeList = nullptr;
  }
  // The kept child rectangles share this allocation, so they need no release of their own.
  zFree(m_ppChildAhead);
}

zCUIWindow* zNewUIWindow() { return new zCUIWindow(); }

// ---------------------------------------------------------------------------------------------------
// Virtual operations

void zCUIWindow::OnMouseEvent(zSUIDragEvent* pEvent) { m_oOnMouseEvent.Fire(pEvent); }

void zCUIWindow::HandleKey(zSUIKeyEvent* pEvent) { (void)pEvent; }

void zCUIWindow::OnAction(zSUIActionEvent* pEvent) { m_oOnAction.Fire(pEvent); }

void zCUIWindow::UpdateContentSize() {}

void zCUIWindow::OnChildAdded(zCUIWindow* pChild) {
  (void)pChild;
  // Looks at this window's visibility, not the child's: a hidden window starts no layout pass for
  // a new child.
  if (m_bVisible && m_pLayout != &zUIFixedLayout) UpdateLayout();
}

void zCUIWindow::OnAttached() {}

void zCUIWindow::SetTitle(const zCStringView& title) {
  m_sTitle = title;
  // Only a plain window makes room for its title; every subclass keeps the margins it chose.
  if (GetClassId() != kClassId) return;
  // With a bottom margin of 5, a window 100 high has a client height of 90 without a title and 70
  // with one. Replacing one title by another leaves the margin alone and skips the layout.
  const zInt32 iTop = m_sTitle.IsEmpty() ? 5 : 25;
  if (iTop == m_iMarginTop) return;
  m_iMarginTop = iTop;
  UpdateLayout();
}

bool zCUIWindow::ContainsPoint(zInt32 iX, zInt32 iY) const {
  // The low edge is outside and the high edge inside: a width of 5 accepts x from 1 to 5. Two
  // windows side by side therefore never both claim the column where they meet.
  return iX > 0 && iX <= GetWidth() && iY > 0 && iY <= GetHeight();
}

// Depth first: the first visible child in list order that finds something wins, and the window
// itself answers only when no child does. A part of a child that sticks out of its parent is not
// found, since the parent is tested first.
zCUIWindow* zCUIWindow::FindWindowAt(zInt32 iX, zInt32 iY) {
  if (!ContainsPoint(iX, iY)) return nullptr;
  for (zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling) {
    if (!p->m_bVisible) continue;
    if (zCUIWindow* pFound = p->FindWindowAt(iX - p->GetX(), iY - p->GetY())) return pFound;
  }
  return this;
}

void zCUIWindow::OnMouseLeave() {
  m_bHovered = 0;
  for (zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling)
    if (p->m_bHovered) p->OnMouseLeave();
  HideToolTip();
}

void zCUIWindow::Relayout() { UpdateLayout(); }

void zCUIWindow::OnKeyboardGained(zCUIWindow* pNewKey) {
  zSUIKeyboardEvent event{this, 0, pNewKey, 1};
  m_oOnKeyboard.Fire(&event);
}

void zCUIWindow::OnKeyboardLost(zCUIWindow* pNewKey) {
  zSUIKeyboardEvent event{this, 0, pNewKey, 0};
  m_oOnKeyboard.Fire(&event);
}

void zCUIWindow::SetTextColor(const zCColor& color) { m_cTextColor = color; }

// ---------------------------------------------------------------------------------------------------
// Tree

void zCUIWindow::SetParent(zCUIWindow* pWindow, zCUIWindow* pParent) {
  if (pWindow->m_pParent == pParent) return;
  if (pWindow->m_pParent) RemoveChild(pWindow->m_pParent, pWindow);
  if (!pParent) return;
  // Attach flags belong to the old parent's edges, so callers set them after the window has its
  // new parent.
  pWindow->m_uAttach = 0;
  SetRoot(pWindow, pParent->m_pDesktop);
  // A child reads its section from the file of its parent.
  if (pParent->m_psIniFile) {
    // Only the pointer is shared, so the path string must outlive the window. Children the window
    // already has are not given it.
    pWindow->m_psIniFile = pParent->m_psIniFile;
    if (!pWindow->m_sSectionName.IsEmpty()) pWindow->ApplyIniProperties();
  }
  AppendChild(pParent, pWindow);
  pWindow->m_pParent = pParent;
  // Measured before the parent hears of the child, so that the layout started by OnChildAdded
  // works with the current content size.
  pWindow->UpdateContentSize();
  zCUIManager* pManager = zCUIManager::Get();
  // A window that is its own desktop is the root. A window added directly under it while a modal
  // one is open gets blocked, and the modal window moves back to the end of the list.
  if (pParent->m_pDesktop == pParent && pManager && pManager->GetTopModal() && !pWindow->m_bModal) {
    pWindow->m_bBlocked = 1;
    pManager->GetTopModal()->BringToFront();
  }
  pParent->OnChildAdded(pWindow);
  pWindow->OnAttached();
}

void zCUIWindow::RemoveChild(zCUIWindow* pParent, zCUIWindow* pChild) {
  UnlinkChild(pParent, pChild);
  pChild->m_pParent = nullptr;
  SetRoot(pChild, nullptr);
  if (pParent->m_bVisible && pChild->m_bVisible && pParent->m_pLayout != &zUIFixedLayout) pParent->UpdateLayout();
}

void zCUIWindow::DeleteChildren() {
  bool bVisibleGone = false;
  while (!IsEnd(m_oChildren.m_pFirst)) {
    zCUIWindow* pChild = m_oChildren.m_pFirst;
    UnlinkChild(this, pChild);
    // With no parent pointer the child's destructor does not unlink it a second time. Its desktop
    // pointer stays, so its timers can still leave the frame list.
    pChild->m_pParent = nullptr;
    bVisibleGone = bVisibleGone || pChild->m_bVisible;
    delete pChild;
  }
  // One pass for all the deleted children, and none if every one of them was hidden.
  if (bVisibleGone && m_pLayout != &zUIFixedLayout) UpdateLayout();
}

void zCUIWindow::SetRoot(zCUIWindow* pWindow, zCUIWindow* pDesktop) {
  // Timers are stepped by the desktop of their window's tree: they follow the window to its new
  // desktop, or leave the old one's list, which must not call them once the window is gone.
  if (pWindow->m_pDesktop != pDesktop) {
    // Runs only on a real change of desktop, so a timer is not added twice to the same list. The
    // old desktop is read here, before the field is overwritten below.
    for (zCUIWindowTimer* pTimer = pWindow->m_pTimers; pTimer; pTimer = pTimer->m_pNext) {
      if (pWindow->m_pDesktop) static_cast<zCUIDesktop*>(pWindow->m_pDesktop)->m_oFrameCallbacks.Remove(pTimer->GetStepCallback());
      if (pDesktop) static_cast<zCUIDesktop*>(pDesktop)->m_oFrameCallbacks.Add(pTimer->GetStepCallback());
    }
  }
  pWindow->m_pDesktop = pDesktop;
  for (zCUIWindow* p = pWindow->m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling) SetRoot(p, pDesktop);
}

void zCUIWindow::BringToFront() {
  if (!m_pParent || m_pParent->m_oChildren.m_pLast == this) return;
  zCUIWindow* pParent = m_pParent;
  UnlinkChild(pParent, this);
  AppendChild(pParent, this);
}

void zCUIWindow::SendToBack() {
  if (!m_pParent || m_pParent->m_oChildren.m_pFirst == this) return;
  zCUIWindow* pParent = m_pParent;
  UnlinkChild(pParent, this);
  PrependChild(pParent, this);
}

// Null for a window without a parent; the window itself is never returned.
zCUIWindow* zCUIWindow::GetTopAncestor() const {
  zCUIWindow* pTop = m_pParent;
  while (pTop && pTop->m_pParent) pTop = pTop->m_pParent;
  return pTop;
}

zCUIWindow* zCUIWindow::FindChild(const zCStringView& name) const {
  for (zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling)
    if (p->m_sSectionName.Equals(name)) return p;
  return nullptr;
}

zCUIWindow* zCUIWindow::FindCommandButton(std::uintptr_t uId) const {
  for (zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling)
    if (p->m_uId == uId && p->m_sSectionName.Equals("CmdBtn"_zl)) return p;
  return nullptr;
}

// Direct children come before deeper windows, but then each child's whole subtree is searched in
// turn: a deep match under the first child beats a shallower one under the second.
zCUIWindow* zCUIWindow::FindDescendant(const zCStringView& name) const {
  if (zCUIWindow* pFound = FindChild(name)) return pFound;
  for (zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling)
    if (zCUIWindow* pFound = p->FindDescendant(name)) return pFound;
  return nullptr;
}

// Each name may lie at any depth below the window found before it. "Panel:Ok" takes characters 0
// to 4, then 6 to 7. There is no going back: if the first Panel holds no Ok, the result is null
// even when another Panel has one.
zCUIWindow* zCUIWindow::FindByPath(const zCStringView& path) const {
  const zCUIWindow* pAt = this;
  zUInt32 uStart = 0;
  const zUInt32 uLength = path.GetLength();
  const zCharA* pText = path.GetText();
  for (;;) {
    zUInt32 uEnd = uStart;
    while (uEnd < uLength && pText[uEnd] != ':') ++uEnd;
    pAt = pAt->FindDescendant(zCStringView(pText + uStart, uEnd - uStart));
    if (!pAt || uEnd == uLength) return const_cast<zCUIWindow*>(pAt);
    uStart = uEnd + 1;
  }
}

void zCUIWindow::SetIniFile(const zCString* psPath) {
  m_psIniFile = psPath;
  if (!m_sSectionName.IsEmpty()) ApplyIniProperties();
}

void zCUIWindow::SetSectionName(const zCStringView& name) {
  m_sSectionName = name;
  // Properties are read once both name and file are known, so the two setters may be called in
  // either order.
  if (!m_sSectionName.IsEmpty() && m_psIniFile) ApplyIniProperties();
}

void zCUIWindow::SetToolTipText(const zCStringView& text) {
  if (m_sToolTip.Equals(text)) return;
  m_sToolTip = text;
  zCUIManager* pManager = zCUIManager::Get();
  if (pManager && pManager->m_pToolTipOwner == this) HideToolTip();
}

// A null handle means the font is inherited. The result points into the window or defaults that
// own the font, so it should not be kept.
const zCTResourceRef<zCFont>* zCUIWindow::GetFont() const {
  for (const zCUIWindow* p = this; p; p = p->m_pParent)
    if (!p->m_rFont.IsNull()) return &p->m_rFont;
  zCUIManager* pManager = zCUIManager::Get();
  return pManager ? &pManager->m_pDefaults->m_rFont : nullptr;
}

const zCFont* zCUIWindow::PeekFont() const {
  const zCTResourceRef<zCFont>* pRef = GetFont();
  return pRef ? pRef->Peek() : nullptr;
}

zInt32 zCUIWindow::GetFontLineHeight() const {
  const zCFont* pFont = PeekFont();
  return pFont ? zInt32(pFont->m_oAttributes.m_uLineHeight) : 0;
}

void zCUIWindow::SetFont(const zCTResourceRef<zCFont>& font) {
  if (m_rFont == font) return;
  m_rFont = font;
  // The copy holds the names only; the window draws from its own handle.
  m_rFont.Bind();
  // Recursive because descendants without a font of their own inherit this one and change size
  // with it.
  UpdateContentSizeRecursive();
  UpdateLayout();
}

void zCUIWindow::SetOpacity(zFloat fOpacity) {
  m_fTargetOpacity = fOpacity;
  // A hidden window takes only the new target; its current opacity stays.
  if (m_bVisible) m_fOpacity = fOpacity;
}

zFloat zCUIWindow::GetEffectiveOpacity() const {
  zFloat f = m_fOpacity;
  // Opacities multiply up the tree: 0.5 inside a parent of 0.5 gives 0.25.
  for (const zCUIWindow* p = m_pParent; p; p = p->m_pParent) f *= p->m_fOpacity;
  return f;
}

bool zCUIWindow::IsVisibleInTree() const {
  for (const zCUIWindow* p = this; p; p = p->m_pParent)
    if (!p->m_bVisible) return false;
  return true;
}

bool zCUIWindow::IsEnabledInTree() const {
  for (const zCUIWindow* p = this; p; p = p->m_pParent)
    if (!p->m_bEnabled) return false;
  return true;
}

bool zCUIWindow::IsInteractiveInTree() const {
  for (const zCUIWindow* p = this; p; p = p->m_pParent)
    if (!p->m_bEnabled || p->m_bBlocked) return false;
  return true;
}

void zCUIWindow::AttachTimer(zCUIWindowTimer* pTimer) {
  pTimer->m_pWindow = this;
  pTimer->m_pNext = m_pTimers;
  m_pTimers = pTimer;
  // Without a desktop the timer just waits in the window's list; SetRoot registers it when the
  // window joins a tree.
  if (auto* pDesktop = static_cast<zCUIDesktop*>(m_pDesktop)) pDesktop->m_oFrameCallbacks.Add(pTimer->GetStepCallback());
  pTimer->OnAttached();
}

void zCUIWindow::DetachTimer(zCUIWindowTimer* pTimer) {
  zCUIWindow* pWindow = pTimer->m_pWindow;
  // Called while the timer still knows its window, so an override can use it.
  pTimer->OnDetached();
  if (auto* pDesktop = static_cast<zCUIDesktop*>(pWindow->m_pDesktop)) pDesktop->m_oFrameCallbacks.Remove(pTimer->GetStepCallback());
  for (zCUIWindowTimer** pp = &pWindow->m_pTimers; *pp; pp = &(*pp)->m_pNext) {
    if (*pp == pTimer) {
      *pp = pTimer->m_pNext;
      break;
    }
  }
  pTimer->m_pNext = nullptr;
  pTimer->m_pWindow = nullptr;
  // An owned timer is gone after this, so callers must not touch it again.
  if (pTimer->m_bOwned) delete pTimer;
}

void zCUIWindowTimer::Step(const zSTimePair* pTime) {
  if (!m_bBegun) {
    m_bBegun = 1;
    Begin(pTime);
  }
  if (!Update(pTime)) return;
  // Cleared before End so that a timer that is not owned begins afresh when attached again.
  m_bBegun = 0;
  End(pTime);
  // Must stay last: detaching may delete this timer.
  zCUIWindow::DetachTimer(this);
}

void zCUIWindow::UpdateContentSizeRecursive() {
  // A counter and not a flag, so that a nested run does not end the outer one's hold on resizing.
  // The caller has to start the layout afterwards, as SetFont does.
  ++g_iContentSizeNesting;
  struct Visit {
    static void Run(zCUIWindow* pWindow) {
      pWindow->UpdateContentSize();
      for (zCUIWindow* p = pWindow->m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling) Run(p);
    }
  };
  Visit::Run(this);
  --g_iContentSizeNesting;
}

bool zUIContentSizeUpdateRunning() { return g_iContentSizeNesting > 0; }

zUInt64 zUIChildListVersion() { return g_uChildListVersion; }

// Placing and sizing windows. Every change of the rectangle writes the fields first and then calls
// SetRect with the rectangle they held before; SetRect lays the window out only when its size
// changed, so a pure move costs nothing beyond the write.

#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIWindow.h"

#include <algorithm>

namespace {

// A window's preferred size depends on its own subtree only, and a layout pass writes a window's
// rectangle only after its parent has read that size; so the sizes the outermost measure found
// serve every level of the arranging below it, and a deep tree is measured once per pass instead of
// once per level. Code the pass does not control (a resize that lays out again, a rectangle event)
// may change any window: it runs with nothing kept, and the pass goes on in a new epoch after it.
// An epoch of 0 means no pass is running.
zUInt64 g_uLayoutEpoch = 0;
// Only ever counts up, so a number stored in a window by an earlier pass can't match a later one.
zUInt64 g_uLastLayoutEpoch = 0;

class zCLayoutPass {
 public:
  // Every pass, nested or not, starts with a number of its own and so with no kept sizes.
  zCLayoutPass() : m_uOuter(g_uLayoutEpoch) { g_uLayoutEpoch = ++g_uLastLayoutEpoch; }
  // An outer pass goes on under a new number instead of its old one, because the inner pass may
  // have changed sizes. With the outer at 7 and the inner at 8, the outer continues at 9 and
  // measures afresh. The outermost pass sets 0 again.
  ~zCLayoutPass() { g_uLayoutEpoch = m_uOuter ? ++g_uLastLayoutEpoch : 0; }
  zCLayoutPass(const zCLayoutPass&) = delete;
  zCLayoutPass& operator=(const zCLayoutPass&) = delete;

 private:
  zUInt64 m_uOuter;
};

// Around a call out of a pass.
class zCLayoutCallOut {
 public:
  // At epoch 0 GetPreferredSize neither reads nor stores a kept size, so the called code sees
  // sizes as they are.
  zCLayoutCallOut() : m_bInPass(g_uLayoutEpoch != 0) { g_uLayoutEpoch = 0; }
  ~zCLayoutCallOut() {
    if (m_bInPass) g_uLayoutEpoch = ++g_uLastLayoutEpoch;
  }
  zCLayoutCallOut(const zCLayoutCallOut&) = delete;
  zCLayoutCallOut& operator=(const zCLayoutCallOut&) = delete;

 private:
  bool m_bInPass;
};

}  // namespace

// Nonzero only while a pass runs. A value kept under one number holds only as long as this returns
// the same number.
zUInt64 zUILayoutPassEpoch() { return g_uLayoutEpoch; }

// A size change made on the way through SetWidth, SetHeight or SetSize has been laid out and
// announced already: the closing SetRect of the operation only reports what is left, the move.
void zCUIWindow::KeepNotifiedSize(zCIntRect& previous) const { previous.m_i2Size = m_oRect.m_i2Size; }

// ---------------------------------------------------------------------------------------------------
// Rectangle protocol

void zCUIWindow::SetRect(const zCIntRect& previous) {
  // A pure move also sends no event and leaves m_oPrevRect alone.
  if (previous.m_i2Size == m_oRect.m_i2Size) return;
  m_oPrevRect = previous;
  // A window held at both sides of an axis gets that size from its parent, so only its own inside
  // is laid out. Otherwise UpdateLayout also climbs to the ancestors, whose sizes may depend on
  // this one.
  const bool bBothX = (m_uAttach & (zUI_ATTACH_LEFT | zUI_ATTACH_RIGHT)) == (zUI_ATTACH_LEFT | zUI_ATTACH_RIGHT);
  const bool bBothY = (m_uAttach & (zUI_ATTACH_TOP | zUI_ATTACH_BOTTOM)) == (zUI_ATTACH_TOP | zUI_ATTACH_BOTTOM);
  if (bBothX || bBothY) Layout(true);
  else UpdateLayout();
  // Sent after the layout, so listeners find the children already placed.
  zSUIRectEvent event{this, previous};
  m_oOnRectChanged.Fire(&event);
}

// ---------------------------------------------------------------------------------------------------
// Sizing

void zCUIWindow::SetSize(zInt32 iWidth, zInt32 iHeight) {
  if (iWidth == GetWidth() && iHeight == GetHeight()) return;
  const zCIntRect previous = m_oRect;
  // Only an axis that really changes loses its automatic sizing: passing the present width with a
  // new height leaves the width automatic. Both axes are written before the one SetRect, so there
  // is one layout.
  if (iWidth != GetWidth()) m_bAutoWidth = 0, m_oRect.m_i2Size.m_iX = iWidth;
  if (iHeight != GetHeight()) m_bAutoHeight = 0, m_oRect.m_i2Size.m_iY = iHeight;
  SetRect(previous);
}

void zCUIWindow::SetWidth(zInt32 iWidth) {
  // Cleared before the comparison: asking for the width the window already has still fixes it,
  // unlike in SetSize.
  m_bAutoWidth = 0;
  if (iWidth == GetWidth()) return;
  const zCIntRect previous = m_oRect;
  m_oRect.m_i2Size.m_iX = iWidth;
  SetRect(previous);
}

void zCUIWindow::SetHeight(zInt32 iHeight) {
  m_bAutoHeight = 0;
  if (iHeight == GetHeight()) return;
  const zCIntRect previous = m_oRect;
  m_oRect.m_i2Size.m_iY = iHeight;
  SetRect(previous);
}

// Writes the size alone: no layout, no event, and the automatic sizing flags stay as they were.
void zCUIWindow::SetSizeRaw(zInt32 iWidth, zInt32 iHeight) { m_oRect.m_i2Size = zCInt2(iWidth, iHeight); }

void zCUIWindow::SetRelativeWidth(zFloat fFactor) {
  m_bAutoWidth = 0;
  if (!m_pParent) return;
  // The product is cut to a whole number: half of 101 is 50. It is computed once and doesn't
  // follow later changes of the parent.
  const zInt32 iWidth = zInt32(zFloat(m_pParent->GetClientWidth()) * fFactor);
  if (iWidth == GetWidth()) return;
  const zCIntRect previous = m_oRect;
  m_oRect.m_i2Size.m_iX = iWidth;
  SetRect(previous);
}

void zCUIWindow::SetRelativeHeight(zFloat fFactor) {
  m_bAutoHeight = 0;
  if (!m_pParent) return;
  const zInt32 iHeight = zInt32(zFloat(m_pParent->GetClientHeight()) * fFactor);
  if (iHeight == GetHeight()) return;
  const zCIntRect previous = m_oRect;
  m_oRect.m_i2Size.m_iY = iHeight;
  SetRect(previous);
}

void zCUIWindow::SetRelativeSize(zFloat fX, zFloat fY) {
  m_bAutoWidth = 0;
  m_bAutoHeight = 0;
  if (!m_pParent) return;
  const zCIntRect previous = m_oRect;
  m_oRect.m_i2Size = zCInt2(zInt32(zFloat(m_pParent->GetClientWidth()) * fX), zInt32(zFloat(m_pParent->GetClientHeight()) * fY));
  // No comparison is needed before this, as SetRect returns at once when the size came out the
  // same.
  SetRect(previous);
}

void zCUIWindow::SetContentMinSize(zInt32 iWidth, zInt32 iHeight) {
  m_iContentMinWidth = iWidth;
  m_iContentMinHeight = iHeight;
  // The new minimum resizes only automatic axes; a fixed one keeps its size.
  AutoSize();
}

zCInt2 zCUIWindow::GetMinimumSize() const {
  // The larger minimum counts, and the margins come on top: margins of 2 and 2 with minimums of 50
  // and 80 give 84.
  return zCInt2(m_iMarginLeft + m_iMarginRight + std::max(m_iMinWidth, m_iContentMinWidth),
                m_iMarginTop + m_iMarginBottom + std::max(m_iMinHeight, m_iContentMinHeight));
}

zCInt2 zCUIWindow::GetPreferredSize() const {
  const zUInt64 uEpoch = g_uLayoutEpoch;
  // A hit spares measuring the whole subtree again within the same pass.
  if (uEpoch && m_uPassEpoch == uEpoch) return m_i2PassPreferredSize;
  zCInt2 size = m_oRect.m_i2Size;
  // A fixed axis keeps its present size; the layout is asked only if at least one axis is
  // automatic. Content of 30 with margins of 2 and 2 gives 34, which a minimum of 50 then raises
  // to 50.
  if (m_bAutoWidth || m_bAutoHeight) {
    const zCInt2 content = m_pLayout->Measure(this);
    if (m_bAutoWidth) size.m_iX = content.m_iX + m_iMarginLeft + m_iMarginRight;
    if (m_bAutoHeight) size.m_iY = content.m_iY + m_iMarginTop + m_iMarginBottom;
  }
  size.m_iX = std::max(size.m_iX, std::max(m_iMinWidth, m_iContentMinWidth));
  size.m_iY = std::max(size.m_iY, std::max(m_iMinHeight, m_iContentMinHeight));
  // Kept only if the epoch is still the one read at the start. If measuring led to a new one, the
  // result may be out of date.
  if (uEpoch && uEpoch == g_uLayoutEpoch) m_uPassEpoch = uEpoch, m_i2PassPreferredSize = size;
  return size;
}

void zCUIWindow::AutoSize() {
  // During a content size update only the minimums are recorded, and the rectangle stays as it is.
  if (zUIContentSizeUpdateRunning()) return;
  const zCIntRect previous = m_oRect;
  const zCInt2 minimum = GetMinimumSize();
  if (m_bAutoWidth) m_oRect.m_i2Size.m_iX = minimum.m_iX;
  if (m_bAutoHeight) m_oRect.m_i2Size.m_iY = minimum.m_iY;
  SetRect(previous);
}

// ---------------------------------------------------------------------------------------------------
// Positioning

void zCUIWindow::SetPosition(zInt32 iX, zInt32 iY) { m_oRect.m_i2TopLeft = zCInt2(iX, iY); }

void zCUIWindow::SetRelativePosition(zFloat fX, zFloat fY) {
  if (!m_pParent) return;
  const zCIntRect previous = m_oRect;
  const zCUIWindow& parent = *m_pParent;
  // With a left margin of 10 and a client width of 200, a factor of 0.25 gives x 60.
  SetPosition(parent.m_iMarginLeft + zInt32(fX * zFloat(parent.GetClientWidth())),
              parent.m_iMarginTop + zInt32(fY * zFloat(parent.GetClientHeight())));
  SetRect(previous);
}

void zCUIWindow::FitToParent() {
  if (!m_pParent) return;
  zCIntRect previous = m_oRect;
  // The position is written before the size, so listeners to the resize already see the final
  // place.
  SetPosition(m_pParent->m_iMarginLeft, m_pParent->m_iMarginTop);
  SetSize(m_pParent->GetClientWidth(), m_pParent->GetClientHeight());
  // SetSize has laid out and announced the new size. Without this, SetRect would see the old size
  // and do both again.
  KeepNotifiedSize(previous);
  SetRect(previous);
}

void zCUIWindow::AlignLeft() {
  if (!m_pParent) return;
  const zCIntRect previous = m_oRect;
  // The anchor is a distance from the parent's margin, not from its outer edge.
  m_oRect.m_i2TopLeft.m_iX = m_pParent->m_iMarginLeft + m_iAnchorLeft;
  SetRect(previous);
}

void zCUIWindow::AlignTop() {
  if (!m_pParent) return;
  const zCIntRect previous = m_oRect;
  m_oRect.m_i2TopLeft.m_iY = m_pParent->m_iMarginTop + m_iAnchorTop;
  SetRect(previous);
}

void zCUIWindow::AlignRight() {
  if (!m_pParent) return;
  const zCIntRect previous = m_oRect;
  // Uses the window's present width, so it must be called again after a resize. A parent 400 wide
  // with margin 10, a window 100 wide and an anchor of 5 give x 285.
  m_oRect.m_i2TopLeft.m_iX = m_pParent->GetWidth() - GetWidth() - m_pParent->m_iMarginRight - m_iAnchorRight;
  SetRect(previous);
}

void zCUIWindow::AlignBottom() {
  if (!m_pParent) return;
  const zCIntRect previous = m_oRect;
  m_oRect.m_i2TopLeft.m_iY = m_pParent->GetHeight() - GetHeight() - m_pParent->m_iMarginBottom - m_iAnchorBottom;
  SetRect(previous);
}

void zCUIWindow::CenterHorizontally() {
  if (!m_pParent) return;
  const zCUIWindow& parent = *m_pParent;
  const zCIntRect previous = m_oRect;
  // Centres between the margins: a parent 300 wide with margins 20 left and 10 right puts a window
  // 100 wide at 85 + 20 = 105.
  m_oRect.m_i2TopLeft.m_iX =
      (parent.GetWidth() - GetWidth() - parent.m_iMarginRight - parent.m_iMarginLeft) / 2 + parent.m_iMarginLeft;
  SetRect(previous);
}

void zCUIWindow::CenterVertically() {
  if (!m_pParent) return;
  const zCUIWindow& parent = *m_pParent;
  const zCIntRect previous = m_oRect;
  m_oRect.m_i2TopLeft.m_iY =
      (parent.GetHeight() - GetHeight() - parent.m_iMarginBottom - parent.m_iMarginTop) / 2 + parent.m_iMarginTop;
  SetRect(previous);
}

// Unlike CenterHorizontally, the parent's margin is not added: callers of both rely on the difference.
void zCUIWindow::CenterInParent() {
  if (!m_pParent) return;
  // A client width of 270 and a width of 100 give 85. The size must be final before the call.
  SetPosition((m_pParent->GetClientWidth() - GetWidth()) / 2, (m_pParent->GetClientHeight() - GetHeight()) / 2);
}

void zCUIWindow::FitInParentKeepingAspect() {
  // A height of 0 has no aspect ratio and would divide by zero.
  if (!m_pParent || GetHeight() == 0) return;
  const zFloat fAspect = zFloat(GetWidth()) / zFloat(GetHeight());
  const zInt32 iCw = m_pParent->GetClientWidth();
  const zInt32 iCh = m_pParent->GetClientHeight();
  // The side that hits its limit first fills the parent: 200 by 100 in 300 by 300 becomes 300 by
  // 150, and 100 by 200 becomes 150 by 300. A parent with no client height takes the second branch
  // and doesn't divide.
  if (iCh != 0 && fAspect > zFloat(iCw) / zFloat(iCh)) SetSize(iCw, zInt32(zFloat(iCw) / fAspect));
  else SetSize(zInt32(fAspect * zFloat(iCh)), iCh);
  CenterInParent();
}

void zCUIWindow::ClampToParent(bool bShrink) {
  if (!m_pParent) return;
  const zInt32 iPw = m_pParent->GetWidth();
  const zInt32 iPh = m_pParent->GetHeight();
  const zCIntRect previous = m_oRect;
  zInt32 iX = GetX();
  zInt32 iY = GetY();
  // The far edges are corrected first and the near ones last, so a window too large for its parent
  // keeps its left and top edges in view.
  if (iX + m_iAnchorRight + GetWidth() > iPw) iX = iPw - m_iAnchorRight - GetWidth();
  if (iY + m_iAnchorBottom + GetHeight() > iPh) iY = iPh - m_iAnchorBottom - GetHeight();
  iX = std::max(iX, m_iAnchorLeft);
  iY = std::max(iY, m_iAnchorTop);
  SetPosition(iX, iY);
  SetRect(previous);
  if (bShrink) {
    // Cuts only what still sticks out after the move. In a parent 300 wide with anchors of 0, a
    // window 350 wide at 20 goes to 0 and shrinks to 300. An axis that is cut loses its automatic
    // sizing.
    if (iY + m_iAnchorBottom + GetHeight() > iPh) SetHeight(iPh - m_iAnchorBottom - iY);
    if (iX + m_iAnchorRight + GetWidth() > iPw) SetWidth(iPw - m_iAnchorRight - iX);
  }
}

void zCUIWindow::PlaceBeside(const zCIntRect& rect) {
  // Clamped first, so that the overlap is tested at the place the window would really take. The
  // rectangle must be in the parent's coordinates, like GetX.
  ClampToParent(true);
  const zInt32 iLeft = GetX();
  const zInt32 iRight = iLeft + GetWidth();
  const bool bLeftInside = iLeft >= rect.GetLeft() && iLeft < rect.GetRight();
  const bool bCovers = iRight >= rect.GetRight() && iLeft < rect.GetLeft();
  if (!bLeftInside && !bCovers) return;
  const zCIntRect previous = m_oRect;
  // Puts the right edge against the rectangle's left: with a rectangle from 100 to 200, a window
  // 80 wide at 150 goes to 20. The clamp that follows has the last word, so without enough room on
  // the left the window may still overlap.
  m_oRect.m_i2TopLeft.m_iX = rect.GetLeft() - GetWidth();
  SetRect(previous);
  ClampToParent(true);
}

void zCUIWindow::SetPositionSnapped(zInt32 iX, zInt32 iY) {
  // A grid of 1 or less means no snapping, which also keeps a 0 out of the remainder. With a grid
  // of 8, 21 becomes 16 and -5 becomes 0.
  if (m_iPositionGrid > 1) {
    // C++'s remainder keeps the sign of the dividend: negative positions snap toward zero.
    iX -= iX % m_iPositionGrid;
    iY -= iY % m_iPositionGrid;
  }
  SetPosition(iX, iY);
}

zCInt2 zCUIWindow::GetScreenPosition() const {
  zCInt2 at = m_oRect.m_i2TopLeft;
  // Each ancestor adds its position, near margin and scroll offset. The window's own scroll is
  // left out, since it shifts only its children. At 5 in a parent at 100 with margin 2 and scroll
  // -30, the result is 77.
  for (const zCUIWindow* p = m_pParent; p; p = p->m_pParent) {
    at.m_iX += p->GetX() + p->m_iMarginLeft + p->m_iScrollX;
    at.m_iY += p->GetY() + p->m_iMarginTop + p->m_iScrollY;
  }
  return at;
}

zCInt2 zCUIWindow::ToScreen(zInt32 iX, zInt32 iY) const {
  const zCInt2 at = GetScreenPosition();
  return zCInt2(at.m_iX + iX, at.m_iY + iY);
}

zCInt2 zCUIWindow::GetChildrenExtent() const {
  zCIntRect extent;
  // Hidden children count too. The result is the far right and bottom edge, not the size of the
  // area they cover.
  for (const zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling) zCIntRect::Union(extent, p->m_oRect, extent);
  return zCInt2(extent.GetRight(), extent.GetBottom());
}

// ---------------------------------------------------------------------------------------------------
// Attachment

void zCUIWindow::SetAttachFlags(zUInt32 uFlags) {
  m_uAttach = uFlags;
  // An axis held at both sides gets its size from the parent; left automatic, the next measuring
  // pass would overwrite it. Nothing is moved here.
  if ((uFlags & (zUI_ATTACH_LEFT | zUI_ATTACH_RIGHT)) == (zUI_ATTACH_LEFT | zUI_ATTACH_RIGHT)) m_bAutoWidth = 0;
  if ((uFlags & (zUI_ATTACH_TOP | zUI_ATTACH_BOTTOM)) == (zUI_ATTACH_TOP | zUI_ATTACH_BOTTOM)) m_bAutoHeight = 0;
}

void zCUIWindow::SetAttach(zUInt32 uFlags, bool bStore) {
  if (m_pParent) {
    const zCUIWindow& parent = *m_pParent;
    zCIntRect previous = m_oRect;
    // The low two bits steer the vertical axis, the next two the horizontal: 1 holds the near
    // edge, 2 the far edge, 3 both.
    switch (uFlags & 3) {
      case 3:
        // Sized first, then placed by falling through to the near edge. A parent 300 high with
        // margins of 10 and anchors of 5 gives height 270 at y 15.
        SetHeight(parent.GetHeight() - parent.m_iMarginBottom - parent.m_iMarginTop - m_iAnchorBottom - m_iAnchorTop);
        KeepNotifiedSize(previous);
        [[fallthrough]];
      case 1:
        m_oRect.m_i2TopLeft.m_iY = parent.m_iMarginTop + m_iAnchorTop;
        break;
      case 2:
        m_oRect.m_i2TopLeft.m_iY = parent.GetHeight() - GetHeight() - parent.m_iMarginBottom - m_iAnchorBottom;
        break;
      default:
        break;
    }
    switch ((uFlags >> 2) & 3) {
      case 3:
        SetWidth(parent.GetWidth() - parent.m_iMarginRight - parent.m_iMarginLeft - m_iAnchorRight - m_iAnchorLeft);
        KeepNotifiedSize(previous);
        [[fallthrough]];
      case 1:
        m_oRect.m_i2TopLeft.m_iX = parent.m_iMarginLeft + m_iAnchorLeft;
        break;
      case 2:
        m_oRect.m_i2TopLeft.m_iX = parent.GetWidth() - GetWidth() - parent.m_iMarginRight - m_iAnchorRight;
        break;
      default:
        break;
    }
    SetRect(previous);
  }
  // Stored last, so every SetRect above still decides by the old flags. With bStore false the
  // window is placed once and its flags stay unchanged.
  if (bStore) SetAttachFlags(uFlags);
}

// ---------------------------------------------------------------------------------------------------
// Layout passes

void zCUIWindow::Layout(bool bMeasure) {
  if (m_bLayoutSuspended) return;
  // With no automatic axis, or when no measuring is asked for, the size stands and no event is
  // sent.
  if (!bMeasure || (!m_bAutoWidth && !m_bAutoHeight)) {
    const zCLayoutPass pass;
    m_pLayout->Arrange(this);
    return;
  }
  const zCIntRect previous = m_oRect;
  {
    // Measuring and arranging share one pass, so Arrange can reuse the sizes that Measure found.
    // The block ends the pass before the listeners run.
    const zCLayoutPass pass;
    const zCInt2 content = m_pLayout->Measure(this);
    if (m_bAutoWidth) m_oRect.m_i2Size.m_iX = m_iMarginLeft + m_iMarginRight + content.m_iX;
    if (m_bAutoHeight) m_oRect.m_i2Size.m_iY = m_iMarginTop + m_iMarginBottom + content.m_iY;
    m_pLayout->Arrange(this);
  }
  zSUIRectEvent event{this, previous};
  // Needed even though the pass above is over, because this call may itself run inside an outer
  // pass. The event goes out whether or not the size changed, so listeners must compare with the
  // previous rectangle.
  const zCLayoutCallOut callOut;
  m_oOnRectChanged.Fire(&event);
}

void zCUIWindow::UpdateLayout() {
  if (m_bLayoutSuspended) return;
  // A suspended ancestor below the outermost window holds the pass back until it resumes.
  for (const zCUIWindow* p = m_pParent; p && p->m_pParent; p = p->m_pParent)
    if (p->m_bLayoutSuspended) return;
  Layout(true);
  m_oPrevRect = m_oRect;
  for (zCUIWindow* p = m_pParent; p; p = p->m_pParent) {
    p->Layout(true);
    // A parent sized by its content may have changed, so the climb goes on. A fixed one is still
    // arranged, but its size can't affect anything above it. With A in automatic B in fixed C in
    // D, a change of A lays out B and C but not D.
    if (p->m_bLayoutSuspended || (!p->m_bAutoWidth && !p->m_bAutoHeight)) break;
  }
}

void zCUIWindow::ResumeLayout() {
  if (!m_bLayoutSuspended) return;
  // Cleared first, or UpdateLayout would return at once. The flag is no counter: one call ends the
  // suspension however often it was set.
  m_bLayoutSuspended = 0;
  UpdateLayout();
}

void zCUIWindow::MoveAttachedChildren(zInt32 iDx, zInt32 iDy) {
  for (zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling) {
    if (!p->m_bVisible || !p->m_uAttach) continue;
    zInt32 iX = p->GetX(), iY = p->GetY(), iW = p->GetWidth(), iH = p->GetHeight();
    // Here iDx and iDy are how much this window grew. With iDx 20, a child at 10 and 50 wide moves
    // to 30 if held at the right only, widens to 70 if held at both sides, and stays put if held
    // at the left only.
    if (p->m_uAttach & zUI_ATTACH_RIGHT) {
      if (p->m_uAttach & zUI_ATTACH_LEFT) iW += iDx;
      else iX += iDx;
    }
    if (p->m_uAttach & zUI_ATTACH_BOTTOM) {
      if (p->m_uAttach & zUI_ATTACH_TOP) iH += iDy;
      else iY += iDy;
    }
    p->SetPosition(iX, iY);
    // SetSize can lay out and call listeners, so each child is resized outside any running pass.
    // Its position is already written by then.
    const zCLayoutCallOut callOut;
    p->SetSize(iW, iH);
  }
}

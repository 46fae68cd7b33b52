/*
 * Keeps a tree of text rows, draws it and turns clicks and arrow keys into selection and
 * expansion. Nodes own their children, while the selection holds plain pointers to nodes, so nodes
 * are removed through DestroyDescendants, which unselects them before deleting. HitTest and Draw
 * find rows with the same zSRowWalk, and HitTest also reads the column bounds that DrawRow stored
 * last. Row counts and node positions depend on expansion, so a change to it is followed by
 * UpdateContentSize.
 */
#include "engine/ui/zUITreeView.h"

#include "engine/input/zInputModule.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIUnit.h"

namespace {

bool zTreeKeyDown(zInt32 iKey) {
  const zCInputModule* pInput = zGetInputModule();
  // The key is used as an index unchecked. Without an input module every key counts as up.
  return pInput && pInput->m_aKeys[iKey].m_bDown;
}

const zCTexture* zTreeTexture(const zCResourceHandle& texture) {
  return texture.IsEmpty() ? nullptr : static_cast<const zCTexture*>(texture.Peek());
}

// 0 stands for no texture, which the drawing code takes as nothing to draw and no room to reserve.
zInt32 zTreeTextureWidth(const zCResourceHandle& texture) {
  const zCTexture* pTexture = zTreeTexture(texture);
  return pTexture ? zInt32(pTexture->GetWidth()) : 0;
}

zInt32 zTreeTextureHeight(const zCResourceHandle& texture) {
  const zCTexture* pTexture = zTreeTexture(texture);
  return pTexture ? zInt32(pTexture->GetHeight()) : 0;
}

zInt32 zTreeIndexOf(const zCTArray<zSUITreeNode*>& nodes, const zSUITreeNode* pNode) {
  for (zUInt32 i = 0; i < nodes.GetCount(); ++i)
    if (nodes[i] == pNode) return zInt32(i);
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Nodes

zSUITreeNode::~zSUITreeNode() {
  // Frees the whole subtree but knows nothing of the tree's selection, which is why the tree calls
  // DestroyDescendants first.
  for (zUInt32 i = 0; i < m_vpChildren.GetCount(); ++i) delete m_vpChildren[i];
  m_vpChildren.Clear();
}

// Climbs from the parent of pNode, so a node is not its own ancestor and null gives false.
bool zSUITreeNode::IsAncestorOf(const zSUITreeNode* pNode) const {
  for (const zSUITreeNode* p = pNode ? pNode->m_pParent : nullptr; p; p = p->m_pParent)
    if (p == this) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------------
// Rows: the one walk that measuring, hit testing and drawing share, so they never disagree on
// where a row is.

struct zCUITreeView::zSRowWalk {
  const zCUITreeView& m_oTree;
  zInt32 m_iRowHeight;
  // Runs on through the whole recursion, so each pass needs a new walk object.
  zInt32 m_iY = 0;

  // The visitor answers true to end the walk.
  template <class F>
  bool Walk(const zSUITreeNode* pNode, zInt32 iX, F& visit) {
    // With a filter set, expansion is ignored: all nodes are searched, and the matching ones form
    // a flat list without indent, since their parents may not be listed.
    const bool bFilter = !m_oTree.m_sFilter.IsEmpty();
    const bool bRow = (pNode != &m_oTree.m_oRoot || m_oTree.m_bShowRoot) &&
                      (!bFilter || pNode->m_sText.Contains(m_oTree.m_sFilter));
    if (bRow) {
      if (visit(pNode, iX, m_iY)) return true;
      m_iY += m_iRowHeight;
    }
    // A collapsed root hides all the rows below it, even when the root itself has no row.
    if (!bFilter && !pNode->m_bExpanded) return false;
    // Children are one indent in even under a hidden root, which leaves the strip to the left of a
    // row where DrawRow puts the expander.
    const zInt32 iChildX = bFilter ? iX : iX + m_oTree.m_iIndent;
    for (zUInt32 i = 0; i < pNode->m_vpChildren.GetCount(); ++i)
      if (Walk(pNode->m_vpChildren[i], iChildX, visit)) return true;
    return false;
  }
};

// ---------------------------------------------------------------------------------------------------
// The tree

zCUITreeView::zCUITreeView() {
  m_oRoot.m_sText = "Root"_zl;
  // The tree measures itself by its rows; the anchored layout only keeps its own size.
  m_pLayout = &zUIFixedLayout;
}

zCUITreeView::~zCUITreeView() {
  // The root is a member and is not deleted itself. Its descendants go now, while the selection
  // still exists for them to be removed from; the root's own destructor then finds no children.
  DestroyDescendants(&m_oRoot);
  m_vpSelection.Clear();
}

// A null parent means the root. The new node goes last among its siblings and belongs to the tree,
// so the caller must not delete it.
zSUITreeNode* zCUITreeView::AddNode(zSUITreeNode* pParent, const zCStringView& text, bool bExpanded) {
  if (!pParent) pParent = &m_oRoot;
  zSUITreeNode* pNode = new zSUITreeNode;
  pNode->m_sText = text;
  pNode->m_bExpanded = bExpanded ? 1 : 0;
  pNode->m_pParent = pParent;
  pParent->m_vpChildren.Append(pNode);
  // Under a collapsed parent the new node has no row, so the size cannot change.
  if (pParent->m_bExpanded) UpdateContentSize();
  return pNode;
}

void zCUITreeView::SetExpanded(zSUITreeNode* pNode, bool bExpanded) {
  const zUInt8 bFlag = bExpanded ? 1 : 0;
  if (pNode->m_bExpanded == bFlag) return;
  pNode->m_bExpanded = bFlag;
  UpdateContentSize();
}

void zCUITreeView::SetColumnIcon(zInt32 iColumn, zInt32 iState, const zCResourceHandle& texture) {
  if (iColumn < 0 || iColumn > 3 || iState < 0 || iState > 2) return;
  // Four columns for each of three states: column 2 in state 1 is stored at 2 + 4 * 1 = 6.
  m_ahColumnIcons[iColumn + 4 * iState] = texture;
}

void zCUITreeView::FireSelection() {
  zSUIActionEvent event{this, 1};
  Notify(&event);
}

// Null leaves nothing selected. A hidden root is refused and the selection stays, which
// MoveSelection relies on when Up or Left leads from a top-level node to the root.
void zCUITreeView::SelectNode(zSUITreeNode* pNode, bool bFire) {
  if (pNode == &m_oRoot && !m_bShowRoot) return;
  m_vpSelection.Clear();
  if (pNode) m_vpSelection.Append(pNode);
  if (bFire) FireSelection();
}

// Does not report the change; the caller fires the event.
void zCUITreeView::ToggleSelected(zSUITreeNode* pNode) {
  const zInt32 i = zTreeIndexOf(m_vpSelection, pNode);
  if (i >= 0) m_vpSelection.RemoveAt(zUInt(i));
  else m_vpSelection.Append(pNode);
}

void zCUITreeView::ClearSelection() {
  m_vpSelection.Clear();
  FireSelection();
}

bool zCUITreeView::IsSelected(const zSUITreeNode* pNode) const { return zTreeIndexOf(m_vpSelection, pNode) >= 0; }

void zCUITreeView::RemoveFromSelection(const zSUITreeNode* pNode) {
  const zInt32 i = zTreeIndexOf(m_vpSelection, pNode);
  if (i >= 0) m_vpSelection.RemoveAt(zUInt(i));
}

// Deletes everything below pNode but keeps pNode. The order matters: a child's own descendants go
// first, then the child leaves the selection, and only then is it deleted. No selection event is
// fired, even if selected nodes disappear.
void zCUITreeView::DestroyDescendants(zSUITreeNode* pNode) {
  for (zUInt32 i = 0; i < pNode->m_vpChildren.GetCount(); ++i) {
    zSUITreeNode* pChild = pNode->m_vpChildren[i];
    DestroyDescendants(pChild);
    RemoveFromSelection(pChild);
    delete pChild;
  }
  // The array still holds pointers to deleted nodes. Emptying it keeps a later walk, or the
  // destructor of pNode, from touching them again.
  pNode->m_vpChildren.Clear();
}

void zCUITreeView::ClearChildren(zSUITreeNode* pNode) {
  DestroyDescendants(pNode);
  UpdateContentSize();
}

// Opens the ancestors of each node but not the node itself, whose children stay as they were.
void zCUITreeView::RevealNodes(const zCTArray<zSUITreeNode*>& nodes) {
  for (zUInt32 i = 0; i < nodes.GetCount(); ++i) {
    for (zSUITreeNode* p = nodes[i]->m_pParent; p; p = p->m_pParent) {
      if (p->m_bExpanded) continue;
      p->m_bExpanded = 1;
      UpdateContentSize();
    }
  }
}

// Counts pNode itself, so the result is at least 1: an expanded node with two collapsed children
// gives 3. The filter plays no part.
zInt32 zCUITreeView::CountRows(const zSUITreeNode* pNode) const {
  if (!pNode->m_bExpanded) return 1;
  zInt32 iRows = 1;
  for (zUInt32 i = 0; i < pNode->m_vpChildren.GetCount(); ++i) iRows += CountRows(pNode->m_vpChildren[i]);
  return iRows;
}

zCInt2 zCUITreeView::GetNodePosition(const zSUITreeNode* pNode) const {
  const zInt32 iRow = GetRowHeight();
  // A hidden root is placed one row above the top, which puts its first child at y 0.
  if (!pNode->m_pParent) return m_bShowRoot ? zCInt2(0, 0) : zCInt2(0, -iRow);
  const zSUITreeNode* pParent = pNode->m_pParent;
  if (!pParent->m_bExpanded) return zCInt2(kNoPosition, kNoPosition);
  const zCInt2 parent = GetNodePosition(pParent);
  // A collapsed ancestor further up is passed down unchanged, so one closed level anywhere above
  // gives kNoPosition.
  if (parent.m_iX == kNoPosition) return parent;
  zInt32 iY = parent.m_iY + iRow;
  // Each earlier sibling takes its whole open subtree. With rows of 16, a shown root at 0 and a
  // first child with two collapsed children, the second child lies at 16 + 3 * 16 = 64.
  for (zUInt32 i = 0; i < pParent->m_vpChildren.GetCount() && pParent->m_vpChildren[i] != pNode; ++i)
    iY += CountRows(pParent->m_vpChildren[i]) * iRow;
  return zCInt2(parent.m_iX + m_iIndent, iY);
}

zInt32 zCUITreeView::GetRowHeight() const { return GetFontLineHeight(); }

void zCUITreeView::UpdateContentSize() {
  const zInt32 iRows = CountRows(&m_oRoot);
  if (iRows == 0) return;
  SetContentMinSize(kContentWidth, iRows * GetRowHeight());
}

void zCUITreeView::SetRect(const zCIntRect& previous) { zCUIWindow::SetRect(previous); }

// With a filter only the node's own text counts; without one, each ancestor must be expanded.
bool zCUITreeView::IsShown(const zSUITreeNode* pNode) const {
  if (!m_sFilter.IsEmpty()) return pNode->m_sText.Contains(m_sFilter) && (pNode != &m_oRoot || m_bShowRoot);
  for (const zSUITreeNode* p = pNode->m_pParent; p; p = p->m_pParent)
    if (!p->m_bExpanded) return false;
  return true;
}

zSUITreeNode* zCUITreeView::HitTest(zInt32 iX, zInt32 iY, zInt32* pPart) const {
  zSRowWalk walk{*this, GetRowHeight()};
  const zSUITreeNode* pHit = nullptr;
  zInt32 iRowX = 0;
  auto visit = [&](const zSUITreeNode* pNode, zInt32 iNodeX, zInt32 iNodeY) {
    // Rows come from the top down, so the first one ending below iY is the hit. With rows of 16, y
    // 20 passes the row that ends at 16 and takes the next. A y above the first row also gives
    // that row, and one below the last gives null.
    if (iNodeY + walk.m_iRowHeight <= iY) return false;
    pHit = pNode;
    iRowX = iNodeX;
    return true;
  };
  walk.Walk(&m_oRoot, 0, visit);
  if (pPart) {
    *pPart = zUI_TREE_PART_LABEL;
    // The bounds are running widths from the row's x. Left of it is part 0, and column c is part c
    // + 1: with 16 wide icons in the first two columns the bounds start 0, 16, 32, so 20 pixels in
    // is part 2, column 1.
    for (zInt32 i = 0; i < 6; ++i) {
      if (iX < iRowX + m_aiColumnBounds[i]) {
        *pPart = i;
        break;
      }
    }
  }
  return const_cast<zSUITreeNode*>(pHit);
}

void zCUITreeView::ExtendSelectionTo(zSUITreeNode* pNode) {
  // The selection must not be empty, as the last index is taken without a check.
  zSUITreeNode* pLast = m_vpSelection[m_vpSelection.GetCount() - 1];
  const zSUITreeNode* pParent = pLast->m_pParent;
  if (!pParent) return;
  bool bAfterLast = false;
  for (zUInt32 i = 0; i < pParent->m_vpChildren.GetCount(); ++i) {
    zSUITreeNode* pSibling = pParent->m_vpChildren[i];
    // The flag is set only after the last selected node has been passed. Among siblings A, B, C, D
    // with A selected last, going to C adds B and C; going to a sibling before the last one adds
    // nothing.
    if (bAfterLast && !IsSelected(pSibling)) m_vpSelection.Append(pSibling);
    if (pSibling == pNode) break;
    if (pSibling == pLast) bAfterLast = true;
  }
}

void zCUITreeView::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  // The tree's tool tip is the one of the row under the mouse. A changed text hides the tip shown
  // for the previous row, so the base routing shows the new one at once.
  const zSUITreeNode* pHovered = HitTest(iX, iY, nullptr);
  SetToolTipText(pHovered ? static_cast<const zCStringView&>(pHovered->m_sToolTip) : zEmptyViewA);
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  const bool bLeftUp = pMouse->m_aButtons[0].m_bReleased != 0;
  const bool bRightUp = pMouse->m_aButtons[1].m_bReleased != 0;
  // Clicks act on release, so presses and plain moves end here.
  if (!bLeftUp && !bRightUp) return;

  zInt32 iPart = 0;
  zSUITreeNode* pNode = HitTest(iX, iY, &iPart);
  // Empty space and disabled rows both clear the selection, and ClearSelection reports it.
  if (!pNode || pNode->m_bDisabled) {
    ClearSelection();
  } else if (iPart == zUI_TREE_PART_EXPANDER) {
    SetExpanded(pNode, !pNode->m_bExpanded);
  } else if (iPart == zUI_TREE_PART_LABEL) {
    // Shift with nothing selected has no starting point and falls through to the cases below.
    if (zTreeKeyDown(zKEY_SHIFT) && m_bMultipleSelection && m_vpSelection.GetCount() != 0) {
      ExtendSelectionTo(pNode);
      FireSelection();
    } else if (zTreeKeyDown(zKEY_CTRL) && m_bMultipleSelection) {
      ToggleSelected(pNode);
      FireSelection();
    } else if (!(bRightUp && IsSelected(pNode))) {
      // A right click on a selected row keeps a multiple selection for the context menu.
      SelectNode(pNode, false);
      // SelectNode is kept silent above so that listeners hear of the click once, after a title
      // row has also been opened or closed.
      if (pNode->m_bTitle) SetExpanded(pNode, !pNode->m_bExpanded);
      FireSelection();
    }
  } else if (m_oColumnClickHandler.IsSet()) {
    zSUITreeColumnEvent event;
    event.m_oEvent.m_pWindow = this;
    event.m_oEvent.m_iX = iX;
    event.m_oEvent.m_iY = iY;
    event.m_oEvent.m_oMouse = *pMouse;
    event.m_pNode = pNode;
    // Part 1 is column 0, because part 0 is the space before the row.
    event.m_iColumn = iPart - 1;
    m_oColumnClickHandler.Invoke(&event.m_oEvent);
  }

  // Runs after the selection was updated, so the handler sees the clicked row selected. It is also
  // called when no row was hit.
  if (bRightUp && m_oRightClickHandler.IsSet()) {
    zSUIEvent event;
    event.m_pWindow = this;
    event.m_iX = iX;
    event.m_iY = iY;
    event.m_oMouse = *pMouse;
    m_oRightClickHandler.Invoke(&event);
  }
}

// Needs at least one selected node and moves from the first.
void zCUITreeView::MoveSelection(zInt32 iKey) {
  zSUITreeNode* pNode = m_vpSelection[0];
  zSUITreeNode* pParent = pNode->m_pParent;
  zSUITreeNode* pTarget = nullptr;
  switch (iKey) {
    case zKEY_UP: {
      const zInt32 i = pParent ? zTreeIndexOf(pParent->m_vpChildren, pNode) : -1;
      // Goes to the nearest shown sibling above, without entering that sibling's open children,
      // and otherwise to the parent. For a node without a parent i is -1 and the loop does not
      // run.
      for (zInt32 k = i - 1; k >= 0 && !pTarget; --k)
        if (IsShown(pParent->m_vpChildren[zUInt(k)])) pTarget = pParent->m_vpChildren[zUInt(k)];
      if (!pTarget) pTarget = pParent;
      break;
    }
    case zKEY_DOWN:
      if (pNode->m_bExpanded && pNode->HasChildren()) {
        pTarget = pNode->m_vpChildren[0];
        break;
      }
      // Looks for the next shown sibling of the node, then of its parent, and so on upwards: from
      // the last child of A it reaches the B that follows A. After the last row there is no target
      // and the selection stays.
      for (zSUITreeNode* p = pNode; p && p->m_pParent && !pTarget; p = p->m_pParent) {
        const zCTArray<zSUITreeNode*>& siblings = p->m_pParent->m_vpChildren;
        for (zUInt32 k = zUInt32(zTreeIndexOf(siblings, p)) + 1; k < siblings.GetCount() && !pTarget; ++k)
          if (IsShown(siblings[k])) pTarget = siblings[k];
      }
      break;
    case zKEY_LEFT:
      // The first press closes an open node; the next one goes to its parent.
      if (pNode->m_bExpanded && pNode->HasChildren()) {
        SetExpanded(pNode, false);
        return;
      }
      pTarget = pParent;
      break;
    case zKEY_RIGHT:
      // The first press opens the node; the next one goes to its first child.
      if (!pNode->m_bExpanded) {
        SetExpanded(pNode, true);
        return;
      }
      if (pNode->HasChildren()) pTarget = pNode->m_vpChildren[0];
      break;
    default:
      return;
  }
  if (pTarget) SelectNode(pTarget, true);
}

void zCUITreeView::HandleKey(zSUIKeyEvent* pEvent) {
  // The base class goes first and may take the key. Only releases are handled here, so one press
  // moves one step.
  zCUIWindow::HandleKey(pEvent);
  if (pEvent->m_bHandled || !m_bVisible || !pEvent->m_bReleased || pEvent->m_iKey == 0) return;
  if (m_vpSelection.GetCount() == 0) return;
  const zInt32 iKey = pEvent->m_iKey;
  if (iKey != zKEY_UP && iKey != zKEY_DOWN && iKey != zKEY_LEFT && iKey != zKEY_RIGHT) return;
  // Marked before the move, so an arrow key is used up even when there is nowhere to go. With no
  // selection it was left to others above.
  pEvent->m_bHandled = 1;
  // Several selected nodes shrink to the first one, which is reported, and the move then starts
  // from there.
  if (m_vpSelection.GetCount() > 1) SelectNode(m_vpSelection[0], true);
  MoveSelection(iKey);
}

// ---------------------------------------------------------------------------------------------------
// Drawing

void zCUITreeView::DrawRow(zSUIRenderContext* pContext, const zSUITreeNode* pNode, zInt32 iX, zInt32 iY,
                           zInt32 iRowHeight) {
  // Painted from back to front: row fill, selection fill, expander, column icons, the node's icon,
  // text and the selection's outline. The column bounds for HitTest are stored on the way.
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCInt2 origin = pContext->m_i2ContentOrigin;
  const zFloat fAlpha = GetEffectiveOpacity();
  const zCInt2 at(origin.m_iX + iX, origin.m_iY + iY);
  // From the row's x to the client's right edge, never more than the cap nor less than nothing.
  zInt32 iFill = GetClientWidth() - iX;
  if (iFill > kMaxRowFill) iFill = kMaxRowFill;
  if (iFill < 0) iFill = 0;
  const zCInt2 fillSize(iFill, iRowHeight);
  const bool bSelected = IsSelected(pNode);

  // A title's colour wins over the node's own background, and alpha 0 there means none. The
  // selection fill is opaque and covers either.
  if (pNode->m_bTitle) zFill2dRect(draw, at, fillSize, zCColor(0.7f, 0.9f, 0.9f, 1.0f));
  else if (pNode->m_cBackground.m_fA != 0.0f) zFill2dRect(draw, at, fillSize, pNode->m_cBackground);
  if (bSelected) zFill2dRect(draw, at, fillSize, zCColor(0.7f, 0.7f, 1.0f, 1.0f));

  auto drawIcon = [&](const zCResourceHandle& texture, zInt32 iIconX) {
    const zInt32 w = zTreeTextureWidth(texture), h = zTreeTextureHeight(texture);
    if (w == 0) return;
    // Centred on the row: an icon 10 high in a row of 16 starts 3 down, and a taller one sticks
    // out evenly above and below.
    const zCVec2 corner(zFloat(origin.m_iX + iIconX), zFloat(at.m_iY + (iRowHeight - h) / 2));
    zDraw2dTextureAt(draw, zCColor(1.0f, 1.0f, 1.0f, fAlpha), corner, zCVec2(zFloat(w), zFloat(h)), texture);
  };

  // The expander sits one indent left of the row; the root starts at x 0 and has no such strip.
  if (pNode != &m_oRoot && pNode->HasChildren() && draw.m_pModule) {
    const zEUIPicture ePicture = pNode->m_bExpanded ? m_eExpandedIcon : m_eCollapsedIcon;
    if (zGetUIPicture(ePicture)) drawIcon(zGetUIPictureRef(ePicture).m_hResource, iX - m_iIndent);
  }

  zInt32 iRun = 0;
  m_aiColumnBounds[0] = 0;
  for (zInt32 c = 0; c < 4; ++c) {
    // The state 0 icon sets the column's width for every row, so columns line up and the stored
    // bounds fit whichever row was drawn last. A column without that icon takes no room and draws
    // nothing in any state.
    const zInt32 iWidth = zTreeTextureWidth(m_ahColumnIcons[c]);
    if (iWidth != 0) {
      const zUInt32 uState = pNode->m_auIconStates[c];
      // States from 3 up leave the place empty but still use the column's width.
      if (uState < 3) drawIcon(m_ahColumnIcons[c + 4 * zInt32(uState)], iX + iRun);
      iRun += iWidth;
    }
    m_aiColumnBounds[c + 1] = iRun;
  }
  m_aiColumnBounds[5] = iRun;

  // A copy, so scaling by the opacity does not alter the node's or the tree's colour.
  zCColor text = pNode->m_cTextColor == zSUIListItem::UnsetColor() ? m_cTextColor : pNode->m_cTextColor;
  text.m_fA *= fAlpha;
  if (m_bShowIcons && !pNode->m_hIcon.IsEmpty()) {
    drawIcon(pNode->m_hIcon, iX + iRun);
    iRun += zTreeTextureWidth(pNode->m_hIcon);
  }
  zI2dRenderModule* pModule = pContext->GetModule();
  const zCFont* pFont = PeekFont();
  if (pModule && pFont) {
    const zCVec2 textAt = draw.ToScreen(zCVec2(zFloat(at.m_iX + iRun), zFloat(at.m_iY)));
    pModule->DrawText(pFont, pNode->m_sText, textAt, text, draw.m_fScale);
  }
  if (bSelected) zDraw2dRect(draw, at, fillSize, 1.0f, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

void zCUITreeView::Draw(zSUIRenderContext* pContext) {
  if (m_bDrawBackground) DrawFrame(pContext, 0, 0.0f);
  const zInt32 iRowHeight = GetRowHeight();
  if (iRowHeight <= 0) return;
  const zInt32 iRight = GetClientWidth();
  const zInt32 iBottom = GetClientHeight();
  zSRowWalk walk{*this, iRowHeight};
  auto visit = [&](const zSUITreeNode* pNode, zInt32 iX, zInt32 iY) {
    // Later rows only lie lower.
    if (iY > iBottom) return true;
    // A row too far right is only skipped, since a later row may lie further left; a row below the
    // bottom ends the walk.
    if (iX <= iRight) DrawRow(pContext, pNode, iX, iY, iRowHeight);
    return false;
  };
  walk.Walk(&m_oRoot, 0, visit);
}

#pragma once
// A tree of text rows, as the editor's object, resource and timer trees show them: nodes expand and
// collapse, carry an icon, four clickable state-icon columns, colours and a tool tip, and are
// selected singly or many at a time (Ctrl toggles, Shift extends among siblings) or with the arrow
// keys. The owner hears of selection changes through the action listener, of icon clicks and right
// clicks through the two handlers; context menus are the owner's business.

#include "common/core/zArray.h"
#include "common/core/zHeap.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "common/reflection/zValueHolder.h"
#include "engine/ui/zUIMenu.h"
#include "engine/ui/zUIUnit.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"

// A row of the tree: a list item (its colours, flags, icon, words and texts) that holds its children.
struct zSUITreeNode : zSUIListItem {
  Z_HEAP_OPERATORS

  zSUITreeNode() = default;
  zSUITreeNode(const zSUITreeNode&) = delete;
  zSUITreeNode& operator=(const zSUITreeNode&) = delete;
  // The children go with their parent; the tree takes them out of its selection first.
  ~zSUITreeNode();

  zUInt8 m_bExpanded = 1;
  // Kept for the windows that host the tree.
  zUInt8 m_bHostFlag0 = 1;
  zUInt8 m_bHostFlag1 = 1;
  zUInt8 m_bHostFlag2 = 0;
  zSUITreeNode* m_pParent = nullptr;
  zCTArray<zSUITreeNode*> m_vpChildren;  // owned
  zUInt32 m_auIconStates[4] = {};
  zCValueHolder m_oValue;

  bool HasChildren() const { return m_vpChildren.GetCount() != 0; }
  bool IsAncestorOf(const zSUITreeNode* pNode) const;
};

// Where a mouse position falls on a row: the expander, one of the four icon columns, or the label.
enum zEUITreePart : zInt32 {
  zUI_TREE_PART_EXPANDER = 0,
  zUI_TREE_PART_LABEL = 5,
};

// What the column-click handler receives: the tree as source, then the node and the column.
struct zSUITreeColumnEvent {
  zSUIEvent m_oEvent;
  zSUITreeNode* m_pNode = nullptr;
  zInt32 m_iColumn = 0;
};

class zCUITreeView : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUITreeView, zCUIWindow, 0x143e180, concrete)

 public:
  static constexpr zInt32 kIndent = 15;
  static constexpr zInt32 kContentWidth = 300;
  static constexpr zInt32 kMaxRowFill = 250;
  static constexpr zInt32 kNoPosition = 2147483647;

  zCUITreeView();
  ~zCUITreeView() override;

  void HandleKey(zSUIKeyEvent* pEvent) override;
  void UpdateContentSize() override;
  // The hovered row's tool tip becomes the tree's; clicks act on release.
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void SetRect(const zCIntRect& previous) override;
  void Draw(zSUIRenderContext* pContext) override;

  zSUITreeNode* GetRoot() { return &m_oRoot; }
  const zCTArray<zSUITreeNode*>& GetSelection() const { return m_vpSelection; }
  void HideRoot(bool bHide) { m_bShowRoot = bHide ? 0 : 1; }
  bool IsRootShown() const { return m_bShowRoot != 0; }
  void DisableMultipleSelection() { m_bMultipleSelection = 0; }

  // A new node with the text, appended to the parent's children (the root for null).
  zSUITreeNode* AddNode(zSUITreeNode* pParent, const zCStringView& text, bool bExpanded = true);
  void SetExpanded(zSUITreeNode* pNode, bool bExpanded);
  // Column 0-3, state 0-2; the tree holds the texture.
  void SetColumnIcon(zInt32 iColumn, zInt32 iState, const zCResourceHandle& texture);

  // Replaces the selection by the node (empty for null); the hidden root is refused.
  void SelectNode(zSUITreeNode* pNode, bool bFire);
  void ToggleSelected(zSUITreeNode* pNode);
  void ClearSelection();
  bool IsSelected(const zSUITreeNode* pNode) const;

  zInt32 CountRows(const zSUITreeNode* pNode) const;
  // Relative to the tree; (kNoPosition, kNoPosition) under a collapsed ancestor.
  zCInt2 GetNodePosition(const zSUITreeNode* pNode) const;
  // Destroys the node's descendants, taking each out of the selection.
  void ClearChildren(zSUITreeNode* pNode);
  // Expands every collapsed ancestor of each node; the nodes keep their own flags.
  void RevealNodes(const zCTArray<zSUITreeNode*>& nodes);

  // The node and part under a client position (null when no row is hit).
  zSUITreeNode* HitTest(zInt32 iX, zInt32 iY, zInt32* pPart) const;
  zInt32 GetRowHeight() const;

  zUInt8 m_bFlag = 0;
  zSUIHandler m_oColumnClickHandler;  // receives a zSUITreeColumnEvent
  zSUIHandler m_oRightClickHandler;
  zCString m_sFilter;
  // Shared pictures of "ui", bound when first drawn.
  zEUIPicture m_eCollapsedIcon = zEUIPicture::OpenCloseOpen;
  zEUIPicture m_eExpandedIcon = zEUIPicture::OpenCloseClose;
  zSUITreeNode m_oRoot;
  zCTArray<zSUITreeNode*> m_vpSelection;  // in selection order; never owning
  zInt32 m_iIndent = kIndent;
  zUInt8 m_bDrawBackground = 1;
  zUInt8 m_bShowRoot = 0;
  zUInt8 m_bShowIcons = 1;
  zUInt8 m_bMultipleSelection = 1;
  zCResourceHandle m_ahColumnIcons[12];  // column c in state s at c + 4 s
  zInt32 m_aiColumnBounds[6] = {-1, -1, -1, -1, -1, -1};

 private:
  struct zSRowWalk;
  void FireSelection();
  void RemoveFromSelection(const zSUITreeNode* pNode);
  void DestroyDescendants(zSUITreeNode* pNode);
  bool IsShown(const zSUITreeNode* pNode) const;
  void ExtendSelectionTo(zSUITreeNode* pNode);
  void MoveSelection(zInt32 iKey);
  void DrawRow(zSUIRenderContext* pContext, const zSUITreeNode* pNode, zInt32 iX, zInt32 iY, zInt32 iRowHeight);
};

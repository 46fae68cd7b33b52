// The tree view without a display: rows measured, hit and walked by keys and clicks, the selection
// rules of Shift, Ctrl and right clicks, the events the owner hears, the rows handed to the 2D
// module, and, through the manager's routing, the rows' tool tips and an owner's context menu.

#include "engine/input/zInputModule.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIMenu.h"
#include "engine/ui/zUITreeView.h"
#include "zUITestFont.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts what the owner hears.
struct zSUITreeLog {
  int m_iSelections = 0;
  int m_iRightClicks = 0;
  std::vector<std::pair<zSUITreeNode*, zInt32>> m_aColumns;
  // The selection as it was when the right-click handler ran.
  size_t m_uSelectedAtRightClick = 0;
  zCUITreeView* m_pTree = nullptr;

  void OnAction(zSUIActionEvent* pEvent) { m_iSelections += pEvent->m_bFlag; }
  void OnColumn(zSUIEvent* pEvent) {
    const zSUITreeColumnEvent* p = reinterpret_cast<const zSUITreeColumnEvent*>(pEvent);
    m_aColumns.push_back({p->m_pNode, p->m_iColumn});
  }
  void OnRightClick(zSUIEvent* pEvent) {
    ++m_iRightClicks;
    m_uSelectedAtRightClick = static_cast<zCUITreeView*>(pEvent->m_pWindow)->GetSelection().GetCount();
  }
};

// Holds a modifier key down for one scope and lets it go again.
struct zSUITreeHeldKey {
  zInt32 m_iKey;
  explicit zSUITreeHeldKey(zInt32 iKey) : m_iKey(iKey) { zGetInputModule()->m_aKeys[iKey].m_bDown = 1; }
  ~zSUITreeHeldKey() { zGetInputModule()->m_aKeys[m_iKey].m_bDown = 0; }
};

// The root hidden, A (A1, A2) and B; rows 10 pixels high: A at y 0, A1 10, A2 20, B 30; the first
// level at x 15, the second at x 30.
struct zSUITreeFixture {
  zSUITestFont m_oFont;
  std::unique_ptr<zCUITreeView> m_pTree{new zCUITreeView};
  zSUITreeLog m_oLog;
  zSUITreeNode *A, *A1, *A2, *B;

  zSUITreeFixture() {
    zCUITreeView& t = *m_pTree;
    m_oFont.BindTo(t.m_rFont);
    t.m_iMarginLeft = t.m_iMarginRight = t.m_iMarginTop = t.m_iMarginBottom = 0;
    t.SetSizeRaw(200, 200);
    A = t.AddNode(nullptr, "A"_zl);
    A1 = t.AddNode(A, "A1"_zl);
    A2 = t.AddNode(A, "A2"_zl);
    B = t.AddNode(nullptr, "B"_zl);
    m_oLog.m_pTree = &t;
    t.m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSUITreeLog::OnAction>(&m_oLog));
    t.m_oColumnClickHandler.Bind(&m_oLog, &zSUITreeLog::OnColumn);
    t.m_oRightClickHandler.Bind(&m_oLog, &zSUITreeLog::OnRightClick);
  }
  ~zSUITreeFixture() {
    m_pTree.reset();
  }

  void Key(zInt32 iKey) {
    zSUIKeyEvent event;
    event.m_pWindow = m_pTree.get();
    event.m_iKey = iKey;
    event.m_bReleased = 1;
    m_pTree->HandleKey(&event);
    EXPECT_EQ(event.m_bHandled, 1);
  }
  // A release of the left (or right) button at the row of the node, on its label.
  void Click(zSUITreeNode* pNode, bool bRight = false, zInt32 iX = 100) {
    zSUIMouseState mouse{};
    mouse.m_aButtons[bRight ? 1 : 0].m_bReleased = 1;
    const zCInt2 at = m_pTree->GetNodePosition(pNode);
    m_pTree->RouteMouse(iX, at.m_iY + 5, &mouse);
  }
  std::vector<zSUITreeNode*> Selection() const {
    const zCTArray<zSUITreeNode*>& s = m_pTree->GetSelection();
    return std::vector<zSUITreeNode*>(s.GetItems(), s.GetItems() + s.GetCount());
  }
};

TEST(zCUITreeView, ArrowKeysWalkTheShownRows) {
  struct Case {
    const char* what;
    int start;  // 0 A, 1 A1, 2 A2, 3 B
    zInt32 key;
    int expected;
    bool collapseA;
  };
  const Case cases[] = {
      {"up on a first child selects its parent", 1, zKEY_UP, 0, false},
      {"up on a later sibling selects the one before", 3, zKEY_UP, 0, false},
      {"down on an expanded node selects its first child", 0, zKEY_DOWN, 1, false},
      {"down on the last child climbs to the parent's next sibling", 2, zKEY_DOWN, 3, false},
      {"down on a collapsed node skips its children", 0, zKEY_DOWN, 3, true},
      {"down on the last visible row does nothing", 3, zKEY_DOWN, 3, false},
      {"left on a child selects its parent", 1, zKEY_LEFT, 0, false},
      {"right on an expanded node selects its first child", 0, zKEY_RIGHT, 1, false},
      {"up on the first row refuses the hidden root", 0, zKEY_UP, 0, false},
      {"left on a first-level leaf refuses the hidden root", 3, zKEY_LEFT, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zSUITreeFixture f;
    zSUITreeNode* nodes[] = {f.A, f.A1, f.A2, f.B};
    if (c.collapseA) f.m_pTree->SetExpanded(f.A, false);
    f.m_pTree->SelectNode(nodes[c.start], false);
    f.Key(c.key);
    EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{nodes[c.expected]});
    EXPECT_EQ(f.m_oLog.m_iSelections, c.start == c.expected ? 0 : 1);
  }
}

TEST(zCUITreeView, LeftCollapsesAndRightExpandsThenDescends) {
  zSUITreeFixture f;
  zCUITreeView& t = *f.m_pTree;
  EXPECT_EQ(t.m_iContentMinHeight, 50);  // the hidden root counts as a row
  t.SelectNode(f.A, false);
  f.Key(zKEY_LEFT);
  EXPECT_FALSE(f.A->m_bExpanded);
  EXPECT_EQ(t.m_iContentMinHeight, 30);
  EXPECT_EQ(t.GetNodePosition(f.B), zCInt2(15, 10));
  EXPECT_EQ(t.GetNodePosition(f.A1), zCInt2(zCUITreeView::kNoPosition, zCUITreeView::kNoPosition));
  EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{f.A});

  f.Key(zKEY_RIGHT);
  EXPECT_TRUE(f.A->m_bExpanded);
  EXPECT_EQ(t.m_iContentMinHeight, 50);
  EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{f.A});
  f.Key(zKEY_RIGHT);
  EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{f.A1});
  EXPECT_EQ(f.m_oLog.m_iSelections, 1);
}

TEST(zCUITreeView, AKeyReducesAMultipleSelectionToItsFirstNodeBeforeMoving) {
  zSUITreeFixture f;
  f.m_pTree->SelectNode(f.A2, false);
  f.m_pTree->ToggleSelected(f.A);
  f.Key(zKEY_DOWN);
  EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{f.B});
  EXPECT_EQ(f.m_oLog.m_iSelections, 2);
}

TEST(zCUITreeView, KeysAreLeftAloneWithoutASelectionOrOnceHandled) {
  zSUITreeFixture f;
  zSUIKeyEvent event;
  event.m_iKey = zKEY_DOWN;
  event.m_bReleased = 1;
  f.m_pTree->HandleKey(&event);
  EXPECT_EQ(event.m_bHandled, 0);

  f.m_pTree->SelectNode(f.A, false);
  event.m_bReleased = 0;
  f.m_pTree->HandleKey(&event);
  event.m_bReleased = 1;
  event.m_bHandled = 1;
  f.m_pTree->HandleKey(&event);
  EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{f.A});
}

TEST(zCUITreeView, ShiftExtendsOnlyForwardAmongTheLastSelectedNodesSiblings) {
  struct Case {
    const char* what;
    int last;     // index into A's children A1, A2, A3, A4
    int clicked;  // -1: B, of another parent
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"an earlier sibling adds nothing", 2, 0, {2}},
      {"a later sibling adds every sibling up to it", 0, 2, {0, 1, 2}},
      {"a node of another parent adds every later sibling", 1, -1, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zSUITreeFixture f;
    zSUITreeNode* kids[] = {f.A1, f.A2, f.m_pTree->AddNode(f.A, "A3"_zl), f.m_pTree->AddNode(f.A, "A4"_zl)};
    f.m_pTree->SelectNode(kids[c.last], false);
    {
      zSUITreeHeldKey shift(zKEY_SHIFT);
      f.Click(c.clicked < 0 ? f.B : kids[c.clicked]);
    }
    std::vector<zSUITreeNode*> expected;
    for (int i : c.expected) expected.push_back(kids[i]);
    EXPECT_EQ(f.Selection(), expected);
    EXPECT_EQ(f.m_oLog.m_iSelections, 1);
  }
}

TEST(zCUITreeView, CtrlTogglesAndAPlainClickSelectsOneNode) {
  zSUITreeFixture f;
  f.Click(f.A1);
  {
    zSUITreeHeldKey ctrl(zKEY_CTRL);
    f.Click(f.B);
    EXPECT_EQ(f.Selection(), (std::vector<zSUITreeNode*>{f.A1, f.B}));
    f.Click(f.A1);
    EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{f.B});
  }
  f.Click(f.A2);
  EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{f.A2});
  EXPECT_EQ(f.m_oLog.m_iSelections, 4);

  // Below the last row nothing is hit: the selection empties and the event fires.
  zSUIMouseState mouse{};
  mouse.m_aButtons[0].m_bReleased = 1;
  f.m_pTree->RouteMouse(100, 45, &mouse);
  EXPECT_TRUE(f.Selection().empty());
  EXPECT_EQ(f.m_oLog.m_iSelections, 5);
}

TEST(zCUITreeView, ARightClickOnASelectedNodeKeepsTheSelectionForTheListener) {
  zSUITreeFixture f;
  f.m_pTree->SelectNode(f.A1, false);
  f.m_pTree->ToggleSelected(f.B);
  f.Click(f.B, true);
  EXPECT_EQ(f.Selection(), (std::vector<zSUITreeNode*>{f.A1, f.B}));
  EXPECT_EQ(f.m_oLog.m_iSelections, 0);
  EXPECT_EQ(f.m_oLog.m_iRightClicks, 1);
  EXPECT_EQ(f.m_oLog.m_uSelectedAtRightClick, 2u);

  // On a node outside the selection the right click selects it first.
  f.Click(f.A2, true);
  EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{f.A2});
  EXPECT_EQ(f.m_oLog.m_uSelectedAtRightClick, 1u);
}

TEST(zCUITreeView, ClicksLeftOfTheLabelHitTheExpanderOrTheIconColumns) {
  zSUITreeFixture f;
  zCUITreeView& t = *f.m_pTree;
  // Two 8-pixel columns in the last drawing: columns 0 and 1 end at 8 and 16 from the row's x.
  const zInt32 bounds[6] = {0, 8, 16, 16, 16, 16};
  for (int i = 0; i < 6; ++i) t.m_aiColumnBounds[i] = bounds[i];

  f.Click(f.A2, false, 30 + 3);
  f.Click(f.B, false, 15 + 12);
  ASSERT_EQ(f.m_oLog.m_aColumns.size(), 2u);
  EXPECT_EQ(f.m_oLog.m_aColumns[0], std::make_pair(f.A2, 0));
  EXPECT_EQ(f.m_oLog.m_aColumns[1], std::make_pair(f.B, 1));
  EXPECT_TRUE(f.Selection().empty());

  // Left of A's row is its expander: it collapses, the selection stays.
  t.SelectNode(f.B, false);
  f.Click(f.A, false, 5);
  EXPECT_FALSE(f.A->m_bExpanded);
  EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{f.B});
  EXPECT_EQ(f.m_oLog.m_iSelections, 0);
}

TEST(zCUITreeView, RevealExpandsOnlyTheAncestorsAndClearChildrenEmptiesTheSelection) {
  zSUITreeFixture f;
  zCUITreeView& t = *f.m_pTree;
  zSUITreeNode* deep = t.AddNode(f.A1, "deep"_zl, false);
  t.SetExpanded(f.A1, false);
  t.SetExpanded(f.A, false);
  zCTArray<zSUITreeNode*> nodes;
  nodes.Append(deep);
  t.RevealNodes(nodes);
  EXPECT_TRUE(f.A->m_bExpanded);
  EXPECT_TRUE(f.A1->m_bExpanded);
  EXPECT_FALSE(deep->m_bExpanded);
  EXPECT_EQ(t.m_iContentMinHeight, 60);

  t.SelectNode(deep, false);
  t.ToggleSelected(f.A2);
  t.ToggleSelected(f.B);
  t.ClearChildren(f.A);
  EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{f.B});
  EXPECT_EQ(f.A->m_vpChildren.GetCount(), 0u);
  EXPECT_EQ(t.m_iContentMinHeight, 30);
}

// The texts a tree without its background handed the module, with their positions and colours, and
// its fills; texts and fills are kept whole.
struct zSTreeDrawing {
  struct zSFill {
    zCVec2 m_v2At, m_v2Size;
    zCColor m_cColour;
    bool operator==(const zSFill&) const = default;
  };
  explicit zSTreeDrawing(zCUITreeView& tree) {
    zCNull2dRenderModule module;
    module.KeepWhole({zRENDER_CALL_DRAW_TEXT, zRENDER_CALL_FILL_RECT});
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &module;
    tree.m_bDrawBackground = 0;
    tree.Draw(&context);
    for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_TEXT)) {
      m_aTexts.push_back({c->m_sText.GetText(), c->m_av2Points[0]});
      m_aTextColours.push_back(c->m_acColours[0]);
    }
    for (const zSRenderCall* c : module.Calls(zRENDER_CALL_FILL_RECT))
      m_aFills.push_back({c->m_av2Points[0], c->m_av2Points[1], c->m_acColours[0]});
  }
  std::vector<std::pair<std::string, zCVec2>> m_aTexts;
  std::vector<zCColor> m_aTextColours;
  std::vector<zSFill> m_aFills;
};

std::vector<std::pair<std::string, zCVec2>> zUITreeDraw(zCUITreeView& tree) { return zSTreeDrawing(tree).m_aTexts; }

TEST(zCUITreeView, TheLastDrawingsColumnWidthsDecideWhichIconColumnAClickHits) {
  zSUITreeFixture f;
  zCUITreeView& t = *f.m_pTree;
  // Columns 0 and 2 are 8 and 12 pixels wide; columns 1 and 3 have no texture and take no room.
  zCResourceHandle narrow, wide;
  zCreateTexture(narrow, zCUInt2(8, 8), 0);
  zCreateTexture(wide, zCUInt2(12, 8), 0);
  t.SetColumnIcon(0, 0, narrow);
  t.SetColumnIcon(2, 0, wide);
  const std::vector<std::pair<std::string, zCVec2>> texts = zUITreeDraw(t);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], std::make_pair(std::string("A"), zCVec2(15 + 20, 0))) << "the label follows the columns";
  const zInt32 expected[6] = {0, 8, 8, 20, 20, 20};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t.m_aiColumnBounds[i], expected[i]) << i;

  f.Click(f.A1, false, 30 + 4);
  f.Click(f.A1, false, 30 + 8);
  f.Click(f.A1, false, 30 + 20);
  EXPECT_EQ(f.m_oLog.m_aColumns, (std::vector<std::pair<zSUITreeNode*, zInt32>>{{f.A1, 0}, {f.A1, 2}}));
  EXPECT_EQ(f.Selection(), std::vector<zSUITreeNode*>{f.A1}) << "at the label's start the click selects";
  f.m_pTree.reset();
  narrow.Release();
  wide.Release();
}

TEST(zCUITreeView, ARowTakesItsListItemColoursOrTheTreesAtTheTreesAlpha) {
  zSUITreeFixture f;
  zCUITreeView& t = *f.m_pTree;
  t.SetSize(200, 200);
  t.m_fOpacity = 0.5f;
  t.m_cTextColor = zCColor(0.1f, 0.2f, 0.3f, 1.0f);
  f.A->m_cBackground = zCColor(0.0f, 1.0f, 0.0f, 0.5f);
  f.A1->m_cTextColor = zCColor(1.0f, 0.0f, 0.0f, 0.8f);
  f.A2->m_cBackground = zCColor(0.0f, 1.0f, 0.0f, 0.0f);  // transparent: not filled
  f.B->m_bTitle = 1;
  t.SelectNode(f.A1, false);

  const zSTreeDrawing drawn(t);
  const zCColor own(0.1f, 0.2f, 0.3f, 0.5f);
  EXPECT_EQ(drawn.m_aTextColours, (std::vector<zCColor>{own, zCColor(1.0f, 0.0f, 0.0f, 0.4f), own, own}));
  using Fill = zSTreeDrawing::zSFill;
  // Each fill runs from the row's x to the client's right edge (200).
  EXPECT_EQ(drawn.m_aFills, (std::vector<Fill>{{{15, 0}, {185, 10}, zCColor(0.0f, 1.0f, 0.0f, 0.5f)},
                                                {{30, 10}, {170, 10}, zCColor(0.7f, 0.7f, 1.0f, 1.0f)},
                                                {{15, 30}, {185, 10}, zCColor(0.7f, 0.9f, 0.9f, 1.0f)}}));
}

TEST(zCUITreeView, RowsAreDrawnInRowOrderAndAFilterFlattensTheTree) {
  zSUITreeFixture f;
  zCUITreeView& t = *f.m_pTree;
  t.AddNode(f.B, "xA1y"_zl);
  t.SetExpanded(f.B, false);

  using Rows = std::vector<std::pair<std::string, zCVec2>>;
  EXPECT_EQ(zUITreeDraw(t), (Rows{{"A", {15, 0}}, {"A1", {30, 10}}, {"A2", {30, 20}}, {"B", {15, 30}}}));
  // No columns drawn: the label starts at the row's x.
  EXPECT_EQ(t.m_aiColumnBounds[5], 0);

  // The grandchild under the collapsed B matches and stands at its ancestors' x.
  t.m_sFilter = "A1"_zl;
  t.UpdateContentSize();
  EXPECT_EQ(zUITreeDraw(t), (Rows{{"A1", {0, 0}}, {"xA1y", {0, 10}}}));
}

TEST(zCUITreeView, AHiddenRootWithoutChildrenMeasuresOneRowAndDrawsNone) {
  zSUITestFont font;
  zCUITreeView tree;
  font.BindTo(tree.m_rFont);
  tree.UpdateContentSize();
  EXPECT_EQ(tree.m_iContentMinWidth, zCUITreeView::kContentWidth);
  EXPECT_EQ(tree.m_iContentMinHeight, 10);
  EXPECT_TRUE(zUITreeDraw(tree).empty());
  EXPECT_EQ(tree.GetNodePosition(tree.GetRoot()), zCInt2(0, -10));

  zSUIKeyEvent event;
  event.m_iKey = zKEY_DOWN;
  event.m_bReleased = 1;
  tree.HandleKey(&event);
  EXPECT_EQ(event.m_bHandled, 0);
  tree.SelectNode(tree.GetRoot(), true);
  EXPECT_EQ(tree.GetSelection().GetCount(), 0u);
}

// The fixture's tree (A (A1, A2), B, rows 10 high) on a desktop at (50, 40), 200 x 100, routed
// through the manager: A's row spans desktop y 40 to 50, A1's 50 to 60, A2's 60 to 70, B's 70 to 80.
struct zSUITreeDesktop {
  zSUITestFont m_oFont;
  zSUIToolkitScene m_oScene;
  zCUITreeView* m_pTree = new zCUITreeView;
  zSUITreeNode *A, *A1, *A2, *B;

  zSUITreeDesktop() {
    m_oFont.BindTo(m_oScene.m_pDesktop->m_rFont);
    A = m_pTree->AddNode(nullptr, "A"_zl);
    A1 = m_pTree->AddNode(A, "A1"_zl);
    A2 = m_pTree->AddNode(A, "A2"_zl);
    B = m_pTree->AddNode(nullptr, "B"_zl);
    m_oScene.Add(m_oScene.m_pDesktop, 50, 40, 200, 100, m_pTree);
  }
  ~zSUITreeDesktop() { m_oScene.m_pDesktop->m_rFont.GetHandle() = nullptr; }

  // The mouse over the label of a node's row; the buttons as UILeft takes them.
  void Over(const zSUITreeNode* pNode, char left = '-', char right = '-') {
    m_oScene.Mouse(100, 40 + m_pTree->GetNodePosition(pNode).m_iY + 5, UILeft(left, right));
  }
  void Click(const zSUITreeNode* pNode, bool bRight = false) {
    Over(pNode, bRight ? '-' : 'p', bRight ? 'p' : '-');
    Over(pNode, bRight ? '-' : 'r', bRight ? 'r' : '-');
  }
  std::string ShownTip() const {
    const zCUIWindow* pLabel = m_oScene.m_oManager.m_pToolTipLabel;
    if (!pLabel->m_bVisible) return "(none)";
    return std::string(pLabel->m_sTitle.GetText(), pLabel->m_sTitle.GetLength());
  }
};

TEST(zCUITreeView, TheToolTipFollowsTheRowUnderTheMouse) {
  zSUITreeDesktop d;
  d.m_oScene.m_oManager.Init();
  d.A->m_sToolTip = "about A"_zl;
  d.A1->m_sToolTip = "about A1"_zl;
  d.B->m_sToolTip = "about A1"_zl;

  d.Over(d.A);
  EXPECT_EQ(d.ShownTip(), "about A");
  EXPECT_EQ(d.m_oScene.m_oManager.m_pToolTipOwner, d.m_pTree);
  // At the mouse (50, 5 in the tree) moved by (15, 15), then by (5, 5), from the tree's corner.
  EXPECT_EQ(d.m_oScene.m_oManager.m_pToolTipLabel->GetX(), 50 + 50 + 15 + 5);
  EXPECT_EQ(d.m_oScene.m_oManager.m_pToolTipLabel->GetY(), 40 + 5 + 15 + 5);

  struct Step {
    const char* what;
    const zSUITreeNode* over;  // null: below the last row
    const char* shown;
  };
  const Step steps[] = {
      {"the next row's text replaces the tip at once", d.A1, "about A1"},
      {"a row without a text shows none", d.A2, "(none)"},
      {"below the rows nothing is shown", nullptr, "(none)"},
      {"coming back shows the row's text again", d.B, "about A1"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.over) d.Over(step.over);
    else d.m_oScene.Mouse(100, 40 + 60, UILeft('-'));
    EXPECT_EQ(d.ShownTip(), step.shown);
  }
  // Leaving the tree hides the tip.
  d.m_oScene.Mouse(300, 250, UILeft('-'));
  EXPECT_EQ(d.ShownTip(), "(none)");
}

// An owner that opens a context menu on the tree's right click; its one row acts on the selection.
struct zSUITreeContextMenuOwner {
  zCUITreeView* m_pTree = nullptr;
  zCUIMenu* m_pMenu = nullptr;
  std::vector<zSUITreeNode*> m_aActedOn;

  void OnRightClick(zSUIEvent* pEvent) {
    EXPECT_EQ(pEvent->m_pWindow, m_pTree);
    m_pMenu = zNewUIMenu();
    zSUIMenuItem* pItem = m_pMenu->AddItem("Disable"_zl);
    pItem->m_uUserData = reinterpret_cast<std::uintptr_t>(this);
    pItem->m_pfnCallback = &zSUITreeContextMenuOwner::OnDisable;
    m_pMenu->PopupAt(pEvent->m_pWindow->GetTopAncestor());
  }
  static void OnDisable(std::uintptr_t uOwner, zSUIMenuEvent*) {
    zSUITreeContextMenuOwner* pOwner = reinterpret_cast<zSUITreeContextMenuOwner*>(uOwner);
    const zCTArray<zSUITreeNode*>& selection = pOwner->m_pTree->GetSelection();
    for (zUInt32 i = 0; i < selection.GetCount(); ++i) {
      selection[i]->m_bDisabled = 1;
      pOwner->m_aActedOn.push_back(selection[i]);
    }
  }
};

TEST(zCUITreeView, ARightClickedMultipleSelectionIsWhatTheOwnersContextMenuActsOn) {
  zSUITreeDesktop d;
  zSUITreeLog log;
  zSUITreeContextMenuOwner owner;
  owner.m_pTree = d.m_pTree;
  d.m_pTree->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSUITreeLog::OnAction>(&log));
  d.m_pTree->m_oRightClickHandler.Bind(&owner, &zSUITreeContextMenuOwner::OnRightClick);
  zCUIManager& manager = d.m_oScene.m_oManager;

  d.Click(d.A1);
  {
    zSUITreeHeldKey ctrl(zKEY_CTRL);
    d.Click(d.B);
  }
  ASSERT_EQ(log.m_iSelections, 2);
  d.Click(d.B, true);
  ASSERT_NE(owner.m_pMenu, nullptr);
  EXPECT_EQ(log.m_iSelections, 2) << "the right click on a selected row changes nothing";
  EXPECT_EQ(manager.GetTopModal(), owner.m_pMenu);
  EXPECT_EQ(owner.m_pMenu->GetX(), 100) << "at the cursor";
  EXPECT_EQ(owner.m_pMenu->GetY(), 75);

  // The menu's only row, chosen with the left button.
  const zCInt2 at = owner.m_pMenu->GetScreenPosition();
  const zInt32 x = at.m_iX + owner.m_pMenu->m_iMarginLeft + 5, y = at.m_iY + owner.m_pMenu->m_iMarginTop + 5;
  d.m_oScene.Mouse(x, y, UILeft('p'));
  d.m_oScene.Mouse(x, y, UILeft('r'));
  EXPECT_EQ(owner.m_aActedOn, (std::vector<zSUITreeNode*>{d.A1, d.B}));
  EXPECT_TRUE(manager.IsQueuedForDelete(owner.m_pMenu));
  EXPECT_EQ(manager.GetTopModal(), nullptr);
  d.m_oScene.Step(0.01f);

  // The tree takes the mouse again once the menu is gone; a disabled row clears the selection.
  d.Click(d.A2);
  EXPECT_EQ(d.m_pTree->GetSelection().GetCount(), 1u);
  d.Click(d.B);
  EXPECT_EQ(d.m_pTree->GetSelection().GetCount(), 0u);
  EXPECT_EQ(log.m_iSelections, 4);
}

}  // namespace

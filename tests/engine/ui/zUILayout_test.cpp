#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A window with the given layout, no margins and children of fixed sizes (a size of 0 × 0 stands
// for a hidden child of 10 × 10).
struct LayoutFixture {
  zSUITestTree m_oTree;
  zCUIWindow* m_pWindow;
  std::vector<zCUIWindow*> m_vChildren;

  LayoutFixture(zIUILayout& layout, std::vector<zCInt2> sizes, zInt32 iAnchor = 0) {
    m_pWindow = m_oTree.Add(m_oTree.m_pRoot.get());
    m_pWindow->m_pLayout = &layout;
    m_pWindow->SuspendLayout();
    m_pWindow->m_iMarginLeft = m_pWindow->m_iMarginRight = m_pWindow->m_iMarginTop = m_pWindow->m_iMarginBottom = 0;
    for (const zCInt2& size : sizes) {
      zCUIWindow* child = m_oTree.Add(m_pWindow);
      child->m_iAnchorLeft = child->m_iAnchorRight = child->m_iAnchorTop = child->m_iAnchorBottom = iAnchor;
      if (size.m_iX == 0 && size.m_iY == 0) {
        child->SetSize(10, 10);
        child->SetVisible(false);
      } else {
        // Both sides fixed, even one that equals the constructed size (SetSize would leave it automatic).
        child->SetWidth(size.m_iX);
        child->SetHeight(size.m_iY);
      }
      m_vChildren.push_back(child);
    }
  }
};

TEST(zIUILayout, TheListLayoutsPlaceTheirVisibleChildren) {
  // Vertical: preferred heights 20 and 30, anchors 1 on every side.
  {
    LayoutFixture f(zUIVerticalLayout, {{40, 20}, {40, 30}}, 1);
    EXPECT_EQ(zUIVerticalLayout.Measure(f.m_pWindow), zCInt2(42, 54));
    f.m_pWindow->SetSizeRaw(100, 54);
    zUIVerticalLayout.Arrange(f.m_pWindow);
    EXPECT_EQ(f.m_vChildren[0]->m_oRect, zCIntRect(1, 1, 98, 20));
    EXPECT_EQ(f.m_vChildren[1]->m_oRect, zCIntRect(1, 23, 98, 30));
  }
  // Horizontal: a child of preferred height 15 centred in a client height of 20.
  {
    LayoutFixture f(zUIHorizontalLayout, {{30, 15}, {0, 0}, {20, 20}}, 1);
    EXPECT_EQ(zUIHorizontalLayout.Measure(f.m_pWindow), zCInt2(32 + 22, 22)) << "the hidden child takes no room";
    f.m_pWindow->SetSizeRaw(100, 20);
    zUIHorizontalLayout.Arrange(f.m_pWindow);
    EXPECT_EQ(f.m_vChildren[0]->m_oRect, zCIntRect(1, 1 + 2, 30, 13));
    EXPECT_EQ(f.m_vChildren[2]->m_oRect, zCIntRect(1 + 30 + 1 + 1, 1 + 0, 20, 18));
  }
  // Columns: three children, the middle one hidden, client width 300.
  {
    LayoutFixture f(zUIColumnsLayout, {{40, 20}, {0, 0}, {60, 10}}, 2);
    EXPECT_EQ(zUIColumnsLayout.Measure(f.m_pWindow), zCInt2(3 * 60, 24)) << "every child counts a column";
    f.m_pWindow->SetSizeRaw(300, 50);
    zUIColumnsLayout.Arrange(f.m_pWindow);
    EXPECT_EQ(f.m_vChildren[0]->m_oRect, zCIntRect(0 + 2, 2, 96, 46));
    EXPECT_EQ(f.m_vChildren[2]->m_oRect, zCIntRect(100 + 2, 2, 96, 46)) << "the third column stays empty";
  }
}

TEST(zIUILayout, ASquareChildCountsItsLargerSideInTheVerticalLayout) {
  LayoutFixture f(zUIVerticalLayout, {{10, 30}});
  f.m_vChildren[0]->m_iSquare = 1;
  EXPECT_EQ(zUIVerticalLayout.Measure(f.m_pWindow), zCInt2(30, 30));
  f.m_pWindow->SetSizeRaw(100, 30);
  zUIVerticalLayout.Arrange(f.m_pWindow);
  EXPECT_EQ(f.m_vChildren[0]->GetWidth(), 30) << "not the client width";
}

TEST(zIUILayout, TheWrapLayoutsBreakLinesAtTheLimitAndMeasureTheirLines) {
  // Widths 40, 50, 30, 80 in a client width of 100: rows {40, 50}, {30}, {80}; the second row
  // starts below the tallest of the first row and the child that wrapped.
  LayoutFixture f(zUIWrapRowsLayout, {{40, 10}, {50, 12}, {30, 20}, {80, 5}});
  f.m_pWindow->SetSizeRaw(100, 80);
  zUIWrapRowsLayout.Arrange(f.m_pWindow);
  const std::vector<zCInt2> kRows = {{0, 0}, {40, 0}, {0, 20}, {0, 40}};
  for (size_t i = 0; i < kRows.size(); ++i)
    EXPECT_EQ(f.m_vChildren[i]->m_oRect.m_i2TopLeft, kRows[i]) << "child " << i;
  EXPECT_EQ(zUIWrapRowsLayout.Measure(f.m_pWindow), zCInt2(90, 20 + 20 + 5));

  // The same children wrap into columns against the window's full height of 30.
  f.m_pWindow->m_pLayout = &zUIWrapColumnsLayout;
  f.m_pWindow->SetSizeRaw(100, 30);
  zUIWrapColumnsLayout.Arrange(f.m_pWindow);
  const std::vector<zCInt2> kColumns = {{0, 0}, {0, 10}, {50, 0}, {50, 20}};
  for (size_t i = 0; i < kColumns.size(); ++i)
    EXPECT_EQ(f.m_vChildren[i]->m_oRect.m_i2TopLeft, kColumns[i]) << "child " << i;
  EXPECT_EQ(zUIWrapColumnsLayout.Measure(f.m_pWindow), zCInt2(50 + 80, 20 + 5));

  // The content minimum size raises both.
  f.m_pWindow->m_iContentMinWidth = 500;
  EXPECT_EQ(zUIWrapColumnsLayout.Measure(f.m_pWindow).m_iX, 500);
}

TEST(zIUILayout, TheAnchorLayoutMeasuresTheVisibleChildrenAndTheFixedLayoutTheWindow) {
  LayoutFixture f(zUIAnchorLayout, {{40, 20}, {0, 0}}, 3);
  f.m_vChildren[0]->SetPosition(10, 5);
  f.m_vChildren[1]->SetPosition(500, 500);
  EXPECT_EQ(zUIAnchorLayout.Measure(f.m_pWindow), zCInt2(3 + 3 + 10 + 40, 3 + 3 + 5 + 20));
  f.m_pWindow->m_iContentMinWidth = 90;
  EXPECT_EQ(zUIAnchorLayout.Measure(f.m_pWindow).m_iX, 90);
  f.m_pWindow->SetSizeRaw(77, 33);
  EXPECT_EQ(zUIFixedLayout.Measure(f.m_pWindow), zCInt2(77, 33));
}

TEST(zIUILayout, EveryNewWindowUsesTheAnchorLayoutAndADesktopTheFixedOne) {
  zCUIWindow window;
  zCUIDesktop desktop;
  EXPECT_EQ(window.m_pLayout, &zUIAnchorLayout);
  EXPECT_EQ(desktop.m_pLayout, &zUIFixedLayout);
  EXPECT_EQ(desktop.m_pDesktop, &desktop);
  EXPECT_EQ(desktop.m_iMarginLeft + desktop.m_iMarginTop + desktop.m_iMarginRight + desktop.m_iMarginBottom, 0);
  // The anchor layout is a fixed layout that measures differently.
  EXPECT_NE(dynamic_cast<const zCUIFixedLayout*>(static_cast<const zIUILayout*>(&zUIAnchorLayout)), nullptr);
}

// A generated tree of every layout, with margins, anchors, square, hidden, fixed-size, attached and
// suspended windows; built the same way from the same seed each time.
// Same as the shared anchor layout, but another instance, which a pass does not recognise and so
// reaches only through the layout object's own Measure and Arrange. (The fixed layout has no such
// twin: windows tell it apart by its address when children come and go.)
class zCOtherAnchorLayout final : public zCUIAnchorLayout {};
zCOtherAnchorLayout g_oOtherAnchorLayout;

class zCGeneratedLayoutTree {
 public:
  // With bOtherInstances, the windows get the other instance of the anchor layout.
  explicit zCGeneratedLayoutTree(zUInt32 uSeed, bool bOtherInstances = false)
      : m_bOtherInstances(bOtherInstances), m_uState(uSeed) {
    m_pRoot.reset(zNewUIWindow());
    m_pRoot->m_pLayout = &zUIVerticalLayout;
    m_pRoot->SuspendLayout();
    m_vWindows.push_back(m_pRoot.get());
    Grow(m_pRoot.get(), 0);
    m_pRoot->m_bLayoutSuspended = 0;
  }

  void ChangeLeaves(zUInt32 uSeed) {
    m_uState = uSeed;
    for (zCUIWindow* p : m_vWindows)
      if (zCUIWindow::IsEnd(p->GetFirstChild()) && Next(3) == 0) p->m_iContentMinWidth = zInt32(Next(40));
  }

  std::unique_ptr<zCUIWindow> m_pRoot;
  std::vector<zCUIWindow*> m_vWindows;

 private:
  static constexpr zIUILayout* kLayouts[] = {&zUIFixedLayout,      &zUIAnchorLayout,   &zUIVerticalLayout,
                                             &zUIHorizontalLayout, &zUIColumnsLayout,  &zUIWrapRowsLayout,
                                             &zUIWrapColumnsLayout};

  zUInt32 Next(zUInt32 uBound) {
    m_uState = m_uState * 1664525u + 1013904223u;
    return (m_uState >> 8) % uBound;
  }

  void Grow(zCUIWindow* pParent, int iDepth) {
    const zUInt32 uChildren = iDepth == 0 ? 24 : Next(iDepth < 5 ? 8 : 1);
    for (zUInt32 i = 0; i < uChildren; ++i) {
      zCUIWindow* p = zNewUIWindow();
      p->m_pLayout = kLayouts[Next(7)];
      if (m_bOtherInstances && p->m_pLayout == &zUIAnchorLayout) p->m_pLayout = &g_oOtherAnchorLayout;
      p->m_iMarginLeft = zInt32(Next(4)), p->m_iMarginRight = zInt32(Next(4));
      p->m_iMarginTop = zInt32(Next(4)), p->m_iMarginBottom = zInt32(Next(4));
      p->m_iAnchorLeft = zInt32(Next(3)), p->m_iAnchorRight = zInt32(Next(3));
      p->m_iAnchorTop = zInt32(Next(3)), p->m_iAnchorBottom = zInt32(Next(3));
      p->m_iContentMinWidth = zInt32(Next(30)), p->m_iContentMinHeight = zInt32(Next(20));
      if (Next(6) == 0) p->m_iMinWidth = zInt32(Next(60));
      if (Next(8) == 0) p->m_iSquare = 1;
      if (Next(10) == 0) p->m_bVisible = 0;
      if (Next(5) == 0) p->m_bAutoWidth = 0, p->m_oRect.m_i2Size.m_iX = zInt32(Next(80));
      if (Next(5) == 0) p->m_bAutoHeight = 0, p->m_oRect.m_i2Size.m_iY = zInt32(Next(80));
      p->m_oRect.m_i2TopLeft = zCInt2(zInt32(Next(50)), zInt32(Next(50)));
      p->m_uAttach = Next(16);
      if (Next(25) == 0) p->m_bLayoutSuspended = 1;
      zCUIWindow::SetParent(p, pParent);
      m_vWindows.push_back(p);
      Grow(p, iDepth + 1);
    }
  }

  bool m_bOtherInstances;
  zUInt32 m_uState;
};

// The outermost pass as it ran before passes kept the preferred sizes they measured: the layout
// object's own measure and arrange, every preferred size measured again wherever it is asked for.
void LayOutWithoutKeptSizes(zCUIWindow* pRoot) {
  if (!pRoot->m_bAutoWidth && !pRoot->m_bAutoHeight) {
    pRoot->m_pLayout->Arrange(pRoot);
  } else {
    const zCInt2 content = pRoot->m_pLayout->Measure(pRoot);
    if (pRoot->m_bAutoWidth) pRoot->m_oRect.m_i2Size.m_iX = pRoot->m_iMarginLeft + pRoot->m_iMarginRight + content.m_iX;
    if (pRoot->m_bAutoHeight) pRoot->m_oRect.m_i2Size.m_iY = pRoot->m_iMarginTop + pRoot->m_iMarginBottom + content.m_iY;
    pRoot->m_pLayout->Arrange(pRoot);
  }
  pRoot->m_oPrevRect = pRoot->m_oRect;
}

void ExpectSameRectangles(const zCGeneratedLayoutTree& expected, const zCGeneratedLayoutTree& actual) {
  ASSERT_EQ(expected.m_vWindows.size(), actual.m_vWindows.size());
  std::vector<size_t> differing;
  for (size_t i = 0; i < expected.m_vWindows.size(); ++i)
    if (expected.m_vWindows[i]->m_oRect != actual.m_vWindows[i]->m_oRect) differing.push_back(i);
  EXPECT_TRUE(differing.empty()) << differing.size() << " windows placed differently, the first is window "
                                 << differing.front();
}

// The rectangles the anchored arrangement recorded last (the base of the next move of attached
// children) agree too.
void ExpectSameRecordedRectangles(const zCGeneratedLayoutTree& expected, const zCGeneratedLayoutTree& actual) {
  ASSERT_EQ(expected.m_vWindows.size(), actual.m_vWindows.size());
  std::vector<size_t> differing;
  for (size_t i = 0; i < expected.m_vWindows.size(); ++i)
    if (expected.m_vWindows[i]->m_oPrevRect != actual.m_vWindows[i]->m_oPrevRect) differing.push_back(i);
  EXPECT_TRUE(differing.empty()) << differing.size() << " windows recorded differently, the first is window "
                                 << differing.front();
}

TEST(zIUILayout, APassPlacesEveryWindowOfALargeTreeAsMeasuringAgainAtEveryLevelDid) {
  for (const zUInt32 uSeed : {1u, 7u, 2024u}) {
    SCOPED_TRACE(uSeed);
    zCGeneratedLayoutTree expected(uSeed), actual(uSeed);
    ASSERT_GT(actual.m_vWindows.size(), 2000u);
    LayOutWithoutKeptSizes(expected.m_pRoot.get());
    actual.m_pRoot->UpdateLayout();
    ExpectSameRectangles(expected, actual);
    // A second pass over the placed tree after some leaves changed their content size.
    expected.ChangeLeaves(uSeed + 1);
    actual.ChangeLeaves(uSeed + 1);
    LayOutWithoutKeptSizes(expected.m_pRoot.get());
    actual.m_pRoot->UpdateLayout();
    ExpectSameRectangles(expected, actual);
  }
}

// A parent remembers where its children were at its last pass, to fetch them ahead; children
// destroyed, added and moved since must not change where the next pass places them.
TEST(zIUILayout, APassAfterChildrenCameAndWentPlacesThemAsAParentThatNeverHadTheOthers) {
  zSUITestTree changed, fresh;
  auto grow = [](zSUITestTree& tree, const std::vector<zInt32>& widths) {
    std::vector<zCUIWindow*> children;
    for (const zInt32 iWidth : widths) {
      children.push_back(tree.Add(tree.m_pRoot.get()));
      children.back()->m_iAnchorLeft = children.back()->m_iAnchorTop = 2;
      children.back()->m_iContentMinWidth = iWidth;
      children.back()->m_iContentMinHeight = iWidth / 2;
    }
    return children;
  };
  changed.m_pRoot->m_pLayout = &zUIVerticalLayout;
  fresh.m_pRoot->m_pLayout = &zUIVerticalLayout;
  std::vector<zCUIWindow*> before = grow(changed, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21});
  changed.m_pRoot->UpdateLayout();
  for (const size_t i : {0u, 5u, 6u, 11u}) delete before[i];
  before[3]->SendToBack();
  grow(changed, {30, 31, 32});
  changed.m_pRoot->UpdateLayout();

  const std::vector<zCUIWindow*> expected = grow(fresh, {13, 11, 12, 14, 17, 18, 19, 20, 30, 31, 32});
  fresh.m_pRoot->UpdateLayout();
  std::vector<zCIntRect> actual;
  for (zCUIWindow* p = changed.m_pRoot->GetFirstChild(); !zCUIWindow::IsEnd(p); p = p->m_pNextSibling) actual.push_back(p->m_oRect);
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]->m_oRect) << "child " << i;
}

// Moves windows inside their lists, hides and shows some, in the same way on every tree built from
// the same seed.
void Shuffle(zCGeneratedLayoutTree& tree, zUInt32 uSeed) {
  zUInt32 uState = uSeed;
  for (zCUIWindow* p : tree.m_vWindows) {
    uState = uState * 1664525u + 1013904223u;
    switch ((uState >> 8) % 8) {
      case 0: p->BringToFront(); break;
      case 1: p->SendToBack(); break;
      case 2: p->m_bVisible = p->m_bVisible ? 0 : 1; break;
      default: break;
    }
  }
}

// The expected tree goes through the layout objects' own Measure and Arrange for every window; the
// actual one takes the pass's shortcuts for leaves, also after windows moved in their lists, were
// hidden or shown.
TEST(zIUILayout, TheShortcutsForLeavesPlaceEveryWindowAsTheLayoutObjectsDo) {
  for (const zUInt32 uSeed : {3u, 11u}) {
    SCOPED_TRACE(uSeed);
    zCGeneratedLayoutTree expected(uSeed, true), actual(uSeed);
    ASSERT_GT(actual.m_vWindows.size(), 2000u);
    expected.m_pRoot->UpdateLayout();
    actual.m_pRoot->UpdateLayout();
    ExpectSameRectangles(expected, actual);
    ExpectSameRecordedRectangles(expected, actual);
    for (const zUInt32 uRound : {1u, 2u, 3u}) {
      Shuffle(expected, uSeed * 10 + uRound);
      Shuffle(actual, uSeed * 10 + uRound);
      expected.m_pRoot->UpdateLayout();
      actual.m_pRoot->UpdateLayout();
      ExpectSameRectangles(expected, actual);
      ExpectSameRecordedRectangles(expected, actual);
    }
  }
}

// A list tells the leaves it can place without asking them anything else (anchor layout, both sides
// automatic, visible, not suspended, not square, no children) from the rest by their flags. A
// leaf that differs from such a leaf in one way sits among plain leaves; every window is placed,
// and records its rectangle, as the layout objects' own Measure and Arrange do, in a first pass and
// in a pass after the leaf's content grew.
TEST(zIUILayout, ALeafThatDiffersFromAPlainLeafInOneWayIsPlacedAsTheLayoutObjectsDo) {
  struct Case {
    const char* pszName;
    void (*change)(zCUIWindow* p, zSUITestTree& tree);
  };
  const Case cases[] = {
      {"plain", [](zCUIWindow*, zSUITestTree&) {}},
      {"square", [](zCUIWindow* p, zSUITestTree&) { p->m_iSquare = 1; }},
      {"hidden", [](zCUIWindow* p, zSUITestTree&) { p->m_bVisible = 0; }},
      {"suspended", [](zCUIWindow* p, zSUITestTree&) { p->m_bLayoutSuspended = 1; }},
      {"fixed width", [](zCUIWindow* p, zSUITestTree&) { p->m_bAutoWidth = 0, p->m_oRect.m_i2Size.m_iX = 33; }},
      {"fixed height", [](zCUIWindow* p, zSUITestTree&) { p->m_bAutoHeight = 0, p->m_oRect.m_i2Size.m_iY = 7; }},
      {"vertical layout", [](zCUIWindow* p, zSUITestTree&) { p->m_pLayout = &zUIVerticalLayout; }},
      {"with a child", [](zCUIWindow* p, zSUITestTree& tree) { tree.Add(p)->m_iContentMinWidth = 50; }},
  };
  for (zIUILayout* pList : {static_cast<zIUILayout*>(&zUIVerticalLayout), static_cast<zIUILayout*>(&zUIHorizontalLayout)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (pList == &zUIVerticalLayout ? "vertical, " : "horizontal, ") << c.pszName);
      // The expected tree's leaves use the other anchor layout instance, which a pass does not know.
      auto build = [&](zSUITestTree& tree, zIUILayout* pLeafLayout, std::vector<zCUIWindow*>& windows) {
        zCUIWindow* pList0 = tree.m_pRoot.get();
        pList0->m_pLayout = pList;
        pList0->SuspendLayout();
        for (zInt32 i = 0; i < 5; ++i) {
          zCUIWindow* p = tree.Add(pList0);
          p->m_pLayout = pLeafLayout;
          p->m_iAnchorLeft = 1, p->m_iAnchorRight = 2, p->m_iAnchorTop = 3, p->m_iAnchorBottom = 4;
          p->m_iMarginLeft = i, p->m_iMarginTop = 2 * i;
          p->m_iContentMinWidth = 10 + 3 * i, p->m_iContentMinHeight = 12 - i;
          if (i == 3) p->m_iMinHeight = 20;
          if (i == 2) c.change(p, tree);
          windows.push_back(p);
        }
        pList0->m_bLayoutSuspended = 0;
      };
      zSUITestTree expected, actual;
      std::vector<zCUIWindow*> expectedWindows, actualWindows;
      build(expected, &g_oOtherAnchorLayout, expectedWindows);
      build(actual, &zUIAnchorLayout, actualWindows);
      for (const zInt32 iGrow : {0, 25}) {
        expectedWindows[2]->m_iContentMinWidth += iGrow;
        actualWindows[2]->m_iContentMinWidth += iGrow;
        expected.m_pRoot->UpdateLayout();
        actual.m_pRoot->UpdateLayout();
        EXPECT_EQ(actual.m_pRoot->m_oRect, expected.m_pRoot->m_oRect);
        for (size_t i = 0; i < actualWindows.size(); ++i) {
          EXPECT_EQ(actualWindows[i]->m_oRect, expectedWindows[i]->m_oRect) << "leaf " << i << ", grown by " << iGrow;
          EXPECT_EQ(actualWindows[i]->m_oPrevRect, expectedWindows[i]->m_oPrevRect) << "leaf " << i << ", grown by " << iGrow;
        }
      }
    }
  }
}

// A list of plain leaves laid out twice takes its leaves from the addresses it kept, as long as no
// child list anywhere changed. A change to one leaf between passes, to the list's order or to a
// child list elsewhere, is placed, and recorded, as the layout objects' own Measure and Arrange do.
TEST(zIUILayout, ALeafChangedAfterPassesOverItsListIsPlacedAsTheLayoutObjectsDo) {
  struct Case {
    const char* pszName;
    void (*change)(std::vector<zCUIWindow*>& leaves, zSUITestTree& tree);
  };
  const Case cases[] = {
      {"nothing", [](std::vector<zCUIWindow*>&, zSUITestTree&) {}},
      {"square", [](std::vector<zCUIWindow*>& l, zSUITestTree&) { l[2]->m_iSquare = 1; }},
      {"hidden", [](std::vector<zCUIWindow*>& l, zSUITestTree&) { l[2]->m_bVisible = 0; }},
      {"suspended", [](std::vector<zCUIWindow*>& l, zSUITestTree&) { l[2]->m_bLayoutSuspended = 1; }},
      {"fixed width", [](std::vector<zCUIWindow*>& l, zSUITestTree&) { l[2]->m_bAutoWidth = 0, l[2]->m_oRect.m_i2Size.m_iX = 33; }},
      {"vertical layout", [](std::vector<zCUIWindow*>& l, zSUITestTree&) { l[2]->m_pLayout = &zUIVerticalLayout; }},
      {"gains a child", [](std::vector<zCUIWindow*>& l, zSUITestTree& tree) { tree.Add(l[2])->m_iContentMinWidth = 50; }},
      {"last gains a child", [](std::vector<zCUIWindow*>& l, zSUITestTree& tree) { tree.Add(l.back())->m_iContentMinHeight = 40; }},
      {"destroyed", [](std::vector<zCUIWindow*>& l, zSUITestTree&) { delete l[2], l.erase(l.begin() + 2); }},
      {"brought to front", [](std::vector<zCUIWindow*>& l, zSUITestTree&) { l[2]->BringToFront(); }},
      {"sent to back", [](std::vector<zCUIWindow*>& l, zSUITestTree&) { l[3]->SendToBack(); }},
      {"a new leaf", [](std::vector<zCUIWindow*>& l, zSUITestTree& tree) { l.push_back(tree.Add(l[0]->GetParent())); }},
      {"a child elsewhere", [](std::vector<zCUIWindow*>&, zSUITestTree& tree) { tree.Add(tree.m_pRoot.get()); }},
  };
  for (zIUILayout* pList : {static_cast<zIUILayout*>(&zUIVerticalLayout), static_cast<zIUILayout*>(&zUIHorizontalLayout)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (pList == &zUIVerticalLayout ? "vertical, " : "horizontal, ") << c.pszName);
      // A root list holding the list of leaves; the expected tree's leaves use the other anchor layout
      // instance, which a pass does not know.
      auto build = [&](zSUITestTree& tree, zIUILayout* pLeafLayout, std::vector<zCUIWindow*>& leaves) {
        tree.m_pRoot->m_pLayout = &zUIVerticalLayout;
        tree.m_pRoot->SuspendLayout();
        zCUIWindow* pLeafList = tree.Add(tree.m_pRoot.get());
        pLeafList->m_pLayout = pList;
        for (zInt32 i = 0; i < 14; ++i) {
          zCUIWindow* p = tree.Add(pLeafList);
          p->m_pLayout = pLeafLayout;
          p->m_iAnchorLeft = 1, p->m_iAnchorRight = 2, p->m_iAnchorTop = 3, p->m_iAnchorBottom = 4;
          p->m_iMarginLeft = i % 3, p->m_iMarginTop = i % 4;
          p->m_iContentMinWidth = 10 + 3 * i, p->m_iContentMinHeight = 12 - i;
          leaves.push_back(p);
        }
        tree.m_pRoot->m_bLayoutSuspended = 0;
      };
      zSUITestTree expected, actual;
      std::vector<zCUIWindow*> expectedLeaves, actualLeaves;
      build(expected, &g_oOtherAnchorLayout, expectedLeaves);
      build(actual, &zUIAnchorLayout, actualLeaves);
      for (int iPass = 0; iPass < 2; ++iPass) {
        expected.m_pRoot->UpdateLayout();
        actual.m_pRoot->UpdateLayout();
      }
      c.change(expectedLeaves, expected);
      c.change(actualLeaves, actual);
      for (const zInt32 iGrow : {0, 9}) {
        expectedLeaves[1]->m_iContentMinHeight += iGrow;
        actualLeaves[1]->m_iContentMinHeight += iGrow;
        expected.m_pRoot->UpdateLayout();
        actual.m_pRoot->UpdateLayout();
        ASSERT_EQ(actualLeaves.size(), expectedLeaves.size());
        for (size_t i = 0; i < actualLeaves.size(); ++i) {
          EXPECT_EQ(actualLeaves[i]->m_oRect, expectedLeaves[i]->m_oRect) << "leaf " << i << ", grown by " << iGrow;
          EXPECT_EQ(actualLeaves[i]->m_oPrevRect, expectedLeaves[i]->m_oPrevRect) << "leaf " << i << ", grown by " << iGrow;
        }
        EXPECT_EQ(actual.m_pRoot->m_oRect, expected.m_pRoot->m_oRect);
      }
    }
  }
}

// A root list of three windows: one holding a window attached on both sides, a vertical and a
// horizontal list of five leaves. Placing the first window moves its far edge, which resizes the
// attached window in the middle of the pass; that window's rectangle event then changes what the
// pass measured but has not placed yet.
struct zSMidPassTree {
  zSUITestTree m_oTree;
  zCUIWindow* m_pHolder;
  zCUIWindow* m_pAttached;
  zCUIWindow* m_apLists[2];
  std::vector<zCUIWindow*> m_vLeaves;  // the vertical list's, then the horizontal list's
  void (*m_change)(zSMidPassTree& tree) = nullptr;

  zSMidPassTree(zIUILayout* pLeafLayout, void (*change)(zSMidPassTree& tree)) : m_change(change) {
    zCUIWindow* pRoot = m_oTree.m_pRoot.get();
    pRoot->m_pLayout = &zUIVerticalLayout;
    pRoot->SuspendLayout();
    m_pHolder = m_oTree.Add(pRoot);
    m_pHolder->m_iContentMinWidth = 40, m_pHolder->m_iContentMinHeight = 10;
    m_pAttached = m_oTree.Add(m_pHolder);
    m_pAttached->m_uAttach = zUI_ATTACH_LEFT | zUI_ATTACH_RIGHT;
    m_pAttached->m_oOnRectChanged.Bind(zSTCallback<void(zSUIRectEvent*)>::Bind<&zSMidPassTree::OnAttachedRect>(this));
    for (int iList = 0; iList < 2; ++iList) {
      zCUIWindow* pList = m_apLists[iList] = m_oTree.Add(pRoot);
      pList->m_pLayout = iList == 0 ? static_cast<zIUILayout*>(&zUIVerticalLayout) : &zUIHorizontalLayout;
      for (zInt32 i = 0; i < 5; ++i) {
        zCUIWindow* p = m_oTree.Add(pList);
        p->m_pLayout = pLeafLayout;
        p->m_iAnchorLeft = 1, p->m_iAnchorRight = 2, p->m_iAnchorTop = 3, p->m_iAnchorBottom = 1;
        p->m_iContentMinWidth = 10 + 3 * i, p->m_iContentMinHeight = 12 - i;
        m_vLeaves.push_back(p);
      }
    }
    pRoot->m_bLayoutSuspended = 0;
  }
  void OnAttachedRect(zSUIRectEvent*) {
    if (auto change = std::exchange(m_change, nullptr)) change(*this);
  }
};

void ExpectSameSubtrees(const zCUIWindow* pExpected, const zCUIWindow* pActual, const std::string& path) {
  EXPECT_EQ(pActual->m_oRect, pExpected->m_oRect) << path;
  EXPECT_EQ(pActual->m_oPrevRect, pExpected->m_oPrevRect) << path;
  const zCUIWindow* e = pExpected->GetFirstChild();
  const zCUIWindow* a = pActual->GetFirstChild();
  for (int i = 0; !zCUIWindow::IsEnd(e) && !zCUIWindow::IsEnd(a); e = e->m_pNextSibling, a = a->m_pNextSibling, ++i)
    ExpectSameSubtrees(e, a, path + "/" + std::to_string(i));
  EXPECT_EQ(zCUIWindow::IsEnd(a), zCUIWindow::IsEnd(e)) << path << " has another number of children";
}

// What a rectangle event in the middle of a pass changes (a leaf's size in a list the pass measured
// already, a list's children, the outer list's order) is placed as the layout objects' own Measure
// and Arrange place it, in that pass and in the next: a pass keeps nothing it measured across code
// it does not control, and its walks follow the links as the event left them.
TEST(zIUILayout, WhatARectangleEventChangesInThePassIsPlacedAsTheLayoutObjectsDo) {
  struct Case {
    const char* pszName;
    void (*change)(zSMidPassTree& tree);
  };
  const Case cases[] = {
      {"leaves grow", [](zSMidPassTree& t) {
         for (const size_t i : {1u, 7u}) t.m_vLeaves[i]->m_iContentMinWidth += 9, t.m_vLeaves[i]->m_iContentMinHeight += 6;
       }},
      {"leaves are destroyed", [](zSMidPassTree& t) {
         for (const size_t i : {0u, 2u, 9u}) delete std::exchange(t.m_vLeaves[i], nullptr);
       }},
      {"leaves move in their lists", [](zSMidPassTree& t) {
         t.m_vLeaves[4]->SendToBack();
         t.m_vLeaves[6]->BringToFront();
       }},
      {"a leaf is hidden", [](zSMidPassTree& t) { t.m_vLeaves[3]->m_bVisible = 0; }},
      {"a leaf gets a child", [](zSMidPassTree& t) {
         zCUIWindow* p = zNewUIWindow();
         p->m_iContentMinWidth = 30;
         zCUIWindow::SetParent(p, t.m_vLeaves[5]);
       }},
      {"the last list moves to the front", [](zSMidPassTree& t) { t.m_apLists[1]->SendToBack(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    zSMidPassTree expected(&g_oOtherAnchorLayout, c.change), actual(&zUIAnchorLayout, c.change);
    const zCIntRect lastListBefore = actual.m_apLists[1]->m_oRect;
    expected.m_oTree.m_pRoot->UpdateLayout();
    actual.m_oTree.m_pRoot->UpdateLayout();
    ASSERT_EQ(actual.m_change, nullptr) << "the attached window's event did not run in the pass";
    ExpectSameSubtrees(expected.m_oTree.m_pRoot.get(), actual.m_oTree.m_pRoot.get(), "root");
    // Moved in front of the window whose placing ran the event, the last list is not reached by
    // the walk in progress.
    if (c.change == cases[5].change) {
      EXPECT_EQ(actual.m_apLists[1]->m_oRect, lastListBefore);
    }
    expected.m_oTree.m_pRoot->UpdateLayout();
    actual.m_oTree.m_pRoot->UpdateLayout();
    ExpectSameSubtrees(expected.m_oTree.m_pRoot.get(), actual.m_oTree.m_pRoot.get(), "root, next pass");
    // Both trees walk their lists the same way; the order of the links is the reference.
    for (int iList = 0; iList < 2; ++iList) {
      zInt32 iAt = -1;
      for (const zCUIWindow* p = actual.m_apLists[iList]->GetFirstChild(); !zCUIWindow::IsEnd(p); p = p->m_pNextSibling) {
        if (!p->m_bVisible) continue;
        const zInt32 iStart = iList == 0 ? p->GetY() : p->GetX();
        EXPECT_GT(iStart, iAt) << "list " << iList << " places a leaf before the one linked before it";
        iAt = iStart;
      }
    }
  }
}

// A list measures its leaves only while its size is automatic; once sized by hand, a pass arranges
// it without measuring, and its leaves get the sizes they have then, not the ones an earlier pass
// measured.
TEST(zIUILayout, AListSizedByHandAfterAPassPlacesItsLeavesWithTheirSizesOfNow) {
  for (zIUILayout* pList : {static_cast<zIUILayout*>(&zUIVerticalLayout), static_cast<zIUILayout*>(&zUIHorizontalLayout)}) {
    SCOPED_TRACE(pList == &zUIVerticalLayout ? "vertical" : "horizontal");
    auto build = [&](zSUITestTree& tree, zIUILayout* pLeafLayout) {
      zCUIWindow* pWindow = tree.Add(tree.m_pRoot.get());
      pWindow->m_pLayout = pList;
      pWindow->SuspendLayout();
      for (zInt32 i = 0; i < 6; ++i) {
        zCUIWindow* p = tree.Add(pWindow);
        p->m_pLayout = pLeafLayout;
        p->m_iAnchorLeft = p->m_iAnchorTop = 2;
        p->m_iContentMinWidth = 10 + i, p->m_iContentMinHeight = 20 - i;
      }
      pWindow->m_bLayoutSuspended = 0;
      return pWindow;
    };
    zSUITestTree expected, actual;
    zCUIWindow* apLists[] = {build(expected, &g_oOtherAnchorLayout), build(actual, &zUIAnchorLayout)};
    for (zCUIWindow* pWindow : apLists) {
      pWindow->UpdateLayout();
      pWindow->m_bAutoWidth = pWindow->m_bAutoHeight = 0;
      for (zCUIWindow* p = pWindow->GetFirstChild(); !zCUIWindow::IsEnd(p); p = p->m_pNextSibling) p->m_iContentMinHeight += 7;
      pWindow->UpdateLayout();
    }
    ExpectSameSubtrees(expected.m_pRoot.get(), actual.m_pRoot.get(), "root");
  }
}

}  // namespace

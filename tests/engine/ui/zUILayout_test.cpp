#include "zUITestWindows.h"

#include <gtest/gtest.h>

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

}  // namespace

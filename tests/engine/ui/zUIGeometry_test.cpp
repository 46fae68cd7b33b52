/*
 * Checks where windows end up after sizing, centring, clamping, snapping, attaching and fitting,
 * and when such a change fires the rect event or runs a layout pass. The first test runs a table
 * of small actions, each on a fresh fixture, and compares the child's rectangle and two counters.
 * The later tests build small windows or trees of their own and read back margins, automatic
 * sizing, hit tests and screen positions. Many expected numbers rest on the default margin of 5 at
 * the left, top and bottom, which counts wherever a test leaves that margin unset.
 */
#include "zUITestWindows.h"

#include <gtest/gtest.h>

namespace {

// A parent 200 × 100 with margins left 10, right 20, top 5, bottom 5, sized by hand, and one child
// 50 × 30 at (0, 0); the child's rect-changed listener and the parent's layout count what happens.
struct GeometryFixture {
  // Declared before the tree, so it is destroyed after the windows, one of which points to it.
  zCCountingLayout m_oLayout;
  zSUITestTree m_oTree;
  zCUIWindow* m_pParent;
  zCUIWindow* m_pChild;
  int m_iRectEvents = 0;
  zCIntRect m_oLastPrevious;

  GeometryFixture() {
    m_pParent = m_oTree.m_pRoot.get();
    m_pParent->m_iMarginLeft = 10;
    m_pParent->m_iMarginRight = 20;
    // With top and bottom margins left at 5, the client area is 200 - 10 - 20 = 170 wide and 100 -
    // 5 - 5 = 90 high. Many expected values below come from these two numbers.
    m_pParent->SetSize(200, 100);
    m_pChild = m_oTree.Add(m_pParent);
    m_pChild->SetSize(50, 30);
    // Layout and listener are attached after the child has its size, so the setup itself adds
    // nothing to either counter.
    m_pChild->m_pLayout = &m_oLayout;
    // The callback is bound to this address, so the fixture must stay where it was built.
    m_pChild->m_oOnRectChanged.Bind(zSTCallback<void(zSUIRectEvent*)>::Bind<&GeometryFixture::OnRect>(this));
  }
  void OnRect(zSUIRectEvent* pEvent) {
    ++m_iRectEvents;
    m_oLastPrevious = pEvent->m_oPrevious;
  }
};

// Centring works in the client area: (170 - 50) / 2 = 60 across and (90 - 30) / 2 = 30 down.
// CenterHorizontally and CenterVertically then add the margin, giving 70 and 35, while
// CenterInParent stores the bare 60 and 30. SetRelativePosition adds it too: 0.5 × 170 = 85, plus
// 10.
TEST(zCUIWindowGeometry, EdgeCasesOfThePlacementOperations) {
  // Relative sizes are cut, not rounded: 0.333 × 170 = 56.6 gives 56, and 0.34 × 90 = 30.6 gives
  // the 30 the child already has, so that row expects no event.
  const struct {
    const char* what;
    // The lambdas capture nothing, which lets them convert to a plain function pointer; they reach
    // the windows through f.
    void (*act)(GeometryFixture& f);
    zCIntRect expected;  // the child's rectangle
    int iRectEvents;
    bool bLayoutRan;
  } kCases[] = {
      {"SetWidth with the current width: no event, no layout", [](GeometryFixture& f) { f.m_pChild->SetWidth(50); },
       {0, 0, 50, 30}, 0, false},
      {"a pure move: no layout, no event", [](GeometryFixture& f) { f.m_pChild->SetRelativePosition(0.5f, 0.0f); },
       {10 + 85, 5, 50, 30}, 0, false},
      {"a resize: laid out, one event", [](GeometryFixture& f) { f.m_pChild->SetSize(60, 30); }, {0, 0, 60, 30}, 1, true},
      {"CenterHorizontally adds the parent's left margin", [](GeometryFixture& f) { f.m_pChild->CenterHorizontally(); },
       {70, 0, 50, 30}, 0, false},
      {"CenterInParent does not", [](GeometryFixture& f) { f.m_pChild->CenterInParent(); }, {60, 30, 50, 30}, 0, false},
      {"CenterVertically", [](GeometryFixture& f) { f.m_pChild->CenterVertically(); }, {0, 35, 50, 30}, 0, false},
      {"AlignRight keeps the parent's right margin and the right anchor",
       [](GeometryFixture& f) {
         // The anchor is a further gap inside the margin, so the left edge lands at 200 - 50 - 20
         // - 3 = 127.
         f.m_pChild->m_iAnchorRight = 3;
         f.m_pChild->AlignRight();
       },
       {200 - 50 - 20 - 3, 0, 50, 30}, 0, false},
      {"ClampToParent with shrink on a window wider than its parent",
       [](GeometryFixture& f) {
         f.m_pChild->m_iAnchorLeft = 4;
         f.m_pChild->m_iAnchorRight = 6;
         // This widening fires the first event and the clamp the second, cutting 300 to 200 - 4 -
         // 6 = 190. The anchors bound the result here; the parent's margins play no part.
         f.m_pChild->SetWidth(300);
         f.m_pChild->ClampToParent(true);
       },
       {4, 0, 200 - 6 - 4, 30}, 2, true},
      {"ClampToParent without shrink moves back inside",
       [](GeometryFixture& f) {
         // From here the child would reach (230, 120). The clamp pulls it back to 200 - 50 = 150
         // and 100 - 30 = 70, measured against the parent's full size and not its client area.
         f.m_pChild->SetPosition(180, 90);
         f.m_pChild->ClampToParent(false);
       },
       {150, 70, 50, 30}, 0, false},
      {"SetPositionSnapped to grid 8 rounds toward zero",
       [](GeometryFixture& f) {
         f.m_pChild->m_iPositionGrid = 8;
         // 13 / 8 truncates to 1 and -13 / 8 to -1, hence (8, -8); rounding down would put y at
         // -16.
         f.m_pChild->SetPositionSnapped(13, -13);
       },
       {8, -8, 50, 30}, 0, false},
      {"SetPositionSnapped with grid 1 keeps the point", [](GeometryFixture& f) { f.m_pChild->SetPositionSnapped(13, -13); },
       {13, -13, 50, 30}, 0, false},
      {"FitToParent fills the client area",
       [](GeometryFixture& f) { f.m_pChild->FitToParent(); }, {10, 5, 170, 90}, 1, true},
      {"SetAttach left and right stretches between the anchors",
       [](GeometryFixture& f) {
         f.m_pChild->m_iAnchorLeft = 2;
         // The left edge is margin 10 plus anchor 2, and the width runs from there to the right
         // margin: 200 - 20 - 12 = 168.
         f.m_pChild->SetAttach(zUI_ATTACH_LEFT | zUI_ATTACH_RIGHT, true);
       },
       {12, 0, 200 - 20 - 10 - 2, 30}, 1, true},
      {"SetAttach bottom places against the bottom margin",
       [](GeometryFixture& f) { f.m_pChild->SetAttach(zUI_ATTACH_BOTTOM, false); }, {0, 100 - 30 - 5, 50, 30}, 0, false},
      {"SetRelativeWidth truncates the parent's client width times the factor",
       [](GeometryFixture& f) { f.m_pChild->SetRelativeWidth(0.333f); }, {0, 0, 56, 30}, 1, true},
      {"SetRelativeHeight does the same with the client height",
       [](GeometryFixture& f) { f.m_pChild->SetRelativeHeight(0.5f); }, {0, 0, 50, 45}, 1, true},
      {"SetRelativeHeight giving the current height: no event, no layout",
       [](GeometryFixture& f) { f.m_pChild->SetRelativeHeight(0.34f); }, {0, 0, 50, 30}, 0, false},
      {"SetRelativeSize sets both sides in one change",
       [](GeometryFixture& f) { f.m_pChild->SetRelativeSize(0.5f, 0.5f); }, {0, 0, 85, 45}, 1, true},
      {"FitInParentKeepingAspect: narrower than the client area, full height, centred",
       [](GeometryFixture& f) { f.m_pChild->FitInParentKeepingAspect(); }, {10, 0, 150, 90}, 1, true},
      {"FitInParentKeepingAspect: wider than the client area, full width, centred",
       [](GeometryFixture& f) {
         f.m_pChild->SetSize(100, 30);
         // 100 × 30 stretched to the client width of 170 is 51 high; the spare 90 - 51 = 39 is
         // halved and cut to y 19. In the row before, 50 × 30 at full height 90 is 150 wide, which
         // leaves x at 10. Neither result adds the margins.
         f.m_pChild->FitInParentKeepingAspect();
       },
       {0, 19, 170, 51}, 2, true},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.what);
    GeometryFixture f;
    k.act(f);
    EXPECT_EQ(f.m_pChild->m_oRect, k.expected)
        << f.m_pChild->GetX() << "," << f.m_pChild->GetY() << " " << f.m_pChild->GetWidth() << "x" << f.m_pChild->GetHeight();
    EXPECT_EQ(f.m_iRectEvents, k.iRectEvents);
    // Compares whether a pass ran at all, so a change in the number of passes does not fail the
    // test.
    EXPECT_EQ(f.m_oLayout.Passes() > 0, k.bLayoutRan);
  }
}

TEST(zCUIWindowGeometry, SetWidthTurnsAutoWidthOffEvenWhenTheWidthStays) {
  zCUIWindow window;
  // The same width again: a setter that returned on an equal value before clearing the flag would
  // fail here.
  window.SetWidth(window.GetWidth());
  EXPECT_FALSE(window.m_bAutoWidth);
  EXPECT_TRUE(window.m_bAutoHeight);
  window.SetAttachFlags(zUI_ATTACH_TOP | zUI_ATTACH_BOTTOM);
  EXPECT_FALSE(window.m_bAutoHeight);
  EXPECT_EQ(window.m_oPrevRect, zCIntRect()) << "nothing recorded without a size change";
}

TEST(zCUIWindowGeometry, ContainsPointLeavesTheLeftAndTopEdgesOutAndTakesTheRightAndBottomIn) {
  zCUIWindow window;
  window.SetSize(40, 20);
  // The inside is 0 < x <= 40 and 0 < y <= 20, so both coordinates have to pass: (0, 10) fails on
  // x alone.
  const struct {
    zInt32 iX, iY;
    bool bInside;
  } kCases[] = {{0, 0, false}, {40, 20, true}, {1, 1, true}, {0, 10, false}, {10, 0, false}, {41, 10, false}, {10, 21, false}};
  for (const auto& k : kCases) EXPECT_EQ(window.ContainsPoint(k.iX, k.iY), k.bInside) << k.iX << "," << k.iY;
}

TEST(zCUIWindowGeometry, AttachedChildrenFollowTheParentsRightAndBottomEdges) {
  const struct {
    zUInt32 uAttach;
    zCIntRect expected;  // after the parent grows by 30 × 12
  } kCases[] = {
      {zUI_ATTACH_LEFT | zUI_ATTACH_RIGHT, {10, 10, 50 + 30, 20}},
      {zUI_ATTACH_RIGHT, {10 + 30, 10, 50, 20}},
      {zUI_ATTACH_TOP | zUI_ATTACH_BOTTOM, {10, 10, 50, 20 + 12}},
      {zUI_ATTACH_BOTTOM | zUI_ATTACH_RIGHT, {10 + 30, 10 + 12, 50, 20}},
      {zUI_ATTACH_LEFT | zUI_ATTACH_TOP, {10, 10, 50, 20}},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.uAttach);
    zSUITestTree t;
    zCUIWindow* parent = t.Add(t.m_pRoot.get());
    parent->SetSize(200, 100);
    zCUIWindow* child = t.Add(parent);
    child->SetPosition(10, 10);
    child->SetSize(50, 20);
    // The gaps to keep are now 200 - 10 - 50 = 140 on the right and 100 - 10 - 20 = 70 at the
    // bottom. An edge attached there keeps its gap when the parent grows.
    child->SetAttachFlags(k.uAttach);
    parent->SetSize(230, 112);
    EXPECT_EQ(child->m_oRect, k.expected);
    // A second pass over the same rectangle moves nothing again.
    parent->UpdateLayout();
    EXPECT_EQ(child->m_oRect, k.expected);
  }
}

TEST(zCUIWindowGeometry, ASuspendedSubtreeIsLaidOutOnceWhenItResumes) {
  zSUITestTree t;
  zCUIWindow* panel = t.Add(t.m_pRoot.get());
  panel->m_pLayout = &zUIVerticalLayout;
  zCUIWindow* inner = t.Add(panel);
  inner->m_pLayout = &zUIVerticalLayout;
  panel->SuspendLayout();
  zCUIWindow* leaf = t.Add(inner);
  leaf->SetSize(40, 17);
  const zCIntRect innerBefore = inner->m_oRect;
  leaf->UpdateLayout();
  inner->UpdateLayout();
  EXPECT_EQ(inner->m_oRect, innerBefore) << "no pass inside a suspended subtree";
  // The inner window has to be sized first, since the panel's height builds on it: 17 + 10 = 27,
  // then 27 + 10 = 37.
  panel->ResumeLayout();
  EXPECT_EQ(inner->GetHeight(), 17 + 10) << "the leaf's height plus the inner window's margins";
  EXPECT_EQ(panel->GetHeight(), 17 + 10 + 10);
  EXPECT_FALSE(panel->m_bLayoutSuspended);
}

TEST(zCUIWindowGeometry, SettingTheTitleOfAPlainWindowMakesRoomForItAndASubclassKeepsItsMargin) {
  zCUIWindow plain;
  plain.SetTitle("Title"_zl);
  EXPECT_EQ(plain.m_iMarginTop, 25);
  // Without children the height is just the top and bottom margins.
  EXPECT_EQ(plain.GetHeight(), 25 + 5) << "the plain window relaid with the new margin";
  plain.SetTitle(""_zl);
  EXPECT_EQ(plain.m_iMarginTop, 5);
  zCUITestPanel panel;
  panel.SetTitle("Title"_zl);
  EXPECT_EQ(panel.m_iMarginTop, 5);
  EXPECT_STREQ(panel.m_sTitle.GetText(), "Title");
}

TEST(zCUIWindowGeometry, ScreenPositionAddsEveryAncestorsOriginMarginsAndScroll) {
  zSUITestTree t;
  t.m_pRoot->SetPosition(100, 50);
  t.m_pRoot->m_iScrollY = -7;
  zCUIWindow* mid = t.Add(t.m_pRoot.get());
  mid->SetPosition(3, 4);
  mid->m_iMarginLeft = 1;
  zCUIWindow* leaf = t.Add(mid);
  leaf->SetPosition(2, 2);
  // The margins that count are the ancestors' and not the leaf's own: x is 111 and y is 59.
  // ToScreen adds its point to that, giving (112, 60).
  EXPECT_EQ(leaf->GetScreenPosition(), zCInt2(2 + 3 + 1 + 100 + 5, 2 + 4 + 5 + 50 + 5 - 7));
  EXPECT_EQ(leaf->ToScreen(1, 1), zCInt2(112, 60));
}

}  // namespace

TEST(zCUIWindowGeometry, RelativeSizesTurnAutomaticSizingOffEvenWithoutAParent) {
  std::unique_ptr<zCUIWindow> lone(zNewUIWindow());
  lone->SetAutoWidth(true);
  lone->SetAutoHeight(true);
  // Without a parent there is no client height to take half of, yet the flag for this one axis
  // still goes off.
  lone->SetRelativeHeight(0.5f);
  EXPECT_TRUE(lone->IsAutoWidth());
  EXPECT_FALSE(lone->IsAutoHeight());
  lone->SetAutoHeight(true);
  lone->SetRelativeSize(0.5f, 0.5f);
  EXPECT_FALSE(lone->IsAutoWidth());
  EXPECT_FALSE(lone->IsAutoHeight());
}

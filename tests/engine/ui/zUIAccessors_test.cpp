// The window's field accessors: the few whose effect reaches past the one field they name.

#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIWindow.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Checks window and manager calls whose effects reach beyond a single field: automatic sizing,
// layout passes, input state through the tree, the current manager and the rotation transform.
// Window tests use lone windows or small trees, and run a layout pass by hand where placement
// matters, so an immediate change can be told from one made by the next pass. Manager tests keep
// managers and windows on the stack, where their order of destruction matters for the pointers a
// manager holds.
TEST(zCUIWindowAccessors, SetAttachTurnsOffTheAutomaticSizeOfEachAxisAttachedOnBothSidesAndPlacesNothing) {
  const struct {
    zUInt32 m_uFlags;
    bool m_bAutoWidth, m_bAutoHeight;
  } cases[] = {
      {zUI_ATTACH_LEFT | zUI_ATTACH_RIGHT, false, true},
      {zUI_ATTACH_TOP | zUI_ATTACH_BOTTOM, true, false},
      {zUI_ATTACH_LEFT | zUI_ATTACH_TOP, true, true},
      {zUI_ATTACH_LEFT | zUI_ATTACH_RIGHT | zUI_ATTACH_TOP | zUI_ATTACH_BOTTOM, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_uFlags);
    zSUITestTree tree;
    tree.m_pRoot->SetSizeRaw(100, 100);
    zCUIWindow* pChild = tree.Add(tree.m_pRoot.get());
    pChild->SetPosition(7, 9);
    pChild->SetSizeRaw(11, 13);
    pChild->SetSpacing(3);
    pChild->SetAttach(c.m_uFlags);
    EXPECT_EQ(pChild->GetAttach(), c.m_uFlags);
    EXPECT_EQ(pChild->IsAutoWidth(), c.m_bAutoWidth);
    EXPECT_EQ(pChild->IsAutoHeight(), c.m_bAutoHeight);
    // Position and size are still those set before SetAttach, despite the spacing of 3 and a
    // parent of 100 x 100. New attachments thus wait for a layout pass before they move or stretch
    // the window.
    EXPECT_EQ(pChild->m_oRect, zCIntRect(7, 9, 11, 13));
  }
}

TEST(zCUIWindowAccessors, SetPositionMovesWithoutALayoutPassAndTheParentsNextPassMayPlaceItAgain) {
  zSUITestTree tree;
  zCCountingLayout layout;
  tree.m_pRoot->SetLayout(&zUIVerticalLayout);
  zCUIWindow* pChild = tree.Add(tree.m_pRoot.get());
  // The counter sits on the child, so it counts the passes run on the child and not those of the
  // root.
  pChild->SetLayout(&layout);
  // With both automatic sizes off the child stays 10 wide, which the right edge of 40 + 10 = 50
  // below relies on.
  pChild->SetAutoWidth(false);
  pChild->SetAutoHeight(false);
  pChild->SetSizeRaw(10, 10);
  tree.m_pRoot->UpdateLayout();
  // Taken after the first full pass, so an increase seen later would come from SetPosition alone.
  const int passes = layout.Passes();
  pChild->SetPosition(zCInt2(40, 50));
  EXPECT_EQ(pChild->GetX(), 40);
  EXPECT_EQ(pChild->GetRight(), 50);
  EXPECT_EQ(layout.Passes(), passes);
  // The vertical layout places its first child at the top left again, so a position set by hand
  // lasts only until the parent's next pass.
  tree.m_pRoot->UpdateLayout();
  EXPECT_EQ(pChild->GetX(), 0);
  EXPECT_EQ(pChild->GetY(), 0);
}

TEST(zCUIWindowAccessors, SpacingMarginsAndSizesKeepTheirSides) {
  zCUIWindow window;
  window.SetSpacingLeftRight(2, 3);
  EXPECT_EQ((std::array<zInt32, 4>{window.m_iAnchorLeft, window.m_iAnchorRight, window.m_iAnchorTop,
                                   window.m_iAnchorBottom}),
            (std::array<zInt32, 4>{2, 3, 0, 0}));
  // The two-argument form takes a horizontal and a vertical value, unlike SetSpacingLeftRight,
  // which takes two sides of one axis and leaves top and bottom at 0.
  window.SetSpacing(4, 5);
  EXPECT_EQ((std::array<zInt32, 4>{window.m_iAnchorLeft, window.m_iAnchorRight, window.m_iAnchorTop,
                                   window.m_iAnchorBottom}),
            (std::array<zInt32, 4>{4, 4, 5, 5}));
  window.SetRightBottomMargins(6, 7);
  EXPECT_EQ(window.GetMarginTopLeft(), zCInt2(0, 0));
  window.SetSizeRaw(30, 40);
  // One margin is taken off here, 30 - 6 = 24 and 40 - 7 = 33. GetInnerSize further down takes off
  // both sides, so margins of 2 give 26 x 36.
  EXPECT_EQ(window.GetWidthLessRightMargin(), 24);
  EXPECT_EQ(window.GetHeightLessBottomMargin(), 33);
  window.SetMargins(2);
  EXPECT_EQ(window.GetInnerSize(), zCInt2(26, 36));
  // The automatically sized sides follow a new minimum at once.
  window.SetContentSize(8, 1);
  // The larger value wins on each axis: max(8, 5) = 8 and max(1, 12) = 12. Margins of 2 per side
  // then add 4, so the rectangle becomes 12 x 16 and the raw size of 30 x 40 is lost.
  window.SetMinSize(5, 12);
  EXPECT_EQ(window.GetContentOrMinSize(), zCInt2(8, 12));
  EXPECT_EQ(window.GetMinSizeWithMargins(), zCInt2(12, 16));
  EXPECT_EQ(window.m_oRect.m_i2Size, zCInt2(12, 16));
}

TEST(zCUIWindowAccessors, TheWindowIdHoldsAWholePointerAndDescentIsStrict) {
  zSUITestTree tree;
  zCUIWindow* pChild = tree.Add(tree.m_pRoot.get(), "CmdBtn");
  zCUIWindow* pGrandChild = tree.Add(pChild);
  // Setting bit 40 makes the id too large for 32 bits, so a narrower field anywhere between
  // SetWindowId and FindCommandButton would lose it. The result serves as a number and is not
  // dereferenced here.
  const std::uintptr_t uPointer = reinterpret_cast<std::uintptr_t>(pGrandChild) | (std::uintptr_t(1) << 40);
  pChild->SetWindowId(uPointer);
  EXPECT_EQ(pChild->GetWindowIdRef(), uPointer);
  EXPECT_EQ(tree.m_pRoot->FindCommandButton(uPointer), pChild);

  EXPECT_TRUE(pGrandChild->IsDescendantOf(tree.m_pRoot.get()));
  EXPECT_TRUE(pGrandChild->IsDescendantOf(pChild));
  EXPECT_FALSE(pGrandChild->IsDescendantOf(pGrandChild));
  EXPECT_FALSE(pChild->IsDescendantOf(pGrandChild));

  // Blocking stops input for the window and its descendants but leaves the enabled state alone, so
  // the grandchild still counts as enabled.
  pChild->SetBlocked(true);
  EXPECT_FALSE(pChild->IsInputEnabled());
  EXPECT_FALSE(pGrandChild->IsInputEnabledInTree());
  EXPECT_TRUE(pGrandChild->IsEnabledInTree());
}

TEST(zCUIManagerAccess, TheCurrentManagerTheModalStackAndTheMouseWindowAnswerAsTheyHold) {
  zCUIManager current;
  {
    auto* pOther = new zCUIManager();
    zCUIManager::SetCurrent(&current);
    // The other manager ends while current is the current one, so its destructor must not clear a
    // setting that belongs to somebody else.
    delete pOther;
  }
  EXPECT_EQ(zCUIManager::Get(), &current) << "another manager's end leaves the current one";
  EXPECT_EQ(current.GetTopModal(), nullptr);

  zCUIWindow hovered, captured;
  current.m_pHoverWindow = &hovered;
  EXPECT_EQ(current.GetMouseWindow(), &hovered);
  current.SetCapture(&captured);
  EXPECT_EQ(current.GetMouseWindow(), &captured);
  current.ReleaseCapture();
  EXPECT_EQ(current.GetMouseWindow(), &hovered);
  // The windows were declared after the manager and are destroyed before it, so the hover pointer
  // is cleared first to keep it from dangling.
  current.m_pHoverWindow = nullptr;
}

TEST(zCUIManagerAccess, TheHoveredWindowIsTheMouseWindowWithoutACaptureAndClearingTheCurrentLeavesNone) {
  zCUIManager manager;
  zCUIManager::SetCurrent(&manager);
  zCUIWindow hovered, captured;
  manager.SetHoveredWindow(&hovered);
  EXPECT_EQ(manager.GetMouseWindow(), &hovered);
  manager.SetCapture(&captured);
  // Dropping the hover during a capture does not show until ReleaseCapture, after which no mouse
  // window is left.
  manager.SetHoveredWindow(nullptr);
  EXPECT_EQ(manager.GetMouseWindow(), &captured) << "a capture wins over the hover";
  manager.ReleaseCapture();
  EXPECT_EQ(manager.GetMouseWindow(), nullptr);

  zCUIManager::ClearCurrent();
  EXPECT_EQ(zCUIManager::Get(), nullptr);
  EXPECT_FALSE(zCUIManager::IsCurrent(&manager));
}

TEST(zCUIWindowAccessors, TheRotationTurnsPointsAboutItsCentreAndKeepsTheCentre) {
  zS2dTransform t;
  // A quarter turn about (10, 0). The point (20, 0) lies 10 along x from the centre and ends 10
  // along y from it, at (10, 10). The angle is a rounded float, hence the tolerance in the checks.
  zUIMakeRotation(t, zCVec2(10, 0), 1.5707964f);
  auto apply = [&t](zFloat x, zFloat y) {
    return zCVec2(t.m_fA * x + t.m_fC * y + t.m_fTx, t.m_fB * x + t.m_fD * y + t.m_fTy);
  };
  const zCVec2 turned = apply(20, 0), centre = apply(10, 0);
  EXPECT_NEAR(turned.m_fX, 10.0f, 1e-5f);
  EXPECT_NEAR(turned.m_fY, 10.0f, 1e-5f);
  EXPECT_NEAR(centre.m_fX, 10.0f, 1e-5f);
  EXPECT_NEAR(centre.m_fY, 0.0f, 1e-5f);
}

}  // namespace

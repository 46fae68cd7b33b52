// The menus' scroll panel and bar: the part in view, where the content sits, the wheel and the
// thumb's drag.

#include "game/hud/zVhScrollPanel.h"

#include "engine/app/zFrameStep.h"
#include "engine/ui/zUIManager.h"
#include "game/hud/zVhWindowLayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

zSUIMouseState Wheel(zInt32 iWheel) {
  zSUIMouseState mouse{};
  mouse.m_iWheel = iWheel;
  return mouse;
}

zSUIMouseState Left(bool bDown, bool bPressed, bool bReleased) {
  zSUIMouseState mouse{};
  mouse.m_aButtons[0].m_bDown = bDown ? 1 : 0;
  mouse.m_aButtons[0].m_bPressed = bPressed ? 1 : 0;
  mouse.m_aButtons[0].m_bReleased = bReleased ? 1 : 0;
  return mouse;
}

// A panel 416 x 400 with a bar 16 wide: a view 400 x 400.
std::unique_ptr<zCVhScrollPanel> MakePanel(zInt32 iContent, bool bAlignEnd, zInt32 iStep = 10) {
  std::unique_ptr<zCVhScrollPanel> panel{zCVhScrollPanel::New()};
  panel->CreateLayers(zCInt2(416, 400), 16, iStep, bAlignEnd, false);
  panel->GetScrollingLayer()->SetSize(400, iContent);
  panel->UpdateScrollRatio();
  return panel;
}

TEST(zVhScrollPanel, CreateLayersBuildsTheBarTheMaskAndTheContent) {
  std::unique_ptr<zCVhScrollPanel> panel{zCVhScrollPanel::New()};
  panel->CreateLayers(zCInt2(416, 400), 16, 64, true, true);
  zCVhScrollBar* pBar = panel->GetScrollBar();
  ASSERT_NE(pBar, nullptr);
  EXPECT_EQ(pBar->GetParent(), panel.get());
  EXPECT_EQ(pBar->m_oRect, zCIntRect(400, 0, 16, 400));
  EXPECT_FLOAT_EQ(pBar->GetPosition(), 1.0f);
  EXPECT_FLOAT_EQ(pBar->GetRatio(), 1.0f);
  EXPECT_FALSE(pBar->IsVisible());
  ASSERT_NE(panel->m_pMaskLayer, nullptr);
  EXPECT_EQ(panel->m_pMaskLayer->m_oRect, zCIntRect(0, 0, 400, 400));
  EXPECT_TRUE(panel->m_pMaskLayer->IsClipping());
  EXPECT_EQ(panel->GetScrollingLayer()->GetParent(), panel->m_pMaskLayer);
  EXPECT_EQ(panel->GetContent(), panel->GetScrollingLayer());
}

TEST(zVhScrollPanel, ContentLongerThanTheViewScrollsToItsEnd) {
  auto panel = MakePanel(1000, false);
  zCVhScrollBar* pBar = panel->GetScrollBar();
  EXPECT_FLOAT_EQ(pBar->GetRatio(), 0.4f);
  pBar->SetPosition(1.0f);
  panel->ApplyScrollPosition();
  // In single precision 1 - 0.4f is 0.6f, a hair above 0.6: -600, where double would give -599.
  EXPECT_EQ(panel->GetScrollingLayer()->GetY(), -600);
  const zSVhThumbSpan thumb = pBar->GetThumb();
  EXPECT_EQ(thumb.m_iLength, 160);
  EXPECT_EQ(thumb.m_iStart, 240);
}

TEST(zVhScrollPanel, ContentThatFitsSitsAtTheEndOnlyWithAlignEnd) {
  struct Case {
    zInt32 iContent;
    bool bAlignEnd;
    zInt32 iExpectedY;
  } cases[] = {{300, true, 100}, {300, false, 0}, {0, true, 400}, {0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.iContent << (c.bAlignEnd ? " align end" : ""));
    auto panel = MakePanel(c.iContent, c.bAlignEnd);
    // An empty content gives ratio 1, not a division by zero.
    EXPECT_FLOAT_EQ(panel->GetScrollBar()->GetRatio(), 1.0f);
    EXPECT_EQ(panel->GetScrollingLayer()->GetY(), c.iExpectedY);
  }
}

TEST(zVhScrollPanel, TheWheelStepsByItsShareOfTheContentAndStopsAtTheEnds) {
  auto panel = MakePanel(1400, false, 140);
  zCVhScrollBar* pBar = panel->GetScrollBar();
  zInt32 iFired = 0;
  struct Counter {
    zInt32* p;
    void Count(zSUIActionEvent*) { ++*p; }
  } counter{&iFired};
  pBar->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&Counter::Count>(&counter));
  const zSUIMouseState down = Wheel(-1);
  panel->RouteMouse(10, 10, &down);
  EXPECT_FLOAT_EQ(pBar->GetPosition(), 0.1f);
  for (int i = 0; i < 10; ++i) panel->RouteMouse(10, 10, &down);
  EXPECT_EQ(pBar->GetPosition(), 1.0f);
  const zSUIMouseState up = Wheel(1);
  for (int i = 0; i < 12; ++i) panel->RouteMouse(10, 10, &up);
  EXPECT_EQ(pBar->GetPosition(), 0.0f);
  // Only a wheel of exactly one notch moves it; the bar's listener never hears the wheel.
  const zSUIMouseState two = Wheel(-2);
  panel->RouteMouse(10, 10, &two);
  EXPECT_EQ(pBar->GetPosition(), 0.0f);
  EXPECT_EQ(iFired, 0);

  // An empty content: one notch clamps to the end.
  auto empty = MakePanel(0, false, 140);
  empty->RouteMouse(10, 10, &down);
  EXPECT_EQ(empty->GetScrollBar()->GetPosition(), 1.0f);
}

TEST(zVhScrollBar, TheThumbIsHitInsideItsFarEdgesOnly) {
  auto panel = MakePanel(1000, false);
  zCVhScrollBar* pBar = panel->GetScrollBar();
  // Thumb 160 long from 0: y in (0, 160], x in (0, 16].
  struct Case {
    zInt32 iX, iY;
    bool bHit;
  } cases[] = {{1, 1, true}, {16, 160, true}, {0, 10, false}, {8, 0, false}, {17, 10, false}, {8, 161, false}};
  const zSUIMouseState none{};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.iX << "," << c.iY);
    pBar->RouteMouse(c.iX, c.iY, &none);
    EXPECT_EQ(pBar->m_bThumbHovered, c.bHit);
  }
}

TEST(zVhScrollBar, ADragMovesTheContentClampsAndEndsOnARelease) {
  zCUIManager manager;
  auto panel = MakePanel(1000, false);
  zCVhScrollBar* pBar = panel->GetScrollBar();
  zInt32 iFired = 0;
  struct Counter {
    zInt32* p;
    zCVhScrollPanel* pPanel;
    void Count(zSUIActionEvent* pEvent) {
      ++*p;
      pPanel->OnBarChanged(pEvent);
    }
  } counter{&iFired, panel.get()};
  pBar->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&Counter::Count>(&counter));

  const zSUIMouseState press = Left(true, true, false);
  pBar->RouteMouse(8, 80, &press);
  EXPECT_TRUE(pBar->m_bDragging);
  EXPECT_EQ(manager.m_pCapture, pBar);
  EXPECT_EQ(iFired, 0);

  // 120 of a 240 travel: half way.
  const zSUIMouseState held = Left(true, false, false);
  pBar->RouteMouse(8, 200, &held);
  EXPECT_FLOAT_EQ(pBar->GetPosition(), 0.5f);
  EXPECT_EQ(panel->GetScrollingLayer()->GetY(), -300);
  EXPECT_EQ(iFired, 1);
  // No movement, no notification; leaving the bar keeps the drag.
  pBar->RouteMouse(8, 80, &held);
  EXPECT_EQ(iFired, 1);
  pBar->OnMouseLeave();
  EXPECT_TRUE(pBar->m_bDragging);
  // Far past either end (the capture routes points outside the bar): clamped.
  pBar->RouteMouse(-50, 5000, &held);
  EXPECT_EQ(pBar->GetPosition(), 1.0f);
  pBar->RouteMouse(-50, -5000, &held);
  EXPECT_EQ(pBar->GetPosition(), 0.0f);
  EXPECT_EQ(iFired, 3);

  // Released outside the bar: the drag ends and the mouse is free again.
  const zSUIMouseState release = Left(false, false, true);
  pBar->RouteMouse(300, 300, &release);
  EXPECT_FALSE(pBar->m_bDragging);
  EXPECT_EQ(manager.m_pCapture, nullptr);
  pBar->RouteMouse(8, 300, &held);
  EXPECT_EQ(pBar->GetPosition(), 0.0f);
}

}  // namespace

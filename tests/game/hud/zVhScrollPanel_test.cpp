// The menus' scroll panel: the part in view and the wheel moving the content by its step.

#include "game/hud/zVhScrollPanel.h"

#include "engine/app/zFrameStep.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(zVhScrollPanel, TheRatioAndTheWheelFollowTheContentHeight) {
  std::unique_ptr<zCVhScrollPanel> panel{zCVhScrollPanel::New()};
  panel->CreateLayers(zCInt2(400, 300), 12, 50, false, false);
  EXPECT_EQ(panel->GetWidth(), 412);
  zCUIWindow* pContent = panel->GetContent();
  ASSERT_NE(pContent, nullptr);

  // Content that fits: everything in view, the wheel moves nothing.
  pContent->SetSizeRaw(400, 200);
  panel->UpdateScrollRatio();
  EXPECT_FLOAT_EQ(panel->GetScrollRatio(), 1.0f);
  zSUIMouseState mouse{};
  mouse.m_iWheel = -1;
  panel->RouteMouse(10, 10, &mouse);
  EXPECT_FLOAT_EQ(panel->GetScrollPosition(), 0.0f);

  // 600 high: half in view, a range of 300; one notch down is 50 pixels.
  pContent->SetSizeRaw(400, 600);
  panel->UpdateScrollRatio();
  EXPECT_FLOAT_EQ(panel->GetScrollRatio(), 0.5f);
  panel->RouteMouse(10, 10, &mouse);
  EXPECT_EQ(pContent->GetY(), -50);
  for (int i = 0; i < 10; ++i) panel->RouteMouse(10, 10, &mouse);
  EXPECT_FLOAT_EQ(panel->GetScrollPosition(), 1.0f);
  EXPECT_EQ(pContent->GetY(), -300);

  // Shrinking the content keeps the view inside it.
  pContent->SetSizeRaw(400, 400);
  panel->UpdateScrollRatio();
  EXPECT_EQ(pContent->GetY(), -100);
  mouse.m_iWheel = 1;
  for (int i = 0; i < 3; ++i) panel->RouteMouse(10, 10, &mouse);
  EXPECT_EQ(pContent->GetY(), 0);
}

}  // namespace

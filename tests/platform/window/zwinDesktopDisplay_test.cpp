/*
 * With video started, checks that clipboard text comes back with its UTF-8 bytes unchanged and
 * that a system cursor can be created, set and freed.
 */
#include "platform/window/zwinDesktop.h"
#include "platform/window/zwinVideo.h"

#include <gtest/gtest.h>

#include <string>

TEST(zwinDesktop, WithTheVideoSubsystemUpTheClipboardAndShapesAreTheWindowSystems) {
  ASSERT_TRUE(zwin::detail::EnsureVideo());
  ASSERT_TRUE(zwin::SetClipboardText("zwin \xC3\xA9"));
  std::string text;
  EXPECT_TRUE(zwin::GetClipboardText(&text));
  EXPECT_EQ(text, "zwin \xC3\xA9");
  void* arrow = zwin::CreateSystemCursor(zwin::SystemCursor::Arrow);
  ASSERT_NE(arrow, nullptr);
  zwin::SetCursorShape(arrow);
  zwin::FreeCursor(arrow);
}

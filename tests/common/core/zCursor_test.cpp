/*
 * Checks which cursor calls reach the window system, using a recorder that notes the shapes
 * created, set and freed. Standard shapes load together on first use, a custom shape takes
 * precedence over them, and repeated requests are dropped.
 */
#include "common/core/zCursor.h"

#include "zDesktopRecorder.h"
#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zCursorTest = zDesktopRecorderTest;

// Only the first request of a process loads the shapes, and nothing unloads them.
TEST_F(zCursorTest, TheFirstStandardShapeRequestLoadsAllEightAndLaterOnesLoadNothing) {
  zRunInAFreshProcess([] {
    // Before any shape is set, the count itself serves as the index for none.
    EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_COUNT));
    zSetSystemCursor(zSYSTEM_CURSOR_WAIT);
    EXPECT_EQ(g_rec.created, 8);
    zSetSystemCursor(zSYSTEM_CURSOR_HAND);
    zSetSystemCursor(zSYSTEM_CURSOR_COUNT);  // past the table: ignored
    EXPECT_EQ(g_rec.created, 8);
    EXPECT_EQ(g_rec.set, (std::vector<void*>{&g_rec.shapes[6], &g_rec.shapes[1]}));
    EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_HAND));
  });
}

TEST_F(zCursorTest, ACustomShapeHoldsOffStandardShapesUntilItGoes) {
  char custom = 0;
  zSetSystemCursor(zSYSTEM_CURSOR_HELP);
  zSetCustomCursor(&custom);
  zSetCustomCursor(&custom);  // already set: nothing
  zSetSystemCursor(zSYSTEM_CURSOR_WAIT);
  // Only two calls arrive: the repeated custom shape and the standard shape asked for meanwhile
  // are both dropped.
  EXPECT_EQ(g_rec.set, (std::vector<void*>{&g_rec.shapes[5], &custom}));
  EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_HELP));

  char other = 0;
  zDestroyCustomCursor(&other);  // not the custom one: only freed
  EXPECT_EQ(zGetCustomCursor(), &custom);
  zDestroyCustomCursor(&custom);
  EXPECT_EQ(zGetCustomCursor(), nullptr);
  // The arrow comes back, not the help shape set earlier nor the wait shape refused meanwhile.
  EXPECT_EQ(g_rec.set.back(), &g_rec.shapes[0]);
  EXPECT_EQ(g_rec.freed, (std::vector<void*>{&other, &custom}));

  zSetCustomCursor(&custom);
  zSetCustomCursor(nullptr);  // back to the arrow
  EXPECT_EQ(g_rec.set.back(), &g_rec.shapes[0]);
  EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_ARROW));
}

TEST_F(zCursorTest, VisibilityReachesTheWindowSystemOnlyWhenItChanges) {
  EXPECT_TRUE(zIsCursorShown());
  zShowCursor(true);
  zShowCursor(false);
  zShowCursor(false);
  zShowCursor(true);
  // The cursor starts out shown, so the first call and the second hiding change nothing.
  EXPECT_EQ(g_rec.shown, (std::vector<bool>{false, true}));
}

TEST_F(zCursorTest, ClipRectanglesAndTheirReleaseGoToTheWindowSystem) {
  zClipCursor(1, 2, 30, 40);
  zReleaseCursorClip();
  EXPECT_EQ(g_rec.clips, (std::vector<std::string>{"1,2,30,40", "free"}));
}

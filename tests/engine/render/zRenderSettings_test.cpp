/*
 * Two passes check the shared render settings: the first sees the starting values, the second
 * those zResetRenderSettings restored after the three fields were overwritten.
 */
#include "engine/render/zRenderSettings.h"

#include <gtest/gtest.h>

TEST(zRenderSettings, TheBlockStartsAndResetsToSixtyFramesFiveWithoutFocusAndNoRunWithoutFocus) {
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(g_oRenderSettings.m_uMaxFps, 60u);
    EXPECT_EQ(g_oRenderSettings.m_uFpsIfNoFocus, 5u);
    EXPECT_EQ(g_oRenderSettings.m_bRunIfNoFocus, 0);
    g_oRenderSettings.m_uMaxFps = 1;
    g_oRenderSettings.m_uFpsIfNoFocus = 1;
    g_oRenderSettings.m_bRunIfNoFocus = 1;
    zResetRenderSettings();
  }
}

/*
 * Checks that the three wrappers pass their mode and value to the replaceable hook, which does
 * nothing at first.
 */
#include "common/core/zLoadingProgress.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(zLoadingProgress, ProgressWrappersCallTheHookWithTheirModeAndNoValueMarker) {
  static std::vector<std::pair<zUInt32, zFloat>> calls;
  calls.clear();
  const zFnLoadingProgress pfnInitial = zLoadingProgressCallback;
  zLoadingProgressStart();  // the initial hook does nothing
  zLoadingProgressCallback = [](zUInt32 mode, zFloat value) { calls.push_back({mode, value}); };
  zLoadingProgressStart();
  zLoadingProgressStep(0.5f);
  zLoadingProgressEnd();
  EXPECT_EQ(calls, (std::vector<std::pair<zUInt32, zFloat>>{
                       {zPROGRESS_START, 3.4028235e38f}, {zPROGRESS_STEP, 0.5f}, {zPROGRESS_END, 3.4028235e38f}}));
  // The hook is global, so the one found at the start goes back in.
  zLoadingProgressCallback = pfnInitial;
}

/*
 * Checks that the holder of the current context is cleared only by the context it holds.
 */
#include "common/core/zCurrentContext.h"

#include <gtest/gtest.h>

TEST(zCurrentContext, AContextGoingAwayClearsOnlyItself) {
  // Only the addresses matter to the holder.
  alignas(8) char aOlder[8], aNewer[8];
  auto* pOlder = reinterpret_cast<zSAppContext*>(aOlder);
  auto* pNewer = reinterpret_cast<zSAppContext*>(aNewer);
  EXPECT_EQ(zCurrentContext.Get(), nullptr);
  zCurrentContext.ClearIf(pOlder);  // holding none: stays none
  EXPECT_EQ(zCurrentContext.Get(), nullptr);
  zCurrentContext.Set(pOlder);
  zCurrentContext.Set(pNewer);
  // The newer context has replaced this one, so its late clearing must leave the newer one in
  // place.
  zCurrentContext.ClearIf(pOlder);
  EXPECT_TRUE(zCurrentContext.Holds(pNewer));
  zCurrentContext.ClearIf(pNewer);
  EXPECT_EQ(zCurrentContext.Get(), nullptr);
}

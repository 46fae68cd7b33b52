/*
 * Checks that clearing the current context with a given one has an effect only if that one is
 * held, so an older context cannot remove a newer one.
 */
#include "engine/app/core/zCurrentContext.h"

#include <gtest/gtest.h>

struct zSAppContext {
  int iTag;
};

TEST(zCurrentContext, AContextGoingAwayClearsOnlyItself) {
  zSAppContext older{1}, newer{2};
  EXPECT_EQ(zCurrentContext.Get(), nullptr);
  zCurrentContext.ClearIf(&older);  // holding none: stays none
  EXPECT_EQ(zCurrentContext.Get(), nullptr);
  zCurrentContext.Set(&older);
  zCurrentContext.Set(&newer);
  zCurrentContext.ClearIf(&older);
  EXPECT_TRUE(zCurrentContext.Holds(&newer));
  zCurrentContext.ClearIf(&newer);
  EXPECT_EQ(zCurrentContext.Get(), nullptr);
}

/*
 * Checks that input is accepted by default and refused while an installed predicate returns false.
 */
#include "common/core/zInputAccept.h"

#include <gtest/gtest.h>

TEST(zInputAccept, InputIsAcceptedUnlessAnInstalledPredicateRefuses) {
  EXPECT_TRUE(zIsInputAccepted());
  zSetInputAcceptPredicate([] { return false; });
  EXPECT_FALSE(zIsInputAccepted());
  zSetInputAcceptPredicate(nullptr);
  EXPECT_TRUE(zIsInputAccepted());
}

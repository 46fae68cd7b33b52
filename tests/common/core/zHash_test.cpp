/*
 * Pins the CRC-32 and its combining step to known values, then checks that accumulating into a
 * running hash matches those steps done by hand.
 */
#include "common/core/zHash.h"

#include <gtest/gtest.h>

TEST(zHash, CrcAndItsCombinationGiveTheKnownValues) {
  EXPECT_EQ(zCrc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(zCrc32("", 0), 0u);
  EXPECT_EQ(zCrc32Combine(0x01020304u, 0x0A0B0C0Du), 0x9C49D0C9u);
}

TEST(zHash, AccumulatingFoldsEachPartAndAnEmptyStringLeavesTheHashAlone) {
  zUInt32 h = 0x1234u;
  zHashAccumulate(h, ""_zl);
  EXPECT_EQ(h, 0x1234u);

  zUInt32 byText = 7, byBytes = 7, byValue = 7;
  zHashAccumulate(byText, "name"_zl);
  zHashAccumulate(byBytes, "name", 4);
  EXPECT_EQ(byText, byBytes);
  EXPECT_EQ(byText, zCrc32Combine(7, zCrc32("name", 4)));
  // An integer is combined as its own value, with no CRC taken first.
  zHashAccumulate(byValue, 42u);
  EXPECT_EQ(byValue, zCrc32Combine(7, 42));
}

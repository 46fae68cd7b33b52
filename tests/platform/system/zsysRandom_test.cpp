/*
 * Checks that random bytes can be drawn and that shared libraries open by name, with a missing or
 * empty name giving null.
 */
#include "platform/system/zsysRandom.h"
#include "platform/system/zsysLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(zsysRandom, TwoDrawsOfSixteenBytesDiffer) {
  unsigned char a[16] = {}, b[16] = {};
  ASSERT_TRUE(zsys::RandomBytes(a, sizeof(a)));
  ASSERT_TRUE(zsys::RandomBytes(b, sizeof(b)));
  // Two equal 16-byte draws would have odds of 1 in 2^128.
  EXPECT_NE(std::memcmp(a, b, sizeof(a)), 0);
}

TEST(zsysLibrary, SystemLibrariesLoadByNameAndMissingOnesDoNot) {
  void* lib = zsys::OpenLibrary("libc.so.6");
  EXPECT_NE(lib, nullptr);
  zsys::CloseLibrary(lib);
  EXPECT_EQ(zsys::OpenLibrary("libzproject-missing.so"), nullptr);
  EXPECT_EQ(zsys::OpenLibrary(""), nullptr);
  zsys::CloseLibrary(nullptr);
}

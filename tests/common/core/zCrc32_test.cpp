#include "common/core/zCrc32.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(zCrc32, TableIsTheReflectedStandardTable) {
  EXPECT_EQ(zCrc32Table[0], 0u);
  EXPECT_EQ(zCrc32Table[1], 0x77073096u);
  EXPECT_EQ(zCrc32Table[128], 0xEDB88320u);
  EXPECT_EQ(zCrc32Table[255], 0x2D02EF8Du);
}

TEST(zCrc32, ChecksumIsTheZipChecksumAndNoBytesGiveZero) {
  EXPECT_EQ(zCrc32("", 0), 0u);
  EXPECT_EQ(zCrc32("abc", 3), 0x352441C2u);
  EXPECT_EQ(zCrc32("123456789", 9), 0xCBF43926u);
  const char* fox = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(zCrc32(fox, std::strlen(fox)), 0x414FA339u);
}

TEST(zCrc32, CombineIsTheChecksumOfTheInterleavedBytes) {
  // The shader-parameter id of "abc": the name's checksum mixed with the seed 0.
  EXPECT_EQ(zCrc32Combine(0, 0x352441C2u), 0x32C40A2Du);
  const zUInt32 a = 0x04030201u, b = 0x0D0C0B0Au;
  const unsigned char interleaved[8] = {0x01, 0x0A, 0x02, 0x0B, 0x03, 0x0C, 0x04, 0x0D};
  EXPECT_EQ(zCrc32Combine(a, b), zCrc32(interleaved, 8));
  EXPECT_NE(zCrc32Combine(a, b), zCrc32Combine(b, a));
}

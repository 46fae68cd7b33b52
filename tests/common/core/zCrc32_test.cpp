#include "common/core/zCrc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

// The checksum taken a byte at a time, as the table defines it.
zUInt32 ByteAtATime(const unsigned char* p, std::size_t n) {
  zUInt32 crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) crc = zCrc32Table[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
  return n ? ~crc : 0u;
}

// Every length around the eight-byte steps, from every start within a word, and a picture's worth
// of bytes, give the byte-at-a-time checksum.
TEST(zCrc32, EveryLengthAndStartGivesTheByteAtATimeChecksum) {
  std::vector<unsigned char> bytes(1 << 20);
  zUInt32 state = 12345;
  for (unsigned char& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<unsigned char>(state >> 24);
  }
  for (std::size_t start = 0; start < 8; ++start)
    for (std::size_t n = 0; n <= 40; ++n)
      EXPECT_EQ(zCrc32(bytes.data() + start, n), ByteAtATime(bytes.data() + start, n)) << start << " " << n;
  EXPECT_EQ(zCrc32(bytes.data() + 3, bytes.size() - 3), ByteAtATime(bytes.data() + 3, bytes.size() - 3));
}

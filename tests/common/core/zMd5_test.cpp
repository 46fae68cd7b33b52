/*
 * Checks MD5 digests against known values, for text given whole, byte by byte and through
 * zGetMd5Text. The context takes any number of Update calls and is closed by FinalHex, which
 * writes 32 hex digits and a closing zero into the caller's 33 bytes.
 */
#include "common/core/zMd5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(zMd5, DigestsOfTheStandardTestSuite) {
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    zCMd5 md5;
    md5.Update(c.text, std::strlen(c.text));
    char out[33];
    EXPECT_STREQ(md5.FinalHex(out), c.digest) << c.text;
    // Fed in pieces that straddle the 64-byte blocks, the digest is the same.
    zCMd5 pieces;
    // Only the 80-character text fills a block from its bytes alone; the 62-character one needs a
    // second block for its padding.
    for (const char* p = c.text; *p; ++p) pieces.Update(p, 1);
    EXPECT_STREQ(pieces.FinalHex(out), c.digest) << c.text;
  }
}

TEST(zMd5, FinishingClearsTheContextAndANullOutputLeavesItUnfinished) {
  zCMd5 md5;
  md5.Update("ab", 2);
  // A null output does not finish: "ab" stays in the context and the later "c" completes "abc".
  EXPECT_EQ(md5.FinalHex(nullptr), nullptr);
  md5.Update("c", 1);
  char out[33];
  EXPECT_STREQ(md5.FinalHex(out), "900150983cd24fb0d6963f7d28e17f72");
  const zCMd5 zero = [] {
    zCMd5 z;
    std::memset(static_cast<void*>(&z), 0, sizeof(z));
    return z;
  }();
  EXPECT_EQ(std::memcmp(&md5, &zero, sizeof(md5)), 0);
}

TEST(zMd5, TheTextFormOfAStringIsItsDigestInLowerCaseHex) {
  zCString out("old");
  zGetMd5Text("abc"_zl, out);
  EXPECT_EQ(out, "900150983cd24fb0d6963f7d28e17f72");
  zGetMd5Text(""_zl, out);
  EXPECT_EQ(out, "d41d8cd98f00b204e9800998ecf8427e");
}

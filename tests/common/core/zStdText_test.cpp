/*
 * Checks the routines that turn ids, error codes, errno values, dates and colours into text, plus
 * the packing of a colour into one integer. The routines that append are given an empty or cleared
 * string, so the whole result can be compared. Fixed inputs, a counting id and a clock that stands
 * still, keep the expected texts constant.
 */
#include "common/core/zStdText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

namespace {

zCUniqueId CountingId() {
  zCUniqueId id;
  zUInt8 bytes[16];
  // Each byte holds its own index, so the texts below show directly which byte went where.
  for (int i = 0; i < 16; ++i) bytes[i] = zUInt8(i);
  std::memcpy(&id, bytes, 16);
  return id;
}

zsys::SystemTime FixedClock() {
  zsys::SystemTime t{};
  t.year = 2014;
  t.month = 3;
  t.day = 7;
  t.hour = 9;
  t.minute = 5;
  t.second = 30;
  return t;
}

}  // namespace

TEST(zStdText, UniqueIdTextInBracesAndAsWords) {
  const zCUniqueId id = CountingId();
  zCString s;
  zAppendUniqueIdText(s, id, true);
  // The first three fields are read as little-endian numbers, so bytes 0 to 3 print as 03020100,
  // while the last eight bytes print in memory order.
  EXPECT_EQ(s, "{03020100-0504-0706-0809-0a0b0c0d0e0f}");
  s.Clear();
  zAppendUniqueIdText(s, id, false);
  // Without braces the id is four little-endian 32-bit words: bytes 4 to 7 print as 07060504.
  EXPECT_EQ(s, "03020100-07060504-0b0a0908-0f0e0d0c");
  zCStringW w;
  zAppendUniqueIdText(w, id, true);
  EXPECT_EQ(w, u"{03020100-0504-0706-0809-0a0b0c0d0e0f}");
}

TEST(zStdText, ErrorCodeTextNamesTheFirstMatchingEntry) {
  const zSErrorCodeText table[] = {{-1, "Generic failure"_zl}, {3, "Out of slots"_zl}, {3, "shadowed"_zl}};
  EXPECT_EQ(zErrorCodeText(3, table, 3), "3 : Out of slots");
  EXPECT_EQ(zErrorCodeText(-1, table, 3), "-1 : Generic failure");
  EXPECT_EQ(zErrorCodeText(5, table, 3), "5 : Unknown error code");
  EXPECT_EQ(zErrorCodeText(5, nullptr, 0), "5 : Unknown error code");
  EXPECT_FALSE(zDiscardErrorCodeText(3, table, 3));
}

TEST(zStdText, ErrnoTextStartsWithTheNumber) {
  zCString s;
  zAppendErrnoText(s, ENOENT);
  const zCString expected = zCString("Errno = "_zl) + zCString(std::to_string(ENOENT).c_str()) + " : ";
  EXPECT_TRUE(s.StartsWith(expected));
  // The wording after the prefix belongs to the C library, so the test only asks that some text
  // follows.
  EXPECT_GT(s.GetLength(), expected.GetLength());

  errno = EACCES;
  const zCString current = zCurrentErrnoText();
  EXPECT_TRUE(current.StartsWith(zCString(("Errno = " + std::to_string(EACCES) + " : ").c_str())));
}

TEST(zStdText, DateTimeTextFromTheInstalledClock) {
  const zFnUtcClock old = zSetUtcClock(&FixedClock);
  zCString s;
  // The three characters separate the date parts, the date from the time, and the time parts. The
  // first flag adds the letters h, m and s, the second adds the seconds.
  zAppendDateTimeText(s, {'-', '_', ':', 0, 0});
  EXPECT_EQ(s, "2014-03-07_09:05");
  s.Clear();
  zAppendDateTimeText(s, {'-', '_', ':', 1, 1});
  EXPECT_EQ(s, "2014-03-07_09h:05m:30s");
  s.Clear();
  zAppendDateTimeText(s, {'.', ' ', '-', 0, 1});
  EXPECT_EQ(s, "2014.03.07 09-05-30");
  EXPECT_EQ(zSetUtcClock(old), &FixedClock);
}

TEST(zStdText, ColourChannelsAreScaledAndTruncated) {
  zCString s;
  zAppendColorHexText(s, 1.0f, 0.5f, 0.0f, 1.0f);
  EXPECT_EQ(s, "ff7f00ff");
  // Red sits in the lowest byte and alpha in the highest: 0.5 * 255 = 127.5 becomes 7F and 0.25 *
  // 255 = 63.75 becomes 3F.
  EXPECT_EQ(zPackColor(1.0f, 0.5f, 0.0f, 0.25f), 0x3F007FFFu);
  // Out-of-range channels keep their low 8 bits and never reach undefined conversions.
  EXPECT_EQ(zPackColor(2.0f, 0.0f, 0.0f, 0.0f), 0xFEu);
  // The low byte of the largest 32-bit integer is FF and that of the smallest is 00; not a number
  // gives 0.
  EXPECT_EQ(zPackColor(1e30f, -1e30f, std::nanf(""), 0.0f), 0xFFu);
}

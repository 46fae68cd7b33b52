#include "common/core/zUtf8Dfa.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Decodes with the bare DFA; returns the code points and the final state.
std::vector<zUInt32> Decode(std::vector<zUInt8> bytes, zUInt32* finalState) {
  std::vector<zUInt32> out;
  zUInt32 state = zUtf8Accept, cp = 0;
  for (zUInt8 b : bytes) {
    state = zUtf8Step(state, cp, b);
    if (state == zUtf8Accept) out.push_back(cp);
  }
  *finalState = state;
  return out;
}

}  // namespace

TEST(zUtf8Dfa, AcceptsWellFormedSequencesOfEveryLength) {
  zUInt32 st = 0;
  EXPECT_EQ(Decode({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF4, 0x8F, 0xBF, 0xBF}, &st),
            (std::vector<zUInt32>{0x41, 0xE9, 0x20AC, 0x10FFFF}));
  EXPECT_EQ(st, zUtf8Accept);
}

TEST(zUtf8Dfa, RejectsOverlongSurrogateAndOutOfRangeForms) {
  const std::vector<std::vector<zUInt8>> bad = {
      {0xC0, 0x80},              // overlong NUL
      {0xE0, 0x80, 0x80},        // overlong three-byte form
      {0xED, 0xA0, 0x80},        // U+D800
      {0xF0, 0x80, 0x80, 0x80},  // overlong four-byte form
      {0xF4, 0x90, 0x80, 0x80},  // U+110000
      {0xF5, 0x80, 0x80, 0x80},  // lead byte beyond the range
      {0x80},                    // stray continuation byte
  };
  for (const auto& seq : bad) {
    zUInt32 st = 0;
    EXPECT_TRUE(Decode(seq, &st).empty());
    EXPECT_EQ(st, zUtf8Reject);
  }
}

TEST(zUtf8Dfa, RejectStateAbsorbsTheRestOfTheInput) {
  zUInt32 st = 0;
  EXPECT_EQ(Decode({0x41, 0xFF, 0x42, 0x43}, &st), (std::vector<zUInt32>{0x41}));
  EXPECT_EQ(st, zUtf8Reject);
}

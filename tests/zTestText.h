#pragma once
// Text helpers of the tests.

#include "common/core/zString.h"

#include <gtest/gtest.h>

#include <string>

// A view's characters as a standard string, so that assertions compare and print them.
inline std::string zTestStr(const zCStringView& s) { return std::string(s.GetText(), s.GetLength()); }

// The text with the first occurrence of `from` replaced by `to`; a missing `from` fails the test.
inline std::string zTestReplace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// How many error lines the captured output holds.
inline int zTestErrorLines(const std::string& output) {
  int lines = 0;
  for (size_t at = output.find("Error:"); at != std::string::npos; at = output.find("Error:", at + 1)) ++lines;
  return lines;
}

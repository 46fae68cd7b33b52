#pragma once
// The loader check every saved component goes through: each cut of its binary form, each cut of its
// text form from the component's body on, and each damaged text given fails to load into a
// component that the test has marked, and the marks stay. The component reports a failure it meets
// in one line; the text reader refuses most cut texts before the component reads anything, and then
// nothing is said.

#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

template <class T>
void zExpectDamagedLoadsChangeNothing(T& saved, const std::vector<std::string>& damagedTexts,
                                      const std::function<void(T&)>& mark,
                                      const std::function<void(const T&)>& expectMarked) {
  const std::string text = zTestSaveText(saved);
  const std::string bytes = zTestSaveBinary(saved);
  struct Input {
    std::string data;
    bool binary;
    int lines;  // -1: at most one
  };
  std::vector<Input> inputs;
  for (size_t cut = 0; cut < bytes.size(); ++cut) inputs.push_back({bytes.substr(0, cut), true, 1});
  for (size_t cut = text.find("\n{"); cut < text.size() - 2; ++cut) inputs.push_back({text.substr(0, cut), false, -1});
  for (const std::string& damaged : damagedTexts) {
    EXPECT_NE(damaged, text) << "the damage must change the text";
    inputs.push_back({damaged, false, 1});
  }
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.binary ? "binary cut at " + std::to_string(input.data.size()) : input.data);
    T target;
    mark(target);
    testing::internal::CaptureStderr();
    const bool ok = input.binary ? zTestLoadBinary(target, input.data) : zTestLoadText(target, input.data);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    const int lines = int(std::count(errors.begin(), errors.end(), '\n'));
    if (input.lines < 0) EXPECT_LE(lines, 1) << errors;
    else EXPECT_EQ(lines, input.lines) << errors;
    expectMarked(target);
  }
}

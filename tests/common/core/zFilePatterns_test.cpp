/*
 * Checks that a file name matches by its ending against any pattern in a separated list, whatever
 * the letter case and with or without a star, and that a null name does not match.
 */
#include "common/core/zFilePatterns.h"

#include <gtest/gtest.h>

TEST(zFilePatterns, FileNamesMatchPatternsByTheirEndingCaseInsensitively) {
  struct Case {
    const char* name;
    const char* patterns;
    bool match;
  };
  const Case cases[] = {
      {"shot.PNG", "*.png;*.jpg", true},
      {"shot.jpg", "*.png;*.jpg", true},
      {"shot.bmp", "*.png;*.jpg", false},
      {".png", "*.png", false},  // not longer than the pattern
      {"a.png", "png", true},    // no star needed
      {"a.pn", "*.png", false},
      {"x.tga", "*.png;*.tga", true},
  };
  for (const Case& c : cases) EXPECT_EQ(zMatchFilePatterns(c.name, c.patterns, ';'), c.match) << c.name;
  EXPECT_FALSE(zMatchFilePatterns(nullptr, "*.png", ';'));
}

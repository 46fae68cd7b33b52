// The root state's language choice.

#include "game/flow/zVhRootGs.h"

#include "engine/app/zLanguage.h"

#include <gtest/gtest.h>

namespace {

TEST(zVhRootGs, WithoutTheStoreTheLanguageIsEnglish) {
  EXPECT_STREQ(zVhStartLanguageName().GetText(), "english");
}

TEST(zVhRootGs, OnlyTheSixExactNamesChangeTheLanguage) {
  const zUInt32 uBefore = zGetCurrentLanguage();
  constexpr zUInt32 kUnchanged = 99;
  struct {
    const char* name;
    zUInt32 language;
  } cases[] = {
      {"english", 0},        {"french", 1},          {"german", 2},         {"spanish", 3},
      {"italian", 4},        {"portuguese", 5},      {"English", kUnchanged}, {"russian", kUnchanged},
      {"", kUnchanged},      {"english ", kUnchanged},
  };
  for (const auto& c : cases) {
    zSetCurrentLanguage(7);
    const bool bChanged = zVhApplyLanguageName(zCStringView::FromSz(c.name));
    EXPECT_EQ(bChanged, c.language != kUnchanged) << c.name;
    EXPECT_EQ(zGetCurrentLanguage(), c.language == kUnchanged ? 7u : c.language) << c.name;
  }
  zSetCurrentLanguage(uBefore);
}

}  // namespace

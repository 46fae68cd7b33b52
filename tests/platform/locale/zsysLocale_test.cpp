#include "platform/locale/zsysLocale.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdio>

TEST(zsysLocale, NumbersUseThePointInsideTheScopeAndTheThreadLocaleComesBack) {
  locale_t before = uselocale(static_cast<locale_t>(0));
  {
    zsys::CLocaleScope scope;
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
    float f = 0;
    EXPECT_EQ(std::sscanf("2.25", "%f", &f), 1);
    EXPECT_EQ(f, 2.25f);
  }
  EXPECT_EQ(uselocale(static_cast<locale_t>(0)), before);
}

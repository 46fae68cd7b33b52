/*
 * Checks two locale helpers: a scope object under which the C library prints and parses numbers
 * with a decimal point, and a lookup that reduces the environment's language settings to language
 * letters. The lookup is driven by a table of settings and expected letters, and Put applies all
 * four variables for every row, so no row inherits a value from the row before.
 */
#include "platform/locale/zsysLocale.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>

TEST(zsysLocale, NumbersUseThePointInsideTheScopeAndTheThreadLocaleComesBack) {
  // A zero argument only asks for the thread's locale handle and changes nothing.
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

namespace {

struct LocaleCase {
  const char* language;  // null: unset
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  const char* expected;
};

// Null and empty differ here: null removes the variable, while "" leaves it set with no text, and
// the table covers both.
void Put(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

}  // namespace

TEST(zsysLocale, TheFirstSetVariableGivesTheLanguageLetters) {
  const LocaleCase cases[] = {
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru"},
      {nullptr, nullptr, nullptr, "de.UTF-8", "de"},
      {nullptr, nullptr, nullptr, "ca@valencia", "ca"},
      {nullptr, nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, nullptr, "POSIX", "en"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
      {"C", nullptr, nullptr, "fr_FR", "en"},
      {nullptr, nullptr, nullptr, nullptr, ""},
      // LANGUAGE is a list: its first entry wins over everything else.
      {"fr_FR:en", "de_DE.UTF-8", "it_IT", "es_ES", "fr"},
      {"pt", nullptr, nullptr, "es_ES", "pt"},
      // Empty variables, or an empty first entry, pass the turn to the next variable.
      {"", "", "it_IT.UTF-8", "es_ES", "it"},
      {":fr", nullptr, nullptr, "en_GB", "en"},
      {"", "pl_PL", "it_IT", "es_ES", "pl"},
      {nullptr, "", "", "", ""},
  };
  for (const LocaleCase& c : cases) {
    Put("LANGUAGE", c.language);
    Put("LC_ALL", c.lcAll);
    Put("LC_MESSAGES", c.lcMessages);
    Put("LANG", c.lang);
    EXPECT_EQ(zsys::UserInterfaceLanguage(), c.expected)
        << "LANGUAGE=" << (c.language ? c.language : "(unset)") << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
}

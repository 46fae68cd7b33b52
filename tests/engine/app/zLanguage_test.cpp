/*
 * Covers the language table, the lookups by code and name, the system language, the choice made at
 * start-up and the notification of listeners. Languages are passed around as table indices, with
 * zLANGUAGE_NONE for no match. The current language, the environment variables and the listener
 * list belong to the process, so the tests set what they depend on before they check it. Only the
 * state at load needs a fresh process, as a changed language cannot show it.
 */
#include "engine/app/zLanguage.h"

#include "common/core/zCommandLine.h"
#include "engine/app/zLanguageListeners.h"
#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The three variables cleared first take precedence over LANG in the usual locale lookup. Left set
// by the machine running the tests, they could hide the value under test. A null pszLang leaves
// all four unset.
void SetLanguageEnvironment(const char* pszLang) {
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  if (pszLang)
    setenv("LANG", pszLang, 1);
  else
    unsetenv("LANG");
}

TEST(zLanguage, TheTableHoldsTwentyFourLanguagesAndFrenchIsCurrentAtLoad) {
  // At load: before any test of this process set a language.
  zRunInAFreshProcess([] {
    EXPECT_EQ(zGetCurrentLanguage(), 1u);
    EXPECT_TRUE(zGetCurrentLanguageCode() == "FR");
  });
  const struct {
    zUInt32 uIndex;
    const char* pszCode;
    const char* pszName;
  } rows[] = {{0, "EN", "English"}, {2, "DE", "German"},  {6, "NL", "Dutch"},
              {17, "UK", "Ukrainian"}, {19, "JP", "Japanese"}, {23, "C1", "Custom1"}};
  for (const auto& row : rows) {
    EXPECT_TRUE(zGetLanguageCode(row.uIndex) == row.pszCode) << row.uIndex;
    EXPECT_TRUE(zGetLanguageName(row.uIndex) == row.pszName) << row.uIndex;
    // The entries reference their literals: nothing was copied.
    EXPECT_TRUE(zGetLanguageCode(row.uIndex).IsNotOwned());
  }
  // A round trip through both lookups must come back to the same index. If two rows shared a code
  // or a name, the lookup could answer only one of them and the other row would fail.
  for (zUInt32 i = 0; i < zLANGUAGE_COUNT; ++i) {
    EXPECT_EQ(zGetLanguageCode(i).GetLength(), 2u);
    EXPECT_EQ(zFindLanguageByCode(zGetLanguageCode(i).GetText()), i) << "codes are unique";
    EXPECT_EQ(zFindLanguageByName(zGetLanguageName(i)), i) << "names are unique";
  }
  // zLANGUAGE_NONE may be passed to both getters and gives an empty text, so a failed lookup can
  // be handed on without a check.
  EXPECT_TRUE(zGetLanguageCode(zLANGUAGE_NONE).IsEmpty());
  EXPECT_TRUE(zGetLanguageName(zLANGUAGE_NONE).IsEmpty());
}

TEST(zLanguage, CodesMatchOnTheirFirstTwoLettersAndNamesExactly) {
  // Letter case is ignored and text after the second letter does not count, so "french" finds FR
  // at index 1. A text shorter than two letters, such as "f", finds nothing.
  const struct {
    const char* pszText;
    zUInt32 uLanguage;
  } codes[] = {{"fr", 1}, {"FR", 1}, {"kO", 21}, {"french", 1}, {"f", zLANGUAGE_NONE}, {"", zLANGUAGE_NONE},
               {"zz", zLANGUAGE_NONE}, {"c1", 23}};
  for (const auto& c : codes) EXPECT_EQ(zFindLanguageByCode(c.pszText), c.uLanguage) << c.pszText;

  // Each miss differs from "German" in one way: letter case, a missing last letter or an extra
  // one.
  const struct {
    const char* pszText;
    zUInt32 uLanguage;
  } names[] = {{"German", 2}, {"german", zLANGUAGE_NONE}, {"Germa", zLANGUAGE_NONE}, {"Germany", zLANGUAGE_NONE},
               {"Custom0", 22}, {"", zLANGUAGE_NONE}};
  for (const auto& n : names) EXPECT_EQ(zFindLanguageByName(zCStringView::FromSz(n.pszText)), n.uLanguage) << n.pszText;
}

TEST(zLanguage, TheSystemLanguageIsOneOfNineOrNone) {
  // Being in the table is not enough: "nl_NL.UTF-8" gives no language although Dutch has index 6.
  // The "C" and "POSIX" locales count as English, index 0, while an unset LANG gives none.
  const struct {
    const char* pszLang;
    zUInt32 uLanguage;
  } cases[] = {{"de_DE.UTF-8", 2}, {"en_US", 0}, {"es_ES", 3}, {"fr_CA.UTF-8", 1}, {"it", 4},
               {"ko_KR.UTF-8", 21}, {"pl_PL", 10}, {"pt_BR", 5}, {"ru_RU.UTF-8", 18},
               {"nl_NL.UTF-8", zLANGUAGE_NONE}, {"uk_UA", zLANGUAGE_NONE}, {"C", 0},
               {"C.UTF-8", 0}, {"POSIX", 0}, {nullptr, zLANGUAGE_NONE}};
  for (const auto& c : cases) {
    SetLanguageEnvironment(c.pszLang);
    EXPECT_EQ(zGetSystemLanguage(), c.uLanguage) << (c.pszLang ? c.pszLang : "(unset)");
  }
}

struct zSStartCase {
  const char* pszOption;  // null: none
  const char* pszLang;
  zUInt32 uLanguage;
};

TEST(zLanguage, TheStartUpTakesTheLocOptionElseTheSystemLanguageElseKeepsFrench) {
  // A value that names nothing falls through to the system language, and French remains when that
  // gives none either. For example "-loc=zz" with "ru_RU.UTF-8" ends at 18, while "-loc=" with
  // LANG unset stays at 1.
  const zSStartCase cases[] = {
      {"-loc=fr", "ru_RU.UTF-8", 1},
      {"-loc:DE", nullptr, 2},
      {"-loc=German", nullptr, 2},   // a name of the table is taken too, letter case ignored
      {"-loc=ITALIAN", nullptr, 4},
      {"-loc=zz", "ru_RU.UTF-8", 18},  // no such code: the system language
      {"-loc=frx", "de_DE", 2},        // the whole value must match
      {"-locfr", "it_IT", 4},          // the "f" is taken for the separator: "r" names nothing
      {"-loc", "es_ES", 3},            // nothing behind the option
      {"-loc=", nullptr, 1},
      {nullptr, "nl_NL.UTF-8", 1},     // a language the program does not know: French stays
      {nullptr, "pl_PL.UTF-8", 10},
  };
  for (const zSStartCase& c : cases) {
    SetLanguageEnvironment(c.pszLang);
    // The language left by the previous row must not carry over, since the rows that keep French
    // expect index 1.
    zSetCurrentLanguage(1);
    const char* apszArgs[] = {"prog", c.pszOption};
    zCCommandLine commandLine;
    // Without an option the count is 1, so the null second element is not part of the command
    // line.
    commandLine.Init(c.pszOption ? 2 : 1, apszArgs);
    zInitLocalCurrentLanguage(false);
    EXPECT_EQ(zGetCurrentLanguage(), 1u) << "the shut-down call does nothing";
    zInitLocalCurrentLanguage(true);
    EXPECT_EQ(zGetCurrentLanguage(), c.uLanguage) << (c.pszOption ? c.pszOption : "(none)") << " "
                                                  << (c.pszLang ? c.pszLang : "(unset)");
  }
}

std::vector<std::string> g_calls;
// Also notes the current language during the call, which is how the test tells whether the new
// index has been stored yet.
void Listen(void* pObject, zUInt32 uOld, zUInt32 uNew) {
  g_calls.push_back(std::string(static_cast<const char*>(pObject)) + ":" + std::to_string(uOld) + ">" +
                    std::to_string(uNew) + " current " + std::to_string(zGetCurrentLanguage()));
}

TEST(zLanguage, SettingTheLanguageTellsEveryListenerTheOldAndNewIndexBeforeStoringIt) {
  char a[] = "a", b[] = "b";
  const zSLanguageChangeListener la{a, Listen}, lb{b, Listen};
  zSetCurrentLanguage(1);
  g_calls.clear();
  zAddLanguageChangeListener(la, zGetLanguageChangeListenerCount());
  zAddLanguageChangeListener(lb, zGetLanguageChangeListenerCount());
  zSetCurrentLanguage(2);
  // "current 1" in both entries shows that index 2 was stored only after the last listener had
  // returned.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1>2 current 1", "b:1>2 current 1"}));
  EXPECT_EQ(zGetCurrentLanguage(), 2u);

  EXPECT_TRUE(zRemoveLanguageChangeListener(la));
  EXPECT_FALSE(zRemoveLanguageChangeListener(la));
  g_calls.clear();
  zSetCurrentLanguage(18);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b:2>18 current 2"}));
  EXPECT_TRUE(zRemoveLanguageChangeListener(lb));
  EXPECT_EQ(zGetLanguageChangeListenerCount(), 0u);
}

}  // namespace

/*
 * Checks the fixed table of twelve arguments that zCCommandLine keeps and the prefix search over
 * it. Constructing a command line makes it the current one, and destroying it clears that holder
 * only if it is still the one held. Arguments are kept as pointers, so the tests keep their texts
 * alive as long as the command line is used.
 */
#include "common/core/zCommandLine.h"

#include "common/core/zString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(zCommandLine, InitKeepsAtMostTwelveArgumentsAndWritesNothingBeyond) {
  const char* apszArgs[13];
  std::string aTexts[13];
  for (int i = 0; i < 13; ++i) {
    aTexts[i] = "-arg" + std::to_string(i);
    apszArgs[i] = aTexts[i].c_str();
  }
  // Places the guard bytes behind the command line, so that storing a thirteenth argument would
  // show up in them.
  struct {
    zCCommandLine commandLine;
    unsigned char aGuard[32];
  } record;
  std::memset(record.aGuard, 0xA5, sizeof record.aGuard);

  record.commandLine.Init(13, apszArgs);
  EXPECT_EQ(record.commandLine.GetCount(), 12u);
  // Compares addresses, not characters: the caller's pointers are stored as they are.
  for (zUInt32 i = 0; i < 12; ++i) EXPECT_EQ(record.commandLine.Argument(i), apszArgs[i]);
  EXPECT_EQ(record.commandLine.Argument(12), zEmptyTextA);
  for (unsigned char c : record.aGuard) EXPECT_EQ(c, 0xA5);
  EXPECT_TRUE(zCurrentCommandLine.Holds(&record.commandLine));
}

TEST(zCommandLine, SlotsPastTheCountHoldTheEmptyTextAndTheCurrentOneIsClearedWithIt) {
  const char* apszArgs[] = {"game.exe", "-dev"};
  {
    zCCommandLine commandLine;
    EXPECT_EQ(zCurrentCommandLine.Get(), &commandLine);
    EXPECT_EQ(commandLine.GetCount(), 0u);
    commandLine.Init(2, apszArgs);
    EXPECT_EQ(commandLine.GetCount(), 2u);
    EXPECT_STREQ(commandLine.Argument(1), "-dev");
    for (zUInt32 i = 2; i < zCCommandLine::kMaxArguments; ++i) EXPECT_EQ(commandLine.m_apszArguments[i], zEmptyTextA);

    zCCommandLine other;
    EXPECT_TRUE(zCurrentCommandLine.Holds(&other));
    // The newer command line is held, so clearing on behalf of the older one must change nothing.
    zCurrentCommandLine.ClearIf(&commandLine);
    EXPECT_TRUE(zCurrentCommandLine.Holds(&other));
    // Locals end in reverse order: other goes first and is no longer held, then commandLine clears
    // the holder, leaving null.
    zCurrentCommandLine.Set(&commandLine);
  }
  EXPECT_EQ(zCurrentCommandLine.Get(), nullptr);
}

}  // namespace

namespace {

struct zSPrefixCase {
  const char* pszOption;
  // An empty text differs from null: the option was found with nothing after it.
  const char* pszExpected;  // null: not found
};

TEST(zCommandLine, AnOptionIsFoundAtTheStartOfAnArgumentWithLetterCaseCounting) {
  const char* apszArgs[] = {"prog", "-tam=12", "-loc=fr", "-developer"};
  zCCommandLine commandLine;
  commandLine.Init(4, apszArgs);
  const zSPrefixCase cases[] = {
      {"-tam=", "12"}, {"-loc", "=fr"}, {"-x", nullptr},      {"-TAM=", nullptr},
      {"-dev", "eloper"}, {"pro", "g"},  // the program path is searched too
      {"-tam=12", ""},  {"tam", nullptr},  // only the start of an argument counts
  };
  for (const zSPrefixCase& c : cases) {
    // The result points into the argument right behind the prefix, so "-loc" on "-loc=fr" gives
    // "=fr".
    const char* pszFound = commandLine.FindPrefix(c.pszOption);
    if (!c.pszExpected) {
      EXPECT_EQ(pszFound, nullptr) << c.pszOption;
      EXPECT_FALSE(commandLine.HasOption(c.pszOption)) << c.pszOption;
    } else {
      ASSERT_NE(pszFound, nullptr) << c.pszOption;
      EXPECT_STREQ(pszFound, c.pszExpected) << c.pszOption;
      EXPECT_TRUE(commandLine.HasOption(c.pszOption)) << c.pszOption;
    }
  }
}

TEST(zCommandLine, OptionsPastTheTwelfthArgumentAreNotSeen) {
  std::string aTexts[20];
  const char* apszArgs[20];
  for (int i = 0; i < 20; ++i) {
    aTexts[i] = "-opt" + std::to_string(i) + "=x";
    apszArgs[i] = aTexts[i].c_str();
  }
  zCCommandLine commandLine;
  commandLine.Init(20, apszArgs);
  // Index 11 is the twelfth and last argument kept; index 12 is already dropped.
  EXPECT_STREQ(commandLine.FindPrefix("-opt11="), "x");
  EXPECT_EQ(commandLine.FindPrefix("-opt12="), nullptr);
  EXPECT_FALSE(commandLine.HasOption("-opt19"));
}

}  // namespace

/*
 * Checks a command line that stores the caller's argument pointers in a fixed array of twelve
 * slots and fills the slots past its count with the shared empty text. Constructing a command line
 * makes it the current one, and its destructor clears the current one if it still holds that
 * object.
 */
#include "engine/app/core/zCommandLine.h"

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
  // The guard follows the object directly, so a thirteenth pointer written past the array would
  // change the 0xA5 bytes.
  struct {
    zCCommandLine commandLine;
    unsigned char aGuard[32];
  } record;
  std::memset(record.aGuard, 0xA5, sizeof record.aGuard);

  record.commandLine.Init(13, apszArgs);
  EXPECT_EQ(record.commandLine.GetCount(), 12u);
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
    zCurrentCommandLine.ClearIf(&commandLine);
    EXPECT_TRUE(zCurrentCommandLine.Holds(&other));
    // The other command line is destroyed first, being declared last. Making this one current
    // again lets its own destructor do the clearing.
    zCurrentCommandLine.Set(&commandLine);
  }
  EXPECT_EQ(zCurrentCommandLine.Get(), nullptr);
}

}  // namespace

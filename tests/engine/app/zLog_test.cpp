/*
 * Checks the text zLog writes for each level and its refusal of unknown levels, using a capture
 * object that must exist before the first call.
 */
#include "engine/app/zLog.h"

#include "zLogCapture.h"

#include <gtest/gtest.h>

#include <string>

TEST(zLogLines, EachLevelWritesOneLineWithItsNameBeforeTheMessage) {
  // A null message is written like an empty one, and "50% done" comes out unchanged, so the
  // message is not treated as a format string.
  const struct {
    zSLogLevel::EType level;
    const char* message;
    const char* line;
  } cases[] = {
      {zSLogLevel::Trace, "enter", "Trace: enter\n"},
      {zSLogLevel::Debug, "x = 3", "Debug: x = 3\n"},
      {zSLogLevel::Info, "Door locked", "Info: Door locked\n"},
      {zSLogLevel::Warn, "", "Warn: \n"},
      {zSLogLevel::Error, nullptr, "Error: \n"},
      {zSLogLevel::Fatal, "50% done", "Fatal: 50% done\n"},
  };
  zCLogCapture log;
  std::string expected;
  for (const auto& c : cases) {
    EXPECT_TRUE(zLog(c.level, c.message)) << c.line;
    expected += c.line;
  }
  EXPECT_EQ(log.Written(), expected);
}

TEST(zLogLines, ALevelPastFatalIsRefusedAndWritesNothing) {
  zCLogCapture log;
  EXPECT_FALSE(zLog(zSLogLevel::EType(6), "lost"));
  // Read as a signed number this is -1, which a check against the upper bound alone would let
  // through.
  EXPECT_FALSE(zLog(zSLogLevel::EType(0xffffffffu), "lost"));
  EXPECT_EQ(log.Written(), "");
}

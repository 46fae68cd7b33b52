/*
 * Checks what reaches the log stream, by pointing it at memory with zCLogCapture and comparing the
 * whole text at the end. A line passes from zLog, zLogF, zLogLine or the platform's LogLine to
 * that stream; the levelled forms put the level's name in front and refuse a level past Fatal.
 * Known host folders are cut from the paths in a line, and they are shared settings that a test
 * must clear again.
 */
#include "common/core/zLog.h"

#include "common/core/zLogCapture.h"
#include "common/core/zPathText.h"
#include "platform/debug/zsysLog.h"

#include <gtest/gtest.h>

#include <string>

TEST(zLogLines, LogLevelsAreNamedInOrder) {
  const char* names[] = {"Trace", "Debug", "Info", "Warn", "Error", "Fatal", ""};
  // Runs one past the last level on purpose: 6 has no name and gives an empty text, like 99.
  for (zUInt32 i = 0; i <= zLOG_LEVEL_COUNT; ++i) EXPECT_EQ(zGetLogLevelName(i), names[i]) << i;
  EXPECT_EQ(zGetLogLevelName(99), "");
}

TEST(zLogLines, EachLevelWritesOneLineWithItsNameBeforeTheMessage) {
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
  EXPECT_FALSE(zLog(zSLogLevel::EType(0xffffffffu), "lost"));
  EXPECT_EQ(log.Written(), "");
}

TEST(zLogLines, FormattedLinesAndThePlatformFloorsLinesReachTheLogStream) {
  zCLogCapture log;
  // The level stands only before the first line of the message, although the text holds a line
  // feed.
  EXPECT_TRUE(zLogF(zSLogLevel::Error, "shader \"%s\" does not compile:\n%s", "a.glsl", "0:1: no main"));
  EXPECT_FALSE(zLogF(zSLogLevel::EType(6), "lost %d", 1));
  zLogLine("max system bytes = %10zu", std::size_t(4096));
  // The platform floor cannot include the writer; the writer took its sink when the program started.
  zsys::LogLine("zwin: GL entry points not loaded (%s)", "none");
  EXPECT_EQ(log.Written(),
            "Error: shader \"a.glsl\" does not compile:\n0:1: no main\n"
            "max system bytes =       4096\n"
            "zwin: GL entry points not loaded (none)\n");
}

// A line names a file as a player finds it: from the data root or the save folder's parent on,
// wherever in the line the host path stands, with control bytes of names written out.
TEST(zLogLines, HostFoldersAreLeftOutAndControlBytesWrittenOut) {
  zSetShownPathFolder(0, "/data/root/"_zl);
  zSetShownPathFolder(1, "/game/bin/"_zl);
  // A folder is cut where more of a path follows it; in the archive case it ends at the quote and
  // stays, since cutting it would leave empty quotes. The byte 0x1b becomes the four characters
  // \x1b, while line feed and tab pass through.
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"/data/root/Zt/a.level.zt: cut short", "Error: Zt/a.level.zt: cut short\n"},
      {"shader \"/data/root/shaders/lit.cg.px\" does not compile", "Error: shader \"shaders/lit.cg.px\" does not compile\n"},
      {"/game/bin/Save/Player/Ann.sav is set aside", "Error: Save/Player/Ann.sav is set aside\n"},
      {"/elsewhere/file", "Error: /elsewhere/file\n"},
      {"no archive in \"/data/root/\"", "Error: no archive in \"/data/root/\"\n"},
      {"A\x1b[31mx.sav\x7f", "Error: A\\x1b[31mx.sav\\x7f\n"},
      {"listing:\n\t0:1: no main", "Error: listing:\n\t0:1: no main\n"},
  };
  zCLogCapture log;
  std::string expected;
  for (const auto& c : cases) {
    zLogF(zSLogLevel::Error, "%s", c.text);
    expected += c.line;
  }
  // An empty view forgets the folder, so the last check sees the full path again.
  zSetShownPathFolder(0, zCStringView());
  zSetShownPathFolder(1, zCStringView());
  EXPECT_EQ(log.Written(), expected);
  EXPECT_EQ(std::string(zShownPath("/data/root/Zt/a"_zl).GetText()), "/data/root/Zt/a") << "forgotten folders";
}

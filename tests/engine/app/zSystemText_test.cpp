/*
 * Checks the helpers that turn system state into text, plus library loading and environment
 * variables. The time, duration and user-name helpers append to the string they are given, while a
 * successful clipboard read replaces it. Time zone, errno, clipboard and environment belong to the
 * whole process, so a test sets what it depends on just before the call.
 */
#include "engine/app/zSystemText.h"

#include "platform/window/zwinDesktop.h"

#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <string>
#include <unistd.h>

TEST(zSystemText, TheTimeTextIsTheLocalTimeOfTheTimeZone) {
  setenv("TZ", "UTC", 1);
  // The C library takes up a changed TZ here.
  tzset();
  zCString out("at ");
  zGetTimeText(978307200, out);  // 2001-01-01 00:00:00 UTC, a Monday
  EXPECT_EQ(out, "at Mon 01/01/2001 00:00:00");
  setenv("TZ", "UTC-2", 1);            // two hours east of UTC
  tzset();
  zCString east;
  // 45 days after 1 January is 15 February, three weekdays past Monday; 3661 seconds make
  // 01:01:01, and the zone adds two hours.
  zGetTimeText(978307200 + 86400 * 45 + 3661, east);
  EXPECT_EQ(east, "Thu 15/02/2001 03:01:01");
}

TEST(zSystemText, DurationsNameOnlyTheUnitsTheyExceed) {
  struct Case {
    zUInt32 seconds;
    const char* text;
  };
  // A unit appears only when its size is exceeded: 3600 stays "60mn, 0s", while 86401 becomes one
  // day and skips the zero hours and minutes. Seconds are shown even when zero.
  const Case cases[] = {{3661, "1h, 1mn, 1s"}, {86400, "24h, 0s"},  {90061, "1d, 1h, 1mn, 1s"},
                        {60, "60s"},           {61, "1mn, 1s"},     {0, "0s"},
                        {3600, "60mn, 0s"},    {86401, "1d, 1s"}};
  for (const Case& c : cases) {
    zCString out;
    zGetDurationText(c.seconds, out);
    EXPECT_EQ(out, c.text) << c.seconds;
  }
  zCString span("took ");
  zGetDurationText(1000, 4661, span);
  EXPECT_EQ(span, "took 1h, 1mn, 1s");
  zCString backwards;
  // An end before the start must not wrap around as an unsigned difference.
  zGetDurationText(10, 5, backwards);
  EXPECT_EQ(backwards, "0s");
}

TEST(zSystemText, AnEmptyClipboardAnswersFalseAndLeavesTheStringAlone) {
  // Empty: nothing in this process has put text there yet.
  zRunInAFreshProcess([] {
    zCString out("kept");
    EXPECT_FALSE(zGetClipboardText(out));
    EXPECT_EQ(out, "kept");
  });
}

TEST(zSystemText, ClipboardTextArrivesAsEightBitText) {
  // The two bytes of the accented e become the single byte E9; the euro sign becomes a question
  // mark.
  ASSERT_TRUE(zwin::SetClipboardText("caf\xC3\xA9 \xE2\x82\xAC"));
  zCString out("old");
  ASSERT_TRUE(zGetClipboardText(out));
  EXPECT_EQ(out, "caf\xE9 ?");
}

TEST(zSystemText, ErrorTextsCarryTheNumberAndTheSystemsMessage) {
  zCString known, unknown;
  zGetErrorText(ENOENT, known);
  zGetErrorText(987654, unknown);
  EXPECT_EQ(known, "2 No such file or directory");
  EXPECT_EQ(unknown, "987654 Could not retrieve error text");
  errno = EACCES;
  EXPECT_EQ(zGetLastErrorText(), "13 Permission denied");
  // Set again, because the calls in between may have changed errno.
  errno = EACCES;
  // Kept as a reference, so the checks below see what each free call does to the cached string
  // itself.
  const zCString& cached = zGetLastErrorCodeText();
  EXPECT_EQ(cached, "code 13");
  zFreeLastErrorCodeText(true);
  EXPECT_EQ(cached, "code 13");
  zFreeLastErrorCodeText(false);
  EXPECT_EQ(cached, "");
  EXPECT_EQ(cached.GetCapacity(), 0u);
}

TEST(zSystemText, LibrariesLoadByName) {
  void* h = nullptr;
  ASSERT_TRUE(zLoadLibrary("libm.so.6", &h));
  EXPECT_NE(h, nullptr);
  zFreeLibrary(h);
  EXPECT_FALSE(zCanLoadLibrary("libzproject-missing.so"));
  EXPECT_FALSE(zLoadLibrary("libzproject-missing.so", &h));
  EXPECT_EQ(h, nullptr);
}

TEST(zSystemText, EnvironmentVariablesAreSetAndReplacedButNeedANameAndAValue) {
  EXPECT_TRUE(zSetEnvironmentVariable("ZENGINE_TEST_VARIABLE", "one"));
  EXPECT_STREQ(std::getenv("ZENGINE_TEST_VARIABLE"), "one");
  EXPECT_TRUE(zSetEnvironmentVariable("ZENGINE_TEST_VARIABLE", "two words"));
  EXPECT_STREQ(std::getenv("ZENGINE_TEST_VARIABLE"), "two words");
  EXPECT_FALSE(zSetEnvironmentVariable("ZENGINE_TEST_VARIABLE", nullptr));
  EXPECT_FALSE(zSetEnvironmentVariable(nullptr, "x"));
  // An equals sign ends the name in an environment entry, so it cannot be part of one.
  EXPECT_FALSE(zSetEnvironmentVariable("A=B", "x"));
  EXPECT_EQ(std::getenv("A"), nullptr);
  unsetenv("ZENGINE_TEST_VARIABLE");
}

TEST(zSystemText, TheUserNameIsAppendedFromTheUserDatabase) {
  const passwd* pw = getpwuid(geteuid());
  ASSERT_NE(pw, nullptr);
  zCString out("user ");
  ASSERT_TRUE(zGetUserName(out));
  EXPECT_STREQ(out.GetText(), (std::string("user ") + pw->pw_name).c_str());
}

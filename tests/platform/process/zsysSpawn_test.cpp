/*
 * Checks how command text is split into arguments and how programs are started with them.
 * Splitting is compared with a table of quoting cases; starting runs the real `test` program,
 * whose exit status shows whether its arguments and work folder arrived as given. A failed start
 * is told from a program's own non-zero status by the return value.
 */
#include "platform/process/zsysSpawn.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include <filesystem>

#include "zTestFolder.h"

TEST(zsysSpawn, CommandLinesSplitByTheQuotingRules) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    V args;
  } cases[] = {
      {"", V{}},
      {"  a \t b  ", V{"a", "b"}},
      {"\"C:/My Data/in.wav\" -o\"out dir/s.ogg\"", V{"C:/My Data/in.wav", "-oout dir/s.ogg"}},
      {"\"\" x", V{"", "x"}},
      {"\"a \"\"q\"\" b\"", V{"a \"q\" b"}},
      {"a\\\\b \\\"q\\\" \"c\\\\\" d", V{"a\\\\b", "\"q\"", "c\\", "d"}},
      {"\"unclosed arg", V{"unclosed arg"}},
      {"x; touch y", V{"x;", "touch", "y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(zsys::SplitCommandLine(c.text), c.args) << c.text;
}

TEST(zsysSpawn, ArgumentsReachTheProgramUntouchedByAnyShell) {
  zTestFolder dir;
  // Neither expected status equals -2, so a status that was never written fails the checks.
  int status = -2;
  // `test A = A` exits with 0 only when each side arrives as one argument.
  ASSERT_TRUE(zsys::RunProgram("/usr/bin/test", {"a; touch x", "=", "a; touch x"}, dir.Path(), &status));
  EXPECT_EQ(status, 0);
  // A shell would replace $(touch x) and create the file; passed as plain text it differs from
  // "x", so `test` exits with 1.
  ASSERT_TRUE(zsys::RunProgram("/usr/bin/test", {"$(touch x)", "=", "x"}, dir.Path(), &status));
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST(zsysSpawn, TheWorkFolderIsTheChildsOnly) {
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
  int status = -2;
  // Started in /usr/bin, `test -f test` finds itself.
  ASSERT_TRUE(zsys::RunProgram("/usr/bin/test", {"-f", "test"}, "/usr/bin", &status));
  EXPECT_EQ(status, 0);
  char after[PATH_MAX];
  ASSERT_NE(getcwd(after, sizeof(after)), nullptr);
  EXPECT_STREQ(before, after);

  EXPECT_FALSE(zsys::RunProgram("/usr/bin/true", {}, "/no/such/folder", &status));
  EXPECT_FALSE(zsys::RunProgram("/no/such/program", {}, "", &status));
  EXPECT_FALSE(zsys::StartDetached("no-such-program-anywhere", {}));
}

/*
 * Checks the system queries: distribution name, kernel and machine name, user and host,
 * environment variables and error texts. The distribution parser takes its text as an argument, so
 * it runs on fixed samples, while the others ask the running system and are checked loosely or
 * with values set by the test.
 */
#include "platform/system/zsysInfo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

TEST(zsysInfo, TheDistributionNameComesFromPrettyNameElseNameUnquoted) {
  struct Case {
    const char* text;
    const char* name;
  };
  // PRETTY_NAME wins even when NAME stands first, enclosing quotes of either kind are removed, an
  // escaped quote becomes a plain one, and a commented line counts for nothing.
  const Case cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
      {"NAME=Fedora\nVERSION=39\n", "Fedora"},
      {"PRETTY_NAME='Single quoted'\n", "Single quoted"},
      {"PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
      {"ID=debian\n# PRETTY_NAME=comment\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(zsys::OsReleaseName(c.text), c.name) << c.text;
}

TEST(zsysInfo, TheSystemNameEndsWithTheKernelAndMachine) {
  std::string name;
  ASSERT_TRUE(zsys::OsName(&name));
  EXPECT_NE(name.find("Linux "), std::string::npos) << name;
  EXPECT_NE(name.find("x86_64"), std::string::npos) << name;
}

TEST(zsysInfo, UserAndHostNamesAreKnown) {
  EXPECT_FALSE(zsys::UserName().empty());
  EXPECT_FALSE(zsys::HostName().empty());
}

TEST(zsysInfo, EnvironmentVariablesAreSetAndReadAndMissingOnesLeaveTheValueAlone) {
  ASSERT_TRUE(zsys::SetEnvironment("ZSYS_INFO_TEST", "a b"));
  std::string value = "old";
  EXPECT_TRUE(zsys::GetEnvironment("ZSYS_INFO_TEST", &value));
  EXPECT_EQ(value, "a b");
  value = "old";
  EXPECT_FALSE(zsys::GetEnvironment("ZSYS_INFO_TEST_MISSING", &value));
  EXPECT_EQ(value, "old");
  // A name containing '=' is refused, since environment entries are stored as NAME=value.
  EXPECT_FALSE(zsys::SetEnvironment("A=B", "x"));
}

TEST(zsysInfo, ErrorTextsAreTheSystemsMessagesAndEmptyForUnknownNumbers) {
  EXPECT_EQ(zsys::ErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(zsys::ErrorText(987654), "");
}

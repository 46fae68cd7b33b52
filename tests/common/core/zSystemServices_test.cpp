/*
 * Covers the small system services: registry values kept in a text file, version answers, pointer
 * checks and the clipboard. The registry tests write through the service and then read the whole
 * file back, so that unwanted changes elsewhere in it show up too. The fixture gives each of them
 * a temporary folder, and none touches the user's own settings. The other tests need no files and
 * compare plain results with tables.
 */
#include "common/core/zSystemServices.h"

#include "common/core/zLogCapture.h"
#include "zTestSaveFaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class Registry : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char folder[] = "/tmp/zregXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    m_folder = folder;
    // The subfolder is not made here, so the first write has to create it.
    m_path = m_folder + "/voidhaul/registry.ini";
  }
  void TearDown() override { std::system(("rm -rf '" + m_folder + "'").c_str()); }
  zCStringView Path() const { return zCStringView(m_path.c_str(), zUInt32(m_path.size())); }
  // A file that does not exist reads as empty text.
  std::string FileText() const {
    std::ifstream in(m_path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string m_folder, m_path;
};

TEST_F(Registry, AValueWrittenLandsInItsKeysSectionAndAnotherValueOfTheKeyJoinsIt) {
  const auto root = zERegistryRoot::CurrentUser;
  ASSERT_TRUE(zWriteRegistryStringTo(Path(), root, "Software\\Void"_zl, "Path"_zl, "c:\\games = x"_zl));
  ASSERT_TRUE(zWriteRegistryStringTo(Path(), root, "Software\\Void"_zl, "Lang"_zl, "fr"_zl));
  ASSERT_TRUE(zWriteRegistryStringTo(Path(), root, "Software\\Void"_zl, "Lang"_zl, "de"_zl));
  // Lang was written twice and appears once, with the later value. The value of Path keeps its own
  // '=', which is refused in names but not in values.
  EXPECT_EQ(FileText(), "[HKEY_CURRENT_USER\\Software\\Void]\nPath=c:\\games = x\nLang=de\n");
}

TEST_F(Registry, TextThatWouldAddEntriesIsRefusedAndTheFileIsUnchanged) {
  const auto root = zERegistryRoot::CurrentUser;
  ASSERT_TRUE(zWriteRegistryStringTo(Path(), root, "Key"_zl, "Name"_zl, "v"_zl));
  const std::string before = FileText();
  // A line break in any part could start a new line, a ']' would close the section name early, and
  // a '=' in the name would move the point where the value begins. An empty name is refused as
  // well.
  struct Case {
    zCStringView subKey, name, value;
  } cases[] = {
      {"Key"_zl, "Name"_zl, "v\n[Evil]\nx=1"_zl},
      {"Key"_zl, "Name"_zl, "v\r"_zl},
      {"Key"_zl, "Na\nme"_zl, "v"_zl},
      {"Key]\n[Evil"_zl, "Name"_zl, "v"_zl},
      {"Key]x"_zl, "Name"_zl, "v"_zl},
      {"Key"_zl, "Name=x"_zl, "v"_zl},
      {"Key"_zl, ""_zl, "v"_zl},
  };
  for (const Case& c : cases) EXPECT_FALSE(zWriteRegistryStringTo(Path(), root, c.subKey, c.name, c.value)) << c.value.GetText();
  // 7 stands for no known root, so there is no section to write to.
  EXPECT_FALSE(zWriteRegistryStringTo(Path(), zERegistryRoot(7), "Key"_zl, "Name"_zl, "v"_zl));
  EXPECT_EQ(FileText(), before);
}

TEST_F(Registry, AFailedSaveSaysWhyOnTheLogAndKeepsTheFile) {
  const auto root = zERegistryRoot::CurrentUser;
  ASSERT_TRUE(zWriteRegistryStringTo(Path(), root, "Key"_zl, "Name"_zl, "v"_zl));
  const std::string before = FileText();
  const struct {
    zETestSaveFault fault;
    std::string line;
  } cases[] = {
      {zETestSaveFault::Write, "registry: cannot write " + m_path + "\n"},
      {zETestSaveFault::Rename, "registry: cannot replace " + m_path + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    zCLogCapture log;
    // Declared after the log, so it is destroyed first and the log outlives the fault. Both end
    // with the loop pass, which keeps one case from affecting the next.
    zCTestSaveFault failing(c.fault);
    EXPECT_FALSE(zWriteRegistryStringTo(Path(), root, "Key"_zl, "Name"_zl, "w"_zl)) << zTestSaveFaultName(c.fault);
    EXPECT_EQ(log.Written(), c.line);
    EXPECT_EQ(FileText(), before) << zTestSaveFaultName(c.fault);
  }
  zCLogCapture log;
  EXPECT_FALSE(zWriteRegistryStringTo(Path(), zERegistryRoot(7), "Key"_zl, "Name"_zl, "v"_zl));
  EXPECT_EQ(log.Written(), "registry: unknown root key\n");
}

TEST(zSystemServices, RootNamesAndOsVersionsFollowTheirTables) {
  EXPECT_EQ(zGetRegistryRootName(zERegistryRoot::CurrentUser), "HKEY_CURRENT_USER");
  EXPECT_EQ(zGetRegistryRootName(zERegistryRoot::CurrentConfig), "HKEY_CURRENT_CONFIG");
  EXPECT_EQ(zGetRegistryRootName(zERegistryRoot(0x80000004u)), "");
  // 5.2 is reported as 5.1 and 6.3 as 6.2, while 10.0 becomes 6.0 and not 6.2: lowering the major
  // version does not raise the minor one.
  struct Case {
    zUInt16 major, minor, wantMajor, wantMinor;
  } cases[] = {{5, 0, 5, 0}, {5, 2, 5, 1}, {10, 0, 6, 0}, {6, 1, 6, 1}, {6, 3, 6, 2}};
  for (const Case& c : cases) {
    const zSOsVersion v = zGetOsVersionFor(c.major, c.minor);
    EXPECT_EQ(v.m_uMajor, c.wantMajor) << c.major << "." << c.minor;
    EXPECT_EQ(v.m_uMinor, c.wantMinor) << c.major << "." << c.minor;
  }
  EXPECT_EQ(zGetOsVersion().m_uMajor, 6);
  EXPECT_EQ(zGetOsVersion().m_uMinor, 2);
  EXPECT_FALSE(zIsOsVersionBelow6(zGetOsVersion()));
  EXPECT_TRUE(zIsOsVersionBelow6({5, 9}));
  EXPECT_EQ(zGetDevToolVersion().m_uMajor, 9);
  EXPECT_EQ(zGetDevToolVersion().m_uMinor, 0);
  EXPECT_FALSE(zIsWow64Process());
  EXPECT_FALSE(zIsOsVersion5());
}

TEST(zSystemServices, BadPointersAreNullLowValuesAllOnesAndTheFreedPattern) {
  int object = 0;
  struct Case {
    zPtr value;
    // 127 is the last low value that counts as bad and 128 the first that does not. The freed
    // pattern and the all-ones value appear in 32-bit and 64-bit widths, and the address of a live
    // local must pass.
    bool bad;
  } cases[] = {{0, true}, {127, true}, {128, false}, {0xFEEEFEEEu, true}, {0xFEEEFEEEFEEEFEEEull, true},
               {0xFFFFFFFFu, true}, {~zPtr(0), true}, {reinterpret_cast<zPtr>(&object), false}};
  for (const Case& c : cases) EXPECT_EQ(zIsBadPointer(reinterpret_cast<const void*>(c.value)), c.bad) << c.value;
}

TEST(zSystemServices, TheClipboardRefusesTextWithoutADisplaySession) {
  EXPECT_FALSE(zCopyTextToClipboard(zCString("copied"_zl)));
  EXPECT_FALSE(zSetClipboardText(zCString("copied"_zl)));
}

// The plain form writes where the user's settings live, which follows the configuration folder.
TEST_F(Registry, ThePlainWriteGoesToTheUsersConfigurationFolder) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because a later setenv may invalidate the text that getenv returned.
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
  const bool written = zWriteRegistryString(zERegistryRoot::CurrentUser, "Software\\Void"_zl, "Lang"_zl, "fr"_zl);
  // Restored before the assertion, which leaves the test at once on failure and would otherwise
  // keep the changed variable for later tests.
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(written);
  EXPECT_EQ(FileText(), "[HKEY_CURRENT_USER\\Software\\Void]\nLang=fr\n");
}

}  // namespace

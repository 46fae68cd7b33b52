/*
 * Checks the executable's path, the system name, environment variables and temporary files against
 * the real machine. Several functions append to the string they are given, so some tests pass one
 * that already holds text. Values settled on first use are checked in a fresh process.
 */
#include "engine/app/zPlatformInfo.h"

#include "zTestFolder.h"
#include "zTestProcess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

TEST(zPlatformInfo, TheExecutableFolderIsItsPathUpToTheLastSeparator) {
  zCString path, folder("in ");
  // The text already in the string must survive, as the folder is appended to it.
  zGetModulePath(path);
  zGetExeFolder(folder);
  ASSERT_GT(path.GetLength(), 0u);
  EXPECT_TRUE(path.StartsWith("/"));
  EXPECT_TRUE(path.EndsWith("app_tests"_zl));
  EXPECT_TRUE(folder.EndsWith("/"_zl));
  // Folder plus file name must rebuild the whole path, so the folder keeps its closing separator.
  EXPECT_EQ(zCString("in "_zl) + path.GetText(), folder + "app_tests");
}

TEST(zPlatformInfo, TheSystemNameIsKeptInItsBufferAndAppended) {
  // The buffer is filled on first use: empty in a process that has not asked yet.
  zRunInAFreshProcess([] { EXPECT_STREQ(zGetOsNameText(), ""); });
  zCString out("OS: ");
  zAppendOsName(out);
  EXPECT_TRUE(zCStringView::FromSz(zGetOsNameText()).GetLength() > 0);
  EXPECT_EQ(out, zCString("OS: "_zl) + zGetOsNameText());
}

TEST(zPlatformInfo, EnvironmentVariablesAppendTheirValue) {
  setenv("ZAPP_TEST_VARIABLE", "v", 1);
  zCString out("x=");
  EXPECT_TRUE(zGetEnvironmentVariable("ZAPP_TEST_VARIABLE", out));
  EXPECT_FALSE(zGetEnvironmentVariable("ZAPP_TEST_MISSING", out));
  // The missing variable added nothing: the string still ends with the value of the first call.
  EXPECT_EQ(out, "x=v");
  zCString user, host;
  zAppendUserName(user);
  zAppendComputerName(host);
  EXPECT_GT(user.GetLength(), 0u);
  EXPECT_GT(host.GetLength(), 0u);
}

TEST(zPlatformInfo, TempNamesAreDistinctExistingFilesInAFolderOfTheUserAlone) {
  zTestFolder root;
  setenv("TMPDIR", root.Path().c_str(), 1);
  // The folder is settled on first use in a process: the new one sees TMPDIR from its start.
  zRunInAFreshProcess([] {
    zCString folder, a, b;
    zGetTempFolder(folder);
    zMakeTempFileName(a);
    zMakeTempFileName(b);
    ASSERT_TRUE(folder.EndsWith("/"_zl));
    EXPECT_TRUE(a.StartsWith(folder + "tmp"));
    EXPECT_TRUE(b.StartsWith(folder + "tmp"));
    EXPECT_FALSE(a == b);
    struct stat st {};
    ASSERT_EQ(stat(folder.GetText(), &st), 0);
    // The mask drops the file type bits. Mode 0700 leaves the folder open to its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The names come with files already created, not just reserved as text.
    EXPECT_EQ(stat(a.GetText(), &st), 0);
    EXPECT_EQ(stat(b.GetText(), &st), 0);
  });
}

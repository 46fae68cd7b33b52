/*
 * Checks that temporary files are new, empty and distinct, and lie in one private folder below
 * TMPDIR. Where that folder cannot be made, both calls give an empty string. Each test sets TMPDIR
 * in its fresh process before its first zsys call, as a later change would not move a folder
 * already made.
 */
#include "platform/files/zsysTemp.h"

#include "zTestFolder.h"
#include "zTestProcess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

// The private folder is made on the first request of a process and kept: each test asks in a new one.

TEST(zsysTemp, TempFilesAreDistinctNewFilesInAPrivateFolderUnderTmpdir) {
  zRunInAFreshProcess([] {
    zTestFolder root;
    ASSERT_EQ(setenv("TMPDIR", root.Path().c_str(), 1), 0);

    const std::string a = zsys::MakeTempFile("tmp");
    const std::string b = zsys::MakeTempFile("tmp");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);

    const std::string folder = zsys::PrivateTempFolder();
    EXPECT_EQ(folder.rfind(root.Path() + "zProject-", 0), 0u) << folder;
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(a.rfind(folder + "tmp", 0), 0u) << a;

    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (const std::string& f : {a, b}) {
      ASSERT_EQ(stat(f.c_str(), &st), 0) << f;
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_size, 0);
    }
  });
}

TEST(zsysTemp, AFolderThatCannotBeMadeGivesNoName) {
  zRunInAFreshProcess([] {
    // Folders cannot be created under /proc, even by root, so this fails for whichever user runs
    // the tests.
    ASSERT_EQ(setenv("TMPDIR", "/proc/no-such-folder", 1), 0);
    EXPECT_EQ(zsys::PrivateTempFolder(), "");
    EXPECT_EQ(zsys::MakeTempFile("tmp"), "");
  });
}

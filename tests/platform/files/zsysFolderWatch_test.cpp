/*
 * Runs the same tests on both modes of zsys::FolderWatch, so each must report the same changes. A
 * test arms a watch on a fresh folder, changes the tree and polls: Poll returns true once for what
 * happened since the poll before, then false until something else changes. Since a poll uses up
 * what it reports, the order of changes and polls matters.
 */
#include "platform/files/zsysFolderWatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "zTestFolder.h"

namespace {

class zsysFolderWatchModes : public ::testing::TestWithParam<zsys::FolderWatch::Mode> {
 protected:
  // Scans of the time-comparing mode run at every poll here, so no test waits.
  bool Arm(zsys::FolderWatch& w, const std::string& folder) { return w.Arm(folder.c_str(), GetParam(), 0); }
};

TEST_P(zsysFolderWatchModes, AQuietTreeIsQuietAndAWriteBelowIsSeenOnce) {
  zTestFolder dir;
  std::filesystem::create_directories(dir / "a/b");
  zTestFolder::Write(dir / "a/b/old.txt", "1");
  zsys::FolderWatch w;
  ASSERT_TRUE(Arm(w, dir.Path()));
  EXPECT_FALSE(w.Poll());
  EXPECT_FALSE(w.Poll());

  // Reading is no change.
  EXPECT_EQ(zTestFolder::Read(dir / "a/b/old.txt"), "1");
  EXPECT_FALSE(w.Poll());

  // Two bytes replace one, so the size differs even if the clock is too coarse to give a new time.
  zTestFolder::Write(dir / "a/b/old.txt", "22");
  EXPECT_TRUE(w.Poll());
  EXPECT_FALSE(w.Poll());
}

TEST_P(zsysFolderWatchModes, FoldersMadeAfterArmingAreWatchedToo) {
  zTestFolder dir;
  zsys::FolderWatch w;
  ASSERT_TRUE(Arm(w, dir.Path()));
  // Both levels appear before the next poll, so that poll must find "deeper" as well as "new"; the
  // write below depends on it.
  std::filesystem::create_directories(dir / "new/deeper");
  EXPECT_TRUE(w.Poll());
  EXPECT_FALSE(w.Poll());
  zTestFolder::Write(dir / "new/deeper/f", "x");
  EXPECT_TRUE(w.Poll());

  // Files replaced by a rename, as every save of this engine does, count as written.
  zTestFolder::Write(dir / "new/tmp", "y");
  EXPECT_TRUE(w.Poll());
  std::rename((dir / "new/tmp").c_str(), (dir / "new/deeper/f").c_str());
  EXPECT_TRUE(w.Poll());

  std::filesystem::remove_all(dir / "new");
  EXPECT_TRUE(w.Poll());
  EXPECT_FALSE(w.Poll());
}

TEST_P(zsysFolderWatchModes, AClosedWatchAndAMissingFolderReportNothing) {
  zTestFolder dir;
  zsys::FolderWatch w;
  EXPECT_FALSE(Arm(w, dir / "missing"));
  EXPECT_FALSE(w.IsArmed());
  EXPECT_FALSE(w.Poll());
  ASSERT_TRUE(Arm(w, dir.Path()));
  EXPECT_TRUE(w.IsArmed());
  w.Close();
  zTestFolder::Write(dir / "f", "x");
  EXPECT_FALSE(w.Poll());
}

INSTANTIATE_TEST_SUITE_P(, zsysFolderWatchModes,
                         ::testing::Values(zsys::FolderWatch::Mode::Notify, zsys::FolderWatch::Mode::PollTimes),
                         [](const auto& info) {
                           return info.param == zsys::FolderWatch::Mode::Notify ? "Notify" : "PollTimes";
                         });

}  // namespace

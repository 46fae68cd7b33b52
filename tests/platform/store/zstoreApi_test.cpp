/*
 * Checks the file-backed store for loading, whole-file saving and failed saves, and the switching
 * of the current backend. Each file test writes a small stats file into its own folder, starts a
 * store with a list of achievements, and checks the result of the call or the file's text after
 * it.
 */
#include "platform/store/zstoreApi.h"

#include "zTestFolder.h"
#include "zTestSaveFaults.h"

#include "platform/files/zsysFiles.h"

#include <gtest/gtest.h>

namespace {

zstore::FileStore::Achievement Make(const char* api) {
  zstore::FileStore::Achievement a;
  a.m_sApiName = api;
  return a;
}

}  // namespace

TEST(FileStore, a_garbled_statistics_file_does_not_start_the_store) {
  zTestFolder folder;
  zTestFolder::Write(folder / "stats.txt", "ACH=2\n");
  zstore::FileStore store(folder / "stats.txt", 480, {Make("ACH")});
  EXPECT_FALSE(store.Init());
}

TEST(FileStore, storing_replaces_the_file_whole) {
  zTestFolder folder;
  zTestFolder::Write(folder / "stats.txt", "ACH=1\nOLD=0\n");
  zstore::FileStore store(folder / "stats.txt", 480, {Make("ACH"), Make("NEW")});
  ASSERT_TRUE(store.Init());
  // Only listed achievements are written: OLD goes, NEW appears as 0, and ACH keeps the 1 that
  // Init read.
  EXPECT_TRUE(store.StoreStats());
  EXPECT_EQ(zTestFolder::Read(folder / "stats.txt"), "ACH=1\nNEW=0\n");
  EXPECT_TRUE(store.ResetAllStats(true));
  EXPECT_EQ(zTestFolder::Read(folder / "stats.txt"), "ACH=0\nNEW=0\n");
}

TEST(FileStore, a_failed_save_keeps_the_previous_file) {
  for (zETestSaveFault fault : kTestSaveFaults) {
    zTestFolder folder;
    zTestFolder::Write(folder / "stats.txt", "ACH=1\n");
    zstore::FileStore store(folder / "stats.txt", 480, {Make("ACH")});
    ASSERT_TRUE(store.Init());
    {
      zCTestSaveFault failing(fault);
      EXPECT_FALSE(store.ResetAllStats(true)) << zTestSaveFaultName(fault);
    }
    EXPECT_EQ(zTestFolder::Read(folder / "stats.txt"), "ACH=1\n") << zTestSaveFaultName(fault);
    std::vector<zsys::DirEntry> left;
    zsys::ListDirectory(folder.Path().c_str(), "*", &left);
    // A single entry shows that the failed save left no extra file behind.
    ASSERT_EQ(left.size(), 1u) << zTestSaveFaultName(fault);
    EXPECT_EQ(left[0].name, "stats.txt");
  }
}

TEST(StoreBackend, the_not_running_platform_is_installed_when_none_is_given) {
  zstore::FileStore store("unused", 480, {});
  zstore::SetBackend(&store);
  EXPECT_EQ(&zstore::Current(), &store);
  // The call hands back the backend it replaces; store is a local and must not stay installed
  // after the test.
  EXPECT_EQ(zstore::SetBackend(nullptr), &store);
  EXPECT_FALSE(zstore::Current().Init());
}

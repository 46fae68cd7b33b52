#include "common/core/zProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "zTestFolder.h"

TEST(zProcess, WithoutAWindowTheProcessWindowSearchFindsNone) {
  EXPECT_EQ(zFindProcessWindow(), nullptr);
  zwin::Window* found = nullptr;
  EXPECT_TRUE(zFindProcessWindowProc(nullptr, &found));
  EXPECT_EQ(found, nullptr);
}

// Ending at once must still hand over what the streams hold: a log line written just before would
// otherwise be lost with the buffer.
TEST(zProcess, EndingTheProcessExitsWithZeroAfterFlushingTheStreams) {
  zTestFolder dir;
  const std::string path = dir / "last-words.txt";
  EXPECT_EXIT(
      {
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fputs("buffered", file);
        zExitProcess();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(zTestFolder::Read(path), "buffered");
}

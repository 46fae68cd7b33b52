/*
 * Builds the crash comment with only the executable's feed registered and compares it with the
 * values the platform functions give directly. Registration is process-wide, so the test takes the
 * feed out again and then expects an empty comment.
 */
#include "engine/app/zPlatformInfoFeed.h"

#include "engine/app/zPlatformInfo.h"

#include <gtest/gtest.h>

#include <string>

TEST(zPlatformInfoFeed, AloneItsCrashCommentIsTheTitleAndFourLines) {
  zRegisterExeNameFeed(true);
  zCString comment;
  zBuildCrashComment(comment);

  zCString exe, folder, os;
  zGetModulePath(exe);
  zGetExeFolder(folder);
  zAppendOsName(os);
  const std::string text = comment.GetText();
  const std::string head = "==== Platform Infos ====\n * OS : " + std::string(os.GetText()) + "\n * Exe : '" +
                           exe.GetText() + "'\n * Directory : " + folder.GetText() + "\n * System time : ";
  // Must stop the test on a mismatch, because the substr below throws if the text is shorter than
  // the head.
  ASSERT_EQ(text.substr(0, head.size()), head) << text;
  // Then the local time as "Www dd/mm/yyyy hh:mm:ss" and the end of the comment.
  const std::string time = text.substr(head.size());
  // Three letters, a space, ten for the date, a space, eight for the time and the line end make
  // 24.
  ASSERT_EQ(time.size(), 24u) << time;
  EXPECT_EQ(time[3], ' ');
  EXPECT_EQ(time[6], '/');
  EXPECT_EQ(time[9], '/');
  EXPECT_EQ(time[17], ':');
  EXPECT_EQ(time.back(), '\n');

  zRegisterExeNameFeed(false);
  zRegisterExeNameFeed(false);  // already gone: nothing happens
  zCString empty;
  zBuildCrashComment(empty);
  EXPECT_EQ(empty, "");
}

TEST(zPlatformInfoFeed, StartingPlatformLoggingFillsTheSystemNameBuffer) {
  zLogPlatformInfo(true);
  EXPECT_GT(zCStringView::FromSz(zGetOsNameText()).GetLength(), 0u);
}

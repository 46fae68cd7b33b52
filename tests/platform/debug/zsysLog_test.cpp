#include "platform/debug/zsysLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_lines;

void Record(const char* line) { g_lines.emplace_back(line); }

}  // namespace

// The platform tests hold no log writer: lines stay on the standard error stream until a sink is set.
TEST(zsysLog, LinesGoToTheSinkWithoutTheirLineFeedAndElseToTheErrorStream) {
  testing::internal::CaptureStderr();
  zsys::LogLine("zwin: %s (%d)", "no GL", 7);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "zwin: no GL (7)\n");

  g_lines.clear();
  zsys::SetLogSink(&Record);
  testing::internal::CaptureStderr();
  zsys::LogLine("%s", "");
  zsys::LogLine("sound: %s", std::string(300, 'x').c_str());
  zsys::SetLogSink(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(g_lines, (std::vector<std::string>{"", "sound: " + std::string(300, 'x')}));
}

/*
 * Checks that the installed handler decides a fatal error: true lets the program go on, false ends
 * it with a failing exit code. A message hook collects each box's title and text in g_boxes, so
 * the tests can count them.
 */
#include "common/core/zFatalError.h"

#include "platform/window/zwinMessageBox.h"
#include "zTestHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_boxes;
void RecordBox(const std::string& title, const std::string& text) { g_boxes.push_back(title + "|" + text); }

}  // namespace

// The fatal-error handler is one per process: each test starts with the default one and no box shown.
class zFatalErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    zSetFatalErrorHandler(&zDefaultFatalErrorHandler);
  }
  void TearDown() override { zSetFatalErrorHandler(&zDefaultFatalErrorHandler); }
  const zCTestHook<zwin::MessageHook> m_oBoxes{&zwin::SetMessageHook, &RecordBox};
};

TEST_F(zFatalErrorTest, TheDefaultHandlerLetsARecordWithItsFifthWordSetGoOnAndStopsOthers) {
  zUInt32 record[6] = {1, 2, 3, 4, 5, 0};
  EXPECT_TRUE(zCallFatalErrorHandler(record));
  EXPECT_TRUE(g_boxes.empty());
  // The fifth word was 5, so the first call passed without a box; with it at 0, or with no record
  // at all, the handler shows one and refuses.
  record[4] = 0;
  EXPECT_FALSE(zCallFatalErrorHandler(record));
  EXPECT_FALSE(zCallFatalErrorHandler(nullptr));
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"Fatal error|A fatal error occurred", "Fatal error|A fatal error occurred"}));
}

TEST_F(zFatalErrorTest, ANullHandlerIsRefusedAndAnInstalledOneDecides) {
  zSetFatalErrorHandler(nullptr);
  // The refusal itself shows a box, hence one here and two after the call below.
  EXPECT_EQ(g_boxes.size(), 1u);
  zUInt32 record[5] = {};
  EXPECT_FALSE(zCallFatalErrorHandler(record)) << "the default handler is still the one called";
  EXPECT_EQ(g_boxes.size(), 2u);
  zSetFatalErrorHandler([](void*) { return true; });
  zFatalError(nullptr);  // the handler lets the program go on
  SUCCEED();
}

TEST(zFatalErrorDeathTest, AFatalErrorTheHandlerDoesNotAcceptEndsTheProcessAsAFailure) {
  // The statement runs in a child process, so the handler it installs does not reach later tests.
  EXPECT_EXIT(
      {
        zSetFatalErrorHandler([](void*) { return false; });
        zFatalError(nullptr);
      },
      ::testing::ExitedWithCode(zFATAL_ERROR_EXIT_CODE), "");
  EXPECT_NE(zFATAL_ERROR_EXIT_CODE, 0);
}

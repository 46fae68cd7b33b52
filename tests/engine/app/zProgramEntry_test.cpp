#include "engine/app/zProgramEntry.h"

#include "common/core/zInfoFeed.h"
#include "engine/app/zInitTermTable.h"
#include "engine/app/zPlatformInfoFeed.h"
#include "common/reflection/zMetaBasicTypes.h"
#include "zHeadlessEngine.h"
#include "zTestFolder.h"
#include "zTestProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace {

zSAppContext* g_pSeenContext = nullptr;

int ReturnZero(void* pContext, zCCommandLine*) {
  g_pSeenContext = static_cast<zSAppContext*>(pContext);
  zTestTrace().push_back("handler");
  return 0;
}
int Throw(void*, zCCommandLine*) { throw std::runtime_error("escaped"); }

int NormalEntry(int argc, zCharA** argv) { return zTGameEntry<zCHeadlessEngine>(argc, argv, &ReturnZero); }
int ThrowingEntry(int argc, zCharA** argv) { return zTGameEntry<zCHeadlessEngine>(argc, argv, &Throw); }

char g_szProgram[] = "voidhaul";
char* g_apszArgs[] = {g_szProgram, nullptr};

// Runs the body in a child process; answers the child's wait status.
template <class F>
int InChild(F body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(100);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace

// A program that has not constructed the engine's init-term records (their list is process-wide
// and never shrinks) runs the handler between empty passes; the tests below that need such a
// process get a new one.
TEST(ProgramEntry, a_normal_run_answers_the_handlers_result_and_leaves_no_current_context) {
  zRunInAFreshProcess([] {
    zTestTrace().clear();
    EXPECT_EQ(zMainGuarded(1, g_apszArgs, &NormalEntry), 0);
    ASSERT_NE(g_pSeenContext, nullptr);
    EXPECT_EQ(zGetAppContext(), nullptr);
    EXPECT_EQ(zGetEngine(), nullptr);
    EXPECT_EQ(zTestTrace(), (std::vector<std::string>{"handler", "engine destroyed"}));
  });
}

TEST(ProgramEntry, an_escaped_exception_ends_with_status_255_after_the_engine_is_destroyed) {
  // The escape also skips the shut-down pass, as in a program about to end.
  zRunInAFreshProcess([] {
    zTestTrace().clear();
    EXPECT_EQ(zMainGuarded(1, g_apszArgs, &ThrowingEntry), -1);
    EXPECT_EQ(zTestTrace(), std::vector<std::string>{"engine destroyed"});
    EXPECT_EQ(zGetAppContext(), nullptr);

    const int status = InChild([] { exit(zMainGuarded(1, g_apszArgs, &ThrowingEntry)); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
  });
}

TEST(ProgramEntry, a_game_class_the_registry_does_not_know_ends_with_exit_code_1_and_a_message_without_the_handler) {
  // The engine's start-up runs in the engine main's init-terms; the test program announces no game.
  zAnnounceBuiltinMetaTypes();
  zConstructEngineInitTerms();
  zTestTrace().clear();
  testing::internal::CaptureStderr();
  const int iResult = zMainGuarded(1, g_apszArgs, &NormalEntry);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(iResult, 1);
  EXPECT_EQ(zTestTrace(), std::vector<std::string>{"engine destroyed"});
  EXPECT_NE(errors.find("0x27c6e78"), std::string::npos) << errors;
  EXPECT_EQ(zGetAppContext(), nullptr);
}

TEST(ProgramEntry, a_crash_leaves_a_crash_file_with_the_report_and_a_backtrace) {
  zTestFolder home;
  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  pid_t child = 0;
  const int status = InChild([] {
    zRegisterInfoFeed(&zGetPlatformInfoFeed());
    zInstallCrashReport();
    raise(SIGSEGV);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  (void)child;
  std::string text;
  for (const auto& entry : std::filesystem::directory_iterator(home / "zProject"))
    if (entry.path().filename().string().rfind("crash-", 0) == 0) text = zTestFolder::Read(entry.path().string());
  EXPECT_NE(text.find("Signal: SEGV"), std::string::npos) << text;
  EXPECT_NE(text.find("==== Platform Infos ===="), std::string::npos) << text;
  EXPECT_NE(text.find("==== Backtrace ===="), std::string::npos) << text;
  // The backtrace names at least one frame.
  EXPECT_GT(text.size(), text.find("==== Backtrace ====") + 25) << text;
}

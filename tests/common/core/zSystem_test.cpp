#include "common/core/zSystem.h"

#include "platform/window/zwinDesktop.h"
#include "platform/window/zwinMessageBox.h"

#include "platform/system/zsysLibrary.h"

#include "zTestProcess.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

namespace {

// A desktop that records what the services ask of it.
struct Recorder {
  int created = 0;
  std::vector<void*> set;
  std::vector<void*> freed;
  std::vector<bool> shown;
  std::vector<std::string> clips;
  char shapes[8] = {};
};
Recorder g_rec;

const zwin::DesktopBackend kRecording{
    [](std::string*) { return false; },
    [](const std::string&) { return true; },
    [](zwin::SystemCursor s) -> void* {
      ++g_rec.created;
      return &g_rec.shapes[int(s)];
    },
    [](void* c) { g_rec.set.push_back(c); },
    [](void* c) { g_rec.freed.push_back(c); },
    [](bool show) { g_rec.shown.push_back(show); },
    [](const zwin::Rect* r) {
      g_rec.clips.push_back(r ? std::to_string(r->left) + "," + std::to_string(r->top) + "," +
                                    std::to_string(r->right) + "," + std::to_string(r->bottom)
                              : "free");
    },
};

class zSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_rec = Recorder();
    zwin::SetDesktopBackend(&kRecording);
  }
  // The pointer state is one per process: put it back as a new process has it, so far as it can
  // be (the standard shapes stay loaded once loaded: see the first test).
  void TearDown() override {
    zSetCustomCursor(nullptr);
    zShowCursor(true);
    zwin::SetDesktopBackend(nullptr);
  }
};

}  // namespace

// Only the first request of a process loads the shapes, and nothing unloads them.
TEST_F(zSystemTest, TheFirstStandardShapeRequestLoadsAllEightAndLaterOnesLoadNothing) {
  zRunInAFreshProcess([] {
    EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_COUNT));
    zSetSystemCursor(zSYSTEM_CURSOR_WAIT);
    EXPECT_EQ(g_rec.created, 8);
    zSetSystemCursor(zSYSTEM_CURSOR_HAND);
    zSetSystemCursor(zSYSTEM_CURSOR_COUNT);  // past the table: ignored
    EXPECT_EQ(g_rec.created, 8);
    EXPECT_EQ(g_rec.set, (std::vector<void*>{&g_rec.shapes[6], &g_rec.shapes[1]}));
    EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_HAND));
  });
}

TEST_F(zSystemTest, ACustomShapeHoldsOffStandardShapesUntilItGoes) {
  char custom = 0;
  zSetSystemCursor(zSYSTEM_CURSOR_HELP);
  zSetCustomCursor(&custom);
  zSetCustomCursor(&custom);  // already set: nothing
  zSetSystemCursor(zSYSTEM_CURSOR_WAIT);
  EXPECT_EQ(g_rec.set, (std::vector<void*>{&g_rec.shapes[5], &custom}));
  EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_HELP));

  char other = 0;
  zDestroyCustomCursor(&other);  // not the custom one: only freed
  EXPECT_EQ(zGetCustomCursor(), &custom);
  zDestroyCustomCursor(&custom);
  EXPECT_EQ(zGetCustomCursor(), nullptr);
  EXPECT_EQ(g_rec.set.back(), &g_rec.shapes[0]);
  EXPECT_EQ(g_rec.freed, (std::vector<void*>{&other, &custom}));

  zSetCustomCursor(&custom);
  zSetCustomCursor(nullptr);  // back to the arrow
  EXPECT_EQ(g_rec.set.back(), &g_rec.shapes[0]);
  EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_ARROW));
}

TEST_F(zSystemTest, VisibilityReachesTheWindowSystemOnlyWhenItChanges) {
  EXPECT_TRUE(zIsCursorShown());
  zShowCursor(true);
  zShowCursor(false);
  zShowCursor(false);
  zShowCursor(true);
  EXPECT_EQ(g_rec.shown, (std::vector<bool>{false, true}));
}

TEST_F(zSystemTest, ABoxShowsAHiddenPointerWhileItIsUpAndOtherwiseLeavesVisibilityAlone) {
  static std::vector<std::string> boxes;
  boxes.clear();
  zwin::SetMessageHook([](const std::string& title, const std::string& text) {
    boxes.push_back(title + "|" + text + (zIsCursorShown() ? "|shown" : "|hidden"));
  });
  zShowMessageBox("caf\xE9", "Note");
  EXPECT_TRUE(g_rec.shown.empty());
  zShowCursor(false);
  zShowMessageBox("again", "Note");
  EXPECT_FALSE(zIsCursorShown());
  EXPECT_EQ(g_rec.shown, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Note|caf\xC3\xA9|shown", "Note|again|shown"}));
  zwin::SetMessageHook(nullptr);
}

TEST_F(zSystemTest, QuestionBoxesCarryTheirCaptionsAndAnswerForTheAcceptingButton) {
  static std::string seen;
  zwin::SetQuestionHook([](const std::string& title, const std::string& text, const std::string& accept,
                           const std::string& refuse) {
    seen = title + "|" + text + "|" + accept + "|" + refuse;
    return true;
  });
  EXPECT_TRUE(zAskYesNo("Quit?", "Q", "Oui", nullptr));
  EXPECT_EQ(seen, "Q|Quit?|Oui|No");
  EXPECT_TRUE(zAskOkCancel("Save?", "S", "Annuler", "D'accord"));
  EXPECT_EQ(seen, "S|Save?|D'accord|Annuler");
  zwin::SetQuestionHook(nullptr);
  // Unattended (the test environment suppresses boxes): refused at once.
  EXPECT_FALSE(zAskYesNo("Quit?", "Q", nullptr, nullptr));
}

TEST_F(zSystemTest, ClipRectanglesAndTheirReleaseGoToTheWindowSystem) {
  zClipCursor(1, 2, 30, 40);
  zReleaseCursorClip();
  EXPECT_EQ(g_rec.clips, (std::vector<std::string>{"1,2,30,40", "free"}));
}

TEST(zSystem, CursorFilesLoadThroughTheInstalledReader) {
  EXPECT_EQ(zLoadCursorFromFile("a.cur"), nullptr);
  static char shape;
  zSetCursorFileLoader([](const zCharA* path) -> zHCursor { return std::string(path) == "a.cur" ? &shape : nullptr; });
  EXPECT_EQ(zLoadCursorFromFile("a.cur"), &shape);
  EXPECT_EQ(zLoadCursorFromFile("b.cur"), nullptr);
  EXPECT_EQ(zLoadCursorFromFile(nullptr), nullptr);
  zSetCursorFileLoader(nullptr);
}

TEST(zSystem, TheDisplayAwakeFlagChangesOnceEachWay) {
  EXPECT_FALSE(zIsDisplayKeptAwake());
  zKeepDisplayAwake();
  zKeepDisplayAwake();
  EXPECT_TRUE(zIsDisplayKeptAwake());
  zAllowDisplaySleep();
  EXPECT_FALSE(zIsDisplayKeptAwake());
}

TEST(zSystem, ProgressWrappersCallTheHookWithTheirModeAndNoValueMarker) {
  static std::vector<std::pair<zUInt32, zFloat>> calls;
  calls.clear();
  const zFnLoadingProgress pfnInitial = zLoadingProgressCallback;
  zLoadingProgressStart();  // the initial hook does nothing
  zLoadingProgressCallback = [](zUInt32 mode, zFloat value) { calls.push_back({mode, value}); };
  zLoadingProgressStart();
  zLoadingProgressStep(0.5f);
  zLoadingProgressEnd();
  EXPECT_EQ(calls, (std::vector<std::pair<zUInt32, zFloat>>{
                       {zPROGRESS_START, 3.4028235e38f}, {zPROGRESS_STEP, 0.5f}, {zPROGRESS_END, 3.4028235e38f}}));
  zLoadingProgressCallback = pfnInitial;
}

TEST(zSystem, InputIsAcceptedUnlessAnInstalledPredicateRefuses) {
  EXPECT_TRUE(zIsInputAccepted());
  zSetInputAcceptPredicate([] { return false; });
  EXPECT_FALSE(zIsInputAccepted());
  zSetInputAcceptPredicate(nullptr);
  EXPECT_TRUE(zIsInputAccepted());
}

TEST(zSystem, WithoutAWindowTheProcessWindowSearchFindsNone) {
  EXPECT_EQ(zFindProcessWindow(), nullptr);
  zwin::Window* found = nullptr;
  EXPECT_TRUE(zFindProcessWindowProc(nullptr, &found));
  EXPECT_EQ(found, nullptr);
}

TEST(zSystem, OpeningNothingFails) {
  EXPECT_FALSE(zShellOpen(nullptr));
  EXPECT_FALSE(zShellOpenInFolder("", "x"));
}

TEST(zSystem, TheScreenSaverIsActiveExceptWhileTheDisplayIsKeptAwake) {
  EXPECT_TRUE(zIsScreenSaverActive());
  zKeepDisplayAwake();
  EXPECT_FALSE(zIsScreenSaverActive());
  zAllowDisplaySleep();
  EXPECT_TRUE(zIsScreenSaverActive());
}

TEST(zSystem, ALibraryFolderIsSearchedFirstForBareNames) {
  Dl_info info{};
  double (*pfnCos)(double) = &std::cos;
  ASSERT_NE(dladdr(reinterpret_cast<void*>(pfnCos), &info), 0);
  char folder[] = "/tmp/zlibdirXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string link = std::string(folder) + "/libzprobe.so";
  ASSERT_EQ(symlink(info.dli_fname, link.c_str()), 0);

  EXPECT_EQ(zsys::OpenLibrary("libzprobe.so"), nullptr);
  EXPECT_TRUE(zSetDllDirectory(folder));
  void* pLib = zsys::OpenLibrary("libzprobe.so");
  EXPECT_NE(pLib, nullptr);
  zsys::CloseLibrary(pLib);
  EXPECT_TRUE(zSetDllDirectory(nullptr));
  EXPECT_EQ(zsys::OpenLibrary("libzprobe.so"), nullptr);

  unlink(link.c_str());
  rmdir(folder);
}

TEST(zSystem, FileNamesMatchPatternsByTheirEndingCaseInsensitively) {
  struct Case {
    const char* name;
    const char* patterns;
    bool match;
  };
  const Case cases[] = {
      {"shot.PNG", "*.png;*.jpg", true},
      {"shot.jpg", "*.png;*.jpg", true},
      {"shot.bmp", "*.png;*.jpg", false},
      {".png", "*.png", false},  // not longer than the pattern
      {"a.png", "png", true},    // no star needed
      {"a.pn", "*.png", false},
      {"x.tga", "*.png;*.tga", true},
  };
  for (const Case& c : cases) EXPECT_EQ(zMatchFilePatterns(c.name, c.patterns, ';'), c.match) << c.name;
  EXPECT_FALSE(zMatchFilePatterns(nullptr, "*.png", ';'));
}

namespace {

std::string CaptureConsole(void (*fn)()) {
  char* pBuf = nullptr;
  size_t size = 0;
  std::FILE* pStream = open_memstream(&pBuf, &size);
  std::FILE* pOld = zSetConsoleStream(pStream);
  fn();
  zSetConsoleStream(pOld);
  std::fclose(pStream);
  std::string out(pBuf, size);
  std::free(pBuf);
  return out;
}

// Runs fn with the console on a pseudo-terminal and answers the bytes the terminal received.
std::string CaptureTerminal(void (*fn)()) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return {};
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  std::FILE* pStream = fdopen(slave, "w");
  std::FILE* pOld = zSetConsoleStream(pStream);
  fn();
  std::fputs("#", pStream);  // end mark
  std::fflush(pStream);
  zSetConsoleStream(pOld);
  std::string out;
  char c = 0;
  while (read(master, &c, 1) == 1 && c != '#') out += c;
  std::fclose(pStream);
  close(master);
  return out;
}

void PushColoursAndPrint() {
  zPushConsoleTextColor(1.0f, 0.0f, 0.0f, 1.0f);  // bright red
  EXPECT_EQ(zGetConsoleAttribute(), 0x0C);
  zPushConsoleBackColor(0.0f, 0.6f, 0.6f, 0.0f);  // cyan, not bright
  EXPECT_EQ(zGetConsoleAttribute(), 0x3C);
  zConsolePrintColored("hi", 0.0f, 0.0f, 1.0f, 0.4f);
  EXPECT_EQ(zGetConsoleAttribute(), 0x3C);
  zPopConsoleBackColor();
  zPopConsoleTextColor();
  zConsoleCursorForward(3);
  zConsoleCursorBack(2);
}

}  // namespace

TEST(zSystem, ConsoleColoursStackAndATerminalGetsTheTopColoursAsColourSequences) {
  EXPECT_EQ(zGetConsoleAttribute(), 0x0F) << "bright white text on black to start with";
  EXPECT_EQ(CaptureTerminal(&PushColoursAndPrint),
            "\x1b[91;40m"
            "\x1b[91;46m"
            "\x1b[34;46mhi\x1b[91;46m"
            "\x1b[91;40m"
            "\x1b[97;40m"
            "\x1b[3C\x1b[2D");
  EXPECT_EQ(zGetConsoleAttribute(), 0x0F);
}

TEST(zSystem, AConsoleStreamThatIsNoTerminalGetsTheTextWithoutColourSequences) {
  EXPECT_EQ(CaptureConsole(&PushColoursAndPrint), "hi\x1b[3C\x1b[2D");
}

TEST(zSystem, AConsoleColourStackHoldsTwentyColoursAndIgnoresAFurtherPush) {
  struct Guarded {
    zCConsoleColorStack stack;
    zUInt32 guard = 0xA5A5A5A5u;
  } g;
  EXPECT_EQ(g.stack.GetCount(), 0u);
  for (zUInt32 i = 0; i < zCConsoleColorStack::kCapacity; ++i) EXPECT_EQ(g.stack.GetSlot(i), zCColor()) << i;

  const zCConsoleColorStack pushed(zCColor(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(pushed.GetCount(), 1u);
  EXPECT_EQ(pushed.Top(), zCColor(0.1f, 0.2f, 0.3f, 0.4f));

  for (zUInt32 i = 0; i < zCConsoleColorStack::kCapacity; ++i) EXPECT_TRUE(g.stack.Push(zCColor(zFloat(i), 0, 0, 0)));
  EXPECT_FALSE(g.stack.Push(zCColor(-1, -1, -1, -1))) << "a 21st colour has no slot";
  EXPECT_EQ(g.stack.GetCount(), 20u);
  EXPECT_EQ(g.stack.Top(), zCColor(19, 0, 0, 0));
  EXPECT_EQ(g.guard, 0xA5A5A5A5u) << "nothing is written beyond the stack";

  // Popping everything leaves the bottom slot as the colour an emptied stack answers.
  for (zUInt32 i = 0; i < 25; ++i) g.stack.Pop();
  EXPECT_EQ(g.stack.GetCount(), 0u);
  EXPECT_EQ(g.stack.Top(), zCColor(0, 0, 0, 0));
}

namespace {

std::vector<std::string> g_ran;
zUInt32 g_report[3];

struct RecordingRunner : zCTestRunner {
  void RunCase(const zSTestCase& testCase) override { g_ran.push_back(testCase.m_pszName); }
  void Report(zUInt32 uSkipped, zUInt32 uDisabled, zUInt32 uRun) override {
    g_report[0] = uSkipped;
    g_report[1] = uDisabled;
    g_report[2] = uRun;
  }
};

}  // namespace

TEST(zSystem, TheTestRunnerCountsFilteredAndDisabledCasesOfItsGroupAndRunsTheRest) {
  static zSTestCase cases[] = {
      {"math", "add", nullptr, false}, {"math", "skip_sub", nullptr, false}, {"io", "read", nullptr, false},
      {"math", "mul", nullptr, true},  {"math", "skip_div", nullptr, true},  {"math", "neg", nullptr, false},
  };
  g_ran.clear();
  for (zSTestCase& c : cases) zRegisterTestCase(&c);
  EXPECT_EQ(zGetFirstTestCase(), &cases[0]);

  RecordingRunner runner;
  runner.RunGroup("math", [](const zCharA* name) { return std::strncmp(name, "skip_", 5) != 0; });
  EXPECT_EQ(g_ran, (std::vector<std::string>{"add", "neg"}));
  EXPECT_EQ(g_report[0], 2u);  // a filtered case counts as skipped even when disabled
  EXPECT_EQ(g_report[1], 1u);
  EXPECT_EQ(g_report[2], 2u);
}

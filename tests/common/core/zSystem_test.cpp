/*
 * Tests the services for the pointer, message boxes, display sleep, loading progress, library
 * loading and file patterns. The pointer tests install a recording desktop, act through the public
 * functions and compare the calls that reached it, in order. Much of the state belongs to the
 * process, so tests put back the hooks and flags they change, and the one that depends on first
 * use runs in a fresh process. Hooks are installed as lambdas without captures, which therefore
 * write to static or global records.
 */
#include "common/core/zSystem.h"

#include "platform/window/zwinDesktop.h"
#include "platform/window/zwinMessageBox.h"

#include "platform/system/zsysLibrary.h"

#include "zTestProcess.h"

#include <dlfcn.h>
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
  // The address of each element serves as the handle of one standard shape, so a recorded pointer
  // tells which shape was set.
  char shapes[8] = {};
};
Recorder g_rec;

// The members are filled by position, so the order here must follow the declaration of the
// backend.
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
    // Cleared before the backend is installed, so that no call from an earlier test is left in the
    // lists.
    g_rec = Recorder();
    zwin::SetDesktopBackend(&kRecording);
  }
  // The pointer state is one per process: put it back as a new process has it, so far as it can
  // be (the standard shapes stay loaded once loaded: see the first test).
  void TearDown() override {
    // Both resets may call the desktop, so they run while the recorder is still installed; the
    // backend is taken away last.
    zSetCustomCursor(nullptr);
    zShowCursor(true);
    zwin::SetDesktopBackend(nullptr);
  }
};

// Only the first request of a process loads the shapes, and nothing unloads them.
TEST_F(zSystemTest, TheFirstStandardShapeRequestLoadsAllEightAndLaterOnesLoadNothing) {
  // Shapes stay loaded for the life of the process, so a test that ran earlier would make the
  // count of 8 come out as 0.
  zRunInAFreshProcess([] {
    // Before any request the index equals the count, one past the last valid shape.
    EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_COUNT));
    zSetSystemCursor(zSYSTEM_CURSOR_WAIT);
    EXPECT_EQ(g_rec.created, 8);
    zSetSystemCursor(zSYSTEM_CURSOR_HAND);
    zSetSystemCursor(zSYSTEM_CURSOR_COUNT);  // past the table: ignored
    EXPECT_EQ(g_rec.created, 8);
    // Two entries for three requests: wait is shape 6, hand is shape 1, and the request past the
    // table set nothing.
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
  // Help is shape 5. Of the two custom requests one arrives, and the wait request is dropped
  // entirely: the index stays at help, so it is not kept for later either.
  EXPECT_EQ(g_rec.set, (std::vector<void*>{&g_rec.shapes[5], &custom}));
  EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_HELP));

  char other = 0;
  zDestroyCustomCursor(&other);  // not the custom one: only freed
  EXPECT_EQ(zGetCustomCursor(), &custom);
  zDestroyCustomCursor(&custom);
  EXPECT_EQ(zGetCustomCursor(), nullptr);
  // Destroying the shape in use first puts the arrow, shape 0, back, so the pointer is not left on
  // a freed handle.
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
  // Four calls give two entries, because the first and third ask for the state that already holds.
  EXPECT_EQ(g_rec.shown, (std::vector<bool>{false, true}));
}

TEST_F(zSystemTest, ABoxShowsAHiddenPointerWhileItIsUpAndOtherwiseLeavesVisibilityAlone) {
  static std::vector<std::string> boxes;
  // The list is static so that the hook can reach it without a capture, and so it would keep
  // entries if the test were repeated in one process.
  boxes.clear();
  zwin::SetMessageHook([](const std::string& title, const std::string& text) {
    boxes.push_back(title + "|" + text + (zIsCursorShown() ? "|shown" : "|hidden"));
  });
  // The single byte E9 must arrive at the hook as the UTF-8 pair C3 A9.
  zShowMessageBox("caf\xE9", "Note");
  EXPECT_TRUE(g_rec.shown.empty());
  zShowCursor(false);
  zShowMessageBox("again", "Note");
  EXPECT_FALSE(zIsCursorShown());
  // The first entry is the explicit hide; the box then shows the pointer and hides it again. The
  // earlier box, with the pointer already visible, added nothing.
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
  // A null caption is replaced by the default, here "No".
  EXPECT_TRUE(zAskYesNo("Quit?", "Q", "Oui", nullptr));
  EXPECT_EQ(seen, "Q|Quit?|Oui|No");
  // The refusing caption comes first in this call, the reverse of zAskYesNo, yet the hook still
  // receives the accepting one first.
  EXPECT_TRUE(zAskOkCancel("Save?", "S", "Annuler", "D'accord"));
  EXPECT_EQ(seen, "S|Save?|D'accord|Annuler");
  zwin::SetQuestionHook(nullptr);
  // Unattended (the test environment suppresses boxes): refused at once.
  EXPECT_FALSE(zAskYesNo("Quit?", "Q", nullptr, nullptr));
}

TEST_F(zSystemTest, ClipRectanglesAndTheirReleaseGoToTheWindowSystem) {
  zClipCursor(1, 2, 30, 40);
  zReleaseCursorClip();
  // The release reaches the backend as a null rectangle, which the recorder writes as "free".
  EXPECT_EQ(g_rec.clips, (std::vector<std::string>{"1,2,30,40", "free"}));
}

TEST(zSystem, CursorFilesLoadThroughTheInstalledReader) {
  EXPECT_EQ(zLoadCursorFromFile("a.cur"), nullptr);
  // Static, so that the lambda can return its address without a capture.
  static char shape;
  zSetCursorFileLoader([](const zCharA* path) -> zHCursor { return std::string(path) == "a.cur" ? &shape : nullptr; });
  EXPECT_EQ(zLoadCursorFromFile("a.cur"), &shape);
  EXPECT_EQ(zLoadCursorFromFile("b.cur"), nullptr);
  // The null path must be stopped before the loader, which builds a std::string from it and cannot
  // do so from null.
  EXPECT_EQ(zLoadCursorFromFile(nullptr), nullptr);
  zSetCursorFileLoader(nullptr);
}

TEST(zSystem, TheDisplayAwakeFlagChangesOnceEachWay) {
  EXPECT_FALSE(zIsDisplayKeptAwake());
  zKeepDisplayAwake();
  zKeepDisplayAwake();
  EXPECT_TRUE(zIsDisplayKeptAwake());
  // One release undoes two requests, so this is a flag and not a counter.
  zAllowDisplaySleep();
  EXPECT_FALSE(zIsDisplayKeptAwake());
}

TEST(zSystem, ProgressWrappersCallTheHookWithTheirModeAndNoValueMarker) {
  static std::vector<std::pair<zUInt32, zFloat>> calls;
  calls.clear();
  // The hook is a global variable, saved here and put back at the end for later tests.
  const zFnLoadingProgress pfnInitial = zLoadingProgressCallback;
  zLoadingProgressStart();  // the initial hook does nothing
  zLoadingProgressCallback = [](zUInt32 mode, zFloat value) { calls.push_back({mode, value}); };
  zLoadingProgressStart();
  zLoadingProgressStep(0.5f);
  zLoadingProgressEnd();
  // Start and end have no value to report and pass the largest finite float in its place. Only the
  // step carries a real fraction.
  EXPECT_EQ(calls, (std::vector<std::pair<zUInt32, zFloat>>{
                       {zPROGRESS_START, 3.4028235e38f}, {zPROGRESS_STEP, 0.5f}, {zPROGRESS_END, 3.4028235e38f}}));
  zLoadingProgressCallback = pfnInitial;
}

TEST(zSystem, InputIsAcceptedUnlessAnInstalledPredicateRefuses) {
  EXPECT_TRUE(zIsInputAccepted());
  zSetInputAcceptPredicate([] { return false; });
  EXPECT_FALSE(zIsInputAccepted());
  // A null predicate brings back the default answer, which is to accept.
  zSetInputAcceptPredicate(nullptr);
  EXPECT_TRUE(zIsInputAccepted());
}

TEST(zSystem, WithoutAWindowTheProcessWindowSearchFindsNone) {
  EXPECT_EQ(zFindProcessWindow(), nullptr);
  zwin::Window* found = nullptr;
  // With no window to look at, the callback returns true and leaves the output pointer as it was.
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
  // dladdr gives the path of the loaded file that contains cos. A link to that file under a
  // made-up name is a real library that can be found by its bare name through the chosen folder
  // alone.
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
  // Null takes the folder out of the search again, so the next attempt must fail as the first one
  // did.
  EXPECT_TRUE(zSetDllDirectory(nullptr));
  EXPECT_EQ(zsys::OpenLibrary("libzprobe.so"), nullptr);

  // The link goes first, because rmdir removes only an empty folder.
  unlink(link.c_str());
  rmdir(folder);
}

TEST(zSystem, FileNamesMatchPatternsByTheirEndingCaseInsensitively) {
  struct Case {
    const char* name;
    const char* patterns;
    bool match;
  };
  // Any one pattern in the list is enough, as "x.tga" shows with the second. ".png" has 4
  // characters against the 5 of "*.png" and so does not match, though its ending agrees.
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

}  // namespace

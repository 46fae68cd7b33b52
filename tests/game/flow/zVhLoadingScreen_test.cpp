/*
 * Drives the loading screen through Show and repeated Update calls and checks its windows, its
 * timing and its reports without drawing a pixel. Time is under the tests' control: the fade runs
 * on the step given to each Update, while the length of a load is read from a clock that moves
 * when the bound load routine or the sleep moves it. Hooks that are plain functions write the
 * sleeps and the unresolved paths to globals, which the fixture clears before each test. A test
 * therefore sets the load's length first, calls Show, and then counts frames until Update returns
 * true.
 */
#include "game/flow/zVhLoadingScreen.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/app/zFrameStep.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhGameUiManager.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The loop clock and sleep of the test: the clock moves only by what the load routine and the
// sleep say.
zUInt64 g_uNow = 0;
std::vector<zUInt32> g_auSlept;
zUInt64 TestClock() { return g_uNow; }
void TestSleep(zUInt32 uMilliseconds) {
  g_auSlept.push_back(uMilliseconds);
  // The clock counts microseconds and the sleep milliseconds, so a sleep of 400 moves the clock by
  // 400000.
  g_uNow += zUInt64(uMilliseconds) * 1000;
}

std::vector<std::string> g_asReported;
void RecordUnresolved(const zCString& path) { g_asReported.push_back(path.GetText()); }

}  // namespace

// A HUD of 1920 x 1080 (UI scale 0.75) on an empty data root, the test's clock and sleep, and a
// load routine that takes the time it is told.
class zVhLoadingScreenStage : public ::testing::Test {
 protected:
  void SetUp() override {
    static const zSMetaTypeAnnouncement kRows[] = {
        Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
        Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCFont),
    };
    zBuildTestRegistry(kRows);
    // The root is an empty folder, so the screen's picture and font cannot be found, and the tests
    // rest on names, sizes and reports.
    zSetDataRoot(zCStringView::FromSz(m_root.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    m_pfnClock = zSetFrameClock(&TestClock);
    m_pfnSleep = zSetFrameSleep(&TestSleep);
    m_pfnHook = zSetUnresolvedResourceHook(&RecordUnresolved);
    // Earlier reports are remembered across tests; without this a path reported by a previous test
    // would stay silent and the count of one below would fail.
    zForgetUnresolvedResourceReports();
    g_uNow = 1000000;
    g_auSlept.clear();
    g_asReported.clear();
    m_pRoot->SetMargins(0);
    // The root gets its size before the layers are made in it, because the coordinates the tests
    // expect are worked out from 1920 x 1080.
    m_pRoot->SetSize(1920, 1080);
    m_oHud.m_bReadsCursorFile = false;
    m_oHud.CreateLayers(m_pRoot.get());
    m_oScreen.SetLoadCallback(zSTCallback<void(const zSTimePair*)>::Bind<&zVhLoadingScreenStage::Load>(this));
  }
  // Puts back the hooks saved in SetUp, so that later tests in the same process do not run on this
  // clock and sleep.
  void TearDown() override {
    zSetUnresolvedResourceHook(m_pfnHook);
    zForgetUnresolvedResourceReports();
    zSetFrameClock(m_pfnClock);
    zSetFrameSleep(m_pfnSleep);
    zTestResetResources();
  }
  void Load(const zSTimePair*) {
    ++m_iLoads;
    g_uNow += m_uLoadMicroseconds;
  }
  // One step of 0.02 s. It counts towards the fade but leaves g_uNow alone; the result is true on
  // the frame that ran the load.
  bool Frame() {
    const zSTimePair time{0.02f, 1.0f};
    return m_oScreen.Update(&time);
  }

  zTestFolder m_root;
  // Declared before the HUD and so destroyed after it, as the HUD's layers stand in this window.
  std::unique_ptr<zCUIWindow> m_pRoot{zNewUIWindow()};
  zCVhGameUiManager m_oHud;
  // Declared after the HUD: it goes first, while the layer it built in still stands.
  zCVhLoadingScreen m_oScreen;
  int m_iLoads = 0;
  zUInt64 m_uLoadMicroseconds = 100000;
  zFnFrameClock m_pfnClock = nullptr;
  zFnFrameSleep m_pfnSleep = nullptr;
  zFnUnresolvedResourceHook m_pfnHook = nullptr;
};

// The heights come in pairs around each limit: 1280, 960 and 720 belong to the larger font, and
// one line less takes the next smaller one.
TEST(zVhLoadingScreenFont, TheFontFollowsTheLayerHeight) {
  const struct {
    zInt32 height;
    const char* font;
  } kCases[] = {{1440, "45"}, {1280, "45"}, {1279, "30"}, {960, "30"}, {959, "25"}, {720, "25"}, {719, "22"}};
  for (const auto& c : kCases) {
    const zCStringView font = zCVhLoadingScreen::FontFor(c.height);
    EXPECT_EQ(std::string(font.GetText(), font.GetLength()), std::string("Font\\VoidHaul\\Glow\\VoidHaul_Glow_") + c.font + ".fnt")
        << c.height;
  }
}

TEST_F(zVhLoadingScreenStage, TheLabelIsScaledAndPlacedAndTheLoadRunsOnTheSecondFrame) {
  m_oScreen.Show(m_oHud, 0.0f, false);
  zCUIWindow* text = m_oScreen.GetText();
  ASSERT_NE(text, nullptr);
  // At scale 0.75 a size of 560 x 128 units gives 420 x 96; the label is centred across the width,
  // with its left edge at 750.
  EXPECT_EQ(text->GetWidth(), 420);
  EXPECT_EQ(text->GetHeight(), 96);
  EXPECT_EQ(text->m_oRect.m_i2TopLeft.m_iY, 960);
  EXPECT_EQ(text->m_oRect.m_i2TopLeft.m_iX, (1920 - 420) / 2);
  EXPECT_TRUE(text->GetTitleRef().Equals("Loading"_zl));
  EXPECT_EQ(text->GetTextColorRef(), zCVhLoadingScreen::kTextColor);
  zCUIWindow* backdrop = m_oHud.GetLoadingLayer()->GetFirstChild();
  EXPECT_EQ(backdrop->GetWidth(), 1920) << "the backdrop fills the layer";
  EXPECT_EQ(backdrop->GetHeight(), m_oHud.GetLoadingLayer()->GetHeight());
  // The layer is 1080 high, which lies between 960 and 1279, so the font is the 30 one. The
  // reference keeps its path although the file does not exist.
  std::string font(m_oScreen.GetFont().m_sStream.GetText());
  EXPECT_NE(font.find("VoidHaul_Glow_30.fnt"), std::string::npos) << font;

  EXPECT_FALSE(Frame()) << "the first frame only lets the screen be seen";
  EXPECT_EQ(m_iLoads, 0);
  EXPECT_TRUE(Frame());
  EXPECT_EQ(m_iLoads, 1);
  EXPECT_EQ(g_auSlept, std::vector<zUInt32>{400}) << "a 100 ms load is padded to half a second";
  EXPECT_EQ(m_oScreen.GetText(), nullptr) << "without a fade the windows go at once";
  EXPECT_FALSE(m_oHud.GetLoadingLayer()->HasChildren());
  EXPECT_FALSE(Frame()) << "true exactly once";
  EXPECT_EQ(m_iLoads, 1);
}

TEST_F(zVhLoadingScreenStage, WithoutALoadingLayerNothingShowsButTheLoadRunsAfterTheFade) {
  zCVhGameUiManager bare;  // no layers: a game without a window
  m_oScreen.Show(bare, 0.25f, true);
  EXPECT_EQ(m_oScreen.GetText(), nullptr);
  // The count starts at 1 and rises after each false, so it ends as the number of the call that
  // returned true. Twelve steps make 0.24 s and thirteen 0.26 s; the load comes on the call after
  // that. The limit of 30 ends the loop if the load never runs.
  int frame = 1;
  while (frame < 30 && !Frame()) ++frame;
  EXPECT_EQ(frame, 14) << "13 frames of 0.02 s to pass the 0.25 s fade, then the load";
  EXPECT_EQ(m_iLoads, 1);
  EXPECT_FALSE(Frame()) << "true exactly once";
}

TEST_F(zVhLoadingScreenStage, ALongLoadIsNotPaddedAndAFadeWaitsForItsTime) {
  // 700 ms is already past the half second a load is padded to, so no sleep may be asked for.
  m_uLoadMicroseconds = 700000;
  m_oScreen.Show(m_oHud, 0.05f, false);
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(Frame()) << "0.06 s are not yet more than the fade: the third frame still waits";
  EXPECT_TRUE(Frame());
  EXPECT_EQ(m_iLoads, 1);
  EXPECT_TRUE(g_auSlept.empty());
  EXPECT_TRUE(m_oHud.GetLoadingLayer()->HasChildren()) << "faded out, the windows stay in the layer";
}

TEST_F(zVhLoadingScreenStage, AMissingPictureIsReportedOnceAndTheLoadStillRuns) {
  // The second round also shows that a finished screen can be shown again: its load runs once
  // more, on the second frame as before.
  for (int show = 0; show < 2; ++show) {
    m_oScreen.Show(m_oHud, 0.0f, true);
    Frame();
    EXPECT_TRUE(Frame());
  }
  EXPECT_EQ(m_iLoads, 2);
  int pictures = 0;
  // Other files are missing from the empty root too, so the sum takes in just the paths that name
  // the splash picture.
  for (const std::string& path : g_asReported) pictures += path.find("splash-screen.png") != std::string::npos ? 1 : 0;
  EXPECT_EQ(pictures, 1) << "reported once";
}

TEST_F(zVhLoadingScreenStage, TheSplashLabelSitsInTheBottomRightCorner) {
  m_oScreen.Show(m_oHud, 0.0f, true);
  const zCUIWindow* text = m_oScreen.GetText();
  // Checking the right and bottom edges holds the label to the corner whatever its own size is.
  EXPECT_EQ(text->m_oRect.m_i2TopLeft.m_iX + text->GetWidth(), 1920);
  EXPECT_EQ(text->m_oRect.m_i2TopLeft.m_iY + text->GetHeight(), 1080) << text->m_oRect.m_i2TopLeft.m_iY << " " << text->GetHeight();
}

/*
 * Tests how the engine reads its render settings from an ini file, rereads them when the file
 * changes, and answers the input module's question about focus. Some values land in the engine,
 * but most go to the global g_oRenderSettings, which the fixture resets around each test. The
 * reread tests pass the current time in as an argument, so they need no waiting. Starting the
 * renderer hooks up both the file reader and the focus query, and stopping it removes them.
 */
#include "engine/glengine/zGlEngine.h"

#include "common/files/zArchive.h"
#include "engine/input/zInputModule.h"
#include "engine/render/zRenderSettings.h"
#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

zCString PathOf(const std::string& path) { return zCString(zCStringView::FromSz(path.c_str())); }

// Sets the time explicitly, because files written in quick succession could otherwise carry times
// too close to tell apart.
void SetModifyTime(const std::string& path, std::time_t t) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::from_sys(
                                             std::chrono::system_clock::from_time_t(t)));
}

class zGlEngineSettings : public ::testing::Test {
 protected:
  void SetUp() override { zResetRenderSettings(); }
  void TearDown() override { zResetRenderSettings(); }
  zTestFolder m_folder;
  zGlEngine m_engine;
};

TEST_F(zGlEngineSettings, ZeroFrameRatesReadAsOne) {
  const std::string file = m_folder / "EngineSettings.ini";
  zTestFolder::Write(file, "[Render]\nMaxFps=0\nFpsIfNoFocus=0\n");
  EXPECT_TRUE(m_engine.ReadRenderSettings(PathOf(file)));
  EXPECT_EQ(g_oRenderSettings.m_uMaxFps, 1u);
  EXPECT_EQ(g_oRenderSettings.m_uFpsIfNoFocus, 1u);
}

// Switches are reduced to 0 or 1, so CheckGlEngine=7 and RunIfNoFocus=2 both read as 1, whereas
// SlowMode is a number and stays 3.
TEST_F(zGlEngineSettings, EveryKeyIsReadAndAMissingKeyKeepsTheEarlierValue) {
  const std::string first = m_folder / "first.ini";
  zTestFolder::Write(first,
                     "[Render]\nLowFPS=12\nSlowMode=3\nCheckGlEngine=7\nShowLoadingProgress=0\nCullingEnable=0\n"
                     "SoftSkinning=1\nRunIfNoFocus=2\nEnableCookedShaders=1\nSimulateLowFps=1\nShadowQuality=3\n"
                     "FpsIfNoFocus=9\nMaxFps=30\n");
  EXPECT_TRUE(m_engine.ReadRenderSettings(PathOf(first)));
  // A later file without the keys, but with MaxFps missing too: the reader answers false.
  const std::string second = m_folder / "second.ini";
  zTestFolder::Write(second, "[Render]\nShadowQuality=2\n");
  // False does not mean that nothing was read: the shadow quality of 2 from this file is in force
  // below, beside the values kept from the first file.
  EXPECT_FALSE(m_engine.ReadRenderSettings(PathOf(second)));

  EXPECT_EQ(m_engine.m_uLowFps, 12u);
  EXPECT_EQ(m_engine.m_iSlowMode, 3);
  EXPECT_EQ(m_engine.m_bSimulateLowFps, 1);
  EXPECT_EQ(g_oRenderSettings.m_bCheckGlEngine, 1);
  EXPECT_EQ(g_oRenderSettings.m_bShowLoadingProgress, 0);
  EXPECT_EQ(g_oRenderSettings.m_bCullingEnabled, 0);
  EXPECT_EQ(g_oRenderSettings.m_bSoftSkinning, 1);
  EXPECT_EQ(g_oRenderSettings.m_bRunIfNoFocus, 1);
  EXPECT_EQ(g_oRenderSettings.m_bEnableCookedShaders, 1);
  EXPECT_EQ(g_oRenderSettings.m_uShadowQuality, 2u);
  EXPECT_EQ(g_oRenderSettings.m_uFpsIfNoFocus, 9u);
  EXPECT_EQ(g_oRenderSettings.m_uMaxFps, 30u);
}

TEST_F(zGlEngineSettings, ASettingsFileWithoutAPathChangesNothing) {
  EXPECT_FALSE(m_engine.ReadRenderSettings(zCString()));
  // These are the values that zResetRenderSettings leaves behind.
  EXPECT_EQ(g_oRenderSettings.m_uMaxFps, 60u);
  EXPECT_EQ(g_oRenderSettings.m_uFpsIfNoFocus, 5u);
  EXPECT_EQ(g_oRenderSettings.m_bShowLoadingProgress, 1);
}

TEST_F(zGlEngineSettings, TouchingTheFileRerunsTheReaderAtMostOnceASecond) {
  const std::string file = m_folder / "EngineSettings.ini";
  zTestFolder::Write(file, "[Render]\nMaxFps=30\n");
  const std::time_t now = std::time(nullptr);
  SetModifyTime(file, now - 100);
  // The data root must be set before the renderer starts, since that is where the start finds
  // EngineSettings.ini.
  zSetDataRoot(zCStringView::FromSz(m_folder.Path().c_str()));
  m_engine.StartRenderer();
  EXPECT_EQ(g_oRenderSettings.m_uMaxFps, 30u);

  zTestFolder::Write(file, "[Render]\nMaxFps=40\n");
  SetModifyTime(file, now - 50);
  m_engine.GetSettingsIniAt(now + 10);
  EXPECT_EQ(g_oRenderSettings.m_uMaxFps, 40u);
  // Written again within the same second: not tested before a second has passed.
  zTestFolder::Write(file, "[Render]\nMaxFps=50\n");
  SetModifyTime(file, now - 40);
  // The last check was at now + 10. One second later is still too soon, two seconds later is
  // enough. The skipped call at now + 11 does not restart the interval, or the one at now + 12
  // would be skipped as well.
  m_engine.GetSettingsIniAt(now + 11);
  EXPECT_EQ(g_oRenderSettings.m_uMaxFps, 40u);
  m_engine.GetSettingsIniAt(now + 12);
  EXPECT_EQ(g_oRenderSettings.m_uMaxFps, 50u);

  // Once stopped, the reader is gone.
  m_engine.StopRenderer();
  zTestFolder::Write(file, "[Render]\nMaxFps=70\n");
  SetModifyTime(file, now - 30);
  // The file is newer and eight seconds have passed, so only the missing reader explains why 50
  // stays.
  m_engine.GetSettingsIniAt(now + 20);
  EXPECT_EQ(g_oRenderSettings.m_uMaxFps, 50u);
}

// The setters act on the global block, and the getters agree with it. Lights are the exception in
// form: the block stores m_bLightsOff, so enabling them writes 0.
TEST_F(zGlEngineSettings, SettersWriteTheBlockAndTheLightsSwitchIsStoredNegated) {
  m_engine.SetLightsEnabled(false);
  EXPECT_EQ(g_oRenderSettings.m_bLightsOff, 1);
  EXPECT_FALSE(m_engine.GetLightsEnabled());
  m_engine.SetLightsEnabled(true);
  EXPECT_EQ(g_oRenderSettings.m_bLightsOff, 0);

  m_engine.SetCullingEnabled(false);
  m_engine.SetShadowsEnabled(true);
  m_engine.SetCustomOutputColor(true);
  m_engine.SetDebugFlagC(true);
  m_engine.SetDebugFlagD(true);
  EXPECT_EQ(g_oRenderSettings.m_bCullingEnabled, 0);
  EXPECT_EQ(g_oRenderSettings.m_bShadowsEnabled, 1);
  EXPECT_EQ(g_oRenderSettings.m_bCustomOutputColor, 1);
  EXPECT_TRUE(m_engine.GetDebugFlagC() && m_engine.GetDebugFlagD());
  EXPECT_FALSE(m_engine.GetCullingEnabled());
  EXPECT_TRUE(m_engine.GetCustomOutputColor());
  m_engine.SetCustomOutputColor(false);
  EXPECT_EQ(g_oRenderSettings.m_bCustomOutputColor, 0);
  EXPECT_FALSE(m_engine.GetCustomOutputColor());
}

// An engine whose focus the test decides.
class zCFocusEngine : public zGlEngine {
 public:
  // The input module's query reaches the engine through this virtual method, which lets the test
  // switch focus at will.
  bool HasFocus() override { return m_bFocus; }
  bool m_bFocus = false;
};

TEST(zGlEngineRenderer, WhileTheRendererRunsTheInputModuleAsksTheEngineWhetherItHasTheFocus) {
  zCFocusEngine engine;
  EXPECT_TRUE(zIsInputWindowActive()) << "without a query the window counts as active";
  engine.StartRenderer();
  EXPECT_FALSE(zIsInputWindowActive());
  // The change shows without restarting the renderer, so the engine is asked on each call and the
  // answer is not cached.
  engine.m_bFocus = true;
  EXPECT_TRUE(zIsInputWindowActive());
  // With the focus off, a query left in place would answer false; the true after stopping shows
  // that it is gone.
  engine.m_bFocus = false;
  engine.StopRenderer();
  EXPECT_TRUE(zIsInputWindowActive());
}

TEST(zGlEngineRenderer, AnEngineDestroyedWithoutStoppingItsRendererLeavesNoQueryBehind) {
  {
    // The block ends the engine's life while its renderer still runs. A query left behind would
    // call into a destroyed object, so destruction has to remove it.
    zCFocusEngine engine;
    engine.StartRenderer();
    EXPECT_FALSE(zIsInputWindowActive());
  }
  EXPECT_TRUE(zIsInputWindowActive());
}

}  // namespace

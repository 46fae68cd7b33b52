// Display services on the real (virtual) display: screen shots of a GL window, the gamma calls, the
// mode list and the monitor search.
#include "engine/glengine/zDisplay.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/render/zImage.h"
#include "platform/time/zsysTime.h"
#include "zTestFolder.h"
#include "zTestProcess.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

zCString ShotPathOf(const std::string& path) { return zCString(zCStringView::FromSz(path.c_str())); }

// A window whose frame is cleared to one colour, not yet swapped.
class zScreenShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oWindow.Create("screen shot", 64, 48)) << zwin::LastError();
    glViewport(0, 0, 64, 48);
    // Each fraction lands on a whole byte, so no rounding can blur the check: 0.2 * 255 = 51, 0.4
    // * 255 = 102 and 0.8 * 255 = 204, the values ExpectClearColour() asks for.
    glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override { m_oWindow.Destroy(); }

  // Static, so that the lambda run in the fresh process can call it without a fixture object. A
  // fatal failure here returns from this helper alone and the calling test goes on.
  static void ExpectClearColour(const std::string& file) {
    zSRgbaImage image;
    ASSERT_TRUE(zLoadImageFile(ShotPathOf(file), image));
    EXPECT_EQ(image.m_uWidth, 64u);
    EXPECT_EQ(image.m_uHeight, 48u);
    for (zUInt32 i = 0; i < image.m_uWidth * image.m_uHeight; ++i) {
      // Four bytes per pixel, rows without padding; the alpha byte p[3] is not compared.
      const zUInt8* p = image.m_pData + i * 4;
      ASSERT_EQ(p[0], 51) << "pixel " << i;
      ASSERT_EQ(p[1], 102) << "pixel " << i;
      ASSERT_EQ(p[2], 204) << "pixel " << i;
    }
  }

  zwin::Window m_oWindow;
};

}  // namespace

TEST_F(zScreenShotTest, AFrameClearedToOneColourIsSavedWithThatColour) {
  zTestFolder folder;
  const std::string file = folder / "shot.png";
  zCString used;
  ASSERT_TRUE(zSaveScreenShot(ShotPathOf(file), used));
  EXPECT_EQ(std::string(used.GetText()), file);
  ExpectClearColour(file);
}

TEST_F(zScreenShotTest, AShotThatCannotBeWrittenLeavesNoFile) {
  zTestFolder folder;
  zCString used;
  // The first name lies in a folder that was never made, the second in an existing folder but with
  // an ending no image format has; both must answer false and leave nothing on the disk.
  for (const std::string& file : {folder / "missing/shot.png", folder / "shot.notaformat"}) {
    EXPECT_FALSE(zSaveScreenShot(ShotPathOf(file), used)) << file;
    EXPECT_FALSE(std::filesystem::exists(file)) << file;
  }
}

TEST_F(zScreenShotTest, AnEmptyNameMakesTheFirstNumberedNameInTheExecutablesFolder) {
  zRunInAFreshProcess([] {
    zwin::Window window;
    ASSERT_TRUE(window.Create("screen shot", 64, 48));
    glViewport(0, 0, 64, 48);
    glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The name carries the clock's second, which may tick over during the save. Sampling before
    // and after lets the loop below take each second in between: for 100 and 101 both
    // ScreenShot_100-1.png and ScreenShot_101-1.png pass.
    const std::int64_t iBefore = zsys::RealTimeMicroseconds() / 1000000;
    zCString used;
    const bool bSaved = zSaveScreenShot(""_zl, used);
    const std::int64_t iAfter = zsys::RealTimeMicroseconds() / 1000000;
    const std::string file = used.GetText();
    const std::filesystem::path path(file);
    EXPECT_TRUE(bSaved);
    EXPECT_EQ(path.parent_path(), std::filesystem::canonical("/proc/self/exe").parent_path());
    bool bNamed = false;
    for (std::int64_t s = iBefore; s <= iAfter; ++s)
      bNamed = bNamed || path.filename() == "ScreenShot_" + std::to_string(s) + "-1.png";
    EXPECT_TRUE(bNamed) << file;
    ExpectClearColour(file);
    // The shot lies beside the executable, not in a test folder, so it has to be removed by hand.
    std::filesystem::remove(path);
  });
}

// Whether the virtual server offers gamma control depends on its extensions: either way restoring
// answers what saving did, and a saved ramp comes back after a factor was set.
TEST_F(zScreenShotTest, RestoringGivesBackTheRampSavedBeforeAFactorWasSet) {
  const bool bSaved = zSaveGammaRamp();
  zwin::GammaRamp before{};
  if (bSaved) {
    ASSERT_TRUE(zwin::GetGammaRamp(m_oWindow, before));
  }
  // Two factors in a row: if zSetGamma() replaced the saved ramp with the current one, restoring
  // would give back the ramp of 0.125 and the comparison with before would fail.
  zSetGamma(0.125f);
  zSetGamma(1.5f);
  EXPECT_EQ(zRestoreGammaRamp(), bSaved);
  if (!bSaved) return;
  zwin::GammaRamp after{};
  ASSERT_TRUE(zwin::GetGammaRamp(m_oWindow, after));
  EXPECT_EQ(after, before);
}

TEST(zDisplayOnTheVirtualServer, HasOneModeAndItsMonitorCoversTheScreen) {
  zCTArray<zSDisplayMode> modes;
  zEnumDisplayModes(""_zl, modes);
  ASSERT_EQ(modes.GetCount(), 1u);
  EXPECT_EQ(modes[0].m_uWidth, 1280u);
  EXPECT_EQ(modes[0].m_uHeight, 1024u);
  EXPECT_EQ(modes[0].m_uBitsPerPixel, 32u);

  zCTArray<zSDisplayDevice> devices;
  zEnumDisplayDevices(devices);
  ASSERT_EQ(devices.GetCount(), 1u);
  zwin::MonitorInfo monitor;
  // The name listed by the enumeration must be accepted by the search; an unknown name answers
  // false.
  ASSERT_TRUE(zFindMonitorByName(devices[0].m_sName, monitor));
  EXPECT_EQ(monitor.full.left, 0);
  EXPECT_EQ(monitor.full.top, 0);
  EXPECT_EQ(monitor.full.right, 1280);
  EXPECT_EQ(monitor.full.bottom, 1024);
  EXPECT_FALSE(zFindMonitorByName("no such device"_zl, monitor));
}

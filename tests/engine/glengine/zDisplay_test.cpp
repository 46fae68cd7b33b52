/*
 * Tests display mode listing, gamma ramps and the start of the image library without touching a
 * real display. Mode tests pass in a lister that returns a prepared global list. Gamma tests
 * install a fake pair of read and write functions that logs each ramp written and answers as a
 * global flag says. The last factor and the saved ramp outlive a single call, so several tests
 * first set up a known state and clear the log before they count writes.
 */
#include "engine/glengine/zDisplay.h"

#include "engine/app/zInitTermTable.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/glengine/zRendererUnit.h"
#include "engine/render/zImage.h"
#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

zwin::DisplayMode FakeMode(std::uint32_t w, std::uint32_t h, std::uint32_t hz, std::uint32_t bits) {
  zwin::DisplayMode m;
  m.width = w;
  m.height = h;
  m.refreshRate = hz;
  m.bitsPerPixel = bits;
  return m;
}

// Each mode test fills this before enumerating; the lister also notes the device it was asked for.
std::vector<zwin::DisplayMode> g_vFakeModes;
std::string g_sListedDevice;

std::vector<zwin::DisplayMode> ListFakeModes(const std::string& device) {
  g_sListedDevice = device;
  return g_vFakeModes;
}

// Records the ramps written; reading answers with a ramp of 7s.
std::vector<zwin::GammaRamp> g_vWrittenRamps;
// Governs the answers of reading and writing alike.
bool g_bFakeDisplayAccepts = true;
bool FakeGetRamp(zwin::GammaRamp& ramp) {
  ramp.fill(7);
  return g_bFakeDisplayAccepts;
}
// The ramp is logged before the answer is given, so a refused write still counts as an attempt.
bool FakeSetRamp(const zwin::GammaRamp& ramp) {
  g_vWrittenRamps.push_back(ramp);
  return g_bFakeDisplayAccepts;
}
constexpr zSGammaRampApi kFakeGammaApi{&FakeGetRamp, &FakeSetRamp};

class zGammaTest : public ::testing::Test {
 protected:
  // Installing a record returns the one it replaces, which TearDown puts back so that later tests
  // do not write to the fake.
  void SetUp() override {
    m_pOld = zSetGammaRampApi(&kFakeGammaApi);
    g_vWrittenRamps.clear();
    g_bFakeDisplayAccepts = true;
  }
  void TearDown() override { zSetGammaRampApi(m_pOld); }
  const zSGammaRampApi* m_pOld = nullptr;
};

}  // namespace

// The 1920x1080 modes at 60, 75 and 70 Hz become one entry at 75, and the later 70 does not lower
// it. 1280x1024 keeps 50 because its 60 Hz mode has 16 bits, and 800x600 vanishes since it has
// only a 16-bit mode.
TEST(zDisplayModes, OneEntryPerSizeWithItsHighestRefreshAndOnly32BitModes) {
  g_vFakeModes = {FakeMode(1920, 1080, 60, 32), FakeMode(1280, 1024, 60, 16), FakeMode(1920, 1080, 75, 32),
                  FakeMode(800, 600, 85, 16),   FakeMode(1280, 1024, 50, 32), FakeMode(1920, 1080, 70, 32)};
  zCTArray<zSDisplayMode> modes;
  zEnumDisplayModes("DISPLAY2"_zl, modes, &ListFakeModes);
  EXPECT_EQ(g_sListedDevice, "DISPLAY2");
  ASSERT_EQ(modes.GetCount(), 2u);
  EXPECT_EQ(modes[0].m_uWidth, 1920u);
  EXPECT_EQ(modes[0].m_uHeight, 1080u);
  EXPECT_EQ(modes[0].m_uRefreshRate, 75u);
  EXPECT_EQ(modes[0].m_uBitsPerPixel, 32u);
  EXPECT_EQ(modes[1].m_uWidth, 1280u);
  EXPECT_EQ(modes[1].m_uRefreshRate, 50u) << "the 16-bit mode at 60 Hz does not count";
}

TEST(zDisplayModes, AreAddedAfterWhatTheListHolds) {
  g_vFakeModes = {FakeMode(640, 480, 60, 32)};
  zCTArray<zSDisplayMode> modes;
  // An entry unlike any real mode; it must still be there, ahead of the new one, since enumeration
  // does not clear the list.
  modes.Append(zSDisplayMode{1, 2, 3, 32});
  zEnumDisplayModes(""_zl, modes, &ListFakeModes);
  ASSERT_EQ(modes.GetCount(), 2u);
  EXPECT_EQ(modes[1].m_uWidth, 640u);
}

// The 85 Hz mode has 16 bits and is passed over, which leaves 75 as the highest rate.
TEST(zDisplayModes, OfAMonitorRecordAreThoseOfItsDeviceName) {
  g_vFakeModes = {FakeMode(1920, 1080, 60, 32), FakeMode(1920, 1080, 75, 32), FakeMode(1920, 1080, 85, 16)};
  zSDisplayDevice device;
  device.m_sName = "DISPLAY3"_zl;
  zCTArray<zSDisplayMode> byRecord;
  zEnumDisplayModes(device, byRecord, &ListFakeModes);
  EXPECT_EQ(g_sListedDevice, "DISPLAY3");
  ASSERT_EQ(byRecord.GetCount(), 1u);
  EXPECT_EQ(byRecord[0].m_uWidth, 1920u);
  EXPECT_EQ(byRecord[0].m_uHeight, 1080u);
  EXPECT_EQ(byRecord[0].m_uRefreshRate, 75u);
  EXPECT_EQ(byRecord[0].m_uBitsPerPixel, 32u);
}

// For 0.5 the product 127.5 truncates to 127 and the step is 255; for 0.999, 254.745 gives 254 and
// 382. Rounding instead would give 256 and 383.
TEST(zGammaRamp, StepIsTheTruncatedFactorTimes255Plus128CappedAtFullValue) {
  struct {
    zFloat fFactor;
    zUInt32 uStep;
  } const aCases[] = {{1.0f, 383}, {0.0f, 128}, {0.5f, 255}, {2.0f, 638}, {0.999f, 382}};
  for (const auto& c : aCases) {
    zwin::GammaRamp ramp;
    zBuildGammaRamp(c.fFactor, ramp);
    for (zUInt32 i = 0; i < 256; ++i) {
      // Entry i is i times the step, capped at the largest 16-bit value. The ramp holds 256 red
      // entries, then green, then blue, all with the same curve.
      const zUInt32 uWanted = std::min<zUInt32>(i * c.uStep, 65535u);
      ASSERT_EQ(ramp[i], uWanted) << "factor " << c.fFactor << ", red " << i;
      ASSERT_EQ(ramp[256 + i], uWanted) << "factor " << c.fFactor << ", green " << i;
      ASSERT_EQ(ramp[512 + i], uWanted) << "factor " << c.fFactor << ", blue " << i;
    }
  }
  zwin::GammaRamp ramp;
  zBuildGammaRamp(0.0f, ramp);
  // 255 x 128 = 32640, so factor 0 still leaves a rising ramp. With step 638, entry 102 is 65076,
  // the last below the cap, as 103 x 638 = 65714 exceeds it.
  EXPECT_EQ(ramp[255], 32640u);
  zBuildGammaRamp(2.0f, ramp);
  EXPECT_EQ(ramp[102], 65076u);
  EXPECT_EQ(ramp[103], 65535u);
}

TEST_F(zGammaTest, TheSameFactorTwiceWritesTheRampOnce) {
  for (void (*set)(zFloat) : {&zSetGamma, &zGammaSetLevel}) {
    set(0.25f);
    // Setting 0.25 first makes 0.75 a change whatever factor was set before; its own write, if
    // any, is then dropped from the count.
    g_vWrittenRamps.clear();
    set(0.75f);
    set(0.75f);
    ASSERT_EQ(g_vWrittenRamps.size(), 1u);
    zwin::GammaRamp wanted;
    zBuildGammaRamp(0.75f, wanted);
    EXPECT_EQ(g_vWrittenRamps[0], wanted);
  }
}

TEST_F(zGammaTest, ANegativeFactorIsTakenAsZero) {
  zSetGamma(0.5f);
  g_vWrittenRamps.clear();
  zSetGamma(-0.5f);
  ASSERT_EQ(g_vWrittenRamps.size(), 1u);
  zwin::GammaRamp zero;
  zBuildGammaRamp(0.0f, zero);
  EXPECT_EQ(g_vWrittenRamps[0], zero);
  // No second write follows, so the factor remembered after -0.5 is the clamped 0, not the
  // negative number.
  zSetGamma(0.0f);
  EXPECT_EQ(g_vWrittenRamps.size(), 1u) << "0 is the factor set last";
}

TEST_F(zGammaTest, TheFirstFactorOfTheProcessIsAlwaysWritten) {
  // The last factor is kept for the life of the process and other tests have set it, so only a new
  // process can show the first call. Factor 0 must be written even though it equals what a zeroed
  // variable would hold.
  zRunInAFreshProcess([] {
    zSetGammaRampApi(&kFakeGammaApi);
    zSetGamma(0.0f);
    EXPECT_EQ(g_vWrittenRamps.size(), 1u);
  });
}

TEST_F(zGammaTest, RestoreWritesBackTheSavedRampAndNothingWhenSavingFailed) {
  ASSERT_TRUE(zGammaSaveRamp());
  EXPECT_TRUE(zGammaRestoreRamp());
  ASSERT_EQ(g_vWrittenRamps.size(), 1u);
  zwin::GammaRamp sevens;
  sevens.fill(7);
  EXPECT_EQ(g_vWrittenRamps[0], sevens);

  // A failed save also discards the ramp saved earlier. The display accepts again before the
  // restore, so the refusal can only come from having nothing saved.
  g_bFakeDisplayAccepts = false;
  EXPECT_FALSE(zGammaSaveRamp());
  g_bFakeDisplayAccepts = true;
  g_vWrittenRamps.clear();
  EXPECT_FALSE(zGammaRestoreRamp()) << "nothing is saved";
  EXPECT_TRUE(g_vWrittenRamps.empty());
}

TEST(zRendererUnit, GivesTheImageRecordABodyThatStartsTheLibrary) {
  // Setting a body returns the previous one. Emptying the slot first ensures that the body fetched
  // below was put there by zConstructRendererUnit, and that second call also puts the old body
  // back.
  const zSInitTerm::zFnCallback pfnBefore = zSetInitTermBody(zEInitTerm::_zInitTermImage, nullptr);
  zConstructRendererUnit();
  const zSInitTerm::zFnCallback pfnBody = zSetInitTermBody(zEInitTerm::_zInitTermImage, pfnBefore);
  ASSERT_NE(pfnBody, nullptr);
  pfnBody(true);
  pfnBody(false);
  // Started (once) by the body, the library reads.
  zSRgbaImage image;
  const unsigned char aBmp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0,
                                0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, 30, 20, 10, 0};
  ASSERT_TRUE(zLoadImageMemory(aBmp, sizeof aBmp, zIMAGE_MEMORY_BMP, image));
  EXPECT_EQ(image.m_pData[0], 10);
  EXPECT_EQ(image.m_pData[2], 30);
}

// Availability is found by actually reading a ramp, so it follows the display's answer from call
// to call. Release clears both functions of this local copy.
TEST_F(zGammaTest, ARecordIsAvailableWhenReadingTheRampSucceeds) {
  zSGammaRampApi api = kFakeGammaApi;
  EXPECT_TRUE(api.IsAvailable());
  g_bFakeDisplayAccepts = false;
  EXPECT_FALSE(api.IsAvailable());
  api.Release();
  EXPECT_EQ(api.m_pfnGet, nullptr);
  EXPECT_EQ(api.m_pfnSet, nullptr);
}

TEST_F(zGammaTest, ApplyingALevelWritesItsRampThroughTheRecordAndAnswersTheDisplay) {
  zSGammaRampApi api = kFakeGammaApi;
  for (const bool bAccepts : {true, false}) {
    g_bFakeDisplayAccepts = bAccepts;
    g_vWrittenRamps.clear();
    // The result is the display's answer to the write; even when it refuses, exactly one ramp has
    // been sent.
    EXPECT_EQ(zGammaApplyLevel(0.75f, api), bAccepts);
    ASSERT_EQ(g_vWrittenRamps.size(), 1u);
    // 0.75 x 255 truncates to 191; + 128 is the step.
    EXPECT_EQ(g_vWrittenRamps[0][100], 31900u);
    EXPECT_EQ(g_vWrittenRamps[0][256 + 100], 31900u);
    // The step is 319: entry 100 is 31900, while entry 255 would be 81345 and is capped.
    EXPECT_EQ(g_vWrittenRamps[0][512 + 255], 65535u);
    EXPECT_EQ(g_vWrittenRamps[0][255], 65535u);
  }
}

/*
 * Checks the timing of a frame and the mouse record handed to the UI. The frame cap is a plain
 * calculation, while the clock and the sleep are replaceable functions that must be put back after
 * use. The mouse record is built from the input module's key flags and compared with the buttons
 * seen by the previous build, so the order and number of builds decide what counts as pressed or
 * released.
 */
#include "engine/app/zFrameStep.h"

#include "engine/input/zInputModule.h"

#include <gtest/gtest.h>

namespace {

TEST(zFrameStep, TheCapSleepsTheRestOfTheFramePeriodInWholeMilliseconds) {
  struct Case {
    zUInt32 uMaxFps;
    zFloat fDt;
    zUInt32 uSleep;
  };
  // The sleep is the frame period minus the time already spent, never below 0. At 30 fps a period
  // is 33.33 ms; after 1 ms 32.33 are left, giving 32.
  const Case cases[] = {
      {60, 0.005f, 11},   // 11.67 ms left, truncated
      {60, 0.017f, 0},    // the pass already took longer than a frame
      {60, 0.0166f, 0},   // 0.07 ms left: less than one millisecond
      {30, 0.001f, 32},
      {0, 0.5f, 500},     // a rate of 0 counts as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uMaxFps << " fps, dt " << c.fDt);
    EXPECT_EQ(zFrameCapSleepMilliseconds(c.uMaxFps, c.fDt), c.uSleep);
  }
}

zUInt64 FixedClock() { return 42000; }
// The hook is a plain function pointer and cannot carry state, so the total is kept in a global
// that the test resets.
zUInt32 g_uSlept = 0;
void RecordSleep(zUInt32 uMs) { g_uSlept += uMs; }

TEST(zFrameStep, ClockAndSleepCanBeReplacedAndRestored) {
  zSetFrameClock(&FixedClock);
  EXPECT_EQ(zReadFrameClock(), 42000u);
  zSetFrameSleep(&RecordSleep);
  g_uSlept = 0;
  zFrameSleep(3);
  EXPECT_EQ(g_uSlept, 3u);
  // Setting a hook returns the one it replaces, and null brings back the default.
  EXPECT_EQ(zSetFrameClock(nullptr), &FixedClock);
  EXPECT_EQ(zSetFrameSleep(nullptr), &RecordSleep);
  // The default clock moves in whole milliseconds.
  EXPECT_EQ(zReadFrameClock() % 1000u, 0u);
}

class zUiMouseRecord : public ::testing::Test {
 protected:
  void SetUp() override { ReleaseAll(); }
  void TearDown() override { ReleaseAll(); }
  // A record built with every key up leaves no button seen down before.
  void ReleaseAll() {
    for (zSInputKey& k : m_input.m_aKeys) k.m_bDown = 0;
    zSUiMouseRecord r{};
    zBuildUiMouseRecord(m_input, r);
  }
  void Press(zInt32 iKey, bool bDown) { m_input.m_aKeys[iKey].m_bDown = bDown; }
  // The one input module of the process, which is why keys are released both before and after each
  // test.
  zCInputModule& m_input = *zGetInputModule();
};

TEST_F(zUiMouseRecord, AButtonIsPressedInTheFirstRecordThatSeesItDownAndReleasedInTheFirstThatSeesItUp) {
  zSUiMouseRecord r{};
  Press(zKEY_MOUSE_RIGHT, true);
  zBuildUiMouseRecord(m_input, r);
  EXPECT_EQ(r.m_aButtons[1].m_bDown, 1);
  EXPECT_EQ(r.m_aButtons[1].m_bPressed, 1);
  EXPECT_EQ(r.m_aButtons[1].m_bReleased, 0);
  EXPECT_EQ(r.m_aButtons[0].m_bDown, 0);

  // No key changes between these two builds: the button is still down but no longer counts as
  // newly pressed.
  zBuildUiMouseRecord(m_input, r);
  EXPECT_EQ(r.m_aButtons[1].m_bDown, 1);
  EXPECT_EQ(r.m_aButtons[1].m_bPressed, 0);

  Press(zKEY_MOUSE_RIGHT, false);
  zBuildUiMouseRecord(m_input, r);
  EXPECT_EQ(r.m_aButtons[1].m_bDown, 0);
  EXPECT_EQ(r.m_aButtons[1].m_bReleased, 1);
  zBuildUiMouseRecord(m_input, r);
  EXPECT_EQ(r.m_aButtons[1].m_bReleased, 0);
}

TEST_F(zUiMouseRecord, ButtonsComeInTheOrderLeftRightMiddleBackForward) {
  const zInt32 keys[] = {zKEY_MOUSE_LEFT, zKEY_MOUSE_RIGHT, zKEY_MOUSE_MIDDLE, zKEY_MOUSE_BACK, zKEY_MOUSE_FORWARD};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    Press(keys[i], true);
    zSUiMouseRecord r{};
    zBuildUiMouseRecord(m_input, r);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(r.m_aButtons[j].m_bDown, i == j ? 1 : 0);
    // Released before the next round, otherwise two buttons would be down and the comparison with
    // i would fail.
    Press(keys[i], false);
  }
}

TEST_F(zUiMouseRecord, WheelDownWinsOverWheelUp) {
  struct Case {
    bool bUp, bDown;
    zInt32 iWheel;
  };
  // With both wheel keys down the result is -1, not the sum of 0.
  for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, -1}, Case{true, true, -1}}) {
    Press(zKEY_WHEEL_UP, c.bUp);
    Press(zKEY_WHEEL_DOWN, c.bDown);
    zSUiMouseRecord r{};
    zBuildUiMouseRecord(m_input, r);
    EXPECT_EQ(r.m_iWheel, c.iWheel);
  }
}

}  // namespace

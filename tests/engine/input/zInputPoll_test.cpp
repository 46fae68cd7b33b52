// The per-frame poll of the input module on a fake keyboard and fake pads.

#include "zInputFakes.h"

#include "common/core/zFrameUpdater.h"
#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using zInputPoll = zInputTest;

// Drives the input module one poll at a time on a fake keyboard and fake pads and checks the key
// records that each poll leaves. A case changes a fake or a module field, calls Poll with a frame
// time and a clock value, then compares a record's three flags through Seen and EXPECT_SEEN. An
// edge flag lasts one poll, so the number and order of Poll calls are part of what is tested. Pad
// cases add their fake devices before Start, because Start is what opens them. The last case needs
// no fixture and checks the table from key ids to virtual keys.
struct zSKeySeen {
  bool down, wentDown, wentUp;
};

zSKeySeen Seen(const zSInputKey& k) { return {k.m_bDown != 0, k.m_bWentDown != 0, k.m_bWentUp != 0}; }

// A macro and not a function, so that a failure is reported at the line of the case that used it.
// The do/while makes it one statement, which lets it follow a for without braces, and the key
// expression is evaluated only once.
#define EXPECT_SEEN(key, d, wd, wu)                                         \
  do {                                                                      \
    const zSKeySeen s = Seen(key);                                          \
    EXPECT_EQ(s.down, d) << "down";                                         \
    EXPECT_EQ(s.wentDown, wd) << "went down";                               \
    EXPECT_EQ(s.wentUp, wu) << "went up";                                   \
  } while (0)

TEST_F(zInputPoll, AKeyHeldOverThreePollsGoesDownOnceGrowsItsTimeAndKeepsItAfterTheRelease) {
  const zSInputKey& a = m_module.GetKey(zKEY_A);
  m_keys.Set(zKEY_A, true);
  Poll(0.25f, 10.0f);
  EXPECT_SEEN(a, true, true, false);
  // The poll that finds the press starts the held time at zero. A later poll adds its own frame
  // time if the record was down when the poll began: 0.25, 0.5, then 0.75 at the release. Quarters
  // are exact in binary, so plain equality works here.
  EXPECT_EQ(a.m_fTimeHeld, 0.0f);
  EXPECT_EQ(a.m_fPressTime, 10.0f);
  Poll(0.25f, 10.25f);
  EXPECT_SEEN(a, true, false, false);
  EXPECT_EQ(a.m_fTimeHeld, 0.25f);
  Poll(0.25f, 10.5f);
  EXPECT_EQ(a.m_fTimeHeld, 0.5f);
  m_keys.Set(zKEY_A, false);
  Poll(0.25f, 10.75f);
  EXPECT_SEEN(a, false, false, true);
  EXPECT_EQ(a.m_fTimeHeld, 0.75f) << "the poll that finds it up still counts the frame it was down";
  EXPECT_EQ(a.m_fPressTime, 10.0f);
  Poll(0.25f, 11.0f);
  EXPECT_SEEN(a, false, false, false);
  // A poll with the key up adds nothing, so the record goes on showing the length of the finished
  // press.
  EXPECT_EQ(a.m_fTimeHeld, 0.75f);
  EXPECT_EQ(m_keys.m_uRefreshes, 5u) << "every poll brings the key state up to date first";
}

// Many of the ids are the ends of runs in the key table, such as 1 and 26 for the letters or 27
// and 36 for the digits. Ids 86 and 87 are left out because they have no virtual key.
TEST_F(zInputPoll, EveryKeyboardAndMouseButtonIdIsPolledThroughItsVirtualKey) {
  // Pause (83) is the last keyboard id; it is polled like the others.
  for (zInt32 iKey : {1, 26, 27, 36, 37, 46, 47, 58, 59, 66, 72, 75, 77, 82, 83, 84, 85, 88, 89, 90}) {
    SCOPED_TRACE(iKey);
    m_keys.Set(iKey, true);
    Poll(0.1f, 1.0f);
    EXPECT_SEEN(m_module.GetKey(iKey), true, true, false);
    m_keys.Set(iKey, false);
    Poll(0.1f, 1.1f);
    EXPECT_SEEN(m_module.GetKey(iKey), false, false, true);
  }
}

// A poll that finds nothing down may skip keys with nothing to change; a record left down or with an
// edge (as a caller that sets a record by hand leaves it) is still stepped, whichever key it is.
TEST_F(zInputPoll, WithNothingDownAPollStillStepsARecordLeftDownOrWithAnEdge) {
  // The starting flags are written straight into the record, so combinations that a normal press
  // would not leave can be tried as well.
  struct Case {
    zInt32 iKey;
    zUInt8 down, wentDown, wentUp;
  };
  for (const Case c : {Case{zKEY_A, 1, 0, 0}, Case{zKEY_PAUSE, 0, 1, 0}, Case{zKEY_MOUSE_FORWARD, 0, 0, 1},
                       Case{zKEY_WHEEL_DOWN, 1, 1, 0}, Case{zKEY_MOUSE_RIGHT_DOUBLE, 0, 0, 1}}) {
    SCOPED_TRACE(c.iKey);
    // This poll runs with nothing down, so the record is edited while the module is idle, which is
    // when skipping keys would be possible.
    Poll(0.1f, 1.0f);
    zSInputKey& key = m_module.GetKey(c.iKey);
    key.m_bDown = c.down, key.m_bWentDown = c.wentDown, key.m_bWentUp = c.wentUp;
    Poll(0.1f, 1.1f);
    // Only a record that was down gets an up edge. For example {1, 0, 0} becomes up with went-up
    // set, while {0, 1, 0} just loses its edge and ends with all three flags clear.
    EXPECT_SEEN(key, false, false, c.down != 0);
    Poll(0.1f, 1.2f);
    EXPECT_SEEN(key, false, false, false);
  }
}

TEST_F(zInputPoll, TwoWheelStepsBetweenPollsMakeOneEventThatEndsInTheNextPoll) {
  m_module.m_iWheel = 1;
  m_module.m_iWheel = 1;  // the window stores the direction of each message; it does not count
  Poll(0.1f, 1.0f);
  EXPECT_SEEN(m_module.GetKey(zKEY_WHEEL_UP), true, true, false);
  EXPECT_SEEN(m_module.GetKey(zKEY_WHEEL_DOWN), false, false, false);
  // The poll sets the wheel value back to zero. That is why the next poll, with no new message,
  // sees the wheel key as released.
  EXPECT_EQ(m_module.m_iWheel, 0);
  Poll(0.1f, 1.1f);
  EXPECT_SEEN(m_module.GetKey(zKEY_WHEEL_UP), false, false, true);

  m_module.m_iWheel = -1;
  Poll(0.1f, 1.2f);
  EXPECT_SEEN(m_module.GetKey(zKEY_WHEEL_DOWN), true, true, false);
}

TEST_F(zInputPoll, ADoubleClickSetsItsIdForExactlyOnePollAndTheEventsAreFreed) {
  // The appended number is the mouse button: 0 gives the left double-click id and 1 the right one.
  m_module.m_aDoubleClicks.Append(0u);
  Poll(0.1f, 1.0f);
  EXPECT_SEEN(m_module.GetKey(zKEY_MOUSE_LEFT_DOUBLE), true, true, false);
  EXPECT_SEEN(m_module.GetKey(zKEY_MOUSE_RIGHT_DOUBLE), false, false, false);
  EXPECT_EQ(m_module.m_aDoubleClicks.GetCount(), 0u);
  // The capacity is checked as well as the count, so emptying the list while keeping its storage
  // would fail.
  EXPECT_EQ(m_module.m_aDoubleClicks.GetCapacity(), 0u);
  Poll(0.1f, 1.1f);
  EXPECT_SEEN(m_module.GetKey(zKEY_MOUSE_LEFT_DOUBLE), false, false, true);

  m_module.m_aDoubleClicks.Append(1u);
  m_module.m_aDoubleClicks.Append(7u);  // not a button: ignored
  // The left id had its up edge in the poll before, so here it must be wholly clear while the
  // right one goes down.
  Poll(0.1f, 1.2f);
  EXPECT_SEEN(m_module.GetKey(zKEY_MOUSE_RIGHT_DOUBLE), true, true, false);
  EXPECT_SEEN(m_module.GetKey(zKEY_MOUSE_LEFT_DOUBLE), false, false, false);
}

// What Active answers. It outlives a case, so a case that installs Active gives it a value first.
bool g_bActive = true;
bool Active(void*) { return g_bActive; }

TEST_F(zInputPoll, AnInactiveWindowReleasesHeldKeysOnceAndPollsNothingUntilItIsActiveAgain) {
  // From here on pad ids are no longer marked usable, so the release of the held pad key is tested
  // without that mark. The next case covers the state before this call.
  m_module.UpdateUsableKeys();
  m_pads.AddXInputPad();
  m_module.Start();
  m_pads.m_oXInputReading.wButtons = zpad::kXInputA;
  m_keys.Set(zKEY_A, true);
  m_keys.Set(zKEY_MOUSE_LEFT, true);
  m_module.m_iWheel = 1;
  Poll(0.1f, 1.0f);
  // The fake's A button is the first bit of the pad mask and so drives the first pad key.
  EXPECT_SEEN(m_module.GetKey(zKEY_PAD_FIRST), true, true, false);

  g_bActive = false;
  zSetInputActivityQuery(&Active, nullptr);
  Poll(0.1f, 1.1f);
  for (zInt32 iKey : {zInt32(zKEY_A), zInt32(zKEY_MOUSE_LEFT), zInt32(zKEY_WHEEL_UP), zInt32(zKEY_PAD_FIRST)}) {
    SCOPED_TRACE(iKey);
    EXPECT_SEEN(m_module.GetKey(iKey), false, false, true);
    // The records were down when the window went inactive, so the releasing poll still adds its
    // 0.1 to a held time that was zero.
    EXPECT_FLOAT_EQ(m_module.GetKey(iKey).m_fTimeHeld, 0.1f);
  }
  EXPECT_EQ(zGetPadState().m_uButtons, 0u) << "the pad state is reset";

  // Keys still held (or pressed now) are not read while the window is inactive.
  m_keys.Set(2, true);
  // A second inactive poll ends the up edges and must not raise new ones. Key 2 is now down in the
  // fake and has to stay unseen.
  Poll(0.1f, 1.2f);
  for (zInt32 iKey : {zInt32(zKEY_A), zInt32(2), zInt32(zKEY_PAD_FIRST)}) EXPECT_SEEN(m_module.GetKey(iKey), false, false, false);

  g_bActive = true;
  Poll(0.1f, 1.3f);
  // Keys that were held all along count as new presses when the window is active again, with a
  // fresh down edge, just like key 2, which was pressed in the meantime.
  for (zInt32 iKey : {zInt32(zKEY_A), zInt32(2), zInt32(zKEY_PAD_FIRST)}) EXPECT_SEEN(m_module.GetKey(iKey), true, true, false);
}

TEST_F(zInputPoll, BeforeTheUsableKeysAreKnownAnInactiveWindowStillReleasesPadKeysOnce) {
  // Every record starts usable, pad keys included: the first pass releases them, and the pass over
  // the pad keys must not take that release back.
  zGetPadState().m_uButtons = 0;
  // Set by hand with no pad opened and no button in the pad state, so the up edge can only come
  // from the record itself. If the record were stepped a second time in the same poll, that edge
  // would already be gone.
  m_module.GetKey(zKEY_PAD_LAST).m_bDown = 1;
  g_bActive = false;
  zSetInputActivityQuery(&Active, nullptr);
  Poll(0.1f, 1.0f);
  EXPECT_SEEN(m_module.GetKey(zKEY_PAD_LAST), false, false, true);
}

TEST_F(zInputPoll, UsableKeysAreThoseWithAVirtualKeyAndTheWheel) {
  m_module.UpdateUsableKeys();
  for (zInt32 i = 0; i < zKEY_COUNT; ++i) {
    // Ids 91 and 92 have no virtual key but count as usable for the wheel. Ids 0, 86, 87 and those
    // from 93 up, the pad keys among them, do not.
    const bool bUsable = (i >= 1 && i <= 85) || (i >= 88 && i <= 92);
    EXPECT_EQ(m_module.GetKey(i).m_bUsable != 0, bUsable) << i;
  }
}

TEST_F(zInputPoll, PadKeysFollowTheirMaskBitAndVanishWithoutAPad) {
  m_pads.AddXInputPad();
  m_module.Start();
  m_pads.m_oXInputReading.wButtons = zpad::kXInputB | zpad::kXInputDpadRight;
  // The lowest 16-bit value, whose positive counterpart does not fit in the same type. A stick
  // pushed this far also shows up as a button bit.
  m_pads.m_oXInputReading.sThumbRX = -32768;
  Poll(0.1f, 1.0f);
  for (zInt32 i = zKEY_PAD_FIRST; i <= zKEY_PAD_LAST; ++i) {
    const zInt32 iBit = i - zKEY_PAD_FIRST;
    // Three inputs were set above, so exactly three bits may be down: 1, 15 and 22. The loop over
    // the whole pad range also catches a bit that lands on the wrong key.
    EXPECT_EQ(m_module.GetKey(i).m_bDown != 0, iBit == 1 || iBit == 15 || iBit == 22) << i;
  }
  m_module.Stop();
  // With the pads closed, a poll still has to clear the pad state and let go of the keys that were
  // down.
  Poll(0.1f, 1.1f);
  EXPECT_EQ(zGetPadState().m_uButtons, 0u);
  for (zInt32 i = zKEY_PAD_FIRST; i <= zKEY_PAD_LAST; ++i) EXPECT_FALSE(m_module.GetKey(i).m_bDown) << i;
}

TEST_F(zInputPoll, AnalogBindingsFollowTheirAxisAndOtherIndicesAreLeftAlone) {
  // The axis values are written straight into the shared pad state with no pad open, as if an
  // earlier poll had left them.
  zGetPadState().m_aAxes[zPAD_AXIS_RIGHT_TRIGGER].m_fValue = 0.75f;
  zGetPadState().m_aAxes[zPAD_AXIS_LEFT_STICK_UP].m_fValue = 0.25f;
  // The first two indices are valid. The third is one past the last axis and the fourth is below
  // the first, so their 5 and 6 must come through the poll unchanged.
  const zSInputAxisBinding bindings[] = {{zPAD_AXIS_RIGHT_TRIGGER, 0.0f}, {zPAD_AXIS_LEFT_STICK_UP, 0.0f},
                                         {zPAD_AXIS_COUNT, 5.0f}, {-1, 6.0f}};
  for (const zSInputAxisBinding& b : bindings) m_module.m_aAxisBindings.Append(b);
  Poll(0.1f, 1.0f);
  // The bindings take the values of the previous poll: they are read before the pad.
  EXPECT_EQ(m_module.m_aAxisBindings[0].m_fValue, 0.75f);
  EXPECT_EQ(m_module.m_aAxisBindings[1].m_fValue, 0.25f);
  EXPECT_EQ(m_module.m_aAxisBindings[2].m_fValue, 5.0f);
  EXPECT_EQ(m_module.m_aAxisBindings[3].m_fValue, 6.0f);
}

TEST_F(zInputPoll, IgnoreJoysticksAtStartOpensNoPadAndClearingItLaterOpensNoneUntilTheNextStart) {
  zTestFolder folder;
  const std::string path = folder / "EngineSettings.ini";
  zTestFolder::Write(path, "[Inputs]\nIgnoreJoysticks=1\n");
  const zCString file(path.c_str());
  // The module keeps the address of this local, so it has to live until the last Start below.
  m_module.m_pSettingsFile = &file;
  m_pads.AddXInputPad();
  m_pads.AddJoystick(0x1234, 0x5678);

  m_module.Start();
  EXPECT_TRUE(m_module.m_bIgnoreJoysticks);
  EXPECT_EQ(m_module.GetPadCount(), 0u);
  EXPECT_EQ(m_pads.m_uOpens, 0u) << "the pad layer is not even opened";

  zTestFolder::Write(path, "[Inputs]\nIgnoreJoysticks=0\n");
  // This rereads the flag only. Pads are opened by Start, so the count stays at zero until the
  // module is stopped and started.
  m_module.OnSettingsChanged();
  EXPECT_FALSE(m_module.m_bIgnoreJoysticks);
  EXPECT_EQ(m_module.GetPadCount(), 0u);

  m_module.Stop();
  m_module.Start();
  ASSERT_EQ(m_module.GetPadCount(), 2u);
  EXPECT_EQ(m_module.GetPadSlots()[0]->m_iKind, zINPUT_PAD_KIND_XINPUT) << "game controllers come first";
  // Only the game controller's reading changes, so the bit can reach the pad state only if slot 0
  // is the pad being polled.
  m_pads.m_oXInputReading.wButtons = zpad::kXInputDpadDown;
  Poll(0.1f, 1.0f);
  EXPECT_NE(zGetPadState().m_uButtons & zUInt32(zPAD_BUTTON_DPAD_DOWN), 0u) << "the first pad is the one polled";
}

TEST_F(zInputPoll, StartOpensAtMostFourPadsControllersFirstAndStopClosesThemWithTheMotorsStopped) {
  for (int i = 0; i < 2; ++i) m_pads.AddXInputPad();
  m_pads.AddXInputPad(0x2);  // not a gamepad subtype
  // Two controllers and three joysticks make five candidates for four slots, so the third joystick
  // is left out.
  for (int i = 0; i < 3; ++i) m_pads.AddJoystick(0x054C, 0x05C4, "Wireless Controller");
  m_module.Start();
  ASSERT_EQ(m_module.GetPadCount(), 4u);
  EXPECT_EQ(m_module.GetPadSlots()[0]->m_iDeviceIndex, 0);
  EXPECT_EQ(m_module.GetPadSlots()[1]->m_iDeviceIndex, 1);
  EXPECT_EQ(m_module.GetPadSlots()[2]->m_iKind, 0);
  // Device indices count separately for each kind, so slot 2 starts again at 0. The name checked
  // below says "Pad 1" for slot 3 for the same reason.
  EXPECT_EQ(m_module.GetPadSlots()[2]->m_iDeviceIndex, 0);
  EXPECT_EQ(m_module.GetPadSlots()[3]->m_iDeviceIndex, 1);
  EXPECT_STREQ(m_module.GetPadSlots()[3]->GetDeviceName().GetText(), "Pad 1 Wireless Controller: Dual Shock 4 Wireless");
  EXPECT_TRUE(m_module.IsPolling());
  EXPECT_EQ(m_module.m_oPollUpdater.GetPriority(), zCInputModule::kPollPriority);
  EXPECT_EQ(m_module.m_oPollUpdater.GetList(), *zGetGlobalFrameUpdaters());

  // Forgets what was sent so far, so that only the messages from Stop are compared.
  m_pads.m_aSent.clear();
  m_module.Stop();
  EXPECT_FALSE(m_module.IsPolling());
  EXPECT_EQ(m_module.GetPadCount(), 0u);
  // One message with zeros for each of the two controllers, in slot order, and none for the
  // joysticks.
  EXPECT_EQ(m_pads.m_aSent, (std::vector<zCFakePadBackend::zSSent>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(m_pads.m_uCloses, 1u);
}

// A pad that tells when it is destroyed.
class zCCountedPad final : public zIInputPad {
 public:
  // The flag belongs to the caller and must outlive the pad, because the destructor writes to it.
  explicit zCCountedPad(bool* pbDestroyed) : zIInputPad(0, 0), m_pbDestroyed(pbDestroyed) {}
  ~zCCountedPad() override { *m_pbDestroyed = true; }
  zCString GetDeviceName() const override { return zCString(); }
  void Poll(zSPadState&) override {}

  bool* m_pbDestroyed;
};

TEST_F(zInputPoll, ThePadListTakesFourPadsAndRefusesAFifth) {
  bool abDestroyed[5] = {};
  for (zUInt32 i = 0; i < 4; ++i) {
    EXPECT_TRUE(zCanAddInputPad()) << i;
    // The result is the number of pads after the call, so it runs from 1 to 4.
    EXPECT_EQ(zAddInputPad(new zCCountedPad(&abDestroyed[i])), i + 1);
  }
  EXPECT_FALSE(zCanAddInputPad());
  auto* pFifth = new zCCountedPad(&abDestroyed[4]);
  // The count stays at 4 and the refused pad is deleted inside the call, so pFifth must not be
  // used afterwards.
  EXPECT_EQ(zAddInputPad(pFifth), 4u);
  EXPECT_TRUE(abDestroyed[4]) << "the module owns what it is handed, kept or not";
  const zSInputPadList pads = zGetInputPads();
  ASSERT_EQ(pads.m_uCount, 4u);
  for (zUInt32 i = 0; i < 4; ++i) {
    EXPECT_EQ(pads.m_ppPads[i], m_module.GetPadSlots()[i]);
    EXPECT_FALSE(abDestroyed[i]);
  }
  m_module.Stop();
  for (bool bDestroyed : abDestroyed) EXPECT_TRUE(bDestroyed);
  EXPECT_TRUE(zCanAddInputPad());
}

TEST_F(zInputPoll, AJoystickNameThatFillsItsWholeFieldIsCutThereAndNotReadBeyond) {
  m_pads.AddJoystick(0x1234, 0x5678);
  // With no zero in either field, only the field's size can end the name. The 'r' fill would show
  // up in the name if the read ran on into the other field.
  std::memset(m_pads.m_aJoysticks[0].szPname, 'n', sizeof(m_pads.m_aJoysticks[0].szPname));  // no terminator
  std::memset(m_pads.m_aJoysticks[0].szRegKey, 'r', sizeof(m_pads.m_aJoysticks[0].szRegKey));
  m_module.Start();
  ASSERT_EQ(m_module.GetPadCount(), 1u);
  EXPECT_EQ(std::string(m_module.GetPadSlots()[0]->GetDeviceName().GetText()), "Pad 0 " + std::string(32, 'n') + ": Generic");
}

TEST_F(zInputPoll, TheModuleIsAnEngineModuleNamedInputModule) {
  bool bListed = false;
  // Walks the linked list of modules and compares addresses, so the very object under test has to
  // be in it.
  for (zIEngineModule* p = zGetFirstEngineModule(); p; p = p->m_pNextModule) bListed = bListed || p == &m_module;
  EXPECT_TRUE(bListed) << "it is in the module list before anything runs";
  EXPECT_STREQ(m_module.GetName().GetText(), "Input module");
  EXPECT_FALSE(m_module.IsRenderModule());
}

TEST_F(zInputPoll, TheFrenchLayoutQuestionGoesToTheKeySource) {
  m_keys.m_bFrench = true;
  EXPECT_TRUE(zIsFrenchKeyboardLayout());
  m_keys.m_bFrench = false;
  EXPECT_FALSE(zIsFrenchKeyboardLayout());
}

TEST(zKeyIdToVirtualKey, KeyIdsMapToTheirVirtualKeysAndTheOthersToNothing) {
  // Runs are checked at their ends, for example 1 gives 'A' and 26 gives 'Z'. Ids without a
  // virtual key, including -1 and those past the table, must give 0.
  const struct {
    zInt32 key;
    zInt32 vk;
  } cases[] = {
      {0, 0},     {1, 'A'},   {26, 'Z'},  {27, '0'},  {36, '9'},  {37, 0x60}, {46, 0x69}, {47, 0x70}, {58, 0x7B},
      {59, 0x26}, {60, 0x28}, {61, 0x25}, {62, 0x27}, {63, 0x6B}, {64, 0x6D}, {65, 0x6A}, {66, 0x6F}, {67, 0x2D},
      {68, 0x2E}, {69, 0x21}, {70, 0x22}, {71, 0x24}, {72, 0x23}, {73, 0x1B}, {74, 0x0D}, {75, 0x10}, {76, 0x11},
      {77, 0x12}, {78, 0x20}, {79, 0x09}, {80, 0x14}, {81, 0x08}, {82, 0x2C}, {83, 0x13}, {84, 0x01}, {85, 0x02},
      {86, 0},    {87, 0},    {88, 0x04}, {89, 0x05}, {90, 0x06}, {91, 0},    {92, 0},    {93, 0},    {116, 0},
      {117, 0},   {-1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(zKeyIdToVirtualKey(c.key), c.vk) << c.key;
}

}  // namespace

// Pads on synthetic records: dead zones, directions, the XInput mapping, the joystick profiles, the
// hat, and what a poll does when the device does not answer.

#include "zInputFakes.h"

#include "engine/input/zInputKeyNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(zPadDeadZone, TheRadialDeadZoneCutsInsideKeepsOutsideWithoutRescalingAndNormalisesBeyondFullTravel) {
  const struct {
    zFloat a, b, x, y;
  } cases[] = {
      {0.04f, 0.0f, 0.0f, 0.0f},          // 4% of travel: inside the 0.05 dead zone
      {0.03f, -0.03f, 0.0f, 0.0f},        // inside along a diagonal
      {0.05f, 0.0f, 0.05f, 0.0f},         // on its edge: kept
      {0.06f, 0.0f, 0.06f, 0.0f},         // 6%: as it is, not rescaled
      {-0.5f, 0.25f, -0.5f, 0.25f},
      {1.0f, 1.0f, 0.70710678f, 0.70710678f},  // a full diagonal comes back to length 1
      {0.0f, -1.0f, 0.0f, -1.0f},
  };
  for (const auto& c : cases) {
    zSPadStick stick;
    zApplyStickDeadZone(stick, c.a, c.b);
    EXPECT_FLOAT_EQ(stick.m_fX, c.x) << c.a << ", " << c.b;
    EXPECT_FLOAT_EQ(stick.m_fY, c.y) << c.a << ", " << c.b;
  }
}

// Negative Y is up, so the up axis is -Y when that is positive and 0 otherwise: Y = 0.7 gives 0.
// The axis keeps an exact 0.5 while the bit stays clear, and 0.005 falls to 0 in the axis's own
// dead zone.
TEST(zPadDirections, ADirectionSetsItsBitOnlyStrictlyAboveOneHalfAndItsAxisPassesItsOwnDeadZone) {
  const struct {
    zFloat y;
    zFloat up;
    bool bit;
  } cases[] = {{-1.0f, 1.0f, true}, {-0.5f, 0.5f, false}, {-0.5001f, 0.5001f, true}, {-0.005f, 0.0f, false}, {0.7f, 0.0f, false}};
  for (const auto& c : cases) {
    zSPadState state;
    state.m_oLeftStick.m_fY = c.y;
    state.m_uButtons = c.bit ? 0u : zPAD_BUTTON_LEFT_STICK_UP;  // the bit is set or cleared, never kept
    zUpdatePadDirections(state, true);
    EXPECT_FLOAT_EQ(state.m_aAxes[zPAD_AXIS_LEFT_STICK_UP].m_fValue, c.up) << c.y;
    EXPECT_EQ((state.m_uButtons & zPAD_BUTTON_LEFT_STICK_UP) != 0, c.bit) << c.y;
  }
  // Without the bits (the generic joystick) the mask is not touched.
  zSPadState state;
  state.m_oRightStick.m_fX = 1.0f;
  // 0x10000 is the left stick's up bit. That stick is centred here and the right one is fully
  // right, so recomputing the bits would clear this one and set another.
  state.m_uButtons = 0x10000;
  zUpdatePadDirections(state, false);
  EXPECT_EQ(state.m_uButtons, 0x10000u);
  EXPECT_FLOAT_EQ(state.m_aAxes[zPAD_AXIS_RIGHT_STICK_RIGHT].m_fValue, 1.0f);
}

// The hat angle is in hundredths of a degree and has to match exactly: 4500 is up and right, 4499
// is nothing. 36000 is not taken as 0, and 65535 is the centred hat.
TEST(zPovToDpadBits, EachMultipleOf45DegreesAddsItsDpadBitsAndEverythingElseNothing) {
  constexpr zUInt32 U = zPAD_BUTTON_DPAD_UP, D = zPAD_BUTTON_DPAD_DOWN, L = zPAD_BUTTON_DPAD_LEFT,
                    R = zPAD_BUTTON_DPAD_RIGHT;
  const struct {
    zUInt32 pov, bits;
  } cases[] = {{0, U},         {4500, U | R}, {9000, R},  {13500, R | D}, {18000, D}, {22500, D | L},
               {27000, L},     {31500, L | U}, {65535, 0}, {36000, 0},    {4499, 0},  {100, 0}};
  for (const auto& c : cases) {
    zSPadState state;
    state.m_uButtons = 0x1;
    zPovToDpadBits(c.pov, state);
    EXPECT_EQ(state.m_uButtons, c.bits | 0x1u) << c.pov << ": bits are added, never cleared";
  }
}

TEST(zXInputPad, AStickFullyUpGivesYMinusOneItsUpAxisAndBitWhileHalfTravelLeavesTheBitClear) {
  zSPadState state;
  zpad::XInputGamepad pad;
  // XInput counts up as positive while the pad state has up at -1, so the mapping turns Y round.
  pad.sThumbLY = 32767;
  zMapXInputGamepad(pad, state);
  EXPECT_NEAR(state.m_oLeftStick.m_fY, -1.0f, 1e-6f);
  EXPECT_NEAR(state.m_aAxes[zPAD_AXIS_LEFT_STICK_UP].m_fValue, 1.0f, 1e-6f);
  EXPECT_NE(state.m_uButtons & zPAD_BUTTON_LEFT_STICK_UP, 0u);

  // The raw range -32768 to 32767 is spread over -1 to 1, so 16383 gives 49151 * 2 / 65535 - 1 =
  // 0.49999, just under the threshold, and 16384 would pass it. The state is reused on purpose:
  // the bit set by the first reading has to be cleared by this one.
  pad.sThumbLY = 16383;  // the last reading not above half travel
  zMapXInputGamepad(pad, state);
  EXPECT_NEAR(state.m_oLeftStick.m_fY, -0.5f, 1e-4f);
  EXPECT_NEAR(state.m_aAxes[zPAD_AXIS_LEFT_STICK_UP].m_fValue, 0.5f, 1e-4f);
  EXPECT_EQ(state.m_uButtons & zPAD_BUTTON_LEFT_STICK_UP, 0u);

  // The far ends and the centre of the raw range, with the exact scale.
  pad = {};
  pad.sThumbRX = -32768;
  pad.sThumbRY = -32768;
  zMapXInputGamepad(pad, state);
  EXPECT_FLOAT_EQ(state.m_oRightStick.m_fX, -0.70710678f) << "(-1, 1) normalised";
  EXPECT_FLOAT_EQ(state.m_oRightStick.m_fY, 0.70710678f);
  EXPECT_EQ(state.m_oLeftStick.m_fX, 0.0f) << "the centre reads 1.5e-5, inside the dead zone";
}

// A trigger's bit follows the same strict one-half rule as the directions: 128 / 255 is 0.502 and
// sets it, 127 / 255 is 0.498 and does not. Comparing the whole mask also shows a button that
// lands on a second bit.
TEST(zXInputPad, ButtonsAndTriggersMapToTheirMaskBits) {
  const struct {
    zUInt16 buttons;
    zUInt8 left, right;
    zUInt32 mask;
  } cases[] = {
      {zpad::kXInputA, 0, 0, zPAD_BUTTON_A},
      {zpad::kXInputB, 0, 0, zPAD_BUTTON_B},
      {zpad::kXInputX, 0, 0, zPAD_BUTTON_X},
      {zpad::kXInputY, 0, 0, zPAD_BUTTON_Y},
      {zpad::kXInputLeftShoulder, 0, 0, zPAD_BUTTON_LEFT_SHOULDER},
      {zpad::kXInputRightShoulder, 0, 0, zPAD_BUTTON_RIGHT_SHOULDER},
      {zpad::kXInputBack, 0, 0, zPAD_BUTTON_BACK},
      {zpad::kXInputStart, 0, 0, zPAD_BUTTON_START},
      {zpad::kXInputLeftThumb, 0, 0, zPAD_BUTTON_LEFT_THUMB},
      {zpad::kXInputRightThumb, 0, 0, zPAD_BUTTON_RIGHT_THUMB},
      {zpad::kXInputDpadUp, 0, 0, zPAD_BUTTON_DPAD_UP},
      {zpad::kXInputDpadDown, 0, 0, zPAD_BUTTON_DPAD_DOWN},
      {zpad::kXInputDpadLeft, 0, 0, zPAD_BUTTON_DPAD_LEFT},
      {zpad::kXInputDpadRight, 0, 0, zPAD_BUTTON_DPAD_RIGHT},
      {0, 128, 0, zPAD_BUTTON_LEFT_TRIGGER},  // 128 / 255 is above one half
      {0, 127, 255, zPAD_BUTTON_RIGHT_TRIGGER},
  };
  for (const auto& c : cases) {
    zSPadState state;
    state.m_uButtons = 0xFFFFFFu;  // every bit is set or cleared
    zpad::XInputGamepad pad;
    pad.wButtons = c.buttons;
    pad.bLeftTrigger = c.left;
    pad.bRightTrigger = c.right;
    zMapXInputGamepad(pad, state);
    EXPECT_EQ(state.m_uButtons, c.mask) << std::hex << c.buttons << " " << int(c.left) << " " << int(c.right);
  }
  zSPadState state;
  zpad::XInputGamepad pad;
  pad.bRightTrigger = 255;
  state.m_oTriggers.m_fX = 0.25f;
  zMapXInputGamepad(pad, state);
  EXPECT_FLOAT_EQ(state.m_aAxes[zPAD_AXIS_RIGHT_TRIGGER].m_fValue, 1.0f);
  EXPECT_EQ(state.m_oTriggers.m_fX, 0.25f) << "the trigger axis is not written";
}

// The speeds are clamped to 0 to 1, multiplied by 65535 and cut to whole numbers: 0.5 gives
// 32767.5 and sends 32767, 0.25 gives 16383.75 and sends 16383, 1.5 sends 65535 and -0.25 sends 0.
TEST_F(zInputTest, AnXInputPadThatStopsAnsweringKeepsItsStateButStillSendsTheMotorSpeeds) {
  zCXInputPad pad(1, zpad::XInputCapabilities());
  // Two pads are needed because the pad under test has index 1; the index recorded with the speeds
  // shows that they go to that device and not to the first.
  m_pads.AddXInputPad();
  m_pads.AddXInputPad();
  m_pads.m_bXInputReads = false;
  zSPadState state;
  state.m_oLeftStick.m_fX = 0.3f;
  state.m_uButtons = zPAD_BUTTON_A;
  const struct {
    zFloat left, right;
    zUInt16 sentLeft, sentRight;
  } cases[] = {{0.5f, 1.0f, 32767, 65535}, {0.0f, 0.25f, 0, 16383}, {1.5f, -0.25f, 65535, 0}};
  for (const auto& c : cases) {
    state.m_fLeftMotor = c.left;
    state.m_fRightMotor = c.right;
    // Emptied before each poll, so the comparison also proves that one poll sends exactly once.
    m_pads.m_aSent.clear();
    pad.Poll(state);
    EXPECT_EQ(m_pads.m_aSent, (std::vector<zCFakePadBackend::zSSent>{{1, c.sentLeft, c.sentRight}})) << c.left;
  }
  EXPECT_EQ(state.m_oLeftStick.m_fX, 0.3f);
  EXPECT_EQ(state.m_uButtons, zPAD_BUTTON_A);
}

// Unlike an XInput pad, which keeps its last state, a silent joystick clears buttons, sticks and
// motor speeds alike, so no button stays held after the device is gone.
TEST_F(zInputTest, AJoystickThatStopsAnsweringResetsThePadState) {
  m_pads.AddJoystick(0x1111, 0x2222);
  std::unique_ptr<zCJoystickPad> pad(zNewJoystickPad(0, m_pads.m_aJoysticks[0]));
  zSPadState state;
  state.m_uButtons = zPAD_BUTTON_A;
  state.m_oRightStick.m_fY = 0.5f;
  state.m_fLeftMotor = 1.0f;
  m_pads.m_bJoystickReads = false;
  pad->Poll(state);
  EXPECT_EQ(state.m_uButtons, 0u);
  EXPECT_EQ(state.m_oRightStick.m_fY, 0.0f);
  EXPECT_EQ(state.m_fLeftMotor, 0.0f);
  // The fake notes size and flags before it refuses the read, so the request can be checked even
  // on a failed poll. 52 is the byte size of the record, and 255 asks for all axes, the hat and
  // the buttons.
  EXPECT_EQ(m_pads.m_uLastPosSize, 52u);
  EXPECT_EQ(m_pads.m_uLastPosFlags, 255u);
}

// ---------------------------------------------------------------------------------------------------
// The joystick profiles

zpad::JoyInfoEx Centred() {
  // 32768 is the middle of the raw range 0 to 65535. A test then moves the one axis it is about
  // and can expect the others to read as no deflection.
  zpad::JoyInfoEx info;
  info.dwXpos = info.dwYpos = info.dwZpos = info.dwRpos = info.dwUpos = info.dwVpos = 32768;
  return info;
}

// What one vendor and product pair is expected to map to. A 0 in the button table means that the
// raw button sets none of mask bits 0 to 11. With stickBits the direction bits are computed from
// the sticks; without it raw buttons 17 to 24 pass through as those bits.
struct zSProfileRow {
  zUInt16 vendor, product;
  const char* name;
  zEJoyAxis rightX, rightY;
  zUInt32 maskOfRawButton[12];  // mask bits 0 to 11 when raw button i (0x1 << i) alone is pressed
  bool stickBits;
};

// The last row is a pair without a profile of its own and so gets the generic one, which keeps the
// raw button order. The two rows with vendor 0x054C differ in product alone and share one profile.
const zSProfileRow kRows[] = {
    {0x045E, 0x028E, "X360", zEJoyAxis::U, zEJoyAxis::R,
     {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x100, 0x200, 0x400, 0x800, 0, 0}, true},
    {0x044F, 0xB303, "Thrustmaster Dual Analog 2", zEJoyAxis::R, zEJoyAxis::Z,
     {0x1, 0x4, 0x2, 0x8, 0x10, 0x40, 0x20, 0x80, 0x100, 0x200, 0x400, 0x800}, true},
    {0x0738, 0x3285, "Madcatz Fightpad", zEJoyAxis::Z, zEJoyAxis::R,
     {0x4, 0x1, 0x2, 0x8, 0x10, 0x40, 0x20, 0x80, 0x100, 0x200, 0x400, 0x800}, true},
    {0x8888, 0x0308, "MotionJoy", zEJoyAxis::V, zEJoyAxis::R,
     {0x8, 0x2, 0x1, 0x4, 0x10, 0x20, 0x40, 0x80, 0x100, 0x400, 0x800, 0x200}, true},
    {0x054C, 0x05C4, "Dual Shock 4 Wireless", zEJoyAxis::Z, zEJoyAxis::R,
     {0x4, 0x1, 0x2, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800}, true},
    {0x054C, 0x0268, "Dual Shock 4 Wireless", zEJoyAxis::Z, zEJoyAxis::R,
     {0x4, 0x1, 0x2, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800}, true},
    {0x1234, 0x5678, "Generic", zEJoyAxis::R, zEJoyAxis::Z,
     {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800}, false},
};

// The caller owns the new pad. Index 3 and the name "Joy" are what the device name is later
// checked against, as "Pad 3 Joy: " and the profile name.
std::unique_ptr<zCJoystickPad> PadOf(const zSProfileRow& row) {
  zpad::JoyCaps caps;
  caps.wMid = row.vendor;
  caps.wPid = row.product;
  std::strcpy(caps.szPname, "Joy");
  return std::unique_ptr<zCJoystickPad>(zNewJoystickPad(3, caps));
}

// Maps a reading as a poll does: the raw buttons first, then the profile.
zSPadState Mapped(zCJoystickPad& pad, const zpad::JoyInfoEx& info) {
  // A fresh state for each call, so the result comes from this reading alone. The buttons are
  // copied in first because the profiles rearrange the bits already in the mask, and the generic
  // one leaves them as they are.
  zSPadState state;
  state.m_uButtons = info.dwButtons;
  pad.MapState(state, info);
  return state;
}

// Points into the caller's record, so that a test can overwrite one axis chosen at run time.
zUInt32* RawAxisOf(zpad::JoyInfoEx& info, zEJoyAxis axis) {
  switch (axis) {
    case zEJoyAxis::X: return &info.dwXpos;
    case zEJoyAxis::Y: return &info.dwYpos;
    case zEJoyAxis::Z: return &info.dwZpos;
    case zEJoyAxis::R: return &info.dwRpos;
    case zEJoyAxis::U: return &info.dwUpos;
    case zEJoyAxis::V: return &info.dwVpos;
  }
  return nullptr;
}

TEST(zJoystickProfiles, EachRowNamesItsProfileAndMapsItsRightStickAndButtons) {
  for (const zSProfileRow& row : kRows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<zCJoystickPad> pad = PadOf(row);
    EXPECT_STREQ(pad->GetProfileName().GetText(), row.name);
    EXPECT_EQ(std::string(pad->GetDeviceName().GetText()), std::string("Pad 3 Joy: ") + row.name);
    EXPECT_EQ(pad->m_iKind, 0);
    EXPECT_EQ(pad->m_iDeviceIndex, 3);

    // One raw axis at a time at its far end: the left stick is always X, Y; the right stick the
    // row's two axes.
    for (zEJoyAxis axis : {zEJoyAxis::X, zEJoyAxis::Y, zEJoyAxis::Z, zEJoyAxis::R, zEJoyAxis::U, zEJoyAxis::V}) {
      zpad::JoyInfoEx info = Centred();
      *RawAxisOf(info, axis) = 65535;
      const zSPadState state = Mapped(*pad, info);
      SCOPED_TRACE(int(axis));
      EXPECT_NEAR(state.m_oLeftStick.m_fX, axis == zEJoyAxis::X ? 1.0f : 0.0f, 1e-4f);
      // Joystick Y already grows downwards, so 65535 is +1 without the turn that XInput needs, and
      // a raw Y of 0 is up.
      EXPECT_NEAR(state.m_oLeftStick.m_fY, axis == zEJoyAxis::Y ? 1.0f : 0.0f, 1e-4f);
      EXPECT_NEAR(state.m_oRightStick.m_fX, axis == row.rightX ? 1.0f : 0.0f, 1e-4f);
      EXPECT_NEAR(state.m_oRightStick.m_fY, axis == row.rightY ? 1.0f : 0.0f, 1e-4f);
    }

    for (int i = 0; i < 12; ++i) {
      zpad::JoyInfoEx info = Centred();
      info.dwButtons = 1u << i;
      // Cut to the low twelve bits; the d-pad and the stick directions have other sources and are
      // checked below.
      EXPECT_EQ(Mapped(*pad, info).m_uButtons & 0xFFFu, row.maskOfRawButton[i]) << "raw button 0x" << std::hex << (1u << i);
    }
    // Raw buttons 13 to 16 stay the d-pad bits; the hat adds to them.
    zpad::JoyInfoEx info = Centred();
    // 0x2000 is the d-pad's down bit and the hat at 27000 is left, so both have to be in the
    // result.
    info.dwButtons = 0x2000;
    info.dwPOV = 27000;
    EXPECT_EQ(Mapped(*pad, info).m_uButtons & 0xF000u, zUInt32(zPAD_BUTTON_DPAD_DOWN | zPAD_BUTTON_DPAD_LEFT));
    // Raw buttons 17 to 24 are the stick directions only on the generic profile.
    info = Centred();
    info.dwButtons = 0x10000;
    EXPECT_EQ((Mapped(*pad, info).m_uButtons & 0x10000u) != 0, !row.stickBits);
    info = Centred();
    info.dwYpos = 0;  // the left stick up
    EXPECT_EQ((Mapped(*pad, info).m_uButtons & 0x10000u) != 0, row.stickBits);
  }
}

// Returns the first row of that name. An unknown name gives the first row of the table, so the
// names in the case tables must match kRows letter for letter.
zSProfileRow RowNamed(const char* name) {
  for (const zSProfileRow& row : kRows)
    if (std::string(row.name) == name) return row;
  return kRows[0];
}

// On the trigger axis +1 is the right trigger and -1 the left, except on the profile whose
// triggers are buttons. The axis values and the trigger bits can have different sources: in the
// last row U at 65535 gives a right value of 1, yet no bit is set because no raw button is down.
TEST(zJoystickProfiles, EachRowTakesItsTriggersFromItsOwnSource) {
  const struct {
    const char* profile;
    zUInt32 z, u, v, buttons;
    zFloat axis, left, right;
    zUInt32 triggerBits;
  } cases[] = {
      // The trigger axis is Z turned round: Z at 0 is the right trigger.
      {"X360", 0, 32768, 32768, 0, 1.0f, 0.0f, 1.0f, zPAD_BUTTON_RIGHT_TRIGGER},
      {"X360", 65535, 32768, 32768, 0, -1.0f, 1.0f, 0.0f, zPAD_BUTTON_LEFT_TRIGGER},
      {"X360", 32768 - 1000, 32768, 32768, 0, 0.0f, 0.0f, 0.0f, 0},  // inside the axis's dead zone
      // The same axis, but trigger bits from raw buttons.
      {"MotionJoy", 65535, 32768, 32768, 0, -1.0f, 1.0f, 0.0f, 0},
      {"MotionJoy", 32768, 32768, 32768, 0xC0, 0.0f, 0.0f, 0.0f, zPAD_BUTTON_LEFT_TRIGGER | zPAD_BUTTON_RIGHT_TRIGGER},
      {"Generic", 32768, 65535, 32768, 0, 1.0f, 0.0f, 1.0f, 0},
      {"Generic", 32768, 0, 32768, 0xC0, -1.0f, 1.0f, 0.0f, 0xC0},
      // Triggers are buttons: 0x20 left, 0x80 right; the axis says which of 0x40 and 0x80 is alone.
      {"Thrustmaster Dual Analog 2", 32768, 32768, 32768, 0x20, 0.0f, 1.0f, 0.0f, zPAD_BUTTON_LEFT_TRIGGER},
      {"Thrustmaster Dual Analog 2", 32768, 32768, 32768, 0x80, -1.0f, 0.0f, 1.0f, zPAD_BUTTON_RIGHT_TRIGGER},
      {"Thrustmaster Dual Analog 2", 32768, 32768, 32768, 0x40, 1.0f, 0.0f, 0.0f, 0},
      {"Thrustmaster Dual Analog 2", 32768, 32768, 32768, 0xC0, 0.0f, 0.0f, 1.0f, zPAD_BUTTON_RIGHT_TRIGGER},
      // Two separate axes: V left, U right.
      {"Dual Shock 4 Wireless", 32768, 0, 65535, 0x40, -1.0f, 1.0f, 0.0f, zPAD_BUTTON_LEFT_TRIGGER},
      {"Dual Shock 4 Wireless", 32768, 65535, 0, 0, 1.0f, 0.0f, 1.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " z " + std::to_string(c.z) + " u " + std::to_string(c.u) + " v " +
                 std::to_string(c.v) + " buttons " + std::to_string(c.buttons));
    std::unique_ptr<zCJoystickPad> pad = PadOf(RowNamed(c.profile));
    zpad::JoyInfoEx info = Centred();
    info.dwZpos = c.z;
    info.dwUpos = c.u;
    info.dwVpos = c.v;
    info.dwButtons = c.buttons;
    const zSPadState state = Mapped(*pad, info);
    EXPECT_NEAR(state.m_oTriggers.m_fX, c.axis, 1e-4f);
    EXPECT_NEAR(state.m_aAxes[zPAD_AXIS_LEFT_TRIGGER].m_fValue, c.left, 1e-4f);
    EXPECT_NEAR(state.m_aAxes[zPAD_AXIS_RIGHT_TRIGGER].m_fValue, c.right, 1e-4f);
    // 0xC0 holds the two trigger bits, 0x40 left and 0x80 right. Raw 0x20 ends up as 0x40 on the
    // profile with button triggers, as its row in kRows says.
    EXPECT_EQ(state.m_uButtons & 0xC0u, c.triggerBits);
  }
  // The fight pad has no triggers: whatever the state held stays.
  std::unique_ptr<zCJoystickPad> pad = PadOf(RowNamed("Madcatz Fightpad"));
  zSPadState state;
  // Marker values that no mapping of these readings would give. MapState is called directly
  // because Mapped begins with a fresh state and would lose them.
  state.m_oTriggers.m_fX = 0.25f;
  state.m_aAxes[zPAD_AXIS_LEFT_TRIGGER].m_fValue = 0.5f;
  zpad::JoyInfoEx info = Centred();
  info.dwZpos = 0;
  info.dwUpos = 0;
  info.dwVpos = 0;
  pad->MapState(state, info);
  EXPECT_EQ(state.m_oTriggers.m_fX, 0.25f);
  EXPECT_EQ(state.m_aAxes[zPAD_AXIS_LEFT_TRIGGER].m_fValue, 0.5f);
}

// Follows a press the whole way: Start finds the joystick and gives it a slot, the poll maps the
// reading, and mask bit b becomes key 93 + b. 0x1 is bit 0 and key 93; 0x800000 is bit 23 and key
// 116. The generic profile is needed because the others compute bit 23 from the right stick.
TEST_F(zInputTest, OnAGenericJoystickRawButtonOneIsKey93AndRawButton24IsKey116) {
  m_pads.AddJoystick(0x1234, 0x5678);
  m_module.Start();
  ASSERT_EQ(m_module.GetPadCount(), 1u);
  EXPECT_STREQ(m_module.GetPadSlots()[0]->GetProfileName().GetText(), "Generic");
  m_pads.m_oJoystickReading = Centred();
  m_pads.m_oJoystickReading.dwButtons = 0x1 | 0x800000;
  Poll(0.1f, 1.0f);
  // Goes over all pad keys, so a press that also reaches a neighbouring key fails too.
  for (zInt32 i = zKEY_PAD_FIRST; i <= zKEY_PAD_LAST; ++i)
    EXPECT_EQ(m_module.GetKey(i).m_bDown != 0, i == 93 || i == 116) << i;
}

TEST(zPadButtonNames, EveryPadKindListsItsButtonNames) {
  std::vector<std::string> x360, generic;
  for (zInt32 i = 0; i < zPAD_BUTTON_COUNT; ++i) {
    x360.push_back(zGetPadButtonX360Name(i).GetText());
    generic.push_back(zGetPadButtonGenericName(i).GetText());
  }
  EXPECT_EQ(x360.front(), "A");
  EXPECT_EQ(x360[11], "Right stick thumb");
  EXPECT_EQ(x360.back(), "Right stick right");
  EXPECT_EQ(generic.front(), "Button 0");
  EXPECT_EQ(generic.back(), "Button 23");

  // Takes the interface, so XInput pads and joysticks are asked through the same call.
  const auto names = [](const zIInputPad& pad) {
    std::vector<std::string> out;
    for (zInt32 i = 0; i < zPAD_BUTTON_COUNT; ++i) out.push_back(pad.GetButtonName(i).GetText());
    return out;
  };
  zCXInputPad xinput(0, zpad::XInputCapabilities());
  EXPECT_EQ(names(xinput), x360);
  EXPECT_STREQ(xinput.GetDeviceName().GetText(), "XInput: X360 Controller");
  EXPECT_STREQ(xinput.GetProfileName().GetText(), "X360");
  // The kind tells the two classes apart: a joystick pad has 0 here.
  EXPECT_EQ(xinput.m_iKind, 4875);
  for (const zSProfileRow& row : kRows) {
    SCOPED_TRACE(row.name);
    // The temporary pad lives until the end of the full expression, long enough for its names to
    // be copied into strings.
    EXPECT_EQ(names(*PadOf(row)), std::string(row.name) == "X360" ? x360 : generic);
  }
}

}  // namespace

#pragma once
// Fakes of the keyboard and pad layers for tests of the input module: a key source that is a table
// of down keys, and a pad back end with scripted devices and readings that records what is sent
// to the pads. The fixture installs both, and puts the module, the pad state and the activity
// query back as a new process has them.

#include "engine/input/zInputModule.h"
#include "engine/input/zInputPad.h"
#include "platform/input/zinputKeys.h"
#include "platform/pad/zpadApi.h"
#include "zTestHook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

class zCFakeKeySource final : public zinput::IKeySource {
 public:
  void Refresh() override { ++m_uRefreshes; }
  bool IsDown(int iVirtualKey) override { return iVirtualKey > 0 && iVirtualKey < 256 && m_abDown[iVirtualKey]; }
  bool IsFrenchLayout() override { return m_bFrench; }

  // By key id, through the id's virtual key.
  void Set(zInt32 iKey, bool bDown) { m_abDown[zKeyIdToVirtualKey(iKey)] = bDown; }

  bool m_abDown[256] = {};
  bool m_bFrench = false;
  zUInt32 m_uRefreshes = 0;
};

class zCFakePadBackend final : public zpad::Backend {
 public:
  void Open() override { ++m_uOpens; }
  void Close() override { ++m_uCloses; }

  bool XInputGetCapabilities(std::uint32_t uIndex, std::uint32_t, zpad::XInputCapabilities* pCaps) override {
    if (uIndex >= m_aXInputPads.size()) return false;
    *pCaps = m_aXInputPads[uIndex];
    return true;
  }
  bool XInputGetState(std::uint32_t uIndex, zpad::XInputState* pState) override {
    if (uIndex >= m_aXInputPads.size() || !m_bXInputReads) return false;
    pState->Gamepad = m_oXInputReading;
    return true;
  }
  bool XInputSetState(std::uint32_t uIndex, zpad::XInputVibration* pVibration) override {
    m_aSent.push_back({uIndex, pVibration->wLeftMotorSpeed, pVibration->wRightMotorSpeed});
    return uIndex < m_aXInputPads.size();
  }

  std::uint32_t JoyGetNumDevs() override { return std::uint32_t(m_aJoysticks.size()); }
  bool JoyGetDevCaps(std::uint32_t uId, zpad::JoyCaps* pCaps) override {
    if (uId >= m_aJoysticks.size()) return false;
    *pCaps = m_aJoysticks[uId];
    return true;
  }
  bool JoyGetPosEx(std::uint32_t uId, zpad::JoyInfoEx* pInfo) override {
    m_uLastPosSize = pInfo->dwSize;
    m_uLastPosFlags = pInfo->dwFlags;
    if (uId >= m_aJoysticks.size() || !m_bJoystickReads) return false;
    *pInfo = m_oJoystickReading;
    return true;
  }

  // A game controller (type gamepad, subtype gamepad unless given).
  void AddXInputPad(std::uint8_t uSubType = zpad::kXInputDevSubTypeGamepad) {
    zpad::XInputCapabilities caps;
    caps.Type = zpad::kXInputDevTypeGamepad;
    caps.SubType = uSubType;
    m_aXInputPads.push_back(caps);
  }
  void AddJoystick(std::uint16_t uVendor, std::uint16_t uProduct, const char* pszName = "Stick") {
    zpad::JoyCaps caps;
    caps.wMid = uVendor;
    caps.wPid = uProduct;
    std::strncpy(caps.szPname, pszName, sizeof(caps.szPname) - 1);
    m_aJoysticks.push_back(caps);
  }

  struct zSSent {
    std::uint32_t m_uIndex;
    std::uint16_t m_uLeft;
    std::uint16_t m_uRight;
    bool operator==(const zSSent&) const = default;
  };

  std::vector<zpad::XInputCapabilities> m_aXInputPads;
  std::vector<zpad::JoyCaps> m_aJoysticks;
  zpad::XInputGamepad m_oXInputReading;
  zpad::JoyInfoEx m_oJoystickReading;
  bool m_bXInputReads = true;
  bool m_bJoystickReads = true;
  std::vector<zSSent> m_aSent;
  std::uint32_t m_uLastPosSize = 0;
  std::uint32_t m_uLastPosFlags = 0;
  zUInt32 m_uOpens = 0;
  zUInt32 m_uCloses = 0;
};

// Installs the fakes around each test and leaves the module as a new process has it.
class zInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zSetInputActivityQuery(nullptr, nullptr);
    ResetModule();
  }
  void TearDown() override {
    m_module.Stop();
    ResetModule();
    zSetInputActivityQuery(nullptr, nullptr);
  }

  void ResetModule() {
    for (zSInputKey& key : m_module.m_aKeys) key = zSInputKey();
    m_module.m_aAxisBindings.Clear();
    m_module.m_aDoubleClicks.Clear();
    m_module.m_iWheel = 0;
    m_module.m_bIgnoreJoysticks = false;
    m_module.m_pSettingsFile = nullptr;
    zGetPadState() = zSPadState();
  }

  // One poll with the time pair.
  void Poll(zFloat fDt, zFloat fTime) {
    const zSTimePair time{fDt, fTime};
    m_module.PollKeyboard(&time);
  }
  // Exactly these keys down in the module, without a poll.
  void Hold(const std::vector<zInt32>& keys) {
    for (zSInputKey& key : m_module.m_aKeys) key.m_bDown = 0;
    for (zInt32 iKey : keys) m_module.GetKey(iKey).m_bDown = 1;
  }

  zCInputModule& m_module = *zGetInputModule();
  zCFakeKeySource m_keys;
  zCFakePadBackend m_pads;
  const zCTestHook<zinput::IKeySource*> m_oKeySource{&zinput::SetKeySource, &m_keys};
  const zCTestHook<zpad::Backend*> m_oPadBackend{&zpad::SetBackend, &m_pads};
};

#include "engine/input/zInputModule.h"

#include "common/files/zMiniIni.h"
#include "engine/input/zInputPad.h"
#include "platform/input/zinputKeys.h"
#include "platform/pad/zpadApi.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

zCInputModule* g_pInputModule = nullptr;
zFnInputActivityQuery g_pfnActivityQuery = nullptr;
void* g_pActivityQueryUser = nullptr;

// The module exists before main, so that the engine finds it in the module list when it starts.
[[maybe_unused]] const bool g_bInputModuleBuilt = zGetInputModule() != nullptr;

// The mouse ids that read a button; the others (double clicks, wheel) come from the window's feed.
constexpr zInt32 kMouseButtonKeys[] = {zKEY_MOUSE_LEFT, zKEY_MOUSE_RIGHT, zKEY_MOUSE_MIDDLE, zKEY_MOUSE_BACK,
                                       zKEY_MOUSE_FORWARD};
constexpr int kPolledKeyCount = zKEY_PAUSE - zKEY_A + 1 + int(std::size(kMouseButtonKeys));

}  // namespace

void zSetInputActivityQuery(zFnInputActivityQuery pfnQuery, void* pUserData) {
  g_pfnActivityQuery = pfnQuery;
  g_pActivityQueryUser = pfnQuery ? pUserData : nullptr;
}

bool zIsInputWindowActive() { return !g_pfnActivityQuery || g_pfnActivityQuery(g_pActivityQueryUser); }

zInt32 zKeyIdToVirtualKey(zInt32 iKey) {
  using namespace zinput;
  if (iKey >= 1 && iKey <= 26) return iKey + 64;   // 'A' to 'Z'
  if (iKey >= 27 && iKey <= 36) return iKey + 21;  // '0' to '9'
  if (iKey >= 37 && iKey <= 46) return iKey + 59;  // the numeric pad's digits
  if (iKey >= 47 && iKey <= 58) return iKey + 65;  // F1 to F12
  static constexpr zInt32 kNamed[] = {
      kVkUp,     kVkDown,     kVkLeft,     kVkRight,                                  // 59 to 62
      kVkAdd,    kVkSubtract, kVkMultiply, kVkDivide,                                 // 63 to 66
      kVkInsert, kVkDelete,   kVkPrior,    kVkNext,  kVkHome,  kVkEnd,                // 67 to 72
      kVkEscape, kVkReturn,   kVkShift,    kVkControl, kVkMenu,                       // 73 to 77
      kVkSpace,  kVkTab,      kVkCapital,  kVkBack,  kVkSnapshot, kVkPause,           // 78 to 83
      kVkLButton, kVkRButton, kVkNone,     kVkNone,  kVkMButton, kVkXButton1, kVkXButton2,  // 84 to 90
  };
  if (iKey >= 59 && iKey <= 90) return kNamed[iKey - 59];
  return 0;
}

bool zIsFrenchKeyboardLayout() { return zinput::CurrentKeySource().IsFrenchLayout(); }

// ---------------------------------------------------------------------------------------------------
// The module

zCInputModule::zCInputModule() { g_pInputModule = this; }

zCInputModule::~zCInputModule() {
  DestroyPads();
  if (g_pInputModule == this) g_pInputModule = nullptr;
}

zCString zCInputModule::GetName() const { return zCString("Input module"_zl); }

bool zCInputModule::ReadIgnoreJoysticks() const {
  zInt iValue = 0;
  if (m_pSettingsFile) zMiniIniGetInt(*m_pSettingsFile, "Inputs", "IgnoreJoysticks", iValue);
  return iValue != 0;
}

void zCInputModule::Start() {
  m_bIgnoreJoysticks = ReadIgnoreJoysticks();
  if (!m_bIgnoreJoysticks) {
    DestroyPads();
    zpad::Current().Open();
    m_bPadLayerOpen = true;
    EnumerateXInputPads();
    EnumerateJoysticks();
    m_pCurrentPad = m_uPadCount != 0 ? m_apPads[0] : nullptr;
  }
  zGetPadState().Reset();
  UpdateUsableKeys();
  m_oPollUpdater.SetPriority(kPollPriority);
  zCFrameUpdaters* pUpdaters = *zGetGlobalFrameUpdaters();
  if (pUpdaters && !IsPolling()) pUpdaters->Insert(&m_oPollUpdater);
}

void zCInputModule::Stop() {
  if (zCFrameUpdaters* pList = m_oPollUpdater.GetList()) pList->Remove(&m_oPollUpdater);
  m_pCurrentPad = nullptr;
  StopAllVibrations();
  DestroyPads();
  if (m_bPadLayerOpen) zpad::Current().Close();
  m_bPadLayerOpen = false;
}

void zCInputModule::OnSettingsChanged() {
  const bool bIgnore = ReadIgnoreJoysticks();
  if (bIgnore == m_bIgnoreJoysticks) return;
  m_bIgnoreJoysticks = bIgnore;
  UpdateUsableKeys();
}

void zCInputModule::UpdateUsableKeys() {
  for (zInt32 i = 0; i < zKEY_COUNT; ++i)
    m_aKeys[i].m_bUsable = zKeyIdToVirtualKey(i) != 0 || i == zKEY_WHEEL_UP || i == zKEY_WHEEL_DOWN;
}

void zCInputModule::StepKey(zInt32 iKey, bool bDown, const zSTimePair* pTime) {
  zSInputKey& key = m_aKeys[iKey];
  key.m_bWentDown = 0;
  key.m_bWentUp = 0;
  if (key.m_bDown) key.m_fTimeHeld = zFloat(double(key.m_fTimeHeld) + double(pTime->m_fDt));
  if (bDown == (key.m_bDown != 0)) return;
  if (bDown) {
    key.m_bDown = 1;
    key.m_bWentDown = 1;
    key.m_fTimeHeld = 0.0f;
    key.m_fPressTime = pTime->m_fTime;
  } else {
    key.m_bDown = 0;
    key.m_bWentUp = 1;
  }
}

bool zCInputModule::AreKeysAtRest(zInt32 iFirst, zInt32 iLast) const {
  // The three flags follow the usable byte: one word read per record, the usable byte masked once.
  static_assert(offsetof(zSInputKey, m_bDown) == 1 && offsetof(zSInputKey, m_bWentDown) == 2 &&
                offsetof(zSInputKey, m_bWentUp) == 3 && std::endian::native == std::endian::little);
  zUInt32 uWords = 0;
  for (zInt32 i = iFirst; i <= iLast; ++i) {
    zUInt32 uWord;
    std::memcpy(&uWord, &m_aKeys[i], sizeof uWord);
    uWords |= uWord;
  }
  return (uWords & ~zUInt32(0xFF)) == 0;
}

void zCInputModule::ReleaseKey(zInt32 iKey, const zSTimePair* pTime) { StepKey(iKey, false, pTime); }

void zCInputModule::PollKeyboard(const zSTimePair* pTime) {
  zinput::IKeySource& keys = zinput::CurrentKeySource();
  keys.Refresh();
  zSPadState& pad = zGetPadState();

  for (zSInputAxisBinding& binding : m_aAxisBindings)
    if (binding.m_iAxis >= 0 && binding.m_iAxis < zPAD_AXIS_COUNT) binding.m_fValue = pad.m_aAxes[binding.m_iAxis].m_fValue;

  if (!zIsInputWindowActive()) {
    // Held keys are let go once, and nothing is read until the window is active again.
    pad.Reset();
    for (zInt32 i = 0; i < zKEY_COUNT; ++i)
      if (m_aKeys[i].m_bUsable) ReleaseKey(i, pTime);
    // Pad keys are not usable once the usable keys are known; those that still are were released
    // above, and a second step would take back their went-up.
    for (zInt32 i = zKEY_PAD_FIRST; i <= zKEY_PAD_LAST; ++i)
      if (!m_aKeys[i].m_bUsable) ReleaseKey(i, pTime);
  } else {
    if (m_pCurrentPad)
      m_pCurrentPad->Poll(pad);
    else
      pad.Reset();
    // The keyboard keys, then the mouse buttons, read in one call.
    static const auto s_oPolled = [] {
      struct {
        zInt32 aiKeys[kPolledKeyCount];
        int aiVirtualKeys[kPolledKeyCount];
      } polled{};
      int n = 0;
      for (zInt32 i = zKEY_A; i <= zKEY_PAUSE; ++i) polled.aiKeys[n++] = i;
      for (zInt32 i : kMouseButtonKeys) polled.aiKeys[n++] = i;
      for (int j = 0; j < kPolledKeyCount; ++j) polled.aiVirtualKeys[j] = zKeyIdToVirtualKey(polled.aiKeys[j]);
      return polled;
    }();
    bool abDown[kPolledKeyCount];
    keys.ReadKeys(s_oPolled.aiVirtualKeys, kPolledKeyCount, abDown);
    bool abDoubleClicks[2] = {false, false};
    for (zUInt32 uButton : m_aDoubleClicks)
      if (uButton < 2) abDoubleClicks[uButton] = true;
    bool bAnyDown = abDoubleClicks[0] || abDoubleClicks[1] || m_iWheel != 0;
    static_assert(kPolledKeyCount % 8 == 0);
    zUInt64 uDownBytes = 0;
    for (int j = 0; j < kPolledKeyCount; j += 8) {
      zUInt64 uEight;
      std::memcpy(&uEight, abDown + j, sizeof uEight);
      uDownBytes |= uEight;
    }
    bAnyDown |= uDownBytes != 0;
    // Most polls find every keyboard and mouse key up, and every one was up at the last poll with
    // no edge left to clear: stepping them would write nothing new, and a pass that only reads the
    // records costs less.
    if (bAnyDown || !AreKeysAtRest(zKEY_A, zKEY_WHEEL_DOWN)) {
      for (int j = 0; j < kPolledKeyCount; ++j) StepKey(s_oPolled.aiKeys[j], abDown[j], pTime);
      StepKey(zKEY_MOUSE_LEFT_DOUBLE, abDoubleClicks[0], pTime);
      StepKey(zKEY_MOUSE_RIGHT_DOUBLE, abDoubleClicks[1], pTime);
      StepKey(zKEY_WHEEL_UP, m_iWheel > 0, pTime);
      StepKey(zKEY_WHEEL_DOWN, m_iWheel < 0, pTime);
    }
    for (zInt32 i = zKEY_PAD_FIRST; i <= zKEY_PAD_LAST; ++i)
      StepKey(i, ((pad.m_uButtons >> (i - zKEY_PAD_FIRST)) & 1u) != 0, pTime);
  }

  m_lActions.UpdateAll(pTime);

  m_iWheel = 0;
  m_aDoubleClicks.Clear();
}

// ---------------------------------------------------------------------------------------------------
// Pads

zUInt32 zCInputModule::AddPad(zIInputPad* pPad) {
  // A fifth slot would be written past the list.
  if (CanAddPad())
    m_apPads[m_uPadCount++] = pPad;
  else
    delete pPad;
  return m_uPadCount;
}

bool zCanAddInputPad() {
  const zCInputModule* pModule = zGetInputModule();
  return pModule && pModule->CanAddPad();
}

zUInt32 zAddInputPad(zIInputPad* pPad) {
  if (zCInputModule* pModule = zGetInputModule()) return pModule->AddPad(pPad);
  delete pPad;
  return 0;
}

zSInputPadList zGetInputPads() {
  const zCInputModule* pModule = zGetInputModule();
  return pModule ? zSInputPadList{pModule->GetPadSlots(), pModule->GetPadCount()} : zSInputPadList{nullptr, 0};
}

void zCInputModule::DestroyPads() {
  m_pCurrentPad = nullptr;
  for (zUInt32 i = 0; i < m_uPadCount; ++i) {
    delete m_apPads[i];
    m_apPads[i] = nullptr;
  }
  m_uPadCount = 0;
}

void zCInputModule::EnumerateXInputPads() {
  zpad::Backend& backend = zpad::Current();
  for (zUInt32 uIndex = 0; uIndex < zpad::kMaxXInputPads && CanAddPad(); ++uIndex) {
    zpad::XInputCapabilities caps;
    if (!backend.XInputGetCapabilities(uIndex, zpad::kXInputFlagGamepad, &caps)) continue;
    if ((caps.Type == 0 || caps.Type == zpad::kXInputDevTypeGamepad) && caps.SubType == zpad::kXInputDevSubTypeGamepad)
      AddPad(new zCXInputPad(zInt32(uIndex), caps));
  }
}

void zCInputModule::EnumerateJoysticks() {
  zpad::Backend& backend = zpad::Current();
  const zUInt32 uCount = backend.JoyGetNumDevs();
  for (zUInt32 uId = 0; uId < uCount && CanAddPad(); ++uId) {
    zpad::JoyCaps caps;
    if (backend.JoyGetDevCaps(uId, &caps)) AddPad(zNewJoystickPad(zInt32(uId), caps));
  }
}

void zCInputModule::StopAllVibrations() {
  for (zUInt32 i = 0; i < m_uPadCount; ++i)
    if (m_apPads[i]->m_iKind == zINPUT_PAD_KIND_XINPUT) static_cast<zCXInputPad*>(m_apPads[i])->StopVibration();
}

// ---------------------------------------------------------------------------------------------------
// Actions

void zCInputModule::AddAction(zCInputAction* pAction) {
  // An action is in one active list at most: linking it twice would break the chain.
  if (pAction->IsActive()) zCInputActionList::Leave(pAction);
  m_lActions.PushFrontNode(pAction);
  pAction->Reset();
}

void zCInputModule::RemoveAction(zCInputAction* pAction) {
  if (pAction->IsActive()) zCInputActionList::Leave(pAction);
  pAction->Reset();
}

zCInputModule* zGetInputModule() {
  // Built on first use, so that it exists before any static object that reads it.
  static zCInputModule s_module;
  return g_pInputModule;
}

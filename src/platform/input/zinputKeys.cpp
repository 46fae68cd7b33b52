#include "platform/input/zinputKeys.h"

#include <SDL.h>

#include <cstring>

namespace zinput {

namespace {

struct SFixedKey {
  int m_iVirtualKey;
  SDL_Scancode m_eScancode;
};

// Every virtual key but the letters, the modifiers and the mouse buttons, by physical position.
constexpr SFixedKey kFixedKeys[] = {
    {kVkBack, SDL_SCANCODE_BACKSPACE}, {kVkTab, SDL_SCANCODE_TAB},         {kVkReturn, SDL_SCANCODE_RETURN},
    {kVkPause, SDL_SCANCODE_PAUSE},    {kVkCapital, SDL_SCANCODE_CAPSLOCK}, {kVkEscape, SDL_SCANCODE_ESCAPE},
    {kVkSpace, SDL_SCANCODE_SPACE},    {kVkPrior, SDL_SCANCODE_PAGEUP},     {kVkNext, SDL_SCANCODE_PAGEDOWN},
    {kVkEnd, SDL_SCANCODE_END},        {kVkHome, SDL_SCANCODE_HOME},        {kVkLeft, SDL_SCANCODE_LEFT},
    {kVkUp, SDL_SCANCODE_UP},          {kVkRight, SDL_SCANCODE_RIGHT},      {kVkDown, SDL_SCANCODE_DOWN},
    // Rarely delivered to applications under X11; kept so that the key works where it is.
    {kVkSnapshot, SDL_SCANCODE_PRINTSCREEN},
    {kVkInsert, SDL_SCANCODE_INSERT},  {kVkDelete, SDL_SCANCODE_DELETE},
    {kVkMultiply, SDL_SCANCODE_KP_MULTIPLY}, {kVkAdd, SDL_SCANCODE_KP_PLUS},
    {kVkSubtract, SDL_SCANCODE_KP_MINUS},    {kVkDivide, SDL_SCANCODE_KP_DIVIDE},
};

// SDL's scancodes run 1 to 9, then 0, for both the digit row and the numeric pad.
SDL_Scancode DigitScancode(int iDigit, SDL_Scancode eOne, SDL_Scancode eZero) {
  return iDigit == 0 ? eZero : SDL_Scancode(eOne + iDigit - 1);
}

SdlKeySource& SdlSource() {
  static SdlKeySource s_source;
  return s_source;
}

IKeySource* g_pSource = nullptr;

}  // namespace

IKeySource& CurrentKeySource() { return g_pSource ? *g_pSource : SdlSource(); }

IKeySource* SetKeySource(IKeySource* pSource) {
  IKeySource* pPrevious = &CurrentKeySource();
  g_pSource = pSource;
  return pPrevious;
}

SdlKeySource::SdlKeySource() {
  for (const SFixedKey& key : kFixedKeys) m_aScancodes[key.m_iVirtualKey] = std::uint16_t(key.m_eScancode);
  for (int i = 0; i < 10; ++i) {
    m_aScancodes[kVk0 + i] = std::uint16_t(DigitScancode(i, SDL_SCANCODE_1, SDL_SCANCODE_0));
    m_aScancodes[kVkNumpad0 + i] = std::uint16_t(DigitScancode(i, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_0));
  }
  for (int i = 0; i < 12; ++i) m_aScancodes[kVkF1 + i] = std::uint16_t(SDL_SCANCODE_F1 + i);
  MapLetters();
}

void MapLetterScancodes(int (*keyAt)(int iScancode), int iScancodeCount, std::uint16_t aOut[26]) {
  // One walk of the keymap for all 26 letters rather than one per letter: this runs at every poll.
  int aiFirst[26] = {};
  bool abSeen[26] = {};
  int iFound = 0;
  for (int i = 0; i < iScancodeCount && iFound < 26; ++i) {
    const int iKey = keyAt(i);
    if (iKey < SDLK_a || iKey > SDLK_z || abSeen[iKey - SDLK_a]) continue;
    abSeen[iKey - SDLK_a] = true;
    aiFirst[iKey - SDLK_a] = i;
    ++iFound;
  }
  for (int i = 0; i < 26; ++i)
    aOut[i] = std::uint16_t(aiFirst[i] != SDL_SCANCODE_UNKNOWN ? aiFirst[i] : SDL_SCANCODE_A + i);
}

void SdlKeySource::MapLetters() {
  MapLetterScancodes([](int i) { return int(SDL_GetKeyFromScancode(SDL_Scancode(i))); }, SDL_NUM_SCANCODES,
                     m_aScancodes + kVkA);
}

static_assert(SDL_NUM_SCANCODES == 512, "the press table holds one byte per scancode");

SdlKeySource::~SdlKeySource() { SDL_DelEventWatch(&SdlKeySource::WatchEvent, this); }

int SdlKeySource::WatchEvent(void* pSource, SDL_Event* pEvent) {
  auto& source = *static_cast<SdlKeySource*>(pSource);
  if (pEvent->type == SDL_KEYDOWN && pEvent->key.repeat == 0) {
    const int iScancode = int(pEvent->key.keysym.scancode);
    if (iScancode > 0 && iScancode < SDL_NUM_SCANCODES) {
      const std::lock_guard<std::mutex> lock(source.m_oPressLock);
      source.m_aPressedKeys[iScancode] = 1;
    }
  } else if (pEvent->type == SDL_MOUSEBUTTONDOWN && pEvent->button.button >= 1 && pEvent->button.button <= 32) {
    const std::lock_guard<std::mutex> lock(source.m_oPressLock);
    source.m_uPressedButtons |= SDL_BUTTON(pEvent->button.button);
  }
  return 0;
}

void SdlKeySource::Refresh() {
  // SDL forgets its watches when its event loop stops (SDL_Quit, a restarted video system), so
  // the watch is put back at every refresh; removing it first keeps it there once.
  SDL_DelEventWatch(&SdlKeySource::WatchEvent, this);
  SDL_AddEventWatch(&SdlKeySource::WatchEvent, this);
  SDL_PumpEvents();
  m_bLettersMapped = false;
  int iCount = 0;
  const std::uint8_t* pState = SDL_GetKeyboardState(&iCount);
  if (iCount > SDL_NUM_SCANCODES) iCount = SDL_NUM_SCANCODES;
  const std::uint32_t uButtons = SDL_GetMouseState(nullptr, nullptr);
  const std::lock_guard<std::mutex> lock(m_oPressLock);
  for (int i = 0; i < iCount; ++i) m_aKeysNow[i] = std::uint8_t(pState[i] | m_aPressedKeys[i]);
  std::memset(m_aPressedKeys, 0, sizeof m_aPressedKeys);
  m_uMouseButtons = uButtons | m_uPressedButtons;
  m_uPressedButtons = 0;
  m_pKeys = m_aKeysNow;
  m_iKeyCount = iCount;
}

// The letters are mapped at the first question after a refresh that needs them, with the keymap of
// that refresh: nothing pumps events between the two.
void SdlKeySource::MapLettersOnce() {
  if (m_bLettersMapped) return;
  MapLetters();
  m_bLettersMapped = true;
}

bool SdlKeySource::IsDown(int iVirtualKey) {
  if (!m_pKeys) Refresh();
  MapLettersOnce();
  return IsDownNow(iVirtualKey);
}

void SdlKeySource::ReadKeys(const int* aiVirtualKeys, int iCount, bool* abDown) {
  if (!m_pKeys) Refresh();
  // Most polls find no key down: then every key but the mouse buttons is up, whatever the letters'
  // scancodes, and neither the keymap nor the table needs asking.
  if (!AnyKeyDown()) {
    if (m_uMouseButtons == 0)
      std::memset(abDown, 0, sizeof(bool) * std::size_t(iCount));
    else
      for (int i = 0; i < iCount; ++i) abDown[i] = IsMouseButtonDown(aiVirtualKeys[i]);
    return;
  }
  MapLettersOnce();
  for (int i = 0; i < iCount; ++i) abDown[i] = IsDownNow(aiVirtualKeys[i]);
}

bool SdlKeySource::AnyKeyDown() const {
  std::uint64_t uAny = 0;
  int i = 0;
  for (; i + 8 <= m_iKeyCount; i += 8) {
    std::uint64_t uWord;
    std::memcpy(&uWord, m_pKeys + i, sizeof uWord);
    uAny |= uWord;
  }
  for (; i < m_iKeyCount; ++i) uAny |= m_pKeys[i];
  return uAny != 0;
}

inline bool SdlKeySource::IsMouseButtonDown(int iVirtualKey) const {
  switch (iVirtualKey) {
    case kVkLButton: return (m_uMouseButtons & SDL_BUTTON_LMASK) != 0;
    case kVkRButton: return (m_uMouseButtons & SDL_BUTTON_RMASK) != 0;
    case kVkMButton: return (m_uMouseButtons & SDL_BUTTON_MMASK) != 0;
    case kVkXButton1: return (m_uMouseButtons & SDL_BUTTON_X1MASK) != 0;
    case kVkXButton2: return (m_uMouseButtons & SDL_BUTTON_X2MASK) != 0;
    default: return false;
  }
}

inline bool SdlKeySource::IsDownNow(int iVirtualKey) const {
  const auto key = [this](SDL_Scancode e) { return int(e) < m_iKeyCount && m_pKeys[e] != 0; };
  switch (iVirtualKey) {
    case kVkLButton:
    case kVkRButton:
    case kVkMButton:
    case kVkXButton1:
    case kVkXButton2: return IsMouseButtonDown(iVirtualKey);
    case kVkShift: return key(SDL_SCANCODE_LSHIFT) || key(SDL_SCANCODE_RSHIFT);
    case kVkControl: return key(SDL_SCANCODE_LCTRL) || key(SDL_SCANCODE_RCTRL);
    case kVkMenu: return key(SDL_SCANCODE_LALT) || key(SDL_SCANCODE_RALT);
    default: break;
  }
  if (iVirtualKey <= 0 || iVirtualKey > 255) return false;
  const std::uint16_t uScancode = m_aScancodes[iVirtualKey];
  return uScancode != 0 && key(SDL_Scancode(uScancode));
}

bool SdlKeySource::IsFrenchLayout() { return SDL_GetKeyFromScancode(SDL_SCANCODE_Q) == SDLK_a; }

}  // namespace zinput

#include "platform/input/zinputKeys.h"

#include <SDL.h>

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

void SdlKeySource::MapLetters() {
  for (int i = 0; i < 26; ++i) {
    SDL_Scancode eScancode = SDL_GetScancodeFromKey(SDL_Keycode(SDLK_a + i));
    // A layout without the letter keeps the letter at its US position.
    if (eScancode == SDL_SCANCODE_UNKNOWN) eScancode = SDL_Scancode(SDL_SCANCODE_A + i);
    m_aScancodes[kVkA + i] = std::uint16_t(eScancode);
  }
}

void SdlKeySource::Refresh() {
  SDL_PumpEvents();
  MapLetters();
  m_pKeys = SDL_GetKeyboardState(&m_iKeyCount);
  m_uMouseButtons = SDL_GetMouseState(nullptr, nullptr);
}

bool SdlKeySource::IsDown(int iVirtualKey) {
  if (!m_pKeys) Refresh();
  const auto key = [this](SDL_Scancode e) { return int(e) < m_iKeyCount && m_pKeys[e] != 0; };
  switch (iVirtualKey) {
    case kVkLButton: return (m_uMouseButtons & SDL_BUTTON_LMASK) != 0;
    case kVkRButton: return (m_uMouseButtons & SDL_BUTTON_RMASK) != 0;
    case kVkMButton: return (m_uMouseButtons & SDL_BUTTON_MMASK) != 0;
    case kVkXButton1: return (m_uMouseButtons & SDL_BUTTON_X1MASK) != 0;
    case kVkXButton2: return (m_uMouseButtons & SDL_BUTTON_X2MASK) != 0;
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

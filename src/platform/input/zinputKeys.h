#pragma once
// zinput: the keyboard and mouse as the input module asks for them, by virtual key ("is it down
// now?", for one key or a list), in the Windows virtual-key vocabulary that the key tables are written in. The
// calls go to one key source: SDL's key and mouse state by default, a table of keys in tests.

#include <cstdint>
#include <mutex>

union SDL_Event;

namespace zinput {

// The virtual keys the key tables use. Letters are 'A' to 'Z' and digits '0' to '9'.
enum VirtualKey : int {
  kVkNone = 0x00,
  kVkLButton = 0x01,
  kVkRButton = 0x02,
  kVkMButton = 0x04,
  kVkXButton1 = 0x05,
  kVkXButton2 = 0x06,
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkReturn = 0x0D,
  kVkShift = 0x10,    // either side
  kVkControl = 0x11,  // either side
  kVkMenu = 0x12,     // Alt, either side
  kVkPause = 0x13,
  kVkCapital = 0x14,
  kVkEscape = 0x1B,
  kVkSpace = 0x20,
  kVkPrior = 0x21,
  kVkNext = 0x22,
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkSnapshot = 0x2C,
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVk0 = 0x30,
  kVkA = 0x41,
  kVkNumpad0 = 0x60,
  kVkMultiply = 0x6A,
  kVkAdd = 0x6B,
  kVkSubtract = 0x6D,
  kVkDivide = 0x6F,
  kVkF1 = 0x70,
  kVkF12 = 0x7B,
};

class IKeySource {
 public:
  virtual ~IKeySource() = default;
  // Brings the key and button state up to what has happened so far; called once per poll, before
  // the keys are asked.
  virtual void Refresh() = 0;
  // The virtual key (0 to 255) is down; false for keys the source does not know.
  virtual bool IsDown(int iVirtualKey) = 0;
  // IsDown of each key of the list, in order: a poll asks for every key at once.
  virtual void ReadKeys(const int* aiVirtualKeys, int iCount, bool* abDown) {
    for (int i = 0; i < iCount; ++i) abDown[i] = IsDown(aiVirtualKeys[i]);
  }
  // The keyboard layout is French (AZERTY).
  virtual bool IsFrenchLayout() = 0;
};

// The source every call goes to. Installing null restores the SDL source; answers the source that
// was installed.
IKeySource& CurrentKeySource();
IKeySource* SetKeySource(IKeySource* pSource);

// The scancode of each letter, 'a' to 'z', in a keymap given as the key each scancode types: the
// first scancode that types the letter (what SDL_GetScancodeFromKey answers), or the letter's US
// position when none does; scancode 0 counts as none, as it does for SDL.
void MapLetterScancodes(int (*keyAt)(int iScancode), int iScancodeCount, std::uint16_t aOut[26]);

// SDL's keyboard and mouse state. Letters follow the keyboard layout, as virtual-key letters do
// (the key that types "a" is 'A' wherever it sits); every other key is its physical position.
// A key or button pressed since the last refresh counts as down at the next one even when it was
// let go meanwhile: at a few frames a second a quick click or tap falls between two polls, and
// the state alone would lose it. The poll then sees it go down, and up at the poll after.
class SdlKeySource final : public IKeySource {
 public:
  SdlKeySource();
  ~SdlKeySource() override;
  SdlKeySource(const SdlKeySource&) = delete;
  SdlKeySource& operator=(const SdlKeySource&) = delete;
  // SDL moves its key state only while events are pumped, and the input poll runs before the
  // frame's own pump: this pumps (queueing, not dispatching) so that the poll sees this frame.
  // Until the next refresh every question gets the answer of this one.
  void Refresh() override;
  bool IsDown(int iVirtualKey) override;
  void ReadKeys(const int* aiVirtualKeys, int iCount, bool* abDown) override;
  // SDL cannot name the layout. The nearest question it answers is which key the physical Q key
  // types: "a" on AZERTY keyboards (French and Belgian alike), "q" on most others.
  bool IsFrenchLayout() override;

 private:
  void MapLetters();
  void MapLettersOnce();
  bool AnyKeyDown() const;
  bool IsMouseButtonDown(int iVirtualKey) const;
  bool IsDownNow(int iVirtualKey) const;
  // Called by SDL as each event is queued, on the thread that queues it.
  static int WatchEvent(void* pSource, SDL_Event* pEvent);

  // The SDL scancode of every virtual key, 0 when it has none; letters are remapped after each
  // refresh, since the layout may change while the program runs.
  std::uint16_t m_aScancodes[256] = {};
  bool m_bLettersMapped = true;
  const std::uint8_t* m_pKeys = nullptr;
  int m_iKeyCount = 0;
  std::uint32_t m_uMouseButtons = 0;
  // SDL's key state at the refresh with the presses seen since the one before, by scancode
  // (SDL_NUM_SCANCODES of them).
  std::uint8_t m_aKeysNow[512] = {};
  // The presses queued since the last refresh, written by the event watch.
  std::mutex m_oPressLock;
  std::uint8_t m_aPressedKeys[512] = {};
  std::uint32_t m_uPressedButtons = 0;
};

}  // namespace zinput

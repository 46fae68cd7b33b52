#include "engine/input/zInputKeyNames.h"
#include "engine/input/zInputModule.h"

namespace {

const zCString g_aKeyNames[zKEY_NAME_COUNT] = {
    zCString("(empty)"_zl),
    zCString("A"_zl), zCString("B"_zl), zCString("C"_zl), zCString("D"_zl), zCString("E"_zl), zCString("F"_zl),
    zCString("G"_zl), zCString("H"_zl), zCString("I"_zl), zCString("J"_zl), zCString("K"_zl), zCString("L"_zl),
    zCString("M"_zl), zCString("N"_zl), zCString("O"_zl), zCString("P"_zl), zCString("Q"_zl), zCString("R"_zl),
    zCString("S"_zl), zCString("T"_zl), zCString("U"_zl), zCString("V"_zl), zCString("W"_zl), zCString("X"_zl),
    zCString("Y"_zl), zCString("Z"_zl),
    zCString("0"_zl), zCString("1"_zl), zCString("2"_zl), zCString("3"_zl), zCString("4"_zl),
    zCString("5"_zl), zCString("6"_zl), zCString("7"_zl), zCString("8"_zl), zCString("9"_zl),
    zCString("Numpad 0"_zl), zCString("Numpad 1"_zl), zCString("Numpad 2"_zl), zCString("Numpad 3"_zl),
    zCString("Numpad 4"_zl), zCString("Numpad 5"_zl), zCString("Numpad 6"_zl), zCString("Numpad 7"_zl),
    zCString("Numpad 8"_zl), zCString("Numpad 9"_zl),
    zCString("F1"_zl), zCString("F2"_zl), zCString("F3"_zl), zCString("F4"_zl), zCString("F5"_zl), zCString("F6"_zl),
    zCString("F7"_zl), zCString("F8"_zl), zCString("F9"_zl), zCString("F10"_zl), zCString("F11"_zl), zCString("F12"_zl),
    zCString("Up"_zl), zCString("Down"_zl), zCString("Left"_zl), zCString("Right"_zl),
    zCString("+"_zl), zCString("-"_zl), zCString("*"_zl), zCString("/"_zl),
    zCString("Insert"_zl), zCString("Delete"_zl), zCString("Page up"_zl), zCString("Page down"_zl),
    zCString("Begin"_zl), zCString("End"_zl),
    zCString("Escape"_zl), zCString("Return"_zl), zCString("Shift"_zl), zCString("Ctrl"_zl), zCString("Alt"_zl),
    zCString("Space"_zl), zCString("Tab"_zl), zCString("Caps lock"_zl), zCString("Backspace"_zl),
    zCString("PrintScreen"_zl), zCString("Pause"_zl),
    zCString("Mouse left button"_zl), zCString("Mouse right button"_zl), zCString("Mouse left button double"_zl),
    zCString("Mouse right button double"_zl), zCString("Mouse middle button"_zl), zCString("Mouse back button"_zl),
    zCString("Mouse forward button"_zl), zCString("Mouse wheel up"_zl), zCString("Mouse wheel down"_zl),
    zCString("Pad button 0"_zl), zCString("Pad button 1"_zl), zCString("Pad button 2"_zl),
    zCString("Pad button 3"_zl), zCString("Pad button 4"_zl), zCString("Pad button 5"_zl),
    zCString("Pad button 6"_zl), zCString("Pad button 7"_zl), zCString("Pad button 8"_zl),
    zCString("Pad button 9"_zl), zCString("Pad button 10"_zl), zCString("Pad button 11"_zl),
    zCString("Pad button 12"_zl), zCString("Pad button 13"_zl), zCString("Pad button 14"_zl),
    zCString("Pad button 15"_zl),
    zCString("Pad left stick up"_zl), zCString("Pad left stick down"_zl), zCString("Pad left stick left"_zl),
    zCString("Pad left stick right"_zl), zCString("Pad right stick up"_zl), zCString("Pad right stick down"_zl),
    zCString("Pad right stick left"_zl), zCString("Pad right stick right"_zl),
    zCString("---"_zl),
};

}  // namespace

const zCString& zGetKeyName(zInt32 iKey) { return g_aKeyNames[iKey]; }

zInt32 zCInputModule::FindKeyByName(const zCStringView& name) {
  // Entry 117 only closes the table: it is never a key. A name found at 0 ("(empty)") is no key
  // either, which is the answer for names that are not in the table.
  for (zInt32 i = 0; i < zKEY_COUNT; ++i) {
    const zCString& entry = g_aKeyNames[i];
    if (entry.GetText() == name.GetText()) return i;
    if (entry.GetLength() == name.GetLength() && entry.EqualsNoCase(name)) return i;
  }
  return 0;
}

/*
 * Maps key ids and pad bits to fixed display texts, and a key's text back to its id. The tables
 * are positional: an entry's place is its id or bit, so entries must keep the order of the key
 * ids. The short names start as copies of the long ones and are then partly overwritten, which
 * ties them to the same numbering. Lookups by key id go through KeyEntry, so a bad id ends at the
 * closing entry, and the reverse search reads the long names alone.
 */
#include "engine/input/zInputKeyNames.h"
#include "engine/input/zInputModule.h"

namespace {

// Position is the key id: 0 is no key, 1 to 26 the letters, 27 to 36 the digits, 37 to 46 the
// numeric pad, 47 to 58 F1 to F12, 59 to 83 the named keys, 84 to 92 the mouse, 93 to 108 the pad
// buttons, 109 to 116 the stick directions and 117 the end. An entry inserted in the middle shifts
// every later id, and with it the fixed offsets 37 and 59 used for the short names and the ranges
// in zKeyIdToVirtualKey.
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

// The short names: the long ones where no abbreviation is given, so both tables hold the same
// literal texts. Built after the long names (same unit, declaration order).
struct SShortNames {
  // Copies first and abbreviates afterwards: in the other order the copy would wipe out the
  // abbreviations. Ids that neither later loop touches, such as the letters, F keys, mouse and
  // pad, keep their long name.
  SShortNames() {
    static constexpr zCStringView kNumpad[10] = {"N0"_zl, "N1"_zl, "N2"_zl, "N3"_zl, "N4"_zl,
                                                 "N5"_zl, "N6"_zl, "N7"_zl, "N8"_zl, "N9"_zl};
    // Ids 59 to 83; an empty entry keeps the long name.
    static constexpr zCStringView kNamed[25] = {
        "Up"_zl,  "Do"_zl,  "Le"_zl,  "Ri"_zl,  {},       {},       {},       {},           "Ins"_zl,
        "Del"_zl, "PUp"_zl, "PDo"_zl, "Beg"_zl, "End"_zl, "Esc"_zl, "Ret"_zl, "Sht"_zl,      "Ctr"_zl,
        "Alt"_zl, "Spc"_zl, "Tab"_zl, "Caps lock"_zl,     "Bac"_zl, "PrintScreen"_zl, "Pause"_zl,
    };
    // Starts at 1, so entry 0 stays a default string and an unbound key shows no "(empty)" in a
    // compact label.
    for (zInt32 i = 1; i < zKEY_NAME_COUNT; ++i) m_aNames[i] = g_aKeyNames[i];
    // 37 is the id of "Numpad 0", so i = 7 replaces "Numpad 7" at id 44 with "N7".
    for (zInt32 i = 0; i < 10; ++i) m_aNames[37 + i] = kNumpad[i];
    // Index 8 gives id 67, where "Ins" replaces "Insert". Indexes 4 to 7 are empty, so ids 63 to
    // 66 keep "+", "-", "*" and "/", which are already short.
    for (zInt32 i = 0; i < 25; ++i)
      if (!kNamed[i].IsEmpty()) m_aNames[59 + i] = kNamed[i];
  }
  zCString m_aNames[zKEY_NAME_COUNT];
};
const SShortNames g_oShortNames;

// Bits 0 to 15 are buttons and 16 to 23 stick directions, the same order as key ids 93 to 116. Bit
// 16 is "LeftStickUp" here and id 109, "Pad left stick up", among the key names. The two tables
// below must follow the same bit order.
const zCString g_aPadScriptNames[24] = {
    zCString("ButtonQuadDown"_zl),   zCString("ButtonQuadRight"_zl),  zCString("ButtonQuadLeft"_zl),
    zCString("ButtonQuadUp"_zl),     zCString("ShoulderLeft"_zl),     zCString("ShoulderRight"_zl),
    zCString("TriggerLeft"_zl),      zCString("TriggerRight"_zl),     zCString("Back"_zl),
    zCString("Start"_zl),            zCString("LeftStickThumb"_zl),   zCString("RightStickThumb"_zl),
    zCString("DirectionalUp"_zl),    zCString("DirectionalDown"_zl),  zCString("DirectionalLeft"_zl),
    zCString("DirectionalRight"_zl), zCString("LeftStickUp"_zl),      zCString("LeftStickDown"_zl),
    zCString("LeftStickLeft"_zl),    zCString("LeftStickRight"_zl),   zCString("RightStickUp"_zl),
    zCString("RightStickDown"_zl),   zCString("RightStickLeft"_zl),   zCString("RightStickRight"_zl),
};

// Numbering runs on through the stick directions, so the left stick's up direction, bit 16, reads
// "Button 16".
const zCString g_aPadGenericNames[24] = {
    zCString("Button 0"_zl),  zCString("Button 1"_zl),  zCString("Button 2"_zl),  zCString("Button 3"_zl),
    zCString("Button 4"_zl),  zCString("Button 5"_zl),  zCString("Button 6"_zl),  zCString("Button 7"_zl),
    zCString("Button 8"_zl),  zCString("Button 9"_zl),  zCString("Button 10"_zl), zCString("Button 11"_zl),
    zCString("Button 12"_zl), zCString("Button 13"_zl), zCString("Button 14"_zl), zCString("Button 15"_zl),
    zCString("Button 16"_zl), zCString("Button 17"_zl), zCString("Button 18"_zl), zCString("Button 19"_zl),
    zCString("Button 20"_zl), zCString("Button 21"_zl), zCString("Button 22"_zl), zCString("Button 23"_zl),
};

// Bits 0 to 3 read A, B, X, Y, matching the down, right, left and up buttons of the script names.
const zCString g_aPadX360Names[24] = {
    zCString("A"_zl),                 zCString("B"_zl),                zCString("X"_zl),
    zCString("Y"_zl),                 zCString("LB"_zl),               zCString("RB"_zl),
    zCString("LT"_zl),                zCString("RT"_zl),               zCString("Back"_zl),
    zCString("Start"_zl),             zCString("Left stick thumb"_zl), zCString("Right stick thumb"_zl),
    zCString("D-pad up"_zl),          zCString("D-pad down"_zl),       zCString("D-pad left"_zl),
    zCString("D-pad right"_zl),       zCString("Left stick up"_zl),    zCString("Left stick down"_zl),
    zCString("Left stick left"_zl),   zCString("Left stick right"_zl), zCString("Right stick up"_zl),
    zCString("Right stick down"_zl),  zCString("Right stick left"_zl), zCString("Right stick right"_zl),
};

// The last index, 118 - 1 = 117, which holds "---".
constexpr zInt32 kEndEntry = zKEY_NAME_COUNT - 1;
// 16 buttons plus 8 stick directions, the length of each pad table.
constexpr zInt32 kPadBitCount = 24;

// Ids and bits come from saved bindings and scripts: one out of range answers the end entry
// rather than a read past a table.
zInt32 KeyEntry(zInt32 iKey) { return iKey >= 0 && iKey < zKEY_NAME_COUNT ? iKey : kEndEntry; }

}  // namespace

const zCString& zGetKeyName(zInt32 iKey) { return g_aKeyNames[KeyEntry(iKey)]; }
const zCString& zGetKeyShortName(zInt32 iKey) { return g_oShortNames.m_aNames[KeyEntry(iKey)]; }
// A bit outside the table borrows "---" from the key names, so the returned reference is valid for
// any input.
const zCString& zGetPadBitName(zInt32 iBit) {
  return iBit >= 0 && iBit < kPadBitCount ? g_aPadScriptNames[iBit] : g_aKeyNames[kEndEntry];
}
// Here and in the next function the bit indexes the table directly: the caller must keep it within
// 0 to 23.
const zCString& zGetPadButtonGenericName(zInt32 iBit) { return g_aPadGenericNames[iBit]; }
const zCString& zGetPadButtonX360Name(zInt32 iBit) { return g_aPadX360Names[iBit]; }

// Walks the long names from id 0 upwards and returns the first match, ignoring case: "space" gives
// 78. Abbreviations and pad script names are not searched, so "Esc" and "ButtonQuadDown" both give
// 0. "A" is the letter, id 1, not the pad button that shares the label. Callers must treat 0 as no
// key.
zInt32 zCInputModule::FindKeyByName(const zCStringView& name) {
  // Entry 117 only closes the table: it is never a key. A name found at 0 ("(empty)") is no key
  // either, which is the answer for names that are not in the table.
  for (zInt32 i = 0; i < zKEY_COUNT; ++i) {
    const zCString& entry = g_aKeyNames[i];
    if (entry.GetText() == name.GetText()) return i;
    // Comparing lengths first spares the slower caseless comparison for most entries and keeps
    // "F1" from being weighed against "F10".
    if (entry.GetLength() == name.GetLength() && entry.EqualsNoCase(name)) return i;
  }
  return 0;
}

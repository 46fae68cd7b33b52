/*
 * Checks the two-way link between key ids and their names, for the long script names, the short
 * names and the names of the pad bits. Text goes through the module's FindKeyByName, which ignores
 * letter case and answers 0 for text that names no key; ids go through the zGet functions, which
 * answer a shared end entry when out of range. The last test pins which id ranges count as
 * keyboard, mouse, pad button and pad direction. Nothing here polls a device or changes the
 * module.
 */
#include "engine/input/zInputKeyNames.h"

#include "engine/input/zInputModule.h"

#include <gtest/gtest.h>

TEST(zInputKeyNames, ScriptNamesFindTheirKeyIdsWhateverTheLetterCase) {
  const struct {
    const char* name;
    zInt32 key;
  } cases[] = {
      {"A", 1},
      {"z", 26},
      {"0", 27},
      {"9", 36},
      {"Numpad 9", 46},
      {"F12", 58},
      {"Up", 59},
      {"up", 59},
      {"DOWN", 60},
      {"Left", 61},
      {"right", 62},
      {"Escape", zKEY_ESCAPE},
      {"eScApE", 73},
      {"Pause", 83},
      {"Space", zKEY_SPACE},
      {"Mouse left button", 84},
      {"Mouse wheel up", 91},
      {"Mouse wheel down", 92},
      {"Pad button 0", 93},
      {"pad button 12", 105},
      {"Pad left stick up", 109},
      {"Pad right stick right", 116},
      // Not key names: the table's own placeholders, near misses and nothing at all.
      {"(empty)", 0},
      {"---", 0},
      {"Ctrl ", 0},
      {"Up!", 0},
      {"", 0},
      {"Jump", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(zCInputModule::FindKeyByName(zCStringView::FromSz(c.name)), c.key) << c.name;
}

TEST(zInputKeyNames, EveryKeyIdHasItsOwnNameAndTheTableEndsWithTheMarker) {
  // Starts at 1 because 0 is the answer for "not found". Two ids sharing a name would fail here,
  // as a lookup can return just one of them.
  for (zInt32 i = 1; i < zKEY_COUNT; ++i) EXPECT_EQ(zCInputModule::FindKeyByName(zGetKeyName(i)), i) << i;
  EXPECT_STREQ(zGetKeyName(0).GetText(), "(empty)");
  EXPECT_STREQ(zGetKeyName(zKEY_COUNT).GetText(), "---");
  // The table's own text is found as itself (same address), a copy by its letters.
  EXPECT_EQ(zCInputModule::FindKeyByName(zCString(zGetKeyName(80).GetText())), 80);
}

TEST(zInputKeyNames, ShortNamesAbbreviateSomeLongNamesAndKeepTheOthers) {
  const struct {
    zInt32 key;
    const char* name;
  } cases[] = {
      {0, ""},         {1, "A"},         {36, "9"},        {37, "N0"},       {46, "N9"},      {47, "F1"},
      {58, "F12"},     {59, "Up"},       {60, "Do"},       {61, "Le"},       {62, "Ri"},      {63, "+"},
      {66, "/"},       {67, "Ins"},      {68, "Del"},      {69, "PUp"},      {70, "PDo"},     {71, "Beg"},
      {72, "End"},     {73, "Esc"},      {74, "Ret"},      {75, "Sht"},      {76, "Ctr"},     {77, "Alt"},
      {78, "Spc"},     {79, "Tab"},      {80, "Caps lock"}, {81, "Bac"},     {82, "PrintScreen"}, {83, "Pause"},
      {84, "Mouse left button"}, {92, "Mouse wheel down"}, {105, "Pad button 12"}, {116, "Pad right stick right"},
      {117, "---"},
  };
  for (const auto& c : cases) EXPECT_STREQ(zGetKeyShortName(c.key).GetText(), c.name) << c.key;
  // Where no abbreviation is given, both tables share the literal text.
  EXPECT_EQ(zGetKeyShortName(84).GetText(), zGetKeyName(84).GetText());
}

// Bit b belongs to key id 93 + b: bit 12 is key 105, the first d-pad direction, and bit 23 is key
// 116, the last pad key.
TEST(zInputKeyNames, PadBitsHaveScriptNamesInTheOrderOfThePadKeys) {
  const struct {
    zInt32 bit;
    const char* name;
  } cases[] = {{0, "ButtonQuadDown"},    {3, "ButtonQuadUp"},   {7, "TriggerRight"},     {11, "RightStickThumb"},
               {12, "DirectionalUp"},    {15, "DirectionalRight"}, {16, "LeftStickUp"},    {23, "RightStickRight"}};
  for (const auto& c : cases) EXPECT_STREQ(zGetPadBitName(c.bit).GetText(), c.name) << c.bit;
}

TEST(zInputKeyNames, OutOfRangeIdsAndBitsAnswerTheEndEntry) {
  const zCString& end = zGetKeyName(117);
  EXPECT_STREQ(end.GetText(), "---");
  EXPECT_STREQ(zGetKeyShortName(117).GetText(), "---");
  // Compares addresses rather than text, so an out-of-range id has to give the end entry itself
  // and not another string that reads the same.
  for (zInt32 i : {-1, 118, -100000, 1 << 30}) {
    EXPECT_EQ(&zGetKeyName(i), &end) << i;
    EXPECT_EQ(&zGetKeyShortName(i), &zGetKeyShortName(117)) << i;
  }
  for (zInt32 bit : {-1, 24}) EXPECT_STREQ(zGetPadBitName(bit).GetText(), "---") << bit;
  // Id 116 is the last real key; this catches a range check that is one too strict.
  EXPECT_NE(&zGetKeyName(116), &end);
}

// The rows sit on both sides of every border: 1 to 83 keyboard, 84 to 92 mouse, 93 to 104 pad
// buttons, 105 to 116 pad directions. Id 105 is named "Pad button 12" but counts as a direction,
// because it is the d-pad's up.
TEST(zInputKeyIds, EachIdBelongsToTheKindOfItsRange) {
  const struct {
    zInt32 key;
    bool keyboard, mouse, padButton, padDirection;
  } cases[] = {
      {-1, false, false, false, false}, {0, false, false, false, false},  {1, true, false, false, false},
      {83, true, false, false, false},  {84, false, true, false, false},  {92, false, true, false, false},
      {93, false, false, true, false},  {104, false, false, true, false}, {105, false, false, false, true},
      {116, false, false, false, true}, {117, false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zIsKeyboardKeyId(c.key), c.keyboard) << c.key;
    EXPECT_EQ(zIsMouseKeyId(c.key), c.mouse) << c.key;
    EXPECT_EQ(zIsPadButtonKeyId(c.key), c.padButton) << c.key;
    EXPECT_EQ(zIsPadDirectionKeyId(c.key), c.padDirection) << c.key;
  }
}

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
      {"Escape", 73},
      {"eScApE", 73},
      {"Pause", 83},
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
  for (zInt32 i = 1; i < zKEY_COUNT; ++i) EXPECT_EQ(zCInputModule::FindKeyByName(zGetKeyName(i)), i) << i;
  EXPECT_STREQ(zGetKeyName(0).GetText(), "(empty)");
  EXPECT_STREQ(zGetKeyName(zKEY_COUNT).GetText(), "---");
  // The table's own text is found as itself (same address), a copy by its letters.
  EXPECT_EQ(zCInputModule::FindKeyByName(zCString(zGetKeyName(80).GetText())), 80);
}

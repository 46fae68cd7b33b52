// The main unit's list (zMainUnitTypes.h) as names, in its order, each marked built or held for
// later; the tests of the main list and of the lists announced after it read it.
#pragma once

#include "reflect/zMainUnitTypes.h"

struct zSMainUnitRow {
  const char* name;
  bool built;
};

#define Z_TEST_MAIN_ROW(T) zSMainUnitRow{#T, true},
#define Z_TEST_MAIN_LATER(T) zSMainUnitRow{#T, false},
inline constexpr zSMainUnitRow kMainUnitRows[] = {Z_MAIN_UNIT_CLASSES(Z_TEST_MAIN_ROW, Z_TEST_MAIN_LATER)};
#undef Z_TEST_MAIN_ROW
#undef Z_TEST_MAIN_LATER

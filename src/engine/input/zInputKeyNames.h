#pragma once
// The names of the key ids, as players see them in the control settings and scripts write them.
// Fixed literal texts, never localized.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// Entries 0 to 116 name the key ids; entry 117 ("---") stands for the end of the table.
inline constexpr zInt32 zKEY_NAME_COUNT = 118;

// The long name of a key id, 0 to 117 (not range checked).
const zCString& zGetKeyName(zInt32 iKey);

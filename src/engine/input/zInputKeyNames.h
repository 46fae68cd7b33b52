#pragma once
// The names of the key ids, as players see them in the control settings and scripts write them.
// Fixed literal texts, never localized.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// Entries 0 to 116 name the key ids; entry 117 ("---") stands for the end of the table.
inline constexpr zInt32 zKEY_NAME_COUNT = 118;

// The long name of a key id and its compact name for labels in the HUD (empty for id 0, otherwise
// the long name or an abbreviation of it). An id outside 0 to 117 answers entry 117.
const zCString& zGetKeyName(zInt32 iKey);
const zCString& zGetKeyShortName(zInt32 iKey);

// Names of the pad mask bits 0 to 23, in the bit order of the pad keys:
// the names scripts and per-button object entries use ("ButtonQuadDown" ...; "---" for a bit
// outside 0 to 23),
const zCString& zGetPadBitName(zInt32 iBit);
// the names of a pad with no known layout ("Button 0" ...; not range checked),
const zCString& zGetPadButtonGenericName(zInt32 iBit);
// and the names printed on an Xbox 360 pad ("A" ...; not range checked).
const zCString& zGetPadButtonX360Name(zInt32 iBit);

#pragma once
// The names of the key ids, as players see them in the control settings and scripts write them.
// Fixed literal texts, never localized.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// Entries 0 to 116 name the key ids; entry 117 ("---") stands for the end of the table.
inline constexpr zInt32 zKEY_NAME_COUNT = 118;

// The long name of a key id, 0 to 117 (not range checked).
const zCString& zGetKeyName(zInt32 iKey);
// The compact name of a key id for labels in the HUD, 0 to 117 (not range checked): empty for id 0,
// otherwise the long name or an abbreviation of it.
const zCString& zGetKeyShortName(zInt32 iKey);

// Names of the pad mask bits 0 to 23 (not range checked), in the bit order of the pad keys:
// the names scripts and per-button object entries use ("ButtonQuadDown" ...),
const zCString& zGetPadButtonScriptName(zInt32 iBit);
// the names of a pad with no known layout ("Button 0" ...),
const zCString& zGetPadButtonGenericName(zInt32 iBit);
// and the names printed on an Xbox 360 pad ("A" ...).
const zCString& zGetPadButtonX360Name(zInt32 iBit);

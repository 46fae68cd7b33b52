#pragma once
// The names of the content library's sound and music ids by index: they name the library's sound
// and music components, through which the game plays them by name.

#include "common/core/zTypes.h"

inline constexpr zUInt kVhSoundIdCount = 72;
inline constexpr zUInt kVhMusicIdCount = 13;

// The door sounds: a board is heard when it has opened and when it starts to close.
inline constexpr zInt32 kVhDoorOutSound = 16;
inline constexpr zInt32 kVhDoorGoSound = 15;

// Null for an index past the table.
zSz zVhGetSoundIdName(zInt index);
zSz zVhGetMusicIdName(zInt index);

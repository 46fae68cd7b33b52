#pragma once
// The names of the content library's sound and music ids by index: they name the library's sound
// and music components, through which the game plays them by name.

#include "common/core/zTypes.h"

inline constexpr zUInt kVhSoundIdCount = 72;
inline constexpr zUInt kVhMusicIdCount = 13;

// Null for an index past the table.
zSz zVhGetSoundIdName(zInt index);
zSz zVhGetMusicIdName(zInt index);

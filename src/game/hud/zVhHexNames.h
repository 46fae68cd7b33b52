#pragma once
// The names of the hex kinds by content-library index, as the editor's views print them.

#include "common/core/zTypes.h"

inline constexpr zUInt kVhHexNameCount = 42;

// Null for an index past the table.
zSz zVhGetHexName(zInt index);

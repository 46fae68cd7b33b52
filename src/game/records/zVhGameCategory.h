#pragma once
// The game's own editor category, under which every editor class of the game is filed.

#include "common/reflection/zClassCategory.h"

// "Void Haul" with the game's icon; built on first use, before any class of the game declares it.
const zSClassCategory& zGetVhGameCategory();

#pragma once
// The editor unit: the start-up records of the model importer. Assimp has no allocator hooks and
// needs no module loaded or build information given, so their bodies do nothing; they exist so
// that the start-up table runs every record it names.

#include "engine/app/zStaticUnits.h"

void zConstructEditorUnit();
inline constexpr zSStaticUnit zEditorUnit{"editor", zConstructEditorUnit};

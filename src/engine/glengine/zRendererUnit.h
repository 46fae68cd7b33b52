#pragma once
// The renderer's static unit: installs the bodies of the start-up records that belong to the
// renderer (the image library's start).

#include "engine/app/zStaticUnits.h"

void zConstructRendererUnit();
inline constexpr zSStaticUnit zRendererUnit{"renderer", zConstructRendererUnit};

#pragma once
// The game's full-screen display: the adapter and mode it asks the engine for at start-up, from the
// stored resolution and adapter name of the local settings. A function of the adapter list and the
// mode lister, so that the choice does not depend on the machine it runs on.

#include "common/core/zArray.h"
#include "common/math/zVec.h"
#include "engine/app/zEngine.h"
#include "engine/glengine/zDisplay.h"
#include "engine/glengine/zGlWindow.h"

// Picks the adapter named adapterName, else the last one marked primary, else the first; fills the
// request with it, full screen, and the mode:
// - nothing stored (0 x 0) and an adapter wider than 4:3 (its current width / height above 1.33 in
//   single precision): the adapter's current mode;
// - nothing stored otherwise: the tallest listed mode wider than 1.33, 0 x 0 when none is;
// - a stored size: it when the adapter lists it, else the adapter's current mode.
// Leaves the request as it is when there is no adapter.
void zVhChooseDisplay(const zCUInt2& stored, const zCStringView& adapterName, const zCTArray<zSDisplayDevice>& adapters,
                      const zwin::ModeLister& listModes, zSMainWindowRequest& request);

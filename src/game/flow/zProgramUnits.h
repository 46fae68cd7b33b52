#pragma once
// The program's static units, in the order their registrations must come: the engine's lowest
// library first, the game's last. The program constructs them before its entry runs; tests of the
// whole program's start-up construct the same list.

#include "editor/zEditorUnit.h"
#include "engine/app/zInitTermTable.h"
#include "engine/app/zStaticUnits.h"
#include "engine/app/zStoreLayer.h"
#include "engine/glengine/zRendererUnit.h"
#include "engine/golibrary/zGoLibraryUnit.h"
#include "engine/ui/zUIUnit.h"

inline constexpr zSStaticUnit kProgramStaticUnits[] = {
    zEngineInitTermsUnit, zStoreLayerUnit, zRendererUnit, zUIUnit, zGoLibraryUnit, zEditorUnit,
};

#pragma once
// The point a script value names: a visible game object's run-time position or a vector; a null
// value, a hidden object or another class gives none.

#include "engine/game/zGameObject.h"

// Older name used by the FX object's "Sc_PlayAt".
inline bool zGetScriptPosition(const zCTypedPtr& value, zCVec3& position) { return zResolveTargetPosition(value, position); }

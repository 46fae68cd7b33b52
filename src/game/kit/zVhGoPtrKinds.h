#pragma once
// The pointer kinds the game's settings records attach by their own names. Their target classes are
// only declared here: a pointer needs its target's class only where it is read.

#include "engine/game/zGoPtr.h"

class zCFxGo;
class zCVhParticleGo;

using zCFxGoPtr = zCTGoPtr<zCFxGo>;
using zCVhParticleGoPtr = zCTGoPtr<zCVhParticleGo>;

#pragma once
// The pointer kinds the game's settings records attach by their own names. Their target classes are
// only declared here: a pointer needs its target's class only where it is read.

#include "common/core/zTypes.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGoPtr.h"

class zCFxGo;
class zCVhParticleGo;

using zCFxGoPtr = zCTGoPtr<zCFxGo>;
using zCVhParticleGoPtr = zCTGoPtr<zCVhParticleGo>;

// The saver of a settings record's effect pointer: the pointer's own record (its version and target
// name), one level deeper and with no name of its own, whatever kind it points at.
template <class T>
bool zVhSaveGoPtr(zISerializer& serializer, zCTGoPtr<T>& pointer, zSz) {
  return zSerializeRecordMember(serializer, static_cast<zIGoPtr&>(pointer));
}

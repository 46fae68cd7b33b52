#pragma once
// The smallest game object the registry can make: the base class itself is registered abstract,
// so tests that have objects made by class id (loads of graphs, clones) use this one.

#include "engine/game/zGameObject.h"

class zCTestGameObject : public zCGameObject {
  Z_REFLECT_OBJECT(zCTestGameObject, zCGameObject, 0x7e57601, concrete)
};

#pragma once
// The asteroids of a run. For now only the class, which the guns' aiming tests a target against
// (ion shots are wasted on rock); the rolling body joins it with the entities.

#include "game/run/zVhRunEntity.h"

class zCVhAsteroidEntity : public zCVhRunEntity {
  Z_REFLECT_OBJECT(zCVhAsteroidEntity, zCVhRunEntity, 0x4ba87a7, concrete)

 public:
  // Registers the class version only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

 protected:
  // Made by its settings, never through the meta class.
  zCVhAsteroidEntity() = default;
};

#pragma once
// The base of everything that lives on the run's track: asteroids, starfighters, the player ship.
// For now it carries the speed that the run camera shakes with and the out-of-order time the guns'
// aiming reads; the states, bodies and visuals join it with the entities.

#include "common/core/zTypes.h"
#include "game/kit/zVhOutOfOrderTimer.h"
#include "common/reflection/zReflect.h"

class zCVhRunEntity {
  Z_REFLECT_OBJECT(zCVhRunEntity, zCNullClass, 0x5146457, concrete)

 public:
  // Registers the class version only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunEntity(const zCVhRunEntity&) = delete;
  zCVhRunEntity& operator=(const zCVhRunEntity&) = delete;
  virtual ~zCVhRunEntity() = default;

  // Metres per second along the track.
  zFloat m_fSpeed = 0.0f;
  zSVhOutOfOrderTimer m_oOutOfOrder;

 protected:
  // Entities are made by their kinds from their settings, never through the meta class.
  zCVhRunEntity() = default;
};

#pragma once
// What the projectile component's tests share: the registry of the component, its emitter, its
// projectiles and what they derive from, and a game that answers the physics engine it is given.

#include "engine/app/zGame.h"
#include "engine/components/zGoCptProjectile.h"
#include "zGeometryTestData.h"

inline bool BuildProjectileRegistry() {
  return BuildComponentRegistry({Z_META_ANNOUNCE(zIPhysicalObject), Z_META_ANNOUNCE(zCDynamicSphere),
                                 Z_META_ANNOUNCE(zCPooledSphere), Z_META_ANNOUNCE(zCGraphicDynamicSphere),
                                 Z_META_ANNOUNCE(zCPhysicEngine), Z_META_ANNOUNCE(zCPhysicEmitter),
                                 Z_META_ANNOUNCE(zCObjectEmitter), Z_META_ANNOUNCE(zCEmitedProjectile),
                                 Z_META_ANNOUNCE(zCProjectileEmitter), Z_META_ANNOUNCE(zCGoCptProjectile)});
}

class zCProjectileTestGame : public zIGame {
 public:
  zCPhysicEngine* GetPhysicEngine() override { return m_pEngine; }
  zCPhysicEngine* m_pEngine = nullptr;
};

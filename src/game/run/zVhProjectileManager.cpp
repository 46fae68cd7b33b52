/*
 * Empties the projectile array on request and again on destruction, both through Clear, so the two
 * paths can't drift apart.
 */
#include "game/run/zVhProjectileManager.h"

zCVhProjectileManager::~zCVhProjectileManager() { Clear(); }

zCVhProjectile* zCVhProjectileManager::Fire(zInt32, const zIVhProjectileLibrary*, const zCVec3&, const zCVec3&,
                                             zInt32, zIVhProjectileTarget*) {
  return nullptr;
}

void zCVhProjectileManager::Update(const zSTimePair&) {}

void zCVhProjectileManager::Clear() { m_apProjectiles.Clear(); }

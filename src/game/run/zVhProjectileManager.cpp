#include "game/run/zVhProjectileManager.h"

#include "common/core/zFrameUpdater.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileSettings.h"

namespace {

// The managers alive: the collision queries know projectiles while there is one.
zUInt32 s_uLiveManagers = 0;

}  // namespace

zCVhProjectileManager::zCVhProjectileManager() {
  if (s_uLiveManagers++ == 0) zVhRegisterCollisionOwner(zCVhProjectile::GetStaticMetaClass(), &zVhProjectileCollisionDamage, &zVhProjectileCollisionFaction);
}

zCVhProjectileManager::~zCVhProjectileManager() {
  Clear();
  if (--s_uLiveManagers == 0) zVhUnregisterCollisionOwner(zCVhProjectile::GetStaticMetaClass());
}

zCVhProjectile* zCVhProjectileManager::Fire(zInt32 iIndex, const zIVhProjectileLibrary* pLibrary,
                                             const zCVec3& position, const zCVec3& direction, zInt32 iFaction,
                                             zIVhProjectileTarget* pTarget) {
  zCVhProjectileSettings* settings = pLibrary ? pLibrary->GetProjectileSettings(iIndex) : nullptr;
  zCVhProjectile* projectile = settings ? settings->CreateProjectile(this) : nullptr;
  if (!projectile) return nullptr;
  projectile->Launch(position, direction, iFaction, pTarget);
  projectile->m_fDamageFactor = 1.0f;
  m_apProjectiles.Append(projectile);
  return projectile;
}

void zCVhProjectileManager::Update(const zSTimePair& time) {
  for (zUInt i = m_apProjectiles.GetCount(); i-- > 0;) {
    zCVhProjectile* projectile = m_apProjectiles[i];
    if (!projectile->m_bDone) projectile->Update(time);
    if (!projectile->m_bDone) continue;
    projectile->Release();
    delete projectile;
    m_apProjectiles.RemoveAt(i);
  }
}

void zCVhProjectileManager::Clear() {
  for (zCVhProjectile* projectile : m_apProjectiles) {
    projectile->Release();
    delete projectile;
  }
  m_apProjectiles.Clear();
}

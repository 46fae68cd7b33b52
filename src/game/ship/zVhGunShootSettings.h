#pragma once
// The shooting profile of one gun: how it aims (its controller's settings), how fast and how wide
// it fires, which projectile it launches for the player's and for enemy ships, and the effects and
// sound of a shot. The standard gun embeds three, the sentry's ion canon one.

#include "common/reflection/zSerializable.h"
#include "engine/components/zGoCptSound.h"
#include "game/kit/zVhGoPtrKinds.h"
#include "game/run/zVhWeaponController.h"

class zCVhGunShootSettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhGunShootSettings, zISerializable, 0x2b676b8, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name "Gun Shoot", version 1.1, the three groups and the clamps of the frequency
  // and the spread.
  static void StaticConstructor(zCMetaClass* meta);

  // Out of line: the pointers' target classes are known only there.
  zCVhGunShootSettings();
  ~zCVhGunShootSettings() override;
  // The pointers are linked by address into their owners' lists.
  zCVhGunShootSettings(const zCVhGunShootSettings&) = delete;
  zCVhGunShootSettings& operator=(const zCVhGunShootSettings&) = delete;

  // Every field in declaration order; files before 1.1 hold no continuous effect.
  bool Serialize(zISerializer& serializer) override;

  zCVhWeaponControllerSettings m_oWeaponCtrlSettings;
  // Shots a second of one barrel.
  zFloat m_fShootFreq = 1.0f;
  // The full width, in radians, of a shot's random turn.
  zFloat m_fRandShootSpread = 0.0f;
  // Indices into the content library's projectiles; -1 fires none.
  zInt32 m_iPlayerProjectileIndex = -1;
  zInt32 m_iEnemyProjectileIndex = -1;
  bool m_bCanonRoll = false;
  // Named only; the owning hex settings bind them.
  zCFxGoPtr m_pShotFx;
  zCVhParticleGoPtr m_pContinuousShotFx;
  zCGoCptSound m_oShotSound;
};

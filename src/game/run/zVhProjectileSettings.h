#pragma once
// What every projectile kind shares in the content library: the damage it deals, the effect played
// where it strikes, whether it blows up around the hit and whether it puts hexes out of order.

#include "common/core/zTypes.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zUniqueNameAccess.h"
#include "game/kit/zVhGoPtrKinds.h"
#include "game/run/zVhTrailSettings.h"

class zCGameObject;

class zCVhProjectileSettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhProjectileSettings, zISerializable, 0x2bde060, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.4 and the fields.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhProjectileSettings();
  ~zCVhProjectileSettings() override;
  zCVhProjectileSettings(const zCVhProjectileSettings&) = delete;
  zCVhProjectileSettings& operator=(const zCVhProjectileSettings&) = delete;

  bool Serialize(zISerializer& serializer) override;

  // Resolves the effect by its name, below the owner's name space when an owner is given.
  void BindPointers(zCGameObject* pOwner);

  // The pointer finds its effect through this access, which forwards to the owner's.
  zCForwardingNameAccess m_oNameAccess;
  zCFxGoPtr m_pImpactFx;
  zFloat m_fDamagePoint = 1.0f;
  bool m_bExplosive = false;
  zFloat m_fExplosionRadius = 5.0f;
  zFloat m_fExplosionDamage = 10.0f;
  bool m_bIonDamage = false;
  zFloat m_fOutOfOrderDuration = 2.0f;
};

// A straight shot, optionally a death ray that passes through what it strikes until its damage is
// spent.
class zCVhProjectileLaserSettings : public zCVhProjectileSettings {
  Z_REFLECT_OBJECT(zCVhProjectileLaserSettings, zCVhProjectileSettings, 0x2e381f8, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.2 and the fields.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  zFloat m_fSpeed = 100.0f;
  zFloat m_fRange = 30.0f;
  bool m_bDeathRay = false;
  zCVhTrailSettings m_oTrailSettings;
};

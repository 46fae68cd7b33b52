#pragma once
// What every projectile kind shares in the content library: the damage it deals, the effect played
// where it strikes, whether it blows up around the hit and whether it puts hexes out of order.

#include "common/core/zTypes.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zUniqueNameAccess.h"
#include "engine/render/zMaterial.h"
#include "engine/scene3d/zGeometry.h"
#include "game/kit/zVhGoPtrKinds.h"
#include "game/run/zVhTrailSettings.h"

class zCGameObject;
class zCGameScene;
class zCVhProjectile;
class zCVhProjectileManager;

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

  // A new projectile of the settings' kind for the manager, not launched yet; the caller owns it.
  // The base makes a plain projectile, which flies nowhere and dies at its first update.
  virtual zCVhProjectile* CreateProjectile(zCVhProjectileManager* pManager);
  // Resolves the effects by their names, below the owner's name space when an owner is given.
  virtual void BindPointers(zCGameObject* pOwner);
  // The scene resources of the kind: meshes, materials and the trail graphic in the scene's root.
  virtual void PrepareResources(zCGameScene* pScene) {}
  virtual void ReleaseResources() {}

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
  zCVhProjectile* CreateProjectile(zCVhProjectileManager* pManager) override;
  void PrepareResources(zCGameScene* pScene) override;
  void ReleaseResources() override;

  zFloat m_fSpeed = 100.0f;
  zFloat m_fRange = 30.0f;
  bool m_bDeathRay = false;
  zCVhTrailSettings m_oTrailSettings;
};

// The editor's setter of a torpedo's or missile's mesh or material: the held resource goes, the
// reference takes the given names, class and null flag, and resolves at once unless it is null.
template <class T>
void zVhSetProjectileResource(zCTResourceRef<T>& ref, const zCTResourceRef<T>& value) {
  ref = value;
  if (!ref.IsNull()) ref.Bind();
}

// A straight shot with a mesh that stops at its range without striking.
class zCVhProjectileTorpedoSettings : public zCVhProjectileSettings {
  Z_REFLECT_OBJECT(zCVhProjectileTorpedoSettings, zCVhProjectileSettings, 0x2e6d506, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.3 and the fields.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhProjectileTorpedoSettings();

  bool Serialize(zISerializer& serializer) override;
  zCVhProjectile* CreateProjectile(zCVhProjectileManager* pManager) override;
  void BindPointers(zCGameObject* pOwner) override;
  void PrepareResources(zCGameScene* pScene) override;
  void ReleaseResources() override;

  const zCTResourceRef<zCGeometry>& UI_GetGeometryRef() const { return m_rGeometry; }
  void UI_SetGeometryRef(const zCTResourceRef<zCGeometry>& ref) { zVhSetProjectileResource(m_rGeometry, ref); }
  const zCTResourceRef<zCMaterial>& UI_GetMaterialRef() const { return m_rMaterial; }
  void UI_SetMaterialRef(const zCTResourceRef<zCMaterial>& ref) { zVhSetProjectileResource(m_rMaterial, ref); }

  zFloat m_fSpeed = 100.0f;
  zFloat m_fRange = 30.0f;
  zCTResourceRef<zCGeometry> m_rGeometry;
  zCTResourceRef<zCMaterial> m_rMaterial;
  zCVhParticleGoPtr m_pParticleTrailFx;
  zCVhTrailSettings m_oTrailSettings;
};

// The homing kind: ejected, then steered towards its target's lead point, optionally climbing first
// to fall from the sky.
class zCVhProjectileMissileSettings : public zCVhProjectileSettings {
  Z_REFLECT_OBJECT(zCVhProjectileMissileSettings, zCVhProjectileSettings, 0x2a837d8, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.5 and the fields.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhProjectileMissileSettings();

  bool Serialize(zISerializer& serializer) override;
  zCVhProjectile* CreateProjectile(zCVhProjectileManager* pManager) override;
  void BindPointers(zCGameObject* pOwner) override;
  void PrepareResources(zCGameScene* pScene) override;
  void ReleaseResources() override;

  const zCTResourceRef<zCGeometry>& UI_GetGeometryRef() const { return m_rGeometry; }
  void UI_SetGeometryRef(const zCTResourceRef<zCGeometry>& ref) { zVhSetProjectileResource(m_rGeometry, ref); }
  const zCTResourceRef<zCMaterial>& UI_GetMaterialRef() const { return m_rMaterial; }
  void UI_SetMaterialRef(const zCTResourceRef<zCMaterial>& ref) { zVhSetProjectileResource(m_rMaterial, ref); }

  zFloat m_fEjectSpeed = 3.0f;
  zFloat m_fEjectDuration = 2.0f;
  zFloat m_fCruiseSpeed = 10.0f;
  zFloat m_fPropulsionRatio = 1.0f;
  zFloat m_fTargetingRatio = 0.1f;
  bool m_bFromTheSky = false;
  zFloat m_fFromTheSkyAltitude = 100.0f;
  zCTResourceRef<zCGeometry> m_rGeometry;
  zCTResourceRef<zCMaterial> m_rMaterial;
  zCVhParticleGoPtr m_pParticleTrailFx;
  zCVhTrailSettings m_oTrailSettings;
};

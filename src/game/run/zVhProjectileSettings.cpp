/*
 * Describes the projectile kinds as saved settings and turns each into a live projectile through
 * CreateProjectile, a factory that every kind overrides with its own class. Each kind pairs a
 * member list with a StaticConstructor that declares the same list to the reflection system.
 * Effects and scene resources come in separately: BindPointers finds the effects by name, while
 * PrepareResources and ReleaseResources bring in and drop the trail graphic, and the mesh and
 * material where the kind has them. Torpedoes and missiles share that last work through two
 * templates.
 */
#include "game/run/zVhProjectileSettings.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhRunCollision.h"

// The highest zSince gate equals the minor version set in StaticConstructor, here 4. A new field
// needs the next gate and the same raise there, or older files would be read as if they held it.
Z_MEMBER_LIST(zCVhProjectileSettings,
  Z_FIELD(m_fDamagePoint, 0, "Damage Points"),
  // The first files gave every projectile a collision circle of its own; nothing reads it since.
  zOnlyBefore(1, Z_DROPPED(zCVhCollisionSettings, "oSettings")),
  zSince(2, Z_FIELD_WITH(m_pImpactFx, 0, "Fx Impact", zVhSaveGoPtr<zCFxGoPtr>)),
  zSince(3, Z_FIELD(m_bExplosive, 0, "Explosive")),
  zSince(3, Z_FIELD(m_fExplosionRadius, 0, "Explosion Radius")),
  zSince(3, Z_FIELD(m_fExplosionDamage, 0, "Explosion Damage")),
  zSince(4, Z_FIELD(m_bIonDamage, 0, "Ion damage")),
  zSince(4, Z_FIELD(m_fOutOfOrderDuration, 0, "OutOfOrder Duration")))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhProjectileSettings, "projectile settings are damaged or cut short")

void zCVhProjectileSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Projectile Settings"_zl);
  meta->SetVersion(1, 4);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhProjectileSettings::zCVhProjectileSettings() {
  // The pointer keeps the address of this object's own m_oNameAccess. The header declares that
  // member before the pointer, so it is built first and destroyed last; keep that order.
  zCFxGoPtr::MakeAttached(&m_pImpactFx, static_cast<zIUniqueNameAccess*>(&m_oNameAccess));
}

zCVhProjectileSettings::~zCVhProjectileSettings() = default;

zCVhProjectile* zCVhProjectileSettings::CreateProjectile(zCVhProjectileManager* pManager) {
  return new zCVhProjectile(this, pManager);
}

void zCVhProjectileSettings::BindPointers(zCGameObject* pOwner) {
  // The parent must be set before Acquire, since the name lookup goes through m_oNameAccess. A
  // null owner leaves the earlier parent in place.
  if (pOwner) m_oNameAccess.m_pParentAccess = pOwner;
  m_pImpactFx.Acquire();
}

// The gated row sits in the middle of the list: a version 1 file goes from Range straight to
// Trail, a version 2 file has Death Ray between them.
Z_MEMBER_LIST(zCVhProjectileLaserSettings,
  Z_FIELD(m_fSpeed, 0, "Speed"),
  Z_FIELD(m_fRange, 0, "Range"),
  zSince(2, Z_FIELD(m_bDeathRay, 0, "Death Ray")),
  Z_FIELD(m_oTrailSettings, 0, "Trail"))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhProjectileLaserSettings, "laser settings are damaged or cut short")

void zCVhProjectileLaserSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Projectile Laser Settings"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhProjectile* zCVhProjectileLaserSettings::CreateProjectile(zCVhProjectileManager* pManager) {
  return new zCVhProjectileLaser(this, pManager);
}

void zCVhProjectileLaserSettings::PrepareResources(zCGameScene* pScene) {
  // A laser has no mesh or material to bind, so the trail graphic is its only scene resource.
  // Without a scene the graphic is created with a null parent.
  m_oTrailSettings.CreateGraphic(pScene ? &pScene->m_oSceneGraph.m_oRoot : nullptr);
}

void zCVhProjectileLaserSettings::ReleaseResources() { m_oTrailSettings.ReleaseGraphic(); }

namespace {

// The meshes and materials are resolved when the settings are prepared for a scene, not when they
// load: the editor keeps many settings it never shows.
template <class T>
void BindUnlessBound(zCTResourceRef<T>& ref) {
  // A null reference names nothing to load, and one already bound is left alone, as happens when
  // the editor's setter has bound it before the settings are prepared.
  if (!ref.IsNull() && !ref.IsBound()) ref.Bind();
}

// A template because torpedo and missile settings each declare their own mesh, material and trail
// members; their common base has none of them. The member names must therefore stay the same in
// both classes.
template <class S>
void PrepareBody(S& settings, zCGameScene* pScene) {
  BindUnlessBound(settings.m_rGeometry);
  BindUnlessBound(settings.m_rMaterial);
  settings.m_oTrailSettings.CreateGraphic(pScene ? &pScene->m_oSceneGraph.m_oRoot : nullptr);
}

// Undoes PrepareBody, letting the trail graphic go before the mesh and material.
template <class S>
void ReleaseBody(S& settings) {
  settings.m_oTrailSettings.ReleaseGraphic();
  settings.m_rGeometry.Release();
  settings.m_rMaterial.Release();
}

}  // namespace

// Mesh and material take two rows each: the saved reference, and a property that goes through the
// UI_ functions so that a newly chosen resource is bound at once.
Z_MEMBER_LIST(zCVhProjectileTorpedoSettings,
  Z_FIELD(m_fSpeed, 0, "Speed"),
  Z_FIELD(m_fRange, 0, "Range"),
  Z_SAVED(m_rGeometry),
  Z_PROPERTY(UI_GetGeometryRef, UI_SetGeometryRef, 0, "Geometry"),
  zSince(2, Z_SAVED(m_rMaterial)),
  Z_PROPERTY(UI_GetMaterialRef, UI_SetMaterialRef, 0, "Material"),
  zSince(2, Z_FIELD_WITH(m_pParticleTrailFx, 0, "Fx Particle trail", zVhSaveGoPtr<zCVhParticleGoPtr>)),
  zSince(3, Z_FIELD(m_oTrailSettings, 0, "Trail")))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhProjectileTorpedoSettings, "torpedo settings are damaged or cut short")

void zCVhProjectileTorpedoSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Torpedo Settings"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhProjectileTorpedoSettings::zCVhProjectileTorpedoSettings() {
  // This second effect pointer shares the base's m_oNameAccess, which the base constructor has
  // already built, so one parent serves both effects.
  zCVhParticleGoPtr::MakeAttached(&m_pParticleTrailFx, static_cast<zIUniqueNameAccess*>(&m_oNameAccess));
}

zCVhProjectile* zCVhProjectileTorpedoSettings::CreateProjectile(zCVhProjectileManager* pManager) {
  return new zCVhProjectileTorpedo(this, pManager);
}

void zCVhProjectileTorpedoSettings::BindPointers(zCGameObject* pOwner) {
  // The base goes first because it sets the parent that the particle trail's name is looked up
  // through.
  zCVhProjectileSettings::BindPointers(pOwner);
  m_pParticleTrailFx.Acquire();
}

void zCVhProjectileTorpedoSettings::PrepareResources(zCGameScene* pScene) { PrepareBody(*this, pScene); }

void zCVhProjectileTorpedoSettings::ReleaseResources() { ReleaseBody(*this); }

// Row order is file order, and the gates in the middle matter. After the five ungated numbers, a
// version 3 file holds the dropped collision circle, a version 4 file goes straight to the mesh,
// and a version 5 file holds the two sky values first.
Z_MEMBER_LIST(zCVhProjectileMissileSettings,
  Z_FIELD(m_fEjectSpeed, 0, "Eject Speed"),
  Z_FIELD(m_fEjectDuration, 0, "Eject Duration"),
  Z_FIELD(m_fCruiseSpeed, 0, "Cruise Speed"),
  Z_FIELD(m_fPropulsionRatio, 0, "Propulsion Ratio"),
  Z_FIELD(m_fTargetingRatio, 0, "Targeting Ratio"),
  zSince(5, Z_FIELD(m_bFromTheSky, 0, "From the sky")),
  zSince(5, Z_FIELD(m_fFromTheSkyAltitude, 0, "From the sky Altitude")),
  // Missiles of 1.3 and older kept a collision circle of their own; the run sizes them no more.
  zOnlyBefore(4, Z_DROPPED(zCVhCollisionSettings, "")),
  Z_SAVED(m_rGeometry),
  Z_PROPERTY(UI_GetGeometryRef, UI_SetGeometryRef, 0, "Geometry"),
  Z_SAVED(m_rMaterial),
  Z_PROPERTY(UI_GetMaterialRef, UI_SetMaterialRef, 0, "Material"),
  Z_FIELD_WITH(m_pParticleTrailFx, 0, "Fx Particle trail", zVhSaveGoPtr<zCVhParticleGoPtr>),
  Z_FIELD(m_oTrailSettings, 0, "Trail"))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhProjectileMissileSettings, "missile settings are damaged or cut short")

void zCVhProjectileMissileSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Projectile Solid Settings"_zl);
  meta->SetVersion(1, 5);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhProjectileMissileSettings::zCVhProjectileMissileSettings() {
  zCVhParticleGoPtr::MakeAttached(&m_pParticleTrailFx, static_cast<zIUniqueNameAccess*>(&m_oNameAccess));
}

zCVhProjectile* zCVhProjectileMissileSettings::CreateProjectile(zCVhProjectileManager* pManager) {
  return new zCVhProjectileMissile(this, pManager);
}

void zCVhProjectileMissileSettings::BindPointers(zCGameObject* pOwner) {
  // As for the torpedo, the name space must be in place before the trail effect is acquired.
  zCVhProjectileSettings::BindPointers(pOwner);
  m_pParticleTrailFx.Acquire();
}

// Covers mesh, material and trail graphic only; the particle trail effect is acquired in
// BindPointers.
void zCVhProjectileMissileSettings::PrepareResources(zCGameScene* pScene) { PrepareBody(*this, pScene); }

void zCVhProjectileMissileSettings::ReleaseResources() { ReleaseBody(*this); }

#include "game/run/zVhProjectileSettings.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameObject.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhRunCollision.h"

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
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhProjectileSettings, "projectile settings are damaged or cut short")

void zCVhProjectileSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Projectile Settings"_zl);
  meta->SetVersion(1, 4);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhProjectileSettings::zCVhProjectileSettings() {
  zCFxGoPtr::MakeAttached(&m_pImpactFx, static_cast<zIUniqueNameAccess*>(&m_oNameAccess));
}

zCVhProjectileSettings::~zCVhProjectileSettings() = default;

void zCVhProjectileSettings::BindPointers(zCGameObject* pOwner) {
  if (pOwner) m_oNameAccess.m_pParentAccess = pOwner;
  m_pImpactFx.Acquire();
}

Z_MEMBER_LIST(zCVhProjectileLaserSettings,
  Z_FIELD(m_fSpeed, 0, "Speed"),
  Z_FIELD(m_fRange, 0, "Range"),
  zSince(2, Z_FIELD(m_bDeathRay, 0, "Death Ray")),
  Z_FIELD(m_oTrailSettings, 0, "Trail"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhProjectileLaserSettings, "laser settings are damaged or cut short")

void zCVhProjectileLaserSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Projectile Laser Settings"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

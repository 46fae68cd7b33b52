/*
 * Describes a gun's shooting values once, as a list of rows, from which both saving and the
 * property panel are served. The serialize macro builds Serialize on the list, and
 * StaticConstructor hands the same list to the meta class before it limits the frequency and the
 * spread.
 */
#include "game/ship/zVhGunShootSettings.h"

#include "common/core/zPhysicalUnit.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhParticleGo.h"

#include <numbers>

namespace {

constexpr zSz kWeaponCtrl = "Weapon Ctrl";
constexpr zSz kShootData = "Shoot data";
constexpr zSz kFxAndSound = "Fx & Sound";

// The null default leaves a row without a unit, as for the projectile indices.
zSMemberRow In(zSz group, zSMemberRow row, const zSPhysicalUnit* unit = nullptr) {
  return zShownAs(group, nullptr, unit, row);
}

}  // namespace

// A field added later needs a zSince row and a raised minor version in SetVersion; a plain row
// would also be expected in older files, which do not hold it.
Z_MEMBER_LIST(zCVhGunShootSettings,
  In(kWeaponCtrl, Z_FIELD(m_oWeaponCtrlSettings, 0, "Weapon Ctrl")),
  In(kShootData, Z_FIELD(m_fShootFreq, 0, "Shoot Freq"), &zUnitHertz),
  In(kShootData, Z_FIELD(m_fRandShootSpread, 0, "Rand Spread"), &zUnitRadian),
  In(kShootData, Z_FIELD(m_iPlayerProjectileIndex, 0, "Player Projectile")),
  In(kShootData, Z_FIELD(m_iEnemyProjectileIndex, 0, "Enemy Projectile")),
  In(kFxAndSound, Z_FIELD(m_bCanonRoll, 0, "Canon roll")),
  In(kFxAndSound, Z_FIELD_WITH(m_pShotFx, 0, "Shot Fx", zVhSaveGoPtr<zCFxGoPtr>)),
  zSince(1, In(kFxAndSound, Z_FIELD_WITH(m_pContinuousShotFx, 0, "Continuous Shot Fx", zVhSaveGoPtr<zCVhParticleGoPtr>))),
  In(kFxAndSound, Z_FIELD(m_oShotSound, 0, "Shot Sound")))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhGunShootSettings, "a gun's shoot settings are damaged or cut short")

zCVhGunShootSettings::zCVhGunShootSettings() = default;
zCVhGunShootSettings::~zCVhGunShootSettings() = default;

void zCVhGunShootSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Gun Shoot"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
  // No gun fires less than once in a hundred seconds: a rate of 0 would stop it for good.
  zVhClampField(meta, &zCVhGunShootSettings::m_fShootFreq, 0.01f, 100.0f);
  // The spread is the full width of the turn, so the upper limit of pi is half a circle in all.
  zVhClampField(meta, &zCVhGunShootSettings::m_fRandShootSpread, 0.0f, std::numbers::pi_v<zFloat>);
}

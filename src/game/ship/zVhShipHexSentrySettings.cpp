/*
 * Holds a sentry's design data and turns it into what the game uses: the saved and edited member
 * rows, the runtime hex, the ability texts and the tool-tip rows. The constructor ties each effect
 * pointer to the settings' name access, Register then adds the sound, materials and abilities to
 * the owner, and PostRegister activates the pointers, so the calls must come in that order.
 * Unregister takes back what Register added. The two weapon flags for the ion canon and the
 * anti-missile laser decide both which tool-tip rows appear and how many numbers the Defense Boost
 * text receives.
 */
#include "game/ship/zVhShipHexSentrySettings.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zPhysicalUnit.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameObject.h"
#include "game/records/zVhGameCategory.h"
#include "game/run/zVhGameScene.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPlacement.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/ship/zVhShipHexSentry.h"

#include <algorithm>
#include <cmath>

namespace {

// These names are the editor's groups. The number beside a group in each row below is the row's
// position in the editor, from 0 to 38 without repeats, and is independent of the row's place in
// the list.
constexpr zSz kSnAntiMissile = "Sentry - Anti-Missile";
constexpr zSz kSnIonCanon = "Sentry - Ion Canon";
// The group has always been named with its trailing blank.
constexpr zSz kSnDrone = "Sentry - Drone ";
constexpr zSz kSnFxAndSound = "Fx & Sound";
constexpr zSz kSnOverload = "Ability Sentry Overload";
constexpr zSz kSnDeviation = "Ability Sentry Deviation";
constexpr zSz kSnGravityBeam = "Ability Gravity Beam";
constexpr zSz kSnDefenseBoost = "Ability Defense BoostPassive";
constexpr zSz kSnIffJammer = "Ability Iff Jammer";
constexpr zSz kSnEmp = "Ability EMP";

// The run keeps 16 drone slots and spaces the places by count - 1: a stored count outside 2..16
// would overrun the slots or divide by zero, so it loads clamped.
bool SerializeDroneCount(zISerializer& serializer, zUInt& count, zSz name) {
  if (!zSerializeMemberValue(serializer, count, name)) return false;
  // Only a load is clamped, so a stored 0 becomes 2 and a stored 40 becomes 16; a save writes the
  // member as it stands.
  if (!serializer.IsSaving()) {
    count = std::clamp(count, zCVhShipHexSentrySettings::kMinDrones, zCVhShipHexSentrySettings::kMaxDrones);
  }
  return true;
}

// Shown figures round up, so a rate of 0.5 reads as 1 rather than 0, and 2.1 reads as 3; whole
// values stay as they are.
zInt32 SentryCeil(zFloat value) { return zInt32(std::ceil(value)); }

}  // namespace

// Shortens the rows of the effect pointers. KIND has to be the member's own pointer class, since
// it selects the save function, and the macro is undefined again right after the list.
#define Z_SN_PTR(MEMBER, LABEL, KIND) Z_FIELD_WITH(MEMBER, 0, LABEL, zVhSaveGoPtr<KIND>)

// The rows stand in the order the files hold them; the editor lists the members by group.
Z_MEMBER_LIST(zCVhShipHexSentrySettings,
  zSince(3, zVhShownIn(kSnAntiMissile, 0, Z_FIELD(m_bMissileSentry, 0, "Anti-Missile Sentry"))),
  zVhShownIn(kSnAntiMissile, 1, Z_FIELD(m_fFireRate, 0, "Fire Rate")),
  zVhShownIn(kSnAntiMissile, 2, Z_FIELD(m_fSentryAngle, 0, "Angle"), &zUnitRadian),
  zVhShownIn(kSnAntiMissile, 3, Z_FIELD(m_fSentryRangeMin, 0, "Range Min"), &zUnitMeter),
  zVhShownIn(kSnAntiMissile, 4, Z_FIELD(m_fSentryRangeMax, 0, "Range Max"), &zUnitMeter),
  zSince(1, zVhShownIn(kSnFxAndSound, 17, Z_FIELD(m_rLaserMaterialRef, 0, "Anti missile Laser mat"))),
  zSince(1, zVhShownIn(kSnFxAndSound, 18, Z_SN_PTR(m_pShotFx, "Shot Fx", zCFxGoPtr))),
  zSince(1, zVhShownIn(kSnFxAndSound, 19, Z_SN_PTR(m_pOnTargetFx, "On Target Fx", zCFxGoPtr))),
  zSince(6, zVhShownIn(kSnIonCanon, 5, Z_FIELD(m_bIonCanon, 0, "Ion Canon"))),
  zSince(6, zVhShownIn(kSnIonCanon, 7, Z_FIELD(m_oIonShootSettings, 0, "ShootSettings"))),
  zSince(7, zVhShownIn(kSnIonCanon, 6, Z_FIELD(m_fIonRotSpeed, 0, "Ion Canon Rot Speed"), &zUnitRadianPerSecond)),
  zSince(3, zVhShownIn(kSnDrone, 8, Z_FIELD(m_bDroneSentry, 0, "Drone sentry"))),
  zSince(3, zVhShownIn(kSnDrone, 9, Z_FIELD(m_iPlayerDroneIndex, 0, "Player Drone Index"))),
  zSince(3, zVhShownIn(kSnDrone, 10, Z_FIELD(m_iEnemyDroneIndex, 0, "Enemy Drone Index"))),
  zSince(3, zVhShownIn(kSnDrone, 11, Z_FIELD_WITH(m_uMaxDroneCount, 0, "Max Drone", SerializeDroneCount))),
  zSince(3, zVhShownIn(kSnDrone, 12, Z_FIELD(m_fDroneSpawnRate, 0, "Drone Spawn Rate"))),
  zSince(3, zVhShownIn(kSnDrone, 13, Z_FIELD(m_fDroneSpawnAngle, 0, "Drone Spawn Angle"), &zUnitRadian)),
  zSince(5, zVhShownIn(kSnDrone, 15, Z_FIELD(m_fDroneSpawnEjectSpeed, 0, "Drone Spawn Eject Speed"))),
  zSince(3, zVhShownIn(kSnDrone, 14, Z_FIELD(m_fDroneSpawnRange, 0, "Drone Spawn Range"))),
  zSince(4, zVhShownIn(kSnDrone, 16, Z_FIELD(m_fDroneSpeed, 0, "Drone Speed"))),
  zSince(2, zVhShownIn(kSnOverload, 28, Z_FIELD(m_oOverloadAbilitySettings, 0, "Overload"))),
  zSince(2, zVhShownIn(kSnFxAndSound, 21, Z_SN_PTR(m_pOverloadStartFx, "Overload Start Fx", zCFxGoPtr))),
  zSince(2, zVhShownIn(kSnFxAndSound, 22, Z_SN_PTR(m_pOverloadOnFx, "Overload On Fx", zCVhParticleGoPtr))),
  zSince(2, zVhShownIn(kSnOverload, 29, Z_FIELD(m_fOverloadFireRate, 0, "Overload Fire Rate"))),
  zSince(2, zVhShownIn(kSnDeviation, 30, Z_FIELD(m_oDeviationAbilitySettings, 0, "Deviation"))),
  zSince(2, zVhShownIn(kSnFxAndSound, 23, Z_SN_PTR(m_pDeviationStartFx, "Deviation Start Fx", zCFxGoPtr))),
  zSince(2, zVhShownIn(kSnFxAndSound, 24, Z_SN_PTR(m_pDeviationOnFx, "Deviation On Fx", zCVhParticleGoPtr))),
  zSince(13, zVhShownIn(kSnFxAndSound, 20, Z_SN_PTR(m_pGravityBeamCatchFx, "Gravity Beam Catch Fx", zCFxGoPtr))),
  zSince(9, zVhShownIn(kSnGravityBeam, 31, Z_FIELD(m_oGravityBeamAbilitySettings, 0, "Gravity Beam"))),
  zSince(10, zVhShownIn(kSnEmp, 36, Z_FIELD(m_oEmpAbilitySettings, 0, "EMP"))),
  zSince(10, zVhShownIn(kSnEmp, 37, Z_FIELD(m_fEmpOutOfOrderDuration, 0, "Emp OutOfOrder Duration"))),
  zSince(10, zVhShownIn(kSnEmp, 38, Z_FIELD(m_fEmpWavePeriod, 0, "Emp Wave Period"))),
  zSince(8, zVhShownIn(kSnDefenseBoost, 32, Z_FIELD(m_oDefenseBoostAbilitySettings, 0, "Defense BoostPassive"))),
  zSince(8, zVhShownIn(kSnDefenseBoost, 33, Z_FIELD(m_uReuseHexNut, 0, "Missile destroy value"))),
  // The label's spelling is the editor's.
  zSince(8, zVhShownIn(kSnDefenseBoost, 34, Z_FIELD(m_fParalyzeBoost, 0, "Paralize Boost Factor"))),
  zSince(8, zVhShownIn(kSnIffJammer, 35, Z_FIELD(m_oIffJammerAbilitySettings, 0, "Iff Jammer"))),
  zSince(11, zVhShownIn(kSnFxAndSound, 25, Z_SN_PTR(m_pIffJammerFx, "Iff Jammer Start Fx", zCFxGoPtr))),
  zSince(11, zVhShownIn(kSnFxAndSound, 26, Z_FIELD(m_rIffMaterialRef, 0, "Iff Jammer mat"))),
  zSince(12, zVhShownIn(kSnFxAndSound, 27, Z_SN_PTR(m_pEmpWaveStartFx, "Emp Wave Start Fx", zCFxGoPtr))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexSentrySettings, "a sentry's settings are damaged or cut short")

#undef Z_SN_PTR

void zCVhShipHexSentrySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Sentry"_zl);
  // The minor version equals the highest zSince in the member list. A new row needs the next
  // number in both places, or older files would be read as if they held it. Rows are not sorted by
  // version: the catch effect of version 13 stands before the Gravity Beam settings of version 9.
  meta->SetVersion(1, 13);
  zDeclareMemberList(meta, GetMemberList());
  // The editor gets the same bounds that the load applies, so a count set there survives a save
  // and load unchanged.
  zVhClampField(meta, &zCVhShipHexSentrySettings::m_uMaxDroneCount, kMinDrones, kMaxDrones);
}

zCVhShipHexSentrySettings::zCVhShipHexSentrySettings() {
  // The entries are appended, so they follow anything the base constructor has already put in the
  // dictionary, with the charge before the launch.
  for (zSz name : {"SentryCharge", "SentryLaunch"}) {
    m_oAnimDictionary.m_vEntries.AppendDefault().m_sEntryName = zCStringView::FromSz(name);
  }
  // Every pointer accepts only its own class of object and resolves through the settings' access.
  zIUniqueNameAccess* access = &m_oNameAccess;
  // The eleven pointers attached here are the same eleven that PostRegister activates; a new
  // effect pointer belongs in both places as well as in the member list.
  zCFxGoPtr::MakeAttached(&m_oIonShootSettings.m_pShotFx, access);
  zCVhParticleGoPtr::MakeAttached(&m_oIonShootSettings.m_pContinuousShotFx, access);
  for (zCVhParticleGoPtr* pointer : {&m_pOverloadOnFx, &m_pDeviationOnFx}) zCVhParticleGoPtr::MakeAttached(pointer, access);
  for (zCFxGoPtr* pointer : {&m_pShotFx, &m_pOnTargetFx, &m_pGravityBeamCatchFx, &m_pOverloadStartFx, &m_pDeviationStartFx,
                             &m_pIffJammerFx, &m_pEmpWaveStartFx}) {
    zCFxGoPtr::MakeAttached(pointer, access);
  }
}

// The hex reads its settings back through a static cast to this class and keeps using them by
// pointer, so they have to outlive it.
zCVhShipHex* zCVhShipHexSentrySettings::CreateHex() { return new zCVhShipHexSentry(this); }

// Works on the truncated value instead of a rounding call, because an exact half must not go up:
// 1.125 gives 12.5 and shows 12. A factor below 1 gives a negative value that is simply cut
// towards zero, so 0.992 shows 0.
zInt32 zCVhShipHexSentrySettings::GetBoostPercent(zFloat fFactor) {
  // The subtraction can land just under a whole number: 1.15 gives about 14.999998, whose whole
  // part is 14, and the remainder above a half brings it back to 15.
  const zFloat value = (fFactor - 1.0f) * 100.0f;
  const zFloat whole = std::trunc(value);
  // An exact half goes down.
  return zInt32(value - whole > 0.5f ? whole + 1.0f : whole);
}

// The values are packed from index 0, so a number's meaning depends on the flags. With the default
// factor and nut count, both weapons give 50 and 5, while the laser alone puts the 5 first.
// Entries past the returned count are left untouched.
zUInt zCVhShipHexSentrySettings::GetDefenseBoostValues(zInt32 (&values)[2]) const {
  zUInt count = 0;
  if (m_bIonCanon) values[count++] = GetBoostPercent(m_fParalyzeBoost);
  if (m_bMissileSentry) values[count++] = zInt32(m_uReuseHexNut);
  return count;
}

const zIVhProjectileLibrary* zCVhShipHexSentrySettings::FindProjectileLibrary(zCGameObject* owner) const {
  // A library set by hand wins over the scene's. Otherwise a null owner, or a scene that is not a
  // game scene, yields null, which the tool-tip code accepts.
  if (m_pProjectileLibrary) return m_pProjectileLibrary;
  const auto* scene = owner ? dynamic_cast<zCVhGameScene*>(owner->m_pScene) : nullptr;
  return scene ? scene->m_pLibrary : nullptr;
}

void zCVhShipHexSentrySettings::Register(zCGameObject* owner) {
  zCVhShipHexSettings::Register(owner);
  zCGoCptSound& shot = m_oIonShootSettings.m_oShotSound;
  // The sound is a member of these settings, handed over by address. The search keeps a repeated
  // registration from adding it to the owner twice.
  if (owner && !owner->m_vpComponents.Find(&shot, nullptr)) {
    owner->AddComponent("Shot sound"_zl, &shot);
    // The sound loads with the component's own flags.
    shot.Set2d(shot.m_b2d);
    shot.SetCanLoop(shot.m_bCanLoop);
  }
  for (zCTResourceRef<zCMaterial>* material : {&m_rLaserMaterialRef, &m_rIffMaterialRef}) {
    // An unset material is legal and skipped, and one already bound is not bound again.
    if (!material->IsNull() && !material->IsBound()) material->Bind();
  }
  // All six register whether enabled or not, and Unregister mirrors this; the enable flag matters
  // only when they are offered below.
  for (zCVhShipHexSpecialAbilitySettings* ability : GetSentryAbilities()) ability->Register();
  zVhFormatAbilityText(m_oOverloadAbilitySettings, m_fOverloadFireRate);
  zInt32 values[2] = {};
  const zUInt count = GetDefenseBoostValues(values);
  // The number of arguments has to follow the count, since the text is formatted with one or two
  // values. With neither weapon fitted no formatting takes place.
  if (count == 2) {
    zVhFormatAbilityText(m_oDefenseBoostAbilitySettings, values[0], values[1]);
  } else if (count == 1) {
    zVhFormatAbilityText(m_oDefenseBoostAbilitySettings, values[0]);
  }
  // After the base's entries, in the fixed order, whatever order the designer enabled them in.
  for (zCVhShipHexSpecialAbilitySettings* ability :
       {&m_oDeviationAbilitySettings, &m_oOverloadAbilitySettings, &m_oIffJammerAbilitySettings, &m_oEmpAbilitySettings,
        &m_oGravityBeamAbilitySettings, &m_oDefenseBoostAbilitySettings}) {
    if (!ability->m_bEnable) continue;
    // An ability whose text was not filled by the formatting above falls back to its plain
    // description, so that it is not offered with an empty text.
    if (ability->m_sRuntimeText.IsEmpty()) ability->m_sRuntimeText = ability->m_lsAbilityDesc.GetText();
    OfferAbility(ability);
  }
}

void zCVhShipHexSentrySettings::PostRegister(zCGameObject* owner) {
  zCVhShipHexSettings::PostRegister(owner);
  // The list names the common base type explicitly because it mixes two pointer classes, from
  // which no single element type could be deduced.
  for (zIGoPtr* pointer : std::initializer_list<zIGoPtr*>{
           &m_oIonShootSettings.m_pShotFx, &m_oIonShootSettings.m_pContinuousShotFx, &m_pShotFx, &m_pOnTargetFx,
           &m_pGravityBeamCatchFx, &m_pOverloadStartFx, &m_pOverloadOnFx, &m_pDeviationStartFx, &m_pDeviationOnFx,
           &m_pIffJammerFx, &m_pEmpWaveStartFx}) {
    pointer->Activate(zGOPTR_ACTIVATION);
  }
}

void zCVhShipHexSentrySettings::Unregister(zCGameObject* owner) {
  zCGoCptSound& shot = m_oIonShootSettings.m_oShotSound;
  // The sound is removed from the owner it records itself, not from the parameter, so nothing
  // happens when Register had no owner to add it to. This comes before the base's unregistration.
  if (shot.m_pOwner) shot.m_pOwner->RemoveComponent(&shot);
  zCVhShipHexSettings::Unregister(owner);
  for (zCVhShipHexSpecialAbilitySettings* ability :
       {&m_oDeviationAbilitySettings, &m_oOverloadAbilitySettings, &m_oIffJammerAbilitySettings,
        &m_oGravityBeamAbilitySettings, &m_oEmpAbilitySettings, &m_oDefenseBoostAbilitySettings}) {
    ability->Unregister();
  }
  m_rLaserMaterialRef.Release();
  m_rIffMaterialRef.Release();
}

void zCVhShipHexSentrySettings::BuildToolTipRows(zCVhGameUiManager* pHud, const zIVhProjectileLibrary* library,
                                                 zCTArray<zSVhToolTipRow>& rows) const {
  if (m_bIonCanon) {
    const zInt32 index = m_oIonShootSettings.m_iPlayerProjectileIndex;
    // An index of -1, the lack of a library or an unknown projectile all end in a null pointer,
    // and damage and duration then show as 0 while the frequency stays valid.
    const zCVhProjectileSettings* projectile = library && index >= 0 ? library->GetProjectileSettings(index) : nullptr;
    const zInt32 frequency = SentryCeil(m_oIonShootSettings.m_fShootFreq);
    // The order must match kIonShotDetails, because the loop below pairs each value with the card
    // text at the same index: frequency, damage, then out-of-order duration.
    const zInt32 values[3] = {frequency, projectile ? SentryCeil(projectile->m_fDamagePoint) : 0,
                              projectile ? SentryCeil(projectile->m_fOutOfOrderDuration) : 0};
    zSVhToolTipRow& row = rows.AppendDefault();
    row.m_oPicto = zVhToolTipPicto("UI\\Pictos80x80\\ionshot.png");
    row.m_iValue = frequency;
    // Without a HUD the row still carries its picto and number, which is what BuildToolTipPictos
    // relies on.
    if (pHud) {
      row.m_sTitle = pHud->GetCardDescText(kIonShotName);
      zCString details[3];
      for (zUInt i = 0; i < 3; ++i) zFormatBraces(pHud->GetCardDescText(kIonShotDetails[i]).GetText(), details[i], values[i]);
      const zCString note = pHud->GetCardDescText(kIonShotNote);
      zCString bullets;
      zVhFormatInfoBulletList(bullets, *pHud, details[0], details[1], details[2], note);
      row.m_asTexts.Append(bullets);
    }
  }
  if (m_bMissileSentry) {
    const zInt32 rate = SentryCeil(m_fFireRate);
    // The rate is passed twice, once as the row's number and once for its text, so the two agree.
    zVhAddCardPictoRow(rows, pHud, "UI\\Pictos80x80\\anti_missile.png", kAntiMissileRow, rate, rate);
  }
}

void zCVhShipHexSentrySettings::BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const {
  zCVhShipHexSettings::BuildToolTipPictos(pictos);
  zCTArray<zSVhToolTipRow> rows;
  // Neither the HUD nor the library affects which pictos the rows carry, so both can be null here;
  // the rows are temporary and serve only to collect the pictos.
  BuildToolTipRows(nullptr, nullptr, rows);
  zVhAppendRowPictos(rows, pictos);
}

Z_MEMBER_LIST(zCVhShipHexSentryGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexSentrySettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexSentryGo, "a sentry's game object is damaged or cut short")

void zCVhShipHexSentryGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Missile Sentry"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  zSetClassCategory(meta, zGetVhGameCategory());
  // The one row is the whole nested settings object, which has its own version and member list, so
  // a new design value goes there and not here.
  zDeclareMemberList(meta, GetMemberList());
}

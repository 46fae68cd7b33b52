/*
 * Describes a standard gun to the editor, the files and the menus: it reads and writes the gun's
 * settings in two file layouts, makes their resources ready and builds the ability texts and
 * tooltips. A member list drives loading and saving, then Register binds resources, adds the shot
 * sounds to the owner and offers the enabled abilities. PostRegister must follow, since the
 * barrage text needs a projectile library and fills in a text that Register prepared. Unregister
 * takes back sounds, abilities and resources. The tooltip rows are computed from the same settings
 * and library, and the pictos are drawn from those rows.
 */
#include "game/ship/zVhShipHexStdGunSettings.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zPhysicalUnit.h"
#include "common/reflection/zLoadReport.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameObject.h"
#include "game/records/zVhGameCategory.h"
#include "game/run/zVhGameScene.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShipHexStdGun.h"

#include <cmath>

namespace {

// Headings shared by the rows of the current layout. Each row passes one to zVhShownIn with a
// number of its own, 0 to 60 without gaps, so the rows can keep the order of the file while being
// shown in another. A new row goes where the file holds it and takes an unused number.
constexpr zSz kGunShoot = "Shoot settings";
constexpr zSz kGunReload = "Reload";
constexpr zSz kGunDeploy = "Ability Deploy Regroup";
constexpr zSz kGunAmmo1 = "Ability Alternate Ammo 1";
constexpr zSz kGunAmmo2 = "Ability Alternate Ammo 2";
constexpr zSz kGunZoneStrike = "Ability Zone Strike";
constexpr zSz kGunBarrage = "Ability Barrage";
constexpr zSz kGunFireRain = "Ability Fire Rain";
constexpr zSz kGunLaserBlade = "Ability Laser Blade";
constexpr zSz kGunDeathRay = "Ability Death Ray";
constexpr zSz kGunEnergyShot = "Ability EnergyShot";
constexpr zSz kGunHaste = "Ability Haste";
constexpr zSz kGunFxAndSound = "Fx & Sound";

// Files above 1.25 hold the current layout; N is the version that added the item.
constexpr zUInt16 kCurrentLayout = 26;
// Raises low versions to the start of the current layout: From(0, ...) becomes version 26, while
// From(34, ...) stays 34. Without this, a row given 0 would also be read from legacy files, which
// hold other data at that place.
zSMemberRow From(zUInt16 minor, zSMemberRow row) { return zSince(minor < kCurrentLayout ? kCurrentLayout : minor, row); }
// Only the legacy layout (files up to 1.25) holds the row, from the version given.
zSMemberRow Legacy(zUInt16 first, zSMemberRow row) { return zVhBetween(first, kCurrentLayout - 1, row); }

// An effect or particle pointer that older files held and nothing keeps: its record, read and
// forgotten.
bool DropPointer(zISerializer& serializer, zCVhShipHexStdGunSettings&) {
  // The record has to be read even though its value is unwanted, or the rows after it would start
  // at the wrong place in the stream. The local pointer takes it and is gone on return, while the
  // result of the read is passed on to the list.
  zCFxGoPtr dropped;
  return zVhSaveGoPtr(serializer, dropped, "");
}

// The death ray's load time is not in the files: a loaded design always has 1 s.
bool ResetDeathRayLoad(zISerializer& serializer, zCVhShipHexStdGunSettings& settings) {
  // Saving leaves the value in memory untouched; loading overwrites it. The step reads nothing
  // from the stream, so it has no way to fail and returns true.
  if (!serializer.IsSaving()) settings.m_fDeathRayLoadDuration = 1.0f;
  return true;
}

// Halves and above go up.
zInt32 RoundHalfUp(zFloat value) { return zInt32(std::floor(value + 0.5f)); }

}  // namespace

// The version inside Z_FIELD_WITH is 0 because From, wrapped around each use, supplies the real
// one. KIND must be the member's own pointer class, as it selects the zVhSaveGoPtr that handles
// the record.
#define Z_GUN_PTR(MEMBER, LABEL, KIND) Z_FIELD_WITH(MEMBER, 0, LABEL, zVhSaveGoPtr<KIND>)

// The rows stand in the order the files hold them: the legacy layout first (read only from files up
// to 1.25), then the current one; the editor lists the members by ability.
Z_MEMBER_LIST(zCVhShipHexStdGunSettings,
  // Legacy layout.
  Legacy(0, Z_DROPPED(zFloat, "")),
  Legacy(9, Z_DROPPED(zFloat, "")),
  Legacy(21, Z_SAVED(m_bTwinCanon)),
  Legacy(21, Z_SAVED(m_bAltCanon)),
  Legacy(0, Z_SAVED(m_uMunitionNb)),
  Legacy(0, Z_SAVED(m_fReloadTime)),
  Legacy(6, Z_SAVED(m_bReload)),
  Legacy(2, Z_SAVED(m_bReloadAiming)),
  Legacy(5, Z_DROPPED(bool, "")),
  zVhBetween(1, 21, Z_DROPPED(zFloat, "")),
  Legacy(0, Z_DROPPED(zFloat, "")),
  Legacy(15, Z_DROPPED(zInt32, "")),
  Legacy(18, Z_DROPPED(zCVhWeaponControllerSettings, "")),
  Legacy(19, Z_DROPPED(zCVhShipHexSpecialAbilitySettings, "")),
  Legacy(19, Z_DROPPED(zFloat, "")),
  Legacy(20, Z_SAVED(m_oDeployRegroupAbilitySettings)),
  zVhBetween(7, 11, Z_DROPPED(bool, "")),
  Legacy(7, Z_DROPPED(zFloat, "")),
  zVhBetween(7, 12, Z_DROPPED(zFloat, "")),
  Legacy(10, Z_DROPPED(zCVhShipHexSpecialAbilitySettings, "")),
  zVhBetween(7, 7, Z_DROPPED(zUInt32, "")),
  zVhBetween(8, 9, Z_DROPPED(zFloat, "")),
  Legacy(14, Z_SAVED(m_oZoneStrikeAbilitySettings)),
  Legacy(14, Z_SAVED(m_fZoneStrikeRadius)),
  Legacy(14, Z_SAVED(m_fZoneStrikeDamage)),
  Legacy(16, Z_SAVED(m_oAlternativeAmmo1AbilitySettings)),
  Legacy(16, Z_DROPPED(zInt32, "")),
  Legacy(16, Z_DROPPED(zInt32, "")),
  Legacy(16, Z_SAVED(m_oAlternativeAmmo2AbilitySettings)),
  Legacy(16, Z_DROPPED(zInt32, "")),
  Legacy(16, Z_DROPPED(zInt32, "")),
  Legacy(17, Z_DROPPED(zFloat, "")),
  Legacy(17, Z_DROPPED(zFloat, "")),
  Legacy(25, Z_DROPPED(zFloat, "")),
  Legacy(25, Z_DROPPED(zFloat, "")),
  Legacy(25, Z_DROPPED(zFloat, "")),
  Legacy(25, Z_DROPPED(zFloat, "")),
  Legacy(4, zNamed("", Z_STEP(DropPointer))),
  Legacy(11, zNamed("", Z_STEP(DropPointer))),
  Legacy(11, zNamed("", Z_STEP(DropPointer))),
  Legacy(23, zNamed("", Z_STEP(DropPointer))),
  Legacy(24, Z_SAVED_WITH(m_pDeployFx, zVhSaveGoPtr<zCVhParticleGoPtr>)),
  Legacy(24, Z_SAVED_WITH(m_pRegroupFx, zVhSaveGoPtr<zCVhParticleGoPtr>)),
  Legacy(3, Z_DROPPED(zCGoCptSound, "")),
  // Current layout.
  From(0, zVhShownIn(kGunShoot, 1, Z_FIELD(m_bTwinCanon, 0, "TwinCanon"))),
  From(0, zVhShownIn(kGunShoot, 2, Z_FIELD(m_bAltCanon, 0, "AlternateCanon"))),
  From(32, zVhShownIn(kGunShoot, 0, Z_FIELD(m_bNoCanon, 0, "No canon"))),
  From(0, zVhShownIn(kGunReload, 4, Z_FIELD(m_bReload, 0, "Reload"))),
  From(0, zVhShownIn(kGunReload, 5, Z_FIELD(m_uMunitionNb, 0, "Munition Count"))),
  From(0, zVhShownIn(kGunReload, 6, Z_FIELD(m_fReloadTime, 0, "Reload Time"), &zUnitSecond)),
  From(0, zVhShownIn(kGunReload, 7, Z_FIELD(m_bReloadAiming, 0, "Aim while relaoding"))),
  From(0, zVhShownIn(kGunShoot, 3, Z_FIELD(m_oGunShootSettings, 0, "Std Shoot Settings"))),
  From(0, zVhShownIn(kGunDeploy, 8, Z_FIELD(m_oDeployRegroupAbilitySettings, 0, "Deploy Regroup Ability Settings"))),
  From(0, zVhShownIn(kGunFxAndSound, 44, Z_GUN_PTR(m_pDeployFx, "Deploy Fx", zCVhParticleGoPtr))),
  From(0, zVhShownIn(kGunFxAndSound, 45, Z_GUN_PTR(m_pRegroupFx, "Regroup Fx", zCVhParticleGoPtr))),
  From(0, zVhShownIn(kGunAmmo1, 9, Z_FIELD(m_oAlternativeAmmo1AbilitySettings, 0, "Alternate Ammo 1"))),
  From(0, zVhShownIn(kGunAmmo1, 10, Z_FIELD(m_oAlt1GunShootSettings, 0, "Alt1 Shoot Settings"))),
  // The editor has always shown the load times in "Hz".
  From(0, zVhShownIn(kGunAmmo1, 11, Z_FIELD(m_fLoadAmmo1Duration, 0, "Load Ammo1 Duration"), &zUnitHertz)),
  From(0, zVhShownIn(kGunFxAndSound, 46, Z_GUN_PTR(m_pAlt1StartFx, "Ammo 1 : Load Fx", zCFxGoPtr))),
  From(0, zVhShownIn(kGunFxAndSound, 48, Z_GUN_PTR(m_pAlt1OnFx, "Ammo 1 : Loaded Fx", zCVhParticleGoPtr))),
  From(0, zVhShownIn(kGunAmmo2, 12, Z_FIELD(m_oAlternativeAmmo2AbilitySettings, 0, "Alternate Ammo 2"))),
  From(0, zVhShownIn(kGunAmmo2, 13, Z_FIELD(m_oAlt2GunShootSettings, 0, "Alt2 Shoot Settings"))),
  From(0, zVhShownIn(kGunAmmo2, 14, Z_FIELD(m_fLoadAmmo2Duration, 0, "Load Ammo2 Duration"), &zUnitHertz)),
  From(0, zVhShownIn(kGunFxAndSound, 50, Z_GUN_PTR(m_pAlt2StartFx, "Ammo 2 : Load Fx", zCFxGoPtr))),
  From(0, zVhShownIn(kGunFxAndSound, 52, Z_GUN_PTR(m_pAlt2OnFx, "Ammo 2 : Loaded Fx", zCVhParticleGoPtr))),
  From(38, zVhShownIn(kGunFxAndSound, 47, Z_GUN_PTR(m_pAlt1StartWeaponFx, "Ammo 1 : Load On Weapon Fx", zCFxGoPtr))),
  From(38, zVhShownIn(kGunFxAndSound, 51, Z_GUN_PTR(m_pAlt2StartWeaponFx, "Ammo 2 : Load On Weapon Fx", zCFxGoPtr))),
  From(0, zVhShownIn(kGunZoneStrike, 15, Z_FIELD(m_oZoneStrikeAbilitySettings, 0, "Zone Strike Ability Settings"))),
  From(0, zVhShownIn(kGunZoneStrike, 16, Z_FIELD(m_fZoneStrikeRadius, 0, "Zone Strike Radius"))),
  From(0, zVhShownIn(kGunZoneStrike, 17, Z_FIELD(m_fZoneStrikeDamage, 0, "Zone Strike Damage"))),
  From(37, zVhShownIn(kGunZoneStrike, 18, Z_FIELD(m_bNuke, 0, "Nuke"))),
  From(34, zVhShownIn(kGunBarrage, 27, Z_FIELD(m_oBarrageAbilitySettings, 0, "Barrage Ability Settings"))),
  From(34, zVhShownIn(kGunBarrage, 28, Z_FIELD(m_uBarrageTargetCount, 0, "Barrage Target Count"))),
  From(34, zVhShownIn(kGunBarrage, 29, Z_FIELD(m_fBarrageTargetingDuration, 0, "Barrage Targeting duration"))),
  From(34, zVhShownIn(kGunBarrage, 30, Z_FIELD(m_iBarrageProjectileIndex, 0, "Player Projectile"))),
  From(34, zVhShownIn(kGunFireRain, 31, Z_FIELD(m_oFireRainAbilitySettings, 0, "Fire Rain Ability Settings"))),
  From(34, zVhShownIn(kGunFireRain, 32, Z_FIELD(m_uFireRainCount, 0, "FireRain Count"))),
  From(34, zVhShownIn(kGunFireRain, 33, Z_FIELD(m_iFireRainProjectileIndex, 0, "Enemy Projectile"))),
  From(35, zVhShownIn(kGunLaserBlade, 34, Z_FIELD(m_oLaserBladeAbilitySettings, 0, "Laser Blade Ability Settings"))),
  From(35, zVhShownIn(kGunLaserBlade, 35, Z_FIELD(m_fLaserBladeDps, 0, "Laser Blade Dps"))),
  From(35, zVhShownIn(kGunDeathRay, 37, Z_FIELD(m_oDeathRayAbilitySettings, 0, "Death Ray Ability Settings"))),
  From(35, zVhShownIn(kGunDeathRay, 39, Z_FIELD(m_iDeathRayProjectileIndex, 0, "Death Ray Projectile"))),
  From(36, zVhShownIn(kGunLaserBlade, 36, Z_FIELD(m_rLaserBladeMaterialRef, 0, "Laser Blade mat"))),
  From(33, zVhShownIn(kGunEnergyShot, 40, Z_FIELD(m_oEnergyShotAbilitySettings, 0, "EnergyShot Ability Settings"))),
  From(33, zVhShownIn(kGunEnergyShot, 41, Z_FIELD(m_fEnergyShotDamageMul, 0, "Damage Mul"))),
  From(33, zVhShownIn(kGunHaste, 42, Z_FIELD(m_oHasteAbilitySettings, 0, "Haste Ability Settings"))),
  From(33, zVhShownIn(kGunHaste, 43, Z_FIELD(m_fHasteFreqMul, 0, "Freq Mul"))),
  From(27, zVhShownIn(kGunZoneStrike, 19, Z_FIELD(m_rZSStartGeometryRef, 0, "Start Mesh"))),
  From(27, zVhShownIn(kGunZoneStrike, 20, Z_FIELD(m_oZSStartAnimDictionary, 0, "Start Anim"))),
  From(28, zVhShownIn(kGunZoneStrike, 24, Z_GUN_PTR(m_pZSFxSmoke, "Fx Smoke", zCVhParticleGoPtr))),
  From(29, zVhShownIn(kGunZoneStrike, 21, Z_FIELD(m_rZSTargetGeometryRef, 0, "Target Mesh"))),
  From(29, zVhShownIn(kGunZoneStrike, 22, Z_FIELD(m_rZSEndGeometryRef, 0, "End Mesh"))),
  From(29, zVhShownIn(kGunZoneStrike, 23, Z_FIELD(m_oZSEndAnimDictionary, 0, "End Anim"))),
  From(29, zVhShownIn(kGunZoneStrike, 25, Z_GUN_PTR(m_pZSFxFire, "Fx Fire", zCVhParticleGoPtr))),
  From(29, zVhShownIn(kGunZoneStrike, 26, Z_GUN_PTR(m_pZSFxExplosion, "Fx Explosion", zCFxGoPtr))),
  From(30, zVhShownIn(kGunFxAndSound, 49, Z_GUN_PTR(m_pAlt1OnSpotFx, "Ammo 1 : Loaded Spot Fx", zCVhParticleGoPtr))),
  From(30, zVhShownIn(kGunFxAndSound, 53, Z_GUN_PTR(m_pAlt2OnSpotFx, "Ammo 2 : Loaded Spot Fx", zCVhParticleGoPtr))),
  From(39, zVhShownIn(kGunFxAndSound, 54, Z_GUN_PTR(m_pLaserBladeStartFx, "Laser Blade : Start Fx", zCFxGoPtr))),
  From(40, zVhShownIn(kGunFxAndSound, 55, Z_GUN_PTR(m_pDeathRayChargeFx, "Death Ray : Charge Fx", zCFxGoPtr))),
  From(40, zVhShownIn(kGunFxAndSound, 56, Z_GUN_PTR(m_pDeathRayFireFx, "Death Ray : Fire Fx", zCFxGoPtr))),
  From(40, zVhShownIn(kGunFxAndSound, 57, Z_GUN_PTR(m_pDeathRayAimingFx, "Death Ray : Aiming Fx", zCVhParticleGoPtr))),
  From(41, zVhShownIn(kGunFxAndSound, 58, Z_GUN_PTR(m_pZSFxLaunch, "Zone Strike : Fx Launch", zCFxGoPtr))),
  From(42, zVhShownIn(kGunFxAndSound, 59, Z_GUN_PTR(m_pBarrageFire, "Barrage : Fx Fire", zCFxGoPtr))),
  From(42, zVhShownIn(kGunFxAndSound, 60, Z_GUN_PTR(m_pFireRainFire, "FireRain : Fx Fire", zCFxGoPtr))),
  // Both layouts.
  zVhShownIn(kGunDeathRay, 38, Z_SHOWN(m_fDeathRayLoadDuration, 0, "Death Ray Load Duration")),
  zNamed("m_fDeathRayLoadDuration", Z_STEP(ResetDeathRayLoad)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexStdGunSettings, "a standard gun's settings are damaged or cut short")

#undef Z_GUN_PTR

void zCVhShipHexStdGunSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Std Gun"_zl);
  // 42 is the highest version named by a row of the member list. A row added with a newer version
  // needs this number raised with it.
  meta->SetVersion(1, 42);
  zDeclareMemberList(meta, GetMemberList());
  // Holds the reload time between 0.01 and 100 seconds. GetSustainedDps checks its cycle for zero
  // by itself and does not depend on this limit.
  zVhClampField(meta, &zCVhShipHexStdGunSettings::m_fReloadTime, 0.01f, 100.0f);
}

// Prepares what a new settings object needs before any file is read: named animation entries to
// fill, and effect pointers that know where to look up their targets.
zCVhShipHexStdGunSettings::zCVhShipHexStdGunSettings() {
  // The entries are appended, so they come after any that the base class has put in the
  // dictionary, in the order deploy, static, regroup.
  for (zSz name : {"GunDeploy", "GunDeployStatic", "GunRegroup"}) {
    m_oAnimDictionary.m_vEntries.AppendDefault().m_sEntryName = zCStringView::FromSz(name);
  }
  // The start and end meshes of the zone strike have separate dictionaries with the same two entry
  // names, so each mesh can have its own pair of animations.
  for (zCAnimDictionnary* dictionary : {&m_oZSStartAnimDictionary, &m_oZSEndAnimDictionary}) {
    dictionary->m_vEntries.AppendDefault().m_sEntryName = "Static"_zl;
    dictionary->m_vEntries.AppendDefault().m_sEntryName = "Play"_zl;
  }
  // Every pointer accepts only its own class of object and resolves through the settings' access.
  zIUniqueNameAccess* access = &m_oNameAccess;
  // These pointers sit inside the three shoot profiles, not in the settings themselves, and are
  // reached through GetShootProfiles. They share the access of the settings that contain them,
  // which lives exactly as long as they do.
  for (zCVhGunShootSettings* profile : GetShootProfiles()) {
    zCFxGoPtr::MakeAttached(&profile->m_pShotFx, access);
    zCVhParticleGoPtr::MakeAttached(&profile->m_pContinuousShotFx, access);
  }
  // MakeAttached belongs to the pointer's class, hence one list for particle pointers and another
  // for effect pointers. A new pointer member belongs in the list of its class here, in the list
  // in PostRegister and in the member list.
  for (zCVhParticleGoPtr* pointer : {&m_pDeployFx, &m_pRegroupFx, &m_pAlt1OnFx, &m_pAlt1OnSpotFx, &m_pAlt2OnFx,
                                     &m_pAlt2OnSpotFx, &m_pDeathRayAimingFx, &m_pZSFxSmoke, &m_pZSFxFire}) {
    zCVhParticleGoPtr::MakeAttached(pointer, access);
  }
  for (zCFxGoPtr* pointer : {&m_pAlt1StartFx, &m_pAlt1StartWeaponFx, &m_pAlt2StartFx, &m_pAlt2StartWeaponFx, &m_pZSFxLaunch,
                             &m_pBarrageFire, &m_pFireRainFire, &m_pLaserBladeStartFx, &m_pDeathRayChargeFx,
                             &m_pDeathRayFireFx, &m_pZSFxExplosion}) {
    zCFxGoPtr::MakeAttached(pointer, access);
  }
}

// GetGunSettings casts the hex's settings pointer to this class without a check, so the gun has to
// be made from settings of exactly this kind, as happens here.
zCVhShipHex* zCVhShipHexStdGunSettings::CreateHex() { return new zCVhShipHexStdGun(this); }

// Runs the base class first, so that its abilities are offered before the gun's. The owner may be
// null: resources and abilities are then still registered, but no shot sound is attached.
void zCVhShipHexStdGunSettings::Register(zCGameObject* owner) {
  zCVhShipHexWeaponSettings::Register(owner);
  // An unset reference is skipped, and so is one already bound, so a second Register does not bind
  // it again. The geometries below follow the same rule.
  if (!m_rLaserBladeMaterialRef.IsNull() && !m_rLaserBladeMaterialRef.IsBound()) m_rLaserBladeMaterialRef.Bind();
  for (zCTResourceRef<zCGeometry>* geometry : {&m_rZSStartGeometryRef, &m_rZSTargetGeometryRef, &m_rZSEndGeometryRef}) {
    if (!geometry->IsNull() && !geometry->IsBound()) geometry->Bind();
  }
  m_oZSStartAnimDictionary.LoadAll();
  m_oZSEndAnimDictionary.LoadAll();
  if (owner) {
    for (zCVhGunShootSettings* profile : GetShootProfiles()) {
      // The component is a member of the profile and not a separate object: the owner is given its
      // address. Unregister therefore has to take it off the owner again before the settings go
      // away.
      owner->AddComponent("Shot sound"_zl, &profile->m_oShotSound);
      // The sound loads with the component's own flags.
      profile->m_oShotSound.Set2d(profile->m_oShotSound.m_b2d);
      profile->m_oShotSound.SetCanLoop(profile->m_oShotSound.m_bCanLoop);
    }
  }
  const auto abilities = GetGunAbilities();
  // All ten abilities are registered, enabled or not. Unregister can then go through the same list
  // without asking which were enabled, even if the flag has changed in between.
  for (zCVhShipHexSpecialAbilitySettings* ability : abilities) ability->Register();
  // After the base's entries, in the fixed order, whatever order the designer enabled them in.
  for (zCVhShipHexSpecialAbilitySettings* ability : abilities) {
    if (!ability->m_bEnable) continue;
    // The description is copied just when there is no text yet, so a text set earlier, or left
    // from a previous Register, stays. This comes before the offer, so an ability is offered with
    // its text in place.
    if (ability->m_sRuntimeText.IsEmpty()) ability->m_sRuntimeText = ability->m_lsAbilityDesc.GetText();
    OfferAbility(ability);
  }
  // The values go in after the loop because the loop supplies the texts that receive them. The
  // barrage is absent here: its damage figure comes from the projectile library, and PostRegister
  // handles it.
  zVhFormatAbilityText(m_oZoneStrikeAbilitySettings, m_fZoneStrikeDamage);
  zVhFormatAbilityText(m_oFireRainAbilitySettings, m_uFireRainCount);
  zVhFormatAbilityText(m_oEnergyShotAbilitySettings, GetPercentBonus(m_fEnergyShotDamageMul));
  zVhFormatAbilityText(m_oHasteAbilitySettings, GetPercentBonus(m_fHasteFreqMul));
}

// Turns a multiplier into a signed percentage: 1.5 gives 50 and 0.8 gives -20. Halves go up for
// negative results too: 1.125 is 12.5 and gives 13, while 0.875 is -12.5 and gives -12.
zInt32 zCVhShipHexStdGunSettings::GetPercentBonus(zFloat fMul) { return RoundHalfUp((fMul - 1.0f) * 100.0f); }

// A library set on the settings themselves wins over the one of the owner's scene. The result is
// null without an owner, or when its scene is not a zCVhGameScene, so callers have to cope with
// null.
const zIVhProjectileLibrary* zCVhShipHexStdGunSettings::FindProjectileLibrary(zCGameObject* owner) const {
  if (m_pProjectileLibrary) return m_pProjectileLibrary;
  const auto* scene = owner ? dynamic_cast<zCVhGameScene*>(owner->m_pScene) : nullptr;
  return scene ? scene->m_pLibrary : nullptr;
}

// Puts the target count and the damage per projectile into the barrage text. Without a library,
// with a negative index or with an empty library entry, the damage is shown as 0 and the count
// still appears.
void zCVhShipHexStdGunSettings::FormatBarrageText(const zIVhProjectileLibrary* library) {
  const zCVhProjectileSettings* projectile =
      library && m_iBarrageProjectileIndex >= 0 ? library->GetProjectileSettings(m_iBarrageProjectileIndex) : nullptr;
  zVhFormatAbilityText(m_oBarrageAbilitySettings, m_uBarrageTargetCount, projectile ? projectile->m_fDamagePoint : 0.0f);
}

// Second stage of registration, for what depends on objects outside the settings: the projectile
// library and the game objects that the effect pointers name. Register must have run before it, as
// it fills the barrage text that is formatted here.
void zCVhShipHexStdGunSettings::PostRegister(zCGameObject* owner) {
  zCVhShipHexWeaponSettings::PostRegister(owner);
  FormatBarrageText(FindProjectileLibrary(owner));
  // Each pointer counts as resolved from now on, even with an empty name.
  for (zCVhGunShootSettings* profile : GetShootProfiles()) {
    profile->m_pShotFx.Acquire();
    profile->m_pContinuousShotFx.Acquire();
  }
  // The list mixes two pointer classes, so it goes through their common base zIGoPtr. The
  // profiles' pointers are missing from it because the loop above has dealt with them.
  for (zIGoPtr* pointer : std::initializer_list<zIGoPtr*>{
           &m_pDeployFx, &m_pRegroupFx, &m_pAlt1StartFx, &m_pAlt1StartWeaponFx, &m_pAlt1OnFx, &m_pAlt1OnSpotFx,
           &m_pAlt2StartFx, &m_pAlt2StartWeaponFx, &m_pAlt2OnFx, &m_pAlt2OnSpotFx, &m_pLaserBladeStartFx,
           &m_pDeathRayChargeFx, &m_pDeathRayFireFx, &m_pDeathRayAimingFx, &m_pZSFxLaunch, &m_pZSFxSmoke, &m_pZSFxFire,
           &m_pZSFxExplosion, &m_pBarrageFire, &m_pFireRainFire}) {
    pointer->Activate(zGOPTR_ACTIVATION);
  }
}

// Undoes Register with the sounds first, while they are still components of the owner, then the
// base class, the abilities and the resources.
void zCVhShipHexStdGunSettings::Unregister(zCGameObject* owner) {
  if (owner) {
    for (zCVhGunShootSettings* profile : GetShootProfiles()) {
      // A sound is removed just from the owner that holds it. Settings registered without an
      // owner, or with another one, leave this owner's components alone.
      if (profile->m_oShotSound.m_pOwner == owner) owner->RemoveComponent(&profile->m_oShotSound);
    }
  }
  zCVhShipHexWeaponSettings::Unregister(owner);
  for (zCVhShipHexSpecialAbilitySettings* ability : GetGunAbilities()) ability->Unregister();
  for (zCTResourceRef<zCGeometry>* geometry : {&m_rZSStartGeometryRef, &m_rZSTargetGeometryRef, &m_rZSEndGeometryRef}) {
    geometry->Release();
  }
  m_oZSStartAnimDictionary.ReleaseAll();
  m_oZSEndAnimDictionary.ReleaseAll();
  m_rLaserBladeMaterialRef.Release();
}

// Damage per second over a whole firing cycle. At 2 shots per second and 10 damage it is 20. With
// reload, 10 munitions and a reload time of 5 s, the cycle lasts 10 / 2 + 5 = 10 s and the result
// is 10 * 10 / 10 = 10. Twin canons double either figure.
zFloat zCVhShipHexStdGunSettings::GetSustainedDps(zFloat fDamage) const {
  const zFloat freq = m_oGunShootSettings.m_fShootFreq;
  zFloat dps = freq * fDamage;
  if (m_bReload) {
    const zFloat n = zFloat(m_uMunitionNb);
    const zFloat cycle = (freq > 0.0f ? n / freq : 0.0f) + m_fReloadTime;
    // The magazine's total damage spread over the time to empty and refill it, replacing the plain
    // rate above. An empty magazine gives 0, and the test keeps a cycle of zero length from
    // dividing.
    dps = cycle > 0.0f ? n * fDamage / cycle : 0.0f;
  }
  // Doubling comes last, so twin canons raise the damage but not the length of the cycle: both
  // canons share one count of munitions here.
  return m_bTwinCanon ? dps * 2.0f : dps;
}

// Appends up to three rows: weapon, range and target restriction. A null text function is allowed:
// the rows then have pictos and values but empty sentences, which is how BuildToolTipPictos uses
// this method.
void zCVhShipHexStdGunSettings::BuildToolTipRows(const zIVhProjectileLibrary* library, zFnMenuText text, void* context,
                                                 zCTArray<zSVhToolTipRow>& rows) const {
  const zInt32 index = m_oGunShootSettings.m_iPlayerProjectileIndex;
  // A gun without canon or without a player projectile adds nothing at all, not even the range
  // row.
  if (m_bNoCanon || index < 0) return;
  // An empty library entry gives no damage figures: no weapon rows then.
  const zCVhProjectileSettings* projectile = library ? library->GetProjectileSettings(index) : nullptr;
  if (!projectile) return;
  const zCVhWeaponControllerSettings& controller = m_oGunShootSettings.m_oWeaponCtrlSettings;
  // Fetches a menu text by its number and fills its braces with the values. Called without values,
  // it returns the pattern as it stands, without passing it through the formatter.
  const auto sentence = [&](zUInt32 id, const auto&... values) {
    zCString out;
    if (!text) return out;
    const zCString pattern = text(context, id);
    if constexpr (sizeof...(values) == 0) {
      out = pattern;
    } else {
      zFormatBraces(pattern.GetText(), out, values...);
    }
    return out;
  };
  const zFloat damage = projectile->m_fDamagePoint;
  // Shown figures drop their fraction, but the damage per second is worked out from the full
  // damage. With 12.9 damage at 2 shots per second the rows show 12 and 25, not 12 and 24.
  const zInt32 shownDamage = zInt32(damage);
  const zInt32 dps = zInt32(GetSustainedDps(damage));
  // Occlusion detection in the weapon controller is what decides between laser and torpedo: the
  // picto, the title and the closing sentence all follow from it.
  const bool laser = controller.m_bDetectOcclusion;

  // The reference points into the array, so each row is filled completely before the next
  // AppendDefault. Keep to this when adding rows, and don't touch an earlier row's reference after
  // the array has grown.
  zSVhToolTipRow& weapon = rows.AppendDefault();
  weapon.m_oPicto = zVhToolTipPicto(laser ? "UI\\Pictos80x80\\weapon_laser.png" : "UI\\Pictos80x80\\weapon_torpedo.png");
  weapon.m_sTitle = sentence(laser ? kTextLaserTitle : kTextTorpedoTitle);
  // The damage is that of one shot in both sentences, and the twin wording is used for lasers
  // alone. The doubling for twin canons shows up in the damage per second, which GetSustainedDps
  // has already applied.
  weapon.m_asTexts.Append(sentence(laser && m_bTwinCanon ? kTextTwinDamage : kTextDamage, shownDamage));
  weapon.m_asTexts.Append(sentence(kTextFrequency, m_oGunShootSettings.m_fShootFreq));
  weapon.m_asTexts.Append(sentence(kTextDps, dps));
  weapon.m_asTexts.Append(sentence(laser ? kTextLaser : kTextTorpedo));
  weapon.m_iValue = dps;

  // Converts radians to degrees (180 / pi is about 57.29578). Rounding matters, because a product
  // such as 89.99999 would be cut to 89 by a plain cast, where 90 is meant.
  const zInt32 angle = RoundHalfUp(controller.m_fWeaponAngle * 57.29578f);
  zSVhToolTipRow& range = rows.AppendDefault();
  range.m_oPicto = zVhToolTipPicto("UI\\Pictos80x80\\fire_range.png");
  range.m_sTitle = sentence(kTextRangeTitle);
  range.m_asTexts.Append(sentence(kTextAngle, angle));
  range.m_asTexts.Append(sentence(kTextMaxRange, zInt32(controller.m_fWeaponMaxRange)));
  range.m_asTexts.Append(sentence(kTextRange));
  range.m_iValue = angle;

  // The restriction row is for guns that can't aim at small targets. This return ends the method,
  // so a row meant for every gun has to be added above it.
  if (controller.m_bAimSmall) return;
  zSVhToolTipRow& restriction = rows.AppendDefault();
  restriction.m_oPicto = zVhToolTipPicto("UI\\Pictos80x80\\target_restriction.png");
  restriction.m_sTitle = sentence(kTextRestrictionTitle);
  restriction.m_asTexts.Append(sentence(kTextRestriction));
}

// Builds the real tooltip rows without texts and keeps their pictos, so the pictos follow the same
// conditions as the tooltip. The base class's pictos come first.
void zCVhShipHexStdGunSettings::BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const {
  zCVhShipHexWeaponSettings::BuildToolTipPictos(pictos);
  zCTArray<zSVhToolTipRow> rows;
  // The owner that registered the settings reaches the library through its scene.
  BuildToolTipRows(FindProjectileLibrary(dynamic_cast<zCGameObject*>(m_oNameAccess.m_pParentAccess)), nullptr, nullptr, rows);
  zVhAppendRowPictos(rows, pictos);
}

// The game object saves nothing of its own besides the settings, which are written as a nested
// object with their own member list and version handling.
Z_MEMBER_LIST(zCVhShipHexStdGunGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexStdGunSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexStdGunGo, "a standard gun game object is damaged or cut short")

void zCVhShipHexStdGunGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Std Gun"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

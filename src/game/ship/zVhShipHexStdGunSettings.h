#pragma once
// The standard gun's design data: the gun itself (single, twin or alternating barrels, magazine and
// reload), its normal shooting profile and the ten abilities a gun can carry (deploy/regroup, two
// alternative ammunitions, zone strike, barrage, fire rain, laser blade, death ray, energy shot,
// haste), each with its values, effects and resources. The game object that holds them sits in the
// content library's hex table.

#include "game/ship/zVhGunShootSettings.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexWeaponSettings.h"
#include "game/ship/zVhToolTipRow.h"

#include <array>

class zIVhProjectileLibrary;

class zCVhShipHexStdGunSettings : public zCVhShipHexWeaponSettings {
  Z_REFLECT_OBJECT(zCVhShipHexStdGunSettings, zCVhShipHexWeaponSettings, 0x12fdb04, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The menu sentences of the gun's tool-tip rows.
  enum : zUInt32 {
    kTextLaserTitle = 51,
    kTextTorpedoTitle = 52,
    kTextDamage = 53,
    kTextTwinDamage = 54,
    kTextFrequency = 55,
    kTextDps = 56,
    kTextLaser = 57,
    kTextTorpedo = 58,
    kTextRangeTitle = 59,
    kTextAngle = 60,
    kTextMaxRange = 61,
    kTextRange = 62,
    kTextRestrictionTitle = 63,
    kTextRestriction = 64
  };

  // The display name, version 1.42, the members in the editor's groups and the clamp of the reload
  // time.
  static void StaticConstructor(zCMetaClass* meta);

  // The animations the gun plays, and every effect pointer resolving through the settings' access.
  zCVhShipHexStdGunSettings();

  // Files above 1.25 hold the current layout, each item from the version that added it; older files
  // the legacy one, whose values that nothing keeps are read and dropped. The death ray's load time
  // is never saved: a loaded design has 1 s.
  bool Serialize(zISerializer& serializer) override;
  zCVhShipHex* CreateHex() override;
  // The base's registration, the resources, the three shot sounds, the ten abilities, the enabled
  // ones listed in their fixed order, and the texts with their values.
  void Register(zCGameObject* owner) override;
  // The base's, the barrage text with its projectile's damage, then every effect pointer binds.
  void PostRegister(zCGameObject* owner) override;
  // The base's, the ten abilities, then the resources Register loaded.
  void Unregister(zCGameObject* owner) override;
  // The base's pictos, then those of the weapon, range and restriction rows (BuildToolTipRows).
  void BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const override;

  // The gun's own tool-tip rows, with the texts of the HUD's menu sentences (none without texts):
  // nothing for a gun without canon or whose normal projectile is -1 or an empty library entry.
  using zFnMenuText = zCString (*)(void* context, zUInt32 index);
  void BuildToolTipRows(const zIVhProjectileLibrary* library, zFnMenuText text, void* context,
                        zCTArray<zSVhToolTipRow>& rows) const;
  // Sustained damage a second of a projectile of damage D: N x D / (N / f + reload) with a reload,
  // f x D without, doubled for twin canons.
  zFloat GetSustainedDps(zFloat fDamage) const;
  // The barrage's text with its target count and the damage of its projectile (0 for none).
  void FormatBarrageText(const zIVhProjectileLibrary* library);
  // A multiplier's bonus in whole percents, (mul - 1) x 100 with halves and above rounded up: what
  // the energy shot's and the haste's texts show.
  static zInt32 GetPercentBonus(zFloat fMul);
  // The library the settings' owner reaches through its game scene, or the one set by hand.
  const zIVhProjectileLibrary* FindProjectileLibrary(zCGameObject* owner) const;

  // The ten abilities in their fixed order: deploy/regroup, alternative ammo 1 and 2, zone strike,
  // barrage, fire rain, laser blade, death ray, energy shot, haste.
  std::array<zCVhShipHexSpecialAbilitySettings*, 10> GetGunAbilities() {
    return {&m_oDeployRegroupAbilitySettings, &m_oAlternativeAmmo1AbilitySettings, &m_oAlternativeAmmo2AbilitySettings,
            &m_oZoneStrikeAbilitySettings,    &m_oBarrageAbilitySettings,          &m_oFireRainAbilitySettings,
            &m_oLaserBladeAbilitySettings,    &m_oDeathRayAbilitySettings,         &m_oEnergyShotAbilitySettings,
            &m_oHasteAbilitySettings};
  }
  // The normal profile and the two alternative ones.
  std::array<zCVhGunShootSettings*, 3> GetShootProfiles() {
    return {&m_oGunShootSettings, &m_oAlt1GunShootSettings, &m_oAlt2GunShootSettings};
  }

  bool m_bNoCanon = false;
  bool m_bTwinCanon = false;
  bool m_bAltCanon = false;
  bool m_bReload = true;
  zUInt m_uMunitionNb = 16;
  zFloat m_fReloadTime = 2.0f;
  bool m_bReloadAiming = false;
  zCVhGunShootSettings m_oGunShootSettings;
  zCVhShipHexSpecialAbilitySettings m_oDeployRegroupAbilitySettings;
  zCVhParticleGoPtr m_pDeployFx;
  zCVhParticleGoPtr m_pRegroupFx;
  zCVhShipHexSpecialAbilitySettings m_oAlternativeAmmo1AbilitySettings;
  zCVhGunShootSettings m_oAlt1GunShootSettings;
  zFloat m_fLoadAmmo1Duration = 1.0f;
  zCFxGoPtr m_pAlt1StartFx;
  zCFxGoPtr m_pAlt1StartWeaponFx;
  zCVhParticleGoPtr m_pAlt1OnFx;
  zCVhParticleGoPtr m_pAlt1OnSpotFx;
  zCVhShipHexSpecialAbilitySettings m_oAlternativeAmmo2AbilitySettings;
  zCVhGunShootSettings m_oAlt2GunShootSettings;
  zFloat m_fLoadAmmo2Duration = 1.0f;
  zCFxGoPtr m_pAlt2StartFx;
  zCFxGoPtr m_pAlt2StartWeaponFx;
  zCVhParticleGoPtr m_pAlt2OnFx;
  zCVhParticleGoPtr m_pAlt2OnSpotFx;
  zCVhShipHexSpecialAbilitySettings m_oZoneStrikeAbilitySettings;
  zFloat m_fZoneStrikeRadius = 10.0f;
  zFloat m_fZoneStrikeDamage = 250.0f;
  bool m_bNuke = false;
  zCFxGoPtr m_pZSFxLaunch;
  zCVhShipHexSpecialAbilitySettings m_oBarrageAbilitySettings;
  zUInt m_uBarrageTargetCount = 8;
  zFloat m_fBarrageTargetingDuration = 1.0f;
  zInt32 m_iBarrageProjectileIndex = 6;
  zCFxGoPtr m_pBarrageFire;
  zCVhShipHexSpecialAbilitySettings m_oFireRainAbilitySettings;
  zUInt m_uFireRainCount = 100;
  zInt32 m_iFireRainProjectileIndex = 7;
  zCFxGoPtr m_pFireRainFire;
  zCVhShipHexSpecialAbilitySettings m_oLaserBladeAbilitySettings;
  zFloat m_fLaserBladeDps = 500.0f;
  zCTResourceRef<zCMaterial> m_rLaserBladeMaterialRef;
  zCFxGoPtr m_pLaserBladeStartFx;
  zCVhShipHexSpecialAbilitySettings m_oDeathRayAbilitySettings;
  zInt32 m_iDeathRayProjectileIndex = -1;
  // Edited and used, never saved.
  zFloat m_fDeathRayLoadDuration = 1.0f;
  zCFxGoPtr m_pDeathRayChargeFx;
  zCFxGoPtr m_pDeathRayFireFx;
  zCVhParticleGoPtr m_pDeathRayAimingFx;
  zCVhShipHexSpecialAbilitySettings m_oEnergyShotAbilitySettings;
  zFloat m_fEnergyShotDamageMul = 1.2f;
  zCVhShipHexSpecialAbilitySettings m_oHasteAbilitySettings;
  zFloat m_fHasteFreqMul = 1.2f;
  zCTResourceRef<zCGeometry> m_rZSStartGeometryRef;
  zCAnimDictionnary m_oZSStartAnimDictionary;
  zCTResourceRef<zCGeometry> m_rZSTargetGeometryRef;
  zCTResourceRef<zCGeometry> m_rZSEndGeometryRef;
  zCAnimDictionnary m_oZSEndAnimDictionary;
  zCVhParticleGoPtr m_pZSFxSmoke;
  zCVhParticleGoPtr m_pZSFxFire;
  zCFxGoPtr m_pZSFxExplosion;
  // Set by hand where no game scene names the content library (tools and tests); never saved.
  const zIVhProjectileLibrary* m_pProjectileLibrary = nullptr;
};

class zCVhShipHexStdGunGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexStdGunGo, zIVhShipHexGo, 0x3f1259, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Std Gun", its icon, version 1.0; the settings nested under "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexStdGunGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexStdGunSettings m_oShipHexSettings;
};

#pragma once
// The sentry's design data: a ship's point defence, combining up to three weapons (the anti-missile
// laser that shoots enemy missiles in its sector, the ion canon that fires ion shots through its own
// shooting profile, the drone launcher that keeps a flight of drones around the ship) and six
// abilities: Overload, Deviation, Gravity Beam, EMP, Defense Boost and IFF Jammer. The game object
// that holds them sits in the content library's hex table.

#include "game/ship/zVhGunShootSettings.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhToolTipRow.h"

#include <array>

class zCVhGameUiManager;
class zIVhProjectileLibrary;

class zCVhShipHexSentrySettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexSentrySettings, zCVhShipHexSettings, 0x2ba65c0, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The card texts of the two tool-tip rows.
  static constexpr zSVhCardRowKeys kAntiMissileRow = {82, 83, 84};
  static constexpr zUInt32 kIonShotName = 85;
  static constexpr zUInt32 kIonShotDetails[3] = {86, 87, 88};
  static constexpr zUInt32 kIonShotNote = 89;
  // The drone slots a sentry has; the places' spacing needs two at least.
  static constexpr zUInt kMinDrones = 2;
  static constexpr zUInt kMaxDrones = 16;

  // The display name, version 1.13, the members in the editor's groups and the drone count's range.
  static void StaticConstructor(zCMetaClass* meta);

  // The two animations the sentry plays, and every effect pointer resolving through the settings'
  // access.
  zCVhShipHexSentrySettings();

  // The base's values, then every layout from 1.0 on, each item from the version that added it. A
  // drone count outside 2..16 loads clamped into it: the run has 16 slots and spaces the drones by
  // count - 1.
  bool Serialize(zISerializer& serializer) override;
  zCVhShipHex* CreateHex() override;
  // The base's registration, the ion shot's sound, the two materials, the six abilities and their
  // texts, and the enabled ones offered after the base's in the fixed order: Deviation, Overload,
  // IFF Jammer, EMP, Gravity Beam, Defense Boost.
  void Register(zCGameObject* owner) override;
  // The base's, then every effect pointer binds by name.
  void PostRegister(zCGameObject* owner) override;
  // The base's, the six abilities, the two materials; the shot sound leaves its owner first.
  void Unregister(zCGameObject* owner) override;
  // The base's pictos, then those of the ion and anti-missile rows.
  void BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const override;
  // The ion row (when the canon is fitted) and the anti-missile row (when the laser is), with the
  // card texts of the HUD when given; the ion figures come from the library's projectile (zeros
  // without one).
  void BuildToolTipRows(zCVhGameUiManager* pHud, const zIVhProjectileLibrary* library, zCTArray<zSVhToolTipRow>& rows) const;

  // Defense Boost's shown bonus: (factor - 1) x 100, rounded up only when more than a half above its
  // whole part.
  static zInt32 GetBoostPercent(zFloat fFactor);
  // The values Defense Boost's text shows, in order: the bonus percent with the ion canon fitted,
  // then the hex nuts per missile with the laser fitted; how many there are (none with neither).
  zUInt GetDefenseBoostValues(zInt32 (&values)[2]) const;
  // The library the settings' owner reaches through its game scene, or the one set by hand.
  const zIVhProjectileLibrary* FindProjectileLibrary(zCGameObject* owner) const;

  // In the order they register: Overload, Deviation, Gravity Beam, EMP, IFF Jammer, Defense Boost.
  std::array<zCVhShipHexSpecialAbilitySettings*, 6> GetSentryAbilities() {
    return {&m_oOverloadAbilitySettings, &m_oDeviationAbilitySettings, &m_oGravityBeamAbilitySettings,
            &m_oEmpAbilitySettings,      &m_oIffJammerAbilitySettings, &m_oDefenseBoostAbilitySettings};
  }

  bool m_bMissileSentry = true;
  zFloat m_fFireRate = 1.0f;
  zFloat m_fSentryAngle = 2.0943952f;
  zFloat m_fSentryRangeMin = 5.0f;
  zFloat m_fSentryRangeMax = 25.0f;
  zCTResourceRef<zCMaterial> m_rLaserMaterialRef;
  zCFxGoPtr m_pShotFx;
  zCFxGoPtr m_pOnTargetFx;
  bool m_bIonCanon = false;
  zFloat m_fIonRotSpeed = 6.2831855f;
  zCVhGunShootSettings m_oIonShootSettings;
  bool m_bDroneSentry = false;
  zInt32 m_iPlayerDroneIndex = -1;
  zInt32 m_iEnemyDroneIndex = -1;
  zUInt m_uMaxDroneCount = 4;
  zFloat m_fDroneSpawnRate = 2.0f;
  zFloat m_fDroneSpawnAngle = 2.0943952f;
  zFloat m_fDroneSpawnRange = 20.0f;
  zFloat m_fDroneSpawnEjectSpeed = 2.75f;
  zFloat m_fDroneSpeed = 1.0f;
  zCVhShipHexSpecialAbilitySettings m_oDeviationAbilitySettings;
  zCFxGoPtr m_pDeviationStartFx;
  zCVhParticleGoPtr m_pDeviationOnFx;
  zCVhShipHexSpecialAbilitySettings m_oOverloadAbilitySettings;
  zCFxGoPtr m_pOverloadStartFx;
  zCVhParticleGoPtr m_pOverloadOnFx;
  zFloat m_fOverloadFireRate = 4.0f;
  zCVhShipHexSpecialAbilitySettings m_oGravityBeamAbilitySettings;
  zCFxGoPtr m_pGravityBeamCatchFx;
  zCVhShipHexSpecialAbilitySettings m_oEmpAbilitySettings;
  zFloat m_fEmpOutOfOrderDuration = 4.0f;
  zFloat m_fEmpWavePeriod = 2.0f;
  zCFxGoPtr m_pEmpWaveStartFx;
  zCVhShipHexSpecialAbilitySettings m_oDefenseBoostAbilitySettings;
  zUInt m_uReuseHexNut = 5;
  zFloat m_fParalyzeBoost = 1.5f;
  zCVhShipHexSpecialAbilitySettings m_oIffJammerAbilitySettings;
  zCFxGoPtr m_pIffJammerFx;
  zCTResourceRef<zCMaterial> m_rIffMaterialRef;
  // Set by hand where no game scene names the content library (tools and tests); never saved.
  const zIVhProjectileLibrary* m_pProjectileLibrary = nullptr;
};

class zCVhShipHexSentryGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexSentryGo, zIVhShipHexGo, 0x4c815, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Missile Sentry", its icon, version 1.0; the settings nested under
  // "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexSentryGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexSentrySettings m_oShipHexSettings;
};

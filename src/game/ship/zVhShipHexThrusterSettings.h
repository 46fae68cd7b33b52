#pragma once
// The thruster's design data: its force and charge time, its exhaust, and its six abilities: Boost
// (stronger thrust), Break (hex-nut pickups ejected behind the ship), Burn (flames shot backwards),
// TimeStretch (the run's time eased down and back), HyperSpace (a jump) and Optimization (a passive
// thrust multiplier). The game object that holds them sits in the content library's hex table.

#include "engine/components/zGoCptParticle.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhToolTipRow.h"

#include <array>

class zCVhGameUiManager;

class zCVhShipHexThrusterSettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexThrusterSettings, zCVhShipHexSettings, 0x2ba875a, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The card texts of the tool-tip row.
  static constexpr zSVhCardRowKeys kThrustRow = {65, 66, 67};

  // The display name, version 1.18, the members in the editor's groups and the editor's minimums.
  static void StaticConstructor(zCMetaClass* meta);

  // The effect pointers resolve through the settings' own access.
  zCVhShipHexThrusterSettings();

  // The base's values, then every layout from 1.0 on, with the values older files held and nothing
  // reads any more read and dropped; files below 1.17 end before the Break start effect.
  bool Serialize(zISerializer& serializer) override;
  zCVhShipHex* CreateHex() override;
  // The base's registration, the "Thruster Particles" component, the six abilities with their texts,
  // and the enabled ones after the base's: Break, Boost, Burn, TimeStretch, HyperSpace, Optimization.
  void Register(zCGameObject* owner) override;
  // The base's, then the thirteen effect pointers bind by name.
  void PostRegister(zCGameObject* owner) override;
  // The component leaves its owner, the base's, then the six abilities.
  void Unregister(zCGameObject* owner) override;
  // The base's pictos, then the thrust row's.
  void BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const override;
  // The thrust row: the force x 100 as a whole number.
  void BuildToolTipRows(zCVhGameUiManager* pHud, zCTArray<zSVhToolTipRow>& rows) const;

  // Break, Boost, Burn, TimeStretch, HyperSpace, Optimization.
  std::array<zCVhShipHexSpecialAbilitySettings*, 6> GetThrusterAbilities() {
    return {&m_oBreakAbilitySettings, &m_oBoostAbilitySettings, &m_oBurnAbilitySettings,
            &m_oTimeStretchAbilitySettings, &m_oHyperSpaceAbilitySettings, &m_oOptimAbilitySettings};
  }
  // The Optimization text's number: (ratio - 1) x 100, up only when the part past the whole number
  // (towards zero) is above one half, down otherwise (20.5 shows 20, -20.2 shows -21).
  static zInt32 OptimizationPercent(zFloat fRatio);

  zFloat m_fThrustForce = 1.0f;
  zFloat m_fThrustChargeDuration = 2.0f;
  zCVhShipHexSpecialAbilitySettings m_oBoostAbilitySettings;
  zFloat m_fThrustBoostForce = 3.0f;
  zCVhShipHexSpecialAbilitySettings m_oBreakAbilitySettings;
  zFloat m_fTotalHexnut = 50.0f;
  zCVhShipHexSpecialAbilitySettings m_oBurnAbilitySettings;
  zFloat m_fFlameConeAngle = 0.785398f;
  zFloat m_fFlameShootFreq = 20.0f;
  zInt32 m_iFlameProjectileIndex = -1;
  zCVhShipHexSpecialAbilitySettings m_oTimeStretchAbilitySettings;
  zFloat m_fTimeStretchRatio = 0.2f;
  zCVhShipHexSpecialAbilitySettings m_oHyperSpaceAbilitySettings;
  zFloat m_fHyperSpaceRatio = 2.0f;
  zFloat m_fHyperSpaceThrust = 10.0f;
  zFloat m_fHyperSpaceDuration = 4.0f;
  zCVhShipHexSpecialAbilitySettings m_oOptimAbilitySettings;
  zFloat m_fOptimThrustRatio = 1.2f;
  // Stored and edited; nothing at run time reads them.
  zFloat m_fThrustRatioMaxSpeed = 0.5f;
  zFloat m_fThrustRatioMaxAcc = 2.0f;
  zFloat m_fThrustRatioBrakingDist = 0.2f;
  zFloat m_fThrustRatioSteeringRatio = 5.0f;
  zCFxGoPtr m_pThrustStartFx;
  zCVhParticleGoPtr m_pThrustOnFx;
  zCVhParticleGoPtr m_pRetroThrustOnFx;
  zCFxGoPtr m_pBurnStartFx;
  zCVhParticleGoPtr m_pBurnOnFx;
  zCFxGoPtr m_pBreakSpawnFx;
  zCFxGoPtr m_pBreakOnStartFx;
  zCVhParticleGoPtr m_pBreakOnFx;
  zCVhParticleGoPtr m_pBreakOn2Fx;
  zCFxGoPtr m_pBoostStartFx;
  zCVhParticleGoPtr m_pBoostOnFx;
  zCVhParticleGoPtr m_pTimeStretchOnFx;
  zCVhParticleGoPtr m_pHyperSpaceOnFx;
  // Runs as a component of the owning game object; the run-time hex does not use it.
  zCGoCptParticle m_oThrusterParticles;
  // The game object the component belongs to while registered.
  zCGameObject* m_pOwner = nullptr;
};

class zCVhShipHexThrusterGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexThrusterGo, zIVhShipHexGo, 0x874bc3, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Thruster", its icon, version 1.1; the settings nested under "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexThrusterGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexThrusterSettings m_oShipHexSettings;
};

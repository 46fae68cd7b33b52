#pragma once
// The power generator's design data: the power it feeds into the ship's balance (or, as a drain,
// takes from it), its lighting mesh and its four abilities: OverHeat (more power for a time), Build
// Frenzy (cheaper and faster building), Repair Adj (its neighbours or the whole ship, over a time or
// at once) and Infuse Power (power for the whole ship for a time). The game object that holds them
// sits in the content library's hex table.

#include "engine/components/zGoCptParticle.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhToolTipRow.h"

#include <array>

class zCVhGameUiManager;

class zCVhShipHexPowerGenSettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexPowerGenSettings, zCVhShipHexSettings, 0x2ba6df4, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The card texts of the tool-tip row: drain, then generator.
  static constexpr zSVhCardRowKeys kDrainRow = {76, 77, 78};
  static constexpr zSVhCardRowKeys kGeneratorRow = {79, 80, 81};

  // The display name, version 1.18, the members in the editor's groups and the editor's clamps.
  static void StaticConstructor(zCMetaClass* meta);

  // The effect pointers resolve through the settings' own access.
  zCVhShipHexPowerGenSettings();

  // The base's values, then every layout from 1.0 on. The Build Frenzy hex-nut ratio is stored twice
  // and the build-time ratio never: a loaded design keeps its build-time ratio.
  bool Serialize(zISerializer& serializer) override;
  zCVhShipHex* CreateHex() override;
  // The base's registration, the lighting resources, the "Power Particles" component, the four
  // abilities with their texts, and the enabled ones ahead of the base's: Build Frenzy, Infuse
  // Power, Repair Adj, OverHeat.
  void Register(zCGameObject* owner) override;
  // The base's, then the eight effect pointers bind by name.
  void PostRegister(zCGameObject* owner) override;
  // The base's, the four abilities, the lighting resources; the component leaves its owner first.
  void Unregister(zCGameObject* owner) override;
  // The base's pictos, then the power row's.
  void BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const override;
  // The power row: the drain's picture and a count of minus the power, or the generator's.
  void BuildToolTipRows(zCVhGameUiManager* pHud, zCTArray<zSVhToolTipRow>& rows) const;

  // OverHeat, Build Frenzy, Repair Adj, Infuse Power.
  std::array<zCVhShipHexSpecialAbilitySettings*, 4> GetPowerAbilities() {
    return {&m_oOverHeatAbilitySettings, &m_oBuildFrenzyPowerAbility, &m_oRepairAdjAbilitySettings,
            &m_oInfusePowerAbilitySettings};
  }
  // The savings of Build Frenzy in percent, rounded up: hex nuts, build time.
  static zInt32 SavingPercent(zFloat fRatio);

  zCTResourceRef<zCGeometry> m_rLightingGeometryRef;
  zCTResourceRef<zCMaterial> m_rLightingMaterialRef;
  bool m_bNegativePower = false;
  zUInt m_uPowerGenerated = 1;
  zCVhShipHexSpecialAbilitySettings m_oOverHeatAbilitySettings;
  zUInt m_uOverHeatPowerGenerated = 2;
  zCVhShipHexSpecialAbilitySettings m_oBuildFrenzyPowerAbility;
  zFloat m_fBuildFrenzyHextNutRatio = 0.5f;
  zFloat m_fBuildFrenzyBuildTimeRatio = 0.2f;
  zCVhShipHexSpecialAbilitySettings m_oRepairAdjAbilitySettings;
  zFloat m_fTotalRepairAdj = 2.0f;
  bool m_bMassRepair = false;
  bool m_bInstantRepairAll = false;
  zCVhShipHexSpecialAbilitySettings m_oInfusePowerAbilitySettings;
  zUInt m_uInfusePowerGenerated = 1;
  zCVhParticleGoPtr m_pRepairFx;
  zCVhParticleGoPtr m_pOverHeatFx;
  zCFxGoPtr m_pMassRepairFx;
  zCFxGoPtr m_pMassRepairWaveStartFx;
  zFloat m_fMassRepairWaveSpeed = 10.0f;
  zFloat m_fMassRepairWavePeriod = 1.0f;
  zCFxGoPtr m_pInfusePowerFx;
  zCFxGoPtr m_pInfusePowerWaveStartFx;
  zFloat m_fInfusePowerWaveSpeed = 10.0f;
  zFloat m_fInfusePowerWavePeriod = 1.0f;
  zCFxGoPtr m_pBuildFrenzyStartFx;
  zCVhParticleGoPtr m_pBuildFrenzyActiveFx;
  // Runs as a component of the owning game object; the run-time hex does not use it.
  zCGoCptParticle m_oPowerParticles;
  // The game object the component belongs to while registered.
  zCGameObject* m_pOwner = nullptr;
};

class zCVhShipHexPowerGenGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexPowerGenGo, zIVhShipHexGo, 0x4dcc9, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Power Generator", its icon, version 1.1; the settings nested under
  // "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexPowerGenGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexPowerGenSettings m_oShipHexSettings;
};

#pragma once
// The shield hex's design data: the shield's radius, points, reload and starting time, its collision
// sphere, its look (a sphere mesh with a normal and a hard material and the spring of its radius),
// its effects and its five abilities: Recharge (fast reload), Inflate (a larger shield), Hardened (a
// damage reduction after a charge), Collapse (the shield shrinks away while the whole ship is
// protected) and Resilience (a further reduction). The game object that holds them sits in the
// content library's hex table.

#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhToolTipRow.h"

#include <array>

class zCVhGameUiManager;

class zCVhShipHexShieldSettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexShieldSettings, zCVhShipHexSettings, 0x2b974be, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The card texts of the two tool-tip rows.
  static constexpr zSVhCardRowKeys kGeneratorRow = {68, 69, 72};
  static constexpr zUInt32 kGeneratorDetail2 = 70;
  static constexpr zUInt32 kGeneratorDetail3 = 71;
  static constexpr zSVhCardRowKeys kRangeRow = {73, 74, 75};

  // The display name, version 1.20, the members in the editor's groups and the editor's minimums.
  static void StaticConstructor(zCMetaClass* meta);

  // The effect and particle pointers resolve through the settings' own access.
  zCVhShipHexShieldSettings();

  // The base's values, then every layout from 1.0 on, with the values older files held and nothing
  // reads any more read and dropped. The inflated collision sphere is never saved.
  bool Serialize(zISerializer& serializer) override;
  zCVhShipHex* CreateHex() override;
  // The base's registration, the five abilities (Recharge, Inflate, Hardened, Collapse, Resilience)
  // with their texts, both collision radii forced from the shield's radii, the sphere's resources,
  // and the enabled abilities after the base's in that order.
  void Register(zCGameObject* owner) override;
  // The base's, then the eight effect and particle pointers bind by name.
  void PostRegister(zCGameObject* owner) override;
  // The base's, the five abilities, the sphere's resources.
  void Unregister(zCGameObject* owner) override;
  // The base's pictos, then the generator row's and the range row's.
  void BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const override;
  // The generator row (the points as its count, three details and a note) and the range row (the
  // picture of the radius's size class, the class in its detail).
  void BuildToolTipRows(zCVhGameUiManager* pHud, zCTArray<zSVhToolTipRow>& rows) const;

  // Recharge, Inflate, Hardened, Collapse, Resilience.
  std::array<zCVhShipHexSpecialAbilitySettings*, 5> GetShieldAbilities() {
    return {&m_oRechargeAbilitySettings, &m_oInflateAbilitySettings, &m_oHardenedAbilitySettings,
            &m_oCollapseAbilitySettings, &m_oResilienceAbilitySettings};
  }
  // The size class of a radius: 3 above 7.1, 2 above 4.7, 1 above 2.3, else 0.
  static zInt32 SizeClass(zFloat fRadius);
  // The range picture of a radius: classes 3 and 2 their own, 1 and 0 the smallest.
  static zSz RangePicto(zFloat fRadius);

  zFloat m_fShieldRadius = 2.4f;
  zFloat m_fShieldHp = 1000.0f;
  zFloat m_fShieldReloadSpeed = 10.0f;
  zFloat m_fTimeBeforeReload = 5.0f;
  zFloat m_fShieldStartingDuration = 0.0f;
  zCVhCollisionSettings m_oShieldCollisionSettings;
  zCVhShipHexSpecialAbilitySettings m_oRechargeAbilitySettings;
  zFloat m_fRechargeSpeed = 100.0f;
  zCVhShipHexSpecialAbilitySettings m_oHardenedAbilitySettings;
  zFloat m_fHardenedDmgReduction = 0.5f;
  zFloat m_fHardenedChargeDuration = 1.1f;
  zCFxGoPtr m_pHardenedFx;
  zCVhShipHexSpecialAbilitySettings m_oInflateAbilitySettings;
  zFloat m_fInflateRadius = 6.0f;
  // The inflated shield's sphere: Register sets its radius; never saved.
  zCVhCollisionSettings m_oInflateCollisionSettings;
  zCFxGoPtr m_pInflateFx;
  zCVhShipHexSpecialAbilitySettings m_oCollapseAbilitySettings;
  zCFxGoPtr m_pCollapseFx;
  zCVhShipHexSpecialAbilitySettings m_oResilienceAbilitySettings;
  zFloat m_fResilienceDmgReduction = 0.2f;
  zCTResourceRef<zCGeometry> m_rShieldGeometryRef;
  zCTResourceRef<zCMaterial> m_rShieldMaterialRef;
  zCTResourceRef<zCMaterial> m_rShieldHardMaterialRef;
  zFloat m_fMeshRadiusBrakingDist = 1.0f;
  zFloat m_fMeshRadiusMaxSpeed = 5.0f;
  zFloat m_fMeshRadiusMaxAcc = 5.0f;
  zFloat m_fMeshRadiusSteeringRatio = 10.0f;
  // The saved names of the last three keep their files' spelling.
  zCFxGoPtr m_pImpactShielFx;
  zCFxGoPtr m_pShieldEmptyFx;
  zCFxGoPtr m_pShieldRechargeFx;
  zCVhParticleGoPtr m_pShielOnFx;
  zCVhParticleGoPtr m_pShielOnBoostFx;
};

class zCVhShipHexShieldGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexShieldGo, zIVhShipHexGo, 0x87a857, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Shield", its icon, version 1.1; the settings nested under "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexShieldGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexShieldSettings m_oShipHexSettings;
};

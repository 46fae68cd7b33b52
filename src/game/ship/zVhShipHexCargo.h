#pragma once
// The cargo hex: a ship's freight and its value, with four abilities of its own (Expert repairs
// the company's neighbours, Plunder turns the cargo into hex nuts and ends the hex, Spawn Random
// builds a hex on a random occupied cell, Clear Defense puts the run's defences out of order).
// Cargo hexes of AI ships may form an AI network; one cut off from it is worth nothing.

#include "game/kit/zVhGoPtrKinds.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"

#include <array>

class zCVhShipHexCargoSettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexCargoSettings, zCVhShipHexSettings, 0x28e54e4, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, version 1.10 and the members in the editor's groups.
  static void StaticConstructor(zCMetaClass* meta);

  // The six effect pointers resolve through the settings' own access.
  zCVhShipHexCargoSettings();

  // The base's values, then every layout from 1.0 (two numbers nothing reads) to 1.10.
  bool Serialize(zISerializer& serializer) override;
  zCVhShipHex* CreateHex() override;
  // The four abilities set up and, when enabled, offered with their values in their texts; then
  // the base's registration.
  void Register(zCGameObject* owner) override;
  // The base's, then the six effect pointers bind by name.
  void PostRegister(zCGameObject* owner) override;
  // The four abilities let go, then the base's.
  void Unregister(zCGameObject* owner) override;
  bool HasAiNetwork() const override { return m_bAiNetwork; }

  // Expert, Plunder, Spawn Random, Clear Defense.
  std::array<zCVhShipHexSpecialAbilitySettings*, 4> GetCargoAbilities() {
    return {&m_oExpertAbilitySettings, &m_oPlunderAbilitySettings, &m_oSpawnRandomAbilitySettings,
            &m_oClearShieldAbilitySettings};
  }

  zCVhShipHexSpecialAbilitySettings m_oExpertAbilitySettings;
  zFloat m_fExpertRepairValue = 200.0f;
  zCVhShipHexSpecialAbilitySettings m_oPlunderAbilitySettings;
  zFloat m_fPlunderValue = 500.0f;
  zCVhShipHexSpecialAbilitySettings m_oSpawnRandomAbilitySettings;
  // Only shown in the ability's text: the ability's cool-down is the real period.
  zFloat m_fSpawnRandomPeriod = 60.0f;
  zCVhShipHexSpecialAbilitySettings m_oClearShieldAbilitySettings;
  zFloat m_fClearShieldPeriod = 120.0f;
  zFloat m_fClearShieldDuration = 10.0f;
  bool m_bAiNetwork = false;
  // Saved and edited; nothing at run time reads it.
  bool m_abAiNetworkConnectionAngle[6] = {};
  zCVhParticleGoPtr m_pPlunderFx;
  zCVhParticleGoPtr m_pExpertFx;
  zCFxGoPtr m_pClearShieldFx;
  zCFxGoPtr m_pClearShieldWarningFx;
  zCFxGoPtr m_pSpawnRandomFx;
  zCFxGoPtr m_pSpawnRandomWarningFx;
};

class zCVhShipHexCargo : public zCVhShipHex {
  Z_REFLECT_OBJECT(zCVhShipHexCargo, zCVhShipHex, 0x4b9da37, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  // Always on; a destroyed cargo hex leaves the ship.
  explicit zCVhShipHexCargo(const zCVhShipHexCargoSettings* settings);

  // The library kind Spawn Random builds.
  static constexpr zInt32 kSpawnKind = 32;
  // The warning comes when the cool-down left crosses this many seconds.
  static constexpr zFloat kWarningLead = 5.0f;

  // The four abilities bound to their settings, their cool-downs started at random.
  void CreateFx() override;
  void ReleaseFx() override;
  bool IsNetworkHex() const override;
  // A network hex is worth its cargo only while it works on the network.
  zUInt GetCargoValue() const override;
  // A network hex cut off from the network does not glow.
  void StatePowered(zInt32 event, const zSTimePair* time) override;

  const zCVhShipHexCargoSettings& GetCargoSettings() const {
    return *static_cast<const zCVhShipHexCargoSettings*>(m_pSettings);
  }
  bool IsConnected() const { return m_iNetworkDistance >= 0; }

  // Until the hex base runs the abilities' payment and timers, these start an ability's duration
  // and run its effect; the working state updates the running ones.
  void ActivateExpert() { Activate(m_oExpertRt); }
  void ActivatePlunder() {
    if (CanPlunder()) Activate(m_oPlunderRt);
  }
  // Plunder needs another cargo hex on the ship.
  bool CanPlunder() const;
  // Spawn Random and Clear Defense wait while the hexes are off or the run holds.
  bool CanRunTimedAbilities() const;
  // Library kind 32 on a random cell that a hex covers; then the effect at the crystal.
  void SpawnRandom();
  // The run's category-1 hexes out of order for the settings' duration; then the effect at fx1.
  void ClearDefense();
  // Counts the two timed abilities' cool-downs down, warns 5 s before and runs them when due.
  void UpdateTimedAbilities(zFloat fDt);

  zCVhShipHexSpecialAbilityRt m_oExpertRt;
  zCVhShipHexSpecialAbilityRt m_oPlunderRt;
  zCVhShipHexSpecialAbilityRt m_oSpawnRandomRt;
  zCVhShipHexSpecialAbilityRt m_oClearShieldRt;
  // The cool-downs left of Spawn Random and Clear Defense, and as the previous frame saw them.
  zFloat m_fSpawnRandomCoolDown = 0.0f;
  zFloat m_fPrevSpawnRandomCoolDown = 0.0f;
  zFloat m_fClearShieldCoolDown = 0.0f;
  zFloat m_fPrevClearShieldCoolDown = 0.0f;
  // How often a warning came, for each of the two.
  zUInt m_uSpawnRandomWarnings = 0;
  zUInt m_uClearShieldWarnings = 0;

 private:
  // The ability's duration left is its first value.
  static void Activate(zCVhShipHexSpecialAbilityRt& rt);
  // The duration left after dt; false once it has run out (the ability then ends).
  static bool RunFor(zCVhShipHexSpecialAbilityRt& rt, zFloat fDt);
  void UpdateExpert(zFloat fDt);
  void UpdatePlunder(zFloat fDt);
};

class zCVhShipHexCargoGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexCargoGo, zIVhShipHexGo, 0x6ae9a22, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Cargo", its icon, version 1.0; the settings nested under "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexCargoGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexCargoSettings m_oShipHexSettings;
};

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

  bool IsNetworkHex() const override;
  // A network hex is worth its cargo only while it works on the network.
  zUInt GetCargoValue() const override;
  // A network hex cut off from the network does not glow.
  void StatePowered(zInt32 event, const zSTimePair* time) override;

  const zCVhShipHexCargoSettings& GetCargoSettings() const {
    return *static_cast<const zCVhShipHexCargoSettings*>(m_pSettings);
  }
  bool IsConnected() const { return m_iNetworkDistance >= 0; }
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

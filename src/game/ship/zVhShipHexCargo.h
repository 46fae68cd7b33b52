#pragma once
// The cargo hex: a ship's freight and its value, with four abilities of its own (Expert repairs
// the company's neighbours, Plunder turns the cargo into hex nuts and ends the hex, Spawn Random
// builds a hex on a random occupied cell, Clear Defense puts the run's defences out of order).
// Cargo hexes of AI ships may form an AI network; one cut off from it is worth nothing.

#include "game/kit/zVhGoPtrKinds.h"
#include "game/run/zVhLocator.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"

#include <array>

class zCFxGo;
class zCParticlesEmitter3dObject;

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
  ~zCVhShipHexCargo() override;

  // The library kind Spawn Random builds.
  static constexpr zInt32 kSpawnKind = 32;
  // The warning comes when the cool-down left crosses this many seconds.
  static constexpr zFloat kWarningLead = 5.0f;

  // The four abilities bound ahead of the base's own, then the locators "fx1", "fx2", "crystal".
  void CreateFx() override;
  // The base's, then the four abilities let go.
  void ReleaseFx() override;
  // The effects hang under the hex's node: they go before it.
  void ReleaseVisual() override;
  bool IsNetworkHex() const override;
  // A network hex is worth its cargo only while it works on the network.
  zUInt GetCargoValue() const override;
  // Entering arms the abilities' delegates, makes the two particle instances and starts the two
  // timed cool-downs at random; each frame runs the abilities in effect and the warnings.
  void StatePowered(zInt32 event, const zSTimePair* time) override;

  const zCVhShipHexCargoSettings& GetCargoSettings() const {
    return *static_cast<const zCVhShipHexCargoSettings*>(m_pSettings);
  }
  bool IsConnected() const { return m_iNetworkDistance >= 0; }

  // Plunder needs another cargo hex on the ship.
  bool CanPlunder() const;
  // Spawn Random and Clear Defense wait while the hexes are off or the run holds.
  bool CanRunTimedAbilities() const;
  // Library kind 32 on a random cell that a hex covers; then the effect at the crystal.
  void SpawnRandom();
  // The run's category-1 hexes out of order for the settings' duration; then the effect at fx1.
  void ClearDefense();

  zCVhShipHexSpecialAbilityRt m_oExpertRt;
  zCVhShipHexSpecialAbilityRt m_oPlunderRt;
  zCVhShipHexSpecialAbilityRt m_oSpawnRandomRt;
  zCVhShipHexSpecialAbilityRt m_oClearShieldRt;
  // The cool-downs left of Spawn Random and Clear Defense as the previous frame saw them.
  zFloat m_fPrevSpawnRandomCoolDown = 0.0f;
  zFloat m_fPrevClearShieldCoolDown = 0.0f;
  // How often a warning came, for each of the two.
  zUInt m_uSpawnRandomWarnings = 0;
  zUInt m_uClearShieldWarnings = 0;
  // "fx1", "fx2" and "crystal" of the hex's mesh.
  zCVhLocator m_aoLocators[3];
  // The Plunder and Expert effects while the hex works; owned.
  zCParticlesEmitter3dObject* m_pPlunderFx = nullptr;
  zCParticlesEmitter3dObject* m_pExpertFx = nullptr;

 private:
  enum : zUInt { kFx1Locator, kFx2Locator, kCrystalLocator };
  // The abilities' delegates.
  void OnActivateExpert(const void*) { ActivateSpecialAbility(m_oExpertRt); }
  void OnActivatePlunder(const void*) { ActivateSpecialAbility(m_oPlunderRt); }
  void OnSpawnRandom(const void*) { SpawnRandom(); }
  void OnClearDefense(const void*) { ClearDefense(); }
  // A plunder that ends, however it ends, ends the hex.
  void OnPlunderEnd(const void*) { Post(kDestroyedCall); }
  void UpdateExpert(const zSTimePair& time);
  void UpdatePlunder(const zSTimePair& time);
  // The warning fx at the locator when the cool-down left crossed kWarningLead since last frame.
  void Warn(const zCVhShipHexSpecialAbilityRt& rt, zFloat& fPrevious, zUInt& uWarnings, zCFxGo* pFx, zUInt uLocator);
  // The instance follows the hex's node and runs a frame, its new particles taking the ship's velocity.
  void RunEffect(zCParticlesEmitter3dObject* pFx, const zSTimePair& time);
  void PostNetworkUpdate();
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

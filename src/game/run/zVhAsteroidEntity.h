#pragma once
// Asteroids and crystaloids, the passive run entities: they drift in a straight line and tumble,
// take damage like every run entity, and a big one splits into smaller pieces when destroyed. The
// guns' aiming also tests a target's class against the asteroid's (ion shots are wasted on rock).

#include "game/run/zVhRunEntity.h"

class zCVhAsteroidEntitySettings : public zCVhRunEntitySettings {
  Z_REFLECT_OBJECT(zCVhAsteroidEntitySettings, zCVhRunEntitySettings, 0x2e95949, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Asteroid Entity Settings", version 1.5, the fields in their groups.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhAsteroidEntitySettings() = default;

  // The run-entity fields, then the asteroid's: files before 1.2 end before the split fields, which
  // keep their defaults.
  bool Serialize(zISerializer& serializer) override;

  zCVhRunEntity* CreateEntity() override;
  // The base's, then the collision damage and, for a big one, the split.
  void BuildLogbookDesc(zCVhCardDesc& card, zCVhRunManager& run) override;
  void AddToolTipPictos(zCVhRunManager& run, zCVhToolTipRunThreatDesc& content) override;

  bool m_bCrystaloid = false;
  zFloat m_fAsteroidRotSpeed = 1.0f;
  zFloat m_fAsteroidRollMaxSpeed = 0.5f;
  bool m_bBigOne = false;
  bool m_bSpawnBig = false;
  zUInt32 m_uSplitCount = 2;
  // π/2.
  zFloat m_fRandSpreadAngle = 1.5707964f;
};

class zCVhAsteroidEntity : public zCVhRunEntity {
  Z_REFLECT_OBJECT(zCVhAsteroidEntity, zCVhRunEntity, 0x4ba87a7, concrete)

 public:
  // The library's run-entity slots of the split pieces.
  static constexpr zInt32 kBigAsteroidSlot = 6;
  static constexpr zInt32 kSmallAsteroidSlot = 7;
  static constexpr zInt32 kBigCrystaloidSlot = 10;
  static constexpr zInt32 kSmallCrystaloidSlot = 11;

  // Registers the class version only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCVhAsteroidEntity(zCVhAsteroidEntitySettings* pSettings) : zCVhRunEntity(pSettings) {}

  // Enter: a random body turn and roll speeds. Update: tumbles and drifts at its speed (capped at
  // 1000).
  void StateAlive(zInt32 iEvent, const zSTimePair& time) override;
  // Enter: a big one splits into pieces over its spread (the base counts the kill first).
  void StateDestroyed(zInt32 iEvent, const zSTimePair& time) override;

  const zCVhAsteroidEntitySettings* GetAsteroidSettings() const {
    return static_cast<const zCVhAsteroidEntitySettings*>(m_pSettings);
  }

  zFloat m_fRollSpeedZ = 0.0f;
  zFloat m_fRollSpeedY = 0.0f;
  // The tumbling body's turn; the entity's rotation keeps its heading.
  zCQuaternion m_oBodyRotation = zCQuaternion::Identity;

 protected:
  // Made by its settings, never through the meta class.
  zCVhAsteroidEntity() = default;

 private:
  void Split();
};

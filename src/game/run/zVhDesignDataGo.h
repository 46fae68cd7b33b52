#pragma once
// The run's design data as game objects, so that the library level can place and name them and the
// content library's tables can bind them: projectiles (one class per kind, each wrapping that kind's
// settings), run entities and bonuses. The run-entity kinds and the bonus record come with the
// entities and the loot; here are the classes the tables name.

#include "engine/game/zPosRotGo.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhStarfighterEntity.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunEntity.h"

class zIVhProjectileGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zIVhProjectileGo, zCPosRotGo, 0x2048281, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.3; nothing of its own is saved.
  static void StaticConstructor(zCMetaClass* meta);

  zIVhProjectileGo() = default;
  zIVhProjectileGo(const zIVhProjectileGo&) = delete;
  zIVhProjectileGo& operator=(const zIVhProjectileGo&) = delete;

  // The placed object; files of version 1.2 carry two floats and an old collision record after it,
  // which are read and dropped.
  bool Serialize(zISerializer& serializer) override;
  // The settings bind their effects through this object, then the object registers; unregistering
  // lets the object go first, then the settings' scene resources.
  void Register() override;
  void Unregister() override;

  zCVhProjectileSettings* GetSettings() const { return m_pSettings; }
  // The editor edits the settings in place: the setter has nothing to do.
  zISerializable* Ui_GetSettings() const { return m_pSettings; }
  void Ui_SetSettings(zISerializable*) {}

 protected:
  // The kind's embedded settings; set by the kind's constructor.
  zCVhProjectileSettings* m_pSettings = nullptr;
};

// One class per projectile kind: the settings nested under "m_oProjectileSettings".
template <class TSettings>
class zTVhProjectileGo : public zIVhProjectileGo {
 public:
  zTVhProjectileGo() { m_pSettings = &m_oProjectileSettings; }
  TSettings m_oProjectileSettings;
};

class zCVhProjectileLaserGo : public zTVhProjectileGo<zCVhProjectileLaserSettings> {
  Z_REFLECT_OBJECT(zCVhProjectileLaserGo, zIVhProjectileGo, 0x15cd59, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Projectile - Laser", version 1.1.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
};

class zCVhProjectileTorpedoGo : public zTVhProjectileGo<zCVhProjectileTorpedoSettings> {
  Z_REFLECT_OBJECT(zCVhProjectileTorpedoGo, zIVhProjectileGo, 0xe457f5, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Projectile - Torpedo", version 1.1.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
};

class zCVhProjectileMissileGo : public zTVhProjectileGo<zCVhProjectileMissileSettings> {
  Z_REFLECT_OBJECT(zCVhProjectileMissileGo, zIVhProjectileGo, 0xd9113d, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Projectile - Missile", version 1.1.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
};

// The interface of the run-entity kinds; the kinds, which embed their settings, come with the
// entities.
class zIVhRunEntityGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zIVhRunEntityGo, zCPosRotGo, 0x4ac9811, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.0 and the editor's view of the settings; nothing of its own is saved.
  static void StaticConstructor(zCMetaClass* meta);

  zIVhRunEntityGo() = default;
  zIVhRunEntityGo(const zIVhRunEntityGo&) = delete;
  zIVhRunEntityGo& operator=(const zIVhRunEntityGo&) = delete;

  // The settings take this object as their owner and run their hook, then the object registers;
  // unregistering runs the settings' hook first, as the hexes do.
  void Register() override;
  void PostRegister() override;
  void Unregister() override;

  zCVhRunEntitySettings* GetSettings() const { return m_pSettings; }
  zISerializable* Ui_GetSettings() const { return m_pSettings; }
  void Ui_SetSettings(zISerializable*) {}

 protected:
  // The kind's embedded settings; set by the kind's constructor.
  zCVhRunEntitySettings* m_pSettings = nullptr;
};

// A bonus kind placed in the library level: its record is saved under "m_oBonusSettings".
class zCVhBonusGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhBonusGo, zCPosRotGo, 0x2a4887d, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Basic Entity - Bonus", its icon, version 1.0 and the editor's view of the settings.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhBonusGo() = default;
  zCVhBonusGo(const zCVhBonusGo&) = delete;
  zCVhBonusGo& operator=(const zCVhBonusGo&) = delete;

  bool Serialize(zISerializer& serializer) override;
  // The record's hook with this object, then the object's registration; unregistering runs the
  // record's hook first.
  void Register() override;
  void Unregister() override;

  // The kind's record; a kind made in code may answer its own.
  virtual zCVhBonusSettings* GetBonusSettings() { return &m_oBonusSettings; }
  zISerializable* Ui_GetSettings() const { return const_cast<zCVhBonusSettings*>(&m_oBonusSettings); }
  void Ui_SetSettings(zISerializable*) {}

  zCVhBonusSettings m_oBonusSettings;
};

// An asteroid or crystaloid kind, its settings saved under "m_oSettings".
class zCVhAsteroidEntityGo : public zIVhRunEntityGo {
  Z_REFLECT_OBJECT(zCVhAsteroidEntityGo, zIVhRunEntityGo, 0x893bdb, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Run Entity - Asteroid", its icon, version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhAsteroidEntityGo() { m_pSettings = &m_oSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhAsteroidEntitySettings m_oSettings;
};

// A starfighter kind, its settings saved under "m_oSettings".
class zCVhStarfighterEntityGo : public zIVhRunEntityGo {
  Z_REFLECT_OBJECT(zCVhStarfighterEntityGo, zIVhRunEntityGo, 0x87400b, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Run Entity - Starfighter", its icon, version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhStarfighterEntityGo() { m_pSettings = &m_oSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhStarfighterEntitySettings m_oSettings;
};

#pragma once
// Hex kinds as game objects: each wraps the settings of one hex kind so that the kind can be placed
// and named in the library level and bound by the content library's hex table. The kind classes
// other than the standard one come with the hex kinds.

#include "engine/game/zPosRotGo.h"
#include "game/ship/zVhShipHexSettings.h"

class zIVhShipHexGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zIVhShipHexGo, zCPosRotGo, 0x66891, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.1 and the editor's view of the settings; nothing of its own is saved.
  static void StaticConstructor(zCMetaClass* meta);

  zIVhShipHexGo() = default;
  zIVhShipHexGo(const zIVhShipHexGo&) = delete;
  zIVhShipHexGo& operator=(const zIVhShipHexGo&) = delete;

  // The settings own the game object while it is registered: they take it as their owner, run
  // their hook, then the object registers. Unregistering runs the settings' hook first.
  void Register() override;
  void PostRegister() override;
  void Unregister() override;

  zCVhShipHexSettings* GetShipHexSettings() const { return m_pSettings; }
  // The name the run's callers use.
  zCVhShipHexSettings* GetSettings() const { return GetShipHexSettings(); }
  // The editor edits the settings in place: the setter has nothing to do.
  zISerializable* Ui_GetSettings() const { return m_pSettings; }
  void Ui_SetSettings(zISerializable*) {}

 protected:
  // The kind's embedded settings; set by the kind's constructor.
  zCVhShipHexSettings* m_pSettings = nullptr;
};

class zCVhShipHexGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexGo, zIVhShipHexGo, 0x15e09b, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Std", its icon, version 1.1; the settings nested under "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexSettings m_oShipHexSettings;
};

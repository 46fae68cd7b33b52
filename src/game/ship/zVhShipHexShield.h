#pragma once
// The shield: the hex that guards the ship's hexes around it. Its settings carry only the base's values so far: their
// kind's own values come with its run-time hex. The game object carries them into levels and the
// content library.

#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"

class zCVhShipHexShieldSettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexShieldSettings, zCVhShipHexSettings, 0x2b974be, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name; no version of its own yet, so that no file claims values it does not hold.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexShieldSettings() = default;

  bool Serialize(zISerializer& serializer) override;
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

#pragma once
// The thruster: the hex that pushes its ship. Its settings carry only the base's values so far: their
// kind's own values come with its run-time hex. The game object carries them into levels and the
// content library.

#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"

class zCVhShipHexThrusterSettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexThrusterSettings, zCVhShipHexSettings, 0x2ba875a, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name; no version of its own yet, so that no file claims values it does not hold.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexThrusterSettings() = default;

  bool Serialize(zISerializer& serializer) override;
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

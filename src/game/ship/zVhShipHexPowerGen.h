#pragma once
// The power generator: the hex that powers its neighbours. Its settings carry only the base's values so far: their
// kind's own values come with its run-time hex. The game object carries them into levels and the
// content library.

#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"

class zCVhShipHexPowerGenSettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexPowerGenSettings, zCVhShipHexSettings, 0x2ba6df4, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name; no version of its own yet, so that no file claims values it does not hold.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexPowerGenSettings() = default;

  bool Serialize(zISerializer& serializer) override;
};

class zCVhShipHexPowerGenGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexPowerGenGo, zIVhShipHexGo, 0x4dcc9, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Power Generator", its icon, version 1.1; the settings nested under "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexPowerGenGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexPowerGenSettings m_oShipHexSettings;
};

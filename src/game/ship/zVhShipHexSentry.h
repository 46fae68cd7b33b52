#pragma once
// The sentry: the hex that shoots down missiles and drones near its ship. Its settings carry only the base's values so far: their
// kind's own values come with its run-time hex. The game object carries them into levels and the
// content library.

#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"

class zCVhShipHexSentrySettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexSentrySettings, zCVhShipHexSettings, 0x2ba65c0, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name; no version of its own yet, so that no file claims values it does not hold.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexSentrySettings() = default;

  bool Serialize(zISerializer& serializer) override;
};

class zCVhShipHexSentryGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexSentryGo, zIVhShipHexGo, 0x4c815, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Missile Sentry", its icon, version 1.0; the settings nested under "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexSentryGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexSentrySettings m_oShipHexSettings;
};

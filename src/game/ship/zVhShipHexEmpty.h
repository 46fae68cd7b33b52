#pragma once
// The empty hex: the kind that fills a free place of a ship's grid. It carries no function of its
// own and never leaves the ship.

#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"

class zCVhShipHexEmptySettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexEmptySettings, zCVhShipHexSettings, 0xbbdaec, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name and version 1.1; only the base's values are saved and edited.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexEmptySettings() = default;

  bool Serialize(zISerializer& serializer) override;
  zCVhShipHex* CreateHex() override;

  // Built empty; neither saved, edited nor read: the empty look comes from the content library.
  zCTResourceRef<zCGeometry> m_rEmptyGeometryRef;
  zCTResourceRef<zCMaterial> m_rEmptyMaterialRef;
};

class zCVhShipHexEmpty : public zCVhShipHex {
  Z_REFLECT_OBJECT(zCVhShipHexEmpty, zCVhShipHex, 0x4bf33c0, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  // Always on, a wreck when destroyed, and filed as an empty slot.
  explicit zCVhShipHexEmpty(const zCVhShipHexEmptySettings* settings);
};

class zCVhShipHexEmptyGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexEmptyGo, zIVhShipHexGo, 0x15b607, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Empty", its icon, version 1.1; the settings nested under "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexEmptyGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexEmptySettings m_oShipHexSettings;
};

#pragma once
// The design data common to the weapon hexes: nothing of its own any more. Older files held the
// weapon's values here before they moved to the kinds; they are read and forgotten.

#include "game/ship/zVhShipHexSettings.h"

class zCVhShipHexWeaponSettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexWeaponSettings, zCVhShipHexSettings, 0xbcceac, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name and version 1.6.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexWeaponSettings() = default;

  // The base's values, then, from files before 1.6 only, what those versions stored.
  bool Serialize(zISerializer& serializer) override;
};

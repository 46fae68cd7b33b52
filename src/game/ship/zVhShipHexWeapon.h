#pragma once
// The run-time weapon hex: the branch of the hex family that the gun kinds grow from. It adds
// nothing to the hex yet.

#include "game/ship/zVhShip.h"

class zCVhShipHexWeapon : public zCVhShipHex {
  Z_REFLECT_OBJECT(zCVhShipHexWeapon, zCVhShipHex, 0x4b8edc6, concrete)

 public:
  // Registers the class version 1.1 only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCVhShipHexWeapon(const zCVhShipHexSettings* settings) : zCVhShipHex(settings) {}
};

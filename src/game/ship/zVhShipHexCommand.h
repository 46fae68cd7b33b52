#pragma once
// The command bridge: the hex that earns the ship its hex nuts while the run's track runs. It works
// with the ship's hexes switched off and stays on the ship as a wreck when destroyed.

#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"

class zCVhShipHexCommandSettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexCommandSettings, zCVhShipHexSettings, 0x2ba86f4, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, version 1.2 and the editor's clamps of the two values.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexCommandSettings() = default;

  // The base's values, then the two of 1.2; older files keep the defaults.
  bool Serialize(zISerializer& serializer) override;
  zCVhShipHex* CreateHex() override;

  // Saved and edited; nothing at run time reads it, the bridge answers no generated power.
  zUInt m_uPowerGenerated = 1;
  zFloat m_fSpaceCreditPerSec = 5.0f;
};

class zCVhShipHexCommand : public zCVhShipHex {
  Z_REFLECT_OBJECT(zCVhShipHexCommand, zCVhShipHex, 0x4bf160f, concrete)

 public:
  // Registers the class version 1.1 only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  // Always on, and a wreck when destroyed.
  explicit zCVhShipHexCommand(const zCVhShipHexCommandSettings* settings);

  // Earns while working, once the track has started and the player is past the first start.
  void StatePowered(zInt32 event, const zSTimePair* time) override;
  bool IsCommandHex() const override { return true; }

  // Whether the run lets the bridge earn this frame.
  bool MayEarn() const;
};

class zCVhShipHexCommandGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexCommandGo, zIVhShipHexGo, 0x660a3, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Command", its icon, version 1.1; the settings nested under "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexCommandGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexCommandSettings m_oShipHexSettings;
};

// Adds rate x dt to the ship's hex nuts: the product formed in double and rounded to a float, the
// sum formed in double and rounded again, as every earning hex adds.
void zVhEarnHexNuts(zCVhShip& ship, zFloat fRate, zFloat fDt);

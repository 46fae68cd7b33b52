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

  // The most power the glow follows.
  static constexpr zUInt kMaxGlowPower = 3;

  // Always on, a wreck when destroyed, and filed as an empty slot.
  explicit zCVhShipHexEmpty(const zCVhShipHexEmptySettings* settings);

  // A random turn of 0, 120 or 240 degrees: the slot's pattern has a threefold symmetry.
  void AttachToShip() override;
  // While working the cell stays open to building, and the hex switches between its two looks.
  void StatePowered(zInt32 event, const zSTimePair* time) override;

  // The look a hex built on the cell asks for: the empty look while it stands, else the working one.
  void ShowEmptyLook(bool bShow);
  bool IsShowingEmptyLook() const { return m_oSubState == &zCVhShipHexEmpty::SubStateEmptyLook; }

  // How often each look was entered, for the views that follow them.
  zUInt m_uEmptyLookEnters = 0;

 private:
  using zFnSubState = void (zCVhShipHexEmpty::*)(zInt32 event, const zSTimePair* time);
  void SwitchSubState(zFnSubState target);
  // The glow follows the power received, up to three units.
  void SubStateWorking(zInt32 event, const zSTimePair* time);
  void SubStateEmptyLook(zInt32 event, const zSTimePair* time);
  void SetCellWord(zUInt uValue);

  zFnSubState m_oSubState = nullptr;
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

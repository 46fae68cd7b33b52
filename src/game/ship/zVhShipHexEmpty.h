#pragma once
// The empty hex: the kind that fills a free place of a ship's grid. It carries no function of its
// own and never leaves the ship.

#include "engine/render/zMaterialOverride.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"

class zCBasic3dGraphNode;
class zCFloatShaderParam;
class zCGraphic3dObject;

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
  // The library's particles of the three sets: smoke and fire on the hex mesh (sets A and B, run
  // while the hex lies wrecked), sparkles on the empty look (set C, run while a hex is built over it).
  static constexpr zInt32 kSetParticles[3] = {4, 5, 9};
  // How many track speeds the wreck's smoke and fire lose along z.
  static constexpr zFloat kWreckSmokeTrackFactor = 5.0f;
  // The library's geometry and material of the empty look.
  static constexpr zInt32 kEmptyLookGeometry = 0;
  static constexpr zInt32 kEmptyLookMaterial = 0;

  // Always on, a wreck when destroyed, and filed as an empty slot.
  explicit zCVhShipHexEmpty(const zCVhShipHexEmptySettings* settings);
  ~zCVhShipHexEmpty() override;

  // The base's, then the empty look under the hex's node: the library's mesh in its material with
  // its own "u_inAlim" at 0, hidden.
  void CreateVisual() override;
  void ReleaseVisual() override;
  // A random turn of 0, 120 or 240 degrees (the slot's pattern has a threefold symmetry); the
  // locators bound and the three particle sets started.
  void AttachToShip() override;
  // The sets stopped, then the base's.
  void DetachFromShip() override;
  // Stored as the base does; the looks follow it only in the working sub-state.
  void SetHideIndicator(const void* argument) override;
  // The base's; while destroyed, sets A and B smoke.
  void StateWreck(zInt32 event, const zSTimePair* time) override;
  // While working the cell stays open to building, and a hex built on it switches the looks.
  void StatePowered(zInt32 event, const zSTimePair* time) override;

  // The look a hex built on the cell asks for: the empty look while it stands, else the working
  // one. A switch to the current sub-state does nothing; nothing outside the working state.
  void ShowEmptyLook(bool bShow);
  bool IsShowingEmptyLook() const { return m_oSubState == &zCVhShipHexEmpty::SubStateEmptyLook; }
  bool IsHexMeshShown() const { return m_bHexMeshShown; }
  bool IsEmptyLookShown() const { return m_bEmptyLookShown; }

  // How often each look was entered, for the views that follow them.
  zUInt m_uEmptyLookEnters = 0;

  // The hex's own mesh: the settings' geometry on the hex's node. The run-time hex base has no
  // mesh of its own yet; this one carries the hex mesh's locators and visibility.
  zCGraphic3dObject* m_pHexMesh = nullptr;
  zCMaterialOverride m_oHexMeshOverride;
  // The empty look: its node under the hex's node and its mesh, owned by the node.
  zCBasic3dGraphNode* m_pEmptyLookNode = nullptr;
  zCGraphic3dObject* m_pEmptyLookMesh = nullptr;
  zCMaterialOverride m_oEmptyLookOverride;
  // Owned by the override's pixel set.
  zCFloatShaderParam* m_pEmptyLookAlim = nullptr;
  // "fx1", "fx2", "fx3" of the hex mesh; "fx1", "fx2" of the empty look.
  zCVhLocator m_aoHexLocators[3];
  zCVhLocator m_aoEmptyLookLocators[2];
  // A and B on the hex mesh's three locators, C on the empty look's two.
  zCVhParticlesOnLocator m_aoSets[3];

 private:
  using zFnSubState = void (zCVhShipHexEmpty::*)(zInt32 event, const zSTimePair* time);
  void SwitchSubState(zFnSubState target);
  // The glow follows the power received, up to three units.
  void SubStateWorking(zInt32 event, const zSTimePair* time);
  void SubStateEmptyLook(zInt32 event, const zSTimePair* time);
  void SetCellWord(zUInt uValue);
  // The receiver of the built hex's calls.
  void OnSiteCall(const void* argument) { ShowEmptyLook(*static_cast<const bool*>(argument)); }
  // Each visibility written only when it changes.
  void ShowLooks(bool bHexMesh, bool bEmptyLook);
  // The ship's power-feed pulse into the empty look's "u_inAlim".
  void FeedEmptyLook();

  zFnSubState m_oSubState = nullptr;
  bool m_bHexMeshShown = true;
  bool m_bEmptyLookShown = false;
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

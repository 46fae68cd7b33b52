#pragma once
// The factory: the hex that makes hex nuts at a fixed rate while it works, and smokes from up to
// six chimneys of its mesh. It needs power and stops with the ship's hexes.

#include "engine/components/zGoCptParticle.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"

class zCLocator;
class zCGeometry;
struct zSParticle;

class zCVhShipHexFactorySettings : public zCVhShipHexSettings {
  Z_REFLECT_OBJECT(zCVhShipHexFactorySettings, zCVhShipHexSettings, 0x2bab9bc, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, version 1.3 and the editor's clamp of the rate.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexFactorySettings() = default;

  // The base's values, the rate from 1.2, the smoke component from 1.3.
  bool Serialize(zISerializer& serializer) override;
  zCVhShipHex* CreateHex() override;
  // The base's registration, then the smoke joins the owner as its "Smoke Particles" component.
  void Register(zCGameObject* owner) override;
  // The smoke leaves its owner before the base lets go of the rest.
  void Unregister(zCGameObject* owner) override;

  zFloat m_fSpaceCreditPerSec = 5.0f;
  zCGoCptParticle m_oSmokeParticles;
  // The game object the smoke component belongs to while registered.
  zCGameObject* m_pOwner = nullptr;
};

class zCVhShipHexFactory : public zCVhShipHex {
  Z_REFLECT_OBJECT(zCVhShipHexFactory, zCVhShipHex, 0x4bf1309, concrete)

 public:
  static constexpr int kChimneyCount = 6;
  // The share of the ship's velocity the smoke takes on.
  static constexpr zFloat kDriftShare = 0.9f;

  // Registers the class version 1.1 only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCVhShipHexFactory(const zCVhShipHexFactorySettings* settings) : zCVhShipHex(settings) {}

  // The chimneys "Fx1" to "Fx6" of the settings' geometry, each null when the mesh lacks it.
  void CreateFx() override;
  // Earns and smokes while working.
  void StatePowered(zInt32 event, const zSTimePair* time) override;

  // Looks the chimneys up in the geometry (all null without one).
  void FindChimneys(const zCGeometry* geometry);
  // A smoke particle trails the moving ship.
  static void DriftParticle(zSParticle& particle, const zCVec3& v3ShipVelocity);

  const zCLocator* m_apChimneys[kChimneyCount] = {};
};

class zCVhShipHexFactoryGo : public zIVhShipHexGo {
  Z_REFLECT_OBJECT(zCVhShipHexFactoryGo, zIVhShipHexGo, 0x79a4f, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship Hex - Factory", its icon, version 1.1; the settings nested under "m_oShipHexSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexFactoryGo() { m_pSettings = &m_oShipHexSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhShipHexFactorySettings m_oShipHexSettings;
};

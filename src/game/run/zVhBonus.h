#pragma once
// A bonus: the hex nuts or space credits a destroyed thing leaves behind. It brakes and drifts,
// keeps apart from other bodies and flocks with the other bonuses; once magnetized it flies to the
// nearest part of the player's ship. Touching the ship (or reaching the run's origin) collects it:
// its value goes to the ship's hex nuts and the player's lifetime loot. The bonus manager owns the
// bonuses and deletes the collected ones.

#include "common/core/zFrameUpdater.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/components/zGoCptParticle.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/hud/zVhManualMesh.h"
#include "game/run/zVhBasicEntity.h"
#include "game/run/zVhSteeringDef.h"

class zCBasic3dGraphNode;
class zCGameObject;
class zCParticlesEmitter3dObject;
class zCVhBonus;
class zCVhBonusManager;
class zCVhDebugDrawSettings;
class zIDebugDrawer;
struct zSParticle;

class zCVhBonusSettings : public zCVhSteeringEntitySettings {
  Z_REFLECT_OBJECT(zCVhBonusSettings, zCVhSteeringEntitySettings, 0x2b3ca59, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Bonus settings", version 1.2, the fields in their groups.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhBonusSettings() = default;
  // The particle component belongs to one game object at a time.
  zCVhBonusSettings(const zCVhBonusSettings&) = delete;
  zCVhBonusSettings& operator=(const zCVhBonusSettings&) = delete;

  // The steering fields, the bonus fields, and the particles from 1.2 on (older files leave them
  // empty).
  bool Serialize(zISerializer& serializer) override;

  // Resolves the resources, then hands the particle component to the owner as "Life Particles"
  // (registered at once when the owner is).
  virtual void Register(zCGameObject* owner);
  // Takes the component back from the owner.
  virtual void Unregister(zCGameObject* owner);

  // A new bonus of this kind for the manager; the caller spawns it and the manager owns it.
  virtual zCVhBonus* CreateBonus(zCVhBonusManager* pManager);

  zInt32 m_iBonusId = -1;
  zFloat m_fBonusValue = 1.0f;
  zFloat m_fMagnetizeSpeed = 30.0f;
  zCVhSteeringDef m_oCohesionDef;
  zCVhSteeringDef m_oSeparationDef;
  zFloat m_fMagnetizeWeight = 1.0f;
  zFloat m_fBrakeWeight = 1.0f;
  zCGoCptParticle m_oParticles;

  // The game object holding the settings while registered.
  zCGameObject* m_pOwner = nullptr;
};

class zCVhBonus : public zCVhSteeringEntity {
  Z_REFLECT_OBJECT(zCVhBonus, zCVhSteeringEntity, 0x4bfaf57, concrete)

 public:
  // Registers the class version 1.1 only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  // Node kind of bonuses in the positioning tree.
  static constexpr zInt32 kNodeKind = 6;
  // Ages at which the bonus becomes collectable, stops keeping apart from the player's ship and is
  // attracted once magnetized; after kMissionMagnetizeAge it magnetizes itself in missions of type
  // kMagnetMissionType.
  static constexpr zFloat kCollectAge = 0.1f;
  static constexpr zFloat kAttractAge = 0.2f;
  static constexpr zFloat kMissionMagnetizeAge = 1.0f;
  static constexpr zInt32 kMagnetMissionType = 2;
  // Touching: a ship's or hex's surface this close; or the run's origin this close across the ground.
  static constexpr zFloat kTouchDistance = 0.1f;
  static constexpr zFloat kOriginCatchRadius = 2.0f;
  // The lifetime loot at which achievement 10 completes.
  static constexpr zUInt32 kLootAchievementThreshold = 50000;
  static constexpr zUInt32 kLootAchievement = 10;

  // The settings (not owned) and the manager may be null in tests.
  zCVhBonus(zCVhBonusSettings* pSettings, zCVhBonusManager* pManager);
  ~zCVhBonus() override;

  // Its visuals, spin and particle effect, and its node in the manager's list.
  virtual void Spawn(zCVhBonusManager* pManager);
  virtual bool IsCollected() const { return m_bCollected; }
  virtual void DebugDraw(zIDebugDrawer& drawer, const zCVhDebugDrawSettings* pSettings);

  // The steering step, then age, collection, distance removal, particles and spin.
  void Behave(zFloat fDt) override;
  zCVec3 ComputeSteeringForce(zFloat fDt) override;
  // The particle effect, the catch circle, the node's link and the nodes.
  void DestroyVisuals() override;

  // Attracted from now on; the magnet sound plays and the catch circle shows the first time.
  void StartMagnetize();

  zCVhBonusSettings* GetBonusSettings() const { return static_cast<zCVhBonusSettings*>(m_pSettings); }

  // The particle effect's position hook: every particle it emits this frame is moved to the bonus
  // and, while the player's ship flies, left behind by twice its speed ratio along -z.
  static void OnParticleEmitted(void* pBonus, zSParticle& particle);

  zCVhBonusManager* m_pBonusManager = nullptr;
  zCBasic3dGraphNode* m_pBodyNode = nullptr;
  zFloat m_fSpinZ = 0.0f;
  zFloat m_fSpinY = 0.0f;
  zFloat m_fAge = 0.0f;
  bool m_bMagnetized = false;
  bool m_bCollected = false;
  zCVhGlobalPositioningNode m_oPositioningNode;
  // The last force terms, for the debug view.
  zCVec3 m_v3Separation;
  zCVec3 m_v3Cohesion;
  zCVec3 m_v3Attraction;
  zCVec3 m_v3Force;
  // The body's own turn under the root node.
  zCQuaternion m_oBodyRotation = zCQuaternion::Identity;
  zCParticlesEmitter3dObject* m_pParticles = nullptr;
  zCVhManualMesh m_oCatchCircle;

 private:
  // Collected: the value goes to the ship and the profile, and the catch sound plays.
  void Collect();
  bool TouchesPlayer() const;
};

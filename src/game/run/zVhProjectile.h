#pragma once
// The run-time projectiles: made by their settings on a fire order, launched from a point along a
// direction for a faction, moved every world step, tested along their path against the collision
// layers paired with their query layer, and released by their manager once done. The laser flies
// straight (a death ray passes through what it strikes until its damage is spent), the torpedo flies
// straight to its range, the missile is ejected and then homes on its target's lead point.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/render/zMaterialOverride.h"
#include "game/run/zVhRunCollision.h"

class zCBasic3dGraphNode;
class zCGraphic3dObject;
class zCParticlesEmitter3dObject;
class zCVhProjectile;
class zCVhProjectileLaserSettings;
class zCVhProjectileManager;
class zCVhProjectileMissileSettings;
class zCVhProjectileSettings;
class zCVhProjectileTorpedoSettings;
class zCVhRunCollisionManager;
class zIDebugDrawer;
class zI3dGraphNode;
class zIVhProjectileTarget;
struct zSTimePair;
struct zSTrailHead;

// A projectile's link to the target it homes on, a node of the target's incoming list, so that a
// target that dies can clear the links of everything aimed at it.
struct zSVhProjectileLink {
  zIVhProjectileTarget* m_pTarget = nullptr;
  zSVhProjectileLink* m_pNext = nullptr;
  zSVhProjectileLink* m_pPrev = nullptr;
  // Raised when the target cleared the link: the missile flies on to where it last aimed.
  bool m_bLost = false;

  // Appends the link to the target's list (unlinking it from any other first).
  void Link(zIVhProjectileTarget* pTarget);
  void Unlink();
};

// Something a missile can home on: ships' hexes and run entities.
class zIVhProjectileTarget {
 public:
  virtual zCVec3 GetProjectileTargetPosition() const = 0;
  virtual zCVec3 GetProjectileTargetVelocity() const = 0;

  // Clears the links of every projectile aimed here: the target dies or leaves the run.
  void ClearIncoming();
  zSVhProjectileLink* m_pFirstIncoming = nullptr;
  zSVhProjectileLink* m_pLastIncoming = nullptr;

 protected:
  zIVhProjectileTarget() = default;
  // A target going away clears its links: a missile must not read a freed target.
  ~zIVhProjectileTarget() { ClearIncoming(); }
};

// What a projectile's strike destroyed.
struct zSVhProjectileKill {
  void* m_pKilled = nullptr;
  const zCMetaClass* m_pClass = nullptr;
};
using zCVhProjectileKillCallback = zSTCallback<void(const zSVhProjectileKill&)>;
// Told of every strike of the projectile, with the projectile.
using zCVhProjectileHitCallback = zSTCallback<void(zCVhProjectile*)>;

class zCVhProjectile {
  Z_REFLECT_OBJECT(zCVhProjectile, zCNullClass, 0x4745683, concrete)

 public:
  // Run-time objects: nothing is saved or edited.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // The state handler's events.
  enum EEvent : zInt32 { kEnter = 0, kLeave = 1, kUpdate = 2 };
  using FnState = void (zCVhProjectile::*)(zInt32 iEvent, const zSTimePair& time);

  // Made by settings for a manager, never without them.
  zCVhProjectile(zCVhProjectileSettings* pSettings, zCVhProjectileManager* pManager);
  // A copy flies like the original from where it is but owns nothing of it yet: no node, no
  // explosion body, no target link and no state until it is launched.
  zCVhProjectile(const zCVhProjectile& other);
  zCVhProjectile& operator=(const zCVhProjectile&) = delete;
  // Releases what a launch made when the manager has not.
  virtual ~zCVhProjectile();

  // Stores faction and position, turns +Z onto the direction, makes the node in the scene's root,
  // sets the explosion body up for explosive settings and enters the flight state.
  virtual void Launch(const zCVec3& position, const zCVec3& direction, zInt32 iFaction, zIVhProjectileTarget* pTarget);
  // Runs the current state with the update event.
  virtual void Update(const zSTimePair& time);
  // Leaves the state, drops the explosion body and the node and leaves the target's list.
  virtual void Release();
  virtual void SetPosition(const zCVec3& position) { m_v3Position = position; }
  virtual const zCQuaternion& GetOrientation() const { return m_qOrientation; }
  virtual void SetOrientation(const zCQuaternion& orientation) { m_qOrientation = orientation; }
  // The explosion body, when there is one.
  virtual void DebugDraw(zIDebugDrawer& drawer);
  virtual void StateFlight(zInt32 iEvent, const zSTimePair& time);
  virtual void StateDying(zInt32 iEvent, const zSTimePair& time);
  // The base moves nothing.
  virtual void Move(const zSTimePair& time) {}
  // Tests the segment from the node (the position before Move) to the position against the paired
  // layers and strikes the nearest body.
  virtual void FindTarget(const zSTimePair& time, bool bStartInside);

  // Leaves the current state and enters the dying one.
  void Die();
  // Leaves the current state (when any) and enters the given one.
  void SetState(FnState pfnState);
  bool IsInState(FnState pfnState) const { return m_pfnState == pfnState; }

  const zCVec3& GetPosition() const { return m_v3Position; }
  // The orientation applied to +Z.
  zCVec3 GetForward() const;
  zCBasic3dGraphNode* GetNode() const { return m_pNode; }
  zCVhProjectileSettings* GetSettings() const { return m_pSettings; }
  zCVhRunCollisionManager* GetCollisionManager() const;
  zI3dGraphNode* GetSceneRoot() const;

  // The answers of the settings' flags.
  bool IsExplosive() const;
  bool IsIonDamage() const;
  virtual bool IsFromTheSky() const { return false; }

  // The collision layers searched for the query layer: the other layer of every pair that holds it,
  // in the table's order.
  static const zCTArray<zUInt8>& GetPairedLayers(zUInt uQueryLayer);

  // The layers of both faction sides: the player's (faction 1) first, the others' second.
  static zInt32 LayerFor(zInt32 iFaction, zInt32 iPlayer, zInt32 iOther) { return iFaction == 1 ? iPlayer : iOther; }

  FnState m_pfnState = nullptr;
  bool m_bDone = false;
  zCVec3 m_v3Position;
  zCQuaternion m_qOrientation;
  zCBasic3dGraphNode* m_pNode = nullptr;
  zInt32 m_iFaction = 0;
  zInt32 m_iQueryLayer = 5;
  zFloat m_fDamageFactor = 1.0f;
  // Told of what its strikes destroy, with the class the struck object counts as; empty unless the
  // firing side keeps a tally.
  zCVhProjectileKillCallback m_oKillCallback;
  // Told of each strike; empty unless the firing side counts its hits.
  zCVhProjectileHitCallback m_oHitCallback;
  bool m_bExplosionRegistered = false;
  zCVhCollisionSettings m_oExplosionSettings;
  zInt32 m_iExplosionLayer = 6;
  zCVhCollisionBody* m_pExplosionBody = nullptr;
  zSVhProjectileLink m_oTargetLink;
  zCVhProjectileManager* m_pManager = nullptr;
  zCVhProjectileSettings* m_pSettings = nullptr;

 protected:
  // One hit of a path test: the body, where along the path, the point and the normal.
  struct SHit {
    zCVhCollisionBody* m_pBody = nullptr;
    zFloat m_fDistance = 0.0f;
    zCVec3 m_v3Point;
    zCVec3 m_v3Normal;
  };
  // Every body of the paired layers that the step's segment enters, in query order.
  void CollectHits(bool bStartInside, zCTArray<SHit>& hits) const;
  // The hit record to the body with the damage, and the impact effect at the point; the damage the
  // body absorbed.
  zFloat Strike(const SHit& hit, zFloat fDamage);
  // The explosion body at the point, at the front of its layer.
  void Explode(const zCVec3& point);
  // Position and orientation into the node.
  void SyncNode();

 private:
  void OnExplosionContacts(zCVhCollisionBody& body);
};

class zCVhProjectileLaser : public zCVhProjectile {
  Z_REFLECT_OBJECT(zCVhProjectileLaser, zCVhProjectile, 0x23d0423, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zCVhProjectileLaser(zCVhProjectileLaserSettings* pSettings, zCVhProjectileManager* pManager);
  // The distance flown comes along; the trail stays the original's.
  zCVhProjectileLaser(const zCVhProjectileLaser& other) : zCVhProjectile(other), m_fDistance(other.m_fDistance) {}

  void Launch(const zCVec3& position, const zCVec3& direction, zInt32 iFaction, zIVhProjectileTarget* pTarget) override;
  void Release() override;
  void StateFlight(zInt32 iEvent, const zSTimePair& time) override;
  // Forward by speed × dt; at the range it stops there and dies.
  void Move(const zSTimePair& time) override;
  // A death ray strikes every body on its path, nearest first, until its damage is spent.
  void FindTarget(const zSTimePair& time, bool bStartInside) override;

  zCVhProjectileLaserSettings* GetLaserSettings() const;

  zFloat m_fDistance = 0.0f;
  zSTrailHead* m_pTrail = nullptr;
};

class zCVhProjectileTorpedo : public zCVhProjectile {
  Z_REFLECT_OBJECT(zCVhProjectileTorpedo, zCVhProjectile, 0x23d054f, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zCVhProjectileTorpedo(zCVhProjectileTorpedoSettings* pSettings, zCVhProjectileManager* pManager);
  // Its mesh and particles hang on its node: never shared.
  zCVhProjectileTorpedo(const zCVhProjectileTorpedo&) = delete;

  void Launch(const zCVec3& position, const zCVec3& direction, zInt32 iFaction, zIVhProjectileTarget* pTarget) override;
  void Release() override;
  // Forward by speed × dt; the step that reaches the range ends there and the torpedo is done,
  // without dying: nothing plays.
  void Move(const zSTimePair& time) override;

  zCVhProjectileTorpedoSettings* GetTorpedoSettings() const;

  zCGraphic3dObject* m_pMesh = nullptr;
  // The settings' material over every mesh of the geometry, held while the torpedo flies; unused
  // when the settings name none.
  zCMaterialOverride m_oMaterial;
  zCParticlesEmitter3dObject* m_pTrailParticles = nullptr;
  zSTrailHead* m_pTrail = nullptr;
  zFloat m_fDistance = 0.0f;
};

class zCVhProjectileMissile : public zCVhProjectile {
  Z_REFLECT_OBJECT(zCVhProjectileMissile, zCVhProjectile, 0x23d03f8, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // A missile searches for hits only this close to the track's plane.
  static constexpr zFloat kSearchHeight = 3.0f;
  // The height of the point it aims at.
  static constexpr zFloat kAimHeight = 0.6f;
  // How far ahead a missile without a target aims.
  static constexpr zFloat kBlindAimDistance = 100.0f;
  // It dies after this long in flight, and lingers this long dying.
  static constexpr zFloat kLifeTime = 10.0f;
  static constexpr zFloat kDyingTime = 2.0f;

  zCVhProjectileMissile(zCVhProjectileMissileSettings* pSettings, zCVhProjectileManager* pManager);
  zCVhProjectileMissile(const zCVhProjectileMissile&) = delete;

  void Launch(const zCVec3& position, const zCVec3& direction, zInt32 iFaction, zIVhProjectileTarget* pTarget) override;
  void Release() override;
  void StateFlight(zInt32 iEvent, const zSTimePair& time) override;
  void StateDying(zInt32 iEvent, const zSTimePair& time) override;
  void Move(const zSTimePair& time) override;
  // Searches only while |y| < 3, with the start-inside test for missiles from the sky.
  void FindTarget(const zSTimePair& time, bool bStartInside) override;
  bool IsFromTheSky() const override;

  // Leaves the old target; links the new one and aims at it, or aims 100 units along the direction.
  void SetTarget(zFloat fX, zFloat fZ, zFloat fDirX, zFloat fDirZ, zInt32 iFaction, zIVhProjectileTarget* pTarget);

  zCVhProjectileMissileSettings* GetMissileSettings() const;

  zFloat m_fDyingTimer = 0.0f;
  zFloat m_fElapsed = 0.0f;
  zCVec3 m_v3Velocity;
  zCVec3 m_v3Start;
  zCVec3 m_v3Aim;
  zCVec3 m_v3Heading;
  bool m_bHigh = false;
  bool m_bReached = false;
  zCGraphic3dObject* m_pMesh = nullptr;
  // As the torpedo's.
  zCMaterialOverride m_oMaterial;
  // Hangs on the node, so that after the eject it goes on with the missile as it steers.
  zCParticlesEmitter3dObject* m_pTrailParticles = nullptr;
  zSTrailHead* m_pTrail = nullptr;
};

// The shortest rotation that turns +Z onto the direction (normalised or not); none for a zero
// direction.
zCQuaternion zVhRotationFromForward(const zCVec3& direction);

// The projectiles' answers to the collision queries, which the projectile manager registers: the
// damage of an explosion body (the explosion damage times the damage factor) and the faction.
zFloat zVhProjectileCollisionDamage(void* pOwner);
zInt32 zVhProjectileCollisionFaction(void* pOwner);

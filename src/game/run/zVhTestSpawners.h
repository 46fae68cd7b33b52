#pragma once
// The test spawners level designers place to try one part of a run on its own: each, when the scene
// starts, makes one thing of the run at its own place (a positioning node, bonuses, a one-hex ship,
// a whole ship, a collision body, a ray test, a spawn of entities), moves it along with itself and
// undoes it when the scene stops. Nothing else refers to them.

#include "engine/game/zGoPtr.h"
#include "engine/game/zPosRotGo.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhRunCollision.h"
#include "game/run/zVhSpawn.h"
#include "game/run/zVhSpawnData.h"
#include "game/ship/zVhShipSettings.h"

class zCVhRunEntityGroupGo;
class zCVhRunManager;
class zCVhShip;
class zCVhShipHex;
class zIVhShipGo;

// The run manager of the spawner's scene when that is the game's; null elsewhere.
zCVhRunManager* zVhFindRunManager(zCGameScene* pScene);

class zCVhSpawnFakeGpnGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhSpawnFakeGpnGo, zCPosRotGo, 0x2f8888b, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  zCVhSpawnFakeGpnGo();
  ~zCVhSpawnFakeGpnGo() override;

  bool Serialize(zISerializer& serializer) override;
  // The node, placed and headed as the object, under its faction's root.
  void Start() override;
  void Stop() override;
  // With a speed the node drifts ahead on its own; without, it follows the object.
  void Update(const zSTimePair* time) override;
  // The node in its faction's colour.
  void DrawDebug(zIDebugDrawer& drawer) override;

  zInt32 m_iFactionId = -1;
  zInt32 m_iGpId = -1;
  zFloat m_fSpeed = 0.0f;
  zFloat m_fRadius = 10.0f;
  zCVhGlobalPositioningNode m_oNode;

 private:
  zCVec3 GetForward() const;
};

class zCVhSpawnFakeBonusGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhSpawnFakeBonusGo, zCPosRotGo, 0x2f24313, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Bonuses this near the cursor start flying.
  static constexpr zFloat kAttractRadius = 5.0f;

  static void StaticConstructor(zCMetaClass* meta);
  zCVhSpawnFakeBonusGo();

  bool Serialize(zISerializer& serializer) override;
  // Loot of the kind and value at the object's place.
  void Start() override;
  // The bonuses near the cursor's point on the run plane are magnetized.
  void Update(const zSTimePair* time) override;
  void DrawDebug(zIDebugDrawer& drawer) override;

  zInt32 m_iBonusType = -1;
  zFloat m_fBonusValue = 10.0f;
  zCVhDebugDrawSettings m_oDebugDrawnSettings;
  zCVec3 m_v3CursorPoint = zCVec3::Zero;
};

class zCVhSpawnFakeShipHexGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhSpawnFakeShipHexGo, zCPosRotGo, 0x2f158b3, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The hex's cell in the ship's 5 x 5 shape.
  static constexpr zInt32 kShapeSize = 5;
  static constexpr zInt32 kOriginCell = 3;

  static void StaticConstructor(zCMetaClass* meta);
  zCVhSpawnFakeShipHexGo();
  ~zCVhSpawnFakeShipHexGo() override;

  bool Serialize(zISerializer& serializer) override;
  // The ship settings take part in the object's registration.
  void Register() override;
  void PostRegister() override;
  void Unregister() override;
  // A ship of the one hex, entering the run at the object's place.
  void Start() override;
  void Stop() override;
  // The hex's angle, the ship's place and its power follow the object.
  void Update(const zSTimePair* time) override;
  void DrawDebug(zIDebugDrawer& drawer) override;

  // Editor buttons: each queues the call of the hex's ability k (1 to 3).
  bool UI_GetAbility() const { return false; }
  void UI_SetAbility1(bool) { ActivateAbility(1); }
  void UI_SetAbility2(bool) { ActivateAbility(2); }
  void UI_SetAbility3(bool) { ActivateAbility(3); }
  void ActivateAbility(zInt32 k);
  // The hex on the origin cell of the test ship; null without one.
  zCVhShipHex* GetOriginHex() const;

  zCVhShipSettings m_oShipHexSettings;
  bool m_bIdleShip = false;
  zInt32 m_iFactionId = -1;
  zInt32 m_iShipHexId = -1;
  zUInt32 m_uCurrentPower = 10;
  zUInt32 m_uHexAngle = 0;
  zCVhDebugDrawSettings m_oDebugDrawnSettings;
  zCVhShip* m_pShip = nullptr;

 private:
  void DestroyShip();
  zCVhRunManager* m_pRunManager = nullptr;
};

class zCVhSpawnFakePlayerShipGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhSpawnFakePlayerShipGo, zCPosRotGo, 0x27bda93, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  zCVhSpawnFakePlayerShipGo();
  ~zCVhSpawnFakePlayerShipGo() override;

  bool Serialize(zISerializer& serializer) override;
  // The pointer binds; a visible object spawns its ship.
  void Start() override;
  void Stop() override;
  // Hiding the object destroys the ship, showing it spawns a new one.
  void Update(const zSTimePair* time) override;
  void DrawDebug(zIDebugDrawer& drawer) override;

  // The ship of the bound ship object's design: the player's ship for a player design, an AI ship
  // in the run manager's list for an AI design. Nothing without a library.
  void SpawnShip();
  void DestroyShip();

  zCTGoPtr<zIVhShipGo> m_pShipSettings;
  zCVhDebugDrawSettings m_oDebugDrawnSettings;
  zCVhShip* m_pShip = nullptr;

 private:
  zCVhRunManager* m_pRunManager = nullptr;
};

class zCVhSpawnFakeCollisionGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhSpawnFakeCollisionGo, zCPosRotGo, 0x2f0ca1f, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  zCVhSpawnFakeCollisionGo();
  ~zCVhSpawnFakeCollisionGo() override;

  bool Serialize(zISerializer& serializer) override;
  // A body of the settings at the object's place, in the layer unless it is -1.
  void Start() override;
  void Stop() override;
  // The body moves with the object.
  void Update(const zSTimePair* time) override;
  void DrawDebug(zIDebugDrawer& drawer) override;

  zInt32 UI_GetCollisionLayer() const { return m_iCollisionLayer; }
  // The body leaves its layer and joins the new one (none for -1).
  void UI_SetCollisionLayer(zInt32 iLayer);

  zInt32 m_iCollisionLayer = -1;
  zCVhCollisionSettings m_oCollisionSettings;
  zCVhCollisionBody* m_pBody = nullptr;

 private:
  zCVhRunManager* m_pRunManager = nullptr;
};

class zCVhSpawnFakeRaycastGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhSpawnFakeRaycastGo, zCPosRotGo, 0x2f0e577, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Hits are searched from this distance down.
  static constexpr zFloat kNoHit = 1000000.0f;

  static void StaticConstructor(zCMetaClass* meta);
  zCVhSpawnFakeRaycastGo();

  bool Serialize(zISerializer& serializer) override;
  // The ray from the object along its heading meets the layer's bodies: the nearest hit, or the
  // whole length.
  void Update(const zSTimePair* time) override;
  // White up to the hit, red beyond.
  void DrawDebug(zIDebugDrawer& drawer) override;

  zInt32 m_iCollisionLayer = -1;
  zFloat m_fRayLength = 10.0f;
  zFloat m_fHitDistance = 1.0f;
};

class zCVhSpawnFakeEntityGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhSpawnFakeEntityGo, zCPosRotGo, 0x1035bcd, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  zCVhSpawnFakeEntityGo();
  ~zCVhSpawnFakeEntityGo() override;

  bool Serialize(zISerializer& serializer) override;
  // The pointers bind and the spawn path is built from the bound design's pattern.
  void PostRegister() override;
  // The spawn record joins the run; without delay the spawn happens at once.
  void Start() override;
  // Whatever the record spawned is destroyed and the record leaves the run.
  void Stop() override;
  // The delay runs by the frame time; the spawn happens in the frame that reaches it.
  void Update(const zSTimePair* time) override;
  // With the path switch, the spawn data's view at the origin: the pattern's preview before the
  // start, the built path after it; then what the record spawned.
  void DrawDebug(zIDebugDrawer& drawer) override;

  // The AI ship of the bound design at the spawn point; without one, a group of the bound group
  // object with the spawner's entity count, made alive at once. Both for faction 2.
  void Spawn();

  zCVhSpawnData m_oSpawnData;
  zFloat m_fSpawnDelay = 0.0f;
  zCVhSpawn m_oSpawn;
  zCVhDebugDrawSettings m_oDebugDrawnSettings;
  zCTGoPtr<zIVhShipGo> m_pAiShipSettings;
  zCTGoPtr<zCGameObject> m_pEntityGroupSettings;
  zUInt32 m_uEntityCount = 1;
  zFloat m_fElapsedDelay = 0.0f;

 private:
  // The pattern of the bound AI ship design, else of the bound group object; none without either.
  void TakePattern();
  zCVhRunEntityGroupGo* GetGroupGo() const;
  bool m_bSpawned = false;
  zCVhRunManager* m_pRunManager = nullptr;
};

#pragma once
// Entity groups: a formation of run entities of one kind that enters the run together (a wave of
// asteroids or starfighters, a drone slot, the level's own entities). The settings are the design
// data a level's group object holds: the entity kind, the formation (lines or rings about the
// group's place, each entity scattered a little) and the movement pattern. The run-time group owns
// its entities, those alive and those whose release is pending (freed at the next flush, once
// nothing of the step that killed them still points at them); it flies its spawn path at the
// pattern's speeds, shows its path preview and off-screen indicator for a few seconds, and ends
// when its last entity is gone.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zMemberCallback.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "game/run/zVhPattern.h"
#include "game/run/zVhSpawnData.h"

class zCUIWindow;
class zCVhDebugDrawSettings;
class zCVhLibraryGo;
class zCVhOffscreenIcon;
class zCVhRunEntitySettings;
class zCVhRunEntity;
class zCVhRunEntityGroup;
class zCVhRunManager;
class zCGameObject;
class zCVhSpawn;
class zCVhSpawnData;
class zIDebugDrawer;

class zCVhRunEntityGroupSettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhRunEntityGroupSettings, zISerializable, 0x2d9593b, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Counts from level files are held to these: a group of more entities, or lines wider, would only
  // stall the run.
  static constexpr zUInt32 kMaxEntities = 1000;
  static constexpr zUInt32 kMaxRowCount = 1000;

  // "Entity Group Settings", version 1.12, the formation under "Spawn Pos" and the preview fields
  // and the pattern under "Pattern".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunEntityGroupSettings() = default;
  // The pattern owns its waypoints.
  zCVhRunEntityGroupSettings(const zCVhRunEntityGroupSettings&) = delete;
  zCVhRunEntityGroupSettings& operator=(const zCVhRunEntityGroupSettings&) = delete;

  // Every older layout back to 1.0 is read; what later versions dropped is read and forgotten.
  bool Serialize(zISerializer& serializer) override;

  // A new run-time group of these settings; the caller owns it.
  virtual zCVhRunEntityGroup* CreateRunTimeObject();

  // The steps of the game object that holds the settings: it becomes their owner while it is
  // registered. The settings bind no pointer of their own.
  void Register(zCGameObject* pOwner) { m_pOwnerObject = pOwner; }
  void PostRegister(zCGameObject*) {}
  void Unregister(zCGameObject*) { m_pOwnerObject = nullptr; }

  // The formation's places about the centre for the count (at most kMaxEntities), lines across
  // the direction or rings, before the scatter: appended to out.
  void ComputeFormation(const zCVec3& centre, const zCVec3& direction, zUInt32 uCount, zCTArray<zCVec3>& out) const;

  // The editor's view of the group at the position: the pattern's preview from the test start
  // offset, and the test formation's places with their scatter circles.
  void DrawPreview(zIDebugDrawer& drawer, const zCVec3& position) const;

  zInt32 m_iEntityIndex = -1;
  zUInt32 m_uRowCount = 1;
  zFloat m_fSpacing = 5.0f;
  bool m_bCircle = false;
  zFloat m_fRandRadius = 1.0f;
  zFloat m_fRandRadiusMin = 0.0f;
  // Editor preview only, not saved.
  zUInt32 m_uTestFormationCount = 10;
  zCVec3 m_v3TestPatternPos{0.0f, 0.0f, 100.0f};
  bool m_bTestMirror = false;
  zCVhPatternData m_oPatternData;
  // The registered game object holding the settings; not saved, not owned.
  zCGameObject* m_pOwnerObject = nullptr;
};

class zCVhRunEntityGroup {
  Z_REFLECT_OBJECT(zCVhRunEntityGroup, zCNullClass, 0x4bb87b9, concrete)

 public:
  // Run-time state only: nothing is saved or edited.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  using FnState = void (zCVhRunEntityGroup::*)(zInt32 iEvent, const zSTimePair& time);
  static constexpr zInt32 kEnter = 0;
  static constexpr zInt32 kLeave = 1;
  static constexpr zInt32 kUpdate = 2;

  // The callbacks, by slot.
  enum : zUInt32 {
    kCallAlive,         // go-engaged: to the engaged state
    kCallApproach,      // go-incoming: to the incoming state
    kCallUnused,        // armed by no state
    kCallApproachDone,  // next state: from the incoming to the engaged state
    kCallDestroyed,     // done: EnterDestroyedState
    kCallPreview,       // RestartPreview, with a text
    kCallAimCamera,     // AimCameraAtGroup: the icon's click
    kCallHover,         // the icon's hover, with the hover flag
    kCallCount
  };
  // The members' kinds are the library's run-entity slots 0 to 19.
  static constexpr zInt32 kKindCount = 20;
  // Seconds of path preview after a reset.
  static constexpr zFloat kPreviewTime = 4.0f;
  // Node kind of entity groups in the positioning tree.
  static constexpr zInt32 kNodeKind = 3;

  // The settings are not owned; null in tests of the bare group.
  explicit zCVhRunEntityGroup(zCVhRunEntityGroupSettings* pSettings);
  zCVhRunEntityGroup(const zCVhRunEntityGroup&) = delete;
  zCVhRunEntityGroup& operator=(const zCVhRunEntityGroup&) = delete;
  // The pending calls aimed at it go, then every entity.
  virtual ~zCVhRunEntityGroup();

  virtual void SetPosition(const zCVec3& position) { m_v3Position = position; }
  virtual const zCVec3& GetPosition() const { return m_v3Position; }
  virtual void SetVelocity(const zCVec3& velocity) { m_v3Velocity = velocity; }
  virtual const zCVec3& GetVelocity() const { return m_v3Velocity; }
  virtual zInt32 GetWaypointState() const { return m_iWaypointState; }
  // The nodes and the velocity as the settings ask, a mark at the position, then the entities (the
  // settings handed to the last one only).
  virtual void DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings* pSettings);

  // Takes the entity over as a live member.
  void AddEntity(zCVhRunEntity* pEntity);
  // The member leaves the live list for the release list.
  void MarkForRelease(zCVhRunEntity* pEntity);
  // Frees the entities marked for release; they leave the scene first.
  void FlushEntitiesToDestroy();
  // Frees every entity of both lists.
  void DestroyAllEntities();
  // The names the run's older callers use.
  void ReleaseDeadEntities() { FlushEntitiesToDestroy(); }

  // Places the formation about the group and creates its entities (none for an entity index
  // below 0), each made alive by a deferred call.
  void SpawnEntities();
  // Moves the group along its spawn data's path by the frame.
  void FollowPath(zFloat fDt);
  // Every live entity's update, in list order.
  void UpdateEntities(const zSTimePair& time);
  // The per-frame step: state, path preview, nodes, indicator, then the flush of released entities.
  void Update(const zSTimePair& time);

  // Enters the run: both nodes linked (the first under its faction's root, the second under the
  // other side's), the preview, hover and camera callbacks armed, the path particles made, the
  // off-screen icon (its pictures by faction and size, the kind's emblems) and the threat tool tip
  // built, then the initial state entered.
  void Start();
  // The settings of the members' kind in the library; null for an index outside 0 to 19 or an
  // empty slot.
  zCVhRunEntitySettings* GetKindSettings() const;
  // Whether the spawn data mutes the group (no sounds, no threat unlock).
  bool IsSilent() const { return m_pSpawnData && m_pSpawnData->m_bHideIndicator; }
  // Queues the go-incoming call: the group comes in after the current update.
  void QueueGoIncoming() { PostCall(kCallApproach); }
  // Leaves the run: the state left and cleared, every entity destroyed, the widgets and the path
  // particles destroyed, the preview and camera callbacks cleared, both nodes unlinked.
  void LeaveRun();

  // Leaves the current state and enters the given one; nothing when it already is current.
  void SwitchState(FnState pfnState);
  bool IsInState(FnState pfnState) const { return m_pfnState == pfnState; }
  // The state a started group enters first.
  virtual FnState GetInitialState() const { return &zCVhRunEntityGroup::WaitAtSpawn; }
  // Stays at the spawn point until its go-engaged or go-incoming callback is called.
  void WaitAtSpawn(zInt32 iEvent, const zSTimePair& time);
  // Waits until the run reaches the group's engage position, its icon telling the distance left;
  // the switch to engaged is queued.
  void Incoming(zInt32 iEvent, const zSTimePair& time);
  // Spawns the members (announcing a kind never met), flies the path, updates them, counts the
  // living on the icon; asks for its end once they are all gone.
  void Engaged(zInt32 iEvent, const zSTimePair& time);
  // The switches the callbacks make (the argument is not read).
  void GoIncoming(const void* = nullptr) { SwitchState(&zCVhRunEntityGroup::Incoming); }
  void GoEngaged(const void* = nullptr) { SwitchState(&zCVhRunEntityGroup::Engaged); }
  // No preview; the group waits in its spawn record's groups to destroy.
  void StateDestroyed(zInt32 iEvent, const zSTimePair& time);
  void EnterDestroyedState();

  // Preview timer back to full, unpaused and unhovered; the marker hidden.
  void ResetPreview();
  // The pointer over one of its entities at screen point p: unless its spawn data hides its
  // indicator, the run's hovered group, and past the library's tool-tip delay the preview restarts
  // and the marker stands at p, each frame it stays hovered.
  void Hover(const zCVec2& p, zFloat fDt);
  // The preview timer back to full, paused when the text is not empty.
  void RestartPreview(const zCString* pText);
  // The run camera aims halfway to the group (the group's distance held to the view distance).
  void AimCameraAtGroup();

  // Whether it is in the run's group list.
  bool IsListed() const { return m_pOwner != nullptr; }
  // The scene's deferred-call list; null outside a run.
  zCTNodeList<zCDeferredCall>* GetDeferredCalls() const;

  FnState m_pfnState = nullptr;
  zCMemberCallback m_aoCallbacks[kCallCount];
  zCVhLibraryGo* m_pLibrary = nullptr;
  zCVhSpawn* m_pSpawn = nullptr;
  zCVhSpawnData* m_pSpawnData = nullptr;
  zCVhRunManager* m_pRunManager = nullptr;
  zUInt32 m_uEntityCount = 0;
  // The side its entities fight on: 1 the player's, 0 neutral, others hostile.
  zInt32 m_iFaction = 0;
  zCVec3 m_v3Position;
  zCVec3 m_v3Velocity;
  zInt32 m_iWaypointState = 0;
  zFloat m_fTrackPosition = 0.0f;
  zCVhGlobalPositioningNode m_aoPositioningNodes[2];
  zCVhWaypointUserData m_oFollower;
  zCTArray<zCVhRunEntity*> m_apEntities;
  // The entities whose destruction is pending.
  zCTArray<zCVhRunEntity*> m_apDeadEntities;
  bool m_bDestroyWhenEmpty = true;
  zCVhOffscreenIcon* m_pIndicator = nullptr;
  zCUIWindow* m_pMarker = nullptr;
  // The threat tool tip the icon shows; the group's.
  zCUIWindow* m_pToolTip = nullptr;
  zFloat m_fHoverTime = 0.0f;
  bool m_bHovered = false;
  bool m_bPreviewPaused = false;
  zFloat m_fPreviewTimer = kPreviewTime;
  zCVhParticlesOnPath m_oPathParticles;
  zCVhRunEntityGroupSettings* m_pSettings = nullptr;

 protected:
  // Groups are made from their settings for a slot or a wave, never through the meta class.
  zCVhRunEntityGroup() : zCVhRunEntityGroup(nullptr) {}

 private:
  friend class zCTIntrusiveList<zCVhRunEntityGroup>;

  void PostCall(zUInt32 uSlot);
  const zCVhPath* GetPath() const;
  // The entity leaves the scene and the group and is freed.
  static void Release(zCVhRunEntity* pEntity);
  void ResetFollower();
  void UpdateIndicator(const zSTimePair& time);
  // The icon under the HUD's back layer, its pictures by faction and the kind's size and emblems.
  void CreateIcon(const zCVhRunEntitySettings* pKind);
  // The library's sound of that index, unless the group is silent.
  void PlayLibrarySound(zUInt32 uSound);
  // A kind the player never met is marked met and announced with a message leading to its
  // logbook entry.
  void AnnounceNewThreat();

  void OnDestroyedCall(const void*);
  void OnHoverCall(const void* pHovered);
  void OnPreviewCall(const void* pText);
  void OnAimCameraCall(const void*);

  zCVhRunEntityGroup* m_pNext = nullptr;
  zCVhRunEntityGroup* m_pPrev = nullptr;
  zCTIntrusiveList<zCVhRunEntityGroup>* m_pOwner = nullptr;
};

// The spawn step of a zone or test spawner: the settings create the group, which takes the record's
// library and the faction, joins the record's groups and knows it, stands at the position, takes
// the spawn data's path, joins the run manager's spawned groups and starts. Null without settings.
zCVhRunEntityGroup* zVhSpawnEntityGroup(zCVhSpawn& spawn, zCVhRunEntityGroupSettings& settings, const zCVec3& position,
                                        zCVhSpawnData* pSpawnData, zInt32 iFaction);

// The end of a group: it leaves the run manager's spawned groups (and so the run), leaves the spawn
// record, its pending calls are dropped and it is freed.
void zVhUnlinkAndDeleteMember(zCVhRunEntityGroup* pGroup, zCVhSpawn* pSpawn);

// zVhSpawnEntityGroup at the spawn data's spawn point, with the spawn data.
zCVhRunEntityGroup* zVhSpawnEntityGroupAt(zCVhSpawnData& spawnData, zInt32 iFaction, zCVhSpawn& spawn,
                                          zCVhRunEntityGroupSettings& settings);

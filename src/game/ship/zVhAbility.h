#pragma once
// Abilities: the short-lived tools with which the player aims a hex action in a run (build a hex,
// turn one, repair, pick a direction, place a zone strike). The run's launcher owns them, lets one
// at a time wait for the player and frees them once done. Every transition one of them asks of the
// other is a deferred call on the scene, never a direct call, so that it lands after the asker's own
// update.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/scene3d/zGeometry.h"
#include "game/hud/zVhManualMesh.h"
#include "game/kit/zStateMethodSlot.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "game/run/zVhRunCollision.h"

class zCFxGo;
class zCGameScene;
class zCVhAbilityLauncher;
class zCAnimDictionnary;
class zCAnimGraphic3dObject;
class zCAnimation;
class zCBasic3dGraphNode;
class zCParticlesEmitter3dObject;
class zCVhLibraryGo;
class zCVhShip;
class zCVhShipHex;
class zIDebugDrawer;
class zIVhAbility;
class zIVhShipRun;
struct zSVhAbilityInput;

// A transition slot {object, effect}: the receiver's current state fills it and clears it. A posted
// call names the slot, not the receiver, so that the calls aimed at one slot are dropped together;
// a call reaching an empty slot does nothing.
using zCVhAbilityCallback = zSTCallback<void(void*)>;
// Posts a run of the slot with the argument on the scene's deferred calls; nothing without a scene.
void zVhPostAbilityCallback(zCGameScene* pScene, zCVhAbilityCallback* pCallback, void* pArgument);
// Drops the scene's pending calls aimed at the slot.
void zVhDropAbilityCallback(zCGameScene* pScene, zCVhAbilityCallback* pCallback);

// What an ability's owner is told: confirmed or cancelled, with the ability.
using zCVhAbilityOwnerCallback = zSTCallback<void(zIVhAbility*)>;

class zIVhAbility {
  Z_REFLECT(zIVhAbility, zCNullClass, 0x2bff0af, concrete)

 public:
  using zCStateSlot = zCTStateMethodSlot<zIVhAbility>;

  // The display name "Ability".
  static void StaticConstructor(zCMetaClass* meta);

  zIVhAbility() = default;
  // A copy takes the settings-like fields, not the links, the state or the callbacks.
  zIVhAbility(const zIVhAbility& other);
  zIVhAbility& operator=(const zIVhAbility&) = delete;
  virtual ~zIVhAbility();

  // A kind builds its visuals here once its parameters are filled.
  virtual void Setup() {}
  // Frees what Setup built and drops the pending calls aimed at the ability; kinds end with the base.
  virtual void Release();
  // Enters the idle state.
  virtual void Start();
  virtual void Stop();
  virtual void Update(const zSTimePair& time);
  // Ask the launcher to confirm, respectively cancel, the ability.
  virtual void Confirm();
  virtual void Cancel();
  virtual void DrawDebug(zIDebugDrawer& drawer, zUInt32 uFlags) {}
  virtual void StateSelecting(zEStatePhase ePhase, const zSTimePair* pTime);
  virtual void StateExecuting(zEStatePhase ePhase, const zSTimePair* pTime);

  // The names the ship code's callers use.
  void CreateVisual() { Setup(); }
  void ReleaseVisual() { Release(); }
  void RequestConfirm() { Confirm(); }
  void RequestCancel() { Cancel(); }
  void DebugDraw(zIDebugDrawer& drawer, zUInt32 uFlags) { DrawDebug(drawer, uFlags); }

  void StateIdle(zEStatePhase ePhase, const zSTimePair* pTime);
  void StateDone(zEStatePhase ePhase, const zSTimePair* pTime);

  zCVhAbilityOwnerCallback* GetOnConfirmed() { return &m_oOnConfirmed; }
  zCVhAbilityOwnerCallback* GetOnCancelled() { return &m_oOnCancelled; }
  zCGameScene* GetScene() const;
  // The run of the launcher that owns the ability; null outside one.
  zIVhShipRun* GetShipRun() const;
  // The frame's input; nothing pressed outside a run.
  zSVhAbilityInput ReadInput() const;
  bool IsState(zCStateSlot::Handler handler) const { return m_oState.Get() == handler; }

  zCStateSlot m_oState;
  zCVhAbilityCallback m_oActivateCallback;
  zCVhAbilityCallback m_oConfirmCallback;
  zCVhAbilityCallback m_oCancelCallback;
  zCVhAbilityCallback m_oFinishCallback;
  zCVhLibraryGo* m_pLibrary = nullptr;
  // After a confirmation the ability goes on to its executing state; without it it is done at once.
  bool m_bHasExecutePhase = true;
  zCVhAbilityLauncher* m_pLauncher = nullptr;
  zCVhAbilityCallback* m_pLauncherConfirm = nullptr;
  zCVhAbilityCallback* m_pLauncherCancel = nullptr;
  zCVhAbilityOwnerCallback m_oOnConfirmed;
  zCVhAbilityOwnerCallback m_oOnCancelled;

 private:
  friend class zCTIntrusiveList<zIVhAbility>;

  void SetState(zCStateSlot::Handler handler);
  void OnActivate(void*);
  void OnConfirm(void*);
  void OnCancel(void*);
  void OnFinish(void*);

  zIVhAbility* m_pNext = nullptr;
  zIVhAbility* m_pPrev = nullptr;
  zCTIntrusiveList<zIVhAbility>* m_pOwner = nullptr;
};

// What an ability reads of the player in one frame: the run's input record, Escape and the two
// turning keys of the player's bindings.
struct zSVhAbilityInput {
  bool m_bSelect = false;
  bool m_bOtherDown = false;
  bool m_bOtherWentDown = false;
  bool m_bWheelUp = false;
  bool m_bWheelDown = false;
  bool m_bEscape = false;
  bool m_bTurnNext = false;
  bool m_bTurnPrevious = false;
  bool m_bOverHud = false;
  zCVec3 m_v3Cursor;
};

// The next (or previous) angle the table allows, at most six steps away; the angle itself when the
// table allows none, so that a hex without a valid angle keeps its own.
zUInt zVhStepValidAngle(zUInt uAngle, bool bForward, const bool (&abValid)[6]);

// The ship cell under a world point: the point in the ship's frame, then the cell holding it.
zCInt2 zVhShipCellAt(const zCVhShip& ship, const zCVec3& point);

// Places a new hex on the ship.
class zCVhBuildHexAbility : public zIVhAbility {
  Z_REFLECT_OBJECT(zCVhBuildHexAbility, zIVhAbility, 0x2c0783b, concrete)

 public:
  // The display name, shared with the repair ability.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhBuildHexAbility() { m_bHasExecutePhase = false; }
  zCVhBuildHexAbility(const zCVhBuildHexAbility&) = delete;

  void Setup() override;
  void Release() override;
  void StateSelecting(zEStatePhase ePhase, const zSTimePair* pTime) override;
  // The preview hex's debug view.
  void DrawDebug(zIDebugDrawer& drawer, zUInt32 uFlags) override;

  // The ship is going: the ability leaves its state while the ship still stands, then holds nothing
  // of it.
  void ForgetShip() {
    Stop();
    m_pPreviewHex = nullptr;
    m_pShip = nullptr;
  }
  zCVhShip* m_pShip = nullptr;
  zInt32 m_iHexLibraryIndex = -1;
  bool m_bFree = false;
  zFloat m_fBuildDuration = 0.0f;
  bool m_bShowBuildSpots = false;
  bool m_bNeedAngle = false;
  zInt32 m_iAngle = 0;
  zCVhManualMesh m_oMesh;
  zCVhShipHex* m_pPreviewHex = nullptr;

 private:
  void UpdateSelecting();
  void LeaveSelecting();
  // Marks every hex on a build spot with whether the preview could stand there.
  void MarkBuildSpots();
  void PostHideIndicator(bool bHide);
};

// What the gun hands its zone strike to show, all optional: the launch, trail and impact effects,
// the launch visual's geometry and animations, and the zone's static and animated geometries with
// the zone's animations (the dictionaries are the gun's design data, which outlive the run).
struct zSVhZoneStrikeLook {
  zCVhParticleGo* m_pLaunch = nullptr;
  zCVhParticleGo* m_pTrail = nullptr;
  zCVhParticleGo* m_pImpact = nullptr;
  // The explosion effect of the gun's design, played where a locator lands.
  zCFxGo* m_pImpactFx = nullptr;
  zCTResourceRef<zCGeometry> m_rLaunchGeometry;
  zCAnimDictionnary* m_pLaunchAnims = nullptr;
  zCTResourceRef<zCGeometry> m_rZoneGeometry;
  zCTResourceRef<zCGeometry> m_rZoneAnimatedGeometry;
  zCAnimDictionnary* m_pZoneAnims = nullptr;
};

// Places the standard gun's zone strike.
class zCVhZoneStrikeAbility : public zIVhAbility {
  Z_REFLECT_OBJECT(zCVhZoneStrikeAbility, zIVhAbility, 0x2c80f97, concrete)

 public:
  static constexpr zFloat kDuration = 5.0f;
  static constexpr zUInt32 kNukeAchievement = 24;

  static void StaticConstructor(zCMetaClass* meta);

  zCVhZoneStrikeAbility() = default;
  zCVhZoneStrikeAbility(const zCVhZoneStrikeAbility&) = delete;

  // The strike's two collision entries, owned by the ability; its collision answers (damage
  // m_fDamage, faction 1) registered for the class.
  void Setup() override;
  void Release() override;
  void StateSelecting(zEStatePhase ePhase, const zSTimePair* pTime) override;
  void StateExecuting(zEStatePhase ePhase, const zSTimePair* pTime) override;
  // A contact of the strike with a hex of a ship not of faction 1.
  void OnEnemyHexHit() { ++m_uHexHits; }
  // The first locator to land arms the zone: the entries join layers 14 and 6 at the target.
  void OnLocatorLanded(zUInt32 uLocator);
  // Every bound locator of the zone not landed yet whose world height is at or below 0 lands now.
  void CheckLandings();
  bool IsArmed() const { return m_bZoneArmed; }

  zCVec3 m_v3Target;
  zFloat m_fRadius = 200.0f;
  zFloat m_fDamage = 5.0f;
  bool m_bNuke = false;
  zCVec3 m_v3Position;
  zCQuaternion m_qRotation;
  zFloat m_fTimeLeft = kDuration;
  zUInt32 m_uHexHits = 0;
  bool m_bZoneArmed = false;
  bool m_abLanded[8] = {};
  // Launch and trail particles run on both visuals' locators, impact where a locator lands.
  zSVhZoneStrikeLook m_oLook;
  // The launch visual at the gun (animated) and the zone visual at the target: its static mesh
  // while the target is chosen, its animated one once launched. Owned, under the scene's root.
  struct zSVisual {
    zCBasic3dGraphNode* m_pNode = nullptr;
    zCGraphic3dObject* m_pStatic = nullptr;
    zCAnimGraphic3dObject* m_pAnimated = nullptr;
    // "Static" and "Play" of the visual's dictionary; null when missing.
    zCAnimation* m_apAnims[2] = {nullptr, nullptr};
  };
  zSVisual m_oLaunchVisual;
  zSVisual m_oZoneVisual;
  // "fx1" to "fx8" of the launch visual and of the zone visual, and per visual the launch and the
  // trail particles on them.
  zCVhLocator m_aoLaunchLocators[8];
  zCVhLocator m_aoZoneLocators[8];
  zCVhParticlesOnLocator m_aoLaunchParticles[2];
  zCVhParticlesOnLocator m_aoZoneParticles[2];
  // One burst of the impact particles per landed locator; owned, they run on their own.
  zCTArray<zCParticlesEmitter3dObject*> m_apImpacts;
  zCVhCollisionSettings m_oCollisionSettings;
  zCVhCollisionBody* m_apCollisionEntries[2] = {nullptr, nullptr};

 private:
  // The run's collisions the entries joined; kept so that a release after the run still leaves them.
  zCVhRunCollisionManager* m_pArmedIn = nullptr;

  void Disarm();
  void OnContacts(zCVhCollisionBody& body);
  // Builds a visual under the root with its locators "fx1" to "fx8" bound on the animated mesh.
  void CreateVisual(zSVisual& visual, zI3dGraphNode* root, zCTResourceRef<zCGeometry>* staticGeometry,
                    zCTResourceRef<zCGeometry>& animatedGeometry, zCAnimDictionnary* anims,
                    zCVhLocator (&locators)[8]);
  static void DestroyVisual(zSVisual& visual);
  void PlaceZone(bool bStaticShown);
};

// Turns a hex.
class zCVhReorientHexAbility : public zIVhAbility {
  Z_REFLECT_OBJECT(zCVhReorientHexAbility, zIVhAbility, 0x2c06511, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCVhReorientHexAbility() { m_bHasExecutePhase = false; }
  zCVhReorientHexAbility(const zCVhReorientHexAbility&) = delete;

  void Setup() override;
  void Release() override;
  void StateSelecting(zEStatePhase ePhase, const zSTimePair* pTime) override;
  // The held hex's debug view.
  void DrawDebug(zIDebugDrawer& drawer, zUInt32 uFlags) override;

  // The ship is going: the ability leaves its state while the ship still stands, then holds nothing
  // of it.
  void ForgetShip() {
    Stop();
    m_pHex = nullptr;
    m_pShip = nullptr;
  }
  zCVhShip* m_pShip = nullptr;
  zCVhManualMesh m_oMesh;
  zCVhShipHex* m_pHex = nullptr;
  zInt32 m_iOriginalAngle = 0;

 private:
  void UpdateSelecting();
  // Frees the cells the hex's disabled extensions claimed for the turn.
  void ReleaseDisabledCells();
};

class zCVhRepairAbility : public zIVhAbility {
  Z_REFLECT_OBJECT(zCVhRepairAbility, zIVhAbility, 0x2c35e6b, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRepairAbility() = default;
  zCVhRepairAbility(const zCVhRepairAbility&) = delete;

  void Setup() override;
  void Release() override;
  void StateSelecting(zEStatePhase ePhase, const zSTimePair* pTime) override;
  void StateExecuting(zEStatePhase ePhase, const zSTimePair* pTime) override;

  // The hex on the target cell when it can be repaired now (powered or unpowered), else null.
  zCVhShipHex* FindRepairable() const;

  // The ship is going: the ability leaves its state while the ship still stands, then holds nothing
  // of it.
  void ForgetShip() {
    Stop();
    m_pShip = nullptr;
  }
  zCVhShip* m_pShip = nullptr;
  zFloat m_fRepairTotal = 200.0f;
  zFloat m_fRepairDuration = 5.0f;
  zInt32 m_iCellX = 0;
  zInt32 m_iCellY = 0;
  bool m_bCanRepair = false;
  zFloat m_fRepaired = 0.0f;
  zCVhManualMesh m_oMesh;
  // The library's repair particles under the scene's root, following the repaired hex; owned.
  zCParticlesEmitter3dObject* m_pRepairFx = nullptr;
};

// Picks the standard gun's death-ray direction.
class zCVhDirSelectAbility : public zIVhAbility {
  Z_REFLECT_OBJECT(zCVhDirSelectAbility, zIVhAbility, 0x262a8f9, concrete)

 public:
  // The display name, shared with the reorient ability.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhDirSelectAbility() { m_bHasExecutePhase = false; }
  zCVhDirSelectAbility(const zCVhDirSelectAbility&) = delete;

  void Setup() override;
  void Release() override;
  void StateSelecting(zEStatePhase ePhase, const zSTimePair* pTime) override;

  // The angle from the base direction towards the cursor, held within half the arc either way, and
  // the arrow's direction and length; a cursor on the origin points along +Z.
  struct zSAim {
    zFloat m_fAngle = 0.0f;
    zCVec3 m_v3Direction;
    zFloat m_fLength = 0.0f;
  };
  zSAim Aim(const zCVec3& cursor) const;

  zCVec3 m_v3Origin;
  zCVec3 m_v3BaseDir{0.0f, 0.0f, 1.0f};
  zFloat m_fArc = 0.0f;
  zCVhManualMesh m_oMesh;
  zFloat m_fAngle = 0.0f;
};

// The creators: each makes its ability on the launcher's run, hands it to the launcher and returns
// it, so that the caller can set its owner callbacks; null without a launcher.
zCVhBuildHexAbility* zVhCreateBuildHexAbility(zCVhAbilityLauncher* pLauncher, zInt32 iHexLibraryIndex, zInt32 iAngle,
                                              zCVhShip* pShip, bool bFree, zFloat fBuildDuration,
                                              bool bShowBuildSpots);
zCVhReorientHexAbility* zVhCreateReorientHexAbility(zCVhAbilityLauncher* pLauncher, zCVhShipHex* pHex,
                                                    zCVhShip* pShip);
zCVhRepairAbility* zVhCreateRepairAbility(zCVhAbilityLauncher* pLauncher, zCVhShip* pShip);
zCVhDirSelectAbility* zVhCreateDirSelectAbility(zCVhAbilityLauncher* pLauncher, const zCVec3& origin,
                                                const zCVec3& baseDir, zFloat fArc);
zCVhZoneStrikeAbility* zVhCreateZoneStrikeAbility(const zCQuaternion& rotation, zCVhAbilityLauncher* pLauncher,
                                                  const zCVec3& origin, zFloat fRadius, zFloat fDamage,
                                                  const zSVhZoneStrikeLook& look = {});

// The run's one arbiter of abilities: at most one waits for the player at a time. It owns every
// ability of the run, updates them each frame and frees them once done.
class zCVhAbilityLauncher {
  // A plain reflected class: its meta class answers for it, it asks no object.
  Z_REFLECT(zCVhAbilityLauncher, zCNullClass, 0x2c60a03, concrete)

 public:
  using zCStateSlot = zCTStateMethodSlot<zCVhAbilityLauncher>;
  class zCAbilityList : public zCTIntrusiveList<zIVhAbility> {};

  // The display name "Ability Launcher" and class flag 4.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhAbilityLauncher() = default;
  zCVhAbilityLauncher(const zCVhAbilityLauncher&) = delete;
  zCVhAbilityLauncher& operator=(const zCVhAbilityLauncher&) = delete;
  // Frees what is still listed.
  virtual ~zCVhAbilityLauncher();

  // The run's start: idle, waiting for a request.
  void Init(zIVhShipRun* pRunManager, zCGameScene* pScene);
  // Every listed ability, newest first, then the release of the finished ones.
  void Update(const zSTimePair& time);
  // The run's end: every ability is released whatever its state, and the pending calls aimed at
  // the launcher are dropped.
  void Stop();
  // Takes the ability over at the head of the list, points it at the launcher's confirm and cancel
  // slots, starts it and posts its request to become the current one.
  void Add(zIVhAbility* pAbility);
  // Posts the cancellation of the current ability; nothing without one.
  // Lets every ability working on the ship go, while the ship still stands: each leaves its state
  // now and is released at the next update.
  void ForgetShip(const zCVhShip* pShip);
  void CancelCurrent();

  void StateIdle(zEStatePhase ePhase, const zSTimePair* pTime);
  void StateBusy(zEStatePhase ePhase, const zSTimePair* pTime);

  const zCAbilityList& GetAbilities() const { return m_lAbilities; }

  zCStateSlot m_oState;
  zCVhAbilityCallback m_oRequestCallback;
  zCVhAbilityCallback m_oConfirmCallback;
  zCVhAbilityCallback m_oCancelCallback;
  zIVhShipRun* m_pRunManager = nullptr;
  zCGameScene* m_pScene = nullptr;
  zIVhAbility* m_pCurrent = nullptr;
  // Done abilities in the order they became done.
  zCTArray<zIVhAbility*> m_apFinished;

 private:
  friend class zIVhAbility;

  void SetState(zCStateSlot::Handler handler);
  void ReleaseFinished();
  void ReleaseAll();
  void Release(zIVhAbility* pAbility);
  void OnIdleRequest(void* pAbility);
  void OnBusyRequest(void* pAbility);
  void OnConfirm(void* pAbility);
  void OnCancel(void* pAbility);

  zCAbilityList m_lAbilities;
};

inline zIVhShipRun* zIVhAbility::GetShipRun() const { return m_pLauncher ? m_pLauncher->m_pRunManager : nullptr; }

#pragma once
// The run-time ship: hexes standing on a hex grid, flown as one body along the run. The ship owns
// its hexes, its grid and its graph node, keeps its place in its faction's positioning tree, runs
// one state machine (waiting, flying, standby, dying, removal) and talks with its hexes and the run
// only through deferred calls of its receivers. Its physics is deterministic: the thrust of a frame
// sets the run's speed ratio, a lateral force meets a quadratic drag. The ship draws nothing of its
// own; its hexes do.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "common/core/zTypes.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zMemberCallback.h"
#include "engine/input/zInputModule.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/kit/zVhOutOfOrderTimer.h"
#include "game/run/zVhPattern.h"
#include "game/ship/zBasicHexNode.h"
#include "game/ship/zVhShipGrid.h"
#include "game/ship/zVhShipHex.h"

class zCBasic3dGraphNode;
class zCCamera;
class zCCinematicGo;
class zCMetaClass;
class zCUIWindow;
class zCVhSpawnData;
class zCVhDebugDrawSettings;
class zCVhOffscreenIcon;
class zIDebugDrawer;
class zCVhAbilityLauncher;
class zCVhAIShip;
class zCVhLibraryGo;
class zCVhMessageBoxManager;
class zCVhRunCollisionManager;
class zCVhRunData;
class zCVhRunEntity;
class zCVhShip;
class zCVhShipGridPicto;
class zCVhShipHexSettings;
class zCVhShipSettings;
class zCVhSpawn;
struct zSVhCollisionHit;

// What the run reads of the mouse each frame.
struct zSVhRunInput {
  enum : zUInt32 { kPrimary, kMiddle, kSecondary, kWheelUp, kWheelDown, kKeyCount };
  // The input module's records of the buttons and the wheel; primary and secondary follow the
  // player's choice of hand.
  zSInputKey m_aoKeys[kKeyCount];
  zCVec2 m_v2Cursor;
  zCVec3 m_v3GroundPoint;
  bool m_bCursorOverWindow = false;
};

// What a hex needs to know of the projectile that struck it.
struct zSVhShipProjectileHit {
  // An ion shot puts the hex out of order for the disable time instead of damaging it.
  bool m_bIon = false;
  zFloat m_fDisableTime = 0.0f;
  zInt32 m_iFaction = 0;
};

// The tutorial steps a hex finishes on the player's ship: the current objective hears of each.
enum class zEVhHexLesson : zUInt32 { kBuilt, kRepaired, kRecycled };

// The run as the ships, their hexes and abilities read and drive it. The run manager answers it; the
// ship holds no type of the run's own floor, so the run's parts appear here by the classes that
// stand below the ship.
class zIVhShipRun : public zIVhHudRun {
 public:
  // Loot kinds.
  static constexpr zInt32 kLootNut = 0;
  static constexpr zInt32 kLootSpaceCredit = 1;

  // The run's parts.
  virtual zCVhMessageBoxManager& GetShipMessages() = 0;
  virtual zCVhRunCollisionManager& GetShipCollisions() = 0;
  virtual zCVhRunData& GetShipRunData() = 0;
  virtual zCVhAbilityLauncher& GetShipAbilities() = 0;
  virtual zCVhGlobalPositioningNode& GetShipWorldRoot() = 0;
  // The root of a faction's ships and entities; null outside 0 to 2.
  virtual zCVhGlobalPositioningNode* GetFactionRoot(zInt32 iFaction) = 0;
  virtual const zSVhRunInput& GetShipInput() const = 0;

  // The ships: the player's, the AI ship the player targets and the ship under the pointer.
  virtual zCVhShip* GetPlayerShip() const = 0;
  virtual zCVhAIShip* GetTargetShip() const = 0;
  virtual void SetTargetShip(zCVhAIShip* pShip) = 0;
  virtual zCVhShip* GetHoveredShip() const = 0;
  virtual void SetHoveredShip(zCVhShip* pShip) = 0;
  virtual void AddBoardingShip(zCVhAIShip* pShip) = 0;
  virtual void RemoveBoardingShip(zCVhAIShip* pShip) = 0;
  virtual bool HasBoardingShips() const = 0;
  virtual void AddEngagedEnemy(zCVhAIShip* pShip) = 0;
  virtual void RemoveEngagedEnemy(zCVhAIShip* pShip) = 0;
  virtual void PrepareShipCinematic() = 0;
  // The ship goes with the spawn record's next flush, as the ships it spawned do.
  virtual void QueueShipToDestroy(zCVhSpawn* pSpawn, zCVhShip* pShip) = 0;

  // The run's state. Held: an intro start or a ship's cinematic, no crew voices meanwhile.
  virtual bool IsHeld() const = 0;
  virtual void SetHeld(bool bHeld) = 0;
  virtual bool ShowsIndicators() const = 0;
  // The player's switch for the ranges and gauges ships draw around their hexes.
  virtual bool ShowsRangeDisplay() const = 0;
  // Stopped: no unpowered damage.
  virtual bool IsStopped() const = 0;
  virtual bool IsBoosting() const = 0;
  virtual void SetBoosting(bool bBoosting) = 0;
  virtual zFloat GetTimeFactor() const = 0;
  virtual bool IsTimeFactorHeld() const = 0;
  virtual void SetTimeFactor(zFloat fFactor, bool bHeld) = 0;
  // The step of the per-frame effects, which a slow motion stretches.
  virtual zFloat GetEffectDt(zFloat fDt) const = 0;
  virtual zFloat GetHexNutCostFactor() const = 0;
  virtual zFloat GetBuildTimeFactor() const = 0;
  // The running mission's place in the library's list; -1 outside a mission.
  virtual zInt32 GetMissionIndex() const = 0;

  // The track the run follows; each value is 0 without one.
  virtual bool HasTrack() const = 0;
  virtual zFloat GetTrackPos() const = 0;
  virtual zFloat GetTrackLength() const = 0;
  virtual zFloat GetTrackUnspawnDist() const = 0;
  virtual zFloat GetTrackViewDist() const = 0;
  // The current objective hears that the hex finished the step, through the scene's deferred
  // calls; nothing without one.
  virtual void TellObjective(zEVhHexLesson lesson, zCVhShipHex* pHex) = 0;

  // The run camera's view; null without a camera.
  virtual const zCCamera* GetRunCamera3d() const = 0;
  virtual void SetCameraAimPoint(const zCVec3& point) = 0;

  // Crew voices, achievements and loot.
  virtual void CompleteAchievement(zUInt32 uIndex) = 0;
  virtual void PlayAckCantBuild() = 0;
  virtual void PlayAckNoRivet() = 0;
  virtual void QueueHexDestroyedVoice() = 0;
  virtual void QueuePirateDestroyedVoice() = 0;
  virtual void SpawnLoot(zFloat fValue, zInt32 iLootKind, zCVhRunEntity* pEntity, const zCVec3& position) = 0;

  // The hit's record when a projectile struck; false for any other hitter.
  virtual bool ReadProjectileHit(const zSVhCollisionHit& hit, zSVhShipProjectileHit& out) const = 0;
  // Whether objects of the class are the run's entities (asteroids, mines, wrecks), which only the
  // shields that stop bodies meet.
  virtual bool IsRunEntityClass(const zCMetaClass* pClass) const = 0;
};

// Speed ratio of a thrust T with z the speed at no thrust and w the thrust of twice the speed:
// z + T(1 - z) below thrust 1, (1 - 1/c) + T/c with c = w - 1 from there. Library values with
// c <= 0 or 1 - z <= 0 have no line through those points: the ratio is then 1 from thrust 1 on and
// z below it.
zFloat zVhSpeedRatioOfThrust(zFloat fThrust, zFloat fZeroThrustSpeed, zFloat fTwiceSpeedThrust);
// The thrust a ratio stands for (the inverse of the above, never below 0); 1 where the mapping
// above is flat.
zFloat zVhThrustOfSpeedRatio(zFloat fRatio, zFloat fZeroThrustSpeed, zFloat fTwiceSpeedThrust);
// One step of the lateral motion: v += (F input - k s v) / m dt, s the horizontal speed, applied
// to all three components; a mass of 0 or less counts as 0.01.
void zVhNavigateVelocity(zCVec3& velocity, const zCVec3& input, zFloat fForce, zFloat fFriction, zFloat fMass,
                         zFloat fDt);

class zCVhShip {
  Z_REFLECT_OBJECT(zCVhShip, zCNullClass, 0x4746c99, concrete)

 public:
  // State events.
  enum : zInt32 { kEnter = 0, kLeave = 1, kUpdate = 2 };
  // Receivers: 2 to 8 armed by EnterRun, the others by the states.
  enum : zUInt {
    kFlyCall,
    kDestroyedCall,
    kAlertCall,
    kRadarCall,
    kHexLostCall,
    kHexAddedCall,
    kHexReplaceCall,
    kRebuildCall,
    kNetworkCall,
    kStandbyCall,
    kResumeCall,
    kRewindCall,
    kReceiverCount
  };
  static constexpr zFloat kDyingTime = 15.0f;
  static constexpr zFloat kRemovalTime = 8.0f;

  using zFnState = void (zCVhShip::*)(zInt32 event, const zSTimePair* time);
  class zCHexList : public zCTIntrusiveList<zCVhShipHex> {};

  // Made by its design (or a derived ship's), never saved: the registry neither constructs nor
  // copies a ship.
  explicit zCVhShip(const zCVhShipSettings* pSettings) : m_pSettings(pSettings) {}
  zCVhShip(const zCVhShip&) = delete;
  zCVhShip& operator=(const zCVhShip&) = delete;
  virtual ~zCVhShip();

  // Makes the node and grid of the design's shape and its hexes; the library is set first.
  virtual void Build();
  // Deletes every hex, drops every pending call of every receiver, destroys the node.
  virtual void Release();
  virtual void EnterRun();
  virtual void LeaveRun();
  virtual void Update(const zSTimePair& time);
  virtual void PreMove(const zSTimePair& time) {}
  virtual void ResetThrust();
  virtual void UpdateSpeedRatio();
  virtual zCVec3* GetVelocity() { return &m_v3Velocity; }
  virtual void OnTargeted(const zCVec3& cursorPoint, const zCVec2& screenPoint) {}
  virtual void OnUntargeted() {}
  // The six direction records when the settings ask for the attack data, the positioning node when
  // they ask for it, then every hex's own.
  virtual void DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings);
  virtual void Navigate(const zSTimePair& time);
  virtual void IntegrateThrust(const zSTimePair& time);
  virtual void StateWaiting(zInt32 event, const zSTimePair* time);
  virtual void Arrive();
  virtual void StateFlying(zInt32 event, const zSTimePair* time);
  virtual void StateStandby(zInt32 event, const zSTimePair* time);
  virtual void StateDying(zInt32 event, const zSTimePair* time);
  virtual void StateRemoval(zInt32 event, const zSTimePair* time);
  virtual void SetAlert(const void* argument) {}
  virtual void OnRadar(const void* argument);
  virtual void OnHexLost(const void* argument);
  virtual void OnHexAdded(const void* argument);
  virtual void ReplaceHex(const void* argument);
  virtual void RebuildHexes();
  virtual void UpdateNetwork(const void* argument = nullptr);

  // Whether the ship is shown: its hexes draw their ranges and gauges only then.
  bool IsShown() const { return m_bShown; }
  // The hex on the ship's cell under the world point (the point taken into the ship's frame); none
  // outside the grid or on a free cell.
  zCVhShipHex* GetHexAtWorldPoint(const zCVec3& point) const;
  void SetShown(bool shown) { m_bShown = shown; }
  // Shown and its run's range display on; a ship outside a run shows no ranges.
  bool ShowsRanges() const {
    const zIVhShipRun* run = GetShipRun();
    return m_bShown && run && run->ShowsRangeDisplay();
  }
  // The run the ship flies in; null outside one.
  zIVhShipRun* GetShipRun() const { return m_pRunManager; }

  // A hex of the library's kind k on the cell; none when the entry has no settings or they create
  // nothing.
  zCVhShipHex* AddHex(zInt32 iLibraryIndex, zUInt uAngle, const zCInt2& cell, bool bPlaced);
  void BuildHexesFromDesign();
  void DestroyAllHexes();
  void FlushRemovedHexes();
  // Connection values: -1 everywhere, then the search depths from the root through occupied cells.
  void UpdateConnections(const zCInt2& root);

  // The switch: nothing when the handler is current (or both are empty); else leave, store, enter,
  // both with the scene's time pair.
  void SwitchState(zFnState state);
  bool IsInState(zFnState state) const { return m_oState == state; }

  // Posts an empty call to one of the ship's receivers; nothing outside a scene.
  void PostCall(zUInt uReceiver);

  // Shows or hides the off-screen icon at once, without its fade.
  void ShowIndicator(bool bShow);

  // Broadcasts: one deferred call to the hex receiver of every hex, in list order.
  void NotifyPowerChanged();
  void SetInvulnerable(bool bInvulnerable);
  // Only to the weapon kinds, the disabled time travelling in the call.
  void DisableWeapons(zFloat fDuration);
  void AddPowerSource(zCVhShipHex* pHex);
  void RemovePowerSource(zCVhShipHex* pHex);

  // The time-stretch boost: the run and its scene run at the factor, the ship leaves its faction's
  // queries and thrusts harder until the timer, counted in unscaled time, runs out.
  void StartBoost(zFloat fDuration, zFloat fExtraThrust, zFloat fTimeFactor);
  void StopBoost();

  // The lists the hex kinds and the AI ships keep on the ship.
  // A hex asked to go twice in a frame is freed once.
  void AppendRemovedHex(zCVhShipHex* pHex) { m_apRemovedHexes.FindOrAdd(pHex); }
  void AppendCargoHex(zCVhShipHex* pHex) { m_apCargoHexes.Append(pHex); }
  void RemoveCargoHex(zCVhShipHex* pHex) { m_apCargoHexes.RemoveValue(pHex); }
  // The grid's cells that a hex covers, in grid order.
  void CollectOccupiedCells(zCTArray<zSVhShipGridCell*>& cells) {
    for (zSVhShipGridCell& cell : m_oGrid.m_oGrid.m_aoCells) {
      if (cell.m_pHex) cells.Append(&cell);
    }
  }
  void AppendShieldHex(zCVhShipHex* pHex) { m_apShieldHexes.Append(pHex); }
  void RemoveShieldHex(zCVhShipHex* pHex) { m_apShieldHexes.RemoveValue(pHex); }
  void AddBoarder(zCVhShip* pShip) { m_apBoarders.Append(pShip); }
  void RemoveBoarder(zCVhShip* pShip) { m_apBoarders.RemoveValue(pShip); }
  // The cargo hexes' nominal value: the sum of their settings' cargo values.
  zUInt SumNominalCargoValue() const;
  // The cargo hexes' value as they stand now (their own GetCargoValue).
  zUInt SumCargoValue() const;
  // The hexes whose main machine stands active.
  zUInt CountActiveHexes() const;
  void ResetAllHexLives();
  // Before a cinematic takes the ship: every hex's running abilities stop, its action indicator
  // clears and its recycling and repair are free again.
  void ResetHexAbilities();
  // Every cell record with a hex and the buildable flag; every cell record whose occupant is not
  // the hex.
  void CollectFlaggedCells(zCTArray<zSVhShipGridCell*>& cells);
  void CollectOtherCells(const zCVhShipHex* pHex, zCTArray<zSVhShipGridCell*>& cells);

  zFnState m_oState = nullptr;
  zCMemberCallback m_aoReceivers[kReceiverCount];

  zCVhLibraryGo* m_pLibrary = nullptr;
  zCVhSpawn* m_pSpawn = nullptr;
  // The spawn data whose path the ship flies (none: no path), and the ship's place on it.
  zCVhSpawnData* m_pPath = nullptr;
  zCVhWaypointUserData m_oPathFollower;
  zIVhShipRun* m_pRunManager = nullptr;
  zInt32 m_iFaction = 0;
  zInt32 m_iPathState = 0;
  zCVec3 m_v3Position;
  zCVec3 m_v3Velocity;
  zFloat m_fTrackDistance = 0.0f;
  // Given by the track zone that spawns the ship (its spawn, victory and retreat cinematics); the
  // AI ship plays them.
  zCCinematicGo* m_pArrivalCinematic = nullptr;
  zCCinematicGo* m_pDestroyedCinematic = nullptr;
  zCCinematicGo* m_pBoardingEndCinematic = nullptr;
  // The root of the ship's hexes in the run's tree; its velocity is the ship's.
  zCVhGlobalPositioningNode m_oPositioningNode;
  bool m_bStartInStandby = false;
  bool m_bPlayerShip = false;
  bool m_bShowHexGauges = true;
  bool m_bDying = false;
  zFloat m_fStateTimer = 0.0f;
  zUInt m_uShipPower = 0;
  zUInt m_uInfusedPower = 0;
  zCTArray<zCVhShipHex*> m_apPowerSources;
  bool m_bBoosting = false;
  zFloat m_fBoostThrust = 0.0f;
  zFloat m_fBoostTimer = 0.0f;
  bool m_bPowerCut = false;
  // While set the ship's guns fire no shot.
  bool m_bFiringBlocked = false;
  // While set a race is not lost when its last rank arrives first or the cargo is gone (a scripted
  // stretch of the track that must play out).
  bool m_bRaceCheckSuspended = false;
  zFloat m_fThrustAccum = 0.0f;
  zFloat m_fLastThrust = 0.0f;
  zFloat m_fThrustFactor = 0.0f;
  zFloat m_fSpeedRatio = 0.0f;
  zCVec3 m_v3NavInput;
  zFloat m_fStrafe = 0.0f;
  zFloat m_fStrafeRate = 0.0f;
  zFloat m_fGlowFactor = 0.0f;
  zFloat m_fClock = 0.0f;
  zFloat m_fPulse = 0.0f;
  zFloat m_fBlinkGlowFactor = 0.0f;
  zFloat m_fHexNuts = 0.0f;
  // The player's ship marks its build spots while a build is chosen, and its HUD redraws the ship
  // picture when its refresh receiver is called (an unarmed receiver: no HUD to tell).
  bool m_bMarksBuildSpots = false;
  zCMemberCallback m_oHudRefresh;
  // Set by the tutorial's objectives: a hex that finishes this work then tells the current one.
  bool m_bBuildTutorial = false;
  bool m_bRepairTutorial = false;
  bool m_bRecycleTutorial = false;
  // Set while the hex menu may not offer repairs or recycling; the hex-menu tutorial lifts them.
  bool m_bRepairLocked = false;
  bool m_bRecycleLocked = false;
  zCVec2 m_v2MaskOrigin;
  // Column-major: [0], [1] the first column.
  zFloat m_afMaskInverse[4] = {};
  bool m_bShowIndicator = true;
  // The ship's off-screen icon in the HUD, from the run's start to its end; its hover and click
  // reach receivers 2 and 3.
  zCVhOffscreenIcon* m_pIndicator = nullptr;
  // The design's card, from the run's start to its end: beside the off-screen icon while it is
  // hovered, and over the ship when the pointer rests on an AI ship.
  zCUIWindow* m_pShipPicto = nullptr;
  // The card's hex layout: the design's modules while the ship waits, then the health of each of
  // its cells, written every flying frame. A child of the card.
  zCVhShipGridPicto* m_pGridPicto = nullptr;
  zCBasic3dGraphNode* m_pNode = nullptr;
  zCBasicHexNode m_oGridNode;
  zCVhShipGrid m_oGrid;
  zCHexList m_oHexes;
  zCTArray<zCVhShipHex*> m_apRemovedHexes;
  zCInt2 m_v2RootCell;
  // Per hex direction: the shortest and longest range of the guns facing that way, their count and
  // the guns themselves (they join while waiting and powered), which the AI keeps and DrawDebug
  // shows.
  struct zSDirectionRecord {
    zFloat m_afDistance[2] = {0.0f, 0.0f};
    zUInt m_uCount = 0;
    zCTArray<zCVhShipHex*> m_apGuns;
  };
  zSDirectionRecord m_aoDirections[6];
  zCTArray<zCVhShipHex*> m_apCargoHexes;
  zCTArray<zCVhShipHex*> m_apShieldHexes;
  // The AI ships whose boarding chain holds this ship.
  zCTArray<zCVhShip*> m_apBoarders;

  // The design, read only; a ship without one has no hexes and no motion of its own.
  const zCVhShipSettings* m_pSettings = nullptr;

 protected:
  // The calls of the states and of EnterRun.
  void ArmReceiver(zUInt uReceiver);
  void DisarmReceiver(zUInt uReceiver) { m_aoReceivers[uReceiver].Clear(); }
  zCTNodeList<zCDeferredCall>* GetCallList() const;
  const zSTimePair* GetSceneTime() const;
  // Appends one call per hex to its receiver; the value travels in the call.
  template <class TValue>
  void Broadcast(zUInt uHexReceiver, TValue value);
  // The removal by the ship's spawn record.
  void QueueForDestruction();
  // The dying and removal update: the timer falls and at 0 the ship is queued.
  void CountDownToRemoval(const zSTimePair* time);
  // Powers every hex by the rule of the run's start and clears its placed flag.
  void PowerHexes();
  void FillNetwork(const zCInt2& cell, zInt depth, zCTArray<zUInt8>& visited);
  // The icon of the design's company, of the player or of the neutral ships, hidden.
  void CreateIndicator();
  void DestroyIndicator();
  // The design's card, which the icon shows; the icon goes first.
  void CreateShipPicto();
  void DestroyShipPicto();
  // Every cell's health into the card's layout, -1 for a free cell, and the layout by health.
  void UpdateGridPicto();
  // Step 6 of the frame: shown while the ship, its path and the run want it, at the ship's place
  // held within the track's view distance.
  void UpdateIndicator(const zSTimePair& time);
  // Detaches, unlinks and frees a hex with the calls pending for it.
  void DeleteHex(zCVhShipHex* pHex);
  // m_uInfusedPower from the power sources, then the hexes hear of it.
  void SumInfusedPower();
  // The hull mask's origin and inverse frame from the node's place and the design's scale and
  // offset.
  void UpdateMask();
  // The receivers' handlers that switch states or rebuild.
  void ToFlying(const void*);
  void ToDying(const void*);
  void ToStandby(const void*);
  void ToWaiting(const void*);
  void ToRebuilt(const void*);
  void LinkPositioningNode();
  void UnlinkPositioningNode();

 private:
  bool m_bShown = true;
};

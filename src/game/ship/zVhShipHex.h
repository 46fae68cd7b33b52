#pragma once
// The run-time hex: every hex standing on a ship during a run is one of these or a kind derived
// from it. It keeps its cell and angle on the ship's grid and its extension cells, tests where it
// may be placed, takes power from the sources under its cells, and lives through three state
// machines (what it is; whether it is powered and what work it does; its abilities) that only
// deferred calls to its 21 receivers drive. It is never saved: the ship rebuilds it from its
// settings.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "common/core/zTypes.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/audio/zAudioModule.h"
#include "engine/game/zMemberCallback.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/kit/zVhOutOfOrderTimer.h"
#include "game/ship/zBasicHexNode.h"
#include "game/ship/zVhShipHexSpecialAbility.h"

class zCBasic3dGraphNode;
class zCGoCptSound;
class zCParticlesEmitter3dObject;
class zCVhCollisionBody;
class zCVhDebugDrawSettings;
class zCVhLibraryGo;
class zCVhRunManager;
class zCVhShip;
class zCVhShipHexExt;
class zCVhShipHexSettings;
class zCVhTrackObjectiveGo;
class zIDebugDrawer;
struct zSVhCollisionHitCall;
struct zSVhShipGridCell;

class zCVhShipHex {
  Z_REFLECT_OBJECT(zCVhShipHex, zCNullClass, 0x47544cb, concrete)

 public:
  // State events.
  enum : zInt32 { kEnter = 0, kLeave = 1, kUpdate = 2 };
  // The receivers, by the number other objects post to.
  enum : zUInt {
    kActivateCall,
    kConfirmCall,
    kKillCall,
    kBuildDoneCall,
    kRecycleDoneCall,
    kRepairDoneCall,
    kIntangibleCall,
    kDestroyedCall,
    kDestroyNowCall,
    kRecycleCall,
    kRepairCall,
    kPlacementChangedCall,
    kPowerCheckCall,
    kPowerChangedCall,
    kPowerStatusCall,
    kHideIndicatorCall,
    kSiteCall,
    kDisableCall,
    kInvulnerableCall,
    kKindCall,
    kShipEventCall,
    kReceiverCount
  };
  // The ship's names for the receivers of its broadcasts.
  enum : zUInt {
    kBoostCall = kIntangibleCall,
    kBoostEndCall = kPowerCheckCall,
    kWeaponsOffCall = kDisableCall,
    kHexAddedCall = kKindCall,
    kHexLostCall = kShipEventCall
  };
  // Action states shown by the action indicator; -1 for none.
  enum : zInt32 { kActionNone = -1, kActionBuild = 0, kActionRepair = 1, kActionRecycle = 2, kActionDisabled = 4 };
  static constexpr zFloat kInvulnerableDamage = 1000000.0f;
  static constexpr zFloat kImpactTime = 5.0f;
  // The life ratios under which the orange and the red low-life particles run.
  static constexpr zFloat kLowLifeRatios[2] = {0.75f, 0.5f};
  // How long the floating message of a newly unlocked kind stays.
  static constexpr zFloat kUnlockMessageTime = 10.0f;

  using zFnState = void (zCVhShipHex::*)(zInt32 event, const zSTimePair* time);

  // Registers the class version only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  // Made by its settings (zCVhShipHexSettings::CreateHex), which it only reads; never through the
  // meta class.
  explicit zCVhShipHex(const zCVhShipHexSettings* settings);
  zCVhShipHex(const zCVhShipHex&) = delete;
  zCVhShipHex& operator=(const zCVhShipHex&) = delete;
  // Releases what the visual and the effects still hold; the ship normally released both first.
  virtual ~zCVhShipHex();

  // The operations in the order of the kinds' tables.
  // The extensions, the root node and the collision entries.
  virtual void CreateVisual();
  // Undoes CreateVisual and drops every pending call of the receivers: nothing runs on a released
  // hex.
  virtual void ReleaseVisual();
  virtual void AttachToShip();
  virtual void DetachFromShip();
  virtual void StartInRun();
  virtual void StopInRun();
  virtual void CreateFx();
  virtual void ReleaseFx();
  virtual void Update(const zSTimePair& time);
  // The placement test; with bTry and angle positioning an invalid hex turns to the valid angle
  // nearest its own.
  virtual void AutoOrient(bool bTry);
  // Signed: the ship's power terms may be negative.
  virtual zInt32 GetPowerOutput() const { return 0; }
  virtual zUInt GetInfusePower() const { return 0; }
  virtual zFloat GetShieldPoints() const { return 0.0f; }
  virtual zFloat GetShieldRadius() const { return 0.0f; }
  virtual bool ShieldStopsBodies() const { return false; }
  virtual void ResetShieldReload() {}
  virtual bool IsNetworkHex() const { return false; }
  virtual zUInt GetCargoValue() const;
  virtual zUInt GetSpaceCreditValue() const;
  // The damage counted; a hex at 0 life is destroyed.
  virtual zFloat TakeDamage(zFloat fDamage);
  virtual void ResetLife();
  virtual void SetHighlight(bool bOn);
  virtual void SetShowPowerIndicator(bool bShow) { m_bShowPowerIndicator = bShow; }
  virtual void ApplyContactDamage(zCVhCollisionBody& body);
  virtual zFloat OnProjectileHit(const zSVhCollisionHitCall& call);
  virtual void BuildActionPictos() {}
  virtual void ClosePopup() {}
  virtual void Select() { m_bSelected = true; }
  virtual void Deselect() { m_bSelected = false; }
  virtual void DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) {}
  virtual bool IsPowered() const;
  virtual void ShowHighlight(const zCColor& colour) { m_oHighlight = colour; m_bHighlighted = true; }
  virtual void HideHighlight() { m_bHighlighted = false; }
  virtual void PreSkinUpdate(const zSTimePair& time) {}
  virtual void PostSkinUpdate(const zSTimePair& time) {}
  virtual void StatePending(zInt32 event, const zSTimePair* time);
  virtual void StatePlacement(zInt32 event, const zSTimePair* time);
  virtual void StartBuilding(const void* argument);
  virtual void StateBuilding(zInt32 event, const zSTimePair* time);
  virtual void StateActive(zInt32 event, const zSTimePair* time);
  virtual void DropLoot(const void* argument);
  virtual void OnKindEvent(const void* argument) {}
  virtual void SetHideIndicator(const void* argument);
  virtual void StateWreck(zInt32 event, const zSTimePair* time);
  virtual void StateDead(zInt32 event, const zSTimePair* time);
  virtual void StateUnpowered(zInt32 event, const zSTimePair* time);
  virtual void StatePowered(zInt32 event, const zSTimePair* time);
  virtual void StateRecycling(zInt32 event, const zSTimePair* time);
  virtual void StateRepairing(zInt32 event, const zSTimePair* time);
  virtual void StateDisabled(zInt32 event, const zSTimePair* time);
  virtual void StateReorienting(zInt32 event, const zSTimePair* time) {}
  virtual void StateIntangible(zInt32 event, const zSTimePair* time);
  virtual void StateAbilitiesReady(zInt32 event, const zSTimePair* time) {}
  virtual void StateUsingAbility(zInt32 event, const zSTimePair* time);
  virtual void ReturnToAbilitiesReady(const void* argument);

  // What the HUD tells the hex under the cursor and the hex whose build menu it opens; after the
  // table's operations, so that the kinds' slots stay where the table puts them.
  virtual void OnHoverBegin() { m_bHovered = true; }
  virtual void OnHoverEnd(zCVhShipHex* pNext) { m_bHovered = false; }
  virtual void OnDeselected(zCVhShipHex* pNext) { Deselect(); }
  // The command hex roots the ship's grid.
  virtual bool IsCommandHex() const { return false; }

  // The names the kinds' older code calls the same operations by.
  zInt32 GetPowerGenerated() const { return GetPowerOutput(); }
  zUInt GetInfusePowerGenerated() const { return GetInfusePower(); }
  bool HasAiNetwork() const { return IsNetworkHex(); }
  bool IsShieldHardened() const { return ShieldStopsBodies(); }
  void DrainShield() { ResetShieldReload(); }

  // The hex node takes the value (an angle mod 6); once the effects run, a change posts receiver 11.
  void SetCell(const zCInt2& cell);
  void SetAngle(zUInt angle);
  zCInt2 GetCell() const { return zCInt2(m_oHexNode.m_oCell.m_iCol, m_oHexNode.m_oCell.m_iRow); }
  zUInt GetAngle() const { return m_oHexNode.m_uAngle; }
  bool IsPlacementValid();
  // The power of the distinct sources under the hex's cells and the ship's two terms; never below 0.
  void ComputePower();
  // Powered when IsPowered and the ship's power cut spares it.
  bool RunsOnPower() const;
  // ComputePower, then the work machine at once to powered or unpowered.
  void RefreshPower();
  zCVec3 GetWorldCentre() const;
  zCVec3 GetLocalCentre() const;
  // The ship's cells under the hex (and the extensions whose enabled flag equals bEnabled), inside
  // the grid only.
  void CollectCells(zCTArray<zSVhShipGridCell*>& cells, bool bEnabled = true) const;
  // The cells under the extensions whose enabled flag equals bEnabled, inside the grid only.
  void CollectExtCells(zCTArray<zSVhShipGridCell*>& cells, bool bEnabled) const;
  // The six neighbours of each enabled cell, once each, without the hex's own.
  void CollectNeighbourCells(zCTArray<zSVhShipGridCell*>& cells) const;
  // The occupants of the enabled cells, once each.
  void CollectCellHexes(zCTArray<zCVhShipHex*>& hexes) const;
  // The hexes on the neighbour cells, once each, without the hex itself.
  void CollectNeighbourHexes(zCTArray<zCVhShipHex*>& hexes) const;
  // The absolute cell of an extension.
  zCInt2 GetExtCell(const zCVhShipHexExt& ext) const;

  // Special abilities the kinds bind. The state takes the settings; it is listed (at the front or
  // at the end) only when the ability is enabled, the hex stands on a ship of the player's side and,
  // for a logbook ability with a current player, that player's upgrade of the hex kind goes beyond
  // the ability's place among the offered ones. True when listed.
  bool BindSpecialAbility(const zCVhShipHexSpecialAbilitySettings& settings, zCVhShipHexSpecialAbilityRt& rt,
                          bool bFront = false);
  // Off the list, settings, delegates and timers cleared.
  void UnbindSpecialAbility(zCVhShipHexSpecialAbilityRt& rt);
  // Available, powered enough, working and, for one to start, not blocked, cooled down and paid for.
  bool IsAbilityUsable(const zCVhShipHexSpecialAbilityRt& rt) const;
  // Pays its hex nuts and starts its cool-down and duration; a timed ability blocks the others
  // while it runs, one without duration ends at once.
  void ActivateSpecialAbility(zCVhShipHexSpecialAbilityRt& rt);
  // The first kUpdatedAbilities entries of the list: running ones count down and end, usable
  // passive ones fire each time their cool-down runs out. The active state runs it every frame,
  // after the work machine.
  void UpdateSpecialAbilities(zFloat fDt);
  // The receiver a test tool calls to use ability k of the list (k < 3; null when the list is
  // shorter), or, for k = 3, the hex's destroy-now receiver.
  zCMemberCallback* GetAbilityCallTarget(zUInt k);
  // Every listed ability in effect ends with its end delegate's flag clear.
  void CancelSpecialAbilities();
  static constexpr zUInt kUpdatedAbilities = 3;

  // The switch: nothing when the handler is current; else leave, store, enter (time (0, 0)).
  void SwitchState(zFnState& machine, zFnState state);
  void SwitchMain(zFnState state) { SwitchState(m_oStateMain, state); }
  void SwitchWork(zFnState state) { SwitchState(m_oStateWork, state); }
  void SwitchAbility(zFnState state) { SwitchState(m_oStateAbility, state); }
  // Leaves the machine's state and clears it.
  void LeaveMachine(zFnState& machine);
  bool IsMain(zFnState state) const { return m_oStateMain == state; }
  bool IsWork(zFnState state) const { return m_oStateWork == state; }

  // Deferred calls of the hex's own receivers; nothing outside a run's scene.
  void Post(zUInt uReceiver);
  template <class TValue>
  void Post(zUInt uReceiver, TValue value);
  // To another object's receiver.
  template <class TValue>
  void PostTo(zCMemberCallback& receiver, TValue value);
  zCTNodeList<zCDeferredCall>* GetCallList() const;
  zCVhRunManager* GetRunManager() const;
  bool IsOnPlayerShip() const;
  bool IsInRun() const;

  const zCVhShipHexSettings* m_pSettings = nullptr;
  zFnState m_oStateMain = nullptr;
  zFnState m_oStateWork = nullptr;
  zFnState m_oStateAbility = nullptr;

  zCMemberCallback m_aoReceivers[kReceiverCount];
  zCVhShip* m_pShip = nullptr;
  zCVhLibraryGo* m_pLibrary = nullptr;
  bool m_bFxStarted = false;
  bool m_bNoDebris = false;
  // Owned; enabled ones first in angle order, then the disabled ones of the settings' list.
  zCTArray<zCVhShipHexExt*> m_apExt;
  zFloat m_fLife = 100.0f;
  bool m_bStartActive = false;
  bool m_bHideIndicator = false;
  bool m_bPlaced = false;
  // Built without hex nuts (a free build of an ability).
  bool m_bBuiltForFree = false;
  // The build ability's mark: a hex of the kind being built could stand on this hex's cell.
  bool m_bMarked = false;
  // The ship's build view while an ability places or turns a hex: every hex carries the flag, and
  // a hex on a cell that no build may take is tinted red.
  bool m_bBuildView = false;
  bool m_bRedTint = false;
  zFloat m_fBuildDuration = 1.0f;
  zFloat m_fBuildTimer = 0.0f;
  zFloat m_fRecycleValue = 0.0f;
  zFloat m_fRecycleDuration = 1.0f;
  zFloat m_fRecycleTimer = 0.0f;
  bool m_bRecycleBlocked = false;
  zFloat m_fAbilityCoolDown = 0.0f;
  bool m_bRepairBlocked = false;
  zFloat m_fImpactTimer = 0.0f;
  zFloat m_fImpactIntensity = 0.0f;
  zCVhShipHexSpecialAbilityRt m_oReorientRt;
  zCVhShipHexSpecialAbilityRt m_aoAbilityRt[3];
  zInt32 m_iAbilityInUse = -1;
  bool m_bAbilityDone = false;
  zCVhShipHexSpecialAbilityRt m_oReinforcedRt;
  // The bound abilities in the order of binding: the kind's, then the base's build abilities.
  zCTArray<zCVhShipHexSpecialAbilityRt*> m_apAbilityList;
  // Set while a timed ability of the list runs: the others cannot start.
  bool m_bAbilityRunning = false;
  bool m_bAltCollisionLayer = false;
  bool m_bWreckOnDestruction = false;
  zFloat m_fWreckTimer = 0.0f;
  zUInt m_uPowerReceived = 0;
  bool m_bKeepsPowerInCut = false;
  zFloat m_fAlimTarget = 0.0f;
  // Cells from the command hex through the powered network; -1 off the network.
  zInt m_iNetworkDistance = -1;
  // Whether the work machine stands powered: only powered network hexes carry the network.
  bool m_bWorkPowered = false;
  zCBasic3dGraphNode* m_pRootNode = nullptr;
  // The hex's node in the ship's grid: its cell and angle.
  zCBasicHexNode m_oHexNode;
  bool m_bInvulnerable = false;
  bool m_bHitByFaction1 = false;
  zInt32 m_iCollisionLayer = 1;
  zCVhCollisionBody* m_pCollisionEntry = nullptr;
  struct zSHitSource {
    void* m_pObject = nullptr;
    const zCMetaClass* m_pClass = nullptr;
  };
  zCTArray<zSHitSource> m_aHitSources;
  zFloat m_fLifeAtFrameStart = 0.0f;
  // Kind 1 under the ship's node (2 for an empty slot), owned by the hex.
  zCVhGlobalPositioningNode m_oPositioningNode;
  zSVhOutOfOrderTimer m_oOutOfOrder;
  bool m_bPlacementValid = false;
  bool m_bDestroyed = false;
  bool m_bShowPowerIndicator = false;
  bool m_bSelected = false;
  bool m_bHovered = false;
  bool m_bHighlighted = false;
  zCColor m_oHighlight;
  // The ghost look's "u_maincolor" while placed, built or intangible.
  zCColor m_oGhostColour;
  bool m_bGhost = false;
  // Action indicator state and progress.
  zInt32 m_iActionState = kActionNone;
  zFloat m_fActionProgress = 0.0f;
  zFloat m_fUnpoweredDamageAcc = 0.0f;
  zFloat m_fDisableDuration = 0.0f;
  zFloat m_fDisableTimer = 0.0f;
  // The hex that placed this one in the build menu; building around it needs it next door.
  zCVhShipHex* m_pBuilder = nullptr;
  // The loop of the build, recycle or repair work, at the hex.
  zSSound3dHandle m_oWorkSound;
  // Set by kinds that leave the cells of their site unclaimed while they build.
  bool m_bSkipSiteClaim = false;
  // The loop of the powered state, at the hex.
  zSSound3dHandle m_oPowerSound;
  // Orange, then red, under the root node while the hex is active; each runs below its ratio of
  // kLowLifeRatios.
  zCParticlesEmitter3dObject* m_apLowLifeFx[2] = {nullptr, nullptr};
  // Runs under the root node while the hex repairs.
  zCParticlesEmitter3dObject* m_pRepairFx = nullptr;

 public:
  zCVhShipHex* m_pNext = nullptr;
  zCVhShipHex* m_pPrev = nullptr;
  zCTIntrusiveList<zCVhShipHex>* m_pOwner = nullptr;

 protected:
  // Arms the receiver with the base's handler of its number (receiver 1: StartBuilding).
  void ArmReceiver(zUInt uReceiver);
  void DisarmReceiver(zUInt uReceiver) { m_aoReceivers[uReceiver].Clear(); }
  zFloat GetTimeFactor() const;
  // The main machine's first state after CreateFx.
  zFnState FirstMainState() const;
  // Writes or clears the hex as occupant of its enabled cells (buildable cleared or set); disabled
  // extensions only change the buildable flag.
  void OccupyCells(bool bOccupy);
  void AddCollision();
  void RemoveCollision();
  // The centre of a ship cell in the world, through the ship's node (its position without one).
  zCVec3 CellToWorld(const zCInt2& cell) const;
  // Achievement 16 when a laser or missile kind finishes building among eight more active ones.
  void CheckArsenalAchievement();
  // The library's work start sound once and its loop into m_oWorkSound, at the hex; the loop
  // follows the hex while the work runs and stops with it.
  void StartWorkSound();
  void MoveWorkSound();
  // The three special abilities stop or resume while the hex recycles or repairs.
  void BlockAbilities(bool bBlocked);
  // The settings' power sound once at the hex, on the player's ship only and never while placed.
  void PlayPowerSound(const zCGoCptSound& sound);
  // An emitting instance of the library's particle under the root node; null when the library has
  // none there.
  zCParticlesEmitter3dObject* StartParticles(zInt32 iParticle, bool bEmitting);
  // Low-life particles run by the life's ratio to the structure points.
  void UpdateLowLifeParticles();
  // The library's effect once at the hex.
  void PlayLibraryFx(zInt32 iFx);
  // With the tutorial's flag of the work set on the ship, the hex goes to that receiver of the
  // track's current objective.
  void TellObjective(bool bTutorial, zCMemberCallback zCVhTrackObjectiveGo::*receiver);
  // Category 3 on the player's ship: the first activation of the kind unlocks it in the profile and
  // says so in a floating message.
  void UnlockKind();

 private:
  // The receivers' handlers.
  void ToActive(const void*);
  void ToDead(const void*);
  void OnRecycleDone(const void*);
  void OnRepairDone(const void*);
  void ToIntangible(const void*);
  void OnDestroyed(const void*);
  void DestroyNow(const void*);
  void ToRecycling(const void*);
  void OnRepairCall(const void*);
  void OnPowerCheck(const void*);
  void OnPowerChanged(const void*);
  void OnPowerStatus(const void* argument);
  void OnDisable(const void* argument);
  void OnInvulnerable(const void* argument);
  void ToReorienting(const void*);
};

template <class TValue>
void zCVhShipHex::Post(zUInt uReceiver, TValue value) {
  PostTo(m_aoReceivers[uReceiver], value);
}

template <class TValue>
void zCVhShipHex::PostTo(zCMemberCallback& receiver, TValue value) {
  if (zCTNodeList<zCDeferredCall>* calls = GetCallList()) zPostMemberCall(*calls, receiver, value);
}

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
#include "common/math/zQuaternion.h"
#include "common/math/zRandom.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/audio/zAudioModule.h"
#include "engine/game/zMemberCallback.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/scene3d/zSkeleton.h"
#include "game/hud/zVhManualMesh.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/hud/zVhManualMesh.h"
#include "game/kit/zVhOutOfOrderTimer.h"
#include "game/ship/zBasicHexNode.h"
#include "game/ship/zVhShipHexSpecialAbility.h"

class zCAnimation;
class zCBasic3dGraphNode;
class zCGraphic3dObject;
class zCGoCptSound;
class zCParticlesEmitter3dObject;
class zCVhActionIndicator;
class zCVhCollisionBody;
class zCVhEnergyIndicator;
class zCVhHexButton;
class zCVhDebugDrawSettings;
class zCVhLibraryGo;
class zCVhRunManager;
class zCVhShip;
class zCVhShipHexExt;
class zCVhBuildHexAbility;
class zCVhReorientHexAbility;
class zIVhAbility;
class zIVhShipRun;
class zCVhShipHexSettings;
class zCVhToolTipPictoDesc;
class zIDebugDrawer;
struct zSVhCollisionContact;
struct zSVhCollisionHitCall;
struct zSVhShipGridCell;
enum class zEVhHexLesson : zUInt32;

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
  // The hex menu's buttons for this hex (recycle at place 5, repair at 1, the first three abilities
  // at 2 to 4, each with its pictures, action, hot key and tool tip); the other places hidden.
  virtual void BuildActionPictos();
  virtual void ClosePopup();
  virtual void Select() { m_bSelected = true; }
  virtual void Deselect() { m_bSelected = false; }
  virtual void DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings);
  virtual bool IsPowered() const;
  // The rings of the own cell and the extensions' cells in the colour, lifted for enabled cells.
  virtual void ShowHighlight(const zCColor& colour);
  virtual void HideHighlight();
  // Around the skinning of an animated body, each frame the body steps: the pose of the frame is
  // there to turn bones of (GetBodyPose) before, the bone matrices are the skinned ones after.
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
  virtual void StateReorienting(zInt32 event, const zSTimePair* time);
  virtual void StateIntangible(zInt32 event, const zSTimePair* time);
  virtual void StateAbilitiesReady(zInt32 event, const zSTimePair* time);
  virtual void StateUsingAbility(zInt32 event, const zSTimePair* time);
  virtual void ReturnToAbilitiesReady(const void* argument);

  // What the HUD tells the hex under the cursor and the hex whose build menu it opens; after the
  // table's operations, so that the kinds' slots stay where the table puts them.
  virtual void OnHoverBegin() { m_bHovered = true; }
  virtual void OnHoverEnd(zCVhShipHex* pNext) { m_bHovered = false; }
  virtual void OnDeselected(zCVhShipHex* pNext) { Deselect(); }
  // The command hex roots the ship's grid.
  virtual bool IsCommandHex() const { return false; }
  // Called on every hex of the player's ship when its run is won, in the ship's hex order; nothing
  // in the base, a kind that has something to finish as the run ends overrides it. After the
  // table's operations too.
  virtual void EndOfRun() {}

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

  // Special abilities (their own source file). The state takes the settings; it is listed (at the
  // front or at the end) only when the ability is enabled, the hex stands on a ship of the player's
  // side and, for a logbook ability with a current player, that player's upgrade of the hex kind
  // goes beyond the ability's place among the kind's records. True when listed.
  bool BindSpecialAbility(const zCVhShipHexSpecialAbilitySettings& settings, zCVhShipHexSpecialAbilityRt& rt,
                          bool bFront = false);
  // Off the list, settings cleared, and the pending calls of its two receivers dropped.
  void UnbindSpecialAbility(zCVhShipHexSpecialAbilityRt& rt);
  // Bound, and usable for a passive one, running for a timed one.
  static bool IsSpecialAbilityActive(const zCVhShipHexSpecialAbilityRt& rt);
  // Enabled and powered enough in the powered state; to start, also unblocked, cooled down and
  // paid for.
  bool CanUseSpecialAbility(const zCVhShipHexSpecialAbilityRt& rt) const;
  bool IsAbilityUsable(const zCVhShipHexSpecialAbilityRt& rt) const { return CanUseSpecialAbility(rt); }
  // Pays its hex nuts and starts its cool-down and duration; a timed ability blocks the other
  // timed entries, recycling and repairing while it runs, an instant one posts its effect.
  void ActivateSpecialAbility(zCVhShipHexSpecialAbilityRt& rt);
  // The first kTimedAbilities entries: durations and cool-downs run (in unscaled time during a
  // boost), an ability that ran out or can no longer be used ends and posts its effect, usable
  // passive ones post a use each period. The active state runs it every frame after the work.
  void UpdateSpecialAbilities(zFloat fDt);
  // A kind's timed effect ended early: the duration stops without a call to its receivers.
  void EndTimedAbility(zCVhShipHexSpecialAbilityRt& rt);
  // The run's reset (cinematics): every timed entry that runs, and every instant one ready to be
  // used, stops and gets an empty call to its effect receiver; the action indicator and the
  // recycle and repair blocks clear.
  void CancelSpecialAbilities();
  // The use receiver of timed entry k, the destroy-now receiver for k = 3; null otherwise.
  zCMemberCallback* GetAbilityCallTarget(zUInt k);
  static constexpr zUInt kTimedAbilities = 3;
  static constexpr zUInt kUpdatedAbilities = kTimedAbilities;
  static constexpr zInt32 kActionAbility = 3;

  // The hex's displays over the 3D view (their own source file): the life arc and the second gauge
  // in the scene, the power and action indicators following the hex on screen, and the hex menu's
  // buttons while it is open on the hex.
  void UpdateLifeGauge(bool bYellow);
  void UpdateSecondaryGauge(const zCColor& colour, zFloat fRatio);
  // The power indicator (in the HUD manager's list), then the action indicator; nothing without
  // the run's HUD layers.
  void CreateIndicators();
  void CreateActionIndicator();
  void ReleaseIndicators();
  void UpdateActionIndicator(const zSTimePair& time);
  void UpdatePowerIndicator();
  void UpdatePopup();
  // Whether the run shows world indicators over this hex's ship now.
  bool ShowsIndicators() const;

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
  // The run of the hex's ship; null outside one.
  zIVhShipRun* GetShipRun() const;
  // The same run as its manager, for the floors above the run, which define it.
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
  // Special abilities: the base's five records, the bound list in the order of binding (only its
  // first kTimedAbilities entries time, get buttons and indices), the slot in use with its build
  // ability, and the turn.
  zCVhShipHexSpecialAbilityRt m_oReorientRt;
  zCVhShipHexSpecialAbilityRt m_aoAbilityRt[3];
  zInt32 m_iAbilityInUse = -1;
  bool m_bAbilityDone = false;
  zCVhShipHexSpecialAbilityRt m_oReinforcedRt;
  zCTArray<zCVhShipHexSpecialAbilityRt*> m_apAbilityRt;
  zCVhBuildHexAbility* m_pBuildAbility = nullptr;
  zCVhReorientHexAbility* m_pReorientAbility = nullptr;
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
  // The displays (the gauges' meshes and the pop-up flag are the visuals'): the two indicator
  // windows, and the hex menu's recycle and repair buttons and the tool tips filled for them while
  // the menu is open on the hex.
  zCVhEnergyIndicator* m_pPowerIndicator = nullptr;
  zCVhActionIndicator* m_pActionIndicator = nullptr;
  zCVhHexButton* m_pRecycleButton = nullptr;
  zCVhHexButton* m_pRepairButton = nullptr;
  zCVhToolTipPictoDesc* m_pRecycleToolTip = nullptr;
  zCVhToolTipPictoDesc* m_pRepairToolTip = nullptr;

  // Damage, destruction and the wreck (zVhShipHexDamage.cpp).
  // The drift of a destroyed wreck: its velocity and its spin (rad/s), both slowing every frame.
  zCVec3 m_v3WreckVelocity;
  zFloat m_fWreckSpin = 0.0f;
  // Set once the wreck's root node left the ship for the scene's root: it drifts in world space.
  bool m_bAdrift = false;
  // The hexes' own generator of the wreck times, seeded 1, shared by every hex and no one else.
  static zCRandom& GetWreckRandom();
  // Where the hex stands in the world: its cell through the ship, or the drifting wreck's node.
  zCVec3 GetWorldPosition() const;
  // The ship's rotation (identity without a ship node).
  zCQuaternion GetShipRotation() const;
  // Run statistics, the hex-lost crew line, loot: what a destroyed hex tells the run.
  void ReportDestruction();
  // Loot worth the value at the point, when the run has a bonus manager.
  void SpawnLootAt(zFloat fValue, const zCVec3& at) const;
  // An empty call to receiver 2 of the hexes being built over the hex's enabled cells.
  void KillSiteBuilders();
  // The ship's cell under one of the hex's collision entries (its own or an enabled extension's).
  zSVhShipGridCell* CellUnder(const zCVhCollisionBody& body) const;
  // The current track speed (the player's ship's speed ratio), 0 without a track.
  zFloat GetTrackSpeed() const;
  // The velocity of effects left behind by the hex: that share of the track speed, backwards along z.
  zCVec3 TrackDrift(zFloat fShare) const;

  // Visuals (zVhShipHexVisual.cpp).
  // Open while the hex's pop-up shows: the selection glow pulses.
  bool m_bPopupOpen = false;
  // Set by a kind that draws its body itself (the empty hex): the base then makes none.
  bool m_bBodyOfItsOwn = false;
  // Under the root node; carries the body.
  zCBasic3dGraphNode* m_pBodyNode = nullptr;
  // The geometry has a skeleton: the body is animated and plays m_hAnim ("Static").
  bool m_bAnimated = false;
  // Set by a kind before its visual is made: StepBody then keeps m_oSecondPalette.
  bool m_bSecondPalette = false;
  zSBoneMatrices m_oSecondPalette;
  zCGraphic3dObject* m_pBody = nullptr;
  zCResourceHandle m_hAnim;
  // The normal look and the look of the preview, building and intangible states; the body draws
  // through the ghost one while m_bGhost is set.
  zCMaterialOverride m_oMaterialOverride;
  zCMaterialOverride m_oGhostOverride;
  // The overrides' parameters, kept so that the frame writes them without a lookup; the mask four
  // point at the newest of each name (every attachment adds them again).
  zCFloatShaderParam* m_pAlimParam = nullptr;
  zCFloatShaderParam* m_pImpactRatioParam = nullptr;
  zCVec4ShaderParam* m_pImpactColorParam = nullptr;
  zCVec4ShaderParam* m_pMaskMatrixParam = nullptr;
  zCVec2ShaderParam* m_pMaskOffsetParam = nullptr;
  zCTextureShaderParam* m_pTexPatParam = nullptr;
  zCVec4ShaderParam* m_pMaskColorParam = nullptr;
  zCVec4ShaderParam* m_pMainColorParam = nullptr;
  // The power glow: smoothed toward m_fAlimTarget at m_fAlimRate a second.
  zFloat m_fAlim = 0.0f;
  zFloat m_fAlimRate = 1.0f;
  // The life gauge and its back, the kinds' second gauge and its back, the outline of the own cell.
  zCVhManualMesh m_oLifeMesh;
  zCVhManualMesh m_oLifeBackMesh;
  zCVhManualMesh m_oSecondaryGaugeMesh;
  zCVhManualMesh m_oSecondaryGaugeBackMesh;
  zCVhManualMesh m_oHexMesh;
  // Told with the hex when its visual goes, then forgotten.
  struct zSReleaseListener {
    void* m_pObject = nullptr;
    void (*m_pfnCallback)(void* pObject, zCVhShipHex* pHex) = nullptr;
  };
  zCTArray<zSReleaseListener> m_apReleaseListeners;
  // The body node, the body with its overrides and parameters, the five meshes and one
  // "HexExtMesh" per extension; a missing resource leaves its part out.
  void CreateLooks();
  // Undoes CreateLooks after telling the release listeners.
  void ReleaseLooks();
  // The four mask parameters from the ship, added to the normal look's list.
  void AttachMaskParams();
  // The power glow and the impact and selection glow of the frame, into the normal look.
  void UpdateAlim(const zSTimePair& time);
  void UpdateImpactGlow(const zSTimePair& time);
  // The ghost colour into the ghost look, and the body through the look the state asks for.
  void UpdateGhost();
  // Plays the animation on an animated body, from its start.
  void PlayAnimation(const zCResourceHandle& animation, bool bLoop);
  void PlayAnimation(zCAnimation* animation, bool bLoop);
  // The animated body's frame: the pose advanced, PreSkinUpdate, the skinning, PostSkinUpdate.
  // Nothing for a static body or a step that advances nothing.
  void StepBody(const zSTimePair& time);
  // The pose of the frame of an animated body, which PreSkinUpdate may turn bones of; null for a
  // static body.
  zSBonePosePair* GetBodyPose();
  // The bone of that name in an animated body's skeleton; -1 for a static body or no such bone.
  zInt32 FindBodyBone(const zCStringView& name) const;
  // The body's skinned matrices (with the kind's turns); null for a static body.
  const zSBoneMatrices* GetBodyPalette() const;
  // The animation's own matrices, skinned before the kind turns bones, for a kind that asked for
  // them (m_bSecondPalette): ranges drawn from them stay put while a gun turns. Null otherwise.
  const zSBoneMatrices* GetSecondPalette() const { return m_bAnimated && m_bSecondPalette ? &m_oSecondPalette : nullptr; }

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
  // With the tutorial's flag of the work set on the ship, the run tells the track's current
  // objective that the hex finished the lesson.
  void TellObjective(bool bTutorial, zEVhHexLesson lesson);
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
  // The special abilities' handlers and helpers (their own source file).
  template <zUInt K>
  void UseAbility(const void*);
  void OnSlotBuildConfirmed(zIVhAbility* pAbility);
  void OnSlotBuildCancelled(zIVhAbility* pAbility);
  void OnReorientConfirmed(zIVhAbility* pAbility);
  void OnReorientCancelled(zIVhAbility* pAbility);
  // Clears the owner callbacks of an ability the hex started and, while the launcher still lists
  // it, cancels it.
  void CloseOwnedAbility(zIVhAbility* pAbility);
  // The buildable flag of the cells under the disabled extensions, inside the grid.
  void SetDisabledExtCellsBuildable(bool bBuildable);
};

// Damages (amount > 0) or heals (amount <= 0, up to the structure points) the distinct hexes on the
// cells; a hex that the amount kills leaves the overshoot as its cell's pending damage. The total
// counted or healed.
zFloat zVhApplyDamageToCells(zFloat fAmount, const zCTArray<zSVhShipGridCell*>& cells);
// Whether a powered shield of the hex's ship with points left covers the body of the contact; a
// run entity only meets shields that stop bodies.
bool zVhShieldCovers(const zCVhCollisionBody& entry, const zCVhShipHex& hex, const zSVhCollisionContact& contact);
// The rotation that turns +Y onto the direction (the shortest arc): how impact effects face a hit.
zCQuaternion zVhRotationYOnto(const zCVec3& direction);

template <class TValue>
void zCVhShipHex::Post(zUInt uReceiver, TValue value) {
  PostTo(m_aoReceivers[uReceiver], value);
}

template <class TValue>
void zCVhShipHex::PostTo(zCMemberCallback& receiver, TValue value) {
  if (zCTNodeList<zCDeferredCall>* calls = GetCallList()) zPostMemberCall(*calls, receiver, value);
}

#pragma once
// The run manager, one per game scene: it coordinates a run. It owns the run's managers (collisions,
// projectiles, bonuses, message boxes, the ability launcher, the HUD), the roots of the three
// factions under the world root, the lists of live entities, AI ships and spawned entity groups, the
// run's time factor and the crew's spoken acknowledgements. The scene drives it: Init when it
// starts, Update once a frame, UpdateWorld in fixed sub-steps, Stop when it stops.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/math/zRandom.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameScene.h"
#include "engine/input/zInputModule.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/run/zVhBonusManager.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhRunData.h"
#include "game/run/zVhRunCollision.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhShip.h"

class zCGoCptMusic;
class zCVhBonusSettings;
class zCVhAIShip;
class zCVhLibraryGo;
class zCVhLevelSettingsGo;
class zCVhPlayer;
class zCVhRunCamera;
class zCVhRunEntity;
class zCVhRunEntityGroup;
class zCVhRunPlay;
class zCVhRunTrack;
class zCVhRunWarmup;
class zCVhShip;
class zCVhSpawn;
class zIDebugDrawer;

// One frame of the run: its step and running time, and the time factor the scene ran it at.
struct zSVhRunTime {
  zFloat m_fDt = 0.0f;
  zFloat m_fTime = 0.0f;
  zFloat m_fTimeFactor = 1.0f;
};

// The run's panels and console: they attach themselves to the run manager, which updates them every
// frame.
class zIVhRunWindow {
 public:
  virtual ~zIVhRunWindow() = default;
  virtual void Update(const zSTimePair& time) = 0;
};

// Where the ray from a through b crosses the run's plane y = 0; the origin for a ray (almost)
// parallel to it.
zCVec3 zVhGroundPointOnRay(const zCVec3& a, const zCVec3& b);

// The ships' view of the run, which holds the HUD's, is its only base: it shares the run manager's
// table pointer, and the layout stays that of a class without base.
class zCVhRunManager : public zIVhShipRun {
  Z_REFLECT_OBJECT(zCVhRunManager, zCNullClass, 0x3fb4656, concrete)

 public:
  // The entity, AI-ship and group lists are intrusive: the objects carry the links.
  template <class T>
  class zCTList : public zCTIntrusiveList<T> {};

  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunManager() = default;
  zCVhRunManager(const zCVhRunManager&) = delete;
  zCVhRunManager& operator=(const zCVhRunManager&) = delete;
  // Detaches the camera, whose modifier the scene's camera context would otherwise keep.
  ~zCVhRunManager() override;

  // The HUD's view: the scene, its without-run mark, the library (as itself and as the sound
  // player), the player, as they stand when asked, and the HUD manager this run embeds.
  zCGameScene* GetHudScene() const override { return m_pScene; }
  bool IsSceneWithoutRun() const override;
  zCVhLibraryGo* GetHudLibrary() const override { return m_pLibrary; }
  zIVhSoundLibrary* GetHudSounds() const override;
  zCVhPlayer* GetHudPlayer() const override { return m_pPlayer; }
  zCVhGameUiManager& GetHudManager() override { return m_oHudManager; }
  bool AreHudMessagesSuppressed() const override;
  zFloat GetHudSpeechInDelay() const override;
  zFloat GetHudSpeechOutDelay() const override;
  void CloseHudHexMenu() override { m_oHudManager.CloseHexMenu(); }

  // The ships' view: the run's parts and state as they stand when asked. The methods of the same
  // name further down answer it too.
  zCVhMessageBoxManager& GetShipMessages() override { return m_oMessageBoxManager; }
  zCVhRunCollisionManager& GetShipCollisions() override { return m_oCollisionManager; }
  zCVhRunData& GetShipRunData() override { return m_oRunData; }
  zCVhAbilityLauncher& GetShipAbilities() override { return m_oAbilityLauncher; }
  zCVhGlobalPositioningNode& GetShipWorldRoot() override { return m_oWorldRoot; }
  const zSVhRunInput& GetShipInput() const override { return m_oInput; }
  zCVhShip* GetPlayerShip() const override { return m_pPlayerShip; }
  zCVhAIShip* GetTargetShip() const override { return m_pTargetShip; }
  void SetTargetShip(zCVhAIShip* pShip) override { m_pTargetShip = pShip; }
  zCVhShip* GetHoveredShip() const override { return m_pHoveredShip; }
  void SetHoveredShip(zCVhShip* pShip) override { m_pHoveredShip = pShip; }
  bool HasBoardingShips() const override { return !m_apBoardingShips.IsEmpty(); }
  void QueueShipToDestroy(zCVhSpawn* pSpawn, zCVhShip* pShip) override;
  bool IsHeld() const override { return m_bHold; }
  void SetHeld(bool bHeld) override { m_bHold = bHeld; }
  bool ShowsIndicators() const override { return m_bShowIndicators; }
  bool ShowsRangeDisplay() const override { return m_bRangeDisplay; }
  bool IsStopped() const override { return m_bStop; }
  bool IsBoosting() const override { return m_bBoosting; }
  void SetBoosting(bool bBoosting) override { m_bBoosting = bBoosting; }
  zFloat GetTimeFactor() const override { return m_fTimeFactor; }
  bool IsTimeFactorHeld() const override { return m_bTimeFactorHeld; }
  zFloat GetHexNutCostFactor() const override { return m_fHexNutCostFactor; }
  zFloat GetBuildTimeFactor() const override { return m_fBuildTimeFactor; }
  zInt32 GetMissionIndex() const override { return m_iMissionIndex; }
  bool HasTrack() const override { return m_pTrack != nullptr; }
  zFloat GetTrackPos() const override;
  zFloat GetTrackLength() const override;
  zFloat GetTrackUnspawnDist() const override;
  zFloat GetTrackViewDist() const override;
  void TellObjective(zEVhHexLesson lesson, zCVhShipHex* pHex) override;
  const zCCamera* GetRunCamera3d() const override;
  void SetCameraAimPoint(const zCVec3& point) override;
  bool ReadProjectileHit(const zSVhCollisionHit& hit, zSVhShipProjectileHit& out) const override;
  bool IsRunEntityClass(const zCMetaClass* pClass) const override;

  // Keeps the scene, links the faction roots under the world root and makes the managers point
  // back here; the library pointer is the owner's to set.
  virtual void Init(zCGameScene* pScene);
  // Empties what the run left (bonuses, projectiles, message boxes, abilities, HUD) and unlinks the
  // faction roots, so that Init can run again for the next run.
  virtual void Stop();
  // Once a frame, in the run's time.
  virtual void Update(const zSVhRunTime& time);
  // Once a world sub-step.
  virtual void UpdateWorld(const zSTimePair& time);
  // Draws nothing yet: the main entity's debug drawing comes with the entities.
  virtual void DebugDraw(zIDebugDrawer& drawer);

  // Stores the factor and the held flag and writes the factor into the scene.
  void SetTimeFactor(zFloat fFactor, bool bHeld) override {
    m_fTimeFactor = fFactor;
    m_bTimeFactorHeld = bHeld;
    if (m_pScene) m_pScene->m_fTimeFactor = fFactor;
  }
  // Factor 1 and the held flag cleared; a restart also resets the main entity.
  void ResetTimeFactor(bool bRestart = false);

  // Appends the roots of the factions hostile to the faction: none for -1.
  void GetHostileEntityLists(zInt32 iFaction, zCVhGlobalPositioningNode::zCNodeArray& roots);
  zCVhGlobalPositioningNode* GetFactionRoot(zInt32 iFaction) override {
    return iFaction >= 0 && iFaction < 3 ? &m_aoFactionRoots[iFaction] : nullptr;
  }

  void AddEntity(zCVhRunEntity* pEntity);
  void RemoveEntity(zCVhRunEntity* pEntity);
  void AddAiShip(zCVhAIShip* pShip);
  void RemoveAiShip(zCVhAIShip* pShip);
  void AddEntityGroup(zCVhRunEntityGroup* pGroup);
  // The group leaves the run (its entities destroyed) and the spawned groups, and forgets the run.
  void DestroyEntityGroup(zCVhRunEntityGroup* pGroup);
  // Empties the spawned groups and ships: each is destroyed by the spawn record that holds it (one
  // without a record is only unlisted). The player ship stays.
  void DestroySpawnedObjects();
  // Every spawned group's frame, then the groups the spawn records queued are destroyed.
  void UpdateGroups(const zSTimePair& time);
  void AddBoardingShip(zCVhAIShip* pShip) override;
  void RemoveBoardingShip(zCVhAIShip* pShip) override;

  // The first engaged enemy brings the combat music in and the mission music out; the last one
  // leaving turns them back. A ship is listed once, however often it arrives.
  void AddEngagedEnemy(zCVhAIShip* pShip) override;
  void RemoveEngagedEnemy(zCVhAIShip* pShip) override;

  // Before a ship's cinematic: time at its normal pace, no boost, the player ship's running
  // abilities stopped.
  void PrepareShipCinematic() override;
  // Every world step: the player's ship and the spawned ships, newest first.
  void UpdateShips(const zSTimePair& time);
  // Every frame: the spawn records destroy the ships, then the groups, queued for it.
  void FlushSpawns();

  // Points the camera back here, resets it for the warm-up and hands its view to the scene's camera
  // context; a camera attached before is detached first.
  void AttachCamera(zCVhRunCamera* pCamera);
  void DetachCamera();

  // Bonuses worth the value in the loot kind's denominations, largest first, thrown out around the
  // position at each denomination's magnetization speed into the bonus manager. The entity they
  // came from is named for the callers' sake; the bonuses outlive it.
  void SpawnLoot(zFloat fValue, zInt32 iLootKind, zCVhRunEntity* pEntity, const zCVec3& position) override;
  // The library's hex-nut bonus (zCVhBonusManager::SpawnNutBonus), as a thruster breaking ejects it.
  void SpawnBonus(const zCVec3& position, const zCVec3& velocity, zCVhRunEntity* pEntity = nullptr);

  // Crew lines.
  void PlayAckOk();
  void PlayAckCantBuild() override;
  void PlayAckNoRivet() override;
  void PlayAck(const zCStringView& line);
  void PlayJobsDone();
  void QueueHexDestroyedVoice() override;
  void QueuePirateDestroyedVoice() override;
  void UpdateVoices(zFloat fDt);

  // The achievement completed on the current player, its sound played through the library; nothing
  // without a player.
  void CompleteAchievement(zUInt32 uIndex) override;

  // Refreshes the run's input record from the input module and the HUD: the buttons, the cursor and
  // its point on the run's plane through the run camera.
  void UpdateInputRecord();

  zCVhRunCollisionManager m_oCollisionManager;
  zCVhProjectileManager m_oProjectileManager;
  zCVhBonusManager m_oBonusManager;
  zCVhGameUiManager m_oHudManager;
  zCVhMessageBoxManager m_oMessageBoxManager;
  zSVhRunInput m_oInput;
  zCVhAbilityLauncher m_oAbilityLauncher;

  zCVhGlobalPositioningNode m_oWorldRoot;
  zCVhGlobalPositioningNode m_aoFactionRoots[3];

  zCGameScene* m_pScene = nullptr;
  // The two run panels and the console, in that order; null while one is not attached.
  zIVhRunWindow* m_apRunWindows[3] = {nullptr, nullptr, nullptr};
  // The current player profile; the campaign sets it.
  zCVhPlayer* m_pPlayer = nullptr;
  zCVhLevelSettingsGo* m_pLevelSettings = nullptr;
  zCTArray<zCVhAIShip*> m_apBoardingShips;
  zCTArray<zCVhAIShip*> m_apEngagedEnemies;

  zFloat m_fTimeFactor = 1.0f;
  bool m_bTimeFactorHeld = false;
  // While on, per-frame effects run by the frame time divided by the factor.
  bool m_bSlowMotion = false;
  zFloat m_fSlowMotionFactor = 1.0f;
  zFloat GetEffectDt(zFloat fDt) const override {
    return m_bSlowMotion && m_fSlowMotionFactor > 0.0f ? fDt / m_fSlowMotionFactor : fDt;
  }
  // Set while a ship's time-stretch boost runs.
  bool m_bBoosting = false;
  // Set while the ships' off-screen icons are to be shown.
  bool m_bShowIndicators = true;

  // The line waiting for its delay; empty when none.
  zCString m_sPendingVoice;
  zFloat m_fPendingVoiceDelay = 0.0f;
  zFloat m_fAckCooldown = 0.0f;
  zFloat m_fHexDestroyedCooldown = 0.0f;
  zFloat m_fPirateDestroyedCooldown = 0.0f;

  // Set by the power generator's build frenzy for the hexes built meanwhile.
  zFloat m_fHexNutCostFactor = 1.0f;
  zFloat m_fBuildTimeFactor = 1.0f;

  zCVhRunTrack* m_pTrack = nullptr;
  // The run state's play and warm-up records while a run state is active; null otherwise.
  zCVhRunPlay* m_pRunPlay = nullptr;
  zCVhRunWarmup* m_pRunWarmup = nullptr;
  // The running mission's place in the library's mission list; -1 outside a mission.
  zInt32 m_iMissionIndex = -1;
  zCVhLibraryGo* m_pLibrary = nullptr;
  // Both raised while the run is held (an intro start, an approach cinematic): no crew voices are
  // queued then.
  // The first is also the run's cinematic slot: set while a ship's cinematic plays, with that ship
  // as the target ship. One ship cinematic plays at a time.
  bool m_bHold = false;
  bool m_bSecondHold = false;
  // Set by a cinematic during which the ship and the race's rank markers go on along the track.
  bool m_bKeepMoving = false;
  // Raised by a dialogue objective in cinematic mode while its dialogue lasts.
  bool m_bDialogMode = false;
  bool m_bDialogCinematic = false;
  zCVhAIShip* m_pTargetShip = nullptr;
  // The ship the pointer rests on this frame.
  zCVhShip* m_pHoveredShip = nullptr;

  zCVhRunCamera* m_pCamera = nullptr;
  zCVhRunEntity* m_pMainEntity = nullptr;
  zCTList<zCVhRunEntity> m_oEntities;
  zCTList<zCVhAIShip> m_oAiShips;
  zCTList<zCVhRunEntityGroup> m_oGroups;
  // The group the pointer hovers; its path preview holds.
  zCVhRunEntityGroup* m_pHoveredGroup = nullptr;
  // Set while the run is played: not during cinematics or pauses, which clear it.
  bool m_bPlayActive = true;
  // The ship the player flies, spawned by the level's starting spawn; the other spawned ships; the
  // spawn records of the bound track's zones.
  zCVhShip* m_pPlayerShip = nullptr;
  zCTArray<zCVhShip*> m_apShips;
  zCTList<zCVhSpawn> m_oSpawns;

  zCVhRunData m_oRunData;
  // Set while the run is stopped: no unpowered damage then.
  bool m_bStop = false;

  // The player's switch for the ranges and gauges that ships draw around their hexes.
  bool m_bRangeDisplay = true;

 private:
  void ReleaseDeadEntities();
  // The library's music entry that the level settings name; null for none.
  zCGoCptMusic* GetMissionMusic() const;
  // A bonus of the settings placed, spawned and handed to the bonus manager.
  void LaunchBonus(zCVhBonusSettings& settings, const zCVec3& position, const zCVec3& velocity);
  // Whether an acknowledgement may play now.
  bool MayAcknowledge() const;
  void PlayLine(const zCStringView& line);
  // The line waits for the library's delay; both destruction cooldowns start, and the general one
  // with the delay of the kind that spoke.
  void QueueDestroyedVoice(const zCStringView& line, zFloat fAckCooldown);

  // One generator per kind of crew line, so that each kind walks through its variants on its own;
  // each draws on every call, also when nothing is played.
  zCRandom m_oOkVoices;
  zCRandom m_oCantBuildVoices;
  zCRandom m_oNoRivetVoices;
  zCRandom m_oJobsDoneVoices;
  zCRandom m_oHexDestroyedVoices;
  zCRandom m_oPirateDestroyedVoices;
};

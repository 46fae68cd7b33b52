/*
 * Runs one play session between Init and Stop: Update does the frame's work on HUD, input, voices,
 * camera and bonuses, while UpdateWorld advances entities, AI ships, groups, ships and projectiles
 * and then resolves collisions. Spawn records queue ships and groups for destruction while the
 * lists are being walked, and the queues are emptied afterwards, in UpdateGroups and at the start
 * of the next Update. Ships call back in through the query and report methods, which turn events
 * into loot, music, crew lines and objective calls. Library, track, camera, player and scene are
 * borrowed pointers that may be null, so the queries test them and answer with a neutral value.
 */
#include "game/run/zVhRunManager.h"

#include "common/reflection/zMetaClass.h"
#include "engine/app/zEngine.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/components/zGoCptSound.h"
#include "game/run/zVhGameScene.h"
#include "game/records/zVhPlayer.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhSpawn.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"

#include <cmath>
#include <cstdio>

void zCVhRunManager::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Run Manager"_zl); }

// The run manager is the one class that answers the ship's run interface, so the floors above the
// run may have it back whole.
zCVhRunManager* zCVhShipHex::GetRunManager() const { return static_cast<zCVhRunManager*>(GetShipRun()); }

zCVhRunManager::~zCVhRunManager() {
  DetachCamera();
  // Spawn records outlive a scene torn down without a stop (their zones and level settings go with
  // the levels, after the scene's own members): none may keep a link into this list.
  while (!m_oSpawns.IsEmpty()) {
    // The head is read afresh on each pass because Unlink changes the list; clearing the record's
    // pointer keeps it from reaching a manager that is gone.
    zCVhSpawn* spawn = m_oSpawns.Begin();
    zCTList<zCVhSpawn>::Unlink(spawn);
    spawn->m_pRunManager = nullptr;
  }
}

bool zCVhRunManager::IsSceneWithoutRun() const {
  // The cast gives null both for no scene and for a scene of another class, and either counts as a
  // scene with a run.
  const auto* pScene = dynamic_cast<const zCVhGameScene*>(m_pScene);
  return pScene && pScene->m_bWithoutRun;
}

zIVhSoundLibrary* zCVhRunManager::GetHudSounds() const { return m_pLibrary; }

bool zCVhRunManager::AreHudMessagesSuppressed() const { return m_pRunPlay && m_pRunPlay->m_bSuppressed; }

zFloat zCVhRunManager::GetHudSpeechInDelay() const { return m_pLibrary ? m_pLibrary->m_fSpeechInDelay : 0.0f; }

zFloat zCVhRunManager::GetHudSpeechOutDelay() const { return m_pLibrary ? m_pLibrary->m_fSpeechOutDelay : 0.0f; }

void zCVhRunManager::QueueShipToDestroy(zCVhSpawn* pSpawn, zCVhShip* pShip) {
  // Without a spawn record nothing is queued, so the ship stays as it is.
  if (pSpawn) pSpawn->QueueShipToDestroy(pShip);
}

// These four answer 0 when no track is bound, which is also a valid position; HasTrack tells the
// two cases apart.
zFloat zCVhRunManager::GetTrackPos() const { return m_pTrack ? m_pTrack->m_fTrackPos : 0.0f; }

zFloat zCVhRunManager::GetTrackLength() const { return m_pTrack ? m_pTrack->m_fTrackLength : 0.0f; }

zFloat zCVhRunManager::GetTrackUnspawnDist() const { return m_pTrack ? m_pTrack->m_fUnspawnDist : 0.0f; }

zFloat zCVhRunManager::GetTrackViewDist() const { return m_pTrack ? m_pTrack->m_fViewDist : 0.0f; }

void zCVhRunManager::TellObjective(zEVhHexLesson lesson, zCVhShipHex* pHex) {
  zCVhTrackObjectiveGo* objective = m_pTrack ? m_pTrack->m_pCurrentObjective : nullptr;
  if (!objective || !m_pScene) return;
  // The built call is the default, so a lesson that is neither repaired nor recycled ends up there
  // as well.
  zCMemberCallback* receiver = &objective->m_oHexBuiltCall;
  if (lesson == zEVhHexLesson::kRepaired) receiver = &objective->m_oHexRepairedCall;
  else if (lesson == zEVhHexLesson::kRecycled) receiver = &objective->m_oHexRecycledCall;
  // The call is posted to the scene's deferred queue rather than made here, so the objective does
  // not react in the middle of the ship's own update.
  zPostMemberCall(m_pScene->m_oDeferredCalls, *receiver, pHex);
}

const zCCamera* zCVhRunManager::GetRunCamera3d() const { return m_pCamera ? &m_pCamera->m_oCamera : nullptr; }

void zCVhRunManager::SetCameraAimPoint(const zCVec3& point) {
  if (m_pCamera) m_pCamera->SetAimPoint(point);
}

bool zCVhRunManager::ReadProjectileHit(const zSVhCollisionHit& hit, zSVhShipProjectileHit& out) const {
  // The class test must come before the static_cast below, which checks nothing itself. When it
  // fails, out is left untouched, so callers may read it only after a true result.
  if (!hit.m_pHitter || !hit.m_pHitterClass || !hit.m_pHitterClass->IsKindOf(zCVhProjectile::GetStaticMetaClass())) {
    return false;
  }
  const auto* projectile = static_cast<const zCVhProjectile*>(hit.m_pHitter);
  const zCVhProjectileSettings* settings = projectile->GetSettings();
  out.m_bIon = projectile->IsIonDamage();
  // The disable time scales with the projectile's damage factor: a duration of 4 at factor 0.5
  // gives 2. A projectile without settings disables for 0.
  out.m_fDisableTime = settings ? settings->m_fOutOfOrderDuration * projectile->m_fDamageFactor : 0.0f;
  out.m_iFaction = projectile->m_iFaction;
  return true;
}

bool zCVhRunManager::IsRunEntityClass(const zCMetaClass* pClass) const {
  return pClass && pClass->IsKindOf(zCVhRunEntity::GetStaticMetaClass());
}

void zCVhRunManager::Init(zCGameScene* pScene) {
  m_pScene = pScene;
  m_fTimeFactor = 1.0f;
  m_bTimeFactorHeld = false;
  // Roots that already have a parent are skipped, so a second Init without a Stop between does not
  // link them twice.
  for (zCVhGlobalPositioningNode& root : m_aoFactionRoots) {
    // Each joins at the head: linking 2 last leaves the children in the order 2, 1, 0.
    if (!root.m_pParent) zCVhGlobalPositioningNode::AddChild(&m_oWorldRoot, &root);
  }
  m_oProjectileManager.m_pRunManager = this;
  m_oBonusManager.m_pRunManager = this;
  m_oMessageBoxManager.m_pRunManager = this;
  // The message boxes get their HUD manager before that manager loads, and the ability launcher is
  // set up last, when the other managers already point back here.
  m_oMessageBoxManager.m_pHudManager = &m_oHudManager;
  m_oHudManager.Load(this);
  m_oAbilityLauncher.Init(this, pScene);
}

void zCVhRunManager::Stop() {
  m_fTimeFactor = 1.0f;
  m_bTimeFactorHeld = false;
  // The scene keeps its own copy of the factor, so it has to be reset here, before m_pScene is
  // cleared at the end.
  if (m_pScene) m_pScene->m_fTimeFactor = 1.0f;
  // Each manager is emptied first and loses its pointer to the run only afterwards, so its
  // clean-up can still reach the run. The library and the scene are dropped last for the same
  // reason; the owner has to set the library again for the next run.
  m_oMessageBoxManager.Clear();
  m_oMessageBoxManager.m_pRunManager = nullptr;
  m_oMessageBoxManager.m_pHudManager = nullptr;
  m_oAbilityLauncher.Stop();
  m_oAbilityLauncher.m_pRunManager = nullptr;
  m_oHudManager.Unload();
  // The labels went with the unload; the text the run wrote goes too.
  m_oHudManager.ClearDebugText();
  m_oBonusManager.Clear();
  m_oBonusManager.m_pRunManager = nullptr;
  m_oProjectileManager.Clear();
  m_oProjectileManager.m_pRunManager = nullptr;
  for (zCVhGlobalPositioningNode& root : m_aoFactionRoots) {
    if (root.m_pParent) zCVhGlobalPositioningNode::Unlink(&root, root.m_pParent);
  }
  m_pLibrary = nullptr;
  m_pScene = nullptr;
}

void zCVhRunManager::ReleaseDeadEntities() {
  for (zCVhRunEntityGroup* group = m_oGroups.Begin(); !zCTList<zCVhRunEntityGroup>::AtEnd(group);
       group = zCTList<zCVhRunEntityGroup>::Next(group)) {
    group->ReleaseDeadEntities();
  }
}

void zCVhRunManager::Update(const zSVhRunTime& time) {
  const zSTimePair pair{time.m_fDt, time.m_fTime};
  // Dead entities are released and queued ships and groups destroyed before anything else, so the
  // HUD, the windows and the abilities below do not work on objects that ended in the last world
  // steps.
  ReleaseDeadEntities();
  FlushSpawns();
  UpdateVoices(time.m_fDt);
  m_oHudManager.Update(pair);
  // The input record is taken after the HUD's update because it copies the HUD's
  // cursor-over-window flag, and before the windows and abilities, so that they find this frame's
  // input.
  UpdateInputRecord();
  for (zIVhRunWindow* window : m_apRunWindows) {
    if (window) window->Update(pair);
  }
  m_oAbilityLauncher.Update(pair);
  // The camera and the bonuses run in the player's time, not the run's: a slowed run does not slow
  // the view or the catch of bonuses. This is the camera's one move of the frame: the warm-up and
  // the play do not move it again, and a warm-up whose view is frozen holds it.
  const bool viewFrozen = m_pRunWarmup && m_pRunWarmup->IsViewFrozen();
  if (m_pCamera && !m_pCamera->m_bSuspended && !viewFrozen && time.m_fTimeFactor != 0.0f) {
    // Dividing by the factor undoes the slowdown: a step of 0.008 at factor 0.5 becomes 0.016 for
    // the camera. The test above keeps a factor of 0 out of the division, so a fully stopped run
    // leaves the camera where it is.
    m_pCamera->Update(zSTimePair{time.m_fDt / time.m_fTimeFactor, time.m_fTime});
  }
  const zFloat sceneFactor = m_pScene ? m_pScene->m_fTimeFactor : 1.0f;
  if (sceneFactor != 0.0f) m_oBonusManager.Update(zSTimePair{time.m_fDt / sceneFactor, time.m_fTime});
  m_oMessageBoxManager.Update(pair);
}

void zCVhRunManager::UpdateWorld(const zSTimePair& time) {
  ReleaseDeadEntities();
  if (m_pMainEntity) m_pMainEntity->Update(time);
  for (zCVhRunEntity* entity = m_oEntities.Begin(); !zCTList<zCVhRunEntity>::AtEnd(entity);) {
    // The successor is fetched before the update, so an entity may take itself out of the list
    // while it runs. It must not remove the one after it, which this loop already holds. The AI
    // ships and the groups are walked the same way.
    zCVhRunEntity* next = zCTList<zCVhRunEntity>::Next(entity);
    entity->Update(time);
    entity = next;
  }
  for (zCVhAIShip* ship = m_oAiShips.Begin(); !zCTList<zCVhAIShip>::AtEnd(ship);) {
    zCVhAIShip* next = zCTList<zCVhAIShip>::Next(ship);
    ship->Update(time);
    ship = next;
  }
  UpdateGroups(time);
  UpdateShips(time);
  m_oProjectileManager.Update(time);
  // Collisions come last, so they are tested on the state that this step's movement of ships,
  // entities and projectiles has left.
  m_oCollisionManager.Update();
}

void zCVhRunManager::UpdateShips(const zSTimePair& time) {
  if (m_pPlayerShip) m_pPlayerShip->Update(time);
  // A ship only queues its destruction during its update: the array holds still meanwhile.
  for (zUInt i = 0; i < m_apShips.GetCount(); ++i) m_apShips[i]->Update(time);
}

void zCVhRunManager::FlushSpawns() {
  for (zCVhSpawn* spawn = m_oSpawns.Begin(); !zCTList<zCVhSpawn>::AtEnd(spawn); spawn = zCTList<zCVhSpawn>::Next(spawn))
    spawn->DeleteArrays();
}

void zCVhRunManager::PrepareShipCinematic() {
  // This also clears the held flag and writes the factor into the scene, so a slowdown that was
  // running does not carry over into the cinematic.
  SetTimeFactor(1.0f, false);
  m_bBoosting = false;
  if (m_pPlayerShip) m_pPlayerShip->ResetHexAbilities();
}

void zCVhRunManager::DebugDraw(zIDebugDrawer& drawer) {
  if (!m_pMainEntity) return;
  // The settings live on the stack for this one call, so the entity must not keep their address.
  const zCVhDebugDrawSettings settings;
  m_pMainEntity->DebugDraw(drawer, &settings);
}

void zCVhRunManager::ResetTimeFactor(bool bRestart) {
  SetTimeFactor(1.0f, false);
  if (bRestart && m_pMainEntity) m_pMainEntity->Reset();
}

void zCVhRunManager::GetHostileEntityLists(zInt32 iFaction, zCVhGlobalPositioningNode::zCNodeArray& roots) {
  // A faction outside 0 to 2 has no hostile roots, and the array is left unchanged. Otherwise two
  // roots are appended behind whatever it already holds: faction 1 gets roots 0 and 2.
  if (iFaction < 0 || iFaction > 2) return;
  for (zInt32 i = 0; i < 3; ++i) {
    if (i != iFaction) roots.Append(&m_aoFactionRoots[i]);
  }
}

void zCVhRunManager::AddEntity(zCVhRunEntity* pEntity) {
  m_oEntities.LinkBack(pEntity);
  // The entity knows its run before it attaches to the scene, and RemoveEntity clears the pointer
  // only after detaching, so both scene steps run with the manager set.
  pEntity->m_pRunManager = this;
  pEntity->AttachToScene();
}

void zCVhRunManager::RemoveEntity(zCVhRunEntity* pEntity) {
  pEntity->DetachFromScene();
  pEntity->m_pRunManager = nullptr;
  if (pEntity->IsListed()) zCTList<zCVhRunEntity>::Unlink(pEntity);
}

void zCVhRunManager::AddAiShip(zCVhAIShip* pShip) {
  m_oAiShips.LinkBack(pShip);
  pShip->m_pRunManager = this;
  pShip->CreateVisuals();
}

void zCVhRunManager::RemoveAiShip(zCVhAIShip* pShip) {
  pShip->DetachSceneNodes();
  if (pShip->IsListed()) zCTList<zCVhAIShip>::Unlink(pShip);
}

void zCVhRunManager::AddEntityGroup(zCVhRunEntityGroup* pGroup) {
  m_oGroups.LinkBack(pGroup);
  // A listed group knows its run: its end takes it out of this list.
  pGroup->m_pRunManager = this;
}

void zCVhRunManager::DestroyEntityGroup(zCVhRunEntityGroup* pGroup) {
  // The group leaves while it still knows its run; only then are the pointer and the list link
  // taken away. The hover pointer is cleared too, or it would go on naming a group that may be
  // destroyed next.
  pGroup->LeaveRun();
  pGroup->m_pRunManager = nullptr;
  if (pGroup->IsListed()) zCTList<zCVhRunEntityGroup>::Unlink(pGroup);
  if (m_pHoveredGroup == pGroup) m_pHoveredGroup = nullptr;
}

void zCVhRunManager::DestroySpawnedObjects() {
  // The list is drained from its head instead of being iterated, since destroying a group changes
  // it. The loop ends only if DestroyGroup really takes the group out of m_oGroups; the ship loop
  // below relies on DestroyShip and m_apShips in the same way.
  while (!m_oGroups.IsEmpty()) {
    zCVhRunEntityGroup* group = m_oGroups.Begin();
    if (group->m_pSpawn) group->m_pSpawn->DestroyGroup(group);
    else DestroyEntityGroup(group);
  }
  while (!m_apShips.IsEmpty()) {
    zCVhShip* ship = m_apShips[0];
    if (ship->m_pSpawn) ship->m_pSpawn->DestroyShip(ship);
    else m_apShips.RemoveAt(0);
  }
}

void zCVhRunManager::UpdateGroups(const zSTimePair& time) {
  for (zCVhRunEntityGroup* group = m_oGroups.Begin(); !zCTList<zCVhRunEntityGroup>::AtEnd(group);) {
    zCVhRunEntityGroup* next = zCTList<zCVhRunEntityGroup>::Next(group);
    group->Update(time);
    group = next;
  }
  // Groups queued for destruction during the walk above are removed only now, when no loop holds a
  // link into the list.
  for (zCVhSpawn* spawn = m_oSpawns.Begin(); !zCTList<zCVhSpawn>::AtEnd(spawn); spawn = zCTList<zCVhSpawn>::Next(spawn))
    spawn->DeleteArrayObjects();
}

void zCVhRunManager::AddBoardingShip(zCVhAIShip* pShip) { m_apBoardingShips.Append(pShip); }

void zCVhRunManager::RemoveBoardingShip(zCVhAIShip* pShip) { m_apBoardingShips.RemoveValue(pShip); }

zCGoCptMusic* zCVhRunManager::GetMissionMusic() const {
  return m_pLibrary && m_pLevelSettings ? m_pLibrary->GetMusic(m_pLevelSettings->m_iMusicIndex) : nullptr;
}

void zCVhRunManager::AddEngagedEnemy(zCVhAIShip* pShip) {
  // Listed twice, a ship would stay listed after its one removal and outlive itself there.
  m_apEngagedEnemies.FindOrAdd(pShip);
  zCGoCptMusic* combat = m_pLibrary ? m_pLibrary->m_pCombatMusic : nullptr;
  // The music is checked on each call, not just for the first enemy, so combat music that has
  // ended meanwhile starts again when another enemy engages.
  if (combat && !combat->IsPlaying()) combat->Play();
  zCGoCptMusic* mission = GetMissionMusic();
  if (mission && mission->IsPlaying()) mission->Stop();
}

void zCVhRunManager::RemoveEngagedEnemy(zCVhAIShip* pShip) {
  // A ship that was not listed changes nothing, and neither does one that leaves others behind.
  // With two enemies engaged, the first removal returns here and the second goes on to switch the
  // music.
  if (!m_apEngagedEnemies.RemoveValue(pShip) || !m_apEngagedEnemies.IsEmpty()) return;
  zCGoCptMusic* combat = m_pLibrary ? m_pLibrary->m_pCombatMusic : nullptr;
  if (combat && combat->IsPlaying()) combat->Stop();
  zCGoCptMusic* mission = GetMissionMusic();
  if (mission && !mission->IsPlaying()) mission->Play();
}

void zCVhRunManager::AttachCamera(zCVhRunCamera* pCamera) {
  // Detaching comes first, even for the camera already attached, so its modifier is not added to
  // the context twice. A null camera therefore just detaches the current one.
  DetachCamera();
  if (!pCamera) return;
  m_pCamera = pCamera;
  pCamera->m_pRunManager = this;
  pCamera->Reset(true);
  if (zCCameraSceneContext* context = m_pScene ? zFindCameraSceneContext(m_pScene) : nullptr) {
    context->AddModifier(&pCamera->m_oTarget);
  }
}

void zCVhRunManager::DetachCamera() {
  if (!m_pCamera) return;
  if (zCCameraSceneContext* context = m_pScene ? zFindCameraSceneContext(m_pScene) : nullptr) {
    // The context was given the address of the camera's own m_oTarget, so it has to drop it before
    // the camera is destroyed.
    context->RemoveModifier(&m_pCamera->m_oTarget);
  }
  m_pCamera->m_pRunManager = nullptr;
  m_pCamera = nullptr;
}

void zCVhRunManager::SpawnLoot(zFloat fValue, zInt32 iLootKind, zCVhRunEntity*, const zCVec3& position) {
  if (!m_pLibrary) return;
  // Works from the largest denomination down, each taking as many whole bonuses as fit. With
  // values 10, 5 and 1, a loot of 17 gives one 10, one 5 and two 1s. What is left below the
  // smallest denomination is dropped.
  for (zInt32 denomination = 2; denomination >= 0 && fValue > 0.0f; --denomination) {
    // The library keeps three denominations in a row for each loot kind, so kind 1 uses entries 5,
    // 4 and 3 in this order.
    zCVhBonusSettings* settings = m_pLibrary->GetBonusSettings(3 * iLootKind + denomination);
    // A denomination worth nothing would divide by zero and spawn without end.
    if (!settings || settings->m_fBonusValue <= 0.0f) continue;
    const zInt32 count = zInt32(std::floor(fValue / settings->m_fBonusValue));
    for (zInt32 i = 0; i < count; ++i) {
      // The draw picks one of 1000 directions around the vertical axis: 250 is a quarter turn,
      // which sends the bonus along positive x. The velocity has no vertical part.
      const zFloat angle = zFloat(zRand() % 1000) * 0.001f * 2.0f * zPI;
      const zFloat speed = settings->m_fMagnetizeSpeed;
      LaunchBonus(*settings, position, zCVec3(std::sin(angle) * speed, 0.0f, std::cos(angle) * speed));
    }
    fValue -= zFloat(count) * settings->m_fBonusValue;
  }
}

void zCVhRunManager::SpawnBonus(const zCVec3& position, const zCVec3& velocity, zCVhRunEntity*) {
  m_oBonusManager.SpawnNutBonus(position, velocity);
}

void zCVhRunManager::LaunchBonus(zCVhBonusSettings& settings, const zCVec3& position, const zCVec3& velocity) {
  zCVhBonus* bonus = settings.CreateBonus(&m_oBonusManager);
  if (!bonus) return;
  // Position and velocity are set before Spawn, so the bonus enters the run at its place, and it
  // joins the manager's list only once spawned.
  bonus->m_v3Position = position;
  bonus->m_v3Velocity = velocity;
  bonus->Spawn(&m_oBonusManager);
  m_oBonusManager.Add(bonus);
}

void zCVhRunManager::CompleteAchievement(zUInt32 uIndex) {
  if (m_pPlayer) m_pPlayer->CompleteAchievement(uIndex, m_pLibrary);
}

void zCVhRunManager::UpdateInputRecord() {
  // Without an input module the keys, cursor and ground point keep their last values; only the
  // cursor-over-window flag below is still refreshed.
  if (const zCInputModule* pInput = zGetInputModule()) {
    const bool bInvert = m_pPlayer && m_pPlayer->m_oControlSettings.m_bInvertMouseButton;
    // Inverting swaps the two buttons here, at the source, so readers of the record deal with
    // primary and secondary and need not know the player's setting.
    m_oInput.m_aoKeys[zSVhRunInput::kPrimary] = pInput->GetKey(bInvert ? zKEY_MOUSE_RIGHT : zKEY_MOUSE_LEFT);
    m_oInput.m_aoKeys[zSVhRunInput::kSecondary] = pInput->GetKey(bInvert ? zKEY_MOUSE_LEFT : zKEY_MOUSE_RIGHT);
    m_oInput.m_aoKeys[zSVhRunInput::kMiddle] = pInput->GetKey(zKEY_MOUSE_MIDDLE);
    m_oInput.m_aoKeys[zSVhRunInput::kWheelUp] = pInput->GetKey(zKEY_WHEEL_UP);
    m_oInput.m_aoKeys[zSVhRunInput::kWheelDown] = pInput->GetKey(zKEY_WHEEL_DOWN);
    m_oInput.m_v2Cursor = zCVec2(pInput->m_fCursorX, pInput->m_fCursorY);
    // The cursor's point on the run's plane, through the run camera; none without a window of some
    // size (its size divides the cursor position).
    const zIEngine* pEngine = zGetEngine();
    const zIEngineWindow* pWindow = pEngine ? pEngine->m_pMainWindow : nullptr;
    zCVec3 nearPoint, farPoint;
    if (m_pCamera && pWindow && pWindow->m_iClientWidth > 0 && pWindow->m_iClientHeight > 0) {
      m_pCamera->m_oCamera.ScreenToRay(m_oInput.m_v2Cursor, zUInt32(pWindow->m_iClientWidth),
                                       zUInt32(pWindow->m_iClientHeight), nearPoint, farPoint);
    }
    m_oInput.m_v3GroundPoint = zVhGroundPointOnRay(nearPoint, farPoint);
  }
  m_oInput.m_bCursorOverWindow = m_oHudManager.m_bCursorOverWindow;
}

zCVec3 zVhGroundPointOnRay(const zCVec3& a, const zCVec3& b) {
  const zFloat denominator = b.m_fY - a.m_fY;
  if (std::fabs(denominator) < 1e-6f) return zCVec3(0.0f, 0.0f, 0.0f);
  // t is the share of the way from a to b at which y reaches 0: heights 10 and -10 give 0.5, the
  // midpoint. It is not clamped, so a crossing beyond b or behind a is returned too.
  const zFloat t = -a.m_fY / denominator;
  return a * (1.0f - t) + b * t;
}

// ---------------------------------------------------------------------------------------------------
// Crew voices

namespace {

// The line "<prefix>NN" of a variant drawn from 0, numbered from 1.
zCString VoiceLine(zSz prefix, zUInt32 variant) {
  char line[64];
  // Variant 0 of "eCrewOk" becomes "eCrewOk01" and variant 11 of a longer set ends in "12". These
  // names must match the library's sound components, and snprintf cuts a line that would not fit
  // the buffer.
  std::snprintf(line, sizeof(line), "%s%02u", prefix, unsigned(variant + 1));
  return zCString(zCStringView::FromSz(line));
}

}  // namespace

bool zCVhRunManager::MayAcknowledge() const {
  return m_fAckCooldown <= 0.0f && m_oMessageBoxManager.GetShownCount() == 0 && !m_bHold;
}

void zCVhRunManager::PlayLine(const zCStringView& line) {
  if (m_pLibrary) m_pLibrary->PlaySoundComponent(line);
}

void zCVhRunManager::PlayAck(const zCStringView& line) {
  if (!MayAcknowledge()) return;
  PlayLine(line);
  // The cooldown starts only when a line was let through; a refused one does not prolong the
  // silence.
  m_fAckCooldown = m_pLibrary ? m_pLibrary->m_fAcknowsDelay : 0.0f;
}

void zCVhRunManager::PlayAckOk() { PlayAck(VoiceLine("eCrewOk", m_oOkVoices.NextInt() % 8)); }

void zCVhRunManager::PlayAckCantBuild() { PlayAck(VoiceLine("eCrewCantBuild", m_oCantBuildVoices.NextInt() % 5)); }

void zCVhRunManager::PlayAckNoRivet() { PlayAck(VoiceLine("eCrewNoRivet", m_oNoRivetVoices.NextInt() % 3)); }

// This goes straight to PlayLine, so it is heard during a cooldown, a hold or a shown message box,
// and it starts no cooldown itself.
void zCVhRunManager::PlayJobsDone() { PlayLine(VoiceLine("eCrewJobsDone", m_oJobsDoneVoices.NextInt() % 8)); }

void zCVhRunManager::QueueHexDestroyedVoice() {
  const zCString line = VoiceLine("eCrewHexDestroyed", m_oHexDestroyedVoices.NextInt() % 12);
  if (m_bHold || m_fHexDestroyedCooldown > 0.0f || !m_pLibrary) return;
  QueueDestroyedVoice(line, m_pLibrary->m_fHexDestroyedAcknowssDelay);
}

void zCVhRunManager::QueuePirateDestroyedVoice() {
  const zCString line = VoiceLine("eCrewPirateDestroyed", m_oPirateDestroyedVoices.NextInt() % 7);
  if (m_bHold || m_fPirateDestroyedCooldown > 0.0f || !m_pLibrary) return;
  QueueDestroyedVoice(line, m_pLibrary->m_fPirateDestroyedAcknowssDelay);
}

void zCVhRunManager::QueueDestroyedVoice(const zCStringView& line, zFloat fAckCooldown) {
  // Both callers have checked the library, which is used here without a test. There is a single
  // pending slot, so a new line replaces the one waiting. Starting both destruction cooldowns
  // keeps a pirate's loss from being announced right on top of a lost hex, and the reverse.
  m_sPendingVoice = line;
  m_fPendingVoiceDelay = m_pLibrary->m_fDestroyAcknowsWait;
  m_fHexDestroyedCooldown = m_pLibrary->m_fHexDestroyedAcknowssDelay;
  m_fPirateDestroyedCooldown = m_pLibrary->m_fPirateDestroyedAcknowssDelay;
  m_fAckCooldown = fAckCooldown;
}

void zCVhRunManager::UpdateVoices(zFloat fDt) {
  if (!m_sPendingVoice.IsEmpty()) {
    m_fPendingVoiceDelay -= fDt;
    // A box shown meanwhile does not hold the line back: it was due when the thing blew up.
    if (m_fPendingVoiceDelay <= 0.0f) {
      PlayLine(m_sPendingVoice);
      m_sPendingVoice.Clear();
    }
    // While a line waits, the cooldowns stand still and begin to run down only in the frame after
    // it was played. With a wait of 0.5 and a cooldown of 10, the next destruction line can be
    // queued after about 10.5.
    return;
  }
  for (zFloat* cooldown : {&m_fAckCooldown, &m_fHexDestroyedCooldown, &m_fPirateDestroyedCooldown}) {
    // A cooldown may end slightly below 0, which is why the tests elsewhere compare against 0 by
    // order and not for equality.
    if (*cooldown > 0.0f) *cooldown -= fDt;
  }
}

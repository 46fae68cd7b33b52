/*
 * Flies an AI ship along its path and ties its chain boarding, cinematics, hover preview and
 * destruction scoring to the run. StateFlying enters and leaves StateFollowPath; in between,
 * PreMove calls it through m_oAiState, and it turns the follower's motion and the neighbours' push
 * into navigation input. It also sets m_bBoardingWanted, from which UpdateChain grows or shrinks
 * the chain, whose extension in turn decides when boarding begins. Cinematics share the run's held
 * flag and target ship: callers ask IsSlotTaken before TakeSlot, and the ship polls for the end to
 * call FreeSlot. LeaveRun, Release and the destructor share LeaveRunLists, so it can run more than
 * once for one ship.
 */
#include "game/ship/zVhAIShip.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zQuaternion.h"
#include "engine/components/zCinematicGo.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zGameScene.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zSceneGraph.h"
#include "engine/ui/zUIWindow.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/kit/zVhDistances.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhRunData.h"
#include "game/run/zVhSpawnData.h"
#include "game/run/zVhSteering.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// The library's sounds and materials the AI ship uses, by id.
constexpr zInt32 kChainLoopSound = 4;
constexpr zInt32 kChainDetachSound = 6;
constexpr zInt32 kNewEnemySound = 7;
constexpr zInt32 kEnemySpawnSound = 8;
constexpr zInt32 kBoardingChainMaterial = 17;
constexpr zInt32 kChainMaterialOverride = 1;
// The menu sentence that announces a design met for the first time, and the help pages of the
// designs, which start after the general ones.
constexpr zUInt32 kNewEnemyShipText = 191;
// Added to a design's discovery index: index 0 leads to page 20, index 3 to page 23.
constexpr zInt32 kFirstShipHelpPage = 20;
constexpr zFloat kDiscoveryMessageTime = 10.0f;
// The path point states: 1 attacks; 2 hides the ship.
constexpr zInt32 kAttackState = 1;
// The thrust factors of an attacking ship, of one flying ahead and of one holding back.
constexpr zFloat kAttackThrust = 0.6f;
constexpr zFloat kCruiseThrust = 1.0f;
constexpr zFloat kHoldThrust = 0.2f;
// A path follower reaches a point within this distance.
constexpr zFloat kValidationDist = 0.1f;
// Achievements: destroyed ships, a destroyed boarding ship, the quick end of mission 30.
constexpr zUInt32 kShipsDestroyedAchievement = 14;
constexpr zUInt32 kShipsDestroyedCount = 10;
constexpr zUInt32 kBoarderDestroyedAchievement = 15;
constexpr zUInt32 kQuickBossAchievement = 29;
constexpr zUInt32 kQuickBossMission = 30;
constexpr zFloat kQuickBossTime = 60.0f;
constexpr zInt32 kPirateFaction = 2;

// The input on one axis: the one that holds the velocity against the drag, moved toward ±1 by the
// wanted input. A force of 0.01 or less holds nothing.
zFloat AxisInput(zFloat wanted, zFloat velocity, zFloat friction, zFloat force) {
  zFloat hold = force > 0.01f ? velocity * std::fabs(velocity) * friction / force : 0.0f;
  // With hold and wanted both within ±1 the result stays there too, because wanted scales the room
  // left on its own side. At velocity 5, friction 0.02 and force 1 the hold is 0.5; a wanted 0.5
  // then gives 0.5 + 0.5 * 0.5 = 0.75, and a wanted -0.5 gives 0.5 - 1.5 * 0.5 = -0.25.
  hold = std::clamp(hold, -1.0f, 1.0f);
  return wanted >= 0.0f ? hold + (1.0f - hold) * wanted : hold + (1.0f + hold) * wanted;
}

// A limit of 0 or less from a file steers nothing on its axis.
zFloat Wanted(zFloat force, zFloat limit) { return limit > 0.0f ? std::clamp(force / limit, -1.0f, 1.0f) : 0.0f; }

// Moves value toward target by at most step and stops exactly on it, so callers may compare the
// result with the end values 0 and 1. The step must not be negative.
zFloat Approach(zFloat value, zFloat target, zFloat step) {
  return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

zCVhAIShip::~zCVhAIShip() {
  // A ship deleted without its release must not stay in the run's lists nor hold its slot.
  LeaveRunLists();
  m_oPathFx.Destroy();
  m_oShipSound.Stop();
}

// Null settings stay null through the cast, which is why callers test the result.
const zCVhAIShipSettings* zCVhAIShip::GetAISettings() const {
  // Only the AI design makes this class.
  return static_cast<const zCVhAIShipSettings*>(m_pSettings);
}

bool zCVhAIShip::IsBoardingDesign() const { return GetAISettings() && GetAISettings()->m_bBoardingShip; }

bool zCVhAIShip::PathHidesShip() const { return m_pPath && m_pPath->m_bHideIndicator; }

// False both when there is no cinematic and when one has ended. Callers that want the end test
// m_pPlayingCinematic as well, since it stays set until FreeSlot.
bool zCVhAIShip::IsCinematicPlaying() const {
  return m_pPlayingCinematic && m_pPlayingCinematic->Sc_IsPlayingCinematic();
}

// ---------------------------------------------------------------------------------------------------
// Life in the run.

void zCVhAIShip::Build() {
  zCVhShip::Build();
  if (!m_pLibrary || !m_pLibrary->m_pScene) return;
  // A library that names no chain material draws no chain.
  zCTResourceRef<zCMaterial>* material = m_pLibrary->GetMaterial(kBoardingChainMaterial);
  if (material && !material->IsNull()) {
    m_oChainMesh.Create(&m_pLibrary->m_pScene->m_oSceneGraph.m_oRoot, *material, "AIShipBoardingChainMesh"_zl,
                        m_pLibrary->GetMaterialOverride(kChainMaterialOverride));
  }
}

void zCVhAIShip::Release() {
  m_oChainMesh.Clear();
  // A ship the spawn record frees without leaving the run first still has its path's particles.
  m_oPathFx.Destroy();
  LeaveRunLists();
  zCVhShip::Release();
}

void zCVhAIShip::EnterRun() {
  zCVhShip::EnterRun();
  // The effect receives the addresses of the path and of this ship's follower, not copies made
  // here. LeaveRun, Release and the destructor each destroy it.
  if (m_pPath && m_pLibrary && m_pLibrary->m_pScene)
    m_oPathFx.Create(&m_pLibrary->m_pScene->m_oSceneGraph.m_oRoot,
                     m_pLibrary->GetMaterial(zCVhParticlesOnPath::kAttackIndicatorMaterial), &m_pPath->m_aPath,
                     &m_oPathFollower);
}

void zCVhAIShip::LeaveRun() {
  if (m_pPath) m_oPathFx.Destroy();
  // The base goes first here and the lists after it, the reverse of the order in Release.
  zCVhShip::LeaveRun();
  LeaveRunLists();
}

// A ship that leaves the run, however it goes, is in none of the run's lists: a list that kept it
// would hand a freed ship to the next frame. The fight music follows the engaged list.
void zCVhAIShip::LeaveRunLists() {
  zIVhShipRun* run = GetShipRun();
  if (run) {
    run->RemoveEngagedEnemy(this);
    run->RemoveBoardingShip(this);
    if (run->GetHoveredShip() == this) run->SetHoveredShip(nullptr);
    if (zCVhShip* player = run->GetPlayerShip()) player->RemoveBoarder(this);
  }
  if (m_pPlayingCinematic) StopCinematic();
  // StopCinematic has already freed the slot if a cinematic was set. This covers a ship that is
  // still the run's target without one, which would otherwise leave the run held.
  if (run && run->GetTargetShip() == this) FreeSlot();
}

void zCVhAIShip::Update(const zSTimePair& time) {
  zCVhShip::Update(time);
  UpdateAlert(time);
}

void zCVhAIShip::PreMove(const zSTimePair& time) {
  // StateFollowPath writes the target force only when it has a point but adds it to the total
  // regardless, so last frame's value must go first. With no behaviour set, the debug view then
  // shows zero forces.
  m_v3TargetForce = m_v3SeparationForce = m_v3SteeringTotal = zCVec3::Zero;
  if (m_oAiState) (this->*m_oAiState)(kUpdate, &time);
}

// A null argument counts as false.
void zCVhAIShip::SetAlert(const void* argument) { SetAlert(argument && *static_cast<const bool*>(argument)); }

void zCVhAIShip::SetAlert(bool bAlert) {
  // Both values restart the timer. True also freezes it, because UpdateAlert counts down only
  // while m_bAlert is false; a later false therefore leaves the path preview a full 4 seconds to
  // run out.
  m_fAlertTimer = kAlertTime;
  m_bAlert = bAlert;
}

// ---------------------------------------------------------------------------------------------------
// The cinematic slot.

bool zCVhAIShip::IsSlotTaken() const {
  const zIVhShipRun* run = GetShipRun();
  // Without a run there is no slot to wait for, so it counts as free.
  return run && run->IsHeld();
}

// Neither the slot nor the pointer is tested here: the caller must have seen IsSlotTaken return
// false and must pass a cinematic. Without a run the cinematic still plays, but nothing is held.
void zCVhAIShip::TakeSlot(zCCinematicGo* pCinematic) {
  if (zIVhShipRun* run = GetShipRun()) {
    run->SetHeld(true);
    run->SetTargetShip(this);
    run->PrepareShipCinematic();
  }
  m_pPlayingCinematic = pCinematic;
  pCinematic->Sc_PlayCinematic();
}

void zCVhAIShip::FreeSlot() {
  zIVhShipRun* run = GetShipRun();
  // Only the ship that is the run's target may lift the hold; otherwise a ship dropping its own
  // pointer would release the slot under another ship's cinematic.
  if (run && run->GetTargetShip() == this) {
    run->SetHeld(false);
    run->SetTargetShip(nullptr);
  }
  m_pPlayingCinematic = nullptr;
}

void zCVhAIShip::StopCinematic() {
  if (m_pPlayingCinematic) m_pPlayingCinematic->StopIfPlaying();
  FreeSlot();
}

// ---------------------------------------------------------------------------------------------------
// States.

void zCVhAIShip::ArriveEngaged() {
  if (zIVhShipRun* run = GetShipRun()) run->AddEngagedEnemy(this);
  zCVhShip::Arrive();
}

void zCVhAIShip::Arrive() {
  // The arrival is spread over several calls, and one that returns before the base's Arrive leaves
  // it open. The call that finds the cinematic ended gives back the slot before the ship joins the
  // fight.
  if (m_pPlayingCinematic) {
    if (IsCinematicPlaying()) return;
    FreeSlot();
    ArriveEngaged();
    return;
  }
  // This ship found the slot taken earlier. Once the slot is free it arrives engaged straight
  // away, without playing its own arrival cinematic.
  if (m_bCinematicPending) {
    if (IsSlotTaken()) return;
    m_bCinematicPending = false;
    ArriveEngaged();
    return;
  }
  if (m_pArrivalCinematic) {
    if (IsSlotTaken()) {
      m_bCinematicPending = true;
      return;
    }
    TakeSlot(m_pArrivalCinematic);
    zIVhShipRun* run = GetShipRun();
    if (zCVhShip* player = run ? run->GetPlayerShip() : nullptr) player->StopBoost();
    return;
  }
  // A ship with no arrival cinematic takes the base arrival alone and is not added to the engaged
  // list here.
  zCVhShip::Arrive();
}

void zCVhAIShip::StateWaiting(zInt32 event, const zSTimePair* time) {
  zCVhShip::StateWaiting(event, time);
  if (event == kEnter) {
    if (!PathHidesShip() && m_pLibrary) {
      if (zCGoCptSound* sound = m_pLibrary->GetSoundCpt(kNewEnemySound)) sound->Play();
    }
    m_fAlertTimer = kAlertTime;
  } else if (event == kLeave) {
    // Arrive has already freed the slot when an arrival cinematic ran to its end, so this serves a
    // ship that leaves the waiting state while one is still set. The pending flag is dropped so
    // that it cannot carry over into another wait.
    if (m_pPlayingCinematic) StopCinematic();
    m_bCinematicPending = false;
  }
}

void zCVhAIShip::StateFlying(zInt32 event, const zSTimePair* time) {
  zCVhShip::StateFlying(event, time);
  if (event == kEnter) {
    m_fAliveTime = 0.0f;
    m_fAlertTimer = kAlertTime;
    zIVhShipRun* run = GetShipRun();
    if (IsBoardingDesign() && run) run->AddBoardingShip(this);
    // The behaviour is entered by hand here and left by hand below; its updates come from PreMove,
    // not from this state's own update.
    m_oAiState = &zCVhAIShip::StateFollowPath;
    StateFollowPath(kEnter, time);
    if (!PathHidesShip()) {
      if (m_pLibrary) {
        if (zCGoCptSound* sound = m_pLibrary->GetSoundCpt(kEnemySpawnSound)) sound->Play();
      }
      AnnounceDiscovery();
    }
  } else if (event == kUpdate) {
    // Counts flying time alone, from zero at each entry; CountDestruction compares it with the
    // 60-second limit.
    m_fAliveTime += time->m_fDt;
    UpdateChain(time->m_fDt);
  } else {
    // The leave event must reach the behaviour before the pointer is cleared, since it takes the
    // ship off the player's boarders and stops the chain's sound.
    if (m_oAiState) (this->*m_oAiState)(kLeave, time);
    m_oAiState = nullptr;
    zIVhShipRun* run = GetShipRun();
    if (IsBoardingDesign() && run) run->RemoveBoardingShip(this);
    // UpdateChain runs only in this state's update, so a ribbon left here would stay frozen in the
    // scene.
    m_oChainMesh.ClearGeometry();
  }
}

void zCVhAIShip::AnnounceDiscovery() {
  const zCVhAIShipSettings* design = GetAISettings();
  zIVhShipRun* run = GetShipRun();
  zCVhPlayer* player = run ? run->GetHudPlayer() : nullptr;
  // A negative discovery index marks a design that is not announced. The test also has to come
  // before the index is converted to unsigned below.
  if (!design || !player || design->m_iDiscoveryIndex < 0) return;
  // The index comes from the library's list; the profile's list from a save file, which may be
  // shorter: the profile's unlock checks and grows it.
  const zUInt32 designs = m_pLibrary ? m_pLibrary->m_apAIShips.GetCount() : 0;
  if (!player->UnlockAiShipThreat(zUInt32(design->m_iDiscoveryIndex), designs)) return;
  zCString text = run->GetHudManager().GetMenuText(kNewEnemyShipText);
  text += "\n - "_zl;
  // The sentence looks its text up on demand; the design stays as it is.
  text += const_cast<zCLocalSentence&>(design->m_lsShipName).GetText();
  zCVhMessageBox* box = zVhAddFloatingMessage(run->GetShipMessages(), design->m_rEnableTex, text, true,
                                              kDiscoveryMessageTime, 0.0f, false, false);
  // The message's help page: the design's own, after the general pages.
  zVhLeadToHelpPage(*box, *run, design->m_iDiscoveryIndex + kFirstShipHelpPage);
}

void zCVhAIShip::StateDying(zInt32 event, const zSTimePair* time) {
  zCVhShip::StateDying(event, time);
  if (event == kEnter) {
    // A timer at zero makes UpdateAlert stop the path's particles.
    m_fAlertTimer = 0.0f;
    const zIVhShipRun* run = GetShipRun();
    const bool boarders = run && run->HasBoardingShips();
    // The destruction cinematic is passed over, not queued, while boarding ships remain on the
    // run's list or the slot is taken. It must be started before CountDestruction, which reads
    // m_pPlayingCinematic to decide on the voice line.
    if (m_pDestroyedCinematic && !boarders && !IsSlotTaken()) TakeSlot(m_pDestroyedCinematic);
    CountDestruction();
  } else if (event == kUpdate) {
    if (m_pPlayingCinematic && !IsCinematicPlaying()) FreeSlot();
  } else {
    if (m_pPlayingCinematic) StopCinematic();
  }
}

void zCVhAIShip::CountDestruction() {
  zIVhShipRun* shipRun = GetShipRun();
  if (!shipRun) return;
  zIVhShipRun& run = *shipRun;
  if (zCVhPlayer* player = run.GetHudPlayer()) {
    ++player->m_uDestroyedShip;
    // From the tenth ship on, each further destruction repeats the call, so a profile that already
    // stands above the count still completes the achievement.
    if (player->m_uDestroyedShip >= kShipsDestroyedCount) run.CompleteAchievement(kShipsDestroyedAchievement);
    if (run.GetPlayerShip() && IsBoardingDesign()) run.CompleteAchievement(kBoarderDestroyedAchievement);
    // The run's index is checked against the library's list before it is used, as it may be
    // negative or past the end. The mission is then recognised by the number stored in its data,
    // not by its place in the list.
    const zInt32 mission = run.GetMissionIndex();
    const zCVhMissionDataGo* data = m_pLibrary && mission >= 0 && zUInt32(mission) < m_pLibrary->m_apMissionData.GetCount()
                                        ? m_pLibrary->m_apMissionData[zUInt32(mission)]
                                        : nullptr;
    if (data && data->m_uMissionIndex == kQuickBossMission && m_fAliveTime <= kQuickBossTime && m_pDestroyedCinematic)
      run.CompleteAchievement(kQuickBossAchievement);
  }
  // This stands outside the profile check, so pirates are counted in the run's data even when
  // there is no HUD player.
  if (m_iFaction == kPirateFaction) {
    run.GetShipRunData().Count(zCVhRunData::kPiratesDestroyed);
    const bool company = GetAISettings() && GetAISettings()->GetCompanyIndex() >= 0;
    // The voice line is held back for a ship whose design has a company index of 0 or more, and
    // while this ship has a cinematic set.
    if (!company && !m_pPlayingCinematic) run.QueuePirateDestroyedVoice();
  }
}

// ---------------------------------------------------------------------------------------------------
// The behaviour.

void zCVhAIShip::StateFollowPath(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    m_oPathFollower.m_fValidationDist = kValidationDist;
    // -1 means no point has been chosen yet; the update then reads its speed from point 0, and the
    // debug view draws the ship's own position instead of the follower's.
    m_oPathFollower.m_iIndex = -1;
    m_oPathFollower.m_v3Position = m_v3Position;
    m_bBoardingWanted = m_bBoarding = false;
    m_fChainExtension = m_fChainTension = 0.0f;
    return;
  }
  if (event == kLeave) {
    m_bBoardingWanted = false;
    zIVhShipRun* run = GetShipRun();
    zCVhShip* player = run ? run->GetPlayerShip() : nullptr;
    // Leaving while boarded drops the ship from the lists without the detach sound or the
    // end-of-boarding cinematic that EndBoarding would bring.
    if (m_bBoarding && player) {
      m_bBoarding = false;
      player->RemoveBoarder(this);
      run->RemoveEngagedEnemy(this);
    }
    m_oShipSound.Stop();
    return;
  }
  const zCVhAIShipSettings* design = GetAISettings();
  if (!design) return;
  const zFloat dt = time->m_fDt;
  // A ship without spawn data, or with an empty path, has no point to head for: it keeps still but
  // for its neighbours' push.
  const zCVhPath* path = m_pPath ? &m_pPath->m_aPath : nullptr;
  const zCVhWaypoint* point = nullptr;
  if (path && !path->IsEmpty()) {
    // An index that is negative or past the end falls back to point 0; the path is known not to be
    // empty. The follower's step uses the speed of the point it held before the call: at speed 6
    // and a dt of 0.02 it is 0.12.
    const zInt32 at = m_oPathFollower.m_iIndex >= 0 && zUInt32(m_oPathFollower.m_iIndex) < path->GetCount() ? m_oPathFollower.m_iIndex : 0;
    const zCVec3 before = m_oPathFollower.m_v3Position;
    point = m_oPathFollower.Follow(dt, *path, (*path)[zUInt32(at)].m_fSpeed * dt, true);
    if (point) {
      zCVec3 d;
      const zCVec3 moved = m_oPathFollower.m_v3Position - before;
      // Rescales the follower's step to the speed of the point it now heads for. If the step has
      // no usable length, the direction falls back to straight ahead along z.
      if (!zVec3SetLength(moved, d, point->m_fSpeed)) d = zCVec3(0.0f, 0.0f, point->m_fSpeed);
      const bool still = moved.m_fX == 0.0f && moved.m_fY == 0.0f && moved.m_fZ == 0.0f;
      const bool attacking = point->m_iState == kAttackState;
      const zFloat speed = attacking ? design->m_fAttackSpeed : design->m_fNormalSpeed;
      const zCVec3 arrive = zVhArriveVelocity(m_oPathFollower.m_v3Position, m_v3Position, speed, design->m_fBrakingDist);
      // The force is the wanted velocity less the present one, times the weight. With d at 6 along
      // z, arrive at 2, velocity 5 and weight 2 it is (8 - 5) * 2 = 6. Once the follower stands
      // still d is left out, giving (2 - 5) * 2 = -6, so the ship slows onto the follower instead
      // of flying past.
      m_v3TargetForce = ((still ? arrive : d + arrive) - m_v3Velocity) * design->m_fTargetWeight;
      m_iPathState = point->m_iState;
    }
  }
  // A ship with no point counts as attacking here although its path state becomes 0: it gets the
  // 0.6 thrust, and a boarding design throws its chain.
  const bool attacking = !point || point->m_iState == kAttackState;
  if (!point) m_iPathState = 0;
  zIVhShipRun* run = GetShipRun();
  zCVhGlobalPositioningNode* root = run ? &run->GetShipWorldRoot() : nullptr;
  m_v3SeparationForce = zCVec3::Zero;
  if (root) zVhSeparationForce(root, 0, m_v3SeparationForce, design->m_oSeparationDef, m_oPositioningNode);
  m_v3SteeringTotal = m_v3TargetForce + m_v3SeparationForce;
  ApplySteering(m_v3SteeringTotal);
  // Outside an attack the sign of the z velocity decides: forward gives full thrust, standing
  // still or drifting back gives 0.2.
  m_fThrustFactor = attacking ? kAttackThrust : (m_v3Velocity.m_fZ > 0.0f ? kCruiseThrust : kHoldThrust);
  if (design->m_bBoardingShip) UpdateBoarding(attacking);
  // A cinematic begun by EndBoarding plays on while the ship flies, so this poll is what gives
  // back the slot when it ends.
  if (m_pPlayingCinematic && !IsCinematicPlaying()) FreeSlot();
}

void zCVhAIShip::UpdateBoarding(bool bAttacking) {
  const bool attacking = bAttacking;
  // m_bBoardingWanted follows the attack at once, while m_bBoarding waits until the chain is fully
  // out. The loop is started on the change alone, not again on each update.
  if (attacking && !m_bBoardingWanted) {
    m_bBoardingWanted = true;
    PlayChainLoop();
  } else if (!attacking && m_bBoardingWanted) {
    m_bBoardingWanted = false;
  }
  const zIVhShipRun* run = GetShipRun();
  zCVhShip* player = run ? run->GetPlayerShip() : nullptr;
  // UpdateChain adds the frame time to the extension, so boarding begins about one second after
  // the attack. If the attack ends sooner, the chain draws back without EndBoarding being called.
  if (!m_bBoarding && m_bBoardingWanted && m_fChainExtension >= 1.0f) {
    m_bBoarding = true;
    PlaySoundAt(kChainDetachSound);
    m_oShipSound.Stop();
    if (player) player->AddBoarder(this);
  } else if (m_bBoarding && !m_bBoardingWanted) {
    EndBoarding();
  }
  // Ends the loop that accompanies the chain's return, once it is fully in.
  if (!m_bBoardingWanted && m_fChainExtension <= 0.0f) m_oShipSound.Stop();
}

void zCVhAIShip::EndBoarding() {
  m_bBoarding = false;
  // The loop was stopped when the chain took hold; it starts again for the way back, until
  // UpdateBoarding finds the extension at 0.
  PlayChainLoop();
  PlaySoundAt(kChainDetachSound);
  zIVhShipRun* run = GetShipRun();
  zCVhShip* player = run ? run->GetPlayerShip() : nullptr;
  if (!player) return;
  player->RemoveBoarder(this);
  run->RemoveEngagedEnemy(this);
  // The boarder must be removed first: the cinematic plays when this was the last one, which the
  // empty list shows. A taken slot means it is skipped.
  if (m_pBoardingEndCinematic && player->m_apBoarders.IsEmpty() && !IsSlotTaken()) TakeSlot(m_pBoardingEndCinematic);
}

void zCVhAIShip::PlayChainLoop() {
  // The handle is kept so that UpdateChain can move the sound with the ship and later code can
  // stop it. PlaySoundAt passes none, so its sounds stay where they began.
  if (zCGoCptSound* loop = m_pLibrary ? m_pLibrary->GetSoundCpt(kChainLoopSound) : nullptr) loop->PlayAt(&m_oShipSound, m_v3Position, -1);
}

void zCVhAIShip::PlaySoundAt(zInt32 iSound) {
  if (zCGoCptSound* sound = m_pLibrary ? m_pLibrary->GetSoundCpt(iSound) : nullptr) sound->PlayAt(nullptr, m_v3Position);
}

void zCVhAIShip::ApplySteering(const zCVec3& force) {
  const zCVhAIShipSettings* design = GetAISettings();
  if (!design) return;
  // Forward and lateral force each have their own limit. With a limit of 6, a force of 3 asks for
  // 0.5 and one of -9 is cut to -1.
  const zFloat forward = Wanted(force.m_fZ, design->m_fMaxThrusterSteering);
  const zFloat lateral = Wanted(force.m_fX, design->m_fMaxNavigationSteering);
  const zCVec3& v = m_v3Velocity;
  // Both axes share one friction and one force. There is no vertical input, so a y component in
  // the force has no effect.
  m_v3NavInput = zCVec3(AxisInput(lateral, v.m_fX, design->m_fShipNavFriction, design->m_fShipNavForce), 0.0f,
                        AxisInput(forward, v.m_fZ, design->m_fShipNavFriction, design->m_fShipNavForce));
}

void zCVhAIShip::UpdateChain(zFloat fDt) {
  // Extension takes one second from end to end. Tension runs five times as fast, 0.2 seconds, but
  // rises only when the chain is fully out and falls as soon as it is no longer wanted.
  m_fChainExtension = Approach(m_fChainExtension, m_bBoardingWanted ? 1.0f : 0.0f, fDt);
  const bool taut = m_bBoardingWanted && m_fChainExtension >= 1.0f;
  m_fChainTension = Approach(m_fChainTension, taut ? 1.0f : 0.0f, kChainTensionRate * fDt);
  if (m_oShipSound.IsPlaying()) m_oShipSound.SetPosition(m_v3Position);
  if (!m_oChainMesh.HasGeometry()) return;
  if (m_fChainExtension > 0.0f) {
    const zIVhShipRun* run = GetShipRun();
    const zCVhShip* player = run ? run->GetPlayerShip() : nullptr;
    // Without a player ship the ribbon ends at the world origin.
    const zCVec3 end = player ? player->m_v3Position : zCVec3::Zero;
    // The sag shrinks as tension grows: -20 when slack, about -11.7 at half tension and about -3.3
    // when taut.
    const zFloat lift = -(kChainSag - kChainTautSag * m_fChainTension);
    m_oChainMesh.BuildBezierRibbon(m_v3Position, end, kChainWidth, lift, 0.0f, m_fChainExtension, kChainTextureLength,
                                   kChainStep);
  } else {
    m_oChainMesh.ClearGeometry();
  }
}

// ---------------------------------------------------------------------------------------------------
// Hover and path preview.

void zCVhAIShip::UpdateAlert(const zSTimePair& time) {
  if (!m_pPath) return;
  const zIVhShipRun* run = GetShipRun();
  // The run's hovered ship can change without a call to OnUntargeted, so the picture is hidden
  // here as well and the tooltip delay starts over.
  if (!run || run->GetHoveredShip() != this) {
    if (m_bHoverShown) OnUntargeted();
    m_fHoverTime = 0.0f;
  }
  if (!m_bAlert) m_fAlertTimer -= time.m_fDt;
  // Clearing the flag stops the effect without destroying it, so the next line can start it again
  // when the alert returns.
  if (m_fAlertTimer <= 0.0f || PathHidesShip() || !run || !run->ShowsIndicators()) m_oPathFx.m_bRunning = false;
  else if (!m_pPath->m_aPath.IsEmpty() && !m_oPathFx.m_bRunning) m_oPathFx.Start();
  m_oPathFx.Update(run ? run->GetEffectDt(time.m_fDt) : time.m_fDt);
}

void zCVhAIShip::OnTargeted(const zCVec3&, const zCVec2& screenPoint) {
  if (PathHidesShip()) return;
  if (zIVhShipRun* run = GetShipRun()) run->SetHoveredShip(this);
  // Each call adds the scene's frame time, so the delay holds if the call comes once a frame. With
  // a delay of 0.25 and frames of 0.1 the third call shows the picture.
  m_fHoverTime += GetSceneTime()->m_fDt;
  const zFloat delay = m_pLibrary ? m_pLibrary->m_f3dHoverToolTipDelay : 0.0f;
  if (m_fHoverTime < delay) return;
  m_bHoverShown = true;
  // Posted as a deferred call carrying true, and repeated on each call past the delay, so the path
  // preview stays up while the pointer rests on the ship.
  if (zCTNodeList<zCDeferredCall>* calls = GetCallList()) zPostMemberCall(*calls, m_aoReceivers[kAlertCall], true);
  if (m_pShipPicto) {
    m_pShipPicto->SetVisibleNow(true);
    // Position comes before clamping, because the pointer may be near an edge of the parent.
    m_pShipPicto->BringToFront();
    m_pShipPicto->SetPosition(zInt32(screenPoint.m_fX), zInt32(screenPoint.m_fY));
    m_pShipPicto->ClampToParent(false);
  }
}

void zCVhAIShip::OnUntargeted() {
  // Called directly, with no deferred call. It restarts the alert timer, so the path preview
  // outlasts the picture by up to 4 seconds.
  SetAlert(false);
  m_bHoverShown = false;
  m_fHoverTime = 0.0f;
  if (m_pShipPicto) m_pShipPicto->SetVisibleNow(false);
}

// ---------------------------------------------------------------------------------------------------
// Debug view.

void zCVhAIShip::DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) {
  zCVhShip::DrawDebug(drawer, settings);
  static const zCColor kYellow(1.0f, 1.0f, 0.0f, 1.0f), kDarkRed(0.5f, 0.0f, 0.0f, 1.0f), kWhite(1.0f, 1.0f, 1.0f, 1.0f),
      kRed(1.0f, 0.0f, 0.0f, 1.0f), kBlue(0.0f, 0.0f, 1.0f, 1.0f), kMagenta(1.0f, 0.0f, 1.0f, 1.0f);
  const zSDrawParams& line = zSDrawParams::zSDrawParamsDefault;
  const zCVec3 p = m_v3Position;
  const zCVec3 o = zCVec3::Zero;
  // Subtracted from the line ends below, so it lowers them by 20.
  const zCVec3 down(0.0f, 20.0f, 0.0f);
  if (m_fChainExtension > 0.0f) {
    // The two lines stand for the chain between the ship and the world origin, not the player's
    // ship. At tension 0 each drops straight down from its end; at tension 1 they meet below the
    // middle, for a ship at (10, 0, 0) at (5, -20, 0).
    drawer.DrawLineColoured(p, p + (o - p) * (m_fChainTension / 2.0f) - down, 0.1f, kYellow, line);
    drawer.DrawLineColoured(o + (p - o) * (m_fChainTension / 2.0f) - down, o, 0.1f, kYellow, line);
  }
  const zCVhAIShipSettings* design = GetAISettings();
  if (!design || !(settings.m_bLocomotion || settings.m_bSteering)) return;
  // Before the follower has a point, the circles are drawn round the ship itself.
  const zCVec3 f = m_pPath && m_oPathFollower.m_iIndex >= 0 ? m_oPathFollower.m_v3Position : p;
  const zFloat scale = settings.m_fSteeringScale;
  const zCVec3 up(0.0f, 1.0f, 0.0f);
  drawer.DrawCircle(f, design->m_fBrakingDist, up, zSDrawParams(kDarkRed));
  drawer.DrawCircle(f, 0.2f, up, zSDrawParams(kDarkRed));
  drawer.DrawLineColoured(p, p + m_v3SteeringTotal * scale, 0.1f, kWhite, line);
  if (settings.m_bLocomotion) {
    // The axes are turned with the ship's node to show its lateral and forward limits; without a
    // node they stay the world's x and z.
    zCVec3 x(1.0f, 0.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
    if (m_pNode) {
      zCQuaternion::Rotate(x, zCVec3(1.0f, 0.0f, 0.0f), m_pNode->m_qRotation);
      zCQuaternion::Rotate(z, zCVec3(0.0f, 0.0f, 1.0f), m_pNode->m_qRotation);
    }
    drawer.DrawLineColoured(p, p + x * (design->m_fMaxNavigationSteering * scale), 0.1f, kRed, line);
    drawer.DrawLineColoured(p, p + z * (design->m_fMaxThrusterSteering * scale), 0.1f, kBlue, line);
    drawer.DrawLineColoured(p, f, 0.1f, kDarkRed, line);
  }
  if (settings.m_bSteering) {
    zVhDrawSteeringDef(design->m_oSeparationDef, p, m_oPositioningNode.m_v3Direction, kWhite, drawer);
    // These are the two parts of the white total drawn above, at the same scale, so their sum can
    // be compared with it by eye.
    drawer.DrawLineColoured(p, p + m_v3SeparationForce * scale, 0.1f, kMagenta, line);
    drawer.DrawLineColoured(p, p + m_v3TargetForce * scale, 0.1f, kRed, line);
  }
}

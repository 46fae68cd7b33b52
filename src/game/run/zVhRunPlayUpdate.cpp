// The play's frame: the chrono, the bonus catch, the pointer, the ship along the track, the race's
// rank markers and boards, the end of the track and the ways to lose, the keys, the radar and the
// build timers, then the console's refresh.

#include "engine/game/zGameScene.h"
#include "engine/input/zInputModule.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunConsole.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"

#include <cstdint>
#include <numbers>

namespace {

constexpr zInt32 kIntroMission = 0;
constexpr zInt32 kRaceMission = 1;
// Rank C, the slowest of the race's three markers.
constexpr zUInt32 kLastRank = 2;
// The objectives during which the objective board stays closed: the dialogue and the ship tutorial
// tell their own story.
constexpr zInt32 kSilentObjectives[] = {zCVhTrackObjectiveGo::kDialog, zCVhTrackObjectiveGo::kShipTuto};
// The binding that brings the camera back to the ship.
constexpr zUInt32 kCameraCentreBinding = 0;
constexpr zFloat kTurn = 2.0f * std::numbers::pi_v<zFloat>;

const zCVhMissionDataGo* CurrentMission(const zCVhRunManager& run) {
  const zCVhLibraryGo* library = run.m_pLibrary;
  const zInt32 i = run.m_iMissionIndex;
  if (!library || i < 0 || zUInt32(i) >= library->m_apMissionData.GetCount()) return nullptr;
  return library->m_apMissionData[zUInt32(i)];
}

bool IsSilentObjective(zInt32 iObjectiveId) {
  for (zInt32 id : kSilentObjectives)
    if (id == iObjectiveId) return true;
  return false;
}

// The core cell holds no hex, or the ship has no grid cell there at all.
bool CoreCellEmpty(zCVhShip& ship) {
  const zSVhShipGridCell* cell = ship.m_oGrid.m_oGrid.FindCell(ship.m_v2RootCell.m_iX, ship.m_v2RootCell.m_iY);
  return !cell || !cell->m_pHex;
}

}  // namespace

void zVhCentreCameraOnKey(const zCVhRunManager& run, zCVhShip* pShip) {
  const zCInputModule* keys = zGetInputModule();
  if (!pShip || !run.m_pPlayer || !keys) return;
  // A profile's binding is outside input: a code past the key table reads as a key never pressed.
  const zUInt32 key = run.m_pPlayer->m_oControlSettings.GetKey(kCameraCentreBinding);
  if (key < zUInt32(zKEY_COUNT) && keys->GetKey(zInt32(key)).m_bWentDown) pShip->PostCall(zCVhShip::kRadarCall);
}

zFloat zCVhRunPlay::RankMarkerSpeed(zFloat fThrust, zFloat fZeroThrustSpeed, zFloat fTwiceSpeedThrust) {
  if (fThrust < 1.0f) return fZeroThrustSpeed + fThrust * (1.0f - fZeroThrustSpeed);
  // A library whose doubling thrust is 1 has no slope above 1: the marker keeps speed 1 rather
  // than dividing by zero.
  if (fTwiceSpeedThrust == 1.0f) return 1.0f;
  return 1.0f + (fThrust - 1.0f) / (fTwiceSpeedThrust - 1.0f);
}

void zCVhRunPlay::Update(const zSTimePair& time) {
  if (m_bPlaying && m_pRunManager) UpdatePlay(time);
  // Last: the console slides whether or not the play runs, and shows the frame's run while it does.
  zVhRefreshRunConsole(*this, time);
}

void zCVhRunPlay::UpdatePlay(const zSTimePair& time) {
  zCVhRunManager& run = *m_pRunManager;
  zCVhGameUiManager& hud = run.m_oHudManager;
  zCVhRunTrack* track = run.m_pTrack;
  const zSVhRunInput& input = run.m_oInput;
  const zFloat dt = time.m_fDt;
  const bool cinematic = run.m_bHold;
  const bool frozen = cinematic && !run.m_bKeepMoving;
  ++m_uFrameCount;

  // The chrono and the rank markers keep real time while the scene runs slowed.
  const zFloat factor = run.m_pScene ? run.m_pScene->m_fTimeFactor : 1.0f;
  const zFloat realDt = run.m_bSlowMotion && factor > 0.0f ? dt / factor : dt;
  m_fChrono += realDt;

  hud.m_bHexDetails = !cinematic && !m_bSuppressed;
  // The run camera's steps are the run manager's, every frame, in the player's time.

  StepBonusCatch(dt);
  if (m_bControls && !input.m_bCursorOverWindow && hud.m_bHexDetails)
    UpdateMagnet(input);
  else
    m_oBonusCatchCircle.ClearGeometry();

  const zCInputModule* keys = zGetInputModule();
  if (keys && keys->GetKey(zKEY_ESCAPE).m_bWentDown) {
    const bool passed = m_bPassOverEscape && keys->GetKey(zKEY_ESCAPE).m_fPressTime == m_fPassedEscapePress;
    if (!passed) Queue([](void* p, void*) { static_cast<zCVhRunPlay*>(p)->RequestPause(); }, 0);
  } else {
    m_bPassOverEscape = false;
  }

  if (m_bControls) {
    // A boost takes the pointer from the player while it runs.
    if (!run.m_oAbilityLauncher.m_pCurrent && !cinematic && !m_bSuppressed && !run.m_bBoosting &&
        !input.m_aoKeys[zSVhRunInput::kSecondary].m_bWentDown) {
      UpdateSelectedHex(input);
      HandleViewClick(input);
      UpdatePointerHover(input, dt);
    } else {
      hud.SetHoveredHex(nullptr);
      if (hud.GetSelectedHex()) hud.CloseHexMenu();
      if (cinematic) {
        if (run.m_oAbilityLauncher.m_pCurrent) run.m_oAbilityLauncher.CancelCurrent();
        zVhCloseCategoryPanels(*this);
      }
    }
  }

  if (track) {
    // The ship moves in the scene's time: a slowed run slows it.
    const zFloat x = track->m_fTrackPos + (m_pPlayerShip ? m_pPlayerShip->m_fSpeedRatio : 0.0f) * dt;
    if (!frozen) track->Advance(x, time);
    const zCVhMissionDataGo* mission = CurrentMission(run);
    if (mission && mission->m_iMissionType == kRaceMission) {
      if (track->m_pCurrentObjective) {
        if (m_pRankingBoard) m_pRankingBoard->Close(false);
      } else {
        if (m_pRankingBoard) m_pRankingBoard->Open(false);
        if (!frozen) AdvanceRankMarkers(realDt);
      }
    }
    const zCVhTrackObjectiveGo* objective = track->m_pCurrentObjective;
    if (m_pObjectiveBoard) {
      if (objective && !IsSilentObjective(objective->m_iObjectiveId)) {
        m_pObjectiveBoard->SetVisibleNow(true);
        m_pObjectiveBoard->Open(false);
      } else {
        m_pObjectiveBoard->Close(false);
      }
    }
    if (x >= track->m_fTrackLength) RecordTrackEnd(x);
    CheckLost();
  }

  if (m_bControls && !cinematic) zVhCentreCameraOnKey(run, m_pPlayerShip);
  if (m_bControls) {
    if (const zCVhPlayer* player = run.m_pPlayer) {
      bool wentDown[kBindingCount] = {};
      ReadBindings(player->m_oControlSettings, wentDown);
      HandleBuildKeys(wentDown);
    }
  }

  m_fRadarSweep -= dt * (kTurn / 8.0f);
  while (m_fRadarSweep < -kTurn) m_fRadarSweep += kTurn;
  if (!cinematic) {
    UpdateRadarRings();
  } else {
    m_oRadarCircleMesh.ClearGeometry();
    m_oRadarBorderMesh.ClearGeometry();
  }
  StepBuildTimers(dt);
}

void zCVhRunPlay::AdvanceRankMarkers(zFloat fRealDt) {
  const zCVhRunManager& run = *m_pRunManager;
  const zCVhMissionDataGo* mission = CurrentMission(run);
  const zCVhLibraryGo* library = run.m_pLibrary;
  if (!mission || !library || !run.m_pTrack) return;
  for (zUInt32 i = 0; i < 3; ++i) {
    const zFloat v = RankMarkerSpeed(mission->m_afTrackObjThrust[i], library->m_fZeroThrustSpeed, library->m_fTwiceSpeedThrust);
    const zFloat from = m_afRankTrackPos[i];
    // A marker does not fly the objectives' loops: it jumps each loop it passes.
    m_afRankTrackPos[i] = run.m_pTrack->AddLoopsPassed(from + v * fRealDt, from);
  }
}

void zCVhRunPlay::RecordTrackEnd(zFloat fPosition) {
  zCVhRunManager& run = *m_pRunManager;
  // The intro delivers nothing and scores nothing: its track's end is the end of the intro.
  if (const zCVhMissionDataGo* mission = CurrentMission(run); mission && mission->m_iMissionType == kIntroMission) {
    Queue([](void* p, void*) { static_cast<zCVhRunPlay*>(p)->ReportIntroRunDone(); }, 0);
    return;
  }
  zCVhRunData& data = run.m_oRunData;
  data.m_fRunTime = m_fChrono;
  // The first marker the ship is level with or ahead of; behind all three the rank stays.
  for (zUInt32 i = 0; i < 3; ++i) {
    if (fPosition >= m_afRankTrackPos[i]) {
      data.m_uSpeedClass = i;
      break;
    }
  }
  // The score weighs the cargo delivered against the capacity the play started with: the cargo
  // hexes lost on the way must not lower it, or losing cargo would cost nothing. It only grows
  // here, for a play that began without recording it.
  const zUInt32 capacity = m_pPlayerShip ? zUInt32(m_pPlayerShip->SumNominalCargoValue()) : 0;
  if (capacity > data.m_uContainerCapacity) data.m_uContainerCapacity = capacity;
  run.PlayJobsDone();
  Queue([](void* p, void*) { static_cast<zCVhRunPlay*>(p)->ReportDelivered(); }, 0);
}

void zCVhRunPlay::CheckLost() {
  if (!m_pPlayerShip) return;
  const zCVhRunManager& run = *m_pRunManager;
  const auto lost = [](void* p, void* reason) {
    static_cast<zCVhRunPlay*>(p)->ReportLost(zInt32(reinterpret_cast<std::intptr_t>(reason)));
  };
  if (CoreCellEmpty(*m_pPlayerShip)) {
    Queue(lost, kLostDestroyed);
    return;
  }
  const zCVhMissionDataGo* mission = CurrentMission(run);
  if (!mission || mission->m_iMissionType != kRaceMission || m_pPlayerShip->m_bRaceCheckSuspended) return;
  const bool cargoLeft = m_pPlayerShip->m_apCargoHexes.GetCount() > 0;
  if (m_afRankTrackPos[kLastRank] >= run.m_pTrack->m_fTrackLength)
    Queue(lost, cargoLeft ? kLostTime : kLostCargo);
  else if (!cargoLeft)
    Queue(lost, kLostCargo);
}

void zCVhRunPlay::Queue(void (*pfnThunk)(void*, void*), zInt32 iValue) {
  zCGameScene* scene = m_pRunManager ? m_pRunManager->m_pScene : nullptr;
  if (!scene) return;
  scene->m_oDeferredCalls.PushBack(zCDeferredCall{pfnThunk, this, reinterpret_cast<void*>(std::intptr_t(iValue))});
}

void zCVhRunPlay::DropQueuedReports() {
  zCGameScene* scene = m_pRunManager ? m_pRunManager->m_pScene : nullptr;
  if (!scene) return;
  zCDeferredCall key;
  key.m_pTarget = this;
  scene->m_oDeferredCalls.RemoveValue(key);
}

void zCVhRunPlay::Report(const zSCallback& callback, zInt32 iValue) {
  if (!m_bPlaying) return;
  // The run may stop the play and clear its callbacks from inside the call: called from a copy.
  const zSCallback call = callback;
  call.InvokeIfSet(iValue);
}

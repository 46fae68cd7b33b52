/*
 * Starts and stops the flown stretch of a run, and keeps two things current for the HUD: the hex
 * under the cursor and the radar rings around the ship. The pick and the rings read the run
 * manager and do nothing harmful without one. Starting also notes the state of Escape, so that a
 * press already under way can be told from a later one.
 */
#include "game/run/zVhRunPlay.h"

#include "common/reflection/zMetaClass.h"
#include "engine/input/zInputModule.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunConsole.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"

#include <numbers>

namespace {

constexpr zFloat kRadarPi = std::numbers::pi_v<zFloat>;
constexpr zInt32 kRadarSegments = 256;
// The border: a thin line just outside the view distance.
constexpr zFloat kRadarBorderOffset = 0.1f;
constexpr zFloat kRadarBorderWidth = 0.2f;

}  // namespace

void zCVhRunPlay::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Play"_zl);
  meta->SetVersion(1, 0);
}

void zVhPickHexUnderCursor(zCVhRunManager& run, const zSVhRunInput& input, const zCVhShip* pShip,
                           bool bBuiltForFreeOnly) {
  zCVhGameUiManager& hud = run.m_oHudManager;
  zCVhShipHex* hex = nullptr;
  // A null pick is a result too: it still reaches the HUD below and ends the previous hover.
  if (!input.m_bCursorOverWindow && !hud.GetSelectedHex() && pShip) {
    hex = pShip->GetHexAtWorldPoint(input.m_v3GroundPoint);
    if (hex && bBuiltForFreeOnly && !hex->m_bBuiltForFree) hex = nullptr;
  }
  hud.SetHoveredHex(hex);
}

void zCVhRunPlay::UpdateSelectedHex(const zSVhRunInput& input) {
  if (m_pRunManager) zVhPickHexUnderCursor(*m_pRunManager, input, m_pPlayerShip, false);
}

void zCVhRunPlay::UpdateRadarRings() {
  const zCVhRunManager* run = m_pRunManager;
  const zCVhRunTrack* track = run ? run->m_pTrack : nullptr;
  if (!track || !run->m_oHudManager.m_bHexDetails) {
    m_oRadarCircleMesh.ClearGeometry();
    m_oRadarBorderMesh.ClearGeometry();
    return;
  }
  // The band is given by its middle radius and its width: with v = 50 and u = 60 that is radius 55
  // and width 10, so it covers 50 to 60.
  const zFloat v = track->m_fViewDist;
  const zFloat u = track->m_fUnspawnDist;
  const zCColor white(1.0f, 1.0f, 1.0f, 1.0f);
  const zCVec3 origin(0.0f, 0.0f, 0.0f);
  // A radar whose meshes were never made (no material) has nothing to rebuild.
  if (m_oRadarCircleMesh.HasGeometry())
    m_oRadarCircleMesh.BuildRing((u - v) * 0.5f + v, u - v, kRadarSegments, m_fRadarSweep, kRadarPi, false, 0.0f, white,
                                 white, origin);
  if (m_oRadarBorderMesh.HasGeometry())
    m_oRadarBorderMesh.BuildRing(v + kRadarBorderOffset, kRadarBorderWidth, kRadarSegments, m_fRadarSweep, kRadarPi / 2.0f,
                                 true, 0.0f, white, white, origin);
}

void zCVhRunPlay::ReleaseRadar() {
  // The meshes' graphic objects hang from the node: they go first.
  m_oRadarCircleMesh.Clear();
  m_oRadarBorderMesh.Clear();
  delete m_pRadarNode;
  // Nulled so that a second release deletes nothing.
  m_pRadarNode = nullptr;
}

void zCVhRunPlay::Start() {
  m_uFrameCount = 0;
  m_bPlaying = true;
  const zCInputModule* keys = zGetInputModule();
  const zSInputKey* escape = keys ? &keys->GetKey(zKEY_ESCAPE) : nullptr;
  m_bPassOverEscape = escape && escape->m_bWentDown;
  // Without an input module there is no press to pass over, and the time stays 0.
  m_fPassedEscapePress = escape ? escape->m_fPressTime : 0.0f;
}

void zCVhRunPlay::Stop() {
  m_bPlaying = false;
  m_uFrameCount = 0;
  // The cleared flag alone would not hold back a queued outcome if the play started again before
  // it ran.
  DropQueuedReports();
}

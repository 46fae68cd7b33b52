// The run a ship benchmark plays in: a scene, a content library and a run manager with a player
// past the intro and a track, and one rectangular ship design centred on its middle cell. Each
// benchmark binds the hex kinds it measures into the library and fills the ships it makes.
#pragma once

#include "engine/game/zGameScene.h"
#include "game/records/zVhPlayer.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipSettings.h"

#include <memory>

namespace zbench {

struct zSShipRun {
  zSShipRun(zInt width, zInt height) {
    library.m_pScene = &scene;
    manager.m_pScene = &scene;
    manager.m_pLibrary = &library;
    manager.m_pPlayer = &player;
    manager.m_pTrack = &track;
    player.m_uNewGameState = 2;
    design.m_oShipShape.m_oGrid.SetSize(zCUInt2(zUInt(width), zUInt(height)));
    design.m_oShipShape.m_oGrid.m_i2Center = zCInt2(width / 2, height / 2);
  }
  zSShipRun(const zSShipRun&) = delete;
  zSShipRun& operator=(const zSShipRun&) = delete;

  // An empty ship of the design on faction 1, built and in the run; the caller adds its hexes and
  // makes it leave the run and release before the run goes.
  std::unique_ptr<zCVhShip> MakeShip(bool bPlayerShip) {
    auto ship = std::make_unique<zCVhShip>(&design);
    ship->m_pLibrary = &library;
    ship->m_iFaction = 1;
    ship->Build();
    ship->m_bPlayerShip = bPlayerShip;
    ship->m_pRunManager = &manager;
    ship->EnterRun();
    return ship;
  }

  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager manager;
  zCVhPlayer player;
  zCVhRunTrack track;
  zCVhShipSettings design;
};

// The ship leaves the run and lets its hexes go.
inline void EndShip(zCVhShip& ship) {
  ship.LeaveRun();
  ship.Release();
}

}  // namespace zbench

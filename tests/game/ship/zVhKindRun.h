#pragma once
// A run for the hex kinds' tests on the program's registry: a scene, a run manager with a player
// profile and a run track, a library whose hex slots hold the given hex game objects (slot 0 a
// plain hex, which freed cells get) and a 7 x 7 player ship centred on (0, 0).

#include "engine/game/zGameScene.h"
#include "game/records/zVhPlayer.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipSettings.h"
#include "reflect/zProgramStartup.h"

#include <memory>
#include <vector>

struct zSVhKindRun {
  zSVhKindRun() {
    zStartProgramRegistry();
    Slot(0, std::make_unique<zCVhShipHexGo>());
    library.m_pScene = &scene;
    manager.m_pScene = &scene;
    manager.m_pLibrary = &library;
    manager.m_pPlayer = &player;
    manager.m_pTrack = &track;
    player.m_uNewGameState = 2;
    design.m_oShipShape.m_oGrid.SetSize(zCUInt2(7, 7));
    design.m_oShipShape.m_oGrid.m_i2Center = zCInt2(3, 3);
  }

  // The game object holds the kind's settings in library slot k.
  template <class TGo>
  TGo* Slot(zInt32 k, std::unique_ptr<TGo> go) {
    TGo* held = go.get();
    held->GetShipHexSettings()->m_iLibraryIndex = k;
    library.m_apShipHexes[k].Bind(held, 0);
    gos.push_back(std::move(go));
    return held;
  }

  // Built and flying in the run; a derived ship kind when asked (the player's, say).
  template <class TShip = zCVhShip>
  std::unique_ptr<zCVhShip> MakeShip() {
    std::unique_ptr<zCVhShip> ship = std::make_unique<TShip>(&design);
    ship->m_pLibrary = &library;
    ship->m_iFaction = 1;
    ship->Build();
    ship->m_bPlayerShip = true;
    ship->m_pRunManager = &manager;
    ship->EnterRun();
    return ship;
  }

  // Active at once on the cell.
  template <class THex>
  THex* Add(zCVhShip& ship, zInt32 kind, zInt x, zInt y) {
    return static_cast<THex*>(ship.AddHex(kind, 0, zCInt2(x, y), true));
  }

  void Frame(zCVhShip& ship, zFloat dt) {
    ship.Update(zSTimePair{dt, 0.0f});
    scene.FlushDeferredCalls();
  }

  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager manager;
  zCVhPlayer player;
  zCVhRunTrack track;
  std::vector<std::unique_ptr<zIVhShipHexGo>> gos;
  zCVhShipSettings design;
};

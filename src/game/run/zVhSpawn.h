#pragma once
// The spawn record of the run track: what it spawned and what waits for its flush to be destroyed.
// For now the destruction queue of its ships; the track's zones, spawn data and flush join it with
// the track code.

#include "common/core/zArray.h"

class zCVhShip;

class zCVhSpawn {
 public:
  // Nothing is destroyed before the record's next flush, so a ship may queue itself from its own
  // update. A dying or drifting ship asks on every step until then, and several world steps may
  // run before a flush: a ship is listed once, so that it is destroyed once.
  void QueueShipToDestroy(zCVhShip* pShip) { m_apShipsToDestroy.FindOrAdd(pShip); }

  zCTArray<zCVhShip*> m_apShipsToDestroy;
};

#pragma once
// A station: a ship the run places, told apart from other ships by its class alone. It behaves as
// the ship base; only its station design makes one (zCVhStationShipSettings::CreateStationShip).

#include "game/ship/zVhShip.h"

class zCVhStationShip : public zCVhShip {
  Z_REFLECT_OBJECT(zCVhStationShip, zCVhShip, 0x4af1e7f, concrete)

 public:
  // As every ship, made only from its design: the registry neither constructs nor copies one.
  explicit zCVhStationShip(const zCVhShipSettings* pSettings) : zCVhShip(pSettings) {}
};

#pragma once
// The library level's design objects that the game scene gathers into the content library: the
// mission data and the AI ships. For now each holds only what the gathering sets; their settings,
// levels and behaviour come with the ship and campaign code.

#include "engine/game/zGameObject.h"
#include "engine/game/zPosRotGo.h"

// One mission of the campaign, as the library level places it.
class zCVhMissionDataGo : public zCGameObject {
 public:
  zCVhMissionDataGo() = default;
  zCVhMissionDataGo(const zCVhMissionDataGo&) = delete;
  zCVhMissionDataGo& operator=(const zCVhMissionDataGo&) = delete;
};

// The placed form of a ship.
class zIVhShipGo : public zCPosRotGo {
 public:
  zIVhShipGo() = default;
  zIVhShipGo(const zIVhShipGo&) = delete;
  zIVhShipGo& operator=(const zIVhShipGo&) = delete;
};

// An AI ship of the library: hidden there, found by the place the gathering gave it.
class zCVhAIShipGo : public zIVhShipGo {
 public:
  // Its place in the library's AI-ship list; -1 until gathered.
  zInt32 m_iLibraryIndex = -1;
};

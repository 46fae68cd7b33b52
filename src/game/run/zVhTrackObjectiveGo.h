#pragma once
// A goal the run track sets the player, the tutorial's steps among them. For now it carries the
// receivers through which the player's hexes report their work; the objective's states arm them,
// and the track points at the objective while it is current.

#include "engine/game/zMemberCallback.h"

class zCVhTrackObjectiveGo {
 public:
  zCVhTrackObjectiveGo() = default;
  zCVhTrackObjectiveGo(const zCVhTrackObjectiveGo&) = delete;
  zCVhTrackObjectiveGo& operator=(const zCVhTrackObjectiveGo&) = delete;

  // Each takes the hex (an object pointer) that finished building, repairing or recycling.
  zCMemberCallback m_oHexBuiltCall;
  zCMemberCallback m_oHexRepairedCall;
  zCMemberCallback m_oHexRecycledCall;
};

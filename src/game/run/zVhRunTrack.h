#pragma once
// The level's run track. For now it carries what the run camera reads; the track's reflection, its
// saved form, zones and keys join it with the track.

#include "common/core/zTypes.h"

class zCVhRunTrack {
 public:
  zCVhRunTrack() = default;
  zCVhRunTrack(const zCVhRunTrack&) = delete;
  zCVhRunTrack& operator=(const zCVhRunTrack&) = delete;

  // How far ahead things count as in view: entity groups, AI ships and the run camera read it.
  zFloat m_fViewDist = 50.0f;
};

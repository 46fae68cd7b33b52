#pragma once
// The level's settings object: what a mission level tells its run. For now it carries the one value
// the run manager reads, the index of the mission's music in the library; the track, the camera and
// the spawned group join it with the level code.

#include "common/core/zTypes.h"

class zCVhLevelSettingsGo {
 public:
  // Negative: the mission has no music.
  zInt32 m_iMusicIndex = -1;
};

#pragma once
// Whether a cinematic component is a member of the scene's shared cinematic updater, read from the
// scene's frame-updater list as the frame walks it.

#include "engine/components/zGoCptCinematic.h"
#include "engine/components/zGoCptSharedUpdater.h"

inline bool zIsInCinematicUpdater(const zCGameScene& scene, zCGoCptCinematic& cpt) {
  const auto* updater = zTGoCptSharedUpdater<zCGoCptCinematic, &zCGoCptCinematic::Step>::Find(scene);
  zUInt at = 0;
  return updater && updater->GetObjects().Find(&cpt, &at);
}

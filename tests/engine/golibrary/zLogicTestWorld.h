#pragma once
// What the logic objects' tests do with their test world: run a frame and read what the recording
// calls ran, and end the world so that its objects unregister before they go.

#include "engine/game/zGameTestWorld.h"
#include "engine/game/zTestCalls.h"

#include <string>
#include <vector>

// One frame of 0.1 s: the lists run, then the calls that fell due. The calls' runs in run order,
// without their start and stop notes and without the sender's name.
inline std::vector<std::string> zTestFrameRuns(zCGameScene& scene) {
  const zSTimePair time{0.1f, 0.0f};
  scene.Update(&time);
  std::vector<std::string> runs;
  for (const std::string& run : zTestCallRuns())
    if (run.find(' ') == std::string::npos) runs.push_back(run.substr(0, run.find('@')));
  zTestCallRuns().clear();
  return runs;
}

// Stops the scene and takes its levels out of it; forgets what the calls ran.
inline void zTestEndWorld(zSTestWorld& world) {
  if (world.scene.IsPlaying()) world.scene.Stop();
  for (zCGameLevel* level : world.levels) world.scene.RemoveLevel(level);
  zTestCallRuns().clear();
}

// How many objects the scene's list of the class holds; 0 when it has none.
template <class TList>
zUInt32 zTestListed(const zCGameScene& scene) {
  const auto* list = TList::Find(scene);
  return list ? list->GetObjects().GetCount() : 0u;
}

#pragma once
// A scene for the logic objects' tests: objects are placed in its levels, the scene is started,
// and each frame answers the calls it ran, in run order. Ending the world makes its objects
// unregister before they go.

#include "engine/game/zGameTestWorld.h"
#include "engine/game/zTestCalls.h"

#include <string>
#include <vector>

using zVRuns = std::vector<std::string>;

// One frame (0.1 s unless told): the lists run, then the calls that fell due. The calls' runs in
// run order, without their start and stop notes, each with "@sender" when asked.
inline zVRuns zTestFrameRuns(zCGameScene& scene, const zSTimePair& time = {0.1f, 0.0f}, bool withSender = false) {
  scene.Update(&time);
  zVRuns runs;
  for (const std::string& run : zTestCallRuns())
    if (run.find(' ') == std::string::npos) runs.push_back(withSender ? run : run.substr(0, run.find('@')));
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

struct zSLogicTestWorld {
  ~zSLogicTestWorld() { zTestEndWorld(world); }

  // Starts the scene and forgets the calls' start notes.
  void Start() {
    world.scene.Start();
    zTestCallRuns().clear();
  }

  zVRuns Frame(const zSTimePair& time, bool withSender = false) { return zTestFrameRuns(world.scene, time, withSender); }

  zSTestWorld world;
};

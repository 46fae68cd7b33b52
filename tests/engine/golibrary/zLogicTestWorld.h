#pragma once
// A scene for the logic objects' tests: objects are placed in its levels, the scene is started,
// and each frame answers the calls it ran, in run order.

#include "engine/game/zGameTestWorld.h"
#include "engine/game/zTestCalls.h"

#include <string>
#include <vector>

using zVRuns = std::vector<std::string>;

struct zSLogicTestWorld {
  ~zSLogicTestWorld() {
    if (world.scene.IsPlaying()) world.scene.Stop();
    for (zCGameLevel* level : world.levels) world.scene.RemoveLevel(level);
    zTestCallRuns().clear();
  }

  // Starts the scene and forgets the calls' start notes.
  void Start() {
    world.scene.Start();
    zTestCallRuns().clear();
  }

  // One frame; the calls it ran, without the calls' start and stop notes, each with "@sender" when
  // asked.
  zVRuns Frame(const zSTimePair& time, bool withSender = false) {
    world.scene.Update(&time);
    zVRuns runs;
    for (const std::string& run : zTestCallRuns())
      if (run.find(' ') == std::string::npos) runs.push_back(withSender ? run : run.substr(0, run.find('@')));
    zTestCallRuns().clear();
    return runs;
  }

  zSTestWorld world;
};

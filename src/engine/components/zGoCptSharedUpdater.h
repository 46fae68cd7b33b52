#pragma once
// The shared per-scene updaters of the component classes: a scene's frame-updater list holds at most
// one updater per component class (its class id, priority 0). The first component of the class that
// needs per-frame work in the scene makes and inserts it, later ones join its member array, and the
// last one to leave takes it out of the list and destroys it. Components leave during the updater's
// own walk without breaking it.

#include "common/core/zFrameUpdater.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zClassUpdater.h"

// T: the component class; pfnStep: its per-frame step, called with the scene's time pair.
template <class T, auto pfnStep>
class zTGoCptSharedUpdater {
 public:
  using Updater = zCTClassUpdater<T, 0, pfnStep, T::kClassId>;

  static void Join(zCGameScene& scene, T* component) { Updater::Register(scene.m_oUpdaters, component); }
  static void Leave(zCGameScene& scene, T* component) { Updater::Unregister(scene.m_oUpdaters, component); }
  // The class's updater in the scene, or null.
  static Updater* Find(const zCGameScene& scene) { return Updater::Find(scene.m_oUpdaters); }
};

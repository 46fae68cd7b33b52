#pragma once
// A small scene for the framework's tests: two master levels ("A" with short id "a", "B" with "b") and
// game objects placed in them by name. Objects answer names from their level and scene.

#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGameTest.h"
#include "zTestRegistry.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Classes of one test file, built after the start-up's pass: their own static constructor is run
// once per registry, on the spot.
template <class T>
void zPrepareTestClass() {
  static zUInt32 s_uDoneFor = ~0u;
  if (s_uDoneFor == zTestRegistryGeneration()) return;
  s_uDoneFor = zTestRegistryGeneration();
  zCMetaClass* meta = T::GetStaticMetaClass();
  const zFnStaticConstructor own = zTStaticConstructorOf<T>();
  if (own != zTStaticConstructorOf<typename T::zTReflectParent>()) own(meta);
}

// Builds the framework's classes and runs their static constructors (labels, versions, fields),
// as the start-up does; once per registry.
template <class... TExtra>
void zPrepareGameClasses() {
  // Announced at start-up: a type first built inside the pass would not be declared.
  zCGameObject::GetStaticMetaClass();
  zCGameLevel::GetStaticMetaClass();
  zCGameScene::GetStaticMetaClass();
  zCGameCallSignal::GetStaticMetaClass();
  zIGameCall::GetStaticMetaClass();
  zCBoolGoDelegateGameTest::GetStaticMetaClass();
  zCCombinerGameTest::GetStaticMetaClass();
  zCGameProbe::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();  // does nothing once it has run
  (zPrepareTestClass<TExtra>(), ...);
}

struct zSTestWorld {
  zSTestWorld() {
    for (int i = 0; i < 2; ++i) {
      records[i] = scene.m_oLevelManager.NewMasterLevel();
      records[i]->m_oIdentifier.m_sLevelShortId = zCString(i == 0 ? "a" : "b");
      records[i]->m_oPath.Set(zCString("Levels"), zCString(i == 0 ? "A.level.zt" : "B.level.zt"));
      levels[i] = &records[i]->m_oLevel;
    }
  }
  ~zSTestWorld() {
    // The world owns the objects, not the levels: the levels let go of them first, then the objects
    // go before the scene and the levels that name them.
    for (zCGameLevel* level : levels) level->m_vpGos.Clear();
    objects.clear();
  }

  template <class T = zCGameObject>
  T* Add(const char* name, int level) {
    auto object = std::make_unique<T>();
    object->m_sGoName = zCString(name);
    object->m_pLevel = levels[level];
    levels[level]->m_vpGos.Append(object.get());
    if (levels[level]->m_bInScene) scene.AddObject(object.get());
    T* raw = object.get();
    objects.push_back(std::move(object));
    return raw;
  }

  zCGameScene scene;
  // The scene's level records; the levels are theirs.
  zCStreamedLevel* records[2] = {};
  zCGameLevel* levels[2] = {};
  std::vector<std::unique_ptr<zCGameObject>> objects;
};

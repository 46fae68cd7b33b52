#pragma once
// Particle effects placed on locators: one instance of a particle game object's effect per locator,
// kept on its locator while the set runs (hex and ship effects). And the least path preview, whose
// stream along a path joins it with the entity groups.

#include "common/core/zArray.h"
#include "common/reflection/zReflect.h"
#include "common/core/zFrameUpdater.h"

class zCParticlesEmitter3dObject;
class zCVhLocator;
class zCVhParticleGo;
class zI3dGraphNode;

class zCVhParticlesOnLocator {
  // A plain reflected class: its meta class answers for it.
  Z_REFLECT(zCVhParticlesOnLocator, zCNullClass, 0x88f778, concrete)

 public:
  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhParticlesOnLocator() = default;
  zCVhParticlesOnLocator(const zCVhParticlesOnLocator&) = delete;
  zCVhParticlesOnLocator& operator=(const zCVhParticlesOnLocator&) = delete;
  // The instances are the set's: a set still running lets them go.
  virtual ~zCVhParticlesOnLocator() { Stop(); }

  // Follows the locators from now on and keeps the parent; with a particle object, one instance of
  // its effect per locator, in order, hung where the object hangs its instances and placed at its
  // locator.
  void Start(zCVhParticleGo* pParticles, zI3dGraphNode* pParent);
  // Places (when following) and runs every instance; an instance on a locator that stands for its
  // node alone stays where it is and is not run unless forced. Nothing while stopped.
  void Update(const zSTimePair& time, bool bForce);
  // Stops, unhooks and frees every instance; a set never started only forgets its two pointers.
  void Stop();

  bool IsStarted() const { return m_pParticles != nullptr; }

  zUInt8 m_bFollow = 1;
  zI3dGraphNode* m_pParent = nullptr;
  zCVhParticleGo* m_pParticles = nullptr;
  // The locators are their owner's; the instances, one slot per locator, the set's.
  zCTArray<zCVhLocator*> m_vpLocators;
  zCTArray<zCParticlesEmitter3dObject*> m_vpInstances;
};

class zCVhParticlesOnPath {
  Z_REFLECT(zCVhParticlesOnPath, zCNullClass, 0x52aeaac, concrete)

 public:
  // The same display label as the particles on locators.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhParticlesOnPath() = default;
  zCVhParticlesOnPath(const zCVhParticlesOnPath&) = delete;
  zCVhParticlesOnPath& operator=(const zCVhParticlesOnPath&) = delete;
  virtual ~zCVhParticlesOnPath() = default;

  bool m_bRunning = false;
  zCTArray<void*> m_vpPath;
  zCTArray<void*> m_vpFollowers;
};

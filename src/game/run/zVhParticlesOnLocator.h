#pragma once
// Particle effects placed on locators: one instance of a particle game object's effect per locator,
// kept on its locator while the set runs (hex and ship effects). And the path preview: a stream of
// particles along the path an entity group or AI ship is about to fly.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/files/zResource.h"
#include "common/math/zVec.h"
#include "engine/particles/zParticleEffect.h"
#include "common/reflection/zReflect.h"
#include "game/run/zVhPattern.h"

class zCBasic3dGraphNode;
class zCMaterial;
struct zSParticle;
class zCParticlesEmitter3dObject;
class zCPartHolder3dObject;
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
  // Places (when following) and runs every instance for the frame: it emits, each new particle
  // through the callback when there is one, and its particles move. An instance on a locator that
  // stands for its node alone stays where it is and is not run unless forced. Nothing while
  // stopped. A set no longer updated emits no more; its particles live on.
  void Update(const zSTimePair& time, bool bForce, const zSParticleCallback& callback = {});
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

// A follower holds no pointer into itself: the preview's array moves them as bytes.
Z_DECLARE_RELOCATABLE(zCVhWaypointUserData);

class zCVhParticlesOnPath {
  Z_REFLECT(zCVhParticlesOnPath, zCNullClass, 0x52aeaac, concrete)

 public:
  // Distance between two particles of the stream, and its speed along the path per second.
  static constexpr zFloat kSpacing = 5.0f;
  static constexpr zFloat kFlowSpeed = 15.0f;
  // A path far longer than any preview (points from level files) shows its first stretch only.
  static constexpr zUInt kMaxParticles = 4096;
  // The content library's material slot its owners draw the stream with: "Attack Indicator".
  static constexpr zInt32 kAttackIndicatorMaterial = 12;

  // The same display label as the particles on locators.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhParticlesOnPath() = default;
  zCVhParticlesOnPath(const zCVhParticlesOnPath&) = delete;
  zCVhParticlesOnPath& operator=(const zCVhParticlesOnPath&) = delete;
  // Only the followers go: the owner calls Destroy first for the tank and its node.
  virtual ~zCVhParticlesOnPath() = default;

  // Keeps the path and anchor; a packed particle tank drawn with the material (undrawn without one)
  // on a hidden node under the root. The material's resource stays its owner's.
  void Create(zI3dGraphNode* pRoot, zCTResourceRef<zCMaterial>* pMaterial, const zCVhPath* pPath,
              zCVhWaypointUserData* pAnchor);
  // A particle every kSpacing units from the anchor to the end of the path, and running. Nothing on
  // an empty path or before Create.
  void Start();
  // Fades in while running and out after; while visible, emits at the anchor as the stream runs
  // ahead of it and moves every particle along the path, freeing those that reach its end. The time
  // is the effects' (the run's slow motion slows the stream with the other per-frame effects).
  void Update(zFloat fEffectDt);
  // A new living particle at the end of the tank: its index.
  zUInt AddParticle();
  // Takes the node out of the scene and frees it with the tank, the particles and followers, and
  // forgets path and anchor.
  void Destroy();

  const zSParticle* GetParticles() const;

  bool m_bRunning = false;
  zFloat m_fAlpha = 0.0f;
  const zCVhPath* m_pPath = nullptr;
  zCVhWaypointUserData* m_pAnchor = nullptr;
  // The tank's holder, drawn under the node; both owned.
  zCPartHolder3dObject* m_pTank = nullptr;
  zCBasic3dGraphNode* m_pNode = nullptr;
  zCVec3 m_v3LastAnchorPos = zCVec3::Zero;
  zFloat m_fAnchorMoved = 0.0f;
  zFloat m_fFlowDist = 0.0f;
  // One per living particle, in the tank's order: particle i is drawn where follower i is.
  zCTArray<zCVhWaypointUserData> m_aFollowers;

 private:
  // Adds a particle with its follower at the place given.
  void Emit(zInt32 iIndex, const zCVec3& position);
};

#pragma once
// The projectile component: a game object shoots small physical spheres that show a chosen mesh,
// lay a flat blob shadow on the ground plane and go back to a pool when their life is over. The
// spheres fly only in a game that answers a physics engine; without one no projectile is made.

#include "common/files/zResource.h"
#include "common/math/zVec.h"
#include "engine/game/zGoComponent.h"
#include "engine/scene/zPhysicEmitter.h"
#include "engine/scene3d/zGeometry.h"

class zCBasic3dGraphNode;

// A pooled sphere with a second node: its shadow, flat on the plane y = kShadowHeight below it.
class zCEmitedProjectile : public zCGraphicDynamicSphere {
  Z_REFLECT_OBJECT(zCEmitedProjectile, zCGraphicDynamicSphere, 0x6412d7, concrete)

 public:
  // Where every shadow lies, and its size on every axis.
  static constexpr zFloat kShadowHeight = -0.9f;
  static constexpr zFloat kShadowScale = 0.2f;

  zCEmitedProjectile() = default;
  // A copy is made by nobody but the registry; it shares no node with its source.
  zCEmitedProjectile(const zCEmitedProjectile& other) : zCGraphicDynamicSphere(other), m_pShadowNode(nullptr) {}

  // The sphere's behaviour, then the shadow's visibility.
  void SetEnabled(bool enabled) override;
  // The sphere's behaviour; then the shadow below the point; then, for a velocity that is not
  // exactly zero, the mesh turned to face along it with +Y up (a zero velocity has no direction, so
  // the mesh keeps the orientation it had).
  void SetPosition(const zCVec3& position) override;

  zCBasic3dGraphNode* m_pShadowNode = nullptr;  // owned through the emitter that made it
};

// The component's emitter: its spheres are projectiles that carry a shadow node.
class zCProjectileEmitter : public zCObjectEmitter {
  Z_REFLECT_OBJECT(zCProjectileEmitter, zCObjectEmitter, 0x6412db, concrete)

 public:
  // The archive and stream of the mesh every shadow shows.
  static constexpr zSz kShadowArchive = "cavern";
  static constexpr zSz kShadowStream = "cv_shadow.dae";

  zCProjectileEmitter() = default;
  zCProjectileEmitter(const zCProjectileEmitter& other) = default;

  zIDynamicObject* CreateObject() override;
  // The object emitter's node and mesh, then a shadow node under the parent node whose graphic
  // object shows the shadow mesh; without that mesh the graphic object stays empty (reported once).
  void OnObjectCreated(zIDynamicObject* object) override;
  // The shadow node and its graphic object, then the object emitter's part.
  void DestroyObject(zIDynamicObject* object) override;
};

class zCGoCptProjectile : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptProjectile, zCGoComponent, 0x667caa, concrete)
  Z_REFLECT_MEMBERS

 public:
  // What registration gives the emitter, whatever it held before.
  static constexpr zFloat kLifeDuration = 5.0f;
  static constexpr zFloat kRadius = 0.1f;
  static constexpr zFloat kBounce = 0.0f;

  // Label "Projectile component", the property "Geometry".
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptProjectile() = default;
  // The emitter must have let its projectiles go: a registered component unregisters first.
  ~zCGoCptProjectile() override;

  // The component base, then the geometry reference; damaged data is reported once.
  bool Serialize(zISerializer& serializer) override;
  // Configures the emitter: life, radius, bounce, the scene's root node as parent, the forwarder,
  // the mesh, and the physics engine the game answers (none in a game without physics).
  void Register() override;
  void PostRegister() override {}
  // Every projectile, pooled or flying, leaves the engine and is destroyed.
  void Unregister() override;
  void Update(const zSTimePair* time) override;
  bool NeedsUpdate() override { return true; }

  // A projectile at the position with the velocity, or null when the emitter has no physics engine
  // to fly it in (before registration, and in a game without physics).
  zIDynamicObject* Emit(const zCVec3& position, const zCVec3& velocity);

  const zCTResourceRef<zCGeometry>& UIGetGeometryRef() const { return m_oGeometryRef; }
  // Unregisters (the flying projectiles are destroyed), takes the names and registers again, so
  // that later projectiles show the new mesh.
  void UISetGeometryRef(const zCTResourceRef<zCGeometry>& ref);

  // The emitter's contacts go to this listener when one is bound; nothing in the program binds one.
  zSPhysicContactListener m_oListener;
  zCProjectileEmitter m_oEmitter;
  zCTResourceRef<zCGeometry> m_oGeometryRef;

 private:
  static void ForwardEvent(void* component, const zSPhysicContact& contact);
};

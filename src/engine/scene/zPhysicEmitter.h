#pragma once
// Emitters launch short-lived dynamic spheres into a physic engine and keep them for reuse. The
// object emitter's spheres carry a node of the 3D scene graph that shows the emitter's mesh.

#include "common/core/zArray.h"
#include "engine/scene/zPhysicEngine.h"
#include "engine/scene3d/zGeometry.h"

class zCBasic3dGraphNode;
class zI3dGraphNode;
class zCPhysicEmitter;

// A sphere of an emitter's pool.
class zCPooledSphere : public zCDynamicSphere {
  Z_REFLECT_OBJECT(zCPooledSphere, zCDynamicSphere, 0x170a, concrete)

 public:
  // Its life starts at the emitter's life duration.
  virtual void OnEmitted(zCPhysicEmitter& emitter);
  virtual void OnRecycled(zCPhysicEmitter& emitter) {}

  zFloat m_fLifeLeft = 0.0f;
};

// A pooled sphere with a graph node that follows it.
class zCGraphicDynamicSphere : public zCPooledSphere {
  Z_REFLECT_OBJECT(zCGraphicDynamicSphere, zCPooledSphere, 0x169a, concrete)

 public:
  zCGraphicDynamicSphere() = default;
  // The copy names the same node as the source.
  zCGraphicDynamicSphere(const zCGraphicDynamicSphere& other) = default;

  // The pooled behaviour; the node's graphic object then shows the emitter's mesh of now.
  void OnEmitted(zCPhysicEmitter& emitter) override;
  // Takes the other object's state, then puts the node where the sphere is.
  void CopyFrom(const zIPhysicalObject& other) override;
  // The dynamic behaviour; the node's visibility follows the flag.
  void SetEnabled(bool enabled) override;
  // Stores the centre, updates the proxy and moves the node there.
  void SetPosition(const zCVec3& position) override;

  zCTResourceRef<zCGeometry> m_rMesh;     // stays empty
  zCBasic3dGraphNode* m_pNode = nullptr;  // given by the object emitter; none without a mesh
};

// The emitter of plain pooled spheres. Its own surface, listener, colour and engine are the
// templates and target of the spheres it creates. Its owner clears it before destroying it: the
// destructor lets the arrays go, not the spheres, which are still in the engine.
class zCPhysicEmitter : public zIPhysicalObject {
  Z_REFLECT_OBJECT(zCPhysicEmitter, zISerializable, 0x170c, concrete)

 public:
  zCPhysicEmitter() { m_eType = zPHYSIC_EMITTER; }
  // The settings; the spheres stay with the source, so the copy starts with none.
  zCPhysicEmitter(const zCPhysicEmitter& other);
  ~zCPhysicEmitter() override;

  // Not the physical object's members: "m_fLifeDuration", "m_fRadius", "m_uPoolSize". A load that
  // fails leaves all three as they were.
  bool Serialize(zISerializer& serializer) override;

  // Life countdown: a sphere whose life is over is retired, disabled and pooled, on the update after
  // the one in which its life ran out.
  virtual void Update(const zSTimePair& time);
  // A new sphere from the engine heap.
  virtual zIDynamicObject* CreateObject();
  virtual void OnObjectCreated(zIDynamicObject* object) {}
  // Destroys and frees the sphere.
  virtual void DestroyObject(zIDynamicObject* object);

  // A sphere at the position with the velocity: the last pooled one, enabled again, or a new one in
  // the emitter's group registered in its engine. Null, nothing made, when a new sphere is needed
  // and the emitter has no engine.
  zIDynamicObject* Emit(const zCVec3& position, const zCVec3& velocity);
  // Retires a live sphere early; any other object is ignored.
  void Recycle(zIDynamicObject* object);
  // Takes every sphere out of the engine and destroys it; the emitter forgets its engine.
  void Clear();

  zFloat m_fLifeDuration = 2.0f;
  zFloat m_fRadius = 0.1f;
  zUInt32 m_uPoolSize = 10;
  zCTArray<zIDynamicObject*> m_vpLiveObjects;
  zCTArray<zIDynamicObject*> m_vpPooledObjects;
};

// The node that shows a sphere: a new node under the parent (none without one) holding the graphic
// object, and its end: detached, destroyed with its graphic object. A null node is no node.
zCBasic3dGraphNode* zNewGraphicNode(zI3dGraphNode* parent, zCGraphic3dObject* graphic);
void zDestroyGraphicNode(zCBasic3dGraphNode* node);

// The emitter whose spheres show a mesh under its parent node.
class zCObjectEmitter : public zCPhysicEmitter {
  Z_REFLECT_OBJECT(zCObjectEmitter, zCPhysicEmitter, 0x169b, concrete)

 public:
  zCObjectEmitter() = default;
  // Shares the source's mesh and parent node.
  zCObjectEmitter(const zCObjectEmitter& other) = default;

  // A new graphic sphere.
  zIDynamicObject* CreateObject() override;
  // With a loaded mesh: a node under the parent node holding a graphic object of the mesh becomes
  // the sphere's node. Without one the sphere stays invisible.
  void OnObjectCreated(zIDynamicObject* object) override;
  // Destroys the sphere's node and the graphic object in it, then the sphere.
  void DestroyObject(zIDynamicObject* object) override;

  // Takes the reference's names, class and null flag; binds the mesh, or lets it go for the null
  // reference.
  void SetMesh(const zCResourceRef& mesh);

  zI3dGraphNode* m_pParentNode = nullptr;  // not owned
  zCTResourceRef<zCGeometry> m_rMesh;
};

#pragma once
// The contracts of a pluggable physics module: the physics-object interfaces, the physic world with
// its segment casts, the scene context that connects a world to a game scene, and the process-wide
// module through which collision meshes make their collision objects. The engine ships no module
// and installs none.

#include "common/core/zFrameUpdater.h"
#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zGameScene.h"

class zCCollisionShapeList;

// The root of the physics objects a module makes.
class zIPhysicObject {
  Z_REFLECT_OBJECT(zIPhysicObject, zCNullClass, 0x142f67c, concrete)

 public:
  virtual ~zIPhysicObject() = default;

  virtual void SetUserData(zPtr data) { m_uUserData = data; }
  virtual void ClearUserData() { m_uUserData = 0; }
  virtual void SetActive(bool active) { m_bActive = active; }

  // A module may do real work on every activation: the same value again is not passed on.
  void SetActiveIfChanged(bool active) {
    if (active != m_bActive) SetActive(active);
  }
  bool IsActive() const { return m_bActive; }

 protected:
  zPtr m_uUserData = 0;
  bool m_bActive = true;
};

// A body placed by a transform.
class zIRigidObject : public zIPhysicObject {
  Z_REFLECT_OBJECT(zIRigidObject, zIPhysicObject, 0x142f67d, concrete)

 public:
  // Fills out with the body's transform; the base leaves it as it was.
  virtual void GetTransform(zCMatrix4& out) const {}
};

class zIDynamicBody : public zIRigidObject {
  Z_REFLECT_OBJECT(zIDynamicBody, zIRigidObject, 0x142f67e, concrete)
};
class zIDynamicBox : public zIDynamicBody {
  Z_REFLECT_OBJECT(zIDynamicBox, zIDynamicBody, 0x142f67f, concrete)
};
class zIDynamicSphere : public zIDynamicBody {
  Z_REFLECT_OBJECT(zIDynamicSphere, zIDynamicBody, 0x142f680, concrete)
};
class zIDynamicConvex : public zIDynamicBody {
  Z_REFLECT_OBJECT(zIDynamicConvex, zIDynamicBody, 0x1652ae1, concrete)
};
class zIPhysicCharacter : public zIPhysicObject {
  Z_REFLECT_OBJECT(zIPhysicCharacter, zIPhysicObject, 0x142f681, concrete)
};
class zIStaticSphere : public zIRigidObject {
  Z_REFLECT_OBJECT(zIStaticSphere, zIRigidObject, 0x142f682, concrete)
};
class zIStaticBox : public zIRigidObject {
  Z_REFLECT_OBJECT(zIStaticBox, zIRigidObject, 0x142f683, concrete)
};
class zIStaticConvex : public zIRigidObject {
  Z_REFLECT_OBJECT(zIStaticConvex, zIRigidObject, 0x142f684, concrete)
};
class zISoftRope : public zIPhysicObject {
  Z_REFLECT_OBJECT(zISoftRope, zIPhysicObject, 0x142f685, concrete)
};
class zIStaticShapeList : public zIRigidObject {
  Z_REFLECT_OBJECT(zIStaticShapeList, zIRigidObject, 0x142f686, concrete)
};
class zIStaticSharedShapeList : public zIRigidObject {
  Z_REFLECT_OBJECT(zIStaticSharedShapeList, zIRigidObject, 0x142f687, concrete)
};
class zIStaticTriangleMesh : public zIRigidObject {
  Z_REFLECT_OBJECT(zIStaticTriangleMesh, zIRigidObject, 0x142f688, concrete)
};
class zIStaticCylinder : public zIRigidObject {
  Z_REFLECT_OBJECT(zIStaticCylinder, zIRigidObject, 0x142f68b, concrete)
};

// A module's world. The base steps nothing, has no gravity and reports no hit.
class zIPhysicWorld : public zISerializable {
  Z_REFLECT_OBJECT(zIPhysicWorld, zISerializable, 0x142f628, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Physic world" and the gravity property.
  static void StaticConstructor(zCMetaClass* meta);

  // One hit of a segment cast: the object, the fraction of the segment where it was met and a
  // vector of the module's (in the object's frame for rigid objects).
  using zFnRaycastHit = void (*)(void* context, zIPhysicObject* object, zFloat fraction, const zCVec3& vector);

  virtual void Update(const zSTimePair* time) {}
  virtual void SetGravity(const zCVec3& gravity) {}
  virtual zCVec3 GetGravity() const { return zCVec3(); }
  // Reports the hits along start-end to the callback, in an order of the module's choosing; the
  // meaning of the filter is the module's too.
  virtual void Raycast(zUInt32 filter, const zCVec3& start, const zCVec3& end, zFnRaycastHit callback,
                       void* context) {}

  // The point of the nearest hit, start × (1 − t) + end × t; false when nothing was hit.
  static bool RaycastPoint(zIPhysicWorld& world, zUInt32 filter, const zCVec3& start, const zCVec3& end,
                           zCVec3* point);
  // The nearest hit's object, fraction and vector, each where asked; of two hits at the same
  // fraction the first reported. A rigid object's vector comes back turned by its transform's
  // rotation. False, nothing stored, when nothing was hit.
  static bool RaycastNearest(zIPhysicWorld& world, zUInt32 filter, const zCVec3& start, const zCVec3& end,
                             zIPhysicObject** object, zFloat* fraction, zCVec3* vector);
};

// Connects a world to a game scene: the scene knows the world while the context is attached, and
// the world steps once per scene frame, after the game objects and the scene's updaters.
class zIPhysicSceneContext : public zIGameSceneContext {
  Z_REFLECT_OBJECT(zIPhysicSceneContext, zIGameSceneContext, 0x15060fd, abstract)

 public:
  // The world this context serves; a concrete context creates or fetches it.
  virtual zIPhysicWorld* GetPhysicWorld() = 0;

  void OnAddedToScene(zIGameScene* scene) override;
  void OnRemovedFromScene(zIGameScene* scene) override;
  void PostUpdate(const zSTimePair* time) override;
};

// The process-wide physics module: it turns collision shapes into collision objects of its own.
class zIPhysicModule {
 public:
  virtual ~zIPhysicModule() = default;
  // Builds the object for the shapes and stores its handle; answers 1 when it was built.
  virtual zInt32 CreateCollisionObject(const zCCollisionShapeList& shapes, zPtr* handle) = 0;
  virtual zInt32 ReleaseCollisionObject(zPtr handle) = 0;
};

// The installed module; none unless one was installed.
zIPhysicModule* zGetPhysicModule();
// Installs a module (null removes it); the caller keeps it alive while installed.
void zSetPhysicModule(zIPhysicModule* module);

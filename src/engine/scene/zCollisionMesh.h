#pragma once
// The collision mesh: a resource holding the collision geometry of a model as a list of boxes and
// triangle meshes, each placed by its own frame. Prepared, it hands the list to the installed physics
// module, which keeps a collision object for it until the mesh is released.

#include "common/files/zResource.h"
#include "common/math/zCollisionShape.h"

class zCCollisionMesh : public zIResource {
  Z_REFLECT_OBJECT(zCCollisionMesh, zIResource, 0x30986b, concrete)

 public:
  // Label "Collision mesh" and its icon.
  static void StaticConstructor(zCMetaClass* meta);

  // The load flag that reduces the mesh to one box of its bounds when it is prepared.
  static constexpr zUInt32 kBoundsOnly = 0x20;

  // "uShapeCount", then per shape "uShapeType" and its frame with its box or its triangle mesh. A
  // load appends the shapes in stored order and stops at the first shape it cannot read, which is
  // not added: the count comes from the file and is never trusted for an allocation.
  bool Serialize(zISerializer& serializer) override;
  // The stream file's shapes, read by the object loader; its answer.
  bool LoadFromSource() override;
  // A failed mesh is a unit cube around the origin, whatever was read before the failure.
  void MakeDefault() override;
  // Deletes every shape.
  void Unload() override;
  bool UsesCookedCopy() const override { return true; }

  // Builds the module's collision object (first reduced to its bounds under kBoundsOnly) and keeps
  // its handle; answers the module's answer, 0 without a module.
  zInt32 Prepare();
  // Gives the handle back to the module and forgets it; answers the module's answer, 0 without a
  // module.
  zInt32 Release();

  const zCCollisionShapeList& GetShapes() const { return m_oShapes; }
  zCCollisionShapeList& GetShapes() { return m_oShapes; }

 private:
  zPtr m_hCollisionObject = 0;
  zCCollisionShapeList m_oShapes;
};

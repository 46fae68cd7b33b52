#pragma once
// Geometry resources and the graphic 3D object that shows them on a graph node.

#include "common/core/zArray.h"
#include "common/files/zResource.h"
#include "engine/scene3d/z3dGraphNode.h"

// A geometry: the meshes of one model file, read through the resource cache.
class zCGeometry : public zIResource {
  Z_REFLECT_OBJECT(zCGeometry, zIResource, 0x16b8, concrete)

 public:
  // Label "Geometry".
  static void StaticConstructor(zCMetaClass* meta);

  bool LoadFromSource() override;
};

// Loaded, with content of its own rather than the default stand-in of a missing file.
bool zHasLoadedContent(zCTResourceRef<zCGeometry>& ref);

// A 3D object drawing its geometries, in the order they were added.
class zCGraphic3dObject : public zI3dObject {
  Z_REFLECT_OBJECT(zCGraphic3dObject, zI3dObject, 0x16ab, concrete)

 public:
  zCGraphic3dObject() = default;
  // Holds the geometry bound at the reference (shares its resource).
  explicit zCGraphic3dObject(const zCTResourceRef<zCGeometry>& geometry);

  virtual void AddGeometry(const zCTResourceRef<zCGeometry>& geometry);
  // Lets the first geometry of the same resource go; the others keep their order.
  virtual void RemoveGeometry(const zCTResourceRef<zCGeometry>& geometry);

  zUInt32 GetGeometryCount() const { return m_aGeometries.GetCount(); }
  const zCTResourceRef<zCGeometry>& GetGeometry(zUInt32 index) const { return m_aGeometries[index]; }

 private:
  zCTArray<zCTResourceRef<zCGeometry>> m_aGeometries;
};

#pragma once
// Geometry resources and the graphic 3D object that shows them on a graph node.

#include "common/core/zArray.h"
#include "common/files/zResource.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zLocator.h"

// A geometry: the meshes of one model, the skeleton that skins them, their box and the named
// locators that game code looks up. Meshes and skeleton are stored inside the geometry's own file.
class zCGeometry : public zIResource {
  Z_REFLECT_OBJECT(zCGeometry, zIResource, 0x16b8, concrete)

 public:
  // Label "Geometry", its icon, version 1.1 (the box is stored from minor 1 on).
  static void StaticConstructor(zCMetaClass* meta);

  zCGeometry() = default;
  zCGeometry(const zCGeometry&) = delete;
  zCGeometry& operator=(const zCGeometry&) = delete;

  // The locators, "uMeshesCount", "bHasSkeleton", the meshes and the skeleton as nested objects,
  // then the box. Counts beyond the input left and entries of other versions are refused with one
  // report; a failed load leaves no meshes, skeleton or locators and the box as it was.
  bool Serialize(zISerializer& serializer) override;
  // Its own path, then each mesh's.
  void CollectReferences(zCTArray<zCResourceRef>& refs) const override;
  // Prepares (respectively releases) every mesh's device object and tells the render module.
  // A mesh that fails is given its default content and asked once more.
  bool StartWatching() override;
  bool StopWatching() override;
  // Drops meshes, locators and skeleton, then reads the object file or an importer's source; the
  // box stays until the data gives one.
  bool LoadFromSource() override;
  // The default mesh alone.
  void MakeDefault() override;
  // No meshes, locators or skeleton, and the all-zero box.
  void Unload() override;
  bool UsesCookedCopy() const override { return true; }
  zSz GetStandInText() const override;

  // The first locator whose name equals the name with A-Z folded to a-z; null when none.
  const zCLocator* FindDummy(const zCStringView& name) const;
  // The union of the meshes' boxes; the empty box without meshes.
  void UpdateBox();
  // Pairs mesh i with name i (as many pairs as there are both) and puts the pairs in name order.
  void SortMeshesByName(const zCTArray<zCString>& names);

  zUInt32 GetMeshCount() const { return m_vMeshes.GetCount(); }
  const zCResourceHandle& GetMesh(zUInt32 index) const { return m_vMeshes[index]; }
  const zCResourceHandle& GetSkeleton() const { return m_hSkeleton; }
  const zCBox3& GetBox() const { return m_oBox; }

  // All zeros until a box is computed or read: the object's box union takes that as unset.
  zCBox3 m_oBox;
  zCResourceHandle m_hSkeleton;
  zCTArray<zCResourceHandle> m_vMeshes;
  zCTArray<zCLocator> m_vLocators;

 private:
  void DropContent();
};

zIResourceManager& zGetGeometryManager();
// The geometry at the path, found or loaded with the default options.
void zGetGeometry(zCResourceHandle& handle, const zCResourceRef& path);

// Loaded, with content of its own rather than the default stand-in of a missing file.
bool zHasLoadedContent(zCTResourceRef<zCGeometry>& ref);

class zCMaterialOverride;
struct zSRenderItem;

// A 3D object drawing its geometries, in the order they were added, each mesh i (0 to 3) with the
// override its owner set for that index.
class zCGraphic3dObject : public zI3dObject {
  Z_REFLECT_OBJECT(zCGraphic3dObject, zI3dObject, 0x16ab, concrete)

 public:
  static constexpr zUInt32 kOverrideCount = 4;

  zCGraphic3dObject() = default;
  // Holds the geometry bound at the reference (shares its resource).
  explicit zCGraphic3dObject(const zCTResourceRef<zCGeometry>& geometry);
  // Lets every geometry go.
  ~zCGraphic3dObject() override = default;

  // Shares the geometry and unites its box into the object's; a box still all zero (nothing added
  // yet, or only geometries without a box) takes the geometry's whole.
  virtual void AddGeometry(const zCTResourceRef<zCGeometry>& geometry);
  // Lets the first geometry of the same resource go; the others keep their order. The box is
  // recomputed whether or not one was found.
  virtual void RemoveGeometry(const zCTResourceRef<zCGeometry>& geometry);
  // The union of the geometries' boxes, the empty box without any.
  virtual void UpdateBox();
  // One draw record per mesh with vertices, group (geometry) by group, each with the override of
  // its index in the group. The walk ends at a group without meshes or one of which the layer
  // accepted nothing.
  void SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) override;

  zUInt32 GetGeometryCount() const { return m_aGeometries.GetCount(); }
  const zCTResourceRef<zCGeometry>& GetGeometry(zUInt32 index) const { return m_aGeometries[index]; }
  // Null for an index without an override, and above 3.
  zCMaterialOverride* GetMaterialOverride(zUInt32 index) const {
    return index < kOverrideCount ? m_apMaterialOverrides[index] : nullptr;
  }
  // Owned by the caller, who keeps it alive while it is set.
  void SetMaterialOverride(zUInt32 index, zCMaterialOverride* pOverride) {
    if (index < kOverrideCount) m_apMaterialOverrides[index] = pOverride;
  }

 protected:
  // The owner node's local box follows the object's, and the node is marked dirty.
  void NotifyBoxChanged();
  // The record of the mesh at the running index over all geometries, before it is submitted.
  virtual void CompleteItem(zSRenderItem& item, zUInt32 uMeshIndex) const {}

 private:
  zCTArray<zCTResourceRef<zCGeometry>> m_aGeometries;
  zCMaterialOverride* m_apMaterialOverrides[kOverrideCount] = {nullptr, nullptr, nullptr, nullptr};
};

// On the engine heap, for the reflection and game code that make objects by kind.
zCGraphic3dObject* zNewGraphic3dObject();

#pragma once
// Meshes: one material paired with one mesh buffer, what a geometry draws as one piece. A saved mesh
// carries its mesh buffer in full and its material in full or as the path of its material file.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"

class zCMesh : public zIResource {
  Z_REFLECT_OBJECT(zCMesh, zIResource, 0x16C0, concrete)

 public:
  // Label "Mesh", icon, version 1.2 and the two read-only runtime properties.
  static void StaticConstructor(zCMetaClass* meta);

  zCMesh() = default;
  // Meshes are never copied: the registry's copy of one is refused.
  zCMesh(const zCMesh&) = delete;
  zCMesh& operator=(const zCMesh&) = delete;
  // The unnamed parts it made for itself go with it.
  ~zCMesh() override;

  // "bSaveFullMaterial" (from minor 1), the material in full or by path, the mesh buffer in full,
  // "m_sOriginalName" (from minor 2). Loading gives the mesh a new unnamed mesh buffer, and a new
  // unnamed material unless the file names a material file.
  bool Serialize(zISerializer& serializer) override;

  // Unlock rebuilds the device object only when it exists.
  void Unlock() override;
  // Its own path, then the mesh buffer's and the material's.
  void CollectReferences(zCTArray<zCResourceRef>& refs) const override;
  // Builds the mesh buffer's and the material's first; releasing leaves the material's alone.
  bool StartWatching() override;
  bool StopWatching() override;
  // Meshes are read only from their saved data.
  bool LoadFromSource() override { return false; }
  // The default mesh buffer (the unit box); the material stays.
  void MakeDefault() override;

  zCMaterial* UiGetMaterial() { return zMaterialOf(m_hMaterial); }
  zCMeshBuffer* UiGetMeshBuffer() { return zMeshBufferOf(m_hMeshBuffer); }

  zCResourceHandle m_hMaterial;
  zCResourceHandle m_hMeshBuffer;
  zCString m_sOriginalName;
};

void zGetMesh(zCResourceHandle& handle, const zCResourceRef& path, zUInt32 options);
zIResourceManager& zGetMeshManager();

// The member visitors of a mesh's two parts saved in full: the material as the nested object
// "m_pMaterial._GetRef()" and the mesh buffer as "m_pMeshBuffer._GetRef()", one indentation level
// deeper.
bool zSerializeMaterialRef(zISerializer& serializer, zISerializable* material);
bool zSerializeMeshBufferRef(zISerializer& serializer, zISerializable* buffer);

inline zCMesh* zMeshOf(const zCResourceHandle& handle) { return static_cast<zCMesh*>(handle.Peek()); }

#include "engine/render/zMesh.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/render/zRenderModule.h"


namespace {

constexpr zUInt32 kMeshClassId = 0x16C0;
constexpr zUInt32 kMeshMinor = 2;
// Meshes build their mesh buffer's device object themselves, after it is filled.
constexpr zUInt32 kEmbeddedMeshBufferOptions = 4;

const zCResourceRef& DynamicRef(zCMetaClass* meta) {
  static zCResourceRef s_oMaterial(">DYN"_zl, zEmptyViewA, nullptr);
  s_oMaterial.m_pResourceClass = meta;
  return s_oMaterial;
}

// The unnamed material and mesh buffer a mesh made for itself are its alone: when its handle was
// the last one, the resource goes with it rather than waiting in its manager for a purge.
void ReleaseOwnedPart(zCResourceHandle& handle, zIResourceManager& manager) {
  zIResource* part = handle.Peek();
  handle.Release();
  if (part && part->IsDynamic() && part->GetUseCount() == 0 && part->m_pOwner) manager.DestroyOne(part);
}

}  // namespace

void zCMesh::StaticConstructor(zCMetaClass* meta) {
  // Made with the class's registration, before the engine gives the managers their class attribute.
  zGetMeshManager();
  meta->SetLabel("Mesh"_zl);
  meta->SetIcon("@ui\\icon_geometry.png"_zl);
  meta->SetVersion(1, kMeshMinor);
  Z_META_READ_ONLY_PROPERTY(meta, zCMesh, UiGetMaterial, 0x15d465f)->SetLabel("Runtime material"_zl);
  Z_META_READ_ONLY_PROPERTY(meta, zCMesh, UiGetMeshBuffer, 0x15d465f)->SetLabel("Runtime mesh buffer"_zl);
}

namespace {

// The two parts nested one indentation level deeper, under the names the mesh's files have always
// carried, parentheses included.
bool MeshNestedPart(zISerializer& s, zISerializable* part, zSz name) {
  s.AddIndent(1);
  const bool ok = s.Object(part, name);
  s.AddIndent(-1);
  return ok;
}

}  // namespace

bool zSerializeMaterialRef(zISerializer& serializer, zISerializable* material) {
  return MeshNestedPart(serializer, material, "m_pMaterial._GetRef()");
}

bool zSerializeMeshBufferRef(zISerializer& serializer, zISerializable* buffer) {
  return MeshNestedPart(serializer, buffer, "m_pMeshBuffer._GetRef()");
}

// Not its member list: the material is saved whole or by path, and the stored minor version
// decides what a file holds.
bool zCMesh::Serialize(zISerializer& s) {
  const bool saving = s.IsSaving();
  const zUInt32 minor = saving ? kMeshMinor : s.GetStoredClassVersion(kMeshClassId).m_uMinor;
  // A mesh is saved with both parts set: one saved before that gets blank unnamed ones, which it
  // then holds as a load of its file would.
  if (saving && m_hMaterial.IsEmpty()) zGetMaterial(m_hMaterial, DynamicRef(zCMaterial::GetStaticMetaClass()));
  if (saving && m_hMeshBuffer.IsEmpty())
    zGetMeshBuffer(m_hMeshBuffer, DynamicRef(zCMeshBuffer::GetStaticMetaClass()), kEmbeddedMeshBufferOptions);
  zIResource* material = m_hMaterial.Peek();
  zIResource* buffer = m_hMeshBuffer.Peek();

  bool full = saving ? material->IsDynamic() : true;
  if ((saving || minor >= 1) && !zSerialize(s, full, "bSaveFullMaterial")) return false;
  if (full) {
    if (!saving) {
      ReleaseOwnedPart(m_hMaterial, zGetMaterialManager());
      zGetMaterial(m_hMaterial, DynamicRef(zCMaterial::GetStaticMetaClass()));
      material = m_hMaterial.Peek();
    }
    if (!zSerializeMaterialRef(s, material)) return false;
  } else {
    zCResourceRef path = saving ? material->GetRef() : zCResourceRef();
    if (!zSerialize(s, path, "m_pMaterial._GetRef()")) return false;
    if (!saving) {
      path.m_pResourceClass = zCMaterial::GetStaticMetaClass();
      ReleaseOwnedPart(m_hMaterial, zGetMaterialManager());
      zGetMaterial(m_hMaterial, path);
    }
  }

  if (!saving) {
    ReleaseOwnedPart(m_hMeshBuffer, zGetMeshBufferManager());
    zGetMeshBuffer(m_hMeshBuffer, DynamicRef(zCMeshBuffer::GetStaticMetaClass()), kEmbeddedMeshBufferOptions);
    buffer = m_hMeshBuffer.Peek();
  }
  if (!zSerializeMeshBufferRef(s, buffer)) return false;

  if (!saving && minor < 2) return true;
  return zSerialize(s, m_sOriginalName, "m_sOriginalName");
}

zCMesh::~zCMesh() {
  m_sOriginalName.Clear();
  ReleaseOwnedPart(m_hMeshBuffer, zGetMeshBufferManager());
  ReleaseOwnedPart(m_hMaterial, zGetMaterialManager());
}

void zCMesh::Unlock() {
  if (HasDeviceObject()) CreateDeviceObject();
  zIResource::Unlock();
}

void zCMesh::CollectReferences(zCTArray<zCResourceRef>& refs) const {
  zIResource::CollectReferences(refs);
  if (const zIResource* buffer = m_hMeshBuffer.Peek()) buffer->CollectReferences(refs);
  if (const zIResource* material = m_hMaterial.Peek()) material->CollectReferences(refs);
}

bool zCMesh::StartWatching() {
  for (zIResource* part : {m_hMeshBuffer.Peek(), m_hMaterial.Peek()}) {
    if (!part || part->HasDeviceObject()) continue;
    part->EnsureDeviceObject();
  }
  zIRenderModule* module = zGetRenderModule();
  return module && module->CreateMesh(this);
}

bool zCMesh::StopWatching() {
  zIResource* buffer = m_hMeshBuffer.Peek();
  if (buffer && buffer->HasDeviceObject() && buffer->ReleaseDeviceObject()) buffer->m_uWatching = 0;
  zIRenderModule* module = zGetRenderModule();
  return module && module->ReleaseMesh(this);
}

void zCMesh::MakeDefault() {
  zIResource::MakeDefault();
  ReleaseOwnedPart(m_hMeshBuffer, zGetMeshBufferManager());
  zGetMeshBuffer(m_hMeshBuffer, zCResourceRef(">DEFARCHIVE"_zl, ">DEFRSC"_zl, zCMeshBuffer::GetStaticMetaClass()), 1);
}

namespace {
// Made on first use, after the managers of the meshes' materials and buffers (made with the
// program): at exit the meshes then go first and give their parts back to managers that still live.
zCTResourceManager<zCMesh>& MeshManager() {
  static zCTResourceManager<zCMesh> s_oManager;
  return s_oManager;
}
}  // namespace

zIResourceManager& zGetMeshManager() { return MeshManager(); }

void zGetMesh(zCResourceHandle& handle, const zCResourceRef& path, zUInt32 options) {
  zGetResource(path, MeshManager(), options, handle);
}

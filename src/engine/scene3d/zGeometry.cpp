#include "engine/scene3d/zGeometry.h"

#include "common/core/zRoutines.h"
#include "common/files/zResourceImporter.h"
#include "common/reflection/zLoadReport.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderModule.h"
#include "engine/scene3d/zSceneGraph.h"
#include "engine/scene3d/zSkeleton.h"

#include <algorithm>

namespace {

// Made on first use, after the mesh and skeleton managers, so that at exit the geometries let go of
// their meshes and skeletons before those managers go.
zCTResourceManager<zCGeometry>& GeometryManager() {
  zGetMeshManager();
  zGetSkeletonManager();
  static zCTResourceManager<zCGeometry> s_oManager;
  return s_oManager;
}

// Bytes compared with A-Z folded to a-z and nothing else: locator names are ASCII, and the
// locale must not decide which locator a ship fires from.
int GeometryCompareNames(const zCStringView& a, const zCStringView& b) {
  const zUInt32 n = a.GetLength() < b.GetLength() ? a.GetLength() : b.GetLength();
  for (zUInt32 i = 0; i < n; ++i) {
    const zUInt8 x = zUInt8(zToLowerAscii(a.GetText()[i])), y = zUInt8(zToLowerAscii(b.GetText()[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.GetLength() == b.GetLength() ? 0 : (a.GetLength() < b.GetLength() ? -1 : 1);
}

// A new resource of the manager's class that no file backs; the geometry reads its content.
zIResource* GeometryNewPart(zIResourceManager& manager, zCMetaClass* meta, zCResourceHandle& handle) {
  zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, meta), manager, 0, handle);
  zIResource* part = handle.Peek();
  // Made, not prepared: the geometry's preparation asks for the device object.
  if (part) part->m_uLoaded = 0;
  return part;
}

// Lets the part go and, when nothing else holds it, takes it out of its manager: a refused load
// leaves no half-read mesh or skeleton behind.
void GeometryDropPart(zIResourceManager& manager, zCResourceHandle& handle) {
  zIResource* part = handle.Peek();
  handle.Clear();
  if (part && part->GetUseCount() == 0 && part->IsDynamic()) manager.DestroyOne(part);
}

bool GeometryNested(zISerializer& serializer, zISerializable* object, zSz name) {
  serializer.AddIndent(1);
  const bool ok = serializer.Object(object, name);
  serializer.AddIndent(-1);
  return ok;
}

}  // namespace

zIResourceManager& zGetGeometryManager() { return GeometryManager(); }

void zGetGeometry(zCResourceHandle& handle, const zCResourceRef& path) {
  zGetResource(path, GeometryManager(), zRESOURCE_DEFAULT_FLAGS, handle);
}

void zCGeometry::StaticConstructor(zCMetaClass* meta) {
  // The engine gives the managers that exist when it starts their class attribute, through which a
  // reference of the class finds its loader: the manager is made with the class's registration, so
  // that it exists by then, as the managers made with the program do.
  GeometryManager();
  meta->SetLabel("Geometry"_zl);
  meta->SetIcon("@ui\\icon_geometry.png"_zl);
  meta->SetVersion(1, 1);
}

void zCGeometry::DropContent() {
  for (zCResourceHandle& mesh : m_vMeshes) GeometryDropPart(zGetMeshManager(), mesh);
  m_vMeshes.Clear();
  m_vLocators.Clear();
  GeometryDropPart(zGetSkeletonManager(), m_hSkeleton);
}

// Not the member list: the counts are checked against the input and the parts are made as they
// are read.
bool zCGeometry::Serialize(zISerializer& serializer) {
  const bool saving = serializer.IsSaving();
  if (!saving) DropContent();
  auto fail = [&](zSz what) {
    zReportDamagedInput(serializer, what);
    DropContent();
    return false;
  };
  if (!zSerialize(serializer, m_vLocators)) {
    if (saving) return false;
    serializer.NoteFailedMember(GetStaticClassId(), "m_vLocators");
    return fail("the geometry's locators cannot be read");
  }

  zUInt32 meshCount = m_vMeshes.GetCount();
  zCSkeleton* skeleton = static_cast<zCSkeleton*>(m_hSkeleton.Peek());
  bool hasSkeleton = skeleton && skeleton->GetBoneCount() > 0;
  if (!zSerializeUIntMember(serializer, meshCount, "uMeshesCount") || !zSerialize(serializer, hasSkeleton, "bHasSkeleton"))
    return saving ? false : fail("the geometry's mesh count cannot be read");

  if (saving) {
    for (zCResourceHandle& mesh : m_vMeshes)
      if (!GeometryNested(serializer, mesh.Get(), "rMesh")) return false;
    if (hasSkeleton && !GeometryNested(serializer, skeleton, "rSkel")) return false;
    return zSerializeRecordMember(serializer, m_oBox);
  }

  // Every mesh takes input: a count beyond what is left is damaged data, and making the meshes
  // first could take all memory.
  if (meshCount > serializer.GetRemainingInput()) return fail("the geometry's mesh count exceeds its data");
  for (zUInt32 i = 0; i < meshCount; ++i) {
    zCResourceHandle& handle = m_vMeshes.AppendDefault();
    zIResource* mesh = GeometryNewPart(zGetMeshManager(), zCMesh::GetStaticMetaClass(), handle);
    if (!mesh || !GeometryNested(serializer, mesh, "rpMesh._GetRef()")) return fail("a mesh of the geometry cannot be read");
  }
  if (hasSkeleton) {
    zIResource* part = GeometryNewPart(zGetSkeletonManager(), zCSkeleton::GetStaticMetaClass(), m_hSkeleton);
    if (!part || !GeometryNested(serializer, part, "pSkel._GetRef()")) return fail("the geometry's skeleton cannot be read");
  }
  if (serializer.GetStoredClassVersion(GetStaticClassId()).m_uMinor >= 1) {
    // Read aside: a refused load keeps the box it had.
    zCBox3 box = m_oBox;
    if (!zSerializeRecordMember(serializer, box)) return fail("the geometry's box cannot be read");
    m_oBox = box;
  }
  return true;
}

void zCGeometry::CollectReferences(zCTArray<zCResourceRef>& refs) const {
  zIResource::CollectReferences(refs);
  for (const zCResourceHandle& mesh : m_vMeshes)
    if (const zIResource* resource = mesh.Peek()) resource->CollectReferences(refs);
}

bool zCGeometry::StartWatching() {
  for (zCResourceHandle& handle : m_vMeshes) {
    zIResource* mesh = handle.Peek();
    if (!mesh || mesh->m_uLoaded) continue;
    bool ok = mesh->CreateDeviceObject();
    if (!ok) {
      mesh->Unload();
      mesh->MakeDefault();
      ok = mesh->CreateDeviceObject();
    }
    if (ok) mesh->m_uLoaded = 1;
  }
  if (zIRenderModule* module = zGetRenderModule()) module->OnGeometryPrepared(this);
  return true;
}

bool zCGeometry::StopWatching() {
  for (zCResourceHandle& handle : m_vMeshes) {
    zIResource* mesh = handle.Peek();
    if (mesh && mesh->m_uLoaded && mesh->ReleaseDeviceObject()) mesh->m_uLoaded = 0;
  }
  if (zIRenderModule* module = zGetRenderModule()) module->OnGeometryUnprepared(this);
  return true;
}

bool zCGeometry::LoadFromSource() {
  DropContent();
  if (!zLoadResourceCache(GetRef(), GetStaticMetaClass(), this)) return false;
  // A cooked copy that failed before this read gave the geometry its default content.
  m_bDefaultContent = 0;
  return true;
}

zSz zCGeometry::GetStandInText() const { return "the default mesh stands in"; }

void zCGeometry::MakeDefault() {
  zIResource::MakeDefault();
  zGetMesh(m_vMeshes.AppendDefault(), zCResourceRef(">DEFARCHIVE"_zl, ">DEFRSC"_zl, zCMesh::GetStaticMetaClass()), 0);
  UpdateBox();
}

void zCGeometry::Unload() {
  DropContent();
  m_oBox = zCBox3();
  zIResource::Unload();
}

const zCLocator* zCGeometry::FindDummy(const zCStringView& name) const {
  for (const zCLocator& locator : m_vLocators)
    if (GeometryCompareNames(locator.m_sName, name) == 0) return &locator;
  return nullptr;
}

void zCGeometry::UpdateBox() {
  m_oBox = zCBox3::Empty;
  for (const zCResourceHandle& handle : m_vMeshes) {
    const zCMesh* mesh = zMeshOf(handle);
    const zCMeshBuffer* buffer = mesh ? zMeshBufferOf(mesh->m_hMeshBuffer) : nullptr;
    if (buffer) m_oBox.AddBox(buffer->m_oBounds);
  }
}

void zCGeometry::SortMeshesByName(const zCTArray<zCString>& names) {
  if (names.GetCount() < 2) return;
  // The importer gives one name per mesh; a list that says otherwise sorts only what it pairs.
  const zUInt32 n = names.GetCount() < m_vMeshes.GetCount() ? names.GetCount() : m_vMeshes.GetCount();
  zCTArray<zUInt32> order;
  order.Resize(n);
  for (zUInt32 i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](zUInt32 a, zUInt32 b) { return GeometryCompareNames(names[a], names[b]) < 0; });
  zCTArray<zCResourceHandle> sorted;
  sorted.Resize(n);
  for (zUInt32 i = 0; i < n; ++i) sorted[i] = m_vMeshes[order[i]];
  for (zUInt32 i = 0; i < n; ++i) m_vMeshes[i] = sorted[i];
}

bool zHasLoadedContent(zCTResourceRef<zCGeometry>& ref) {
  const zIResource* resource = ref.GetHandle().Peek();
  return resource && resource->IsLoaded() && !resource->HoldsDefaultContent();
}

zCGraphic3dObject::zCGraphic3dObject(const zCTResourceRef<zCGeometry>& geometry) { AddGeometry(geometry); }

zCGraphic3dObject* zNewGraphic3dObject() { return new zCGraphic3dObject(); }

void zCGraphic3dObject::NotifyBoxChanged() {
  if (!m_pNode) return;
  m_pNode->ComputeObjectsBox();
  m_pNode->SetDirty();
}

void zCGraphic3dObject::AddGeometry(const zCTResourceRef<zCGeometry>& geometry) {
  // The copy constructor shares the resource; appending through it keeps the handle.
  ::new (m_aGeometries.InsertAt(m_aGeometries.GetCount())) zCTResourceRef<zCGeometry>(geometry);
  if (const zCGeometry* resource = geometry.Peek()) m_oBox.AddBoxOrSet(resource->GetBox());
  NotifyBoxChanged();
}

void zCGraphic3dObject::RemoveGeometry(const zCTResourceRef<zCGeometry>& geometry) {
  const zCGeometry* resource = geometry.Peek();
  for (zUInt32 i = 0; i < m_aGeometries.GetCount(); ++i) {
    if (m_aGeometries[i].Peek() != resource) continue;
    m_aGeometries.RemoveAt(i);
    break;
  }
  UpdateBox();
}

void zCGraphic3dObject::UpdateBox() {
  m_oBox = zCBox3::Empty;
  bool first = true;
  for (const zCTResourceRef<zCGeometry>& geometry : m_aGeometries) {
    const zCGeometry* resource = geometry.Peek();
    if (!resource) continue;
    if (first)
      m_oBox = resource->GetBox();
    else
      m_oBox.AddBox(resource->GetBox());
    first = false;
  }
  NotifyBoxChanged();
}

void zCGraphic3dObject::SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) {
  if (!m_bVisible) return;
  // Each geometry is a group of parts; the override slots count within the group, the skin data
  // over all of them.
  zUInt32 uMeshIndex = 0;
  for (const zCTResourceRef<zCGeometry>& geometry : m_aGeometries) {
    const zCGeometry* resource = geometry.Peek();
    const zUInt32 parts = resource ? resource->GetMeshCount() : 0;
    // An empty group ends the object's walk, and so does a group of which the layer took no part:
    // later groups are never drawn without an earlier one.
    if (parts == 0) return;
    bool accepted = false;
    for (zUInt32 i = 0; i < parts; ++i, ++uMeshIndex) {
      const zCMesh* mesh = static_cast<const zCMesh*>(resource->GetMesh(i).Peek());
      zCMeshBuffer* buffer = mesh ? zMeshBufferOf(mesh->m_hMeshBuffer) : nullptr;
      if (!buffer || buffer->m_oTriMesh.GetNbVertices() == 0) continue;
      zSRenderItem item;
      zBuildMeshPartItem(layer, node, *this, buffer, zMaterialOf(mesh->m_hMaterial), item, GetMaterialOverride(i));
      CompleteItem(item, uMeshIndex);
      if (layer.SubmitObject(item, &node.m_oRenderRegistration)) accepted = true;
    }
    if (!accepted) return;
  }
}

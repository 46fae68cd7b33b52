#include "engine/render/zMeshBuffer.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/render/zRenderModule.h"

namespace {

constexpr zUInt32 kMeshBufferClassId = 0x16C1;
constexpr zUInt32 kMeshBufferMinor = 3;

}  // namespace

// Indices come from files: one that points past the vertices (or a skin bone past the bone names)
// would make the render module's upload and the skinning read outside the arrays.
bool zMeshIndicesAreInRange(const zSTriangleMesh& mesh) {
  const zUInt32 vertices = mesh.GetNbVertices();
  // The highest index, taken without a branch per triangle so that the walk runs several at once:
  // nearly every buffer passes, and an early stop saves nothing then.
  zUInt32 highest = 0;
  for (const zSTriangle& t : mesh.m_aTriangles) {
    const zUInt32 a = t.m_uIndex0 > t.m_uIndex1 ? t.m_uIndex0 : t.m_uIndex1;
    const zUInt32 b = a > t.m_uIndex2 ? a : t.m_uIndex2;
    highest = highest > b ? highest : b;
  }
  if (!mesh.m_aTriangles.IsEmpty() && highest >= vertices) return false;
  const zUInt32 bones = mesh.m_asBoneNames.GetCount();
  if (bones == 0) return true;
  for (const zSVertex& v : mesh.m_aVertices)
    for (zUInt8 bone : v.m_aSkinBones)
      if (bone >= bones) return false;
  return true;
}

namespace {

// The facts of a loaded array when its decode noted them for every item, else null.
template <class Facts, class T>
const Facts* Covering(const Facts& facts, const zCTArray<T>& items) {
  return facts.uCount != 0 && facts.uCount == items.GetCount() ? &facts : nullptr;
}

// zMeshIndicesAreInRange, from what the decode of the arrays noted where it covers them.
bool LoadedIndicesAreInRange(const zSTriangleMesh& mesh, const zSDecodedVertexFacts& vertexFacts,
                             const zSDecodedTriangleFacts& triangleFacts) {
  const zSDecodedTriangleFacts* triangles = Covering(triangleFacts, mesh.m_aTriangles);
  const zSDecodedVertexFacts* vertices = Covering(vertexFacts, mesh.m_aVertices);
  const bool bones = !mesh.m_asBoneNames.IsEmpty();
  if (!triangles || (bones && !vertices)) return zMeshIndicesAreInRange(mesh);
  if (triangles->uHighestIndex >= mesh.GetNbVertices()) return false;
  return !bones || vertices->uHighestBone < mesh.m_asBoneNames.GetCount();
}

// The stored box was computed from the positions when the buffer was saved: a position outside it
// (or not a number) is damage in the middle of the data, which would draw as a stray triangle. The
// margin allows for a box written by a tool that rounds.
bool MeshPositionsAreInsideBox(const zSTriangleMesh& mesh, const zCBox3& box, const zSDecodedVertexFacts& vertexFacts) {
  if (mesh.m_aVertices.IsEmpty()) return true;
  zFloat low[3], high[3];
  for (zInt axis = 0; axis < 3; ++axis) {
    if (!(box.m_v3Min[axis] <= box.m_v3Max[axis])) return false;
    const zFloat margin = (box.m_v3Max[axis] - box.m_v3Min[axis]) * 1e-4f + 1e-4f;
    low[axis] = box.m_v3Min[axis] - margin, high[axis] = box.m_v3Max[axis] + margin;
  }
  // Every position lies inside when the extremes do and none is not a number.
  if (const zSDecodedVertexFacts* facts = Covering(vertexFacts, mesh.m_aVertices)) {
    if (facts->bNotANumber) return false;
    for (zInt axis = 0; axis < 3; ++axis) {
      if (!(facts->v3Low[axis] >= low[axis] && facts->v3High[axis] <= high[axis])) return false;
    }
    return true;
  }
  // One walk over the vertices for the three axes: a large buffer does not fit the cache.
  for (const zSVertex& v : mesh.m_aVertices) {
    const zCVec3& p = v.m_v3Position;
    if (!(p.m_fX >= low[0] && p.m_fX <= high[0] && p.m_fY >= low[1] && p.m_fY <= high[1] && p.m_fZ >= low[2] &&
          p.m_fZ <= high[2])) {
      return false;
    }
  }
  return true;
}

}  // namespace

void zCMeshBuffer::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("MeshBuffer"_zl);
  meta->SetIcon("@ui\\icon_geometry.png"_zl);
  meta->SetVersion(1, kMeshBufferMinor);
  Z_META_READ_ONLY_PROPERTY(meta, zCMeshBuffer, UiGetTriMesh, 0x15d465f)->SetLabel("Triangle mesh"_zl);
}

// Not its member list: the box, the dropped float and the bone distance depend on the stored minor
// version, and a load checks the indices it read.
bool zCMeshBuffer::Serialize(zISerializer& s) {
  const bool saving = s.IsSaving();
  const zUInt32 minor = saving ? kMeshBufferMinor : s.GetStoredClassVersion(kMeshBufferClassId).m_uMinor;
  zSDecodedVertexFacts vertices;
  zSDecodedTriangleFacts triangles;
  // One level deeper, as the record member it is.
  zAddIndent(s, 1);
  const bool mesh = m_oTriMesh.SerializeWithFacts(s, vertices, triangles);
  zAddIndent(s, -1);
  if (!mesh) return false;
  if (saving || minor >= 1) {
    if (!zSerializeRecordMember(s, m_oBounds)) return false;
  }
  if (!saving && minor == 2) {
    zFloat dropped = 0.0f;
    if (!zSerializeFloatMember(s, dropped, "")) return false;
  }
  if (saving || minor >= 3) {
    if (!zSerializeFloatMember(s, m_fMaxDistanceBoneToVx, "m_fMaxDistanceBoneToVx")) return false;
  }
  if (!saving && !LoadedIndicesAreInRange(m_oTriMesh, vertices, triangles)) {
    zReportDamagedInput(s, "a mesh buffer has a triangle or skin bone index out of range");
    return false;
  }
  if (!saving && minor >= 1 && !MeshPositionsAreInsideBox(m_oTriMesh, m_oBounds, vertices)) {
    zReportDamagedInput(s, "a mesh buffer has a vertex outside its stored bounds");
    return false;
  }
  return true;
}

void zCMeshBuffer::Lock() {
  zIResource::Lock();
  m_uDirtyStreams = 0;
  m_uUploadedVertices = m_oTriMesh.GetNbVertices();
  m_uUploadedTriangles = m_oTriMesh.GetNbTriangles();
}

void zCMeshBuffer::OnReady() {
  m_uDirtyStreams = 0xFFFFFFFFu;
  m_uUploadedVertices = 0;
  m_uUploadedTriangles = 0;
}

void zCMeshBuffer::Unlock() {
  if (m_uDirtyStreams != 0) {
    if (m_uDirtyStreams & zMESH_STREAM_POSITIONS) ComputeBounds();
    if (HasDeviceObject()) {
      // The render module compares the counts with the uploaded ones before they are stored.
      CreateDeviceObject();
      m_uUploadedVertices = m_oTriMesh.GetNbVertices();
      m_uUploadedTriangles = m_oTriMesh.GetNbTriangles();
      m_uDirtyStreams = 0;
    }
  }
  zIResource::Unlock();
}

bool zCMeshBuffer::StartWatching() {
  zIRenderModule* module = zGetRenderModule();
  return module && module->CreateMeshBuffer(this);
}

bool zCMeshBuffer::StopWatching() {
  zIRenderModule* module = zGetRenderModule();
  return module && module->ReleaseMeshBuffer(this);
}

void zCMeshBuffer::MakeDefault() {
  zIResource::MakeDefault();
  zSTriangleMesh::SetBox(m_oTriMesh, zCVec3(-0.5f, -0.5f, -0.5f), zCVec3(0.5f, 0.5f, 0.5f));
  ComputeBounds();
}

void zCMeshBuffer::Unload() {
  zSTriangleMesh::ClearGeometry(m_oTriMesh);
  zIResource::Unload();
}

zUInt32 zCMeshBuffer::GetStreamsToBuild(bool buffersHeld) const {
  const bool sameCounts = m_uUploadedVertices == m_oTriMesh.GetNbVertices() &&
                          m_uUploadedTriangles == m_oTriMesh.GetNbTriangles();
  zUInt32 streams = (sameCounts && buffersHeld) ? (m_uDirtyStreams & m_uStreamMask) : m_uStreamMask;
  if (m_oTriMesh.m_asBoneNames.IsEmpty()) streams &= ~zMESH_STREAM_SKIN;
  return streams;
}

void zCMeshBuffer::ComputeBounds() { zSTriangleMesh::ComputeBox(m_oTriMesh, m_oBounds); }

namespace {
zCTResourceManager<zCMeshBuffer> g_oMeshBufferManager;
}  // namespace

zIResourceManager& zGetMeshBufferManager() { return g_oMeshBufferManager; }

void zGetMeshBuffer(zCResourceHandle& handle, const zCResourceRef& path, zUInt32 options) {
  zGetResource(path, g_oMeshBufferManager, options, handle);
}

#pragma once
// Mesh buffers: the geometry of one drawable mesh (a triangle mesh with its bone names and its box)
// and the bookkeeping through which the render module builds and refreshes its GPU copy: which
// streams exist, which changed since the last upload, and the counts at that upload. Edits go
// between Lock and Unlock; the owner ORs the bits of the streams it changed into the dirty mask.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zBox3.h"
#include "common/math/zTriangleMesh.h"

// Stream bits of the dirty mask and the stream mask; higher bits belong to the render module.
inline constexpr zUInt32 zMESH_STREAM_POSITIONS = 0x01;  // also: the bounds follow on Unlock
inline constexpr zUInt32 zMESH_STREAM_NORMALS = 0x02;
inline constexpr zUInt32 zMESH_STREAM_TEXCOORDS = 0x04;
inline constexpr zUInt32 zMESH_STREAM_COLORS = 0x08;
inline constexpr zUInt32 zMESH_STREAM_INDICES = 0x10;
inline constexpr zUInt32 zMESH_STREAM_BINORMALS = 0x20;
inline constexpr zUInt32 zMESH_STREAM_TANGENTS = 0x40;
inline constexpr zUInt32 zMESH_STREAM_SKIN = 0x80;  // only for a mesh buffer with bone names

struct zSGlMeshBufferObject;

class zCMeshBuffer : public zIResource {
  Z_REFLECT_OBJECT(zCMeshBuffer, zIResource, 0x16C1, concrete)

 public:
  // Label "MeshBuffer", icon, version 1.3 and the read-only "UiGetTriMesh" property.
  static void StaticConstructor(zCMetaClass* meta);

  zCMeshBuffer() = default;
  // Mesh buffers are never copied: the registry's copy of one is refused.
  zCMeshBuffer(const zCMeshBuffer&) = delete;
  zCMeshBuffer& operator=(const zCMeshBuffer&) = delete;
  ~zCMeshBuffer() override = default;

  // The triangle mesh, the box (from minor 1), an unnamed float only minor 2 carries, and
  // m_fMaxDistanceBoneToVx (from minor 3). Loaded geometry whose indices point past the vertices
  // or the bone names fails the load: the render module and the skinning would read past them.
  bool Serialize(zISerializer& serializer) override;

  // Lock records the counts and clears the dirty mask; OnReady marks every stream dirty and the
  // counts unknown; Unlock hands dirty streams to the render module while it holds buffers.
  void Lock() override;
  void OnReady() override;
  void Unlock() override;
  // The render module's buffers of this mesh buffer.
  bool StartWatching() override;
  bool StopWatching() override;
  // Mesh buffers are read only as part of their owner's saved data.
  bool LoadFromSource() override { return false; }
  // The unit box around the origin.
  void MakeDefault() override;
  // The geometry goes; the bone names and the name stay.
  void Unload() override;

  // The box of the vertex positions; the empty box without vertices.
  void ComputeBounds();
  // The streams a render module builds now: with the counts of the last upload unchanged and its
  // buffers held, the dirty streams of the stream mask; otherwise every stream of the mask. Never
  // the skinning stream without bone names: its indices would name no bone.
  zUInt32 GetStreamsToBuild(bool buffersHeld) const;
  zSTriangleMesh* UiGetTriMesh() { return &m_oTriMesh; }

  zSTriangleMesh m_oTriMesh;
  zCBox3 m_oBounds;
  zUInt32 m_uDirtyStreams = 0;
  zUInt32 m_uUploadedVertices = 0;
  zUInt32 m_uUploadedTriangles = 0;
  zUInt32 m_uDeviceMode = 1;  // 1: GPU buffers kept; 0: none kept; other values: nothing built
  zUInt32 m_uStreamMask = 0xFFFFFFFFu;
  zFloat m_fMaxDistanceBoneToVx = 0.0f;
  zSGlMeshBufferObject* m_pGlObject = nullptr;  // the GL module's buffers; made and freed by it
};

// Every triangle index names a vertex and every skin bone a bone name: what a mesh read from a file
// must hold before the render module uploads it.
bool zMeshIndicesAreInRange(const zSTriangleMesh& mesh);

// The mesh-buffer manager's entry point: the dynamic path gives a new unnamed mesh buffer, the
// default path the shared unit box.
void zGetMeshBuffer(zCResourceHandle& handle, const zCResourceRef& path, zUInt32 options);
zIResourceManager& zGetMeshBufferManager();

inline zCMeshBuffer* zMeshBufferOf(const zCResourceHandle& handle) {
  return static_cast<zCMeshBuffer*>(handle.Peek());
}

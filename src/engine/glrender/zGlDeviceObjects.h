#pragma once
// The GL render module's device objects: the GL buffers behind mesh buffers, with the rule that
// decides between refilling a buffer's store and making a new one.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"

// One GL buffer object. Its name is -1 while none exists.
struct zSGlBuffer {
  zUInt32 m_eTarget = 0;  // GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER
  zInt32 m_iName = -1;
  zUInt32 m_uElementSize = 0;
  zUInt32 m_uAllocated = 0;  // bytes of the GL store
  zUInt32 m_uUsed = 0;       // bytes of the last upload
  zUInt8 m_bDynamic = 0;     // GL_DYNAMIC_DRAW when set, else GL_STATIC_DRAW
  zUInt8 m_bExactSize = 0;   // the store is reused only for an upload of exactly its size
  zCTArray<zUInt8> m_aElements;  // the elements built on the processor, m_uElementSize bytes each

  void Init(zUInt32 target, zUInt32 elementSize, bool dynamic, bool exactSize);
  // Refills the store when the upload fits it (exactly, for an exact-size buffer; any smaller size
  // otherwise), else replaces the store with one of the upload's size.
  void Upload(const void* data, zUInt32 size);
  // Deletes the GL buffer when there is one.
  void Release();
  // Makes room for n elements: an exact-size buffer, or one that must grow, is reallocated to
  // exactly n (unless it holds n already); a dynamic one keeps a larger block. Returns the first.
  zUInt8* SizeElements(zUInt32 n);
  zUInt32 GetElementCount() const { return m_uElementSize ? m_aElements.GetCount() / m_uElementSize : 0; }
};

// The streams of a mesh buffer's device object, in their order.
enum zEGlMeshStream : zUInt32 {
  zGL_STREAM_POSITIONS,
  zGL_STREAM_NORMALS,
  zGL_STREAM_BINORMALS,
  zGL_STREAM_TANGENTS,
  zGL_STREAM_COLORS,
  zGL_STREAM_TEXCOORDS,
  zGL_STREAM_TEXCOORDS2,  // never filled
  zGL_STREAM_INDICES,
  zGL_STREAM_SKIN_WEIGHTS,
  zGL_STREAM_SKIN_BONES,
  zGL_STREAM_COUNT,
};

// The device object of a mesh buffer: every stream static and exact-size.
struct zSGlMeshBufferObject {
  zUInt8 m_bFlag = 0;
  zSGlBuffer m_aStreams[zGL_STREAM_COUNT];

  zSGlMeshBufferObject();
  // Deletes every GL buffer that exists.
  void Release();
};

// One particle corner as the particle drawing writes it.
struct zSGlParticleVertex {
  zFloat m_afPosition[3];
  zFloat m_afColor[4];
  zFloat m_afNormal[3];
  zFloat m_afTexCoord[3];  // u, v and the frame
};
static_assert(sizeof(zSGlParticleVertex) == 52, "the particle vertex stream has 52-byte elements");

// The device object of a particle or trail tank: both streams dynamic and not exact-size.
struct zSGlParticleBufferObject {
  zSGlBuffer m_oVertices;
  zSGlBuffer m_oIndices;
  zFloat m_afCamera[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};  // the camera state of the last rebuild
  zInt32 m_iParticleCount = -1;                                 // particles at the last rebuild
  zUInt8 m_bDynamic = 1;

  zSGlParticleBufferObject();
  // Both streams' GL buffers go, so that the next uploads make them with the new usage. False, and
  // nothing changes, when the mode is already the flag.
  bool SetDynamic(bool dynamic);
  // Deletes both GL buffers and frees the elements.
  void Release();

  // A tank's slot: given an object when it has none; its object released, deleted and the slot
  // emptied. Particle and trail tanks keep their streams alike.
  static void CreateInSlot(zSGlParticleBufferObject*& pSlot);
  static void ReleaseSlot(zSGlParticleBufferObject*& pSlot);
};

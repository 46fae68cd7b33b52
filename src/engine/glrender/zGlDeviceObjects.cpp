/*
 * Creates, fills and releases the GL objects behind the engine's mesh buffers, textures, render
 * targets, views and particle buffers, and draws a textured quad. Vertex data passes from the mesh
 * through a staging block into zSGlBuffer, which chooses between refilling its storage and making
 * it anew. Texture uploads also record, by GL name, which textures are of one colour or fully
 * opaque; the query functions answer from these tables, so an entry has to go when its texels are
 * replaced or its name is deleted. Mipmaps are only marked as pending at upload and are built
 * later by zGlMakePendingMipmaps. These functions work through GL's current bindings, so they need
 * a current context and leave some bindings changed.
 */
#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/glrender/zGl2dRenderModule.h"

#include "engine/glrender/zGlRenderModule.h"
#include "engine/glrender/zGlStates.h"
#include "engine/glrender/zGlCaps.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"

#include <GL/glew.h>

#include <array>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// ---------------------------------------------------------------------------------------------------
// zSGlBuffer

void zSGlBuffer::Init(zUInt32 target, zUInt32 elementSize, bool dynamic, bool exactSize) {
  // Only records settings and makes no GL call; the name appears with the first Upload. The
  // dynamic setting is read when storage is created, so changing it later has no effect on storage
  // that already exists.
  m_eTarget = target;
  m_uElementSize = elementSize;
  m_bDynamic = dynamic ? 1 : 0;
  m_bExactSize = exactSize ? 1 : 0;
}

void zSGlBuffer::Upload(const void* data, zUInt32 size) {
  // An exact-size buffer is refilled only when the size matches; any other is refilled whenever
  // the data fits. With 1200 bytes allocated, an upload of 800 reuses the storage of a loose
  // buffer but replaces that of an exact one.
  const bool fits = m_iName != -1 && ((!m_bExactSize && size < m_uAllocated) || size == m_uAllocated);
  if (fits) {
    glBindBuffer(m_eTarget, GLuint(m_iName));
    glBufferSubData(m_eTarget, 0, GLsizeiptr(size), data);
    // The allocated size stays as it was, so a later, larger upload can still fit: after the 800
    // bytes above, 1200 fit again.
    m_uUsed = size;
    return;
  }
  // The old name must go first, since m_iName is about to be overwritten and would be lost. Both
  // paths leave the buffer bound to its target.
  Release();
  GLuint name = 0;
  glGenBuffers(1, &name);
  m_iName = zInt32(name);
  glBindBuffer(m_eTarget, name);
  glBufferData(m_eTarget, GLsizeiptr(size), data, m_bDynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  m_uAllocated = m_uUsed = size;
}

void zSGlBuffer::Release() {
  // A name of -1 means no GL buffer, which makes a second release harmless. The elements held in
  // main memory are not touched here.
  if (m_iName == -1) return;
  const GLuint name = GLuint(m_iName);
  glDeleteBuffers(1, &name);
  m_iName = -1;
  m_uAllocated = m_uUsed = 0;
}

// Sizes the main-memory block for n elements and returns its start for the caller to fill; nothing
// reaches GL until Upload. The pointer holds only until the block is next resized.
zUInt8* zSGlBuffer::SizeElements(zUInt32 n) {
  const zUInt32 capacity = m_uElementSize ? zUInt32(m_aElements.GetCapacity() / m_uElementSize) : 0;
  const zUInt32 bytes = n * m_uElementSize;
  // A loose block asks for new capacity only to grow, an exact one on any difference. With 4-byte
  // elements and room for 100, n = 60 leaves a loose block alone and cuts an exact one to 240
  // bytes; n = 150 takes both to 600.
  if ((m_bExactSize || n >= capacity) && n != capacity) {
    if (n == 0) {
      m_aElements.Clear();
    } else {
      // The count is cut first, so that the capacity requested next is not smaller than the count
      // in use.
      if (m_aElements.GetCount() > bytes) m_aElements.SetCount(bytes);
      m_aElements.SetCapacity(bytes);
    }
  }
  m_aElements.SetCount(bytes);
  return m_aElements.begin();
}

// ---------------------------------------------------------------------------------------------------
// zSGlParticleBufferObject

zSGlParticleBufferObject::zSGlParticleBufferObject() {
  // Both streams are dynamic and loose, so a particle count that changes from draw to draw reuses
  // the storage as long as the data fits. An index takes 4 bytes.
  m_oVertices.Init(GL_ARRAY_BUFFER, sizeof(zSGlParticleVertex), true, false);
  m_oIndices.Init(GL_ELEMENT_ARRAY_BUFFER, 4, true, false);
}

// Returns true only when the setting changed. The GL contents of both streams are then gone and
// have to be uploaded again before they are drawn.
bool zSGlParticleBufferObject::SetDynamic(bool dynamic) {
  if ((m_bDynamic != 0) == dynamic) return false;
  m_bDynamic = dynamic ? 1 : 0;
  for (zSGlBuffer* stream : {&m_oVertices, &m_oIndices}) {
    // The usage hint is given to GL when storage is created, so the existing storage is dropped
    // and the next Upload makes it with the new hint. The elements in main memory are kept.
    stream->Release();
    stream->m_bDynamic = m_bDynamic;
  }
  return true;
}

void zSGlParticleBufferObject::Release() {
  for (zSGlBuffer* stream : {&m_oVertices, &m_oIndices}) {
    stream->Release();
    // Unlike SetDynamic, a full release also empties the main-memory elements.
    stream->m_aElements.Clear();
  }
}

// ---------------------------------------------------------------------------------------------------
// zSGlMeshBufferObject

zSGlMeshBufferObject::zSGlMeshBufferObject() {
  // Bytes per element, looked up by stream constant, so the order here has to follow the
  // zGL_STREAM_ constants. The streams are static and exact: a mesh that changes size gets new
  // storage rather than keeping a larger one.
  static constexpr zUInt32 kSizes[zGL_STREAM_COUNT] = {12, 12, 12, 12, 16, 8, 8, 12, 16, 16};
  for (zUInt32 i = 0; i < zGL_STREAM_COUNT; ++i)
    m_aStreams[i].Init(i == zGL_STREAM_INDICES ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER, kSizes[i], false, true);
}

void zSGlMeshBufferObject::Release() {
  for (zSGlBuffer& stream : m_aStreams) stream.Release();
}

// ---------------------------------------------------------------------------------------------------
// Mesh buffers

namespace {

// Packs one field of every vertex into the staging block and uploads it.
template <typename Fill>
void UploadVertexStream(zSGlBuffer& stream, const zSTriangleMesh& mesh, std::vector<zFloat>& staging,
                        zUInt32 floatsPerVertex, Fill fill) {
  // The staging block must hold at least count x floatsPerVertex floats; CreateMeshBuffer sizes it
  // for that. With 3 floats per vertex, vertex 10 starts at float 30, and 100 vertices upload 1200
  // bytes.
  const zUInt32 count = mesh.GetNbVertices();
  for (zUInt32 i = 0; i < count; ++i) fill(mesh.m_aVertices[i], &staging[zSize(i) * floatsPerVertex]);
  stream.Upload(staging.data(), count * floatsPerVertex * 4);
}

void CopyVec3(const zCVec3& v, zFloat* out) {
  out[0] = v.m_fX;
  out[1] = v.m_fY;
  out[2] = v.m_fZ;
}

}  // namespace

// Brings the GL streams in line with the buffer's device mode. Mode 0, or a driver without buffer
// objects, releases them; mode 1 builds them; any other mode leaves them as they are and still
// succeeds.
bool zCGlRenderModule::CreateMeshBuffer(zCMeshBuffer* buffer) {
  if (!zGlHasBufferObjects() || buffer->m_uDeviceMode == 0) return ReleaseMeshBuffer(buffer);
  if (buffer->m_uDeviceMode != 1) return true;
  const zSTriangleMesh& mesh = buffer->m_oTriMesh;
  const zUInt32 vertices = mesh.GetNbVertices();
  const zUInt32 triangles = mesh.GetNbTriangles();
  // An empty mesh gives up its GL object, so no stream of its earlier contents remains.
  if (vertices == 0 || triangles == 0) return ReleaseMeshBuffer(buffer);

  // Asked before the object is created, because the answer depends on whether one already exists.
  const zUInt32 streams = buffer->GetStreamsToBuild(buffer->m_pGlObject != nullptr);
  if (!buffer->m_pGlObject) buffer->m_pGlObject = new zSGlMeshBufferObject;
  // No stream to build is a success, and by now the object exists even if its streams are still
  // empty.
  if ((streams & 0xFF) == 0) return true;
  zSGlBuffer* out = buffer->m_pGlObject->m_aStreams;

  // One block big enough for the widest stream serves every upload of this call.
  std::vector<zFloat> staging(zSize(triangles * 3 > vertices * 4 ? triangles * 3 : vertices * 4));
  // With 100 vertices and 180 triangles the block has 540 entries, set by the indices; the
  // positions use the first 300. GL copies the data during each upload, so the next stream may
  // overwrite the block at once.
  if (streams & zMESH_STREAM_POSITIONS)
    UploadVertexStream(out[zGL_STREAM_POSITIONS], mesh, staging, 3,
                       [](const zSVertex& v, zFloat* f) { CopyVec3(v.m_v3Position, f); });
  if (streams & zMESH_STREAM_NORMALS)
    UploadVertexStream(out[zGL_STREAM_NORMALS], mesh, staging, 3,
                       [](const zSVertex& v, zFloat* f) { CopyVec3(v.m_v3Normal, f); });
  // One bit covers two streams, bones and weights, so they are rebuilt together. The bone indices
  // are converted to floats because the staging block and its uploads work in floats.
  if (streams & zMESH_STREAM_SKIN) {
    UploadVertexStream(out[zGL_STREAM_SKIN_BONES], mesh, staging, 4, [](const zSVertex& v, zFloat* f) {
      for (int k = 0; k < 4; ++k) f[k] = zFloat(v.m_aSkinBones[k]);
    });
    UploadVertexStream(out[zGL_STREAM_SKIN_WEIGHTS], mesh, staging, 4,
                       [](const zSVertex& v, zFloat* f) { std::memcpy(f, v.m_aSkinWeights, 16); });
  }
  if (streams & zMESH_STREAM_BINORMALS)
    UploadVertexStream(out[zGL_STREAM_BINORMALS], mesh, staging, 3,
                       [](const zSVertex& v, zFloat* f) { CopyVec3(v.m_v3Binormal, f); });
  if (streams & zMESH_STREAM_TANGENTS)
    UploadVertexStream(out[zGL_STREAM_TANGENTS], mesh, staging, 3,
                       [](const zSVertex& v, zFloat* f) { CopyVec3(v.m_v3Tangent, f); });
  if (streams & zMESH_STREAM_COLORS)
    UploadVertexStream(out[zGL_STREAM_COLORS], mesh, staging, 4, [](const zSVertex& v, zFloat* f) {
      f[0] = v.m_oColor.m_fR;
      f[1] = v.m_oColor.m_fG;
      f[2] = v.m_oColor.m_fB;
      f[3] = v.m_oColor.m_fA;
    });
  if (streams & zMESH_STREAM_TEXCOORDS)
    UploadVertexStream(out[zGL_STREAM_TEXCOORDS], mesh, staging, 2, [](const zSVertex& v, zFloat* f) {
      f[0] = v.m_v2TexCoord.m_fX;
      f[1] = v.m_v2TexCoord.m_fY;
    });
  if (streams & zMESH_STREAM_INDICES) {
    // An index is as wide as a float, so three entries per triangle are enough in the same block.
    // The indices come last, when the vertex streams no longer need it.
    zUInt32* indices = reinterpret_cast<zUInt32*>(staging.data());
    for (zUInt32 i = 0; i < triangles; ++i) {
      const zSTriangle& t = mesh.m_aTriangles[i];
      indices[i * 3 + 0] = t.m_uIndex0;
      indices[i * 3 + 1] = t.m_uIndex1;
      indices[i * 3 + 2] = t.m_uIndex2;
    }
    out[zGL_STREAM_INDICES].Upload(indices, triangles * 12);
  }
  // While a buffer stays bound, GL takes vertex and index pointers as offsets into it. Unbinding
  // both targets lets later draws from main memory pass real pointers.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  return true;
}

bool zCGlRenderModule::ReleaseMeshBuffer(zCMeshBuffer* buffer) {
  if (!buffer->m_pGlObject) return true;
  // The GL names are deleted before the object that holds them. The null pointer then tells
  // CreateMeshBuffer that there is no object to build on.
  buffer->m_pGlObject->Release();
  delete buffer->m_pGlObject;
  buffer->m_pGlObject = nullptr;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Textures

namespace {

// Acts, like the two helpers below, on the texture bound to GL_TEXTURE_2D; the caller binds it
// first.
void SetWrap(GLenum wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wrap));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wrap));
}

void SetBorder(zFloat value) {
  // One value fills all four channels: 1 gives opaque white, 0 gives transparent black. The border
  // is sampled only under the border wrap mode, so both are set together.
  const GLfloat border[4] = {value, value, value, value};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  SetWrap(GL_CLAMP_TO_BORDER);
}

void SetFilters(GLenum min, GLenum mag) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(min));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(mag));
}

zUInt32 DxtBytes(zUInt32 width, zUInt32 height, zUInt32 blockBytes) {
  // DXT stores blocks of 4x4 texels, and a partial block takes a whole one. A 5x5 picture needs
  // 2x2 blocks: 32 bytes at 8 per block, 64 at 16.
  return ((width + 3) / 4) * ((height + 3) / 4) * blockBytes;
}

// The GL textures whose texels are all one colour, by name: a flat picture then draws as a plain
// fill, which the software driver spares the filtering of every pixel; and whether its filters are
// the nearest texel's.
struct zSUniformTexture {
  std::array<zUInt8, 4> m_aRgba;
  // Mirrors the filter state in GL, so it must return to false whenever the linear filters are set
  // again.
  bool m_bNearest = false;
};
// GL may hand out a deleted name again, so an entry left behind would describe another texture.
// ReleaseTexture therefore erases it along with the name.
std::unordered_map<zUInt32, zSUniformTexture> g_oUniformTextures;

void NoteUniformPixels(zUInt32 name, const zUInt8* pixels, zUInt64 count) {
  if (count == 0) return;
  // Each texel is compared with the first, and the first difference ends the scan. This only adds
  // entries; CreateTexture has already erased the old one before new pixels arrive.
  for (zUInt64 i = 1; i < count; ++i)
    if (std::memcmp(pixels + 4 * i, pixels, 4) != 0) return;
  g_oUniformTextures[name] = {{pixels[0], pixels[1], pixels[2], pixels[3]}, false};
}

// The GL textures, by name, whose every texel was uploaded with full alpha: any filter or level of
// them reads full alpha, so that a picture of one drawn at full opacity covers what lies beneath it
// whether blended or not.
std::unordered_set<zUInt32> g_oOpaqueTextures;

// Every upload of RGBA8 texels reads them all when they are opaque: the texels are ANDed a block at a
// time, a loop the compiler makes vector code of, and the first block with a see-through texel ends it.
void NoteOpaquePixels(zUInt32 name, const zUInt8* pixels, zUInt64 count) {
  if (count == 0) return;
  constexpr zUInt64 kBlock = 4096;
  for (zUInt64 i = 0; i < count;) {
    // For 10000 texels the blocks end at 4096, 8192 and 10000. Comparing the remainder keeps the
    // last block within the picture.
    const zUInt64 end = count - i < kBlock ? count : i + kBlock;
    // Starting from all ones, a bit survives only if it is set in each texel, so the alpha byte is
    // still 0xFF only when each alpha was.
    zUInt32 all = 0xFFFFFFFFu;
    for (; i < end; ++i) {
      zUInt32 texel;
      std::memcpy(&texel, pixels + 4 * i, 4);
      all &= texel;
    }
    // Copied back to bytes so that index 3 is the alpha in memory order, whatever the byte order
    // of the machine.
    zUInt8 bytes[4];
    std::memcpy(bytes, &all, 4);
    if (bytes[3] != 0xFF) return;
  }
  g_oOpaqueTextures.insert(name);
}

// A texture of one colour samples as that colour under any filter, short of a border colour that
// the linear filters blend in at its edges: its nearest texel of the base level is one read where
// the trilinear filter is eight and a choice of levels, which the software driver pays on every
// pixel a material or picture of it covers (a sky on the whole screen). Filters the texture asks
// for itself stay its own. The texture is bound.
void SampleUniformTextureNearest(const zCTexture& texture) {
  const auto found = g_oUniformTextures.find(texture.m_uGlTexture);
  if (found == g_oUniformTextures.end()) return;
  // Clamp modes 2 and 3 use a border colour, and a filter mode other than 0 is the texture's own
  // request; either one rules out the nearest filter.
  const bool nearest = texture.m_eUvClampMode < 2 && texture.m_eFilterModeMin == 0 && texture.m_eFilterModeMag == 0;
  // GL is called only when the choice changes. If the texture no longer qualifies, the linear
  // filters come back, with mipmaps if it has them.
  if (found->second.m_bNearest == nearest) return;
  if (nearest) SetFilters(GL_NEAREST, GL_NEAREST);
  else SetFilters(texture.m_bMipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, GL_LINEAR);
  found->second.m_bNearest = nearest;
}

}  // namespace

// Brings the GL texture in line with the dirty mask: first the texels and their filters, then
// wrap, then the requested filters. It leaves the texture bound and does not clear the mask.
bool zCGlRenderModule::CreateTexture(zCTexture* texture) {
  // Drains errors left by earlier calls, so that the check after the upload reports only what
  // happened here.
  while (glGetError() != GL_NO_ERROR) {
  }
  const zUInt32 dirty = texture->m_uDirtyMask;
  // A release sets the name to 0, so a format change continues below as a new texture.
  if (texture->m_uGlTexture && (dirty & zTEXTURE_DIRTY_FORMAT)) ReleaseTexture(texture);
  const zUInt32 width = texture->GetWidth();
  const zUInt32 height = texture->GetHeight();
  const zUInt32 maxSize = GetMaxTextureSize();
  // A size beyond the limit fails before any upload.
  if (width > maxSize || height > maxSize) return false;

  const bool isNew = texture->m_uGlTexture == 0;
  if (isNew || (dirty & (zTEXTURE_DIRTY_SIZE | zTEXTURE_DIRTY_PIXELS | zTEXTURE_DIRTY_FORMAT))) {
    if (isNew) {
      GLuint name = 0;
      glGenTextures(1, &name);
      texture->m_uGlTexture = name;
      // Kind 1 is the one zGlMakePendingMipmaps binds as GL_TEXTURE_2D; it skips others.
      texture->m_uGlKind = 1;
    }
    zGlBindTexture(texture);
    const GLsizei w = GLsizei(width), h = GLsizei(height);
    const void* pixels = texture->m_pLockedData;
    // Set by the formats that take their filters from the mipmap block below; the alpha and depth
    // formats set their own.
    bool mipmapRule = false;
    // New texels, or undefined ones, end what was known of the old; an upload of no pixels keeps it.
    if (pixels || isNew || (dirty & (zTEXTURE_DIRTY_SIZE | zTEXTURE_DIRTY_FORMAT))) {
      g_oUniformTextures.erase(texture->m_uGlTexture);
      g_oOpaqueTextures.erase(texture->m_uGlTexture);
      zGlForgetShrunkCopies(texture->m_uGlTexture);
    }
    switch (texture->m_ePixelFormat) {
      case zTEXTURE_A8:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE, pixels);
        // These formats get a single level. GL's default minifying filter expects mipmaps and
        // would leave such a texture incomplete, so a filter without them is set.
        SetFilters(GL_LINEAR, GL_LINEAR);
        break;
      case zTEXTURE_DEPTH_FLOAT32:
        // Depth data must be given as GL_DEPTH_COMPONENT: any other format is an invalid operation.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, pixels);
        SetFilters(GL_LINEAR, GL_LINEAR);
        SetWrap(GL_CLAMP_TO_EDGE);
        break;
      case zTEXTURE_DEPTH:
        // Storage only: no pixels are passed, even if the texture holds some.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        SetFilters(GL_NEAREST, GL_NEAREST);
        SetBorder(1.0f);
        break;
      case zTEXTURE_DXT1:
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, w, h, 0,
                               GLsizei(DxtBytes(width, height, 8)), pixels);
        mipmapRule = true;
        break;
      case zTEXTURE_DXT5:
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, w, h, 0,
                               GLsizei(DxtBytes(width, height, 16)), pixels);
        mipmapRule = true;
        break;
      default:
        // Storage is made for a new texture or a new size; otherwise the texels are replaced in
        // place, which is cheaper. A format change arrives here as new because of the release
        // above.
        if (isNew || (dirty & zTEXTURE_DIRTY_SIZE))
          glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        else
          glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // The upload has just read these w x h pixels.
        if (pixels && !texture->m_bRenderTarget) {
          // Render targets are left out because drawing into them changes their texels without
          // passing through here. Compressed formats are not scanned, so they do not enter either
          // table.
          NoteUniformPixels(texture->m_uGlTexture, static_cast<const zUInt8*>(pixels), zUInt64(width) * height);
          NoteOpaquePixels(texture->m_uGlTexture, static_cast<const zUInt8*>(pixels), zUInt64(width) * height);
        }
        mipmapRule = true;
        break;
    }
    if (mipmapRule) {
      // Render targets, textures flagged against mipmaps and those still holding default content
      // stay at one level.
      const bool mipmaps = !texture->m_bRenderTarget && !(texture->GetLoadFlags() & zTEXTURE_NO_MIPMAPS) &&
                           !texture->HoldsDefaultContent();
      // The flag counts only together with mipmaps; without it the anisotropy is set to 1, which
      // turns it off.
      const bool anisotropy = mipmaps && (texture->GetLoadFlags() & zTEXTURE_MAX_ANISOTROPY);
      if (mipmaps && glGenerateMipmap) {
        texture->m_bMipmapped = 1;
        // The levels are made before the first draw that samples the texture; until then its
        // first level alone is complete, so that a draw that binds it some other way still finds
        // its texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        texture->m_bMipmapsPending = 1;
        if (zGlHasAnisotropicFiltering()) {
          texture->m_fAnisotropy = anisotropy ? m_oCapabilities.m_fMaxAnisotropy : 1.0f;
          glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, texture->m_fAnisotropy);
        }
        SetFilters(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
      } else {
        texture->m_bMipmapped = 0;
        // A previous upload may have limited the texture to level 0 while its mipmaps were
        // pending. As none will be built now, the mark and the limit are both undone.
        if (texture->m_bMipmapsPending) {
          texture->m_bMipmapsPending = 0;
          glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kGlDefaultMaxLevel);
        }
        SetFilters(GL_LINEAR, GL_LINEAR);
      }
      // The filters are the linear ones again, whatever the texels.
      if (const auto found = g_oUniformTextures.find(texture->m_uGlTexture); found != g_oUniformTextures.end())
        found->second.m_bNearest = false;
    }
    // On failure the GL name stays in the texture, so ReleaseTexture can still delete it.
    if (glGetError() != GL_NO_ERROR) return false;
  }

  // Bound again because the upload block is skipped when only wrap or filters are dirty.
  zGlBindTexture(texture);
  const bool forceEdge = (texture->GetLoadFlags() & zTEXTURE_CLAMP_TO_EDGE) != 0;
  // The load flag overwrites the stored mode, so later tests of the mode also see edge clamping
  // and no border.
  if (forceEdge) texture->m_eUvClampMode = 1;
  if (isNew || forceEdge || (dirty & zTEXTURE_DIRTY_CLAMP)) {
    switch (texture->m_eUvClampMode) {
      case 1: SetWrap(GL_CLAMP_TO_EDGE); break;
      case 2: SetBorder(1.0f); break;
      case 3: SetBorder(0.0f); break;
      default: SetWrap(GL_REPEAT); break;
    }
  }
  // Runs after the clamp mode is settled, which it depends on, and before the requested filters,
  // which then have the last word.
  SampleUniformTextureNearest(*texture);
  if (dirty & zTEXTURE_DIRTY_FILTERS) {
    // Mode 0 asks for nothing and keeps the filter chosen so far.
    switch (texture->m_eFilterModeMin) {
      case 0: break;
      case 2: glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR); break;
      case 3: glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST); break;
      default: glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR); break;
    }
    switch (texture->m_eFilterModeMag) {
      case 1: glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR); break;
      case 2: glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR); break;
      case 3: glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST); break;
      default: break;
    }
  }
  return true;
}

// Afterwards the texture looks as if it had never been created, so the next CreateTexture makes a
// new name. With no GL texture there is nothing to do.
bool zCGlRenderModule::ReleaseTexture(zCTexture* texture) {
  if (!texture->m_uGlTexture) return true;
  const GLuint name = GLuint(texture->m_uGlTexture);
  glDeleteTextures(1, &name);
  g_oUniformTextures.erase(name);
  g_oOpaqueTextures.erase(name);
  zGlForgetShrunkCopies(name);
  texture->m_uGlTexture = 0;
  texture->m_uGlKind = 1;
  texture->m_bMipmapped = 0;
  texture->m_bMipmapsPending = 0;
  return true;
}

void zGlMakePendingMipmaps(const zCTexture& texture) {
  if (!texture.m_bMipmapsPending) return;
  // Cleared first, so the work is tried once per upload. The mark is set only where
  // glGenerateMipmap exists, which is why the call below needs no check.
  texture.m_bMipmapsPending = 0;
  if (!texture.m_uGlTexture || texture.m_uGlKind != 1) return;
  // The current binding of the active unit is read and put back at the end, so a draw being set up
  // keeps its texture.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, GLuint(texture.m_uGlTexture));
  // The limit has to be lifted before the levels are generated: GL builds only up to the maximum
  // level, and at 0 it would build none.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kGlDefaultMaxLevel);
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

bool zGlUniformTextureColour(const zCTexture& texture, zUInt8 (&rgba)[4]) {
  // A border colour reaches the samples near the edges.
  if (!texture.m_uGlTexture || texture.m_eUvClampMode >= 2) return false;
  // False can also mean that the texels were not scanned. The output is then left untouched.
  const auto found = g_oUniformTextures.find(texture.m_uGlTexture);
  if (found == g_oUniformTextures.end()) return false;
  for (int k = 0; k < 4; ++k) rgba[k] = found->second.m_aRgba[k];
  return true;
}

bool zGlOpaqueTexture(const zCTexture& texture) {
  // A border colour reaches the samples near the edges.
  return texture.m_uGlTexture && texture.m_eUvClampMode < 2 && g_oOpaqueTextures.count(texture.m_uGlTexture) != 0;
}

void zCGlRenderModule::MakePendingMipmaps(const zCTexture& texture) { zGlMakePendingMipmaps(texture); }

bool zCGlRenderModule::ReadTexture(zCTexture* texture, zCTArray<zUInt8>& pixels) {
  if (!texture || !texture->m_uGlTexture || !texture->HasSize()) return false;
  // Four bytes per texel: 256 x 128 needs 131072. RGBA rows are multiples of 4 bytes, so GL's
  // default row alignment adds no padding. GL converts other formats, compressed ones included, to
  // RGBA.
  pixels.SetCount(texture->GetWidth() * texture->GetHeight() * 4);
  zGlBindTexture(texture);
  // Reads level 0 only, so pending mipmaps do not matter. The texture stays bound afterwards.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.begin());
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Render targets

bool zCGlRenderModule::CreateRenderTarget(zCRenderTarget* target) {
  // Without framebuffer objects this succeeds and creates nothing.
  if (!zGlHasFramebufferObjects()) return true;
  if (target->m_bNeedsFramebuffer) {
    // A rebuild (after a resize) would otherwise leave the old framebuffer behind.
    ReleaseRenderTarget(target);
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    target->m_uFramebuffer = name;
  }
  // The attachments follow the textures resolved now; an unresolved one is told and left out.
  struct Attachment {
    // Colour and depth follow the same steps, so each is a row of references into the target and
    // the loop writes straight through to its fields.
    zUInt8 wanted;
    zCResourceHandle& handle;
    zCResourceRef& path;
    zCResourceHandle& attached;
    GLenum point;
  } attachments[] = {
      {target->m_bHasColor, target->m_hColorTexture, target->m_oColorTexturePath, target->m_hAttachedColor,
       GL_COLOR_ATTACHMENT0},
      {target->m_bHasDepth, target->m_hDepthTexture, target->m_oDepthTexturePath, target->m_hAttachedDepth,
       GL_DEPTH_ATTACHMENT},
  };
  for (Attachment& a : attachments) {
    // The window's own framebuffer takes no texture attachments.
    if (!a.wanted || !target->m_uFramebuffer) continue;
    const zCTexture* texture = zTextureOf(a.handle);
    if (!texture) {
      a.path.FailUnresolved();
      continue;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target->m_uFramebuffer));
    zGlAttachTexture(a.point, texture);
    // Records which resource is attached, as distinct from the one the handle may resolve to
    // later. ReleaseRenderTarget clears it.
    a.attached = a.handle.Peek();
  }
  // Drawing returns to the window's framebuffer. The result is true even when an attachment was
  // left out.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

bool zCGlRenderModule::ReleaseRenderTarget(zCRenderTarget* target) {
  if (!target->m_uFramebuffer) return true;
  const GLuint name = GLuint(target->m_uFramebuffer);
  // The fields are reset even if the GL call is skipped, so the target no longer refers to a
  // framebuffer or its attachments.
  if (zGlHasFramebufferObjects()) glDeleteFramebuffers(1, &name);
  target->m_uFramebuffer = 0;
  target->m_hAttachedColor = nullptr;
  target->m_hAttachedDepth = nullptr;
  return true;
}

bool zCGlRenderModule::CreateGfxView(zCGfxView* view) {
  // Here -1 marks a view without a framebuffer, unlike a render target's 0. A view that has one
  // keeps it, so repeated calls create nothing.
  if (view->m_iGlFramebuffer != -1 || !zGlHasFramebufferObjects()) return true;
  GLuint name = 0;
  glGenFramebuffers(1, &name);
  view->m_iGlFramebuffer = zInt32(name);
  return true;
}

bool zCGlRenderModule::ReleaseGfxView(zCGfxView* view) {
  if (view->m_iGlFramebuffer != -1 && zGlHasFramebufferObjects()) {
    const GLuint name = GLuint(view->m_iGlFramebuffer);
    glDeleteFramebuffers(1, &name);
  }
  view->m_iGlFramebuffer = -1;
  return true;
}

bool zCGlRenderModule::ReadDepth(zCRenderTarget* target, const zCInt2& pixel, zFloat& depth) {
  // On false the depth is left as the caller passed it.
  if (!target || !zGlHasFramebufferObjects()) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(target->m_uFramebuffer));
  // Only depth is read, so no colour buffer is selected; a target with depth alone has none to
  // offer.
  glReadBuffer(GL_NONE);
  // The depth-texture mode exists only in the compatibility profile, which the module runs on.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
  glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
  // GL counts pixels from the lower left corner, and the caller's pixel is passed on without
  // flipping.
  glReadPixels(pixel.m_iX, pixel.m_iY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Quads

void zCGlRenderModule::DrawTexturedQuad(const zCVec2& p0, const zCVec2& p1, const zCVec2& uv0, const zCVec2& uv1,
                                        const zCColor& color) {
  // The caller sets up the texture and matrices. The corners run p0, (p1.x, p0.y), p1, (p0.x,
  // p1.y), each with the matching mix of uv0 and uv1; from (0,0) to (2,1) that is (0,0), (2,0),
  // (2,1), (0,1).
  glColor4f(color.m_fR, color.m_fG, color.m_fB, color.m_fA);
  glBegin(GL_QUADS);
  glTexCoord2f(uv0.m_fX, uv0.m_fY);
  glVertex4f(p0.m_fX, p0.m_fY, 0.0f, 1.0f);
  glTexCoord2f(uv1.m_fX, uv0.m_fY);
  glVertex4f(p1.m_fX, p0.m_fY, 0.0f, 1.0f);
  glTexCoord2f(uv1.m_fX, uv1.m_fY);
  glVertex4f(p1.m_fX, p1.m_fY, 0.0f, 1.0f);
  glTexCoord2f(uv0.m_fX, uv1.m_fY);
  glVertex4f(p0.m_fX, p1.m_fY, 0.0f, 1.0f);
  glEnd();
}

void zSGlParticleBufferObject::CreateInSlot(zSGlParticleBufferObject*& pSlot) {
  // An occupied slot is kept as it is, so this may be called before each use.
  if (!pSlot) pSlot = new zSGlParticleBufferObject;
}

void zSGlParticleBufferObject::ReleaseSlot(zSGlParticleBufferObject*& pSlot) {
  if (!pSlot) return;
  // GL names go before the object that holds them, and the slot ends null, ready for CreateInSlot.
  pSlot->Release();
  delete pSlot;
  pSlot = nullptr;
}

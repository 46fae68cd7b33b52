#pragma once
// Lens flares: screen-space quads drawn after the scene where bright sources sit in the view. The
// lens layer groups its flares in batches, one per (material, texture, occlusion flag); every frame
// each batch's mesh is rebuilt from its members' quads and drawn in one call, additively and without
// depth. The flares themselves (settings, runtimes, placement) live with the effect runtimes; the
// layer sees them only as batch members.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zMatrix4.h"
#include "common/math/zTriangleMesh.h"
#include "common/math/zVec.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zShaderParam.h"

#include <cmath>

class zCLensRenderLayer;
class zCRenderTarget;
struct zSLensFlareBatch;

// A flare quad's corners (-1,-1), (1,-1), (1,1), (-1,1), sized first, then turned, then moved to
// the centre: a turned flare keeps its own proportions, not the screen's.
inline void zFlareQuadCorners(const zCVec2& centre, const zCVec2& halfExtents, zFloat fAngle, zFloat (&x)[4],
                              zFloat (&y)[4]) {
  static constexpr zFloat kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  const zFloat c = fAngle != 0.0f ? std::cos(fAngle) : 1.0f;
  const zFloat s = fAngle != 0.0f ? std::sin(fAngle) : 0.0f;
  for (int i = 0; i < 4; ++i) {
    const zFloat sx = kCorners[i][0] * halfExtents.m_fX, sy = kCorners[i][1] * halfExtents.m_fY;
    x[i] = centre.m_fX + (sx * c - sy * s);
    y[i] = centre.m_fY + (sx * s + sy * c);
  }
}

// The texture corners (u0,v0), (u1,v0), (u1,v1), (u0,v1) of a rectangle (u0, v0, u1, v1).
inline void zFlareQuadTexCoords(const zCVec4& r, zCVec2 (&uv)[4]) {
  uv[0] = zCVec2(r.m_fX, r.m_fY);
  uv[1] = zCVec2(r.m_fZ, r.m_fY);
  uv[2] = zCVec2(r.m_fZ, r.m_fW);
  uv[3] = zCVec2(r.m_fX, r.m_fW);
}

// Where a batch's members append their quads in a frame: the batch's mesh. The slots of its first
// prepared quads already hold what every flare corner shares (normal, no skin weights, no tangent
// frame, depth 0) and the quad's two triangles, so a quad written there sets only its corners'
// place, texture coordinates and colour; past them a quad is written whole.
class zCLensQuadWriter {
 public:
  zCLensQuadWriter(zSTriangleMesh& mesh, zUInt uPreparedQuads) : m_rMesh(mesh), m_uPreparedQuads(uPreparedQuads) {}

  // The quad of zAddFlareQuad, appended.
  void AddQuad(const zCVec2& centre, const zCVec2& halfExtents, zFloat fAngle, const zCVec4& uvRect, const zCColor& color);
  // The slots of n more quads when they all lie among the prepared ones, counted as written, for
  // WritePreparedQuad to fill; null, and nothing counted, when they do not.
  zSVertex* OpenPreparedQuads(zUInt n) {
    const zUInt first = GetQuadCount();
    if (n > m_uPreparedQuads || first > m_uPreparedQuads - n) return nullptr;
    m_rMesh.m_aVertices.SetCount((first + n) * 4);
    m_rMesh.m_aTriangles.SetCount((first + n) * 2);
    return m_rMesh.m_aVertices.ElementAt(first * 4);
  }
  // What AddQuad writes into a prepared quad slot: its corners' place, texture coordinates and colour.
  static void WritePreparedQuad(zSVertex* v, const zCVec2& centre, const zCVec2& halfExtents, zFloat fAngle,
                                const zCVec4& uvRect, const zCColor& color) {
    zFloat x[4], y[4];
    zFlareQuadCorners(centre, halfExtents, fAngle, x, y);
    zCVec2 uv[4];
    zFlareQuadTexCoords(uvRect, uv);
    for (int i = 0; i < 4; ++i) {
      v[i].m_v3Position.m_fX = x[i];
      v[i].m_v3Position.m_fY = y[i];
      v[i].m_v2TexCoord = uv[i];
      v[i].m_oColor = color;
    }
  }
  zUInt GetQuadCount() const { return m_rMesh.m_aVertices.GetCount() / 4; }
  const zSTriangleMesh& GetMesh() const { return m_rMesh; }

 private:
  zSTriangleMesh& m_rMesh;
  zUInt m_uPreparedQuads;
};

// The camera of one frame as the flares see it.
struct zSLensView {
  const zCCamera* m_pCamera = nullptr;
  // The camera's direction and its right (up x direction, normalised), worked out once per frame
  // rather than once per flare.
  zCVec3 m_v3CameraForward;
  zCVec3 m_v3CameraRight;
  zCMatrix4 m_mViewProjection;
  zFloat m_fAspect = 1.0f;  // viewport width / height
  zUInt32 m_uWidth = 0;
  zUInt32 m_uHeight = 0;
};

// One flare as a batch holds it.
class zCLensFlareBatchMember {
 public:
  zCLensFlareBatchMember() = default;
  // A copy takes its own references on the handles and stands in no batch.
  zCLensFlareBatchMember(const zCLensFlareBatchMember& other);
  zCLensFlareBatchMember& operator=(const zCLensFlareBatchMember&) = delete;
  // Leaves its layer.
  virtual ~zCLensFlareBatchMember();

  // Appends zero or one quad to the batch's mesh. The base appends nothing.
  virtual void Draw(zCLensQuadWriter& quads, const zSLensView& view, zCRenderTarget* pDepthSource, bool bOcclusion) {}
  // Members that answer the same kind (not null), one after the other in a batch, are drawn
  // together: the batch asks each member once after its members changed, so a kind must stay what
  // it is while the member is in a batch. The base has none.
  virtual const void* GetRunKind() const { return nullptr; }
  // Draws apMembers[0..count), this member first, the members after it of its own kind (count is 1
  // without one), their quads in member order as Draw writes them one by one. The base draws
  // itself.
  virtual void DrawRun(zCLensFlareBatchMember* const* apMembers, zUInt count, zCLensQuadWriter& quads,
                       const zSLensView& view, zCRenderTarget* pDepthSource, bool bOcclusion) {
    Draw(quads, view, pDepthSource, bOcclusion);
  }

  zCLensFlareBatchMember* m_pNext = nullptr;
  zCLensFlareBatchMember* m_pPrev = nullptr;
  zCLensRenderLayer* m_pLayer = nullptr;
  zSLensFlareBatch* m_pBatch = nullptr;
  zCResourceHandle m_hMaterial;
  zCResourceHandle m_hTexture;
};

struct zSLensFlareBatch {
  zSLensFlareBatch() = default;
  zSLensFlareBatch(const zSLensFlareBatch&) = delete;
  zSLensFlareBatch& operator=(const zSLensFlareBatch&) = delete;

  zSLensFlareBatch* m_pNext = nullptr;
  zSLensFlareBatch* m_pPrev = nullptr;
  zUInt8 m_bOcclusion = 0;
  zSTriangleMesh m_oMesh;  // rebuilt every frame
  // The quad slots of the mesh's blocks that hold the shared corner fields and the triangles; they
  // count only while the blocks are the ones they were written in.
  zUInt m_uPreparedQuads = 0;
  const void* m_pPreparedVertices = nullptr;
  const void* m_pPreparedTriangles = nullptr;
  zCResourceHandle m_hMaterial;
  zCResourceHandle m_hTexture;
  zCShaderParamSet m_oParams;  // "u_texture"
  zCTextureShaderParam* m_pTextureParam = nullptr;
  zCLensFlareBatchMember* m_pFirst = nullptr;  // newest first
  zUInt32 m_uCount = 0;
  // The members in list order and where each run of one kind ends, taken again from the list
  // after it changed: a frame reads them from one block rather than from member to member.
  zCTArray<zCLensFlareBatchMember*> m_apMembers;
  zCTArray<zUInt32> m_auRunEnds;
  bool m_bMembersChanged = true;
};

class zCLensRenderLayer : public zIRenderLayer {
  Z_REFLECT_OBJECT(zCLensRenderLayer, zIRenderLayer, 0x4827a9a, concrete)

 public:
  zCLensRenderLayer();
  // Members still in the layer are let go (they stay alive, in no layer); the batches are freed.
  ~zCLensRenderLayer() override;

  // The first batch from the head with both handles (by identity) and the flag, else a new one at
  // the head.
  zSLensFlareBatch* FindOrCreateBatch(const zCResourceHandle& material, const zCResourceHandle& texture, bool bOcclusion);
  // Into the batch of its handles and the flag, at the head of its members. A member already in a
  // layer leaves it first.
  void AddFlare(bool bOcclusion, zCLensFlareBatchMember& member);
  // Out of its batch (an emptied batch goes back to the pool) and out of the layer.
  void RemoveFlare(zCLensFlareBatchMember& member);
  // After the member's handles changed: into the batch that matches them, keeping its flag.
  void MoveFlare(zCLensFlareBatchMember& member);

  // Begins the view; with a camera that shows flares (a perspective one) and at least one batch,
  // draws every batch from the head in clip space; binds the window's framebuffer again.
  void Render(zCRenderLayerSet& set, zCGfxView& view) override;
  void ReleaseResources() override;

  zSLensFlareBatch* m_pFirstBatch = nullptr;
  zUInt32 m_uBatchCount = 0;
  zCTArray<zSLensFlareBatch*> m_apFreeBatches;  // owned
  const zCCamera* m_pCamera = nullptr;           // not owned; nothing is drawn without one
  zCResourceHandle m_hDepthSource;               // a zCRenderTarget whose depth the occlusion test reads
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};

 private:
  void Unlink(zCLensFlareBatchMember& member);
  void LinkInto(zSLensFlareBatch& batch, zCLensFlareBatchMember& member);
  void DrawBatch(zSLensFlareBatch& batch, const zSLensView& view, zIRenderModule& module);
};

// Appends a screen quad at depth 0: corners (-1,-1), (1,-1), (1,1), (-1,1) turned by the angle,
// scaled by the half extents and moved to the centre; texture corners (u0,v0), (u1,v0), (u1,v1),
// (u0,v1); triangles (0, 2, 1) and (2, 3, 0).
void zAddFlareQuad(zSTriangleMesh& mesh, const zCVec2& centre, const zCVec2& halfExtents, zFloat fAngle,
                   const zCVec4& uvRect, const zCColor& color);

// Projects a world point with a view-projection (row vector times matrix); false for a point at or
// behind the eye (clip-space w <= 0), which no flare is drawn for.
bool zProjectFlarePoint(const zCMatrix4& viewProjection, const zCVec3& point, zCVec3& out, zFloat* pW = nullptr);

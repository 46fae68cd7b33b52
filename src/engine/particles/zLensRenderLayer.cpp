/*
 * Groups lens flares into batches by material, texture and occlusion flag, and draws each batch as
 * one additive mesh. Members sit in linked lists that run through the members themselves; adding,
 * removing and moving go through LinkInto and Unlink, which mark the batch as changed. Render sets
 * up the view once, then DrawBatch rebuilds the member array and its runs if the batch was marked,
 * lets the members write clip-space quads and submits the mesh. Batches that lose their last
 * member wait in a free list for reuse, and corner data that is the same for every flare is
 * prepared ahead and kept between frames.
 */
#include "engine/particles/zLensRenderLayer.h"

#include <cmath>
#include <new>

#include "common/core/zHeap.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"

namespace {

const zSShaderParamName& LensTextureParamName() {
  // Built once: every batch of every layer names the same parameter.
  static const zSShaderParamName s_oName = zMakeShaderParamName("u_texture"_zl);
  return s_oName;
}

// The corner fields no flare changes: depth 0, facing the viewer, no skin weights, no tangent frame.
void PrepareFlareCorner(zSVertex* pSlot) {
  // The slot may be raw memory beyond the array's count, so a vertex is constructed in place
  // before its fields are set.
  zSVertex& v = *new (pSlot) zSVertex();
  v.m_v3Position = zCVec3(0.0f, 0.0f, 0.0f);
  v.m_v3Normal = zCVec3(0.0f, 0.0f, 1.0f);
}

// The two triangles (0, 2, 1) and (2, 3, 0) of the quad whose first corner is base.
void WriteFlareTriangles(zSTriangle* t, zUInt base) {
  // For base 4, the second quad of a mesh, this gives (4, 6, 5) and (6, 7, 4).
  t[0].m_uIndex0 = base + 0; t[0].m_uIndex1 = base + 2; t[0].m_uIndex2 = base + 1;
  t[1].m_uIndex0 = base + 2; t[1].m_uIndex1 = base + 3; t[1].m_uIndex2 = base + 0;
}

// Room for a quad per member (none writes more than one), its shared fields and triangles written
// once for all frames: a frame's quads then set only what differs between flares.
void PrepareQuadSlots(zSLensFlareBatch& batch) {
  zCTArray<zSVertex>& vertices = batch.m_oMesh.m_aVertices;
  zCTArray<zSTriangle>& triangles = batch.m_oMesh.m_aTriangles;
  // A block that has moved since the last frame voids the count of prepared quads.
  if (vertices.GetItems() != batch.m_pPreparedVertices || triangles.GetItems() != batch.m_pPreparedTriangles)
    batch.m_uPreparedQuads = 0;
  if (batch.m_uPreparedQuads >= batch.m_uCount) return;
  // Opened and closed again for the arrays' growth rule: a batch that gains a flare every frame
  // does not move its blocks every frame. A block that moved took its bytes along, but it is
  // prepared again all the same.
  vertices.SetCount(batch.m_uCount * 4);
  vertices.SetCount(0);
  triangles.SetCount(batch.m_uCount * 2);
  triangles.SetCount(0);
  // Checked a second time because the SetCount calls above may themselves have moved a block.
  if (vertices.GetItems() != batch.m_pPreparedVertices || triangles.GetItems() != batch.m_pPreparedTriangles)
    batch.m_uPreparedQuads = 0;
  // The whole capacity is prepared, not just the present count, so flares added later need no work
  // until the arrays grow. The smaller array decides: room for 40 vertices and 16 triangles is 10
  // and 8 quads, so 8 are prepared.
  const zUInt vertexQuads = vertices.GetCapacity() / 4, triangleQuads = triangles.GetCapacity() / 2;
  const zUInt quads = vertexQuads < triangleQuads ? vertexQuads : triangleQuads;
  // Starts after the quads already prepared, so growth in place touches only the new slots.
  for (zUInt q = batch.m_uPreparedQuads; q < quads; ++q) {
    for (zUInt i = 0; i < 4; ++i) PrepareFlareCorner(vertices.ElementAt(q * 4 + i));
    WriteFlareTriangles(triangles.ElementAt(q * 2), q * 4);
  }
  batch.m_uPreparedQuads = quads;
  batch.m_pPreparedVertices = vertices.GetItems();
  batch.m_pPreparedTriangles = triangles.GetItems();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Quad writer

void zCLensQuadWriter::AddQuad(const zCVec2& centre, const zCVec2& halfExtents, zFloat fAngle, const zCVec4& uvRect,
                               const zCColor& color) {
  // When no prepared slot can be opened, the quad is appended with all its fields written out.
  if (zSVertex* v = OpenPreparedQuads(1)) WritePreparedQuad(v, centre, halfExtents, fAngle, uvRect, color);
  else zAddFlareQuad(m_rMesh, centre, halfExtents, fAngle, uvRect, color);
}

// ---------------------------------------------------------------------------------------------------
// Batch members

zCLensFlareBatchMember::zCLensFlareBatchMember(const zCLensFlareBatchMember& other)
    : m_hMaterial(other.m_hMaterial), m_hTexture(other.m_hTexture) {}

// A member leaves its layer as it dies, so no batch list is left pointing at it.
zCLensFlareBatchMember::~zCLensFlareBatchMember() {
  if (m_pLayer) m_pLayer->RemoveFlare(*this);
}

// ---------------------------------------------------------------------------------------------------
// Layer

zCLensRenderLayer::zCLensRenderLayer() : zIRenderLayer("Lens render layer"_zl) { m_bOutput = 1; }

zCLensRenderLayer::~zCLensRenderLayer() {
  // Removing a batch's last member moves the batch from this list to the free list, which is what
  // ends the outer loop. The node itself stays allocated, so the inner loop may still read it.
  // Members outlive the layer with their layer pointer cleared.
  while (m_pFirstBatch) {
    zSLensFlareBatch* pBatch = m_pFirstBatch;
    while (pBatch->m_pFirst) RemoveFlare(*pBatch->m_pFirst);
  }
  for (zUInt32 i = 0; i < m_apFreeBatches.GetCount(); ++i) {
    // Batches were constructed in place in memory from zAlloc, so they are destroyed and freed in
    // two steps.
    m_apFreeBatches[i]->~zSLensFlareBatch();
    zFree(m_apFreeBatches[i]);
  }
}

// A batch made here has no members yet. The caller must link one at once, since only Unlink
// retires a batch, when its last member goes.
zSLensFlareBatch* zCLensRenderLayer::FindOrCreateBatch(const zCResourceHandle& material, const zCResourceHandle& texture,
                                                       bool bOcclusion) {
  for (zSLensFlareBatch* p = m_pFirstBatch; p; p = p->m_pNext)
    if (p->m_hMaterial.Peek() == material.Peek() && p->m_hTexture.Peek() == texture.Peek() &&
        (p->m_bOcclusion != 0) == bOcclusion)
      return p;
  zSLensFlareBatch* pBatch = nullptr;
  if (!m_apFreeBatches.IsEmpty()) {
    // A reused node still has its texture parameter, so that is added only to freshly allocated
    // ones.
    pBatch = m_apFreeBatches[m_apFreeBatches.GetCount() - 1];
    m_apFreeBatches.RemoveLast();
  } else {
    void* p = zAlloc(sizeof(zSLensFlareBatch));
    if (!p) throw std::bad_alloc();
    pBatch = ::new (p) zSLensFlareBatch();
    pBatch->m_pTextureParam = pBatch->m_oParams.AddTextureParam(LensTextureParamName());
  }
  // Key fields are set for both paths, because a reused node still carries the flag of its former
  // use.
  pBatch->m_bOcclusion = bOcclusion ? 1 : 0;
  pBatch->m_hMaterial = material;
  pBatch->m_hTexture = texture;
  pBatch->m_pPrev = nullptr;
  pBatch->m_pNext = m_pFirstBatch;
  if (m_pFirstBatch) m_pFirstBatch->m_pPrev = pBatch;
  m_pFirstBatch = pBatch;
  ++m_uBatchCount;
  return pBatch;
}

// Inserts at the head, so members added as A, B, C are drawn as C, B, A. The member must not be in
// a list already, as its old links are overwritten.
void zCLensRenderLayer::LinkInto(zSLensFlareBatch& batch, zCLensFlareBatchMember& member) {
  member.m_pPrev = nullptr;
  member.m_pNext = batch.m_pFirst;
  if (batch.m_pFirst) batch.m_pFirst->m_pPrev = &member;
  batch.m_pFirst = &member;
  ++batch.m_uCount;
  batch.m_bMembersChanged = true;
  member.m_pBatch = &batch;
  member.m_pLayer = this;
}

// Leaves m_pLayer as it is: RemoveFlare clears it, while MoveFlare links the member again straight
// away.
void zCLensRenderLayer::Unlink(zCLensFlareBatchMember& member) {
  zSLensFlareBatch* pBatch = member.m_pBatch;
  member.m_pBatch = nullptr;
  if (!pBatch) return;
  // A member without a predecessor is the head, so the batch's first pointer moves on instead.
  if (member.m_pPrev) member.m_pPrev->m_pNext = member.m_pNext;
  else pBatch->m_pFirst = member.m_pNext;
  if (member.m_pNext) member.m_pNext->m_pPrev = member.m_pPrev;
  member.m_pNext = member.m_pPrev = nullptr;
  pBatch->m_bMembersChanged = true;
  if (--pBatch->m_uCount != 0) return;
  // A batch exists exactly while it has members; its node is kept for the next combination.
  if (pBatch->m_pPrev) pBatch->m_pPrev->m_pNext = pBatch->m_pNext;
  else m_pFirstBatch = pBatch->m_pNext;
  if (pBatch->m_pNext) pBatch->m_pNext->m_pPrev = pBatch->m_pPrev;
  pBatch->m_pNext = pBatch->m_pPrev = nullptr;
  // A node in the free list should hold on to no resources, so the texture parameter's handle is
  // emptied as well as the batch's own two.
  pBatch->m_hMaterial.Release();
  pBatch->m_hTexture.Release();
  pBatch->m_pTextureParam->Set(zCResourceHandle());
  pBatch->m_oMesh.m_aVertices.Clear();
  pBatch->m_oMesh.m_aTriangles.Clear();
  pBatch->m_apMembers.Clear();
  pBatch->m_auRunEnds.Clear();
  // A later block may come at the same address without the prepared fields.
  pBatch->m_uPreparedQuads = 0;
  --m_uBatchCount;
  m_apFreeBatches.Append(pBatch);
}

void zCLensRenderLayer::AddFlare(bool bOcclusion, zCLensFlareBatchMember& member) {
  // Leaving the old layer first, even when it is this one, means that adding twice yields a single
  // link and that a new occlusion flag takes effect.
  if (member.m_pLayer) member.m_pLayer->RemoveFlare(member);
  LinkInto(*FindOrCreateBatch(member.m_hMaterial, member.m_hTexture, bOcclusion), member);
}

void zCLensRenderLayer::RemoveFlare(zCLensFlareBatchMember& member) {
  // A member of another layer, or of none, is left untouched.
  if (member.m_pLayer != this) return;
  Unlink(member);
  member.m_pLayer = nullptr;
}

void zCLensRenderLayer::MoveFlare(zCLensFlareBatchMember& member) {
  if (member.m_pLayer != this || !member.m_pBatch) return;
  // The flag lives only in the batch, so it is read before Unlink can retire that batch.
  const bool bOcclusion = member.m_pBatch->m_bOcclusion != 0;
  // Looked up before the member leaves its batch: if the allocation throws, the member is still
  // linked where it was, and if the batch turns out to be the same, nothing is relinked.
  zSLensFlareBatch* pTarget = FindOrCreateBatch(member.m_hMaterial, member.m_hTexture, bOcclusion);
  if (pTarget == member.m_pBatch) return;
  Unlink(member);
  LinkInto(*pTarget, member);
}

void zCLensRenderLayer::Render(zCRenderLayerSet&, zCGfxView& view) {
  zIRenderModule* pModule = zGetRenderModule();
  if (!pModule) return;
  pModule->BeginView(this, &view);
  const zCRenderTarget* pTarget = zRenderTargetOf(m_hRenderTarget);
  zSLensView lens;
  // The layer's own render target, when there is one, decides the size in place of the view.
  lens.m_uWidth = pTarget ? pTarget->m_uWidth : view.m_uWidth;
  lens.m_uHeight = pTarget ? pTarget->m_uHeight : view.m_uHeight;
  // A height of zero gives aspect 1 instead of a division by zero.
  lens.m_fAspect = lens.m_uHeight ? zFloat(lens.m_uWidth) / zFloat(lens.m_uHeight) : 1.0f;
  lens.m_pCamera = m_pCamera;
  // An orthographic camera shows no flares.
  if (m_pCamera && m_pFirstBatch && !m_pCamera->m_bOrtho) {
    m_pCamera->GetViewProjection(lens.m_uWidth, lens.m_uHeight, lens.m_mViewProjection);
    m_pCamera->GetDirection(lens.m_v3CameraForward);
    // Up crossed with the view direction: (0, 1, 0) and (0, 0, 1) give (1, 0, 0). It is brought to
    // length 1 because the halo multiplies it by a world radius.
    lens.m_v3CameraRight = zCVec3::Cross(m_pCamera->m_v3Up, m_pCamera->m_v3Target - m_pCamera->m_v3Position);
    lens.m_v3CameraRight.NormalizeGetLength();
    // The quads are written in clip space already.
    const zCMatrix4 identity;
    pModule->SetViewMatrix(identity);
    pModule->SetProjectionMatrix(identity);
    for (zSLensFlareBatch* p = m_pFirstBatch; p; p = p->m_pNext) DrawBatch(*p, lens, *pModule);
  }
  // Done even when no flare was drawn, since BeginView has already run.
  pModule->BindDefaultFramebuffer();
}

void zCLensRenderLayer::DrawBatch(zSLensFlareBatch& batch, const zSLensView& view, zIRenderModule& module) {
  // Emptied but not freed: the next frame writes about as many quads again.
  batch.m_oMesh.m_aVertices.SetCount(0);
  batch.m_oMesh.m_aTriangles.SetCount(0);
  PrepareQuadSlots(batch);
  // Created after the slots are prepared, because it takes the number of prepared quads.
  zCLensQuadWriter quads(batch.m_oMesh, batch.m_uPreparedQuads);
  zCRenderTarget* pDepth = zRenderTargetOf(m_hDepthSource);
  // The array and the run kinds are worked out only after a change in membership, so a member's
  // kind must not change while it stays linked.
  if (batch.m_bMembersChanged) {
    batch.m_apMembers.SetCount(0);
    batch.m_auRunEnds.SetCount(0);
    const void* kind = nullptr;
    for (zCLensFlareBatchMember* p = batch.m_pFirst; p; p = p->m_pNext) {
      const void* next = p->GetRunKind();
      // A run ends where the kind changes, and a null kind never joins its neighbour. Kinds A, A,
      // null, null, B give the run ends 2, 3, 4, 5, the last one appended after the loop.
      if (!next || next != kind) {
        if (!batch.m_apMembers.IsEmpty()) batch.m_auRunEnds.Append(batch.m_apMembers.GetCount());
        kind = next;
      }
      batch.m_apMembers.Append(p);
    }
    if (!batch.m_apMembers.IsEmpty()) batch.m_auRunEnds.Append(batch.m_apMembers.GetCount());
    batch.m_bMembersChanged = false;
  }
  // Fetched after the rebuild, which may have moved the array.
  zCLensFlareBatchMember* const* members = batch.m_apMembers.GetItems();
  zUInt first = 0;
  for (zUInt r = 0; r < batch.m_auRunEnds.GetCount(); ++r) {
    const zUInt end = batch.m_auRunEnds[r];
    // The first member draws for its whole run, which holds at least one member.
    members[first]->DrawRun(members + first, end - first, quads, view, pDepth, batch.m_bOcclusion != 0);
    first = end;
  }
  zCMaterial* pMaterial = zMaterialOf(batch.m_hMaterial);
  // Members may all have declined to write a quad, being off screen or hidden for example, and
  // then no material is begun.
  if (batch.m_oMesh.m_aTriangles.IsEmpty() || !pMaterial) return;
  batch.m_pTextureParam->Set(batch.m_hTexture);
  module.BeginMaterial(pMaterial);
  module.ApplyShaderParams(nullptr, &batch.m_oParams);
  zSRenderStates states;
  states.m_uBlendMode = 2;  // additive: flares only brighten what lies under them
  states.m_bTexture2d = batch.m_hTexture.IsEmpty() ? 0 : 1;
  module.ApplyRenderStates(states);
  module.DrawTriangleMesh(batch.m_oMesh, true, 1.0f, nullptr, nullptr, nullptr);
  module.EndMaterial(pMaterial);
}

void zCLensRenderLayer::ReleaseResources() {
  zIRenderLayer::ReleaseResources();
  m_hDepthSource.Release();
}

// ---------------------------------------------------------------------------------------------------
// Quads

void zAddFlareQuad(zSTriangleMesh& mesh, const zCVec2& centre, const zCVec2& halfExtents, zFloat fAngle,
                   const zCVec4& uvRect, const zCColor& color) {
  zFloat x[4], y[4];
  zFlareQuadCorners(centre, halfExtents, fAngle, x, y);
  zCVec2 uv[4];
  zFlareQuadTexCoords(uvRect, uv);
  // Written straight into the mesh: a frame writes a quad per flare.
  const zUInt base = mesh.m_aVertices.GetCount();
  zSVertex* quad = mesh.m_aVertices.InsertUninit(base, 4);
  for (int i = 0; i < 4; ++i) {
    PrepareFlareCorner(quad + i);
    quad[i].m_v3Position.m_fX = x[i];
    quad[i].m_v3Position.m_fY = y[i];
    quad[i].m_v2TexCoord = uv[i];
    quad[i].m_oColor = color;
  }
  WriteFlareTriangles(mesh.m_aTriangles.InsertUninit(mesh.m_aTriangles.GetCount(), 2), base);
}

// Multiplies the point as a row vector, with the translation in elements 12 to 14, then divides by
// w: x of 2 at w of 4 lands at 0.5. On failure out keeps its old value.
bool zProjectFlarePoint(const zCMatrix4& m, const zCVec3& p, zCVec3& out, zFloat* pW) {
  const zFloat x = p.m_fX * m[0] + p.m_fY * m[4] + p.m_fZ * m[8] + m[12];
  const zFloat y = p.m_fX * m[1] + p.m_fY * m[5] + p.m_fZ * m[9] + m[13];
  const zFloat z = p.m_fX * m[2] + p.m_fY * m[6] + p.m_fZ * m[10] + m[14];
  const zFloat w = p.m_fX * m[3] + p.m_fY * m[7] + p.m_fZ * m[11] + m[15];
  // Handed out before the test, so the caller gets w even for a point that is rejected.
  if (pW) *pW = w;
  // Behind the eye the division mirrors the point onto the screen: no flare there.
  if (!(w > 0.0f)) return false;
  out = zCVec3(x / w, y / w, z / w);
  return true;
}

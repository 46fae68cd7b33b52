/*
 * Builds flat HUD shapes such as arcs, rings, lines and ribbons as triangle strips in a mesh
 * buffer made in memory. Create links buffer, mesh, geometry and scene object, and after that the
 * builders replace the buffer's contents. A builder passes its segment count to BeginStrip, which
 * locks the buffer, sizes it and writes the triangles; the builder then fills two vertices per
 * cross-section and calls EndEdit. BuildRing also remembers its last arguments and skips work when
 * little has changed, so the other paths that edit or drop the buffer first reset m_pRingVertices.
 */
#include "game/hud/zVhManualMesh.h"

#include "common/reflection/zMetaClass.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "game/ship/zHexShape.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

// Angles are in radians in the horizontal plane, measured from +z toward +x: x takes the sine and
// z the cosine, so pi/2 points along +x.
constexpr zFloat kPi = std::numbers::pi_v<zFloat>;
// Resources made in memory, never read from files; bit 0: the render module makes their render
// data at once, as it does for the trails' buffer.
constexpr zUInt32 kManualResourceOptions = 5;

// Create passes one name for the buffer, the mesh and the geometry; the class argument is what
// differs between the three references.
zCResourceRef Dynamic(const zCStringView& name, zCMetaClass* resourceClass) {
  return zCResourceRef(">DYN"_zl, name, resourceClass);
}

// More segments than any shape needs: counts come from callers' floats and design data, and a
// runaway one would ask for gigabytes.
constexpr zInt64 kMaxSegments = zInt64(1) << 20;
// The normal given to all vertices written here. Even BuildHexRing, whose points go through a
// matrix, keeps it, so a tilted transform moves the shape but not its normals.
const zCVec3 kUp(0.0f, 1.0f, 0.0f);

// A segment count from a float: -1 (no shape) when it is not a number or too large.
zInt64 SegmentCount(zFloat count) {
  // The finite test has to come before the cast: a NaN makes both range comparisons false, and
  // converting it to an integer is undefined. Fractions are cut off, so 10.9 gives 10 and 0.5
  // gives 0, which BeginStrip treats as an empty shape just like -1.
  if (!std::isfinite(count) || count < 0.0f || count > zFloat(kMaxSegments)) return -1;
  return zInt64(count);
}

// What every builder writes; colour only where the builder has one.
void Put(zSVertex& v, const zCVec3& position, zFloat u, zFloat texV) {
  // Colour is left as it stands. BuildQuadLine, BuildSquare and BuildCappedLine don't set it
  // either, so their colour comes from SetColor, which reaches just the vertices present when it
  // is called.
  v.m_v3Position = position;
  v.m_v3Normal = kUp;
  v.m_v2TexCoord = zCVec2(u, texV);
}

// The horizontal direction from a to b, +z when too short to have one (length 0 then).
zCVec3 FlatDirection(const zCVec3& a, const zCVec3& b, zFloat& length) {
  // Height is dropped, so a vertical line counts as too short. From (0, 0, 0) to (3, 5, 4) the
  // squared length is 25, the length 5 and the direction (0.6, 0, 0.8).
  zCVec3 d(b.m_fX - a.m_fX, 0.0f, b.m_fZ - a.m_fZ);
  const zFloat squared = d.m_fX * d.m_fX + d.m_fZ * d.m_fZ;
  // Written as a negated "greater than" so that a NaN also takes the fallback. The limit is on the
  // square: lengths up to about 0.0017 count as none, which keeps the division below away from
  // zero.
  if (!(squared > 3.0e-6f)) {
    length = 0.0f;
    return zCVec3(0.0f, 0.0f, 1.0f);
  }
  length = std::sqrt(squared);
  return d * (1.0f / length);
}

// A cubic curve in its weighted form: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weighs the four
// points 1/8, 3/8, 3/8 and 1/8. It doesn't clamp t; the caller does.
zCVec3 Bezier(const zCVec3& p0, const zCVec3& p1, const zCVec3& p2, const zCVec3& p3, zFloat t) {
  const zFloat s = 1.0f - t;
  return p0 * (s * s * s) + p1 * (3.0f * s * s * t) + p2 * (3.0f * s * t * t) + p3 * (t * t * t);
}

zUInt32 Bits(zFloat f) { return std::bit_cast<zUInt32>(f); }

// The angle of a ring's pair i from its start.
zFloat RingAngle(zUInt32 i, zUInt32 n) { return zFloat(i) * 2.0f * kPi / zFloat(n); }

// The sines and cosines of a ring's vertex angles, interleaved, for rings of up to kKeptRingSegments
// segments (null past that). Rings built one after the other from one start angle, as the radar's
// band and border are each frame, share them: the last table is kept per thread.
constexpr zUInt32 kKeptRingSegments = 1024;
// Returns n + 1 pairs, sine first; the last pair is one full turn past the first, so the ring
// closes on itself. The pointer is into the thread's single table, so a later call with another
// angle or count overwrites what it shows. n must be at least 1, as 0 marks the empty table;
// BuildRing ensures that by leaving early when BeginStrip returns null.
const zFloat* RingSines(zFloat fStartAngle, zUInt32 n) {
  struct zSTable {
    zUInt32 m_uStart = 0;
    zUInt32 m_uSegments = 0;  // 0: nothing kept
    zFloat m_afValues[2 * (kKeptRingSegments + 1)];
  };
  thread_local zSTable table;
  if (n > kKeptRingSegments) return nullptr;
  if (table.m_uSegments != n || table.m_uStart != Bits(fStartAngle)) {
    for (zUInt32 i = 0; i <= n; ++i) {
      // What the compiler makes of a sine and a cosine of one angle, written in place.
      ::sincosf(fStartAngle + RingAngle(i, n), &table.m_afValues[2 * i], &table.m_afValues[2 * i + 1]);
    }
    table.m_uSegments = n;
    table.m_uStart = Bits(fStartAngle);
  }
  return table.m_afValues;
}

// Rows of a capped line: one pair across the direction at each distance t from the start.
void PutRows(zSTriangleMesh& mesh, const zCVec3& start, const zCVec3& dir, zFloat h, const zFloat* t, const zFloat* v,
             zUInt32 rows) {
  // The direction turned a quarter in the plane, scaled to half the width. For a line along +z
  // this is (h, 0, 0), so the first vertex of a pair lies toward +x.
  const zCVec3 side = zCVec3(dir.m_fZ, 0.0f, -dir.m_fX) * h;
  // Writes 2 * rows vertices, so the strip must have been begun with rows - 1 segments. Distances
  // in t may be negative, which is how a cap reaches back behind the start.
  for (zUInt32 i = 0; i < rows; ++i) {
    const zCVec3 at = start + dir * t[i];
    Put(mesh.m_aVertices[2 * i], at + side, 0.0f, v[i]);
    Put(mesh.m_aVertices[2 * i + 1], at - side, 1.0f, v[i]);
  }
}

}  // namespace

void zCVhManualMesh::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Manual Mesh"_zl); }

// Links the chain from the bottom up: the mesh gets the buffer and material, the geometry gets the
// mesh, and the scene object gets the geometry. After a false return there is no buffer, so the
// builders do nothing. A null parent is accepted: the object is made but not attached to a node.
bool zCVhManualMesh::Create(zI3dGraphNode* pParent, const zCTResourceRef<zCMaterial>& material, const zCStringView& name,
                            zCMaterialOverride* pOverride) {
  // Makes a second Create start afresh. It also means that a failed call leaves the mesh empty and
  // does not bring back the previous one.
  Clear();
  zCMaterial* pMaterial = material.Peek();
  if (!pMaterial || !pMaterial->IsLoaded()) {
    material.FailUnresolved("the mesh stays empty");
    return false;
  }
  zGetMeshBuffer(m_hMeshBuffer, Dynamic(name, zCMeshBuffer::GetStaticMetaClass()), kManualResourceOptions);
  zGetMesh(m_hMesh, Dynamic(name, zCMesh::GetStaticMetaClass()), kManualResourceOptions);
  zGetGeometry(m_hGeometry, Dynamic(name, zCGeometry::GetStaticMetaClass()));
  auto* mesh = static_cast<zCMesh*>(m_hMesh.Peek());
  auto* geometry = static_cast<zCGeometry*>(m_hGeometry.Peek());
  // Some of the three may have been obtained already, so Clear releases whatever is held and no
  // half-linked set remains.
  if (!m_hMeshBuffer.Peek() || !mesh || !geometry) {
    Clear();
    return false;
  }
  mesh->m_hMeshBuffer = m_hMeshBuffer.Peek();
  mesh->m_hMaterial = pMaterial;
  geometry->m_vMeshes.AppendDefault() = mesh;
  geometry->UpdateBox();
  // The reference is filled through its handle with the geometry just obtained, not by naming it
  // again.
  zCTResourceRef<zCGeometry> geometryRef;
  geometryRef.GetHandle() = geometry;
  // Held as a plain pointer and deleted in Clear, even while it is attached to a node.
  m_pGraphic = new zCGraphic3dObject(geometryRef);
  m_pGraphic->SetVisible(true);
  if (pOverride) m_pGraphic->SetMaterialOverride(0, pOverride);
  if (pParent) pParent->AddObject(m_pGraphic);
  return true;
}

// Undoes Create from the top down: the scene object goes first, then the geometry, mesh and buffer
// it was built on. Calling it again, or before Create, finds a null graphic and skips that part.
void zCVhManualMesh::Clear() {
  // A later buffer could get its storage at the old address, and KeepsRing would then take it for
  // the ring built before.
  m_pRingVertices = nullptr;
  if (m_pGraphic) {
    // The object has to leave its node before it is deleted, or the node would keep a pointer to
    // freed memory. The node is read from the object itself, so the parent given to Create need
    // not be remembered.
    if (m_pGraphic->m_pNode) m_pGraphic->m_pNode->RemoveObject(m_pGraphic);
    delete m_pGraphic;
    m_pGraphic = nullptr;
  }
  m_hGeometry.Release();
  m_hMesh.Release();
  m_hMeshBuffer.Release();
}

// Empties the shape but keeps the resources and the scene object, so a builder can fill it again
// without another Create. Without a buffer it returns quietly, where BeginStrip and SetColor call
// Get on the handle.
void zCVhManualMesh::ClearGeometry() {
  m_pRingVertices = nullptr;
  auto* buffer = static_cast<zCMeshBuffer*>(m_hMeshBuffer.Peek());
  if (!buffer) return;
  buffer->Lock();
  buffer->m_oTriMesh.m_aVertices.Clear();
  buffer->m_oTriMesh.m_aTriangles.Clear();
  buffer->Unlock();
}

// A non-null result means the buffer is locked and sized: the caller must fill the vertices and
// then call EndEdit. Null means nothing is left locked, so the caller just returns. A count of
// zero or less empties the mesh, which is how builders turn a bad count into no shape.
zSTriangleMesh* zCVhManualMesh::BeginStrip(zInt64 iSegments) {
  m_pRingVertices = nullptr;
  auto* buffer = static_cast<zCMeshBuffer*>(m_hMeshBuffer.Peek());
  if (!buffer) {
    m_hMeshBuffer.Get();  // reports the empty handle
    return nullptr;
  }
  buffer->Lock();
  zSTriangleMesh& mesh = buffer->m_oTriMesh;
  const zUInt32 k = iSegments > 0 ? zUInt32(std::min(iSegments, kMaxSegments)) : 0;
  // Resizing keeps the leading vertices: what a builder does not write survives a rebuild.
  mesh.m_aVertices.Resize(k > 0 ? 2 * k + 2 : 0);
  // k segments need k + 1 vertex pairs and two triangles each: 6 segments make 14 vertices and 12
  // triangles.
  mesh.m_aTriangles.Resize(2 * k);
  // Segment 0 gives the triangles (0, 1, 2) and (2, 1, 3), segment 1 gives (2, 3, 4) and (4, 3,
  // 5). Both halves wind the same way, so which side the band faces depends on which vertex of a
  // pair a builder writes first.
  for (zUInt32 i = 0; i < k; ++i) {
    mesh.m_aTriangles[2 * i] = zSTriangle{2 * i, 2 * i + 1, 2 * i + 2};
    mesh.m_aTriangles[2 * i + 1] = zSTriangle{2 * i + 2, 2 * i + 1, 2 * i + 3};
  }
  if (k == 0) {
    buffer->Unlock();
    return nullptr;
  }
  return &mesh;
}

// Doesn't check the buffer, so it belongs only after a non-null BeginStrip or, as in BuildRing, a
// lock taken on a buffer known to exist.
void zCVhManualMesh::EndEdit() { static_cast<zCMeshBuffer*>(m_hMeshBuffer.Peek())->Unlock(); }

void zCVhManualMesh::SetColor(const zCColor& colour) {
  // The vertices no longer carry the inner and outer colours BuildRing recorded, so the next ring
  // has to be written in full.
  m_pRingVertices = nullptr;
  auto* buffer = static_cast<zCMeshBuffer*>(m_hMeshBuffer.Peek());
  if (!buffer) {
    m_hMeshBuffer.Get();
    return;
  }
  buffer->Lock();
  for (zSVertex& v : buffer->m_oTriMesh.m_aVertices) v.m_oColor = colour;
  buffer->Unlock();
}

void zCVhManualMesh::BuildArc(const zCVec3& centre, zFloat fRadius, zFloat fStartAngle, zFloat fEndAngle, zFloat fWidth,
                              zUInt32 uSegmentsPerTurn, zFloat fDirection, zFloat fTextureAngle, zFloat fFadeLength,
                              zFloat fFadeRatio, const zCColor& colour) {
  // An end below the start is taken as lying past the full turn: start 5 and end 1 give -4 +
  // 6.283, a span of about 2.283. One turn is added at most.
  zFloat span = fEndAngle - fStartAngle;
  if (span < 0.0f) span += 2.0f * kPi;
  zFloat d = fDirection < 0.0f ? -1.0f : 1.0f;
  // Direction 0 picks the shorter way round. From 0 to 3pi/2 the span becomes pi/2, run backwards
  // from the start. A nonzero direction sets just the sign and leaves the span alone.
  if (fDirection == 0.0f && span >= kPi) {
    d = -1.0f;
    span = 2.0f * kPi - span;
  }
  const bool fade = fFadeLength > 0.0f;
  // The angle a fade covers at the middle radius: a fade length of 2 at radius 10 is 0.2 radians.
  // What remains between the two fades is the middle.
  const zFloat phi = fRadius != 0.0f ? fFadeLength / fRadius : 0.0f;
  const zFloat middle = span - 2.0f * phi;
  const zFloat turns = (fade ? middle : span) / (2.0f * kPi);
  // Used when the two fades meet or overlap: four pairs, of which the inner two share the angle at
  // half the span.
  zInt64 segments = 3;
  if (!fade || middle > 0.0f) {
    // A quarter turn at 128 segments per turn gives 32, plus 1 without fades. With fades 3 are
    // added: one segment for each fade and one more for the middle. A count of -1 stays as it is,
    // so that BeginStrip empties the mesh.
    segments = SegmentCount(zFloat(uSegmentsPerTurn) * turns);
    if (segments >= 0) segments += fade ? 3 : 1;
  }
  zSTriangleMesh* pMesh = BeginStrip(segments);
  if (!pMesh) return;
  zSTriangleMesh& mesh = *pMesh;
  // Read back from the mesh because BeginStrip may have cut the count down to its limit.
  const zUInt32 k = mesh.m_aTriangles.GetCount() / 2;
  // The sign swaps the two radii when the arc runs backwards. Reversing both the travel and the
  // pair order keeps the band facing the same way.
  const zFloat half = fWidth * 0.5f * d;
  const zFloat r1 = fRadius - half, r2 = fRadius + half;
  for (zUInt32 i = 0; i <= k; ++i) {
    zFloat a, u;
    if (!fade) {
      a = span * zFloat(i) / zFloat(k);
      // With a texture angle u is not clamped and so can pass 1: at 1.25 radians with a texture
      // angle of 0.5 it is 2.5. Without one the texture is stretched once over the span.
      u = fTextureAngle > 1e-6f ? std::fabs(a / fTextureAngle) : (span > 1e-6f ? std::min(a / span, 1.0f) : 0.0f);
    } else if (i == 0) {
      a = 0.0f;
      u = 0.0f;
    } else if (i == k) {
      a = span;
      u = 1.0f;
    } else if (i == 1) {
      a = middle > 0.0f ? phi : span * 0.5f;
      // When the fades overlap, u stops where the shortened fade has got to. With span 0.3, fade
      // angle 0.2 and ratio 0.4 it is 0.15 / 0.2 * 0.4 = 0.3, and 0.7 for the pair that follows at
      // the same angle.
      u = middle > 0.0f ? fFadeRatio : (span * 0.5f) / phi * fFadeRatio;
    } else if (i == k - 1) {
      a = middle > 0.0f ? span - phi : span * 0.5f;
      u = middle > 0.0f ? 1.0f - fFadeRatio : 1.0f - (span * 0.5f) / phi * fFadeRatio;
    } else {
      // Spreads the inner pairs evenly between the fades, with pairs 1 and k - 1 at t = 0 and 1.
      // For k = 6, pair 2 has t = 1/4, and a ratio of 0.25 gives it u = 0.375. With overlapping
      // fades k is 3 and the branches above take all four pairs.
      const zFloat t = zFloat(i - 1) / zFloat(k - 2);
      a = phi + t * middle;
      u = fFadeRatio + t * (1.0f - 2.0f * fFadeRatio);
    }
    // The other way round the pairs run backwards from the start.
    const zFloat theta = fStartAngle + d * a;
    const zFloat s = std::sin(theta), c = std::cos(theta);
    const zFloat radii[2] = {r1, r2};
    for (zUInt32 j = 0; j < 2; ++j) {
      zSVertex& v = mesh.m_aVertices[2 * i + j];
      // Whichever way the arc runs, for a positive width the inner edge gets v = 1 and the outer
      // edge v = 0.
      Put(v, zCVec3(centre.m_fX + radii[j] * s, centre.m_fY, centre.m_fZ + radii[j] * c), u,
          (j == 0) == (d > 0.0f) ? 1.0f : 0.0f);
      v.m_oColor = colour;
    }
  }
  EndEdit();
}

// u runs along the line from 0 at a to 1 at b and v across it, the other way about from
// BuildQuadLine. The ends keep their own heights; just the sideways offset is horizontal.
void zCVhManualMesh::BuildLine(const zCVec3& a, const zCVec3& b, zFloat fWidth, const zCColor& colour) {
  zSTriangleMesh* pMesh = BeginStrip(1);
  if (!pMesh) return;
  // Across the band: the direction turned a quarter in the horizontal plane; a line of no length
  // keeps a band across x.
  zFloat length;
  const zCVec3 dir = FlatDirection(a, b, length);
  const zCVec3 side = zCVec3(dir.m_fZ, 0.0f, -dir.m_fX) * (fWidth * 0.5f);
  const zCVec3 ends[2] = {a, b};
  for (zUInt32 i = 0; i < 2; ++i) {
    for (zUInt32 j = 0; j < 2; ++j) {
      zSVertex& v = pMesh->m_aVertices[2 * i + j];
      // The pairs run as the other straight builders': the band faces up like theirs.
      Put(v, j == 0 ? ends[i] + side : ends[i] - side, zFloat(i), j == 0 ? 1.0f : 0.0f);
      v.m_oColor = colour;
    }
  }
  EndEdit();
}

void zCVhManualMesh::BuildRing(zFloat fRadius, zFloat fWidth, zInt32 iSegments, zFloat fStartAngle,
                               zFloat fTextureAngle, bool bClamp, zFloat fVOffset, const zCColor& innerColour,
                               const zCColor& outerColour, const zCVec3& centre) {
  // The arguments fall into two groups. The shape decides the count, texture coordinates and
  // colours; the place, made of start angle and centre, affects positions alone. A new argument
  // must join one of the two arrays, or a change in it would go unnoticed.
  const std::array<zUInt32, 14> shape = {
      Bits(fRadius),         Bits(fWidth),          zUInt32(iSegments),    Bits(fTextureAngle),  zUInt32(bClamp),
      Bits(fVOffset),        Bits(innerColour.m_fR), Bits(innerColour.m_fG), Bits(innerColour.m_fB),
      Bits(innerColour.m_fA), Bits(outerColour.m_fR), Bits(outerColour.m_fG), Bits(outerColour.m_fB),
      Bits(outerColour.m_fA)};
  const std::array<zUInt32, 4> place = {Bits(fStartAngle), Bits(centre.m_fX), Bits(centre.m_fY), Bits(centre.m_fZ)};
  const bool sameShape = KeepsRing(shape);
  if (sameShape && place == m_auRingPlace) {
    // Locked and unlocked all the same, so the buffer's bookkeeping goes as after a rebuild.
    auto* buffer = static_cast<zCMeshBuffer*>(m_hMeshBuffer.Peek());
    buffer->Lock();
    buffer->Unlock();
    return;
  }
  zSTriangleMesh* pMesh = nullptr;
  if (sameShape) {
    // Does not go through BeginStrip, as the sizes and triangles are already right. KeepsRing has
    // just confirmed that the buffer exists.
    auto* buffer = static_cast<zCMeshBuffer*>(m_hMeshBuffer.Peek());
    buffer->Lock();
    pMesh = &buffer->m_oTriMesh;
  } else {
    pMesh = BeginStrip(iSegments);
    if (!pMesh) return;
  }
  const zUInt32 n = pMesh->m_aTriangles.GetCount() / 2;
  const zFloat radii[2] = {fRadius - fWidth * 0.5f, fRadius + fWidth * 0.5f};
  const zFloat texV[2] = {fVOffset + 1.0f, fVOffset};
  const zCColor* colours[2] = {&innerColour, &outerColour};
  const zFloat* sines = RingSines(fStartAngle, n);
  zSVertex* pair = pMesh->m_aVertices.GetItems();
  for (zUInt32 i = 0; i <= n; ++i, pair += 2) {
    zFloat s, c;
    if (sines) {
      s = sines[2 * i];
      c = sines[2 * i + 1];
    } else {
      const zFloat theta = fStartAngle + RingAngle(i, n);
      s = std::sin(theta);
      c = std::cos(theta);
    }
    for (zUInt32 j = 0; j < 2; ++j)
      pair[j].m_v3Position = zCVec3(centre.m_fX + radii[j] * s, centre.m_fY, centre.m_fZ + radii[j] * c);
    // A ring that was just moved or turned needs new positions only; its normals, texture
    // coordinates and colours are still in the vertices.
    if (sameShape) continue;
    // Measured from the ring's own start, not from +z, so turning the ring leaves u unchanged. u
    // falls from 1: with a texture angle of pi, a quarter turn gives 0.5, and three quarters give
    // 0 when clamped or -0.5 when not.
    const zFloat t = RingAngle(i, n);
    zFloat u = 0.0f;
    if (fTextureAngle > 1e-6f) u = 1.0f - (bClamp ? std::min(t / fTextureAngle, 1.0f) : t / fTextureAngle);
    for (zUInt32 j = 0; j < 2; ++j) {
      Put(pair[j], pair[j].m_v3Position, u, texV[j]);
      pair[j].m_oColor = *colours[j];
    }
  }
  EndEdit();
  // Recorded once the ring is complete. BeginStrip cleared m_pRingVertices, so a build that stops
  // early leaves nothing to be reused.
  m_auRingShape = shape;
  m_auRingPlace = place;
  m_pRingVertices = pMesh->m_aVertices.GetItems();
  m_pRingTriangles = pMesh->m_aTriangles.GetItems();
}

// Tells whether the buffer still holds the last ring, by its arguments, storage addresses and
// counts. Values changed in place are not noticed, so code here that does that has to reset
// m_pRingVertices, as SetColor does.
bool zCVhManualMesh::KeepsRing(const std::array<zUInt32, 14>& shape) const {
  if (!m_pRingVertices || shape != m_auRingShape) return false;
  const auto* buffer = static_cast<const zCMeshBuffer*>(m_hMeshBuffer.Peek());
  if (!buffer) return false;
  const zSTriangleMesh& mesh = buffer->m_oTriMesh;
  // Element 2 is the segment count, turned back to signed and limited as in BeginStrip, so that
  // the expected sizes match what was really built.
  const zUInt32 k = zUInt32(std::min(zInt64(zInt32(shape[2])), kMaxSegments));
  return mesh.m_aVertices.GetItems() == m_pRingVertices && mesh.m_aTriangles.GetItems() == m_pRingTriangles &&
         mesh.m_aVertices.GetCount() == 2 * k + 2 && mesh.m_aTriangles.GetCount() == 2 * k;
}

void zCVhManualMesh::BuildHexRing(const zCColor& colour, const zCMatrix4& transform, zFloat fFirstScale,
                                  zFloat fSecondScale) {
  zSTriangleMesh* pMesh = BeginStrip(6);
  if (!pMesh) return;
  // Seven corners for six sides: entries 0 to 6 of the outline are read, and the ring closes when
  // entry 6 repeats entry 0. u alternates 0, 1, 0 from corner to corner, so neighbouring sides
  // show the texture mirrored.
  for (zUInt32 j = 0; j < 7; ++j) {
    const zFloat u = j % 2 == 1 ? 1.0f : 0.0f;
    const zFloat scales[2] = {fFirstScale, fSecondScale};
    for (zUInt32 e = 0; e < 2; ++e) {
      zCVec3 p;
      // The scale is applied before the transform, so the two edges grow or shrink about the
      // outline's own origin.
      zCMatrix4::TransformPoint(p, zVhHexagonOutline[j] * scales[e], transform);
      zSVertex& v = pMesh->m_aVertices[2 * j + e];
      Put(v, p, u, e == 0 ? 1.0f : 0.0f);
      v.m_oColor = colour;
    }
  }
  EndEdit();
}

void zCVhManualMesh::BuildQuadLine(const zCVec3& start, const zCVec3& end, zFloat fWidth, zFloat fStartV,
                                   zFloat fEndV) {
  zSTriangleMesh* pMesh = BeginStrip(1);
  if (!pMesh) return;
  // Unlike FlatDirection this includes the height. The sideways offset takes just the horizontal
  // part, so a sloping line is narrower: with direction (0, 0.8, 0.6) the band has 0.6 of its
  // width.
  zCVec3 n = end - start;
  const zFloat squared = n.GetSquaredNorm();
  n = squared > 3.0e-6f ? n * (1.0f / std::sqrt(squared)) : zCVec3(0.0f, 0.0f, 1.0f);
  const zCVec3 side = zCVec3(n.m_fZ, 0.0f, -n.m_fX) * (fWidth * 0.5f);
  Put(pMesh->m_aVertices[0], start + side, 0.0f, fStartV);
  Put(pMesh->m_aVertices[1], start - side, 1.0f, fStartV);
  Put(pMesh->m_aVertices[2], end + side, 0.0f, fEndV);
  Put(pMesh->m_aVertices[3], end - side, 1.0f, fEndV);
  EndEdit();
}

void zCVhManualMesh::BuildSquare(zFloat fSide) {
  zSTriangleMesh* pMesh = BeginStrip(1);
  if (!pMesh) return;
  const zFloat h = fSide * 0.5f;
  // Centred on the origin: a side of 4 puts the corners at 2 and -2. The +x vertex comes first in
  // each pair and the pairs run toward +z, the same order PutRows gives for a line along +z.
  Put(pMesh->m_aVertices[0], zCVec3(h, 0.0f, -h), 0.0f, 0.0f);
  Put(pMesh->m_aVertices[1], zCVec3(-h, 0.0f, -h), 1.0f, 0.0f);
  Put(pMesh->m_aVertices[2], zCVec3(h, 0.0f, h), 0.0f, 1.0f);
  Put(pMesh->m_aVertices[3], zCVec3(-h, 0.0f, h), 1.0f, 1.0f);
  EndEdit();
}

// Lies wholly at the start's height, since FlatDirection drops the end's. The line reaches half a
// width past both ends.
void zCVhManualMesh::BuildCappedLine(const zCVec3& start, const zCVec3& end, zFloat fWidth) {
  zFloat length;
  const zCVec3 dir = FlatDirection(start, end, length);
  const zFloat h = fWidth * 0.5f;
  const bool shaft = length >= fWidth;
  zSTriangleMesh* pMesh = BeginStrip(shaft ? 2 : 1);
  if (!pMesh) return;
  if (shaft) {
    // For width 2 and length 10 the rows are at -1, 9 and 11: the first half of the texture covers
    // the shaft, the second half the square cap around the end.
    const zFloat t[3] = {-h, length - h, length + h}, v[3] = {0.0f, 0.5f, 1.0f};
    PutRows(*pMesh, start, dir, h, t, v, 3);
  } else {
    // Shorter than its width, the line becomes one square around the start, drawn with the cap's
    // half of the texture.
    const zFloat t[2] = {-h, h}, v[2] = {0.5f, 1.0f};
    PutRows(*pMesh, start, dir, h, t, v, 2);
  }
  EndEdit();
}

void zCVhManualMesh::BuildDoubleCappedLine(const zCColor& colour, const zCVec3& start, const zCVec3& end,
                                           zFloat fWidth) {
  zFloat length;
  const zCVec3 dir = FlatDirection(start, end, length);
  const zFloat h = fWidth * 0.5f;
  const bool shaft = length >= fWidth;
  zSTriangleMesh* pMesh = BeginStrip(shaft ? 3 : 1);
  if (!pMesh) return;
  if (shaft) {
    // The texture is used in quarters. For width 2 and length 10 the rows are at -1, 1, 9 and 11,
    // giving a start cap, a shaft and an end cap; the first quarter is kept for the short form
    // below. At length 2 the shaft shrinks to nothing and the caps touch.
    const zFloat t[4] = {-h, h, length - h, length + h}, v[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    PutRows(*pMesh, start, dir, h, t, v, 4);
  } else {
    const zFloat t[2] = {-h, h}, v[2] = {0.0f, 0.25f};
    PutRows(*pMesh, start, dir, h, t, v, 2);
  }
  // PutRows leaves colour alone, so it is set here over the whole strip while the buffer is still
  // locked.
  for (zSVertex& v : pMesh->m_aVertices) v.m_oColor = colour;
  EndEdit();
}

void zCVhManualMesh::BuildBezierRibbon(const zCVec3& start, const zCVec3& end, zFloat fWidth, zFloat fLift,
                                       zFloat fHandleFactor, zFloat fCurveParameter, zFloat fTextureLength,
                                       zFloat fStep) {
  // A step of zero or less never reaches 0: no ribbon rather than a division by it.
  const zInt64 segments = fStep > 0.0f ? SegmentCount(fCurveParameter / fStep) : -1;
  zSTriangleMesh* pMesh = BeginStrip(segments);
  if (!pMesh) return;
  const zUInt32 k = pMesh->m_aTriangles.GetCount() / 2;
  const zCVec3 lift(0.0f, fLift, 0.0f);
  // The inner control points lie half the handle factor along the chord from their ends and are
  // raised by the lift. The ends themselves are not raised, so the curve still passes through
  // start and end.
  const zCVec3 handle = (end - start) * (fHandleFactor * 0.5f);
  const zCVec3 p1 = start + handle + lift, p2 = end - handle + lift;
  zFloat unused;
  const zCVec3 dir = FlatDirection(start, end, unused);
  // The opposite sign from the other builders: the pairs run from the far point back toward the
  // start, and turning the offset as well keeps the ribbon facing up like theirs.
  const zCVec3 side = zCVec3(-dir.m_fZ, 0.0f, dir.m_fX) * (fWidth * 0.5f);
  // Runs from the curve parameter down toward 0. Parameter 0.5 with step 0.125 gives 4 segments,
  // with pairs at 0.5, 0.375, 0.25, 0.125 and 0. The count is truncated, so a step that doesn't
  // divide the parameter evenly stops short of the start.
  zFloat m = std::clamp(fCurveParameter, 0.0f, 1.0f);
  zFloat drawn = 0.0f;
  zCVec3 previous = Bezier(start, p1, p2, end, m);
  for (zUInt32 i = 0; i <= k; ++i) {
    const zCVec3 b = Bezier(start, p1, p2, end, m);
    // Length is summed along the straight pieces from the far point, so u is 0 there and grows
    // toward the start. previous begins at that same point, which makes the first addition 0.
    drawn += (b - previous).GetNorm();
    previous = b;
    const zFloat u = fTextureLength > 0.0f ? drawn / fTextureLength : 0.0f;
    for (zUInt32 j = 0; j < 2; ++j) {
      zSVertex& v = pMesh->m_aVertices[2 * i + j];
      Put(v, j == 0 ? b + side : b - side, u, j == 0 ? 1.0f : 0.0f);
      v.m_oColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Stops at 0 instead of going negative. A parameter above 1 is clamped for the position but
    // not for the count: 1.5 with step 0.25 gives 6 segments, and the last pairs all sit at the
    // start.
    m -= std::min(fStep, m);
  }
  EndEdit();
}

void zCVhManualMesh::BuildArcBetween(const zCVec3& centre, zFloat fInner, zFloat fOuter, zFloat fStartAngle,
                                     zFloat fEndAngle, zFloat fDirection, zFloat fTextureAngle, zFloat fFadeLength,
                                     zFloat fFadeRatio, const zCColor& colour) {
  // Turns two edge radii into a middle radius and a width: 8 and 12 become radius 10 and width 4.
  // The fade length is therefore measured along the middle of the band. The 128 is the number of
  // segments for a full turn.
  BuildArc(centre, (fInner + fOuter) * 0.5f, fStartAngle, fEndAngle, fOuter - fInner, 128, fDirection, fTextureAngle,
           fFadeLength, fFadeRatio, colour);
}

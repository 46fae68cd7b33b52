/*
 * Grows, ages and draws ribbons made of timed points. A head carries the moving end of a trail,
 * and UpdateTrailHead copies it into the trail's points. Each frame Update ages the points, drops
 * dead ones, lets the heads write their ends and rebuilds the mesh; Draw later submits that mesh.
 * Trails live in the tank and outlast their heads, so a ribbon can fade after DestroyTrail. Point
 * times count down from the initial life, and zero marks the ribbon's tail.
 */
#include "engine/particles/zTrailGraphic3dObject.h"

#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderLayer.h"
#include "engine/scene3d/zSceneGraph.h"

#include <cmath>

namespace {

// Bit 0: the render module makes the buffer's render data at once.
constexpr zUInt32 kMeshBufferOptions = 5;
constexpr zFloat kTimeEpsilon = 1e-7f;

void GrowByEdges(zCBox3& bounds, const zSTrailPoint& point) {
  bounds.AddPoint(point.m_v3Position + point.m_v3Side);
  bounds.AddPoint(point.m_v3Position - point.m_v3Side);
}

// Tells whether a point may hold up a face of the box. Exact comparison works for a point that has
// not moved, because GrowByEdges added the same sums. A false match costs only a recompute.
bool TouchesBounds(const zCBox3& bounds, const zSTrailPoint& point) {
  const zCVec3 low = point.m_v3Position - point.m_v3Side;
  const zCVec3 high = point.m_v3Position + point.m_v3Side;
  for (zInt i = 0; i < 3; ++i) {
    const zFloat lo = bounds.m_v3Min[i], hi = bounds.m_v3Max[i];
    if (lo == low[i] || lo == high[i] || hi == low[i] || hi == high[i]) return true;
  }
  return false;
}

// The vertex on the plus side comes first in each pair; the triangle indices in BuildMesh count on
// that order.
void WritePair(zSVertex* pair, const zCVec3& position, const zCVec3& side, const zCColor& colour, zFloat u) {
  pair[0].m_v3Position = position + side;
  pair[0].m_v2TexCoord = zCVec2(u, 1.0f);
  pair[0].m_oColor = colour;
  pair[1].m_v3Position = position - side;
  pair[1].m_v2TexCoord = zCVec2(u, 0.0f);
  pair[1].m_oColor = colour;
}

zFloat Lerp(zFloat a, zFloat b, zFloat t) { return a + (b - a) * t; }

}  // namespace

void zSTrailHead::SetPosition(const zCVec3& position) {
  m_oPoint.m_v3Position = position;
  // A start with all three coordinates at FLT_MAX counts as not set, so the first position is kept
  // and later calls leave it alone.
  if (m_v3Start.m_fX == FLT_MAX && m_v3Start.m_fY == FLT_MAX && m_v3Start.m_fZ == FLT_MAX) m_v3Start = position;
}

void zITrailGraphic3dObject::RecomputeBounds(zSTrail& trail) {
  // Starting from the empty box lets the bounds shrink; GrowByEdges alone can only widen them.
  trail.m_oBounds = zCBox3::Empty;
  for (const zSTrailPoint& point : trail.m_aPoints) GrowByEdges(trail.m_oBounds, point);
}

zITrailGraphic3dObject::zITrailGraphic3dObject() {
  zGetMeshBuffer(m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()),
                 kMeshBufferOptions);
}

zITrailGraphic3dObject::~zITrailGraphic3dObject() = default;

zCFrameUpdaters* zITrailGraphic3dObject::FindUpdateList() const {
  zCSceneGraph* scene = m_pNode ? m_pNode->GetScene() : nullptr;
  return scene ? scene->m_pUpdateList : nullptr;
}

void zITrailGraphic3dObject::UpdateTrailHead(zSTrailHead& head) {
  zSTrail& trail = *head.m_pTrail;
  zCTArray<zSTrailPoint>& points = trail.m_aPoints;
  const zSTrailPoint& point = head.m_oPoint;
  const zUInt n = points.GetCount();
  // The first update adds two points at once, the older at the head's start, so there is a segment
  // to draw straight away.
  if (n == 0) {
    GrowByEdges(trail.m_oBounds, point);
    points.Append(point).m_v3Position = head.m_v3Start;
    GrowByEdges(trail.m_oBounds, point);
    points.Append(point);
    return;
  }
  // The last point is provisional and follows the head, so movement is measured from the one
  // before it.
  const zSTrailPoint& committed = points[n >= 2 ? n - 2 : 0];
  const zFloat dist = head.m_fMinDistance, side = head.m_fMinSideChange;
  // With a minimum distance of 1 and the committed point at x = 0, a head at 0.6 overwrites the
  // last point. At 1.2 a new point is added, and the one at 0.6 becomes the committed one.
  if (zCVec3::SquaredDistance(point.m_v3Position, committed.m_v3Position) <= dist * dist &&
      zCVec3::SquaredDistance(point.m_v3Side, committed.m_v3Side) <= side * side) {
    points[n - 1] = point;
    GrowByEdges(trail.m_oBounds, point);
    return;
  }
  // A maximum below two could never be reached by a trail of two or more points.
  const zUInt maxPoints = head.m_uMaxPoints < 2 ? 2 : head.m_uMaxPoints;
  if (n >= maxPoints) {
    // A copy, because the bounds test needs the point after it has left the array.
    const zSTrailPoint removed = points[0];
    points.RemoveAt(0);
    points.Append(point);
    if (TouchesBounds(trail.m_oBounds, removed)) {
      // The new point is already in the array, so the recomputed box includes it.
      RecomputeBounds(trail);
    } else {
      GrowByEdges(trail.m_oBounds, point);
    }
    return;
  }
  points.Append(point);
  GrowByEdges(trail.m_oBounds, point);
}

void zITrailGraphic3dObject::BuildMesh(const zCTrailTank& tank, zCMeshBuffer& buffer, zCBox3& outBounds) {
  outBounds = zCBox3::Empty;
  zSTriangleMesh& mesh = buffer.m_oTriMesh;
  zUInt vertexCount = 0, triangleCount = 0;
  for (const zSTrail* trail : tank.m_apTrails) {
    const zUInt n = trail->m_aPoints.GetCount();
    if (n < 2) continue;
    vertexCount += 2 * n;
    // Each segment has two triangles, each in both windings so that the ribbon shows from either
    // side. A trail of 3 points takes 6 vertices and 8 triangles.
    triangleCount += 4 * (n - 1);
  }
  // The arrays keep their storage from frame to frame: a ribbon of the same size is rewritten in
  // place, and only the fields written below ever differ from a new vertex's.
  mesh.m_aVertices.Resize(vertexCount);
  mesh.m_aTriangles.SetCount(triangleCount);
  zSVertex* vertex = mesh.m_aVertices.GetItems();
  zSTriangle* triangle = mesh.m_aTriangles.GetItems();
  zUInt base = 0;
  for (const zSTrail* trail : tank.m_apTrails) {
    const zCTArray<zSTrailPoint>& points = trail->m_aPoints;
    const zUInt n = points.GetCount();
    if (n < 2) continue;
    // For base 0 and k = 1 the corners are vertices 2, 3, 4 and 5: a and b are this point's pair,
    // c and d the next one's.
    for (zUInt k = 0; k + 1 < n; ++k) {
      const zUInt a = base + 2 * k, b = a + 1, c = a + 2, d = a + 3;
      *triangle++ = {a, b, c};
      *triangle++ = {c, b, a};
      *triangle++ = {c, b, d};
      *triangle++ = {d, b, c};
    }
    const zFloat life = trail->m_fInitialLife;
    for (const zSTrailPoint& point : points) {
      // u is the share of life left: time 0.5 of a life of 2 gives 0.25.
      WritePair(vertex, point.m_v3Position, point.m_v3Side, point.m_cColor, point.m_fTime / life);
      vertex += 2;
    }
    // The ribbon ends where the time crosses zero, not at a point that is already dead.
    const zSTrailPoint& p0 = points[0];
    const zSTrailPoint& p1 = points[1];
    if (p0.m_fTime <= -kTimeEpsilon) {
      const zFloat span = p0.m_fTime - p1.m_fTime;
      // Times -0.1 and 0.3 give g = -0.1 / -0.4 = 0.25, a quarter of the way to the second point.
      // Nearly equal times would divide by almost zero, so the first point is used as it is.
      const zFloat g = std::fabs(span) > kTimeEpsilon ? p0.m_fTime / span : 0.0f;
      const zCVec3 position = p0.m_v3Position + (p1.m_v3Position - p0.m_v3Position) * g;
      const zCVec3 side = p0.m_v3Side + (p1.m_v3Side - p0.m_v3Side) * g;
      const zCColor& c0 = p0.m_cColor;
      const zCColor& c1 = p1.m_cColor;
      auto channel = [g](zFloat a, zFloat b) {
        // g passes 1 when the second point is dead too: times -0.3 and -0.1 give 1.5. The colour
        // would then leave its range without the clamp.
        const zFloat v = Lerp(a, b, g);
        return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
      };
      const zCColor colour(channel(c0.m_fR, c1.m_fR), channel(c0.m_fG, c1.m_fG), channel(c0.m_fB, c1.m_fB),
                           channel(c0.m_fA, c1.m_fA));
      // Replaces the first pair written above; the stored point keeps its own position and time
      // for the next frame.
      WritePair(mesh.m_aVertices.GetItems() + base, position, side, colour, 0.0f);
    }
    // Skipped trails wrote no vertices, so base moves only for drawn ones.
    base += 2 * n;
    outBounds.AddBox(trail->m_oBounds);
  }
}

void zITrailGraphic3dObject::RebuildMesh(bool hasTrails, bool bAllStreams) {
  zCMeshBuffer* buffer = GetMeshBuffer();
  // With no trails left, a mesh that still has vertices is rebuilt once more, to empty it.
  if (!buffer || (!hasTrails && buffer->m_oTriMesh.GetNbVertices() == 0)) return;
  buffer->Lock();
  buffer->m_uStreamMask = kRibbonStreams;
  // Added to the mask, so streams already marked dirty stay marked.
  buffer->m_uDirtyStreams |= kRibbonStreams;
  if (bAllStreams) buffer->OnReady();
  BuildMesh(m_oTank, *buffer, m_oMeshBounds);
  buffer->Unlock();
}

void zITrailGraphic3dObject::Draw(zCViewRenderLayer& layer, zI3dGraphNode& node) {
  zCMeshBuffer* buffer = GetMeshBuffer();
  if (!buffer || buffer->m_oTriMesh.GetNbTriangles() == 0) return;
  // The mesh bounds are in the object's space and the node may have moved, so the world box is
  // worked out at each draw.
  zCBox3::Transform(node.GetWorldMatrix(), m_oMeshBounds, m_oWorldBounds);
  zSRenderItem item;
  zBuildMeshPartItem(layer, node, *this, buffer, m_rMaterial.Peek(), item);
  item.m_oBox = m_oWorldBounds;
  layer.SubmitObject(item, &node.m_oRenderRegistration);
}

zCTrailGraphic3dObject::~zCTrailGraphic3dObject() {
  LeaveUpdater<zCTrailGraphic3dObjectUpdater>(this);
  for (zSTrailHead* head : m_apHeads) delete head;
}

void zCTrailGraphic3dObject::OnAttached() { JoinUpdater<zCTrailGraphic3dObjectUpdater>(this); }

void zCTrailGraphic3dObject::OnDetached() { LeaveUpdater<zCTrailGraphic3dObjectUpdater>(this); }

zSTrailHead* zCTrailGraphic3dObject::CreateTrail(zFloat life, zFloat damping) {
  auto* head = new zSTrailHead();
  // Points are copied from the head, so each one starts with the full life.
  head->m_oPoint.m_fTime = life;
  zSTrail& trail = m_oTank.AddTrail();
  trail.m_fInitialLife = life;
  trail.m_fDamping = damping;
  head->m_pTrail = &trail;
  m_apHeads.Append(head);
  return head;
}

void zCTrailGraphic3dObject::DestroyTrail(zSTrailHead* head) {
  // Writes the head's last position into the trail before the head goes. The trail stays in the
  // tank and keeps ageing.
  UpdateTrailHead(*head);
  m_apHeads.RemoveValue(head);
  delete head;
}

void zCTrailGraphic3dObject::Clear() {
  // The heads go along with the trails, since each points into the tank.
  for (zSTrailHead* head : m_apHeads) delete head;
  m_apHeads.Clear();
  m_oTank.ClearTrails();
  m_oMeshBounds = zCBox3::Empty;
  m_oWorldBounds = zCBox3::Empty;
}

void zCTrailGraphic3dObject::Update(const zSTimePair* time) {
  const zFloat dt = time->m_fDt;
  for (zSTrail* trail : m_oTank.m_apTrails) {
    zCTArray<zSTrailPoint>& points = trail->m_aPoints;
    // Damping 2 and a step of 0.1 leave 0.8 of the velocity, applied before the point moves.
    const zFloat f = 1.0f - trail->m_fDamping * dt;
    for (zUInt i = points.GetCount(); i-- > 0;) {
      zSTrailPoint& point = points[i];
      point.m_fTime -= dt;
      point.m_v3Velocity *= f;
      point.m_v3Position += point.m_v3Velocity * dt;
    }
    // A dead first point stays while the second is alive, because BuildMesh needs both to find
    // where the time crosses zero. At most one step of removal is done per trail and frame.
    if (points.GetCount() < 2 || points[0].m_fTime > 0.0f || points[1].m_fTime > 0.0f) continue;
    // A single point would break the trail's "none or at least two": both dead ones go together.
    if (points.GetCount() > 2) {
      points.RemoveAt(0);
    } else {
      points.Clear();
    }
  }
  // Runs after the ageing, so the live end has the head's own time and position when the mesh is
  // built.
  for (zSTrailHead* head : m_apHeads) UpdateTrailHead(*head);
  RebuildMesh(!m_oTank.m_apTrails.IsEmpty(), false);
}

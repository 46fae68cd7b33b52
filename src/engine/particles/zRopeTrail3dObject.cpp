/*
 * Keeps ropes in step with their end points and feeds them to the shared ribbon drawing.
 * CreateRope puts a trail in the tank and a rope record that points to it. Update then pins the
 * ends, relaxes the interior, derives the sides and bounds, and has the base class rebuild the
 * mesh from the tank. Rope and trail are separate allocations, which DestroyRope releases
 * together.
 */
#include "engine/particles/zRopeTrail3dObject.h"

#include <algorithm>
#include <cmath>

namespace {

// Neighbours closer than this give no usable direction across the strip.
constexpr zFloat kMinSideSpan = 3.0e-6f;
constexpr zFloat kRopeLife = 2.0f;

}  // namespace

zFloat zRopeRelaxWeight(zFloat dt, zFloat r) {
  // With dt 0.02, r 0.5 gives 0.03 + 0.5 = 0.53, while r 4 gives -0.18 + 4 = 3.82 and is capped.
  const zFloat w = 3.0f * dt * (1.0f - r) + r * std::min(50.0f * dt, 1.0f);
  return std::min(w, zCRopeTrail3dObject::kMaxRelaxWeight);
}

zCRopeTrail3dObject::~zCRopeTrail3dObject() {
  LeaveUpdater<zCRopeTrail3dObjectUpdater>(this);
  while (!m_apRopes.IsEmpty()) DestroyRope(m_apRopes.GetLast());
}

void zCRopeTrail3dObject::OnAttached() { JoinUpdater<zCRopeTrail3dObjectUpdater>(this); }

void zCRopeTrail3dObject::OnDetached() { LeaveUpdater<zCRopeTrail3dObjectUpdater>(this); }

zSRope* zCRopeTrail3dObject::CreateRope(const zCVec3& start, const zCVec3& end, zUInt32 count) {
  auto* rope = new zSRope();
  m_apRopes.Append(rope);
  rope->m_v3Start = start;
  rope->m_v3End = end;
  zSTrail& trail = m_oTank.AddTrail();
  trail.m_fInitialLife = kRopeLife;
  rope->m_pTrail = &trail;
  rope->m_uPointCount = count;
  trail.m_aPoints.Resize(count);
  if (count == 0) return rope;
  zSTrailPoint* points = trail.m_aPoints.GetItems();
  points[0].m_v3Position = start;
  points[0].m_fTime = 0.0f;
  // With a count of 1 this is the same point as above, and the end wins.
  points[count - 1].m_v3Position = end;
  points[count - 1].m_fTime = 1.0f;
  for (zUInt32 i = 1; i + 1 < count; ++i) {
    const zFloat t = zFloat(i) / zFloat(count);
    points[i].m_fTime = t;
    points[i].m_v3Position = end * (1.0f - t / 2.0f) + start * (t / 2.0f);
  }
  return rope;
}

void zCRopeTrail3dObject::DestroyRope(zSRope* rope) {
  // The destructor's loop ends only because the rope leaves the list here.
  m_apRopes.RemoveValue(rope);
  zCTArray<zSTrail*>& trails = m_oTank.GetTrails();
  if (trails.RemoveValue(rope->m_pTrail)) delete rope->m_pTrail;
  delete rope;
}

void zCRopeTrail3dObject::Update(const zSTimePair* time) {
  const zFloat dt = time->m_fDt;
  bool anyPoints = false;
  for (zSRope* rope : m_apRopes) {
    zSTrail& trail = *rope->m_pTrail;
    const zUInt n = trail.m_aPoints.GetCount();
    if (n == 0) continue;
    anyPoints = true;
    m_oTank.Lock();
    zSTrailPoint* p = trail.m_aPoints.GetItems();
    p[0].m_v3Position = rope->m_v3Start;
    p[0].m_fTime = 0.0f;
    p[n - 1].m_v3Position = rope->m_v3End;
    p[n - 1].m_fTime = 1.0f;
    const zFloat r = zCVec3::Distance(p[0].m_v3Position, p[n - 1].m_v3Position) / rope->m_fRestLength;
    const zFloat w = zRopeRelaxWeight(dt, r);
    // The pass works in place: p[j - 1] has already moved this frame, p[j + 1] has not.
    for (zUInt j = 1; j + 1 < n; ++j)
      p[j].m_v3Position = (p[j - 1].m_v3Position * 0.5f + p[j + 1].m_v3Position * 0.5f) * w + p[j].m_v3Position * (1.0f - w);
    for (zUInt j = 1; j + 1 < n; ++j) {
      const zCVec3 delta = p[j + 1].m_v3Position - p[j - 1].m_v3Position;
      const zFloat lengthSq = delta.GetSquaredNorm();
      zCVec3& side = p[j].m_v3Side;
      // The limit applies to the squared length, so neighbours up to about 0.0017 apart get a zero
      // side.
      if (lengthSq > kMinSideSpan) {
        const zFloat length = std::sqrt(lengthSq);
        side.m_fX = delta.m_fY / length;
        side.m_fY = -delta.m_fX / length;
      } else {
        side.m_fX = side.m_fY = 0.0f;
      }
    }
    if (n > 1) {
      p[0].m_v3Side = p[1].m_v3Side;
      p[n - 1].m_v3Side = p[n - 2].m_v3Side;
    }
    m_oTank.Unlock();
    RecomputeBounds(trail);
  }
  // After the last rope is gone this still empties a mesh that has vertices left.
  RebuildMesh(anyPoints, true);
}

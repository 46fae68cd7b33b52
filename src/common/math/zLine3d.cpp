#include "common/math/zLine3d.h"

#include "common/reflection/zSerializer.h"

namespace {

// Gives a thick line one width per point again after its points were replaced from outside.
void MatchWidths(zCThickLine3d& line) {
  const zUInt points = line.m_vPoints.GetCount();
  if (line.m_vfWidth.GetCount() > points) line.m_vfWidth.Truncate(points);
  while (line.m_vfWidth.GetCount() < points) line.m_vfWidth.Append(1.0f);
}

bool IsThick(const zCLine3d& line) { return line.GetClassId() == zCThickLine3d::kClassId; }

} // namespace

void zCLine3d::CopyTo(zCLine3d& other) const {
  other.m_vPoints = m_vPoints;
  // A thick line given new points through the plain line's copy keeps one width per point.
  if (IsThick(other)) MatchWidths(static_cast<zCThickLine3d&>(other));
}

void zCLine3d::Clear() { m_vPoints.Clear(); }

void zCLine3d::AddPoint(const zCVec3& p) { m_vPoints.Append(p); }

zCVec3* zCLine3d::InsertPoint(zInt index, const zCVec3& p) { return m_vPoints.Insert(static_cast<zUInt>(index), p); }

void zCLine3d::RemovePoint(zInt index) { m_vPoints.RemoveAt(static_cast<zUInt>(index)); }

void zCLine3d::GetBox(zCBox3& out) const {
  if (m_vPoints.IsEmpty()) {
    out = zCBox3();
    return;
  }
  out = zCBox3(m_vPoints[0], m_vPoints[0]);
  for (const zCVec3& p : m_vPoints) {
    out.m_v3Min.SetMin(p);
    out.m_v3Max.SetMax(p);
  }
}

zCThickLine3d::zCThickLine3d(const zCLine3d& line) : zCLine3d(line) {
  for (zUInt i = 0; i < m_vPoints.GetCount(); ++i) m_vfWidth.Append(1.0f);
}

// Not a member list: the widths are read index for index with the line's points and must match
// their count.
bool zCThickLine3d::Serialize(zISerializer& serializer) {
  if (!zCLine3d::Serialize(serializer)) return false;
  serializer.AddIndent(1);
  bool ok = zSerializeFloatVector(serializer, m_vfWidth);
  serializer.AddIndent(-1);
  if (!serializer.IsSaving() && m_vfWidth.GetCount() != m_vPoints.GetCount()) {
    // Every width is read index for index with its point: a stored count that differs is damage.
    MatchWidths(*this);
    ok = false;
  }
  return ok;
}

void zCThickLine3d::CopyTo(zCLine3d& other) const {
  other.m_vPoints = m_vPoints;
  if (IsThick(other)) static_cast<zCThickLine3d&>(other).m_vfWidth = m_vfWidth;
}

void zCThickLine3d::Clear() {
  m_vPoints.Clear();
  m_vfWidth.Clear();
}

void zCThickLine3d::AddPoint(const zCVec3& p) {
  m_vfWidth.Append(1.0f);
  m_vPoints.Append(p);
}

zCVec3* zCThickLine3d::InsertPoint(zInt index, const zCVec3& p) {
  m_vfWidth.Insert(static_cast<zUInt>(index), 1.0f);
  return m_vPoints.Insert(static_cast<zUInt>(index), p);
}

void zCThickLine3d::RemovePoint(zInt index) {
  m_vPoints.RemoveAt(static_cast<zUInt>(index));
  m_vfWidth.RemoveAt(static_cast<zUInt>(index));
}

void zCThickLine3d::GetBox(zCBox3& out) const {
  if (m_vPoints.IsEmpty()) {
    out = zCBox3();
    return;
  }
  for (zUInt i = 0; i < m_vPoints.GetCount(); ++i) {
    const zFloat w = m_vfWidth[i];
    const zCVec3 lo = m_vPoints[i] - zCVec3(w, w, w), hi = m_vPoints[i] + zCVec3(w, w, w);
    if (i == 0) {
      out = zCBox3(lo, hi);
    } else {
      out.m_v3Min.SetMin(lo);
      out.m_v3Max.SetMax(hi);
    }
  }
}

/*
 * Measures and walks polylines, and builds straight lines and circles as point lists. A
 * zSPathPosition carries the walker's place between calls: advancing and retreating change it,
 * while the point and tangent queries read it. Segment lengths are measured afresh on each call,
 * so points may move between calls, but a stored segment index must still have a point after it.
 */
#include "common/math/zPath.h"

#include "common/math/zLine3d.h"

#include <cfloat>
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

zFloat SegmentLength(const zCPointList& p, zInt i) { return zCVec3::Distance(p[zUInt(i)], p[zUInt(i + 1)]); }

zCVec3 Blend(const zCVec3& a, const zCVec3& b, zFloat t) {
  const zFloat s = F(1.0 - t);
  return {F(D(a.m_fX) * s + D(b.m_fX) * t), F(D(a.m_fY) * s + D(b.m_fY) * t), F(D(a.m_fZ) * s + D(b.m_fZ) * t)};
}

} // namespace

zFloat zPathGetLength(const zCPointList& points) {
  zFloat sum = 0.0f;
  // Written as i + 1 < count because the count is unsigned: count - 1 would wrap on an empty list.
  for (zUInt i = 0; i + 1 < points.GetCount(); ++i) sum += SegmentLength(points, zInt(i));
  return sum;
}

void zPathGetPointAtDistance(const zCPointList& points, zCVec3& out, zFloat distance) {
  // Answering 0 here also avoids 0/0 when the first two points coincide.
  if (distance == 0.0f) {
    out = points[0];
    return;
  }
  zFloat sum = 0.0f;
  for (zUInt i = 0; i + 1 < points.GetCount(); ++i) {
    const zFloat length = SegmentLength(points, zInt(i));
    sum += length;
    // For points at 0, 4 and 10 and distance 7, the second segment is chosen with sum 10 and
    // length 6, so a = 0.5 and the result is 7. For positive distances a zero-length segment is
    // never chosen, as it leaves the sum unchanged. A negative distance extrapolates backwards
    // beyond the first point.
    if (distance <= sum) {
      // a measures from the segment's end back towards its start.
      const zFloat a = F((D(sum) - distance) / length);
      out = Blend(points[i + 1], points[i], a);
      return;
    }
  }
  out = points.GetLast();
}

zBool zPathAdvance(zSPathPosition& position, const zCPointList& points, zFloat distance) {
  const zUInt count = points.GetCount();
  if (count < 2) {
    // No segment to walk along: reading point i + 1 would leave the list.
    position = zSPathPosition();
    return true;
  }
  while (distance > 0.0f) {
    const zFloat length = SegmentLength(points, position.m_iSegment);
    const zFloat rest = F((1.0 - position.m_fT) * length);
    // The strict test makes an exact arrival at an inner point become the start of the next
    // segment. With points at 0, 4 and 10, advancing 5 from {0, 0.5} uses 2 to reach {1, 0}, then
    // 3 of 6 to stop at {1, 0.5}.
    if (distance < rest) {
      position.m_fT = F(position.m_fT + D(distance) / length);
      return false;
    }
    // On the last segment the position stops at t = 1 and any remaining distance is dropped.
    if (zUInt(position.m_iSegment) + 2 == count) {
      position.m_fT = 1.0f;
      return true;
    }
    position.m_fT = 0.0f;
    ++position.m_iSegment;
    distance = F(D(distance) - rest);
  }
  // Reached with no distance left, so the end counts only if the position already stood there.
  return position.m_fT == 1.0f && zUInt(position.m_iSegment) + 2 == count;
}

zBool zPathRetreat(zSPathPosition& position, const zCPointList& points, zFloat distance) {
  if (points.GetCount() < 2) {
    position = zSPathPosition();
    return true;
  }
  // Runs at least once even for distance 0, so {0, 0} reports the start as reached, while {2, 0}
  // is restated as {1, 1}, the same point. Retreating 5 from {1, 0.5} over points at 0, 4 and 10
  // returns to {0, 0.5}.
  for (;;) {
    const zFloat length = SegmentLength(points, position.m_iSegment);
    const zFloat back = F(D(position.m_fT) * length);
    if (distance < back) {
      position.m_fT = F(position.m_fT - D(distance) / length);
      return false;
    }
    if (position.m_iSegment == 0) {
      position.m_fT = 0.0f;
      return true;
    }
    position.m_fT = 1.0f;
    --position.m_iSegment;
    distance = F(D(distance) - back);
  }
}

void zPathGetPointAtPosition(zCVec3& out, const zSPathPosition& position, const zCPointList& points) {
  const zUInt i = zUInt(position.m_iSegment);
  out = Blend(points[i], points[i + 1], position.m_fT);
}

void zPathGetTangent(const zCPointList& points, zCVec3& out, const zSPathPosition& position) {
  const zUInt n = points.GetCount();
  if (n < 2) {
    out = zCVec3();
    return;
  }
  const zUInt i = zUInt(position.m_iSegment);
  zCVec3 start, end;
  if (n == 2) {
    start = end = points[1] - points[0];
  } else {
    // At an inner point the direction is the chord between its two neighbours. Both segments
    // meeting there use the same chord, so the tangent does not jump at the corner. The path's two
    // ends use their own segment alone.
    start = i == 0 ? points[1] - points[0] : points[i + 1] - points[i - 1];
    const zUInt last = i + 2 == n ? n - 1 : i + 2;
    end = points[last] - points[i];
  }
  // There is no zero check, so the points behind each chord must differ.
  start = start / start.GetNorm();
  end = end / end.GetNorm();
  out = Blend(start, end, position.m_fT);
}

zFloat zPathGetNearestPoint(const zCPointList& points, const zCVec3& q, zCVec3& out, zInt& segment, zFloat& t) {
  zFloat best = FLT_MAX;
  for (zUInt i = 0; i + 1 < points.GetCount(); ++i) {
    const zCVec3& a = points[i];
    const zCVec3& b = points[i + 1];
    const zCVec3 d = b - a;
    const zFloat s = zCVec3::Dot(q - a, d);
    zCVec3 candidate;
    zFloat ct;
    // Coinciding points give s = 0 and take this branch.
    if (s <= 0.0f) {
      candidate = a;
      ct = 0.0f;
    } else {
      const zFloat l2 = d.GetSquaredNorm();
      // Comparing before dividing settles the far end cheaply; below this test l2 is at least s,
      // which is above 0, so the division is defined.
      if (s > l2) {
        candidate = b;
        ct = 1.0f;
      } else {
        ct = F(D(s) / l2);
        candidate = ct == 0.0f ? a : (ct == 1.0f ? b : Blend(a, b, ct));
      }
    }
    const zFloat dist = zCVec3::SquaredDistance(candidate, q);
    // The strict test keeps the earlier segment on a tie, so a shared corner is reported as the
    // end of segment i, not the start of the next.
    if (dist < best) {
      best = dist;
      out = candidate;
      segment = zInt(i);
      t = ct;
    }
  }
  return best;
}

void zPathGetNearestPointOnly(const zCVec3& q, zCVec3& out, const zCPointList& points) {
  zInt segment = 0;
  zFloat t = 0.0f;
  zPathGetNearestPoint(points, q, out, segment, t);
}

void zPathTranslate(const zCVec3& offset, zCPointList& points) {
  for (zCVec3& p : points) p += offset;
}

void zPathSetStraight(zCPointList& points, const zCVec3& a, const zCVec3& b, zUInt segments) {
  // The list is cleared before a and b are read, so neither may refer to one of its points.
  points.Clear();
  points.Resize(segments + 1);
  // Needs at least one segment. From 0 to 10 in 4 segments the step is 2.5; repeated adding lets
  // the last point differ from b by rounding.
  const zCVec3 step = (b - a) * F(1.0 / D(segments));
  zCVec3 p = a;
  for (zUInt i = 0; i <= segments; ++i) {
    points[i] = p;
    p += step;
  }
}

void zGenerateCirclePoints(const zCVec3& a, const zCVec3& b, const zCVec3& centre, zCLine3d& sink, zFloat radius,
                           zUInt count, zBool closing) {
  const zFloat step = F(D(z2PI) / count);
  zFloat theta = 0.0f;
  for (zUInt i = 0; i < count; ++i) {
    const zFloat s = F(D(radius) * zSin(theta));
    const zFloat c = F(D(radius) * zCos(theta));
    // A true circle needs a and b perpendicular and of unit length. With count 4 the points lie
    // towards a, b, -a and -b.
    sink.AddPoint(centre + b * s + a * c);
    theta += step;
  }
  // Built from a directly, so the closing point is free of the rounding gathered in theta.
  if (closing) sink.AddPoint(centre + a * radius);
}

void zGenerateHorizontalCircle(zFloat radius, zCLine3d& sink) {
  zGenerateCirclePoints(zCVec3(0.0f, 0.0f, 1.0f), zCVec3(1.0f, 0.0f, 0.0f), zCVec3(), sink, radius, 10, false);
}

void zGenerateCircleAroundAxis(const zCVec3& axis, zCLine3d& sink, zFloat radius, const zCVec3& centre, zUInt count,
                               zBool closing) {
  // The axis must not be parallel to (1, 1, 1), or this product has no length. Normalising u and v
  // makes the axis length irrelevant: +Y gives u along (1, 0, -1) and v along (1, 0, 1).
  zCVec3 u = zCVec3::Cross(axis, zCVec3(1.0f, 1.0f, 1.0f));
  u = u / u.GetNorm();
  zCVec3 v = zCVec3::Cross(u, axis);
  v = v / v.GetNorm();
  zGenerateCirclePoints(u, v, centre, sink, radius, count, closing);
}

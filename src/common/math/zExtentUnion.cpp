/*
 * Answers containment, bounds, normal, depth, segment and drawing questions about one sphere, box,
 * cylinder or cone centred on its own origin, with y as the axis of the round shapes. The setters
 * store a shape's sizes together with iType, and the other methods branch on iType to choose the
 * fields they read; in the switches an unlisted type is treated as a box. The oriented extent adds
 * a frame: a world point is taken into it, the plain extent answers there, and the result is
 * turned back to world space.
 */
#include "common/math/zExtentUnion.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zGeomQueries.h"
#include "common/math/zShapes.h"
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

zFloat RadialSq(const zCVec3& p) { return p.GetSquaredNormXZ(); }
// NaN fails the comparison and so comes out as 0 too.
zFloat AtLeastZero(zFloat v) { return v > 0.0f ? v : 0.0f; }

// One step of the generator and its value in 0..1 inclusive.
zFloat Step(zUInt32* state) {
  *state = *state * 214013u + 2531011u;
  // The low bits of such a generator repeat quickly, so bits 16 to 30 are used. From state 1 the
  // next state is 2745024, whose bits give 41 and a value of about 0.00125.
  return F(D((*state >> 16) & 0x7FFFu) / 32767.0);
}

// The extents share one random state.
zUInt32 s_uRandomState = 1;

} // namespace

zBool zCExtentUnion::IsInside(const zCVec3& p, const zCExtentUnion& e) {
  switch (e.iType) {
  case Sphere:
    return D(e.m_fSphereRadius) * e.m_fSphereRadius >= D(p.GetSquaredNorm());
  case Cylinder:
    return zAbs(p.m_fY) <= e.m_fCylinderHalfHeight &&
           D(e.m_fCylinderRadius) * e.m_fCylinderRadius >= D(RadialSq(p));
  case Cone:
    // The apex is at y = -half height, and the point's angle from the axis is measured there. With
    // half height 1, the point (0.5, 0, 0) lies at atan2(0.5, 1), about 0.46, and is inside a half
    // angle of 0.5.
    return e.m_fConeHalfAngle >= zAtan2(zSqrt(RadialSq(p)), F(D(p.m_fY) + e.m_fConeHalfHeight));
  default:
    // The box comparison is strict: a point exactly on a face is outside, while one on a sphere's
    // surface is inside.
    return zAbs(p.m_fX) < e.m_v3HalfExtents.m_fX && zAbs(p.m_fY) < e.m_v3HalfExtents.m_fY &&
           zAbs(p.m_fZ) < e.m_v3HalfExtents.m_fZ;
  }
}

zBool zCExtentUnion::IsInsideWithMargin(const zCExtentUnion& e, const zCVec3& p, zFloat m) {
  switch (e.iType) {
  case Sphere: {
    // A negative margin shrinks the shape. Without the floor at 0, a radius of 1 with margin -3
    // would become -2, and its square would accept points up to 2 away.
    const zFloat r = AtLeastZero(F(D(e.m_fSphereRadius) + m));
    return D(r) * r >= D(p.GetSquaredNorm());
  }
  case Cylinder:
  case Cone: {
    if (!(D(e.m_fCylinderHalfHeight) + m >= D(zAbs(p.m_fY)))) return false;
    const zFloat r = AtLeastZero(F(D(e.m_fCylinderRadius) + m));
    return D(r) * r >= D(RadialSq(p));
  }
  default:
    for (zInt k = 0; k < 3; ++k) {
      if (!(D(e.m_v3HalfExtents[k]) + m > D(zAbs(p[k])))) return false;
    }
    return true;
  }
}

void zCExtentUnion::GetBox(const zCExtentUnion& e, zCBox3& out) {
  zCVec3 h;
  switch (e.iType) {
  case Sphere:
    h = {e.m_fSphereRadius, e.m_fSphereRadius, e.m_fSphereRadius};
    break;
  case Cylinder:
    h = {e.m_fCylinderRadius, e.m_fCylinderHalfHeight, e.m_fCylinderRadius};
    break;
  case Cone: {
    const zFloat b = GetConeBaseRadius(e);
    h = {b, e.m_fConeHalfHeight, b};
    break;
  }
  default:
    h = e.m_v3HalfExtents;
    break;
  }
  out = zCBox3::FromPoints(-h, h);
}

void zCExtentUnion::GetWorldBox(const zCExtentUnion& e, zCBox3& out, const zCMatrix4& m) {
  if (e.iType == Sphere) {
    // A sphere looks the same however it is turned, so only the translation of m is used; a scale
    // in m does not change the radius. Boxing its rotated local box would give a larger result.
    out = zCBox3::FromCenterRadius(m.GetTranslation(), e.m_fSphereRadius);
    return;
  }
  zCBox3 local;
  GetBox(e, local);
  zCBox3::Transform(m, local, out);
}

void zCExtentUnion::GetNormal(const zCExtentUnion& e, const zCVec3& p, zCVec3& out) {
  switch (e.iType) {
  case Sphere: {
    const zFloat length = p.GetNorm();
    out = length <= 1e-7f ? zCVec3::Up : p / length;
    return;
  }
  case Cylinder:
  case Cone: {
    const zFloat radial = zSqrt(RadialSq(p));
    const zFloat cap = F(D(e.m_fCylinderHalfHeight) - zAbs(p.m_fY));
    const zFloat side = F(D(e.m_fCylinderRadius) - radial);
    // The nearer surface gives the normal, and a tie goes to the side. In a cylinder of radius 2
    // and half height 1, the point (0.5, 0.9, 0) is 1.5 from the side and 0.1 from the cap, so the
    // normal is (0, 1, 0).
    if (side > cap) {
      out = {0.0f, p.m_fY >= 0.0f ? 1.0f : -1.0f, 0.0f};
    } else if (radial <= 1e-7f) {
      // On the axis there is no radial direction to divide out, so a fixed one is returned.
      out = zCVec3::AxisX;
    } else {
      out = {F(D(p.m_fX) / radial), 0.0f, F(D(p.m_fZ) / radial)};
    }
    return;
  }
  default: {
    const zCVec3 d = e.m_v3HalfExtents - p.GetAbs();
    zInt k;
    // Picks the axis with the smallest gap to its face. For half extents (1, 2, 3) and p = (0.5,
    // -1.9, 0) the gaps are (0.5, 0.1, 3), so k is 1 and the normal (0, -1, 0).
    if (d.m_fX > d.m_fY) {
      k = d.m_fY > d.m_fZ ? 2 : 1;
    } else {
      k = d.m_fZ < d.m_fX ? 2 : 0;
    }
    // out is cleared before p[k] is read, so the two must not be the same object.
    out = zCVec3::Zero;
    out[k] = p[k] >= 0.0f ? 1.0f : -1.0f;
    return;
  }
  }
}

// Positive inside, 0 on the surface, negative outside. Beyond a box corner this is the largest
// excess along one axis, not the straight distance: (2, 2, 0) against half extents of 1 gives -1.
zFloat zCExtentUnion::GetDepth(const zCVec3& p, const zCExtentUnion& e) {
  switch (e.iType) {
  case Sphere:
    return F(D(e.m_fSphereRadius) - p.GetNorm());
  case Cylinder:
  case Cone: {
    const zFloat side = F(D(e.m_fCylinderRadius) - zSqrt(RadialSq(p)));
    const zFloat cap = F(D(e.m_fCylinderHalfHeight) - zAbs(p.m_fY));
    return side < cap ? side : cap;
  }
  default:
    return (e.m_v3HalfExtents - p.GetAbs()).GetMinComponent();
  }
}

zBool zCExtentUnion::IntersectSegment(const zCVec3& a, const zCExtentUnion& e, const zCVec3& b, zCVec3* out) {
  if (e.iType == Box) {
    zFloat t;
    if (!zIntersectSegmentBox(a, e.m_v3HalfExtents, b, -e.m_v3HalfExtents, &t)) return false;
    // The parameter runs from b towards a, so b acts as the start of the segment. The sphere
    // branch likewise returns the crossing nearer to b.
    if (out) *out = zCVec3::AddScaled(b, a - b, t);
    return true;
  }
  // The same question whether or not the caller wants the point.
  zCVec3 first, second;
  if (!zIntersectSegmentSphere(zCVec3::Zero, b, a, e.m_fSphereRadius, &first, &second)) return false;
  if (out) *out = zCVec3::SquaredDistance(first, b) < zCVec3::SquaredDistance(second, b) ? first : second;
  return true;
}

void zCExtentUnion::Scale(const zCVec3& s, zCExtentUnion& e) {
  // The side factor of round shapes: whichever of x and z departs further from 1.
  const zFloat side = zAbs(F(D(s.m_fX) - 1.0)) > zAbs(F(D(s.m_fZ) - 1.0)) ? s.m_fX : s.m_fZ;
  switch (e.iType) {
  case Sphere: {
    zFloat f;
    (s - zCVec3(1.0f, 1.0f, 1.0f)).GetLargestAbsComponent(f);
    // f is the departure from 1, hence 1 + f: a scale of (1, 1, 3) gives f = 2 and triples the
    // radius.
    e.m_fSphereRadius = F(D(e.m_fSphereRadius) * (1.0 + f));
    break;
  }
  case Cylinder:
    e.m_fCylinderHalfHeight *= s.m_fY;
    e.m_fCylinderRadius *= side;
    break;
  case Cone: {
    // The base radius must be taken before the half height changes. The new angle then follows
    // from the scaled base and height: a base of 1 and full height of 2, widened by 2, gives
    // atan2(2, 2), a quarter of pi.
    const zFloat b = F(D(zTan(e.m_fConeHalfAngle)) * 2.0 * e.m_fConeHalfHeight);
    e.m_fConeHalfHeight *= s.m_fY;
    e.m_fConeHalfAngle = zAtan2(F(D(b) * side), F(2.0 * e.m_fConeHalfHeight));
    break;
  }
  default:
    e.m_v3HalfExtents *= s;
    break;
  }
}

void zCExtentUnion::RandomPoint(zUInt32* state, zCVec3& out, const zCExtentUnion& e) {
  // Three values are drawn whatever the shape, so each call advances the state by the same number
  // of steps.
  const D u1 = Step(state), u2 = Step(state), u3 = Step(state);
  // The longitude covers the whole circle: over half of it only, no point ever had z < 0.
  const D longitude = u1 * z2PI - D(zPI);
  switch (e.iType) {
  case Sphere: {
    const D latitude = u2 * zPI - D(zHALF_PI);
    // The cube draws points towards the centre: u3 = 0.5 gives an eighth of the radius. The square
    // in the cylinder branch does the same around the axis.
    const D d = D(e.m_fSphereRadius) * F(u3 * u3 * u3);
    const D c = std::cos(latitude);
    out = {F(d * c * std::sin(longitude)), F(d * std::sin(latitude)), F(d * c * std::cos(longitude))};
    return;
  }
  case Cylinder:
  case Cone: {
    const D d = D(e.m_fCylinderRadius) * F(u2 * u2);
    const D h = e.m_fCylinderHalfHeight;
    // The height maps 0..1 onto -h..h: u3 = 0.75 with h = 2 gives 1.
    out = {F(d * std::sin(longitude)), F(u3 * 2.0 * h - h), F(d * std::cos(longitude))};
    return;
  }
  default: {
    const zCVec3& h = e.m_v3HalfExtents;
    out = {F(u3 * 2.0 * h.m_fX - h.m_fX), F(u2 * 2.0 * h.m_fY - h.m_fY), F(u1 * 2.0 * h.m_fZ - h.m_fZ)};
    return;
  }
  }
}

void zCExtentUnion::Draw(const zCExtentUnion& e, const zCMatrix4& m, zIDebugDrawer& drawer,
                         const zSDrawParams& params) {
  switch (e.iType) {
  case Sphere:
    drawer.DrawSphere(m, e.m_fSphereRadius, params);
    return;
  case Cylinder:
    drawer.DrawCylinder(e.m_fCylinderRadius, e.m_fCylinderHalfHeight, -e.m_fCylinderHalfHeight, m, params);
    return;
  case Cone: {
    const zCVec3 axis = m.GetRow(1);
    // Row 1 of m is the shape's y axis in world space. The apex lies half the height back along
    // it, matching IsInside, and the cone takes the full height.
    const zCCone cone(zCVec3::SubScaled(m.GetTranslation(), axis, e.m_fConeHalfHeight), axis,
                      2.0f * e.m_fConeHalfHeight, e.m_fConeHalfAngle);
    drawer.DrawCone(cone, params);
    return;
  }
  default: {
    zCOBox3 box;
    box.m_m4Transform = m;
    box.m_b3Box = zCBox3(-e.m_v3HalfExtents, e.m_v3HalfExtents);
    drawer.DrawOBox(box, params);
    return;
  }
  }
}

void zCExtentUnion::DrawFootprint(const zCMatrix4& m, const zCExtentUnion& e, zIDebugDrawer& drawer,
                                  const zSDrawParams& params) {
  zFloat radius;
  switch (e.iType) {
  case Sphere:
    radius = e.m_fSphereRadius;
    break;
  case Cylinder:
    radius = e.m_fCylinderRadius;
    break;
  case Cone:
    radius = GetConeBaseRadius(e);
    break;
  default: {
    const zFloat x = e.m_v3HalfExtents.m_fX, z = e.m_v3HalfExtents.m_fZ;
    // The first corner is repeated to close the strip. The outline lies at local y = 0, through
    // the centre and not at the bottom.
    const zCVec3 local[5] = {{x, 0, z}, {-x, 0, z}, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}};
    zCVec3 points[5];
    zCMatrix4::TransformPoints(local, points, m, 5);
    drawer.DrawLineStrip(zSPointArray{points, 5}, params);
    return;
  }
  }
  drawer.DrawCircle(m.GetTranslation(), radius, m.GetRow(1), params);
}

void zCExtentUnion::DrawEither(const zCExtentUnion& e, const zCMatrix4& m, zIDebugDrawer& drawer, zBool whole) {
  const zSDrawParams& params = zSDrawParams::zSDrawParamsDefault;
  if (whole) {
    Draw(e, m, drawer, params);
  } else {
    DrawFootprint(m, e, drawer, params);
  }
}

zFloat zCExtentUnion::GetConeBaseRadius(const zCExtentUnion& e) {
  // The cone widens over its full height, twice the half height: half height 1 at a quarter of pi
  // gives 2.
  return F(2.0 * e.m_fConeHalfHeight * zTan(e.m_fConeHalfAngle));
}

zFloat zCExtentUnion::GetHalfHeight(const zCExtentUnion& e) {
  switch (e.iType) {
  case Sphere:
    return e.m_fSphereRadius;
  case Cylinder:
    return e.m_fCylinderHalfHeight;
  case Cone:
    return e.m_fConeHalfHeight;
  default:
    return e.m_v3HalfExtents.m_fY;
  }
}

// Sizes and type are set together because iType decides which fields are read; changing iType
// alone would leave methods reading sizes never set for that shape.
void zCExtentUnion::SetSphere(zCExtentUnion& e, zFloat radius) {
  e.m_fSphereRadius = radius;
  e.iType = Sphere;
}

void zCExtentUnion::SetBox(zCExtentUnion& e, const zCVec3& halfExtents) {
  e.m_v3HalfExtents = halfExtents;
  e.iType = Box;
}

void zCExtentUnion::SetCylinder(zCExtentUnion& e, zFloat radius, zFloat halfHeight) {
  e.m_fCylinderRadius = radius;
  e.m_fCylinderHalfHeight = halfHeight;
  e.iType = Cylinder;
}

void zCExtentUnion::SetCone(zCExtentUnion& e, zFloat halfAngle, zFloat halfHeight) {
  e.m_fConeHalfAngle = halfAngle;
  e.m_fConeHalfHeight = halfHeight;
  e.iType = Cone;
}

// Sizes stop at 0, so shrinking too far cannot be undone: a radius of 1 grown by -3 and then by 3
// ends at 3.
void zCExtentUnion::Grow(zCExtentUnion& e, zFloat m) {
  switch (e.iType) {
  case Sphere:
    e.m_fSphereRadius = AtLeastZero(F(D(e.m_fSphereRadius) + m));
    return;
  case Cylinder:
  case Cone:
    e.m_fCylinderRadius = AtLeastZero(F(D(e.m_fCylinderRadius) + m));
    e.m_fCylinderHalfHeight = AtLeastZero(F(D(e.m_fCylinderHalfHeight) + m));
    return;
  default:
    for (zInt k = 0; k < 3; ++k) e.m_v3HalfExtents[k] = AtLeastZero(F(D(e.m_v3HalfExtents[k]) + m));
    return;
  }
}

void zCOExtentUnion::GetOBox(const zCOExtentUnion& e, zCOBox3& out) {
  out.m_m4Transform = e.m_m4Frame;
  zCExtentUnion::GetBox(e.m_oExtent, out.m_b3Box);
}

void zCOExtentUnion::GetNormal(const zCOExtentUnion& e, const zCVec3& p, zCVec3& out) {
  zCVec3 local, n;
  zCMatrix4::InverseTransformPoint(local, p, e.m_m4Frame);
  zCExtentUnion::GetNormal(e.m_oExtent, local, n);
  // The normal is a direction, so it is only turned by the frame; moving it by the translation as
  // well would spoil it.
  zCMatrix4::TransformDirection(out, n, e.m_m4Frame);
}

void zCOExtentUnion::RandomPoint(const zCOExtentUnion& e, zCVec3& out) {
  zCVec3 local;
  // The state is shared between oriented extents and starts at 1, so the points returned depend on
  // how many calls came before, on whichever extent.
  zCExtentUnion::RandomPoint(&s_uRandomState, local, e.m_oExtent);
  zCMatrix4::TransformPoint(out, local, e.m_m4Frame);
}

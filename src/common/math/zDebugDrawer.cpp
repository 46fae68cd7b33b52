/*
 * Breaks debug shapes down into lines, quads, circles and spheres that the drawer's basic calls
 * can show. Strips and pairs end in DrawLineColoured, 2D shapes are placed at z = 0 and reuse the
 * 3D calls, and boxes are checked for emptiness before their corners are passed on. The free
 * routines build outlines on top of a drawer. Timed spheres live in a static list reached through
 * g_pTimedDebugSpheres: Update ages and removes them, and Draw shows each at its interpolated
 * place and size.
 */
#include "common/math/zDebugDrawer.h"

#include "common/math/zLine3d.h"
#include "common/math/zViewVolume.h"
#include "common/reflection/zMetaClass.h"
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

constexpr zCVec3 kAxisY{0.0f, 1.0f, 0.0f};
constexpr zCVec3 kAxisZ{0.0f, 0.0f, 1.0f};
constexpr zCVec3 kOnes{1.0f, 1.0f, 1.0f};
constexpr zCColor kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr zCColor kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr zCColor kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// The line width of the free drawing routines.
constexpr zFloat kThinLine = 0.1f;

zCVec3 Lift(const zCVec2& p) { return {p.m_fX, p.m_fY, 0.0f}; }

// v divided by its length, no zero check.
zCVec3 Unit(const zCVec3& v) {
  const zFloat length = v.GetNorm();
  return {F(D(v.m_fX) / length), F(D(v.m_fY) / length), F(D(v.m_fZ) / length)};
}

// One inverted axis is enough to make a box empty. A flat box, with min equal to max on an axis,
// still counts as drawable.
zBool IsEmptyBox(const zCVec3& min, const zCVec3& max) {
  return min.m_fX > max.m_fX || min.m_fY > max.m_fY || min.m_fZ > max.m_fZ;
}

// Outlines drawn by the free routines: white-default state with a colour.
zSDrawParams OutlineParams(const zCColor& colour) { return zSDrawParams(colour); }

void Strip(zIDebugDrawer& drawer, const zCVec3* points, zUInt count, const zSDrawParams& params) {
  drawer.DrawLineStrip(zSPointArray{points, count}, params);
}

} // namespace

void zIDebugDrawer::DrawSphereAt(const zCVec3& centre, zFloat radius, const zSDrawParams& params) {
  zCMatrix4 m;
  // Row 3 is the translation row; DrawAxes reads the origin of its matrix from the same place.
  m.SetRow(3, centre);
  DrawSphere(m, radius, params);
}

void zIDebugDrawer::DrawTriangleMesh(const zSTriangleMesh& mesh, const zSDrawParams& params) {
  DrawTriangleMeshAt(mesh, zCMatrix4::Identity, params);
}

void zIDebugDrawer::DrawModel(const zCMesh& mesh, const zSDrawParams& params) {
  DrawModelAt(mesh, zCMatrix4::Identity, params);
}

void zIDebugDrawer::DrawCircle(const zCVec3& centre, zFloat radius, const zCVec3& normal, const zSDrawParams& params) {
  // Both cross products lie in the plane of the circle and are perpendicular to each other: normal
  // (1, 0, 0) gives (0, -1, 1) and (0, 1, 1). Neither is scaled to length 1 here.
  const zCVec3 u = zCVec3::Cross(normal, kOnes);
  const zCVec3 v = zCVec3::Cross(u, normal);
  DrawCircleAxes(centre, radius, u, v, params);
}

void zIDebugDrawer::DrawBillboard(TextureHandle texture, const zCVec3& centre, zFloat size) {
  const zFloat half = size / 2.0f;
  // Up and normal must be neither zero nor parallel, because Unit divides by the length unchecked.
  // With up = Y and normal = Z, r points along +X, and size 2 at the origin gives corners from
  // (-1, -1, 0) round to (-1, 1, 0).
  const zCVec3 r = Unit(zCVec3::Cross(m_v3BillboardUp, m_v3BillboardNormal)) * half;
  const zCVec3 u = Unit(m_v3BillboardUp) * half;
  zSDrawParams params;
  params.m_pTexture = texture;
  params.m_bAlphaTest = 1;
  params.m_bWireframe = 0;
  DrawQuad(centre - r - u, centre + r - u, centre + r + u, centre - r + u, params);
}

void zIDebugDrawer::DrawObjectIcon(const zCMetaClass& metaClass, const zCVec3& centre, zFloat size, zInt) {
  if (metaClass.HasIcon()) DrawIcon(metaClass.GetIcon(), centre, size);
}

void zIDebugDrawer::DrawOBox(const zCOBox3& box, const zSDrawParams& params) {
  if (IsEmptyBox(box.m_b3Box.m_v3Min, box.m_b3Box.m_v3Max)) return;
  DrawBoxAt(box.m_b3Box, box.m_m4Transform, params);
}

void zIDebugDrawer::DrawBoxAt(const zCBox3& box, const zCMatrix4& m, const zSDrawParams& params) {
  // The empty box has its corners at plus and minus FLT_MAX; without this test it would go out as
  // a gigantic box.
  if (IsEmptyBox(box.m_v3Min, box.m_v3Max)) return;
  DrawBoxCornersAt(box.m_v3Min, box.m_v3Max, m, params);
}

void zIDebugDrawer::DrawBox(const zCBox3& box, const zCColor& colour, const zSDrawParams& params) {
  if (IsEmptyBox(box.m_v3Min, box.m_v3Max)) return;
  DrawBoxCorners(box.m_v3Min, box.m_v3Max, colour, params);
}

void zIDebugDrawer::DrawBoxWide(const zCBox3& box, const zCColor& colour, zFloat width, const zSDrawParams& params) {
  if (IsEmptyBox(box.m_v3Min, box.m_v3Max)) return;
  DrawBoxCornersWide(box.m_v3Min, box.m_v3Max, colour, width, params);
}

void zIDebugDrawer::DrawLineStrip(const zSPointArray& points, const zSDrawParams& params) {
  if (points.m_uCount < 2) return;
  // n points give n - 1 segments. The strip is not closed, so a caller that wants a loop repeats
  // its first point at the end.
  for (zUInt i = 1; i < points.m_uCount; ++i) {
    DrawLineColoured(points.m_pPoints[i - 1], points.m_pPoints[i], params.m_fWidth, params.m_cColor, params);
  }
}

void zIDebugDrawer::DrawAxes(const zCMatrix4& m, zFloat length, zFloat headSize, const zSDrawParams& params) {
  const zCVec3 o = m.GetTranslation();
  const zCColor colours[3] = {kRed, kGreen, kBlue};
  for (zInt k = 0; k < 3; ++k) {
    // Rows 0 to 2 are the x, y and z axes, drawn red, green and blue. They are not normalized, so
    // a scaled matrix gives arrows of scaled length.
    DrawArrow(o, zCVec3::AddScaled(o, m.GetRow(k), length), colours[k], headSize, 1.0f, params);
  }
}

void zIDebugDrawer::DrawPointMarker(const zCVec3& p, const zCColor& colour, zFloat radius, zFloat s,
                                    const zSDrawParams& params) {
  // The sphere takes its colour from params; the colour argument goes to the lines alone.
  DrawSphereAt(p, radius, params);
  // Six offsets along the axes, then twelve diagonals in the coordinate planes, whose lines are
  // longer by the square root of 2. The 18 offsets need 36 points, so the three counts below must
  // change together.
  const zCVec3 offsets[18] = {{s, 0, 0},  {-s, 0, 0},  {0, s, 0},  {0, -s, 0}, {0, 0, s},   {0, 0, -s},
                              {s, s, 0},  {s, -s, 0},  {-s, s, 0}, {-s, -s, 0}, {0, s, s},  {0, -s, s},
                              {0, s, -s}, {0, -s, -s}, {s, 0, s},  {-s, 0, s},  {s, 0, -s}, {-s, 0, -s}};
  zCVec3 pairs[36];
  for (zInt i = 0; i < 18; ++i) {
    pairs[2 * i] = p;
    pairs[2 * i + 1] = p + offsets[i];
  }
  DrawLinePairs(zSPointArray{pairs, 36}, 1.0f, colour, params);
}

void zIDebugDrawer::DrawLinePairs(const zSPointArray& points, zFloat width, const zCColor& colour,
                                  const zSDrawParams& params) {
  // An odd last point has no partner and is left out: five points give two lines.
  for (zUInt i = 0; i < points.m_uCount / 2; ++i) {
    DrawLineColoured(points.m_pPoints[2 * i], points.m_pPoints[2 * i + 1], width, colour, params);
  }
}

void zIDebugDrawer::DrawAxisCircles(const zCVec3& centre, zFloat radius, const zSDrawParams& params) {
  DrawCircle(centre, radius, zCVec3::AxisX, params);
  DrawCircle(centre, radius, kAxisY, params);
  DrawCircle(centre, radius, kAxisZ, params);
}

void zIDebugDrawer::DrawFrustum(const zSViewVolume& volume, const zSDrawParams& params) {
  zCVec3 c[8];
  volume.GetCorners(c);
  // One strip covers all 12 edges in 15 segments, going over three edges twice. It relies on
  // corners 0-3 and 4-7 each running round one face in the same order, with corner k joined to
  // corner k + 4.
  const zCVec3 strip[16] = {c[0], c[1], c[2], c[3], c[0], c[4], c[7], c[6],
                            c[5], c[4], c[5], c[1], c[2], c[6], c[7], c[3]};
  Strip(*this, strip, 16, params);
}

void zIDebugDrawer::DrawPyramid(const zCVec3& apex, const zCVec3& baseCentre, zFloat angle,
                                const zSDrawParams& params) {
  const zCVec3 d = baseCentre - apex;
  zCVec3 w, h;
  // When the axis is nearly vertical, its cross product with Y almost vanishes and Unit would
  // divide by a length near zero, so X serves as the width direction. If apex and base centre
  // nearly coincide as well, Y replaces d to keep h defined.
  if (D(d.m_fX) * d.m_fX + D(d.m_fZ) * d.m_fZ < D(0.001f)) {
    const zCVec3 axis = D(zAbs(d.m_fY)) < D(0.01f) ? kAxisY : d;
    w = zCVec3::AxisX;
    h = Unit(zCVec3::Cross(axis, w));
  } else {
    w = Unit(zCVec3::Cross(kAxisY, d));
    h = Unit(zCVec3::Cross(d, w));
  }
  // The angle is the full vertical opening in degrees, halved and turned into radians. A 90 degree
  // angle at distance 10 gives a half height of 10 and, at the 4:3 ratio, a half width of about
  // 13.33.
  const zFloat r = F(D(d.GetNorm()) * zTan(F(D(angle) * D(0.017453292f) / 2.0)));
  const zFloat r43 = F(D(r) * D(1.3333334f));
  const zCVec3 hr = h * r, wr = w * r43;
  const zCVec3 q1 = baseCentre + hr + wr;
  const zCVec3 q2 = baseCentre + hr - wr;
  const zCVec3 q3 = baseCentre - hr - wr;
  const zCVec3 q4 = baseCentre - hr + wr;
  DrawLine(apex, q1, params);
  DrawLine(apex, q2, params);
  DrawLine(apex, q3, params);
  DrawLine(apex, q4, params);
  DrawLine(q1, q2, params);
  DrawLine(q2, q3, params);
  DrawLine(q3, q4, params);
  DrawLine(q4, q1, params);
}

void zIDebugDrawer::DrawCone(const zCCone& cone, const zSDrawParams& params) {
  const zCVec3 e = zCVec3::AddScaled(cone.m_v3Apex, cone.m_v3Axis, cone.m_fHeight);
  const zFloat r = F(D(zTan(cone.m_fHalfAngle)) * cone.m_fHeight);
  // The reference must not be parallel to the axis, or the cross product below would be zero and
  // could not be normalized.
  const zCVec3 reference = zCVec3::IsParallelToUp(cone.m_v3Axis) ? zCVec3::AxisX : kAxisY;
  const zCVec3 s1 = Unit(zCVec3::Cross(cone.m_v3Axis, reference)) * r;
  // This has length r like s1 provided that the cone's axis is a unit vector; the base centre e
  // depends on that too.
  const zCVec3 s2 = zCVec3::Cross(cone.m_v3Axis, s1);
  // Two triangles through the axis, at right angles to each other, drawn without lifting the pen:
  // each runs from the apex across the base centre and back.
  const zCVec3 strip[9] = {cone.m_v3Apex, e + s1, e, e - s1, cone.m_v3Apex, e + s2, e, e - s2, cone.m_v3Apex};
  Strip(*this, strip, 9, params);
  DrawCircle(e, r, cone.m_v3Axis, params);
}

void zIDebugDrawer::DrawRect2d(const zCVec2& a, const zCVec2& b, TextureHandle texture, const zSDrawParams& params) {
  // The overrides go into a copy, so the caller's params stay untouched. Depth testing and writing
  // are off and blending is on, which lays the rectangle over what is already drawn.
  zSDrawParams p = params;
  p.m_pTexture = texture;
  p.m_bDepthWrite = 0;
  p.m_bDepthTest = 0;
  p.m_bAlphaBlend = 1;
  p.m_bWireframe = 0;
  p.m_fWidth = 1.0f;
  DrawQuad({a.m_fX, b.m_fY, 0.0f}, {b.m_fX, b.m_fY, 0.0f}, {b.m_fX, a.m_fY, 0.0f}, {a.m_fX, a.m_fY, 0.0f}, p);
}

void zIDebugDrawer::DrawRectOutline2d(const zCVec2& a, const zCVec2& b, zFloat width, const zSDrawParams& params) {
  DrawLine2d({a.m_fX, a.m_fY}, {b.m_fX, a.m_fY}, width, params);
  DrawLine2d({b.m_fX, a.m_fY}, {b.m_fX, b.m_fY}, width, params);
  DrawLine2d({b.m_fX, b.m_fY}, {a.m_fX, b.m_fY}, width, params);
  DrawLine2d({a.m_fX, b.m_fY}, {a.m_fX, a.m_fY}, width, params);
}

void zIDebugDrawer::DrawLine2d(const zCVec2& from, const zCVec2& to, zFloat, const zSDrawParams& params) {
  DrawLine(Lift(from), Lift(to), params);
}

void zIDebugDrawer::DrawArrow2d(const zCVec2& from, const zCVec2& to, const zCColor& colour, zFloat headSize,
                                zFloat width, const zSDrawParams& params) {
  DrawArrow(Lift(from), Lift(to), colour, headSize, width, params);
}

void zIDebugDrawer::DrawCircle2d(const zCVec2& centre, zFloat radius, const zSDrawParams& params) {
  DrawCircleAxes(Lift(centre), radius, zCVec3::AxisX, kAxisY, params);
}

void zIDebugDrawer::DrawQuad2d(const zCVec2& a, const zCVec2& b, const zCVec2& c, const zCVec2& d,
                               const zSDrawParams& params) {
  DrawQuad(Lift(a), Lift(b), Lift(c), Lift(d), params);
}

void zDrawDirectionCone(const zCVec3& p, zIDebugDrawer& drawer, const zCVec3& dir, const zCColor& colour, zFloat radius,
                        zFloat angle) {
  // Rounding can push z of a unit vector just past 1, where the arc cosine has no real result.
  const zFloat z = dir.m_fZ < -1.0f ? -1.0f : (dir.m_fZ > 1.0f ? 1.0f : dir.m_fZ);
  zFloat h0 = zAcos(z);
  // The arc cosine covers 0 to pi, so the sign of x chooses the side. Angles run from +z towards
  // +x, matching the sine and cosine in at(): direction (1, 0, 0) gives pi/2 and a point on +x.
  // The direction should be a unit vector in the xz plane, since its y is ignored.
  if (dir.m_fX < 0.0f) h0 = -h0;
  // The angle is in radians and is centred on the direction: 1.6 gives 16 chords of 0.1 each, from
  // 0.8 before it to 0.8 after it.
  const zFloat step = F(D(angle) / 16.0);
  zFloat theta = F(D(h0) - D(angle) / 2.0);
  auto at = [&](zFloat t) {
    return zCVec3(F(p.m_fX + D(radius) * zSin(t)), p.m_fY, F(p.m_fZ + D(radius) * zCos(t)));
  };
  const zSDrawParams& params = zSDrawParams::zSDrawParamsDefault;
  zCVec3 last = at(theta);
  drawer.DrawLineColoured(p, last, kThinLine, colour, params);
  for (zInt i = 0; i < 16; ++i) {
    theta = F(D(theta) + step);
    const zCVec3 next = at(theta);
    drawer.DrawLineColoured(last, next, kThinLine, colour, params);
    last = next;
  }
  drawer.DrawLineColoured(last, p, kThinLine, colour, params);
}

void zDrawLine3d(zIDebugDrawer& drawer, const zSDrawParams& params, const zCLine3d& line) {
  const zCTArray<zCVec3>& points = line.GetPoints();
  // An empty array has no element 0 to take the address of. Null with count 0 is harmless, as
  // DrawLineStrip returns before reading the points.
  drawer.DrawLineStrip(zSPointArray{points.GetCount() ? &points[0] : nullptr, points.GetCount()}, params);
}

void zDrawProgressBar(const zCVec3& p, zIDebugDrawer& drawer, zFloat value, zFloat maximum, zFloat length) {
  const zCVec3 start = zCVec3::SubScaled(p, kAxisZ, length / 2.0f);
  // The bar lies along z, centred on p. Value 3 of 4 with length 10 puts the split 7.5 from the
  // start: green from -5 to 2.5, red from there to 5. The maximum must not be zero, and a value
  // outside 0..maximum moves the split past an end of the bar.
  const zCVec3 split = zCVec3::AddScaled(start, kAxisZ, F(D(value) / maximum * length));
  const zCVec3 end = zCVec3::AddScaled(p, kAxisZ, length / 2.0f);
  const zSDrawParams& params = zSDrawParams::zSDrawParamsDefault;
  drawer.DrawLineColoured(start, split, kThinLine, kGreen, params);
  drawer.DrawLineColoured(split, end, kThinLine, kRed, params);
}

void zDrawFlatArrowHead(const zCVec3& p, const zCVec3& dir, zIDebugDrawer& drawer, zFloat width, zFloat length) {
  zCVec3 side = zCVec3::Cross(kAxisY, dir);
  // A vertical direction is parallel to Y, so the cross product vanishes and X stands in for the
  // side.
  if (!side.SafeNormalize()) side = zCVec3::AxisX;
  const zCVec3 back = zCVec3::SubScaled(p, dir, length / 2.0f);
  const zCVec3 tip = zCVec3::AddScaled(p, dir, length / 2.0f);
  const zCVec3 strip[4] = {zCVec3::AddScaled(back, side, width / 2.0f), tip,
                           zCVec3::SubScaled(back, side, width / 2.0f), zCVec3::AddScaled(back, side, width / 2.0f)};
  Strip(drawer, strip, 4, OutlineParams(kRed));
}

void zDrawArrowOutline(const zCVec3& tip, const zCVec3& tail, const zCColor& colour, zIDebugDrawer& drawer,
                       zFloat a, zFloat b, zFloat c) {
  const zCVec3 along = tip - tail;
  zCVec3 dir = along;
  if (!dir.SafeNormalize()) dir = kAxisZ;
  // Crossing with Z keeps the side in the xy plane, so arrows from zDrawArrowOutline2d stay flat
  // at z = 0. An arrow along z has no such side and takes X.
  zCVec3 side = zCVec3::Cross(kAxisZ, dir);
  if (!side.SafeNormalize()) side = zCVec3::AxisX;
  // The head starts c before the tip. From the origin to (10, 0, 0) with a = 1, b = 3 and c = 2,
  // the base is at x = 8, the shaft edges at y = 0.5 and -0.5, and the head corners at y = 1.5 and
  // -1.5.
  const zCVec3 base = zCVec3::AddScaled(tail, dir, along.GetNorm() - c);
  const zFloat ha = a / 2.0f, hb = b / 2.0f;
  const zCVec3 strip[8] = {zCVec3::AddScaled(tail, side, ha), zCVec3::AddScaled(base, side, ha),
                           zCVec3::AddScaled(base, side, hb), tip,
                           zCVec3::SubScaled(base, side, hb), zCVec3::SubScaled(base, side, ha),
                           zCVec3::SubScaled(tail, side, ha), zCVec3::AddScaled(tail, side, ha)};
  Strip(drawer, strip, 8, OutlineParams(colour));
}

void zDrawArrowOutline2d(const zCVec2& tip, const zCVec2& tail, const zCColor& colour, zIDebugDrawer& drawer,
                         zFloat shaftWidth, zFloat headWidth, zFloat headLength) {
  zDrawArrowOutline(Lift(tip), Lift(tail), colour, drawer, shaftWidth, headWidth, headLength);
}

// The list is a static object; the pointer lets code that runs during start-up or shut-down find out
// whether it is there.
zCTimedDebugSpheres* g_pTimedDebugSpheres = nullptr;

namespace {
zCTimedDebugSpheres s_oTimedDebugSpheres;
}

zCTimedDebugSpheres::zCTimedDebugSpheres() { g_pTimedDebugSpheres = this; }

zCTimedDebugSpheres::~zCTimedDebugSpheres() {
  // The pointer is cleared just when it still names this list, so destroying one list does not
  // hide another that registered later.
  if (g_pTimedDebugSpheres == this) g_pTimedDebugSpheres = nullptr;
}

void zCTimedDebugSpheres::Update(zCTimedDebugSpheres& list, zFloat dt) {
  // Last to first, so that a removal does not move the entries still to be visited.
  for (zUInt i = list.m_aSpheres.GetCount(); i-- > 0;) {
    zSTimedDebugSphere& s = list.m_aSpheres[i];
    s.m_fElapsed += dt;
    // The strict comparison keeps a sphere whose time is exactly up, so its end state can still be
    // drawn. With duration 1 and steps of 0.4 it goes at the third update, at 1.2. The reference s
    // must not be used after the removal.
    if (s.m_fElapsed > s.m_fDuration) list.m_aSpheres.RemoveAt(i);
  }
}

void zCTimedDebugSpheres::Draw(zIDebugDrawer& drawer, const zCTimedDebugSpheres& list) {
  for (zUInt i = 0; i < list.m_aSpheres.GetCount(); ++i) {
    const zSTimedDebugSphere& s = list.m_aSpheres[i];
    // An entry of no duration has not run yet when it is drawn before its first update: it shows at
    // its end state instead of at 0/0.
    const zFloat f = s.m_fDuration > 0.0f ? F(D(s.m_fElapsed) / s.m_fDuration) : 1.0f;
    // Position and radius share one fraction: 0.5 elapsed of 2 gives 0.25, so a radius going from
    // 1 to 3 is drawn as 1.5.
    const zCVec3 position = zCVec3::Lerp(s.m_v3StartPosition, s.m_v3EndPosition, f);
    const zFloat radius = zLerp(s.m_fStartRadius, s.m_fEndRadius, f);
    drawer.DrawSphereAt(position, radius, zSDrawParams(s.m_cColor));
  }
}

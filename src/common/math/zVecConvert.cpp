// Moves between vector kinds and coordinate systems: integer and float pairs, plane and space
// vectors, spherical and cylindrical coordinates, points on arcs, random vectors in ranges, and the
// carrying of points into rigid frames.

#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/math/zRandom.h"
#include "common/math/zShapes.h"

#include <climits>
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

// The processor's 64-bit truncation: NaN and values outside the range give the "indefinite"
// integer 0x8000000000000000, whose low word is 0. Written out because the C++ conversion is
// undefined there.
zInt TruncateLow32(zFloat f) {
  constexpr D kLimit = 9223372036854775808.0; // 2^63
  const D d = f;
  const zInt64 i = (d > -kLimit && d < kLimit) ? static_cast<zInt64>(d) : INT64_MIN;
  return static_cast<zInt>(static_cast<zUInt32>(static_cast<zUInt64>(i)));
}

// The processor's 32-bit truncation: outside the range, INT_MIN.
zInt Truncate32(zFloat f) {
  const D d = f;
  return (d > -2147483649.0 && d < 2147483648.0) ? static_cast<zInt>(d) : INT_MIN;
}

zFloat WithSignOf(zFloat magnitude, zFloat source) {
  const zUInt32 m = std::bit_cast<zUInt32>(magnitude) & 0x7FFFFFFFu;
  return std::bit_cast<zFloat>(m | (std::bit_cast<zUInt32>(source) & 0x80000000u));
}

zFloat Dot3(const zCVec3& a, const zCVec3& b) { return zCVec3::Dot(a, b); }

} // namespace

// Integer and float pairs.

zCInt2 zCInt2::FromVec2(const zCVec2& v) { return {TruncateLow32(v.m_fX), TruncateLow32(v.m_fY)}; }

zCInt2 zCInt2::FromVec2Trunc32(const zCVec2& v) { return {Truncate32(v.m_fX), Truncate32(v.m_fY)}; }

void zCVec2::Remap(zCVec2& out, const zCVec2& v, const zCVec2& a, const zCVec2& b, const zCVec2& c, const zCVec2& d) {
  out = {zRemap(v.m_fX, a.m_fX, b.m_fX, c.m_fX, d.m_fX), zRemap(v.m_fY, a.m_fY, b.m_fY, c.m_fY, d.m_fY)};
}

// Space vectors.

void zCVec3::CopySign(zCVec3& out, const zCVec3& target, const zCVec3& source) {
  out = {WithSignOf(target.m_fX, source.m_fX), WithSignOf(target.m_fY, source.m_fY),
         WithSignOf(target.m_fZ, source.m_fZ)};
}

zCVec3& zCVec3::SetScratch(zFloat x, zFloat y, zFloat z) {
  static zCVec3 s_v3Scratch;
  s_v3Scratch.Set(x, y, z);
  return s_v3Scratch;
}

zInt zCVec3::StepTowardsInto(const zCVec3& from, const zCVec3& to, zFloat step, zCVec3& out) {
  const zCVec3 d = to - from;
  const zFloat squared = d.GetSquaredNorm();
  const zFloat step2 = step * step;
  if (step2 < squared && squared > 1.0e-24f) {
    const zFloat distance = zSqrt(squared);
    out = AddScaled(from, d, step / distance);
    return 0;
  }
  out = to;
  return 1;
}

zCVec3 zCVec3::ProjectOnto(const zCVec3& v, const zCVec3& n) { return n * Dot3(n, v); }

zCVec3 zCVec3::RemoveAlong(const zCVec3& v, const zCVec3& n) { return v - ProjectOnto(v, n); }

void zCVec3::SplitAlong(const zCVec3& v, const zCVec3& n, zCVec3& parallel, zCVec3& perpendicular) {
  const zCVec3 p = ProjectOnto(v, n);
  perpendicular = v - p;
  parallel = p;
}

// Frames.

void zCMatrix4::CarryPointIntoFrame(zCVec3& out, const zCVec3& p, const zCMatrix4& m) {
  CarryDirectionIntoFrame(out, p - m.GetTranslation(), m);
}

void zCMatrix4::CarryDirectionIntoFrame(zCVec3& out, const zCVec3& d, const zCMatrix4& m) {
  out = {Dot3(d, m.GetRow(0)), Dot3(d, m.GetRow(1)), Dot3(d, m.GetRow(2))};
}

void zCMatrix4::CarryDirectionsIntoFrame(zCVec3& out0, const zCVec3& d0, zCVec3& out1, const zCVec3& d1,
                                         const zCMatrix4& m) {
  const zCVec3 second = d1; // d1 may be out0
  CarryDirectionIntoFrame(out0, d0, m);
  CarryDirectionIntoFrame(out1, second, m);
}

// Spherical and cylindrical coordinates.

zCVec3 zCSpherical::ToVec3() const {
  const zFloat d = zCos(m_fLatitude) * m_fRadius;
  return {zSin(m_fLongitude) * d, m_fRadius * zSin(m_fLatitude), zCos(m_fLongitude) * d};
}

zCVec3 zCCylindrical::ToVec3() const {
  return {zSin(m_fLongitude) * m_fRadius, m_fHeight, zCos(m_fLongitude) * m_fRadius};
}

zCSpherical zCSpherical::FromVec3(const zCVec3& v) {
  zCSpherical s;
  s.m_fRadius = v.GetNorm();
  if (s.m_fRadius < 1.0e-6f) return {};
  s.m_fLatitude = zAsin(v.m_fY / s.m_fRadius);
  const zFloat x = v.m_fX, z = v.m_fZ;
  // The quadrants are assembled from atan of x/z so that the result runs over (0, 2pi].
  if (z > 0.0f) {
    s.m_fLongitude = x > 0.0f ? zAtan(x / z) : z2PI - zAtan(-x / z);
  } else if (z < 0.0f) {
    s.m_fLongitude = x > 0.0f ? zPI - zAtan(-x / z) : zAtan(x / z) + zPI;
  } else if (x > 0.0f) {
    s.m_fLongitude = zHALF_PI;
  } else if (x < 0.0f) {
    s.m_fLongitude = 4.712389f;
  } else {
    s.m_fLongitude = 0.0f;
  }
  return s;
}

void zCSpherical::Normalize() {
  m_fLongitude = zFmod(m_fLongitude, z2PI);
  if (m_fLatitude <= -zHALF_PI) {
    m_fLatitude = -zHALF_PI;
  } else if (m_fLatitude >= zHALF_PI) {
    m_fLatitude = zHALF_PI;
  }
}

// Arcs.

zCVec3 zSArc::GetPoint(zFloat angle) const {
  const zFloat s = m_fRadius * zSin(angle);
  const zFloat c = m_fRadius * zCos(angle);
  return m_v3Centre + m_v3AxisSin * s + m_v3AxisCos * c;
}

zCVec3 zSArc::GetPoint(zFloat angle, zFloat scale) const {
  zSArc scaled = *this;
  scaled.m_fRadius = m_fRadius * scale;
  return scaled.GetPoint(angle);
}

zCVec3 zSArc::GetPointAt(zFloat t) const { return GetPoint((1.0f - t) * m_fStartAngle + t * m_fEndAngle); }

zCVec3 zSArc::GetPointAt(zFloat t, zFloat scale) const {
  return GetPoint((1.0f - t) * m_fStartAngle + t * m_fEndAngle, scale);
}

// Random vectors.

namespace {

zFloat Between(zFloat a, zFloat b, zUInt32 s) { return a + zCRandomRange::Unit(s) * (b - a); }

// z from the first step, y from the second, x from the third; the seed ends on the third.
zCVec3 DrawVec3(zUInt32& seed, const zCVec3& a, const zCVec3& b) {
  const zUInt32 s1 = zCRandomRange::Step(seed);
  const zUInt32 s2 = zCRandomRange::Step2(seed);
  const zUInt32 s3 = zCRandomRange::Step3(seed);
  seed = s3;
  return {Between(a.m_fX, b.m_fX, s3), Between(a.m_fY, b.m_fY, s2), Between(a.m_fZ, b.m_fZ, s1)};
}

} // namespace

zCVec3 zCRandomRange::GetVec3() {
  return DrawVec3(m_uSeed, {m_fMin, m_fMin, m_fMin}, {m_fMax, m_fMax, m_fMax});
}

zCVec2 zCRandomRange::GetVec2() {
  const zUInt32 s1 = Step(m_uSeed);
  const zUInt32 s2 = Step2(m_uSeed);
  m_uSeed = s2;
  return {Between(m_fMin, m_fMax, s2), Between(m_fMin, m_fMax, s1)};
}

void zRandomPointInBox(zUInt32& seed, const zCVec3& a, const zCVec3& b, zCVec3& out) { out = DrawVec3(seed, a, b); }

void zRandomPointAround(zUInt32& seed, const zCVec3& centre, const zCVec3& extent, zCVec3& out) {
  out = DrawVec3(seed, centre - extent, centre + extent);
}

void zRandomPointInSphere(const zCSphere& sphere, zCVec3& out) {
  const zFloat u1 = zRandBias();
  const zFloat u2 = zRandBias();
  const zFloat u3 = zRandBias();
  // The draws run 0..0.999: spread them over the whole latitude and longitude ranges, so the
  // points fill the ball instead of crowding round one pole.
  zCSpherical s(u3 * z2PI, u2 * zPI - zHALF_PI, sphere.m_fRadius * zPow(u1, 0.33333334f));
  s.Normalize();
  out = sphere.m_v3Center + s.ToVec3();
}

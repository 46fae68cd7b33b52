/*
 * Computes lengths, unit vectors, headings and inclusion tests, multiplying in double and
 * narrowing to float through one helper. The member normalisations share one path: take the
 * length, turn it into a float reciprocal, scale the vector by it. No function keeps state between
 * calls, and the one table is constant.
 */
#include "common/math/zVec.h"

#include "common/core/zFormatBraces.h"
#include "common/reflection/zSerializer.h"

namespace {

zFloat ToFloat(zDouble d) { return static_cast<zFloat>(d); }

// The float 1/L of a float length, by which every normalisation multiplies.
zFloat InverseOf(zFloat length) { return ToFloat(1.0 / static_cast<zDouble>(length)); }

} // namespace

const zFloat zHexHeadings[6] = {0.0f, 1.0471976f, 2.0943951f, 3.1415927f, 4.1887903f, 5.2359878f};

// Positive when c lies clockwise from b around a, with y up: a = (0,0), b = (1,0), c = (0,1) gives
// 0 * 0 - 1 * 1 = -1.
zFloat zCVec2::Cross(const zCVec2& a, const zCVec2& b, const zCVec2& c) {
  const zFloat bay = b.m_fY - a.m_fY, cax = c.m_fX - a.m_fX, cay = c.m_fY - a.m_fY, bax = b.m_fX - a.m_fX;
  return ToFloat(static_cast<zDouble>(bay) * cax - static_cast<zDouble>(cay) * bax);
}

zCVec3 zCVec3::AddScaled(const zCVec3& a, const zCVec3& b, zFloat s) {
  // A double s keeps b * s in double, so nothing is rounded before the sum.
  const zDouble ds = s;
  return {ToFloat(a.m_fX + b.m_fX * ds), ToFloat(a.m_fY + b.m_fY * ds), ToFloat(a.m_fZ + b.m_fZ * ds)};
}

zCVec3 zCVec3::SubScaled(const zCVec3& a, const zCVec3& b, zFloat s) {
  const zDouble ds = s;
  return {ToFloat(a.m_fX - b.m_fX * ds), ToFloat(a.m_fY - b.m_fY * ds), ToFloat(a.m_fZ - b.m_fZ * ds)};
}

zCVec3 zCVec3::Cross(const zCVec3& a, const zCVec3& b) {
  using D = zDouble;
  return {ToFloat(D(a.m_fY) * b.m_fZ - D(a.m_fZ) * b.m_fY), ToFloat(D(a.m_fZ) * b.m_fX - D(a.m_fX) * b.m_fZ),
          ToFloat(D(a.m_fX) * b.m_fY - D(a.m_fY) * b.m_fX)};
}

zCVec3 zCVec3::CrossNormalized(const zCVec3& a, const zCVec3& b) {
  zCVec3 c = Cross(a, b);
  c.Normalize();
  return c;
}

zFloat zCVec3::GetNorm() const { return ToFloat(std::sqrt(SquaredNormD())); }

zFloat zCVec3::GetNormXZ() const {
  return ToFloat(std::sqrt(static_cast<zDouble>(m_fX) * m_fX + static_cast<zDouble>(m_fZ) * m_fZ));
}

void zCVec3::Normalize() { *this *= InverseOf(GetNorm()); }

void zCVec3::NormalizeTo(zCVec3& dst) const { dst = *this * InverseOf(GetNorm()); }

zFloat zCVec3::NormalizeGetLength() {
  const zFloat length = GetNorm();
  *this *= InverseOf(length);
  return length;
}

zBool zCVec3::SafeNormalize() {
  const zDouble s = SquaredNormD();
  // The negated comparison refuses a NaN length along with the tiny ones.
  if (!(s > static_cast<zDouble>(zNORMALIZE_EPSILON))) return false;
  *this *= InverseOf(ToFloat(std::sqrt(s)));
  return true;
}

zFloat zCVec3::SafeNormalizeTo(zCVec3& dst) const {
  const zFloat length = GetNorm();
  if (!(static_cast<zDouble>(length) > static_cast<zDouble>(zNORMALIZE_EPSILON))) return 0.0f;
  dst = *this * InverseOf(length);
  return length;
}

// (0, 3, 4) with r = 10 is scaled by 0.2 * 10 = 2 to (0, 6, 8); a negative r reverses the
// direction.
void zCVec3::SetLength(zFloat r) { *this *= InverseOf(GetNorm()) * r; }

zCVec3 zCVec3::GetDirectionFrom(const zCVec3& a, const zCVec3& b) {
  zCVec3 d = a - b;
  d.Normalize();
  return d;
}

zBool zCVec3::IsNormalized() const {
  return std::fabs(SquaredNormD() - 1.0) <= static_cast<zDouble>(zNORMALIZE_EPSILON);
}

zBool zCVec3::IsNear(const zCVec3& a, const zCVec3& b, zFloat d) {
  const zFloat dx = zAbs(b.m_fX - a.m_fX);
  // The axis tests also turn away a negative d, whose sign the squaring below would lose.
  if (dx > d) return false;
  const zFloat dy = zAbs(b.m_fY - a.m_fY);
  if (d < dy) return false;
  const zFloat dz = zAbs(b.m_fZ - a.m_fZ);
  if (d < dz) return false;
  const zDouble dd = d;
  return dd * dd >= static_cast<zDouble>(dx) * dx + static_cast<zDouble>(dy) * dy + static_cast<zDouble>(dz) * dz;
}

zFloat zCVec3::GetYaw() const {
  // A zero vector takes this branch too and gets +pi/2, since 0 is not below 0.
  if (static_cast<zDouble>(zAbs(m_fZ)) < static_cast<zDouble>(zHEADING_EPSILON)) {
    return m_fX < 0.0f ? -zHALF_PI : zHALF_PI;
  }
  return zAtan2(m_fX, m_fZ);
}

zFloat zCVec3::GetYawDelta(const zCVec3& a, const zCVec3& b) {
  const zFloat ya = zWrapAngle(a.GetYaw());
  const zFloat yb = zWrapAngle(b.GetYaw());
  // Two wrapped headings can still differ by almost a full turn: from 3 to -3 the difference -6
  // wraps to about 0.28.
  return zWrapAngle(yb - ya);
}

zCVec3 zGetDirection(const zCVec3& a, const zCVec3& b) {
  const zCVec3 d = a - b;
  const zFloat s = d.GetSquaredNorm();
  if (static_cast<zDouble>(s) < static_cast<zDouble>(1e-7f)) return zCVec3::Forward;
  // Stays in double, unlike the reciprocal the member normalisations use.
  const zDouble k = 1.0 / std::sqrt(static_cast<zDouble>(s));
  return {ToFloat(d.m_fX * k), ToFloat(d.m_fY * k), ToFloat(d.m_fZ * k)};
}

zBool zIsPointInTriangle2d(const zCVec2& p, const zCVec2& a, const zCVec2& b, const zCVec2& c) {
  using D = zDouble;
  // The three cross products go round the edges in one direction, so p is inside when all fall on
  // the same side of the bias. With a = (0,0), b = (1,0), c = (0,1), the point (0.25, 0.25) gives
  // -0.25, -0.25, -0.5 and passes; (1, 1) gives -1, -1, 1 and fails.
  const zFloat s1 = ToFloat(D(p.m_fX - c.m_fX) * D(a.m_fY - c.m_fY) - D(a.m_fX - c.m_fX) * D(p.m_fY - c.m_fY));
  const zFloat s2 = ToFloat(D(p.m_fX - a.m_fX) * D(b.m_fY - a.m_fY) - D(b.m_fX - a.m_fX) * D(p.m_fY - a.m_fY));
  const zFloat s3 = ToFloat(D(p.m_fX - b.m_fX) * D(c.m_fY - b.m_fY) - D(p.m_fY - b.m_fY) * D(c.m_fX - b.m_fX));
  const D bias = 0.01f;
  const zBool t1 = s1 < bias, t2 = s2 < bias, t3 = s3 < bias;
  return t1 == t2 && t2 == t3;
}

void zCVec3::AppendText(zCString& out) const { zFormatBraces("[{0}|{1}|{2}]", out, m_fX, m_fY, m_fZ); }
void zCVec3::AppendText(zCStringW& out) const { zFormatBraces(u"[{0}|{1}|{2}]", out, m_fX, m_fY, m_fZ); }

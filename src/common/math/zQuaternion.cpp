/*
 * Turns unit quaternions into rotated vectors, axes, Euler angles and headings, and builds them
 * back from angles, matrices and look directions. Vector work goes through RowForm, which expands
 * a quaternion into three axis rows, and TimesRows, which applies them. The frame functions carry
 * only the Y and Z rows through a matrix or quaternion, then pass them to SetLookRotation and on
 * to SetFromMatrix. Nothing here keeps state between calls, but the formulas expect unit input.
 */
#include "common/math/zQuaternion.h"

#include "common/math/zMatrix4.h"
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

// The row-form rotation of q: r[0..2] are the images of X, Y and Z.
void RowForm(const zCQuaternion& q, zCVec3 r[3]) {
  const D x = q.m_fX, y = q.m_fY, z = q.m_fZ, w = q.m_fW;
  // There is no division by the squared length, so the rows are orthonormal only for a unit q. A
  // quarter turn about Z, (0, 0, 0.7071, 0.7071), gives r[0] = (0, 1, 0): X lands on Y.
  r[0] = {F(1.0 - 2.0 * (y * y + z * z)), F(2.0 * (x * y + w * z)), F(2.0 * (x * z - w * y))};
  r[1] = {F(2.0 * (x * y - w * z)), F(1.0 - 2.0 * (x * x + z * z)), F(2.0 * (y * z + w * x))};
  r[2] = {F(2.0 * (x * z + w * y)), F(2.0 * (y * z - w * x)), F(1.0 - 2.0 * (x * x + y * y))};
}

// v x R for the three rows of a rotation.
zCVec3 TimesRows(const zCVec3& v, const zCVec3 r[3]) {
  return {F(D(v.m_fX) * r[0].m_fX + D(v.m_fY) * r[1].m_fX + D(v.m_fZ) * r[2].m_fX),
          F(D(v.m_fX) * r[0].m_fY + D(v.m_fY) * r[1].m_fY + D(v.m_fZ) * r[2].m_fY),
          F(D(v.m_fX) * r[0].m_fZ + D(v.m_fY) * r[1].m_fZ + D(v.m_fZ) * r[2].m_fZ)};
}

// A NaN fails both tests and passes through unchanged.
zFloat Clamp1(zFloat v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }

} // namespace

void zCQuaternion::Normalize() {
  const zFloat s = Dot(*this, *this);
  if (s == 1.0f) return;
  // Example: (0, 0, 0, 2) has s = 4 and k = 0.5, which gives (0, 0, 0, 1).
  const zFloat k = zRSqrt(s);
  m_fX *= k;
  m_fY *= k;
  m_fZ *= k;
  m_fW *= k;
}

zFloat zCQuaternion::Dot(const zCQuaternion& a, const zCQuaternion& b) {
  return F(D(a.m_fX) * b.m_fX + D(a.m_fY) * b.m_fY + D(a.m_fZ) * b.m_fZ + D(a.m_fW) * b.m_fW);
}

zCVec3 zCQuaternion::ComputeEuler() const {
  zCVec3 e;
  GetEuler(*this, e);
  return e;
}

void zCQuaternion::SetFromEuler(const zCVec3& euler) { SetFromEuler(*this, euler); }

void zCQuaternion::Rotate(zCVec3& out, const zCVec3& v, const zCQuaternion& q) {
  zCVec3 r[3];
  RowForm(q, r);
  // The result is complete before out is written, so out may be the same vector as v.
  out = TimesRows(v, r);
}

void zCQuaternion::InverseRotate(zCVec3& out, const zCVec3& v, const zCQuaternion& q) {
  zCQuaternion c;
  // The conjugate is the inverse only at unit length.
  Conjugate(c, q);
  Rotate(out, v, c);
}

void zCQuaternion::GetAxes(const zCQuaternion& q, zCVec3& x, zCVec3& y, zCVec3& z) {
  zCVec3 r[3];
  RowForm(q, r);
  x = r[0];
  y = r[1];
  z = r[2];
}

void zCQuaternion::GetAxisX(const zCQuaternion& q, zCVec3& out) {
  zCVec3 r[3];
  RowForm(q, r);
  out = r[0];
}

void zCQuaternion::GetAxisY(const zCQuaternion& q, zCVec3& out) {
  zCVec3 r[3];
  RowForm(q, r);
  out = r[1];
}

void zCQuaternion::GetAxisZ(const zCQuaternion& q, zCVec3& out) {
  zCVec3 r[3];
  RowForm(q, r);
  out = r[2];
}

zFloat zCQuaternion::GetAngleTo(const zCQuaternion& a, const zCQuaternion& b) {
  // The dot product is the cosine of half the angle between the rotations, hence the doubling.
  // Rounding can lift it just past 1, where acos would give NaN without the clamp.
  return F(2.0 * std::acos(D(Clamp1(Dot(a, b)))));
}

zFloat zCQuaternion::GetHeading(const zCQuaternion& q) {
  const D x = q.m_fX, y = q.m_fY, z = q.m_fZ, w = q.m_fW;
  // h and s are the Z and X components of RowForm's r[2]. A turn by a about Y gives h = cos a and
  // s = sin a, so the heading is a.
  const zFloat h = F(1.0 - 2.0 * (x * x + y * y));
  const zFloat s = F(2.0 * (z * x + w * y));
  if (D(zAbs(h)) < D(zHEADING_EPSILON)) return s >= 0.0f ? zHALF_PI : -zHALF_PI;
  return zAtan2(s, h);
}

void zCQuaternion::GetEuler(const zCQuaternion& q, zCVec3& out) {
  const D x = q.m_fX, y = q.m_fY, z = q.m_fZ, w = q.m_fW;
  const D xx = x * x, yy = y * y, zz = z * z, ww = w * w;
  // Both atan2 pairs scale alike with the quaternion's length, so small length errors cancel here;
  // the sine below has no such protection. At pitch +-pi/2 the X and Z turns share one axis, and
  // the angles returned need not be those that built q.
  const zFloat ez = F(std::atan2(2.0 * (x * y + z * w), xx - yy - zz + ww));
  const zFloat ex = F(std::atan2(2.0 * (y * z + w * x), ww + zz - xx - yy));
  // Rounding can push the sine just past +-1 at pitch +-pi/2; the clamp keeps asin defined.
  const zFloat sy = Clamp1(F(-2.0 * (x * z - w * y)));
  out = {ex, zAsin(sy), ez};
}

void zCQuaternion::SetFromEuler(zCQuaternion& out, const zCVec3& euler) {
  zFloat sx, cx, sy, cy, sz, cz;
  zSinCos(euler.m_fX * 0.5f, sx, cx);
  zSinCos(euler.m_fY * 0.5f, sy, cy);
  zSinCos(euler.m_fZ * 0.5f, sz, cz);
  const D SX = sx, CX = cx, SY = sy, CY = cy, SZ = sz, CZ = cz;
  // The product qz * qy * qx of three half-angle quaternions, multiplied out. With only a Z angle,
  // sx and sy are 0 and it reduces to (0, 0, sz, cz).
  out.m_fX = F(CZ * CY * SX - SZ * SY * CX);
  out.m_fY = F(SZ * CY * SX + CZ * SY * CX);
  out.m_fZ = F(SZ * CY * CX - CZ * SY * SX);
  out.m_fW = F(CZ * CY * CX + SZ * SY * SX);
  out.Normalize();
}

void zCQuaternion::SetFromMatrix(zCQuaternion& out, const zCMatrix4& m) {
  const D m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6], m8 = m[8], m9 = m[9], m10 = m[10];
  // For a rotation matrix this is 4w². Dividing by a tiny w would magnify rounding, so near half
  // turns the largest diagonal entry picks another component to divide by.
  const zFloat t = F(m0 + m5 + m10 + 1.0);
  // Strict comparisons throughout: ties fall to the later branch.
  if (D(t) > D(1e-4f)) {
    // s is 2w, so 2s * 0.25 is w, and m6 - m9 = 4wx times k = 1/(4w) leaves x. Identity gives t =
    // 4, s = 2, w = 1.
    const zFloat s = zSqrt(t);
    const D k = F(1.0 / (2.0 * s));
    out.m_fW = F(2.0 * s * 0.25);
    out.m_fX = F((m6 - m9) * k);
    out.m_fY = F((m8 - m2) * k);
    out.m_fZ = F((m1 - m4) * k);
  } else if (m0 > m5 && m0 > m10) {
    // Here the root is 2x. A half turn about X has diagonal 1, -1, -1, so t = 0, s = 2 and x = 1.
    const zFloat s = zSqrt(F(m0 + 1.0 - m5 - m10));
    const D k = F(1.0 / (2.0 * s));
    out.m_fX = F(2.0 * s * 0.25);
    out.m_fY = F((m4 + m1) * k);
    out.m_fZ = F((m8 + m2) * k);
    out.m_fW = F((m6 - m9) * k);
  } else if (m5 > m10) {
    const zFloat s = zSqrt(F(m5 + 1.0 - m0 - m10));
    const D k = F(1.0 / (2.0 * s));
    out.m_fY = F(2.0 * s * 0.25);
    out.m_fX = F((m4 + m1) * k);
    out.m_fZ = F((m9 + m6) * k);
    out.m_fW = F((m8 - m2) * k);
  } else {
    // Also takes three equal diagonals: a half turn about (1, 1, 1) has -1/3 in each, so s =
    // 1.1547 and z = 0.5774.
    const zFloat s = zSqrt(F(m10 + 1.0 - m0 - m5));
    const D k = F(1.0 / (2.0 * s));
    out.m_fZ = F(2.0 * s * 0.25);
    out.m_fX = F((m8 + m2) * k);
    out.m_fY = F((m9 + m6) * k);
    out.m_fW = F((m1 - m4) * k);
  }
  out.Normalize();
}

void zCQuaternion::SetLookRotation(const zCVec3& up, const zCVec3& forward, zCQuaternion& out) {
  zCMatrix4 m;
  // The matrix call takes forward first, the reverse of this function's own order.
  zCMatrix4::SetLookDirection(m, forward, up);
  SetFromMatrix(out, m);
}

void zCQuaternion::SetRotationZ(zCQuaternion& out, zFloat angle) {
  const zFloat h = angle * 0.5f;
  out.Set(0.0f, 0.0f, zSin(h), zCos(h));
}

zCQuaternion zCQuaternion::RotationY(zFloat angle) {
  zFloat s, c;
  zSinCos(angle * 0.5f, s, c);
  return zCQuaternion(0.0f, s, 0.0f, c);
}

zCQuaternion zCQuaternion::Product(const zCQuaternion& a, const zCQuaternion& b) {
  // The length is the product of both lengths and is not corrected, so long chains of products
  // drift from 1 unless the caller normalises.
  return zCQuaternion(a.m_fW * b.m_fX + a.m_fX * b.m_fW + a.m_fY * b.m_fZ - a.m_fZ * b.m_fY,
                      a.m_fW * b.m_fY - a.m_fX * b.m_fZ + a.m_fY * b.m_fW + a.m_fZ * b.m_fX,
                      a.m_fW * b.m_fZ + a.m_fX * b.m_fY - a.m_fY * b.m_fX + a.m_fZ * b.m_fW,
                      a.m_fW * b.m_fW - a.m_fX * b.m_fX - a.m_fY * b.m_fY - a.m_fZ * b.m_fZ);
}

void zCQuaternion::Slerp(const zCQuaternion& from, const zCQuaternion& to, zCQuaternion& out, zFloat t) {
  zCQuaternion a = from;
  zFloat d = Dot(a, to);
  // q and -q are the same rotation; flipping the copy of from makes the blend take the shorter
  // way. At t = 0 the result can therefore be -from.
  if (d < 0.0f) {
    Negate(a, a);
    d = -d;
  }
  zFloat w0, w1;
  // This also keeps a dot product rounded above 1 away from acos, and sin(theta) away from 0 in
  // the division. With d = 0 and t = 0.5, both weights are 0.7071. In the linear case the length
  // dips at most to about 0.987, at d = 0.95 and t = 0.5.
  if (1.0 - D(d) >= D(0.05f)) {
    const zFloat theta = zAcos(d);
    const zFloat k = F(1.0 / std::sin(D(theta)));
    w0 = F(std::sin(D(F((1.0 - D(t)) * theta))) * k);
    w1 = F(std::sin(D(t * theta)) * k);
  } else {
    w0 = F(1.0 - D(t));
    w1 = t;
  }
  const D W0 = w0, W1 = w1;
  // from was copied and each component of to is read before its slot is written, so out may be
  // either input.
  out.m_fX = F(W0 * a.m_fX + W1 * to.m_fX);
  out.m_fY = F(W0 * a.m_fY + W1 * to.m_fY);
  out.m_fZ = F(W0 * a.m_fZ + W1 * to.m_fZ);
  out.m_fW = F(W0 * a.m_fW + W1 * to.m_fW);
}

void zCQuaternion::ToLocalFrame(const zCQuaternion& q, zCQuaternion& out, const zCMatrix4& m) {
  zCVec3 r[3];
  RowForm(q, r);
  zCVec3 local[2];
  // Y and Z go in together and come back as local[0], used as up, and local[1], used as forward. X
  // is not needed, since two axes fix the rotation.
  zCMatrix4::InverseTransformDirections(&r[1], local, m);
  out = Identity;
  SetLookRotation(local[0], local[1], out);
}

void zCQuaternion::RotateByMatrix(const zCMatrix4& m, const zCQuaternion& q, zCQuaternion& out) {
  zCVec3 r[3];
  RowForm(q, r);
  zCVec3 y, z;
  zCMatrix4::TransformDirection(y, r[1], m);
  zCMatrix4::TransformDirection(z, r[2], m);
  // q has already been expanded into rows, so out may be the same object as q.
  out = Identity;
  SetLookRotation(y, z, out);
}

void zCQuaternion::RotateFrame(const zCQuaternion& q, const zCMatrix4& frame, zCQuaternion& out) {
  zCVec3 r[3];
  RowForm(q, r);
  // The same step as Rotate, with one expansion of q shared by both axes. The frame acts first and
  // q second, the reverse of RotateByMatrix.
  const zCVec3 y = TimesRows(frame.GetRow(1), r);
  const zCVec3 z = TimesRows(frame.GetRow(2), r);
  out = Identity;
  SetLookRotation(y, z, out);
}

void zCQuaternion::Conjugate(zCQuaternion& out, const zCQuaternion& q) {
  out.Set(zFlipSign(q.m_fX), zFlipSign(q.m_fY), zFlipSign(q.m_fZ), q.m_fW);
}

void zCQuaternion::Negate(zCQuaternion& out, const zCQuaternion& q) {
  // Set takes its arguments by value, so out may be q, as Slerp's in-place call needs.
  out.Set(-q.m_fX, -q.m_fY, -q.m_fZ, -q.m_fW);
}

zCQuaternion zCQuaternion::Scale(const zCQuaternion& q, zFloat f) {
  return {q.m_fX * f, q.m_fY * f, q.m_fZ * f, q.m_fW * f};
}

zCQuaternion zCQuaternion::Add(const zCQuaternion& a, const zCQuaternion& b) {
  // For a weighted sum of rotations, bring the terms to the same sign first: q and -q cancel to
  // zero, which Normalize cannot restore.
  return {a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ, a.m_fW + b.m_fW};
}

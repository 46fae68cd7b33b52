/*
 * Builds, combines, inverts and applies 4x4 matrices stored row by row, so element 4 * r + c is
 * row r, column c. Points are row vectors multiplied from the left: rows 0 to 2 hold the images of
 * the three axes and row 3 the translation. The transforms run through a few local helpers, which
 * return their result by value. Several setters write only the 3x3 part and leave the other
 * elements as they find them, while those that build a whole matrix, such as SetFromQuatPos, also
 * write the fourth column.
 */
#include "common/math/zMatrix4.h"
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

// Angles are in radians. With row vectors the product turns about X first, then Y, then Z. For e =
// (0, 0, pi/2) row 0 becomes (0, 1, 0) and row 1 (-1, 0, 0), up to rounding, so the x axis turns
// onto y.
void EulerRows(const zCVec3& e, zFloat r[3][3]) {
  const D sx = std::sin(D(e.m_fX)), cx = std::cos(D(e.m_fX));
  const D sy = std::sin(D(e.m_fY)), cy = std::cos(D(e.m_fY));
  const D sz = std::sin(D(e.m_fZ)), cz = std::cos(D(e.m_fZ));
  r[0][0] = F(cz * cy);
  r[0][1] = F(sz * cy);
  r[0][2] = F(-sy);
  r[1][0] = F(cz * sy * sx - sz * cx);
  r[1][1] = F(sz * sy * sx + cz * cx);
  r[1][2] = F(cy * sx);
  r[2][0] = F(cz * sy * cx + sz * sx);
  r[2][1] = F(sz * sy * cx - cz * sx);
  r[2][2] = F(cy * cx);
}

// p x M3 (+ T when withTranslation).
zCVec3 Apply(const zCVec3& p, const zCMatrix4& m, zBool withTranslation) {
  const D x = p.m_fX, y = p.m_fY, z = p.m_fZ;
  // Directions take zeros here, so the position of the matrix never moves them.
  const D tx = withTranslation ? D(m[12]) : 0.0, ty = withTranslation ? D(m[13]) : 0.0,
          tz = withTranslation ? D(m[14]) : 0.0;
  return {F(x * m[0] + y * m[4] + z * m[8] + tx), F(x * m[1] + y * m[5] + z * m[9] + ty),
          F(x * m[2] + y * m[6] + z * m[10] + tz)};
}

// Squared length of row r within the 3x3 part, which is the square of the scale along that axis.
D RowSquared(const zCMatrix4& m, zInt r) {
  const D a = m[4 * r], b = m[4 * r + 1], c = m[4 * r + 2];
  return a * a + b * b + c * c;
}

// Multiplying by a row instead of a column applies the transposed 3x3 part, the base of all the
// inverse transforms below.
D RowDot(const zCMatrix4& m, zInt r, const zCVec3& v) {
  return D(v.m_fX) * m[4 * r] + D(v.m_fY) * m[4 * r + 1] + D(v.m_fZ) * m[4 * r + 2];
}

// Inverts without a full inverse, which holds only while the three rows are perpendicular to each
// other; shear breaks it. The row carries the scale once in the dot product and has to lose it
// twice, hence the squared length: row 0 = (2, 0, 0) and d = (6, 0, 0) give 12 / 4 = 3. A row of
// zero length divides by zero.
zCVec3 InverseDirection(const zCVec3& d, const zCMatrix4& m) {
  return {F(RowDot(m, 0, d) / RowSquared(m, 0)), F(RowDot(m, 1, d) / RowSquared(m, 1)),
          F(RowDot(m, 2, d) / RowSquared(m, 2))};
}

// The 4x4 determinant from the six 2x2 minors of rows 0-1 and of rows 2-3.
D Determinant4(const zCMatrix4& m) {
  const D a0 = D(m[0]) * m[5] - D(m[1]) * m[4];
  const D a1 = D(m[0]) * m[6] - D(m[2]) * m[4];
  const D a2 = D(m[0]) * m[7] - D(m[3]) * m[4];
  const D a3 = D(m[1]) * m[6] - D(m[2]) * m[5];
  const D a4 = D(m[1]) * m[7] - D(m[3]) * m[5];
  const D a5 = D(m[2]) * m[7] - D(m[3]) * m[6];
  const D b0 = D(m[8]) * m[13] - D(m[9]) * m[12];
  const D b1 = D(m[8]) * m[14] - D(m[10]) * m[12];
  const D b2 = D(m[8]) * m[15] - D(m[11]) * m[12];
  const D b3 = D(m[9]) * m[14] - D(m[10]) * m[13];
  const D b4 = D(m[9]) * m[15] - D(m[11]) * m[13];
  const D b5 = D(m[10]) * m[15] - D(m[11]) * m[14];
  return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
}

} // namespace

// Exact comparison with no tolerance: matrices that differ by rounding are unequal, and one
// holding a NaN is unequal even to itself.
bool operator==(const zCMatrix4& a, const zCMatrix4& b) {
  for (zInt i = 0; i < 16; ++i) {
    if (a.value[i] != b.value[i]) return false;
  }
  return true;
}

// Writes the nine rotation elements only; the fourth column and the translation row keep what they
// held.
void zCMatrix4::SetRotationEuler(zCMatrix4& out, const zCVec3& euler) {
  zFloat r[3][3];
  EulerRows(euler, r);
  for (zInt i = 0; i < 3; ++i) {
    for (zInt j = 0; j < 3; ++j) out.value[4 * i + j] = r[i][j];
  }
}

// Same angles as SetRotationEuler but with r[j][i], the transpose. For a rotation that is the
// inverse, so this undoes what SetRotationEuler builds.
void zCMatrix4::SetRotationEulerColumns(zCMatrix4& out, const zCVec3& euler) {
  zFloat r[3][3];
  EulerRows(euler, r);
  for (zInt i = 0; i < 3; ++i) {
    for (zInt j = 0; j < 3; ++j) out.value[4 * i + j] = r[j][i];
  }
}

// Turns the axes m already has, so the new rotation acts after the old one. Row 3 is left out,
// which keeps the position in place. Only the 3x3 part of e is filled, and Apply without
// translation reads no more than that.
void zCMatrix4::RotateEuler(zCMatrix4& m, const zCVec3& euler) {
  zCMatrix4 e;
  SetRotationEuler(e, euler);
  for (zInt r = 0; r < 3; ++r) m.SetRow(r, Apply(m.GetRow(r), e, false));
}

// Chooses the translation so that the pivot maps to itself: p * R + (pivot - pivot * R). A quarter
// turn about Z with pivot (1, 0, 0) turns it to (0, 1, 0), so the translation is (1, -1, 0). The
// rotation must be in out before Apply reads it.
void zCMatrix4::SetRotationEulerAboutPoint(zCMatrix4& out, const zCVec3& euler, const zCVec3& pivot) {
  SetRotationEuler(out, euler);
  const zCVec3 turned = Apply(pivot, out, false);
  out.SetRow(3, pivot - turned);
}

void zCMatrix4::SetRotationQuat(zCMatrix4& out, const zCQuaternion& q) {
  zCVec3 x, y, z;
  zCQuaternion::GetAxes(q, x, y, z);
  SetAxes(out, x, y, z);
}

// Scales whole rows, so the scale acts along the object's own axes before the rotation.
void zCMatrix4::SetScaledRotation(zCMatrix4& out, const zCQuaternion& q, const zCVec3& scale) {
  zCVec3 x, y, z;
  zCQuaternion::GetAxes(q, x, y, z);
  SetAxes(out, x * scale.m_fX, y * scale.m_fY, z * scale.m_fZ);
}

void zCMatrix4::SetScaleRotationTranslation(const zCVec3& scale, const zCQuaternion& q, const zCVec3& t, zCMatrix4& out) {
  SetScaledRotation(out, q, scale);
  out.SetRow(3, t);
}

void zCMatrix4::SetRotationTranslation(const zCQuaternion& q, const zCVec3& t, zCMatrix4& out) {
  SetRotationQuat(out, q);
  out.SetRow(3, t);
}

// Expects a unit quaternion, as nothing here divides by its length. For x = y = 0 and z = w with z
// * z = 0.5, row 0 comes out as (0, 1, 0), a quarter turn about Z. The fourth column and row 3 are
// not touched.
void zCMatrix4::SetRotationRowsFloat(zCMatrix4& m, const zCQuaternion& q) {
  // Plain float expressions: the build never contracts them into fused operations.
  const zFloat x = q.m_fX, y = q.m_fY, z = q.m_fZ, w = q.m_fW;
  const zFloat xx = x * x, yy = y * y, zz = z * z;
  const zFloat xy = x * y, xz = x * z, yz = y * z;
  const zFloat wx = w * x, wy = w * y, wz = w * z;
  m.value[0] = 1.0f - 2.0f * (yy + zz);
  m.value[1] = 2.0f * (xy + wz);
  m.value[2] = 2.0f * (xz - wy);
  m.value[4] = 2.0f * (xy - wz);
  m.value[5] = 1.0f - 2.0f * (xx + zz);
  m.value[6] = 2.0f * (yz + wx);
  m.value[8] = 2.0f * (xz + wy);
  m.value[9] = 2.0f * (yz - wx);
  m.value[10] = 1.0f - 2.0f * (xx + yy);
}

// Fills every element, so out may hold anything beforehand; SetRotationRowsFloat alone would leave
// the fourth column as it was.
void zCMatrix4::SetFromQuatPos(const zCQuaternion& q, const zCVec3& p, zCMatrix4& out) {
  SetRotationRowsFloat(out, q);
  out.value[3] = out.value[7] = out.value[11] = 0.0f;
  out.SetRow(3, p);
  out.value[15] = 1.0f;
}

void zCMatrix4::SetAxes(zCMatrix4& out, const zCVec3& x, const zCVec3& y, const zCVec3& z) {
  out.SetRow(0, x);
  out.SetRow(1, y);
  out.SetRow(2, z);
}

void zCMatrix4::SetAxesAndPosition(zCMatrix4& m, const zCVec3& x, const zCVec3& y, const zCVec3& z, const zCVec3& p) {
  SetAxes(m, x, y, z);
  m.SetRow(3, p);
}

void zCMatrix4::SetFromAxesAndPosition(const zCVec3& x, const zCVec3& y, const zCVec3& z, const zCVec3& p, zCMatrix4& out) {
  SetAxesAndPosition(out, x, y, z, p);
  out.value[3] = out.value[7] = out.value[11] = 0.0f;
  out.value[15] = 1.0f;
}

// The row z is d itself, so d must have unit length, and y = d x x inherits that length. It must
// not be parallel to Up either: the cross product is then zero and so is the length it is divided
// by. SetLookDirection has a fallback for that case.
void zCMatrix4::SetBasisFromDirection(const zCVec3& d, zCMatrix4& out) {
  const zCVec3 c = zCVec3::Cross(zCVec3::Up, d);
  const zFloat len = c.GetNorm();
  const zCVec3 x{F(D(c.m_fX) / len), F(D(c.m_fY) / len), F(D(c.m_fZ) / len)};
  SetAxes(out, x, zCVec3::Cross(d, x), d);
}

// Both vectors must have a length other than zero, since they are divided by it before any
// fallback applies.
void zCMatrix4::SetLookDirection(zCMatrix4& out, const zCVec3& direction, const zCVec3& up) {
  // Plain division by the lengths, as the quaternion form always did.
  const zFloat lf = direction.GetNorm(), lu = up.GetNorm();
  const zCVec3 f{F(D(direction.m_fX) / lf), F(D(direction.m_fY) / lf), F(D(direction.m_fZ) / lf)};
  const zCVec3 u{F(D(up.m_fX) / lu), F(D(up.m_fY) / lu), F(D(up.m_fZ) / lu)};
  zCVec3 x = zCVec3::Cross(u, f);
  // Parallel direction and up have a zero cross product, so a fixed axis stands in for x.
  if (!x.SafeNormalize()) x = zCVec3::AxisX;
  zCVec3 y = zCVec3::Cross(f, x);
  if (!y.SafeNormalize()) y = zCVec3::Up;
  SetAxes(out, x, y, f);
}

// Overwrites the off-diagonal elements too, so a rotation held in m is lost; row 3 and the fourth
// column stay.
void zCMatrix4::SetUniformScale(zCMatrix4& m, zFloat s) {
  for (zInt r = 0; r < 3; ++r) {
    for (zInt c = 0; c < 3; ++c) m.value[4 * r + c] = r == c ? s : 0.0f;
  }
}

void zCMatrix4::SetQuarterTurn(zCMatrix4& out, zInt code) {
  SetAxes(out, zCVec3::AxisX, zCVec3::Up, zCVec3::Forward);
  RotateQuarterTurn(out, code);
}

// Permutes and negates rows, so the turn is exact and happens about the matrix's own axes. Codes 1
// and 4 are opposite turns about row 1, 2 and 5 about row 2, 3 and the default about row 0. No
// code leaves the matrix unchanged: 0 and any value outside 1 to 5 take the default turn.
void zCMatrix4::RotateQuarterTurn(zCMatrix4& m, zInt code) {
  // The rows are copied first because SetAxes overwrites them one after another.
  const zCVec3 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2);
  switch (code) {
    case 1: SetAxes(m, -r2, r1, r0); break;
    case 2: SetAxes(m, r1, -r0, r2); break;
    case 3: SetAxes(m, r0, -r2, r1); break;
    case 4: SetAxes(m, r2, r1, -r0); break;
    case 5: SetAxes(m, -r1, r0, r2); break;
    default: SetAxes(m, r0, r2, -r1); break;
  }
}

void zCMatrix4::SetTranslationMatrix(zCMatrix4& out, const zCVec3& t) {
  out = Identity;
  out.SetRow(3, t);
}

// The offset is measured along m's own axes and includes their scale: with axes of length 2, an
// offset of (1, 0, 0) moves the position by 2 units.
void zCMatrix4::TranslateLocal(zCMatrix4& out, const zCMatrix4& m, const zCVec3& offset) {
  const zCVec3 t = Apply(offset, m, true);
  out = m;
  out.SetRow(3, t);
}

// The view looks down negative z, and depth runs from -1 at the near plane to 1 at the far one
// after the division by w. With near 1 and far 3, elements 10 and 14 are -2 and -3: z = -1 gives
// -1 / 1 = -1 and z = -3 gives 3 / 3 = 1. Near and far must differ.
void zCMatrix4::SetPerspective(zCMatrix4& out, zFloat fovY, zFloat aspect, zFloat zNear, zFloat zFar) {
  const zFloat half = fovY * 0.5f;
  const D c = F(D(zCos(half)) / zSin(half));
  const D n = zNear, f = zFar;
  for (zFloat& v : out.value) v = 0.0f;
  out.value[0] = F(c / aspect);
  out.value[5] = F(c);
  out.value[10] = F((n + f) / (n - f));
  // Makes w equal to -z, which is positive in front of the viewer.
  out.value[11] = -1.0f;
  out.value[14] = F(2.0 * n * f / (n - f));
}

// Maps the box to -1..1 on each axis, with near and far as distances along negative z. For left 0
// and right 4, elements 0 and 12 are 0.5 and -1, so x = 0 gives -1 and x = 4 gives 1. Opposite
// bounds must differ.
void zCMatrix4::SetOrtho(zCMatrix4& out, zFloat left, zFloat right, zFloat bottom, zFloat top, zFloat zNear, zFloat zFar) {
  const D l = left, r = right, b = bottom, t = top, n = zNear, f = zFar;
  for (zFloat& v : out.value) v = 0.0f;
  out.value[0] = F(2.0 / (r - l));
  out.value[5] = F(2.0 / (t - b));
  out.value[10] = F(-2.0 / (f - n));
  out.value[12] = F(-(r + l) / (r - l));
  out.value[13] = F(-(t + b) / (t - b));
  out.value[14] = F(-(f + n) / (f - n));
  out.value[15] = 1.0f;
}

// Like SetOrtho for a box centred on the axis, but with depth 0 at z = -zNear and 1 at z = -zFar.
void zCMatrix4::SetOrthoDepth01(zCMatrix4& out, zFloat width, zFloat height, zFloat zNear, zFloat zFar) {
  const D a = zNear, b = zFar;
  for (zFloat& v : out.value) v = 0.0f;
  out.value[0] = F(2.0 / width);
  out.value[5] = F(2.0 / height);
  out.value[10] = F(1.0 / (a - b));
  out.value[14] = F(a / (a - b));
  out.value[15] = 1.0f;
}

// Builds a view matrix, the inverse of the camera's placement. The camera looks along its negative
// z, so z points from target to eye; with the eye at (0, 0, 5) and the target at the origin, the
// target lands at z = -5. Coinciding eye and target, or an up parallel to z, fall back to fixed
// axes.
void zCMatrix4::SetLookAt(const zCVec3& target, zCMatrix4& out, const zCVec3& eye, const zCVec3& up) {
  zCVec3 z = eye - target;
  if (!z.SafeNormalize()) z = zCVec3::Forward;
  zCVec3 x = zCVec3::Cross(up, z);
  if (!x.SafeNormalize()) x = zCVec3::AxisX;
  const zCVec3 c = zCVec3::Cross(z, x);
  const zFloat len = c.GetNorm();
  const zCVec3 y{F(D(c.m_fX) / len), F(D(c.m_fY) / len), F(D(c.m_fZ) / len)};
  const zCVec3 axes[3] = {x, y, z};
  // The axes go into columns, not rows: the transpose inverts the rotation, and the negated dot
  // products bring the eye to the origin.
  for (zInt k = 0; k < 3; ++k) {
    out.value[k] = axes[k].m_fX;
    out.value[4 + k] = axes[k].m_fY;
    out.value[8 + k] = axes[k].m_fZ;
    out.value[12 + k] = -zCVec3::Dot(eye, axes[k]);
  }
  out.value[3] = out.value[7] = out.value[11] = 0.0f;
  out.value[15] = 1.0f;
}

// Swaps the operands: out is b * a, so b acts first on a row vector. MultiplyFull(a, b) applies a
// first.
void zCMatrix4::Multiply(const zCMatrix4& a, const zCMatrix4& b, zCMatrix4& out) { MultiplyFull(b, a, out); }

void zCMatrix4::MultiplyFull(const zCMatrix4& a, const zCMatrix4& b, zCMatrix4& out) {
  zCMatrix4 r;
  for (zInt i = 0; i < 4; ++i) {
    for (zInt j = 0; j < 4; ++j) {
      D s = 0.0;
      for (zInt k = 0; k < 4; ++k) s += D(a.value[4 * i + k]) * b.value[4 * k + j];
      r.value[4 * i + j] = F(s);
    }
  }
  // The product is gathered in r, so out may be the same matrix as a or b.
  out = r;
}

// Applies a first, then b, as MultiplyFull does, but ignores the fourth columns and so does not
// suit projections. All rows are computed before the first is written, which lets out be a or b.
void zCMatrix4::MultiplyAffine(const zCMatrix4& a, zCMatrix4& out, const zCMatrix4& b) {
  const zCVec3 rows[4] = {Apply(a.GetRow(0), b, false), Apply(a.GetRow(1), b, false), Apply(a.GetRow(2), b, false),
                          Apply(a.GetRow(3), b, true)};
  for (zInt r = 0; r < 4; ++r) out.SetRow(r, rows[r]);
}

// Runs from a at t = 0 to b at t = 1, although b comes first in the parameters. The ends are plain
// copies; in between only rotation and translation are blended, so a scale in a or b is not
// interpolated.
void zCMatrix4::Interpolate(const zCMatrix4& b, zCMatrix4& out, const zCMatrix4& a, zFloat t) {
  if (t == 0.0f) {
    out = a;
    return;
  }
  if (t == 1.0f) {
    out = b;
    return;
  }
  zCQuaternion qa, qb, q;
  zCQuaternion::SetLookRotation(a.GetRow(1), a.GetRow(2), qa);
  zCQuaternion::SetLookRotation(b.GetRow(1), b.GetRow(2), qb);
  zCQuaternion::Slerp(qa, qb, q, t);
  const zCVec3 translation = zCVec3::Lerp(a.GetTranslation(), b.GetTranslation(), t);
  SetRotationTranslation(q, translation, out);
}

// Signed volume of the three axes: a uniform scale of 2 gives 8, and a mirrored basis gives a
// negative value.
zFloat zCMatrix4::GetDeterminant3(const zCMatrix4& m) {
  const D m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6], m8 = m[8], m9 = m[9], m10 = m[10];
  return F(m0 * m5 * m10 + m1 * m6 * m8 + m2 * m4 * m9 - m2 * m5 * m8 - m0 * m6 * m9 - m1 * m4 * m10);
}

zBool zCMatrix4::IsInvertible(const zCMatrix4& m) { return std::fabs(Determinant4(m)) > D(1e-7f); }

// General inverse by cofactors, valid for shear and projection too. inv is filled completely
// before dst is written, so src and dst may be the same matrix.
void zCMatrix4::Invert(const zCMatrix4& src, zCMatrix4& dst) {
  const zFloat* m = src.value;
  D inv[16];
  inv[0] = D(m[5]) * m[10] * m[15] - D(m[5]) * m[11] * m[14] - D(m[9]) * m[6] * m[15] + D(m[9]) * m[7] * m[14] +
           D(m[13]) * m[6] * m[11] - D(m[13]) * m[7] * m[10];
  inv[4] = -D(m[4]) * m[10] * m[15] + D(m[4]) * m[11] * m[14] + D(m[8]) * m[6] * m[15] - D(m[8]) * m[7] * m[14] -
           D(m[12]) * m[6] * m[11] + D(m[12]) * m[7] * m[10];
  inv[8] = D(m[4]) * m[9] * m[15] - D(m[4]) * m[11] * m[13] - D(m[8]) * m[5] * m[15] + D(m[8]) * m[7] * m[13] +
           D(m[12]) * m[5] * m[11] - D(m[12]) * m[7] * m[9];
  inv[12] = -D(m[4]) * m[9] * m[14] + D(m[4]) * m[10] * m[13] + D(m[8]) * m[5] * m[14] - D(m[8]) * m[6] * m[13] -
            D(m[12]) * m[5] * m[10] + D(m[12]) * m[6] * m[9];
  inv[1] = -D(m[1]) * m[10] * m[15] + D(m[1]) * m[11] * m[14] + D(m[9]) * m[2] * m[15] - D(m[9]) * m[3] * m[14] -
           D(m[13]) * m[2] * m[11] + D(m[13]) * m[3] * m[10];
  inv[5] = D(m[0]) * m[10] * m[15] - D(m[0]) * m[11] * m[14] - D(m[8]) * m[2] * m[15] + D(m[8]) * m[3] * m[14] +
           D(m[12]) * m[2] * m[11] - D(m[12]) * m[3] * m[10];
  inv[9] = -D(m[0]) * m[9] * m[15] + D(m[0]) * m[11] * m[13] + D(m[8]) * m[1] * m[15] - D(m[8]) * m[3] * m[13] -
           D(m[12]) * m[1] * m[11] + D(m[12]) * m[3] * m[9];
  inv[13] = D(m[0]) * m[9] * m[14] - D(m[0]) * m[10] * m[13] - D(m[8]) * m[1] * m[14] + D(m[8]) * m[2] * m[13] +
            D(m[12]) * m[1] * m[10] - D(m[12]) * m[2] * m[9];
  inv[2] = D(m[1]) * m[6] * m[15] - D(m[1]) * m[7] * m[14] - D(m[5]) * m[2] * m[15] + D(m[5]) * m[3] * m[14] +
           D(m[13]) * m[2] * m[7] - D(m[13]) * m[3] * m[6];
  inv[6] = -D(m[0]) * m[6] * m[15] + D(m[0]) * m[7] * m[14] + D(m[4]) * m[2] * m[15] - D(m[4]) * m[3] * m[14] -
           D(m[12]) * m[2] * m[7] + D(m[12]) * m[3] * m[6];
  inv[10] = D(m[0]) * m[5] * m[15] - D(m[0]) * m[7] * m[13] - D(m[4]) * m[1] * m[15] + D(m[4]) * m[3] * m[13] +
            D(m[12]) * m[1] * m[7] - D(m[12]) * m[3] * m[5];
  inv[14] = -D(m[0]) * m[5] * m[14] + D(m[0]) * m[6] * m[13] + D(m[4]) * m[1] * m[14] - D(m[4]) * m[2] * m[13] -
            D(m[12]) * m[1] * m[6] + D(m[12]) * m[2] * m[5];
  inv[3] = -D(m[1]) * m[6] * m[11] + D(m[1]) * m[7] * m[10] + D(m[5]) * m[2] * m[11] - D(m[5]) * m[3] * m[10] -
           D(m[9]) * m[2] * m[7] + D(m[9]) * m[3] * m[6];
  inv[7] = D(m[0]) * m[6] * m[11] - D(m[0]) * m[7] * m[10] - D(m[4]) * m[2] * m[11] + D(m[4]) * m[3] * m[10] +
           D(m[8]) * m[2] * m[7] - D(m[8]) * m[3] * m[6];
  inv[11] = -D(m[0]) * m[5] * m[11] + D(m[0]) * m[7] * m[9] + D(m[4]) * m[1] * m[11] - D(m[4]) * m[3] * m[9] -
            D(m[8]) * m[1] * m[7] + D(m[8]) * m[3] * m[5];
  inv[15] = D(m[0]) * m[5] * m[10] - D(m[0]) * m[6] * m[9] - D(m[4]) * m[1] * m[10] + D(m[4]) * m[2] * m[9] +
            D(m[8]) * m[1] * m[6] - D(m[8]) * m[2] * m[5];
  // Row 0 of the source times column 0 of the cofactor table gives the determinant without further
  // minors.
  const D det = D(m[0]) * inv[0] + D(m[1]) * inv[4] + D(m[2]) * inv[8] + D(m[3]) * inv[12];
  // No singular test: a zero determinant gives infinities or NaN, as callers expect.
  const D k = 1.0 / det;
  for (zInt i = 0; i < 16; ++i) dst.value[i] = F(inv[i] * k);
}

// One factor per axis: row 0 = (2, 0, 0) gives 0.25. A zero row gives infinity.
zCVec3 zCMatrix4::GetInverseSquaredScale(const zCMatrix4& m) {
  return {F(1.0 / RowSquared(m, 0)), F(1.0 / RowSquared(m, 1)), F(1.0 / RowSquared(m, 2))};
}

void zCMatrix4::TransformPoint(zCVec3& out, const zCVec3& p, const zCMatrix4& m) { out = Apply(p, m, true); }

void zCMatrix4::TransformDirection(zCVec3& out, const zCVec3& d, const zCMatrix4& m) { out = Apply(d, m, false); }

// Each point is computed before it is stored, so in and out may be the same array.
void zCMatrix4::TransformPoints(const zCVec3* in, zCVec3* out, const zCMatrix4& m, zUInt count) {
  for (zUInt i = 0; i < count; ++i) out[i] = Apply(in[i], m, true);
}

// Handles exactly two directions and computes both before storing either, so the arrays may
// overlap.
void zCMatrix4::TransformDirections(const zCVec3* in, zCVec3* out, const zCMatrix4& m) {
  const zCVec3 a = Apply(in[0], m, false), b = Apply(in[1], m, false);
  out[0] = a;
  out[1] = b;
}

// The translation comes off first because it was added last. As with all users of
// InverseDirection, the rows of m must be perpendicular.
void zCMatrix4::InverseTransformPoint(zCVec3& out, const zCVec3& p, const zCMatrix4& m) {
  out = InverseDirection(p - m.GetTranslation(), m);
}

void zCMatrix4::InverseTransformDirection(zCVec3& out, const zCVec3& d, const zCMatrix4& m) {
  out = InverseDirection(d, m);
}

void zCMatrix4::InverseTransformDirections(const zCVec3* in, zCVec3* out, const zCMatrix4& m) {
  const zCVec3 a = InverseDirection(in[0], m), b = InverseDirection(in[1], m);
  out[0] = a;
  out[1] = b;
}

void zCMatrix4::InverseTransformPoints(const zCVec3* in, zCVec3* out, const zCMatrix4& m, zUInt count) {
  // The squared lengths are the same for every point, so they are taken once before the loop.
  const D s0 = RowSquared(m, 0), s1 = RowSquared(m, 1), s2 = RowSquared(m, 2);
  for (zUInt i = 0; i < count; ++i) {
    const zCVec3 p = in[i];
    out[i] = {F((RowDot(m, 0, p) - m[12]) / s0), F((RowDot(m, 1, p) - m[13]) / s1), F((RowDot(m, 2, p) - m[14]) / s2)};
  }
}

void zCMatrix4::DotRowsMinusTranslation(const zCVec3* in, zCVec3* out, const zCMatrix4& m, zUInt count) {
  for (zUInt i = 0; i < count; ++i) {
    const zCVec3 p = in[i];
    out[i] = {F(RowDot(m, 0, p) - m[12]), F(RowDot(m, 1, p) - m[13]), F(RowDot(m, 2, p) - m[14])};
  }
}

// Divides by the w from the fourth column. A point with w = 0 has no finite image, and a negative
// w, behind the viewer of a SetPerspective matrix, flips the signs.
void zCMatrix4::ProjectPoint(zCVec3& out, const zCVec3& p, const zCMatrix4& m) {
  const zFloat w = F(D(p.m_fX) * m[3] + D(p.m_fY) * m[7] + D(p.m_fZ) * m[11] + m[15]);
  out = Apply(p, m, true) * F(1.0 / w);
}

void zCMatrix4::ProjectPoint(zCVec3& out, const zCVec2& xy, zFloat z, const zCMatrix4& m) {
  ProjectPoint(out, zCVec3(xy.m_fX, xy.m_fY, z), m);
}

void zCMatrix4::ProjectPoints(zCVec3* out, const zCVec3* in, const zCMatrix4& m, zUInt count) {
  for (zUInt i = 0; i < count; ++i) ProjectPoint(out[i], in[i], m);
}

// Leaves out row 3 in both the vector and w, so w comes from the direction alone. The matrix needs
// a projecting fourth column: an affine one gives w = 0.
void zCMatrix4::ProjectDirection(zCVec3& out, const zCVec3& d, const zCMatrix4& m) {
  const zFloat w = F(D(d.m_fX) * m[3] + D(d.m_fY) * m[7] + D(d.m_fZ) * m[11]);
  out = Apply(d, m, false) * F(1.0 / w);
}

void zCMatrix4::ProjectDirections(zCVec3* out, const zCVec3* in, const zCMatrix4& m, zUInt count) {
  for (zUInt i = 0; i < count; ++i) ProjectDirection(out[i], in[i], m);
}

// Reverses the projection: screen position to the -1..1 range, through the inverse matrix, then
// division by w. With m_fInvWidth = 0.00125, x = 200 becomes 0.5 - 1 = -0.5. z is used unchanged,
// so it must already be in the depth range of the projection that was inverted.
void zCMatrix4::UnprojectScreenPoint(const zSUnprojectInfo& info, zFloat x, zFloat y, zFloat z, zCVec3& out) {
  const D nx = F(2.0 * x * info.m_fInvWidth - 1.0);
  // Screen y grows downwards, so y = 0 maps to 1.
  const D ny = F(1.0 - 2.0 * y * info.m_fInvHeight);
  const D nz = z;
  const zFloat* m = info.m_m4InverseViewProjection.value;
  const D hx = nx * m[0] + ny * m[4] + nz * m[8] + m[12];
  const D hy = nx * m[1] + ny * m[5] + nz * m[9] + m[13];
  const D hz = nx * m[2] + ny * m[6] + nz * m[10] + m[14];
  const zFloat hw = F(nx * m[3] + ny * m[7] + nz * m[11] + m[15]);
  const D k = F(1.0 / hw);
  out = {F(F(hx) * k), F(F(hy) * k), F(F(hz) * k)};
}

void zCMatrix4::UnprojectScreenPoint(const zSUnprojectInfo& info, const zCVec2& xy, zFloat z, zCVec3& out) {
  UnprojectScreenPoint(info, xy.m_fX, xy.m_fY, z, out);
}

// Converts the integers as they are; without a half added, they do not stand for the pixel's
// centre.
void zCMatrix4::UnprojectScreenPoint(const zSUnprojectInfo& info, zInt x, zInt y, zFloat z, zCVec3& out) {
  UnprojectScreenPoint(info, static_cast<zFloat>(x), static_cast<zFloat>(y), z, out);
}

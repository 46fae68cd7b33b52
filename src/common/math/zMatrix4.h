#pragma once
// 4x4 float matrices in rows of four. Points are row vectors multiplied on the left (p' = p x M):
// rows 0-2 are the images of the X, Y and Z axes, elements 12-14 the translation, and an affine
// matrix has 0 in elements 3, 7, 11 and 1 in element 15. Element [4r + c] is row r, column c.
//
// Every element of a result is one double-precision sum rounded to float. Static operations keep the
// argument order their callers across the engine use; outputs may alias inputs unless stated.

#include "common/math/zQuaternion.h"

struct zSUnprojectInfo;

class zCMatrix4 {
public:
  Z_REFLECT(zCMatrix4, zCNullClass, 0x0066E2BA, concrete)
  Z_REFLECT_MEMBERS

  // Saved as sixteen floats, each under the name "value[]".
  zFloat value[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                      0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

  static const zCMatrix4 Identity;

  zCMatrix4() = default;
  zFloat& operator[](zInt i) { return value[i]; }
  zFloat operator[](zInt i) const { return value[i]; }
  zCVec3 GetRow(zInt r) const { return {value[4 * r], value[4 * r + 1], value[4 * r + 2]}; }
  void SetRow(zInt r, const zCVec3& v) { value[4 * r] = v.m_fX; value[4 * r + 1] = v.m_fY; value[4 * r + 2] = v.m_fZ; }
  zCVec3 GetTranslation() const { return GetRow(3); }
  friend bool operator==(const zCMatrix4& a, const zCMatrix4& b);

  static void Copy(zCMatrix4& dst, const zCMatrix4& src) { dst = src; }
  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);

  // Rotations from Euler angles. The Set forms write only the nine rotation elements.
  static void SetRotationEuler(zCMatrix4& out, const zCVec3& euler);
  static void SetRotationEulerColumns(zCMatrix4& out, const zCVec3& euler);
  static void RotateEuler(zCMatrix4& m, const zCVec3& euler);
  static void SetRotationEulerAboutPoint(zCMatrix4& out, const zCVec3& euler, const zCVec3& pivot);

  // Rotations from quaternions and axes.
  static void SetRotationQuat(zCMatrix4& out, const zCQuaternion& q);
  static void SetScaledRotation(zCMatrix4& out, const zCQuaternion& q, const zCVec3& scale);
  static void SetScaleRotationTranslation(const zCVec3& scale, const zCQuaternion& q, const zCVec3& t, zCMatrix4& out);
  static void SetRotationTranslation(const zCQuaternion& q, const zCVec3& t, zCMatrix4& out);
  // The nine rotation elements from q in single precision: each product rounded to float before it
  // is added, unlike the double-precision sums of SetRotationQuat. The matrix game objects keep
  // their saved matrices in this form.
  static void SetRotationRowsFloat(zCMatrix4& m, const zCQuaternion& q);
  // Every element: the single-precision rotation rows, 0 in elements 3, 7 and 11, the translation p
  // and 1 in element 15.
  static void SetFromQuatPos(const zCQuaternion& q, const zCVec3& p, zCMatrix4& out);
  static void SetAxes(zCMatrix4& out, const zCVec3& x, const zCVec3& y, const zCVec3& z);
  static void SetAxesAndPosition(zCMatrix4& m, const zCVec3& x, const zCVec3& y, const zCVec3& z, const zCVec3& p);
  static void SetFromAxesAndPosition(const zCVec3& x, const zCVec3& y, const zCVec3& z, const zCVec3& p, zCMatrix4& out);
  // Rows 0-2 of a basis whose Z row is d (unchanged); d parallel to +Y gives NaN.
  static void SetBasisFromDirection(const zCVec3& d, zCMatrix4& out);
  // The rotation looking along the direction: Z the normalised direction, X = up x Z and Y = Z x X,
  // each normalised; X falls back to +X and Y to +Y when their cross product has no length (the
  // direction parallel to up), so the rows never hold NaN. A zero direction is the caller's to
  // avoid. Writes only the nine rotation elements.
  static void SetLookDirection(zCMatrix4& out, const zCVec3& direction, const zCVec3& up);
  static void SetUniformScale(zCMatrix4& m, zFloat s);
  // The lengths of rows 0-2: the scale of a transform whose rotation rows are scaled axes.
  static zCVec3 GetRowLengths(const zCMatrix4& m) { return {m.GetRow(0).GetNorm(), m.GetRow(1).GetNorm(), m.GetRow(2).GetNorm()}; }

  // Quarter turns, codes as zDominantAxisDirection numbers the axes (0 +X ... 5 -Z). Codes outside
  // 0..5 act as 0.
  static void SetQuarterTurn(zCMatrix4& out, zInt code);
  static void RotateQuarterTurn(zCMatrix4& m, zInt code);

  // Translation.
  static void SetTranslation(zCMatrix4& m, const zCVec3& t) { m.SetRow(3, t); }
  static void Translate(zCMatrix4& m, const zCVec3& t) { m.SetRow(3, m.GetTranslation() + t); }
  static void SetTranslationMatrix(zCMatrix4& out, const zCVec3& t);
  static void TranslateLocal(zCMatrix4& out, const zCMatrix4& m, const zCVec3& offset);

  // Projections and views. SetPerspective is the GL projection for row vectors, looking down -Z,
  // depth -1 at the near plane and +1 at the far plane; element 15 is 0.
  static void SetPerspective(zCMatrix4& out, zFloat fovY, zFloat aspect, zFloat zNear, zFloat zFar);
  static void SetOrtho(zCMatrix4& out, zFloat left, zFloat right, zFloat bottom, zFloat top, zFloat zNear, zFloat zFar);
  static void SetOrthoDepth01(zCMatrix4& out, zFloat width, zFloat height, zFloat zNear, zFloat zFar);
  static void SetLookAt(const zCVec3& target, zCMatrix4& out, const zCVec3& eye, const zCVec3& up);

  // Products. Multiply gives b x a (b applied first), MultiplyFull a x b (a applied first).
  static void Multiply(const zCMatrix4& a, const zCMatrix4& b, zCMatrix4& out);
  static void MultiplyFull(const zCMatrix4& a, const zCMatrix4& b, zCMatrix4& out);
  // a x b for affine matrices; elements 3, 7, 11 and 15 of out are not written.
  static void MultiplyAffine(const zCMatrix4& a, zCMatrix4& out, const zCMatrix4& b);
  // Rigid blend of two frames: slerp of the rotations, lerp of the translations; row scale is lost and
  // elements 3, 7, 11, 15 of out keep their values.
  static void Interpolate(const zCMatrix4& b, zCMatrix4& out, const zCMatrix4& a, zFloat t);

  // Determinants and inverse. Invert has no singular check: callers that may meet a singular matrix
  // ask IsInvertible first.
  static zFloat GetDeterminant3(const zCMatrix4& m);
  static zBool IsInvertible(const zCMatrix4& m);
  static void Invert(const zCMatrix4& src, zCMatrix4& dst);
  // Rows become columns, in place.
  static void Transpose(zCMatrix4& m) {
    for (zInt r = 0; r < 4; ++r)
      for (zInt c = r + 1; c < 4; ++c) {
        const zFloat t = m.value[4 * r + c];
        m.value[4 * r + c] = m.value[4 * c + r];
        m.value[4 * c + r] = t;
      }
  }
  // (1/|row 0|^2, 1/|row 1|^2, 1/|row 2|^2), no zero check.
  static zCVec3 GetInverseSquaredScale(const zCMatrix4& m);
  // Rows 0-2 unit length and mutually perpendicular (a rigid rotation), or only perpendicular.
  static zBool HasOrthonormalRows(const zCMatrix4& m);
  static zBool HasPerpendicularRows(const zCMatrix4& m);

  // Transforms.
  static void TransformPoint(zCVec3& out, const zCVec3& p, const zCMatrix4& m);
  static void TransformDirection(zCVec3& out, const zCVec3& d, const zCMatrix4& m);
  static void TransformPoints(const zCVec3* in, zCVec3* out, const zCMatrix4& m, zUInt count);
  static void TransformDirections(const zCVec3* in, zCVec3* out, const zCMatrix4& m);
  // Exact inverse transforms for matrices with mutually perpendicular rows of any length.
  static void InverseTransformPoint(zCVec3& out, const zCVec3& p, const zCMatrix4& m);
  static void InverseTransformDirection(zCVec3& out, const zCVec3& d, const zCMatrix4& m);
  static void InverseTransformDirections(const zCVec3* in, zCVec3* out, const zCMatrix4& m);
  // Per point (p . row_k - T_k)/|row_k|^2: the translation component is subtracted after the dot.
  static void InverseTransformPoints(const zCVec3* in, zCVec3* out, const zCMatrix4& m, zUInt count);
  static void DotRowsMinusTranslation(const zCVec3* in, zCVec3* out, const zCMatrix4& m, zUInt count);
  // Into a rigid frame: ((p - T).row0, (p - T).row1, (p - T).row2), rows not divided by their lengths.
  // The direction forms leave T out.
  static void CarryPointIntoFrame(zCVec3& out, const zCVec3& p, const zCMatrix4& m);
  static void CarryDirectionIntoFrame(zCVec3& out, const zCVec3& d, const zCMatrix4& m);
  static void CarryDirectionsIntoFrame(zCVec3& out0, const zCVec3& d0, zCVec3& out1, const zCVec3& d1,
                                       const zCMatrix4& m);

  // Homogeneous projection: (p x M3 + T) / (p . column 3 + M15); no test for w = 0.
  static void ProjectPoint(zCVec3& out, const zCVec3& p, const zCMatrix4& m);
  static void ProjectPoint(zCVec3& out, const zCVec2& xy, zFloat z, const zCMatrix4& m);
  static void ProjectPoints(zCVec3* out, const zCVec3* in, const zCMatrix4& m, zUInt count);
  static void ProjectDirection(zCVec3& out, const zCVec3& d, const zCMatrix4& m);
  static void ProjectDirections(zCVec3* out, const zCVec3* in, const zCMatrix4& m, zUInt count);

  // Screen x, y (pixels, y down) and depth z back to a world point; no test for a zero w.
  static void UnprojectScreenPoint(const zSUnprojectInfo& info, zFloat x, zFloat y, zFloat z, zCVec3& out);
  static void UnprojectScreenPoint(const zSUnprojectInfo& info, const zCVec2& xy, zFloat z, zCVec3& out);
  static void UnprojectScreenPoint(const zSUnprojectInfo& info, zInt x, zInt y, zFloat z, zCVec3& out);
};

inline const zCMatrix4 zCMatrix4::Identity{};

static_assert(sizeof(zCMatrix4) == 64, "sixteen floats");

// What turns a screen point back into the world: the inverse view-projection matrix and the
// reciprocal viewport size.
struct zSUnprojectInfo {
  zCMatrix4 m_m4InverseViewProjection;
  zFloat m_fInvWidth = 0.0f;
  zFloat m_fInvHeight = 0.0f;
};


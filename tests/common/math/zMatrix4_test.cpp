/*
 * Checks the results of zCMatrix4, from building views, projections and rotations to inverting,
 * multiplying and transforming, against hand-worked values or a second way of reaching the same
 * result. Vectors are rows: element 4 * r + c is row r, column c, rows 0 to 2 hold the axes and
 * elements 12 to 14 the translation. Several cases rely on a default-built matrix being the
 * identity, or fill an output with odd values first to tell written elements from untouched ones.
 * The output argument's place differs between functions, so check the order at each call.
 */
#include "common/math/zMatrix4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance is absolute and applies to each component on its own. A failed check does not end
// the test, so one run shows all the components that are off.
void ExpectNearVec(const zCVec3& v, const zCVec3& e, zFloat tol = 1e-5f) {
  EXPECT_NEAR(v.m_fX, e.m_fX, tol);
  EXPECT_NEAR(v.m_fY, e.m_fY, tol);
  EXPECT_NEAR(v.m_fZ, e.m_fZ, tol);
}

// Compares all sixteen elements, fourth column included, so it does not suit functions that leave
// part of the output alone. A tolerance of 0 asks for equality.
void ExpectNearMatrix(const zCMatrix4& m, const zCMatrix4& e, zFloat tol = 1e-5f) {
  for (zInt i = 0; i < 16; ++i) EXPECT_NEAR(m[i], e[i], tol) << "element " << i;
}

// A rigid frame: rotation, then translation.
zCMatrix4 Rigid(const zCVec3& euler, const zCVec3& t) {
  zCMatrix4 m;
  zCMatrix4::SetRotationEuler(m, euler);
  zCMatrix4::SetTranslation(m, t);
  return m;
}

zCVec3 Point(const zCMatrix4& m, const zCVec3& p) {
  zCVec3 out;
  zCMatrix4::TransformPoint(out, p, m);
  return out;
}

} // namespace

TEST(zMatrix4, LookAtFromPlusZIsTheIdentityRotationMovedBack) {
  zCMatrix4 m;
  // The stray value shows that SetLookAt overwrites the fourth column as well, since the
  // comparison expects 0 there.
  m.value[3] = 9.0f;
  // The target comes first and the eye after the output. Seen from (0, 0, 5) the camera axes are
  // the world axes, so only a shift by -5 along Z remains.
  zCMatrix4::SetLookAt(zCVec3::Zero, m, {0.0f, 0.0f, 5.0f}, zCVec3::Up);
  zCMatrix4 e;
  e.value[14] = -5.0f;
  ExpectNearMatrix(m, e, 0.0f);

  // A general view maps the eye to the origin and the target onto -Z.
  const zCVec3 eye{3.0f, 4.0f, -2.0f}, target{-1.0f, 0.5f, 6.0f};
  zCMatrix4::SetLookAt(target, m, eye, zCVec3::Up);
  ExpectNearVec(Point(m, eye), zCVec3::Zero);
  // A view keeps lengths: the offset from eye to target is (-4, -3.5, 8), so the target lands
  // about 9.6 down the -Z axis.
  ExpectNearVec(Point(m, target), {0.0f, 0.0f, -zCVec3::Distance(eye, target)});
}

TEST(zMatrix4, PerspectiveIsTheGlProjectionForRowVectors) {
  zCMatrix4 m;
  // The tangent of half the angle is 1, so element 5 is 1 and element 0 is 1 / 2 for the aspect.
  // With near 1 and far 3, element 10 is -(3 + 1) / (3 - 1) = -2 and element 14 is -2 * 3 * 1 / (3
  // - 1) = -3.
  zCMatrix4::SetPerspective(m, zHALF_PI, 2.0f, 1.0f, 3.0f);
  EXPECT_FLOAT_EQ(m[0], 0.5f);
  EXPECT_FLOAT_EQ(m[5], 1.0f);
  EXPECT_FLOAT_EQ(m[10], -2.0f);
  EXPECT_EQ(m[11], -1.0f);
  EXPECT_FLOAT_EQ(m[14], -3.0f);
  EXPECT_EQ(m[15], 0.0f);
  for (zInt i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13}) EXPECT_EQ(m[i], 0.0f) << i;

  zCVec3 p;
  // ProjectPoint divides by w, which element 11 makes equal to -z. At z = -1 the depth is (2 - 3)
  // / 1 = -1, and at z = -3 it is (6 - 3) / 3 = 1.
  zCMatrix4::ProjectPoint(p, {0.0f, 0.0f, -1.0f}, m);
  EXPECT_FLOAT_EQ(p.m_fZ, -1.0f);
  zCMatrix4::ProjectPoint(p, {0.0f, 0.0f, -3.0f}, m);
  EXPECT_FLOAT_EQ(p.m_fZ, 1.0f);
}

TEST(zMatrix4, OrthoMapsItsBoxOntoTheUnitCube) {
  zCMatrix4 m;
  // Near and far are distances along -Z, so 1 and 11 stand for z = -1 and z = -11 in the points
  // below.
  zCMatrix4::SetOrtho(m, -2.0f, 6.0f, 1.0f, 5.0f, 1.0f, 11.0f);
  ExpectNearVec(Point(m, {-2.0f, 1.0f, -1.0f}), {-1.0f, -1.0f, -1.0f});
  ExpectNearVec(Point(m, {6.0f, 5.0f, -11.0f}), {1.0f, 1.0f, 1.0f});
  // This form takes a width and a height and centres the box on the view axis, so 4 by 2 has its
  // corner at (2, 1). Depth runs from 0 to 1 instead of from -1 to 1.
  zCMatrix4::SetOrthoDepth01(m, 4.0f, 2.0f, 1.0f, 11.0f);
  ExpectNearVec(Point(m, {2.0f, 1.0f, -1.0f}), {1.0f, 1.0f, 0.0f});
  ExpectNearVec(Point(m, {0.0f, 0.0f, -11.0f}), {0.0f, 0.0f, 1.0f});
}

TEST(zMatrix4, InvertMatchesTheRigidInverseAndHasNoSingularCheck) {
  const zCMatrix4 m = Rigid({0.4f, -1.2f, 2.0f}, {3.0f, -4.0f, 5.0f});
  zCMatrix4 inv;
  ASSERT_TRUE(zCMatrix4::IsInvertible(m));
  zCMatrix4::Invert(m, inv);
  // The rigid inverse: transposed rotation, translation -T x R^T.
  zCMatrix4 rigid;
  for (zInt r = 0; r < 3; ++r) {
    for (zInt c = 0; c < 3; ++c) rigid.value[4 * r + c] = m[4 * c + r];
  }
  zCVec3 t;
  // From q = p x R + T follows p = (q - T) x R^T, so the negated translation has to go through the
  // transposed rotation before it is stored.
  zCMatrix4::TransformDirection(t, -m.GetTranslation(), rigid);
  zCMatrix4::SetTranslation(rigid, t);
  ExpectNearMatrix(inv, rigid);

  // A general (projective) matrix times its inverse is the identity.
  zCMatrix4 p, pi, prod;
  zCMatrix4::SetPerspective(p, 1.0f, 1.5f, 0.5f, 50.0f);
  // The output is also the second input, so MultiplyFull has to cope with that overlap. Afterwards
  // p holds the frame followed by the projection.
  zCMatrix4::MultiplyFull(m, p, p);
  zCMatrix4::Invert(p, pi);
  zCMatrix4::MultiplyFull(p, pi, prod);
  ExpectNearMatrix(prod, zCMatrix4::Identity, 1e-4f);

  zCMatrix4 zero, out;
  for (zFloat& v : zero.value) v = 0.0f;
  EXPECT_FALSE(zCMatrix4::IsInvertible(zero));
  // Invert still writes its output for a singular matrix, here NaN in all sixteen elements. A
  // caller that cannot rule this out has to ask IsInvertible first.
  zCMatrix4::Invert(zero, out);
  for (zFloat v : out.value) EXPECT_TRUE(std::isnan(v));
}

TEST(zMatrix4, MultiplyAppliesItsSecondArgumentFirst) {
  zCMatrix4 turn, move, ab, ba;
  zCMatrix4::SetRotationEuler(turn, {0.0f, zHALF_PI, 0.0f});
  zCMatrix4::SetTranslationMatrix(move, {1.0f, 0.0f, 0.0f});
  // MultiplyFull and Multiply take the same arguments but combine them in opposite orders, so one
  // cannot simply replace the other. The origin moved to (1, 0, 0) and then turned lands on (0, 0,
  // -1); turned first it stays put, then moves to (1, 0, 0).
  zCMatrix4::MultiplyFull(move, turn, ab); // move, then turn
  zCMatrix4::Multiply(move, turn, ba);     // turn, then move
  ExpectNearVec(Point(ab, zCVec3::Zero), {0.0f, 0.0f, -1.0f}, 1e-6f);
  ExpectNearVec(Point(ba, zCVec3::Zero), {1.0f, 0.0f, 0.0f}, 1e-6f);
  // The turn takes Forward, which is +Z, to +X, and the move adds one more.
  ExpectNearVec(Point(ba, zCVec3::Forward), {2.0f, 0.0f, 0.0f}, 1e-6f);
}

TEST(zMatrix4, MultiplyAffineWritesTwelveElements) {
  const zCMatrix4 a = Rigid({0.3f, 0.2f, 0.1f}, {1.0f, 2.0f, 3.0f}), b = Rigid({-0.7f, 0.4f, 1.3f}, {-4.0f, 0.5f, 2.0f});
  zCMatrix4 full, out;
  zCMatrix4::MultiplyFull(a, b, full);
  for (zInt i : {3, 7, 11, 15}) out.value[i] = 42.0f;
  // The output is the middle argument. Its fourth column is not touched, so the caller must
  // already have 0, 0, 0, 1 there for the result to be a complete affine matrix.
  zCMatrix4::MultiplyAffine(a, out, b);
  for (zInt i = 0; i < 16; ++i) {
    if (i == 3 || i == 7 || i == 11 || i == 15) {
      EXPECT_EQ(out[i], 42.0f);
    } else {
      EXPECT_NEAR(out[i], full[i], 1e-5f) << i;
    }
  }
}

TEST(zMatrix4, InterpolateBlendsRigidFramesAndKeepsTheFourthColumn) {
  const zCMatrix4 a = Rigid(zCVec3::Zero, {0.0f, 0.0f, 0.0f}), b = Rigid({0.0f, zHALF_PI, 0.0f}, {2.0f, 4.0f, 6.0f});
  zCMatrix4 out;
  for (zInt i : {3, 7, 11, 15}) out.value[i] = 7.0f;
  // The first frame is the one reached at a factor of 1, the third the one at 0.
  zCMatrix4::Interpolate(b, out, a, 0.5f);
  EXPECT_EQ(out[3], 7.0f);
  EXPECT_EQ(out[15], 7.0f);
  ExpectNearVec(out.GetTranslation(), {1.0f, 2.0f, 3.0f});
  const zFloat h = std::sqrt(0.5f);
  // Half of the quarter turn is 45 degrees, so the Z row is (sin 45, 0, cos 45), about 0.707 each,
  // and keeps length 1. Mixing the elements linearly would give (0.5, 0, 0.5).
  ExpectNearVec(out.GetRow(2), {h, 0.0f, h});

  zCMatrix4::Interpolate(b, out, a, 0.0f);
  EXPECT_EQ(out, a);
  zCMatrix4::Interpolate(b, out, a, 1.0f);
  EXPECT_EQ(out, b);
}

TEST(zMatrix4, QuarterTurnsFollowTheAxisCodes) {
  const zCVec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  // Each entry lists the X, Y and Z rows after the turn. Codes 0 to 2 turn about X, Y and Z, and
  // codes 3 to 5 turn the other way about the same axes, so entry code + 3 is the transpose of
  // entry code.
  const zCVec3 rows[6][3] = {{X, Z, -Y}, {-Z, Y, X}, {Y, -X, Z}, {X, -Z, Y}, {Z, Y, -X}, {-Y, X, Z}};
  for (zInt code = 0; code < 6; ++code) {
    zCMatrix4 set, turned;
    zCMatrix4::SetQuarterTurn(set, code);
    zCMatrix4::RotateQuarterTurn(turned, code);
    for (zInt r = 0; r < 3; ++r) {
      EXPECT_EQ(set.GetRow(r), rows[code][r]) << "code " << code << " row " << r;
      EXPECT_EQ(turned.GetRow(r), rows[code][r]) << "code " << code << " row " << r;
    }
  }
  zCMatrix4 nine, zero;
  // A code outside 0 to 5 is accepted: 9 acts like 0.
  zCMatrix4::RotateQuarterTurn(nine, 9);
  zCMatrix4::RotateQuarterTurn(zero, 0);
  EXPECT_EQ(nine, zero);

  // On a general matrix the rows are rearranged, not replaced; the translation stays.
  zCMatrix4 m = Rigid({0.1f, 0.2f, 0.3f}, {1.0f, 2.0f, 3.0f});
  const zCMatrix4 before = m;
  // Code 4 is {Z, Y, -X} read in the matrix's own rows: the new row 0 is the old row 2, and the
  // new row 2 is the old row 0 negated.
  zCMatrix4::RotateQuarterTurn(m, 4);
  EXPECT_EQ(m.GetRow(0), before.GetRow(2));
  EXPECT_EQ(m.GetRow(2), -before.GetRow(0));
  EXPECT_EQ(m.GetTranslation(), before.GetTranslation());
}

TEST(zMatrix4, InverseTransformsUndoOrthogonalFramesOfAnyScale) {
  zCMatrix4 m;
  zCMatrix4::SetScaleRotationTranslation({2.0f, 0.5f, 3.0f}, [] {
    zCQuaternion q;
    zCQuaternion::SetFromEuler(q, {0.3f, -0.8f, 1.2f});
    return q;
  }(), {4.0f, -1.0f, 2.0f}, m);
  const zCVec3 p{1.5f, -2.0f, 0.25f};
  zCVec3 back;
  // The rows are at right angles but not of unit length, so a dot product with a row carries that
  // row's squared length and has to be divided by it. For the scale 2 the factor is 1 / 4, the
  // first value expected from GetInverseSquaredScale.
  zCMatrix4::InverseTransformPoint(back, Point(m, p), m);
  ExpectNearVec(back, p);
  zCVec3 d;
  zCMatrix4::TransformDirection(d, p, m);
  zCMatrix4::InverseTransformDirection(back, d, m);
  ExpectNearVec(back, p);
  const zCVec3 inv = zCMatrix4::GetInverseSquaredScale(m);
  ExpectNearVec(inv, {0.25f, 4.0f, 1.0f / 9.0f});
  // A rotation has determinant 1, so only the scales remain: 2 * 0.5 * 3 = 3.
  EXPECT_NEAR(zCMatrix4::GetDeterminant3(m), 3.0f, 1e-5f);
}

TEST(zMatrix4, RotationAboutAPivotKeepsThePivot) {
  zCMatrix4 m;
  const zCVec3 pivot{2.0f, 1.0f, -3.0f};
  zCMatrix4::SetRotationEulerAboutPoint(m, {0.5f, 1.0f, -0.2f}, pivot);
  // The pivot stays put only if the translation row is pivot - pivot x R, which cancels the turned
  // pivot.
  ExpectNearVec(Point(m, pivot), pivot);

  zCMatrix4 r = zCMatrix4::Identity;
  zCMatrix4::RotateEuler(r, {0.0f, zHALF_PI, 0.0f});
  ExpectNearVec(r.GetRow(2), {1.0f, 0.0f, 0.0f}, 1e-6f);
  // The same angles written into columns give the transposed matrix, which is the opposite turn,
  // so the Z row becomes -X instead of +X.
  zCMatrix4::SetRotationEulerColumns(r, {0.0f, zHALF_PI, 0.0f});
  ExpectNearVec(r.GetRow(2), {-1.0f, 0.0f, 0.0f}, 1e-6f);
}

TEST(zMatrix4, BasisFromDirectionKeepsTheDirectionAsZ) {
  zCMatrix4 m;
  const zCVec3 d{0.0f, 0.0f, 2.0f};
  // The direction is stored without normalising. X is a unit vector, and Y equals the cross
  // product of Z and X, so it takes on the direction's length 2.
  zCMatrix4::SetBasisFromDirection(d, m);
  EXPECT_EQ(m.GetRow(2), d);
  ExpectNearVec(m.GetRow(0), {1.0f, 0.0f, 0.0f});
  ExpectNearVec(m.GetRow(1), {0.0f, 2.0f, 0.0f});
}

TEST(zMatrix4, LookDirectionWritesOnlyTheRotationAndFallsBackWhenLookingAlongUp) {
  // The expected side axis is the normalised cross product of up and direction, and the expected
  // up axis is that of z and x. For direction +X the side axis is (0, 1, 0) cross (1, 0, 0) = (0,
  // 0, -1).
  const struct {
    zCVec3 direction;
    zCVec3 x, y, z;
  } cases[] = {
      {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {{0.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
      // Along up the side axis has no length: +X is taken, and the up axis follows from it.
      {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}},
      {{0.0f, -2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction.m_fX << " " << c.direction.m_fY << " " << c.direction.m_fZ);
    zCMatrix4 m;
    m.value[3] = 7.0f;
    zCMatrix4::SetTranslation(m, {1.0f, 2.0f, 3.0f});
    zCMatrix4::SetLookDirection(m, c.direction, zCVec3::Up);
    for (zInt i = 0; i < 16; ++i) EXPECT_FALSE(std::isnan(m[i])) << "element " << i;
    ExpectNearVec(m.GetRow(0), c.x, 1e-6f);
    ExpectNearVec(m.GetRow(1), c.y, 1e-6f);
    ExpectNearVec(m.GetRow(2), c.z, 1e-6f);
    EXPECT_EQ(m.value[3], 7.0f);
    EXPECT_EQ(m.GetTranslation(), zCVec3(1.0f, 2.0f, 3.0f));
  }
}

TEST(zMatrix4, UnprojectInvertsTheViewProjection) {
  zCMatrix4 view, proj, vp;
  zCMatrix4::SetLookAt(zCVec3::Zero, view, {3.0f, 2.0f, 8.0f}, zCVec3::Up);
  zCMatrix4::SetPerspective(proj, 1.0f, 1.6f, 0.5f, 100.0f);
  zCMatrix4::MultiplyFull(view, proj, vp);
  zSUnprojectInfo info;
  zCMatrix4::Invert(vp, info.m_m4InverseViewProjection);
  info.m_fInvWidth = 1.0f / 800.0f;
  info.m_fInvHeight = 1.0f / 500.0f;

  const zCVec3 world{0.7f, -0.4f, 1.1f};
  zCVec3 ndc;
  zCMatrix4::ProjectPoint(ndc, world, vp);
  // Screen y grows downwards while projected y grows upwards, hence 1 - y: a projected y of 1 is
  // screen row 0, and -1 is row 500.
  const zFloat sx = (ndc.m_fX + 1.0f) * 0.5f * 800.0f, sy = (1.0f - ndc.m_fY) * 0.5f * 500.0f;
  zCVec3 back;
  zCMatrix4::UnprojectScreenPoint(info, sx, sy, ndc.m_fZ, back);
  // The point has passed through a projection, a matrix inverse and two divisions by w, so the
  // tolerance is a hundred times the default.
  ExpectNearVec(back, world, 1e-3f);

  zSUnprojectInfo flat;
  flat.m_fInvWidth = 0.5f;
  flat.m_fInvHeight = 0.5f;
  // The default matrix leaves just the screen mapping: x is 0 * 0.5 * 2 - 1 = -1. No half pixel is
  // added, which would give -0.5, and the depth passes through unchanged.
  zCMatrix4::UnprojectScreenPoint(flat, zInt{0}, zInt{0}, 0.25f, back);
  EXPECT_EQ(back, zCVec3(-1.0f, 1.0f, 0.25f));
}

TEST(zMatrix4, TransposeSwapsEveryOffDiagonalPairAndKeepsTheDiagonal) {
  zCMatrix4 m;
  // Numbering the elements lets each value tell where it came from: after the swap element 1 must
  // hold 4.
  for (zInt i = 0; i < 16; ++i) m.value[i] = zFloat(i);
  zCMatrix4::Transpose(m);
  for (zInt r = 0; r < 4; ++r)
    for (zInt c = 0; c < 4; ++c) EXPECT_EQ(m.value[4 * r + c], zFloat(4 * c + r)) << r << "," << c;
}

TEST(zMatrix4, FromQuatPosRoundsEachProductToFloatAndWritesEveryElement) {
  // A quarter turn about Y: the double-precision rows would give 3.4e-08 on the diagonal.
  const zCQuaternion q(0.0f, 0.70710677f, 0.0f, 0.70710677f);
  zCMatrix4 m;
  for (zFloat& v : m.value) v = 42.0f;
  zCMatrix4::SetFromQuatPos(q, zCVec3(1.0f, 2.0f, 3.0f), m);
  // In float, 0.70710677 squared rounds to 0.49999997, doubled it is 0.99999994, and 1 minus that
  // is 5.9604645e-08. Exact comparison is needed, as a tolerance would hide the difference from
  // double precision.
  const zFloat expected[16] = {5.9604645e-08f, 0.0f, -0.99999994f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                               0.99999994f, 0.0f, 5.9604645e-08f, 0.0f, 1.0f, 2.0f, 3.0f, 1.0f};
  for (zInt i = 0; i < 16; ++i) EXPECT_EQ(m[i], expected[i]) << "element " << i;

  // The rows alone leave the fourth column and the translation row as they were.
  for (zFloat& v : m.value) v = 42.0f;
  zCMatrix4::SetRotationRowsFloat(m, q);
  for (zInt i : {3, 7, 11, 12, 13, 14, 15}) EXPECT_EQ(m[i], 42.0f) << "element " << i;
  EXPECT_EQ(m[8], 0.99999994f);
}

TEST(zMatrix4, TheRowLengthsOfAScaledRotationAreItsScaleWhateverTheTranslation) {
  zCMatrix4 m;
  zCMatrix4::SetScaleRotationTranslation(zCVec3(2.0f, 3.0f, 4.0f), zCQuaternion(0.0f, 0.70710677f, 0.0f, 0.70710677f),
                                         zCVec3(10.0f, 20.0f, 30.0f), m);
  // Row 0 is a unit axis times 2, so its length is 2. The large translation would show at once if
  // row 3 entered the sums.
  const zCVec3 lengths = zCMatrix4::GetRowLengths(m);
  EXPECT_NEAR(lengths.m_fX, 2.0f, 1e-6f);
  EXPECT_NEAR(lengths.m_fY, 3.0f, 1e-6f);
  EXPECT_NEAR(lengths.m_fZ, 4.0f, 1e-6f);
  EXPECT_EQ(zCMatrix4::GetRowLengths(zCMatrix4::Identity), zCVec3(1.0f, 1.0f, 1.0f));
}

TEST(zMatrix4, FromAxesAndPositionWritesEveryElement) {
  zCMatrix4 m;
  for (zFloat& v : m.value) v = 7.0f;
  zCMatrix4::SetFromAxesAndPosition({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, m);
  const zFloat expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1};
  for (zInt i = 0; i < 16; ++i) EXPECT_EQ(m[i], expected[i]) << "element " << i;
}

TEST(zMatrix4, TranslatingLocallyMovesAlongTheFramesOwnAxes) {
  // A quarter turn about Z at (10, 0, 0): the local X axis points along world Y.
  zCMatrix4 m = zCMatrix4::Identity;
  zCMatrix4::SetFromAxesAndPosition({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0}, m);
  zCMatrix4 out;
  zCMatrix4::TranslateLocal(out, m, {1, 0, 2});
  zCMatrix4 expected = m;
  // One step along local X (0, 1, 0) and two along local Z (0, 0, 1) add (0, 1, 2) to the position
  // (10, 0, 0).
  expected.SetRow(3, {10, 1, 2});
  ExpectNearMatrix(out, expected);
  zCMatrix4::TranslateLocal(m, m, {1, 0, 2});
  ExpectNearMatrix(m, expected);  // the matrix may be its own output
}

// The batch forms must keep the per-element formulas of their single forms, in place as well.
TEST(zMatrix4, BatchTransformsFollowTheirFormulas) {
  zCMatrix4 m = zCMatrix4::Identity;
  zCMatrix4::SetFromAxesAndPosition({2, 0, 0}, {0, 4, 0}, {0, 0, 0.5f}, {1, 2, 3}, m);
  zCVec3 pair[2] = {{1, 1, 1}, {0, -1, 2}};
  zCMatrix4::TransformDirections(pair, pair, m);
  ExpectNearVec(pair[0], {2, 4, 0.5f});
  ExpectNearVec(pair[1], {0, -4, 1});

  const zCVec3 points[2] = {{3, 8, 1}, {0, 0, 0}};
  zCVec3 out[2];
  // The translation is taken off after the dot product, not before it.
  zCMatrix4::InverseTransformPoints(points, out, m, 2);
  ExpectNearVec(out[0], {1.25f, 1.875f, -10});
  ExpectNearVec(out[1], {-0.25f, -0.125f, -12});
  // The same steps without the division by the squared length, so X stays at 3 * 2 - 1 = 5.
  zCMatrix4::DotRowsMinusTranslation(points, out, m, 2);
  ExpectNearVec(out[0], {5, 30, -2.5f});
  ExpectNearVec(out[1], {-1, -2, -3});
  out[1] = {9, 9, 9};
  zCMatrix4::DotRowsMinusTranslation(points, out, m, 1);
  ExpectNearVec(out[1], {9, 9, 9});  // only count points are written
}

TEST(zMatrix4, ProjectingPointsAddsTheTranslationAndDirectionsDoNot) {
  // w is the z coordinate; the translation moves points by one along X.
  zCMatrix4 m = zCMatrix4::Identity;
  m.value[11] = 1.0f;
  m.value[15] = 0.0f;
  m.value[12] = 1.0f;
  const zCVec3 in[2] = {{2, 4, 2}, {1, 1, 4}};
  zCVec3 out[2];
  // For (2, 4, 2) w is 2, so X is (2 + 1) / 2 = 1.5.
  zCMatrix4::ProjectPoints(out, in, m, 2);
  ExpectNearVec(out[0], {1.5f, 2, 1});
  ExpectNearVec(out[1], {0.5f, 0.25f, 1});
  // Directions are still divided by w; only the translation drops out, so X is 2 / 2 = 1.
  zCMatrix4::ProjectDirections(out, in, m, 2);
  ExpectNearVec(out[0], {1, 2, 1});
  ExpectNearVec(out[1], {0.25f, 0.25f, 1});
}

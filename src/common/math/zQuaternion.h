#pragma once
// Rotations as unit quaternions x, y, z, w (w last); (0, 0, 0, 1) is no rotation.
//
// Euler angles are radians applied X, then Y, then Z about the fixed parent axes (qz * qy * qx). The
// rotation matrix of a quaternion is stored in the row form of zCMatrix4 (points are row vectors),
// whose rows 0-2 are the rotated X, Y and Z axes. Only the operations that say so renormalise.
// Static operations keep the argument order their callers across the engine use.

#include "common/math/zVec.h"

class zCMatrix4;

class zCQuaternion {
public:
  Z_REFLECT(zCQuaternion, zCNullClass, 0x0150FB20, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zFloat m_fX = 0.0f;
  zFloat m_fY = 0.0f;
  zFloat m_fZ = 0.0f;
  zFloat m_fW = 1.0f;

  static const zCQuaternion Identity;

  constexpr zCQuaternion() = default;
  constexpr zCQuaternion(zFloat x, zFloat y, zFloat z, zFloat w) : m_fX(x), m_fY(y), m_fZ(z), m_fW(w) {}
  void Set(zFloat x, zFloat y, zFloat z, zFloat w) { m_fX = x; m_fY = y; m_fZ = z; m_fW = w; }
  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);
  friend bool operator==(const zCQuaternion& a, const zCQuaternion& b) {
    return a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ && a.m_fW == b.m_fW;
  }

  // A squared length of exactly 1 is left alone; otherwise scaled by 1/length, without a zero check.
  void Normalize();
  static zFloat Dot(const zCQuaternion& a, const zCQuaternion& b);

  // The editor shows and edits a rotation as Euler angles through this pair.
  zCVec3 ComputeEuler() const;
  void SetFromEuler(const zCVec3& euler);

  // Vectors.
  static void Rotate(zCVec3& out, const zCVec3& v, const zCQuaternion& q);
  static void InverseRotate(zCVec3& out, const zCVec3& v, const zCQuaternion& q);
  static void GetAxes(const zCQuaternion& q, zCVec3& x, zCVec3& y, zCVec3& z);
  static void GetAxisX(const zCQuaternion& q, zCVec3& out);
  static void GetAxisY(const zCQuaternion& q, zCVec3& out);
  static void GetAxisZ(const zCQuaternion& q, zCVec3& out);

  // Angles. GetAngleTo does not fold the sign: q and -q (one rotation) are about 2*pi apart.
  static zFloat GetAngleTo(const zCQuaternion& a, const zCQuaternion& b);
  // Heading of the rotated +Z axis, atan2 form, +-pi/2 when undefined.
  static zFloat GetHeading(const zCQuaternion& q);
  static void GetEuler(const zCQuaternion& q, zCVec3& out);

  // Construction.
  static void SetFromEuler(zCQuaternion& out, const zCVec3& euler);
  static void SetFromMatrix(zCQuaternion& out, const zCMatrix4& m);
  // Local +Z along forward, local +Y leaning towards up; falls back to fixed axes when they are parallel.
  static void SetLookRotation(const zCVec3& up, const zCVec3& forward, zCQuaternion& out);
  static void SetRotationZ(zCQuaternion& out, zFloat angle);
  // The rotation by the angle about +Y.
  static zCQuaternion RotationY(zFloat angle);
  // The Hamilton product a b: b turns first, then a.
  static zCQuaternion Product(const zCQuaternion& a, const zCQuaternion& b);

  // Shorter-arc spherical interpolation; linear (and not renormalised) within 0.05 of parallel.
  static void Slerp(const zCQuaternion& from, const zCQuaternion& to, zCQuaternion& out, zFloat t);

  // Frames.
  static void ToLocalFrame(const zCQuaternion& q, zCQuaternion& out, const zCMatrix4& m);
  static void RotateByMatrix(const zCMatrix4& m, const zCQuaternion& q, zCQuaternion& out);
  // The frame's Y and Z axes (rows 1 and 2) turned by q, then their look rotation.
  static void RotateFrame(const zCQuaternion& q, const zCMatrix4& frame, zCQuaternion& out);

  // Component-wise building blocks (not renormalised).
  static void Conjugate(zCQuaternion& out, const zCQuaternion& q);
  static void Negate(zCQuaternion& out, const zCQuaternion& q);
  static zCQuaternion Scale(const zCQuaternion& q, zFloat factor);
  static zCQuaternion Add(const zCQuaternion& a, const zCQuaternion& b);
};

inline constexpr zCQuaternion zCQuaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

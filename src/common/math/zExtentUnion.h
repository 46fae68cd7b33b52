#pragma once
// The simple volume of trigger zones, extents and emitters: a box, sphere, cylinder or cone around its
// own origin (+Y the axis of cylinder and cone). The fields of all four kinds lie side by side, not
// overlaid, so switching the kind keeps the other kinds' values.

#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"

class zCOBox3;
class zIDebugDrawer;
struct zSDrawParams;

class zCExtentUnion {
public:
  Z_REFLECT(zCExtentUnion, zCNullClass, 0x0000208A, concrete)
  static void StaticConstructor(zCMetaClass* meta);

  enum EType : zInt { Box = 0, Sphere = 1, Cylinder = 2, Cone = 3 };

  zCVec3 m_v3HalfExtents{1.0f, 1.0f, 1.0f};
  // A default extent is a unit box; the other kinds' fields start at 0 rather than unwritten.
  zFloat m_fSphereRadius = 0.0f;
  zFloat m_fCylinderRadius = 0.0f;
  zFloat m_fCylinderHalfHeight = 0.0f;
  zFloat m_fConeHalfAngle = 0.0f;
  zFloat m_fConeHalfHeight = 0.0f;
  zInt iType = Box;

  // "uVersion" (absent from files of format minor version below 6), "iType", then the fields of
  // that kind only. A stored kind outside 0..3 fails the load. Files without "uVersion" may hold
  // negative sizes: the loaded kind's fields are made absolute.
  bool Serialize(zISerializer& serializer);

  // A unit box.
  zCExtentUnion() = default;
  zCExtentUnion(const zCExtentUnion&) = default;
  zCExtentUnion& operator=(const zCExtentUnion&) = default;
  // A box of these half extents, every other field 0.
  explicit zCExtentUnion(const zCVec3& halfExtents) : m_v3HalfExtents(halfExtents) {}
  explicit zCExtentUnion(zFloat sphereRadius) : m_v3HalfExtents(), m_fSphereRadius(sphereRadius), iType(Sphere) {}
  zCExtentUnion(zFloat cylinderRadius, zFloat cylinderHalfHeight)
      : m_v3HalfExtents(), m_fCylinderRadius(cylinderRadius), m_fCylinderHalfHeight(cylinderHalfHeight),
        iType(Cylinder) {}

  // Operations on the shape around its own origin. The cone has its apex at (0, -H, 0) and opens
  // towards +Y without bound for the point test; several operations use the cylinder's fields for the
  // cone too, as noted.
  // Box strict, the others inclusive.
  static zBool IsInside(const zCVec3& p, const zCExtentUnion& e);
  // Grown by the margin; the cone is tested with the cylinder's fields.
  static zBool IsInsideWithMargin(const zCExtentUnion& e, const zCVec3& p, zFloat margin);
  static void GetBox(const zCExtentUnion& e, zCBox3& out);
  // The sphere keeps its size under any matrix: only the translation moves it.
  static void GetWorldBox(const zCExtentUnion& e, zCBox3& out, const zCMatrix4& m);
  // Outward unit normal of the face nearest p (the cone uses the cylinder's fields).
  static void GetNormal(const zCExtentUnion& e, const zCVec3& p, zCVec3& out);
  // Depth of p below the nearest face: negative outside (the cone uses the cylinder's fields).
  static zFloat GetDepth(const zCVec3& p, const zCExtentUnion& e);
  // The entry point nearest B of segment AB; every kind but the box is tested as its sphere.
  static zBool IntersectSegment(const zCVec3& a, const zCExtentUnion& e, const zCVec3& b, zCVec3* out);
  static void Scale(const zCVec3& scale, zCExtentUnion& e);
  // A point inside, from three steps of the linear congruential generator on *state.
  static void RandomPoint(zUInt32* state, zCVec3& out, const zCExtentUnion& e);
  static void Draw(const zCExtentUnion& e, const zCMatrix4& m, zIDebugDrawer& drawer, const zSDrawParams& params);
  // A circle or rectangle in the shape's XZ plane through its centre.
  static void DrawFootprint(const zCMatrix4& m, const zCExtentUnion& e, zIDebugDrawer& drawer,
                            const zSDrawParams& params);
  static void DrawEither(const zCExtentUnion& e, const zCMatrix4& m, zIDebugDrawer& drawer, zBool whole);

  static zFloat GetConeBaseRadius(const zCExtentUnion& e);
  static zFloat GetHalfHeight(const zCExtentUnion& e);
  zFloat GetSphereRadius() const { return m_fSphereRadius; }
  // Each sets its kind's fields and the kind, keeping the other kinds' fields.
  static void SetSphere(zCExtentUnion& e, zFloat radius);
  static void SetBox(zCExtentUnion& e, const zCVec3& halfExtents);
  static void SetCylinder(zCExtentUnion& e, zFloat radius, zFloat halfHeight);
  static void SetCone(zCExtentUnion& e, zFloat halfAngle, zFloat halfHeight);
  // Grows by the margin, no size below 0 (the cone grows the cylinder's fields).
  static void Grow(zCExtentUnion& e, zFloat margin);
};

static_assert(sizeof(zCExtentUnion) == 36, "nine words, saved and copied as such");

// An extent placed by its frame.
class zCOExtentUnion {
public:
  Z_REFLECT(zCOExtentUnion, zCNullClass, 0x000020EE, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zCExtentUnion m_oExtent;
  zCMatrix4 m_m4Frame;

  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);

  static void GetOBox(const zCOExtentUnion& e, zCOBox3& out);
  // The world normal: the local normal carried by the frame's rows, not renormalised.
  static void GetNormal(const zCOExtentUnion& e, const zCVec3& p, zCVec3& out);
  // A random local point (from one state shared by all extents) carried into the world.
  static void RandomPoint(const zCOExtentUnion& e, zCVec3& out);
};

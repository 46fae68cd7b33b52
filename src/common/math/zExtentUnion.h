#pragma once
// The simple volume of trigger zones, extents and emitters: a box, sphere, cylinder or cone around its
// own origin (+Y the axis of cylinder and cone). The fields of all four kinds lie side by side, not
// overlaid, so switching the kind keeps the other kinds' values.

#include "common/math/zMatrix4.h"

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
  // that kind only. A stored kind outside 0..3 fails the load.
  bool Serialize(zISerializer& serializer);
};

static_assert(sizeof(zCExtentUnion) == 36, "nine words, saved and copied as such");

// An extent placed by its frame.
class zCOExtentUnion {
public:
  Z_REFLECT(zCOExtentUnion, zCNullClass, 0x000020EE, concrete)
  static void StaticConstructor(zCMetaClass* meta);

  zCExtentUnion m_oExtent;
  zCMatrix4 m_m4Frame;

  // The extent, then the frame.
  bool Serialize(zISerializer& serializer);
};

#include "common/math/zMathMeta.h"

#include "common/math/zExtentUnion.h"
#include "common/math/zIntRect.h"
#include "common/math/zLine3d.h"
#include "common/math/zLine3dAdapters.h"
#include "common/math/zShapes.h"
#include "common/math/zTriangleMesh.h"
#include "common/math/zVec3f.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

// ---------------------------------------------------------------------------------------------------
// Member lists. Saved names, kinds and order are part of every saved file: a change here breaks the
// reading of files written before it. Ids and labels are what the editor shows.

Z_MEMBER_LIST(zCVec2,
  zFlagsCleared(zMETA_DEFAULTS, Z_FIELD(m_fX, 0x006414C6, "X")),
  zFlagsCleared(zMETA_DEFAULTS, Z_FIELD(m_fY, 0x006414C7, "Y")))
Z_SERIALIZE_MEMBER_LIST(zCVec2)

Z_MEMBER_LIST(zCVec3,
  Z_FIELD(m_fX, 0x006414C4, "X"),
  Z_FIELD(m_fY, 0x006414C5, "Y"),
  Z_FIELD(m_fZ, 0x006414C6, "Z"))
Z_SERIALIZE_MEMBER_LIST(zCVec3)

Z_MEMBER_LIST(zCVec4,
  Z_FIELD(m_fX, 0x027EFC52, "X"),
  Z_FIELD(m_fY, 0x027EFC53, "Y"),
  Z_FIELD(m_fZ, 0x027EFC54, "Z"),
  Z_FIELD(m_fW, 0x027EFC55, "W"))
Z_SERIALIZE_MEMBER_LIST(zCVec4)

// The SIMD vector's lanes are reached through accessors only. The third label is "ZY" as the editor has always shown it.
Z_MEMBER_LIST(zCVec3f,
  zFlagsCleared(zMETA_DEFAULTS, Z_PROPERTY_NAMED("_GetX", "_SetX", GetX, SetX, 0x00641528, "X")),
  zFlagsCleared(zMETA_DEFAULTS, Z_PROPERTY_NAMED("_GetY", "_SetY", GetY, SetY, 0x00641529, "Y")),
  zFlagsCleared(zMETA_DEFAULTS, Z_PROPERTY_NAMED("_GetZ", "_SetZ", GetZ, SetZ, 0x0064152A, "ZY")))

Z_MEMBER_LIST(zCInt2,
  zFlagsCleared(zMETA_DEFAULTS, Z_FIELD(m_iX, 0x006414C8, "X")),
  zFlagsCleared(zMETA_DEFAULTS, Z_FIELD(m_iY, 0x006414C9, "Y")))
Z_SERIALIZE_MEMBER_LIST(zCInt2)

Z_MEMBER_LIST(zCUInt2,
  zFlagsCleared(zMETA_DEFAULTS, Z_FIELD(m_uX, 0x001CBAEB, "X")),
  zFlagsCleared(zMETA_DEFAULTS, Z_FIELD(m_uY, 0x001CBAEC, "Y")))
Z_SERIALIZE_MEMBER_LIST(zCUInt2)

Z_MEMBER_LIST(zCIntRect,
  Z_FIELD(m_i2TopLeft, 0x001CBAD6, "Top left"),
  Z_FIELD(m_i2Size, 0x001CBAD7, "Size"))
Z_SERIALIZE_MEMBER_LIST(zCIntRect)

// Saved as its four components; the editor shows and edits the rotation as Euler angles.
Z_MEMBER_LIST(zCQuaternion,
  Z_SAVED(m_fX),
  Z_SAVED(m_fY),
  Z_SAVED(m_fZ),
  Z_SAVED(m_fW),
  zShownAsAngles(Z_PROPERTY(ComputeEuler, SetFromEuler, 0x0150FC03, "Angles")))
Z_SERIALIZE_MEMBER_LIST(zCQuaternion)

Z_MEMBER_LIST(zCMatrix4,
  Z_SAVED_NAMED(value, "value[]"))
Z_SERIALIZE_MEMBER_LIST(zCMatrix4)

Z_MEMBER_LIST(zCBox3,
  Z_FIELD(m_v3Min, 0x02849913, "Min"),
  Z_FIELD(m_v3Max, 0x02849914, "Max"),
  Z_PROPERTY(GetCenter, SetCenter, 0x02849915, "Center"),
  Z_PROPERTY(GetExtent, SetExtent, 0x02849916, "Extent"),
  zFlagsCleared(zMETA_TYPE, Z_PROPERTY(GetCenterX, SetCenterX, 0x02849939, "CenterX")),
  zFlagsCleared(zMETA_TYPE, Z_PROPERTY(GetCenterY, SetCenterY, 0x02849957, "CenterY")),
  zFlagsCleared(zMETA_TYPE, Z_PROPERTY(GetCenterZ, SetCenterZ, 0x02849958, "CenterZ")),
  zFlagsCleared(zMETA_TYPE, Z_PROPERTY(GetExtentX, SetExtentX, 0x0284996B, "ExtentX")),
  zFlagsCleared(zMETA_TYPE, Z_PROPERTY(GetExtentY, SetExtentY, 0x0284996C, "ExtentY")),
  zFlagsCleared(zMETA_TYPE, Z_PROPERTY(GetExtentZ, SetExtentZ, 0x0284996D, "ExtentZ")))
Z_SERIALIZE_MEMBER_LIST(zCBox3)

// The radius is edited through its setter, which keeps the squared radius in step.
Z_MEMBER_LIST(zCSphere,
  Z_FIELD(m_v3Center, 0x001CBACF, "Center"),
  Z_SAVED(m_fRadius),
  Z_SAVED(m_fSquareRadius),
  Z_PROPERTY(GetRadius, SetRadius, 0x001CBAD0, "Radius"))
Z_SERIALIZE_MEMBER_LIST(zCSphere)

// The axis is edited through its setter, which keeps it normalised.
Z_MEMBER_LIST(zCCone,
  Z_FIELD(m_v3Apex, 0x000003A4, "Apex"),
  Z_SAVED(m_v3Axis),
  Z_PROPERTY_NAMED("Ui_GetAt", "Ui_SetAt", GetAt, SetAt, 0x000003A5, "At"),
  Z_FIELD(m_fHeight, 0x000003A6, "Height"),
  Z_FIELD(m_fHalfAngle, 0x000003A7, "Half angle"))
Z_SERIALIZE_MEMBER_LIST(zCCone)

Z_MEMBER_LIST(zCOBox3,
  Z_FIELD(m_m4Transform, 0x0820AC05, "Orientation"),
  Z_FIELD(m_b3Box, 0x0820ABFE, "Size"))
Z_SERIALIZE_MEMBER_LIST(zCOBox3)

Z_MEMBER_LIST(zCCylindrical,
  zFlagsCleared(zMETA_TYPE, zShownAsAngles(Z_SHOWN(m_fLongitude, 0x001CBAE4, "Longitude"))),
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_SHOWN(m_fHeight, 0x001CBAE5, "Height")),
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_SHOWN(m_fRadius, 0x001CBAE6, "Radius")))

Z_MEMBER_LIST(zCSpherical,
  zShownAsAngles(Z_SHOWN(m_fLongitude, 0x001CBADE, "Longitude")),
  zShownAsAngles(Z_SHOWN(m_fLatitude, 0x001CBADF, "Latitude")),
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_SHOWN(m_fRadius, 0x001CBAE0, "Radius")))

Z_MEMBER_LIST(zCOExtentUnion,
  Z_SAVED(m_oExtent),
  Z_SAVED(m_m4Frame))
Z_SERIALIZE_MEMBER_LIST(zCOExtentUnion)

Z_MEMBER_LIST(zSTriangle,
  Z_SAVED(m_uIndex0),
  Z_SAVED(m_uIndex1),
  Z_SAVED(m_uIndex2))
Z_SERIALIZE_MEMBER_LIST(zSTriangle)

Z_MEMBER_LIST(zSTriangleMesh,
  Z_READ_ONLY(GetNbVertices, 0x015F77A4, "Vertex count"),
  Z_READ_ONLY(GetNbTriangles, 0x015F77BD, "Triangle count"))

Z_MEMBER_LIST(zCLine3d,
  Z_SAVED(m_vPoints))
Z_SERIALIZE_MEMBER_LIST(zCLine3d)

// ---------------------------------------------------------------------------------------------------
// Static constructors: what each type declares to the editor when the registry runs them.

void zDeclareValueType(zCMetaClass* meta, const zCStringView& label, const zSMemberList& members) {
  if (!label.IsEmpty()) meta->SetLabel(label);
  zDeclareMemberList(meta, members);
}

#define Z_DECLARES_MEMBER_LIST(T, LABEL) \
  void T::StaticConstructor(zCMetaClass* meta) { zDeclareValueType(meta, LABEL, GetMemberList()); }
#define Z_DECLARES_NOTHING(T) \
  void T::StaticConstructor(zCMetaClass*) {}

Z_DECLARES_MEMBER_LIST(zCVec2, zEmptyViewA)
Z_DECLARES_MEMBER_LIST(zCVec4, "Vec4"_zl)
Z_DECLARES_MEMBER_LIST(zCVec3f, zEmptyViewA)
Z_DECLARES_MEMBER_LIST(zCInt2, zEmptyViewA)
Z_DECLARES_MEMBER_LIST(zCUInt2, zEmptyViewA)
Z_DECLARES_MEMBER_LIST(zCIntRect, zEmptyViewA)
Z_DECLARES_MEMBER_LIST(zCQuaternion, "Quaternion"_zl)
Z_DECLARES_MEMBER_LIST(zCBox3, zEmptyViewA)
Z_DECLARES_MEMBER_LIST(zCSphere, "Sphere"_zl)
Z_DECLARES_MEMBER_LIST(zCOBox3, zEmptyViewA)
Z_DECLARES_MEMBER_LIST(zCCylindrical, "Cylindrical"_zl)
Z_DECLARES_MEMBER_LIST(zCSpherical, "Spherical"_zl)
Z_DECLARES_NOTHING(zCFloatInterval)
Z_DECLARES_NOTHING(zCExtentUnion)
Z_DECLARES_NOTHING(zCOExtentUnion)

// The vector also offers its components and length to scripts; class flag 4 lets the panel show
// those methods. A getter and its setter share one method id.
void zCVec3::StaticConstructor(zCMetaClass* meta) {
  zDeclareValueType(meta, "3D vector"_zl, GetMemberList());
  meta->SetFlags(zMETA_CALLABLE, 0);
  Z_META_METHOD(meta, zCVec3, GetX, 0x0164F597);
  Z_META_METHOD(meta, zCVec3, GetY, 0x0164F5AA);
  Z_META_METHOD(meta, zCVec3, GetZ, 0x0164F5AC);
  Z_META_METHOD(meta, zCVec3, SetX, 0x0164F597, "X");
  Z_META_METHOD(meta, zCVec3, SetY, 0x0164F5AA, "Y");
  Z_META_METHOD(meta, zCVec3, SetZ, 0x0164F5AC, "Z");
  Z_META_METHOD(meta, zCVec3, GetNorm, 0x0164F5AD);
}

// The height is never negative and the half angle stays below a right angle by 0.1, where the
// cone's base radius is still finite.
void zCCone::StaticConstructor(zCMetaClass* meta) {
  zDeclareValueType(meta, "Cone"_zl, GetMemberList());
  meta->FindFieldOrProperty(0x000003A6, false)->AddHandler(zNewValueMinimum(0.0f));
  meta->FindFieldOrProperty(0x000003A7, false)->AddHandler(zNewValueRange(0.0f, 1.4707963f));
}

// The line classes also attach their editor adapters (the thick line's refine the line's). The thick
// line shows the members of the line it derives from.
void zCLine3d::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Line 3D"_zl);
  meta->SetIcon("ui\\icon_line3d_64_line.png"_zl);
  zAttachLine3dAdapters(meta);
}

void zCThickLine3d::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Soldiers path"_zl);
  zAttachThickLine3dAdapters(meta);
}

void zSTriangleMesh::StaticConstructor(zCMetaClass* meta) {
  zDeclareValueType(meta, "Triangle Mesh"_zl, GetMemberList());
  meta->SetIcon("@ui\\icon_geometry.png"_zl);
  // Saved meshes carry version 1.1 in their object header.
  meta->SetVersion(1, 1);
}

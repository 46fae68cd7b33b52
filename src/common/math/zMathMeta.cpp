#include "common/math/zMathMeta.h"

#include "common/math/zExtentUnion.h"
#include "common/math/zIntRect.h"
#include "common/math/zLine3d.h"
#include "common/math/zLine3dAdapters.h"
#include "common/math/zShapes.h"
#include "common/math/zTriangleMesh.h"
#include "common/math/zVec3f.h"
#include "common/reflection/zMetaClass.h"

#include <cstddef>
#include <type_traits>

namespace {

zCTArray<const zSValueTypeDecl*>& RecordedDecls() {
  static zCTArray<const zSValueTypeDecl*> s_aDecls;
  return s_aDecls;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Declarations: what the editor shows of each type.

#define Z_FIELD(T, member, label, id, valueId) \
  {#member, id, label, zEValueMemberKind::Field, valueId, offsetof(T, member), nullptr, nullptr, false}

#define Z_ACCESSORS(kind, name, T, V, get, set, label, id, valueId, angle)                          \
  {name, id, label, kind, valueId, 0,                                                               \
   [](const void* o, void* v) { *static_cast<V*>(v) = static_cast<const T*>(o)->get(); },          \
   [](void* o, const void* v) { static_cast<T*>(o)->set(*static_cast<const V*>(v)); }, angle}

#define Z_PROPERTY(T, V, get, set, label, id, valueId) \
  Z_ACCESSORS(zEValueMemberKind::Property, #get "/" #set, T, V, get, set, label, id, valueId, false)

#define Z_READ_ONLY(T, V, get, label, id, valueId)                                            \
  {#get, id, label, zEValueMemberKind::ReadOnlyProperty, valueId, 0,                          \
   [](const void* o, void* v) { *static_cast<V*>(v) = static_cast<const T*>(o)->get(); }, nullptr, false}

#define Z_COUNT(a) static_cast<zUInt32>(sizeof(a) / sizeof((a)[0]))

namespace {

const zSValueMemberDecl kVec2Members[] = {
    Z_FIELD(zCVec2, m_fX, "X", 0x006414C6, zCLASSID_FLOAT),
    Z_FIELD(zCVec2, m_fY, "Y", 0x006414C7, zCLASSID_FLOAT),
};
const zSValueTypeDecl kVec2Decl{zCVec2::kClassId, nullptr, nullptr, kVec2Members, Z_COUNT(kVec2Members)};

const zSValueMemberDecl kVec3Members[] = {
    Z_FIELD(zCVec3, m_fX, "X", 0x006414C4, zCLASSID_FLOAT),
    Z_FIELD(zCVec3, m_fY, "Y", 0x006414C5, zCLASSID_FLOAT),
    Z_FIELD(zCVec3, m_fZ, "Z", 0x006414C6, zCLASSID_FLOAT),
    Z_ACCESSORS(zEValueMemberKind::AccessorMethods, "GetX/SetX", zCVec3, zFloat, GetX, SetX, "X", 0x0164F597, zCLASSID_FLOAT, false),
    Z_ACCESSORS(zEValueMemberKind::AccessorMethods, "GetY/SetY", zCVec3, zFloat, GetY, SetY, "Y", 0x0164F5AA, zCLASSID_FLOAT, false),
    Z_ACCESSORS(zEValueMemberKind::AccessorMethods, "GetZ/SetZ", zCVec3, zFloat, GetZ, SetZ, "Z", 0x0164F5AC, zCLASSID_FLOAT, false),
    Z_READ_ONLY(zCVec3, zFloat, GetNorm, nullptr, 0x0164F5AD, zCLASSID_FLOAT),
};
const zSValueTypeDecl kVec3Decl{zCVec3::kClassId, "3D vector", nullptr, kVec3Members, Z_COUNT(kVec3Members)};

const zSValueMemberDecl kVec4Members[] = {
    Z_FIELD(zCVec4, m_fX, "X", 0x027EFC52, zCLASSID_FLOAT),
    Z_FIELD(zCVec4, m_fY, "Y", 0x027EFC53, zCLASSID_FLOAT),
    Z_FIELD(zCVec4, m_fZ, "Z", 0x027EFC54, zCLASSID_FLOAT),
    Z_FIELD(zCVec4, m_fW, "W", 0x027EFC55, zCLASSID_FLOAT),
};
const zSValueTypeDecl kVec4Decl{zCVec4::kClassId, "Vec4", nullptr, kVec4Members, Z_COUNT(kVec4Members)};

// The SIMD vector's lanes are reached through accessors only.
const zSValueMemberDecl kVec3fMembers[] = {
    Z_ACCESSORS(zEValueMemberKind::Property, "_GetX/_SetX", zCVec3f, zFloat, GetX, SetX, "X", 0x00641528, zCLASSID_FLOAT, false),
    Z_ACCESSORS(zEValueMemberKind::Property, "_GetY/_SetY", zCVec3f, zFloat, GetY, SetY, "Y", 0x00641529, zCLASSID_FLOAT, false),
    Z_ACCESSORS(zEValueMemberKind::Property, "_GetZ/_SetZ", zCVec3f, zFloat, GetZ, SetZ, "Z", 0x0064152A, zCLASSID_FLOAT, false),
};
const zSValueTypeDecl kVec3fDecl{zCVec3f::kClassId, nullptr, nullptr, kVec3fMembers, Z_COUNT(kVec3fMembers)};

const zSValueMemberDecl kInt2Members[] = {
    Z_FIELD(zCInt2, m_iX, "X", 0x006414C8, zCLASSID_INT),
    Z_FIELD(zCInt2, m_iY, "Y", 0x006414C9, zCLASSID_INT),
};
const zSValueTypeDecl kInt2Decl{zCInt2::kClassId, nullptr, nullptr, kInt2Members, Z_COUNT(kInt2Members)};

const zSValueMemberDecl kUInt2Members[] = {
    Z_FIELD(zCUInt2, m_uX, "X", 0x001CBAEB, zCLASSID_UINT),
    Z_FIELD(zCUInt2, m_uY, "Y", 0x001CBAEC, zCLASSID_UINT),
};
const zSValueTypeDecl kUInt2Decl{zCUInt2::kClassId, nullptr, nullptr, kUInt2Members, Z_COUNT(kUInt2Members)};

const zSValueMemberDecl kIntRectMembers[] = {
    Z_FIELD(zCIntRect, m_i2TopLeft, "Top left", 0x001CBAD6, zCInt2::kClassId),
    Z_FIELD(zCIntRect, m_i2Size, "Size", 0x001CBAD7, zCInt2::kClassId),
};
const zSValueTypeDecl kIntRectDecl{zCIntRect::kClassId, nullptr, nullptr, kIntRectMembers, Z_COUNT(kIntRectMembers)};

// The editor shows and edits a rotation as Euler angles.
const zSValueMemberDecl kQuaternionMembers[] = {
    Z_ACCESSORS(zEValueMemberKind::Property, "ComputeEuler/SetFromEuler", zCQuaternion, zCVec3, ComputeEuler, SetFromEuler,
                "Angles", 0x0150FC03, zCVec3::kClassId, true),
};
const zSValueTypeDecl kQuaternionDecl{zCQuaternion::kClassId, "Quaternion", nullptr, kQuaternionMembers,
                                      Z_COUNT(kQuaternionMembers)};

const zSValueMemberDecl kBox3Members[] = {
    Z_FIELD(zCBox3, m_v3Min, "Min", 0x02849913, zCVec3::kClassId),
    Z_FIELD(zCBox3, m_v3Max, "Max", 0x02849914, zCVec3::kClassId),
    Z_PROPERTY(zCBox3, zCVec3, GetCenter, SetCenter, "Center", 0x02849915, zCVec3::kClassId),
    Z_PROPERTY(zCBox3, zCVec3, GetExtent, SetExtent, "Extent", 0x02849916, zCVec3::kClassId),
    Z_PROPERTY(zCBox3, zFloat, GetCenterX, SetCenterX, "CenterX", 0x02849939, zCLASSID_FLOAT),
    Z_PROPERTY(zCBox3, zFloat, GetCenterY, SetCenterY, "CenterY", 0x02849957, zCLASSID_FLOAT),
    Z_PROPERTY(zCBox3, zFloat, GetCenterZ, SetCenterZ, "CenterZ", 0x02849958, zCLASSID_FLOAT),
    Z_PROPERTY(zCBox3, zFloat, GetExtentX, SetExtentX, "ExtentX", 0x0284996B, zCLASSID_FLOAT),
    Z_PROPERTY(zCBox3, zFloat, GetExtentY, SetExtentY, "ExtentY", 0x0284996C, zCLASSID_FLOAT),
    Z_PROPERTY(zCBox3, zFloat, GetExtentZ, SetExtentZ, "ExtentZ", 0x0284996D, zCLASSID_FLOAT),
};
const zSValueTypeDecl kBox3Decl{zCBox3::kClassId, nullptr, nullptr, kBox3Members, Z_COUNT(kBox3Members)};

const zSValueMemberDecl kSphereMembers[] = {
    Z_FIELD(zCSphere, m_v3Center, "Center", 0x001CBACF, zCVec3::kClassId),
    Z_PROPERTY(zCSphere, zFloat, GetRadius, SetRadius, "Radius", 0x001CBAD0, zCLASSID_FLOAT),
};
const zSValueTypeDecl kSphereDecl{zCSphere::kClassId, "Sphere", nullptr, kSphereMembers, Z_COUNT(kSphereMembers)};

const zSValueMemberDecl kConeMembers[] = {
    Z_FIELD(zCCone, m_v3Apex, "Apex", 0x000003A4, zCVec3::kClassId),
    Z_ACCESSORS(zEValueMemberKind::Property, "Ui_GetAt/Ui_SetAt", zCCone, zCVec3, GetAt, SetAt, "At", 0x000003A5,
                zCVec3::kClassId, false),
    Z_FIELD(zCCone, m_fHeight, "Height", 0x000003A6, zCLASSID_FLOAT),
    Z_FIELD(zCCone, m_fHalfAngle, "Half angle", 0x000003A7, zCLASSID_FLOAT),
};
const zSValueTypeDecl kConeDecl{zCCone::kClassId, "Cone", nullptr, kConeMembers, Z_COUNT(kConeMembers)};

const zSValueMemberDecl kOBox3Members[] = {
    Z_FIELD(zCOBox3, m_b3Box, "Size", 0x0820ABFE, zCBox3::kClassId),
    Z_FIELD(zCOBox3, m_m4Transform, "Orientation", 0x0820AC05, zCMatrix4::kClassId),
};
const zSValueTypeDecl kOBox3Decl{zCOBox3::kClassId, nullptr, nullptr, kOBox3Members, Z_COUNT(kOBox3Members)};

const zSValueMemberDecl kCylindricalMembers[] = {
    Z_FIELD(zCCylindrical, m_fLongitude, "Longitude", 0x001CBAE4, zCLASSID_FLOAT),
    Z_FIELD(zCCylindrical, m_fHeight, "Height", 0x001CBAE5, zCLASSID_FLOAT),
    Z_FIELD(zCCylindrical, m_fRadius, "Radius", 0x001CBAE6, zCLASSID_FLOAT),
};
const zSValueTypeDecl kCylindricalDecl{zCCylindrical::kClassId, "Cylindrical", nullptr, kCylindricalMembers,
                                       Z_COUNT(kCylindricalMembers)};

const zSValueMemberDecl kSphericalMembers[] = {
    Z_FIELD(zCSpherical, m_fLongitude, "Longitude", 0x001CBADE, zCLASSID_FLOAT),
    Z_FIELD(zCSpherical, m_fLatitude, "Latitude", 0x001CBADF, zCLASSID_FLOAT),
    Z_FIELD(zCSpherical, m_fRadius, "Radius", 0x001CBAE0, zCLASSID_FLOAT),
};
const zSValueTypeDecl kSphericalDecl{zCSpherical::kClassId, "Spherical", nullptr, kSphericalMembers,
                                     Z_COUNT(kSphericalMembers)};

const zSValueMemberDecl kTriangleMeshMembers[] = {
    Z_READ_ONLY(zSTriangleMesh, zUInt32, GetNbVertices, "Vertex count", 0x015F77A4, zCLASSID_UINT),
    Z_READ_ONLY(zSTriangleMesh, zUInt32, GetNbTriangles, "Triangle count", 0x015F77BD, zCLASSID_UINT),
};
const zSValueTypeDecl kTriangleMeshDecl{zSTriangleMesh::kClassId, "Triangle Mesh", "@ui\\icon_geometry.png", kTriangleMeshMembers,
                                        Z_COUNT(kTriangleMeshMembers)};

const zSValueTypeDecl kLine3dDecl{zCLine3d::kClassId, "Line 3D", "ui\\icon_line3d_64_line.png", nullptr, 0};
// The thick line shows the members of the line it derives from.
const zSValueTypeDecl kThickLine3dDecl{zCThickLine3d::kClassId, "Soldiers path", nullptr, nullptr, 0};

} // namespace

void zDeclareValueType(zCMetaClass* meta, const zSValueTypeDecl& decl) {
  if (decl.pszEditorName) {
    // The declaration texts are static: the label references them.
    zCStringView label;
    label.SetSzFlags(decl.pszEditorName, true, false);
    meta->SetLabel(label);
  }
  if (decl.pszIcon) {
    zCStringView icon;
    icon.SetSzFlags(decl.pszIcon, true, false);
    meta->SetIcon(icon);
  }
  zCTArray<const zSValueTypeDecl*>& decls = RecordedDecls();
  for (const zSValueTypeDecl* d : decls) {
    if (d == &decl) return;
  }
  decls.Append(&decl);
}

void zDeclareNothing(zCMetaClass*) {}

const zSValueTypeDecl* zFindValueTypeDecl(zUInt32 classId) {
  for (const zSValueTypeDecl* d : RecordedDecls()) {
    if (d->uClassId == classId) return d;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Static constructors: what each type declares to the editor when the registry runs them.

#define Z_DECLARES(T, decl) \
  void T::StaticConstructor(zCMetaClass* meta) { zDeclareValueType(meta, decl); }
#define Z_DECLARES_NOTHING(T) \
  void T::StaticConstructor(zCMetaClass* meta) { zDeclareNothing(meta); }

Z_DECLARES(zCVec2, kVec2Decl)
Z_DECLARES(zCVec3, kVec3Decl)
Z_DECLARES(zCVec4, kVec4Decl)
Z_DECLARES(zCVec3f, kVec3fDecl)
Z_DECLARES(zCInt2, kInt2Decl)
Z_DECLARES(zCUInt2, kUInt2Decl)
Z_DECLARES(zCIntRect, kIntRectDecl)
Z_DECLARES_NOTHING(zCFloatInterval)
Z_DECLARES(zCQuaternion, kQuaternionDecl)
Z_DECLARES(zCBox3, kBox3Decl)
Z_DECLARES(zCSphere, kSphereDecl)
Z_DECLARES(zCCone, kConeDecl)
Z_DECLARES(zCOBox3, kOBox3Decl)
Z_DECLARES(zCCylindrical, kCylindricalDecl)
Z_DECLARES(zCSpherical, kSphericalDecl)
Z_DECLARES_NOTHING(zCExtentUnion)
Z_DECLARES_NOTHING(zCOExtentUnion)

// The line classes also attach their editor adapters (the thick line's refine the line's).
void zCLine3d::StaticConstructor(zCMetaClass* meta) {
  zDeclareValueType(meta, kLine3dDecl);
  zAttachLine3dAdapters(meta);
}

void zCThickLine3d::StaticConstructor(zCMetaClass* meta) {
  zDeclareValueType(meta, kThickLine3dDecl);
  zAttachThickLine3dAdapters(meta);
}

void zSTriangleMesh::StaticConstructor(zCMetaClass* meta) {
  zDeclareValueType(meta, kTriangleMeshDecl);
  // Saved meshes carry version 1.1 in their object header.
  meta->SetVersion(1, 1);
}

void zRegisterMathMetaClasses() {
  const zFnMetaClassGetter getters[] = {
      &zCVec2::GetStaticMetaClass,        &zCVec3::GetStaticMetaClass,         &zCVec4::GetStaticMetaClass,
      &zCVec3f::GetStaticMetaClass,       &zCInt2::GetStaticMetaClass,         &zCUInt2::GetStaticMetaClass,
      &zCIntRect::GetStaticMetaClass,     &zCFloatInterval::GetStaticMetaClass, &zCQuaternion::GetStaticMetaClass,
      &zCMatrix4::GetStaticMetaClass,     &zCBox3::GetStaticMetaClass,         &zCSphere::GetStaticMetaClass,
      &zCCone::GetStaticMetaClass,        &zCOBox3::GetStaticMetaClass,        &zCCylindrical::GetStaticMetaClass,
      &zCSpherical::GetStaticMetaClass,   &zCExtentUnion::GetStaticMetaClass,  &zCOExtentUnion::GetStaticMetaClass,
      &zSVertex::GetStaticMetaClass,      &zSTriangle::GetStaticMetaClass,     &zSTriangleMesh::GetStaticMetaClass,
      &zCLine3d::GetStaticMetaClass,      &zCThickLine3d::GetStaticMetaClass,
  };
  for (zFnMetaClassGetter get : getters) get();
}

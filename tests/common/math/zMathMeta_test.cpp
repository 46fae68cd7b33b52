/*
 * Drives the math types through the reflection registry instead of calling them directly. A class
 * getter puts a metaclass in the process-wide lister, a static constructor then declares its
 * label, icon and members on it, and the tests build, copy, read and write values through that
 * description. That order matters: labels and members can be looked up only after the getters and
 * then the static constructors have run. The lister outlives each test, so getters and
 * declarations may run repeatedly in one process, and several checks rely on a repeat adding
 * nothing.
 */
#include "common/math/zExtentUnion.h"
#include "common/math/zIntRect.h"
#include "common/math/zLine3d.h"
#include "common/math/zLine3dAdapters.h"
#include "common/math/zShapes.h"
#include "common/math/zSimd.h"
#include "common/math/zTriangleMesh.h"
#include "common/math/zVec3f.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zTriBool.h"
#include "common/reflection/zValueHolder.h"
#include "zTestMemberRows.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// One expected registry entry. Size and alignment are in bytes and are compared only for kFamily;
// the kLineUnit rows leave them at 0 because their test looks at ids, names and static
// constructors alone.
struct Registered {
  zFnMetaClassGetter get;
  zUInt32 id;
  const char* name;
  zUInt32 size, alignment;
};

// Takes the getter, the id and the text from the one token T, so a row cannot pair one type's id
// with another type's name.
#define Z_ROW(T, size, align) {&T::GetStaticMetaClass, T::kClassId, #T, size, align}

// The literal sizes pin the layouts: zCOBox3 is a 64-byte matrix plus a 24-byte box, 88 in all,
// and zCOExtentUnion is 36 + 64 = 100. The mesh and line rows use sizeof and alignof, so they
// check only that the registry agrees with the compiler.
const Registered kFamily[] = {
    Z_ROW(zCVec2, 8, 4),          Z_ROW(zCVec3, 12, 4),        Z_ROW(zCVec4, 16, 4),
    Z_ROW(zCVec3f, 16, 16),       Z_ROW(zCInt2, 8, 4),         Z_ROW(zCUInt2, 8, 4),
    Z_ROW(zCIntRect, 16, 4),      Z_ROW(zCFloatInterval, 8, 4), Z_ROW(zCQuaternion, 16, 4),
    Z_ROW(zCMatrix4, 64, 4),      Z_ROW(zCBox3, 24, 4),        Z_ROW(zCSphere, 20, 4),
    Z_ROW(zCCone, 32, 4),         Z_ROW(zCOBox3, 88, 4),       Z_ROW(zCCylindrical, 12, 4),
    Z_ROW(zCSpherical, 12, 4),    Z_ROW(zCExtentUnion, 36, 4), Z_ROW(zCOExtentUnion, 100, 4),
    Z_ROW(zSVertex, 92, 4),       Z_ROW(zSTriangle, 12, 4),
    Z_ROW(zSTriangleMesh, sizeof(zSTriangleMesh), alignof(zSTriangleMesh)),
    Z_ROW(zCLine3d, sizeof(zCLine3d), alignof(zCLine3d)),
    Z_ROW(zCThickLine3d, sizeof(zCThickLine3d), alignof(zCThickLine3d)),
};

// Builds every type of the family, in the order of the table.
void BuildFamily() {
  // The returned pointer is dropped because the call itself is what counts: the first one
  // registers the class, and later ones return the metaclass already there.
  for (const Registered& r : kFamily) r.get();
}

// Takes raw storage from the metaclass and constructs the object in it. The cast is unchecked, so
// T must be the class that meta describes, and the caller must hand the object back to Release
// with the same metaclass.
template <class T>
T* Build(zCMetaClass* meta) {
  return static_cast<T*>(meta->Construct(meta->Alloc()));
}

// Undoes Build in reverse: the destructor has to run while the storage still exists, and Free
// alone would leave behind what members such as arrays and strings hold.
template <class T>
void Release(zCMetaClass* meta, T* object) {
  meta->Destroy(object);
  meta->Free(object);
}

// Runs the declaration routine of every listed class that has one. The class and its routine share
// an index in the lister, and null means that the class declares nothing. The count is read again
// on each turn, so a class appended by a routine is reached too. Several tests call this, and the
// exact member lists compared further down hold in a shared process only if a repeated run adds no
// duplicates.
void RunStaticConstructors() {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  for (zUInt32 i = 0; i < lister.GetClasses().GetCount(); ++i) {
    if (zFnStaticConstructor declare = lister.GetStaticConstructor(i)) declare(lister.GetClasses()[i]);
  }
}

// Writes a value through a member's description. A null member gives false, so a lookup can be
// passed in directly. The value travels as an untyped address under the member's own type, so V
// must be exactly that type: 4.0f for a float member, not 4. If the holder cannot take the copy,
// the object is left unwritten.
template <class V>
bool SetMember(const zCMetaMember* member, void* object, const V& value) {
  if (!member) return false;
  zCValueHolder holder;
  return holder.SetCopy(member->GetType(), &value) && member->SetValue(object, holder, -1);
}

// The member must not be null here, so callers assert that first. A failed read is reported with
// EXPECT because the ASSERT macros need a function returning void; without an address the caller
// gets a default V.
template <class V>
V GetMember(const zCMetaMember* member, void* object) {
  zCValueHolder holder;
  EXPECT_TRUE(member->GetValue(object, holder, -1));
  const void* address = zHolderValueAddress(holder);
  // Returned by value, since the holder that the address belongs to ends with this function.
  return address ? *static_cast<const V*>(address) : V();
}

// A value of T entered as an owned copy: with or without resolution of its class it is held as
// T's own class (value types have no derived classes to resolve to).
template <class T>
void ExpectOwnedCopyOfItsOwnClass(const T& value) {
  for (bool resolve : {false, true}) {
    zCValueHolder holder;
    const void* copy = holder.SetOwnedCopy(&value, resolve);
    // The assertion leaves this helper only, not the calling test, and protects the dereference
    // below. The address must differ from the source's while the contents are equal, which is what
    // tells a copy from a reference.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(holder.GetType(), zTMetaTypeOf<T>());
    EXPECT_TRUE(holder.IsOwned());
    EXPECT_NE(copy, &value);
    EXPECT_TRUE(*static_cast<const T*>(copy) == value);
  }
}

} // namespace

// Reaches each class by id, by getter and by name and expects the same metaclass pointer from all
// three, so two registrations of one type would show up as different pointers.
TEST(zMathMeta, EveryValueTypeIsFoundByItsClassIdOnce) {
  BuildFamily();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Counted after the first build, so that growth seen after the second BuildFamily can come only
  // from a class registered twice.
  const zUInt32 count = lister.GetClasses().GetCount();
  for (const Registered& r : kFamily) {
    zCMetaClass* meta = lister.FindById(r.id);
    // Ends the test on a missing class, because the lines below dereference the pointer.
    ASSERT_NE(meta, nullptr) << r.name;
    EXPECT_EQ(meta, r.get()) << r.name;
    EXPECT_STREQ(meta->GetName().GetText(), r.name);
    EXPECT_EQ(meta->GetSize(), r.size) << r.name;
    EXPECT_EQ(meta->GetAlignment(), r.alignment) << r.name;
    EXPECT_EQ(meta->GetFlags() & (zMETA_NATIVE | zMETA_ABSTRACT), 0u) << r.name;
    EXPECT_EQ(lister.FindByName(meta->GetName(), true), meta) << r.name;
  }
  BuildFamily();
  EXPECT_EQ(lister.GetClasses().GetCount(), count);
}

// Compares what the registry's Construct leaves in fresh storage. These defaults are part of each
// class's registration and can differ from what the C++ constructor gives, as the box shows.
TEST(zMathMeta, ObjectsBuiltThroughTheRegistryHoldTheDefaults) {
  zCMetaClass* meta = zCOExtentUnion::GetStaticMetaClass();
  zCOExtentUnion* extent = Build<zCOExtentUnion>(meta);
  EXPECT_EQ(extent->m_oExtent.m_v3HalfExtents, zCVec3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(extent->m_m4Frame, zCMatrix4::Identity);
  Release(meta, extent);

  meta = zCQuaternion::GetStaticMetaClass();
  zCQuaternion* q = Build<zCQuaternion>(meta);
  EXPECT_EQ(*q, zCQuaternion::Identity);
  Release(meta, q);

  meta = zCVec3f::GetStaticMetaClass();
  zCVec3f* lanes = Build<zCVec3f>(meta);
  // The type is registered with alignment 16, so the storage from Alloc has to start on a multiple
  // of 16; an ordinary 4-byte aligned address would fail here.
  EXPECT_EQ(reinterpret_cast<zPtr>(lanes) % 16, 0u);
  // The fourth lane is checked apart from x, y and z: it has to start at zero in a default object,
  // yet carry the source's 4 through the copy below, so a copy that moved just three components
  // would fail.
  EXPECT_EQ(zCSimdVec(*lanes).Lane(3), 0.0f);
  const zCVec3f source(1.0f, 2.0f, 3.0f, 4.0f);
  zCVec3f* copy = static_cast<zCVec3f*>(meta->CopyConstruct(meta->Alloc(), &source));
  EXPECT_EQ(zCSimdVec(*copy).Lane(3), 4.0f);
  Release(meta, lanes);
  Release(meta, copy);

  // The zero box, not the empty one that the box's own constructor makes.
  meta = zCBox3::GetStaticMetaClass();
  zCBox3* box = Build<zCBox3>(meta);
  EXPECT_EQ(box->m_v3Min, zCVec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(box->m_v3Max, zCVec3(0.0f, 0.0f, 0.0f));
  Release(meta, box);

  meta = zSVertex::GetStaticMetaClass();
  zSVertex* v = Build<zSVertex>(meta);
  EXPECT_EQ(v->m_oColor, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  Release(meta, v);
}

// Checks two things that a description of the wrong class would break: which class an object
// reports, and whether a copy made through the metaclass has storage of its own.
TEST(zMathMeta, PolymorphicMembersAnswerTheirOwnClassAndCopyDeeply) {
  zCMetaClass* lineMeta = zCLine3d::GetStaticMetaClass();
  zCThickLine3d thick;
  thick.AddPoint({1.0f, 2.0f, 3.0f});
  // The question goes to the base's metaclass but the object is a thick line, so the answer has to
  // come from the object itself. The vector below is just three floats in 12 bytes and answers
  // with the class that was asked.
  EXPECT_EQ(lineMeta->GetDynamicClass(&thick), zCThickLine3d::GetStaticMetaClass());
  const zCVec3 v;
  EXPECT_EQ(zCVec3::GetStaticMetaClass()->GetDynamicClass(&v), zCVec3::GetStaticMetaClass());

  zCMetaClass* meta = zCThickLine3d::GetStaticMetaClass();
  auto* copy = static_cast<zCThickLine3d*>(meta->CopyConstruct(meta->Alloc(), &thick));
  EXPECT_EQ(copy->GetPointCount(), 1u);
  // Different item addresses show that the points were duplicated. If the two lines shared one
  // array, releasing the copy would take the points away from the original.
  EXPECT_NE(copy->m_vPoints.GetItems(), thick.m_vPoints.GetItems());
  // AddPoint was given no width, so 1 is the width a new point starts with, and it has to arrive
  // in the copy along with the position.
  EXPECT_EQ(copy->GetWidth(0), 1.0f);
  Release(meta, copy);

  zSTriangleMesh mesh;
  mesh.m_asBoneNames.Append(zCString("Spine"_zl));
  mesh.m_aVertices.AppendDefault();
  meta = zSTriangleMesh::GetStaticMetaClass();
  auto* meshCopy = static_cast<zSTriangleMesh*>(meta->CopyConstruct(meta->Alloc(), &mesh));
  EXPECT_EQ(meshCopy->GetNbVertices(), 1u);
  EXPECT_STREQ(meshCopy->m_asBoneNames[0].GetText(), "Spine");
  Release(meta, meshCopy);
}

// Covers the path from a class's declaration to an edit: which classes have a routine, what the
// routines declare, and what happens to an object when a declared member is read or written.
TEST(zMathMeta, MemberDeclarationsCarryTheEditorNamesAndAccessors) {
  BuildFamily();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Types without declarations have no routine, those with an empty list an empty one.
  for (zUInt32 i = 0; i < lister.GetClasses().GetCount(); ++i) {
    // The walk covers everything listed, not just kFamily, so any other class registered earlier
    // in the process must have a routine too or the last branch reports it by id.
    const zUInt32 id = lister.GetClasses()[i]->GetId();
    if (id == zCNullClass::kClassId) continue;  // the formal parent of the roots, not a math type
    if (id == zCMatrix4::kClassId || id == zSVertex::kClassId || id == zSTriangle::kClassId) {
      EXPECT_EQ(lister.GetStaticConstructor(i), nullptr) << id;
    } else {
      EXPECT_NE(lister.GetStaticConstructor(i), nullptr) << id;
    }
  }
  RunStaticConstructors();
  EXPECT_STREQ(zCVec3::GetStaticMetaClass()->GetLabel().GetText(), "3D vector");
  EXPECT_STREQ(zCThickLine3d::GetStaticMetaClass()->GetLabel().GetText(), "Soldiers path");
  EXPECT_STREQ(zSTriangleMesh::GetStaticMetaClass()->GetLabel().GetText(), "Triangle Mesh");
  EXPECT_TRUE(zCExtentUnion::GetStaticMetaClass()->GetFields().IsEmpty());
  EXPECT_TRUE(zCExtentUnion::GetStaticMetaClass()->GetProperties().IsEmpty());
  EXPECT_STREQ(zCLine3d::GetStaticMetaClass()->GetIcon().GetText(), "ui\\icon_line3d_64_line.png");

  // Box properties run the box's own accessors: "SetExtentX"(4) on 0..2 gives -1..3.
  zCMetaClass* box = zCBox3::GetStaticMetaClass();
  // Only lower bounds are needed here, to know that declarations arrived; the exact list of the
  // box's members is compared in the panel test.
  ASSERT_GE(box->GetFields().GetCount(), 2u);
  ASSERT_GE(box->GetProperties().GetCount(), 8u);
  // A property is named after its accessors, getter and setter joined by a slash, while a field
  // goes by its member name and a read-only property by its getter alone.
  zCMetaMember* extentX = zTestFindOwnMember(*box, "GetExtentX/SetExtentX");
  ASSERT_NE(extentX, nullptr);
  EXPECT_STREQ(extentX->GetLabel().GetText(), "ExtentX");
  zCBox3 b(0, 0, 0, 2, 2, 2);
  EXPECT_TRUE(SetMember(extentX, &b, 4.0f));
  EXPECT_EQ(b, zCBox3(-1, 0, 0, 3, 2, 2));
  // Moving the centre keeps the extent of 4 set just before: 5 - 2 = 3 and 5 + 2 = 7 on x, while y
  // and z stay at 0..2.
  EXPECT_TRUE(SetMember(zTestFindOwnMember(*box, "GetCenterX/SetCenterX"), &b, 5.0f));
  EXPECT_EQ(b, zCBox3(3, 0, 0, 7, 2, 2));

  // Fields carry their saved names and their place in the value.
  zCMetaClass* sphere = zCSphere::GetStaticMetaClass();
  // The cast gives null both when the member is missing and when it is a property instead of a
  // field, so the one assertion below covers both cases.
  const auto* center = dynamic_cast<const zCMetaField*>(zTestFindOwnMember(*sphere, "m_v3Center"));
  ASSERT_NE(center, nullptr);
  EXPECT_EQ(center->GetOffset(), offsetof(zCSphere, m_v3Center));
  EXPECT_EQ(center->GetType(), zCVec3::GetStaticMetaClass());
  zCSphere s;
  // The write goes through SetRadius, which also updates the stored square: 3 gives 9. Writing the
  // radius field alone would leave the square at its old value.
  EXPECT_TRUE(SetMember(zTestFindOwnMember(*sphere, "GetRadius/SetRadius"), &s, 3.0f));
  EXPECT_EQ(s.m_fSquareRadius, 9.0f);
  zCMetaMember* x = zTestFindOwnMember(*zCVec2::GetStaticMetaClass(), "m_fX");
  ASSERT_NE(x, nullptr);
  EXPECT_STREQ(x->GetLabel().GetText(), "X");

  // The cone's "At" keeps its axis for a zero vector and normalises any other.
  zCMetaMember* at = zTestFindOwnMember(*zCCone::GetStaticMetaClass(), "Ui_GetAt/Ui_SetAt");
  ASSERT_NE(at, nullptr);
  zCCone cone;
  cone.m_v3Axis = zCVec3::Up;
  EXPECT_TRUE(SetMember(at, &cone, zCVec3()));
  EXPECT_EQ(cone.m_v3Axis, zCVec3::Up);
  EXPECT_TRUE(SetMember(at, &cone, zCVec3{0.0f, 0.0f, 5.0f}));
  EXPECT_EQ(cone.m_v3Axis, zCVec3::Forward);

  // The quaternion is edited as Euler angles.
  zCMetaMember* angles = zTestFindOwnMember(*zCQuaternion::GetStaticMetaClass(), "ComputeEuler/SetFromEuler");
  ASSERT_NE(angles, nullptr);
  // Units are compared by address, so this expects the shared radian object itself. The angles
  // written below are therefore radians.
  EXPECT_EQ(angles->GetUnits().storage, &zUnitRadian);
  zCQuaternion q;
  EXPECT_TRUE(SetMember(angles, &q, zCVec3{0.3f, -0.4f, 1.1f}));
  const zCVec3 read = GetMember<zCVec3>(angles, &q);
  // The angles pass through a quaternion and back in single precision, so they return close to the
  // input but not bit for bit; hence the tolerance.
  EXPECT_NEAR(read.m_fX, 0.3f, 1e-5f);
  EXPECT_NEAR(read.m_fY, -0.4f, 1e-5f);
  EXPECT_NEAR(read.m_fZ, 1.1f, 1e-5f);

  zCMetaMember* vertices = zTestFindOwnMember(*zSTriangleMesh::GetStaticMetaClass(), "GetNbVertices");
  ASSERT_NE(vertices, nullptr);
  // The property has a getter but no setter, so the panel can show the count but not change it.
  // The read below goes through the getter and sees the vertex added to this mesh.
  EXPECT_FALSE(vertices->IsWritable());
  zSTriangleMesh mesh;
  mesh.m_aVertices.AppendDefault();
  EXPECT_EQ(GetMember<zUInt32>(vertices, &mesh), 1u);
}

// Runs the registry's own initialization before the declarations, then compares whole strings,
// including the icon paths with their leading characters and backslashes.
TEST(zMathMeta, StaticConstructorsGiveTheEditorLabelsAndIcons) {
  BuildFamily();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  RunStaticConstructors();
  zCMetaClass* mesh = zSTriangleMesh::GetStaticMetaClass();
  EXPECT_TRUE(mesh->GetLabel().Equals("Triangle Mesh"_zl));
  EXPECT_TRUE(mesh->GetIcon().Equals("@ui\\icon_geometry.png"_zl)) << mesh->GetIcon().GetText();
  zCMetaClass* line = zCLine3d::GetStaticMetaClass();
  EXPECT_TRUE(line->GetLabel().Equals("Line 3D"_zl));
  EXPECT_TRUE(line->GetIcon().Equals("ui\\icon_line3d_64_line.png"_zl)) << line->GetIcon().GetText();
  // The line classes bring their editor adapters with them.
  EXPECT_EQ(line->GetAdapters().m_uCount, 13u);
  EXPECT_EQ(zCThickLine3d::GetStaticMetaClass()->GetAdapters().m_uCount, 4u);
}

namespace {

// The line unit's classes with the ids the editor's saved data and the editor itself look them up by.
const Registered kLineUnit[] = {
    {&zCLine3d::GetStaticMetaClass, 0x2442c7, "zCLine3d", 0, 0},
    {&zCThickLine3d::GetStaticMetaClass, 0x1cce393, "zCThickLine3d", 0, 0},
    {&zCLine3dPick3dAdapter::GetStaticMetaClass, 0x244406, "zCLine3dPick3dAdapter", 0, 0},
    {&zCLine3dDraw3dAdapter::GetStaticMetaClass, 0x1d2b186, "zCLine3dDraw3dAdapter", 0, 0},
    {&zCLine3dMove3dAdapter::GetStaticMetaClass, 0x2444ec, "zCLine3dMove3dAdapter", 0, 0},
    {&zCLine3dPtPick3dAdapter::GetStaticMetaClass, 0x239897, "zCLine3dPtPick3dAdapter", 0, 0},
    {&zCLine3dPtDraw3dAdapter::GetStaticMetaClass, 0x239894, "zCLine3dPtDraw3dAdapter", 0, 0},
    {&zCLine3dPtMove3dAdapter::GetStaticMetaClass, 0x239891, "zCLine3dPtMove3dAdapter", 0, 0},
    {&zCLine3dPtDeleteAdapter::GetStaticMetaClass, 0x2f6ee5, "zCLine3dPtDeleteAdapter", 0, 0},
    {&zCLine3dPtDuplicateAdapter::GetStaticMetaClass, 0x2f72f7, "zCLine3dPtDuplicateAdapter", 0, 0},
    {&zCLine3dSegmentPick3dAdapter::GetStaticMetaClass, 0x25d4df, "zCLine3dSegmentPick3dAdapter", 0, 0},
    {&zCLine3dSegmentDeleteAdapter::GetStaticMetaClass, 0x2f6ed4, "zCLine3dSegmentDeleteAdapter", 0, 0},
    {&zCLine3dSegmentDuplicateAdapter::GetStaticMetaClass, 0x2f738b, "zCLine3dSegmentDuplicateAdapter", 0, 0},
    {&zCLine3dSegmentDraw3dAdapter::GetStaticMetaClass, 0x25d4e2, "zCLine3dSegmentDraw3dAdapter", 0, 0},
    {&zCLine3dSegmentMove3dAdapter::GetStaticMetaClass, 0x25d4e7, "zCLine3dSegmentMove3dAdapter", 0, 0},
    {&zCThickLine3dPtPick3dAdapter::GetStaticMetaClass, 0x1d24ec3, "zCThickLine3dPtPick3dAdapter", 0, 0},
    {&zCThickLine3dPtDraw3dAdapter::GetStaticMetaClass, 0x239895, "zCThickLine3dPtDraw3dAdapter", 0, 0},
    {&zCThickLine3dPtScale3dAdapter::GetStaticMetaClass, 0x239896, "zCThickLine3dPtScale3dAdapter", 0, 0},
    {&zCThickLine3dSegmentDraw3dAdapter::GetStaticMetaClass, 0x29a9b07, "zCThickLine3dSegmentDraw3dAdapter", 0, 0},
    {&zCSphere::GetStaticMetaClass, 0x1cbace, "zCSphere", 0, 0},
    {&zCOExtentUnion::GetStaticMetaClass, 0x20ee, "zCOExtentUnion", 0, 0},
};

// Finds the routine by searching for the metaclass pointer, since the lister gives routines out by
// index. Null alone would be ambiguous, so a class that is not listed also records a failure,
// while a listed class without a routine simply returns null.
zFnStaticConstructor StaticConstructorOf(const zCMetaClass* meta) {
  const zCMetaClassLister& lister = zCMetaClassLister::Get();
  for (zUInt32 i = 0; i < lister.GetClasses().GetCount(); ++i) {
    if (lister.GetClasses()[i] == meta) return lister.GetStaticConstructor(i);
  }
  ADD_FAILURE() << "not listed: " << meta->GetName().GetText();
  return nullptr;
}

}  // namespace

// Calls every getter before the registry is initialized, then checks ids, names, routines and
// parents, and lastly that a second round of getters changes nothing.
TEST(zMathMeta, TheLineUnitsClassesAreFoundByIdAndOnlyTheLinesRunAStaticConstructor) {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Keeps the first round's pointers at the same indices as kLineUnit, so that both the id lookup
  // and the second round can be compared with them.
  std::vector<zCMetaClass*> built;
  for (const Registered& r : kLineUnit) built.push_back(r.get());
  lister.InitializeRegisteredMetaClasses();
  const zUInt32 uCount = lister.GetClasses().GetCount();
  for (zSize i = 0; i < std::size(kLineUnit); ++i) {
    const Registered& r = kLineUnit[i];
    EXPECT_EQ(lister.FindById(r.id), built[i]) << r.name;
    EXPECT_STREQ(built[i]->GetName().GetText(), r.name);
    // The adapters have no label or icon of their own to give, so they declare no static constructor.
    const bool bAdapter = std::strstr(r.name, "Adapter") != nullptr;
    // Compares two truth values, so it fails either way round: an adapter that has a routine, or a
    // line, sphere or extent class that lacks one.
    EXPECT_EQ(StaticConstructorOf(built[i]) == nullptr, bAdapter) << r.name;
  }
  // The thick line must have a routine of its own. If it reported its parent's, its label would be
  // declared by the wrong class.
  EXPECT_NE(StaticConstructorOf(zCThickLine3d::GetStaticMetaClass()), StaticConstructorOf(zCLine3d::GetStaticMetaClass()));
  EXPECT_EQ(zCThickLine3d::GetStaticMetaClass()->GetParent(), zCLine3d::GetStaticMetaClass());
  EXPECT_EQ(zCThickLine3dPtDraw3dAdapter::GetStaticMetaClass()->GetParent(), zCLine3dPtDraw3dAdapter::GetStaticMetaClass());

  // A second round of getters finds what the first built.
  const zUInt32 uLineAdapters = zCLine3d::GetStaticMetaClass()->GetAdapters().m_uCount;
  // A getter that attached the adapters on each call would still return the right pointer, so the
  // class count and the line's adapter count are compared as well.
  for (zSize i = 0; i < std::size(kLineUnit); ++i) EXPECT_EQ(kLineUnit[i].get(), built[i]) << kLineUnit[i].name;
  EXPECT_EQ(lister.GetClasses().GetCount(), uCount);
  EXPECT_EQ(zCLine3d::GetStaticMetaClass()->GetAdapters().m_uCount, uLineAdapters);
}

// Looks members up by their fixed numeric ids and checks the label found there, so renumbering or
// swapping two declarations, such as a sphere's centre and radius, shows up.
TEST(zMathMeta, TheGeometryMembersFixedIdsCarryTheirEditorLabels) {
  BuildFamily();
  // This class is not in kFamily, so its getter has to be called separately before the static
  // constructors run, or its three members would not be there to find.
  zCMetaClass* triBool = zCTriBool::GetStaticMetaClass();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  RunStaticConstructors();
  const struct {
    zFnMetaClassGetter get;
    zUInt32 id;
    const char* label;
  } members[] = {
      {&zCSphere::GetStaticMetaClass, 0x1cbacf, "Center"},
      {&zCSphere::GetStaticMetaClass, 0x1cbad0, "Radius"},
      {&zCOBox3::GetStaticMetaClass, 0x820abfe, "Size"},
      {&zCOBox3::GetStaticMetaClass, 0x820ac05, "Orientation"},
      {&zCQuaternion::GetStaticMetaClass, 0x150fc03, "Angles"},
      {&zCTriBool::GetStaticMetaClass, 0x5b175c1, "Default"},
      {&zCTriBool::GetStaticMetaClass, 0x5b175ed, "True"},
      {&zCTriBool::GetStaticMetaClass, 0x5b175ef, "False"},
      {&zSTriangleMesh::GetStaticMetaClass, 0x15f77a4, "Vertex count"},
      {&zSTriangleMesh::GetStaticMetaClass, 0x15f77bd, "Triangle count"},
  };
  for (const auto& m : members) {
    const zCMetaMember* member = m.get()->FindFieldOrProperty(m.id, false);
    ASSERT_NE(member, nullptr) << std::hex << m.id;
    EXPECT_STREQ(member->GetLabel().GetText(), m.label) << std::hex << m.id;
  }
  zCTriBool value;
  // Writing true to the member labelled "True" is expected to leave 1 in the integer, so the
  // member works as a switch over m_iValue and not as a bool stored in the object.
  EXPECT_TRUE(SetMember(triBool->FindFieldOrProperty(0x5b175ed, false), &value, zBool(true)));
  EXPECT_EQ(value.m_iValue, 1);
}

// Takes an adapter that is in use, copies it through its metaclass and checks that everything
// tying the original to its class was left behind.
TEST(zMathMeta, AnAdapterCopiedThroughItsMetaClassIsAFreshOne) {
  // The adapter attached to the line carries its owner, aspect and links; the copy has none of them.
  zCMetaClass* line = zCLine3d::GetStaticMetaClass();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zAttachLine3dAdapters(line);
  zCMetaAdapter* attached = nullptr;
  for (zCMetaAdapter* a = line->GetAdapters().m_pFirst; a && !attached; a = a->m_pNext) {
    // Both conditions are needed: the aspect picks the point adapters, and the cast picks the
    // drawing one among them. The loop stops at the first match.
    if (a->GetAspect() == zGetLine3dAspect(zLINE3D_POINT_ASPECT) && dynamic_cast<zCLine3dPtDraw3dAdapter*>(a)) attached = a;
  }
  ASSERT_NE(attached, nullptr);
  // Without an owner on the original, finding none on the copy would prove nothing.
  ASSERT_NE(attached->GetOwner(), nullptr);
  zCMetaClass* meta = zCLine3dPtDraw3dAdapter::GetStaticMetaClass();
  // The metaclass works on untyped addresses, so the pointer is converted to the exact class
  // first. The dynamic_cast in the search has already shown that this conversion is valid.
  auto* copy = static_cast<zCLine3dPtDraw3dAdapter*>(meta->CopyConstruct(meta->Alloc(), static_cast<zCLine3dPtDraw3dAdapter*>(attached)));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(meta->GetDynamicClass(copy), meta);
  EXPECT_EQ(copy->GetOwner(), nullptr);
  EXPECT_EQ(copy->GetAspect(), nullptr);
  // Copied links would make the new adapter claim a place in the line's list, although no
  // neighbour points to it.
  EXPECT_EQ(copy->m_pNext, nullptr);
  EXPECT_EQ(copy->m_pPrevious, nullptr);
  EXPECT_EQ(copy->m_pList, nullptr);
  EXPECT_TRUE(copy->GetName().IsEmpty());
  Release(meta, copy);
}

// Two scalars and four structs go through the same helper, each with and without class resolution.
// The scalars name T explicitly, so the holder's type is fixed by the project's type name and not
// by the literal.
TEST(zMathMeta, ValuesOfTheMathTypesEnterHoldersAsOwnedCopiesOfTheirOwnClass) {
  ExpectOwnedCopyOfItsOwnClass<zUInt>(7u);
  ExpectOwnedCopyOfItsOwnClass<zFloat>(2.5f);
  ExpectOwnedCopyOfItsOwnClass(zCVec2(1.0f, -2.0f));
  ExpectOwnedCopyOfItsOwnClass(zCUInt2(3, 4));
  ExpectOwnedCopyOfItsOwnClass(zCVec3(1.0f, 2.0f, 3.0f));
  ExpectOwnedCopyOfItsOwnClass(zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f));
}

namespace {

// What the panel should see of one class. The members are full description lines in declaration
// order, and whole lists are compared, so an extra, missing or moved member fails as well as a
// changed one.
struct zSDeclaredClass {
  zFnMetaClassGetter get;
  const char* label;
  std::vector<std::string> members;
};

}  // namespace

// A member line reads kind, name, label in quotes, unit or a dash, constraints in brackets, then
// flags. Cleared bits explain the odd flags: 0x12 without 0x10 is the 0x2 of zCVec2's fields, 0x12
// without 0x2 is the 0x10 of the cylindrical longitude, and 0x06 without 0x2 is the 0x4 of
// CenterX.
TEST(zMathMeta, ThePanelSeesEachValueTypesLabelMembersUnitsConstraintsAndFlags) {
  BuildFamily();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  RunStaticConstructors();
  // Fields carry flags 0x12 and properties 0x06 unless a declaration clears a bit.
  const zSDeclaredClass classes[] = {
      {&zCVec2::GetStaticMetaClass, "", {"field m_fX 'X' - [] flags=0x2", "field m_fY 'Y' - [] flags=0x2"}},
      {&zCVec3::GetStaticMetaClass,
       "3D vector",
       {"field m_fX 'X' - [] flags=0x12", "field m_fY 'Y' - [] flags=0x12", "field m_fZ 'Z' - [] flags=0x12",
        "method GetX id=0x164f597 zFloat()", "method GetY id=0x164f5aa zFloat()", "method GetZ id=0x164f5ac zFloat()",
        "method SetX id=0x164f597 void(zFloat X)", "method SetY id=0x164f5aa void(zFloat Y)",
        "method SetZ id=0x164f5ac void(zFloat Z)", "method GetNorm id=0x164f5ad zFloat()"}},
      {&zCVec3f::GetStaticMetaClass,
       "",
       {"property _GetX/_SetX 'X' - [] flags=0x6", "property _GetY/_SetY 'Y' - [] flags=0x6",
        "property _GetZ/_SetZ 'ZY' - [] flags=0x6"}},
      {&zCVec4::GetStaticMetaClass,
       "Vec4",
       {"field m_fX 'X' - [] flags=0x12", "field m_fY 'Y' - [] flags=0x12", "field m_fZ 'Z' - [] flags=0x12",
        "field m_fW 'W' - [] flags=0x12"}},
      {&zCUInt2::GetStaticMetaClass, "", {"field m_uX 'X' - [] flags=0x2", "field m_uY 'Y' - [] flags=0x2"}},
      {&zCInt2::GetStaticMetaClass, "", {"field m_iX 'X' - [] flags=0x2", "field m_iY 'Y' - [] flags=0x2"}},
      {&zCIntRect::GetStaticMetaClass,
       "",
       {"field m_i2TopLeft 'Top left' - [] flags=0x12", "field m_i2Size 'Size' - [] flags=0x12"}},
      {&zCBox3::GetStaticMetaClass,
       "",
       {"field m_v3Min 'Min' - [] flags=0x12", "field m_v3Max 'Max' - [] flags=0x12",
        "property GetCenter/SetCenter 'Center' - [] flags=0x6", "property GetExtent/SetExtent 'Extent' - [] flags=0x6",
        "property GetCenterX/SetCenterX 'CenterX' - [] flags=0x4", "property GetCenterY/SetCenterY 'CenterY' - [] flags=0x4",
        "property GetCenterZ/SetCenterZ 'CenterZ' - [] flags=0x4", "property GetExtentX/SetExtentX 'ExtentX' - [] flags=0x4",
        "property GetExtentY/SetExtentY 'ExtentY' - [] flags=0x4",
        "property GetExtentZ/SetExtentZ 'ExtentZ' - [] flags=0x4"}},
      {&zCCone::GetStaticMetaClass,
       "Cone",
       {"field m_v3Apex 'Apex' - [] flags=0x12", "property Ui_GetAt/Ui_SetAt 'At' - [] flags=0x6",
        "field m_fHeight 'Height' - [minimum 0] flags=0x12",
        "field m_fHalfAngle 'Half angle' - [clamp to range [0..1.4708]] flags=0x12"}},
      {&zCSpherical::GetStaticMetaClass,
       "Spherical",
       {"field m_fLongitude 'Longitude' radians [] flags=0x12", "field m_fLatitude 'Latitude' radians [] flags=0x12",
        "field m_fRadius 'Radius' meters [] flags=0x12"}},
      {&zCCylindrical::GetStaticMetaClass,
       "Cylindrical",
       {"field m_fLongitude 'Longitude' radians [] flags=0x10", "field m_fHeight 'Height' meters [] flags=0x12",
        "field m_fRadius 'Radius' meters [] flags=0x12"}},
  };
  for (const zSDeclaredClass& c : classes) {
    const zCMetaClass* meta = c.get();
    EXPECT_STREQ(meta->GetLabel().GetText(), c.label) << meta->GetName().GetText();
    EXPECT_EQ(zTestDescribeMembers(*meta), c.members) << meta->GetName().GetText();
    // Only the vector offers its methods to the panel.
    EXPECT_EQ(meta->HasFlags(0x4), c.get == &zCVec3::GetStaticMetaClass) << meta->GetName().GetText();
  }
}

// Tests each limit twice, once by applying the constraint to a loose value and once by writing to
// a cone, so a constraint that works but is not used on writes would still be caught.
TEST(zMathMeta, TheConesConstraintsKeepItsHeightAndHalfAngleInRange) {
  BuildFamily();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  RunStaticConstructors();
  const zCMetaClass* cone = zCCone::GetStaticMetaClass();
  const zCMetaMember* halfAngle = zTestFindOwnMember(*cone, "m_fHalfAngle");
  const zCMetaMember* height = zTestFindOwnMember(*cone, "m_fHeight");
  ASSERT_NE(halfAngle, nullptr);
  ASSERT_NE(height, nullptr);
  // Exactly one handler is required because the loop below takes handler 0 and casts it to a
  // constraint without a check.
  ASSERT_EQ(halfAngle->GetHandlers().GetCount(), 1u);
  ASSERT_EQ(height->GetHandlers().GetCount(), 1u);
  // The rows go beyond, onto and inside the limits. A half angle of 2 comes down to 1.4707963,
  // which the panel text shows rounded as 1.4708; -1 rises to 0, and the height has a lower limit
  // only, so 7.5 stays.
  const struct {
    const zCMetaMember* member;
    zFloat written, stored;
  } cases[] = {
      {halfAngle, 2.0f, 1.4707963f}, {halfAngle, -1.0f, 0.0f}, {halfAngle, 0.5f, 0.5f},
      {halfAngle, 1.4707963f, 1.4707963f}, {height, -3.0f, 0.0f}, {height, 0.0f, 0.0f}, {height, 7.5f, 7.5f},
  };
  for (const auto& c : cases) {
    // The constraint itself, and a write through the member, which applies it.
    const auto* constraint = static_cast<const zIFieldConstraint*>(c.member->GetHandlers()[0]);
    zFloat value = c.written;
    // The holder refers to the variable instead of copying it, so Apply changes value in place and
    // the comparison below can read the result there.
    zCValueHolder holder(zTMetaTypeOf<zFloat>(), &value, false);
    EXPECT_TRUE(constraint->Apply(holder));
    EXPECT_EQ(value, c.stored) << c.member->GetName().GetText() << " " << c.written;

    zCCone target;
    zFloat written = c.written;
    EXPECT_TRUE(zSetMemberValue(*c.member, &target, zCValueHolder(zTMetaTypeOf<zFloat>(), &written, false), -1));
    EXPECT_EQ(GetMember<zFloat>(c.member, &target), c.stored) << c.member->GetName().GetText() << " " << c.written;
    // The caller's variable has to keep what was written even though the holder refers to it: the
    // cone gets the limited value and the source stays as it was, 2 in the first row.
    EXPECT_EQ(written, c.written);
  }
}

// Calls the vector's methods as a script would, with the arguments and the result passed in
// holders, and checks the effect on the real object.
TEST(zMathMeta, TheVectorsScriptMethodsReadAndWriteItsComponents) {
  BuildFamily();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  RunStaticConstructors();
  const zCMetaClass* meta = zCVec3::GetStaticMetaClass();
  zCVec3 v(3.0f, 4.0f, 0.0f);
  zCValueHolder result;
  ASSERT_NE(zTestFindOwnMethod(*meta, "GetNorm"), nullptr);
  // The components 3, 4 and 0 give sqrt(9 + 16) = 5, a result that is exact in floating point, so
  // it can be compared with plain equality.
  ASSERT_TRUE(zTestFindOwnMethod(*meta, "GetNorm")->Invoke(&v, zEmptyArguments(), &result));
  EXPECT_EQ(*static_cast<const zFloat*>(zHolderValueAddress(result)), 5.0f);

  zCTArray<zCValueHolder> arguments;
  zFloat y = 2.5f;
  // The argument refers to y, which must stay alive until the call has been made. The setter
  // returns nothing, so null is passed in place of a result holder.
  arguments.Append(zCValueHolder(zTMetaTypeOf<zFloat>(), &y, false));
  ASSERT_NE(zTestFindOwnMethod(*meta, "SetY"), nullptr);
  ASSERT_TRUE(zTestFindOwnMethod(*meta, "SetY")->Invoke(&v, arguments, nullptr));
  EXPECT_EQ(v, zCVec3(3.0f, 2.5f, 0.0f));
  ASSERT_TRUE(zTestFindOwnMethod(*meta, "GetY")->Invoke(&v, zEmptyArguments(), &result));
  EXPECT_EQ(*static_cast<const zFloat*>(zHolderValueAddress(result)), 2.5f);
  // A getter and its setter share the id: the lookup by id finds the getter, declared first.
  EXPECT_EQ(meta->FindMethodById(0x164f5aa, false), zTestFindOwnMethod(*meta, "GetY"));
}

// The expected texts show at most six significant digits: 123456789 becomes 1.23457e+08, and 1e-7
// gets a two-digit exponent. Whole numbers have no decimal point.
TEST(zMathMeta, AVectorShowsItsComponentsInBracketsInBothTextWidths) {
  const struct {
    zCVec3 v;
    const char* text;
  } cases[] = {
      {{1.0f, 2.5f, -3.0f}, "[1|2.5|-3]"},
      {{0.0f, 1e-7f, 123456789.0f}, "[0|1e-07|1.23457e+08]"},
  };
  for (const auto& c : cases) {
    // Starts with a character already in the string, so the check fails if AppendText replaces the
    // text instead of adding to it.
    zCString narrow("<"_zl);
    c.v.AppendText(narrow);
    EXPECT_EQ(std::string(narrow.GetText()), std::string("<") + c.text);
    zCStringW wide;
    c.v.AppendText(wide);
    // The expected narrow text is widened character by character, which is correct because it
    // holds only ASCII.
    EXPECT_EQ(std::u16string(wide.GetText(), wide.GetLength()), std::u16string(c.text, c.text + std::strlen(c.text)));
  }
}

/*
 * Checks edit aspects, which describe how a member of a reflected object is shown and edited as a
 * gizmo, first by calling loose aspects directly and then through the adapters they add to a
 * class. An element reference carries the target object, the aspect and a handle index. The
 * adapter found from it reads and writes the target through the aspect's bindings, so the tests
 * look at the target afterwards. Targets are local to each test, but the three attached aspects
 * are shared by all tests that use them. A test that rebinds one of those has to put back what the
 * others rely on.
 */
#include "common/math/zEditAspect.h"

#include "common/math/zShapes.h"

#include "common/reflection/zMetaTypedMembers.h"

#include <gtest/gtest.h>

namespace {

class zCTestGizmoTarget {
public:
  Z_REFLECT(zCTestGizmoTarget, zCNullClass, 0x7A140001, concrete)
  bool m_bOn = true;
  zFloat m_fAngle = 0.0f;
};

// Passed in as the draw state's own colour. It differs from all the aspect colours, so getting it
// back proves that no aspect colour was applied.
const zCColor kState{0.1f, 0.2f, 0.3f, 1.0f};
const zCColor kNormal{1, 0, 0, 1}, kHovered{0, 1, 0, 1}, kSelected{0, 0, 1, 1};

} // namespace

TEST(zEditAspect, HandleColoursFollowSelectionHoverAndTheEnabledBinding) {
  zCMetaClass* meta = zCTestGizmoTarget::GetStaticMetaClass();
  zCEditAspect aspect;
  // Enabled is bound to a member instead of a constant, so each case can switch it by writing to
  // the target.
  aspect.m_oEnabled.m_pMember = Z_META_FIELD(meta, zCTestGizmoTarget, m_bOn, 0);
  aspect.m_cNormalColour = kNormal;
  aspect.m_cHoveredColour = kHovered;
  aspect.m_cSelectedColour = kSelected;
  zCTestGizmoTarget target;
  const zCMetaElementRef e(zCValueHolder(meta, &target, false), nullptr, 0);

  // Selection is tested before hover, and hover before the enabled state: the first row is
  // selected, hovered and disabled, and still gives the selected colour. With the use flags off,
  // the selected, hovered and normal states keep the state's colour. A disabled element that is
  // neither selected nor hovered turns grey whatever the flags say.
  struct Case {
    bool selected, hovered, enabled, useFlags;
    zCColor expected;
  } cases[] = {
      {true, true, false, true, kSelected},   {true, false, true, false, kState},
      {false, true, false, true, kHovered},   {false, true, true, false, kState},
      {false, false, true, true, kNormal},    {false, false, true, false, kState},
      {false, false, false, true, zCEditAspect::kDisabledColour},
      {false, false, false, false, zCColor(0.5f, 0.5f, 0.5f, 1.0f)},
  };
  for (const Case& c : cases) {
    target.m_bOn = c.enabled;
    // The three flags change together, so the cases do not cover one flag being on while another
    // is off.
    aspect.m_bUseNormalColour = aspect.m_bUseHoveredColour = aspect.m_bUseSelectedColour = c.useFlags;
    zSGoDrawParams state;
    state.m_bSelected = c.selected;
    state.m_bHovered = c.hovered;
    state.m_cColor = kState;
    EXPECT_EQ(aspect.PickColour(state, e), c.expected) << c.selected << c.hovered << c.enabled << c.useFlags;
  }
}

TEST(zEditAspect, BindingsReadTheirGetterThenTheirMemberThenTheDefault) {
  zCMetaClass* meta = zCTestGizmoTarget::GetStaticMetaClass();
  zCMetaMember* angle = Z_META_FIELD(meta, zCTestGizmoTarget, m_fAngle, 0);
  zCMetaMember* on = Z_META_FIELD(meta, zCTestGizmoTarget, m_bOn, 0);
  zCTestGizmoTarget target;
  target.m_fAngle = 2.0f;
  const zCMetaElementRef e(zCValueHolder(meta, &target, false), nullptr, 0);

  // With neither getter nor member bound, the constructor's value 7 is the answer.
  zSGetBinding<zFloat> binding(7.0f);
  EXPECT_EQ(binding.Read(e), 7.0f);
  binding.m_pMember = angle;
  EXPECT_EQ(binding.Read(e), 2.0f);
  // The member stays bound and still holds 2, so reading 3 shows that the getter wins over it.
  binding.m_pfnGet = [](const zCMetaElementRef&) { return 3.0f; };
  EXPECT_EQ(binding.Read(e), 3.0f);
  // A member of another type is not read as the binding's.
  zSGetBinding<zFloat> wrong(7.0f);
  wrong.m_pMember = on;
  EXPECT_EQ(wrong.Read(e), 7.0f);

  zSSetBinding<zFloat> set;
  // Without a member there is nowhere to write. The call does nothing and the angle stays 2.
  set.Write(e, 5.0f);
  EXPECT_EQ(target.m_fAngle, 2.0f);
  set.m_pMember = angle;
  set.Write(e, 5.0f);
  EXPECT_EQ(target.m_fAngle, 5.0f);

  // The angle gizmo uses its angle member and whatever its used-member list names.
  zCAngleAspect arc;
  EXPECT_FALSE(arc.DependsOn(angle));
  arc.m_oAngle.m_pMember = angle;
  EXPECT_TRUE(arc.UsesMember(angle));
  EXPECT_FALSE(arc.UsesMember(on));
  // The enabled member is not bound to the gizmo's angle. Listing it is enough to make the aspect
  // count as using it.
  arc.m_apUsedMembers.Append(on);
  EXPECT_TRUE(arc.UsesMember(on));
  // Null has to be refused explicitly, since a binding without a member must not count as a match
  // for it.
  EXPECT_FALSE(arc.UsesMember(nullptr));
  // One element for each end of the arc: index 0 is the start handle and index 1 the end handle.
  EXPECT_EQ(arc.GetElementCount(nullptr), 2);
  EXPECT_TRUE(arc.GetName().Equals("Angle"_zl));
}

TEST(zEditAspect, ArcsOpenAroundTheDirectionAndFallBackWhereItHasNoSide) {
  zCAngleAspect aspect;
  aspect.m_oAngle = zSGetBinding<zFloat>(zHALF_PI);
  aspect.m_oRadius = zSGetBinding<zFloat>(2.0f);
  aspect.m_oCentre = zSGetBinding<zCVec3>(zCVec3(1, 0, 0));
  // The value holders are empty, so every input comes from the defaults set above and only the
  // index tells the two handles apart.
  const zCMetaElementRef start(zCValueHolder(), nullptr, 0);
  const zCMetaElementRef end(zCValueHolder(), nullptr, 1);

  // The length 3 is deliberate: the cosine axis must come out as the unit vector +x. The sine axis
  // (0, 0, -1) is then up crossed with +x.
  aspect.m_oDirection = zSGetBinding<zCVec3>(zCVec3(3, 0, 0));
  zSArc arc;
  aspect.BuildArc(start, arc);
  EXPECT_EQ(arc.m_v3AxisCos, zCVec3(1, 0, 0));
  EXPECT_EQ(arc.m_v3AxisSin, zCVec3(0, 0, -1));
  // The opening is centred on the direction, so pi/2 runs from -pi/4 to pi/4.
  EXPECT_FLOAT_EQ(arc.m_fStartAngle, -zHALF_PI / 2);
  EXPECT_FLOAT_EQ(arc.m_fEndAngle, zHALF_PI / 2);
  EXPECT_EQ(arc.m_fRadius, 2.0f);
  EXPECT_EQ(arc.m_v3Centre, zCVec3(1, 0, 0));
  // A handle is the centre plus the radius times cos and sin along the two axes. Both have x = 1 +
  // 2 * 0.7071 = 2.414, while z is 1.414 at the start and -1.414 at the end.
  const zCVec3 h0 = aspect.GetHandle(start), h1 = aspect.GetHandle(end);
  EXPECT_NEAR(h0.m_fX, h1.m_fX, 1e-6f);
  EXPECT_NEAR(h0.m_fZ, -h1.m_fZ, 1e-6f);

  // No direction, and a direction straight up: the cosine axis +z and the sine axis +x.
  for (const zCVec3& d : {zCVec3(), zCVec3(0, 4, 0), zCVec3(0, -1, 0)}) {
    // Up crossed with any of these directions is the zero vector, which cannot be normalised into
    // a sine axis. That is why fixed axes take over.
    aspect.m_oDirection = zSGetBinding<zCVec3>(d);
    aspect.BuildArc(start, arc);
    EXPECT_EQ(arc.m_v3AxisCos, zCVec3(0, 0, 1)) << d.m_fY;
    EXPECT_EQ(arc.m_v3AxisSin, zCVec3(1, 0, 0)) << d.m_fY;
  }
}

// ---------------------------------------------------------------------------------------------------
// The three aspects attached to classes, and their adapters

#include "common/math/zQuaternion.h"
#include "zRecordingDrawer.h"

#include <cmath>

namespace {

class zCTestPosRotTarget {
public:
  Z_REFLECT(zCTestPosRotTarget, zCNullClass, 0x7A140002, concrete)
  zCVec3 m_v3Pos;
  // Tests that start from an unturned object rely on the default quaternion being the identity,
  // and the same holds for the parent's rotation below.
  zCQuaternion m_qRot;
  // Positive on each axis by default, because an object without a positive extent on all three
  // cannot be picked.
  zCVec3 m_v3Half{1.0f, 1.0f, 1.0f};
  zCVec3 m_v3ParentPos;
  zCQuaternion m_qParentRot;
};

class zCTestArcTarget {
public:
  Z_REFLECT(zCTestArcTarget, zCNullClass, 0x7A140003, concrete)
  zFloat m_fAngle = zHALF_PI;
};

class zCTestRadiusTarget {
public:
  Z_REFLECT(zCTestRadiusTarget, zCNullClass, 0x7A140004, concrete)
  zFloat m_fRadius = 2.0f;
  zCVec3 m_v3Centre;
};

// Gives the getters typed access to the object behind an element reference. It returns a
// reference, so a getter sees changes made to the target after the reference was built.
template <class T>
const T& Owner(const zCMetaElementRef& e) {
  return zElementValueAs<T>(e);
}

// Each class gets its aspect once, as a registration would attach it; the meta class owns it, so a
// new registry (a later test) attaches a new one.
template <class A>
A* AttachedAspect(zCMetaClass* meta, A* (*attach)(zCMetaClass* meta)) {
  // Attaching a second time would add three more adapters to the class, so an existing aspect is
  // reused. The cast is valid only while the first aspect of the class has type A, which means a
  // test class must not be given another aspect ahead of it.
  return meta->GetAspects().GetCount() ? static_cast<A*>(meta->GetAspects()[0]) : attach(meta);
}

zCPosRotAspect* PosRotAspect() {
  // The type argument is spelled out because A cannot be deduced from a lambda. Once A is known,
  // the captureless lambda converts to the function pointer that is expected.
  return AttachedAspect<zCPosRotAspect>(zCTestPosRotTarget::GetStaticMetaClass(), [](zCMetaClass* meta) {
    auto* aspect = new zCPosRotAspect();
    zCMetaMember* pos = Z_META_FIELD(meta, zCTestPosRotTarget, m_v3Pos, 0);
    zCMetaMember* rot = Z_META_FIELD(meta, zCTestPosRotTarget, m_qRot, 0);
    // Reading and writing go through separate bindings, both set to the same member here, so a
    // move adds to the position that was read.
    aspect->m_oSetPosition.m_pMember = aspect->m_oLocalPosition.m_pMember = pos;
    aspect->m_oSetRotation.m_pMember = aspect->m_oLocalRotation.m_pMember = rot;
    aspect->m_oHalfExtent.m_pMember = Z_META_FIELD(meta, zCTestPosRotTarget, m_v3Half, 0);
    // The parent frame through getters, as an object reads its parent's.
    aspect->m_oParentPosition.m_pfnGet = [](const zCMetaElementRef& e) { return Owner<zCTestPosRotTarget>(e).m_v3ParentPos; };
    aspect->m_oParentRotation.m_pfnGet = [](const zCMetaElementRef& e) { return Owner<zCTestPosRotTarget>(e).m_qParentRot; };
    // AddAspect puts the aspect in the list that AttachedAspect looks at. Attach then records the
    // meta class in the aspect and makes the adapters.
    meta->AddAspect(aspect, zEmptyViewA, 0);
    aspect->Attach(meta);
    return aspect;
  });
}

zCAngleAspect* ArcAspect() {
  return AttachedAspect<zCAngleAspect>(zCTestArcTarget::GetStaticMetaClass(), [](zCMetaClass* meta) {
    auto* aspect = new zCAngleAspect();
    aspect->m_oAngle.m_pMember = Z_META_FIELD(meta, zCTestArcTarget, m_fAngle, 0);
    aspect->m_oRadius = zSGetBinding<zFloat>(2.0f);
    // The drag test computes its handle positions from this +Z direction and the radius 2 above.
    aspect->m_oDirection = zSGetBinding<zCVec3>(zCVec3(0, 0, 1));
    meta->AddAspect(aspect, zEmptyViewA, 0);
    aspect->Attach(meta);
    return aspect;
  });
}

zCRadiusAspect* RadiusAspect() {
  return AttachedAspect<zCRadiusAspect>(zCTestRadiusTarget::GetStaticMetaClass(), [](zCMetaClass* meta) {
    auto* aspect = new zCRadiusAspect();
    // The radius is named by one plain member pointer instead of a get and a set binding, so the
    // value read and the value written are the same field.
    aspect->m_pRadiusMember = Z_META_FIELD(meta, zCTestRadiusTarget, m_fRadius, 0);
    aspect->m_oCentre.m_pMember = Z_META_FIELD(meta, zCTestRadiusTarget, m_v3Centre, 0);
    meta->AddAspect(aspect, zEmptyViewA, 0);
    aspect->Attach(meta);
    return aspect;
  });
}

// Builds the reference the adapters work on. It refers to the caller's target without copying it,
// so the target has to outlive the reference and edits show up in it directly.
template <class T>
zCMetaElementRef Ref(T& target, zCMetaAspect* aspect, zInt32 index = 0) {
  return zCMetaElementRef(zCValueHolder(T::GetStaticMetaClass(), &target, false), aspect, index);
}

void ExpectNear(const zCVec3& a, const zCVec3& b, const char* what) {
  EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f) << what;
  EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f) << what;
  EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f) << what;
}

// Compares component by component, so a quaternion and its negation count as different although
// they describe the same rotation.
void ExpectNear(const zCQuaternion& a, const zCQuaternion& b, const char* what) {
  EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f) << what;
  EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f) << what;
  EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f) << what;
  EXPECT_NEAR(a.m_fW, b.m_fW, 1e-5f) << what;
}

// The sine and cosine of 45 degrees, half of a quarter turn. It has to stay above the two
// quaternions, because constants in one source file are initialised in the order they are written.
const zFloat kRootHalf = std::sqrt(0.5f);
const zCQuaternion kQuarterTurnY(0.0f, kRootHalf, 0.0f, kRootHalf);
const zCQuaternion kQuarterTurnX(kRootHalf, 0.0f, 0.0f, kRootHalf);

}  // namespace

TEST(zEditAspect, AttachingAnAspectAttachesItsThreeAdaptersUnderItInTableOrder) {
  struct Case {
    zCMetaClass* meta;
    zCEditAspect* aspect;
    // The arc and the radius aspect give their adapters the same names, so a name alone does not
    // tell whose adapter it is. The loop therefore also compares the aspect.
    const char* names[3];
    zCMetaClass* interfaces[3];
  } cases[] = {
      {zCTestPosRotTarget::GetStaticMetaClass(), PosRotAspect(), {"PosRotPick3d", "PosRotMove3d", "PosRotRotate3d"},
       {zIPick3dAccess::GetStaticMetaClass(), zIMove3dAccess::GetStaticMetaClass(), zIRotate3dAccess::GetStaticMetaClass()}},
      {zCTestArcTarget::GetStaticMetaClass(), ArcAspect(), {"RadiusDraw3d", "RadiusPick3d", "RadiusMove3d"},
       {zIDraw3dAccess::GetStaticMetaClass(), zIPick3dAccess::GetStaticMetaClass(), zIMove3dAccess::GetStaticMetaClass()}},
      {zCTestRadiusTarget::GetStaticMetaClass(), RadiusAspect(), {"RadiusDraw3d", "RadiusPick3d", "RadiusMove3d"},
       {zIDraw3dAccess::GetStaticMetaClass(), zIPick3dAccess::GetStaticMetaClass(), zIMove3dAccess::GetStaticMetaClass()}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.aspect->m_pMetaClass, c.meta);
    const zSMetaAdapterList& adapters = c.meta->GetAdapters();
    // This must stop the test on failure, since the loop below follows the linked list for three
    // nodes and would run into null on a shorter one.
    ASSERT_EQ(adapters.m_uCount, 3u) << c.names[0];
    zCMetaAdapter* adapter = adapters.m_pFirst;
    zInt32 previousId = 0;
    for (zInt i = 0; i < 3; ++i, adapter = adapter->m_pNext) {
      EXPECT_TRUE(adapter->GetName().Equals(zCStringView::FromSz(c.names[i]))) << c.names[i];
      EXPECT_EQ(adapter->GetAspect(), c.aspect) << c.names[i];
      EXPECT_EQ(adapter->GetInterfaceMetaClass(), c.interfaces[i]) << c.names[i];
      // Ids come from the shared decreasing counter.
      const zInt32 id = zInt32(adapter->GetId());
      EXPECT_LT(id, 0) << c.names[i];
      // Only the order of the ids is checked. Their exact values depend on how much has already
      // drawn from the counter.
      if (i > 0) {
        EXPECT_LT(id, previousId) << c.names[i];
      }
      previousId = id;
    }
  }
  // The tools reach the adapters through the aspect named in the element reference; under the class's
  // other aspects the class offers none.
  zCTestPosRotTarget target;
  const zCMetaElementRef e = Ref(target, PosRotAspect());
  EXPECT_NE(zGetElementAccess<zIRotate3dAccess>(e), nullptr);
  // The position and rotation aspect has no draw adapter, and the lookup answers null for an
  // interface that is not offered. Callers have to be ready for that.
  EXPECT_EQ(zGetElementAccess<zIDraw3dAccess>(e), nullptr);
  // The object is the same and its class does have a rotate adapter, but that adapter belongs to
  // the other aspect.
  zCRadiusAspect other;
  const zCMetaElementRef elsewhere = Ref(target, &other);
  EXPECT_EQ(zGetElementAccess<zIRotate3dAccess>(elsewhere), nullptr);

  // Attached to no class, an aspect makes no adapters.
  zCRadiusAspect loose;
  loose.Attach(nullptr);
  EXPECT_EQ(loose.m_pMetaClass, nullptr);
}

TEST(zEditAspect, APositionRotationObjectIsPickedAsTheOrientedBoxOfItsHalfExtent) {
  zCTestPosRotTarget target;
  target.m_v3Pos = {0, 0, 5};
  target.m_v3ParentPos = {10, 0, 0};
  target.m_qParentRot = kQuarterTurnY;  // the local +Z lands on the parent's +X
  const zCMetaElementRef e = Ref(target, PosRotAspect());
  zIPick3dAccess* pick = zGetElementAccess<zIPick3dAccess>(e);
  ASSERT_NE(pick, nullptr);

  // The local position carried by the parent's turn, then its translation.
  zCVec3 c;
  // The turn takes (0, 0, 5) to (5, 0, 0), and the parent's position then moves it to (15, 0, 0).
  zCQuaternion::Rotate(c, target.m_v3Pos, target.m_qParentRot);
  c = {c.m_fX + 10, c.m_fY, c.m_fZ};
  // Guards the miss test further down: had the turn left the object near z = 5, the segment at
  // (10, 5) could hit it for the wrong reason.
  ASSERT_GT(std::fabs(c.m_fZ - 5), 1.5f) << "the turn moves the object";

  zSPickVolume volume;
  ASSERT_TRUE(pick->GetPickVolume(e, volume));
  // The box keeps the plain half extents around the origin, while position and rotation go into
  // the transform.
  ExpectNear(volume.m_b3Box.m_v3Min, zCVec3(-1, -1, -1), "box min");
  ExpectNear(volume.m_m4Transform.GetTranslation(), c, "world centre");

  // A vertical segment through the world centre hits the top face a quarter of the way down.
  zFloat fraction = -1.0f;
  // The segment runs 8 units from y = 3 to y = -5 and meets the top face at y = 1, so the fraction
  // is 2 / 8.
  EXPECT_EQ(pick->PickSegment(e, zCVec3(c.m_fX, 3, c.m_fZ), zCVec3(c.m_fX, -5, c.m_fZ), &fraction), zPICK_HIT);
  EXPECT_NEAR(fraction, 0.25f, 1e-5f);
  // Where the object would be without its parent's turn there is nothing.
  EXPECT_EQ(pick->PickSegment(e, zCVec3(10, 3, 5), zCVec3(10, -5, 5), nullptr), zPICK_MISS);

  // Without a positive extent on every axis nothing is picked: a miss, never "nothing to pick".
  for (const zCVec3& half : {zCVec3(0, 1, 1), zCVec3(1, -1, 1), zCVec3(1, 1, 0), zCVec3()}) {
    target.m_v3Half = half;
    zSPickVolume untouched;
    // Zeroed first, so that finding it still zero shows that a failed call leaves the caller's
    // volume alone.
    untouched.m_b3Box.SetZero();
    EXPECT_FALSE(pick->GetPickVolume(e, untouched)) << half.m_fX << half.m_fY << half.m_fZ;
    EXPECT_TRUE(untouched.m_b3Box.IsZero());
    EXPECT_EQ(pick->PickSegment(e, zCVec3(c.m_fX, 3, c.m_fZ), zCVec3(c.m_fX, -5, c.m_fZ), nullptr), zPICK_MISS);
  }
}

TEST(zEditAspect, MovingAPositionRotationObjectTurnsTheWorldDeltaIntoItsParentsFrame) {
  zCTestPosRotTarget target;
  target.m_v3Pos = {1, 2, 3};
  const zCMetaElementRef e = Ref(target, PosRotAspect());
  zIMove3dAccess* move = zGetElementAccess<zIMove3dAccess>(e);
  ASSERT_NE(move, nullptr);
  zSEditAxes axes;
  // Changed beforehand, so that the comparison shows GetEditAxes filling in the field instead of
  // keeping what it was handed.
  axes.m_bY = 0;
  move->GetEditAxes(axes, e);
  EXPECT_EQ(axes, zSEditAxes());

  // An unturned parent leaves the delta as it is: (1, 2, 3) becomes (2, 2, 3).
  move->Move(e, zCVec3(1, 0, 0));
  ExpectNear(target.m_v3Pos, zCVec3(2, 2, 3), "identity parent");

  // Under a parent turned a quarter about Y the local step, turned by the parent, is the world delta.
  target.m_qParentRot = kQuarterTurnY;
  // Starting from zero makes the new position equal to the local step. The parent turns local +Z
  // to +X, so a world delta of (1, 0, 0) becomes (0, 0, 1).
  target.m_v3Pos = {};
  move->Move(e, zCVec3(1, 0, 0));
  zCVec3 world;
  zCQuaternion::Rotate(world, target.m_v3Pos, target.m_qParentRot);
  ExpectNear(world, zCVec3(1, 0, 0), "turned parent");
  EXPECT_NEAR(world.m_fX, 1.0f, 1e-6f);
  EXPECT_NEAR(world.m_fZ, 0.0f, 1e-6f);
  // The step added is horizontal and of length 1.
  EXPECT_EQ(target.m_v3Pos.m_fY, 0.0f);
  EXPECT_NEAR(std::hypot(target.m_v3Pos.m_fX, target.m_v3Pos.m_fZ), 1.0f, 1e-6f);
}

TEST(zEditAspect, RotatingAPositionRotationObjectAppliesTheTurnBeforeItsLocalRotation) {
  zCTestPosRotTarget target;
  const zCMetaElementRef e = Ref(target, PosRotAspect());
  zIRotate3dAccess* rotate = zGetElementAccess<zIRotate3dAccess>(e);
  ASSERT_NE(rotate, nullptr);

  rotate->Rotate(e, nullptr, zCVec3(0, 1, 0), zHALF_PI);
  ExpectNear(target.m_qRot, kQuarterTurnY, "from identity");

  // Turn times local rotation (Hamilton product), not the other way round.
  target.m_qRot = kQuarterTurnX;
  // The turn about Y times the turn about X has z = -0.5. The opposite order has +0.5, so the sign
  // of z shows which factor comes first.
  rotate->Rotate(e, nullptr, zCVec3(0, 1, 0), zHALF_PI);
  ExpectNear(target.m_qRot, zCQuaternion(0.5f, 0.5f, -0.5f, 0.5f), "after a local turn");

  // The axis is taken as given.
  target.m_qRot = zCQuaternion::Identity;
  // With an axis of length 2 the y component becomes 2 * sin(pi/4) = 1.414 and the result is no
  // longer a unit quaternion. Callers who want a pure rotation must pass a unit axis.
  rotate->Rotate(e, nullptr, zCVec3(0, 2, 0), zHALF_PI);
  ExpectNear(target.m_qRot, zCQuaternion(0, 2 * kRootHalf, 0, kRootHalf), "unnormalised axis");

  // The gizmo's frame: local rotation, then the parent's.
  target.m_qRot = kQuarterTurnX;
  target.m_qParentRot = kQuarterTurnY;
  zCQuaternion orientation;
  // Here z is +0.5, where turn times local rotation gave -0.5, so the local rotation is the left
  // factor of this product.
  rotate->GetOrientation(e, orientation);
  ExpectNear(orientation, zCQuaternion(0.5f, 0.5f, 0.5f, 0.5f), "orientation");
}

TEST(zEditAspect, DraggingAnArcHandleSetsTheOpeningFromTheHandlesHeading) {
  zCTestArcTarget target;  // opening pi/2 about +Z, radius 2
  zCMetaElementRef start = Ref(target, ArcAspect(), 0);
  zCMetaElementRef end = Ref(target, ArcAspect(), 1);
  // Half the opening is pi/4 from +Z, so x = 2 * sin(pi/4) and z = 2 * cos(pi/4), both 1.414.
  ExpectNear(ArcAspect()->GetHandle(end), zCVec3(2 * kRootHalf, 0, 2 * kRootHalf), "end handle at yaw pi/4");

  zIMove3dAccess* move = zGetElementAccess<zIMove3dAccess>(end);
  ASSERT_NE(move, nullptr);
  zSEditAxes axes;
  move->GetEditAxes(axes, end);
  // The handles slide in the horizontal plane, and the Y axis is locked.
  EXPECT_EQ(axes, (zSEditAxes{1, 0, 1}));

  // Either handle dragged to yaw pi/3 gives 2 (0 - pi/3).
  for (zCMetaElementRef* e : {&end, &start}) {
    // Each move overwrites the opening, so it is reset before the other handle is tried.
    target.m_fAngle = zHALF_PI;
    const zCVec3 handle = ArcAspect()->GetHandle(*e);
    const zCVec3 goal = zCVec3::FromYaw(zPI / 3, 2.0f);
    // Move takes a displacement, not a destination, so the handle's present position is subtracted
    // from the goal.
    move->Move(*e, zCVec3(goal.m_fX - handle.m_fX, goal.m_fY - handle.m_fY, goal.m_fZ - handle.m_fZ));
    // The direction +Z has yaw 0, so the result is 2 * (0 - pi/3) = -2pi/3. The sign is kept, and
    // a drag can leave a negative opening.
    EXPECT_NEAR(target.m_fAngle, -2.0943951f, 1e-5f) << e->m_iIndex;
  }

  // The handles are picked within 0.1; the arc itself is drawn once.
  target.m_fAngle = zHALF_PI;
  zIPick3dAccess* pick = zGetElementAccess<zIPick3dAccess>(end);
  ASSERT_NE(pick, nullptr);
  const zCVec3 h = ArcAspect()->GetHandle(end);
  EXPECT_EQ(pick->PickSegment(end, zCVec3(h.m_fX, 1, h.m_fZ), zCVec3(h.m_fX, -1, h.m_fZ), nullptr), zPICK_HIT);
  // An offset of 0.2 lies outside the handle's reach of 0.1, even though the segment passes close
  // by.
  EXPECT_EQ(pick->PickSegment(end, zCVec3(h.m_fX + 0.2f, 1, h.m_fZ), zCVec3(h.m_fX + 0.2f, -1, h.m_fZ), nullptr),
            zPICK_MISS);
  zCRecordingDrawer drawer;
  zGetElementAccess<zIDraw3dAccess>(end)->Draw(end, drawer, zSGoDrawParams());
  EXPECT_EQ(drawer.Ops(), std::vector<std::string>{"Arc"});
}

TEST(zEditAspect, AnArcIsDrawnInTheColourOfItsStateWithTheStatesParameters) {
  zCTestArcTarget target;
  const zCMetaElementRef e = Ref(target, ArcAspect());
  zIDraw3dAccess* draw = zGetElementAccess<zIDraw3dAccess>(e);
  ASSERT_NE(draw, nullptr);
  // A reference to the shared attached aspect, so what is set here outlives the test.
  zCAngleAspect& aspect = *ArcAspect();
  aspect.m_cSelectedColour = kSelected;
  aspect.m_cHoveredColour = kHovered;
  aspect.m_bUseSelectedColour = aspect.m_bUseHoveredColour = true;
  // The second row is disabled but selected, and selection still wins. The fourth is enabled with
  // neither selection nor hover. The flag for the normal colour is not set here, so the state's
  // colour passes through.
  struct Case {
    bool enabled, selected, hovered;
    zCVec3 direction;
    zCColor expected;
  } cases[] = {
      {false, false, false, {0, 0, 1}, zCColor(0.5f, 0.5f, 0.5f, 1.0f)},
      {false, true, false, {0, 0, 1}, kSelected},
      {true, false, true, {1, 0, 0}, kHovered},
      {true, false, false, {1, 0, 0}, kState},
      // Straight up: the fallback axes, never NaN.
      {false, false, false, {0, 5, 0}, zCColor(0.5f, 0.5f, 0.5f, 1.0f)},
  };
  for (const Case& c : cases) {
    aspect.m_oEnabled = zSGetBinding<bool>(c.enabled);
    aspect.m_oDirection = zSGetBinding<zCVec3>(c.direction);
    zSGoDrawParams state;
    state.m_bSelected = c.selected;
    state.m_bHovered = c.hovered;
    state.m_cColor = kState;
    // Width and depth test are set explicitly so that they can be recognised in the recorded call,
    // where only the colour may have been replaced.
    state.m_oDrawParams.m_fWidth = 3.0f;
    state.m_oDrawParams.m_bDepthTest = 0;
    zCRecordingDrawer drawer;
    draw->Draw(e, drawer, state);
    ASSERT_EQ(drawer.Ops(), std::vector<std::string>{"Arc"});
    const zCRecordingDrawer::zSCall& arc = drawer.calls[0];
    EXPECT_EQ(arc.colour, c.expected) << c.enabled << c.selected << c.hovered;
    EXPECT_EQ(arc.params.m_fWidth, 3.0f) << "the state's parameters, with the picked colour";
    EXPECT_EQ(arc.params.m_bDepthTest, 0);
    // The recorded value of an arc is its radius, here the constant 2 bound in ArcAspect.
    EXPECT_EQ(arc.value, 2.0f);
    for (const zCVec3& v : arc.points) {
      for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::isnan(v[i])) << c.direction.m_fY;
    }
  }
  // Puts the shared aspect's bindings back. The drag test needs +Z again for its expected handle
  // positions.
  aspect.m_oEnabled = zSGetBinding<bool>(true);
  aspect.m_oDirection = zSGetBinding<zCVec3>(zCVec3(0, 0, 1));

  // Without parameters of its own a drawer's arc takes the defaults.
  zCRecordingDrawer drawer;
  drawer.DrawArc(zSArc());
  ASSERT_EQ(drawer.calls.size(), 1u);
  EXPECT_EQ(drawer.calls[0].colour, zSDrawParams::zSDrawParamsDefault.m_cColor);
  EXPECT_EQ(drawer.calls[0].params.m_bDepthTest, zSDrawParams::zSDrawParamsDefault.m_bDepthTest);
}

TEST(zEditAspect, ARadiusHandleIsDraggedPickedAndDrawnAroundItsCentre) {
  zCTestRadiusTarget target;
  target.m_v3Centre = {1, 5, 1};
  const zCMetaElementRef e = Ref(target, RadiusAspect());
  zIMove3dAccess* move = zGetElementAccess<zIMove3dAccess>(e);
  zIPick3dAccess* pick = zGetElementAccess<zIPick3dAccess>(e);
  zIDraw3dAccess* draw = zGetElementAccess<zIDraw3dAccess>(e);
  ASSERT_TRUE(move && pick && draw);

  zSEditAxes axes;
  move->GetEditAxes(axes, e);
  // Only X may be dragged, although the handle itself sits on the +Z side of the centre.
  EXPECT_EQ(axes, (zSEditAxes{1, 0, 0}));
  // The handle moves from (1, 5, 3) to (2, 5, 3). Its distance from the centre (1, 5, 1) becomes
  // the new radius, sqrt(1 + 4).
  move->Move(e, zCVec3(1, 0, 0));
  EXPECT_NEAR(target.m_fRadius, std::sqrt(5.0f), 1e-5f);

  // The line through the points meets the circle's plane; the ring is 0.1 wide on each side.
  target.m_fRadius = 2.0f;
  // The plane is y = 5 and the ring covers distances 1.9 to 2.1 from the centre. In the second row
  // the distance is 2.05 and the fraction (9 - 5) / 2 = 2, so the fraction is not limited to 1. A
  // miss still writes the fraction, unless the segment is parallel to the plane.
  struct Case {
    zCVec3 start, end;
    zInt result;
    zFloat fraction;
  } cases[] = {
      {{1, 7, 3}, {1, 3, 3}, zPICK_HIT, 0.5f},      // through the handle
      {{-1.05f, 9, 1}, {-1.05f, 7, 1}, zPICK_HIT, 2.0f},  // beyond the end point, still on the ring
      {{1, 7, 3.2f}, {1, 3, 3.2f}, zPICK_MISS, 0.5f},  // outside the ring
      {{1, 6, 1}, {1, 4, 1}, zPICK_MISS, 0.5f},     // the centre
      {{0, 5, 3}, {4, 5, 3}, zPICK_MISS, -1.0f},    // parallel to the plane: untouched
  };
  for (const Case& c : cases) {
    // No crossing in the table gives -1, so finding it afterwards means the call did not write the
    // fraction.
    zFloat fraction = -1.0f;
    EXPECT_EQ(pick->PickSegment(e, c.start, c.end, &fraction), c.result) << c.start.m_fX << " " << c.start.m_fZ;
    EXPECT_NEAR(fraction, c.fraction, 1e-5f) << c.start.m_fX << " " << c.start.m_fZ;
  }
  zSPickVolume volume;
  ASSERT_TRUE(pick->GetPickVolume(e, volume));
  // The handle at (1, 5, 3) less 0.1 on each axis.
  ExpectNear(volume.m_b3Box.m_v3Min, zCVec3(0.9f, 4.9f, 2.9f), "handle cube");

  // A circle, then both arrows with a head of a quarter of the radius, at most 0.3.
  for (const auto& [radius, head] : {std::pair{0.4f, 0.1f}, std::pair{1.2f, 0.3f}, std::pair{5.0f, 0.3f}}) {
    target.m_fRadius = radius;
    zCRecordingDrawer drawer;
    zSGoDrawParams state;
    state.m_cColor = kState;
    draw->Draw(e, drawer, state);
    ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"CircleAxes", "Arrow", "Arrow"})) << radius;
    EXPECT_EQ(drawer.calls[0].value, radius);
    EXPECT_EQ(drawer.calls[0].colour, kState);
    // A quarter of 0.4 is 0.1 and of 1.2 is 0.3, exactly the limit. For 5 it would be 1.25, so the
    // limit applies.
    EXPECT_NEAR(drawer.calls[1].value, head, 1e-6f) << radius;
    ExpectNear(drawer.calls[1].points[1], zCVec3(1, 5, 1 + radius), "arrow to the handle");
    ExpectNear(drawer.calls[2].points[1], zCVec3(1, 5, 1), "arrow back to the centre");
  }
  EXPECT_TRUE(RadiusAspect()->UsesMember(RadiusAspect()->m_pRadiusMember));
}

TEST(zEditAspect, ThePositionRotationAspectIsNamedAndUsesTheMembersItEdits) {
  zCPosRotAspect* aspect = PosRotAspect();
  EXPECT_TRUE(zCPosRotAspect().GetName().Equals("PosRot"_zl));
  EXPECT_TRUE(zCRadiusAspect().GetName().IsEmpty());
  EXPECT_EQ(aspect->GetElementCount(nullptr), 1);
  EXPECT_TRUE(aspect->UsesMember(aspect->m_oSetPosition.m_pMember));
  EXPECT_TRUE(aspect->UsesMember(aspect->m_oLocalRotation.m_pMember));
  EXPECT_TRUE(aspect->UsesMember(aspect->m_oHalfExtent.m_pMember));
  // A parent member belongs to the parent.
  zCMetaMember* parent = Z_META_FIELD(zCTestPosRotTarget::GetStaticMetaClass(), zCTestPosRotTarget, m_v3ParentPos, 0);
  zCPosRotAspect bound;
  bound.m_oParentPosition.m_pMember = parent;
  // Although the parent's position is bound and read, the aspect does not report it as one of its
  // own members.
  EXPECT_FALSE(bound.UsesMember(parent));
  EXPECT_FALSE(bound.UsesMember(nullptr));
}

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

const zCColor kState{0.1f, 0.2f, 0.3f, 1.0f};
const zCColor kNormal{1, 0, 0, 1}, kHovered{0, 1, 0, 1}, kSelected{0, 0, 1, 1};

} // namespace

TEST(zEditAspect, HandleColoursFollowSelectionHoverAndTheEnabledBinding) {
  zCMetaClass* meta = zCTestGizmoTarget::GetStaticMetaClass();
  zCEditAspect aspect;
  aspect.m_oEnabled.m_pMember = Z_META_FIELD(meta, zCTestGizmoTarget, m_bOn, 0);
  aspect.m_cNormalColour = kNormal;
  aspect.m_cHoveredColour = kHovered;
  aspect.m_cSelectedColour = kSelected;
  zCTestGizmoTarget target;
  const zCMetaElementRef e(zCValueHolder(meta, &target, false), nullptr, 0);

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

  zSGetBinding<zFloat> binding(7.0f);
  EXPECT_EQ(binding.Read(e), 7.0f);
  binding.m_pMember = angle;
  EXPECT_EQ(binding.Read(e), 2.0f);
  binding.m_pfnGet = [](const zCMetaElementRef&) { return 3.0f; };
  EXPECT_EQ(binding.Read(e), 3.0f);
  // A member of another type is not read as the binding's.
  zSGetBinding<zFloat> wrong(7.0f);
  wrong.m_pMember = on;
  EXPECT_EQ(wrong.Read(e), 7.0f);

  zSSetBinding<zFloat> set;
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
  arc.m_apUsedMembers.Append(on);
  EXPECT_TRUE(arc.UsesMember(on));
  EXPECT_FALSE(arc.UsesMember(nullptr));
  EXPECT_EQ(arc.GetElementCount(), 2);
  EXPECT_TRUE(arc.GetName().Equals("Angle"_zl));
}

TEST(zEditAspect, ArcsOpenAroundTheDirectionAndFallBackWhereItHasNoSide) {
  zCAngleAspect aspect;
  aspect.m_oAngle = zSGetBinding<zFloat>(zHALF_PI);
  aspect.m_oRadius = zSGetBinding<zFloat>(2.0f);
  aspect.m_oCentre = zSGetBinding<zCVec3>(zCVec3(1, 0, 0));
  const zCMetaElementRef start(zCValueHolder(), nullptr, 0);
  const zCMetaElementRef end(zCValueHolder(), nullptr, 1);

  aspect.m_oDirection = zSGetBinding<zCVec3>(zCVec3(3, 0, 0));
  zSArc arc;
  aspect.BuildArc(start, arc);
  EXPECT_EQ(arc.m_v3AxisCos, zCVec3(1, 0, 0));
  EXPECT_EQ(arc.m_v3AxisSin, zCVec3(0, 0, -1));
  EXPECT_FLOAT_EQ(arc.m_fStartAngle, -zHALF_PI / 2);
  EXPECT_FLOAT_EQ(arc.m_fEndAngle, zHALF_PI / 2);
  EXPECT_EQ(arc.m_fRadius, 2.0f);
  EXPECT_EQ(arc.m_v3Centre, zCVec3(1, 0, 0));
  const zCVec3 h0 = aspect.GetHandle(start), h1 = aspect.GetHandle(end);
  EXPECT_NEAR(h0.m_fX, h1.m_fX, 1e-6f);
  EXPECT_NEAR(h0.m_fZ, -h1.m_fZ, 1e-6f);

  // No direction, and a direction straight up: the cosine axis +z and the sine axis +x.
  for (const zCVec3& d : {zCVec3(), zCVec3(0, 4, 0), zCVec3(0, -1, 0)}) {
    aspect.m_oDirection = zSGetBinding<zCVec3>(d);
    aspect.BuildArc(start, arc);
    EXPECT_EQ(arc.m_v3AxisCos, zCVec3(0, 0, 1)) << d.m_fY;
    EXPECT_EQ(arc.m_v3AxisSin, zCVec3(1, 0, 0)) << d.m_fY;
  }
}

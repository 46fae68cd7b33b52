// The static mesh's run-time side: scripts that show, hide and light it, the transform that every
// registration starts again from the saved one, the scale under the uniform constraint and the
// visibility the state save keeps.

#include "engine/components/zStaticMeshGo.h"

#include "common/reflection/zValueHolder.h"
#include "zGeometryObjectFixture.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

namespace {

// Calls a script method without arguments by id; answers its bool result, false for none.
bool CallStaticMeshMethod(zCStaticMeshGO& object, zUInt32 id) {
  const zCMetaMethod* method = object.GetMetaClass()->FindMethodById(id, false);
  EXPECT_NE(method, nullptr) << std::hex << id;
  if (!method) return false;
  zCTArray<zCValueHolder> none;
  zCValueHolder result;
  EXPECT_TRUE(method->Invoke(&object, none, &result));
  return result.GetInstance() ? *static_cast<const bool*>(result.GetInstance()) : false;
}

constexpr zUInt32 kIsVisible = 0x66a2b55, kHide = 0x66a2b57, kShow = 0x66a2b58, kToggle = 0x66a2b59;
constexpr zUInt32 kSelfIllumOn = 0x66a2b5a, kSelfIllumOff = 0x66a2b5b, kSelfIllumToggle = 0x66a2b5c;

}  // namespace

using StaticMeshObjects = zTGeometryObjectFixture<zCStaticMeshGO, &zCStaticMeshGO::m_oGeometryCpt>;

TEST_F(StaticMeshObjects, ScriptsHideShowToggleAndLightTheMeshAndItsNode) {
  m_oObject.Register();
  ASSERT_NE(Mesh().GetNode(), nullptr);
  const struct {
    zUInt32 method;
    bool visible;
  } visibility[] = {{kHide, false}, {kToggle, true}, {kToggle, false}, {kShow, true}};
  for (const auto& c : visibility) {
    CallStaticMeshMethod(m_oObject, c.method);
    EXPECT_EQ(CallStaticMeshMethod(m_oObject, kIsVisible), c.visible) << std::hex << c.method;
    EXPECT_EQ(Mesh().IsVisible(), c.visible) << std::hex << c.method;
  }
  const struct {
    zUInt32 method;
    bool on;
  } light[] = {{kSelfIllumOn, true}, {kSelfIllumToggle, false}, {kSelfIllumToggle, true}, {kSelfIllumOff, false}};
  for (const auto& c : light) {
    CallStaticMeshMethod(m_oObject, c.method);
    EXPECT_EQ(Mesh().m_bSelfIllum, c.on) << std::hex << c.method;
    EXPECT_EQ(Mesh().GetNode()->m_bSelfIllum, c.on) << std::hex << c.method;
  }
}

TEST_F(StaticMeshObjects, RunTimeMovesLeaveTheSavedTransformAndRegisterPutsItBack) {
  const zCVec3 edited(1.0f, 2.0f, 3.0f);
  const zCQuaternion turn(0.0f, 0.6f, 0.0f, 0.8f);
  m_oObject.SetPosition(edited);
  m_oObject.SetRotation(turn);
  m_oObject.Register();
  m_oObject.SetPos(zCVec3(9.0f, 9.0f, 9.0f));
  m_oObject.SetRot(zCQuaternion::Identity);
  EXPECT_EQ(m_oObject.GetPosition(), edited);
  EXPECT_EQ(m_oObject.GetRotation(), turn);
  EXPECT_EQ(Mesh().GetNode()->GetPosition(), zCVec3(9.0f, 9.0f, 9.0f));
  m_oObject.Unregister();
  m_oObject.Register();
  EXPECT_EQ(m_oObject.GetPos(), edited);
  EXPECT_EQ(m_oObject.GetRot(), turn);
  EXPECT_EQ(Mesh().GetNode()->GetPosition(), edited);
  EXPECT_EQ(Mesh().GetNode()->m_qRotation, turn);
}

TEST_F(StaticMeshObjects, ScaleFollowsTheUniformConstraintOnComponentAndNode) {
  m_oObject.Register();
  const struct {
    bool uniform;
    zCVec3 scale;
  } cases[] = {{true, zCVec3(2.0f, 2.0f, 2.0f)}, {false, zCVec3(2.0f, 3.0f, 4.0f)}};
  for (const auto& c : cases) {
    Mesh().m_bConstrainToUniformScale = c.uniform;
    m_oObject.SetScale(zCVec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(m_oObject.GetScale(), c.scale) << c.uniform;
    EXPECT_EQ(Mesh().GetNode()->m_v3Scale, c.scale) << c.uniform;
  }
}

TEST_F(StaticMeshObjects, AHiddenMeshsSavedStateHidesAFreshOneAfterAReload) {
  BuildComponentRegistry({Z_META_ANNOUNCE(zCStaticMeshGO), Z_META_ANNOUNCE(zIGoState), Z_META_ANNOUNCE(zCGoStateStaticMesh)});
  ASSERT_EQ(m_oObject.GetStateMetaClass(), zCGoStateStaticMesh::GetStaticMetaClass());
  CallStaticMeshMethod(m_oObject, kHide);
  zCGoStateStaticMesh state;
  m_oObject.SaveState(&state);
  EXPECT_FALSE(state.m_bVisible);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCGoStateStaticMesh loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(state)));
    zCStaticMeshGO fresh;
    ASSERT_TRUE(fresh.IsVisible());
    fresh.ApplyState(&loaded);
    EXPECT_FALSE(fresh.IsVisible());
    EXPECT_FALSE(fresh.m_oGeometryCpt.IsVisible());
  }
  zCGoStateStaticMesh hidden;
  hidden.m_bVisible = false;
  zExpectEveryCutFailsWithOneErrorLine(hidden);
}

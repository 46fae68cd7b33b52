// The texture decal's class block: its script methods on the visibility, the state it saves and
// gives back, the snap point the editor takes and the defaults the block reads.

#include "engine/components/zDecalGo.h"

#include "common/reflection/zMetaMember.h"
#include "common/reflection/zValueHolder.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test calls this first, since they look up classes, methods, members and adapters through
// the registry. The rows are static, so they outlive the call.
void BuildDecalRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zIGameAtom),     Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),   Z_META_ANNOUNCE(zCGameObject),   Z_META_ANNOUNCE(zIGoState),
      Z_META_ANNOUNCE(zCDecalGoState), Z_META_ANNOUNCE(zCDecalGo),      Z_META_ANNOUNCE(zIAccess),
      Z_META_ANNOUNCE(zISnap3dAccess), Z_META_ANNOUNCE(zCDecalGoSnap3dAdapter),
  };
  zBuildTestRegistry(kRows);
}

// Runs the decal's script method of that id without arguments; answers its bool result when it has
// one.
bool RunMethod(zCDecalGo& decal, zUInt32 id) {
  const zCMetaMethod* method = zCDecalGo::GetStaticMetaClass()->FindMethodById(id, false);
  EXPECT_NE(method, nullptr) << std::hex << id;
  // The fatal assertions of the test library need a function returning void, so the null case is
  // left by hand.
  if (!method) return false;
  zCValueHolder result;
  EXPECT_TRUE(method->Invoke(&decal, zEmptyArguments(), &result));
  // A method without a result gives false here, the same as a false result, so the answer means
  // something for kIsVisible alone.
  return result.GetInstance() && *static_cast<bool*>(result.GetInstance());
}

// The ids are written out so that a changed id fails the test. The setter, 0x78410e5, takes an
// argument and is invoked separately.
constexpr zUInt32 kToggle = 0x78410e6, kShow = 0x78410e7, kHide = 0x78410e8, kIsVisible = 0x78410e9;

}  // namespace

TEST(zDecalGo, TheScriptMethodsShowHideAndToggleTheVisibility) {
  BuildDecalRegistry();
  zCDecalGo decal;
  ASSERT_TRUE(decal.IsVisible());
  // Each step starts from the opposite visibility, so a method that did nothing would be noticed:
  // visible, hidden, visible, hidden, visible.
  RunMethod(decal, kHide);
  EXPECT_FALSE(RunMethod(decal, kIsVisible));
  RunMethod(decal, kToggle);
  EXPECT_TRUE(decal.IsVisible());
  RunMethod(decal, kToggle);
  EXPECT_FALSE(decal.IsVisible()) << "toggling twice gives the visibility back";
  RunMethod(decal, kShow);
  EXPECT_TRUE(RunMethod(decal, kIsVisible));

  const zCMetaMethod* set = zCDecalGo::GetStaticMetaClass()->FindMethodById(0x78410e5, false);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->GetParameterCount(), 1u);
  zCTArray<zCValueHolder> arguments;
  const bool hidden = false;
  arguments.Append(zCValueHolder());
  // The value passed is false, which as the new visibility hides the decal.
  arguments[0].SetOwnedCopy(&hidden, false);
  ASSERT_TRUE(set->Invoke(&decal, arguments, nullptr));
  EXPECT_FALSE(decal.IsVisible());
  // The four methods named above and the setter.
  EXPECT_EQ(zCDecalGo::GetStaticMetaClass()->GetMethods().GetCount(), 5u);
}

TEST(zDecalGo, AHiddenDecalsSavedStateHidesAFreshDecalAfterAReload) {
  BuildDecalRegistry();
  zCDecalGo hidden;
  ASSERT_EQ(hidden.GetStateMetaClass(), zCDecalGoState::GetStaticMetaClass());
  RunMethod(hidden, kHide);
  zCDecalGoState state;
  // A new state says visible, so the false found after loading must come from SaveState and the
  // file.
  ASSERT_TRUE(state.m_bVisible);
  hidden.SaveState(&state);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCDecalGoState loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(state)));
    zCDecalGo fresh;
    ASSERT_TRUE(fresh.IsVisible());
    fresh.ApplyState(&loaded);
    EXPECT_FALSE(fresh.IsVisible());
  }
}

TEST(zDecalGo, ADamagedStateFileFailsWithOneErrorLineAndLeavesTheStateAsItWas) {
  BuildDecalRegistry();
  zCDecalGoState hidden;
  hidden.m_bVisible = false;
  zExpectEveryCutFailsWithOneErrorLine(hidden);
  zCDecalGoState state;
  testing::internal::CaptureStderr();
  // "maybe" is no bool, so the load fails. The state keeps its own true and does not take the
  // false that the undamaged text held.
  EXPECT_FALSE(zTestLoadText(state, zTestReplace(zTestSaveText(hidden), "m_bVisible=0", "m_bVisible=maybe")));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  EXPECT_TRUE(state.m_bVisible);
  const zCMetaMember* field = zTestFindOwnMember(*zCDecalGoState::GetStaticMetaClass(), "m_bVisible");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetId(), 0x77188b9u);
}

TEST(zDecalGo, TheSnapPointIsThePositionAndTheSecondQueryIsAlwaysFalse) {
  BuildDecalRegistry();
  zCDecalGo decal;
  decal.m_v3Position = zCVec3(1.5f, -2.0f, 8.0f);
  const zCMetaElementRef element(zCValueHolder(decal.GetMetaClass(), &decal, false), nullptr, -1);
  auto* snap = zGetElementAccess<zISnap3dAccess>(element);
  ASSERT_NE(snap, nullptr) << "the decal's class offers the snap access";
  // The cast goes down to the concrete adapter and from there up to zCMetaAdapter, to ask which
  // interface it serves.
  EXPECT_EQ(static_cast<zCMetaAdapter*>(static_cast<zCDecalGoSnap3dAdapter*>(snap))->GetInterfaceMetaClass(),
            zISnap3dAccess::GetStaticMetaClass());
  // Unlike the decal's position, so a point left unwritten would fail the comparison.
  zCVec3 point(9.0f, 9.0f, 9.0f);
  EXPECT_TRUE(snap->GetSnapPoint(element, point));
  EXPECT_EQ(point, decal.m_v3Position);
  int first = 0, second = 0;
  EXPECT_FALSE(snap->SnapQuery(element, &first, &second));
  // The two outputs may be null; the answer stays false.
  EXPECT_FALSE(snap->SnapQuery(element, nullptr, nullptr));
}

TEST(zDecalGo, ANewDecalLooksDownWithItsSizesAndTheClassBlock) {
  BuildDecalRegistry();
  zCDecalGo decal;
  EXPECT_EQ(decal.GetPosition(), zCVec3(0.0f, 0.0f, 0.0f));
  zCVec3 localZ;
  // The default rotation turns the local Z axis to -Y. The small tolerance allows for rounding in
  // the rotation.
  zCQuaternion::Rotate(localZ, zCVec3(0.0f, 0.0f, 1.0f), decal.GetRotation());
  EXPECT_NEAR(localZ.m_fX, 0.0f, 1e-6f);
  EXPECT_NEAR(localZ.m_fY, -1.0f, 1e-6f);
  EXPECT_NEAR(localZ.m_fZ, 0.0f, 1e-6f);
  decal.m_fRadius = 2.0f;
  decal.m_fAspectRatio = 0.25f;
  EXPECT_EQ(decal.GetRadius(), 2.0f);
  // The height radius is the radius times the aspect ratio: 2 * 0.25 = 0.5, exact in floating
  // point.
  EXPECT_EQ(decal.GetHeightRadius(), 0.5f);
  zCMetaClass* meta = zCDecalGo::GetStaticMetaClass();
  EXPECT_STREQ(meta->GetLabel().GetText(), "Texture decal");
  // The same minor version stands in the header text that the decal file tests search for. A new
  // saved member raises it, and those tests then need a row for the new version.
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 9);
  EXPECT_STREQ(zCDecalGoState::GetStaticMetaClass()->GetLabel().GetText(), "Texture decal state");
}

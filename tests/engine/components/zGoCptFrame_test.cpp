// What every component class shares: late components join a registered owner at once, classes that
// set no version save 1.0, and the per-scene updaters are one per component class.

#include "engine/components/zGoCptGeometry.h"
#include "engine/components/zGoCptSharedUpdater.h"

#include "common/reflection/zObjectSerialization.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "zTestRegistry.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A component that needs per-frame work through its owner and steps through its own shared updater;
// it sets no version.
class zCFrameTestCpt : public zCGoComponent {
  Z_REFLECT_OBJECT(zCFrameTestCpt, zCGoComponent, 0x7e57c01, concrete)

 public:
  bool NeedsUpdate() override { return true; }
  void Update(const zSTimePair*) override { ++m_iUpdates; }
  void Step(const zSTimePair*);
  int m_iUpdates = 0;
  int m_iSteps = 0;
  // Set: the step takes these components out of the scene's updater.
  zCGameScene* m_pLeaveScene = nullptr;
  zCFrameTestCpt* m_apLeavers[2] = {nullptr, nullptr};
};

using zTFrameTestSharing = zTGoCptSharedUpdater<zCFrameTestCpt, &zCFrameTestCpt::Step>;

void zCFrameTestCpt::Step(const zSTimePair*) {
  ++m_iSteps;
  if (!m_pLeaveScene) return;
  for (zCFrameTestCpt* leaver : m_apLeavers)
    if (leaver) zTFrameTestSharing::Leave(*m_pLeaveScene, leaver);
}
using zTGeometrySharing = zTGoCptSharedUpdater<zCGoCptGeometry, &zCGoCptGeometry::StepUvSlide>;

void BuildFrameRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zIGameAtom),   Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),   Z_META_ANNOUNCE(zCGameObject), Z_META_ANNOUNCE(zCPosRotGo),
      Z_META_ANNOUNCE(zCGoComponent),  Z_META_ANNOUNCE(zCFrameTestCpt),
  };
  zBuildTestRegistry(kRows);
}

}  // namespace

TEST(zGoCptFrame, AComponentAddedToARegisteredOwnerIsRegisteredAndLinkedAtOnce) {
  BuildFrameRegistry();
  zCGameScene scene;
  zCPosRotGo owner;
  owner.m_pScene = &scene;
  owner.Register();
  zCFrameTestCpt late;
  owner.AddComponent("late"_zl, &late);
  EXPECT_TRUE(late.IsRegistered());
  EXPECT_EQ(late.m_pScene, &scene);
  EXPECT_EQ(late.m_pOwner, &owner);
  EXPECT_TRUE(late.IsInUpdateList());
  const zSTimePair time{0.5f, 0.5f};
  owner.Update(&time);
  EXPECT_EQ(late.m_iUpdates, 1);
  owner.Unregister();
  EXPECT_FALSE(late.IsRegistered());
  EXPECT_FALSE(late.IsInUpdateList());
}

TEST(zGoCptFrame, AClassThatSetsNoVersionSavesAndReads10) {
  BuildFrameRegistry();
  zCFrameTestCpt component;
  zCString text;
  ASSERT_TRUE(zSaveSingleObjectToText(&component, text));
  EXPECT_NE(zTestStr(text).find("zCFrameTestCpt[132480001](1.0)|zCGoComponent[3845428](1.3)|"), std::string::npos)
      << zTestStr(text);
  // A later minor of such a class is refused like any newer version.
  const std::string later = zTestReplace(zTestStr(text), "zCFrameTestCpt[132480001](1.0)", "zCFrameTestCpt[132480001](1.1)");
  zISerializable* loaded = nullptr;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zLoadSingleObjectFromText(zCStringView::FromSz(later.c_str()), loaded) && loaded);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("stored at version 1.1"), std::string::npos);
  if (loaded) zDeleteInstance(*loaded->GetMetaClass(), loaded);
}

TEST(zGoCptFrame, ComponentsOfOneClassShareTheirScenesUpdaterAndAnotherClassGetsItsOwn) {
  BuildFrameRegistry();
  zCGameScene scene;
  zCFrameTestCpt a, b;
  zCGoCptGeometry geometry;
  zTFrameTestSharing::Join(scene, &a);
  zTFrameTestSharing::Join(scene, &b);
  zTGeometrySharing::Join(scene, &geometry);
  auto* shared = zTFrameTestSharing::Find(scene);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->GetObjects().GetCount(), 2u);
  EXPECT_EQ(shared->GetId(), zCFrameTestCpt::kClassId);
  ASSERT_NE(zTGeometrySharing::Find(scene), nullptr);
  EXPECT_NE(static_cast<zIFrameUpdater*>(zTGeometrySharing::Find(scene)), static_cast<zIFrameUpdater*>(shared));

  scene.RunUpdaters(&scene.m_oTime);
  EXPECT_EQ(a.m_iSteps, 1);
  EXPECT_EQ(b.m_iSteps, 1);
  zTFrameTestSharing::Leave(scene, &a);
  EXPECT_EQ(zTFrameTestSharing::Find(scene), shared) << "b is still a member";
  zTFrameTestSharing::Leave(scene, &b);
  EXPECT_EQ(zTFrameTestSharing::Find(scene), nullptr);
  zTGeometrySharing::Leave(scene, &geometry);
  EXPECT_EQ(zTGeometrySharing::Find(scene), nullptr);
}

TEST(zGoCptFrame, MembersLeavingDuringThePassAreSkippedAndTheEmptiedUpdaterGoesAfterIt) {
  BuildFrameRegistry();
  zCGameScene scene;
  zCFrameTestCpt a, b, c;
  zTFrameTestSharing::Join(scene, &a);
  zTFrameTestSharing::Join(scene, &b);
  zTFrameTestSharing::Join(scene, &c);
  // a's step takes b out; b's would take c out, but b is not called any more.
  a.m_pLeaveScene = &scene;
  a.m_apLeavers[0] = &b;
  scene.RunUpdaters(&scene.m_oTime);
  EXPECT_EQ(a.m_iSteps, 1);
  EXPECT_EQ(b.m_iSteps, 0);
  EXPECT_EQ(c.m_iSteps, 1);
  // Now c's step empties the updater, itself included: the list removes it after the walk.
  a.m_pLeaveScene = nullptr;
  c.m_pLeaveScene = &scene;
  c.m_apLeavers[0] = &a;
  c.m_apLeavers[1] = &c;
  scene.RunUpdaters(&scene.m_oTime);
  EXPECT_EQ(a.m_iSteps, 2);
  EXPECT_EQ(c.m_iSteps, 2);
  EXPECT_EQ(zTFrameTestSharing::Find(scene), nullptr);
  scene.RunUpdaters(&scene.m_oTime);
  EXPECT_EQ(c.m_iSteps, 2);
}

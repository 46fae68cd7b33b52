// The follow-path component: the travel along the default path with looping, turning back and
// stopping, the step through the scene's shared updater, odd paths and speeds, the speed's bounds
// and the saved form.

#include "engine/components/zGoCptFollowPath.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaTypeOf.h"
#include "engine/components/zGoCptSharedUpdater.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "zComponentLoadCheck.h"
#include "zGeometryTestData.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using zTPathTravellers = zTGoCptSharedUpdater<zCGoCptFollowPath, &zCGoCptFollowPath::Advance>;

// The default path runs from (0, 0, 0) over (1, 0, 0) to (0, 1, 0), so it has one leg of length 1
// and one of sqrt(2), about 2.414 in all. The tests measure travelled distances against this
// value.
const zFloat kDefaultLength = 1.0f + std::sqrt(2.0f);

// Registering the owner registers the path component too and lets it join the scene's updater, and
// from then on each Frame steps it. The tests set the path and its settings first, then register,
// step and read the position.
class FollowPathComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildComponentRegistry({Z_META_ANNOUNCE(zCLine3d), Z_META_ANNOUNCE(zCGoCptFollowPath)});
    m_oOwner.m_pScene = &m_oScene;
    m_oOwner.AddComponent("path"_zl, &m_oPath);
  }
  void TearDown() override {
    // Some tests end with the owner already unregistered, hence the question. An owner that is
    // still registered has to leave here, because the members are destroyed after TearDown, the
    // path component first and the scene last.
    if (m_oOwner.IsRegistered()) m_oOwner.Unregister();
  }
  // One frame of the scene's updaters.
  void Frame(zFloat dt) {
    const zSTimePair time{dt, 0.0f};
    m_oScene.RunUpdaters(&time);
  }
  void ExpectAt(const zCVec3& expected) {
    // The expected values have six decimals and the travelled distance is a sum of float steps, so
    // each axis is compared within 1e-5 instead of exactly.
    const zCVec3& at = m_oPath.GetCurrentPosition();
    EXPECT_NEAR(at.m_fX, expected.m_fX, 1e-5f);
    EXPECT_NEAR(at.m_fY, expected.m_fY, 1e-5f);
    EXPECT_NEAR(at.m_fZ, expected.m_fZ, 1e-5f);
  }

  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCptFollowPath m_oPath;
};

// The default speed is 2, so a frame of 0.25 s moves the point by 0.5. The distances after each
// forward frame are 0.5, 1.0, 1.5 and 2.0, and the fifth would be 2.5.
TEST_F(FollowPathComponents, WithTheDefaultsThePointReachesTheCornerTurnsAtTheEndAndComesBack) {
  m_oOwner.Register();
  EXPECT_FALSE(m_oPath.NeedsUpdate()) << "the shared updater steps it, not the owner's list";
  ASSERT_NE(zTPathTravellers::Find(m_oScene), nullptr);

  Frame(0.25f);
  Frame(0.25f);
  ExpectAt(zCVec3(1.0f, 0.0f, 0.0f));
  Frame(0.25f);
  // At distance 1.5 the point is 0.5 into the second leg. That is 0.5 / sqrt(2) = 0.353553 of the
  // leg, so x has dropped from 1 to 0.646447 and y has risen to 0.353553.
  ExpectAt(zCVec3(0.646447f, 0.353553f, 0.0f));

  // 1.5 + 0.5 + 0.5 passes the length: the direction flips and the point stays at the end.
  Frame(0.25f);
  // 2.0 is still short of 2.414, so the direction must not have changed yet.
  EXPECT_EQ(m_oPath.GetDirection(), 1);
  Frame(0.25f);
  EXPECT_EQ(m_oPath.GetDirection(), -1);
  ExpectAt(zCVec3(0.0f, 1.0f, 0.0f));
  // On its way back towards (1, 0, 0), 0.5 from the end.
  Frame(0.25f);
  ExpectAt(zCVec3(0.353553f, 0.646447f, 0.0f));
  for (int i = 0; i < 2; ++i) Frame(0.25f);
  // Three backward frames take 1.5 off the length, which leaves about 0.914. That is below 1, so
  // the point is on the first leg and its x equals the distance.
  ExpectAt(zCVec3(kDefaultLength - 1.5f, 0.0f, 0.0f));

  // Past the start it turns forwards again, held at the first point.
  Frame(0.25f);
  // 0.914 - 0.5 = 0.414 is still on the path. The next frame would reach -0.086, and that one
  // flips the direction.
  EXPECT_EQ(m_oPath.GetDirection(), -1);
  Frame(0.25f);
  EXPECT_EQ(m_oPath.GetDirection(), 1);
  ExpectAt(zCVec3(0.0f, 0.0f, 0.0f));
}

TEST_F(FollowPathComponents, WrappingStoppingAndStandingStill) {
  // The looping row travels 2.0 + (length - 1.75), which is the length plus 0.25. The row that
  // stops has ping-pong on and passes the end in its second step (2, then 4), which shows that
  // ping-pong alone does not turn the point back.
  const struct Case {
    const char* what;
    bool loop;
    bool pingPong;
    zFloat speed;
    std::vector<zFloat> steps;
    zCVec3 at;
  } cases[] = {
      {"looping: 0.25 past the end goes on 0.25 from the start", true, false, 1.0f, {2.0f, kDefaultLength - 1.75f},
       zCVec3(0.25f, 0.0f, 0.0f)},
      {"a stop at the last point without looping", false, true, 2.0f, {1.0f, 1.0f, 1.0f},
       zCVec3(0.0f, 1.0f, 0.0f)},
      {"speed 0 stays at the first point", true, true, 0.0f, {1.0f, 1.0f}, zCVec3(0.0f, 0.0f, 0.0f)},
      // Going forwards, a distance below 0 is no wrap: it is clamped at the start.
      {"a negative speed stays clamped at 0", true, false, -1.0f, {0.5f, 0.5f}, zCVec3(0.0f, 0.0f, 0.0f)},
  };
  // One component serves all rows. Registering anew puts the distance back to 0 and the direction
  // to forwards, so a row does not inherit the travel of the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_oPath.SetLoop(c.loop);
    m_oPath.SetPingPong(c.pingPong);
    m_oPath.SetSpeed(c.speed);
    m_oOwner.Register();
    for (zFloat dt : c.steps) Frame(dt);
    EXPECT_EQ(m_oPath.GetDirection(), 1);
    ExpectAt(c.at);
    m_oOwner.Unregister();
  }
}

TEST_F(FollowPathComponents, RegistrationRestartsTheTravelAndUnregistrationLeavesTheUpdater) {
  m_oOwner.Register();
  Frame(0.75f);
  const zCVec3 afterOnePointFive(0.646447f, 0.353553f, 0.0f);
  ExpectAt(afterOnePointFive);
  m_oOwner.Unregister();
  EXPECT_EQ(zTPathTravellers::Find(m_oScene), nullptr) << "the last one out takes the updater away";
  // The updater is gone by now, so this frame has nothing to step. A component still listed would
  // move on from 1.5 to the end of the path.
  Frame(0.75f);
  {
    SCOPED_TRACE("no step while unregistered");
    ExpectAt(afterOnePointFive);
  }
  m_oOwner.Register();
  EXPECT_EQ(m_oPath.GetDirection(), 1);
  // The travel starts again from the first point: 0.5 along, not 2.0.
  Frame(0.25f);
  ExpectAt(zCVec3(0.5f, 0.0f, 0.0f));
}

// With a length of 0 the first step already passes the end, and the share of a leg cannot be found
// by dividing by its length. The position still has to be a finite point: the path's own place, or
// the origin without points.
TEST_F(FollowPathComponents, PathsWithoutLengthKeepThePointWhereItCanBe) {
  const struct Case {
    const char* what;
    std::vector<zCVec3> points;
    zCVec3 at;
  } cases[] = {
      {"no point at all", {}, zCVec3(0.0f, 0.0f, 0.0f)},
      {"one point", {zCVec3(4.0f, 5.0f, 6.0f)}, zCVec3(4.0f, 5.0f, 6.0f)},
      {"two points in one place", {zCVec3(1.0f, 1.0f, 1.0f), zCVec3(1.0f, 1.0f, 1.0f)}, zCVec3(1.0f, 1.0f, 1.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_oPath.m_oPath.Clear();
    for (const zCVec3& p : c.points) m_oPath.m_oPath.AddPoint(p);
    m_oOwner.Register();
    for (int i = 0; i < 3; ++i) Frame(0.5f);
    ExpectAt(c.at);
    m_oOwner.Unregister();
  }
}

TEST_F(FollowPathComponents, TheSpeedPropertyKeepsItsValueBetweenZeroAndAHundred) {
  zCMetaProperty* speed = m_oPath.GetMetaClass()->FindPropertyByName("GetSpeed/SetSpeed"_zl, false);
  ASSERT_NE(speed, nullptr);
  for (const auto& [given, kept] : std::vector<std::pair<zFloat, zFloat>>{{-3.0f, 0.0f}, {42.0f, 42.0f}, {250.0f, 100.0f}}) {
    // The value holder is given the address of this local, so the pair's const value is copied
    // first. Writing through the property applies the bounds: -3 becomes 0, 42 stays and 250
    // becomes 100.
    zFloat value = given;
    ASSERT_TRUE(zSetMemberValue(*speed, &m_oPath, zCValueHolder(zTMetaTypeOf<zFloat>(), &value, false), -1));
    EXPECT_EQ(m_oPath.GetSpeed(), kept) << given;
  }
  for (const char* name : {"GetLoop/SetLoop", "GetPingPong/SetPingPong"}) {
    EXPECT_NE(m_oPath.GetMetaClass()->FindPropertyByName(zCStringView::FromSz(name), false), nullptr) << name;
  }
}

TEST_F(FollowPathComponents, ItSavesThePathAndItsSettingsButNotTheTravel) {
  m_oPath.m_oPath.AddPoint(zCVec3(0.0f, 0.0f, 5.0f));
  m_oPath.SetPingPong(false);
  m_oPath.SetSpeed(3.5f);
  m_oPath.SetLoop(false);
  m_oOwner.Register();
  // At speed 3.5 this moves the point 1.75 along the path. The position of the saved component is
  // then no longer the origin, which gives the check on the loaded ones its meaning.
  Frame(0.5f);
  const std::string text = zTestSaveText(m_oPath);
  EXPECT_NE(text.find("zCGoCptFollowPath[3931749](1.0)|zCGoComponent"), std::string::npos) << text;
  const size_t ping = text.find("m_bPingPong"), speed = text.find("m_fPathSpeed"), loop = text.find("m_bLoop");
  ASSERT_NE(ping, std::string::npos) << text;
  EXPECT_LT(text.find("m_fZ=5.000000"), ping) << "the path's points come first";
  EXPECT_LT(ping, speed);
  EXPECT_LT(speed, loop);

  zCGoCptFollowPath fromText, fromBinary;
  ASSERT_TRUE(zTestLoadText(fromText, text));
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(m_oPath)));
  for (const zCGoCptFollowPath* loaded : {&fromText, &fromBinary}) {
    // The three default points and the one added above make four, the added one at index 3. A load
    // that appended to the default points of the new component would end with more.
    ASSERT_EQ(loaded->m_oPath.GetPointCount(), 4u);
    EXPECT_EQ(loaded->m_oPath.GetPoint(3), zCVec3(0.0f, 0.0f, 5.0f));
    EXPECT_FALSE(loaded->GetPingPong());
    EXPECT_EQ(loaded->GetSpeed(), 3.5f);
    EXPECT_FALSE(loaded->GetLoop());
    EXPECT_EQ(loaded->GetCurrentPosition(), zCVec3(0.0f, 0.0f, 0.0f)) << "the travel is not saved";
  }

  // The damaged text gives the class a later minor version, which the load refuses. The target is
  // prepared with no points and speed 7, and keeps ping-pong on, all unlike the saved 4 points,
  // 3.5 and off, so a value taken over from the text would show.
  zExpectDamagedLoadsChangeNothing<zCGoCptFollowPath>(
      m_oPath, {zTestReplace(text, "(1.0)|zCGoComponent", "(1.2)|zCGoComponent")},
      [](zCGoCptFollowPath& target) {
        target.m_oPath.Clear();
        target.SetSpeed(7.0f);
        target.SetLoop(false);
      },
      [](const zCGoCptFollowPath& target) {
        EXPECT_EQ(target.m_oPath.GetPointCount(), 0u);
        EXPECT_EQ(target.GetSpeed(), 7.0f);
        EXPECT_TRUE(target.GetPingPong());
        EXPECT_FALSE(target.GetLoop());
      });
}

}  // namespace

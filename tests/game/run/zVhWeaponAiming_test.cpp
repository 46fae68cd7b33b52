#include "game/run/zVhWeaponController.h"

#include "common/core/zFrameUpdater.h"
#include "common/math/zRecordingDrawer.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "engine/scene3d/zSkeleton.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhSteering.h"
#include "game/ship/zVhShip.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace zvhaiming_test {

std::vector<std::pair<zFloat, zFloat>> Pairs(const zCVhAngleIntervals& intervals) {
  std::vector<std::pair<zFloat, zFloat>> out;
  for (const zSVhAngleInterval& i : intervals) out.emplace_back(i.m_fLo, i.m_fHi);
  return out;
}

TEST(VhSubtractInterval, CutsSplitsRemovesOrKeepsAndTheFirstWidestWins) {
  struct {
    zFloat a, b;
    std::vector<std::pair<zFloat, zFloat>> left;
    zFloat upper, lower;
  } const cases[] = {
      {-0.25f, 0.25f, {{-0.5f, -0.25f}, {0.25f, 0.5f}}, -0.25f, -0.5f},
      {-0.5f, 0.5f, {{-0.5f, 0.5f}}, 0.5f, -0.5f},
      {-0.6f, 0.6f, {}, 0.0f, 0.0f},
      {0.25f, 0.75f, {{-0.5f, 0.25f}}, 0.25f, -0.5f},
      {-0.75f, -0.25f, {{-0.25f, 0.5f}}, 0.5f, -0.25f},
      // Touching an end only: nothing goes.
      {0.5f, 0.9f, {{-0.5f, 0.5f}}, 0.5f, -0.5f},
      {-0.9f, -0.5f, {{-0.5f, 0.5f}}, 0.5f, -0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
    zCVhAngleIntervals list;
    list.Append(zSVhAngleInterval{-0.5f, 0.5f});
    zVhSubtractInterval(list, c.a, c.b);
    EXPECT_EQ(Pairs(list), c.left);
    const zSVhAngleInterval widest = zVhWidestInterval(list);
    EXPECT_EQ(widest.m_fHi, c.upper);
    EXPECT_EQ(widest.m_fLo, c.lower);
  }
}

TEST(VhSubtractInterval, WalksEveryIntervalAndPointsNeverWin) {
  zCVhAngleIntervals list;
  for (zSVhAngleInterval i : {zSVhAngleInterval{-3, -2}, zSVhAngleInterval{-1, 1}, zSVhAngleInterval{2, 3}})
    list.Append(i);
  // Covers the first, cuts the second from below, leaves the third.
  zVhSubtractInterval(list, -3.5f, 0.5f);
  EXPECT_EQ(Pairs(list), (std::vector<std::pair<zFloat, zFloat>>{{0.5f, 1}, {2, 3}}));
  // Splits the last: its upper part goes to the end.
  zVhSubtractInterval(list, 2.25f, 2.5f);
  EXPECT_EQ(Pairs(list), (std::vector<std::pair<zFloat, zFloat>>{{0.5f, 1}, {2, 2.25f}, {2.5f, 3}}));
  EXPECT_EQ(zVhWidestInterval(list).m_fLo, 0.5f);
  zCVhAngleIntervals points;
  points.Append(zSVhAngleInterval{0.3f, 0.3f});
  EXPECT_EQ(zVhWidestInterval(points).m_fHi, 0.0f);
}

// A gun of faction 1 at the origin facing +z on a ship of a run; targets hang under the faction
// roots 0 and 2 (queried in that order), the ship's own hexes under the ship's node.
class VhAiming : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oShip.m_pRunManager = &m_oRun;
    m_oHex.m_pShip = &m_oShip;
    Own(m_oHex.m_oPositioningNode, zCVec3(0, 0, 0), 1.0f, 1, &m_oHex);
    zCVhGlobalPositioningNode::AddChild(&m_oShip.m_oPositioningNode, &m_oHex.m_oPositioningNode);
    m_oController.m_pSettings = &m_oSettings;
    m_oController.m_pHex = &m_oHex;
    m_oController.m_iFaction = 1;
    m_oController.m_bEnabled = true;
  }
  void TearDown() override {
    for (auto& [node, parent] : m_vLinks) zCVhGlobalPositioningNode::Unlink(node, parent);
    zCVhGlobalPositioningNode::Unlink(&m_oHex.m_oPositioningNode, &m_oShip.m_oPositioningNode);
  }

  static void Own(zCVhGlobalPositioningNode& node, const zCVec3& position, zFloat radius, zInt32 kind, void* owner,
                  zCMetaClass* ownerClass = nullptr) {
    node.m_iKind = kind;
    node.m_bHasPosition = true;
    node.m_v3Position = position;
    node.m_bHasRadius = radius > 0.0f;
    node.m_fRadius = radius;
    node.m_pOwner = owner;
    node.m_pOwnerMetaClass = ownerClass;
  }
  // A node under the parent, linked after those before it (so it comes first in a query).
  zCVhGlobalPositioningNode& Add(zCVhGlobalPositioningNode* parent, const zCVec3& position, zInt32 kind = 1,
                                 zFloat radius = 0.0f, void* owner = nullptr, zCMetaClass* ownerClass = nullptr) {
    zCVhGlobalPositioningNode& node = m_oNodes.emplace_back();
    Own(node, position, radius, kind, owner, ownerClass);
    zCVhGlobalPositioningNode::AddChild(parent, &node);
    m_vLinks.emplace_back(&node, parent);
    return node;
  }
  zCVhGlobalPositioningNode* Hostile(zInt32 faction) { return m_oRun.GetFactionRoot(faction); }
  // Occlusion off: the arc is the settings' full angle around +z.
  zCVhGlobalPositioningNode* Find() {
    m_oSettings.m_bDetectOcclusion = false;
    m_oController.UpdateArc();
    zFloat distance = 0.0f, aim = 0.0f, lead = 0.0f;
    zCVhGlobalPositioningNode* found = m_oController.FindTarget(distance, aim, lead, 100.0f);
    m_fDistance = distance;
    m_fAim = aim;
    m_fLead = lead;
    return found;
  }
  void Step(zInt frames) {
    for (zInt i = 0; i < frames; ++i) m_oController.Update(zSTimePair{0.02f, 0.02f * zFloat(i)});
  }

  zCVhRunManager m_oRun;
  zCVhShip m_oShip{nullptr};
  zCVhShipHex m_oHex{nullptr};
  zCVhWeaponControllerSettings m_oSettings;
  zCVhWeaponController m_oController;
  std::deque<zCVhGlobalPositioningNode> m_oNodes;
  std::vector<std::pair<zCVhGlobalPositioningNode*, zCVhGlobalPositioningNode*>> m_vLinks;
  zFloat m_fDistance = 0.0f, m_fAim = 0.0f, m_fLead = 0.0f;
};

// Asteroids are made by their settings; a test makes one of its own.
struct Rock : zCVhAsteroidEntity {};

constexpr zFloat kHalf = 1.0471976f * 0.5f;

TEST_F(VhAiming, TheArcIsHalfTheScaledAngleEachSideWithoutOcclusion) {
  m_oSettings.m_bDetectOcclusion = false;
  m_oController.m_fArcScale = 0.5f;
  Add(&m_oShip.m_oPositioningNode, zCVec3(0, 0, 5), 1, 1.0f);
  m_oController.UpdateArc();
  EXPECT_FLOAT_EQ(m_oController.m_fUpperLimit, kHalf * 0.5f);
  EXPECT_FLOAT_EQ(m_oController.m_fLowerLimit, -kHalf * 0.5f);
}

TEST_F(VhAiming, OwnHexesNarrowTheArcToItsWidestGap) {
  // Straight ahead: shadow asin(1 / 5) each side; the two gaps are equal and the first (the lower
  // one) wins. The gun's own node, and a hex it stands inside, shadow nothing.
  Add(&m_oShip.m_oPositioningNode, zCVec3(0, 0, 5), 1, 1.0f);
  Add(&m_oShip.m_oPositioningNode, zCVec3(0, 0, 0.5f), 1, 1.0f);
  // Another kind hides nothing.
  Add(&m_oShip.m_oPositioningNode, zCVec3(0.5f, 0, 3), 2, 1.0f);
  m_oController.UpdateArc();
  const zFloat s = std::asin(0.2f);
  EXPECT_NEAR(m_oController.m_fUpperLimit, -s, 1e-5f);
  EXPECT_NEAR(m_oController.m_fLowerLimit, -kHalf, 1e-5f);

  // Shifted towards +x: the gap on the lower side is now the wider one.
  m_oNodes[0].m_v3Position = zCVec3(2, 0, 5);
  m_oController.UpdateArc();
  const zFloat d = std::sqrt(29.0f);
  EXPECT_NEAR(m_oController.m_fUpperLimit, std::asin(2.0f / d) - std::asin(1.0f / d), 1e-5f);
  EXPECT_NEAR(m_oController.m_fLowerLimit, -kHalf, 1e-5f);
}

TEST_F(VhAiming, AWhollyHiddenArcClosesAndTheGunTurnsOnlyWithinHalfTheScaledArc) {
  m_oController.m_fArcScale = 0.5f;
  Add(&m_oShip.m_oPositioningNode, zCVec3(0, 0, 2), 1, 1.9f);
  m_oController.UpdateArc();
  EXPECT_EQ(m_oController.m_fUpperLimit, 0.0f);
  EXPECT_EQ(m_oController.m_fLowerLimit, 0.0f);
  // An angle out beyond the scaled half arc comes back inside and heads for the middle 0.
  m_oController.m_fAngle = 0.5f;
  Step(1);
  EXPECT_LE(m_oController.m_fAngle, kHalf * 0.5f);
  Step(200);
  EXPECT_NEAR(m_oController.m_fAngle, 0.0f, 1e-3f);
  // Aimed by hand far out: it stops at the scaled half arc.
  m_oController.m_bManualAim = true;
  m_oController.m_fAimAngle = -1.5f;
  Step(200);
  EXPECT_FLOAT_EQ(m_oController.m_fAngle, -kHalf * 0.5f);
  EXPECT_FLOAT_EQ(m_oController.m_fAimAngle, -1.5f);
  EXPECT_FALSE(m_oController.m_bMayFire);
}

TEST_F(VhAiming, OfEqualTotalsTheFirstInQueryOrderStays) {
  // Mirror images: the same scores on either side of the middle, whichever side comes first.
  zCVhGlobalPositioningNode& first = Add(Hostile(0), zCVec3(0, 0, 0));
  zCVhGlobalPositioningNode& second = Add(Hostile(2), zCVec3(0, 0, 0));
  for (const zFloat side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    first.m_v3Position = zCVec3(3 * side, 0, 20);
    second.m_v3Position = zCVec3(-3 * side, 0, 20);
    EXPECT_EQ(Find(), &first);
  }
}

TEST_F(VhAiming, ATotalOfZeroOrLessIsNeverChosen) {
  Add(Hostile(0), zCVec3(0, 0, 20));
  m_oSettings.m_fAimingDistWeight = 0.0f;
  m_oSettings.m_fAimingAngleToCenterWeight = 0.0f;
  m_oSettings.m_fAimingAngleToCurrentWeight = 0.0f;
  EXPECT_EQ(Find(), nullptr);
  EXPECT_EQ(m_fDistance, FLT_MAX);
  m_oSettings.m_fAimingDistWeight = -1.0f;
  // -15 / 35 of distance against 0.2 of centre.
  m_oSettings.m_fAimingAngleToCenterWeight = 0.2f;
  EXPECT_EQ(Find(), nullptr);
  m_oSettings.m_fAimingAngleToCenterWeight = 0.5f;
  EXPECT_NE(Find(), nullptr);
}

TEST_F(VhAiming, TheMinimumRangeIsOutAndTheMaximumIn) {
  zCVhGlobalPositioningNode& atMin = Add(Hostile(0), zCVec3(0, 0, 5));
  EXPECT_EQ(Find(), nullptr);
  atMin.m_v3Position = zCVec3(0, 0, 35);
  EXPECT_EQ(Find(), &atMin);
  EXPECT_EQ(m_fDistance, 35.0f);
  EXPECT_NEAR(m_oController.m_afScores[0], 0.0f, 1e-6f);
  atMin.m_v3Position = zCVec3(0, 0, 35.01f);
  EXPECT_EQ(Find(), nullptr);
}

TEST_F(VhAiming, TheKindsAimedAtFollowTheSettings) {
  struct {
    zInt32 kind;
    bool hexBase, small, chosen;
  } const cases[] = {{1, false, false, true}, {4, false, false, true}, {2, false, true, false}, {2, true, false, true},
                     {5, true, false, false}, {5, false, true, true},  {6, true, true, false}, {0, true, true, false}};
  zCVhGlobalPositioningNode& node = Add(Hostile(2), zCVec3(1, 0, 15));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    node.m_iKind = c.kind;
    m_oSettings.m_bAimHexBase = c.hexBase;
    m_oSettings.m_bAimSmall = c.small;
    EXPECT_EQ(Find() == &node, c.chosen);
  }
  // Friends are not targets.
  node.m_iKind = 6;
  Add(m_oRun.GetFactionRoot(1), zCVec3(1, 0, 15));
  EXPECT_EQ(Find(), nullptr);
}

TEST_F(VhAiming, AimingIonsSkipsAsteroidsAndPrefersHexesWhoseParalysisRunsOut) {
  m_oSettings.m_bAimIon = true;
  Rock rock;
  zCVhGlobalPositioningNode& asteroid =
      Add(Hostile(0), zCVec3(0, 0, 8), 4, 0.0f, &rock, zCVhAsteroidEntity::GetStaticMetaClass());
  EXPECT_EQ(Find(), nullptr);
  m_oSettings.m_bAimIon = false;
  EXPECT_EQ(Find(), &asteroid);
  m_oSettings.m_bAimIon = true;

  // P is nearer than U by 5 points of distance score; U's full ion weight of 10 beats P unless P
  // scores more than 5 ion points.
  zCVhShipHex paralysed{nullptr}, free{nullptr};
  paralysed.m_oOutOfOrder.m_fDuration = 2.0f;
  Add(Hostile(2), zCVec3(0, 0, 11.75f), 1, 0.0f, &free);
  zCVhGlobalPositioningNode& p = Add(Hostile(2), zCVec3(0, 0, 10), 1, 0.0f, &paralysed);
  struct {
    zFloat remaining, duration;
    bool pChosen;
  } const cases[] = {{2.0f, 2.0f, false}, {0.0f, 2.0f, true}, {0.5f, 2.0f, true}, {1.5f, 2.0f, false}, {5.0f, 0.001f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remaining);
    paralysed.m_oOutOfOrder = zSVhOutOfOrderTimer{c.remaining, c.duration};
    zCVhGlobalPositioningNode* chosen = Find();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen == &p, c.pChosen);
  }
}

TEST_F(VhAiming, AMovingTargetIsLedWhereTheShotMeetsIt) {
  zCVhGlobalPositioningNode& target = Add(Hostile(0), zCVec3(0, 0, 20));
  target.m_bHasVelocity = true;
  target.m_v3Velocity = zCVec3(4, 0, 0);
  m_oShip.m_oPositioningNode.m_bHasVelocity = true;
  m_oShip.m_oPositioningNode.m_v3Velocity = zCVec3(1, 0, 0);
  ASSERT_EQ(Find(), &target);
  const zCVec3 P = zVhInterceptPoint(zCVec3(0, 0, 0), target.m_v3Position, target.m_v3Velocity, 100.0f);
  zExpectRunVec(m_oController.m_v3PredictedPosition, P);
  EXPECT_GT(P.m_fX, 0.5f);
  // The lateral axis of P from the gun, and where the target is a second later relative to the ship.
  const zFloat l = P.GetNorm();
  const zCVec3 L(P.m_fZ / l, 0.0f, -P.m_fX / l);
  const zCVec3 W = P + zCVec3(3, 0, 0);
  EXPECT_NEAR(m_fLead, std::asin(zCVec3::Dot(L, W) / W.GetNorm()), 1e-6f);
  EXPECT_NEAR(m_fAim, -std::asin(-P.m_fX / l), 1e-5f);
  // Standing still: no lead.
  target.m_bHasVelocity = false;
  ASSERT_EQ(Find(), &target);
  EXPECT_EQ(m_fLead, 0.0f);
  EXPECT_EQ(m_fAim, 0.0f);
}

TEST_F(VhAiming, TheGunMayFireOnlyAtAFoundTargetWithinItsTolerance) {
  struct {
    zFloat radius, angle;
    bool found, mayFire;
  } const cases[] = {
      {0.0f, 0.0f, true, true},
      {0.0f, 0.1f, true, true},     // below the aiming delta 0.10472
      {0.0f, 0.15f, true, false},
      {2.0f, 0.15f, true, true},    // a sized target widens it by atan(2 / 20)
      {2.0f, 0.21f, true, false},
      {0.0f, 0.0f, false, false},
  };
  m_oSettings.m_bDetectOcclusion = false;
  m_oController.UpdateArc();
  zCVhGlobalPositioningNode& target = Add(Hostile(0), zCVec3(0, 0, 20));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    target.m_iKind = c.found ? 1 : 6;
    target.m_bHasRadius = c.radius > 0.0f;
    target.m_fRadius = c.radius;
    m_oController.m_fAngle = c.angle;
    m_oController.m_fAngularSpeed = 0.0f;
    Step(1);
    EXPECT_EQ(m_oController.m_pTarget != nullptr, c.found);
    EXPECT_EQ(m_oController.m_bMayFire, c.mayFire);
    EXPECT_EQ(m_oController.m_fAimAngle, 0.0f);
  }
  // Switched off: no target, and the aim falls back to 0.
  m_oController.m_bEnabled = false;
  m_oController.m_fAngle = 0.0f;
  Step(1);
  EXPECT_EQ(m_oController.m_pTarget, nullptr);
  EXPECT_FALSE(m_oController.m_bMayFire);
}

TEST_F(VhAiming, AManualAimIsKeptAndNeverFires) {
  m_oSettings.m_bDetectOcclusion = false;
  m_oController.UpdateArc();
  Add(Hostile(0), zCVec3(0, 0, 20));
  m_oController.m_bManualAim = true;
  m_oController.m_fAimAngle = 0.3f;
  Step(100);
  EXPECT_EQ(m_oController.m_fAimAngle, 0.3f);
  EXPECT_EQ(m_oController.m_pTarget, nullptr);
  EXPECT_FALSE(m_oController.m_bMayFire);
  EXPECT_NEAR(m_oController.m_fAngle, 0.3f, 1e-3f);
}

TEST_F(VhAiming, TheGunsBoneTurnsByTheCurrentAngleAboutTheUpAxisAndKeepsItsPlace) {
  zCVhLocator locator;
  m_oController.m_pLocator = &locator;
  // Bone 1 lies a quarter turned about x (its forward along -y), at (1, 2, 3); bone 2 hangs under it.
  zCSkeleton skeleton;
  skeleton.AddBone("root"_zl);
  skeleton.AddBone("gun"_zl).m_uParentId = 0;
  skeleton.AddBone("barrel"_zl).m_uParentId = 1;
  ASSERT_TRUE(skeleton.Rebuild());
  zSBonePosePair pose;
  zResizeBonePoseArray(pose.m_vBonePoses, 3);
  zCMatrix4 quarter = zCMatrix4::Identity;
  quarter.SetRow(1, zCVec3(0, 0, 1));
  quarter.SetRow(2, zCVec3(0, -1, 0));
  zCQuaternion::SetFromMatrix(pose.m_vBonePoses[1].m_oRotation, quarter);
  pose.m_vBonePoses[1].m_v3Position = zCVec3(1, 2, 3);
  pose.m_vBonePoses[2].m_v3Position = zCVec3(1, 0, 0);
  zSBoneMatrices before;
  skeleton.ComputeBoneMatrices(pose, before);
  ASSERT_EQ(before.m_vMatrices.GetCount(), 3u);
  zExpectRunVec(before.m_vMatrices[1].GetRow(2), zCVec3(0, -1, 0));
  m_oController.m_fAngle = 1.5707964f;
  // Without a bone, nothing turns.
  m_oController.TurnBone(pose);
  zSBoneMatrices untouched;
  skeleton.ComputeBoneMatrices(pose, untouched);
  EXPECT_EQ(untouched.m_vMatrices[1], before.m_vMatrices[1]);
  locator.m_iBone = 1;
  m_oController.TurnBone(pose);
  zSBoneMatrices after;
  skeleton.ComputeBoneMatrices(pose, after);
  const zCMatrix4& turned = after.m_vMatrices[1];
  // Each row of R, then the turn: +x goes to -z, +z to +x, +y stays.
  zExpectRunVec(turned.GetRow(0), zCVec3(0, 0, -1));
  zExpectRunVec(turned.GetRow(1), zCVec3(1, 0, 0));
  zExpectRunVec(turned.GetRow(2), zCVec3(0, -1, 0));
  zExpectRunVec(turned.GetTranslation(), zCVec3(1, 2, 3));
  EXPECT_EQ(after.m_vMatrices[0], before.m_vMatrices[0]);
  // The child turns with its bone: its offset along the bone's x lay along +x, now along -z.
  zExpectRunVec(before.m_vMatrices[2].GetTranslation(), zCVec3(2, 2, 3));
  zExpectRunVec(after.m_vMatrices[2].GetTranslation(), zCVec3(1, 2, 2));
  // A bone beyond the pose is left alone.
  locator.m_iBone = 5;
  m_oController.TurnBone(pose);
}

TEST_F(VhAiming, TheArcDrawingFollowsTheAttackSwitchAndStaysInsideTheArc) {
  // A gun at (2, 3, 1) whose rest direction is +x, its arc narrowed to one side.
  m_oController.m_oFollower.m_am4World[0].SetRow(3, zCVec3(2, 3, 1));
  m_oController.m_fRestAngle = 1.5707964f;
  m_oController.m_fUpperLimit = 0.4f;
  m_oController.m_fLowerLimit = -0.2f;
  zCRecordingDrawer drawer;
  zCVhDebugDrawSettings settings;
  m_oController.DrawDebug(nullptr, drawer);
  m_oController.DrawDebug(&settings, drawer);
  EXPECT_TRUE(drawer.calls.empty());
  settings.m_bAttack = true;
  m_oController.DrawDebug(&settings, drawer);
  ASSERT_FALSE(drawer.calls.empty());
  const zCVec3 gun(2, 0, 1);
  for (const auto& call : drawer.calls) {
    EXPECT_EQ(call.op, "LineColoured");
    EXPECT_EQ(call.colour, zCColor(1, 0, 0, 1));
    for (const zCVec3& p : call.points) {
      const zCVec3 d = p - gun;
      if (d.GetNorm() < 1e-4f) continue;
      EXPECT_NEAR(d.GetNorm(), 35.0f, 1e-3f);
      // Bearing from +z towards +x, within rest + lower .. rest + upper.
      const zFloat bearing = std::atan2(d.m_fX, d.m_fZ);
      EXPECT_GE(bearing, 1.5707964f - 0.2f - 1e-4f);
      EXPECT_LE(bearing, 1.5707964f + 0.4f + 1e-4f);
    }
  }
}

TEST_F(VhAiming, TheAimDrawingShowsTheTargetTheGunAndTheAimWithTheScores) {
  m_oController.m_v3PredictedPosition = zCVec3(0, 0, 20);
  m_oController.m_fAngle = 0.25f;
  m_oController.m_fAimAngle = -0.25f;
  zCRecordingDrawer drawer;
  m_oController.DrawAimDebug(drawer);
  ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"LineColoured", "LineColoured", "LineColoured", "TextRef"}));
  const zCColor colours[] = {zCColor(1, 0, 0, 1), zCColor(1, 1, 1, 1), zCColor(0, 1, 0, 1)};
  const zCVec3 ends[] = {zCVec3(0, 0, 20), zCVec3(35 * std::sin(0.25f), 0, 35 * std::cos(0.25f)),
                         zCVec3(-35 * std::sin(0.25f), 0, 35 * std::cos(0.25f))};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(drawer.calls[i].colour, colours[i]);
    EXPECT_FLOAT_EQ(drawer.calls[i].value, 0.1f);
    zExpectRunVec(drawer.calls[i].points[1], ends[i]);
  }
}

}  // namespace zvhaiming_test

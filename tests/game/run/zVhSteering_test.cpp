/*
 * Holds the steering functions to results worked out by hand. The force cases form a parameterised
 * table: each one builds its own nodes, calls the steering functions directly, most with a ready
 * list of neighbours, and has the returned vector compared with the expected one. The intercept
 * test checks a meeting time and the point that follows from it. The last two tests go through the
 * positioning tree instead: one checks which nodes the search finds, the other calls the functions
 * that search and weigh in one step. Nodes linked into a tree there are unlinked again before
 * their store goes out of scope.
 */
#include "game/run/zVhSteering.h"

#include "game/run/zVhSteeringDef.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>

namespace zvhsteering_test {

// Nodes for one test: a positioned node, optionally sized and moving.
class Nodes {
 public:
  // A negative radius leaves the radius flag off, which is not the same as a radius of 0: the node
  // then has no size at all.
  zCVhGlobalPositioningNode& At(const zCVec3& position, zFloat radius = -1.0f) {
    zCVhGlobalPositioningNode& node = m_oNodes.emplace_back();
    node.m_bHasPosition = true;
    node.m_v3Position = position;
    if (radius >= 0.0f) {
      node.m_bHasRadius = true;
      node.m_fRadius = radius;
    }
    return node;
  }
  zCVhGlobalPositioningNode& Moving(const zCVec3& position, const zCVec3& velocity) {
    zCVhGlobalPositioningNode& node = At(position);
    node.m_bHasVelocity = true;
    node.m_v3Velocity = velocity;
    return node;
  }

 private:
  // A deque keeps references to its elements valid when more are appended at the end. The cases
  // rely on that, since they hold or list earlier nodes while adding new ones; a vector could move
  // them.
  std::deque<zCVhGlobalPositioningNode> m_oNodes;
};

zCVhSteeringDef Def(zFloat weight, zFloat radius = 10.0f) {
  zCVhSteeringDef def;
  def.m_fWeight = weight;
  def.m_fRadius = radius;
  return def;
}

struct ForceCase {
  // Also becomes the name of the generated test, so it must be unique and hold only letters,
  // digits and underscores.
  std::string name;
  // Builds self and the neighbours, returns the force.
  std::function<zCVec3(Nodes&, zCVhSteeringNeighbours&)> force;
  zCVec3 expected;
};

class VhSteeringForce : public ::testing::TestWithParam<ForceCase> {};

TEST_P(VhSteeringForce, GivesTheForceOfItsCase) {
  Nodes nodes;
  zCVhSteeringNeighbours neighbours;
  zExpectRunVec(GetParam().force(nodes, neighbours), GetParam().expected);
}

// Self heads along +z from the origin in every ship-separation case: its side axis is (-1, 0, 0).
zCVhGlobalPositioningNode& HeadingNorth(Nodes& nodes) {
  zCVhGlobalPositioningNode& self = nodes.At(zCVec3(0, 0, 0));
  self.m_bHasDirection = true;
  self.m_v3Direction = zCVec3(0, 0, 1);
  return self;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VhSteeringForce,
    ::testing::Values(
        ForceCase{"AlignmentWithoutParticipantsKeepsTheOwnVelocity",
                  [](Nodes& n, zCVhSteeringNeighbours& list) {
                    // The only neighbour has no velocity, so nobody takes part in the average. The
                    // force is then zero and not a brake of the own velocity, which would give
                    // (-6, 0, 0) here.
                    list.Append(&n.At(zCVec3(1, 0, 0)));
                    return zVhSteerAlignment(list, Def(2.0f), n.Moving(zCVec3(0, 0, 0), zCVec3(3, 0, 0)));
                  },
                  zCVec3(0, 0, 0)},
        ForceCase{"AlignmentAveragesOnlyTheParticipants",
                  [](Nodes& n, zCVhSteeringNeighbours& list) {
                    // The two moving nodes average to (1, 0, 2); less the own velocity that is (0,
                    // 0, 2), and the weight of 2 doubles it. Counting the node without a velocity
                    // would divide by three and miss the expected value.
                    list.Append(&n.Moving(zCVec3(1, 0, 0), zCVec3(2, 0, 0)));
                    list.Append(&n.At(zCVec3(2, 0, 0)));
                    list.Append(&n.Moving(zCVec3(3, 0, 0), zCVec3(0, 0, 4)));
                    return zVhSteerAlignment(list, Def(2.0f), n.Moving(zCVec3(0, 0, 0), zCVec3(1, 0, 0)));
                  },
                  zCVec3(0, 0, 4)},
        ForceCase{"SeparationFromACoincidentNeighbourPushesUpZ",
                  [](Nodes& n, zCVhSteeringNeighbours& list) {
                    // At distance 0 there is no direction to push in, so the full weight goes
                    // along +z instead of a division by zero.
                    list.Append(&n.At(zCVec3(1, 2, 3)));
                    return zVhSteerSeparation(list, n.At(zCVec3(1, 2, 3)), Def(3.0f));
                  },
                  zCVec3(0, 0, 3)},
        ForceCase{"SeparationFallsOffWithTheGapBetweenSurfaces",
                  [](Nodes& n, zCVhSteeringNeighbours& list) {
                    // Distance 6, radii 1 and 1: gap 4 of 10.
                    list.Append(&n.At(zCVec3(6, 0, 0), 1.0f));
                    // The factor is 1 - 4 / 10 = 0.6, times the weight 2 gives 1.2, pointing away
                    // from the neighbour.
                    return zVhSteerSeparation(list, n.At(zCVec3(0, 0, 0), 1.0f), Def(2.0f));
                  },
                  zCVec3(-1.2f, 0, 0)},
        ForceCase{"CohesionWithOneNeighbourAtFiveIsAUnitVectorTowardsIt",
                  [](Nodes& n, zCVhSteeringNeighbours& list) {
                    // The offset has length 5, so its unit vector is (0.6, 0, 0.8), and the weight
                    // of 2 doubles it. The distance itself does not scale the force.
                    list.Append(&n.At(zCVec3(3, 0, 4)));
                    return zVhSteerCohesion(list, Def(2.0f), n.At(zCVec3(0, 0, 0)));
                  },
                  zCVec3(1.2f, 0, 1.6f)},
        ForceCase{"CohesionWithoutNeighboursIsZero",
                  [](Nodes& n, zCVhSteeringNeighbours& list) {
                    return zVhSteerCohesion(list, Def(2.0f), n.At(zCVec3(0, 0, 0)));
                  },
                  zCVec3(0, 0, 0)},
        ForceCase{"AZeroWeightSilencesEveryFlockingForce",
                  [](Nodes& n, zCVhSteeringNeighbours& list) {
                    // The neighbour is near, ahead and moving, so each of the four forces would
                    // have something to act on; ship separation is given a negative weight to show
                    // that it counts as silent too.
                    list.Append(&n.Moving(zCVec3(0, 0, 1), zCVec3(1, 1, 1)));
                    const zCVhGlobalPositioningNode& self = HeadingNorth(n);
                    return zVhSteerAlignment(list, Def(0.0f), self) + zVhSteerCohesion(list, Def(0.0f), self) +
                           zVhSteerSeparation(list, self, Def(0.0f)) + zVhSteerShipSeparation(list, self, Def(-1.0f));
                  },
                  zCVec3(0, 0, 0)},
        ForceCase{"ArriveAtHalfTheSlowingDistanceGivesHalfTheSpeed",
                  [](Nodes&, zCVhSteeringNeighbours&) {
                    // The distance is 5 of 10, so the wanted speed is 4 × 0.5 = 2 towards the
                    // target; there is no own velocity to take off.
                    return zVhSteerArrive(zCVec3(0, 0, 5), zCVec3(0, 0, 0), zCVec3(0, 0, 0), 4.0f, 10.0f);
                  },
                  zCVec3(0, 0, 2)},
        ForceCase{"ArriveBeyondTheSlowingDistanceGivesTheFullSpeed",
                  [](Nodes&, zCVhSteeringNeighbours&) {
                    // At distance 50 the speed is capped at 4 and does not grow to 20. The force
                    // is the wanted velocity (0, 0, 4) less the own (1, 0, 0).
                    return zVhSteerArrive(zCVec3(0, 0, 50), zCVec3(0, 0, 0), zCVec3(1, 0, 0), 4.0f, 10.0f);
                  },
                  zCVec3(-1, 0, 4)},
        ForceCase{"ArriveMovingMatchesTheTargetVelocity",
                  [](Nodes&, zCVhSteeringNeighbours&) {
                    // The arrival velocity (0, 0, 2) is added to the target's (1, 0, 0), and the
                    // own (0, 0, 1) is taken off.
                    return zVhSteerArriveMoving(zCVec3(0, 0, 5), zCVec3(1, 0, 0), zCVec3(0, 0, 0), zCVec3(0, 0, 1),
                                                4.0f, 10.0f);
                  },
                  zCVec3(1, 0, 1)},
        ForceCase{"ArriveOnTheTargetStandsStill",
                  [](Nodes&, zCVhSteeringNeighbours&) {
                    // This returns the wanted velocity itself, before any own velocity is taken
                    // off; at distance 0 it must be zero and not the result of normalising a null
                    // vector.
                    return zVhArriveVelocity(zCVec3(1, 1, 1), zCVec3(1, 1, 1), 4.0f, 10.0f);
                  },
                  zCVec3(0, 0, 0)},
        ForceCase{"SeekOnTheTargetOnlyCancelsTheVelocity",
                  [](Nodes&, zCVhSteeringNeighbours&) {
                    return zVhSteerSeek(zCVec3(2, 0, 0), zCVec3(2, 0, 0), zCVec3(0, 1, 0), 5.0f);
                  },
                  zCVec3(0, -1, 0)},
        ForceCase{"SeekHeadsForTheTargetAtTheSpeed",
                  [](Nodes&, zCVhSteeringNeighbours&) {
                    return zVhSteerSeek(zCVec3(0, 0, 8), zCVec3(0, 0, 0), zCVec3(1, 0, 0), 5.0f);
                  },
                  zCVec3(-1, 0, 5)},
        ForceCase{"ShipSeparationIgnoresGapsNotBelowTheRadius",
                  [](Nodes& n, zCVhSteeringNeighbours& list) {
                    // The first gap is exactly the radius of 10, which is already too far; the
                    // second node lies about 20.2 away.
                    list.Append(&n.At(zCVec3(-10, 0, 0)));
                    list.Append(&n.At(zCVec3(3, 0, 20)));
                    return zVhSteerShipSeparation(list, HeadingNorth(n), Def(1.0f));
                  },
                  zCVec3(0, 0, 0)},
        ForceCase{"ShipSeparationKeepsOnlyTheSmallestGap",
                  [](Nodes& n, zCVhSteeringNeighbours& list) {
                    // The one ahead at 5 would win alone; the nearer one at 2, abeam at -x, pushes
                    // towards +x by (1 - 2 / 10) × h × 2, with beta = pi / 2 and
                    // h = 1 - (pi / 2) / pi = 0.5; the one at 4 is not nearer.
                    list.Append(&n.At(zCVec3(0.001f, 0, 5)));
                    list.Append(&n.At(zCVec3(-2, 0, 0)));
                    list.Append(&n.At(zCVec3(-4, 0, 0)));
                    return zVhSteerShipSeparation(list, HeadingNorth(n), Def(2.0f));
                  },
                  zCVec3(0.8f, 0, 0)},
        ForceCase{"ShipSeparationOfASizedNeighbourAheadPushesFully",
                  [](Nodes& n, zCVhSteeringNeighbours& list) {
                    // Radius 3 at distance 5 ahead: its angular radius covers the heading, h = 1,
                    // and its near side lies at e = 2.
                    list.Append(&n.At(zCVec3(0, 0, 5), 3.0f));
                    // The factor is 1 - 2 / 10 = 0.8. A ship dead ahead lies on neither side, and
                    // the push then follows the side axis (-1, 0, 0).
                    return zVhSteerShipSeparation(list, HeadingNorth(n), Def(1.0f));
                  },
                  zCVec3(-0.8f, 0, 0)}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return info.param.name; });

// A shooter at the origin, a target at (10, 0, 0).
TEST(VhIntercept, MeetsTheTargetWhereTheShotAndTheTargetArriveTogether) {
  // A time of 0 stands for no lead at all: the intercept point is then the target's present
  // position. That covers a target which outruns the shot and one which stands still, though the
  // shot would need 2.5 to reach the latter. In the crossing case the time is about 5.77, so the
  // point is (10, 0, 5.77).
  struct {
    zCVec3 velocity;
    zFloat speed;
    zFloat time;
  } const cases[] = {
      {zCVec3(0, 0, 1), 2.0f, 10.0f / std::sqrt(3.0f)},  // crossing: 100 + t² = 4t²
      {zCVec3(-1, 0, 0), 4.0f, 2.0f},                     // coming straight in: closing at 5
      {zCVec3(1, 0, 0), 4.0f, 10.0f / 3.0f},              // flying straight away: closing at 3
      {zCVec3(2, 0, 0), 1.0f, 0.0f},                      // away faster than the shot: never met
      {zCVec3(0, 0, 0), 4.0f, 0.0f},                      // standing still
  };
  const zCVec3 target(10, 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.velocity.m_fX + c.velocity.m_fZ * 10.0f);
    const zFloat t = zVhInterceptTime(zCVec3(0, 0, 0), target, c.velocity, c.speed);
    EXPECT_NEAR(t, c.time, 1e-4f);
    zExpectRunVec(zVhInterceptPoint(zCVec3(0, 0, 0), target, c.velocity, c.speed), target + c.velocity * c.time);
  }
}

// A root with four nodes around an entity at the origin heading along +x.
TEST(VhGatherNeighbours, SeesAFullCircleOrTheConeAlongTheHeadingAndNeverItself) {
  Nodes nodes;
  zCVhGlobalPositioningNode& root = nodes.At(zCVec3(0, 0, 0));
  // Without a position the root serves only as the parent under which the search runs.
  root.m_bHasPosition = false;
  zCVhGlobalPositioningNode& self = nodes.At(zCVec3(0, 0, 0), 1.0f);
  // Self has the kind that is searched for, so only the rule against finding itself can keep it
  // out of the list.
  self.m_iKind = 4;
  self.m_bHasDirection = true;
  self.m_v3Direction = zCVec3(1, 0, 0);
  zCVhGlobalPositioningNode& ahead = nodes.At(zCVec3(5, 0, 0));
  zCVhGlobalPositioningNode& behind = nodes.At(zCVec3(-5, 0, 0));
  // Beyond the radius alone, within it with the own radius added.
  zCVhGlobalPositioningNode& edge = nodes.At(zCVec3(0, 0, -10.5f));
  // The closest node of all but of another kind, so it is the kind that keeps it out, not the
  // distance.
  zCVhGlobalPositioningNode& bonus = nodes.At(zCVec3(0, 0, 2));
  for (zCVhGlobalPositioningNode* n : {&ahead, &behind, &edge}) n->m_iKind = 4;
  bonus.m_iKind = 6;
  for (zCVhGlobalPositioningNode* n : {&self, &ahead, &behind, &edge, &bonus})
    zCVhGlobalPositioningNode::AddChild(&root, n);

  zCVhSteeringDef def;
  zCVhSteeringNeighbours found;
  zVhGatherNeighbours(self, found, 4, &root, def);
  EXPECT_EQ(found.GetCount(), 3u);
  for (const zCVhGlobalPositioningNode* n : found) EXPECT_TRUE(n == &ahead || n == &behind || n == &edge);

  def.m_bFullCircle = false;
  // Seen from the heading +x, the node ahead lies at angle 0, the edge node at pi / 2 and the one
  // behind at pi, so an angle of 1 leaves only the first.
  def.m_fAngle = 1.0f;
  found.Clear();
  zVhGatherNeighbours(self, found, 4, &root, def);
  ASSERT_EQ(found.GetCount(), 1u);
  EXPECT_EQ(found[0], &ahead);

  // Without a heading the cone cannot be aimed: the full circle again.
  self.m_bHasDirection = false;
  found.Clear();
  zVhGatherNeighbours(self, found, 4, &root, def);
  EXPECT_EQ(found.GetCount(), 3u);
  // The nodes link to each other by pointer, so the tree is taken apart while they all still
  // exist.
  for (zCVhGlobalPositioningNode* n : {&self, &ahead, &behind, &edge, &bonus}) zCVhGlobalPositioningNode::Unlink(n, &root);
}

// The forces as the movers ask for them: the neighbours found in the positioning tree first.
TEST(VhFlockingOverTheTree, FindsTheNeighboursAndWeighsTheForce) {
  enum Force { Cohesion, Separation, ShipSeparation };
  // Gaps are measured between surfaces. The touching spheres are 2 apart with radii 1 and 1, gap
  // 0, so the whole weight of 3 acts; at distance 3 the gap is 1 and (1 - 1 / 10) × 2 = 1.8. In
  // the case with radius 0 the bodies overlap and the radius cannot serve as a divisor, yet the
  // result must be a plain zero.
  const struct {
    const char* name;
    Force force;
    zFloat weight, radius;
    zFloat selfRadius;  // -1: none
    zCVec3 neighbour;
    zFloat neighbourRadius;
    zCVec3 expected;
  } cases[] = {
      {"a zero weight is silent", Separation, 0.0f, 10.0f, -1.0f, zCVec3(1, 0, 0), -1.0f, zCVec3(0, 0, 0)},
      {"coincident bodies push up z", Separation, 1.0f, 10.0f, -1.0f, zCVec3(0, 0, 0), -1.0f, zCVec3(0, 0, 1)},
      {"touching spheres push with the full weight", Separation, 3.0f, 10.0f, 1.0f, zCVec3(0, 0, 2), 1.0f,
       zCVec3(0, 0, -3)},
      {"a gap of the radius is no neighbour", Separation, 1.0f, 10.0f, -1.0f, zCVec3(10, 0, 0), -1.0f,
       zCVec3(0, 0, 0)},
      {"separation falls off over the gap", Separation, 2.0f, 10.0f, 1.0f, zCVec3(3, 0, 0), 1.0f,
       zCVec3(-1.8f, 0, 0)},
      {"a radius of 0 with sized bodies gives zero", Separation, 1.0f, 0.0f, 1.0f, zCVec3(1.5f, 0, 0), 1.0f,
       zCVec3(0, 0, 0)},
      {"cohesion heads for the neighbour", Cohesion, 2.0f, 10.0f, -1.0f, zCVec3(3, 0, 4), -1.0f,
       zCVec3(1.2f, 0, 1.6f)},
      {"ship separation pushes off a ship ahead", ShipSeparation, 1.0f, 10.0f, -1.0f, zCVec3(0, 0, 5), 3.0f,
       zCVec3(-0.8f, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Nodes nodes;
    zCVhGlobalPositioningNode& root = nodes.At(zCVec3(0, 0, 0));
    root.m_bHasPosition = false;
    zCVhGlobalPositioningNode& self = HeadingNorth(nodes);
    if (c.selfRadius >= 0.0f) {
      self.m_bHasRadius = true;
      self.m_fRadius = c.selfRadius;
    }
    zCVhGlobalPositioningNode& other = nodes.At(c.neighbour, c.neighbourRadius);
    self.m_iKind = other.m_iKind = 0;
    zCVhGlobalPositioningNode::AddChild(&root, &self);
    zCVhGlobalPositioningNode::AddChild(&root, &other);
    const zCVhSteeringDef def = Def(c.weight, c.radius);
    // Starts with a value no case expects, so a function that leaves the output untouched, above
    // all in the cases that give zero, is noticed.
    zCVec3 out(9, 9, 9);
    const zCVec3& result = c.force == Cohesion     ? zVhCohesionForce(&root, 0, out, def, self)
                           : c.force == Separation ? zVhSeparationForce(&root, 0, out, def, self)
                                                   : zVhShipSeparationForce(&root, out, def, self);
    // The functions return the caller's own output vector by reference, not another object.
    EXPECT_EQ(&result, &out);
    zExpectRunVec(out, c.expected);
    zCVhGlobalPositioningNode::Unlink(&self, &root);
    zCVhGlobalPositioningNode::Unlink(&other, &root);
  }
}

}  // namespace zvhsteering_test

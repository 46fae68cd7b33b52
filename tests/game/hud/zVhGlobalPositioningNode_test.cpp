// The run's positioning tree: head-first links, subtree moves, the four queries with their pruning
// and exclusion rules, the cone test's cases, the centre and radius of a parent, destroy listeners
// and the debug drawing.
#include "game/hud/zVhGlobalPositioningNode.h"

#include "common/core/zLogCapture.h"
#include "common/math/zRecordingDrawer.h"
#include "common/reflection/zMetaClass.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using zCNode = zCVhGlobalPositioningNode;

// Follows m_pNextSibling from the head and returns the children in list order. A linked list ends
// in the end marker, a pointer with every bit set, not in null, so the loop must ask IsEnd; a
// plain null test would run on and dereference the marker.
std::vector<zCNode*> Children(const zCNode& node) {
  std::vector<zCNode*> out;
  for (zCNode* c = node.m_oChildren.m_pFirst; !zCNode::IsEnd(c); c = c->m_pNextSibling) out.push_back(c);
  return out;
}

// Sets a value together with its presence flag. The default radius of -1 means no radius and
// leaves m_bHasRadius as it was, while a radius of 0 is stored as a present one.
void Place(zCNode& node, zInt32 kind, const zCVec3& p, zFloat radius = -1.0f) {
  node.m_iKind = kind;
  node.m_bHasPosition = true;
  node.m_v3Position = p;
  if (radius >= 0.0f) {
    node.m_bHasRadius = true;
    node.m_fRadius = radius;
  }
}

TEST(zVhGlobalPositioningNode, ANewNodeIsAnUnlinkedRootWithNothingSet) {
  zCNode node;
  EXPECT_EQ(node.m_iKind, -1);
  EXPECT_EQ(node.m_oChildren.m_uCount, 0u);
  EXPECT_TRUE(zCNode::IsEnd(node.m_oChildren.m_pFirst));
  // An empty list is not symmetrical: its first pointer is the end marker but its last pointer is
  // null. The new node's own sibling pointer is null too, since it is in no list yet.
  EXPECT_EQ(node.m_oChildren.m_pLast, nullptr);
  EXPECT_EQ(node.m_pNextSibling, nullptr);
  EXPECT_EQ(node.m_pParent, nullptr);
  EXPECT_FALSE(node.m_bHasPosition || node.m_bHasDirection || node.m_bHasRadius || node.m_bHasBox || node.m_bHasVelocity);
  // The direction holds +Z from the start although m_bHasDirection is false, so the flag and not
  // the value tells whether a direction was given.
  EXPECT_EQ(node.m_v3Direction, zCVec3(0, 0, 1));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(zCNode::EndMarker()), ~std::uintptr_t(0));
}

TEST(zVhGlobalPositioningNode, FactionRootsLinkedAtTheHeadReadInReverse) {
  zCNode global, factions[3];
  // Insertion is at the head: after the three calls the list reads 2, 1, 0, and the first node
  // added stays the last one.
  for (zCNode& f : factions) zCNode::AddChild(&global, &f);
  EXPECT_EQ(Children(global), (std::vector<zCNode*>{&factions[2], &factions[1], &factions[0]}));
  EXPECT_EQ(global.m_oChildren.m_uCount, 3u);
  EXPECT_EQ(global.m_oChildren.m_pLast, &factions[0]);
  EXPECT_EQ(factions[2].m_pPreviousSibling, nullptr);
  EXPECT_EQ(factions[1].m_pPreviousSibling, &factions[2]);
  EXPECT_TRUE(zCNode::IsEnd(factions[0].m_pNextSibling));
  for (zCNode& f : factions) {
    EXPECT_EQ(f.m_pParent, &global);
    // The owning list is the address of a member inside the parent, so a parent with linked
    // children has to stay where it is in memory.
    EXPECT_EQ(f.m_pOwningList, &global.m_oChildren);
  }
}

TEST(zVhGlobalPositioningNode, UnlinkKeepsTheListWholeFromEveryPlace) {
  struct Case {
    const char* what;
    int unlinked;  // index of the faction taken out; the list reads 2, 1, 0
    std::vector<int> left;
    int last;
  } cases[] = {
      {"the first", 2, {1, 0}, 0},
      {"a middle one", 1, {2, 0}, 0},
      {"the last of several: last moves to its previous sibling", 0, {2, 1}, 1},
  };
  for (const Case& c : cases) {
    zCNode global, f[3];
    for (zCNode& n : f) zCNode::AddChild(&global, &n);
    zCNode::Unlink(&f[c.unlinked], &global);
    std::vector<zCNode*> left;
    // Turns the expected indexes into addresses of this round's nodes, which are new for each
    // case.
    for (int i : c.left) left.push_back(&f[i]);
    EXPECT_EQ(Children(global), left) << c.what;
    EXPECT_EQ(global.m_oChildren.m_uCount, 2u) << c.what;
    EXPECT_EQ(global.m_oChildren.m_pLast, &f[c.last]) << c.what;
    // Two nodes remain in every case, so checking the front's and the back's previous pointers
    // covers the whole backward chain.
    EXPECT_EQ(left.front()->m_pPreviousSibling, nullptr) << c.what;
    EXPECT_EQ(left.back()->m_pPreviousSibling, left.front()) << c.what;
    EXPECT_TRUE(zCNode::IsEnd(left.back()->m_pNextSibling)) << c.what;
    const zCNode& out = f[c.unlinked];
    // A node taken out goes back to the null pointers of a new node. Its next pointer becomes null
    // and not the end marker, which stands only at the end of a list.
    EXPECT_TRUE(!out.m_pNextSibling && !out.m_pPreviousSibling && !out.m_pOwningList && !out.m_pParent) << c.what;
  }
}

TEST(zVhGlobalPositioningNode, UnlinkingTheOnlyChildEmptiesTheList) {
  zCNode parent, child;
  zCNode::AddChild(&parent, &child);
  zCNode::Unlink(&child, &parent);
  EXPECT_EQ(parent.m_oChildren.m_uCount, 0u);
  EXPECT_TRUE(zCNode::IsEnd(parent.m_oChildren.m_pFirst));
  EXPECT_EQ(parent.m_oChildren.m_pLast, nullptr);
  // Linked again, it is a list of one as at first.
  zCNode::AddChild(&parent, &child);
  EXPECT_EQ(Children(parent), std::vector<zCNode*>{&child});
  EXPECT_EQ(parent.m_oChildren.m_pLast, &child);
}

// root (no position)
//   loose   kind 6, no position
//   ship    kind 0 at (0, 0, 0), radius 2
//     hexA  kind 1 at (1, 0, 0), radius 0.5
//     hexB  kind 2 at (-1, 0, 0), radius 0.5
//   group   kind 3 at (10, 0, 0), radius 1
//     ent   kind 4 at (10, 0, 1)
//     small kind 5, no position
struct zSSmallTree {
  zCNode root, loose, ship, hexA, hexB, group, ent, small;
  // Keyed by the addresses of this object's own nodes. A copied tree would keep the addresses of
  // the old one, so the tests build it in place and use it by reference.
  std::map<const zCNode*, std::string> names;

  zSSmallTree() {
    Place(ship, 0, {0, 0, 0}, 2.0f);
    Place(hexA, 1, {1, 0, 0}, 0.5f);
    Place(hexB, 2, {-1, 0, 0}, 0.5f);
    Place(group, 3, {10, 0, 0}, 1.0f);
    Place(ent, 4, {10, 0, 1});
    small.m_iKind = 5;
    loose.m_iKind = 6;
    // Head insertions: each parent's list reads in the reverse of these lines.
    zCNode::AddChild(&group, &small);
    zCNode::AddChild(&group, &ent);
    zCNode::AddChild(&ship, &hexB);
    zCNode::AddChild(&ship, &hexA);
    zCNode::AddChild(&root, &group);
    zCNode::AddChild(&root, &ship);
    zCNode::AddChild(&root, &loose);
    names = {{&root, "root"}, {&loose, "loose"}, {&ship, "ship"},   {&hexA, "hexA"},
             {&hexB, "hexB"}, {&group, "group"}, {&ent, "ent"},     {&small, "small"}};
  }
  // Turns a result into names in the order found, so that a failed comparison can be read. A node
  // that is not in this tree makes at() throw.
  std::vector<std::string> Names(const zCNode::zCNodeArray& nodes) const {
    std::vector<std::string> out;
    for (const zCNode* n : nodes) out.push_back(names.at(n));
    return out;
  }
};

// A node that fails the position test takes its subtree with it, but one that only fails the kind
// filter is still descended. With the point (0, 0, 2.2) and radius 0.5, the ship passes as 2.2 is
// below 2 + 0.5, while hex A, about 2.42 away, misses its own limit of 0.5 + 0.5. With (13, 0, 0)
// and 2.01 the group passes at 3 against 3.01, but ent has no radius and lies about 3.16 away.
TEST(zVhGlobalPositioningNode, QueriesWalkNodeFirstPruneAndAppend) {
  zSSmallTree t;
  const zCVec3 zero(0, 0, 0), plusZ(0, 0, 1);
  using Results = zCNode::zCNodeArray;
  const struct Case {
    const char* what;
    // Takes the result array as an argument so that one case can run several queries into it; the
    // lambdas hold the tree and the vectors by reference and must run while those live.
    std::function<void(Results&)> run;
    std::vector<std::string> expected;
  } cases[] = {
      {"the root excluded gives nothing", [&](Results& r) { zCNode::CollectByKind(&t.root, r, &t.root, -1); }, {}},
      {"the root excluded gives nothing, radius",
       [&](Results& r) { zCNode::QueryInRadius(&t.root, r, &t.root, -1, zero, 100.0f); }, {}},
      {"kind -1 from a root without position: the root first, then depth first",
       [&](Results& r) { zCNode::CollectByKind(&t.root, r, nullptr, -1); },
       {"root", "loose", "ship", "hexA", "hexB", "group", "ent", "small"}},
      {"an excluded node takes its subtree with it",
       [&](Results& r) { zCNode::CollectByKind(&t.root, r, &t.ship, -1); },
       {"root", "loose", "group", "ent", "small"}},
      {"the kind filters", [&](Results& r) { zCNode::CollectByKind(&t.root, r, nullptr, 2); }, {"hexB"}},
      {"a kind outside the table matches nothing", [&](Results& r) { zCNode::CollectByKind(&t.root, r, nullptr, 9); }, {}},
      // The group lies 3 from (13, 0, 0), exactly its radius 1 plus 2: not collected, and neither is
      // the position-less child that would pass any test of its own.
      {"at exactly the limit distance: neither the node nor its children",
       [&](Results& r) { zCNode::QueryInRadius(&t.root, r, nullptr, -1, {13, 0, 0}, 2.0f); }, {"root", "loose"}},
      {"just inside the limit: the node and its position-less child",
       [&](Results& r) { zCNode::QueryInRadius(&t.root, r, nullptr, -1, {13, 0, 0}, 2.01f); },
       {"root", "loose", "group", "small"}},
      {"children are tested with the caller's radius, not the parent's",
       [&](Results& r) { zCNode::QueryInRadius(&t.root, r, nullptr, -1, {0, 0, 2.2f}, 0.5f); }, {"root", "loose", "ship"}},
      {"reach 0: only the position-less matches outside positioned parents",
       [&](Results& r) { zCNode::QueryInCone(&t.root, r, nullptr, -1, zero, plusZ, 0.0f, 0.5f); }, {"root", "loose"}},
      // From high above hex A: the ship's circle holds the origin, hex A stands under it.
      {"a node straight below the origin is inside the cone",
       [&](Results& r) { zCNode::QueryInCone(&t.ship, r, nullptr, 1, {1, 25, 0}, plusZ, 3.0f, 0.2f); }, {"hexA"}},
      {"results accumulate over two calls", [&](Results& r) {
         zCNode::CollectByKind(&t.root, r, nullptr, 1);
         // The group is of kind 3 and is not collected, but it lies at the query point and so its
         // children are visited. Ent is 1 away, inside 1.5, and is appended after the hex A of the
         // first call.
         zCNode::QueryInRadius(&t.root, r, nullptr, 4, {10, 0, 0}, 1.5f);
       },
       {"hexA", "ent"}},
  };
  for (const Case& c : cases) {
    // The queries append and do not clear, so each case needs an array of its own.
    Results results;
    c.run(results);
    EXPECT_EQ(t.Names(results), c.expected) << c.what;
  }
}

TEST(zVhGlobalPositioningNode, TheOlderNamesGiveTheResultsOfTheCallsTheyForwardTo) {
  zSSmallTree t;
  const struct {
    zCVec3 origin, direction;
    zFloat reach, halfAngle;
  } cones[] = {{{0, 0, -5}, {0, 0, 1}, 12.0f, 0.4f}, {{0, 0, 0}, {1, 0, 0}, 20.0f, 0.1f}, {{5, 3, 5}, {0, 0, -1}, 4.0f, 1.0f}};
  for (const auto& c : cones) {
    // Kind -1 takes any node, 1 is hex A's and 4 is ent's. Ent stands under the group, which the
    // collecting calls below exclude, so for kind 4 both of them come back empty.
    for (zInt32 kind : {-1, 1, 4}) {
      zCNode::zCNodeArray cone, segment;
      zCNode::QueryInCone(&t.root, cone, &t.hexB, kind, c.origin, c.direction, c.reach, c.halfAngle);
      zCNode::QueryAlongSegment(&t.root, segment, &t.hexB, kind, c.origin, c.direction, c.reach, c.halfAngle);
      // Only the agreement of the two calls is checked, order included; two empty results agree as
      // well.
      EXPECT_EQ(t.Names(segment), t.Names(cone));
      zCNode::zCNodeArray byKind, byFaction;
      zCNode::CollectByKind(&t.root, byKind, &t.group, kind);
      zCNode::CollectByFaction(&t.root, byFaction, &t.group, kind);
      EXPECT_EQ(t.Names(byFaction), t.Names(byKind));
    }
  }
}

TEST(zVhGlobalPositioningNode, AConeFromANodeStartsAtItAndLeavesItOut) {
  zSSmallTree t;
  // Hex A looks along +X at the group 9 away; it lies inside its own cone but is left out.
  t.hexA.m_bHasDirection = true;
  // The cone takes its origin and axis from the asking node, so the direction is set here along
  // with its flag.
  t.hexA.m_v3Direction = zCVec3(1, 0, 0);
  zCNode::zCNodeArray results;
  zCNode::QueryInConeFrom(&t.hexA, &t.root, results, -1, 10.0f, 0.2f);
  // The ship stays in because its circle of radius 2 holds the origin at (1, 0, 0). Hex B lies 2
  // behind the origin with radius 0.5 and drops out. Ent is offset by (9, 0, 1), an angle of about
  // 0.11 and a distance of about 9.06, inside the half angle of 0.2 and the reach of 10.
  EXPECT_EQ(t.Names(results), (std::vector<std::string>{"root", "loose", "ship", "group", "ent", "small"}));
}

// A node's radius widens both limits. At (5, 0, 0) the centre is a quarter turn off the axis and 5
// * sin(1.571 - 0.5), about 4.39, from the cone's edge: radius 3 stays outside and 4.5 touches. At
// (0, 0, 12) radius 2.5 brings the surface to 9.5, within the reach of 10, and 1.5 only to 10.5. A
// node straight above or below the origin has no distance on the plane and counts as inside.
TEST(zVhGlobalPositioningNode, IsInConeMeasuresInThePlaneAndKeepsTheReachRule) {
  // Origin 0, direction +Z, reach 10, half angle 0.5.
  const struct {
    zCVec3 p;
    zFloat r;
    bool inside;
  } cases[] = {
      {{0, 0, 5}, 0.0f, true},   {{5, 0, 0}, 0.0f, false},   {{5, 0, 0}, 3.0f, false}, {{5, 0, 0}, 4.5f, true},
      {{0, 0, 20}, 0.0f, false}, {{0, 0, 12}, 2.5f, true},   {{0, 0, 12}, 1.5f, false}, {{3, 0, 4}, 0.0f, false},
      {{3, 0, 4}, 1.0f, true},   {{0, 40, 0}, 0.0f, true},   {{0, -3, 0}, 0.0f, true},
      // The reach is measured on the plane (10.3 away in space), the angle in space.
      {{0, 4, 9.5f}, 0.0f, true},
      {{0, 50, 9}, 0.0f, false},
      // Behind the origin: the centre is more than a quarter turn past the edge.
      {{0, 0, -5}, 1.0f, false},
  };
  for (const auto& c : cases) {
    zCNode node;
    // A radius of 0 in the table becomes a present radius of 0 here, not a missing one.
    Place(node, 1, c.p, c.r);
    EXPECT_EQ(zCNode::IsInCone(&node, {0, 0, 0}, {0, 0, 1}, 10.0f, 0.5f), c.inside)
        << c.p.m_fX << ", " << c.p.m_fY << ", " << c.p.m_fZ << " r " << c.r;
  }
}

// The distance is measured to the surface, centre distance minus radius, and is negative inside a
// circle: from (0.5, 0, 0) the ship gives 0.5 - 2 = -1.5. For kind 1 from (3, 0, 0) the ship, at
// 1, does not match but is descended, and hex A then wins with 2 - 0.5 = 1.5.
TEST(zVhGlobalPositioningNode, FindNearestPrunesByTheSurfaceAndKeepsTies) {
  zSSmallTree t;
  const struct {
    const char* what;
    zInt32 kind;
    zCVec3 point;
    // The distance goes in as the search limit and comes out as the best found. A start of 0
    // therefore lets a positioned node win only when the point is inside its circle.
    zFloat start;
    const zCNode* best;
    zFloat distance;
  } cases[] = {
      {"start 0: only a surface around the point", 0, {0.5f, 0, 0}, 0.0f, &t.ship, -1.5f},
      {"start 0: a point outside every surface finds nothing", 0, {5, 0, 0}, 0.0f, nullptr, 0.0f},
      {"the nearest hex", 1, {3, 0, 0}, 100.0f, &t.hexA, 1.5f},
      {"a matching node without position wins at 0", 6, {50, 0, 0}, 100.0f, &t.loose, 0.0f},
      // The group's surface (-0.5) beats the loose node's 0, but the position-less child after it
      // takes the place again at 0.
      {"kind -1: every position-less match takes the place at 0", -1, {10, 0, 0.5f}, 100.0f, &t.small, 0.0f},
      {"kind 3: the surface around the point", 3, {10, 0, 0.5f}, 100.0f, &t.group, -0.5f},
  };
  for (const auto& c : cases) {
    zCNode* best = nullptr;
    zFloat distance = c.start;
    zCNode::FindNearest(&t.root, best, distance, nullptr, c.kind, c.point);
    EXPECT_EQ(best, c.best) << c.what;
    // When nothing is found the distance keeps its start value, so the distance column of such a
    // row is not used.
    EXPECT_FLOAT_EQ(distance, c.best ? c.distance : c.start) << c.what;
  }
}

TEST(zVhGlobalPositioningNode, ANodeAtExactlyTheBestDistanceIsNeitherTakenNorDescended) {
  // The child lies outside its parent's radius, so a visit would find it nearer than the parent.
  zCNode parent, child;
  Place(parent, 0, {0, 0, 0}, 1.0f);
  Place(child, 1, {4, 0, 0});
  zCNode::AddChild(&parent, &child);
  zCNode* best = nullptr;
  // The parent's surface is 5 - 1 = 4 from the point, equal to the limit, and the comparison is
  // strict. The child, only 1 away, is lost with it: pruning gives the true nearest only if a
  // parent's circle encloses its children.
  zFloat distance = 4.0f;
  zCNode::FindNearest(&parent, best, distance, nullptr, -1, {5, 0, 0});
  EXPECT_EQ(best, nullptr);
  EXPECT_EQ(distance, 4.0f);
  // Just above 4 the parent is taken first at 4, then the walk goes down and the child replaces it
  // at 1.
  distance = 4.01f;
  zCNode::FindNearest(&parent, best, distance, nullptr, -1, {5, 0, 0});
  EXPECT_EQ(best, &child);
  EXPECT_FLOAT_EQ(distance, 1.0f);
}

TEST(zVhGlobalPositioningNode, FindNearestToLeavesTheAskingNodeOut) {
  zSSmallTree t;
  // Two hexes of one kind: hex A, left out, would be nearest its own centre.
  t.hexB.m_iKind = 1;
  zCNode* best = nullptr;
  zFloat distance = 100.0f;
  // The search point is hex A's own position. The ship around it passes at 1 - 2 = -1, so its
  // children are visited, and hex B gives 2 - 0.5 = 1.5.
  zCNode::FindNearestTo(&t.hexA, 1, &t.root, best, distance);
  EXPECT_EQ(best, &t.hexB);
  EXPECT_FLOAT_EQ(distance, 1.5f);
}

TEST(zVhGlobalPositioningNode, ACentreAndRadiusFromChildrenEncloseEveryChild) {
  zCNode group, a, b, c, unplaced;
  group.m_bHasPosition = true;
  group.m_v3Position = zCVec3(7, 0, 0);
  // This child stays linked through the second half as well, so the centre below also shows that
  // an unplaced child is not counted: the divisor is 3 and not 4.
  zCNode::AddChild(&group, &unplaced);
  // Children without a position: nothing moves, the radius becomes a present 0.
  zCNode::UpdateCenterFromChildren(&group);
  EXPECT_EQ(group.m_v3Position, zCVec3(7, 0, 0));
  zCNode::UpdateRadiusFromChildren(&group);
  EXPECT_TRUE(group.m_bHasRadius);
  EXPECT_EQ(group.m_fRadius, 0.0f);

  // The old position (7, 0, 0) is still stored; with the flag cleared, the update has to set both
  // the value and the flag.
  group.m_bHasPosition = false;
  Place(a, 4, {10, 0, 0}, 1.0f);
  Place(b, 4, {0, 0, 0}, 2.0f);
  Place(c, 4, {0, 0, 3});
  for (zCNode* n : {&a, &b, &c}) zCNode::AddChild(&group, n);
  zCNode::UpdateCenterFromChildren(&group);
  EXPECT_TRUE(group.m_bHasPosition);
  // The sum times the single-precision reciprocal of the count, which differs from the quotient.
  EXPECT_EQ(group.m_v3Position.m_fX, 10.0f * (1.0f / 3.0f));
  EXPECT_NE(group.m_v3Position.m_fX, 10.0f / 3.0f);
  EXPECT_EQ(group.m_v3Position.m_fZ, 3.0f * (1.0f / 3.0f));
  // The centre has to be updated first, since the radius is measured from it. With the centre at
  // about (3.33, 0, 1), child a reaches furthest: about 6.74 to its centre plus its radius of 1,
  // so about 7.74.
  zCNode::UpdateRadiusFromChildren(&group);
  zFloat widest = 0.0f;
  for (const zCNode* n : {&a, &b, &c}) {
    // A child without a radius counts as a point.
    const zFloat reach = zCVec3::Distance(n->m_v3Position, group.m_v3Position) + (n->m_bHasRadius ? n->m_fRadius : 0.0f);
    EXPECT_LE(reach, group.m_fRadius);
    widest = std::max(widest, reach);
  }
  // The radius is exactly the widest reach with no margin added, so the computation above must
  // match the node's own to the last bit.
  EXPECT_EQ(group.m_fRadius, widest);
}

struct zSListenerLog {
  std::vector<int> order;
  // Addresses only: the node is gone when they are compared.
  std::vector<std::uintptr_t> nodes;
};

// Pairs a listener record with the log it writes to. The record's default initialiser stores this
// object's address, so the object must not be copied or moved once built: a copy's record would
// still point at the first one.
struct zSLoggingListener {
  zSListenerLog* log;
  int id;
  zSVhGpnDestroyListener record{this, [](void* target, zCNode* node) {
                                  // The callback gets its target as an untyped pointer, so the
                                  // cast is right only because the record was built with this same
                                  // type.
                                  auto* self = static_cast<zSLoggingListener*>(target);
                                  self->log->order.push_back(self->id);
                                  self->log->nodes.push_back(reinterpret_cast<std::uintptr_t>(node));
                                }};
};

TEST(zVhGlobalPositioningNode, DestroyListenersAreCalledInTheOrderAdded) {
  zSListenerLog log;
  zSLoggingListener one{&log, 1}, two{&log, 2};
  std::uintptr_t seen = 0;
  {
    // The inner scope ends the node's life before the log is checked; its destruction is what
    // calls the listeners.
    zCNode node;
    // Taken while the node lives, as a number, so that the later comparison does not use a pointer
    // to a dead object.
    seen = reinterpret_cast<std::uintptr_t>(&node);
    zCNode::AddDestroyListener(&node, &one.record);
    zCNode::AddDestroyListener(&node, &two.record);
  }
  EXPECT_EQ(log.order, (std::vector<int>{1, 2}));
  EXPECT_EQ(log.nodes, (std::vector<std::uintptr_t>{seen, seen}));
}

TEST(zVhGlobalPositioningNode, RemovingAListenerTakesItsFirstEntryAndAnAbsentOneNothing) {
  zSListenerLog log;
  zSLoggingListener one{&log, 1}, two{&log, 2};
  // Declared after the listeners and the log, so it is destroyed first, while the records still in
  // its list can be called.
  zCNode node;
  zCNode::AddDestroyListener(&node, &one.record);
  // Removing a listener that was never added is allowed and leaves the list as it is.
  zCNode::RemoveDestroyListener(&node, &two.record);
  EXPECT_EQ(node.m_apDestroyListeners.GetCount(), 1u);
  EXPECT_TRUE(zCNode::HasDestroyListener(&node, &one.record));
  EXPECT_FALSE(zCNode::HasDestroyListener(&node, &two.record));
  zCNode::AddDestroyListener(&node, &two.record);
  zCNode::AddDestroyListener(&node, &one.record);
  // The same listener may be added twice. The list reads one, two, one here, and removal takes the
  // front entry only, leaving two, one; dropping both or the later one would fail the checks
  // below.
  zCNode::RemoveDestroyListener(&node, &one.record);
  ASSERT_EQ(node.m_apDestroyListeners.GetCount(), 2u);
  EXPECT_EQ(node.m_apDestroyListeners[0], &two.record);
  EXPECT_EQ(node.m_apDestroyListeners[1], &one.record);
}

TEST(zVhGlobalPositioningNodeDeathTest, AListenerChangingTheDyingNodesListenersIsTrapped) {
  // Static so that the lambda on the next line can name it without a capture. Its own callback
  // does nothing, which makes it harmless where assertions are off and it is called.
  static zSVhGpnDestroyListener s_extra{nullptr, [](void*, zCNode*) {}};
  zSVhGpnDestroyListener adding{nullptr, [](void*, zCNode* node) { zCNode::AddDestroyListener(node, &s_extra); }};
  // Trapped where assertions are on; where they are off the added listener is called too.
  EXPECT_DEBUG_DEATH(
      {
        zCNode node;
        zCNode::AddDestroyListener(&node, &adding);
      },
      "changed the dying node's listeners");
}

// The walk starts at the parent, so a node is not under itself, and a root, having no parent, is
// under nothing.
TEST(zVhGlobalPositioningNode, IsUnderFollowsTheParentsAndNotTheNodeItself) {
  zSSmallTree t;
  EXPECT_TRUE(zCNode::IsUnder(&t.hexA, &t.ship));
  EXPECT_TRUE(zCNode::IsUnder(&t.hexA, &t.root));
  EXPECT_FALSE(zCNode::IsUnder(&t.hexA, &t.hexA));
  EXPECT_FALSE(zCNode::IsUnder(&t.hexA, &t.group));
  EXPECT_FALSE(zCNode::IsUnder(&t.root, &t.root));
}

TEST(zVhGlobalPositioningNode, ASubtreeMovesOutWhole) {
  zSSmallTree t;
  // Only the links between the ship and the root's list change. The hexes keep their parent and
  // order, so the ship becomes the root of a tree of its own and queries from the old root no
  // longer reach it.
  zCNode::Unlink(&t.ship, &t.root);
  EXPECT_EQ(Children(t.ship), (std::vector<zCNode*>{&t.hexA, &t.hexB}));
  EXPECT_EQ(t.hexA.m_pParent, &t.ship);
  EXPECT_TRUE(zCNode::IsUnder(&t.hexB, &t.ship));
  EXPECT_FALSE(zCNode::IsUnder(&t.hexB, &t.root));
  zCNode::zCNodeArray results;
  zCNode::CollectByKind(&t.root, results, nullptr, -1);
  EXPECT_EQ(t.Names(results), (std::vector<std::string>{"root", "loose", "group", "ent", "small"}));
}

TEST(zVhGlobalPositioningNode, DebugDrawShowsCircleBoxVelocityAndLinksToPlacedChildren) {
  zCNode root, moving, unplaced, under;
  Place(root, -1, {1, 2, 3}, 2.0f);
  root.m_bHasBox = true;
  // The box is drawn at its stored corners: it comes out from (0, 0, 0) to (1, 1, 1) although the
  // node stands at (1, 2, 3).
  root.m_oBox = zCBox3(0, 0, 0, 1, 1, 1);
  root.m_bHasVelocity = true;
  root.m_v3Velocity = zCVec3(3, 0, 4);
  // Placed without a radius, so this node adds no circle, only its velocity line.
  Place(moving, 4, {5, 2, 3});
  moving.m_bHasVelocity = true;
  moving.m_v3Velocity = zCVec3(0.05f, 0, 0);
  Place(under, 4, {9, 9, 9}, 0.5f);
  zCNode::AddChild(&unplaced, &under);
  zCNode::AddChild(&root, &unplaced);
  // Added last and so first in the list: this child is drawn before the unplaced one and its
  // subtree.
  zCNode::AddChild(&root, &moving);

  zCRecordingDrawer drawer;
  const zCColor colour(0.25f, 0.5f, 0.75f, 1.0f);
  zCNode::DebugDraw(&root, drawer, colour);
  // The calls are indexed up to 5 below, so a wrong number of them has to stop the test here. The
  // order is the root's circle, box and velocity, the link to the moving child, that child's
  // velocity, then the circle of the node under the unplaced one.
  ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"CircleAxes", "BoxCorners", "LineColoured", "LineColoured",
                                                    "LineColoured", "CircleAxes"}));
  const auto& calls = drawer.calls;
  // The circle lies in the horizontal plane: both of its axes have no height.
  EXPECT_EQ(calls[0].points[0], zCVec3(1, 2, 3));
  EXPECT_EQ(calls[0].value, 2.0f);
  EXPECT_EQ(calls[0].points[1].m_fY, 0.0f);
  EXPECT_EQ(calls[0].points[2].m_fY, 0.0f);
  EXPECT_GT(calls[0].points[1].GetNorm(), 0.0f);
  EXPECT_EQ(calls[0].colour, colour);
  EXPECT_TRUE(calls[0].params.m_bWireframe && calls[0].params.m_bDepthTest);
  // The box in the colour, with the default parameters.
  EXPECT_EQ(calls[1].points, (std::vector<zCVec3>{{0, 0, 0}, {1, 1, 1}}));
  EXPECT_EQ(calls[1].colour, colour);
  EXPECT_EQ(calls[1].params.m_cColor, zSDrawParams::zSDrawParamsDefault.m_cColor);
  // A long velocity is drawn as its unit direction; a short one as it is.
  EXPECT_EQ(calls[2].points[0], zCVec3(1, 2, 3));
  // The velocity (3, 0, 4) has length 5, so its unit direction (0.6, 0, 0.8) added to (1, 2, 3)
  // ends at (1.6, 2, 3.8). The other node's velocity of length 0.05 is not stretched to 1.
  EXPECT_NEAR(calls[2].points[1].m_fX, 1.6f, 1e-6f);
  EXPECT_NEAR(calls[2].points[1].m_fZ, 3.8f, 1e-6f);
  EXPECT_EQ(calls[2].value, 0.1f);
  EXPECT_EQ(calls[3].points, (std::vector<zCVec3>{{1, 2, 3}, {5, 2, 3}})) << "the line to the placed child";
  EXPECT_EQ(calls[3].value, 0.1f);
  EXPECT_EQ(calls[4].points, (std::vector<zCVec3>{{5, 2, 3}, {5.05f, 2, 3}}));
  // No line to or from the unplaced child; its own child still draws.
  EXPECT_EQ(calls[5].points[0], zCVec3(9, 9, 9));
}

TEST(zVhGlobalPositioningNode, TheMetaClassMakesANodeAndRefusesToCopyItWithOneError) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable),
                                                 Z_META_ANNOUNCE(zCVhGlobalPositioningNode)};
  // The registry has to be built from these rows before the class is looked up by its id.
  zBuildTestRegistry(kRows);
  zCMetaClass* meta = zCMetaClassLister::Get().FindById(0x5F05A1D);
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta, zCVhGlobalPositioningNode::GetStaticMetaClass());
  EXPECT_STREQ(meta->GetLabel().GetText(), "Global Positioning Node");
  auto* node = static_cast<zCNode*>(zNewInstance(*meta));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->m_iKind, -1);
  EXPECT_EQ(node->GetClassId(), 0x5F05A1Du);
  // Raw memory for the copy. As the copy is refused, no object ever lives in it, and it is given
  // back with Free alone, while the real node goes through zDeleteInstance.
  void* memory = meta->Alloc();
  std::string log;
  {
    zCLogCapture capture;
    EXPECT_EQ(meta->CopyConstruct(memory, node), nullptr);
    // Read while the capture is still in scope, into a string that outlives it.
    log = capture.Written();
  }
  // One line break in the captured text stands for one logged error, so a second message would
  // fail here.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("cannot be copied"), std::string::npos) << log;
  meta->Free(memory);
  zDeleteInstance(*meta, node);
}

}  // namespace

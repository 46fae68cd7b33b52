/*
 * Tests the quad trees over the x-z plane, the 2d one that ignores height and the 3d one that also
 * tests it. Entries are created by the tree for a category, given bounds, then enabled; they find
 * their node at once, while splitting and freeing nodes wait for Update. Queries run a callback
 * for entries touching a given entry, and the helpers here collect these as sorted pointers so
 * that list order does not matter. The trees own their entries and queries, which go back through
 * DestroyEntry and DestroyQuery.
 */
#include "common/math/zQuadTree.h"

#include "zRecordingDrawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Counts the parent links up to the root, which has depth 0. The cast is valid only for entries of
// a zCQuadTree2d.
zUInt DepthOf(const zIQuadTreeEntry* entry) {
  const auto* node = static_cast<const zCQuadTreeEntry2d*>(entry)->GetNode();
  zUInt depth = 0;
  for (; node && node->m_pParent; node = node->m_pParent) ++depth;
  return depth;
}

// Flat box at height 0, given as min x, min z, max x, max z.
zCBox3 Ground(zFloat x0, zFloat z0, zFloat x1, zFloat z1) { return {x0, 0, z0, x1, 0, z1}; }

zIQuadTreeEntry* Add(zIQuadTree& tree, zUInt category, const zCBox3& box, bool enabled = true) {
  zIQuadTreeEntry* e = tree.CreateEntry(category, nullptr);
  e->SetBox(box);
  if (enabled) e->Enable();
  return e;
}

// Passed to the callback through the query's value pointer. Entries in destroyOnVisit are
// destroyed during the first visit.
struct Found {
  std::vector<zIQuadTreeEntry*> entries;
  zIQuadTree* tree = nullptr;
  std::vector<zIQuadTreeEntry*> destroyOnVisit;
};

void Record(zCQuadTreeQuery& query, zIQuadTreeEntry& e) {
  Found& found = *static_cast<Found*>(query.m_pValue);
  found.entries.push_back(&e);
  for (zIQuadTreeEntry* victim : found.destroyOnVisit) found.tree->DestroyEntry(victim);
  // The victims no longer exist, so the list is emptied to keep a later visit from destroying them
  // again.
  found.destroyOnVisit.clear();
}

std::vector<zIQuadTreeEntry*> Query(zIQuadTree& tree, zIQuadTreeEntry* entry, std::vector<zUInt> categories = {},
                                     std::vector<zIQuadTreeEntry*> destroyOnVisit = {}) {
  zCQuadTreeQuery* query = tree.CreateQuery();
  // With no categories added, the query covers them all.
  for (zUInt c : categories) query->m_auCategories.Append(c);
  Found found;
  found.tree = &tree;
  found.destroyOnVisit = destroyOnVisit;
  query->Run(&Record, entry, &found);
  // Run clears the pointer when it is done, so the query keeps no link to the local Found.
  EXPECT_EQ(query->m_pValue, nullptr);
  tree.DestroyQuery(query);
  // Sorted by address, as Sorted does for the expected side. The entries are only compared as
  // pointers, since some may have been destroyed by then.
  std::sort(found.entries.begin(), found.entries.end());
  return found.entries;
}

std::vector<zIQuadTreeEntry*> Sorted(std::vector<zIQuadTreeEntry*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

} // namespace

TEST(zQuadTree, CrowdedLeavesSplitOneLevelPerUpdateDownToDepthTwelve) {
  for (zUInt count : {8u, 9u}) {
    zCQuadTree2d tree(1);
    tree.SetWorldBounds({0, 0, 1024, 1024});
    std::vector<zIQuadTreeEntry*> entries;
    // The boxes all lie within 0.01 to 0.028, far smaller than a cell at depth 12, which is 1024 /
    // 4096 = 0.25 wide, so size never stops them from sinking.
    for (zUInt i = 0; i < count; ++i) entries.push_back(Add(tree, 0, Ground(0.01f, 0.01f, 0.02f + i * 0.001f, 0.02f)));
    for (zUInt update = 1; update <= 14; ++update) {
      tree.Update();
      // Eight entries stay in the root and a ninth triggers the split. Updates 13 and 14 show that
      // the depth stops at 12.
      const zUInt expected = count == 9 ? std::min(update, 12u) : 0u;
      for (zIQuadTreeEntry* e : entries) ASSERT_EQ(DepthOf(e), expected) << count << " entries, update " << update;
    }
    EXPECT_EQ(tree.GetRoot().m_uSubtreeCount, count);
  }
}

TEST(zQuadTree, BoundsTouchingAMidpointFromBelowStayInTheParent) {
  zCQuadTree2d tree(1);
  tree.SetWorldBounds({0, 0, 16, 16});
  for (zUInt i = 0; i < 9; ++i) Add(tree, 0, Ground(1, 1, 2, 2));
  tree.Update();
  ASSERT_NE(tree.GetRoot().m_pChildren, nullptr);

  // The midpoint is 8. A maximum of exactly 8 does not fit the low half, while a minimum of 8 does
  // fit the high half.
  zIQuadTreeEntry* below = Add(tree, 0, Ground(6, 1, 8, 2));
  zIQuadTreeEntry* onMid = Add(tree, 0, Ground(8, 1, 9, 2));
  zIQuadTreeEntry* highZ = Add(tree, 0, Ground(1, 8, 2, 9));
  EXPECT_EQ(static_cast<zCQuadTreeEntry2d*>(below)->GetNode(), &tree.GetRoot());
  // The child index adds 2 for the high x half and 1 for the high z half. New entries go straight
  // into existing children without an Update.
  EXPECT_EQ(static_cast<zCQuadTreeEntry2d*>(onMid)->GetNode(), &tree.GetRoot().m_pChildren[2]);
  EXPECT_EQ(static_cast<zCQuadTreeEntry2d*>(highZ)->GetNode(), &tree.GetRoot().m_pChildren[1]);

  // Moving out of a child climbs to the node that contains the new bounds.
  onMid->SetBox(Ground(7, 1, 9, 2));
  EXPECT_EQ(static_cast<zCQuadTreeEntry2d*>(onMid)->GetNode(), &tree.GetRoot());
  // An entry made from a source joins the source's node, disabled; the same rectangle again keeps it.
  zIQuadTreeEntry* twin = tree.CreateEntry(0, highZ);
  EXPECT_FALSE(twin->IsEnabled());
  EXPECT_EQ(static_cast<zCQuadTreeEntry2d*>(twin)->GetNode(), &tree.GetRoot().m_pChildren[1]);
  twin->SetBox(Ground(1, 8, 2, 9));
  EXPECT_EQ(static_cast<zCQuadTreeEntry2d*>(twin)->GetNode(), &tree.GetRoot().m_pChildren[1]);
  // Nine entries for the split, three placed ones and the twin: disabled entries count too.
  EXPECT_EQ(tree.GetEntryCount(), 13u);
}

TEST(zQuadTree, EmptiedChildrenAreFreedOnTheNextUpdate) {
  zCQuadTree2d tree(1);
  tree.SetWorldBounds({0, 0, 16, 16});
  std::vector<zIQuadTreeEntry*> low;
  for (zUInt i = 0; i < 9; ++i) low.push_back(Add(tree, 0, Ground(1, 1, 2, 2)));
  for (zUInt i = 0; i < 7; ++i) Add(tree, 0, Ground(7, 7, 9, 9)); // straddling: kept by the root
  tree.Update();
  ASSERT_NE(tree.GetRoot().m_pChildren, nullptr);
  EXPECT_EQ(tree.GetRoot().m_uSubtreeCount, 16u);

  for (zIQuadTreeEntry* e : low) tree.DestroyEntry(e);
  // Destroying entries leaves the nodes in place, so node pointers stay valid until the next
  // Update.
  EXPECT_NE(tree.GetRoot().m_pChildren, nullptr);
  tree.Update();
  EXPECT_EQ(tree.GetRoot().m_pChildren, nullptr);
  // The seven that remain are below the split threshold, so the root stays a leaf.
  EXPECT_EQ(tree.GetRoot().m_uSubtreeCount, 7u);
}

TEST(zQuadTree, QueriesReportEnabledTouchingEntriesOfTheirCategories) {
  zCQuadTree2d tree(3);
  tree.SetWorldBounds({0, 0, 64, 64});
  zIQuadTreeEntry* me = Add(tree, 0, Ground(10, 10, 12, 12));
  zIQuadTreeEntry* a = Add(tree, 0, Ground(11, 11, 13, 13));
  zIQuadTreeEntry* b = Add(tree, 1, Ground(9, 9, 11, 11));
  zIQuadTreeEntry* off = Add(tree, 2, Ground(10, 10, 11, 11), false);
  // These bounds cross z = 8, so once the cells are 8 wide this entry stays in a node above the
  // one that holds me.
  zIQuadTreeEntry* edge = Add(tree, 2, Ground(12, 0, 14, 10)); // touches at the corner (12, 10)
  Add(tree, 0, Ground(40, 40, 41, 41));
  // Enough entries far away to split the tree: the search covers the node, its subtree and the nodes above.
  for (zUInt i = 0; i < 9; ++i) Add(tree, 0, Ground(1, 1, 2, 2));
  for (int i = 0; i < 4; ++i) tree.Update();

  // The asking entry is not reported, nor is the disabled one.
  EXPECT_EQ(Query(tree, me), Sorted({a, b, edge}));
  EXPECT_EQ(Query(tree, me, {1}), Sorted({b}));
  EXPECT_EQ(Query(tree, me, {2, 7}), Sorted({edge})); // a category the tree lacks finds nothing
  off->Enable();
  EXPECT_EQ(Query(tree, me, {2}), Sorted({off, edge}));
  a->Disable();
  EXPECT_EQ(Query(tree, me, {0}), Sorted({}));
  // Valid categories are 0 to 2 in a tree made for three; 3 yields null instead of an entry.
  EXPECT_EQ(tree.CreateEntry(3, nullptr), nullptr);
}

TEST(zQuadTree, ACallbackMayDestroyEntriesWhileTheQueryWalksThem) {
  zCQuadTree2d tree(1);
  tree.SetWorldBounds({0, 0, 64, 64});
  zIQuadTreeEntry* me = Add(tree, 0, Ground(10, 10, 12, 12));
  std::vector<zIQuadTreeEntry*> others;
  for (zUInt i = 0; i < 5; ++i) others.push_back(Add(tree, 0, Ground(11, 11, 13, 13)));
  // The list holds the newest first: others[4] is met first, then others[3] ...
  const std::vector<zIQuadTreeEntry*> found = Query(tree, me, {}, {others[4], others[3], me});
  EXPECT_EQ(found, Sorted({others[4], others[2], others[1], others[0]}));
  EXPECT_EQ(tree.GetEntryCount(), 3u);
}

TEST(zQuadTree, BoxTreesTestHeightAndGrowTheirNodesHeights) {
  zCQuadTree3d tree(1);
  tree.SetWorldBounds({0, 0, 64, 64});
  zIQuadTreeEntry* me = Add(tree, 0, {10, 0, 10, 12, 1, 12});
  zIQuadTreeEntry* low = Add(tree, 0, {11, 1, 11, 13, 2, 13});
  Add(tree, 0, {11, 5, 11, 13, 6, 13});
  // Heights 0 to 1 and 1 to 2 touch and count as a hit; 5 to 6 does not.
  EXPECT_EQ(Query(tree, me), Sorted({low}));
  EXPECT_EQ(tree.GetRoot().m_oBounds.m_v3Min.m_fY, 0.0f);
  EXPECT_EQ(tree.GetRoot().m_oBounds.m_v3Max.m_fY, 6.0f);
  // The sphere's box spans heights 5 to 6, so it now meets the upper entry and no longer the low
  // one.
  me->SetSphere({11, 5.5f, 11}, 0.5f);
  EXPECT_EQ(Query(tree, me).size(), 1u);
}

TEST(zQuadTree, DebugDrawingShowsNodesAndEntries) {
  zCQuadTree2d flat(1);
  flat.SetWorldBounds({0, 0, 8, 8});
  zIQuadTreeEntry* e = Add(flat, 0, Ground(1, 1, 2, 2), false);
  e->m_cColor = {1, 0, 0, 1};
  zCRecordingDrawer drawer;
  flat.DebugDraw(drawer);
  ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"BoxCorners", "BoxCornersWide"}));
  // A 2d tree has no heights of its own, so nodes are drawn from 0 to 10 and entries from -1 to 1.
  EXPECT_EQ(drawer.calls[0].points, (std::vector<zCVec3>{{0, 0, 0}, {8, 10, 8}}));
  EXPECT_EQ(drawer.calls[0].colour, zCColor(0.75f, 0.75f, 0.75f, 1));
  EXPECT_EQ(drawer.calls[1].points, (std::vector<zCVec3>{{1, -1, 1}, {2, 1, 2}}));
  EXPECT_EQ(drawer.calls[1].value, 0.25f);
  // Disabled: red at half its lightness.
  const zCColor dim = drawer.calls[1].colour;
  EXPECT_NEAR(dim.m_fR, 0.5f, 1e-6f);
  EXPECT_NEAR(dim.m_fG, 0.0f, 1e-6f);
  EXPECT_NEAR(dim.m_fB, 0.0f, 1e-6f);

  zCQuadTree3d boxes(1);
  boxes.SetWorldBounds({0, 0, 8, 8});
  // Ops lists the calls recorded so far, so the first tree's must go.
  drawer.calls.clear();
  boxes.DebugDraw(drawer);
  ASSERT_EQ(drawer.Ops(), std::vector<std::string>{"BoxCorners"});
  // Without an entry to give it height, the root is drawn as a thin slab around 0.
  EXPECT_EQ(drawer.calls[0].points, (std::vector<zCVec3>{{0, -0.1f, 0}, {8, 0.1f, 8}}));
  EXPECT_EQ(drawer.calls[0].colour, zCColor(0.5f, 0.5f, 0.5f, 1));
}

TEST(zQuadTree, ATransformedBoxIsPlacedWhereTheMatrixCarriesIt) {
  zCQuadTree3d tree(1);
  tree.SetWorldBounds({0, 0, 64, 64});
  zIQuadTreeEntry* me = Add(tree, 0, {0, 0, 0, 2, 1, 2});
  zIQuadTreeEntry* other = Add(tree, 0, {11, 0, 11, 13, 1, 13});
  EXPECT_TRUE(Query(tree, me).empty());
  struct Case {
    zCVec3 move;
    bool meets;
  };
  // The box is moved from its local bounds each time, not from where it last was, so the zero move
  // brings it back to the origin. The last case covers 12.5 to 14.5 and overlaps the other entry
  // up to 13.
  const Case cases[] = {{{10, 0, 10}, true}, {{10, 4, 10}, false}, {{0, 0, 0}, false}, {{12.5f, 0.5f, 12.5f}, true}};
  for (const Case& c : cases) {
    zCMatrix4 m = zCMatrix4::Identity;
    zCMatrix4::SetTranslation(m, c.move);
    me->SetTransformedBox({0, 0, 0, 2, 1, 2}, m);
    EXPECT_EQ(Query(tree, me), c.meets ? Sorted({other}) : Sorted({})) << c.move.m_fX << " " << c.move.m_fY;
  }
}

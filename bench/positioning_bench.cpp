// The positioning tree's radius query and nearest search on a run-shaped tree (a global root, three
// faction roots, 60 groups of 10 entities, 4 ships of 40 hexes) against a scan of every node of the
// same run, the named alternative a flat list would give. Counters: "<query>_per_s" and
// "<query>_over_scan", tree time / scan time. The result array is reused, so after the first
// queries nothing is allocated.
#include "game/hud/zVhGlobalPositioningNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

using zCNode = zCVhGlobalPositioningNode;

// One timed pass makes 256 queries on each side. Raising the tree counts lengthens the scan
// directly, since it walks 4 roots, 4 ships, 160 hexes, 60 groups and 600 entities, 828 nodes in
// all.
constexpr int kGroups = 60;
constexpr int kEntitiesPerGroup = 10;
constexpr int kShips = 4;
constexpr int kHexesPerShip = 40;
constexpr int kQueries = 256;
constexpr zFloat kField = 400.0f;

// Nodes are held through unique_ptr because the tree and the all list keep raw pointers to them,
// which must stay valid while the owned vector grows. The all list mirrors the tree: a node linked
// without being added there would make the two searches disagree.
struct zSRun {
  zCNode global, factions[3];
  std::vector<std::unique_ptr<zCNode>> owned;
  std::vector<zCNode*> all;
  std::vector<zCVec3> points;

  zCNode* Make(zCNode* parent, zInt32 kind) {
    owned.push_back(std::make_unique<zCNode>());
    zCNode* n = owned.back().get();
    n->m_iKind = kind;
    zCNode::AddChild(parent, n);
    all.push_back(n);
    return n;
  }
  // Both flags are set along with the values because the scan reads a position or radius only
  // where its flag is true.
  static void Place(zCNode* n, const zCVec3& p, zFloat r) {
    n->m_bHasPosition = true;
    n->m_v3Position = p;
    n->m_bHasRadius = true;
    n->m_fRadius = r;
  }

  zSRun() {
    for (zCNode& f : factions) zCNode::AddChild(&global, &f);
    all = {&global, &factions[0], &factions[1], &factions[2]};
    // The seed is fixed, so both benchmarks in a program build the same run and their figures can
    // be compared.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> field(-kField / 2, kField / 2), near(-6.0f, 6.0f), size(0.5f, 1.5f);
    for (int s = 0; s < kShips; ++s) {
      zCNode* ship = Make(&factions[0], 0);
      const zCVec3 centre(field(random), 0.0f, field(random));
      Place(ship, centre, 0.0f);
      for (int h = 0; h < kHexesPerShip; ++h) Place(Make(ship, 1), centre + zCVec3(near(random), 0, near(random)), 0.5f);
      // The ship keeps the centre it was given and takes just its radius from its hexes, so this
      // has to follow the loop that places them.
      zCNode::UpdateRadiusFromChildren(ship);
    }
    for (int g = 0; g < kGroups; ++g) {
      // Groups alternate between the second and third faction, 30 each (g = 0 goes to factions[1],
      // g = 1 to factions[2]), while the first holds the ships.
      zCNode* group = Make(&factions[1 + g % 2], 3);
      const zCVec3 centre(field(random), 0.0f, field(random));
      for (int e = 0; e < kEntitiesPerGroup; ++e) {
        Place(Make(group, 4), centre + zCVec3(near(random), 0, near(random)), size(random));
      }
      // A group is never placed directly, so its position comes from its entities, and it is set
      // before the radius that goes with it.
      zCNode::UpdateCenterFromChildren(group);
      zCNode::UpdateRadiusFromChildren(group);
    }
    for (int q = 0; q < kQueries; ++q) points.emplace_back(field(random), 0.0f, field(random));
  }
};

// The scan: every node of the run tested alone, as the tree would test it without its pruning.
void ScanInRadius(const std::vector<zCNode*>& all, zCNode::zCNodeArray& results, zInt32 kind, const zCVec3& centre,
                  zFloat radius) {
  for (zCNode* n : all) {
    if (!n->Matches(kind)) continue;
    // The node's own radius widens the search, and mere touching is not a hit: with radius 20 and
    // a node of radius 1, a distance of 20.9 is kept and 21 is skipped. A matching node without a
    // position passes this test and is appended.
    if (n->m_bHasPosition &&
        !(radius + (n->m_bHasRadius ? n->m_fRadius : 0.0f) > zCVec3::Distance(n->m_v3Position, centre))) {
      continue;
    }
    results.Append(n);
  }
}

// On entry best is the distance to beat, on return the distance found; null means nothing beat it.
// Distances run to the node's edge, so 10 away with radius 1.5 (8.5) beats 9.2 away with radius
// 0.5 (8.7), and a point inside a node gives a negative value. On a tie the earlier node stays.
zCNode* ScanNearest(const std::vector<zCNode*>& all, zInt32 kind, const zCVec3& point, zFloat& best) {
  zCNode* found = nullptr;
  for (zCNode* n : all) {
    if (!n->Matches(kind) || !n->m_bHasPosition) continue;
    const zFloat d = zCVec3::Distance(n->m_v3Position, point) - (n->m_bHasRadius ? n->m_fRadius : 0.0f);
    if (best > d) {
      best = d;
      found = n;
    }
  }
  return found;
}

// Runs both callbacks in turn within each iteration, so a change in machine speed falls on both.
// Each callback must make exactly kQueries queries, as the rates assume it: 100 iterations count
// as 25,600 queries.
template <class Tree, class Scan>
void Compare(benchmark::State& state, const char* name, Tree&& tree, Scan&& scan) {
  double treeTime = 0, scanTime = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    tree();
    treeTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    scan();
    scanTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double queries = double(kQueries) * double(state.iterations());
  state.counters[std::string(name) + "_per_s"] = queries / treeTime;
  state.counters["scan_per_s"] = queries / scanTime;
  state.counters[std::string(name) + "_over_scan"] = treeTime / scanTime;
}

void BM_QueryInRadius(benchmark::State& state) {
  zSRun run;
  zCNode::zCNodeArray results;
  // The same nodes, in either order, before anything is timed.
  for (const zCVec3& p : run.points) {
    results.SetCount(0);
    zCNode::QueryInRadius(&run.global, results, nullptr, 4, p, 20.0f);
    // The count is saved because the scan reuses the same array. Just the counts are compared, not
    // which nodes were found.
    const zUInt fromTree = results.GetCount();
    results.SetCount(0);
    ScanInRadius(run.all, results, 4, p, 20.0f);
    if (results.GetCount() != fromTree) {
      state.SkipWithError("the tree and the scan disagree");
      return;
    }
  }
  zUInt found = 0;
  Compare(
      state, "query_in_radius",
      [&] {
        for (const zCVec3& p : run.points) {
          results.SetCount(0);
          zCNode::QueryInRadius(&run.global, results, nullptr, 4, p, 20.0f);
          found += results.GetCount();
        }
      },
      [&] {
        for (const zCVec3& p : run.points) {
          results.SetCount(0);
          ScanInRadius(run.all, results, 4, p, 20.0f);
          found += results.GetCount();
        }
      });
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_QueryInRadius)->Unit(benchmark::kMicrosecond);

void BM_FindNearest(benchmark::State& state) {
  zSRun run;
  for (const zCVec3& p : run.points) {
    zCNode* best = nullptr;
    zFloat d = 1e9f, scanD = 1e9f;
    zCNode::FindNearest(&run.global, best, d, nullptr, 4, p);
    // This compares the nodes themselves, so it is stricter than the count check of the radius
    // query.
    if (ScanNearest(run.all, 4, p, scanD) != best) {
      state.SkipWithError("the tree and the scan disagree");
      return;
    }
  }
  zCNode* sink = nullptr;
  Compare(
      state, "find_nearest",
      [&] {
        for (const zCVec3& p : run.points) {
          // The bound has to start afresh for each point, or a close hit from an earlier query
          // would shut out later ones.
          zFloat d = 1e9f;
          zCNode::FindNearest(&run.global, sink, d, nullptr, 4, p);
        }
      },
      [&] {
        for (const zCVec3& p : run.points) {
          zFloat d = 1e9f;
          sink = ScanNearest(run.all, 4, p, d);
        }
      });
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FindNearest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

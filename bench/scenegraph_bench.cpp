// A clean transform update of a scene graph of 10,000 nodes (100 under the root, 99 under each of
// them), against a plain loop that multiplies parent x local over a std::vector of the same 10,000
// matrices, as a graph without dirty flags would have to every frame. Each iteration times one of
// each in turn; the counter "clean_update_over_plain_loop" is the walk's time over the loop's.
// The second benchmark forces the update of 10,000 matrix nodes (100 under the root, 99 under each)
// against the same double-precision parent x local products in a plain loop over a std::vector of
// matrices: "forced_matrix_update_over_plain_loop".
#include "zBenchTime.h"
#include "engine/scene3d/zSceneGraph.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kTop = 100;
constexpr int kPerTop = 99;

void BM_CleanUpdateTransforms(benchmark::State& state) {
  zCSceneGraph graph;
  std::vector<zCMatrix4> local, world;
  std::vector<int> parent;
  for (int i = 0; i < kTop; ++i) {
    auto* top = new zCBasic3dGraphNode();
    top->AttachTo(&graph.m_oRoot);
    top->SetPosition(zCVec3(zFloat(i), 0.0f, 0.0f));
    const int topIndex = int(local.size());
    local.push_back(zCMatrix4::Identity);
    zCMatrix4::Translate(local.back(), zCVec3(zFloat(i), 0.0f, 0.0f));
    parent.push_back(-1);
    for (int j = 0; j < kPerTop; ++j) {
      auto* child = new zCBasic3dGraphNode();
      child->AttachTo(top);
      child->SetPosition(zCVec3(0.0f, zFloat(j), 0.0f));
      local.push_back(zCMatrix4::Identity);
      zCMatrix4::Translate(local.back(), zCVec3(0.0f, zFloat(j), 0.0f));
      parent.push_back(topIndex);
    }
  }
  world.resize(local.size());
  graph.m_oRoot.UpdateTransforms(false);
  double walk = 0, loop = 0;
  for (auto _ : state) {
    walk += zbench::Seconds([&] { benchmark::DoNotOptimize(graph.m_oRoot.UpdateTransforms(false)); });
    loop += zbench::Seconds([&] {
      for (std::size_t i = 0; i < local.size(); ++i) {
        if (parent[i] < 0) world[i] = local[i];
        else zCMatrix4::MultiplyFull(local[i], world[std::size_t(parent[i])], world[i]);
      }
      benchmark::DoNotOptimize(world.data());
    });
  }
  state.counters["clean_update_over_plain_loop"] = loop > 0 ? walk / loop : 0;
  state.SetItemsProcessed(state.iterations() * zInt64(local.size()));
}
BENCHMARK(BM_CleanUpdateTransforms)->Unit(benchmark::kMicrosecond);

// What a matrix node computes: parent rows times local columns, in double, rounded once.
void MultiplyInDouble(const zCMatrix4& parent, const zCMatrix4& local, zCMatrix4& out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += double(parent[4 * r + k]) * double(local[4 * k + c]);
      out[4 * r + c] = zFloat(sum);
    }
}

void BM_ForcedMatrixNodeUpdate(benchmark::State& state) {
  zCSceneGraph graph;
  std::vector<zCMatrix4> local, world;
  std::vector<int> parent;
  const auto add = [&](zI3dGraphNode* under, int parentIndex, const zCVec3& at) {
    auto* node = new zCMatrix3dGraphNode();
    node->AttachTo(under);
    zCMatrix4::Translate(node->m_mLocal, at);
    local.push_back(node->m_mLocal);
    parent.push_back(parentIndex);
    return node;
  };
  for (int i = 0; i < kTop; ++i) {
    const int topIndex = int(local.size());
    zCMatrix3dGraphNode* top = add(&graph.m_oRoot, -1, zCVec3(zFloat(i), 0.0f, 0.0f));
    for (int j = 0; j < kPerTop; ++j) add(top, topIndex, zCVec3(0.0f, zFloat(j), 0.0f));
  }
  world.resize(local.size());
  double walk = 0, loop = 0;
  for (auto _ : state) {
    walk += zbench::Seconds([&] { benchmark::DoNotOptimize(graph.m_oRoot.UpdateTransforms(true)); });
    loop += zbench::Seconds([&] {
      for (std::size_t i = 0; i < local.size(); ++i)
        MultiplyInDouble(parent[i] < 0 ? zCMatrix4::Identity : world[std::size_t(parent[i])], local[i], world[i]);
      benchmark::DoNotOptimize(world.data());
    });
  }
  state.counters["forced_matrix_update_over_plain_loop"] = loop > 0 ? walk / loop : 0;
  state.SetItemsProcessed(state.iterations() * zInt64(local.size()));
}
BENCHMARK(BM_ForcedMatrixNodeUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Pooled node lists against std::list with the default allocator: small payloads pushed at the
// back, then popped from the front, 1,000,000 of them per run (one list of 1,000,000, or a list of
// 1,000 filled and emptied 1,000 times). Each iteration runs the sequence once on each list; the
// counter "nodelist_over_stdlist" is node-list time / std::list time.
//
// With a million live nodes both lists are bound by memory. A new pool block hands its items out
// from the last one down, so node addresses run in 1 KB saw-teeth that the hardware prefetcher
// follows worse than the one straight run glibc carves: expect a ratio above 1 there. With a list
// that stays in cache, as the engine's lists do, taking and giving back are a few pointer moves.
#include "common/core/zNodeList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <list>

namespace {

struct Key {
  float fTime;
  float fValue;
};

constexpr int kTotal = 1000000;

double RunNodeList(zCTNodeList<Key>& list, int count) {
  const auto start = std::chrono::steady_clock::now();
  float sum = 0;
  for (int rep = 0; rep < kTotal / count; ++rep) {
    for (int i = 0; i < count; ++i) *list.PushBack() = Key{float(i), 1.0f};
    while (list.GetCount() != 0) {
      zCTNodeList<Key>::Node* pNode = list.Begin();
      sum += list.Payload(pNode)->fTime;
      list.PopFront();
      list.ReleaseNode(pNode);
    }
  }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double RunStdList(std::list<Key>& list, int count) {
  const auto start = std::chrono::steady_clock::now();
  float sum = 0;
  for (int rep = 0; rep < kTotal / count; ++rep) {
    for (int i = 0; i < count; ++i) list.push_back(Key{float(i), 1.0f});
    while (!list.empty()) {
      sum += list.front().fTime;
      list.pop_front();
    }
  }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PushBackPopFront(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  zCTNodeList<Key> nodes;
  std::list<Key> standard;
  // One untimed round each first: the pool keeps its blocks and glibc its freed chunks, so the
  // timed rounds compare the lists on memory they already hold rather than the system's first touch
  // of 32-48 MB, which a single timed round of a million items would otherwise mostly be.
  RunNodeList(nodes, count);
  RunStdList(standard, count);
  double pooledTime = 0, standardTime = 0;
  for (auto _ : state) {
    pooledTime += RunNodeList(nodes, count);
    standardTime += RunStdList(standard, count);
    benchmark::ClobberMemory();
  }
  const double items = static_cast<double>(state.iterations()) * kTotal;
  state.counters["nodelist_ns_per_item"] = pooledTime / items * 1e9;
  state.counters["stdlist_ns_per_item"] = standardTime / items * 1e9;
  state.counters["nodelist_over_stdlist"] = pooledTime / standardTime;
}

}  // namespace

BENCHMARK(BM_PushBackPopFront)->Arg(kTotal)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

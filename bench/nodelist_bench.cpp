// Pooled node lists against std::list with the default allocator: small payloads pushed at the
// back, then popped from the front, 1,000,000 of them per run (one list of 1,000,000, or a list of
// 1,000 filled and emptied 1,000 times). Each iteration runs the sequence once on each list; the
// counter "nodelist_over_stdlist" is node-list time / std::list time.
// A second benchmark walks one intrusive list of 10,000 nodes with zCTNodeListIterator and with the
// plain Next steps of the list, in the same run; the counter "iterator_over_plainwalk" is iterator
// time / plain time, the price of the registration and of the resume node.
//
// With a million live nodes both lists are bound by memory. A new pool block hands its items out
// from the last one down, so node addresses run in 1 KB saw-teeth that the hardware prefetcher
// follows worse than the one straight run glibc carves: expect a ratio above 1 there. With a list
// that stays in cache, as the engine's lists do, taking and giving back are a few pointer moves.
#include "common/core/zNodeList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <list>
#include <vector>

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

struct Linked {
  Linked* m_pNext = nullptr;
  Linked* m_pPrev = nullptr;
  zCTIntrusiveList<Linked>* m_pOwner = nullptr;
  float fValue = 1.0f;
};
struct LinkedList : zCTIntrusiveList<Linked> {};

constexpr int kWalkNodes = 10000;
constexpr int kWalksPerRound = 100;

double WalkWithIterator(LinkedList& list) {
  const auto start = std::chrono::steady_clock::now();
  float sum = 0;
  for (int rep = 0; rep < kWalksPerRound; ++rep) {
    for (zCTNodeListIterator<Linked> it(list); it.IsValid(); it.Next()) sum += it.Get()->fValue;
    benchmark::DoNotOptimize(sum);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double WalkPlain(LinkedList& list) {
  const auto start = std::chrono::steady_clock::now();
  float sum = 0;
  for (int rep = 0; rep < kWalksPerRound; ++rep) {
    for (Linked* p = list.Begin(); !LinkedList::AtEnd(p); p = LinkedList::Next(p)) sum += p->fValue;
    benchmark::DoNotOptimize(sum);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_IteratorWalk(benchmark::State& state) {
  std::vector<Linked> nodes(kWalkNodes);
  LinkedList list;
  for (Linked& node : nodes) list.LinkBack(&node);
  double iteratorTime = 0, plainTime = 0;
  for (auto _ : state) {
    iteratorTime += WalkWithIterator(list);
    plainTime += WalkPlain(list);
  }
  const double steps = static_cast<double>(state.iterations()) * kWalksPerRound * kWalkNodes;
  state.counters["iterator_ns_per_node"] = iteratorTime / steps * 1e9;
  state.counters["plainwalk_ns_per_node"] = plainTime / steps * 1e9;
  state.counters["iterator_over_plainwalk"] = iteratorTime / plainTime;
}

}  // namespace

BENCHMARK(BM_IteratorWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushBackPopFront)->Arg(kTotal)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// The engine heap against glibc malloc on the same request sequences. Each iteration runs the
// sequence once on each allocator; the counter "engine_over_glibc" is engine time / glibc time.
#include "common/core/zHeap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct Workload {
  std::vector<std::size_t> sizes;
  std::vector<std::uint32_t> freeOrder;
};

Workload Make(std::size_t count, bool mixed) {
  std::mt19937 rng(20240607u);  // fixed: both allocators and every run see the same sequence
  Workload w;
  w.sizes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!mixed)
      w.sizes.push_back(16 + rng() % (128 - 16 + 1));
    else if (rng() % 10 != 0)
      w.sizes.push_back(8 + rng() % (512 - 8 + 1));
    else
      w.sizes.push_back(4096 + rng() % (1024 * 1024 - 4096 + 1));
  }
  w.freeOrder.resize(count);
  std::iota(w.freeOrder.begin(), w.freeOrder.end(), 0u);
  std::shuffle(w.freeOrder.begin(), w.freeOrder.end(), rng);
  return w;
}

template <class Alloc, class Free>
double RunOnce(const Workload& w, std::vector<void*>& blocks, Alloc alloc, Free release) {
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < w.sizes.size(); ++i) {
    blocks[i] = alloc(w.sizes[i]);
    *static_cast<volatile char*>(blocks[i]) = 1;
  }
  for (std::uint32_t i : w.freeOrder) release(blocks[i]);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Compare(benchmark::State& state, std::size_t count, bool mixed) {
  const Workload w = Make(count, mixed);
  std::vector<void*> blocks(count);
  double engine = 0, glibc = 0;
  for (auto _ : state) {
    engine += RunOnce(w, blocks, [](std::size_t n) { return zAlloc(n); }, [](void* p) { zFree(p); });
    glibc += RunOnce(w, blocks, [](std::size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
    benchmark::ClobberMemory();
  }
  const double ops = static_cast<double>(state.iterations()) * static_cast<double>(count);
  state.counters["engine_ns_per_block"] = engine / ops * 1e9;
  state.counters["glibc_ns_per_block"] = glibc / ops * 1e9;
  state.counters["engine_over_glibc"] = engine / glibc;
}

// (a) 90 % of blocks 8-512 bytes, 10 % 4 KiB-1 MiB, freed in random order.
void BM_HeapMixed(benchmark::State& state) { Compare(state, 1000, true); }
// (b) small blocks only, 16-128 bytes, freed in random order.
void BM_HeapSmall(benchmark::State& state) { Compare(state, 10000, false); }

}  // namespace

BENCHMARK(BM_HeapMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeapSmall)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// The growable array against std::vector on the same work. Each iteration runs the work once on
// each container; the counter "zarray_over_std" is array time / std::vector time.
#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using zbench::Seconds;

void Report(benchmark::State& state, double engine, double standard, double ops) {
  state.counters["zarray_ns_per_op"] = engine / ops * 1e9;
  state.counters["std_ns_per_op"] = standard / ops * 1e9;
  state.counters["zarray_over_std"] = engine / standard;
}

// Appending 1,000,000 ints to an empty container, the most common use of the array.
void BM_AppendInts(benchmark::State& state) {
  constexpr int kCount = 1000000;
  double engine = 0, standard = 0;
  for (auto _ : state) {
    engine += Seconds([] {
      zCTArray<int> a;
      for (int i = 0; i < kCount; ++i) a.Append(i);
      benchmark::DoNotOptimize(a.GetItems());
    });
    standard += Seconds([] {
      std::vector<int> v;
      for (int i = 0; i < kCount; ++i) v.push_back(i);
      benchmark::DoNotOptimize(v.data());
    });
  }
  Report(state, engine, standard, double(state.iterations()) * kCount);
}

// Inserting a string at the front of 1,000 strings and removing it again: the array moves its
// strings as raw bytes, std::vector moves std::string objects one by one.
void BM_FrontInsertRemoveStrings(benchmark::State& state) {
  constexpr int kStrings = 1000;
  constexpr int kRounds = 1000;
  const char* text = "a text longer than the short-string buffer";
  zCTArray<zCString> array;
  std::vector<std::string> vector;
  for (int i = 0; i < kStrings; ++i) {
    array.Append(zCString(zCStringView::FromSz(text)));
    vector.emplace_back(text);
  }
  const zCString engineItem(zCStringView::FromSz(text));
  const std::string standardItem(text);
  double engine = 0, standard = 0;
  for (auto _ : state) {
    engine += Seconds([&] {
      for (int r = 0; r < kRounds; ++r) {
        array.Insert(0, engineItem);
        array.RemoveAt(0);
      }
    });
    standard += Seconds([&] {
      for (int r = 0; r < kRounds; ++r) {
        vector.insert(vector.begin(), standardItem);
        vector.erase(vector.begin());
      }
    });
    benchmark::ClobberMemory();
  }
  Report(state, engine, standard, double(state.iterations()) * kRounds);
}

}  // namespace

BENCHMARK(BM_AppendInts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontInsertRemoveStrings)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// The fixed-array form of the game's fields against the vector form over the same 1,000 elements:
// floats, and game-object pointers, which write two values of their own per item. Each iteration
// saves (or loads) the elements through memory with both forms in turn, in the binary and the text
// format; "fixed_over_vector" is fixed-array time / vector time, the items-per-second counters
// give each form's rate.
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"
#include "common/streams/zMemoryStream.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoPtr.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

// The pointers here are never bound, so no referrer list points into the vector's storage and it
// may move them as bytes.
struct BenchGoPtr : zCTGoPtr<zCGameObject> {};
Z_DECLARE_RELOCATABLE(BenchGoPtr);

namespace {

using zbench::Seconds;

constexpr int kCount = 1000;

template <class T>
struct Elements {
  T fixed[kCount];
  zCTArray<T> vector;
  Elements() {
    zbench::BuildRegistry(kRows);
    vector.AppendDefault(kCount);
    for (int i = 0; i < kCount; ++i) {
      if constexpr (std::is_same_v<T, zFloat>) {
        fixed[i] = vector[i] = zFloat(i) * 0.25f;
      } else {
        const std::string name = "level:Target" + std::to_string(i);
        fixed[i].SetTargetName(zCStringView::FromSz(name.c_str()));
        vector[i].SetTargetName(zCStringView::FromSz(name.c_str()));
      }
    }
  }
  static constexpr zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable)};
};

void Report(benchmark::State& state, double fixed, double vector) {
  const double items = double(state.iterations()) * kCount;
  state.counters["fixed_items_per_s"] = items / fixed;
  state.counters["vector_items_per_s"] = items / vector;
  state.counters["fixed_over_vector"] = fixed / vector;
}

template <class T>
bool Fixed(zISerializer& serializer, Elements<T>& e) { return zSerializeFixedArray(serializer, e.fixed, "m_aItems"); }
template <class T>
bool Vector(zISerializer& serializer, Elements<T>& e) { return zSerializeVector(serializer, e.vector); }

// The two formats: their saver, loader, memory to save into, and a reader over saved memory.
struct Binary {
  using Saver = zCBinarySaver;
  using Loader = zCBinaryLoader;
  using Store = zCMemoryStream;
  static zCMemoryReader Reader(const Store& s) { return zCMemoryReader(s.GetData(), s.GetSize()); }
};
struct Text {
  using Saver = zCTextSaver;
  using Loader = zCTextLoader;
  using Store = zCTStringTextFile;
  static zCTStringTextFile Reader(const Store& s) { return zCTStringTextFile(s.GetText()); }
};

template <class T, class Format>
void BM_Save(benchmark::State& state) {
  Elements<T> e;
  double fixed = 0, vector = 0;
  for (auto _ : state) {
    typename Format::Store a, b;
    typename Format::Saver fixedSaver, vectorSaver;
    fixedSaver.Attach(&a);
    vectorSaver.Attach(&b);
    fixed += Seconds([&] { if (!Fixed(fixedSaver, e)) std::abort(); });
    vector += Seconds([&] { if (!Vector(vectorSaver, e)) std::abort(); });
  }
  Report(state, fixed, vector);
}

template <class T, class Format>
void BM_Load(benchmark::State& state) {
  Elements<T> e;
  typename Format::Store fixedData, vectorData;
  {
    typename Format::Saver a, b;
    a.Attach(&fixedData);
    b.Attach(&vectorData);
    if (!Fixed(a, e) || !Vector(b, e)) std::abort();
  }
  double fixed = 0, vector = 0;
  for (auto _ : state) {
    auto a = Format::Reader(fixedData);
    auto b = Format::Reader(vectorData);
    typename Format::Loader fixedLoader, vectorLoader;
    fixedLoader.Attach(&a);
    vectorLoader.Attach(&b);
    fixed += Seconds([&] { if (!Fixed(fixedLoader, e)) std::abort(); });
    vector += Seconds([&] { if (!Vector(vectorLoader, e)) std::abort(); });
  }
  Report(state, fixed, vector);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Save, zFloat, Binary);
BENCHMARK_TEMPLATE(BM_Save, BenchGoPtr, Binary);
BENCHMARK_TEMPLATE(BM_Save, zFloat, Text);
BENCHMARK_TEMPLATE(BM_Save, BenchGoPtr, Text);
BENCHMARK_TEMPLATE(BM_Load, zFloat, Binary);
BENCHMARK_TEMPLATE(BM_Load, BenchGoPtr, Binary);
BENCHMARK_TEMPLATE(BM_Load, zFloat, Text);
BENCHMARK_TEMPLATE(BM_Load, BenchGoPtr, Text);
BENCHMARK_MAIN();

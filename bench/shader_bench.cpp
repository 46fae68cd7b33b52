// The two per-draw look-ups of the shader code against a standard container on the same work, each
// iteration running both:
// - 1,000,000 zCShaderParamSet::FindParam calls on a 64-parameter set against the same look-ups in
//   a std::unordered_map<uint32_t, zIShaderParam*> ("set_over_unordered_map");
// - 1,000,000 zCShader::GetVariant calls on a 64-key variant table against the same look-ups in a
//   std::map<uint64_t, zCResourceHandle> ("table_over_map").

#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "zBenchTime.h"
#include "zTestResources.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using zbench::Seconds;

constexpr int kEntries = 64;
constexpr int kLookups = 1000000;

void BM_FindParam(benchmark::State& state) {
  zCShaderParamSet set;
  std::unordered_map<uint32_t, zIShaderParam*> map;
  std::vector<zUInt32> ids;
  for (int i = 0; i < kEntries; ++i) {
    const std::string name = "param" + std::to_string(i);
    zIShaderParam* param = set.AddFloatParam(zMakeShaderParamName(zCStringView::FromSz(name.c_str())));
    ids.push_back(param->m_oName.m_uId);
    map[param->m_oName.m_uId] = param;
  }
  set.RebuildIndex();

  double ours = 0, standard = 0;
  zUInt64 sink = 0;
  for (auto _ : state) {
    ours += Seconds([&] {
      for (int i = 0; i < kLookups; ++i) sink += zUInt64(set.FindParam(ids[i % kEntries]) != nullptr);
    });
    standard += Seconds([&] {
      for (int i = 0; i < kLookups; ++i) sink += zUInt64(map.find(ids[i % kEntries])->second != nullptr);
    });
  }
  benchmark::DoNotOptimize(sink);
  const double ops = double(state.iterations()) * kLookups;
  state.counters["set_ns_per_lookup"] = ours / ops * 1e9;
  state.counters["unordered_map_ns_per_lookup"] = standard / ops * 1e9;
  state.counters["set_over_unordered_map"] = ours / standard;
}
BENCHMARK(BM_FindParam)->Unit(benchmark::kMillisecond);

void BM_GetVariant(benchmark::State& state) {
  // A shader without a file: its variants are entered unbuilt, so no render module is needed.
  zCResourceHandle shaderHandle;
  zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCShader::GetStaticMetaClass()), zGetShaderManager(), zRESOURCE_DEFAULT_FLAGS, shaderHandle);
  zCShader* shader = zShaderOf(shaderHandle);
  std::map<uint64_t, zCResourceHandle> map;
  std::vector<zUInt64> keys;
  for (int i = 0; i < kEntries; ++i) {
    // Keys spread over both words, as light and shadow bits make them.
    const zUInt64 key = (zUInt64(i * 0x9E37u) << 24) ^ zUInt64(0x30 + i);
    keys.push_back(key);
    map[key] = shader->GetVariant(key);
  }

  double ours = 0, standard = 0;
  zUInt64 sink = 0;
  for (auto _ : state) {
    ours += Seconds([&] {
      for (int i = 0; i < kLookups; ++i) sink += zUInt64(shader->GetVariant(keys[i % kEntries]).Peek() != nullptr);
    });
    standard += Seconds([&] {
      for (int i = 0; i < kLookups; ++i) sink += zUInt64(map.find(keys[i % kEntries])->second.Peek() != nullptr);
    });
  }
  benchmark::DoNotOptimize(sink);
  const double ops = double(state.iterations()) * kLookups;
  state.counters["table_ns_per_lookup"] = ours / ops * 1e9;
  state.counters["map_ns_per_lookup"] = standard / ops * 1e9;
  state.counters["table_over_map"] = ours / standard;

  map.clear();
  shaderHandle.Release();
  zGetShaderManager().DestroyAll();
  zTestResourceManager<zCShaderVariant>().DestroyAll();
}
BENCHMARK(BM_GetVariant)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

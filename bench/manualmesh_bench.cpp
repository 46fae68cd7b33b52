// The run's shapes built in code: an arc of 128 segments a turn over a half turn and a ring of 256
// segments rebuilt in place in one holder's mesh buffer, against the same two shapes built by the
// same builders into a newly made mesh buffer each time, in the same run. The counter
// "inplace_over_newbuffer" is in-place time / new-buffer time.
#include "game/hud/zVhManualMesh.h"

#include "common/reflection/zMetaClassLister.h"
#include "engine/render/zMeshBuffer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <numbers>

namespace {

constexpr zFloat kPi = std::numbers::pi_v<zFloat>;
// Made in memory with its render data at once, as the holder's own buffer is.
constexpr zUInt32 kBufferOptions = 5;

void NewBuffer(zCResourceHandle& handle) {
  zGetMeshBuffer(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), kBufferOptions);
}

void BuildShapes(zCVhManualMesh& arc, zCVhManualMesh& ring, zFloat phase) {
  const zCColor colour(0.0f, 1.0f, 0.93f, 1.0f);
  arc.BuildArc(zCVec3(0, 0, 0), 4.0f, phase, phase + kPi, 0.2f, 128, 1.0f, 0.0f, 0.2f, 0.49f, colour);
  ring.BuildRing(6.0f, 0.3f, 256, phase, kPi * 0.5f, true, 0.0f, colour, colour, zCVec3(0, 0, 0));
}

void BM_ManualMeshRebuild(benchmark::State& state) {
  zCMeshBuffer::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zCVhManualMesh arc, ring;
  NewBuffer(arc.m_hMeshBuffer);
  NewBuffer(ring.m_hMeshBuffer);
  double inPlaceTime = 0, newBufferTime = 0;
  zFloat phase = 0.0f;
  for (auto _ : state) {
    phase += 0.01f;
    auto begin = std::chrono::steady_clock::now();
    BuildShapes(arc, ring, phase);
    benchmark::ClobberMemory();
    inPlaceTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    begin = std::chrono::steady_clock::now();
    {
      zCVhManualMesh freshArc, freshRing;
      NewBuffer(freshArc.m_hMeshBuffer);
      NewBuffer(freshRing.m_hMeshBuffer);
      BuildShapes(freshArc, freshRing, phase);
      benchmark::ClobberMemory();
    }
    zGetMeshBufferManager().PurgeUnusedAll(false);
    newBufferTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["inplace_over_newbuffer"] = inPlaceTime / newBufferTime;
}
BENCHMARK(BM_ManualMeshRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

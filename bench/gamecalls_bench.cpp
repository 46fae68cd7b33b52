// Delayed game calls and script methods against their plain alternatives.
//
// BM_CallScheduler: 100,000 calls with pseudo-random delays in [0, 1) s are scheduled over 1,000
// frames of a scene (100 a frame, 1/60 s apart) and run by the scene's call scheduler as they fall
// due, then the rest at the end. The alternative keeps the same schedule in a
// std::multimap<float, entry> (inserted before equal keys, so that ties run newest first as the
// scheduler's do) and runs it the same way. Counter "scheduler_over_multimap": scheduler time /
// multimap time, both measured in the same run.
//
// BM_InvokeFloatMethod: a method taking one float called through its meta method with an argument
// holder, against a direct virtual call of the same method. Counter "invoke_over_virtual".
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "engine/game/zGameCallScheduler.h"
#include "engine/game/zGameScene.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kCalls = 100000;
constexpr int kFrames = 1000;
constexpr int kCallsPerFrame = kCalls / kFrames;
constexpr float kDt = 1.0f / 60.0f;

class zCBenchCall : public zIGameCall {
 public:
  void Execute() override { ++m_uRuns; }
  zUInt64 m_uRuns = 0;
};

// The delays, the same in every run of both sides.
std::vector<float> BenchDelays() {
  std::vector<float> delays(kCalls);
  zUInt32 seed = 12345;
  for (float& delay : delays) {
    seed = seed * 1664525u + 1013904223u;
    delay = float(seed >> 8) / float(1u << 24);
  }
  return delays;
}

void BM_CallScheduler(benchmark::State& state) {
  const std::vector<float> delays = BenchDelays();
  std::vector<std::unique_ptr<zCBenchCall>> calls;
  for (int i = 0; i < kCallsPerFrame; ++i) calls.push_back(std::make_unique<zCBenchCall>());
  zCGameScene scene;
  const zSGameCallContext context;
  double schedulerTime = 0, multimapTime = 0;

  struct zSEntry {
    zIGameCall* m_pCall;
    zSGameCallContext m_oContext;
  };
  for (auto _ : state) {
    scene.Start();
    schedulerTime += zbench::Seconds([&] {
      zCGameCallScheduler& scheduler = scene.m_oCallScheduler;
      for (int frame = 0; frame < kFrames; ++frame) {
        const double now = double(scene.m_oTime.m_fTime);
        for (int i = 0; i < kCallsPerFrame; ++i) {
          scheduler.Schedule(calls[std::size_t(i)].get(), context, float(double(delays[std::size_t(frame * kCallsPerFrame + i)]) + now));
        }
        scene.m_oTime = {kDt, scene.m_oTime.m_fTime + kDt};
        scheduler.Update(&scene.m_oTime);
      }
      const zSTimePair end{0.0f, scene.m_oTime.m_fTime + 2.0f};
      scheduler.Update(&end);
    });
    scene.Stop();

    multimapTime += zbench::Seconds([&] {
      std::multimap<float, zSEntry> queue;
      zSTimePair time{0.0f, 0.0f};
      const auto run = [&queue](float until) {
        while (!queue.empty() && queue.begin()->first <= until) {
          const zSEntry entry = queue.begin()->second;
          queue.erase(queue.begin());
          entry.m_pCall->Execute();
        }
      };
      for (int frame = 0; frame < kFrames; ++frame) {
        const double now = double(time.m_fTime);
        for (int i = 0; i < kCallsPerFrame; ++i) {
          const float due = float(double(delays[std::size_t(frame * kCallsPerFrame + i)]) + now);
          queue.emplace_hint(queue.lower_bound(due), due, zSEntry{calls[std::size_t(i)].get(), context});
        }
        time = {kDt, time.m_fTime + kDt};
        run(time.m_fTime);
      }
      run(time.m_fTime + 2.0f);
    });
  }
  zUInt64 runs = 0;
  for (const auto& call : calls) runs += call->m_uRuns;
  if (runs != zUInt64(state.iterations()) * 2 * kCalls) state.SkipWithError("not every call ran");
  state.counters["scheduler_over_multimap"] = schedulerTime / multimapTime;
}
BENCHMARK(BM_CallScheduler)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------------

class zCBenchMover {
  Z_REFLECT(zCBenchMover, zCNullClass, 0x7E572101, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta) { Z_META_METHOD(meta, zCBenchMover, Sc_SetSpeed, 0x7E572102, "Speed"); }
  virtual ~zCBenchMover() = default;
  virtual void Sc_SetSpeed(float fSpeed) { m_fSum += fSpeed; }
  float m_fSum = 0.0f;
};

void BM_InvokeFloatMethod(benchmark::State& state) {
  static const bool s_bBuilt = [] {
    zAnnounceBuiltinMetaTypes();
    static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zCBenchMover)};
    zAnnounceMetaTypes(kRows);
    zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
    zCMetaClassLister::Get().InvokeStaticConstructors();
    return true;
  }();
  (void)s_bBuilt;
  const zCMetaMethod* method = zCBenchMover::GetStaticMetaClass()->FindMethodById(0x7E572102, false);
  if (!method) {
    state.SkipWithError("the method was not declared");
    return;
  }
  zCBenchMover mover;
  zCBenchMover* volatile target = &mover;
  float speed = 0.5f;
  zCTArray<zCValueHolder> arguments;
  arguments.Append(zCValueHolder(zGetBasicMetaClass<zEBasicTypeId::zFloat>(), &speed, false));
  constexpr int kCallsPerStep = 100000;
  double invokeTime = 0, virtualTime = 0;
  for (auto _ : state) {
    invokeTime += zbench::Seconds([&] {
      for (int i = 0; i < kCallsPerStep; ++i) method->Invoke(target, arguments, nullptr);
    });
    virtualTime += zbench::Seconds([&] {
      for (int i = 0; i < kCallsPerStep; ++i) target->Sc_SetSpeed(speed);
    });
  }
  benchmark::DoNotOptimize(mover.m_fSum);
  state.counters["invoke_over_virtual"] = invokeTime / virtualTime;
}
BENCHMARK(BM_InvokeFloatMethod);

}  // namespace

BENCHMARK_MAIN();

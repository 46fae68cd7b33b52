// Empty engine frames at 320x240, against the bare clear and swap of a platform window of the same
// size: the ratio is what the engine frame (messages, settings poll, update, per-window render and
// present) costs over the swap itself. Frames per second are reported as the items rate; the bare
// swap runs first, and the engine frame's counter "engine_over_swap" is its wall time per frame over
// the swap's.

#include "engine/glengine/zGlEngine.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Wall seconds per bare frame, from the swap benchmark; 0 until it ran.
double s_fSwapSeconds = 0;

// Answers the wall seconds per frame.
double Warm(benchmark::State& state, void (*pfnFrame)(void*), void* pObject) {
  // The first frames on a software driver compile code: keep them out of the measure.
  for (int i = 0; i < 3; ++i) pfnFrame(pObject);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) pfnFrame(pObject);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetItemsProcessed(state.iterations());
  return state.iterations() ? seconds / double(state.iterations()) : 0;
}

void BM_BareClearAndSwap(benchmark::State& state) {
  zwin::Window window;
  if (!window.Create("bench", 320, 240)) {
    state.SkipWithError("no window");
    return;
  }
  s_fSwapSeconds = Warm(state, [](void* p) {
    glClear(GL_COLOR_BUFFER_BIT);
    static_cast<zwin::Window*>(p)->SwapBuffers();
  }, &window);
}
BENCHMARK(BM_BareClearAndSwap)->Unit(benchmark::kMicrosecond);

void BM_EmptyEngineFrame(benchmark::State& state) {
  zGlEngine engine;
  engine.m_oMainWindowRequest.m_iWidth = 320;
  engine.m_oMainWindowRequest.m_iHeight = 240;
  engine.CreateMainWindow();
  if (!engine.GetMainGlWindow()) {
    state.SkipWithError("no window");
    return;
  }
  const double frame = Warm(state, [](void* p) {
    static zSTimePair time{0.016f, 0.0f};
    time.m_fTime += time.m_fDt;
    static_cast<zGlEngine*>(p)->Frame(&time);
  }, &engine);
  if (s_fSwapSeconds > 0) state.counters["engine_over_swap"] = frame / s_fSwapSeconds;
  zIEngineWindow* pMain = engine.m_pMainWindow;
  engine.m_apWindows.Clear();
  engine.DestroyWindow(pMain);
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

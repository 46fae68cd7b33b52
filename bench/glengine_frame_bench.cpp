// Empty engine frames at 320x240, against the bare clear and swap of a platform window of the same
// size: the ratio is what the engine frame (messages, settings poll, update, per-window render and
// present) costs over the swap itself. Frames per second are reported as the items rate.

#include "engine/glengine/zGlEngine.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

namespace {

void Warm(benchmark::State& state, void (*pfnFrame)(void*), void* pObject) {
  // The first frames on a software driver compile code: keep them out of the measure.
  for (int i = 0; i < 3; ++i) pfnFrame(pObject);
  for (auto _ : state) pfnFrame(pObject);
  state.SetItemsProcessed(state.iterations());
}

void BM_EmptyEngineFrame(benchmark::State& state) {
  zGlEngine engine;
  engine.m_oMainWindowRequest.m_iWidth = 320;
  engine.m_oMainWindowRequest.m_iHeight = 240;
  engine.CreateMainWindow();
  if (!engine.GetMainGlWindow()) {
    state.SkipWithError("no window");
    return;
  }
  Warm(state, [](void* p) {
    static zSTimePair time{0.016f, 0.0f};
    time.m_fTime += time.m_fDt;
    static_cast<zGlEngine*>(p)->Frame(&time);
  }, &engine);
  zIEngineWindow* pMain = engine.m_pMainWindow;
  engine.m_apWindows.Clear();
  engine.DestroyWindow(pMain);
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);

void BM_BareClearAndSwap(benchmark::State& state) {
  zwin::Window window;
  if (!window.Create("bench", 320, 240)) {
    state.SkipWithError("no window");
    return;
  }
  Warm(state, [](void* p) {
    glClear(GL_COLOR_BUFFER_BIT);
    static_cast<zwin::Window*>(p)->SwapBuffers();
  }, &window);
}
BENCHMARK(BM_BareClearAndSwap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

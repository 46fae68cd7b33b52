// One UI frame of a 2,000-window tree (40 panels of 49 framed windows each, 2,000 windows, under one desktop, at
// 1024 x 768 on GL): the manager's mouse pass and the desktop's drawing (skin frames through the
// GL 2D module, clipped per window) against the same frame quads sent straight to the 2D module
// from an array recorded from the toolkit's own drawing once, one call per window as the toolkit
// makes them. Both are finished with glFinish; the counter "ui_over_direct" is the toolkit's time
// over the direct sending.
#include "engine/ui/zUILayout.h"
#include "zBenchUiFrame.h"

namespace {

constexpr int kUIWidth = 1024, kUIHeight = 768;
// Each panel and its 49 windows: 2,000 windows.
constexpr int kPanels = 40, kPerPanel = 50;

void BM_UIFrame(benchmark::State& state) {
  zbench::UiFrame ui(kUIWidth, kUIHeight);
  if (!ui.IsOpen(state)) return;
  zCResourceHandle skin;
  ui.m_manager.m_pDefaults->m_rSkin.GetHandle() = zbench::UiFrame::MakeTexture(skin, 196, 43);
  zCUIDesktop* desktop = ui.Desktop();
  for (int p = 0; p < kPanels; ++p) {
    zCUIWindow* panel = zNewUIWindow();
    panel->m_pLayout = &zUIFixedLayout;
    zCUIWindow::SetParent(panel, desktop);
    panel->SetPosition(p % 8 * 128, p / 8 * 150);
    panel->SetSizeRaw(124, 146);
    for (int i = 0; i < kPerPanel - 1; ++i) {
      zCUIWindow* w = zNewUIWindow();
      w->m_pLayout = &zUIFixedLayout;
      zCUIWindow::SetParent(w, panel);
      w->SetPosition(i % 7 * 17, i / 7 * 20);
      w->SetSizeRaw(16, 18);
    }
  }
  ui.TimeFramesAgainstTheirQuads(state, "ui", [](zInt32) { return 300; });
  state.counters["windows"] = double(kPanels * kPerPanel);
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// One UI frame of a 2,000-window tree (40 panels of 49 framed windows each, 2,000 windows, under one desktop, at
// 1024 x 768 on GL): the manager's mouse pass and the desktop's drawing (skin frames through the
// GL 2D module, clipped per window) against the same frame quads sent straight to the 2D module
// from an array recorded from the toolkit's own drawing once, one call per window as the toolkit
// makes them. Both are finished with glFinish; the counter "ui_over_direct" is the toolkit's time
// over the direct sending.
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGl2dRenderModule.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using zbench::Seconds;

constexpr int kUIWidth = 1024, kUIHeight = 768;
// Each panel and its 49 windows: 2,000 windows.
constexpr int kPanels = 40, kPerPanel = 50;

// The GL 2D module that can also keep the textured quads it is given, call by call.
class zCRecordingGl2d : public zCGl2dRenderModule {
 public:
  void DrawTexturedQuads(zCTexture* texture, const zS2dQuad* quads, zUInt count, bool blend) override {
    if (m_bRecording) m_aCalls.push_back(std::vector<zS2dQuad>(quads, quads + count));
    zCGl2dRenderModule::DrawTexturedQuads(texture, quads, count, blend);
  }
  bool m_bRecording = false;
  std::vector<std::vector<zS2dQuad>> m_aCalls;
};

void BM_UIFrame(benchmark::State& state) {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),  Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),     Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),      Z_META_ANNOUNCE(zIRenderModule), Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zCFont),
  };
  zbench::BuildRegistry(kRows);
  zCRecordingGl2d module2d;  // the current 2D module while it lives
  zCGlRenderModule module;
  zCUIManager manager;
  {
    zGlEngine engine;
    engine.m_apModules.Append(&module);
    engine.m_pUIDesktop = &manager;
    engine.m_oMainWindowRequest.m_iWidth = kUIWidth;
    engine.m_oMainWindowRequest.m_iHeight = kUIHeight;
    engine.CreateMainWindow();
    if (!engine.GetMainGlWindow()) {
      state.SkipWithError("no window");
      return;
    }
    zCResourceHandle skin;
    zCreateTexture(skin, zCUInt2(196, 43), zTEXTURE_UI_FLAGS);
    zCTexture* texture = zTextureOf(skin);
    texture->Lock();
    texture->LockPixels();
    texture->Unlock();
    texture->EnsureDeviceObject();
    manager.Init();
    manager.m_pDefaults->m_rSkin.GetHandle() = texture;
    zCUIDesktop* desktop = manager.FirstDesktop();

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

    zSUIMouseState mouse{};
    zCGlWindow* window = engine.GetMainGlWindow();
    auto uiFrame = [&](zInt32 x) {
      manager.DispatchMouse(desktop, x, 300, &mouse);
      zRenderUiWindowTree(manager, window->GetUiRootWindow(), *window->GetGfxView());
      glFinish();
    };
    // The first frame pays for the upload and the driver's warm-up, and records the direct side's
    // quads.
    module2d.m_bRecording = true;
    uiFrame(500);
    module2d.m_bRecording = false;
    const std::vector<std::vector<zS2dQuad>> calls = module2d.m_aCalls;

    double ui = 0, direct = 0;
    zInt32 x = 0;
    for (auto _ : state) {
      x = (x + 7) % kUIWidth;
      ui += Seconds([&] { uiFrame(x); });
      direct += Seconds([&] {
        module.Begin2d(kUIWidth, kUIHeight);
        for (const std::vector<zS2dQuad>& call : calls)
          module2d.zCGl2dRenderModule::DrawTexturedQuads(texture, call.data(), zUInt(call.size()), true);
        module.End2d();
        glFinish();
      });
    }
    const double frames = double(state.iterations());
    state.counters["windows"] = double(kPanels * kPerPanel);
    state.counters["ui_ms_per_frame"] = ui / frames * 1e3;
    state.counters["direct_ms_per_frame"] = direct / frames * 1e3;
    state.counters["ui_over_direct"] = ui / direct;

    manager.ReleaseResources();
    skin.Release();
    module.ReleaseResources();
    module.Stop();
    engine.m_apModules.RemoveLast();
    while (engine.m_apWindows.GetCount() != 0) {
      zIEngineWindow* pWindow = engine.m_apWindows.GetLast();
      engine.m_apWindows.RemoveLast();
      engine.DestroyWindow(pWindow);
    }
    engine.m_pUIDesktop = nullptr;
  }
  zGetTextureManager().DestroyAll();
  zGetMaterialManager().DestroyAll();
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

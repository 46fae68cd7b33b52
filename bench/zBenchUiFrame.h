// A UI frame on GL for the frame benchmarks: the registry they need, a GL 2D module that can keep
// the textured quads it is given, and the GL engine with the UI manager as its desktop on a main
// window of the given size, released again at the end.
#pragma once

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGl2dRenderModule.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIManager.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace zbench {

inline void BuildUiFrameRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),  Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),     Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),      Z_META_ANNOUNCE(zIRenderModule), Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zCFont),
  };
  BuildRegistry(kRows);
}

// The GL 2D module that can also keep the textured quads it is given, call by call with the call's
// texture, and send them again.
class RecordingGl2d : public zCGl2dRenderModule {
 public:
  struct Call {
    zCTexture* m_pTexture;
    std::vector<zS2dQuad> m_aQuads;
  };
  void DrawTexturedQuads(zCTexture* texture, const zS2dQuad* quads, zUInt count, bool blend) override {
    if (m_bRecording) m_aCalls.push_back({texture, std::vector<zS2dQuad>(quads, quads + count)});
    zCGl2dRenderModule::DrawTexturedQuads(texture, quads, count, blend);
  }
  // The recorded calls, straight to the module's own drawing.
  void Replay(const std::vector<Call>& calls) {
    for (const Call& call : calls)
      zCGl2dRenderModule::DrawTexturedQuads(call.m_pTexture, call.m_aQuads.data(), zUInt(call.m_aQuads.size()), true);
  }
  bool m_bRecording = false;
  std::vector<Call> m_aCalls;
};

// The GL engine with the recording 2D module and the UI manager's desktop on a main window of the
// given size, the manager started. At the end the desktop's windows go, then every resource: a
// benchmark's own handles, made after this, are gone by then.
class UiFrame {
 public:
  UiFrame(int width, int height) : m_iWidth(width), m_iHeight(height) {
    BuildUiFrameRegistry();
    m_engine.m_apModules.Append(&m_module);
    m_engine.m_pUIDesktop = &m_manager;
    m_engine.m_oMainWindowRequest.m_iWidth = width;
    m_engine.m_oMainWindowRequest.m_iHeight = height;
    m_engine.CreateMainWindow();
    if (m_engine.GetMainGlWindow()) m_manager.Init();
  }
  ~UiFrame() {
    if (zCUIDesktop* desktop = m_manager.FirstDesktop()) desktop->DeleteChildren();
    m_manager.ReleaseResources();
    m_module.ReleaseResources();
    m_module.Stop();
    m_engine.m_apModules.RemoveLast();
    while (m_engine.m_apWindows.GetCount() != 0) {
      zIEngineWindow* pWindow = m_engine.m_apWindows.GetLast();
      m_engine.m_apWindows.RemoveLast();
      m_engine.DestroyWindow(pWindow);
    }
    m_engine.m_pUIDesktop = nullptr;
    zGetTextureManager().DestroyAll();
    zGetMaterialManager().DestroyAll();
  }
  UiFrame(const UiFrame&) = delete;
  UiFrame& operator=(const UiFrame&) = delete;

  // False, with the benchmark skipped, when no window opened.
  bool IsOpen(benchmark::State& state) {
    if (m_engine.GetMainGlWindow()) return true;
    state.SkipWithError("no window");
    return false;
  }
  zCUIDesktop* Desktop() { return m_manager.FirstDesktop(); }
  // A texture of the size on the card, as a loaded picture would be.
  static zCTexture* MakeTexture(zCResourceHandle& handle, zUInt32 uWidth, zUInt32 uHeight) {
    zCreateTexture(handle, zCUInt2(uWidth, uHeight), zTEXTURE_UI_FLAGS);
    zCTexture* texture = zTextureOf(handle);
    texture->Lock();
    texture->LockPixels();
    texture->Unlock();
    texture->EnsureDeviceObject();
    return texture;
  }

  // The seconds of the frames (the pointer routed at x, 7 pixels on each time, and y, then the
  // window tree drawn) and of sending the first frame's quads straight to the 2D module, both
  // finished with glFinish, as "<name>_ms_per_frame", "direct_ms_per_frame" and the ratio
  // "<name>_over_direct". The first frame pays for the upload and the driver's warm-up, and records
  // the direct side's quads. Answers the number of recorded calls.
  zUInt TimeFramesAgainstTheirQuads(benchmark::State& state, const std::string& name,
                                    const std::function<zInt32(zInt32 x)>& pointerY) {
    zCGlWindow* window = m_engine.GetMainGlWindow();
    zCUIDesktop* desktop = Desktop();
    zSUIMouseState mouse{};
    const auto frame = [&](zInt32 x) {
      m_manager.DispatchMouse(desktop, x, pointerY(x), &mouse);
      zRenderUiWindowTree(m_manager, window->GetUiRootWindow(), *window->GetGfxView());
      glFinish();
    };
    m_module2d.m_bRecording = true;
    frame(m_iWidth / 2);
    m_module2d.m_bRecording = false;
    const std::vector<RecordingGl2d::Call> calls = m_module2d.m_aCalls;
    double frames = 0, direct = 0;
    zInt32 x = 0;
    for (auto _ : state) {
      x = (x + 7) % m_iWidth;
      frames += Seconds([&] { frame(x); });
      direct += Seconds([&] {
        m_module.Begin2d(m_iWidth, m_iHeight);
        m_module2d.Replay(calls);
        m_module.End2d();
        glFinish();
      });
    }
    const double n = double(state.iterations());
    state.counters[name + "_ms_per_frame"] = frames / n * 1e3;
    state.counters["direct_ms_per_frame"] = direct / n * 1e3;
    state.counters[name + "_over_direct"] = frames / direct;
    return zUInt(calls.size());
  }

  RecordingGl2d m_module2d;  // the current 2D module while it lives
  zCGlRenderModule m_module;
  zCUIManager m_manager;
  zGlEngine m_engine;

 private:
  int m_iWidth, m_iHeight;
};

}  // namespace zbench

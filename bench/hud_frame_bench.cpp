// One HUD frame at 1280 x 720 on GL: 100 game buttons, 10 boards and one tool tip under the UI
// manager's desktop, the pointer routed through them (buttons change state as it passes) and the tree
// drawn by the GL 2D module, against the same textured quads sent straight to the 2D module from an
// array recorded from the toolkit's own drawing once, call by call with each call's texture. Both
// are finished with glFinish; the counter "hud_over_direct" is the HUD's time over the direct
// sending.
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGl2dRenderModule.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIManager.h"
#include "game/flow/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhToolTip.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using zbench::Seconds;

constexpr int kHudWidth = 1280, kHudHeight = 720;
constexpr int kButtonColumns = 10, kButtonRows = 10, kBoards = 10;

// The GL 2D module that can also keep the textured quads it is given, call by call.
class zCRecordingGl2d : public zCGl2dRenderModule {
 public:
  struct zSCall {
    zCTexture* m_pTexture;
    std::vector<zS2dQuad> m_aQuads;
  };
  void DrawTexturedQuads(zCTexture* texture, const zS2dQuad* quads, zUInt count, bool blend) override {
    if (m_bRecording) m_aCalls.push_back({texture, std::vector<zS2dQuad>(quads, quads + count)});
    zCGl2dRenderModule::DrawTexturedQuads(texture, quads, count, blend);
  }
  bool m_bRecording = false;
  std::vector<zSCall> m_aCalls;
};

struct zSSilentSounds : zIVhSoundLibrary {
  void PlaySoundComponent(const zCStringView&) override {}
};

// A texture of the size on the card, as a loaded picture would be.
zCTexture* MakePicture(zCResourceHandle& handle, zUInt32 uWidth, zUInt32 uHeight) {
  zCreateTexture(handle, zCUInt2(uWidth, uHeight), zTEXTURE_UI_FLAGS);
  zCTexture* texture = zTextureOf(handle);
  texture->Lock();
  texture->LockPixels();
  texture->Unlock();
  texture->EnsureDeviceObject();
  return texture;
}

void BM_HudFrame(benchmark::State& state) {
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
    engine.m_oMainWindowRequest.m_iWidth = kHudWidth;
    engine.m_oMainWindowRequest.m_iHeight = kHudHeight;
    engine.CreateMainWindow();
    if (!engine.GetMainGlWindow()) {
      state.SkipWithError("no window");
      return;
    }
    zCResourceHandle buttonPictures[zCVhButton::kPictureCount], boardPicture, tipPicture;
    for (zCResourceHandle& picture : buttonPictures) MakePicture(picture, 32, 32);
    MakePicture(boardPicture, 112, 100);
    MakePicture(tipPicture, 32, 32);
    manager.Init();
    zCUIDesktop* desktop = manager.FirstDesktop();
    zCVhGameUiManager hud;  // scale 1
    zSSilentSounds sounds;

    for (int i = 0; i < kButtonColumns * kButtonRows; ++i) {
      zCVhButton* button = zCVhButton::New();
      zCUIWindow::SetParent(button, desktop);
      button->m_pHudManager = &hud;
      button->m_pSounds = &sounds;
      button->SetPosition(20 + i % kButtonColumns * 90, 20 + i / kButtonColumns * 40);
      button->SetSizeRaw(80, 30);
      for (zUInt32 s = 0; s < zCVhButton::kPictureCount; ++s) {
        // Named, as a set's references are: a button leaves out a picture whose reference is null.
        zCTResourceRef<zCTexture>& picture = button->GetPictureRef(s);
        picture.Set("Bench"_zl, "Button.png"_zl);
        picture.GetHandle() = buttonPictures[s];
      }
    }
    for (int i = 0; i < kBoards; ++i) {
      zCVhBoard* board = zCVhBoard::New();
      zCUIWindow::SetParent(board, desktop);
      board->SetHudManager(&hud);
      board->SetBackground(boardPicture);
      board->SetSizeRaw(112, 100);
      board->Place(zCInt2(10 + i * 126, 560), 1, true);
    }
    zCVhToolTip* tip = zCVhToolTip::New();
    zCUIWindow::SetParent(tip, desktop);
    tip->m_pHudManager = &hud;
    tip->m_rBackground = tipPicture;
    tip->SetAutoWidth(false);
    tip->SetAutoHeight(false);
    tip->SetPosition(600, 440);
    tip->SetSizeRaw(200, 80);

    zSUIMouseState mouse{};
    zCGlWindow* window = engine.GetMainGlWindow();
    // The pointer runs along the first row of buttons and on into the boards' row.
    auto hudFrame = [&](zInt32 x) {
      manager.DispatchMouse(desktop, x, x < kHudWidth / 2 ? 35 : 600, &mouse);
      zRenderUiWindowTree(manager, window->GetUiRootWindow(), *window->GetGfxView());
      glFinish();
    };
    // The first frame pays for the upload and the driver's warm-up, and records the direct side's
    // quads.
    module2d.m_bRecording = true;
    hudFrame(300);
    module2d.m_bRecording = false;
    const std::vector<zCRecordingGl2d::zSCall> calls = module2d.m_aCalls;

    double hudTime = 0, direct = 0;
    zInt32 x = 0;
    for (auto _ : state) {
      x = (x + 7) % kHudWidth;
      hudTime += Seconds([&] { hudFrame(x); });
      direct += Seconds([&] {
        module.Begin2d(kHudWidth, kHudHeight);
        for (const zCRecordingGl2d::zSCall& call : calls)
          module2d.zCGl2dRenderModule::DrawTexturedQuads(call.m_pTexture, call.m_aQuads.data(), zUInt(call.m_aQuads.size()),
                                                         true);
        module.End2d();
        glFinish();
      });
    }
    const double frames = double(state.iterations());
    state.counters["quad_calls"] = double(calls.size());
    state.counters["hud_ms_per_frame"] = hudTime / frames * 1e3;
    state.counters["direct_ms_per_frame"] = direct / frames * 1e3;
    state.counters["hud_over_direct"] = hudTime / direct;

    desktop->DeleteChildren();
    manager.ReleaseResources();
    for (zCResourceHandle& picture : buttonPictures) picture.Release();
    boardPicture.Release();
    tipPicture.Release();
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
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

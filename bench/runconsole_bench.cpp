// One frame of the open run console at 1920 x 1080 on GL: the top board, the two borders and the
// bottom board with its counters, container grid (twelve places) and three category buttons with
// their key pictures, built by the console's builders and drawn through the UI manager's desktop,
// against the same textured quads sent straight to the 2D module from the toolkit's own recorded
// drawing. The counter "console_over_direct" is the console's time over the direct sending.
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunConsole.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "zBenchUiFrame.h"

namespace {

constexpr int kConsoleWidth = 1920, kConsoleHeight = 1080;

struct zSSilentSounds : zIVhSoundLibrary {
  void PlaySoundComponent(const zCStringView&) override {}
};

// The board shows the picture at the size, open at the anchor.
void Dress(zCVhBoard* board, const zCResourceHandle& picture, const zCInt2& size, const zCInt2& anchor) {
  board->SetBackground(picture);
  board->SetSizeRaw(size.m_iX, size.m_iY);
  board->Place(anchor, board->m_oPanel.m_iDirection, true);
}

void BM_RunConsoleFrame(benchmark::State& state) {
  zbench::UiFrame ui(kConsoleWidth, kConsoleHeight);
  if (!ui.IsOpen(state)) return;
  zSSilentSounds sounds;
  zCResourceHandle top, border, bottom, lit, empty, button;
  zbench::UiFrame::MakeTexture(top, 960, 72);
  zbench::UiFrame::MakeTexture(border, 120, 240);
  zbench::UiFrame::MakeTexture(bottom, 960, 120);
  zbench::UiFrame::MakeTexture(lit, 18, 13);
  zbench::UiFrame::MakeTexture(empty, 18, 13);
  zbench::UiFrame::MakeTexture(button, 32, 32);
  {
    zCVhRunManager run;
    zCVhGameUiManager& hud = run.m_oHudManager;
    hud.CreateLayers(ui.Desktop());
    hud.m_pRunManager = &run;
    zCVhRunPlay play;
    play.m_pRunManager = &run;
    zVhBuildTopConsole(play);
    zVhBuildBottomConsole(play);
    // The console's pictures as the card holds them once loaded.
    Dress(play.m_pTopBoard, top, zCInt2(960, 72), zCInt2(480, 0));
    Dress(play.m_pLeftBorderBoard, border, zCInt2(120, 240), zCInt2(0, 840));
    Dress(play.m_pRightBorderBoard, border, zCInt2(120, 240), zCInt2(1800, 840));
    Dress(play.m_pBottomBoard, bottom, zCInt2(960, 120), zCInt2(480, 960));
    play.m_hContainerLit = lit;
    play.m_hContainerEmpty = empty;
    run.m_oRunData.m_uContainerCapacity = 12;
    for (zCVhButton* category : play.m_apCategoryButtons) {
      category->m_pSounds = &sounds;
      for (zUInt32 s = 0; s < zCVhButton::kPictureCount; ++s) {
        zCTResourceRef<zCTexture>& picture = category->GetPictureRef(s);
        picture.Set("Bench"_zl, "Button.png"_zl);
        picture.GetHandle() = button;
      }
    }
    // The pointer runs along the bottom board.
    const zUInt calls = ui.TimeFramesAgainstTheirQuads(state, "console", [](zInt32) { return 1000; });
    state.counters["quad_calls"] = double(calls);
    play.ReleaseFrame();
    zVhReleaseConsole(play);
    hud.DestroyLayers();
  }
}
BENCHMARK(BM_RunConsoleFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

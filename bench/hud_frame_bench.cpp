// One HUD frame at 1280 x 720 on GL: 100 game buttons, 10 boards and one tool tip under the UI
// manager's desktop, the pointer routed through them (buttons change state as it passes) and the tree
// drawn by the GL 2D module, against the same textured quads sent straight to the 2D module from an
// array recorded from the toolkit's own drawing once, call by call with each call's texture. Both
// are finished with glFinish; the counter "hud_over_direct" is the HUD's time over the direct
// sending.
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhToolTip.h"
#include "zBenchUiFrame.h"

namespace {

constexpr int kHudWidth = 1280, kHudHeight = 720;
constexpr int kButtonColumns = 10, kButtonRows = 10, kBoards = 10;

struct zSSilentSounds : zIVhSoundLibrary {
  void PlaySoundComponent(const zCStringView&) override {}
};

void BM_HudFrame(benchmark::State& state) {
  // Outlive the buttons, which the frame's end deletes.
  zCVhGameUiManager hud;  // scale 1
  zSSilentSounds sounds;
  zbench::UiFrame ui(kHudWidth, kHudHeight);
  if (!ui.IsOpen(state)) return;
  zCResourceHandle buttonPictures[zCVhButton::kPictureCount], boardPicture, tipPicture;
  for (zCResourceHandle& picture : buttonPictures) zbench::UiFrame::MakeTexture(picture, 32, 32);
  zbench::UiFrame::MakeTexture(boardPicture, 112, 100);
  zbench::UiFrame::MakeTexture(tipPicture, 32, 32);
  zCUIDesktop* desktop = ui.Desktop();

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

  // The pointer runs along the first row of buttons, then along the boards.
  const zUInt calls =
      ui.TimeFramesAgainstTheirQuads(state, "hud", [](zInt32 x) { return x < kHudWidth / 2 ? 35 : 600; });
  state.counters["quad_calls"] = double(calls);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

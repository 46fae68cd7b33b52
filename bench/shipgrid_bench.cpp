// A ship-grid picto of a 40-hex ship in health view drawn each frame under the UI manager's desktop
// at 1280 x 720 on GL, against the same cell quads recorded once and sent straight to the 2D module.
// Both are finished with glFinish; the counter "grid_over_direct" is the picto's time over the
// direct sending.
#include "game/hud/zVhGameUiManager.h"
#include "game/ship/zHexShape.h"
#include "game/ship/zVhShipGridPicto.h"
#include "zBenchUiFrame.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr zUInt kShipWidth = 8, kShipHeight = 5;  // 40 hexes

void BM_ShipGridHealthFrame(benchmark::State& state) {
  zCVhGameUiManager hud;  // scale 1
  zCHexShape shape;
  shape.m_oGrid.SetSize(zCUInt2(kShipWidth, kShipHeight));
  shape.m_oGrid.m_i2Center = zCInt2(4, 2);
  zbench::UiFrame ui(kWidth, kHeight);
  if (!ui.IsOpen(state)) return;
  zCResourceHandle pictures[zCVhShipGridPicto::kPictureCount];
  for (zCResourceHandle& picture : pictures) zbench::UiFrame::MakeTexture(picture, 32, 32);

  zCVhShipGridPicto* picto = zCVhShipGridPicto::New();
  zCUIWindow::SetParent(picto, ui.Desktop());
  picto->m_pHudManager = &hud;
  for (zUInt32 i = 0; i < zCVhShipGridPicto::kPictureCount; ++i) {
    zCTResourceRef<zCTexture>& picture = picto->m_arPictures[i];
    picture.Set("Bench"_zl, "Grid.png"_zl);
    picture.GetHandle() = pictures[i];
  }
  picto->SetShape(&shape);
  picto->SetHealthView(true);
  // Every grade of both views: plain and flagged cells at full, worn, low and no health.
  static constexpr zFloat kHealth[4] = {1.0f, 0.6f, 0.2f, 0.0f};
  for (zUInt i = 0; i < picto->m_aoCellStates.GetCount(); ++i)
    picto->m_aoCellStates[i] = zSVhShipGridCellState{i % 2 == 1, kHealth[i % 4]};
  picto->SetPosition(400, 200);
  picto->SetSizeRaw(400, 300);

  const zUInt calls = ui.TimeFramesAgainstTheirQuads(state, "grid", [](zInt32) { return 10; });
  state.counters["quad_calls"] = double(calls);
  // The frame's end deleted the picto with the desktop's children.
}
BENCHMARK(BM_ShipGridHealthFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

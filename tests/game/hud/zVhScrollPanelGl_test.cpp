// A scroll panel on a screen of 1280 x 720 drawn by the GL module with the generated pictures and
// read back: the thumb where its geometry puts it, and moved by a wheel notch.

#include "game/hud/zVhBoard.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"
#include "tools/zSampleData.h"
#include "zVhPicturesGlScene.h"

namespace {

class zVhScrollPanelGl : public zCVhPicturesGlScene {
 protected:
  zVhScrollPanelGl() : zCVhPicturesGlScene(1280, 720) {}
  void SetUp() override {
    zCVhPicturesGlScene::SetUp();
    zLoadStaticResources();
  }
  void TearDown() override {
    zReleaseStaticResources();
    zCVhPicturesGlScene::TearDown();
  }
  void ExpectColour(int x, int y, const char* stream, const char* what) {
    const zUInt8* colour = zSamplePictureFamilyOf(stream).m_aColour;
    const std::array<int, 3> seen = UiPixel(x, y);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(seen[k], colour[k], 2) << what << " at " << x << "," << y << " channel " << k;
  }
};

TEST_F(zVhScrollPanelGl, TheThumbShowsAtItsPlaceAndMovesAfterAWheelNotch) {
  // The track from another picture family than the thumb's, so that the two tell apart.
  const char* kTrack = "UI\\NewPanel\\filet-timer.png";
  const char* kThumb = "UI\\DefaultButtonOver.png";
  zCVhScrollPanel* panel = zCVhScrollPanel::New();
  zCUIWindow::SetParent(panel, m_pDesktop);
  panel->SetPosition(100, 100);
  panel->CreateLayers(zCInt2(216, 400), 16, 100, false, false);
  panel->UseDefaultBarPictures();
  panel->GetScrollBar()->SetPicture(zCVhScrollBar::kTrack, zVhBoardPicture(zCStringView::FromSz(kTrack)));
  panel->GetScrollingLayer()->SetSize(200, 1000);
  panel->UpdateScrollRatio();

  // A thumb 160 long at the top of the 400-pixel bar at x 300 to 316.
  DrawUiFrame();
  ExpectColour(308, 105, kThumb, "thumb at the top");
  ExpectColour(308, 270, kTrack, "track below the thumb");

  // One notch down: 100 of 1000, the thumb 24 pixels lower.
  zSUIMouseState wheel{};
  wheel.m_iWheel = -1;
  m_manager.DispatchMouse(m_pDesktop, 200, 200, &wheel);
  EXPECT_FLOAT_EQ(panel->GetScrollBar()->GetPosition(), 0.1f);
  DrawUiFrame();
  ExpectColour(308, 110, kTrack, "track above the moved thumb");
  ExpectColour(308, 270, kThumb, "thumb moved down");
  delete panel;
}

}  // namespace

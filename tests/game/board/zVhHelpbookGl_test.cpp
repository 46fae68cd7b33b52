// The help book on its board in a 1280 x 720 screen (UI scale 0.5), drawn by the GL module with the
// generated pictures and read back: the track page it opens on, and a hotspot's tool tip fading in
// above the hotspot once the pointer rests on it.

#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/board/zVhWindowRecords.h"
#include "game/run/zVhRunManager.h"
#include "tools/zSampleData.h"
#include "game/hud/zVhPicturesGlScene.h"

#include <array>
#include <cstdlib>

// Named, so that its helpers never meet those of the other files of a test batch.
namespace zhelpbook_gl_tests {


constexpr const char* kTrackPage = "UI\\HelpBook\\UI_HelpBook_02_RunTrack.png";
constexpr const char* kToolTip = "UI\\SimpleTooltip.png";

class zVhHelpbookGl : public zCVhPicturesGlScene {
 protected:
  zVhHelpbookGl() : zCVhPicturesGlScene(1280, 720) {}
  void SetUp() override {
    zCVhPicturesGlScene::SetUp();
    zLoadStaticResources();
    m_oRun.m_oHudManager.m_bReadsCursorFile = false;
    m_oRun.m_oHudManager.CreateLayers(m_pDesktop);
  }
  void TearDown() override {
    m_oRun.m_oHudManager.DestroyLayers();
    zReleaseStaticResources();
    zCVhPicturesGlScene::TearDown();
  }
  bool Shows(int x, int y, const char* pszStream) const {
    const zSSamplePictureFamily& family = zSamplePictureFamilyOf(pszStream);
    const std::array<int, 3> pixel = UiPixel(x, y);
    for (int c = 0; c < 3; ++c)
      if (std::abs(pixel[c] - int(family.m_aColour[c])) > 3) return false;
    return true;
  }

  zCVhRunManager m_oRun;
};

struct SilentSounds : zIVhSoundLibrary {
  void PlaySoundComponent(const zCStringView&) override {}
};

TEST_F(zVhHelpbookGl, TheBookShowsTheTrackPageAndAHotspotsTipFadesInAboveIt) {
  zCVhGameUiManager& hud = m_oRun.m_oHudManager;
  SilentSounds sounds;
  // The board of the help-book panel, 720 x 552, resting bottom-centred; the window inside it at
  // (R(80), R(64)) = (40, 32), so the page area starts at (320, 320) and is 640 x 364.
  zCVhBoard* pBoard = zCVhBoard::New();
  pBoard->SetHudManager(&hud);
  zCUIWindow::SetParent(pBoard, hud.GetLayer("FrontLayer"_zl));
  pBoard->SetBackground(zVhBoardPicture("UI\\HelpBook\\UI_HelpBook_panel.png"_zl));
  pBoard->SetSize(720, 552);
  pBoard->SetPosition(280, 168);
  zCVhHelpbook book;
  book.m_pRunManager = &m_oRun;
  zCVhWindowLayer* pWindow = zVhBuildHelpbookWindow(book, pBoard);
  ASSERT_NE(pWindow, nullptr);
  for (zCVhButton* pTab : book.m_apPageButtons) pTab->m_pSounds = &sounds;
  pWindow->SetPosition(40, 32);

  DrawUiFrame();
  EXPECT_TRUE(Shows(340, 330, kTrackPage)) << "the page area's corner";
  EXPECT_TRUE(Shows(940, 670, kTrackPage)) << "the page area's far corner";

  // The track page's first hotspot: (280, 175) units, 40 x 40 pixels at (460, 407); its tip opens
  // above it.
  auto* pZone = dynamic_cast<zCVhToolTipZone*>(book.m_apPages[5]->GetFirstChild()->m_pNextSibling->m_pNextSibling);
  ASSERT_NE(pZone, nullptr);
  ASSERT_EQ(pZone->GetScreenPosition(), zCInt2(460, 407));
  const zSUIMouseState still{};
  m_manager.DispatchMouse(m_pDesktop, 470, 417, &still);
  for (int i = 0; i < 3; ++i) {
    const zSTimePair frame{0.05f, 0.0f};
    m_manager.FrameStep(&frame);
  }
  zCUIWindow* pTip = pZone->m_pToolTip;
  ASSERT_TRUE(pTip->IsVisible());
  const zCInt2 tip = pTip->GetScreenPosition();
  EXPECT_EQ(tip.m_iY + pTip->GetHeight(), 407) << "the tip ends where the hotspot begins";
  DrawUiFrame();
  // Inside the tip's bottom-right corner, just above the hotspot, where the page showed before.
  const int x = tip.m_iX + pTip->GetWidth() - 4, y = 403;
  EXPECT_TRUE(Shows(x, y, kToolTip)) << x << "," << y;
  EXPECT_FALSE(Shows(x, y, kTrackPage));

  delete pBoard;
}

}  // namespace zhelpbook_gl_tests

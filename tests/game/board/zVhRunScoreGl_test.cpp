// The score sequence drawn by the GL module with the sample root's pictures and read back: after
// the wait the score board has slid in to its anchor and the player's card beside it, the reveal
// shows the five star windows, and Continue slides both out of view.

#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunManager.h"
#include "game/board/zVhRunScore.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"
#include "tools/zSampleData.h"
#include "../hud/zVhPicturesGlScene.h"

#include <array>
#include <cstdlib>

namespace {

constexpr int kScoreSceneWidth = 1280, kScoreSceneHeight = 720;

// A hex that holds its kind's containers.
struct zSScoreHeldCargo : zCVhShipHex {
  explicit zSScoreHeldCargo(const zCVhShipHexSettings* pSettings) : zCVhShipHex(pSettings) {}
  zUInt GetCargoValue() const override { return 4; }
};

class zVhRunScoreGl : public zCVhPicturesGlScene {
 protected:
  zVhRunScoreGl() : zCVhPicturesGlScene(kScoreSceneWidth, kScoreSceneHeight) {}
};

// Whether the pixel shows the generator's colour of the picture.
bool Shows(const std::array<int, 3>& pixel, const char* pszStream) {
  const zSSamplePictureFamily& family = zSamplePictureFamilyOf(pszStream);
  for (int c = 0; c < 3; ++c)
    if (std::abs(pixel[c] - int(family.m_aColour[c])) > 3) return false;
  return true;
}
constexpr const char* kScoreBoardPicture = "UI\\ScoreScreen\\UI_ScoreScreen.png";
constexpr const char* kIdCardPicture = "UI\\ScoreScreen\\id_card.png";

TEST_F(zVhRunScoreGl, TheBoardsSlideInTheStarsShowAndContinueTakesBothOut) {
  zLoadStaticResources();
  {
    zCVhRunManager run;
    zCVhGameUiManager& hud = run.m_oHudManager;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    hud.Load(nullptr, nullptr);
    zCVhLibraryGo library;
    zCVhShipSettings design;
    zCVhShip ship(&design);
    zCVhShipHexSettings cargo;
    cargo.m_uCargoValue = 4;
    cargo.m_uSpaceCreditValue = 10;
    zSScoreHeldCargo first(&cargo), second(&cargo);
    ship.AppendCargoHex(&first);
    ship.AppendCargoHex(&second);
    zCVhPlayer player;
    run.m_pPlayerShip = &ship;
    run.m_pLibrary = &library;
    run.m_pPlayer = &player;
    run.m_oRunData.m_uContainerCapacity = 8;
    run.m_oRunData.m_uSpeedClass = 0;

    zCVhRunScore score;
    score.m_pRunManager = &run;
    score.m_pLibrary = &library;
    score.Start();
    // A frame of the run: the score's update, then the desktop's per-frame steps (fades, blinks).
    const auto step = [&](zFloat dt) {
      const zSTimePair frame{dt, 0.0f};
      score.Update(frame);
      m_pDesktop->m_oFrameCallbacks.Invoke(&frame);
    };
    for (int i = 0; i < 17; ++i) step(0.5f);
    ASSERT_NE(score.m_pScoreBoard, nullptr);
    ASSERT_NE(score.m_pPlayerPanel, nullptr);
    EXPECT_EQ(score.m_pScoreBoard->GetWidth(), 432) << "the sample's 864 x 1440 at the scale 0.5";
    for (int i = 0; i < 300 && score.m_pfnState != &zCVhRunScore::RevealStars; ++i) step(1.0f / 30.0f);
    ASSERT_TRUE(score.m_pScoreBoard->IsOpen());
    ASSERT_TRUE(score.m_pPlayerPanel->IsOpen());
    DrawUiFrame();
    // The board rests at (0, 0); left of its first column of labels its own colour shows.
    EXPECT_TRUE(Shows(UiPixel(24, 360), kScoreBoardPicture));
    // The card is centred in the 848 pixels right of the board: x = 432 + (1280 - 360 - 432) / 2.
    EXPECT_EQ(score.m_pPlayerPanel->GetX(), 676);
    EXPECT_TRUE(Shows(UiPixel(676 + 340, 100), kIdCardPicture));

    for (int i = 0; i < 300 && score.m_pfnState == &zCVhRunScore::RevealStars; ++i) step(1.0f / 30.0f);
    // The last stars' fade-in.
    for (int i = 0; i < 10; ++i) step(1.0f / 30.0f);
    DrawUiFrame();
    for (zCVhBlinkPicture* star : score.m_apStars) EXPECT_TRUE(star->IsVisibleInTree());
    // The fifth star (at r(528), r(508), 32 pixels wide) covers the board there.
    EXPECT_FALSE(Shows(UiPixel(280, 270), kScoreBoardPicture));

    score.OnContinue(nullptr);
    for (int i = 0; i < 300 && !(score.m_pScoreBoard->IsClosed() && score.m_pPlayerPanel->IsClosed()); ++i)
      step(1.0f / 30.0f);
    step(1.0f / 30.0f);
    DrawUiFrame();
    EXPECT_FALSE(Shows(UiPixel(24, 360), kScoreBoardPicture)) << "the board is out of view";
    EXPECT_FALSE(Shows(UiPixel(676 + 340, 100), kIdCardPicture)) << "the card is out of view";

    score.Release();
    ship.RemoveCargoHex(&first);
    ship.RemoveCargoHex(&second);
    run.m_pPlayerShip = nullptr;
    run.m_pLibrary = nullptr;
    run.m_pPlayer = nullptr;
    hud.Unload();
    hud.DestroyLayers();
  }
  zReleaseStaticResources();
}

}  // namespace

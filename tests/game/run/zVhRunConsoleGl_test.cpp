// The run console drawn by the GL module with the sample root's pictures and read back: once the
// play has started and the boards have slid in, the bottom board shows its background at its
// anchor and the container grid its lit and dark cells where the held and free containers are; the
// top and corner pieces show their trim and let the run show through the rest.

#include "game/hud/zVhBoard.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunConsole.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhRunTrack.h"
#include "engine/ui/zUIWidgets.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"
#include "../hud/zVhPicturesGlScene.h"

#include <cstdlib>

namespace {

constexpr int kConsoleSceneWidth = 1280, kConsoleSceneHeight = 720;

// A hex that holds five containers.
struct zSHeldCargo : zCVhShipHex {
  explicit zSHeldCargo(const zCVhShipHexSettings* pSettings) : zCVhShipHex(pSettings) {}
  zUInt GetCargoValue() const override { return 5; }
};

class zVhRunConsoleGl : public zCVhPicturesGlScene {
 protected:
  zVhRunConsoleGl() : zCVhPicturesGlScene(kConsoleSceneWidth, kConsoleSceneHeight) {}
};

// The sample root's colours of the pictures (the generator's).
constexpr std::array<int, 3> kBottomBoard = {30, 80, 100};
constexpr std::array<int, 3> kLit = {250, 220, 40};
constexpr std::array<int, 3> kDark = {60, 70, 90};
constexpr std::array<int, 3> kRankingBoard = {120, 40, 140};
constexpr std::array<int, 3> kTopTrim = {40, 60, 90};
constexpr std::array<int, 3> kCornerTrim = {60, 50, 80};

bool Near(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > 3) return false;
  return true;
}

TEST_F(zVhRunConsoleGl, AfterTheSlideTheBottomBoardAndTheContainerGridShow) {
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
    cargo.m_uCargoValue = 8;
    zSHeldCargo hex(&cargo);
    ship.AppendCargoHex(&hex);
    run.m_pPlayerShip = &ship;
    run.m_pLibrary = &library;

    zCVhRunPlay play;
    play.m_pLibrary = &library;
    play.m_pRunManager = &run;
    play.m_pPlayerShip = &ship;
    zVhBuildTopConsole(play);
    zVhBuildBottomConsole(play);
    ASSERT_EQ(play.m_pBottomBoard->GetWidth(), 1280) << "the sample's 2560 x 160 at the scale 0.5";
    ASSERT_EQ(play.m_pBottomBoard->GetHeight(), 80);
    EXPECT_GE(play.m_pBottomBoard->GetY(), kConsoleSceneHeight) << "below the screen before the play";

    zVhStartRunPlay(play);
    for (int i = 0; i < 27; ++i) zVhStepConsoleBoards(play, zSTimePair{1.0f / 60.0f, 0.0f});
    DrawUiFrame();
    // The anchor: centred at the bottom, (0, 640).
    EXPECT_TRUE(Near(UiPixel(10, 650), kBottomBoard));
    // The grid at (r(1012), r(32)) of the board = (506, 656): cells 12 x 9, 16 apart; five held
    // of eight places light cells 0 to 4 and darken 5 to 7 (six in the first row).
    const int x0 = 506, y0 = 640 + 16;
    const auto cell = [&](int i) { return UiPixel(x0 + 16 * (i % 6) + 6, y0 + 16 * (i / 6) + 4); };
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near(cell(i), kLit)) << "cell " << i;
    for (int i = 5; i < 8; ++i) EXPECT_TRUE(Near(cell(i), kDark)) << "cell " << i;
    EXPECT_TRUE(Near(cell(8), kBottomBoard)) << "no cell past the capacity";
    // The top and corner pieces frame the screen and hold nothing: their trim along the edge, the
    // run seen through the rest. The top piece, 640 x 48 at (320, 0), trims its upper 12 rows;
    // the corner pieces, 80 x 160 at (0, 560) and (1200, 560), their outer 16 columns.
    const std::array<int, 3> behind = UiPixel(640, 360);
    EXPECT_TRUE(Near(UiPixel(640, 2), kTopTrim)) << "the top piece's trim";
    EXPECT_TRUE(Near(UiPixel(640, 30), behind)) << "the top piece stands empty over the run";
    EXPECT_TRUE(Near(UiPixel(330, 2), kTopTrim)) << "the top piece at its anchor";
    for (const int x : {4, 1275}) EXPECT_TRUE(Near(UiPixel(x, 600), kCornerTrim)) << "the corner piece's trim at " << x;
    for (const int x : {40, 1240}) EXPECT_TRUE(Near(UiPixel(x, 600), behind)) << "a corner piece stands empty at " << x;

    zVhStopRunPlay(play);
    play.ReleaseFrame();
    zVhReleaseConsole(play);
    ship.RemoveCargoHex(&hex);
    run.m_pPlayerShip = nullptr;
    run.m_pLibrary = nullptr;
    hud.Unload();
    hud.DestroyLayers();
  }
  zReleaseStaticResources();
}

// A race: the ranking board shows at once at its anchor, its picture's colour read back there, and
// the first refresh writes the chrono.
TEST_F(zVhRunConsoleGl, ARacesRankingBoardShowsAtItsAnchorInTheBottomBoard) {
  zLoadStaticResources();
  {
    zCVhRunManager run;
    zCVhGameUiManager& hud = run.m_oHudManager;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    hud.Load(nullptr, nullptr);
    zCVhLibraryGo library;
    zCVhMissionDataGo mission;
    mission.m_iMissionType = 1;
    library.m_apMissionData.Append(&mission);
    zCVhRunTrack track;
    zCVhShipSettings design;
    zCVhShip ship(&design);
    ship.m_fSpeedRatio = 1.0f;
    zCVhShipHexSettings cargo;
    cargo.m_uCargoValue = 2;
    zSHeldCargo hex(&cargo);
    ship.AppendCargoHex(&hex);
    run.m_pPlayerShip = &ship;
    run.m_pLibrary = &library;
    run.m_pTrack = &track;
    run.m_iMissionIndex = 0;

    zCVhRunPlay play;
    play.m_pLibrary = &library;
    play.m_pRunManager = &run;
    play.m_pPlayerShip = &ship;
    zVhBuildTopConsole(play);
    zVhBuildBottomConsole(play);
    zVhStartRunPlay(play);
    for (int i = 0; i < 27; ++i) zVhRefreshRunConsole(play, zSTimePair{1.0f / 60.0f, 0.0f});
    EXPECT_EQ(play.m_pChronoLabel->m_sTitle, zCString("00:00"));
    DrawUiFrame();
    // The bottom board at (0, 640); the ranking board at (r(1008), r(0)) of it = (504, 640). Its
    // picture shows past its first 200 units, clear of its stars, cursors and track.
    EXPECT_TRUE(Near(UiPixel(614, 655), kRankingBoard));
    EXPECT_TRUE(Near(UiPixel(490, 645), kBottomBoard)) << "left of its anchor the bottom board shows";
    // Over the container grid (506, 656) it is clear: the held containers show through it.
    EXPECT_TRUE(Near(UiPixel(506 + 6, 656 + 4), kLit)) << "the ranking board hides the container grid";

    zVhStopRunPlay(play);
    play.ReleaseFrame();
    zVhReleaseConsole(play);
    ship.RemoveCargoHex(&hex);
    run.m_pPlayerShip = nullptr;
    run.m_pLibrary = nullptr;
    run.m_pTrack = nullptr;
    hud.Unload();
    hud.DestroyLayers();
  }
  zReleaseStaticResources();
}

}  // namespace

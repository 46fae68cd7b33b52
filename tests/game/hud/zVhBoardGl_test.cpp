// A HUD screen of 1280 x 720 drawn by the GL module with the generated pictures and read back: a
// hovered game button, a board sliding in, and the progress board's children.

#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhStaticPictures.h"
#include "tools/zSampleData.h"
#include "zVhPicturesGlScene.h"

#include <memory>
#include <string>

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 720;
// 0.2 x 255 = 51 in each channel; a pixel of this colour is one that nothing was drawn over.
constexpr int kScreenGrey = 51;  // the scene's 0.2 grey

struct SilentSounds : zIVhSoundLibrary {
  void PlaySoundComponent(const zCStringView&) override {}
};

const zSSamplePictureFamily& FamilyOf(const char* stream) { return zSamplePictureFamilyOf(stream); }

class zVhHudScreenGl : public zCVhPicturesGlScene {
 protected:
  zVhHudScreenGl() : zCVhPicturesGlScene(kScreenWidth, kScreenHeight) {}
  void SetUp() override {
    // The base scene is set up first and the HUD's layers last, after the root has its size, since
    // the scale is taken from it. TearDown undoes this in the opposite order.
    zCVhPicturesGlScene::SetUp();
    zLoadStaticResources();
    // The HUD's scale from a screen of this height: 720 / 1440.
    m_pScaleRoot->SetSize(kScreenWidth, kScreenHeight);
    m_oHud.m_bReadsCursorFile = false;
    m_oHud.CreateLayers(m_pScaleRoot.get());
  }
  void TearDown() override {
    m_oHud.DestroyLayers();
    zReleaseStaticResources();
    zCVhPicturesGlScene::TearDown();
  }
  void ExpectColour(int x, int y, const zUInt8* colour, const char* what) {
    const std::array<int, 3> seen = UiPixel(x, y);
    // Two steps out of 255 are allowed in each channel, so that rounding on the way through the
    // renderer does not fail the test.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(seen[k], colour[k], 2) << what << " at " << x << "," << y << " channel " << k;
  }
  void ExpectDesktop(int x, int y, const char* what) {
    const zUInt8 grey[3] = {kScreenGrey, kScreenGrey, kScreenGrey};
    ExpectColour(x, y, grey, what);
  }

  // Declared before the manager and so destroyed after it: the root outlives the manager whose
  // layers were built on it.
  std::unique_ptr<zCUIWindow> m_pScaleRoot{zNewUIWindow()};
  zCVhGameUiManager m_oHud;
};

TEST_F(zVhHudScreenGl, AHoveredButtonShowsItsSelectedPictureAtItsCentre) {
  SilentSounds sounds;
  zCVhButton* button = zCVhButton::New();
  zCUIWindow::SetParent(button, m_pDesktop);
  button->m_pHudManager = &m_oHud;
  button->m_pSounds = &sounds;
  // With the 80 x 40 size below, the centre is (640, 320), the point that is both read back and
  // hovered.
  button->SetPosition(600, 300);
  button->SetSizeRaw(80, 40);
  button->SetPictures(zVhSolidButtonPictures);
  DrawUiFrame();
  ExpectColour(640, 320, FamilyOf("UI\\Buttons\\UI_SolidButton_0Standard.png").m_aColour, "standing");
  const zSUIMouseState still{};
  // The mouse state is zeroed, so no button is held and the move is a plain hover.
  m_manager.DispatchMouse(m_pDesktop, 640, 320, &still);
  ASSERT_EQ(button->GetState(), zCVhButton::Selected);
  DrawUiFrame();
  ExpectColour(640, 320, FamilyOf("UI\\Buttons\\UI_SolidButton_1Selected.png").m_aColour, "hovered");
  delete button;
}

TEST_F(zVhHudScreenGl, ABoardSlidingInCoversItsAnchorAreaOnTheTwentySeventhFrame) {
  const char* kTimer = "UI\\NewPanel\\filet-timer.png";
  const zSSamplePictureFamily& family = FamilyOf(kTimer);
  zCVhBoard* board = zCVhBoard::New();
  zCUIWindow::SetParent(board, m_pDesktop);
  board->SetHudManager(&m_oHud);
  board->SetBackground(zVhBoardPicture(zCStringView::FromSz(kTimer)));
  // The board takes the picture's own size, so the picture covers the board edge to edge and its
  // last column and row can be tested.
  board->SetSizeRaw(zInt32(family.m_uWidth), zInt32(family.m_uHeight));
  // Direction 3 and not open: the board starts one board width to the left of the anchor, so the
  // area's right edge is bare at first.
  board->Place(zCInt2(500, 300), 3, false);
  board->Open(false);
  // The anchor area's last column and row: covered only once the board rests at the anchor.
  const int right = 500 + int(family.m_uWidth) - 1, bottom = 300 + int(family.m_uHeight) - 1;
  // 27 frames of 1/60 second are 0.45 seconds. The last column is still grey on frame 26, which
  // pins the arrival to a single frame.
  for (int frame = 1; frame <= 27; ++frame) {
    board->Update(zSTimePair{1.0f / 60.0f, 0.0f});
    DrawUiFrame();
    if (frame == 26) ExpectDesktop(right, bottom, "still sliding");
  }
  ExpectColour(right, bottom, family.m_aColour, "arrived");
  ExpectColour(500, 300, family.m_aColour, "arrived");
  // The slide came in from the left, so this also shows that nothing of the board is left behind
  // there.
  ExpectDesktop(499, 300, "left of the anchor");
  delete board;
}

TEST_F(zVhHudScreenGl, TheProgressBoardsChildrenShowTheirPicturesAndTheCargoItsLitContainers) {
  zCVhProgressBoard* board = new zCVhProgressBoard();
  zCUIWindow::SetParent(board, m_pDesktop);
  board->SetHudManager(&m_oHud);
  board->SetSizeRaw(kScreenWidth, 80);
  board->Place(zCInt2(0, 0), 0, true);
  ASSERT_NE(board->m_pTimerBoard, nullptr);
  ASSERT_NE(board->m_pHexNutBoard, nullptr);
  ASSERT_NE(board->m_pCargoBoard, nullptr);
  // At scale 0.5: the pictures' halves, the anchors' halves.
  EXPECT_EQ(board->m_pTimerBoard->GetX(), 1036);
  EXPECT_EQ(board->m_pTimerBoard->GetWidth(), 56);
  EXPECT_EQ(board->m_pTimerBoard->GetHeight(), 50);
  EXPECT_EQ(board->m_pHexNutBoard->GetX(), 460);
  EXPECT_EQ(board->m_pHexNutBoard->GetWidth(), 136);
  EXPECT_EQ(board->m_pCargoBoard->GetX(), 598);
  EXPECT_EQ(board->m_pCargoBoard->GetWidth(), 110);
  EXPECT_EQ(board->m_pCargoBoard->GetHeight(), 73);
  EXPECT_EQ(board->m_pTimerBoard->m_pTitleLabel->GetHAlign(), 0);
  EXPECT_EQ(board->m_pTimerBoard->m_pTitleLabel->GetVAlign(), 2);

  // Six filled for a capacity of four: only four containers are shown, and every one of them is
  // lit.
  board->m_pCargoBoard->SetCargo(6, 4);
  board->Update(zSTimePair{1.0f / 60.0f, 0.0f});
  EXPECT_TRUE(board->m_pCargoBoard->IsOpen()) << "the children rest open";
  DrawUiFrame();
  // The sample is the middle of the 56 x 50 timer board; the next one is the middle of the 136
  // wide hex-nut board's width.
  ExpectColour(1036 + 28, 25, FamilyOf("UI\\NewPanel\\filet-timer.png").m_aColour, "timer");
  ExpectColour(460 + 68, 25, FamilyOf("UI\\NewPanel\\filet-boulon.png").m_aColour, "hex nuts");
  // Containers of 12 x 9 at (7 + 13 c, 25) in the cargo board: four shown, all lit.
  const zUInt8* lit = FamilyOf("UI\\NewPanel\\container-light.png").m_aColour;
  // Adding 6 and 4 to a container's corner lands near the middle of its 12 x 9 area: x is 611 for
  // the first and 650 for the fourth, at y 29.
  for (int c = 0; c < 4; ++c) ExpectColour(598 + 7 + 13 * c + 6, 29, lit, "lit container");
  // A fifth container would be at x 663, still inside the 110 wide cargo board, so the grey there
  // shows that no container was drawn.
  ExpectDesktop(598 + 7 + 13 * 4 + 6, 29, "past the capacity");
  delete board;
}

}  // namespace

// Windows over world points, the card text's bullet list and the picto rows of tool tips.

#include "game/hud/zVhHudPlacement.h"

#include "engine/scene3d/zCamera.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhToolTip.h"
#include "zTestResources.h"
#include "zVhHudTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A camera whose view-projection for the screen is the identity (up to rounding): its view is the
// inverse of its own projection.
zCCamera IdentityViewCamera(zUInt32 uWidth, zUInt32 uHeight) {
  // With the view set to the inverse of the projection their product is the identity, so a world
  // point's x and y are directly its screen position from -1 to 1, and its z is the depth. The
  // width and height must match the desktop's, or the projection used later would no longer cancel
  // out.
  zCCamera camera;
  zCMatrix4 projection, view;
  camera.GetProjectionMatrix(uWidth, uHeight, false, projection);
  zCMatrix4::Invert(projection, view);
  camera.SetViewMatrix(view);
  return camera;
}

// A matrix whose clip w is the point's z: a point at z = 0 lies on the camera plane.
zCMatrix4 DepthAsW() {
  // Points are row vectors here, so w = x m[3] + y m[7] + z m[11] + m[15]. Setting the last two to
  // 1 and 0 leaves w = z: the point (1, 1, 2) is divided by 2 and lands at (0.5, 0.5).
  zCMatrix4 m = zCMatrix4::Identity;
  m[11] = 1.0f;
  m[15] = 0.0f;
  return m;
}

// A full HD desktop with one 100 x 50 window directly under it, so the window's position is also
// its desktop position and half its size is (50, 25).
struct PlacementScreen {
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCUIWindow* m_pWindow = zNewUIWindow();
  PlacementScreen() {
    m_pDesktop->SetSize(1920, 1080);
    zCUIWindow::SetParent(m_pWindow, m_pDesktop);
    m_pWindow->SetSizeRaw(100, 50);
  }
};

}  // namespace

TEST(zVhHudPlacement, AWindowIsCentredOnThePointsProjectionAndMirroredBehindTheViewer) {
  PlacementScreen screen;
  const zCCamera camera = IdentityViewCamera(1920, 1080);
  struct Case {
    zCVec3 point;
    zCInt2 at;
  };
  // For (0.5, 0.5) the pixel is (1.5 / 2 x 1920, 0.5 / 2 x 1080) = (1440, 270), less half the
  // window (1390, 245). Mirrored, the point becomes (-0.5, -0.5), pixel (480, 810), and the window
  // goes to (430, 785).
  const Case cases[] = {
      {zCVec3(0, 0, 0), zCInt2(910, 515)},       // the centre less half the window
      {zCVec3(0.5f, 0.5f, 0), zCInt2(1390, 245)},  // y goes up the screen
      {zCVec3(0.5f, 0.5f, 3), zCInt2(430, 785)},   // depth 3 > 1: mirrored through the centre
  };
  for (const Case& c : cases) {
    zVhPlaceWindowAtWorldPoint(c.point, *screen.m_pWindow, camera);
    EXPECT_EQ(zCInt2(screen.m_pWindow->GetX(), screen.m_pWindow->GetY()), c.at) << c.point.m_fX << " " << c.point.m_fZ;
    EXPECT_EQ(screen.m_pWindow->GetWidth(), 100) << "the size is not touched";
  }
}

TEST(zVhHudPlacement, APointOnTheCameraPlaneGoesFarOutInItsDirectionNeverToNaN) {
  const zCMatrix4 m = DepthAsW();
  // w is 0 here, so a plain division would give infinity for x and NaN for y. The point counts as
  // behind, yet keeps its direction instead of being mirrored to the left.
  const zSVhScreenPoint right = zVhProjectToScreen(zCVec3(2, 0, 0), m);
  EXPECT_TRUE(right.m_bBehind);
  EXPECT_GT(right.m_fX, 1.0f) << "beside the viewer on the right: far out to the right";
  EXPECT_EQ(right.m_fY, 0.0f);
  // With x, y and w all 0 there is no direction to follow, and the result is the screen centre.
  const zSVhScreenPoint centre = zVhProjectToScreen(zCVec3(0, 0, 0), m);
  EXPECT_EQ(centre.m_fX, 0.0f);
  EXPECT_EQ(centre.m_fY, 0.0f);
  const zSVhScreenPoint ahead = zVhProjectToScreen(zCVec3(1, 1, 2), m);
  EXPECT_FLOAT_EQ(ahead.m_fX, 0.5f);
  EXPECT_FALSE(ahead.m_bBehind);

  PlacementScreen screen;
  zCCamera camera;
  camera.SetViewMatrix(zCMatrix4::Identity);
  // The camera's own projection: its eye lies on its camera plane.
  zVhPlaceWindowAtWorldPoint(zCVec3(0, 0, 0), *screen.m_pWindow, camera);
  // The bound leaves wide room for a far-out position but keeps it well within the integer range,
  // so the conversion from float to pixels stays defined.
  EXPECT_LT(std::abs(screen.m_pWindow->GetX()), 1 << 30);
  EXPECT_LT(std::abs(screen.m_pWindow->GetY()), 1 << 30);
}

TEST(zVhHudPlacement, ScreenDirectionAnglesTurnFromUpThroughLeft) {
  struct Case {
    zFloat x, y, angle;
  };
  const zFloat pi = 3.14159265f;
  // Up is 0 and the angle grows counterclockwise: left pi / 2, down pi, right 3 pi / 2. The zero
  // vector has no direction and gets pi / 2, which is also acos(0).
  const Case cases[] = {{0, 1, 0}, {-1, 0, pi / 2}, {0, -1, pi}, {1, 0, 3 * pi / 2}, {0, 0, pi / 2}};
  for (const Case& c : cases) EXPECT_NEAR(zVhDirectionAngle(c.x, c.y), c.angle, 1e-5f) << c.x << " " << c.y;
  // As a direction through the matrix, x stretched by the aspect: (1, 1) on a wide screen leans
  // toward the right more than the diagonal does.
  const zFloat wide = zVhScreenDirectionAngle(zCVec3(1, 1, 0), zCMatrix4::Identity, 16.0f / 9.0f);
  // The aspect multiplies x, so (1, 1) becomes (16/9, 1), about 60.6 degrees from up. Being on the
  // right it is measured the long way round, 360 - 60.6 = 299.4 degrees, which is less than the
  // 315 of the true diagonal.
  EXPECT_NEAR(wide, 2 * pi - std::acos(1.0f / std::sqrt(1.0f + 256.0f / 81.0f)), 1e-5f);
  EXPECT_LT(wide, 7 * pi / 4);
  // Only x and y count, so a point straight along z is treated like the zero vector above.
  EXPECT_NEAR(zVhScreenDirectionAngle(zCVec3(0, 0, 5), zCMatrix4::Identity, 1.0f), pi / 2, 1e-6f) << "no x, no y";
}

class zVhHudCardText : public testing::Test {
 protected:
  // The registry has to exist before a test creates its workbook. The workbook is local to the
  // test, so it lets go of its text before TearDown resets the resources.
  void SetUp() override { BuildHudRegistry(); }
  void TearDown() override { zTestResetResources(); }
};

TEST_F(zVhHudCardText, TheBulletListTakesDetailsOnlyAfterTheFirstAndTheNoteAfterABlankLine) {
  Workbook cards(zVH_WORKBOOK_CARD_DESC, zVH_KEYS_CARD_DESC, {{"NOTES", "Notes:"}, {"DETAILS", "Details:"}},
                 std::vector<zCStringView>(18, "UNUSED"_zl));
  // Texts are found by their place in the key table: entry 17 becomes the note's heading and the
  // appended entry 18 the details' heading. The other entries are fillers without a sentence.
  cards.m_aKeys[17] = "NOTES"_zl;
  cards.m_aKeys.push_back("DETAILS"_zl);
  // The push_back may have moved the vector's storage, and the view set by the constructor still
  // counts 18 keys. Without this renewal it could point at freed memory and would miss the last
  // key. The workbook's destructor puts the former view back.
  zVhKeyTableView(zVH_KEYS_CARD_DESC) = {cards.m_aKeys.data(), zUInt32(cards.m_aKeys.size())};
  zCVhGameUiManager hud;
  hud.TakeWorkbooks();
  struct Case {
    const char *d1, *d2, *d3, *note, *text;
  };
  // An empty second detail is skipped without leaving a bullet. An empty first one drops the whole
  // details part, even with the other two filled, and the note then starts the text with no blank
  // line before it.
  const Case cases[] = {
      {"one", "", "three", "", "Details:\n- one\n- three"},
      {"", "two", "three", "mind", "Notes:\n- mind"},
      {"one", "two", "", "mind", "Details:\n- one\n- two\n\nNotes:\n- mind"},
      {"", "", "", "", ""},
  };
  // One string serves all the cases, so each call must replace the old content. The last case
  // checks that empty input empties it too.
  zCString text("stale"_zl);
  for (const Case& c : cases) {
    zVhFormatInfoBulletList(text, hud, zCStringView::FromSz(c.d1), zCStringView::FromSz(c.d2),
                            zCStringView::FromSz(c.d3), zCStringView::FromSz(c.note));
    EXPECT_EQ(std::string(text.GetText(), text.GetLength()), c.text);
  }
}

TEST(zVhHudPlacement, PictosFillTheirRowsEightyEightUnitsApart) {
  zCUIManager ui;
  zCUIDesktop* pDesktop = static_cast<zCUIDesktop*>(ui.CreateDesktop(nullptr));
  pDesktop->SetSize(1920, 1080);
  zCVhGameUiManager hud;
  hud.m_bReadsCursorFile = false;
  hud.CreateLayers(pDesktop);
  zCVhToolTip* pTip = zCVhToolTip::New();
  zCUIWindow::SetParent(pTip, pDesktop);
  pTip->m_iInsetX = 7;
  pTip->m_iHeaderHeight = 20;
  pTip->m_iInsetY = 3;
  // Starts with both rows empty; the add functions below count up and remember the last picto.
  zSVhPictoRows rows{&hud, pTip};
  zCResourceHandle none;
  // Makes a picto without entering it in a row, so the first row still begins at its first place.
  // It stands at (7, 20 + 3), and its size is 80 x 0.75 = 60.
  zCUIPicture* pLone = zVhNewPictoItem(rows, none);
  EXPECT_EQ(zCInt2(pLone->GetX(), pLone->GetY()), zCInt2(7, 23)) << "at the tool tip's content origin";
  EXPECT_EQ(zCInt2(pLone->GetWidth(), pLone->GetHeight()), zCInt2(60, 60)) << "T(80)";
  delete pLone;
  zCUIPicture* pPicto = nullptr;
  for (int i = 0; i < 3; ++i) pPicto = zVhAddPictoToFirstRow(rows, none);
  EXPECT_EQ(pPicto->GetParent(), pTip);
  EXPECT_EQ(rows.m_pLastPicto, pPicto);
  // The third picto is two steps along: 16 + 2 x 88 = 192, times 0.75 = 144, and 72 becomes 54.
  // Row places do not add the tool tip's insets or header height, unlike the lone picto's.
  EXPECT_EQ(zCInt2(pPicto->GetX(), pPicto->GetY()), zCInt2(hud.ScaleRounded(192), hud.ScaleRounded(72)));
  EXPECT_EQ(zCInt2(pPicto->GetX(), pPicto->GetY()), zCInt2(144, 54));
  pPicto = zVhAddPictoToSecondRow(rows, none);
  // The second row counts for itself and starts again at the left. It lies 88 units below the
  // first: 72 + 88 = 160, scaled to 120.
  EXPECT_EQ(zCInt2(pPicto->GetX(), pPicto->GetY()), zCInt2(12, 120)) << "R(16), R(160)";
  EXPECT_EQ(rows.m_uFirstRowCount, 3u);
  EXPECT_EQ(rows.m_uSecondRowCount, 1u);
  hud.DestroyLayers();
}

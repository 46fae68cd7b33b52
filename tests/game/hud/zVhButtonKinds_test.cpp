// The button kinds' own drawing over the game button: what each draws, where, in which colour, and
// with which text alignment, read from the null module's record at the UI scale 0.75.

#include "game/hud/zVhButtonKinds.h"
#include "game/hud/zVhPlayerButton.h"

#include "engine/ui/zUIInputWidgets.h"
#include "zVhHudWidgetScreen.h"

#include <gtest/gtest.h>

#include <array>

namespace {

const zCColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const zCColor kRed(1.0f, 0.0f, 0.0f, 1.0f);
const zCColor kFigure(0.0f, 1.0f, 0.9294f, 1.0f);

// Replaces the alpha instead of multiplying it and keeps red, green and blue. The base colours
// above are opaque, so Alpha(kFigure, 0.5f) is the figure colour at half strength.
zCColor Alpha(const zCColor& c, zFloat a) { return zCColor(c.m_fR, c.m_fG, c.m_fB, a); }

// One button of the kind in the front layer, visible, with the HUD's font and a background.
template <class T>
struct KindScreen : zSVhHudWidgetScreen {
  // A plain pointer, because the constructor hangs the button in the HUD's front layer. Tests
  // reach through it to set fields directly before they draw.
  T* m_pButton = new T();
  zSVhTestTexture m_oBackground, m_oDisabledBackground;
  KindScreen(zInt32 iWidth, zInt32 iHeight) {
    zCUIWindow::SetParent(m_pButton, m_oHud.GetLayer("FrontLayer"_zl));
    m_pButton->m_pHudManager = &m_oHud;
    m_pButton->SetSizeRaw(iWidth, iHeight);
    // A named font, so that the button takes its own rather than the desktop's.
    static_cast<zCResourceRef&>(m_pButton->m_rFont) = zCResourceRef("White"_zl, "Font\\Hud.fnt"_zl, zCFont::GetStaticMetaClass());
    // Fills the handle by hand with the screen's own font, so the name and stream given above
    // serve as the ref's identity while the glyphs come from the test's font.
    m_pButton->m_rFont.GetHandle() = &m_oFont;
    // Two different textures, so the recorded texture pointer tells which state's background was
    // drawn. The other states get no background here, so a test that draws in one of them has to
    // bind its own.
    m_oBackground.Into(m_pButton->m_arPictures[zCVhButton::Standard]);
    m_oDisabledBackground.Into(m_pButton->m_arPictures[zCVhButton::Disabled]);
  }
};

// Gives the whole recorded call of the i-th text box, where Texts() gives just the strings. The
// tests read its colour, its two corner points and m_uValue, which packs the alignment: horizontal
// in the low byte (0 left, 1 centre, 2 right), vertical in the next one (0 top, 1 centre, 2
// bottom).
const zSRenderCall& Text(const zSVhDrawn& drawn, zUInt i) { return *drawn.m_oModule.Calls(zRENDER_CALL_DRAW_TEXT_BOX)[i]; }

}  // namespace

// Draws the same button once per state and compares the record in drawing order. The quad indices
// below rest on that order: 0 background, 1 icon, 2 rank, 3 to 5 the figure rows. A picture added
// or dropped in the button's drawing shifts them all.
TEST(zVhBuildButton, DrawsIconRankAndThreeFigureRowsWithDisabledColours) {
  zSVhTestTexture icon, rows[3], ranks[4];  // outlive the screen whose buttons hold them
  KindScreen<zCVhBuildButton> screen(192, 96);
  zCVhBuildButton& button = *screen.m_pButton;
  icon.Into(button.m_arPictures[zCVhButton::kIconOffset]);
  for (zUInt32 i = 0; i < 3; ++i) rows[i].Into(button.m_arBuildPictures[i]);
  // Row pictures and rank pictures share one array, with the ranks starting at kRankPictureOffset.
  // Rank 2 therefore has to draw ranks[2], and rank 0 has a picture of its own.
  for (zUInt32 i = 0; i < 4; ++i) ranks[i].Into(button.m_arBuildPictures[zCVhBuildButton::kRankPictureOffset + i]);
  button.SetRank(2);
  button.SetFigures(150, 12, 3);

  struct Case {
    zCVhButton::EState eState;
    const zSVhTestTexture* pBackground;
    zCColor m_cPicture;
    std::array<zCColor, 3> m_acFigures;
  };
  // Disabling halves the alpha of the row pictures and of the second and third figures. The first
  // figure is the exception: it turns red and keeps full alpha.
  const Case cases[] = {
      {zCVhButton::Standard, &screen.m_oBackground, kWhite, {kFigure, kFigure, kFigure}},
      {zCVhButton::Disabled, &screen.m_oDisabledBackground, Alpha(kWhite, 0.5f),
       {kRed, Alpha(kFigure, 0.5f), Alpha(kFigure, 0.5f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eState);
    button.m_eState = c.eState;
    const zSVhDrawn drawn(button);
    // Background, the icon (the Disabled icon falls back to the Standard one), the rank, the rows.
    EXPECT_EQ(drawn.Textures(), (std::vector<const void*>{&c.pBackground->m_oTexture, &icon.m_oTexture, &ranks[2].m_oTexture,
                                                          &rows[0].m_oTexture, &rows[1].m_oTexture, &rows[2].m_oTexture}));
    // The left half (192 - 96 wide) takes the icon and rank.
    EXPECT_FLOAT_EQ(drawn.Quads(1).m_aQuads[0].m_fX1, 196.0f);
    EXPECT_FLOAT_EQ(drawn.Quads(2).m_aQuads[0].m_fX1, 196.0f);
    // Rows: the first at (100 + 96 + R(8), 200 + R(12)), squares of T(32) = 24, R(4) = 3 apart.
    for (zUInt i = 0; i < 3; ++i) {
      // The first row starts at x 100 + 96 + 6 = 202 and y 200 + 9 = 209. The pitch is 24 + 3 =
      // 27, which puts the rows at y 209, 236 and 263.
      const zS2dQuad& q = drawn.Quads(3 + i).m_aQuads[0];
      EXPECT_FLOAT_EQ(q.m_fX0, 202.0f);
      EXPECT_FLOAT_EQ(q.m_fY0, 209.0f + 27.0f * zFloat(i));
      EXPECT_FLOAT_EQ(q.m_fX1 - q.m_fX0, 24.0f);
      EXPECT_EQ(q.m_cColor, c.m_cPicture);
    }
    EXPECT_EQ(drawn.Texts(), (std::vector<std::string>{"150", "12", "3"}));
    for (zUInt i = 0; i < 3; ++i) {
      // The text box starts 6 to the right of the row picture, 202 + 24 + 6 = 232, and is 72 wide.
      // It is as high as the picture, 209 to 233 in the first row, so vertical centring lines the
      // figure up with it.
      const zSRenderCall& t = Text(drawn, i);
      EXPECT_EQ(t.m_acColours[0], c.m_acFigures[i]) << "figure " << i;
      EXPECT_EQ(t.m_uValue, 0u | (1u << 8)) << "left, vertically centred";
      EXPECT_EQ(t.m_av2Points[0], zCVec2(232.0f, 209.0f + 27.0f * zFloat(i)));
      EXPECT_EQ(t.m_av2Points[1], zCVec2(232.0f + 72.0f, 233.0f + 27.0f * zFloat(i)));
    }
  }
}

// Tries one value beyond each end and both ends themselves: -4 becomes 0, 7 becomes 3, while 0 and
// 3 pass unchanged. The rank picks one of four pictures, so an unclamped value would index past
// them.
TEST(zVhBuildButton, ARankOutsideZeroToThreeIsClamped) {
  zCVhBuildButton* pButton = zCVhBuildButton::New();
  for (const auto& [iRank, iExpected] : {std::pair{-4, 0}, {0, 0}, {3, 3}, {7, 3}}) {
    pButton->SetRank(iRank);
    EXPECT_EQ(pButton->m_iRank, iExpected) << iRank;
  }
  // This button was never given a parent, so the test deletes it itself.
  delete pButton;
}

// Walks through both prices and checks that the currency picture and the text switch together.
// Price 0 goes with currency picture 0, price 1 with picture 1.
TEST(zVhBuyButton, TheSecondPriceIsRedWithItsCurrencyEvenWhenAffordable) {
  zSVhTestTexture first, second;  // outlive the screen whose buttons hold them
  KindScreen<zCVhBuyButton> screen(300, 100);
  zCVhBuyButton& button = *screen.m_pButton;
  EXPECT_EQ(button.m_bClipChildren, 0) << "its price may reach past it";
  first.Into(button.m_arCurrencyPictures[0]);
  second.Into(button.m_arCurrencyPictures[1]);
  button.SetPrices(1200, 15);
  struct Case {
    bool bSecond, bAffordable;
    zCVhButton::EState eState;
    const zSVhTestTexture* pCurrency;
    const char* pszPrice;
    zCColor cPrice;
  };
  // The affordable flag decides between white and red for the first price. The second is red even
  // with the flag set. The last case shows that Disabled keeps the white and halves its alpha.
  const Case cases[] = {
      {false, true, zCVhButton::Standard, &first, "1200", kWhite},
      {false, false, zCVhButton::Standard, &first, "1200", kRed},
      {true, true, zCVhButton::Standard, &second, "15", kRed},
      {false, true, zCVhButton::Disabled, &first, "1200", Alpha(kWhite, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszPrice);
    button.m_bUseSecondPrice = c.bSecond;
    button.m_bAffordable = c.bAffordable;
    button.m_eState = c.eState;
    const zSVhDrawn drawn(button);
    // An ASSERT rather than an EXPECT, because the next line indexes the second texture and must
    // not run on a shorter list.
    ASSERT_EQ(drawn.Textures().size(), 2u) << "background and currency: no icon";
    EXPECT_EQ(drawn.Textures()[1], &c.pCurrency->m_oTexture);
    // The currency at (R(90), R(20)) = (68, 15) in a square of T(32) = 24.
    EXPECT_EQ(zCVec2(drawn.Quads(1).m_aQuads[0].m_fX0, drawn.Quads(1).m_aQuads[0].m_fY0), zCVec2(167.0f, 215.0f));
    EXPECT_EQ(drawn.Texts(), std::vector<std::string>{c.pszPrice});
    const zSRenderCall& t = Text(drawn, 0);
    EXPECT_EQ(t.m_acColours[0], c.cPrice);
    EXPECT_EQ(t.m_uValue, 2u | (2u << 8)) << "right and bottom";
    // The box runs from x 101 to 164 and ends 3 short of the currency picture at 167. With right
    // alignment a longer price grows to the left, away from the picture.
    EXPECT_EQ(t.m_av2Points[0], zCVec2(101.0f, 215.0f));
    EXPECT_EQ(t.m_av2Points[1], zCVec2(101.0f + 63.0f, 215.0f + 24.0f));
  }
}

// Draws the button three times, changing its fields in between: enabled with stars, disabled
// without them, and disabled with the requirement shown. Each block takes a new record, since the
// earlier one describes the earlier fields.
TEST(zVhMissionButton, ShowsEarnedStarsWhenEnabledAndTheRequirementWhenDisabled) {
  zSVhTestTexture full(40, 40), empty(40, 40);  // outlive the screen whose buttons hold them
  KindScreen<zCVhMissionButton> screen(600, 100);
  zCVhMissionButton& button = *screen.m_pButton;
  full.Into(button.m_arStarPictures[0]);
  empty.Into(button.m_arStarPictures[1]);
  button.SetTitle("Run"_zl);
  button.m_uStarsEarned = 3;
  {
    const zSVhDrawn drawn(button);
    const void* f = &full.m_oTexture;
    const void* e = &empty.m_oTexture;
    // Three earned out of five gives three full stars followed by two empty ones, after the
    // background.
    EXPECT_EQ(drawn.Textures(), (std::vector<const void*>{&screen.m_oBackground.m_oTexture, f, f, f, e, e}));
    // Stars of the full star's natural size (30 at 0.75) side by side from (R(490), R(28)).
    for (zUInt i = 0; i < 5; ++i) {
      // Each star begins where the last one ends: 40 x 0.75 = 30, so the left edges are 467, 497,
      // 527, 557 and 587.
      EXPECT_FLOAT_EQ(drawn.Quads(1 + i).m_aQuads[0].m_fX0, 100.0f + 367.0f + 30.0f * zFloat(i));
      EXPECT_FLOAT_EQ(drawn.Quads(1 + i).m_aQuads[0].m_fY0, 221.0f);
    }
    EXPECT_EQ(Text(drawn, 0).m_av2Points[0], zCVec2(124.0f, 206.0f));
    EXPECT_EQ(Text(drawn, 0).m_acColours[0], kWhite);
  }
  button.m_eState = zCVhButton::Disabled;
  {
    const zSVhDrawn drawn(button);
    EXPECT_EQ(drawn.Textures(), std::vector<const void*>{&screen.m_oDisabledBackground.m_oTexture}) << "no stars";
    EXPECT_EQ(drawn.Texts(), std::vector<std::string>{"Run"});
    EXPECT_EQ(Text(drawn, 0).m_acColours[0], Alpha(kWhite, 0.5f));
  }
  // The requirement needs both this flag and the Disabled state set above. It adds the full star
  // picture and a second, centred text in half transparent red, while the title stays.
  button.m_bShowRequirement = true;
  button.m_iRequirement = 4;
  {
    const zSVhDrawn drawn(button);
    EXPECT_EQ(drawn.Textures().back(), &full.m_oTexture) << "the requirement's star";
    EXPECT_EQ(drawn.Texts(), (std::vector<std::string>{"Run", "4"}));
    EXPECT_EQ(Text(drawn, 1).m_acColours[0], Alpha(kRed, 0.5f));
    EXPECT_EQ(Text(drawn, 1).m_uValue, 1u | (1u << 8));
  }
}

// Texts are recorded in the order title, first figure, second figure, so index 0 is the title and
// 1 and 2 are the figures. The title's box starts 12 in and 12 down from the button's corner.
TEST(zVhPlayerButton, TitleIsTopAlignedAndFiguresVerticallyCentred) {
  zSVhTestTexture pictures[2];  // outlive the screen whose buttons hold them
  KindScreen<zCVhPlayerButton> screen(400, 80);
  zCVhPlayerButton& button = *screen.m_pButton;
  zCTResourceRef<zCTexture> refs[2];
  for (zUInt32 i = 0; i < 2; ++i) {
    pictures[i].Into(refs[i]);
    // The button takes a handle, not a ref, so the test keeps its refs until the drawing is done
    // and releases them by hand at the end.
    button.SetFigurePicture(i, refs[i].GetHandle());
  }
  button.SetTitle("Ada"_zl);
  button.SetFigures(7, 1500);
  const zSVhDrawn drawn(button);
  EXPECT_EQ(drawn.Texts(), (std::vector<std::string>{"Ada", "7", "1500"}));
  EXPECT_EQ(Text(drawn, 0).m_uValue, 0u | (0u << 8));
  EXPECT_EQ(Text(drawn, 0).m_av2Points[0], zCVec2(112.0f, 212.0f));
  for (zUInt i = 1; i < 3; ++i) EXPECT_EQ(Text(drawn, i).m_uValue, 0u | (1u << 8)) << i;
  EXPECT_EQ(Text(drawn, 2).m_av2Points[0], zCVec2(373.0f, 239.0f));
  for (auto& r : refs) r.Release();
}

TEST(zVhInfoButton, TitleInTheBandAndTheCaptionPictureInItsLeftSquare) {
  zSVhTestTexture icon, caption;  // outlive the screen whose buttons hold them
  KindScreen<zCVhInfoButton> screen(200, 100);
  zCVhInfoButton& button = *screen.m_pButton;
  // The band height is used as given, without the 0.75 scale. The button's bottom is at 300, so
  // the band starts at 300 - 20 = 280, where the icon ends and the title's box begins.
  button.m_iBandHeight = 20;
  button.SetTitle("Gun"_zl);
  icon.Into(button.m_arPictures[zCVhButton::kIconOffset]);
  {
    const zSVhDrawn drawn(button);
    EXPECT_FLOAT_EQ(drawn.Quads(1).m_aQuads[0].m_fY1, 280.0f) << "the icon stops at the band";
    EXPECT_EQ(Text(drawn, 0).m_av2Points[0], zCVec2(100.0f, 280.0f));
    EXPECT_EQ(Text(drawn, 0).m_av2Points[1], zCVec2(300.0f, 300.0f));
    EXPECT_EQ(Text(drawn, 0).m_uValue, 1u | (1u << 8));
  }
  // The caption picture takes a square as wide as the band is high, so the title's left edge moves
  // from 100 to 120. Unbound, as in the block above, it leaves the whole band to the title.
  caption.Into(button.m_rCaptionPicture);
  const zSVhDrawn drawn(button);
  ASSERT_EQ(drawn.Textures().size(), 3u);
  EXPECT_EQ(drawn.Textures()[2], &caption.m_oTexture);
  EXPECT_EQ(Text(drawn, 0).m_av2Points[0], zCVec2(120.0f, 280.0f)) << "moved right by the band";
}

TEST(zVhButtonOnBoard, EachPlacingMakesOnePictureButtonOfTheBoardsSize) {
  zSVhTestTexture picture, hover;  // outlive the screen whose buttons hold them
  zSVhHudWidgetScreen screen;
  auto* pBoard = static_cast<zCVhButtonOnBoard*>(zNewInstance(*zCVhButtonOnBoard::GetStaticMetaClass()));
  ASSERT_NE(pBoard, nullptr);
  zCUIWindow::SetParent(pBoard, screen.m_oHud.GetLayer("FrontLayer"_zl));
  pBoard->SetHudManager(&screen.m_oHud);
  pBoard->SetSizeRaw(120, 60);
  zCTResourceRef<zCTexture> refs[2];
  picture.Into(refs[0]);
  hover.Into(refs[1]);
  pBoard->m_hPicture = refs[0].GetHandle();
  pBoard->m_hHoverPicture = refs[1].GetHandle();
  // Places twice on purpose: if the second placing kept the first button, the child count would
  // read 2. Size and both pictures are checked again, so the replacement has to be as complete as
  // the first.
  for (int i = 0; i < 2; ++i) {
    pBoard->Place(zCInt2(10, 20), zCVhPanelAnim::kDown, true);
    ASSERT_NE(pBoard->m_pPictureButton, nullptr);
    EXPECT_EQ(pBoard->m_oChildren.m_uCount, 1u) << "the last placing's button replaced";
    EXPECT_EQ(pBoard->m_pPictureButton->GetWidth(), 120);
    EXPECT_EQ(pBoard->m_pPictureButton->GetHeight(), 60);
    EXPECT_EQ(zTextureOf(pBoard->m_pPictureButton->m_hPicture), &picture.m_oTexture);
    EXPECT_EQ(zTextureOf(pBoard->m_pPictureButton->m_hPictureHover), &hover.m_oTexture);
  }
  // The board goes first and the refs after it, because the board and its picture button were
  // given the handles these refs hold.
  delete pBoard;
  for (auto& r : refs) r.Release();
}

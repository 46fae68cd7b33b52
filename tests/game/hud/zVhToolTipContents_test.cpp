// Tool-tip contents: the rows the builders lay out at UI scale, the layouts that size a tool tip by
// the heights of its texts, the run-threat tool tip's content heights and the counted picto.

#include "game/hud/zVhToolTipContents.h"

#include "engine/render/zFont.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/ship/zVhShipGridPicto.h"
#include "game/hud/zVhToolTip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every line 32 high; "a" to "e" and the space advance 10 pixels.
std::string LineFont32() {
  // Builds one glyph record for the text form of a bitmap font. The character arrives as its code,
  // and cell width and advance are both 10, so "abc" measures 30 pixels.
  auto glyph = [](int id) {
    return "char id=" + std::to_string(id) +
           " x=0 y=0 width=10 height=32 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
  };
  std::string fnt = "info face=\"Box\" size=32\ncommon lineHeight=32 base=26 scaleW=64 scaleH=64 pages=1 packed=0\n"
                    "page id=0 file=\"b_0.png\"\nchars count=6\n" +
                    glyph(' ');
  // With the space added above, these five letters make the six records that "chars count=6"
  // announces; change the two together.
  for (char c = 'a'; c <= 'e'; ++c) fnt += glyph(c);
  return fnt + "kernings count=0\n";
}

// A HUD on a desktop whose height gives the UI scale, every font slot holding the 32-pixel font.
// Neither the tool tips' background nor the font is in a resource archive here, so the tests widen
// the labels they measure and hand them the font.
struct TipScene {
  zCFont m_oFont;
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCVhGameUiManager m_oHud;

  // The height sets the scale: 1440 gives full-size numbers, 1080 gives 0.75. The font is parsed
  // first because the slots filled below point straight at m_oFont. That member is declared first
  // and so destroyed last, after the HUD and the manager.
  explicit TipScene(zInt32 iHeight) {
    const std::string fnt = LineFont32();
    EXPECT_TRUE(zCFont::ParseFnt(m_oFont.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "box.fnt"_zl));
    m_pDesktop->SetSize(iHeight * 16 / 9, iHeight);
    m_oHud.m_bReadsCursorFile = false;
    m_oHud.CreateLayers(m_pDesktop);
    zCTResourceRef<zCFont> fonts[40];
    for (zCTResourceRef<zCFont>& font : fonts) {
      font = zCTResourceRef<zCFont>("test"_zl, "box.fnt"_zl);
      // The names alone would lead to no font here, so the handle is pointed by hand at the one
      // the scene owns.
      font.GetHandle() = &m_oFont;
    }
    m_oHud.ChooseFonts(fonts);
    for (zCTResourceRef<zCFont>& font : fonts) font.Release();
  }
  ~TipScene() { m_oHud.DestroyLayers(); }

  void Widen(zCUILabel* pLabel) {
    // At 400 pixels the short test texts never wrap, so a label's height comes from its line
    // breaks alone: 32 per line.
    pLabel->SetSizeRaw(400, pLabel->GetHeight());
    pLabel->m_rFont.GetHandle() = &m_oFont;
  }
};

}  // namespace

// At full scale the text starts at 64, a 48 header plus a 16 inset. One line ends at 96 and the
// 40-pixel picture at 104; with 16 below, both stay under the minimum of 144, which therefore
// wins.
TEST(zVhToolTipContents, AOneLinePictoToolTipTakesTheMinimumHeightAndHidesAnEmptyWarning) {
  TipScene scene(1440);
  zCVhToolTipPictoDesc record;
  zVhBuildPictoToolTip(record, scene.m_oHud);
  ASSERT_NE(record.m_pToolTip, nullptr);
  EXPECT_FALSE(record.m_pToolTip->IsVisible()) << "builders leave the tool tip hidden";
  EXPECT_EQ(record.m_pToolTip->GetParent(), scene.m_oHud.GetLayer("FrontLayer"_zl));
  EXPECT_EQ(record.m_pPicture->GetX(), 16);
  EXPECT_EQ(record.m_pPicture->GetY(), 64);
  EXPECT_EQ(record.m_pText->GetX(), 80 + 32);
  scene.Widen(record.m_pText);
  scene.Widen(record.m_pWarning);
  record.m_pPicture->SetSizeRaw(40, 40);
  record.m_pText->SetTitle("abc"_zl);
  zVhLayoutPictoToolTip(record, scene.m_oHud);
  EXPECT_EQ(record.m_pText->GetHeight(), 32);
  EXPECT_EQ(record.m_pToolTip->GetHeight(), 144);
  EXPECT_FALSE(record.m_pWarning->IsVisible());

  // The first layout hid the empty warning, so it is shown by hand before the second one; whether
  // a layout would bring it back by itself is not tested.
  record.m_pWarning->SetVisible(true, true);
  record.m_pText->SetTitle("abc\nabc\nabc"_zl);
  record.m_pWarning->SetTitle("de"_zl);
  zVhLayoutPictoToolTip(record, scene.m_oHud);
  EXPECT_EQ(record.m_pWarning->GetY(), 64 + 96 + 16) << "under the text by one inset";
  // Three lines end at 64 + 96 = 160, the warning runs from 176 to 208, and the bottom inset makes
  // 224, now above the minimum.
  EXPECT_EQ(record.m_pToolTip->GetHeight(), 48 + 32 + 96 + 32 + 16);
  EXPECT_TRUE(record.m_pWarning->IsVisible());
}

// The full-size numbers times 0.75: inset 16 becomes 12, header 48 becomes 36, the row step 40
// becomes 30 and the star 32 becomes 24. A free line adds one more step, so the rows stand at 48,
// 108, 138, 198 and 228.
TEST(zVhToolTipContents, ReputationRowsAreThirtyApartAtThreeQuartersWithFreeLinesAfterRowsOneAndThree) {
  TipScene scene(1080);
  ASSERT_FLOAT_EQ(scene.m_oHud.GetUIScale(), 0.75f);
  zCVhToolTipReputation record;
  zVhBuildReputationToolTip(record, scene.m_oHud);
  const zInt32 y0 = 12 + 36;
  const zInt32 expected[5] = {y0, y0 + 60, y0 + 90, y0 + 150, y0 + 180};
  for (zUInt32 i = 0; i < 5; ++i) {
    EXPECT_EQ(record.m_apStars[i]->GetY(), expected[i]) << i;
    EXPECT_EQ(record.m_apLabels[i]->GetY(), expected[i]) << i;
    EXPECT_EQ(record.m_apLabels[i]->GetX(), 12 + 24 + 6) << i;
    EXPECT_EQ(record.m_apStars[i]->GetWidth(), 24) << i;
    EXPECT_FALSE(record.m_apStars[i]->m_bLit) << i;
  }
}

// With one-line texts the layout must reproduce the builder's rows. The last row starts at 304,
// and 32 of text, 8 of row gap and 16 of inset give 360.
TEST(zVhToolTipContents, ReputationLayoutFollowsTheTextHeights) {
  TipScene scene(1440);
  zCVhToolTipReputation record;
  zVhBuildReputationToolTip(record, scene.m_oHud);
  for (zCUILabel* pLabel : record.m_apLabels) {
    scene.Widen(pLabel);
    pLabel->SetTitle("abc"_zl);
  }
  zVhLayoutReputationToolTip(record, scene.m_oHud);
  const zInt32 rows[5] = {64, 144, 184, 264, 304};
  for (zUInt32 i = 0; i < 5; ++i) EXPECT_EQ(record.m_apLabels[i]->GetY(), rows[i]) << "as built, row " << i;
  EXPECT_EQ(record.m_pToolTip->GetHeight(), 360);

  // A second line in row 1 pushes down the rows after it by 32 and leaves rows 0 and 1 where they
  // were; the tool tip grows by the same 32.
  record.m_apLabels[1]->SetTitle("abc\nabc"_zl);
  zVhLayoutReputationToolTip(record, scene.m_oHud);
  for (zUInt32 i = 0; i < 5; ++i) {
    EXPECT_EQ(record.m_apLabels[i]->GetY(), rows[i] + (i > 1 ? 32 : 0)) << i;
    EXPECT_EQ(record.m_apStars[i]->GetY(), rows[i] + (i > 1 ? 32 : 0)) << "the star stays at the row's top, " << i;
  }
  EXPECT_EQ(record.m_pToolTip->GetHeight(), 392);
}

// The rows are checked twice, as built and after the layout, so builder and layout cannot drift
// apart. There is one free line, after the first row: 64, then 144 and 184.
TEST(zVhToolTipContents, SpaceCreditLayoutKeepsTheBuiltRowsForOneLineTexts) {
  TipScene scene(1440);
  zCVhToolTipSpaceCredit record;
  zVhBuildSpaceCreditToolTip(record, scene.m_oHud);
  const zInt32 built[3] = {64, 64 + 80, 64 + 120};
  for (zUInt32 i = 0; i < 3; ++i) {
    EXPECT_EQ(record.m_apLabels[i]->GetY(), built[i]) << i;
    scene.Widen(record.m_apLabels[i]);
    record.m_apLabels[i]->SetTitle("ab"_zl);
  }
  zVhLayoutSpaceCreditToolTip(record, scene.m_oHud);
  for (zUInt32 i = 0; i < 3; ++i) EXPECT_EQ(record.m_apLabels[i]->GetY(), built[i]) << i;
  EXPECT_EQ(record.m_pToolTip->GetHeight(), 184 + 32 + 8 + 16);
}

TEST(zVhToolTipContents, MissionLayoutSkipsHiddenObjectives) {
  TipScene scene(1440);
  zCVhToolTipMissionDesc record;
  zVhBuildMissionToolTip(record, scene.m_oHud);
  scene.Widen(record.m_pTitle);
  record.m_pTitle->SetTitle("abc"_zl);
  for (zCUILabel* pLabel : record.m_apLabels) {
    scene.Widen(pLabel);
    pLabel->SetTitle("abc"_zl);
  }
  // Hiding the check is what drops the row: the label keeps its text and is not hidden here. Row 2
  // then moves up into the place of row 1, at 112 + 80 = 192, and the height counts two objectives
  // instead of three.
  record.m_apChecks[1]->SetVisible(false, true);
  zVhLayoutMissionToolTip(record, scene.m_oHud);
  const zInt32 first = 48 + 32 + 32;
  EXPECT_EQ(record.m_pFirstLabel->GetY(), first);
  EXPECT_EQ(record.m_apLabels[0]->GetY(), first + 40);
  EXPECT_EQ(record.m_apChecks[0]->GetY(), first + 44);
  EXPECT_EQ(record.m_apLabels[2]->GetY(), first + 80) << "the hidden row takes no room";
  EXPECT_EQ(record.m_pToolTip->GetHeight(), first + 120 + 16);
}

// Ending the tool tip may be repeated, since the height is worked out from the rows and not added
// to the last one. One row has 96 of content, plus the 48 header and two 16 insets: 176. The
// second row adds 88, giving 264.
TEST(zVhToolTipContents, RunThreatContentGrowsWithItsRows) {
  TipScene scene(1440);
  zCVhToolTipRunThreatDesc record;
  zVhBeginThreatToolTip(record, scene.m_oHud);
  ASSERT_NE(record.m_pParent, nullptr);
  EXPECT_EQ(record.m_pParent->m_iHeaderHeight, 48);
  zVhEndThreatToolTip(record, scene.m_oHud);
  EXPECT_EQ(record.m_pParent->GetHeight(), 144) << "no picto: the minimum";
  zVhAddPictoToFirstRow(record, zCResourceHandle());
  zVhEndThreatToolTip(record, scene.m_oHud);
  EXPECT_EQ(record.m_pParent->GetHeight(), 96 + 48 + 32);
  zVhAddPictoToSecondRow(record, zCResourceHandle());
  zVhEndThreatToolTip(record, scene.m_oHud);
  EXPECT_EQ(record.m_pParent->GetHeight(), 184 + 48 + 32);
}

TEST(zVhToolTipContents, ACountedPictoShowsItsCountCentredUnderTheMask) {
  TipScene scene(1440);
  zCVhToolTipRunThreatDesc record;
  zVhBeginThreatToolTip(record, scene.m_oHud);
  // A picto with a count of 0 still takes a place, so the next one stands one step of 88 further
  // right, at 104.
  zVhAddCountedPictoToFirstRow(record, 0);
  zCUIPicture* pItem = zVhAddCountedPictoToFirstRow(record, 7);
  EXPECT_EQ(record.m_uFirstRowCount, 2u);
  EXPECT_EQ(record.m_pLastPicto, pItem);
  EXPECT_EQ(pItem->GetX(), 88 + 16);
  EXPECT_EQ(pItem->GetY(), 72);
  zCUILabel* pCount = nullptr;
  // The sibling chain is ended by IsEnd, not by a null test. The cast passes over children that
  // are not labels.
  for (zCUIWindow* pChild = pItem->GetFirstChild(); !zCUIWindow::IsEnd(pChild); pChild = pChild->m_pNextSibling)
    if (auto* pLabel = dynamic_cast<zCUILabel*>(pChild)) pCount = pLabel;
  ASSERT_NE(pCount, nullptr);
  EXPECT_EQ(std::string(pCount->m_sTitle.GetText()), "7");
  // The count's strip runs from 48 to 80 and is 80 wide.
  EXPECT_EQ(pCount->GetY(), 48);
  EXPECT_EQ(pCount->GetWidth(), 80);
  EXPECT_EQ(pCount->GetHeight(), 32);
}

// The place follows from the first-row count: with one picto counted, x is 88 + 16 = 104. The grid
// picto becomes the last picto but leaves the count at 1.
TEST(zVhToolTipContents, AShipGridPictoTakesTheNextFirstRowPlaceWithoutCountingIt) {
  TipScene scene(1440);
  zCVhToolTipRunThreatDesc record;
  zVhBeginThreatToolTip(record, scene.m_oHud);
  zVhAddPictoToFirstRow(record, zCResourceHandle());
  zCVhShipGridPicto* pPicto = zCVhShipGridPicto::Create(record, nullptr);
  EXPECT_EQ(record.m_pLastPicto, pPicto);
  EXPECT_EQ(record.m_uFirstRowCount, 1u);
  EXPECT_EQ(pPicto->GetParent(), record.m_pParent);
  EXPECT_EQ(pPicto->GetX(), 88 + 16);
  EXPECT_EQ(pPicto->GetY(), 72);
}

// The credits screen: its windows, the column laid out in pixels from the measured texts with its
// gaps, a missing text, and the state's scrolling and closing.

#include "engine/render/zFont.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhDialogStates.h"
#include "game/run/zVhGameScene.h"
#include "game/hud/zVhScrollPanel.h"
#include "zTestResources.h"
#include "zVhMenuTestTexts.h"
#include "zVhTestKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The range holds 58 keys, one fewer than the labels the column must have, so the entry count is
// stated by hand and not derived from the keys. At the head of the column a label's index is its
// key minus 206: the missing key 210 belongs to entries[4].
constexpr zUInt32 kFirstCreditsKey = 206;
constexpr zUInt32 kLastCreditsKey = 263;
constexpr zUInt32 kMissingKey = 210;  // the second developer title
constexpr zUInt32 kEntryCount = 59;

// Every glyph "a" to "z" 10 pixels wide; every line 20 high.
struct zSCreditsFont {
  zCFont m_oFont;
  zSCreditsFont() {
    std::string fnt =
        "info face=\"Box\" size=20\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
        "page id=0 file=\"b_0.png\"\nchars count=27\n"
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
    for (char c = 'a'; c <= 'z'; ++c)
      fnt += "char id=" + std::to_string(int(c)) +
             " x=0 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
    fnt += "kernings count=0\n";
    // EXPECT and not ASSERT, because ASSERT returns from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(zCFont::ParseFnt(m_oFont.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "credits.fnt"_zl));
    m_oFont.m_uLoaded = 1;
  }
};

// Every credits text but one, each a few words.
std::vector<std::pair<zEVhMenuText, const char*>> CreditsTexts() {
  // The rows keep pointers to a string literal, which lives as long as the program, so returning
  // them by value is fine.
  std::vector<std::pair<zEVhMenuText, const char*>> rows;
  for (zUInt32 k = kFirstCreditsKey; k <= kLastCreditsKey; ++k)
    if (k != kMissingKey) rows.emplace_back(static_cast<zEVhMenuText>(k), "some credit text");
  return rows;
}

// The credits on a 1440-line screen (UI scale 1) with the stand-in font in every slot.
class zVhCredits : public zVhKeyTest {
 protected:
  // The whole screen is set up here: the layers hang under the sized root, the fonts are chosen,
  // and only then is the state activated. The tests read the finished column without a single
  // Update.
  zVhCredits() {
    m_pRoot->SetSize(2560, 1440);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pRoot.get());
    Hud().TakeWorkbooks();
    // Named, as the library's fonts are, but held in memory: no archive has them.
    for (zCTResourceRef<zCFont>& font : m_arFonts) {
      font = zCTResourceRef<zCFont>("test"_zl, "box.fnt"_zl);
      // All 40 slots point at the one font member, so it must outlive them; it is declared before
      // the array and is therefore destroyed after it.
      font.GetHandle() = &m_oFont.m_oFont;
    }
    Hud().ChooseFonts(m_arFonts);
    m_oCredits.m_pGameScene = &m_oScene;
    m_oCredits.OnActivate(&kZero);
  }
  // The state is deactivated while the layers still exist, then the layers go, then the resources.
  // Members are destroyed after this body, so the scene and the root are still alive for these
  // calls.
  ~zVhCredits() override {
    m_oCredits.OnDeactivate(&kZero);
    Hud().DestroyLayers();
    zTestResetResources();
  }
  zCVhGameUiManager& Hud() { return m_oScene.GetRunManager().m_oHudManager; }
  // Collects the labels in sibling order, which the tests take as the order down the column;
  // children of other types are skipped. The walk stops on null as well as on the list's end mark.
  std::vector<zCUILabel*> Entries() {
    std::vector<zCUILabel*> entries;
    zCUIWindow* pContent = m_oCredits.m_pScrollWindow->GetScrollingLayer();
    for (zCUIWindow* p = pContent->GetFirstChild(); p && !zCUIWindow::IsEnd(p); p = p->m_pNextSibling)
      if (auto* pLabel = dynamic_cast<zCUILabel*>(p)) entries.push_back(pLabel);
    return entries;
  }
  static zInt32 Top(const zCUIWindow* p) { return p->m_oRect.m_i2TopLeft.m_iY; }
  // The first row below the window: a top of 400 and a height of 20 give 420.
  static zInt32 Bottom(const zCUIWindow* p) { return p->m_oRect.m_i2TopLeft.m_iY + p->m_oRect.m_i2Size.m_iY; }

  static constexpr zSTimePair kZero{0.0f, 0.0f};
  // Declaration order matters from here: the texts exist before the constructor body activates the
  // state, and the state, which points at the scene, is destroyed before it.
  zCVhMenuTestTexts m_oTexts{CreditsTexts()};
  zSCreditsFont m_oFont;
  zCTResourceRef<zCFont> m_arFonts[40];
  std::unique_ptr<zCUIWindow> m_pRoot{zNewUIWindow()};
  zCVhGameScene m_oScene;
  zCVhCreditsGs m_oCredits;
};

// Spot checks that tie the bare numbers used above, such as 206 and 263, to their names in the
// table.
TEST(zVhCreditsKeys, TheCreditsAndGameOverKeysAreConsecutiveInTheMenuTable) {
  const std::pair<zUInt32, const char*> cases[] = {
      {193, "GameOver_Title"},        {194, "GameOver_Cargo"},       {196, "GameOver_Destroyed"},
      {197, "GameOver_CargoTip1"},    {205, "GameOver_DestroyedTip3"}, {206, "Credits_GameTitle"},
      {207, "Credits_CorvidGames"},   {208, "Credits_DevTitle1"},    {231, "Credits_DevDesc12"},
      {232, "Credits_LumenHall"},     {233, "Credits_LumeneTitle1"}, {258, "Credits_LumenDesc13"},
      {259, "Credits_ThanksTitle"},   {263, "Credits_ThanksDesc4"},  {150, "Warmup_Start"},
      {166, "Score_Continue"},
  };
  for (auto [index, key] : cases) EXPECT_TRUE(zVhMenuKeys[index] == zCStringView::FromSz(key)) << index << " " << key;
}

// With 20-pixel lines the first label spans 400 to 420, the second 468 to 488, and the first
// developer title starts at 584. Its description starts at 620 and ends at 640, so the next title
// starts at 640 + 48 + 96 = 784.
TEST_F(zVhCredits, TheColumnAddsMeasuredHeightsAndItsGapsWithTheExtraGapAfterTheFirstPairOnly) {
  const std::vector<zCUILabel*> entries = Entries();
  ASSERT_EQ(entries.size(), kEntryCount);
  const zInt32 h = entries[0]->GetHeight();
  EXPECT_EQ(h, 20) << "one line of the stand-in font";
  EXPECT_EQ(Top(entries[0]), 400);
  EXPECT_EQ(entries[0]->m_oRect.m_i2TopLeft.m_iX, 0);
  EXPECT_EQ(entries[0]->GetWidth(), 720);
  EXPECT_EQ(Top(entries[1]), 400 + h + 48);
  EXPECT_EQ(entries[1]->m_oRect.m_i2TopLeft.m_iX, 64);
  // The indent of 64 is taken off the width, so both labels end at 720.
  EXPECT_EQ(entries[1]->GetWidth(), 656);
  EXPECT_EQ(Top(entries[2]), Bottom(entries[1]) + 96);
  // The twelve developer pairs: 16 inside a pair, 48 after it, and 96 more after the first only.
  for (zUInt32 pair = 0; pair < 12; ++pair) {
    const zCUILabel* pTitle = entries[2 + 2 * pair];
    const zCUILabel* pDesc = entries[3 + 2 * pair];
    EXPECT_EQ(Top(pDesc), Bottom(pTitle) + 16) << pair;
    // The last pair is left out, as the label after it is the second title, checked below.
    if (pair < 11) {
      EXPECT_EQ(Top(entries[4 + 2 * pair]), Bottom(pDesc) + 48 + (pair == 0 ? 96 : 0)) << pair;
    }
  }
  // Then a gap of 96 before the second title.
  EXPECT_EQ(Top(entries[26]), Bottom(entries[25]) + 48 + 96);
  const zCUILabel* pLast = entries.back();
  const zCUIWindow* pContent = m_oCredits.m_pScrollWindow->GetScrollingLayer();
  // The gap of 48 follows the last label too, before the 768 blank pixels at the bottom.
  EXPECT_EQ(pContent->GetHeight(), Bottom(pLast) + 48 + 768);
}

TEST_F(zVhCredits, AMissingTextGivesAnEmptyEntryAndTheColumnGoesOn) {
  const std::vector<zCUILabel*> entries = Entries();
  ASSERT_EQ(entries.size(), kEntryCount);
  // The second developer pair's title (the sixth entry).
  zCUILabel* pMissing = entries[4];
  EXPECT_TRUE(pMissing->GetTitleRef().IsEmpty());
  // The expected height is measured on an empty label with the same font and width instead of
  // being written as a number. This label has no parent, so the test deletes it.
  zCUILabel* pEmpty = zNewUILabel();
  pEmpty->m_rFont = zCTResourceRef<zCFont>("test"_zl, "box.fnt"_zl);
  pEmpty->m_rFont.GetHandle() = &m_oFont.m_oFont;
  pEmpty->SetSize(720, 1000);
  EXPECT_EQ(pMissing->GetHeight(), pEmpty->GetWrappedTextHeight());
  delete pEmpty;
  EXPECT_EQ(Top(entries[5]), Bottom(pMissing) + 16);
}

TEST_F(zVhCredits, TheScreensWindowsAndTheScrollPanelsName) {
  zCUIWindow* pMid = Hud().GetLayer("MidLayer"_zl);
  for (zCUIWindow* pPanel : m_oCredits.m_apPanels) {
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(pPanel->m_pParent, pMid);
  }
  EXPECT_EQ(m_oCredits.m_pScrollWindow->m_pParent, m_oCredits.m_apPanels[zCVhCreditsGs::kMaskPanel]);
  EXPECT_TRUE(m_oCredits.m_pScrollWindow->m_sSectionName == "reditsScroll"_zl);
  EXPECT_EQ(m_oCredits.m_pScrollWindow->m_oRect.m_i2TopLeft, zCInt2(80, 448));
  EXPECT_FALSE(m_oCredits.m_pScrollWindow->GetScrollBar()->m_bVisible) << "the bar is hidden";
  const zCUIWindow* pClose = m_oCredits.m_apPanels[zCVhCreditsGs::kClosePanel];
  EXPECT_EQ(pClose->m_oRect.m_i2TopLeft, zCInt2(80, 1360));
  EXPECT_EQ(pClose->m_oRect.m_i2Size, zCInt2(256, 56));
}

TEST_F(zVhCredits, TheStateScrollsAndClosesAtTheEndOrOnEscapeOrItsButton) {
  const zSTimePair second{1.0f, 0.0f};
  m_oCredits.Update(&second);
  EXPECT_FLOAT_EQ(m_oCredits.m_fScrollPosition, 0.01f);
  EXPECT_FLOAT_EQ(m_oCredits.m_pScrollWindow->GetScrollBar()->GetPosition(), 0.01f);
  EXPECT_LT(m_oCredits.m_pScrollWindow->GetScrollingLayer()->m_oRect.m_i2TopLeft.m_iY, 0) << "the column moved up";
  EXPECT_FALSE(m_oCredits.m_bDone);
  Press(zKEY_SPACE, true);
  m_oCredits.Update(&second);
  Press(zKEY_SPACE, false);
  EXPECT_FLOAT_EQ(m_oCredits.m_fScrollPosition, 0.11f);
  const zSTimePair long_{100.0f, 0.0f};
  // 100 seconds at 0.01 a second would carry 0.11 to 1.11; the position stops at 1, which also
  // ends the screen.
  m_oCredits.Update(&long_);
  EXPECT_FLOAT_EQ(m_oCredits.m_fScrollPosition, 1.0f);
  EXPECT_TRUE(m_oCredits.m_bDone);

  m_oCredits.m_bDone = 0;
  // Back at the top and with a zero time step, the scroll cannot end the screen, so only Escape
  // can set the flag.
  m_oCredits.m_fScrollPosition = 0.0f;
  Press(zKEY_ESCAPE, true);
  m_oCredits.Update(&kZero);
  EXPECT_TRUE(m_oCredits.m_bDone);
  Press(zKEY_ESCAPE, false);

  m_oCredits.m_bDone = 0;
  // The click sets the flag at once, with no Update in between. The cast relies on the close panel
  // being a button.
  static_cast<zCVhButton*>(m_oCredits.m_apPanels[zCVhCreditsGs::kClosePanel])->Click();
  EXPECT_TRUE(m_oCredits.m_bDone);
}

}  // namespace

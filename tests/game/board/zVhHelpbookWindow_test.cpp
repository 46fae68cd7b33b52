// The help book's window as built: its frame at the UI scale, the tab row's centring, the seven
// pages with their labels and hotspots in order, the track page shown first, and page selection
// by tab.

#include "game/board/zVhWindowRecords.h"

#include "engine/render/zTexture.h"
#include "common/files/zLocalText.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhKeyTables.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/run/zVhRunManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Named, so that its helpers never meet those of the other files of a test batch.
namespace zhelpbook_window_tests {
namespace {

std::string Str(const zCString& s) { return std::string(s.GetText(), s.GetLength()); }
std::string Title(const zCUIWindow* pWindow) { return Str(const_cast<zCUIWindow*>(pWindow)->GetTitleRef()); }

// The menu workbook in which every help-book key reads as itself, behind the static reference the
// HUD takes it from; it outlives the HUD that took it.
struct HelpTexts {
  zCLocalText m_oText;
  HelpTexts() {
    for (const zCStringView& key : zVhMenuKeys) {
      const std::string s(key.GetText(), key.GetLength());
      if (s.rfind("HelpBook_", 0) != 0) continue;
      m_oText.m_aIds.Append(zCString(key));
      m_oText.m_aSentences.Append(zCString(key));
    }
    m_oText.m_uLoaded = 1;
    zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource = &m_oText;
  }
  ~HelpTexts() { zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource.Release(); }
};

// A help book built on a desktop of that height (UI scale height / 1440), its tab pictograms
// stand-in textures told apart by their addresses.
// Sounds nobody hears: the tabs play theirs through it.
struct SilentSounds : zIVhSoundLibrary {
  void PlaySoundComponent(const zCStringView&) override {}
};

struct BookScene {
  HelpTexts m_oTexts;
  SilentSounds m_oSounds;
  zCTexture m_aoTabPictures[zCVhHelpbook::kPageCount];
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCVhRunManager m_oRun;
  zCVhHelpbook m_oBook;
  zCVhWindowLayer* m_pWindow = nullptr;

  explicit BookScene(zInt32 iHeight) {
    for (zInt32 i = 0; i < zCVhHelpbook::kPageCount; ++i) {
      m_aoTabPictures[i].SetDimensions(zCUInt2(128, 96));
      m_aoTabPictures[i].m_uLoaded = 1;
      zVhHelpTabPictures[i].m_hResource = &m_aoTabPictures[i];
    }
    m_pDesktop->SetSize(iHeight * 16 / 9, iHeight);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pDesktop);
    Hud().TakeWorkbooks();
    m_oBook.m_pRunManager = &m_oRun;
    m_pWindow = zVhBuildHelpbookWindow(m_oBook, Hud().GetLayer("FrontLayer"_zl));
    if (m_pWindow)
      for (zCVhButton* pTab : m_oBook.m_apPageButtons) pTab->m_pSounds = &m_oSounds;
  }
  ~BookScene() {
    // The window goes before the layers: its zones take their tool tips, which live in the front
    // layer, with them.
    delete m_pWindow;
    Hud().DestroyLayers();
    for (zInt32 i = 0; i < zCVhHelpbook::kPageCount; ++i) zVhHelpTabPictures[i].m_hResource.Release();
  }
  zCVhGameUiManager& Hud() { return m_oRun.m_oHudManager; }
  zIResource* Picture() const { return static_cast<zCUIPicture*>(m_oBook.m_pPicture)->GetTexture().Peek(); }
  // The page's children, in order of creation.
  std::vector<zCUIWindow*> Items(zInt32 iPage) const {
    std::vector<zCUIWindow*> items;
    for (zCUIWindow* pChild = m_oBook.m_apPages[iPage]->GetFirstChild(); pChild && !zCUIWindow::IsEnd(pChild);
         pChild = pChild->m_pNextSibling)
      items.push_back(pChild);
    return items;
  }
};

zCInt2 At(const zCUIWindow* pWindow) { return zCInt2(pWindow->GetX(), pWindow->GetY()); }
zCInt2 Size(const zCUIWindow* pWindow) { return zCInt2(pWindow->GetWidth(), pWindow->GetHeight()); }

}  // namespace

TEST(zVhHelpbookWindow, AFreshBookShowsTheTrackPageItsPictogramAndTitle) {
  BookScene scene(1080);
  const zCVhHelpbook& book = scene.m_oBook;
  ASSERT_NE(scene.m_pWindow, nullptr);
  EXPECT_EQ(book.m_pWindow, scene.m_pWindow);
  EXPECT_EQ(Title(scene.m_pWindow), "HelpbookWindow");
  EXPECT_EQ(book.m_iCurrentPage, 5);
  for (zInt32 i = 0; i < zCVhHelpbook::kPageCount; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(book.m_apPages[i], nullptr);
    EXPECT_EQ(book.m_apPages[i]->GetParent(), scene.m_pWindow);
    EXPECT_EQ(book.m_apPages[i]->IsVisible(), i == 5);
    EXPECT_EQ(book.m_apPageButtons[i]->GetState(), i == 5 ? zCVhButton::Active : zCVhButton::Standard);
    EXPECT_EQ(book.m_apPageButtons[i]->GetWindowIdRef(), std::uintptr_t(i));
    EXPECT_EQ(book.m_apPageButtons[i]->m_eMode, zCVhButton::Sticky);
    // The categories-button set, with the page's pictogram as the Standard and Disabled icons.
    EXPECT_EQ(book.m_apPageButtons[i]->GetPictureRef(zCVhButton::kIconOffset + zCVhButton::Standard).Peek(),
              &scene.m_aoTabPictures[i]);
  }
  EXPECT_EQ(scene.Picture(), &scene.m_aoTabPictures[5]);
  EXPECT_EQ(Title(book.m_pTitle), "HelpBook_Track");
}

TEST(zVhHelpbookWindow, TheFrameAtHalfScaleCentresSevenTabsButNotTheirGaps) {
  BookScene scene(720);
  const zCVhHelpbook& book = scene.m_oBook;
  EXPECT_EQ(Size(scene.m_pWindow), zCInt2(640, 488));
  for (zInt32 i = 0; i < zCVhHelpbook::kPageCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Size(book.m_apPageButtons[i]), zCInt2(64, 48));
    // 320 - 224 = 96, then every 64 + 4; R(8) = 4.
    EXPECT_EQ(At(book.m_apPageButtons[i]), zCInt2(96 + 68 * i, 4));
    EXPECT_EQ(Size(book.m_apPages[i]), zCInt2(640, 364));
    EXPECT_EQ(At(book.m_apPages[i]), zCInt2(0, 120));
  }
  EXPECT_EQ(book.m_apPageButtons[6]->GetX() + book.m_apPageButtons[6]->GetWidth(), 568);
  EXPECT_EQ(Size(book.m_pPicture), zCInt2(64, 48));
  EXPECT_EQ(At(book.m_pPicture), zCInt2(0, 64));
  EXPECT_EQ(Size(book.m_pTitle), zCInt2(224, 24));
  EXPECT_EQ(At(book.m_pTitle), zCInt2(64, 76));
}

TEST(zVhHelpbookWindow, EachPageHoldsItsLabelsAndHotspotsInOrder) {
  BookScene scene(1080);
  // L: a label, then its size and place at 0.75 and its text; H: a hotspot, its place and the
  // placement of its tool tip. Places are truncated: (375, 232) lands on (281, 174).
  struct Item {
    char kind;
    zCInt2 at;
    zCInt2 size;
    std::string text;
    zInt32 iPlacement;
  };
  const zCInt2 hot(60, 60);
  const std::vector<std::vector<Item>> pages = {
      {{'H', {174, 11}, hot, "HelpBook_ViewInfo1Title", 3},
       {'H', {582, 108}, hot, "HelpBook_ViewInfo2Title", 2},
       {'L', {322, 414}, {510, 105}, "HelpBook_ViewTip", 0}},
      {{'L', {300, 25}, {525, 72}, "HelpBook_ConstructionText1", 0},
       {'L', {300, 102}, {525, 72}, "HelpBook_ConstructionText2", 0},
       {'L', {300, 207}, {525, 72}, "HelpBook_ConstructionText3", 0},
       {'L', {300, 322}, {525, 72}, "HelpBook_ConstructionText4", 0},
       {'L', {322, 414}, {510, 52}, "HelpBook_ConstructionTip1", 0},
       {'L', {322, 466}, {510, 52}, "HelpBook_ConstructionTip2", 0}},
      {{'H', {444, 42}, hot, "HelpBook_EconomyInfo1Title", 0},
       {'H', {732, 156}, hot, "HelpBook_EconomyInfo2Title", 2},
       {'H', {432, 396}, hot, "HelpBook_EconomyInfo3Title", 1}},
      {{'L', {105, 16}, {750, 84}, "HelpBook_ActionText", 0},
       {'L', {322, 414}, {510, 105}, "HelpBook_ActionTip", 0},
       {'H', {282, 138}, hot, "HelpBook_ActionInfo1Title", 3},
       {'H', {282, 317}, hot, "HelpBook_ActionInfo2Title", 3},
       {'H', {624, 138}, hot, "HelpBook_ActionInfo3Title", 2},
       {'H', {672, 227}, hot, "HelpBook_ActionInfo4Title", 2},
       {'H', {624, 318}, hot, "HelpBook_ActionInfo5Title", 2}},
      {{'L', {117, 12}, {726, 67}, "HelpBook_RadarText", 0},
       {'H', {281, 174}, hot, "HelpBook_RadarInfo1Title", 3},
       {'H', {371, 78}, hot, "HelpBook_RadarInfo2Title", 0},
       {'H', {395, 270}, hot, "HelpBook_RadarInfo3Title", 1},
       {'H', {551, 270}, hot, "HelpBook_RadarInfo4Title", 1},
       {'L', {322, 414}, {510, 105}, "HelpBook_RadarTip", 0}},
      {{'L', {105, 28}, {750, 60}, "HelpBook_RunTrackText", 0},
       {'L', {322, 414}, {510, 105}, "HelpBook_RunTrackTip", 0},
       {'H', {210, 131}, hot, "HelpBook_RunTrackInfo1Title", 0},
       {'H', {750, 131}, hot, "HelpBook_RunTrackInfo2Title", 0},
       {'H', {330, 131}, hot, "HelpBook_RunTrackInfo3Title", 0},
       {'H', {309, 324}, hot, "HelpBook_RunTrackInfo4Title", 1},
       {'H', {400, 324}, hot, "HelpBook_RunTrackInfo5Title", 1}},
      {{'L', {121, 25}, {307, 210}, "HelpBook_EnergyText1", 0},
       {'L', {121, 289}, {307, 210}, "HelpBook_EnergyText2", 0}},
  };
  // Labels whose alignment the page gives: centred text on the actions, radar and track heads.
  const std::vector<std::string> centred = {"HelpBook_ActionText", "HelpBook_RadarText", "HelpBook_RunTrackText"};
  const zCUILabel defaults;
  for (zInt32 p = 0; p < zCVhHelpbook::kPageCount; ++p) {
    const std::vector<zCUIWindow*> items = scene.Items(p);
    ASSERT_EQ(items.size(), pages[p].size()) << "page " << p;
    for (std::size_t k = 0; k < items.size(); ++k) {
      const Item& want = pages[p][k];
      SCOPED_TRACE(want.text);
      EXPECT_EQ(At(items[k]), want.at);
      EXPECT_EQ(Size(items[k]), want.size);
      if (want.kind == 'H') {
        auto* pZone = dynamic_cast<zCVhToolTipZone*>(items[k]);
        ASSERT_NE(pZone, nullptr);
        EXPECT_EQ(pZone->m_ePlacement, want.iPlacement);
        ASSERT_NE(pZone->m_pToolTip, nullptr);
        EXPECT_EQ(Title(pZone->m_pToolTip), want.text);
        // The description, "...Desc" for "...Title", is the tool tip's text.
        const std::string desc = want.text.substr(0, want.text.size() - 5) + "Desc";
        bool bFound = false;
        for (zCUIWindow* c = pZone->m_pToolTip->GetFirstChild(); c && !zCUIWindow::IsEnd(c); c = c->m_pNextSibling)
          bFound |= Title(c) == desc;
        EXPECT_TRUE(bFound) << desc;
        continue;
      }
      auto* pLabel = dynamic_cast<zCUILabel*>(items[k]);
      ASSERT_NE(pLabel, nullptr);
      EXPECT_EQ(Title(pLabel), want.text);
      EXPECT_EQ(pLabel->GetTextColorRef(), zCColor(0.0f, 1.0f, 0.9294f, 1.0f));
      if (p == 6) {
        EXPECT_EQ(pLabel->GetHAlign(), defaults.GetHAlign());
        EXPECT_EQ(pLabel->GetVAlign(), defaults.GetVAlign());
      } else {
        const bool bCentred = std::find(centred.begin(), centred.end(), want.text) != centred.end();
        EXPECT_EQ(pLabel->GetHAlign(), bCentred ? 1 : 0);
        EXPECT_EQ(pLabel->GetVAlign(), 1);
      }
    }
  }
}

TEST(zVhHelpbookWindow, ATabClickShowsItsPageAndTheReselectedPageChangesNothing) {
  BookScene scene(1080);
  zCVhHelpbook& book = scene.m_oBook;
  std::vector<std::string> log;
  struct Listener {
    std::vector<std::string>* pLog;
    void OnVisibility(zSUIVisibilityEvent* pEvent) {
      pLog->push_back((pEvent->m_bVisible ? "show " : "hide ") + std::to_string(pEvent->m_pWindow->GetY()));
    }
  } listener{&log};
  for (zCUIWindow* pPage : book.m_apPages)
    pPage->m_oOnVisibility.Bind(zSTCallback<void(zSUIVisibilityEvent*)>::Bind<&Listener::OnVisibility>(&listener));

  book.SelectPage(5);
  EXPECT_TRUE(log.empty()) << "the shown page shown again, the hidden ones hidden again: no change";
  EXPECT_EQ(book.m_apPageButtons[5]->GetState(), zCVhButton::Active);

  book.m_apPageButtons[2]->Click();
  // The old page goes before the new one comes; every page stands at R(240) = 180.
  EXPECT_EQ(log, (std::vector<std::string>{"hide 180", "show 180"}));
  EXPECT_EQ(book.m_iCurrentPage, 2);
  EXPECT_TRUE(book.m_apPages[2]->IsVisible());
  EXPECT_FALSE(book.m_apPages[5]->IsVisible());
  EXPECT_EQ(book.m_apPageButtons[2]->GetState(), zCVhButton::Active);
  EXPECT_EQ(book.m_apPageButtons[5]->GetState(), zCVhButton::Standard);
  EXPECT_EQ(scene.Picture(), &scene.m_aoTabPictures[2]);
  EXPECT_EQ(Title(book.m_pTitle), "HelpBook_Economy");
}

TEST(zVhHelpbookWindow, APageOutsideTheBookHidesEveryPageAndKeepsPictureAndTitle) {
  BookScene scene(1080);
  zCVhHelpbook& book = scene.m_oBook;
  book.SelectPage(9);
  for (zInt32 i = 0; i < zCVhHelpbook::kPageCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(book.m_apPages[i]->IsVisible());
    EXPECT_NE(book.m_apPageButtons[i]->GetState(), zCVhButton::Active);
  }
  EXPECT_EQ(scene.Picture(), &scene.m_aoTabPictures[5]);
  EXPECT_EQ(Title(book.m_pTitle), "HelpBook_Track");
  // A tab still brings its page back.
  book.m_apPageButtons[0]->Click();
  EXPECT_TRUE(book.m_apPages[0]->IsVisible());
  EXPECT_EQ(Title(book.m_pTitle), "HelpBook_View");
}

TEST(zVhHelpbookWindow, WithoutARunManagerNothingIsBuilt) {
  zCVhHelpbook book;
  zCUIManager manager;
  auto* pDesktop = static_cast<zCUIDesktop*>(manager.CreateDesktop(nullptr));
  EXPECT_EQ(zVhBuildHelpbookWindow(book, pDesktop), nullptr);
  EXPECT_EQ(book.m_pWindow, nullptr);
  const zCUIWindow* pFirst = pDesktop->GetFirstChild();
  EXPECT_TRUE(!pFirst || zCUIWindow::IsEnd(pFirst)) << "no child";
}

}  // namespace zhelpbook_window_tests

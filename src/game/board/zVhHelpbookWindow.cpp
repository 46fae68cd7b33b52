// The help book's window: seven tabs along the top choose one of seven illustrated pages, each a
// large picture with explanatory texts over it and help hotspots that show a titled tool tip while
// the pointer rests on them.

#include "common/core/zRoutines.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhKeyTables.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/board/zVhWindowRecords.h"

#include <cmath>
#include <cstdint>

namespace {

// Index handed to the HUD's GetFont for the window title; the texts on the pages use the index
// below.
constexpr zUInt32 kTitleFont = 1;
constexpr zUInt32 kTextFont = 2;
const zCColor kTitleColour(1.0f, 1.0f, 1.0f, 1.0f);
const zCColor kTextColour(0.0f, 1.0f, 0.9294f, 1.0f);
// Page shown when the window opens. It has to stay equal to the number BuildTrackPage passes to
// BuildPage and to that builder's place in the builders table.
constexpr zInt32 kTrackPage = 5;
// Alignment left to the label's own default.
constexpr zInt32 kDefaultAlign = -1;

// Dereferences the run manager without a test, so zVhBuildHelpbookWindow returns early when there
// is none, before anything reaches this.
zCVhGameUiManager& Hud(const zCVhHelpbook& book) { return book.m_pRunManager->GetHudManager(); }

// trunc(v s), worked in double.
zInt32 T(const zCVhGameUiManager& hud, zInt32 v) {
  // Double keeps the product from being rounded in float before the cut, and the conversion
  // saturates instead of overflowing. At a scale of 0.75, 15 units give 11.25 and so 11 pixels.
  return zSaturateToInt32(zFloat(std::trunc(double(v) * double(hud.GetUIScale()))));
}
// Rounded counterpart of T, used for the fixed offsets of the window's own parts; sizes, and
// everything placed inside a page, go through T.
zInt32 R(const zCVhGameUiManager& hud, zInt32 v) { return hud.ScaleRounded(zFloat(v)); }

// An unknown key, reported as ~0u, yields an empty text, so a missing entry leaves a blank label
// rather than a bad index. The empty string is static because the result is a reference that must
// outlive the call.
const zCString& MenuText(zCVhGameUiManager& hud, const zCStringView& key) {
  static const zCString s_empty;
  const zUInt32 uIndex = zVhFindMenuKey(key);
  return uIndex == ~0u ? s_empty : hud.GetMenuText(uIndex);
}

// One item of a page, in UI units: a label of the given size and alignment showing the first key,
// or (no size) a hotspot with the title and description keys and its placement.
struct zSPageItem {
  zInt32 x, y;
  // BuildPage tells the two kinds of item apart by w alone: zero means a hotspot, whatever h
  // holds.
  zInt32 w, h;
  zInt32 iHAlign, iVAlign;
  // Only views are held, so the characters must outlive the table; the page tables use string
  // literals for this.
  zCStringView key;
  zCStringView description;
  zInt32 iPlacement;
};

// A label needs a width other than zero, or BuildPage would turn it into a hotspot.
constexpr zSPageItem Label(zInt32 x, zInt32 y, zInt32 w, zInt32 h, zInt32 iHAlign, zInt32 iVAlign, zCStringView key) {
  return {x, y, w, h, iHAlign, iVAlign, key, zCStringView(), 0};
}
// Sizes and alignments stay zero because a hotspot's size is fixed in AddHotspot and its tool tip
// is laid out there.
constexpr zSPageItem Hotspot(zInt32 x, zInt32 y, zInt32 iPlacement, zCStringView title, zCStringView description) {
  return {x, y, 0, 0, 0, 0, title, description, iPlacement};
}

// The array length is deduced from the table, so items can be added or removed without a count to
// maintain. Items are created in table order, and the finished page is returned for the caller to
// store in the book.
template <zUInt32 N>
zCUIWindow* BuildPage(zCVhHelpbook& book, zInt32 iPage, const zSPageItem (&items)[N]) {
  zCVhGameUiManager& hud = Hud(book);
  zCUIWindow* pPage = book.CreatePage(iPage);
  for (const zSPageItem& item : items) {
    if (item.w == 0) {
      // AddHotspot returns a zone without a parent. Attaching it to the page makes its position
      // count from the page's corner, as the labels' positions do.
      zCUIWindow::SetParent(book.AddHotspot(zCInt2(item.x, item.y), MenuText(hud, item.key),
                                            MenuText(hud, item.description), item.iPlacement),
                            pPage);
      continue;
    }
    zCUILabel* pLabel = zCreateUILabel(pPage, MenuText(hud, item.key), false);
    pLabel->SetFont(hud.GetFont(kTextFont));
    pLabel->SetTextColor(kTextColour);
    // Only -1 skips the setter; 0 is a real alignment value and is passed on.
    if (item.iHAlign != kDefaultAlign) pLabel->SetHAlign(item.iHAlign);
    if (item.iVAlign != kDefaultAlign) pLabel->SetVAlign(item.iVAlign);
    pLabel->SetSize(T(hud, item.w), T(hud, item.h));
    pLabel->SetPosition(T(hud, item.x), T(hud, item.y));
  }
  return pPage;
}

}  // namespace

// Returns null, leaving the book untouched, when there is no run manager. Otherwise the window,
// its tabs and all seven pages are built at once, and the book keeps pointers to them for later
// page changes.
zCVhWindowLayer* zVhBuildHelpbookWindow(zCVhHelpbook& book, zCUIWindow* pParent) {
  if (!book.m_pRunManager) return nullptr;
  zCVhGameUiManager& hud = Hud(book);
  auto* pWindow = new zCVhWindowLayer();
  pWindow->m_pLayout = &zUIFixedLayout;
  pWindow->SetTitle("HelpbookWindow"_zl);
  pWindow->SetSize(T(hud, 1280), T(hud, 976));
  if (pParent) zCUIWindow::SetParent(pWindow, pParent);
  // Must be stored before the loop below, because CreatePage takes its parent from this field
  // rather than from an argument.
  book.m_pWindow = pWindow;
  const zInt32 iWidth = pWindow->GetWidth();
  const zInt32 tw = T(hud, 128), th = T(hud, 96), g = T(hud, 8);
  // The centring counts the seven tabs but not the six gaps between them.
  const zInt32 iFirstX = zInt32(zFloat(iWidth) * 0.5f) - zInt32(zFloat(tw) * 0.5f * 7.0f) + R(hud, 0);
  const zInt32 iRowY = R(hud, 8);

  zCUIPicture* pPicture = zCreateUIPicture(zCResourceHandle(), pWindow);
  pPicture->SetSize(tw, th);
  pPicture->SetPosition(R(hud, 0), R(hud, 128));
  book.m_pPicture = pPicture;
  zCUILabel* pTitle = zCreateUILabel(pWindow, zCStringView(), false);
  pTitle->SetFont(hud.GetFont(kTitleFont));
  pTitle->SetTextColor(kTitleColour);
  pTitle->SetSize(T(hud, 448), T(hud, 48));
  pTitle->SetPosition(R(hud, 128), R(hud, 152));
  book.m_pTitle = pTitle;

  // The order is the page number. Each builder also passes its own number to BuildPage, which
  // picks the page picture, and the tab pictures are indexed alike, so moving an entry means
  // changing all of these together.
  zCUIWindow* (zCVhHelpbook::*const builders[zCVhHelpbook::kPageCount])() = {
      &zCVhHelpbook::BuildViewPage,  &zCVhHelpbook::BuildConstructionPage, &zCVhHelpbook::BuildEconomyPage,
      &zCVhHelpbook::BuildActionsPage, &zCVhHelpbook::BuildRadarPage,      &zCVhHelpbook::BuildTrackPage,
      &zCVhHelpbook::BuildEnergyPage};
  // When the root is not a desktop this is null, and the tabs are built without a connection to
  // the frame callbacks.
  auto* pDesktop = dynamic_cast<zCUIDesktop*>(hud.m_pRoot);
  for (zInt32 i = 0; i < zCVhHelpbook::kPageCount; ++i) {
    zCVhButton* pTab = zCVhButton::New();
    zCUIWindow::SetParent(pTab, pWindow);
    pTab->m_pHudManager = &hud;
    if (pDesktop) pTab->m_oBlink.Connect(pDesktop->m_oFrameCallbacks);
    pTab->SetPictures(zVhCategoriesButtonPictures);
    pTab->SetPicture(zCVhButton::kIconOffset + zCVhButton::Standard, zVhHelpTabPictures[i]);
    pTab->SetPicture(zCVhButton::kIconOffset + zCVhButton::Disabled, zVhHelpTabPictures2[i]);
    pTab->SetSize(tw, th);
    // With a scale of 1 and a window 1280 wide, the first tab starts at 640 - 448 = 192 and each
    // next one 136 further, so the last runs from 1008 to 1136.
    pTab->SetPosition(iFirstX + i * (tw + g), iRowY);
    pTab->m_eMode = zCVhButton::Sticky;
    // The callback holds a plain pointer to the book, so the book must outlive any click on the
    // tabs.
    pTab->m_aoListeners[zCVhButton::OnActivatedListener].Bind(
        zSTCallback<void(zSUIEvent*)>::Bind<&zCVhHelpbook::OnTabClicked>(&book));
    // All seven tabs share one handler; the id gives each its page index.
    pTab->SetWindowId(std::uintptr_t(i));
    book.m_apPageButtons[i] = pTab;
    // The call goes through a member pointer and creates the page as a child of the window, under
    // the same index as its tab.
    book.m_apPages[i] = (book.*builders[i])();
  }
  // Comes after the loop so that both the tab and the page arrays are completely filled when a
  // page is selected.
  book.SelectPage(kTrackPage);
  return pWindow;
}

// Makes the empty page that BuildPage fills. The page number must lie within the picture table, as
// it is not checked.
zCUIWindow* zCVhHelpbook::CreatePage(zInt32 iPage) {
  zCVhGameUiManager& hud = Hud(*this);
  zCUIPicture* pPage = zCreateUIPictureFromPath(zVhHelpPagePictures[iPage].m_oRef, m_pWindow);
  // The hotspots and labels stand from the picture's own corner, at the page's size whatever the
  // picture's.
  zVhFixedWidgetFrame(*pPage);
  // Cleared before the size is set, so that no minimum stands in the way of the page's fixed size.
  pPage->SetMinSize(0, 0);
  pPage->SetSize(T(hud, 1280), T(hud, 728));
  // The page begins below the tabs and the title row; 240 + 728 = 968 leaves 8 of the window's 976
  // units free beneath it.
  pPage->SetPosition(R(hud, 0), R(hud, 240));
  return pPage;
}

// Builds the tool tip first and the zone that shows it second. The position is in unscaled page
// units, and the caller has to give the returned zone a parent.
zCVhToolTipZone* zCVhHelpbook::AddHotspot(const zCInt2& position, const zCStringView& title,
                                          const zCStringView& description, zInt32 iPlacement) {
  zCVhGameUiManager& hud = Hud(*this);
  zCVhToolTipPictoDesc record;
  zVhBuildPictoToolTip(record, hud);
  record.m_pPicture->SetTexture(zVhBoardPicture("UI\\Pictos80x80\\Help.png"_zl));
  // Picture, title and description are all in place before the layout call below, which therefore
  // works on the final contents.
  record.m_pToolTip->SetTitle(title);
  record.m_pText->SetTitle(description);
  zVhLayoutPictoToolTip(record, hud);
  zCVhToolTipZone* pZone = zCVhToolTipZone::New();
  pZone->SetSizeRaw(T(hud, 80), T(hud, 80));
  pZone->SetPosition(T(hud, position.m_iX), T(hud, position.m_iY));
  pZone->SetToolTip(record.m_pToolTip);
  // The number is cast without a check, so it must be a valid EPlacement value; the page tables
  // use 0 to 3.
  pZone->SetPlacement(zCVhToolTipZone::EPlacement(iPlacement));
  return pZone;
}

zCUIWindow* zCVhHelpbook::BuildViewPage() {
  // The tip label ends at 552 + 140 = 692, inside the page's height of 728. The same box is used
  // for the tip on several other pages.
  static constexpr zSPageItem kItems[] = {
      Hotspot(232, 15, 3, "HelpBook_ViewInfo1Title"_zl, "HelpBook_ViewInfo1Desc"_zl),
      Hotspot(776, 144, 2, "HelpBook_ViewInfo2Title"_zl, "HelpBook_ViewInfo2Desc"_zl),
      Label(430, 552, 680, 140, 0, 1, "HelpBook_ViewTip"_zl),
  };
  return BuildPage(*this, 0, kItems);
}

zCUIWindow* zCVhHelpbook::BuildConstructionPage() {
  // The two tips split the band that other pages give to a single tip: 552 + 70 = 622 is where the
  // second begins, and it ends at 692.
  static constexpr zSPageItem kItems[] = {
      Label(400, 34, 700, 96, 0, 1, "HelpBook_ConstructionText1"_zl),
      Label(400, 136, 700, 96, 0, 1, "HelpBook_ConstructionText2"_zl),
      Label(400, 276, 700, 96, 0, 1, "HelpBook_ConstructionText3"_zl),
      Label(400, 430, 700, 96, 0, 1, "HelpBook_ConstructionText4"_zl),
      Label(430, 552, 680, 70, 0, 1, "HelpBook_ConstructionTip1"_zl),
      Label(430, 622, 680, 70, 0, 1, "HelpBook_ConstructionTip2"_zl),
  };
  return BuildPage(*this, 1, kItems);
}

zCUIWindow* zCVhHelpbook::BuildEconomyPage() {
  static constexpr zSPageItem kItems[] = {
      Hotspot(592, 56, 0, "HelpBook_EconomyInfo1Title"_zl, "HelpBook_EconomyInfo1Desc"_zl),
      Hotspot(976, 208, 2, "HelpBook_EconomyInfo2Title"_zl, "HelpBook_EconomyInfo2Desc"_zl),
      Hotspot(576, 528, 1, "HelpBook_EconomyInfo3Title"_zl, "HelpBook_EconomyInfo3Desc"_zl),
  };
  return BuildPage(*this, 2, kItems);
}

zCUIWindow* zCVhHelpbook::BuildActionsPage() {
  // Labels and hotspots can be mixed freely in a table, since BuildPage decides for each item
  // separately.
  static constexpr zSPageItem kItems[] = {
      Label(140, 22, 1000, 112, 1, 1, "HelpBook_ActionText"_zl),
      Label(430, 552, 680, 140, 0, 1, "HelpBook_ActionTip"_zl),
      Hotspot(376, 184, 3, "HelpBook_ActionInfo1Title"_zl, "HelpBook_ActionInfo1Desc"_zl),
      Hotspot(376, 423, 3, "HelpBook_ActionInfo2Title"_zl, "HelpBook_ActionInfo2Desc"_zl),
      Hotspot(832, 184, 2, "HelpBook_ActionInfo3Title"_zl, "HelpBook_ActionInfo3Desc"_zl),
      Hotspot(896, 303, 2, "HelpBook_ActionInfo4Title"_zl, "HelpBook_ActionInfo4Desc"_zl),
      Hotspot(832, 424, 2, "HelpBook_ActionInfo5Title"_zl, "HelpBook_ActionInfo5Desc"_zl),
  };
  return BuildPage(*this, 3, kItems);
}

zCUIWindow* zCVhHelpbook::BuildRadarPage() {
  static constexpr zSPageItem kItems[] = {
      Label(156, 16, 968, 90, 1, 1, "HelpBook_RadarText"_zl),
      Hotspot(375, 232, 3, "HelpBook_RadarInfo1Title"_zl, "HelpBook_RadarInfo1Desc"_zl),
      Hotspot(495, 104, 0, "HelpBook_RadarInfo2Title"_zl, "HelpBook_RadarInfo2Desc"_zl),
      Hotspot(527, 360, 1, "HelpBook_RadarInfo3Title"_zl, "HelpBook_RadarInfo3Desc"_zl),
      Hotspot(735, 360, 1, "HelpBook_RadarInfo4Title"_zl, "HelpBook_RadarInfo4Desc"_zl),
      Label(430, 552, 680, 140, 0, 1, "HelpBook_RadarTip"_zl),
  };
  return BuildPage(*this, 4, kItems);
}

zCUIWindow* zCVhHelpbook::BuildTrackPage() {
  // The numbers in the keys pair a title with its description and do not follow the position: the
  // second info stands at x = 1000, to the right of the third at 440.
  static constexpr zSPageItem kItems[] = {
      Label(140, 38, 1000, 80, 1, 1, "HelpBook_RunTrackText"_zl),
      Label(430, 552, 680, 140, 0, 1, "HelpBook_RunTrackTip"_zl),
      Hotspot(280, 175, 0, "HelpBook_RunTrackInfo1Title"_zl, "HelpBook_RunTrackInfo1Desc"_zl),
      Hotspot(1000, 175, 0, "HelpBook_RunTrackInfo2Title"_zl, "HelpBook_RunTrackInfo2Desc"_zl),
      Hotspot(440, 175, 0, "HelpBook_RunTrackInfo3Title"_zl, "HelpBook_RunTrackInfo3Desc"_zl),
      Hotspot(412, 432, 1, "HelpBook_RunTrackInfo4Title"_zl, "HelpBook_RunTrackInfo4Desc"_zl),
      Hotspot(534, 432, 1, "HelpBook_RunTrackInfo5Title"_zl, "HelpBook_RunTrackInfo5Desc"_zl),
  };
  return BuildPage(*this, 5, kItems);
}

zCUIWindow* zCVhHelpbook::BuildEnergyPage() {
  // Both texts keep the label's default alignments, so BuildPage calls neither alignment setter
  // for them.
  static constexpr zSPageItem kItems[] = {
      Label(162, 34, 410, 280, kDefaultAlign, kDefaultAlign, "HelpBook_EnergyText1"_zl),
      Label(162, 386, 410, 280, kDefaultAlign, kDefaultAlign, "HelpBook_EnergyText2"_zl),
  };
  return BuildPage(*this, 6, kItems);
}

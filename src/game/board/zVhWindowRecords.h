#pragma once
// The records of two of the game's windows: the logbook and the help book (the option window's is
// with its window, zVhOptionWindow.h). The campaign and pause states embed one of each; the window
// builders fill them with the windows they make and the states tear those windows down again. None is saved: each is a plain reflected
// class that the registry can still make, copy and destroy by its class id.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/reflection/zReflect.h"
#include "common/files/zResource.h"
#include "engine/render/zTexture.h"
#include "game/hud/zVhWindowLayer.h"

class zCUIWindow;
class zCVhButton;
struct zSUIEvent;
class zCVhLogbookListButton;
class zCVhRunManager;
class zCVhScrollPanel;
class zCVhToolTipZone;
class zIVhHudRun;

class zCVhHelpbook {
  Z_REFLECT(zCVhHelpbook, zCNullClass, 0x2c8b6e2, concrete)

 public:
  // The label "Helpbook" and version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  static constexpr zInt32 kPageCount = 7;

  virtual ~zCVhHelpbook() = default;

  zIVhHudRun* m_pRunManager = nullptr;
  zUInt32 m_uReserved = 0;
  zCVhWindowLayer* m_pWindow = nullptr;
  // Button i carries the id i.
  zCVhButton* m_apPageButtons[kPageCount] = {};
  zInt32 m_iCurrentPage = -1;
  zCUIWindow* m_pPicture = nullptr;
  zCUIWindow* m_pTitle = nullptr;
  zCUIWindow* m_apPages[kPageCount] = {};

  // Page p becomes current: its button Active (written, nothing fires), its window shown, the
  // picture and title its own; every other page hidden and an Active button of it back to
  // Standard. A page outside 0-6 hides every page and keeps the picture and title.
  void ShowPage(zInt32 iPage);
  void SelectPage(zInt32 iPage) { ShowPage(iPage); }
  // The page buttons' listener: the page of the button's id.
  void OnPageButton(zSUIEvent* pEvent);
  void OnTabClicked(zSUIEvent* pEvent) { OnPageButton(pEvent); }

  // ---- The window (zVhHelpbookWindow.cpp) --------------------------------------------------------
  // Page p's picture, the page window: trunc(1280 s) x trunc(728 s) at (R(0), R(240)) in the window.
  zCUIWindow* CreatePage(zInt32 iPage);
  // Each page's picture with its labels and hotspots.
  zCUIWindow* BuildViewPage();
  zCUIWindow* BuildConstructionPage();
  zCUIWindow* BuildEconomyPage();
  zCUIWindow* BuildActionsPage();
  zCUIWindow* BuildRadarPage();
  zCUIWindow* BuildTrackPage();
  zCUIWindow* BuildEnergyPage();
  // An 80 x 80 zone at (trunc(x s), trunc(y s)) whose picto tool tip (the help picture, the title,
  // the description) opens on the placement's side (zCVhToolTipZone: 0 above, 1 below, 2 right,
  // 3 left); the zone owns the tool tip and the caller makes the zone a child of its page.
  zCVhToolTipZone* AddHotspot(const zCInt2& position, const zCStringView& title, const zCStringView& description,
                              zInt32 iPlacement);
};

class zCVhLogbook {
  Z_REFLECT(zCVhLogbook, zCNullClass, 0x2c8e9aa, concrete)

 public:
  // The label "Logbook" and version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  static constexpr zInt32 kCategoryCount = 5;

  zCVhLogbook() = default;
  // The category lists are the record's own: a copy holds copies of them.
  zCVhLogbook(const zCVhLogbook&) = default;
  zCVhLogbook& operator=(const zCVhLogbook&) = default;
  virtual ~zCVhLogbook() = default;

  zCVhRunManager* m_pRunManager = nullptr;
  zUInt32 m_uReserved = 0;
  // Set by the builder: true for the campaign screen, false for the pause menu.
  bool m_bCampaign = true;
  // Called, when set, after every purchase: the owner refreshes its own credit display.
  zSTCallback<void(zCVhLogbook*)> m_oOnPurchase;
  zCVhWindowLayer* m_pWindow = nullptr;
  zCVhButton* m_apCategoryButtons[kCategoryCount] = {};
  zInt32 m_iCurrentCategory = -1;
  zCUIWindow* m_pCategoryPicture = nullptr;
  zCUIWindow* m_pCategoryTitle = nullptr;
  zCVhScrollPanel* m_apCategoryLists[kCategoryCount] = {};
  // The id of the selected list button, -1 for none.
  zInt32 m_iSelectedEntry = -1;
  zCTArray<zCVhLogbookListButton*> m_aapCategoryEntries[kCategoryCount];
  zCUIWindow* m_pDetail = nullptr;
  zCVhScrollPanel* m_pDescriptionPanel = nullptr;
  zCUIWindow* m_pDescriptionText = nullptr;

  // The window destroyed and the five lists' storage freed.
  void Release();

  // ---- The window (zVhLogbookWindow.cpp) -----------------------------------------------------------
  // Category c shown: its tab Active (written), its list shown, its picture and title; its first
  // entry that is not Disabled selected, or nothing. Every other tab back to Standard, list hidden.
  void SelectCategory(zInt32 iCategory);
  // The entry of that id in the current category becomes the Active one and its card is shown.
  void SelectHexEntry(zInt32 iId);
  void SelectThreatEntry(zInt32 iId);
  // The card of the hex kind with its long text (scrolled to the top), or of a threat (no text).
  void ShowHexDesc(zInt32 iHexKind);
  void ShowThreatDesc(zInt32 iId);
  // The tool tips of the hex entries of categories 0 to 2 built anew; an entry is shown while its
  // kind asks at most five reputation points more than the player has.
  void RefreshHexEntries();
  // The purchase listener of hex entries: the kind bought, or its next upgrade.
  void BuyOrUpgradeHex(zSUIEvent* pEvent);
  void OnCategoryClicked(zSUIEvent* pEvent);
  void OnHexEntryClicked(zSUIEvent* pEvent);
  void OnThreatEntryClicked(zSUIEvent* pEvent);
  // The floating tip that points the player to a help-book page the first time it matters.
  void ShowHelpTip(zInt32 iPage, const zCStringView& titleKey);
  // The description label's text and the height of it and of the scroll panel's layer, the panel
  // scrolled back to the top.
  void SetDescription(const zCStringView& text, zInt32 iHeight);
  // The list button of that id in the category's list, or null.
  zCVhLogbookListButton* FindEntry(zInt32 iCategory, zInt32 iId) const;
  // No entry selected: the current category's Active buttons back to Standard, the detail page
  // destroyed, the description emptied and R(10) high, the scroll panel back at the top.
  void ClearDetail();
  void ClearSelection() { ClearDetail(); }
};

// The logbook lists' order: by the buttons' sort keys as unsigned numbers, -1, 0 or 1.
zInt32 zVhCompareLogbookEntries(const zCVhLogbookListButton* pA, const zCVhLogbookListButton* pB);
// A category list sorted with it (equal keys keep no particular order).
void zVhSortLogbookEntries(zCTArray<zCVhLogbookListButton*>& entries);

// The page switch the help book and the option window share over their own buttons, pages,
// picture, title and table of pictures and title keys.
struct zSVhPagedWindow {
  zIVhHudRun* m_pRunManager;
  zCVhButton* const* m_apButtons;
  zCUIWindow* const* m_apPages;
  zInt32 m_iCount;
  zCUIWindow* m_pPicture;
  zCUIWindow* m_pTitle;
  const zCTStaticResourceRef<zCTexture>* m_aPictures;
  const zCStringView* m_aTitleKeys;
};
void zVhShowWindowPage(const zSVhPagedWindow& window, zInt32 iPage);

// The help book's window "HelpbookWindow" (trunc(1280 s) x trunc(976 s)) in the parent, for a book
// whose run manager is set (null without one): the page picture and title, the seven tabs and
// their pages, the track page shown. The record keeps what it built; the parent's tree owns it.
zCVhWindowLayer* zVhBuildHelpbookWindow(zCVhHelpbook& helpbook, zCUIWindow* pParent);
// The hosted window of the logbook board, as an empty layer in the parent that its record keeps;
// the logbook's own builder fills it. (The option window builds itself: zCVhOption::BuildWindow.)
// Campaign mode on the campaign screen, in-game mode on the pause screen.
zCVhWindowLayer* zVhBuildLogbookWindow(zCVhLogbook& logbook, zCUIWindow* pParent, bool bCampaign);

// The page kinds a logbook opens on: one entry, or the entry list.
inline constexpr zInt32 kVhLogbookEntryPage = 3;
inline constexpr zInt32 kVhLogbookListPage = 4;
// The logbook opens on the page kind: the entry list with nothing selected, or (any other kind)
// the given entry selected.
void zVhLogbookOpenPage(zCVhLogbook& logbook, zInt32 iPageKind, zInt32 iEntry);


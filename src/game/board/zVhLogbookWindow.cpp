// The logbook window: five category tabs over scrolled lists of entries (the hex kinds by category,
// then the threats met), the selected entry's card and long text, and the purchases of hex kinds
// and their upgrades in the campaign's shop.

#include "common/core/zRoutines.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameScene.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhKeyTables.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/board/zVhLogbookListButton.h"
#include "game/board/zVhWindowRecords.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhThreatPictos.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhModulePanel.h"
#include "game/ship/zVhModuleShop.h"
#include "common/reflection/zMetaClass.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipHexSpecialAbility.h"
#include "game/ship/zVhShipHexToolTips.h"
#include "game/ship/zVhShipSettings.h"

#include <cmath>

namespace {

using zAction = zSTCallback<void(zSUIEvent*)>;

// This index and the cargo one below are positions in the category arrays and in
// kCategoryTitleKeys, so they must move together with that order. Categories 0 to 2 hold hex kinds
// that can be bought and upgraded here.
constexpr zInt32 kLogbookThreatCategory = 4;
constexpr zInt32 kLogbookCargoCategory = 3;
// Threat ids: run-entity slots below, AI designs from here on.
constexpr zInt32 kFirstAiShipId = 20;
// A hex entry is shown while its kind asks at most this much more reputation than the player has.
constexpr zUInt32 kReputationLead = 5;
// The help-book pages the first purchases point to.
constexpr zInt32 kActionsHelpPage = 3;
constexpr zInt32 kEnergyHelpPage = 6;
// The garage achievements: a third upgrade, every listed kind at level 3, the lasers and missiles.
constexpr zUInt32 kAchievementThirdUpgrade = 6;
constexpr zUInt32 kAchievementAllUpgrades = 7;
constexpr zUInt32 kAchievementPowerGenerator = 8;
constexpr zUInt32 kAchievementGunKinds = 9;
// Library indices, the same numbering that window ids of hex entries use. BuyOrUpgradeHex asks
// that each of these eighteen kinds be at the maximum level, so adding an index here makes the
// achievement harder.
constexpr zInt32 kFullyUpgradedKinds[] = {4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21, 28, 29, 41};
// Both ends are included: the loop in BuyOrUpgradeHex runs from 4 through 9, six kinds, and asks
// only that they be unlocked, whatever their level.
constexpr zInt32 kFirstGunKind = 4;
constexpr zInt32 kLastGunKind = 9;
constexpr zFloat kHelpTipTime = 10.0f;

// Indexed by category, so the order must match the tabs: cargo at 3, threats at 4. SelectCategory
// looks the key up each time it shows a category.
const zCStringView kCategoryTitleKeys[zCVhLogbook::kCategoryCount] = {
    "Engineering_Offensive"_zl, "Engineering_Defensive"_zl, "Engineering_Tools"_zl, "Engineering_Cargos"_zl,
    "Engineering_Threats"_zl};

const zCColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const zCColor kCyan(0.0f, 1.0f, 0.9294f, 1.0f);

constexpr zCStringView kHelpTipPicture = zCStringView::Literal("UI\\Portrait\\Tip.png");

// The logbook's units: t truncates sizes (in double), r rounds positions the HUD way.
struct zSLogbookUnits {
  // Held by reference, so a zSLogbookUnits is meant as a short-lived local beside the HUD it
  // reads. The scale is asked for at each call.
  const zCVhGameUiManager& m_oHud;
  // Cuts toward zero, so at a scale of 0.7 a size of 8 gives 5, not 6. Sums of scaled parts can
  // therefore differ from the scaled sum: 128 and 8 give 89 + 5 = 94, while 136 gives 95.
  zInt32 t(zInt32 v) const { return zInt32(std::trunc(double(v) * double(m_oHud.GetUIScale()))); }
  zInt32 r(zInt32 v) const { return m_oHud.ScaleRounded(zFloat(v)); }
};

// The sender's window id is the only link from an event back to a category, hex kind or threat. An
// event without a window yields -1, which OnCategoryClicked and BuyOrUpgradeHex reject by their
// range checks.
zInt32 LogbookIdOf(const zSUIEvent* pEvent) {
  return pEvent && pEvent->m_pWindow ? zInt32(pEvent->m_pWindow->GetWindowIdRef()) : -1;
}

// Returns a reference, so the fallback for an unknown key is a static string that outlives the
// call. An unknown key thus shows as empty text instead of stopping the caller.
const zCString& LogbookMenuText(zCVhGameUiManager& hud, const zCStringView& key) {
  static const zCString s_empty;
  const zUInt32 uKey = zVhFindMenuKey(key);
  return uKey == ~0u ? s_empty : hud.GetMenuText(uKey);
}

// The blink starts switched off and is driven by the desktop's frame callbacks. When the HUD's
// root is not a zCUIDesktop, nothing is connected and the button gets no blink updates from here.
void ConnectEntryBlink(zCVhGameUiManager& hud, zCVhButton& button) {
  button.m_pHudManager = &hud;
  button.m_oBlink.m_bBlinking = false;
  if (auto* pDesktop = dynamic_cast<zCUIDesktop*>(hud.m_pRoot)) button.m_oBlink.Connect(pDesktop->m_oFrameCallbacks);
}

void WriteTabState(zCVhButton* pButton, zCVhButton::EState eState) {
  if (pButton) pButton->m_eState = eState;
}

// A scroll panel of the window: at the position, of the size, with the bar and wheel step given.
zCVhScrollPanel* NewLogbookScroll(zCVhGameUiManager& hud, zCUIWindow* pWindow, const zCStringView& name, zInt32 iX,
                                zInt32 iY, zInt32 iW, zInt32 iH, zInt32 iBar, zInt32 iWheel) {
  // Position, bar width and wheel step are rounded while the panel's size is truncated. Both
  // callers pass a width that includes the bar: 704 is the 688 of an entry plus 16, and 546 is the
  // 530 of the text plus 16.
  const zSLogbookUnits u{hud};
  zCVhScrollPanel* pPanel = zCVhScrollPanel::New();
  zCUIWindow::SetParent(pPanel, pWindow);
  pPanel->SetSectionName(name);
  pPanel->SetHudManager(&hud);
  pPanel->SetPosition(u.r(iX), u.r(iY));
  pPanel->CreateLayers(zCInt2(u.t(iW), u.t(iH)), u.r(iBar), u.r(iWheel), false, false);
  pPanel->UseDefaultBarPictures();
  return pPanel;
}

// Null both without a run manager and when the run manager has no player, so callers need a single
// test.
zCVhPlayer* PlayerOf(const zCVhLogbook& logbook) {
  return logbook.m_pRunManager ? logbook.m_pRunManager->m_pPlayer : nullptr;
}

zCVhLibraryGo* LibraryOf(const zCVhLogbook& logbook) {
  return logbook.m_pRunManager ? logbook.m_pRunManager->m_pLibrary : nullptr;
}

// The common part of every entry: the list's button with its pictures, title, size and place.
zCVhLogbookListButton* NewEntry(zCVhLogbook& logbook, zInt32 iCategory, zInt32 iId, zUInt32 uSortKey,
                                const zCStringView& title, const zCTResourceRef<zCTexture>& enabled,
                                const zCTResourceRef<zCTexture>& disabled, zCTStaticResourceRef<zCTexture>* pKit) {
  // Needs a run manager, and the category's scroll panel must already exist, because the entry is
  // parented to that panel's scrolling layer. The window builder returns early without the first
  // and creates the panels before it adds entries.
  zCVhGameUiManager& hud = logbook.m_pRunManager->m_oHudManager;
  const zSLogbookUnits u{hud};
  zCVhLogbookListButton* pEntry = zCVhLogbookListButton::New();
  zCUIWindow::SetParent(pEntry, logbook.m_apCategoryLists[iCategory]->GetScrollingLayer());
  ConnectEntryBlink(hud, *pEntry);
  pEntry->SetPictures(zVhLogbookListButtonPictures);
  // The shared pictures fill the whole kit first; the entry's own lit and unlit textures then
  // replace slots 4 and 5. In the other order the shared pictures would overwrite them.
  for (zUInt32 i = 0; i < zCVhLogbookListButton::kKitCount; ++i) zVhTakeStaticPicture(pEntry->m_arKit[i], pKit[i]);
  pEntry->SetKitPicture(zCVhLogbookListButton::kKitModuleLit, enabled);
  pEntry->SetKitPicture(zCVhLogbookListButton::kKitModuleUnlit, disabled);
  pEntry->m_uSortKey = uSortKey;
  pEntry->SetTitle(title);
  pEntry->SetFont(hud.GetFont(2));
  pEntry->UpdateContentSize();
  zVhFixedWidgetFrame(*pEntry);
  pEntry->SetSizeRaw(u.t(688), u.t(140));
  // The row comes from the number of entries before this one is appended: the first goes to 0, the
  // third to 280 before scaling. These places are provisional, since the window builder sorts the
  // list and places every row again.
  pEntry->SetPosition(u.r(0), u.r(140 * zInt32(logbook.m_aapCategoryEntries[iCategory].GetCount())));
  // The id is what FindEntry, MarkSelected and the click handlers read back through
  // GetWindowIdRef. It passes through zUInt32 so that a negative value is not sign-extended to the
  // pointer's width.
  pEntry->SetWindowId(std::uintptr_t(zUInt32(iId)));
  logbook.m_aapCategoryEntries[iCategory].Append(pEntry);
  return pEntry;
}

// The tool tips of a hex entry, built for its kind and handed to the zones that exist.
void GiveHexToolTips(zCVhLogbookListButton& entry, zCVhShipHexSettings& hex, zCVhGameUiManager& hud, zInt32 iKind) {
  entry.SetModuleToolTip(zVhBuildHexToolTipDesc(hex, hud));
  // A kind may list more abilities than an entry has columns, so the loop stops at both limits;
  // abilities from the fourth on get no tool tip here.
  const zInt32 iCount = zInt32(hex.m_apActiveAbilities.GetCount());
  for (zInt32 k = 0; k < iCount && k < zCVhLogbookListButton::kUpgradeCount; ++k)
    entry.SetUpgradeToolTip(k, zVhBuildAbilityToolTipDesc(*zVhHexAbilityAt(hex, k), hud, iKind, k));
}

void AddHexEntries(zCVhLogbook& logbook, zCVhLibraryGo& library, zCVhPlayer* pPlayer) {
  zCVhGameUiManager& hud = logbook.m_pRunManager->m_oHudManager;
  for (zInt32 j = 0; j < zCVhLibraryGo::kShipHexCount; ++j) {
    zCVhShipHexSettings* pHex = library.GetShipHexSettings(j);
    // A kind needs settings, the logbook flag and a category of zero or more to be listed at all.
    if (!pHex || !pHex->m_bLogbook || pHex->m_iCategory < 0) continue;
    const zInt32 c = pHex->m_iCategory;
    // There is no list for a category past the cargo kinds.
    if (c > kLogbookCargoCategory) continue;
    const bool bOwned = pPlayer && pPlayer->IsHexUnlocked(zUInt32(j));
    // Outside the campaign only owned kinds are listed. In the campaign a kind of categories 0 to
    // 2 is listed even when not owned, so that it can be bought, while cargo still has to be
    // owned. Without a player nothing counts as owned.
    if ((!logbook.m_bCampaign || c == kLogbookCargoCategory) && !bOwned) continue;
    zCVhLogbookListButton* pEntry =
        NewEntry(logbook, c, j, pHex->m_uReputation, pHex->m_lsShipHexName.GetText(), pHex->m_rEnableTex,
                 pHex->m_rDisableTex, zVhListIconPicturesByCategory[c]);
    // Has to be set before BuildHexContent, because the shop mode decides whether columns are
    // built for all upgrades or only for those owned.
    pEntry->m_bShopMode = logbook.m_bCampaign;
    pEntry->m_pModule = pHex;
    pEntry->m_iModuleIndex = j;
    const zInt32 iCount = zInt32(pHex->m_apActiveAbilities.GetCount());
    for (zInt32 k = 0; k < iCount && k < zCVhLogbookListButton::kUpgradeCount; ++k) {
      const zCVhShipHexSpecialAbilitySettings* pAbility = zVhHexAbilityAt(*pHex, k);
      // Each upgrade takes two neighbouring slots: k = 0 writes 13 and 14, k = 2 writes 17 and 18.
      // That is the end of the 19-slot kit, so the limit of three upgrades also keeps the index in
      // range.
      pEntry->SetKitPicture(zCVhLogbookListButton::kKitUpgradeLit0 + 2 * zUInt32(k), pAbility->m_rEnableTex);
      pEntry->SetKitPicture(zCVhLogbookListButton::kKitUpgradeLit0 + 2 * zUInt32(k) + 1, pAbility->m_rDisableTex);
    }
    // No zone has been built yet at this point; the entry keeps the tool tips until its zones are
    // made by the build call below.
    GiveHexToolTips(*pEntry, *pHex, hud, j);
    pEntry->m_aoListeners[zCVhButton::OnActivatedListener].Bind(zAction::Bind<&zCVhLogbook::OnHexEntryClicked>(&logbook));
    // Selecting the entry and buying from it are separate listeners. Both handlers find the kind
    // through the sender's window id, which is why the purchase event carries the entry and not
    // the small buy button.
    pEntry->m_oOnPurchase.Bind(zAction::Bind<&zCVhLogbook::BuyOrUpgradeHex>(&logbook));
    // A cargo entry gets its icon zone only: no buy button and no upgrade columns, since it is
    // listed only once owned.
    if (c == kLogbookCargoCategory) {
      pEntry->m_iEntryKind = zCVhLogbookListButton::kCargoEntry;
      pEntry->BuildIconZone();
    } else {
      pEntry->BuildHexContent();
    }
  }
}

void AddThreatEntry(zCVhLogbook& logbook, zInt32 iId, zUInt32 uThreatLevel, const zCStringView& title,
                    const zCTResourceRef<zCTexture>& enabled, const zCTResourceRef<zCTexture>& disabled) {
  // The threat level takes the place that the asked reputation has for hex kinds, so one sort
  // routine serves all the lists.
  zCVhLogbookListButton* pEntry =
      NewEntry(logbook, kLogbookThreatCategory, iId, uThreatLevel, title, enabled, disabled, zVhListIconPictures);
  pEntry->m_aoListeners[zCVhButton::OnActivatedListener].Bind(zAction::Bind<&zCVhLogbook::OnThreatEntryClicked>(&logbook));
  pEntry->m_iEntryKind = zCVhLogbookListButton::kThreatEntry;
  pEntry->BuildIconZone();
}

void AddThreatEntries(zCVhLogbook& logbook, zCVhLibraryGo& library, zCVhPlayer* pPlayer) {
  if (!pPlayer) return;
  // The loop stops at the shorter of the player's records and the library's slots. The index is
  // used directly as the entry's id, so run entities must stay below kFirstAiShipId to be told
  // apart from AI designs.
  for (zInt32 j = 0; j < zInt32(zCVhPlayer::kThreatKindCount) && j < zInt32(zCVhLibraryGo::kRunEntityCount); ++j) {
    zCVhRunEntitySettings* pSettings = library.GetRunEntitySettings(j);
    if (!pSettings || !pPlayer->IsThreatUnlocked(zUInt32(j))) continue;
    AddThreatEntry(logbook, j, pSettings->m_uThreatLevel, pSettings->m_lsRunEntityName.GetText(), pSettings->m_rEnableTex,
                   pSettings->m_rDisableTex);
  }
  for (zUInt32 i = 0; i < library.m_apAIShips.GetCount(); ++i) {
    zCVhAIShipGo* pShip = library.m_apAIShips[i];
    // A design past the player's records has not been met: locked, without a warning.
    if (!pShip || i >= pPlayer->m_aoAiShipThreatUnlock.GetCount() || !pPlayer->IsAiShipThreatUnlocked(i)) continue;
    zCVhAIShipSettings& settings = pShip->m_oShipSettings;
    // Design 3 gets the id 23, and ShowThreatDesc takes 20 off again to find it. Changing the base
    // therefore affects both places, which share the constant.
    AddThreatEntry(logbook, kFirstAiShipId + zInt32(i), settings.m_uThreatLevel, settings.m_lsShipName.GetText(),
                   settings.m_rEnableTex, settings.m_rDisableTex);
  }
}

// The entry's card replaces the old one, at its place in the window.
void TakeDetail(zCVhLogbook& logbook, zCUIWindow* pPanel) {
  // A builder may have nothing to show. The callers have already dropped the previous card, so
  // m_pDetail then stays null and the place is left empty.
  if (!pPanel) return;
  const zSLogbookUnits u{logbook.m_pRunManager->m_oHudManager};
  zCUIWindow::SetParent(pPanel, logbook.m_pWindow);
  pPanel->SetPosition(u.r(736), u.r(128));
  pPanel->SetVisible(true, true);
  logbook.m_pDetail = pPanel;
}

// Clearing the pointer makes a repeated call harmless, because deleting null does nothing.
void DropDetail(zCVhLogbook& logbook) {
  delete logbook.m_pDetail;
  logbook.m_pDetail = nullptr;
}

// The Active entry of the list becomes the one of that id; the others go back to Standard.
void MarkSelected(zCVhLogbook& logbook, zInt32 iId) {
  // The id is stored before the category is checked, so it is kept even when no list is current.
  // Only the current category's list is searched, hence a caller must switch category before
  // selecting an entry in another one.
  logbook.m_iSelectedEntry = iId;
  if (logbook.m_iCurrentCategory < 0 || logbook.m_iCurrentCategory >= zCVhLogbook::kCategoryCount) return;
  for (zCVhLogbookListButton* pEntry : logbook.m_aapCategoryEntries[logbook.m_iCurrentCategory]) {
    if (zInt32(pEntry->GetWindowIdRef()) == iId)
      pEntry->m_eState = zCVhButton::Active;
    else
      pEntry->Deactivate();
  }
}

// The power generators' settings, or a kind derived from them. Asked by the class's name: the
// generators' code stands above the HUD's.
bool IsPowerGenerator(const zCVhShipHexSettings& hex) {
  // Climbs from the object's own class through its parents until the name matches, so derived
  // kinds count too; running out of parents means no.
  for (const zCMetaClass* pMeta = hex.GetMetaClass(); pMeta; pMeta = pMeta->GetParent())
    if (pMeta->GetName() == "zCVhShipHexPowerGenSettings"_zl) return true;
  return false;
}

void CompleteAchievement(zCVhLogbook& logbook, zCVhPlayer& player, zUInt32 uIndex) {
  player.CompleteAchievement(uIndex, LibraryOf(logbook));
}

}  // namespace

// Builds in a fixed order: reset the record, make the window, tabs and empty lists, fill and sort
// the lists, then add the description area and select the first category. Without a run manager it
// returns a bare titled layer, and the tabs, lists and description stay null.
zCVhWindowLayer* zVhBuildLogbookWindow(zCVhLogbook& logbook, zCUIWindow* pParent, bool bCampaign) {
  logbook.m_bCampaign = bCampaign;
  // What the record held belonged to the owner's previous window tree, which is gone.
  for (zCTArray<zCVhLogbookListButton*>& entries : logbook.m_aapCategoryEntries) entries.FreeStorage();
  logbook.m_pDetail = nullptr;
  logbook.m_pDescriptionPanel = nullptr;
  logbook.m_pDescriptionText = nullptr;
  logbook.m_pCategoryPicture = logbook.m_pCategoryTitle = nullptr;
  for (zInt32 c = 0; c < zCVhLogbook::kCategoryCount; ++c) {
    logbook.m_apCategoryButtons[c] = nullptr;
    logbook.m_apCategoryLists[c] = nullptr;
  }
  logbook.m_iCurrentCategory = -1;
  logbook.m_iSelectedEntry = -1;

  auto* pWindow = new zCVhWindowLayer();
  pWindow->m_pLayout = &zUIFixedLayout;
  pWindow->SetTitle("LogbookWindow"_zl);
  if (pParent) zCUIWindow::SetParent(pWindow, pParent);
  logbook.m_pWindow = pWindow;
  if (!logbook.m_pRunManager) return pWindow;
  zCVhGameUiManager& hud = logbook.m_pRunManager->m_oHudManager;
  const zSLogbookUnits u{hud};
  zVhFixedWidgetFrame(*pWindow);
  pWindow->SetSizeRaw(u.t(1280), u.t(976));
  const zInt32 W = pWindow->GetWidth();

  const zInt32 tw = u.t(128), th = u.t(96), g = u.t(8), step = tw + g;
  // The tabs are aligned to the right edge. At scale 1 the width is 1280 and a step is 136, so
  // they start at 1280 - 680 = 600, clear of the title that ends at 576, and the last one leaves a
  // gap of 8 at the right.
  const zInt32 iFirstX = W - 5 * step + u.r(0), iRowY = u.r(8);
  zCUIPicture* pPicture = zNewUIPicture();
  zCUIWindow::SetParent(pPicture, pWindow);
  zVhFixedWidgetFrame(*pPicture);
  pPicture->SetSizeRaw(tw, th);
  pPicture->SetPosition(u.r(0), u.r(8));
  logbook.m_pCategoryPicture = pPicture;
  logbook.m_pCategoryTitle = zVhAddHudLabel(pWindow, zCInt2(u.r(128), u.r(32)), zCInt2(u.t(448), u.t(48)), hud.GetFont(1),
                                            kWhite, 0, 1);
  zVhFixedWidgetFrame(*logbook.m_pCategoryTitle);
  logbook.m_pCategoryTitle->SetSizeRaw(u.t(448), u.t(48));

  for (zInt32 c = 0; c < zCVhLogbook::kCategoryCount; ++c) {
    zCVhButton* pTab = zCVhButton::New();
    zCUIWindow::SetParent(pTab, pWindow);
    ConnectEntryBlink(hud, *pTab);
    pTab->SetPictures(zVhCategoriesButtonPictures);
    pTab->SetPicture(zCVhButton::kIconOffset + zCVhButton::Standard, zVhHexCategoryPictures[c]);
    // The off picture goes with the Disabled state, which the builder gives below to the tab of a
    // category without entries.
    pTab->SetPicture(zCVhButton::kIconOffset + zCVhButton::Disabled, zVhHexCategoryOffPictures[c]);
    zVhFixedWidgetFrame(*pTab);
    pTab->SetSizeRaw(tw, th);
    pTab->SetPosition(iFirstX + c * step, iRowY);
    pTab->m_aoListeners[zCVhButton::OnActivatedListener].Bind(zAction::Bind<&zCVhLogbook::OnCategoryClicked>(&logbook));
    pTab->SetWindowId(std::uintptr_t(c));
    logbook.m_apCategoryButtons[c] = pTab;
    zCString name;
    name.Format("CatListScroll%d", c);
    // The wheel step of 140 is the height of one entry, so one step moves the list by one row.
    logbook.m_apCategoryLists[c] = NewLogbookScroll(hud, pWindow, name, 0, 120, 704, 848, 16, 140);
  }

  zCVhPlayer* pPlayer = PlayerOf(logbook);
  // Without a library no entry is added and every tab ends up Disabled. Without a player the
  // campaign still lists hex kinds of categories 0 to 2, but no cargo and no threats.
  if (zCVhLibraryGo* pLibrary = LibraryOf(logbook)) {
    AddHexEntries(logbook, *pLibrary, pPlayer);
    AddThreatEntries(logbook, *pLibrary, pPlayer);
  }

  for (zInt32 c = 0; c < zCVhLogbook::kCategoryCount; ++c) {
    zCTArray<zCVhLogbookListButton*>& entries = logbook.m_aapCategoryEntries[c];
    zCVhScrollPanel* pList = logbook.m_apCategoryLists[c];
    zCUIWindow* pLayer = pList->GetScrollingLayer();
    // The layer's height is set by hand as 140 per entry, three entries giving 420 before scaling,
    // so automatic sizing is turned off. The scroll ratio is updated after the new height is in
    // place.
    pLayer->SetAutoHeight(false);
    pLayer->SetSizeRaw(u.t(704), u.t(140 * zInt32(entries.GetCount())));
    pList->UpdateScrollRatio();
    zVhSortLogbookEntries(entries);
    // Sorting reorders only the array, so each entry has to be moved to the row of its new index.
    for (zUInt32 k = 0; k < entries.GetCount(); ++k) entries[k]->SetPosition(u.r(0), u.r(140 * zInt32(k)));
    if (entries.GetCount() == 0) WriteTabState(logbook.m_apCategoryButtons[c], zCVhButton::Disabled);
  }

  logbook.m_pDescriptionPanel = NewLogbookScroll(hud, pWindow, "CompanyDescScroll"_zl, 734, 870, 546, 100, 16, 64);
  logbook.m_pDescriptionText = zVhAddHudLabel(logbook.m_pDescriptionPanel->GetScrollingLayer(), zCInt2(0, 0),
                                              zCInt2(u.t(530), u.t(100)), hud.GetFont(3), kCyan, 0, 0);
  zVhFixedWidgetFrame(*logbook.m_pDescriptionText);
  logbook.m_pDescriptionText->SetSizeRaw(u.t(530), u.t(100));
  // Sets which entries the player's reputation lets show. It runs once here and again after each
  // purchase.
  logbook.RefreshHexEntries();
  logbook.SelectCategory(0);
  return pWindow;
}

void zVhLogbookOpenPage(zCVhLogbook& logbook, zInt32 iPageKind, zInt32 iEntry) {
  const bool bList = iPageKind == kVhLogbookListPage;
  // The wanted id is noted even when there is no window yet to show it in.
  logbook.m_iSelectedEntry = bList ? -1 : iEntry;
  if (!logbook.m_pWindow || !logbook.m_pRunManager) return;
  if (bList) {
    logbook.ClearSelection();
    return;
  }
  // The threats' list first: a threat's id may also be a hex kind's index.
  for (zInt32 c = zCVhLogbook::kCategoryCount - 1; c >= 0; --c) {
    const zCVhLogbookListButton* pEntry = logbook.FindEntry(c, iEntry);
    // An entry that is hidden because its kind asks too much reputation is passed over, and the
    // search goes on in the lower categories.
    if (!pEntry || !pEntry->IsVisible()) continue;
    // The category must be current before the entry is selected, since MarkSelected works on the
    // current list. SelectCategory also builds the card of its own first entry, so it is skipped
    // when the list is already shown.
    if (logbook.m_iCurrentCategory != c) logbook.SelectCategory(c);
    if (c == kLogbookThreatCategory)
      logbook.SelectThreatEntry(iEntry);
    else
      logbook.SelectHexEntry(iEntry);
    return;
  }
}

// The category is part of the search because ids are unique only within one list: 7 can be both a
// run entity and a hex kind.
zCVhLogbookListButton* zCVhLogbook::FindEntry(zInt32 iCategory, zInt32 iId) const {
  if (iCategory < 0 || iCategory >= kCategoryCount) return nullptr;
  for (zCVhLogbookListButton* pEntry : m_aapCategoryEntries[iCategory])
    if (zInt32(pEntry->GetWindowIdRef()) == iId) return pEntry;
  return nullptr;
}

void zCVhLogbook::ClearDetail() {
  m_iSelectedEntry = -1;
  if (m_iCurrentCategory >= 0 && m_iCurrentCategory < kCategoryCount) {
    for (zCVhLogbookListButton* pButton : m_aapCategoryEntries[m_iCurrentCategory])
      if (pButton && pButton->m_eState == zCVhButton::Active) pButton->Deactivate();
  }
  delete m_pDetail;
  m_pDetail = nullptr;
  // Empty text with a small height of 10 shrinks the description; the unscaled 10 serves when
  // there is no HUD to ask for the scale.
  SetDescription(zCStringView(), m_pRunManager ? m_pRunManager->m_oHudManager.ScaleRounded(10.0f) : 10);
}

// Shows one category and hides the others, then selects its first entry that is not Disabled,
// which in turn builds the card. An index outside the range matches no tab, so all lists are
// hidden and the detail is cleared.
void zCVhLogbook::SelectCategory(zInt32 iCategory) {
  m_iCurrentCategory = iCategory;
  for (zInt32 i = 0; i < kCategoryCount; ++i) {
    zCVhButton* pTab = m_apCategoryButtons[i];
    zCUIWindow* pList = m_apCategoryLists[i];
    if (i != iCategory) {
      if (pTab) pTab->Deactivate();
      if (pList) pList->SetVisible(false, true);
      continue;
    }
    // An empty category's tab stays Disabled for the window's life, even while it is shown.
    if (pTab && pTab->m_eState != zCVhButton::Disabled) WriteTabState(pTab, zCVhButton::Active);
    if (pList) pList->SetVisible(true, true);
    if (auto* pPicture = dynamic_cast<zCUIPicture*>(m_pCategoryPicture))
      pPicture->SetTexture(zVhHexCategoryPictures[i].m_hResource);
    if (m_pCategoryTitle && m_pRunManager)
      m_pCategoryTitle->SetTitle(LogbookMenuText(m_pRunManager->m_oHudManager, kCategoryTitleKeys[i]));
  }
  if (iCategory < 0 || iCategory >= kCategoryCount) {
    ClearDetail();
    return;
  }
  for (zCVhLogbookListButton* pEntry : m_aapCategoryEntries[iCategory]) {
    if (pEntry->m_eState == zCVhButton::Disabled) continue;
    const zInt32 iId = zInt32(pEntry->GetWindowIdRef());
    if (iCategory == kLogbookThreatCategory)
      SelectThreatEntry(iId);
    else
      SelectHexEntry(iId);
    return;
  }
  // Reached only when the list is empty or all its entries are Disabled, because the loop returns
  // after its first selection.
  ClearDetail();
}

void zCVhLogbook::SelectHexEntry(zInt32 iId) {
  MarkSelected(*this, iId);
  ShowHexDesc(iId);
}

void zCVhLogbook::SelectThreatEntry(zInt32 iId) {
  MarkSelected(*this, iId);
  ShowThreatDesc(iId);
}

void zCVhLogbook::ShowHexDesc(zInt32 iHexKind) {
  // The old card goes before the run manager is checked, so a call that cannot build a new one
  // still leaves no outdated card.
  DropDetail(*this);
  zCVhLibraryGo* pLibrary = LibraryOf(*this);
  if (!m_pRunManager) return;
  zCVhShipHexSettings* pHex = pLibrary ? pLibrary->GetShipHexSettings(iHexKind) : nullptr;
  zCVhCardDesc card;
  TakeDetail(*this, zVhBuildHexDescPanel(pHex, *m_pRunManager, card));
  // Laid out in a tall label first, then the label and the scrolled layer take the text's height.
  const zCString text = pHex ? zCString(pHex->m_lsShipHexDesc.GetText()) : zCString();
  SetDescription(text, m_pRunManager->m_oHudManager.ScaleRounded(1000.0f));
  if (auto* pLabel = dynamic_cast<zCUILabel*>(m_pDescriptionText)) SetDescription(text, pLabel->GetWrappedTextHeight());
}

void zCVhLogbook::ShowThreatDesc(zInt32 iId) {
  DropDetail(*this);
  zCVhLibraryGo* pLibrary = LibraryOf(*this);
  if (!m_pRunManager) return;
  zCVhWindowLayer* pPanel = nullptr;
  // Ids from 0 to 19 are run-entity slots and those from 20 on are AI designs, so 23 means design
  // 3. An id outside both ranges, or an empty slot, leaves the panel null.
  if (pLibrary && iId >= 0 && iId < kFirstAiShipId) {
    if (zCVhRunEntitySettings* pSettings = pLibrary->GetRunEntitySettings(iId))
      pPanel = zVhBuildRunEntityDescPanel(*pSettings, *m_pRunManager);
  } else if (pLibrary && iId >= kFirstAiShipId && zUInt32(iId - kFirstAiShipId) < pLibrary->m_apAIShips.GetCount()) {
    if (zCVhAIShipGo* pShip = pLibrary->m_apAIShips[zUInt32(iId - kFirstAiShipId)])
      pPanel = zVhBuildAiShipDescPanel(pShip->m_oShipSettings, *m_pRunManager);
  }
  TakeDetail(*this, pPanel);
  // Threats have no long text here, so the text of a hex kind shown before is emptied and the area
  // made small.
  SetDescription(zCStringView(), m_pRunManager->m_oHudManager.ScaleRounded(10.0f));
}

void zCVhLogbook::RefreshHexEntries() {
  zCVhLibraryGo* pLibrary = LibraryOf(*this);
  zCVhPlayer* pPlayer = PlayerOf(*this);
  if (!pLibrary || !m_pRunManager) return;
  // Without a player the reputation counts as 0, so kinds asking up to 5 still show. With 12, a
  // kind asking 17 shows and one asking 18 is hidden.
  const zUInt32 uReputation = pPlayer ? pPlayer->GetReputation() : 0;
  // Stops before the cargo category: cargo and threat entries are not filtered by reputation.
  // Hidden entries keep their rows, as only visibility changes here.
  for (zInt32 c = 0; c < kLogbookCargoCategory; ++c) {
    for (zCVhLogbookListButton* pEntry : m_aapCategoryEntries[c]) {
      const zInt32 j = zInt32(pEntry->GetWindowIdRef());
      zCVhShipHexSettings* pHex = pLibrary->GetShipHexSettings(j);
      if (!pHex) continue;
      // The old tool tips must be taken back before new ones are handed over, because the entry
      // keeps one pointer per tool tip and would lose the old one.
      pEntry->ReleaseToolTips();
      GiveHexToolTips(*pEntry, *pHex, m_pRunManager->m_oHudManager, j);
      // Unsigned, as the catalogue's values are.
      pEntry->SetVisible(pHex->m_uReputation <= uReputation + kReputationLead, true);
    }
  }
}

// One click either buys the module, when the player does not own it, or its next upgrade, when he
// does. Each branch checks the price before spending, and any refusal returns before the profile
// is changed or saved.
void zCVhLogbook::BuyOrUpgradeHex(zSUIEvent* pEvent) {
  const zInt32 j = LogbookIdOf(pEvent);
  zCVhLibraryGo* pLibrary = LibraryOf(*this);
  zCVhPlayer* pPlayer = PlayerOf(*this);
  if (!pLibrary || !pPlayer || j < 0 || j >= zInt32(zCVhPlayer::kHexKindCount)) return;
  zCVhShipHexSettings* pHex = pLibrary->GetShipHexSettings(j);
  if (!pHex) return;
  zCVhRunManager& run = *m_pRunManager;
  // A reference and not a copy, so that the test for the maximum level after the increment sees
  // the new level.
  const zCVhShipHexUnlock& record = pPlayer->m_aoShipHexUnlock[j];
  if (record.m_bUnlocked) {
    // Only the next upgrade the kind offers, and only when the credits cover it: anything else
    // would hand it over for nothing or read past the kind's list.
    const zInt32 iLevel = zInt32(record.m_uUpgradeLevel);
    // The current level doubles as the index of the next upgrade: at level 0 the first ability is
    // for sale, at level 2 the third.
    const zCVhShipHexSpecialAbilitySettings* pAbility = zVhHexAbilityAt(*pHex, iLevel);
    if (!pAbility || iLevel >= zInt32(zCVhPlayer::kMaxHexUpgradeLevel) || !zVhCanAffordUpgrade(*pHex, run, iLevel)) return;
    // The price is the design's value times the library's factor, for example 200 * 1.5 = 300. It
    // is saturated because converting a float outside the integer's range is undefined. It is paid
    // before the level rises, for the ability looked up at the old level.
    pPlayer->SpendSpaceCredit(zUInt32(zSaturateToInt32(pAbility->m_fSpaceCredit * pLibrary->m_fPriceFactor)));
    pPlayer->IncrementHexUpgradeLevel(zUInt32(j));
    if (record.m_uUpgradeLevel == zCVhPlayer::kMaxHexUpgradeLevel) CompleteAchievement(*this, *pPlayer, kAchievementThirdUpgrade);
    if (!pPlayer->IsHelpScreenUnlocked(kActionsHelpPage)) {
      // Unlocking the page is what keeps the tip from showing again at the next upgrade, and it
      // happens before the save, so the profile keeps it.
      pPlayer->UnlockHelpScreen(kActionsHelpPage);
      ShowHelpTip(kActionsHelpPage, "HelpBook_Actions"_zl);
    }
  } else {
    if (!zVhCanAffordModule(run, *pHex)) return;
    pPlayer->SpendSpaceCredit(zUInt32(zSaturateToInt32(pHex->m_fSpaceCredit * pLibrary->m_fPriceFactor)));
    pPlayer->UnlockHex(zUInt32(j));
    if (IsPowerGenerator(*pHex)) {
      CompleteAchievement(*this, *pPlayer, kAchievementPowerGenerator);
      if (!pPlayer->IsHelpScreenUnlocked(kEnergyHelpPage)) {
        pPlayer->UnlockHelpScreen(kEnergyHelpPage);
        ShowHelpTip(kEnergyHelpPage, "HelpBook_Energy"_zl);
      }
    }
  }
  // The achievements the whole garage earns are checked before the save, so that the saved
  // profile holds them too.
  bool bAllUpgraded = true;
  // Looks at the whole list and not only at the kind just bought, so one kind below the maximum is
  // enough to withhold the achievement.
  for (const zInt32 k : kFullyUpgradedKinds)
    bAllUpgraded = bAllUpgraded && pPlayer->GetHexUpgradeLevel(zUInt32(k)) == zCVhPlayer::kMaxHexUpgradeLevel;
  if (bAllUpgraded) CompleteAchievement(*this, *pPlayer, kAchievementAllUpgrades);
  bool bAllGuns = true;
  for (zInt32 k = kFirstGunKind; k <= kLastGunKind; ++k) bAllGuns = bAllGuns && pPlayer->IsHexUnlocked(zUInt32(k));
  if (bAllGuns) CompleteAchievement(*this, *pPlayer, kAchievementGunKinds);
  // A failed save keeps the purchase for this session; the file keeps the old profile whole.
  pPlayer->Save();
  // The refresh rebuilds the tool tips, and selecting the kind again rebuilds its card, so both
  // are made from the profile as it stands after the purchase.
  RefreshHexEntries();
  SelectHexEntry(j);
  // Comes last, so the listener finds the profile and the window already up to date. The sender is
  // the logbook, not the entry that was clicked.
  if (m_oOnPurchase.IsSet()) m_oOnPurchase.Invoke(this);
}

void zCVhLogbook::ShowHelpTip(zInt32 iPage, const zCStringView& titleKey) {
  if (!m_pRunManager) return;
  zCVhRunManager& run = *m_pRunManager;
  zCVhGameUiManager& hud = run.m_oHudManager;
  // The message is a heading followed by the page's title on a second line after a dash. A key
  // that is not found adds empty text.
  zCString text(LogbookMenuText(hud, "Play_NewHelp"_zl));
  text.Append("\n - "_zl);
  text.Append(LogbookMenuText(hud, titleKey));
  zCTResourceRef<zCTexture> picture("White"_zl, kHelpTipPicture);
  // A picture that does not resolve is reported once by the loader; the tip shows without it.
  picture.GetHandle() = zVhBoardPicture(kHelpTipPicture);
  zCVhMessageBox* pBox =
      zVhAddFloatingMessage(run.m_oMessageBoxManager, picture, text, true, kHelpTipTime, 0.0f, false, false);
  if (!pBox) return;
  pBox->m_iHelpIndex = iPage;
  // The button carries the page number as its window id, the same way entries carry theirs.
  if (pBox->m_pMoreButton) pBox->m_pMoreButton->SetWindowId(std::uintptr_t(zUInt32(iPage)));
  // Only the campaign opens the help book from here; elsewhere the tip just closes.
  zIGame* pGame = run.m_pScene ? run.m_pScene->m_pGame : nullptr;
  // The cast succeeds only when the game's top state implements zIVhHelpTipTarget; a missing
  // scene, game or state ends in null and leaves the callback unset.
  if (auto* pCampaign = pGame ? dynamic_cast<zIVhHelpTipTarget*>(pGame->GetTopState()) : nullptr)
    pBox->m_oMore = zCMemberCallback::Make<zIVhHelpTipTarget, &zIVhHelpTipTarget::OnHelpTipMore>(pCampaign);
}

void zCVhLogbook::OnCategoryClicked(zSUIEvent* pEvent) {
  const zInt32 iCategory = LogbookIdOf(pEvent);
  if (iCategory >= 0 && iCategory < kCategoryCount) SelectCategory(iCategory);
}

void zCVhLogbook::OnHexEntryClicked(zSUIEvent* pEvent) { SelectHexEntry(LogbookIdOf(pEvent)); }

void zCVhLogbook::OnThreatEntryClicked(zSUIEvent* pEvent) { SelectThreatEntry(LogbookIdOf(pEvent)); }

// The logbook window and its list buttons on a 1280 x 720 desktop (UI scale 0.5) with the sample
// root's pictures: the window's layout, which kinds and threats are listed, selection and the
// description area, purchases saved to the profile and read back, the list buttons' per-frame shop
// state, and the window drawn and read back.

#include "engine/ui/zUIWidgets.h"
#include "game/records/zSaveFolder.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhButtonKinds.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/board/zVhLogbookListButton.h"
#include "game/board/zVhWindowRecords.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHexPowerGenSettings.h"
#include "game/ship/zVhShipHexSpecialAbility.h"
#include "game/ship/zVhKindRun.h"
#include "tools/zSampleData.h"
#include "zTestFolder.h"
#include "game/hud/zVhPicturesGlScene.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test builds a zSLogbookRun on the fixture's desktop, fills library slots and player records
// by hand, and then opens the logbook, because opening is what turns those records into list
// buttons. Purchases go through the logbook's own handler. They change the run's player in memory
// and write a profile under the fixture's temporary folder, which tests load back to tell a saved
// change from an unsaved one. Button states follow a manual frame update, and drawing tests
// compare read-back pixels with the colours the sample generator used. Teardown undoes the setup,
// since the save root and static resources are shared by the program.
class zVhLogbookGl : public zCVhPicturesGlScene {
 protected:
  zVhLogbookGl() : zCVhPicturesGlScene(1280, 720) {}
  void SetUp() override {
    zStartProgramRegistry();
    // The desktop and its GL scene come before the resource calls, and the data root is set before
    // the archive scan and the static load, so both look in the sample tree rather than in some
    // other root.
    OpenUiScene();
    zAddResourceManagerAttribute(zGetTextureManager());
    zSetDataRoot(zCStringView::FromSz(ZTEST_SOURCE_DIR "/VoidResources/"));
    zSetArchiveScanFlag(true);
    zScanArchiveFolders(zCStringView());
    zBindStaticResourceClasses();
    zLoadStaticResources();
    // Profiles are written below a temporary folder that belongs to this fixture, so a test may
    // take the absence of a profile file as proof that it saved nothing itself.
    zVhSetSaveRootFolder(zCStringView::FromSz(m_saves.Path().c_str()));
  }
  void TearDown() override {
    // The save root outlives the fixture object, so it is reset before m_saves goes away. The
    // static resources are released while the scene still exists; the base TearDown comes last.
    zVhSetSaveRootFolder(zCStringView());
    zReleaseStaticResources();
    zCVhPicturesGlScene::TearDown();
  }
  zTestFolder m_saves;
};

// A run with its HUD on the desktop, a library of hex kinds made by the test and a named profile.
struct zSLogbookRun : zSVhKindRun {
  // The layers must exist before Open, which hangs the window on MidLayer. The name decides the
  // file name: "Pilot" is read back as Pilot.sav. A price factor of 1 makes the prices given in
  // the tests the prices paid, unless a test sets another factor.
  explicit zSLogbookRun(zCUIDesktop* pDesktop) {
    manager.m_oHudManager.CreateLayers(pDesktop);
    manager.m_oHudManager.Load(&manager, nullptr);
    manager.m_oMessageBoxManager.m_pRunManager = &manager;
    player.SetName("Pilot"_zl);
    library.m_fPriceFactor = 1.0f;
  }
  // Takes things down in the reverse order of the constructor: the logbook's windows go first,
  // while the message boxes, the HUD and the layers they live on are still there.
  ~zSLogbookRun() {
    logbook.Release();
    manager.m_oMessageBoxManager.Clear();
    manager.m_oHudManager.Unload();
    manager.m_oHudManager.DestroyLayers();
  }

  // A kind of the category in library slot k, listed in the logbook, of that reputation and price.
  zCVhShipHexSettings* Kind(zInt32 k, zInt32 category, zUInt32 reputation = 0, zFloat price = 10.0f) {
    // The slot number k serves three times: as the library slot, as the window id under which
    // FindEntry finds the list button, and as the index of the player's unlock record.
    zCVhShipHexSettings* hex = Slot(k, std::make_unique<zCVhShipHexGo>())->GetShipHexSettings();
    Describe(*hex, category, reputation, price);
    return hex;
  }
  // Static and separate from Kind so that a kind built from another class, such as the power
  // generator in the tips test, can get the same listing fields.
  static void Describe(zCVhShipHexSettings& hex, zInt32 category, zUInt32 reputation, zFloat price) {
    hex.m_iCategory = category;
    hex.m_bLogbook = true;
    hex.m_uReputation = reputation;
    hex.m_fSpaceCredit = price;
  }
  // Upgrades of the kind, each of that price and reputation.
  void Upgrades(zCVhShipHexSettings& hex, zInt32 count, zFloat price = 5.0f, zUInt32 reputation = 0) {
    for (zInt32 i = 0; i < count; ++i) {
      abilities.push_back(std::make_unique<zCVhShipHexSpecialAbilitySettings>());
      abilities.back()->m_fSpaceCredit = price;
      abilities.back()->m_uReputation = reputation;
      abilities.back()->m_uPower = 0;
      // The kind stores a plain pointer while the vector owns the object. Growth of the vector
      // moves the unique_ptrs but not the settings they point to, so pointers handed out earlier
      // stay valid.
      hex.m_apActiveAbilities.Append(abilities.back().get());
    }
  }
  // With shop true the window offers purchases; with false it is the pause menu's view, which
  // leaves out kinds and upgrades the player does not own. A test that opens twice calls Release
  // on the logbook in between.
  zCVhWindowLayer* Open(bool shop) {
    logbook.m_pRunManager = &manager;
    zCVhWindowLayer* window = zVhBuildLogbookWindow(logbook, manager.m_oHudManager.GetLayer("MidLayer"_zl), shop);
    window->ShowNow();
    return window;
  }
  // Gives the ids in list order and includes hidden entries, so a test of what the player sees
  // must check IsVisible as well.
  std::vector<zInt32> Ids(zInt32 category) const {
    std::vector<zInt32> ids;
    for (zCVhLogbookListButton* entry : logbook.m_aapCategoryEntries[category]) ids.push_back(zInt32(entry->GetWindowIdRef()));
    return ids;
  }
  zCVhLogbookListButton* Entry(zInt32 category, zInt32 id) const { return logbook.FindEntry(category, id); }
  // Updates the list buttons of every category directly, without running the desktop's frame.
  // Visibility, Disabled states and blinking are worked out in that update, so a test that changes
  // credits, unlocks or an entry's state calls this before it checks them.
  void Frame() {
    const zSTimePair time{0.016f, 0.016f};
    for (zInt32 c = 0; c < zCVhLogbook::kCategoryCount; ++c)
      for (zCVhLogbookListButton* entry : logbook.m_aapCategoryEntries[c]) entry->Update(&time);
  }
  // The profile as its saved file has it.
  std::unique_ptr<zCVhPlayer> Saved() const {
    auto saved = std::make_unique<zCVhPlayer>();
    // Loads into a fresh player, so what it returns comes from the file and not from the run's
    // memory. The result is null when there is no readable profile.
    if (!saved->Load("Pilot.sav"_zl, true)) return nullptr;
    return saved;
  }
  // Calls the purchase handler directly instead of clicking a buy button. A Disabled button
  // therefore cannot stop the purchase, and the refusal tests exercise the handler's own checks of
  // credits and upgrade level.
  void Buy(zInt32 id) {
    zSUIEvent event;
    // The handler learns what to buy from the event's window, so the list button with that id
    // stands in as the sender. Lists 0, 1 and 2 are searched in that order; an id found in none of
    // them fails the assertion, which leaves this function but not the calling test.
    event.m_pWindow = logbook.FindEntry(0, id) ? logbook.FindEntry(0, id)
                      : logbook.FindEntry(1, id) ? logbook.FindEntry(1, id)
                                                 : logbook.FindEntry(2, id);
    ASSERT_NE(event.m_pWindow, nullptr) << id;
    logbook.BuyOrUpgradeHex(&event);
  }
  // The help tips raised so far.
  std::vector<zCString> Tips() const {
    std::vector<zCString> texts;
    for (const zCVhMessageBox* box : manager.m_oMessageBoxManager.GetBoxes()) texts.push_back(box->m_sText);
    return texts;
  }

  zCVhLogbook logbook;
  // Owns the settings that the kinds' ability lists point to. It has to live as long as the
  // logbook is open, which holds because the destructor body releases the logbook before members
  // are destroyed.
  std::vector<std::unique_ptr<zCVhShipHexSpecialAbilitySettings>> abilities;
};

// The full path of the profile that Saved loads by its bare name. Tests use it to ask whether a
// save happened at all, without loading anything.
std::string PlayerFile(const zTestFolder& folder) { return folder.Path() + "Save/Player/Pilot.sav"; }

TEST_F(zVhLogbookGl, AtHalfScaleTheWindowsPartsHaveTheirSizesAndPlaces) {
  zSLogbookRun run(m_pDesktop);
  // One listed kind is enough to give the first list an entry and, because opening selects the
  // first entry, a detail card to measure.
  run.Kind(4, 0);
  zCVhWindowLayer* window = run.Open(true);
  zCVhLogbook& log = run.logbook;
  EXPECT_EQ(window->GetWidth(), 640);
  EXPECT_EQ(window->GetHeight(), 488);
  // Tabs are 64 wide with a gap of 4, so they start 68 apart: 300 + 4 * 68 = 572. The last one
  // ends at 636, which is 4 short of the window's width of 640.
  const zInt32 xs[5] = {300, 368, 436, 504, 572};
  for (zInt32 c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    const zCVhButton* tab = log.m_apCategoryButtons[c];
    EXPECT_EQ(tab->GetX(), xs[c]);
    EXPECT_EQ(tab->GetY(), 4);
    EXPECT_EQ(tab->GetWidth(), 64);
    EXPECT_EQ(tab->GetHeight(), 48);
    const zCVhScrollPanel* list = log.m_apCategoryLists[c];
    EXPECT_EQ(list->GetX(), 0);
    EXPECT_EQ(list->GetY(), 60);
    EXPECT_EQ(list->GetWidth(), 352);
    EXPECT_EQ(list->GetHeight(), 424);
    EXPECT_EQ(list->m_iBarWidth, 8);
    // The wheel step equals the entry height checked below, so one step scrolls the list by one
    // entry.
    EXPECT_EQ(list->m_iWheelStep, 70);
  }
  EXPECT_EQ(log.m_pCategoryPicture->GetX(), 0);
  EXPECT_EQ(log.m_pCategoryPicture->GetY(), 4);
  EXPECT_EQ(log.m_pCategoryTitle->GetX(), 64);
  EXPECT_EQ(log.m_pCategoryTitle->GetY(), 16);
  const zCVhLogbookListButton* entry = run.Entry(0, 4);
  ASSERT_NE(entry, nullptr);
  // The list's width less its scroll bar: 352 - 8 = 344.
  EXPECT_EQ(entry->GetWidth(), 344);
  EXPECT_EQ(entry->GetHeight(), 70);
  ASSERT_NE(log.m_pDetail, nullptr);
  EXPECT_EQ(log.m_pDetail->GetX(), 368);
  EXPECT_EQ(log.m_pDetail->GetY(), 64);
  EXPECT_EQ(log.m_pDescriptionPanel->GetX(), 367);
  EXPECT_EQ(log.m_pDescriptionPanel->GetY(), 435);
  // The panel reaches the window's right edge: 367 + 273 = 640. The text inside is 8 narrower, 273
  // - 8 = 265.
  EXPECT_EQ(log.m_pDescriptionPanel->GetWidth(), 273);
  EXPECT_EQ(log.m_pDescriptionPanel->GetHeight(), 50);
  EXPECT_EQ(log.m_pDescriptionText->GetWidth(), 265);
}

TEST_F(zVhLogbookGl, AtThreeQuartersScaleTheDescriptionPanelsHalvesRoundDown) {
  // Heights of 720 and 1080 give scales 0.5 and 0.75. The half-scale position (367, 435)
  // corresponds to (734, 870) unscaled, and at 0.75 that is (550.5, 652.5), so the expected values
  // tell rounding down from rounding to nearest. The size is set before the run builds its layers.
  m_pDesktop->SetSizeRaw(1920, 1080);
  zSLogbookRun run(m_pDesktop);
  run.Open(true);
  EXPECT_EQ(run.logbook.m_pDescriptionPanel->GetX(), 550);
  EXPECT_EQ(run.logbook.m_pDescriptionPanel->GetY(), 652);
}

TEST_F(zVhLogbookGl, TheListsHoldTheKindsAndThreatsTheRulesAdmitInOrderOfTheirKeys) {
  zSLogbookRun run(m_pDesktop);
  // The third argument is the reputation, which orders the list: kinds 5, 6 and 4 have 1, 2 and 3,
  // so they appear in that order and not by slot number.
  run.Kind(4, 0, 3);
  run.Kind(5, 0, 1);   // owned
  run.Kind(6, 0, 2);
  run.Kind(13, 1);
  run.Kind(2, 3);      // cargo, not unlocked
  run.Kind(3, 3);      // cargo, unlocked
  run.Kind(30, 4);     // no list for its category
  run.Kind(31, -1);    // no category
  zCVhShipHexSettings* hidden = run.Kind(32, 2);
  // Without the logbook flag the kind is left out even in the shop, so category 2 stays empty in
  // both cases.
  hidden->m_bLogbook = false;
  run.player.UnlockHex(5);
  run.player.UnlockHex(3);
  zCVhAsteroidEntityGo rock;
  // Threats are ordered by threat level. The AI ship at index 0 has level 4 and is listed under id
  // 20; the rock in entity slot 1 has level 9 and keeps id 1. The expected order is therefore 20,
  // then 1.
  rock.m_oSettings.m_uThreatLevel = 9;
  zCVhAsteroidEntityGo unmet;
  run.library.m_apRunEntities[1].Bind(&rock, 0);
  run.library.m_apRunEntities[2].Bind(&unmet, 0);
  run.player.m_aoThreatEntityUnlock[1].m_bUnlocked = true;
  zCVhAIShipGo met, unknown;
  met.m_oShipSettings.m_uThreatLevel = 4;
  run.library.m_apAIShips.Append(&met);
  run.library.m_apAIShips.Append(&unknown);  // past the player's records
  run.player.UnlockAiShipThreat(0, 1);

  struct Case {
    const char* name;
    bool shop;
    std::vector<zInt32> lists[5];
  } cases[] = {
      {"shop", true, {{5, 6, 4}, {13}, {}, {3}, {20, 1}}},
      {"pause menu", false, {{5}, {}, {}, {3}, {20, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.Open(c.shop);
    for (zInt32 k = 0; k < 5; ++k) {
      EXPECT_EQ(run.Ids(k), c.lists[k]) << "category " << k;
      // A tab is Disabled exactly when its list is empty, so in the pause menu the second tab goes
      // dark although kind 13 exists: the player does not own it.
      EXPECT_EQ(run.logbook.m_apCategoryButtons[k]->m_eState == zCVhButton::Disabled, c.lists[k].empty()) << k;
    }
    run.logbook.Release();
  }
  // The entities and ships are locals declared after the run and are destroyed before it, so the
  // library must let go of them here or it would be left holding pointers to dead objects.
  run.library.m_apRunEntities[1].Unbind(0);
  run.library.m_apRunEntities[2].Unbind(0);
  run.library.m_apAIShips.Clear();
}

TEST_F(zVhLogbookGl, AnEntryIsShownWhileItsReputationIsAtMostFiveAboveThePlayers) {
  zSLogbookRun run(m_pDesktop);
  // The player's reputation comes from the level scores, so a score record must exist before level
  // 0 can be given its 10.
  run.player.m_aoLevelScore.Resize(1);
  run.player.SetLevelReputation(0, 10);
  // One past the limit: 10 + 5 = 15 is still shown, 16 is not. The button is built all the same,
  // so it takes part in the ordering and FindEntry returns it.
  run.Kind(4, 0, 16);
  run.Kind(5, 0, 15);
  run.Kind(6, 0, 0);
  run.Open(true);
  ASSERT_EQ(run.player.GetReputation(), 10u);
  EXPECT_EQ(run.Ids(0), (std::vector<zInt32>{6, 5, 4})) << "a hidden entry keeps its place at the end";
  EXPECT_TRUE(run.Entry(0, 5)->IsVisible());
  EXPECT_FALSE(run.Entry(0, 4)->IsVisible());
  EXPECT_TRUE(run.Entry(0, 6)->IsVisible());
}

TEST_F(zVhLogbookGl, AnEmptyFirstCategoryOpensWithNothingSelectedAndItsTabRefusesClicks) {
  zSLogbookRun run(m_pDesktop);
  run.Kind(13, 1);
  run.Open(true);
  zCVhLogbook& log = run.logbook;
  // The window does not move on to the first category that has entries. It stays on category 0
  // with -1 as the mark for no selection.
  EXPECT_EQ(log.m_iCurrentCategory, 0);
  EXPECT_EQ(log.m_iSelectedEntry, -1);
  EXPECT_EQ(log.m_pDetail, nullptr);
  EXPECT_TRUE(log.m_pDescriptionText->m_sTitle.IsEmpty());
  // A collapsed text leaves the scrolling layer 5 high at this scale, not 0. The threat test
  // relies on the same value.
  EXPECT_EQ(log.m_pDescriptionPanel->GetScrollingLayer()->GetHeight(), 5);
  // The empty category's tab keeps its Disabled state when clicked; the other one opens its list.
  log.m_apCategoryButtons[0]->Click();
  EXPECT_EQ(log.m_apCategoryButtons[0]->m_eState, zCVhButton::Disabled);
  log.m_apCategoryButtons[1]->Click();
  EXPECT_EQ(log.m_iCurrentCategory, 1);
  EXPECT_EQ(log.m_iSelectedEntry, 13);
  EXPECT_EQ(run.Entry(1, 13)->m_eState, zCVhButton::Active);
}

TEST_F(zVhLogbookGl, SelectingAThreatCollapsesTheTextAndAHexKindFillsItFromTheTop) {
  zSLogbookRun run(m_pDesktop);
  zCVhShipHexSettings* kind = run.Kind(4, 0);
  run.Kind(5, 0, 1);
  zCVhAsteroidEntityGo rock;
  // Bound to slot 0 so that the threat's id is 0. This shows that 0 is a real selection and that
  // only -1 means none.
  run.library.m_apRunEntities[0].Bind(&rock, 0);
  run.player.m_aoThreatEntityUnlock[0].m_bUnlocked = true;
  run.Open(true);
  zCVhLogbook& log = run.logbook;
  ASSERT_EQ(log.m_iSelectedEntry, 4);
  EXPECT_EQ(log.m_pDescriptionText->m_sTitle, kind->m_lsShipHexDesc.GetText());
  EXPECT_FALSE(log.m_pDescriptionText->m_sTitle.IsEmpty());
  const zInt32 full = log.m_pDescriptionPanel->GetScrollingLayer()->GetHeight();
  // The layer must shrink to the measured text after layout. If it kept the layout height, the
  // panel would scroll through empty space below the text.
  EXPECT_EQ(full, static_cast<zCUILabel*>(log.m_pDescriptionText)->GetWrappedTextHeight()) << "the text's own height";
  EXPECT_LT(full, 500) << "not the height it is laid out in";
  EXPECT_EQ(log.m_pDescriptionText->GetHeight(), full);
  EXPECT_EQ(log.m_pDescriptionPanel->GetScrollBar()->GetPosition(), 0.0f);

  log.m_apCategoryButtons[4]->Click();
  EXPECT_EQ(log.m_iSelectedEntry, 0);
  EXPECT_NE(log.m_pDetail, nullptr) << "the threat's card";
  EXPECT_TRUE(log.m_pDescriptionText->m_sTitle.IsEmpty());
  EXPECT_EQ(log.m_pDescriptionPanel->GetScrollingLayer()->GetHeight(), 5);

  // Back on the kinds, the list scrolled down: a kind's text starts at the top again.
  log.m_apCategoryButtons[0]->Click();
  // Scrolls the panel to its end first; without this the check for position 0 below would pass
  // even if selecting an entry never reset the scroll bar.
  log.m_pDescriptionPanel->GetScrollBar()->SetPosition(1.0f);
  run.Entry(0, 5)->Click();
  EXPECT_EQ(log.m_iSelectedEntry, 5);
  EXPECT_EQ(run.Entry(0, 4)->m_eState, zCVhButton::Standard);
  EXPECT_EQ(log.m_pDescriptionPanel->GetScrollBar()->GetPosition(), 0.0f);
  // A click on the Active entry changes nothing: its card stays the same window.
  log.m_pDetail->SetWindowId(778);
  run.Entry(0, 5)->Click();
  ASSERT_NE(log.m_pDetail, nullptr);
  EXPECT_EQ(log.m_pDetail->GetWindowIdRef(), 778u) << "the same card";
  run.library.m_apRunEntities[0].Unbind(0);
}

TEST_F(zVhLogbookGl, BuyingWithExactlyThePriceLeavesNoCreditsSavesAndKeepsTheEntrySelected) {
  zSLogbookRun run(m_pDesktop);
  run.library.m_fPriceFactor = 2.0f;
  // 12.6 * 2 = 25.2, which becomes a price of 25. With 25 credits the purchase passes only if an
  // equal amount is accepted, and leaves 25 - 25 = 0.
  run.Kind(4, 0, 0, 12.6f);  // 25 credits at the factor, truncated
  run.Kind(5, 0, 1, 1.0f);
  run.player.m_uSpaceCredit = 25;
  run.Open(true);
  run.Entry(0, 4)->Click();
  // The old card is marked: the allocator may well give the new one the same address.
  ASSERT_NE(run.logbook.m_pDetail, nullptr);
  run.logbook.m_pDetail->SetWindowId(777);
  run.Buy(4);
  EXPECT_EQ(run.player.m_uSpaceCredit, 0u);
  EXPECT_TRUE(run.player.IsHexUnlocked(4));
  EXPECT_EQ(run.logbook.m_iSelectedEntry, 4);
  EXPECT_EQ(run.Entry(0, 4)->m_eState, zCVhButton::Active);
  ASSERT_NE(run.logbook.m_pDetail, nullptr);
  EXPECT_NE(run.logbook.m_pDetail->GetWindowIdRef(), 777u) << "the card is built anew";
  const std::unique_ptr<zCVhPlayer> saved = run.Saved();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->m_uSpaceCredit, 0u);
  EXPECT_TRUE(saved->IsHexUnlocked(4));
  EXPECT_TRUE(run.Tips().empty()) << "a plain kind shows no tip";
}

TEST_F(zVhLogbookGl, APurchasePastTheCreditsOrTheLastUpgradeChangesAndSavesNothing) {
  zSLogbookRun run(m_pDesktop);
  zCVhShipHexSettings* kind = run.Kind(4, 0, 0, 30.0f);
  run.Upgrades(*kind, 1, 5.0f);
  run.Kind(5, 0, 0, 1.0f);
  // One credit short of kind 4's price of 30. Kind 5 costs 1, so its refusal cannot come from the
  // credits; it comes from having no upgrade to sell.
  run.player.m_uSpaceCredit = 29;
  run.player.UnlockHex(5);
  run.player.m_aoShipHexUnlock[5].m_uUpgradeLevel = 0;  // kind 5 offers no upgrade at all
  run.Open(true);
  run.Buy(4);
  run.Buy(5);
  EXPECT_FALSE(std::filesystem::exists(PlayerFile(m_saves))) << "nothing saved";
  EXPECT_EQ(run.player.m_uSpaceCredit, 29u);
  EXPECT_FALSE(run.player.IsHexUnlocked(4));
  EXPECT_EQ(run.player.GetHexUpgradeLevel(5), 0u);
  // Upgraded once, its one upgrade owned: a further one is refused as well.
  run.player.UnlockHex(4);
  // Level 1 with a single upgrade means nothing is left to buy. The upgrade would cost 5 and the
  // player has 29, so the refusal again comes from the level and not from the price.
  run.player.m_aoShipHexUnlock[4].m_uUpgradeLevel = 1;
  run.Buy(4);
  EXPECT_EQ(run.player.GetHexUpgradeLevel(4), 1u);
  EXPECT_EQ(run.player.m_uSpaceCredit, 29u);
  EXPECT_FALSE(std::filesystem::exists(PlayerFile(m_saves)));
}

TEST_F(zVhLogbookGl, TheFirstUpgradeAndTheFirstPowerGeneratorShowTheirTipsOncePerProfile) {
  zSLogbookRun run(m_pDesktop);
  zCVhShipHexSettings* kind = run.Kind(4, 0);
  run.Upgrades(*kind, 3);
  auto generatorGo = std::make_unique<zCVhShipHexPowerGenGo>();
  // The slot gets a power generator object instead of the plain one that Kind makes, and Describe
  // then lists it in category 2. Buying it raises help tip 6 and completes achievement 8.
  zCVhShipHexSettings* generator = run.Slot(16, std::move(generatorGo))->GetShipHexSettings();
  zSLogbookRun::Describe(*generator, 2, 0, 10.0f);
  run.Kind(17, 2);
  run.player.m_uSpaceCredit = 1000;
  // The kind is already owned, so both purchases below are upgrades. The first raises help tip 3;
  // the second finds it already unlocked and adds no box.
  run.player.UnlockHex(4);
  run.Open(true);
  run.Buy(4);
  run.Buy(4);
  ASSERT_EQ(run.Tips().size(), 1u) << "one tip for the upgrades";
  const zCVhMessageBox* tip = run.manager.m_oMessageBoxManager.GetBoxes()[0];
  EXPECT_EQ(tip->m_iHelpIndex, 3);
  EXPECT_EQ(tip->m_rPicture.Peek(), zVhBoardPicture("UI\\Portrait\\Tip.png"_zl).Peek());
  // Two null pictures would also compare equal, so this check gives the comparison above its
  // meaning.
  EXPECT_NE(tip->m_rPicture.Peek(), nullptr) << "the tip's picture from the generated root";
  EXPECT_TRUE(run.Saved()->IsHelpScreenUnlocked(3));
  run.Buy(16);
  ASSERT_EQ(run.Tips().size(), 2u);
  EXPECT_EQ(run.manager.m_oMessageBoxManager.GetBoxes()[1]->m_iHelpIndex, 6);
  EXPECT_TRUE(run.Saved()->m_abAchievementComplete[8]);
  EXPECT_TRUE(run.Saved()->IsHelpScreenUnlocked(6));
  // A profile read back keeps the flags: the window of the next visit raises no tip.
  run.logbook.Release();
  run.manager.m_oMessageBoxManager.Clear();
  // Takes back the ownership but leaves the help flags, so buying slot 16 is a first purchase of
  // the kind again and the flag alone keeps the tip away.
  run.player.m_aoShipHexUnlock[16].m_bUnlocked = false;
  run.Open(true);
  run.Buy(16);
  run.Buy(4);
  EXPECT_TRUE(run.Tips().empty());
}

TEST_F(zVhLogbookGl, TheGarageAchievementsFollowTheThirdUpgradeAllUpgradesAndTheGunKinds) {
  zSLogbookRun run(m_pDesktop);
  const zInt32 listed[] = {4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21, 28, 29, 41};
  // Kinds below 10 go to category 0 and the rest to category 1, both of which Buy searches. Three
  // upgrades apiece make level 3 the highest.
  for (const zInt32 k : listed) run.Upgrades(*run.Kind(k, k < 10 ? 0 : 1), 3);
  run.player.m_uSpaceCredit = 100000;
  for (zInt32 k = 4; k <= 8; ++k) run.player.UnlockHex(zUInt32(k));
  run.Open(true);

  // The fifth gun kind is not enough; the sixth completes 9.
  run.Buy(4);
  EXPECT_FALSE(run.player.m_abAchievementComplete[9]);
  run.Buy(9);
  EXPECT_TRUE(run.Saved()->m_abAchievementComplete[9]) << "saved with the purchase";
  // A third upgrade of any kind completes 6.
  run.Buy(4);
  EXPECT_FALSE(run.player.m_abAchievementComplete[6]);
  run.Buy(4);
  EXPECT_TRUE(run.Saved()->m_abAchievementComplete[6]);
  EXPECT_FALSE(run.player.m_abAchievementComplete[7]);
  // Level 3 on the eighteen listed kinds completes 7, with the last upgrade bought.
  for (const zInt32 k : listed) {
    run.player.UnlockHex(zUInt32(k));
    // Levels are written straight into the records, with kind 41 one short. The purchase that
    // follows takes it from 2 to 3, so achievement 7 has to be judged after the new level is
    // stored and before the profile is saved.
    run.player.m_aoShipHexUnlock[k].m_uUpgradeLevel = k == 41 ? 2 : 3;
  }
  run.Buy(41);
  EXPECT_TRUE(run.Saved()->m_abAchievementComplete[7]);
}

// ---------------------------------------------------------------------------------------------------
// List buttons

TEST_F(zVhLogbookGl, AtLevelOneOnlyTheSecondUpgradeCanBeBoughtAndTheFirstIsLit) {
  zSLogbookRun run(m_pDesktop);
  zCVhShipHexSettings* kind = run.Kind(4, 0);
  run.Upgrades(*kind, 3);
  run.player.UnlockHex(4);
  run.player.m_aoShipHexUnlock[4].m_uUpgradeLevel = 1;
  run.player.m_uSpaceCredit = 1000;
  run.Open(true);
  zCVhLogbookListButton* entry = run.Entry(0, 4);
  // Opening selected this entry, its list's first, and made it Active. It is put back to Standard
  // so that the first frame shows an unselected entry; the blink is checked again once it is
  // Active.
  entry->m_eState = zCVhButton::Standard;
  run.Frame();
  const auto& up = entry->m_aoUpgrades;
  EXPECT_TRUE(up[0].m_pMarker->m_bLit);
  EXPECT_TRUE(up[0].m_pPicture->m_bLit);
  EXPECT_FALSE(up[1].m_pMarker->m_bLit);
  EXPECT_FALSE(up[0].m_pBuyButton->IsVisible()) << "owned";
  EXPECT_EQ(up[1].m_pBuyButton->m_eState, zCVhButton::Standard);
  // Upgrades are sold in order: the third stays visible but Disabled until the second is owned,
  // however many credits there are.
  EXPECT_EQ(up[2].m_pBuyButton->m_eState, zCVhButton::Disabled);
  EXPECT_TRUE(up[2].m_pBuyButton->IsVisible());
  EXPECT_FALSE(entry->m_pModuleBuyButton->IsVisible()) << "the kind is owned";
  EXPECT_FALSE(up[1].m_pPicture->m_oBlink.m_bBlinking) << "not selected";
  entry->m_eState = zCVhButton::Active;
  run.Frame();
  EXPECT_TRUE(up[1].m_pPicture->m_oBlink.m_bBlinking);
  EXPECT_FALSE(up[2].m_pPicture->m_oBlink.m_bBlinking);
  // In the pause menu only the owned upgrade has a column.
  run.logbook.Release();
  run.Open(false);
  // The reopened window has its own list buttons, so the entry is looked up again. The reference
  // up belongs to the earlier entry and must not be used after the Release.
  entry = run.Entry(0, 4);
  EXPECT_NE(entry->m_aoUpgrades[0].m_pZone, nullptr);
  EXPECT_EQ(entry->m_aoUpgrades[1].m_pZone, nullptr);
  EXPECT_EQ(entry->m_aoUpgrades[1].m_pBuyButton, nullptr);
}

TEST_F(zVhLogbookGl, AKindNeedingPowerStaysLockedUntilAGeneratorIsUnlockedAndBlinksOnlyWhenSelected) {
  zSLogbookRun run(m_pDesktop);
  zCVhShipHexSettings* kind = run.Kind(4, 0);
  kind->m_uPowerNeeded = 2;
  // Far more than the price of 10, so a Disabled buy button can only be due to the missing power.
  run.player.m_uSpaceCredit = 1000;
  run.Open(true);
  zCVhLogbookListButton* entry = run.Entry(0, 4);
  entry->m_eState = zCVhButton::Active;
  run.Frame();
  EXPECT_EQ(entry->m_pModuleBuyButton->m_eState, zCVhButton::Disabled);
  EXPECT_TRUE(entry->m_pModuleLock->IsVisible());
  EXPECT_FALSE(entry->m_pModuleBlink->m_oBlink.m_bBlinking);
  EXPECT_FALSE(entry->m_pModulePicture->IsVisible()) << "not discovered";
  // The player's unlock record is what lifts the lock: this test puts no generator in library slot
  // 18, it only marks the slot as unlocked, and the next frame enables the button.
  run.player.m_aoShipHexUnlock[18].m_bUnlocked = true;
  run.Frame();
  EXPECT_EQ(entry->m_pModuleBuyButton->m_eState, zCVhButton::Standard);
  EXPECT_FALSE(entry->m_pModuleLock->IsVisible());
  EXPECT_TRUE(entry->m_pModuleBlink->m_oBlink.m_bBlinking);
  entry->m_eState = zCVhButton::Standard;
  run.Frame();
  EXPECT_FALSE(entry->m_pModuleBlink->m_oBlink.m_bBlinking) << "only while selected";
  EXPECT_EQ(entry->m_pModuleBuyButton->m_eState, zCVhButton::Standard);
}

TEST_F(zVhLogbookGl, ABuyButtonFiresThePurchaseOfItsEntry) {
  zSLogbookRun run(m_pDesktop);
  run.Kind(4, 0, 0, 10.0f);
  run.player.m_uSpaceCredit = 15;
  run.Open(true);
  zCVhLogbookListButton* entry = run.Entry(0, 4);
  // The update sets the buy button's state from the player's credits before the click. The click
  // then takes the route from button to purchase handler that Buy skips: 15 - 10 = 5 credits
  // remain.
  run.Frame();
  entry->m_pModuleBuyButton->Click();
  EXPECT_TRUE(run.player.IsHexUnlocked(4));
  EXPECT_EQ(run.player.m_uSpaceCredit, 5u);
  run.Frame();
  EXPECT_FALSE(entry->m_pModuleBuyButton->IsVisible());
  EXPECT_TRUE(entry->m_pModulePicture->IsVisible());
}

TEST_F(zVhLogbookGl, ReleasingTheToolTipsDestroysThoseOfTheEntryAndTheZonesForgetThem) {
  zSLogbookRun run(m_pDesktop);
  zCVhShipHexSettings* kind = run.Kind(4, 0);
  run.Upgrades(*kind, 2);
  run.player.UnlockHex(4);
  run.Open(false);  // the second upgrade is not owned: no zone for it
  zCVhLogbookListButton* entry = run.Entry(0, 4);
  zCUIWindow* front = run.manager.m_oHudManager.GetLayer("FrontLayer"_zl);
  // Counts the tool tips that are direct children of the front layer. The sibling walk stops at a
  // null pointer or at the list's end marker, and other kinds of window are passed over.
  auto count = [front] {
    int n = 0;
    for (zCUIWindow* p = front->GetFirstChild(); p && !zCUIWindow::IsEnd(p); p = p->m_pNextSibling) n += dynamic_cast<zCVhToolTip*>(p) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(entry->m_pModuleZone->m_pToolTip, entry->m_pModuleToolTip);
  EXPECT_EQ(entry->m_aoUpgrades[1].m_pZone, nullptr);
  const int before = count();
  // Every refresh hands out new tool tips: the old ones go, whether a zone held them or not.
  run.logbook.RefreshHexEntries();
  run.logbook.RefreshHexEntries();
  EXPECT_EQ(count(), before);
  entry->ReleaseToolTips();
  // Three go: one for the kind and one for each of its two upgrades. The upgrades' tips exist
  // although the second upgrade has no zone, so the entry itself must keep track of them and
  // cannot rely on its zones.
  EXPECT_EQ(count(), before - 3) << "the kind's and its two upgrades'";
  EXPECT_EQ(entry->m_pModuleZone->m_pToolTip, nullptr);
  EXPECT_EQ(entry->m_pModuleToolTip, nullptr);
}

TEST_F(zVhLogbookGl, AKindNotDiscoveredDrawsTheDisabledLookWithoutItsPicture) {
  zSLogbookRun run(m_pDesktop);
  run.Kind(4, 0);
  run.Kind(5, 0, 1);
  run.player.UnlockHex(5);
  zCVhWindowLayer* window = run.Open(true);
  window->SetPosition(0, 0);
  run.Frame();
  DrawUiFrame();
  const zSSamplePictureFamily& undiscovered = zSamplePictureFamilyOf("UI\\Buttons\\UI_LogbookListButton_Disabled_0Standard.png");
  const zSSamplePictureFamily& discovered = zSamplePictureFamilyOf("UI\\Buttons\\UI_LogbookListButton_0Standard.png");
  // Entry 5 (reputation 1) lies below entry 4 (the Active one): its background right of the icon.
  const zCVhLogbookListButton* entry = run.Entry(0, 5);
  ASSERT_EQ(entry->m_eState, zCVhButton::Standard);
  const zCInt2 at = entry->GetScreenPosition();
  // The entry is 344 by 70, so (330, 65) lies near its lower right corner, clear of the icon and
  // its frame. The colours may differ by up to 3 per channel.
  const std::array<int, 3> owned = UiPixel(at.m_iX + 330, at.m_iY + 65);
  for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(owned[ch], discovered.m_aColour[ch], 3) << "channel " << ch;
  // Entry 4 is Active: bring it back to Standard and it draws the icon slot's look.
  run.Entry(0, 4)->m_eState = zCVhButton::Standard;
  DrawUiFrame();
  const zCInt2 at4 = run.Entry(0, 4)->GetScreenPosition();
  const std::array<int, 3> unowned = UiPixel(at4.m_iX + 330, at4.m_iY + 65);
  for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(unowned[ch], undiscovered.m_aColour[ch], 3) << "channel " << ch;
  EXPECT_FALSE(run.Entry(0, 4)->m_pModulePicture->IsVisible());
  EXPECT_TRUE(run.Entry(0, 5)->m_pModulePicture->IsVisible());
}

TEST_F(zVhLogbookGl, TheWindowOpensOnTheWeaponsWithTheFirstEntrysCardShown) {
  zSLogbookRun run(m_pDesktop);
  run.Kind(4, 0, 2);
  run.Kind(5, 0, 0);
  run.Kind(6, 0, 1);
  zCVhWindowLayer* window = run.Open(true);
  window->SetPosition(0, 0);
  EXPECT_EQ(run.logbook.m_apCategoryButtons[0]->m_eState, zCVhButton::Active);
  EXPECT_EQ(run.logbook.m_iSelectedEntry, 5) << "the lowest key first";
  DrawUiFrame();
  ASSERT_NE(run.logbook.m_pDetail, nullptr);
  // The window was moved to (0, 0), so the card's screen x equals its place within the window,
  // 368, as in the layout test.
  const zCInt2 card = run.logbook.m_pDetail->GetScreenPosition();
  EXPECT_EQ(card.m_iX, 368);
  const zSSamplePictureFamily& top = zSamplePictureFamilyOf("UI\\Mission&Crew\\module_panel_top_weapon.png");
  const std::array<int, 3> pixel = UiPixel(card.m_iX + 200, card.m_iY + 20);
  for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(pixel[ch], top.m_aColour[ch], 3) << "channel " << ch;
}

}  // namespace

namespace {

TEST_F(zVhLogbookGl, TheLogbooksPicturesLoadFromTheGeneratedRoot) {
  // The pictures the window names itself; the static sets it draws from go with the HUD's sweep.
  for (const char* stream : {"UI\\Portrait\\Tip.png", "UI\\UI_inGame_Logbook_panel.png",
                             "UI\\Mission&Crew\\UI_Logbook_panel.png"}) {
    // The handle stays in scope for the whole loop body, so the texture pointer taken from it is
    // used while the picture is still held.
    const zCResourceHandle picture = zVhBoardPicture(zCStringView::FromSz(stream));
    const zCTexture* texture = static_cast<const zCTexture*>(picture.Peek());
    ASSERT_NE(texture, nullptr) << stream;
    EXPECT_TRUE(texture->IsLoaded()) << stream;
  }
  // Each row pairs a static picture array with the number of its elements to check; the count must
  // not exceed the array's length, since the loop indexes it directly.
  const struct {
    const char* name;
    zCTStaticResourceRef<zCTexture>* set;
    zUInt32 count;
  } sets[] = {{"tabs", zVhCategoriesButtonPictures, 5},     {"list buttons", zVhLogbookListButtonPictures, 10},
              {"buy buttons", zVhPurchaseButtonPictures, 5}, {"category icons", zVhHexCategoryPictures, 5},
              {"category icons off", zVhHexCategoryOffPictures, 5}, {"weapon kit", zVhListIconWeaponPictures, 4},
              {"weapon ranks", zVhRankWeaponPictures, 5}};
  for (const auto& s : sets) {
    for (zUInt32 i = 0; i < s.count; ++i) {
      const zCTexture* texture = static_cast<const zCTexture*>(s.set[i].m_hResource.Peek());
      ASSERT_NE(texture, nullptr) << s.name << " " << i;
      EXPECT_TRUE(texture->IsLoaded()) << s.name << " " << i;
    }
  }
}

}  // namespace

namespace {

TEST_F(zVhLogbookGl, OpeningOnAnEntryShowsItsCategoryWithItSelected) {
  zSLogbookRun run(m_pDesktop);
  // Cargo kind 3 and the threat in entity slot 3 share the id 3 on purpose. Opening the entry page
  // on 3 must choose the threat list, category 4, although the cargo list has a match too.
  run.Kind(3, 3);
  run.player.UnlockHex(3);
  run.Kind(4, 0);
  run.player.UnlockHex(4);
  zCVhAsteroidEntityGo rock;
  run.library.m_apRunEntities[3].Bind(&rock, 0);
  run.player.m_aoThreatEntityUnlock[3].m_bUnlocked = true;
  struct Case {
    const char* name;
    zInt32 kind;
    zInt32 entry;
    zInt32 category;
    zInt32 selected;
  } cases[] = {
      {"a threat sharing its id with a cargo kind", kVhLogbookEntryPage, 3, 4, 3},
      {"a weapon", kVhLogbookEntryPage, 4, 0, 4},
      {"the list", kVhLogbookListPage, 4, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.Open(false);
    zVhLogbookOpenPage(run.logbook, c.kind, c.entry);
    EXPECT_EQ(run.logbook.m_iCurrentCategory, c.category);
    EXPECT_EQ(run.logbook.m_iSelectedEntry, c.selected);
    if (c.selected >= 0) {
      EXPECT_EQ(run.Entry(c.category, c.selected)->m_eState, zCVhButton::Active);
    } else {
      // Opening the window had already selected weapon 4. The list page must undo that, so the
      // button returns to Standard and the card is gone, even though 4 is passed as the entry.
      EXPECT_EQ(run.Entry(0, 4)->m_eState, zCVhButton::Standard);
      EXPECT_EQ(run.logbook.m_pDetail, nullptr);
    }
    run.logbook.Release();
  }
  run.library.m_apRunEntities[3].Unbind(0);
}

}  // namespace

// Module description cards built with the sample root's pictures at the UI scale of a 1280 x 720
// desktop (0.5): a hex kind's rank or lock mark and blink by the player's state, its value zones'
// pictograms and tips, an entity's reward, the pictogram lines and their empty places, a card for a
// library index outside the table, and a weapon card drawn and read back.

#include "common/files/zLocalText.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/hud/zVhHudPlacement.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhStarfighterEntity.h"
#include "game/run/zVhThreatPictos.h"
#include "game/ship/zVhModulePanel.h"
#include "game/ship/zVhModuleShop.h"
#include "game/ship/zVhKindRun.h"
#include "game/ship/zVhShipGridPicto.h"
#include "game/ship/zVhShipHexCargo.h"
#include "game/ship/zVhShipSettings.h"
#include "tools/zSampleData.h"
#include "game/hud/zVhPicturesGlScene.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Prepares the picture resources that the cards take from the sample folder. The desktop size is
// fixed in the constructor because the expected places and widths in the tests are pixel values
// that depend on it.
class zVhModulePanelGl : public zCVhPicturesGlScene {
 protected:
  zVhModulePanelGl() : zCVhPicturesGlScene(1280, 720) {}
  // The order matters: the registry and the scene come first, the data root is set before the
  // archives are scanned, and the static pictures are bound to their classes before they are
  // loaded. The tests compare cards with those static pictures, so they must be loaded by the time
  // a test body runs.
  void SetUp() override {
    zStartProgramRegistry();
    OpenUiScene();
    zAddResourceManagerAttribute(zGetTextureManager());
    zSetDataRoot(zCStringView::FromSz(ZTEST_SOURCE_DIR "/VoidResources/"));
    zSetArchiveScanFlag(true);
    zScanArchiveFolders(zCStringView());
    zBindStaticResourceClasses();
    zLoadStaticResources();
  }
  // The static pictures are released while the scene is still up; only then does the base take it
  // down.
  void TearDown() override {
    zReleaseStaticResources();
    zCVhPicturesGlScene::TearDown();
  }
};

// Returns the direct children of type T, or of a class derived from it, in sibling order.
// Grandchildren are not searched, so a label inside a picture must be asked for from that picture.
// The sibling chain may end in a null pointer or in an end marker, so the loop tests for both.
template <class T>
std::vector<T*> ChildrenOf(const zCUIWindow* pParent) {
  std::vector<T*> found;
  for (zCUIWindow* p = pParent->GetFirstChild(); p && !zCUIWindow::IsEnd(p); p = p->m_pNextSibling)
    if (T* t = dynamic_cast<T*>(p)) found.push_back(t);
  return found;
}

// The picture of the panel at the place, the last one drawn there.
const zCUIPicture* PictureAt(const zCUIWindow* pPanel, zInt32 x, zInt32 y) {
  const zCUIPicture* found = nullptr;
  for (const zCUIPicture* p : ChildrenOf<zCUIPicture>(pPanel))
    if (p->GetX() == x && p->GetY() == y) found = p;
  return found;
}

// Compares the resources themselves, not their names. A handle without a resource is rejected
// first, so a missing picture on both sides does not pass as a match.
bool ShowsStream(const zCResourceHandle& shown, const char* pszStream) {
  const zCResourceHandle expected = zVhBoardPicture(zCStringView::FromSz(pszStream));
  return shown.Peek() && shown.Peek() == expected.Peek();
}

// The run with its HUD on the desktop and four kinds in the library: a weapon (slot 4), a shield
// (13), a cargo kind with the AI network (2) and a plain cargo kind (3).
struct zSCardRun : zSVhKindRun {
  // The layers must exist before the HUD is loaded, and the destructor undoes the two steps in
  // reverse. The library kinds are added after that, each in a fixed slot that the tests use as
  // its index.
  explicit zSCardRun(zCUIDesktop* pDesktop) {
    manager.m_oHudManager.CreateLayers(pDesktop);
    manager.m_oHudManager.Load(nullptr, nullptr);
    weapon = Slot(4, std::make_unique<zCVhShipHexGo>())->GetShipHexSettings();
    weapon->m_iCategory = 0;
    auto aiCargo = std::make_unique<zCVhShipHexCargoGo>();
    // The AI network flag is set before the object is handed to Slot, while its cargo type is
    // still at hand.
    aiCargo->m_oShipHexSettings.m_bAiNetwork = true;
    cargo = Slot(2, std::move(aiCargo))->GetShipHexSettings();
    cargo->m_iCategory = 3;
    plainCargo = Slot(3, std::make_unique<zCVhShipHexCargoGo>())->GetShipHexSettings();
    plainCargo->m_iCategory = 3;
  }
  ~zSCardRun() {
    manager.m_oHudManager.Unload();
    manager.m_oHudManager.DestroyLayers();
  }
  // These point into the objects given to Slot and own nothing. Tests change a kind by writing
  // through them.
  zCVhShipHexSettings* weapon = nullptr;
  zCVhShipHexSettings* cargo = nullptr;
  zCVhShipHexSettings* plainCargo = nullptr;
};

// The rank and lock marks sit at (8, 8) on the card and appear for weapons only; cargo kinds show
// none. Entry 2 of the rank pictures is the mark for upgrade level 2 and entry 4 is the lock.
// Blinking is left for the one case that is neither bought nor locked.
TEST_F(zVhModulePanelGl, AHexCardShowsItsRankOrLockByThePlayersStateAndBlinksWhenBuyable) {
  zSCardRun run(m_pDesktop);
  struct Case {
    const char* name;
    bool weapon;
    bool bought;
    zUInt32 level;
    zUInt32 reputation;
    const zCTStaticResourceRef<zCTexture>* overlay;  // null: none
    bool blinking;
  } cases[] = {
      {"bought weapon at level 2", true, true, 2, 0, &zVhRankWeaponPictures[2], false},
      {"locked weapon", true, false, 0, 5, &zVhRankWeaponPictures[4], false},
      {"buyable weapon", true, false, 0, 0, nullptr, true},
      {"bought cargo", false, true, 2, 0, nullptr, false},
      {"locked cargo", false, false, 0, 5, nullptr, false},
  };
  // Credits are set high, so that affordability does not decide any of these cases.
  run.player.m_uSpaceCredit = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zCVhShipHexSettings* kind = c.weapon ? run.weapon : run.cargo;
    const zInt32 index = c.weapon ? 4 : 2;
    // A required reputation of 5 is what makes the unbought kinds count as locked. All the values
    // a case depends on are written again on each pass, since the same kind is used by several
    // cases.
    kind->m_uReputation = c.reputation;
    run.player.m_aoShipHexUnlock[index].m_bUnlocked = c.bought;
    run.player.m_aoShipHexUnlock[index].m_uUpgradeLevel = c.level;
    zCVhCardDesc card;
    zCVhWindowLayer* pPanel = zVhBuildHexDescPanel(kind, run.manager, card);
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(card.m_pPanel, pPanel);
    ASSERT_NE(card.m_pBlinkPicture, nullptr);
    const zCUIPicture* overlay = PictureAt(pPanel, 8, 8);
    if (c.overlay) {
      ASSERT_NE(overlay, nullptr);
      EXPECT_EQ(overlay->m_hTexture.Peek(), c.overlay->m_hResource.Peek());
      // Without this check, two pictures that both failed to load would compare as equal.
      EXPECT_NE(overlay->m_hTexture.Peek(), nullptr);
    } else {
      EXPECT_EQ(overlay, nullptr);
    }
    EXPECT_EQ(card.m_pBlinkPicture->m_oBlink.m_bBlinking, c.blinking);
    EXPECT_EQ(card.m_pBlinkPicture->m_bLit, c.bought) << "a kind not bought shows its second picture";
    // The card was never attached to a parent window, so the test has to delete it.
    delete pPanel;
  }
}

// The value zone k's pictogram and the number of items in its tip's text.
struct zSZone {
  const zCUIPicture* picture = nullptr;
  zCString value;
  int items = 0;
};
// Collects one entry per tool tip zone of the card, in child order. A zone without a picture, a
// label or a tip keeps the defaults, so the callers test for a null picture before using it.
std::vector<zSZone> Zones(const zCUIWindow* pPanel) {
  std::vector<zSZone> zones;
  for (const zCVhToolTipZone* zone : ChildrenOf<zCVhToolTipZone>(pPanel)) {
    zSZone z;
    const auto pictures = ChildrenOf<zCUIPicture>(zone);
    const auto labels = ChildrenOf<zCUILabel>(zone);
    z.picture = pictures.empty() ? nullptr : pictures[0];
    if (!labels.empty()) z.value = labels[0]->m_sTitle;
    const zCUIWindow* tip = zone->m_pToolTip;
    if (tip) {
      for (const zCUILabel* label : ChildrenOf<zCUILabel>(tip)) {
        const std::string text(label->m_sTitle.GetText(), label->m_sTitle.GetLength());
        // An item is a line that starts with a dash, so "Details\n- pirates" counts as one item
        // and its heading as none. The search resumes one character after each match.
        for (size_t at = text.find("\n- "); at != std::string::npos; at = text.find("\n- ", at + 1)) ++z.items;
      }
    }
    zones.push_back(z);
  }
  return zones;
}

// Zone 0 depends on the kind: a cargo shows its cargo value, a weapon its cost. Zone 2 shows the
// power needed. A kind with the AI network, or one that is hurt when unpowered, gets a "needs"
// pictogram and one more item in the tip.
TEST_F(zVhModulePanelGl, TheValueZonesShowTheKindsPictogramsValuesAndTipItems) {
  zSCardRun run(m_pDesktop);
  struct Case {
    const char* name;
    zCVhShipHexSettings* kind;
    zFloat damage;
    const char* first;
    int firstItems;
    const char* third;
    int thirdItems;
  } cases[] = {
      {"cargo with the AI network", run.cargo, 0.0f, "UI\\Pictos48x48\\cargo_needs.png", 2, "UI\\Pictos48x48\\energy.png", 1},
      {"plain cargo", run.plainCargo, 0.0f, "UI\\Pictos48x48\\cargo.png", 1, "UI\\Pictos48x48\\energy.png", 1},
      {"weapon hurt unpowered", run.weapon, 2.5f, "UI\\Pictos48x48\\rivet.png", 1, "UI\\Pictos48x48\\energy_needs.png", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.kind->m_fDamageUnpowered = c.damage;
    c.kind->m_uCargoValue = 7;
    // The fraction is there to tell truncation from rounding: 12.9 has to be shown as "12", not
    // "13".
    c.kind->m_fHexNutCost = 12.9f;
    c.kind->m_uPowerNeeded = 3;
    zCVhCardDesc card;
    zCVhWindowLayer* pPanel = zVhBuildHexDescPanel(c.kind, run.manager, card);
    const std::vector<zSZone> zones = Zones(pPanel);
    ASSERT_EQ(zones.size(), 3u);
    ASSERT_NE(zones[0].picture, nullptr);
    EXPECT_TRUE(ShowsStream(zones[0].picture->m_hTexture, c.first));
    EXPECT_EQ(zones[0].items, c.firstItems);
    EXPECT_TRUE(ShowsStream(zones[2].picture->m_hTexture, c.third));
    EXPECT_EQ(zones[2].items, c.thirdItems);
    EXPECT_EQ(zones[0].value, zCString(c.kind == run.weapon ? "12"_zl : "7"_zl)) << "the cost truncated";
    EXPECT_EQ(zones[2].value, zCString("3"_zl));
    delete pPanel;
  }
}

// First the reward text, which keeps its plus sign even for 0. Then the two pictogram lines: new
// rows go into the first line, and filling pads both lines to five places.
TEST_F(zVhModulePanelGl, AnEntityCardShowsItsRewardAndTheLinesEndWithEmptyPlaces) {
  zSCardRun run(m_pDesktop);
  const zCTResourceRef<zCTexture> none;
  for (const auto& [bonus, text] : {std::pair{150, "+150"}, std::pair{0, "+0"}}) {
    zCVhCardDesc card;
    zCVhWindowLayer* pPanel = zVhBuildEntityModulePanel(card, run.manager, none, none, "Rock"_zl, bonus);
    const std::vector<zSZone> zones = Zones(pPanel);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].value, zCString(zCStringView::FromSz(text)));
    EXPECT_TRUE(ShowsStream(zones[0].picture->m_hTexture, "UI\\Pictos48x48\\rivet.png"));
    delete pPanel;
  }

  zCVhCardDesc card;
  zCVhWindowLayer* pPanel = zVhBuildEntityModulePanel(card, run.manager, none, none, "Rock"_zl, 5);
  EXPECT_EQ(pPanel->GetWidth(), 272);
  EXPECT_EQ(pPanel->GetHeight(), 360);
  const zCResourceHandle life = zVhBoardPicture("UI\\Pictos80x80\\life.png"_zl);
  // This row carries a number and the next one does not. Both land in the first line, so its count
  // becomes 2 while the second line stays at 0.
  zVhModulePanelAddPictoRow(card, life, "Life"_zl, "a"_zl, 30);
  zVhModulePanelAddPictureRow(card, life, "Small"_zl, "b"_zl);
  EXPECT_EQ(card.m_uFirstLineCount, 2u);
  EXPECT_EQ(card.m_uSecondLineCount, 0u);
  zVhFillEmptyModuleSlots(card);
  EXPECT_EQ(card.m_uFirstLineCount, 5u);
  EXPECT_EQ(card.m_uSecondLineCount, 5u);
  // The places are 44 pixels apart, a picture of 40 and a gap of 4, starting at 24. The two lines
  // at 204 and 248 are the same distance apart.
  const zInt32 xs[5] = {24, 68, 112, 156, 200};
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    const zCUIPicture* first = PictureAt(pPanel, xs[n], 204);
    const zCUIPicture* second = PictureAt(pPanel, xs[n], 248);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetWidth(), 40);
    // Places 0 and 1 hold the two rows added above, so the empty picture may appear only from
    // place 2 on. The second line received no rows and must be empty throughout.
    EXPECT_EQ(ShowsStream(first->m_hTexture, "UI\\Pictos80x80\\empty.png"), n >= 2);
    EXPECT_TRUE(ShowsStream(second->m_hTexture, "UI\\Pictos80x80\\empty.png"));
  }
  // The counted pictogram holds the mask and its number.
  const zCUIPicture* counted = PictureAt(pPanel, 24, 204);
  // The number is a label inside the pictogram, so it is looked for among the picture's children
  // and not the panel's.
  const auto labels = ChildrenOf<zCUILabel>(counted);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->m_sTitle, zCString("30"_zl));
  // A full line stays as it is.
  zVhFillEmptyModuleSlots(card);
  EXPECT_EQ(card.m_uFirstLineCount, 5u);
  delete pPanel;
}

// A kind has to be unlocked before its price matters. A need for power locks it until the
// generator, library index 17, is unlocked.
TEST_F(zVhModulePanelGl, AKindIsLockedByReputationOrMissingPowerAndBuyableWhenUnlockedAndAffordable) {
  zSCardRun run(m_pDesktop);
  zCVhShipHexSettings& kind = *run.weapon;
  // With this factor a price of 10 costs 20 credits, which is why 20 credits are enough in the
  // first case and 19 are not in the second.
  run.library.m_fPriceFactor = 2.0f;
  struct Case {
    const char* name;
    zFloat price;
    zUInt32 credits;
    zUInt32 reputation;
    zUInt32 power;
    bool generator;
    bool locked;
    bool buyable;
  } cases[] = {
      {"just affordable", 10.0f, 20, 0, 0, false, false, true},
      {"one credit short", 10.0f, 19, 0, 0, false, false, false},
      {"reputation too low", 10.0f, 100, 1, 0, false, true, false},
      {"needs power, no generator", 10.0f, 100, 0, 2, false, true, false},
      {"needs power, a generator", 10.0f, 100, 0, 2, true, false, true},
      {"a price that is not a number", std::nanf(""), 100, 0, 0, false, false, false},
      {"a price past every count", 1e30f, 4000000000u, 0, 0, false, false, false},
  };
  // The last two prices must not count as affordable. A comparison with a value that is not a
  // number must not slip through, and 1e30 doubled is far past what a 32-bit credit count can
  // hold, so it must not end up as a small price. Neither of them locks the kind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kind.m_fSpaceCredit = c.price;
    kind.m_uReputation = c.reputation;
    kind.m_uPowerNeeded = c.power;
    run.player.m_uSpaceCredit = c.credits;
    run.player.m_aoShipHexUnlock[17].m_bUnlocked = c.generator;
    EXPECT_EQ(zVhIsModuleLocked(run.manager, kind), c.locked);
    EXPECT_EQ(zVhIsModuleBuyable(run.manager, kind), c.buyable);
  }
}

// The card is still built at its usual width, but without value zones, although values are passed
// in. The three indices cover one past the end, a negative one and a slot with nothing in it.
TEST_F(zVhModulePanelGl, AnIndexOutsideTheLibraryGivesABareCard) {
  zSCardRun run(m_pDesktop);
  const zCTResourceRef<zCTexture> none;
  for (const zInt32 index : {42, -1, 7}) {  // 7 is an empty slot
    SCOPED_TRACE(index);
    zCVhCardDesc card;
    zCVhWindowLayer* pPanel = zVhBuildHexModulePanel(run.manager, card, none, none, index, 0.0f, 1, 2, 3);
    ASSERT_NE(pPanel, nullptr);
    EXPECT_TRUE(ChildrenOf<zCVhToolTipZone>(pPanel).empty());
    EXPECT_EQ(pPanel->GetWidth(), 272);
    delete pPanel;
  }
}

TEST_F(zVhModulePanelGl, AWeaponCardShowsTheWeaponTopPictureAtItsTop) {
  zSCardRun run(m_pDesktop);
  zCVhCardDesc card;
  zCVhWindowLayer* pPanel = zVhBuildHexDescPanel(run.weapon, run.manager, card);
  zCUIWindow* pLayer = run.manager.m_oHudManager.GetLayer("FrontLayer"_zl);
  ASSERT_NE(pLayer, nullptr);
  // The card needs a visible parent before it can appear in the frame. Its position counts from
  // the layer, which puts the card's left edge at x = 100 on the screen.
  zCUIWindow::SetParent(pPanel, pLayer);
  pPanel->SetPosition(100, 50);
  pPanel->ShowNow();
  DrawUiFrame();
  const zSSamplePictureFamily& top = zSamplePictureFamilyOf("UI\\Mission&Crew\\module_panel_top_weapon.png");
  // Both points lie on the card, at (200, 20) and (260, 170) from its corner, the second of them
  // 12 pixels from the right edge. Three steps of tolerance on each channel allow for small
  // differences in drawing.
  for (const auto& [x, y] : {std::pair{100 + 200, 50 + 20}, std::pair{100 + 260, 50 + 170}}) {
    const std::array<int, 3> pixel = UiPixel(x, y);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(pixel[ch], top.m_aColour[ch], 3) << x << ", " << y << ", channel " << ch;
  }
  // Ten pixels left of the card the colour must differ, or the matches above could come from a
  // background that happens to have the same colour.
  const std::array<int, 3> outside = UiPixel(90, 60);
  EXPECT_GT(std::abs(outside[0] - int(top.m_aColour[0])), 3) << "left of the card";
  // Deleted while the layer it hangs on still exists; the layers go later, in the destructor of
  // the run.
  delete pPanel;
}

// ---------------------------------------------------------------------------------------------------
// Threat pictograms: the same pictograms and numbers in a kind's tool tip and on its logbook card.

struct zSPicto {
  // The picture belongs to the window it was found in, so an entry is usable only until that
  // window is deleted.
  const zCUIPicture* picture = nullptr;
  zCString number;  // empty without a number
};

// Accepts a null picture and then returns an empty entry. The number is the text of the first
// label inside the picture.
zSPicto PictoOf(const zCUIPicture* picture) {
  zSPicto picto;
  picto.picture = picture;
  if (picture) {
    const auto labels = ChildrenOf<zCUILabel>(picture);
    if (!labels.empty()) picto.number = labels[0]->m_sTitle;
  }
  return picto;
}

// The tool tip's row (0 first, 1 second) and the card's line, place by place while filled.
std::vector<zSPicto> TipRow(zCVhGameUiManager& hud, const zCUIWindow* tip, zUInt32 row) {
  std::vector<zSPicto> pictos;
  // The loop has no upper limit of its own and relies on the row being filled without gaps: the
  // first place without a picture ends it.
  for (zUInt32 i = 0;; ++i) {
    const zCInt2 at = zVhPictoSlot(hud, row, i);
    const zCUIPicture* picture = PictureAt(tip, at.m_iX, at.m_iY);
    if (!picture) return pictos;
    pictos.push_back(PictoOf(picture));
  }
}
std::vector<zSPicto> CardLine(const zCUIWindow* panel, zUInt32 line) {
  std::vector<zSPicto> pictos;
  // The card pads its lines, so here the end is the empty picture rather than a missing one. Place
  // 2, for example, is looked up at x = 24 + 88 = 112, and five places is the longest a line can
  // be.
  for (zInt32 n = 0; n < 5; ++n) {
    const zCUIPicture* picture = PictureAt(panel, 24 + 44 * n, line == 0 ? 204 : 248);
    if (!picture || ShowsStream(picture->m_hTexture, "UI\\Pictos80x80\\empty.png")) break;
    pictos.push_back(PictoOf(picture));
  }
  return pictos;
}

struct zSExpected {
  const char* picture;
  const char* number;  // null: none
};

// The size check comes first and leaves this function if it fails, so the loop cannot index past
// the row. A null number is compared as empty text, which is what PictoOf leaves for a picture
// without a label.
void ExpectRow(const std::vector<zSPicto>& row, std::initializer_list<zSExpected> expected, const char* where) {
  SCOPED_TRACE(where);
  ASSERT_EQ(row.size(), expected.size());
  size_t i = 0;
  for (const zSExpected& e : expected) {
    EXPECT_TRUE(ShowsStream(row[i].picture->m_hTexture, e.picture)) << "place " << i << ": " << e.picture;
    EXPECT_EQ(row[i].number, zCString(zCStringView::FromSz(e.number ? e.number : ""))) << "place " << i;
    ++i;
  }
}

// The tool tip and the card are built by different functions but must agree, so both are reduced
// to the same kind of row and held to one expectation. A structure of 30.7 is shown as "30". Only
// the big rock has a second pictogram in the first line.
TEST_F(zVhModulePanelGl, AnAsteroidShowsLifeAndSizeInTheSecondLineAndItsCollisionAndSplitInTheFirst) {
  zSCardRun run(m_pDesktop);
  zCVhGameUiManager& hud = run.manager.m_oHudManager;
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big" : "small");
    zCVhAsteroidEntitySettings rock;
    rock.m_fStructurePoint = 30.7f;
    rock.m_bSmall = true;
    rock.m_fCollisionDamage = 50.0f;
    rock.m_bBigOne = big;
    zCUIWindow* tip = zVhBuildThreatToolTip(rock, run.manager);
    zCVhWindowLayer* card = zVhBuildRunEntityDescPanel(rock, run.manager);
    const char* split = "UI\\Pictos80x80\\split.png";
    for (const bool onCard : {false, true}) {
      const std::vector<zSPicto> first = onCard ? CardLine(card, 0) : TipRow(hud, tip, 0);
      const std::vector<zSPicto> second = onCard ? CardLine(card, 1) : TipRow(hud, tip, 1);
      const char* where = onCard ? "card" : "tool tip";
      ExpectRow(second, {{"UI\\Pictos80x80\\life.png", "30"}, {"UI\\Pictos80x80\\small.png", nullptr}}, where);
      if (big)
        ExpectRow(first, {{"UI\\Pictos80x80\\collision_attack.png", "50"}, {split, nullptr}}, where);
      else
        ExpectRow(first, {{"UI\\Pictos80x80\\collision_attack.png", "50"}}, where);
    }
    delete card;
    delete tip;
  }
}

// A salvo is the shots in a row times the damage of one shot, and the displayed rate is the salvo
// times the frequency, truncated. Three shots of 12.5 give 37.5, and at 0.5 per second that is
// 18.75, shown as "18". A projectile in the library wins over a launched entity, and an index that
// leads to nothing gives a rate of 0.
TEST_F(zVhModulePanelGl, AStarfighterShowsItsWeaponsDamageRateFromTheProjectileOrTheLaunchedEntity) {
  // The missile, the laser and the bomb are declared before the run, so they outlive the library
  // whose slots are bound to them.
  zCVhProjectileMissileGo missile;
  missile.m_oProjectileSettings.m_fDamagePoint = 12.5f;
  zCVhProjectileLaserGo laser;
  laser.m_oProjectileSettings.m_fDamagePoint = 2.0f;
  zCVhAsteroidEntityGo bomb;
  bomb.m_oSettings.m_fCollisionDamage = 40.0f;
  zSCardRun run(m_pDesktop);
  run.library.m_apProjectiles[3].Bind(&missile, 0);
  run.library.m_apProjectiles[4].Bind(&laser, 0);
  run.library.m_apRunEntities[5].Bind(&bomb, 0);
  zCVhGameUiManager& hud = run.manager.m_oHudManager;
  const char* torpedo = "UI\\Pictos80x80\\weapon_torpedo.png";
  const char* laserPicto = "UI\\Pictos80x80\\weapon_laser.png";
  const char* bombPicto = "UI\\Pictos80x80\\collision_attack.png";
  struct Case {
    // An index of -1 means that nothing is set. Slots 7 and 9 are within the tables but hold
    // nothing, while 20 lies outside both tables.
    zInt32 projectile, launched;
    zUInt32 shots;
    zFloat frequency;
    const char* picture;
    const char* rate;
    zInt32 salvo;
  } cases[] = {
      {3, -1, 3, 0.5f, torpedo, "18", 37},       // 0.5 x 37.5 = 18.75
      {4, 5, 3, 2.0f, laserPicto, "12", 6},      // a projectile comes first
      {7, 5, 2, 1.0f, bombPicto, "80", 80},      // an empty projectile slot: the launched entity
      {-1, 9, 2, 1.0f, bombPicto, "0", 0},       // a bomb from an empty slot
      {-1, -1, 4, 1.0f, laserPicto, "0", 0},     // nothing set
      {20, -1, 4, 1.0f, laserPicto, "0", 0},     // 20 is past the projectile table
      {-1, 20, 4, 1.0f, bombPicto, "0", 0},      // and past the run-entity table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "projectile " << c.projectile << ", launched " << c.launched);
    zCVhStarfighterEntitySettings fighter;
    fighter.m_iProjectileIndex = c.projectile;
    fighter.m_iRunEntityIndex = c.launched;
    fighter.m_uShootInARow = c.shots;
    fighter.m_fShootFreq = c.frequency;
    // A small target would add a second pictogram to the life line, as the asteroid test shows,
    // and the check for a single entry would fail.
    fighter.m_bSmall = false;
    fighter.m_fStructurePoint = 20.0f;
    // The salvo is checked on the settings themselves, apart from the rate that the tool tip and
    // the card show. Its fraction is cut by the cast, so 37.5 is compared as 37.
    const zCVhStarfighterEntitySettings::zSWeapon weapon = fighter.GetWeapon(&run.library);
    EXPECT_EQ(zInt32(weapon.m_fSalvo), c.salvo);
    zCUIWindow* tip = zVhBuildThreatToolTip(fighter, run.manager);
    zCVhWindowLayer* card = zVhBuildRunEntityDescPanel(fighter, run.manager);
    ExpectRow(TipRow(hud, tip, 0), {{c.picture, c.rate}}, "tool tip");
    ExpectRow(CardLine(card, 0), {{c.picture, c.rate}}, "card");
    ExpectRow(CardLine(card, 1), {{"UI\\Pictos80x80\\life.png", "20"}}, "card's life");
    delete card;
    delete tip;
  }
  // The slots were bound by hand to objects on the stack, so they are unbound by hand while those
  // objects and the library still exist.
  run.library.m_apProjectiles[3].Unbind(0);
  run.library.m_apProjectiles[4].Unbind(0);
  run.library.m_apRunEntities[5].Unbind(0);
}

// ---------------------------------------------------------------------------------------------------
// An AI design's card: the loot its layout leaves, its layout and its owner.

// Workbooks of the owner's sentences in place of the sample ones, which have no "{0}"; the HUD takes
// them while the record lives and the sample ones again after.
struct zSOwnerTexts {
  // The two texts are members, so the workbook handles point into this record while it lives. The
  // saved handles hold what was there before, and the HUD reference must stay valid until the
  // destructor has used it.
  zCLocalText m_oCard, m_oNames;
  zCResourceHandle m_hCard, m_hNames;
  zCVhGameUiManager& m_rHud;
  // An id and its sentence share the same index in the two arrays, so they are always appended as
  // a pair.
  static void Fill(zCLocalText& text, std::initializer_list<std::pair<const char*, const char*>> rows) {
    for (const auto& [id, sentence] : rows) {
      text.m_aIds.Append(zCString(zCStringView::FromSz(id)));
      text.m_aSentences.Append(zCString(zCStringView::FromSz(sentence)));
    }
    // The text is filled by hand and not from a file, so its loaded mark has to be set here as
    // well.
    text.m_uLoaded = 1;
  }
  explicit zSOwnerTexts(zCVhGameUiManager& hud) : m_rHud(hud) {
    Fill(m_oCard, {{"Common_Details_Name", "Details"}, {"Threat_ShipOwner_Name", "Owner"},
                   {"Threat_Company_Detail", "owned by {0}"}, {"Threat_Pirate_Detail", "pirates"}});
    Fill(m_oNames, {{"Name_BC", "Bc"}, {"Name_NS", "Ns"}, {"Name_VIP", "Vip"}, {"Name_ALIEN", "Alien"}, {"Name_AI", "Ai"}});
    // The sample workbooks must be saved before the next lines replace them, and the HUD is told
    // last, once both replacements are in place.
    m_hCard = zVhTextWorkbook(zVH_WORKBOOK_CARD_DESC).m_hResource;
    m_hNames = zVhTextWorkbook(zVH_WORKBOOK_COMMON).m_hResource;
    zVhTextWorkbook(zVH_WORKBOOK_CARD_DESC).m_hResource = &m_oCard;
    zVhTextWorkbook(zVH_WORKBOOK_COMMON).m_hResource = &m_oNames;
    hud.TakeWorkbooks();
  }
  ~zSOwnerTexts() {
    // This body runs before the members are destroyed, so the handles and the HUD are back on the
    // sample workbooks before the two texts disappear.
    zVhTextWorkbook(zVH_WORKBOOK_CARD_DESC).m_hResource = m_hCard;
    zVhTextWorkbook(zVH_WORKBOOK_COMMON).m_hResource = m_hNames;
    m_rHud.TakeWorkbooks();
  }
};

// A design whose layout holds a module of each given library index, one cell each.
void Layout(zCVhAIShipSettings& design, std::initializer_list<zInt32> modules) {
  // The grid is one column wider than the list and has two rows, with the modules in row 1. For
  // {4, 2} it is 3 x 2, with 4 at (0, 1) and 2 at (1, 1). Every layout thus has cells without a
  // module, and an empty list still gives a valid 1 x 2 grid.
  design.m_oShipShape.m_oGrid.SetSize(zCUInt2(zUInt32(modules.size()) + 1, 2));
  zUInt32 x = 0;
  for (const zInt32 index : modules) design.m_oShipShape.m_oGrid.GetCell(x++, 1).m_iHexLibraryIndex = index;
}

// Each module's value is truncated before it is added. For {4, 4, 2} that is 10 + 10 + 3 = 23,
// while truncating the sum of 25.3 would give 25. For {3, 2} the result is -2 + 3 = 1, where
// rounding down would give 0.
TEST_F(zVhModulePanelGl, AnAiShipsLootIsItsModulesHexNutsEachTruncated) {
  zSCardRun run(m_pDesktop);
  run.weapon->m_fBonusNut = 10.9f;
  run.cargo->m_fBonusNut = 3.5f;
  run.plainCargo->m_fBonusNut = -2.7f;
  const struct {
    const char* name;
    std::initializer_list<zInt32> modules;
    zInt32 loot;
    const char* shown;
  } cases[] = {
      {"no modules", {}, 0, "+0"},
      {"one module, truncated", {4}, 10, "+10"},
      {"each module counts, truncated one by one", {4, 4, 2}, 23, "+23"},
      {"a negative value truncates toward zero", {3, 2}, 1, "+1"},
      {"an empty slot and an index outside the library leave nothing", {7, 42, 4}, 10, "+10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCVhAIShipSettings design;
    Layout(design, c.modules);
    EXPECT_EQ(design.GetLootValue(&run.library), c.loot);
    // Without a library there is nothing to look the modules up in, so the loot is 0 whatever the
    // layout holds.
    EXPECT_EQ(design.GetLootValue(nullptr), 0);
    zCVhWindowLayer* pPanel = zVhBuildAiShipDescPanel(design, run.manager);
    ASSERT_NE(pPanel, nullptr);
    const std::vector<zSZone> zones = Zones(pPanel);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].value, zCString(zCStringView::FromSz(c.shown)));
    delete pPanel;
  }
}

// Companies 0 to 4 have their own picture and a name that replaces "{0}" in the sentence, so
// company 0 reads "owned by Bc". An index on either side of that range falls back to the pirate
// picture and sentence.
TEST_F(zVhModulePanelGl, AnAiShipsCardShowsItsLayoutAndItsOwnersPictureAndSentence) {
  zSCardRun run(m_pDesktop);
  // Declared after the run, so it is destroyed first and can still hand the sample workbooks back
  // to a living HUD.
  zSOwnerTexts texts(run.manager.m_oHudManager);
  const struct {
    zInt32 company;
    const zCTStaticResourceRef<zCTexture>* picture;
    const char* text;
  } cases[] = {
      {-1, &zVhPiratePicto[0], "Details\n- pirates"},
      {0, &zVhCompanyPictos[0], "Details\n- owned by Bc"},
      {4, &zVhCompanyPictos[4], "Details\n- owned by Ai"},
      {5, &zVhPiratePicto[0], "Details\n- pirates"},
      {-7, &zVhPiratePicto[0], "Details\n- pirates"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.company);
    zCVhAIShipSettings design;
    design.m_iCompanyIndex = c.company;
    Layout(design, {4, 2});
    zCVhWindowLayer* pPanel = design.BuildLogbookDesc(run.manager);
    ASSERT_NE(pPanel, nullptr);

    const std::vector<zCVhShipGridPicto*> grids = ChildrenOf<zCVhShipGridPicto>(pPanel);
    ASSERT_EQ(grids.size(), 1u);
    // The layout picture refers to the design and the library by address and keeps no copy, so the
    // design has to outlive the panel. That holds here because the panel is deleted before the
    // pass ends.
    EXPECT_EQ(grids[0]->m_pShape, &design.m_oShipShape);
    EXPECT_EQ(grids[0]->m_pLibrary, &run.library);

    // The owner's picture is the first line's first place, 80 units square at half scale.
    const zCUIPicture* pOwner = PictureAt(pPanel, 24, 204);
    ASSERT_NE(pOwner, nullptr);
    EXPECT_EQ(pOwner->GetWidth(), 40);
    EXPECT_EQ(pOwner->m_hTexture.Peek(), c.picture->m_hResource.Peek());
    EXPECT_EQ(PictureAt(pPanel, 68, 204), nullptr) << "the card's other places stay free for the layout";
    // The zone with the tip is a child of the owner's picture, not of the panel, so it is looked
    // for there.
    const std::vector<zCVhToolTipZone*> zones = ChildrenOf<zCVhToolTipZone>(pOwner);
    ASSERT_EQ(zones.size(), 1u);
    const zCUIWindow* pTip = zones[0]->m_pToolTip;
    ASSERT_NE(pTip, nullptr);
    EXPECT_EQ(pTip->m_sTitle, zCString("Owner"_zl));
    // The tip may contain several labels, and the sentence is accepted in whichever of them it
    // stands, provided the whole text matches.
    bool bFound = false;
    for (const zCUILabel* pLabel : ChildrenOf<zCUILabel>(pTip))
      bFound = bFound || pLabel->m_sTitle == zCString(zCStringView::FromSz(c.text));
    EXPECT_TRUE(bFound) << c.text;
    delete pPanel;
  }
}

}  // namespace

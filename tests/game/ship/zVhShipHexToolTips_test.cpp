// How a hex kind describes itself: the base rows of its tool tip, in order and each only when it
// holds, and the unlock tests of a kind and of its abilities.

#include "game/ship/zVhShipHexToolTips.h"

#include "common/files/zLocalText.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/ship/zVhShipHexSettings.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the length from the string instead of looking for a terminating zero.
std::string Str(const zCString& s) { return std::string(s.GetText(), s.GetLength()); }

// The rows' pictures by their file names and the rows' values.
struct RowView {
  std::vector<std::string> pictos;
  std::vector<zInt32> values;
};

RowView Rows(const zCVhShipHexSettings& hex) {
  zCTArray<zSVhToolTipRow> rows;
  hex.BuildBaseToolTipRows(nullptr, rows);
  RowView view;
  for (const zSVhToolTipRow& row : rows) {
    const std::string stream = row.m_oPicto.IsNull() ? std::string("-") : Str(row.m_oPicto.m_sStream);
    // Keeps what follows the last backslash, so UI\shape.png gives shape.png. Without a backslash
    // rfind returns npos, npos + 1 wraps to 0 and the name stays whole, as for the "-" of a row
    // without a picture.
    view.pictos.push_back(stream.substr(stream.rfind('\\') + 1));
    view.values.push_back(row.m_iValue);
  }
  return view;
}

// A picture that counts as loaded, under the name the row shows.
struct LoadedPicture {
  // The reference is given the address of this member, so a test has to release the handle before
  // the LoadedPicture goes.
  zCTexture m_oTexture;
  explicit LoadedPicture(zCTResourceRef<zCTexture>& ref, const char* stream) {
    m_oTexture.m_uLoaded = 1;
    // The reference is assigned first: doing it after the handle is set would replace the handle
    // again.
    ref = zCTResourceRef<zCTexture>("White"_zl, zCStringView::FromSz(stream));
    ref.GetHandle() = &m_oTexture;
  }
};

}  // namespace

TEST(zVhShipHexToolTips, TheBaseRowsKeepTheirOrderAndShowOnlyWhatHolds) {
  {
    zCVhShipHexSettings hex;
    // The fraction is cut, not rounded: 150.9 shows as 150.
    hex.m_fStructurePoint = 150.9f;
    EXPECT_EQ(Rows(hex).pictos, std::vector<std::string>{"life.png"}) << "only life for a plain kind";
    EXPECT_EQ(Rows(hex).values, std::vector<zInt32>{150});
  }
  {
    // Every row: shape of six cells, orientable, restriction of two cells, no repair, radioactive
    // 12.6 shown as 12, and the company of a cargo kind.
    zCVhShipHexSettings hex;
    LoadedPicture shape(hex.m_rShapePicto, "UI\\shape.png");
    LoadedPicture restriction(hex.m_rBuildRestrictionPicto, "UI\\restrict.png");
    // The flags mark cells beyond the hex's own, so five of them make a shape of 1 + 5 = 6.
    for (zInt32 i = 0; i < 5; ++i) hex.m_abShipHexExt[i] = true;
    hex.m_bNeedAnglePositioning = true;
    hex.m_vi2ShipHexExtFreeSpace.Append(zCInt2(1, 0));
    hex.m_vi2ShipHexExtFreeSpace.Append(zCInt2(0, 1));
    hex.m_bCanBeRepaired = false;
    hex.m_fDamageOnDestruction = 12.6f;
    hex.m_iCategory = 3;
    hex.m_iCompanyIndex = 2;
    const RowView view = Rows(hex);
    EXPECT_EQ(view.pictos, (std::vector<std::string>{"life.png", "shape.png", "orientable.png", "restrict.png",
                                                     "no_repair.png", "radioactive.png", "VT.png"}));
    EXPECT_EQ(view.values[1], 6) << "five extension flags: six cells";
    EXPECT_EQ(view.values[3], 2);
    EXPECT_EQ(view.values[5], 12);
    hex.m_rShapePicto.GetHandle().Release();
    hex.m_rBuildRestrictionPicto.GetHandle().Release();
  }
  {
    // Rows left out keep the others in order: a shape picture that did not load, no damage, a
    // restriction without cells, a category that is not cargo.
    zCVhShipHexSettings hex;
    // The reference has a name but no texture behind its handle, so the shape row is dropped.
    hex.m_rShapePicto = zCTResourceRef<zCTexture>("White"_zl, "UI\\shape.png"_zl);
    // Here the picture is loaded but m_vi2ShipHexExtFreeSpace is empty, which is enough to drop
    // the restriction row.
    LoadedPicture restriction(hex.m_rBuildRestrictionPicto, "UI\\restrict.png");
    hex.m_bNeedAnglePositioning = true;
    hex.m_bCanBeRepaired = false;
    hex.m_fDamageOnDestruction = 0.0f;
    hex.m_iCategory = 2;
    EXPECT_EQ(Rows(hex).pictos, (std::vector<std::string>{"life.png", "orientable.png", "no_repair.png"}));
    hex.m_rBuildRestrictionPicto.GetHandle().Release();
  }
  {
    // A company index from a level file outside the table still gives the cargo its row.
    zCVhShipHexSettings hex;
    hex.m_iCategory = 3;
    hex.m_iCompanyIndex = 9;
    // The row is kept with a null picture, which Rows writes as "-".
    EXPECT_EQ(Rows(hex).pictos, (std::vector<std::string>{"life.png", "-"}));
  }
}

TEST(zVhShipHexToolTips, TheKindsPictosAreThoseOfItsRows) {
  zCVhShipHexSettings hex;
  hex.m_fDamageOnDestruction = 1.0f;
  hex.m_bNeedAnglePositioning = true;
  zCTArray<zCResourceRef> pictos;
  // The list follows the order of the rows: life, orientable, then radioactive at index 2. The
  // checks below compare the whole path and the archive, which Rows leaves out.
  hex.BuildToolTip(pictos);
  ASSERT_EQ(pictos.GetCount(), 3u);
  EXPECT_EQ(Str(pictos[2].m_sStream), "UI\\Pictos80x80\\radioactive.png");
  EXPECT_EQ(Str(pictos[2].m_sArchive), "White");
}

// Locked and affordable are separate questions: a kind can be affordable and locked at once, and
// it is available when it is affordable and not locked. The same numbers go into the kind and into
// its one ability, so a row of the table checks both sets of functions.
TEST(zVhShipHexToolTips, UnlockTestsOfAKindAndItsAbilities) {
  struct Case {
    const char* name;
    bool bPlayer;
    zUInt32 uCredits, uReputation;
    zInt32 iUnlockedGenerator;  // -1 none
    zFloat fCost;
    zUInt uNeededReputation, uPower;
    bool bLocked, bAffordable;
  } cases[] = {
      {"19.9 costs 19", true, 19, 0, -1, 9.95f, 0, 0, false, true},
      {"18 credits are too few", true, 18, 0, -1, 9.95f, 0, 0, false, false},
      {"reputation below the kind's", true, 100, 4, -1, 1.0f, 5, 0, true, true},
      {"reputation reached", true, 100, 5, -1, 1.0f, 5, 0, false, true},
      {"power without a generator", true, 100, 9, -1, 1.0f, 0, 1, true, true},
      {"power with the second generator", true, 100, 9, 17, 1.0f, 0, 1, false, true},
      {"power with the third generator", true, 100, 9, 18, 1.0f, 0, 2, false, true},
      {"a generator kind outside the three", true, 100, 9, 15, 1.0f, 0, 1, true, true},
      {"no profile", false, 0, 0, -1, 1.0f, 1, 0, true, false},
      {"no profile, free and open", false, 0, 0, -1, 0.0f, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zSVhKindRun run;
    // The price is the cost times this factor with the fraction cut: 9.95 * 2 = 19.9 becomes 19,
    // so 19 credits are enough and 18 are not. A cost of 0 stays affordable even without a
    // profile.
    run.library.m_fPriceFactor = 2.0f;
    if (!c.bPlayer) run.manager.m_pPlayer = nullptr;
    run.player.m_uSpaceCredit = c.uCredits;
    run.player.m_uReputationCache = c.uReputation;
    // Marks the cached reputation as current, so the value set above is the one compared.
    run.player.m_bReputationValid = 1;
    // A power need is met by an unlocked generator kind: 17 and 18 open it, 15 does not, and a
    // need of 0 asks for none.
    if (c.iUnlockedGenerator >= 0) run.player.UnlockHex(zUInt32(c.iUnlockedGenerator));
    zCVhShipHexSettings hex;
    hex.m_fSpaceCredit = c.fCost;
    hex.m_uReputation = c.uNeededReputation;
    hex.m_uPowerNeeded = c.uPower;
    zCVhShipHexSpecialAbilitySettings ability;
    ability.m_fSpaceCredit = c.fCost;
    ability.m_uReputation = c.uNeededReputation;
    ability.m_uPower = c.uPower;
    hex.m_apActiveAbilities.Append(&ability);
    EXPECT_EQ(zVhIsHexLocked(&run.manager, hex), c.bLocked);
    EXPECT_EQ(zVhIsHexAffordable(&run.manager, hex), c.bAffordable);
    EXPECT_EQ(zVhIsHexAvailable(&run.manager, hex), !c.bLocked && c.bAffordable);
    EXPECT_EQ(zVhIsAbilityLocked(&run.manager, hex, 0), c.bLocked);
    EXPECT_EQ(zVhIsAbilityAffordable(hex, &run.manager, 0), c.bAffordable);
    // A slot the kind does not offer is never available.
    EXPECT_TRUE(zVhIsAbilityLocked(&run.manager, hex, 1));
    // Slot 1 lies past the single ability and -1 before it; both are refused instead of being
    // read.
    EXPECT_FALSE(zVhIsAbilityAffordable(hex, &run.manager, -1));
  }
}

TEST(zVhShipHexToolTips, WithoutAProfileNoAbilitySlotIsUnlocked) {
  zSVhKindRun run;
  run.player.m_aoShipHexUnlock[5].m_uUpgradeLevel = 2;
  EXPECT_EQ(zVhUnlockedAbilityCount(&run.manager, 5), 2u);
  EXPECT_EQ(zVhUnlockedAbilityCount(&run.manager, 42), 0u);
  // A negative kind gives 0 instead of reading in front of the unlock table. A missing player or
  // manager gives 0 too.
  EXPECT_EQ(zVhUnlockedAbilityCount(&run.manager, -1), 0u);
  run.manager.m_pPlayer = nullptr;
  EXPECT_EQ(zVhUnlockedAbilityCount(&run.manager, 5), 0u);
  EXPECT_EQ(zVhUnlockedAbilityCount(nullptr, 5), 0u);
}

// ---------------------------------------------------------------------------------------------------
// Logbook pages

#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhWindowLayer.h"

namespace {

// A run whose HUD stands on a desktop of that height, with a kind of two offered abilities in
// library slot 5.
struct PageRun {
  zSVhKindRun m_oRun;
  zCUIManager m_oManager;
  // The initializer uses m_oManager, so this member has to stay declared after it.
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCVhShipHexSettings* m_pHex = nullptr;
  zCVhShipHexSpecialAbilitySettings m_aoAbilities[2];
  // The panes' parent: the zones in it own tool tips that live in the HUD's front layer, so it goes
  // before the layers do.
  zCUIWindow* m_pLayer = new zCVhWindowLayer();

  // The width follows 16:9, so 1080 gives 1920. Positions in the HUD scale with the height over
  // 1440, which is 0.75 at 1080.
  explicit PageRun(zInt32 iHeight) {
    m_pDesktop->SetSize(iHeight * 16 / 9, iHeight);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pDesktop);
    m_pHex = m_oRun.Slot(5, std::make_unique<zCVhShipHexGo>())->GetShipHexSettings();
    m_pHex->m_fSpaceCredit = 0.0f;
    for (zCVhShipHexSpecialAbilitySettings& ability : m_aoAbilities) {
      // At the price factor 2 set below, 5.0 costs 10, just what the player has: one credit less
      // makes the ability too dear. The fractions of 12.9 and 30.5 show that the panes cut these
      // values to 12 and 30.
      ability.m_fSpaceCredit = 5.0f;
      ability.m_uPower = 0;
      ability.m_fHexNut = 12.9f;
      ability.m_fCoolDown = 30.5f;
      m_pHex->m_apActiveAbilities.Append(&ability);
    }
    m_oRun.library.m_fPriceFactor = 2.0f;
    m_oRun.player.m_uSpaceCredit = 10;
  }
  // The kind lives in m_oRun, which outlasts m_aoAbilities, so its list of pointers to them is
  // emptied here. The layer is deleted before DestroyLayers for the reason given at its
  // declaration.
  ~PageRun() {
    delete m_pLayer;
    m_pHex->m_apActiveAbilities.Clear();
    Hud().DestroyLayers();
  }
  zCVhGameUiManager& Hud() { return m_oRun.manager.m_oHudManager; }
  // The pane shows the ability's settings as they are at the call; a test that changes them
  // afterwards builds the pane again.
  zSVhAbilityPane Pane(zInt32 iSlot) {
    return zVhBuildAbilityPane(m_aoAbilities[iSlot], m_oRun.manager, 5, iSlot, m_pLayer);
  }
};

std::string Label(const zCUILabel* pLabel) { return pLabel ? Str(pLabel->m_sTitle) : std::string("none"); }

}  // namespace

TEST(zVhShipHexToolTips, AnAbilityPaneShowsWhatThePlayerHasUnlockedAndWhatComesNext) {
  const struct {
    const char* name;
    bool bKindUnlocked;
    zUInt32 uUnlockedSlots, uCredits;
    zInt32 iSlot;
    zUInt uPower;
    bool bUnlockedLook, bEnabled, bBlink, bLocker;
  } cases[] = {
      {"an unlocked slot", true, 1, 10, 0, 0, true, true, false, false},
      {"the next slot, affordable", true, 1, 10, 1, 0, false, false, true, false},
      {"the next slot, too dear", true, 1, 9, 1, 0, false, false, false, false},
      {"the next slot of a kind not unlocked", false, 1, 10, 1, 0, false, false, false, false},
      {"the next slot, needing power", true, 1, 10, 1, 1, false, false, false, true},
  };
  // With one unlocked slot, slot 0 is open and slot 1 is the next. Slot 1 blinks when the kind is
  // unlocked, the price of 10 is met and no power is missing, yet its button stays disabled even
  // then. The locker appears for the power need, since no generator is unlocked, and not for a
  // lack of credits.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageRun run(1440);
    if (c.bKindUnlocked) run.m_oRun.player.UnlockHex(5);
    run.m_oRun.player.m_aoShipHexUnlock[5].m_uUpgradeLevel = c.uUnlockedSlots;
    run.m_oRun.player.m_uSpaceCredit = c.uCredits;
    run.m_aoAbilities[c.iSlot].m_uPower = c.uPower;
    const zSVhAbilityPane pane = run.Pane(c.iSlot);
    const zCResourceHandle look = zVhBoardPicture(c.bUnlockedLook ? "UI\\Mission&Crew\\Logbook-Abilities-panel.png"_zl
                                                                  : "UI\\Mission&Crew\\Logbook-Abilities-panel-disabled.png"_zl);
    EXPECT_EQ(pane.m_pBackground->GetTexture().Peek(), look.Peek());
    EXPECT_EQ(pane.m_pButton->GetState() != zCVhButton::Disabled, c.bEnabled);
    EXPECT_EQ(pane.m_pButton->m_oBlink.m_bBlinking, c.bBlink);
    EXPECT_EQ(pane.m_pLocker != nullptr, c.bLocker);
  }
}

TEST(zVhShipHexToolTips, AnAbilityPanesRowsAndToolTipZone) {
  PageRun run(1080);
  run.m_aoAbilities[0].m_bOneTimeActivation = true;
  run.m_aoAbilities[0].m_uPower = 3;
  run.m_aoAbilities[1].m_bPassive = true;
  const zSVhAbilityPane once = run.Pane(0);
  EXPECT_EQ(Label(once.m_apValues[0]), "12");
  EXPECT_EQ(Label(once.m_apValues[1]), "-") << "a one-time ability has no cool-down number";
  EXPECT_EQ(Label(once.m_apValues[2]), "3");
  EXPECT_EQ(once.m_pZone->m_ePlacement, zCVhToolTipZone::AboveLeft);
  // At a height of 1080 the scale is 0.75, so 120 by 60 is 160 by 80 in the units of 1440.
  EXPECT_EQ(once.m_pZone->GetWidth(), 120);
  EXPECT_EQ(once.m_pZone->GetHeight(), 60);
  EXPECT_NE(once.m_pZone->m_pToolTip, nullptr);
  const zSVhAbilityPane passive = run.Pane(1);
  EXPECT_EQ(passive.m_apValues[1], nullptr) << "a passive ability has no cool-down row";
  // The ability stays passive; the second flag alone brings the cool-down row back, with 30.5 cut
  // to 30.
  run.m_aoAbilities[1].m_bPeriodicPassive = true;
  EXPECT_EQ(Label(run.Pane(1).m_apValues[1]), "30") << "unless it acts periodically";
}

TEST(zVhShipHexToolTips, ALogbookPageShowsTheUnlockedPanesOrAllAndStacksItsPictureRows) {
  for (bool bShowAll : {false, true}) {
    SCOPED_TRACE(bShowAll);
    PageRun run(1080);
    // One slot is unlocked out of two offered: without bShowAll the page builds one pane, with it
    // both.
    run.m_oRun.player.m_aoShipHexUnlock[5].m_uUpgradeLevel = 1;
    // Adds the no-repair picture to the life one, which makes the two rows counted below.
    run.m_pHex->m_bCanBeRepaired = false;
    zCVhCardDesc card;
    card.m_pRunManager = &run.m_oRun.manager;
    card.m_pPanel = new zCVhWindowLayer();
    zCUIWindow::SetParent(card.m_pPanel, run.m_pLayer);
    zCUIWindow* pTarget = zNewUIWindow();
    zCUIWindow::SetParent(pTarget, run.m_pLayer);
    EXPECT_EQ(zVhBuildHexLogbookPage(card, *run.m_pHex, pTarget, bShowAll), bShowAll ? 2u : 1u);
    // Two rows (life, no repair): at 0.75 the second stands at (R(496), R(136)) = (372, 102).
    EXPECT_EQ(card.m_uFirstLineCount, 2u);
  }
}

TEST(zVhShipHexToolTips, PictureRowsOfAModulePanelStandEvery88UnitsFrom48) {
  const struct {
    zInt32 iHeight;
    std::vector<zCInt2> at;
  } cases[] = {{1440, {{496, 48}, {496, 136}, {496, 224}}},
               {1080, {{372, 36}, {372, 102}, {372, 168}}},
               // 1000 / 1440: 496 -> 344.44, 136 -> 94.44, 224 -> 155.56 (rounded up past a half).
               {1000, {{344, 33}, {344, 94}, {344, 156}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iHeight);
    PageRun run(c.iHeight);
    zCVhCardDesc card;
    card.m_pRunManager = &run.m_oRun.manager;
    card.m_pPanel = new zCVhWindowLayer();
    zCUIWindow::SetParent(card.m_pPanel, run.m_pLayer);
    // The call takes no row number: the place follows from the rows already added to the card. Row
    // i, from 0, stands at y = 48 + 88 * i before scaling, so the third is at 224, and at a height
    // of 1080 at 224 * 0.75 = 168. At 1000 the first is 48 * 1000 / 1440 = 33.33, set to 33.
    for (const zCInt2& at : c.at) {
      zCUIPicture* pPicture = zVhAddModulePanelPictureRow(card, zCResourceHandle(), "t"_zl, "x"_zl);
      ASSERT_NE(pPicture, nullptr);
      EXPECT_EQ(pPicture->m_oRect.m_i2TopLeft, at);
    }
    EXPECT_EQ(card.m_uFirstLineCount, 3u);
  }
}

// The hex menu filled for a selected hex: which places show which action, their actions, hot keys,
// blinks and tool tips, and the places another hex left behind going empty.

#include "common/files/zLocalText.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHexMenu.h"
#include "game/hud/zVhToolTip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

namespace {

// The kind slot the fixture fills; the hexes of these tests are all built from it.
enum : zInt32 { kKind = 3 };

// Builds the string from pointer and length, so that EXPECT_EQ compares contents and prints both
// texts when they differ.
std::string TextOf(const zCString& s) { return std::string(s.GetText(), s.GetLength()); }

// The ability workbook with the two actions' names and descriptions.
struct AbilityTexts {
  // Owned here, while the workbook only refers to it; the destructor must release that reference
  // before this member goes.
  zCLocalText m_oText;
  // An id and its sentence are appended together, so one index finds both. The {0} in a sentence
  // is where the tested code puts a number: "takes {0} s" with 6 reads "takes 6 s".
  AbilityTexts() {
    for (auto [id, sentence] : {std::pair{"AbilityName_Recycle", "Recycle"}, {"AbilityDesc_Recycle", "takes {0} s"},
                                {"AbilityName_Repair", "Repair"}, {"AbilityDesc_Repair", "mends"},
                                {"Ability_Duration", "lasts {0} s"}, {"Ability_Passive", "passive"}}) {
      m_oText.m_aIds.Append(zCString(zCStringView::FromSz(id)));
      m_oText.m_aSentences.Append(zCString(zCStringView::FromSz(sentence)));
    }
    m_oText.m_uLoaded = 1;
    // The workbook outlives the fixture, so what is set here would reach later tests if it were
    // not released.
    zVhTextWorkbook(zVH_WORKBOOK_ABILITIES).m_hResource = &m_oText;
  }
  ~AbilityTexts() { zVhTextWorkbook(zVH_WORKBOOK_ABILITIES).m_hResource.Release(); }
};

// A player's ship in a run whose HUD has its hex menu, with one hex of a kind offering three
// abilities.
struct MenuRun {
  // First member, so the texts are in place before the run and its HUD are built and go only after
  // both are destroyed.
  AbilityTexts m_oTexts;
  zSVhKindRun m_oRun;
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  // Points into the kind the run's slot holds. A test may change it after construction, as long as
  // the hex that reads the change fills its menu later.
  zCVhShipHexSettings* m_pSettings = nullptr;
  std::unique_ptr<zCVhShip> m_pShip;
  zCVhShipHex* m_pHex = nullptr;
  zCVhHexMenu* m_pMenu = zCVhHexMenu::New();

  // The order matters: the layers must exist before the menu can be hung in "FrontLayer", and the
  // menu's buttons must be built before a hex can be selected and fill them.
  MenuRun() {
    m_pDesktop->SetSize(2560, 1440);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pDesktop);
    Hud().TakeWorkbooks();
    zCUIWindow::SetParent(m_pMenu, Hud().GetLayer("FrontLayer"_zl));
    m_pMenu->m_pHudManager = &Hud();
    Hud().m_pHexMenu = m_pMenu;
    m_pMenu->BuildButtons(zCInt2(100, 87));
    m_pSettings = m_oRun.Slot(kKind, std::make_unique<zCVhShipHexGo>())->GetShipHexSettings();
    m_pSettings->m_fStructurePoint = 100.0f;
    // The fractions are there to show that numbers are cut, not rounded: 12.7 must give a cost of
    // 12, 9.9 a time of 9 and 4.5 a duration of 4, where rounding would give 13 and 10 for the
    // first two.
    for (zCVhShipHexSpecialAbilitySettings& ability : m_pSettings->m_aoBuildAbilitySettings) {
      ability.m_bEnable = true;
      ability.m_uPower = 0;
      ability.m_fHexNut = 12.7f;
      ability.m_fCoolDown = 9.9f;
      ability.m_fDuration = 4.5f;
    }
    // The abilities differ on purpose: the first is plain, the second passive and periodic, the
    // third used once. Each variant sets another flag on its button.
    m_pSettings->m_aoBuildAbilitySettings[1].m_bPassive = true;
    m_pSettings->m_aoBuildAbilitySettings[1].m_bPeriodicPassive = true;
    m_pSettings->m_aoBuildAbilitySettings[2].m_bOneTimeActivation = true;
    // Binding i gets key 30 + i, so 18 to 21 become 48 to 51. A wrong binding therefore shows up
    // as a wrong number in the hot key checks.
    for (zUInt32 i = 18; i <= 21; ++i) m_oRun.player.m_oControlSettings.SetKey(i, 30 + i);
  }
  // Deselecting comes first, while the hex and the buttons it points to both exist. The ship goes
  // next, and the layers that hold the menu go last.
  ~MenuRun() {
    Hud().SelectHex(nullptr);
    m_pShip.reset();
    Hud().DestroyLayers();
  }
  zCVhGameUiManager& Hud() { return m_oRun.manager.m_oHudManager; }
  // Makes the ship and the hex only if they are not there yet. A test can thus make the ship
  // itself and set its flags before the hex is added, and a second call selects the same hex
  // again.
  void Open() {
    if (!m_pShip) m_pShip = m_oRun.MakeShip();
    if (!m_pHex) {
      m_pHex = m_oRun.Add<zCVhShipHex>(*m_pShip, kKind, 0, 0);
      // A frame of no length: the new hex gets its update without any timer moving on.
      m_oRun.Frame(*m_pShip, 0.0f);
    }
    Hud().SelectHex(m_pHex);
  }
  // The index is the place in the menu and is not checked: 1 is repair, 2 to 4 are the abilities
  // and 5 is recycle, while 0 is taken by no action here.
  zCVhHexButton& Button(zInt32 i) { return *m_pMenu->m_apButtons[i]; }
};

}  // namespace

TEST(zVhShipHexActions, RecycleRepairAndTheFirstThreeAbilitiesTakeTheirPlaces) {
  MenuRun run;
  // Put there to see whether it survives: the third ability has no binding of its own, so filling
  // place 4 must leave this key alone.
  run.m_pMenu->m_apButtons[4]->m_iHotKey = 55;
  // Shown as if another hex had used it, so that the check for an empty place 0 proves that
  // filling the menu hides it.
  run.m_pMenu->m_apButtons[0]->SetVisible(true, true);
  run.Open();
  zCVhShipHex& hex = *run.m_pHex;
  EXPECT_TRUE(hex.m_bPopupOpen);
  EXPECT_FALSE(run.Button(0).IsVisible()) << "the place no action takes goes empty";

  zCVhHexButton& recycle = run.Button(5);
  EXPECT_TRUE(recycle.IsVisible());
  EXPECT_EQ(hex.m_pRecycleButton, &recycle);
  EXPECT_EQ(hex.m_pRecycleToolTip, &run.m_pMenu->m_aoToolTips[5]);
  EXPECT_EQ(recycle.m_pAction, &hex.m_aoReceivers[zCVhShipHex::kRecycleCall]);
  EXPECT_TRUE(recycle.m_bRefund);
  // Binding 19, as 30 + 19 = 49. Repair below answers binding 18, which is 48.
  EXPECT_EQ(recycle.m_iHotKey, 49);
  EXPECT_EQ(TextOf(recycle.m_sTitle), "Recycle");
  EXPECT_FALSE(recycle.m_oBlink.m_bBlinking);

  zCVhHexButton& repair = run.Button(1);
  EXPECT_EQ(hex.m_pRepairButton, &repair);
  EXPECT_EQ(hex.m_pRepairToolTip, &run.m_pMenu->m_aoToolTips[1]);
  EXPECT_EQ(repair.m_pAction, &hex.m_aoReceivers[zCVhShipHex::kRepairCall]);
  EXPECT_TRUE(repair.m_bRepair);
  EXPECT_FALSE(repair.m_bRefund);
  EXPECT_EQ(repair.m_iHotKey, 48);

  ASSERT_GE(hex.m_apAbilityRt.GetCount(), 3u);
  // 50 and 51 come from bindings 20 and 21; 55 is the key left on place 4 at the start of the
  // test.
  const zInt32 aiHotKeys[3] = {50, 51, 55};
  for (zInt32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    zCVhHexButton& button = run.Button(2 + i);
    EXPECT_TRUE(button.IsVisible());
    EXPECT_EQ(hex.m_apAbilityRt[zUInt(i)]->m_pButton, &button);
    EXPECT_EQ(hex.m_apAbilityRt[zUInt(i)]->m_pToolTip, &run.m_pMenu->m_aoToolTips[2 + i]);
    EXPECT_EQ(button.m_pAction, &hex.m_apAbilityRt[zUInt(i)]->m_oUseCall);
    EXPECT_EQ(button.m_iHotKey, aiHotKeys[i]) << "the first two abilities answer bindings 20 and 21";
    EXPECT_EQ(button.m_iCost, 12);
    EXPECT_EQ(button.m_iTime, 9);
    EXPECT_FALSE(button.m_bRefund || button.m_bRepair);
  }
  EXPECT_FALSE(run.Button(2).m_bNoCostLine);
  EXPECT_TRUE(run.Button(3).m_bNoCostLine) << "passive";
  EXPECT_TRUE(run.Button(3).m_bTimeLineAnyway) << "periodic";
  EXPECT_TRUE(run.Button(4).m_bNoTimeValue) << "one-time";

  // The tool tips: the recycle time in whole seconds, the ability's duration or passive line.
  hex.m_fRecycleDuration = 6.8f;
  // The menu was already filled with the old duration, so the hex is let go and selected again to
  // have the tips written anew. 6.8 seconds is then shown as 6.
  run.Hud().SelectHex(nullptr);
  run.Open();
  EXPECT_EQ(TextOf(run.m_pMenu->m_aoToolTips[5].m_pText->m_sTitle), "takes 6 s");
  EXPECT_EQ(TextOf(run.m_pMenu->m_aoToolTips[5].m_pToolTip->m_sTitle), "Recycle");
  EXPECT_EQ(TextOf(run.m_pMenu->m_aoToolTips[1].m_pText->m_sTitle), "mends");
  EXPECT_EQ(TextOf(run.m_pMenu->m_aoToolTips[2].m_pText->m_sTitle), "- \n- lasts 4 s");
  // This ability has a duration of 4.5 too, but the passive line takes the place of the duration
  // line.
  EXPECT_EQ(TextOf(run.m_pMenu->m_aoToolTips[3].m_pText->m_sTitle), "- \n- passive");
}

// An action needs the consent of both the kind and the ship. Each case takes away one of the four,
// and the other action must stay: with a kind that cannot be recycled, place 5 goes empty while
// place 1 still shows repair.
TEST(zVhShipHexActions, AHexThatCannotBeRecycledOrRepairedLeavesThosePlacesEmpty) {
  const struct {
    const char* name;
    bool bKindRecycles, bKindRepairs, bShipLocksRecycling, bShipLocksRepairs;
  } cases[] = {
      {"the kind cannot be recycled", false, true, false, false},
      {"the ship forbids recycling", true, true, true, false},
      {"the kind cannot be repaired", true, false, false, false},
      {"the ship forbids repairs", true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRun run;
    run.m_pSettings->m_bCanBeRecycled = c.bKindRecycles;
    run.m_pSettings->m_bCanBeRepaired = c.bKindRepairs;
    // Another hex filled every place before.
    for (zCVhHexButton* pButton : run.m_pMenu->m_apButtons) pButton->SetVisible(true, true);
    // Made before Open, which then keeps this ship, so the locks are already set when the hex
    // fills the menu.
    run.m_pShip = run.m_oRun.MakeShip();
    run.m_pShip->m_bRecycleLocked = c.bShipLocksRecycling;
    run.m_pShip->m_bRepairLocked = c.bShipLocksRepairs;
    run.Open();
    const bool bRecycles = c.bKindRecycles && !c.bShipLocksRecycling;
    const bool bRepairs = c.bKindRepairs && !c.bShipLocksRepairs;
    EXPECT_EQ(run.Button(5).IsVisible(), bRecycles);
    EXPECT_EQ(run.m_pHex->m_pRecycleButton != nullptr, bRecycles);
    EXPECT_EQ(run.m_pHex->m_pRecycleToolTip != nullptr, bRecycles);
    EXPECT_EQ(run.Button(1).IsVisible(), bRepairs);
    EXPECT_EQ(run.m_pHex->m_pRepairButton != nullptr, bRepairs);
    EXPECT_EQ(run.m_pHex->m_pRepairToolTip != nullptr, bRepairs);
    if (!bRecycles) {
      // Hiding is not enough: the empty place must hold no action either.
      EXPECT_EQ(run.Button(5).m_pAction, nullptr);
    }
  }
}

TEST(zVhShipHexActions, TheShipsHintsMakeTheirButtonsBlink) {
  MenuRun run;
  run.m_pShip = run.m_oRun.MakeShip();
  // Only the recycle hint is set, so the repair button doubles as the check that one hint does not
  // make the other button blink. It has to be set before the menu is filled.
  run.m_pShip->m_bRecycleTutorial = true;
  run.Open();
  EXPECT_TRUE(run.Button(5).m_oBlink.m_bBlinking);
  // The blink starts at minus a quarter turn, where a sine is at its lowest value, -1.
  EXPECT_FLOAT_EQ(run.Button(5).m_oBlink.m_fPhase, -std::numbers::pi_v<zFloat> / 2.0f);
  EXPECT_FALSE(run.Button(1).m_oBlink.m_bBlinking);
}

TEST(zVhShipHexActions, ClosingTheMenuForgetsTheActionsButtonsAndToolTipsAndReopeningFindsThemAgain) {
  MenuRun run;
  run.Open();
  zCVhShipHex& hex = *run.m_pHex;
  // Both must be set first, or the null checks after closing would prove nothing.
  ASSERT_NE(hex.m_pRecycleToolTip, nullptr);
  ASSERT_NE(hex.m_pRepairToolTip, nullptr);
  hex.ClosePopup();
  EXPECT_FALSE(hex.m_bPopupOpen);
  EXPECT_EQ(hex.m_pRecycleButton, nullptr);
  EXPECT_EQ(hex.m_pRepairButton, nullptr);
  EXPECT_EQ(hex.m_pRecycleToolTip, nullptr);
  EXPECT_EQ(hex.m_pRepairToolTip, nullptr);

  // Opened again on a hex whose kind lost its third ability, that ability's record is cleared.
  run.m_pSettings->m_bCanBeRepaired = false;
  zCVhShipHexSpecialAbilityRt& third = *hex.m_apAbilityRt[2];
  const zCVhShipHexSpecialAbilitySettings* pThird = third.m_pAbilitySettings;
  // Without settings the record stands for an ability the kind no longer has. The pointer is kept
  // and put back at the end, before the fixture is torn down.
  third.m_pAbilitySettings = nullptr;
  // Called directly, without selecting the hex again, to test the filling alone. Repair was
  // switched off above, so its pointers must stay null while recycle and the first ability find
  // their places again.
  hex.BuildActionPictos();
  EXPECT_EQ(hex.m_pRecycleToolTip, &run.m_pMenu->m_aoToolTips[5]);
  EXPECT_EQ(hex.m_pRepairToolTip, nullptr);
  EXPECT_EQ(hex.m_apAbilityRt[0]->m_pToolTip, &run.m_pMenu->m_aoToolTips[2]);
  EXPECT_EQ(third.m_pButton, nullptr);
  EXPECT_EQ(third.m_pToolTip, nullptr);
  third.m_pAbilitySettings = pThird;
}

// The menu's buttons serve every hex: a hex its recycle button sent recycling lets them go with
// the menu, so the next hex's recycle button shows that hex's own state and takes a click (the
// recycling hex held it pressed, and a player could recycle one module at a time only).
TEST(zVhShipHexActions, AHexSentRecyclingByItsButtonLeavesTheButtonsToTheNextHex) {
  MenuRun run;
  // Where the buttons' clicks are queued.
  run.Hud().m_pRunManager = &run.m_oRun.manager;
  run.Open();
  zCVhShipHex& first = *run.m_pHex;
  zCVhShipHex* second = run.m_oRun.Add<zCVhShipHex>(*run.m_pShip, kKind, 1, 0);
  run.m_oRun.Frame(*run.m_pShip, 0.1f);
  zCVhHexButton& recycle = run.Button(5);
  ASSERT_EQ(recycle.m_eState, zCVhButton::Standard);
  // The click works in two steps: the menu closes within this call, while the recycling state is
  // entered only in the frame run further down.
  recycle.OnActivated();
  EXPECT_EQ(run.Hud().GetSelectedHex(), nullptr) << "the click closed the menu";
  EXPECT_FALSE(first.m_bPopupOpen);
  EXPECT_EQ(first.m_pRecycleButton, nullptr);
  run.m_oRun.Frame(*run.m_pShip, 0.1f);
  ASSERT_TRUE(first.IsWork(&zCVhShipHex::StateRecycling));

  run.Hud().SelectHex(second);
  run.m_oRun.Frame(*run.m_pShip, 0.1f);
  // The first hex must still be recycling here; if it had finished, the later check that both
  // recycle at once would be empty.
  ASSERT_TRUE(first.IsWork(&zCVhShipHex::StateRecycling));
  EXPECT_EQ(second->m_pRecycleButton, &recycle);
  EXPECT_EQ(recycle.m_eState, zCVhButton::Standard);
  recycle.OnActivated();
  run.m_oRun.Frame(*run.m_pShip, 0.1f);
  EXPECT_TRUE(second->IsWork(&zCVhShipHex::StateRecycling)) << "both recycle at once";

  // Another hex picked while one's menu is open: the one left lets the buttons go as well.
  zCVhShipHex* third = run.m_oRun.Add<zCVhShipHex>(*run.m_pShip, kKind, -1, 0);
  zCVhShipHex* fourth = run.m_oRun.Add<zCVhShipHex>(*run.m_pShip, kKind, 0, 1);
  run.m_oRun.Frame(*run.m_pShip, 0.1f);
  run.Hud().SelectHex(third);
  // Selected straight after the third, with no deselection in between, so the change of hex itself
  // has to close the third one's menu.
  run.Hud().SelectHex(fourth);
  EXPECT_FALSE(third->m_bPopupOpen);
  EXPECT_EQ(third->m_pRecycleButton, nullptr);
  EXPECT_TRUE(fourth->m_bPopupOpen);
}

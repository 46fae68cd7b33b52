// The hex menu: the ring's geometry from the empty-slot size, the key picto on the rim facing the
// centre, the stat rows' texts and colours, hot keys, and closing when the key window leaves the
// buttons.

#include "game/hud/zVhHexMenu.h"

#include "engine/ui/zUIManager.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhToolTip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks a ring menu of six buttons from pure arithmetic up to live windows. The geometry, key
// picto and stat row tests call their functions with plain numbers, mostly on bare buttons, while
// the rest build a MenuScene and act through the menu, the UI manager or a button. The scene
// leaves the menu's own visibility alone, so tests about closing first show the menu. Using a
// button hides the menu at once, but its action waits in the run's scene until the deferred calls
// are flushed.
const zCInt2 kSlot(100, 87);

std::string Text(const zSVhHexStatRow& row) { return row.m_sText.GetText(); }
// Blue is not compared, so a row counts as red by its full red and zero green alone.
bool Red(const zSVhHexStatRow& row) { return row.m_cColour.m_fR == 1.0f && row.m_cColour.m_fG == 0.0f; }

// A menu of 100 x 87 slots on a 1440-high desktop (UI scale 1), shown, with its buttons shown.
struct MenuScene {
  // Declared first so that it is destroyed last: the desktop comes from it, and DestroyLayers in
  // the destructor body runs while both still exist.
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCVhGameUiManager m_oHud;
  zCVhHexMenu* m_pMenu = zCVhHexMenu::New();

  MenuScene() {
    m_pDesktop->SetSize(2560, 1440);
    m_oHud.m_bReadsCursorFile = false;
    m_oHud.CreateLayers(m_pDesktop);
    zCUIWindow::SetParent(m_pMenu, m_oHud.GetLayer("FrontLayer"_zl));
    m_pMenu->m_pHudManager = &m_oHud;
    m_oHud.m_pHexMenu = m_pMenu;
    m_pMenu->BuildButtons(kSlot);
    // Shows the buttons one by one, because a hot key passes over a hidden button even in an open
    // menu.
    for (zCVhHexButton* pButton : m_pMenu->m_apButtons) pButton->SetVisible(true, true);
  }
  ~MenuScene() { m_oHud.DestroyLayers(); }
};

}  // namespace

TEST(zVhHexMenu, TheRingLiesOneSlotWidthFromTheCentreAlongTheHexagonDirections) {
  EXPECT_EQ(zCVhHexMenu::MenuSize(kSlot), zCInt2(300, 217));
  // Clockwise from the left. The size is 3 x 100 by 2.5 x 87 = 217.5, cut to 217. Button 0 is
  // centred vertically at (217 - 87) / 2 = 65; its upper neighbour lies 50 right and 100 x sin 60
  // = 86.6 higher, at -21.6, cut to -21. The upper and lower pairs therefore reach beyond the
  // menu's own rectangle.
  const zCInt2 expected[6] = {{0, 65}, {50, -21}, {150, -21}, {200, 65}, {150, 151}, {50, 151}};
  for (zInt32 i = 0; i < 6; ++i) EXPECT_EQ(zCVhHexMenu::ButtonPosition(zCInt2(300, 217), kSlot, i), expected[i]) << i;
  MenuScene scene;
  EXPECT_EQ(scene.m_pMenu->GetWidth(), 300);
  EXPECT_EQ(scene.m_pMenu->GetHeight(), 217);
  for (zInt32 i = 0; i < 6; ++i) {
    EXPECT_EQ(scene.m_pMenu->m_apButtons[i]->GetX(), expected[i].m_iX) << i;
    EXPECT_EQ(scene.m_pMenu->m_apButtons[i]->GetY(), expected[i].m_iY) << i;
    EXPECT_EQ(scene.m_pMenu->m_apButtons[i]->m_pToolTip, scene.m_pMenu->m_aoToolTips[i].m_pToolTip) << i;
  }
}

TEST(zVhHexMenu, TheKeyPictoSitsOnTheRimFacingTheCentre) {
  zCVhHexButton button;
  button.m_iIndex = 0;
  // The picto's middle lies on the rim: 80 + 40 / 2 = 100, the right edge of the left button.
  // Vertically it is centred, (87 - 30) / 2 cut to 28. Button 3 mirrors this, with -20 + 20 = 0 on
  // its left edge.
  EXPECT_EQ(button.GetKeyPictoOffset(100, 87, 40, 30), zCInt2(80, 28));
  button.m_iIndex = 3;
  EXPECT_EQ(button.GetKeyPictoOffset(100, 87, 40, 30), zCInt2(-20, 28));
}

TEST(zVhHexMenu, StatRowsShowCostTimeAndEnergyByTheFlags) {
  // Shared by all the blocks below, so each ComputeStatRows call must overwrite what the previous
  // button left in the rows that are checked.
  zSVhHexStatRow rows[3];
  {
    zCVhHexButton refund;
    refund.SetRefund();
    refund.SetCost(50);
    refund.SetAvailableHexNuts(0);
    refund.ComputeStatRows(rows);
    EXPECT_EQ(Text(rows[0]), "+50");
    EXPECT_FALSE(Red(rows[0])) << "a refund is never unaffordable";
  }
  {
    zCVhHexButton shortOfNuts;
    shortOfNuts.SetCost(50);
    // One short of the cost of 50, the nearest amount that still turns the row red.
    shortOfNuts.SetAvailableHexNuts(49);
    shortOfNuts.ComputeStatRows(rows);
    EXPECT_TRUE(Red(rows[0]));
    shortOfNuts.SetRepair();
    shortOfNuts.ComputeStatRows(rows);
    EXPECT_FALSE(Red(rows[0])) << "a repair is never unaffordable";
  }
  {
    zCVhHexButton blocked;
    blocked.SetTime(30);
    // A blocked time takes the place of the button's own 30 in the text and turns it red. Hiding
    // the value below changes the text to a dash but keeps the red.
    blocked.m_iBlockedTime = 12;
    blocked.ComputeStatRows(rows);
    EXPECT_EQ(Text(rows[1]), "12");
    EXPECT_TRUE(Red(rows[1]));
    blocked.SetNoTimeValue(true);
    blocked.ComputeStatRows(rows);
    EXPECT_EQ(Text(rows[1]), "-");
    EXPECT_TRUE(Red(rows[1]));
  }
  {
    zCVhHexButton energyOnly;
    energyOnly.SetNoCostLine(true);
    energyOnly.SetEnergy(3);
    // Energy follows the same rule as cost: 2 available against 3 needed is red. With no time set
    // the time row stays hidden until it is asked for explicitly.
    energyOnly.m_iAvailableEnergy = 2;
    energyOnly.ComputeStatRows(rows);
    EXPECT_FALSE(rows[0].m_bShown);
    EXPECT_FALSE(rows[1].m_bShown);
    EXPECT_TRUE(rows[2].m_bShown);
    EXPECT_EQ(Text(rows[2]), "3");
    EXPECT_TRUE(Red(rows[2]));
    energyOnly.SetTimeLineAnyway(true);
    energyOnly.ComputeStatRows(rows);
    EXPECT_TRUE(rows[1].m_bShown);
  }
  {
    zCVhHexButton negativeStock;
    negativeStock.SetCost(5);
    // As an unsigned 32-bit number -1 is 4294967295, far above the cost of 5, so the row is not
    // red.
    negativeStock.SetAvailableHexNuts(-1);
    negativeStock.ComputeStatRows(rows);
    EXPECT_FALSE(Red(rows[0])) << "compared unsigned";
  }
}

TEST(zVhHexMenu, AHotKeyActivatesOnlyAShownEnabledButtonWithACostLine) {
  MenuScene scene;
  zCVhHexButton** buttons = scene.m_pMenu->m_apButtons;
  scene.m_pMenu->SetVisible(true, true);
  // Each of the three buttons breaks exactly one condition, so a refusal can be traced to that
  // condition. The menu must also stay open after all three.
  buttons[2]->SetEnabled(false);
  buttons[3]->SetVisible(false, true);
  buttons[4]->SetNoCostLine(true);
  for (zInt32 i : {2, 3, 4}) {
    scene.m_pMenu->ActivateButton(i);
    EXPECT_FALSE(buttons[i]->IsActive()) << i;
  }
  EXPECT_TRUE(scene.m_pMenu->IsVisible());
  scene.m_pMenu->ActivateButton(1);
  EXPECT_FALSE(scene.m_pMenu->IsVisible()) << "a used button closes the menu";
  scene.m_pMenu->ActivateButton(9);  // outside the ring: nothing
}

TEST(zVhHexMenu, TheMenuClosesWhenTheKeyWindowLeavesItsButtons) {
  MenuScene scene;
  scene.m_pMenu->SetVisible(true, true);
  // The key window has to be on a button first: closing is triggered by moving from a button to a
  // window that is not one.
  scene.m_oManager.SetKeyWindow(scene.m_pMenu->m_apButtons[0]);
  scene.m_oManager.SetKeyWindow(scene.m_pMenu->m_apButtons[4]);
  EXPECT_TRUE(scene.m_pMenu->IsVisible()) << "from one button to another";
  scene.m_oManager.SetKeyWindow(scene.m_pDesktop);
  EXPECT_FALSE(scene.m_pMenu->IsVisible());
}

TEST(zVhHexMenu, ToolTipsGoToTheSideFacingTheMenusCentre) {
  MenuScene scene;
  scene.m_pMenu->SetPosition(1000, 500);
  const zCInt2 tip(120, 60);
  zCVhHexButton** buttons = scene.m_pMenu->m_apButtons;
  // Button 0 stands at (1000, 565) on the desktop, the menu's position plus its place in the ring.
  // The tip's bottom right corner meets the button's top left, giving (880, 505). Button 3 uses
  // its top right corner, and the lower buttons 4 and 5 hang the tip from their bottom corners, so
  // y there adds the button height of 87.
  EXPECT_EQ(buttons[0]->PlaceToolTip(tip), zCInt2(1000 - 120, 565 - 60));
  EXPECT_EQ(buttons[3]->PlaceToolTip(tip), zCInt2(1200 + 100, 565 - 60));
  EXPECT_EQ(buttons[4]->PlaceToolTip(tip), zCInt2(1150 + 100, 651 + 87));
  EXPECT_EQ(buttons[5]->PlaceToolTip(tip), zCInt2(1050 - 120, 651 + 87));
}

// ---------------------------------------------------------------------------------------------------

#include "engine/game/zGameScene.h"
#include "engine/game/zMemberCallback.h"
#include "game/run/zVhRunManager.h"

namespace {

// Counts calls and ignores the argument, which is there only to fit the callback's signature.
struct ActionCounter {
  void Run(const void*) { ++m_iRuns; }
  zInt32 m_iRuns = 0;
};

}  // namespace

TEST(zVhHexMenu, AUsedButtonsActionRunsOnlyWhenTheScenesDeferredCallsRun) {
  zCGameScene scene;
  zCVhRunManager run;
  // The path a used button's action takes: the menu reaches the HUD manager, that the run manager,
  // and that the scene holding the deferred calls. Scene and run are declared before the menu, so
  // they outlive it.
  run.m_pScene = &scene;
  MenuScene menu;
  menu.m_oHud.m_pRunManager = &run;
  ActionCounter counter;
  zCMemberCallback action = zCMemberCallback::Make<ActionCounter, &ActionCounter::Run>(&counter);
  menu.m_pMenu->SetVisible(true, true);
  menu.m_pMenu->m_apButtons[1]->SetAction(&action);
  menu.m_pMenu->ActivateButton(1);
  EXPECT_EQ(counter.m_iRuns, 0) << "posted, not run";
  EXPECT_FALSE(menu.m_pMenu->IsVisible());
  // The menu is already hidden here, so the posted action must survive the closing and run exactly
  // once.
  scene.FlushDeferredCalls();
  EXPECT_EQ(counter.m_iRuns, 1);
}

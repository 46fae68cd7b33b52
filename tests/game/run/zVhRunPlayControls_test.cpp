// The play's build menu and pointer: continued builds and the quick-builder achievement, the
// category and position keys, the hex menu's clicks, the group hover and the bonus magnet.

#include "game/hud/zVhButton.h"
#include "game/hud/zVhHexMenu.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhBonusManager.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhSpawnData.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "../ship/zVhKindRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The tests call the handlers of zCVhRunPlay and zCVhRunWarmup directly, with hand-filled key
// arrays, input structs and time steps, then read the result back from the play, the HUD manager,
// the player and the buttons. Most start from zSPlayRun, which hangs a play, its buttons and a
// player ship on one run manager; the group hover test needs only the plain kind-run. A build is
// confirmed through Place(), and each follow-up build is then read from the play again. Objects
// lent as plain pointers are taken back before they go out of scope.
enum : zInt32 { kKind = 3, kOtherKind = 4 };

// The kind-run with a launcher, a play on it and a build button per kind (kind 3 at position 1
// of category 0, kind 4 at position 1 of category 1).
struct zSPlayRun : zSVhKindRun {
  zSPlayRun() {
    for (zInt32 k : {kKind, kOtherKind}) {
      zCVhShipHexSettings* settings = Slot(k, std::make_unique<zCVhShipHexGo>())->GetShipHexSettings();
      settings->m_fHexNutCost = 100.0f;
      settings->m_iCategory = k == kKind ? 0 : 1;
      // Both kinds sit at the same position, so a position key alone cannot tell them apart; the
      // open category has to decide.
      settings->m_uBuildIndex = 1;
    }
    manager.m_oAbilityLauncher.Init(&manager, &scene);
    play.m_pRunManager = &manager;
    for (zInt32 k : {kKind, kOtherKind}) {
      buttons.push_back(std::make_unique<zCVhButton>());
      buttons.back()->m_pSounds = &library;
      // The play gets plain pointers; the vector keeps the buttons alive.
      play.m_aBuildButtons.Append({buttons.back().get(), k});
    }
    for (zUInt32 j = 0; j < 3; ++j) {
      categoryButtons[j] = std::make_unique<zCVhButton>();
      categoryButtons[j]->m_pSounds = &library;
      play.m_apCategoryButtons[j] = categoryButtons[j].get();
      auto* window = new zCUIWindow();
      // Panels start hidden, so a visible one later is the work of OpenCategory.
      window->SetVisibleNow(false);
      play.m_apCategoryPanels[j] = window;
    }
    ship = MakeShip();
    manager.m_pPlayerShip = ship.get();
  }
  // The pending build ends first, while launcher, buttons and ship still exist. The members go
  // after this body, so the play and the manager must drop their pointers to them here.
  ~zSPlayRun() {
    play.EndBuild();
    manager.m_oAbilityLauncher.Stop();
    play.ReleaseBuildMenu();
    manager.m_pPlayerShip = nullptr;
  }
  // Confirms the current build as if the player had placed it, by raising its callback directly.
  // The pointer is taken beforehand because the callback makes the play swap in the next build or
  // none; the return value is thus the placed one. With no build in hand it does nothing and
  // returns null.
  zCVhBuildHexAbility* Place(zInt32 angle) {
    zCVhBuildHexAbility* ability = play.m_pBuildAbility;
    if (!ability) return nullptr;
    ability->m_iAngle = angle;
    ability->m_oOnConfirmed.Invoke(ability);
    return ability;
  }
  // Looks at the per-kind build buttons only; an active category button does not count.
  bool AnyButtonActive() const {
    for (const zCVhRunPlay::zSBuildButton& b : play.m_aBuildButtons) {
      if (b.m_pButton->m_eState == zCVhButton::Active) return true;
    }
    return false;
  }

  // Members are destroyed in reverse order: ship, category buttons, build buttons, and the play
  // last. The play therefore outlives what it points to, which is why the destructor body clears
  // it first.
  zCVhRunPlay play;
  std::vector<std::unique_ptr<zCVhButton>> buttons;
  std::unique_ptr<zCVhButton> categoryButtons[3];
  std::unique_ptr<zCVhShip> ship;
};

}  // namespace

TEST(zVhRunPlayControls, ABuildGoesOnWithTheSameAngleWhileTheHexNutsPay) {
  struct zSCase {
    zFloat nuts;
    bool goesOn;
  };
  // A cost of 100 at a factor of 1.2: 150 nuts pay for the next one, 100 do not.
  for (const zSCase c : {zSCase{150.0f, true}, zSCase{100.0f, false}}) {
    SCOPED_TRACE(c.nuts);
    zSPlayRun run;
    // The next build costs 100 * 1.2 = 120. Raising the confirmation charges nothing before that
    // check: 150 less 120 would leave 30, too little to go on.
    run.manager.m_fHexNutCostFactor = 1.2f;
    run.ship->m_fHexNuts = c.nuts;
    // A preset angle serves one build: SelectBuildHex hands the 2 to the new ability and puts the
    // field back to 0.
    run.play.m_uNextBuildAngle = 2;
    run.play.SelectBuildHex(kKind);
    zCVhBuildHexAbility* first = run.play.m_pBuildAbility;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_iAngle, 2);
    EXPECT_FALSE(first->m_bFree);
    EXPECT_EQ(run.play.m_uNextBuildAngle, 0u);
    EXPECT_EQ(run.buttons[0]->m_eState, zCVhButton::Active);
    EXPECT_EQ(run.buttons[1]->m_eState, zCVhButton::Standard);
    // An angle other than the starting 2, so a follow-up turned to 4 can only have got it from the
    // placed hex.
    run.Place(4);
    EXPECT_FALSE(first->m_oOnConfirmed.IsSet()) << "the play lets go of the placed one";
    if (c.goesOn) {
      ASSERT_NE(run.play.m_pBuildAbility, nullptr);
      EXPECT_NE(run.play.m_pBuildAbility, first);
      EXPECT_EQ(run.play.m_pBuildAbility->m_iAngle, 4) << "turned as the last one";
      EXPECT_EQ(run.play.m_pBuildAbility->m_iHexLibraryIndex, kKind);
      EXPECT_EQ(run.buttons[0]->m_eState, zCVhButton::Active);
    } else {
      EXPECT_EQ(run.play.m_pBuildAbility, nullptr);
      EXPECT_FALSE(run.AnyButtonActive());
    }
  }
}

TEST(zVhRunPlayControls, FivePlacementsWithinFiveSecondsMakeAQuickBuilder) {
  zSPlayRun run;
  // Enough nuts for a follow-up after each placement; without one Place() would return null and
  // count nothing.
  run.ship->m_fHexNuts = 1000.0f;
  run.play.SelectBuildHex(kKind);
  constexpr zUInt32 kAchievement = zCVhRunPlay::kQuickBuilderAchievement;
  for (int i = 0; i < 4; ++i) {
    run.Place(0);
    // Placements fall at 0, 1.2, 2.4 and 3.6 seconds. The clock then stands at 4.8, so the fifth
    // still lands inside the five seconds.
    run.play.StepBuildTimers(1.2f);
  }
  EXPECT_FALSE(run.player.m_abAchievementComplete[kAchievement]) << "four placements";
  run.Place(0);
  EXPECT_TRUE(run.player.m_abAchievementComplete[kAchievement]);

  // Spread over more than five seconds it does not come.
  zSPlayRun slow;
  slow.ship->m_fHexNuts = 1000.0f;
  slow.play.SelectBuildHex(kKind);
  // Five placements in a row span 4 * 1.3 = 5.2 seconds, just too long. Going on to eight shows
  // that the total does not matter, only how many fall within the window.
  for (int i = 0; i < 8; ++i) {
    slow.Place(0);
    slow.play.StepBuildTimers(1.3f);
  }
  EXPECT_FALSE(slow.player.m_abAchievementComplete[kAchievement]);
}

TEST(zVhRunPlayControls, CategoryAndPositionKeys) {
  zSPlayRun run;
  zCVhShipHex* hex = run.Add<zCVhShipHex>(*run.ship, kKind, 0, 0);
  run.Frame(*run.ship, 0.0f);
  bool keys[zCVhRunPlay::kBindingCount] = {};

  // A position key with no category open builds nothing.
  keys[12 + 1] = true;
  run.play.HandleBuildKeys(keys);
  EXPECT_FALSE(run.AnyButtonActive());

  // A category key closes the hex menu first, then opens its category.
  hex->m_bPopupOpen = true;
  run.manager.m_oHudManager.SelectHex(hex);
  ASSERT_EQ(run.manager.m_oHudManager.GetSelectedHex(), hex);
  // The array is reused and HandleBuildKeys reads it whole, so the previous key has to be released
  // before the next one is pressed.
  keys[12 + 1] = false;
  keys[9] = true;
  run.play.HandleBuildKeys(keys);
  EXPECT_FALSE(hex->m_bPopupOpen);
  EXPECT_EQ(run.manager.m_oHudManager.GetSelectedHex(), nullptr);
  EXPECT_EQ(run.categoryButtons[0]->m_eState, zCVhButton::Active);

  // With category 0 open, position 1 presses the visible button of that category only.
  run.play.OpenCategory(0);
  EXPECT_TRUE(run.play.m_apCategoryPanels[0]->IsVisible());
  EXPECT_FALSE(run.play.m_apCategoryPanels[1]->IsVisible());
  keys[9] = false;
  keys[12 + 1] = true;
  run.play.HandleBuildKeys(keys);
  EXPECT_EQ(run.buttons[0]->m_eState, zCVhButton::Active);
  EXPECT_EQ(run.buttons[1]->m_eState, zCVhButton::Standard);

  run.play.CloseCategories();
  EXPECT_EQ(run.categoryButtons[0]->m_eState, zCVhButton::Standard);
  EXPECT_FALSE(run.play.m_apCategoryPanels[0]->IsVisible());
}

TEST(zVhRunPlayControls, TheHexMenusHotKeysActivateOneButtonAFrame) {
  zSPlayRun run;
  zCVhShipHex* hex = run.Add<zCVhShipHex>(*run.ship, kKind, 0, 0);
  run.Frame(*run.ship, 0.0f);
  zCVhGameUiManager& hud = run.manager.m_oHudManager;
  // The test owns the menu; the HUD manager gets only a plain pointer.
  std::unique_ptr<zCVhHexMenu> menu(zCVhHexMenu::New());
  menu->BuildButtons(zCInt2(100, 87));
  hud.m_pHexMenu = menu.get();
  // Binding 18 belongs to button 1 and 19 to button 5. When both are down, button 1 wins and
  // button 5 must stay Standard.
  const struct {
    const char* name;
    std::vector<zUInt32> bindings;
    zInt32 iActivated;  // -1 none
    bool bDisabled;
  } cases[] = {
      {"repair and recycle in one frame: only the first", {18, 19}, 1, false},
      {"recycle", {19}, 5, false},
      {"an ability key with no ability at its place", {20}, -1, false},
      {"a disabled button ignores its key", {18}, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hud.SelectHex(hex);
    // Reset after SelectHex, since the selected hex decides which buttons are visible, and a state
    // left by the previous case would look like a press.
    for (zCVhHexButton* pButton : menu->m_apButtons)
      if (pButton->IsVisible()) pButton->m_eState = c.bDisabled ? zCVhButton::Disabled : zCVhButton::Standard;
    bool keys[zCVhRunPlay::kBindingCount] = {};
    for (zUInt32 b : c.bindings) keys[b] = true;
    run.play.HandleBuildKeys(keys);
    for (zInt32 i = 0; i < zCVhHexMenu::kButtonCount; ++i) {
      // Hidden buttons were not reset, so their state says nothing. The expected one is checked
      // even when hidden, so it cannot drop out of the test unnoticed.
      if (!menu->m_apButtons[i]->IsVisible() && i != c.iActivated) continue;
      EXPECT_EQ(menu->m_apButtons[i]->m_eState != zCVhButton::Standard && !c.bDisabled, i == c.iActivated) << i;
    }
    hud.SelectHex(nullptr);
  }
  // The hex forgets the menu's buttons before the test's menu goes (the ship outlives it here).
  hex->ClosePopup();
  // Cleared before the unique_ptr frees the menu at the end of the scope, which comes ahead of the
  // run's own teardown.
  hud.m_pHexMenu = nullptr;
}

TEST(zVhRunPlayControls, AClickInTheViewOpensTheHexMenuAndTheNextClosesIt) {
  zSPlayRun run;
  zCVhShipHex* hex = run.Add<zCVhShipHex>(*run.ship, kKind, 0, 0);
  run.Frame(*run.ship, 0.0f);
  zCVhGameUiManager& hud = run.manager.m_oHudManager;
  zSVhRunInput input;
  // The flag stays set, so each HandleViewClick below counts as a new press.
  input.m_aoKeys[zSVhRunInput::kPrimary].m_bWentDown = true;

  // Nothing under the cursor: nothing opens.
  run.play.HandleViewClick(input);
  EXPECT_EQ(hud.GetSelectedHex(), nullptr);

  hud.SetHoveredHex(hex);
  input.m_bCursorOverWindow = true;
  run.play.HandleViewClick(input);
  EXPECT_EQ(hud.GetSelectedHex(), nullptr) << "a click on the HUD is the HUD's";
  input.m_bCursorOverWindow = false;
  run.play.HandleViewClick(input);
  EXPECT_EQ(hud.GetSelectedHex(), hex);
  // Set by hand to stand for an open popup. The hex is still hovered, so the second click has to
  // close it rather than select it again.
  hex->m_bPopupOpen = true;
  run.play.HandleViewClick(input);
  EXPECT_EQ(hud.GetSelectedHex(), nullptr);
  EXPECT_FALSE(hex->m_bPopupOpen);
  hud.SetHoveredHex(nullptr);
}

TEST(zVhRunPlayControls, AGroupThatHidesItsIndicatorIsNeverHovered) {
  zSVhKindRun run;
  run.library.m_f3dHoverToolTipDelay = 0.5f;
  for (const bool hidden : {true, false}) {
    SCOPED_TRACE(hidden);
    // Declared before the group, so it outlives the group that points to it.
    zCVhSpawnData data;
    data.m_bHideIndicator = hidden;
    zCVhRunEntityGroup group(nullptr);
    group.m_pSpawnData = &data;
    group.m_pRunManager = &run.manager;
    group.m_pLibrary = &run.library;
    run.manager.m_pHoveredGroup = nullptr;
    // Three steps of 0.2 make 0.6 seconds, past the 0.5 delay; two would reach only 0.4.
    for (int i = 0; i < 3; ++i) group.Hover(zCVec2(10.7f, 20.2f), 0.2f);
    EXPECT_EQ(run.manager.m_pHoveredGroup == &group, !hidden);
    EXPECT_EQ(group.m_bHovered, !hidden) << "past the delay";
    // The group lives for one pass of the loop, so the manager must not keep its address.
    run.manager.m_pHoveredGroup = nullptr;
    // Deferred calls run here, while the group and its data still exist.
    run.scene.FlushDeferredCalls();
  }
}

TEST(zVhRunPlayControls, WhatThePointerLeftIsNoLongerHovered) {
  for (const bool overHud : {true, false}) {
    SCOPED_TRACE(overHud ? "the pointer over the HUD" : "the pointer over empty space");
    zSPlayRun run;
    zCVhRunEntityGroup group(nullptr);
    // Both hovers are planted by hand, so finding them null afterwards proves that the update
    // cleared them.
    run.manager.m_pHoveredGroup = &group;
    run.manager.m_pHoveredShip = run.ship.get();
    zSVhRunInput input;
    input.m_bCursorOverWindow = overHud;
    // Far from the ship, so with the HUD out of the way nothing lies under the pointer.
    input.m_v3GroundPoint = zCVec3(500.0f, 0.0f, 500.0f);
    run.play.UpdatePointerHover(input, 0.1f);
    EXPECT_EQ(run.manager.m_pHoveredGroup, nullptr);
    EXPECT_EQ(run.manager.m_pHoveredShip, nullptr);
  }
}

TEST(zVhRunPlayControls, TheMagnetCatchesEachBonusOnceAndOnlyANewCatchRaisesTheRing) {
  zSPlayRun run;
  zCVhBonusSettings settings;
  run.manager.m_oBonusManager.m_pRunManager = &run.manager;
  zCVhBonus* bonus = settings.CreateBonus(&run.manager.m_oBonusManager);
  bonus->m_v3Position = zCVec3(1.0f, 0.0f, 1.0f);
  bonus->Spawn(&run.manager.m_oBonusManager);
  run.manager.m_oBonusManager.Add(bonus);
  // No frame runs in this test, so the positioning node is given the bonus's place by hand.
  bonus->m_oPositioningNode.m_v3Position = bonus->m_v3Position;
  zSVhRunInput input;

  // About 19 units from the bonus at (1, 0, 1); the origin used next is about 1.4 away.
  input.m_v3GroundPoint = zCVec3(20.0f, 0.0f, 0.0f);
  run.play.UpdateMagnet(input);
  EXPECT_FALSE(bonus->m_bMagnetized) << "out of reach";
  EXPECT_EQ(run.play.m_fBonusCatchFlash, 0.0f);

  input.m_v3GroundPoint = zCVec3(0.0f, 0.0f, 0.0f);
  run.play.UpdateMagnet(input);
  EXPECT_TRUE(bonus->m_bMagnetized);
  EXPECT_EQ(run.play.m_fBonusCatchFlash, 1.0f);

  // The flash fades by 1 per second: 1.0 less 0.6 leaves 0.4. A repeated catch would have put it
  // back to 1.
  run.play.StepBonusCatch(0.6f);
  run.play.UpdateMagnet(input);
  EXPECT_FLOAT_EQ(run.play.m_fBonusCatchFlash, 0.4f) << "already magnetized: not raised again";
  // 0.4 less 2.0 would be -1.6, so the fade has to stop at 0.
  run.play.StepBonusCatch(2.0f);
  EXPECT_EQ(run.play.m_fBonusCatchFlash, 0.0f) << "never below 0";
  // The settings that made the bonus are destroyed before the run, so the manager lets go of it
  // while they still exist.
  run.manager.m_oBonusManager.Clear();
}

TEST(zVhRunPlayControls, TheWarmupsStopAndStartButtonLeaveNothingBehind) {
  zSPlayRun run;
  zCVhShipHex* hex = run.Add<zCVhShipHex>(*run.ship, kKind, 0, 0);
  run.Frame(*run.ship, 0.0f);
  zCVhRunWarmup warmup;
  warmup.m_pRunManager = &run.manager;
  int told = 0;
  struct zSTold {
    void On(zInt32) { ++*count; }
    int* count;
  } sink{&told};

  // Stop: the free build in use is cancelled and forgotten, the slot freed, the hex let go.
  warmup.Start(zCVhRunWarmup::zSCallback::Bind<&zSTold::On>(&sink));
  warmup.m_pBuildAbility = zVhCreateBuildHexAbility(&run.manager.m_oAbilityLauncher, kKind, 0, run.ship.get(), true, 0.0f, false);
  ASSERT_NE(warmup.m_pBuildAbility, nullptr);
  // Kept aside because Stop() nulls the warm-up's own pointer, and the cancelled build is examined
  // afterwards.
  zCVhBuildHexAbility* build = warmup.m_pBuildAbility;
  *build->GetOnCancelled() = zCVhAbilityOwnerCallback::Bind<&zCVhRunWarmup::OnStartingBuildCancelled>(&warmup);
  // These fields are moved off their idle values, so that the resets by Stop() can be seen.
  warmup.m_iSelectedEntry = 2;
  warmup.m_iSecondEntry = 1;
  warmup.m_bStartBoardIn = warmup.m_bBoardSwitch = true;
  run.manager.m_bHold = true;
  run.manager.m_oHudManager.SelectHex(hex);
  warmup.Stop();
  EXPECT_EQ(warmup.m_pBuildAbility, nullptr);
  EXPECT_EQ(build->m_pShip, nullptr);
  // Were the callback still bound during the cancel, Stop() would re-enter
  // OnStartingBuildCancelled.
  EXPECT_FALSE(build->GetOnCancelled()->IsSet()) << "the warm-up is not told of its own cancel";
  EXPECT_EQ(warmup.m_iSelectedEntry, -1);
  EXPECT_EQ(warmup.m_iSecondEntry, -1);
  EXPECT_FALSE(warmup.m_bStartBoardIn);
  EXPECT_FALSE(warmup.m_bBoardSwitch);
  EXPECT_FALSE(run.manager.m_bHold);
  EXPECT_EQ(run.manager.m_oHudManager.GetSelectedHex(), nullptr);
  EXPECT_FALSE(hex->m_bSelected);
  EXPECT_FALSE(warmup.IsActive());
  // Lets deferred calls run before the count is read, so a late report would show too. Stopping
  // must not count as starting the mission.
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(told, 0);

  // The start button: the phases flagged, the boards out, the hex let go, the run told once;
  // without a "Take Off" cinematic the gauges stay.
  warmup.Start(zCVhRunWarmup::zSCallback::Bind<&zSTold::On>(&sink));
  run.manager.m_oHudManager.SelectHex(hex);
  warmup.m_bFourthBoardIn = true;
  warmup.OnStartMission(nullptr);
  // A second press must be swallowed: the count stays at 1.
  warmup.OnStartMission(nullptr);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(warmup.m_abFurtherPhases[0] && warmup.m_abFurtherPhases[1]);
  EXPECT_FALSE(warmup.m_bFourthBoardIn);
  EXPECT_EQ(run.manager.m_oHudManager.GetSelectedHex(), nullptr);
  EXPECT_TRUE(run.ship->m_bShowHexGauges);
  EXPECT_FALSE(run.manager.m_bHold);

  // A starting build the player gives up selects no entry.
  warmup.m_pBuildAbility = build;
  warmup.m_iSelectedEntry = 1;
  warmup.OnStartingBuildCancelled(build);
  EXPECT_EQ(warmup.m_pBuildAbility, nullptr);
  EXPECT_EQ(warmup.m_iSelectedEntry, -1);
  warmup.m_iSecondEntry = 3;
  // Only the entry that is the second selection clears it: 2 leaves the 3 alone, 3 resets it to
  // -1.
  warmup.OnEntryStandard(2);
  EXPECT_EQ(warmup.m_iSecondEntry, 3);
  warmup.OnEntryStandard(3);
  EXPECT_EQ(warmup.m_iSecondEntry, -1);
}

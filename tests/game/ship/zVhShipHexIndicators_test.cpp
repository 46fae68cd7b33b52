// What a hex shows over itself: the gauges' arcs and colours, the hex menu's figures and states,
// and when the power indicator stands.

#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHexMenu.h"
#include "game/ship/zVhHexGauges.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

enum : zInt32 { kIndicatorHex = 3 };

void ExpectGaugeColour(const zCColor& c, zFloat r, zFloat g, zFloat b, zFloat a) {
  EXPECT_FLOAT_EQ(c.m_fR, r);
  EXPECT_FLOAT_EQ(c.m_fG, g);
  EXPECT_FLOAT_EQ(c.m_fB, b);
  EXPECT_FLOAT_EQ(c.m_fA, a);
}

// A hex whose kind reports a power output, as the generators do.
class zCSourceHex : public zCVhShipHex {
 public:
  using zCVhShipHex::zCVhShipHex;
  // Lets a case choose the output freely, without needing a real generator kind.
  zInt32 GetPowerOutput() const override { return m_iOutput; }
  zInt32 m_iOutput = 0;
};

}  // namespace

TEST(zVhHexGauges, LifeArcColoursAndSpans) {
  struct zSCase {
    zFloat ratio;
    zFloat pulse;
    bool yellow;
    zFloat r, g, b;
  };
  // The third and fourth rows show the pulse lifting green and blue together from red to white.
  // The last one shows that the yellow flag wins over the red that a ratio of 0.2 would otherwise
  // give.
  const zSCase cases[] = {
      {0.75f, 0.0f, false, 0.0f, 1.0f, 0.0f},   // exactly 0.75: still green
      {0.5f, 0.9f, false, 1.0f, 0.6f, 0.0f},    // exactly 0.5: orange, the pulse not read
      {0.4f, 0.25f, false, 1.0f, 0.25f, 0.25f}, // red a quarter of the way to white
      {0.0f, 1.0f, false, 1.0f, 1.0f, 1.0f},
      {0.2f, 0.0f, true, 1.0f, 1.0f, 0.0f},
  };
  // The arc reaches asin(0.6), about 0.644 radians, to each side of its middle.
  const zFloat k = std::asin(0.6f);
  EXPECT_FLOAT_EQ(zVhHexLifeHalfSpan(), k);
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.ratio);
    const zSVhHexArcs arcs = zVhHexLifeArcs(c.ratio, 1.0f, c.pulse, c.yellow);
    ExpectGaugeColour(arcs.m_oColour, c.r, c.g, c.b, 1.0f);
    EXPECT_FLOAT_EQ(arcs.m_fFrom, 1.0f - k);
    // The filled part grows from the start of the arc. With the middle at 1 and a ratio of 0.75,
    // the split is at about 0.356 + 1.287 * 0.75 = 1.322.
    EXPECT_FLOAT_EQ(arcs.m_fSplit, 1.0f - k + 2.0f * k * c.ratio);
    EXPECT_FLOAT_EQ(arcs.m_fTo, 1.0f + k);
  }
  // At no life the filled arc has no span and the back one takes all of 2K.
  const zSVhHexArcs empty = zVhHexLifeArcs(0.0f, 0.0f, 0.0f, false);
  EXPECT_EQ(empty.m_fSplit, empty.m_fFrom);
  EXPECT_FLOAT_EQ(empty.m_fTo - empty.m_fSplit, 2.0f * k);
}

TEST(zVhHexGauges, SecondGaugeBlinksToBlackUnderHalfAndKeepsItsRatio) {
  const zFloat k = std::asin(0.530973494052887f);
  EXPECT_FLOAT_EQ(zVhHexSecondaryHalfSpan(), k);
  const zCColor blue(0.0f, 0.5f, 1.0f, 1.0f);
  // At exactly half the colour is untouched even though the pulse is at 1. In the next line a
  // ratio of 0.25 with a pulse of 0.5 halves the colour components, and alpha stays 1.
  ExpectGaugeColour(zVhHexSecondaryArcs(blue, 0.5f, 0.0f, 1.0f).m_oColour, 0.0f, 0.5f, 1.0f, 1.0f);
  ExpectGaugeColour(zVhHexSecondaryArcs(blue, 0.25f, 0.0f, 0.5f).m_oColour, 0.0f, 0.25f, 0.5f, 1.0f);
  // Components out of range are brought back into it.
  ExpectGaugeColour(zVhHexSecondaryArcs(zCColor(2.0f, -1.0f, 0.5f, 1.0f), 0.1f, 0.0f, 0.0f).m_oColour, 1.0f, 0.0f, 0.5f, 1.0f);
  // Over-full is drawn as it is.
  const zSVhHexArcs over = zVhHexSecondaryArcs(blue, 1.5f, 0.0f, 0.0f);
  // The ratio is not clamped: 1.5 puts the split at -k + 2k * 1.5 = 2k, beyond the arc's end at k.
  EXPECT_FLOAT_EQ(over.m_fSplit, -k + 3.0f * k);
}

TEST(zVhHexGauges, PopupFigures) {
  struct zSCase {
    zFloat seconds;
    zInt32 shown;
  };
  // Whole seconds are cut off and one is added while time is left, so 3.0 shows 4 and not 3, and
  // 2.3 shows 3. Zero or less shows 0.
  for (const zSCase c : {zSCase{3.0f, 4}, zSCase{0.2f, 1}, zSCase{0.0f, 0}, zSCase{-1.0f, 0}, zSCase{2.3f, 3}}) {
    EXPECT_EQ(zVhPopupSeconds(c.seconds), c.shown) << c.seconds;
  }
  // 50 of 100 points give half of 7.5, which is 3.75 and is cut to 3.
  EXPECT_EQ(zVhPopupRecycleValue(50.0f, 100.0f, 7.5f), 3);
  EXPECT_EQ(zVhPopupRecycleValue(50.0f, 0.0f, 7.5f), 0) << "no structure points: nothing, not a division by 0";
  // The missing 40 of 100 points stand for 40 of the cost of 100, and half of that is charged: 20.
  EXPECT_EQ(zVhPopupRepairPrice(60.0f, 100.0f, 100.0f), 20);
  EXPECT_EQ(zVhPopupRepairPrice(120.0f, 100.0f, 100.0f), 0) << "over full costs nothing";
}

TEST(zVhShipHexIndicators, TheHexMenusButtonsFollowTheHex) {
  zSVhKindRun run;
  zCVhShipHexSettings* settings = run.Slot(kIndicatorHex, std::make_unique<zCVhShipHexGo>())->GetShipHexSettings();
  settings->m_fStructurePoint = 100.0f;
  settings->m_fHexNutCost = 100.0f;
  zCVhShipHexSpecialAbilitySettings& ability = settings->m_aoBuildAbilitySettings[0];
  ability.m_bEnable = true;
  ability.m_uPower = 0;
  ability.m_fHexNut = 0.0f;
  ability.m_fCoolDown = 3.0f;
  ability.m_fDuration = 2.0f;
  auto ship = run.MakeShip();
  ship->m_fHexNuts = 42.7f;
  zCVhShipHex* hex = run.Add<zCVhShipHex>(*ship, kIndicatorHex, 0, 0);
  // A frame of no length lets states and buttons catch up while the timers stand still, which
  // keeps the figures below exact.
  run.Frame(*ship, 0.0f);
  // The test owns these buttons and the hex holds only plain pointers to them, so every pointer
  // has to be dropped before the function ends.
  zCVhHexButton recycle, repair, special;
  hex->m_pRecycleButton = &recycle;
  hex->m_pRepairButton = &repair;
  hex->m_aoAbilityRt[0].m_pButton = &special;
  hex->m_bPopupOpen = true;
  hex->m_fRecycleValue = 7.5f;
  hex->m_fLife = 60.0f;
  hex->m_fImpactTimer = 0.0f;
  run.Frame(*ship, 0.0f);
  // 4.5 is cut to 4, just as the ship's 42.7 nuts are offered to the repair button as 42.
  EXPECT_EQ(recycle.m_iCost, 4) << "60% of 7.5";
  EXPECT_EQ(recycle.m_eState, zCVhButton::Standard);
  EXPECT_EQ(repair.m_iCost, 20);
  EXPECT_EQ(repair.m_iAvailableHexNuts, 42);
  EXPECT_EQ(repair.m_eState, zCVhButton::Standard);
  EXPECT_EQ(special.m_iTime, 0);
  EXPECT_EQ(special.m_eState, zCVhButton::Standard);

  // Hit: the repair waits out the impact timer, whole seconds rounded up.
  hex->m_fImpactTimer = 2.4f;
  // The 0.1 s comes off the timer first: 2.4 becomes 2.3, which shows 3.
  run.Frame(*ship, 0.1f);
  EXPECT_EQ(repair.m_eState, zCVhButton::Disabled);
  EXPECT_EQ(repair.m_iTime, 3);

  // A timed ability runs: its button is Active, recycling waits for the cool-down.
  hex->m_fImpactTimer = 0.0f;
  hex->ActivateSpecialAbility(hex->m_aoAbilityRt[0]);
  run.Frame(*ship, 0.0f);
  EXPECT_EQ(special.m_eState, zCVhButton::Active);
  EXPECT_EQ(special.m_iTime, 4) << "a cool-down of exactly 3 s shows 4";
  EXPECT_EQ(recycle.m_eState, zCVhButton::Disabled);
  EXPECT_EQ(recycle.m_iTime, 4);
  EXPECT_EQ(repair.m_eState, zCVhButton::Disabled) << "blocked while the ability runs";
  // Three seconds use up both the duration of 2 s and the cool-down of 3 s.
  for (int i = 0; i < 3; ++i) run.Frame(*ship, 1.0f);
  EXPECT_EQ(special.m_eState, zCVhButton::Standard) << "ended; cooled down, usable again";
  EXPECT_EQ(special.m_iTime, 0);

  // Repairing shows Active whatever the timer says.
  hex->m_fImpactTimer = 2.3f;
  // Put straight into the repairing state. The button still gives the remaining 2.3 s as 3, but
  // the state outranks the timer when its look is chosen.
  hex->SwitchWork(&zCVhShipHex::StateRepairing);
  run.Frame(*ship, 0.0f);
  EXPECT_EQ(repair.m_eState, zCVhButton::Active);
  EXPECT_EQ(repair.m_iTime, 3);

  // The blink stops once the tutorial no longer asks for it.
  repair.m_oBlink.m_bBlinking = true;
  // A phase other than 0 shows that stopping the blink also rewinds it, rather than freezing it
  // halfway.
  repair.m_oBlink.m_fPhase = 0.7f;
  ship->m_bRepairTutorial = true;
  run.Frame(*ship, 0.0f);
  EXPECT_TRUE(repair.m_oBlink.m_bBlinking);
  ship->m_bRepairTutorial = false;
  run.Frame(*ship, 0.0f);
  EXPECT_FALSE(repair.m_oBlink.m_bBlinking);
  EXPECT_EQ(repair.m_oBlink.m_fPhase, 0.0f);

  // The button is made to point at a receiver inside the hex, so closing has to cut the link both
  // ways: the hex forgets the button, and the button forgets the hex.
  hex->m_pRecycleButton->SetAction(&hex->m_aoReceivers[zCVhShipHex::kRecycleCall]);
  hex->ClosePopup();
  EXPECT_FALSE(hex->m_bPopupOpen);
  EXPECT_EQ(hex->m_pRecycleButton, nullptr);
  EXPECT_EQ(recycle.m_pAction, nullptr) << "the button no longer calls the hex";
  EXPECT_EQ(hex->m_aoAbilityRt[0].m_pButton, &special) << "the menu keeps the ability buttons";
  // Locals are destroyed in reverse order, so this button goes before the ship and its hex.
  // Without the reset the hex would be left with a dangling pointer.
  hex->m_aoAbilityRt[0].m_pButton = nullptr;
}

TEST(zVhShipHexIndicators, ThePowerIndicatorGivesWayAndShowsASourceOnlyWhenAsked) {
  zSVhKindRun run;
  zCVhShipHexSettings* settings = run.Slot(kIndicatorHex, std::make_unique<zCVhShipHexGo>())->GetShipHexSettings();
  settings->m_uPowerNeeded = 2;
  auto ship = run.MakeShip();
  struct zSCase {
    const char* name;
    zUInt received;
    bool showPower;
    zInt32 output;
    zInt32 action;
    bool boosting;
    bool shown;
    zInt32 value, maximum;
  };
  // The kind needs 2. Short of that, the indicator shows received out of needed; once powered, it
  // shows a source's output with a maximum of 0, and only if asked. An action or a boost hides it
  // even in the case that is both short of power and asked to show.
  const zSCase cases[] = {
      {"short of power", 1, false, 0, zCVhShipHex::kActionNone, false, true, 1, 2},
      {"powered, gives nothing", 2, true, 0, zCVhShipHex::kActionNone, false, false, 0, 0},
      {"a source not asked to show", 2, false, 12, zCVhShipHex::kActionNone, false, false, 0, 0},
      {"a source asked to show", 2, true, 12, zCVhShipHex::kActionNone, false, true, 12, 0},
      {"an action has the place", 1, true, 12, zCVhShipHex::kActionRepair, false, false, 0, 0},
      {"no indicators in a boost", 1, true, 12, zCVhShipHex::kActionNone, true, false, 0, 0},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Stands in the active state without entering it: only the indicator is looked at.
    zCSourceHex hex(settings);
    hex.m_pShip = ship.get();
    hex.m_oStateMain = &zCVhShipHex::StateActive;
    hex.m_uPowerReceived = c.received;
    hex.m_iOutput = c.output;
    hex.SetShowPowerIndicator(c.showPower);
    hex.m_iActionState = c.action;
    ship->m_bBoosting = c.boosting;
    zCVhEnergyIndicator* indicator = zCVhEnergyIndicator::New();
    // Starts out as the opposite of what is expected, so a call that did nothing would fail the
    // case.
    indicator->SetVisibleNow(!c.shown);
    hex.m_pPowerIndicator = indicator;
    hex.UpdatePowerIndicator();
    EXPECT_EQ(indicator->IsVisible(), c.shown);
    if (c.shown) {
      EXPECT_EQ(indicator->m_iCurrentEnergy, c.value);
      EXPECT_EQ(indicator->m_iRequiredEnergy, c.maximum);
    }
    // The hex was wired up by hand and never entered its state, so it is unwired the same way
    // before its destructor runs; the test deletes the indicator itself.
    hex.m_pPowerIndicator = nullptr;
    hex.m_oStateMain = nullptr;
    hex.m_pShip = nullptr;
    delete indicator;
  }
  // The last case leaves the ship boosting, so the flag is put back before the ship goes.
  ship->m_bBoosting = false;
}

TEST(zVhShipHexIndicators, AHexOwnsItsIndicatorsFromStartToReleaseAndOutlivesTheHudsUnload) {
  for (const bool unloadFirst : {false, true}) {
    SCOPED_TRACE(unloadFirst);
    zSVhKindRun run;
    run.Slot(kIndicatorHex, std::make_unique<zCVhShipHexGo>());
    std::unique_ptr<zCUIWindow> root{zNewUIWindow()};
    root->SetSize(1280, 720);
    zCVhGameUiManager& hud = run.manager.m_oHudManager;
    hud.m_bReadsCursorFile = false;
    // The layers stand before the hex is added, so the HUD is ready to list the indicators the hex
    // makes at its start.
    hud.CreateLayers(root.get());
    auto ship = run.MakeShip();
    zCVhShipHex* hex = run.Add<zCVhShipHex>(*ship, kIndicatorHex, 0, 0);
    ASSERT_NE(hex->m_pPowerIndicator, nullptr);
    ASSERT_NE(hex->m_pActionIndicator, nullptr);
    zUInt at = 0;
    EXPECT_TRUE(hud.GetEnergyIndicators().Find(hex->m_pPowerIndicator, &at)) << "listed with the HUD";
    EXPECT_FALSE(hex->m_pActionIndicator->IsVisible());

    // An action shows the action indicator and leaves no room for the power one.
    hex->m_iActionState = zCVhShipHex::kActionRepair;
    // The update is called directly, with no time passing, so only the action state and the run's
    // switch can change what is shown.
    hex->UpdateActionIndicator(zSTimePair{0.0f, 0.0f});
    EXPECT_TRUE(hex->m_pActionIndicator->IsVisible());
    run.manager.m_bShowIndicators = false;
    hex->UpdateActionIndicator(zSTimePair{0.0f, 0.0f});
    EXPECT_FALSE(hex->m_pActionIndicator->IsVisible()) << "the run shows no world indicators";
    run.manager.m_bShowIndicators = true;

    // The run's end may unload the HUD before the ship lets its hexes go.
    if (unloadFirst) hud.Unload();
    // Must come out the same in both orders: the hex ends with no indicators and the HUD's list is
    // empty, whether or not the HUD was unloaded first.
    hex->StopInRun();
    EXPECT_EQ(hex->m_pPowerIndicator, nullptr);
    EXPECT_EQ(hex->m_pActionIndicator, nullptr);
    EXPECT_TRUE(hud.GetEnergyIndicators().IsEmpty());
    ship.reset();
    // The root window is declared after the run and so dies before the run's HUD. The layers built
    // on it have to be taken down while it still exists.
    hud.DestroyLayers();
  }
}

// The warm-up's starting abilities on a scripted mission: the entries built from the library's
// mission, the free builds one hex at a time, the counter and the start picture; the warm-up
// record's saved form, construction and copy.

#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhAbilitySettings.h"
#include "game/ship/zVhKindRun.h"
#include "game/ship/zVhLibraryObjects.h"
#include "common/reflection/zFieldConstraint.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zvhrunwarmup_test {

// The library slot that the fixture fills and that its abilities name, so an entry's build can be
// traced back to this number. The restart test adds a second slot, 5, to tell a remade entry from
// a kept one.
constexpr zInt32 kHexKind = 3;
// Red marks the counter and the start text while hexes are still to be placed. Once they are all
// placed, the counter turns cyan and the start text white. ExpectColour compares without a
// tolerance, so these values must match the warm-up's own exactly.
constexpr zCColor kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr zCColor kCyan{0.0f, 1.0f, 0.9294f, 1.0f};
constexpr zCColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct zSAbility {
  zUInt32 count;
  bool fake;
};

// A run whose library's mission 0 grants the starting abilities given, with a player ship, the
// launcher and the warm-up's counter widgets (one button, picture and count text per entry).
struct zSWarmupRun : zSVhKindRun {
  // The library gets a single mission, at index 0. Any other value of `mission` therefore points
  // outside the list, which the out-of-range test uses to get a warm-up without entries.
  explicit zSWarmupRun(std::initializer_list<zSAbility> abilities, zInt32 mission = 0) {
    Slot(kHexKind, std::make_unique<zCVhShipHexGo>());
    manager.m_oAbilityLauncher.Init(&manager, &scene);
    ship = MakeShip();
    manager.m_pPlayerShip = ship.get();
    for (const zSAbility& a : abilities) {
      // Made on the heap through the meta class and handed to the mission's list. The destructor
      // below neither deletes them nor clears that list.
      auto* ability = static_cast<zCVhMissionStartingAbility*>(zNewInstance(*zCVhMissionStartingAbility::GetStaticMetaClass()));
      ability->m_uCount = a.count;
      ability->m_bFake = a.fake;
      ability->m_iHexIndex = kHexKind;
      ability->m_pOwner = &missionData;
      missionData.m_vpStartingAbility.Append(ability);
    }
    library.m_apMissionData.Append(&missionData);
    manager.m_iMissionIndex = mission;
    warmup.m_pRunManager = &manager;
    // The mission is reached through the run manager, so the library, the mission index and
    // m_pRunManager must be set before this call. The number of entries it makes then decides how
    // many widgets the loop creates.
    warmup.BuildStartingAbilities();
    // The three widget arrays run parallel to m_apEntries: index i is the same entry in each of
    // them.
    for (zUInt32 i = 0; i < warmup.m_apEntries.GetCount(); ++i) {
      warmup.m_apEntryButtons.Append(zCVhButton::New());
      warmup.m_apEntryPictures.Append(zCreateUIPicture(zCResourceHandle(), nullptr));
      warmup.m_apEntryCountTexts.Append(zCreateUILabel(nullptr, zCStringView(), false));
    }
    warmup.m_pPlacedCountText = zCreateUILabel(nullptr, zCStringView(), false);
    warmup.m_pTotalText = zCreateUILabel(nullptr, zCStringView(), false);
    warmup.m_pStartButtonText = zCreateUILabel(nullptr, zCStringView(), false);
    warmup.m_pStartButtonPicture = zCVhButton::New();
    warmup.m_pFourthBoard = &fourthBoard;
    // Comes last because it writes the counts, colours and button states into the widgets made
    // above. The tests read these starting values without any further call.
    warmup.RefreshStartingAbilities();
  }
  ~zSWarmupRun() {
    // Deselecting comes first, so that an armed build is given up while the launcher and the ship
    // still exist. ClearStartingAbilities then frees the counter widgets but leaves the widgets of
    // each entry, which the loops below delete.
    warmup.SelectEntry(-1);
    warmup.ClearStartingAbilities();
    for (zCVhButton* b : warmup.m_apEntryButtons) delete b;
    for (zCUIWindow* p : warmup.m_apEntryPictures) delete p;
    for (zCUILabel* t : warmup.m_apEntryCountTexts) delete t;
    manager.m_oAbilityLauncher.Stop();
    // The manager holds a plain pointer, so it is reset before the ship goes. The unique_ptr still
    // deletes the ship object itself after Release.
    manager.m_pPlayerShip = nullptr;
    ship->Release();
  }

  // The free build of the selected entry places its hex, as the ability reports it.
  void Place(zInt32 angle = 0) {
    // Kept in a local because confirming makes the warm-up replace or reset m_pBuildAbility during
    // the call. The ASSERT leaves this helper, not the test that called it.
    zCVhBuildHexAbility* build = warmup.m_pBuildAbility;
    ASSERT_NE(build, nullptr);
    // Must be set before the confirmation: the warm-up takes the placed build's angle from here
    // and gives it to the next build. Without an argument the angle goes back to 0.
    build->m_iAngle = angle;
    build->GetOnConfirmed()->Invoke(build);
  }

  std::string Text(zCUIWindow* window) const { return window->GetTitleRef().GetText(); }
  zCColor Colour(zCUIWindow* window) const { return window->GetTextColorRef(); }

  zCVhMissionDataGo missionData;
  std::unique_ptr<zCVhShip> ship;
  zCVhBoard fourthBoard;
  zCVhRunWarmup warmup;
};

// The channels are checked one by one, so a failure names the one that differs.
void ExpectColour(const zCColor& colour, const zCColor& expected) {
  EXPECT_EQ(colour.m_fR, expected.m_fR);
  EXPECT_EQ(colour.m_fG, expected.m_fG);
  EXPECT_EQ(colour.m_fB, expected.m_fB);
  EXPECT_EQ(colour.m_fA, expected.m_fA);
}

// The counts 2 and 1 give a total of 3. Two placements use up entry 0 and drop the selection, and
// a third on entry 1 completes the set and makes the start ready.
TEST(zVhRunWarmup, TwoAbilitiesOfCountsTwoAndOneArePlacedOneBuildAtATimeUntilTheStartIsReady) {
  zSWarmupRun run({{2, false}, {1, false}});
  zCVhRunWarmup& w = run.warmup;
  // Two objectives of the same id, one still waiting and one already begun, so the completed set
  // meets both states. They must be in the list before the last hex is placed.
  zCVhTrackObjectiveGo waiting;
  waiting.m_iObjectiveId = zCVhTrackObjectiveGo::kHexNut;
  zCVhTrackObjectiveGo begun;
  begun.m_iObjectiveId = zCVhTrackObjectiveGo::kHexNut;
  begun.m_bBegun = true;
  w.m_apTrackObjectives.Append(&waiting);
  w.m_apTrackObjectives.Append(&begun);

  ASSERT_EQ(w.m_apEntries.GetCount(), 2u);
  EXPECT_EQ(run.Text(w.m_apEntryCountTexts[0]), "x2");
  EXPECT_EQ(run.Text(w.m_apEntryCountTexts[1]), "x1");
  EXPECT_EQ(run.Text(w.m_pPlacedCountText), "0");
  ExpectColour(run.Colour(w.m_pPlacedCountText), kRed);
  EXPECT_EQ(run.Text(w.m_pTotalText), "/3");
  // Compared with the HUD's own menu text, so the test depends on which text is chosen and not on
  // its wording. Text 154 stands while hexes remain, 153 once the start is ready.
  EXPECT_EQ(run.Text(w.m_pStartButtonText), run.manager.m_oHudManager.GetMenuText(154).GetText());
  ExpectColour(run.Colour(w.m_pStartButtonText), kRed);
  EXPECT_EQ(w.m_pStartButtonPicture->m_eState, zCVhButton::Disabled);
  EXPECT_FALSE(w.m_pStartButtonPicture->m_oBlink.m_bBlinking);

  // The first entry's free build: its hex kind, the stored angle, the player's ship, free, at once,
  // without build spots.
  w.SelectEntry(0);
  // Held past its placement: the checks below compare it with its successor and look at its
  // callback. This needs the placed build to stay alive after the warm-up has moved on to the next
  // one.
  zCVhBuildHexAbility* first = w.m_pBuildAbility;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_iHexLibraryIndex, kHexKind);
  EXPECT_EQ(first->m_iAngle, 0);
  EXPECT_EQ(first->m_pShip, run.ship.get());
  EXPECT_TRUE(first->m_bFree);
  EXPECT_EQ(first->m_fBuildDuration, 0.0f);
  EXPECT_FALSE(first->m_bShowBuildSpots);
  EXPECT_EQ(w.m_apEntryButtons[0]->m_eState, zCVhButton::Active);

  run.Place(4);
  // One of two placed: the entry shows what is left, 2 - 1 = 1, while the common counter goes up
  // from 0 to 1.
  EXPECT_EQ(run.Text(w.m_apEntryCountTexts[0]), "x1");
  EXPECT_EQ(w.m_iSelectedEntry, 0) << "the same entry again while some remain";
  ASSERT_NE(w.m_pBuildAbility, nullptr);
  EXPECT_NE(w.m_pBuildAbility, first);
  EXPECT_EQ(w.m_pBuildAbility->m_iAngle, 4) << "the next build goes on from the last one's angle";
  EXPECT_FALSE(first->GetOnConfirmed()->IsSet()) << "the placed build lets go of the warm-up";
  EXPECT_EQ(run.Text(w.m_pPlacedCountText), "1");

  // The entry's last hex, so no new build is armed. The total placed is now 2 of 3, and the start
  // must stay unready.
  run.Place();
  EXPECT_EQ(w.m_iSelectedEntry, -1);
  EXPECT_EQ(w.m_pBuildAbility, nullptr);
  EXPECT_EQ(w.m_apEntryButtons[0]->m_eState, zCVhButton::Disabled);
  EXPECT_FALSE(w.m_apEntryCountTexts[0]->IsVisible());
  EXPECT_FALSE(w.m_apEntryPictures[0]->IsVisible());
  EXPECT_FALSE(waiting.m_bBegun) << "one hex still to place";

  w.SelectEntry(1);
  EXPECT_EQ(w.m_apEntryButtons[1]->m_eState, zCVhButton::Active);
  run.Place();
  EXPECT_EQ(run.Text(w.m_pPlacedCountText), "3");
  ExpectColour(run.Colour(w.m_pPlacedCountText), kCyan);
  EXPECT_EQ(run.Text(w.m_pTotalText), "/3");
  EXPECT_EQ(run.Text(w.m_pStartButtonText), run.manager.m_oHudManager.GetMenuText(153).GetText());
  ExpectColour(run.Colour(w.m_pStartButtonText), kWhite);
  EXPECT_EQ(w.m_pStartButtonPicture->m_eState, zCVhButton::Standard);
  EXPECT_TRUE(w.m_pStartButtonPicture->m_oBlink.m_bBlinking);
  // This is minus half pi. No update has run since the last placement, so the value is the phase
  // the blink starts from.
  EXPECT_NEAR(w.m_pStartButtonPicture->m_oBlink.m_fPhase, -1.5707963f, 1e-6f);
  // Checks the panel's target, not its position, since no time passes in this test to move it.
  EXPECT_FALSE(run.fourthBoard.m_oPanel.m_bTargetOpen) << "the fourth board slides out";
  EXPECT_TRUE(waiting.m_bBegun) << "the waiting objective starts";
  waiting.EndObjective();

  // Refreshing gives every entry its full count back.
  w.RefreshStartingAbilities();
  EXPECT_EQ(run.Text(w.m_apEntryCountTexts[0]), "x2");
  EXPECT_EQ(w.m_apEntryButtons[0]->m_eState, zCVhButton::Standard);
  EXPECT_TRUE(w.m_apEntryCountTexts[0]->IsVisible());
  EXPECT_EQ(run.Text(w.m_pPlacedCountText), "0");
  EXPECT_EQ(w.m_pStartButtonPicture->m_eState, zCVhButton::Disabled);
}

// The fake entry's 2 are counted from the start, so the counter begins at 2 of 5 with x0 left on
// that entry. The other entry's 3 placements bring it to 5.
TEST(zVhRunWarmup, AFakeEntryCountsAsPlacedAndCannotBeBuilt) {
  zSWarmupRun run({{2, true}, {3, false}});
  zCVhRunWarmup& w = run.warmup;
  EXPECT_EQ(run.Text(w.m_pPlacedCountText), "2");
  EXPECT_EQ(run.Text(w.m_pTotalText), "/5");
  EXPECT_EQ(run.Text(w.m_apEntryCountTexts[0]), "x0");
  EXPECT_EQ(w.m_apEntryButtons[0]->m_eState, zCVhButton::Disabled);
  w.SelectEntry(0);
  EXPECT_EQ(w.m_pBuildAbility, nullptr) << "a fake entry gives nothing to place";
  w.SelectEntry(1);
  // One selection is enough for three placements, because the entry is armed again as long as some
  // of it remains.
  for (int i = 0; i < 3; ++i) run.Place();
  EXPECT_EQ(run.Text(w.m_pPlacedCountText), "5");
  EXPECT_EQ(w.m_pStartButtonPicture->m_eState, zCVhButton::Standard);
}

TEST(zVhRunWarmup, ACancelledStartingBuildSelectsNoEntryAndLeavesTheCounts) {
  zSWarmupRun run({{2, false}});
  zCVhRunWarmup& w = run.warmup;
  w.SelectEntry(0);
  // The local keeps the build reachable, as the warm-up's own pointer is null after the
  // cancellation.
  zCVhBuildHexAbility* build = w.m_pBuildAbility;
  ASSERT_NE(build, nullptr);
  build->GetOnCancelled()->Invoke(build);
  EXPECT_EQ(w.m_iSelectedEntry, -1);
  EXPECT_EQ(w.m_pBuildAbility, nullptr);
  EXPECT_EQ(w.m_apEntries[0]->m_uRemaining, 2u);
  EXPECT_EQ(run.Text(w.m_apEntryCountTexts[0]), "x2");
  EXPECT_EQ(run.Text(w.m_pPlacedCountText), "0");
}

TEST(zVhRunWarmup, AMissionIndexOutsideTheLibrarysListBuildsNoEntry) {
  // With one mission in the list, 1 is the first index past its end, -1 lies before its start and
  // 1000 far beyond it.
  for (zInt32 mission : {1, -1, 1000}) {
    SCOPED_TRACE(mission);
    zSWarmupRun run({{2, false}}, mission);
    EXPECT_EQ(run.warmup.m_apEntries.GetCount(), 0u);
    EXPECT_EQ(run.Text(run.warmup.m_pPlacedCountText), "0");
    EXPECT_EQ(run.Text(run.warmup.m_pTotalText), "/0");
    // With no entries, 0 placed equals a total of 0, so the same comparison that ends a normal
    // warm-up already holds.
    EXPECT_EQ(run.warmup.m_pStartButtonPicture->m_eState, zCVhButton::Standard) << "nothing to place: ready";
  }
}

TEST(zVhRunWarmup, ARestartedWarmupRemakesItsEntriesFromTheMissionWithNoneSelected) {
  constexpr zInt32 kOtherKind = 5;
  zSWarmupRun run({{2, false}, {1, false}});
  run.Slot(kOtherKind, std::make_unique<zCVhShipHexGo>());
  zCVhRunWarmup& w = run.warmup;
  w.Start(zCVhRunWarmup::zSCallback());
  w.SelectEntry(0);
  run.Place();
  // One of entry 0's two hexes is left, so it is still selected and armed. The restart thus begins
  // from a half-used state, which it has to undo.
  ASSERT_EQ(w.m_iSelectedEntry, 0);
  ASSERT_EQ(w.m_apEntryButtons[0]->m_eState, zCVhButton::Active);

  // The run restarts: its warm-up stops and starts again, and the mission's second ability now
  // grants another kind.
  w.Stop();
  // Changed between Stop and Start, so the new kind can reach entry 1 only if Start reads the
  // mission again. Merely refilling the old entries would leave kHexKind there.
  run.missionData.m_vpStartingAbility[1]->m_iHexIndex = kOtherKind;
  w.Start(zCVhRunWarmup::zSCallback());
  EXPECT_EQ(w.m_iSelectedEntry, -1);
  EXPECT_EQ(w.m_pBuildAbility, nullptr);
  EXPECT_EQ(w.m_apEntryButtons[0]->m_eState, zCVhButton::Standard) << "no button shows a selection nothing arms";
  EXPECT_EQ(run.Text(w.m_apEntryCountTexts[0]), "x2");
  EXPECT_EQ(run.Text(w.m_pPlacedCountText), "0");
  ASSERT_EQ(w.m_apEntries.GetCount(), 2u);
  EXPECT_EQ(w.m_apEntries[1]->m_iHexIndex, kOtherKind) << "made again from the mission";

  // Started again with a free build still armed: the build is given up.
  w.SelectEntry(1);
  // Read again after Start has dropped it, to see that both callbacks were unset. A callback left
  // in place could still report a hex to the restarted warm-up.
  zCVhBuildHexAbility* armed = w.m_pBuildAbility;
  ASSERT_NE(armed, nullptr);
  EXPECT_EQ(armed->m_iHexLibraryIndex, kOtherKind);
  w.Start(zCVhRunWarmup::zSCallback());
  EXPECT_EQ(w.m_pBuildAbility, nullptr);
  EXPECT_FALSE(armed->GetOnConfirmed()->IsSet());
  EXPECT_FALSE(armed->GetOnCancelled()->IsSet());
  EXPECT_EQ(w.m_apEntryButtons[1]->m_eState, zCVhButton::Standard);
  w.Stop();
}

TEST(zVhRunWarmup, ClearingFreesTheCounterWidgetsAndTheEntries) {
  zSWarmupRun run({{1, false}, {1, false}});
  zCVhBoard board;
  // Giving the total a parent shows that clearing also unlinks the widget, so the board keeps no
  // pointer to a freed child.
  zCUIWindow::SetParent(run.warmup.m_pTotalText, &board);
  // The fixture's destructor clears a second time, so the call must also cope with no entries and
  // null widget pointers.
  run.warmup.ClearStartingAbilities();
  EXPECT_EQ(run.warmup.m_apEntries.GetCount(), 0u);
  EXPECT_EQ(run.warmup.m_pPlacedCountText, nullptr);
  EXPECT_EQ(run.warmup.m_pTotalText, nullptr);
  EXPECT_EQ(run.warmup.m_pStartButtonText, nullptr);
  EXPECT_EQ(run.warmup.m_pStartButtonPicture, nullptr);
  EXPECT_FALSE(board.HasChildren()) << "taken out of its board";
}

TEST(zVhRunWarmup, ANewRecordHasNoEntrySelectedAndACopyEqualsItsOriginal) {
  zStartProgramRegistry();
  zCVhRunWarmup record;
  EXPECT_EQ(record.m_iSelectedEntry, -1);
  EXPECT_EQ(record.m_iSecondEntry, -1);
  EXPECT_EQ(record.m_iNextAngle, 0);
  EXPECT_FALSE(record.IsActive());

  zSVhWarmupEntry entry;
  // Just a distinct address to put in the list. It is not an objective and must not be used as
  // one, which is why the list is emptied before the record is destroyed.
  zCVhTrackObjectiveGo* objective = reinterpret_cast<zCVhTrackObjectiveGo*>(&entry);
  zCVhButton button;
  record.m_bActive = true;
  record.m_bBoardSwitch = true;
  record.m_iSelectedEntry = 1;
  record.m_iNextAngle = 5;
  record.m_aiPhaseValues[2] = 7;
  record.m_apEntries.Append(&entry);
  record.m_apTrackObjectives.Append(objective);
  record.m_apEntryButtons.Append(&button);
  record.m_pStartButtonPicture = &button;
  const zCMetaClass* warmupMeta = zCVhRunWarmup::GetStaticMetaClass();
  // The meta class allocates raw memory and then builds the copy in it, so the copy is freed
  // through zDeleteInstance and not with delete.
  auto* copy = static_cast<zCVhRunWarmup*>(warmupMeta->CopyConstruct(warmupMeta->Alloc(), &record));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->m_bActive);
  EXPECT_TRUE(copy->m_bBoardSwitch);
  EXPECT_EQ(copy->m_iSelectedEntry, 1);
  EXPECT_EQ(copy->m_iNextAngle, 5);
  EXPECT_EQ(copy->m_aiPhaseValues[2], 7);
  ASSERT_EQ(copy->m_apEntries.GetCount(), 1u);
  // The copy has its own array, but the array holds the same pointers: entries are shared, not
  // duplicated.
  EXPECT_EQ(copy->m_apEntries[0], &entry);
  ASSERT_EQ(copy->m_apTrackObjectives.GetCount(), 1u);
  ASSERT_EQ(copy->m_apEntryButtons.GetCount(), 1u);
  EXPECT_EQ(copy->m_pStartButtonPicture, &button);
  // Freeing the copy frees its arrays only: the entry and the button live on.
  zDeleteInstance(*warmupMeta, copy);
  EXPECT_EQ(button.m_eState, zCVhButton::Standard);
  // The entry and the button are locals declared after the record and so are destroyed before it.
  // Emptying the lists and the pointer keeps the record's destructor from meeting them.
  record.m_apEntries.Clear();
  record.m_apTrackObjectives.Clear();
  record.m_apEntryButtons.Clear();
  record.m_pStartButtonPicture = nullptr;

  zCVhRunWarmupStartingShipHex hex;
  EXPECT_EQ(hex.m_iColumn, 0);
  EXPECT_EQ(hex.m_iRow, 0);
  // -1 stands for no hex, since 0 is a valid index.
  EXPECT_EQ(hex.m_iHexIndex, -1);
  const zCMetaClass* meta = zCVhRunWarmupStartingShipHex::GetStaticMetaClass();
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 1u);
}

}  // namespace zvhrunwarmup_test

namespace zvhrunwarmup_test {

// Older level files hold a warm-up record inside their level settings: versions 1 to 3 an array
// of the old starting hexes, 2 and 3 a number after it; both are read and dropped. Version 0 holds
// nothing.
TEST(zVhRunWarmup, OlderRecordsAreReadAndDroppedLeavingTheRecordAsItWas) {
  zStartProgramRegistry();
  zCVhRunWarmup source;
  // Written in the present form, version 1.3 with an empty array and a number of 0. Each older
  // form is made from this text by editing it.
  const std::string saved = zTestSaveText(source);
  SCOPED_TRACE(saved);
  // The edits below search for this number; if the saved form changed, they would fail less
  // clearly.
  ASSERT_NE(saved.find("uTemp=0"), std::string::npos);
  struct zSCase {
    const char* version;
    bool array;
    bool number;
  };
  // For each version, whether its text keeps the array and the number. 1.1 loses the number line,
  // and 1.0 loses both.
  const zSCase cases[] = {{"(1.3)", true, true}, {"(1.2)", true, true}, {"(1.1)", true, false}, {"(1.0)", false, false}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.version);
    std::string text = saved;
    text.replace(text.find("(1.3)"), 5, c.version);
    // Cuts from the line's leading tab through its newline, hence the + 1, so no blank line is
    // left for the reader to trip over.
    if (!c.number) text.erase(text.find("\tuint|uTemp"), text.find('\n', text.find("\tuint|uTemp")) + 1 - text.find("\tuint|uTemp"));
    if (!c.array) {
      // The saved array is empty, so its length line is all there is of it and removing that one
      // line removes the array.
      const size_t at = text.find("\tuint|Vector.Length");
      text.erase(at, text.find('\n', at) + 1 - at);
    } else if (c.number) {
      // A number other than 0 shows that the value is read past and not required to be 0.
      text.replace(text.find("uTemp=0"), 7, "uTemp=9");
    }
    zCVhRunWarmup loaded;
    // These three differ from a new record's values (0, -1 and false), so a load that reset or
    // overwrote them would show.
    loaded.m_iNextAngle = 3;
    loaded.m_iSelectedEntry = 2;
    loaded.m_bActive = true;
    ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
    EXPECT_EQ(loaded.m_iNextAngle, 3);
    EXPECT_EQ(loaded.m_iSelectedEntry, 2);
    EXPECT_TRUE(loaded.m_bActive);
  }
  zExpectEveryCutFailsWithOneErrorLine(source);
}

}  // namespace zvhrunwarmup_test

namespace zvhrunwarmup_test {

// The editor raises a count below 1: a starting ability always gives a hex. Loading keeps what the
// file holds.
TEST(zVhMissionStartingAbility, AnEditedCountBelowOneStoresOne) {
  zStartProgramRegistry();
  zCVhMissionStartingAbility ability;
  // The count is set through its meta member, as the editor does it. Assigning m_uCount directly
  // would bypass the lower limit under test.
  zCMetaMember* member = zTestFindOwnMember(*zCVhMissionStartingAbility::GetStaticMetaClass(), "m_uCount");
  ASSERT_NE(member, nullptr);
  // Pairs of entered and stored value: 0 is raised to 1, 1 is the limit itself and 7 passes
  // unchanged.
  const zUInt cases[][2] = {{0, 1}, {1, 1}, {7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    zUInt entered = c[0];
    // Must report success for 0 too: a value that is too low is corrected, not refused.
    ASSERT_TRUE(zSetMemberValue(*member, &ability, zCValueHolder(zTMetaTypeOf<zUInt>(), &entered, false), -1));
    EXPECT_EQ(ability.m_uCount, c[1]);
  }
}

}  // namespace zvhrunwarmup_test

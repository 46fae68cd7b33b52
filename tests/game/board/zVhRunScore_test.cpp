// The run-end score: credits of the delivered cargo at the run's speed, the rank and the stars over
// the mission's best, what reaches the profile, the result achievements; then the score record's
// Continue and release; then the score screen it builds and the sequence that plays it: the wait,
// the board's counts and texts, the player panel, the star reveal and the credit count.

#include "common/core/zMd5.h"
#include "engine/app/zStoreLayer.h"
#include "engine/components/zCinematicGo.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhKeyTables.h"
#include "game/board/zVhRunScore.h"
#include "game/ship/zVhShipHexSettings.h"
#include "../hud/zVhHudTestData.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHex.h"
#include "../ship/zVhKindRun.h"
#include "platform/store/zstoreApi.h"
#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A cargo hex that holds a cargo worth and pays a number of credits.
class zCScoreCargoHex : public zCVhShipHex {
 public:
  // The null kind is enough here because both figures the score asks for, cargo and credits, are
  // overridden below.
  zCScoreCargoHex(zUInt cargo, zUInt credits) : zCVhShipHex(nullptr), m_uCargo(cargo), m_uCredits(credits) {}
  zUInt GetCargoValue() const override { return m_uCargo; }
  zUInt GetSpaceCreditValue() const override { return m_uCredits; }

 private:
  zUInt m_uCargo;
  zUInt m_uCredits;
};

// One delivered hex in a case table; Load turns it into a zCScoreCargoHex, so {{50, 0}, {50, 0}}
// is two hexes that together hold 100 cargo and pay 0 credits.
struct zSCargo {
  zUInt cargo, credits;
};

// A run at its end: three missions (0 of company 2, 1 of no company, 2 of company 0), numbered as
// their places; the profile has one record per mission; the ratios are 1, 2 and 4 by speed class.
struct zSScoreRun : zSVhKindRun {
  zSScoreRun() {
    // The three ratios differ and are exact as floats, so the credit total in a test tells which
    // speed class was used.
    library.m_afSpeedCreditRatio[0] = 1.0f;
    library.m_afSpeedCreditRatio[1] = 2.0f;
    library.m_afSpeedCreditRatio[2] = 4.0f;
    // The number is taken from the list's size before the mission is added, which makes it equal
    // to the mission's place: 0, 1, 2.
    for (zInt32 company : {2, -1, 0}) AddMission(zUInt32(missions.size()), company);
    // The profile needs one record per mission in the library; a test that adds missions has to
    // resize this list as well.
    player.m_aoLevelScore.Resize(3);
    ship = MakeShip();
    manager.m_pPlayerShip = ship.get();
    manager.m_iMissionIndex = 0;
    score.m_pRunManager = &manager;
  }
  // The ship, the manager and the library hold plain pointers to objects that the unique_ptrs
  // below own. The library and the manager sit in the base and outlive those members, so their
  // pointers are dropped first.
  ~zSScoreRun() {
    ship->m_apCargoHexes.Clear();
    manager.m_pPlayerShip = nullptr;
    library.m_apMissionData.Clear();
  }
  // The vector owns the mission and the library keeps its address. The address stays valid when
  // the vector grows, because only the unique_ptrs move.
  void AddMission(zUInt32 number, zInt32 company) {
    missions.push_back(std::make_unique<zCVhMissionDataGo>());
    missions.back()->m_uMissionIndex = number;
    missions.back()->m_iCompanyIndex = company;
    library.m_apMissionData.Append(missions.back().get());
  }
  // Adds to what the ship already carries; the hexes stay owned by this struct while the ship
  // refers to them by address.
  void Load(const std::vector<zSCargo>& cargo) {
    for (const zSCargo& c : cargo) {
      hexes.push_back(std::make_unique<zCScoreCargoHex>(c.cargo, c.credits));
      ship->AppendCargoHex(hexes.back().get());
    }
  }
  bool Achieved(zUInt32 i) const { return player.m_abAchievementComplete[i]; }

  std::vector<std::unique_ptr<zCVhMissionDataGo>> missions;
  // Declared before the ship, so the ship is destroyed first and the hexes outlive it.
  std::vector<std::unique_ptr<zCScoreCargoHex>> hexes;
  std::unique_ptr<zCVhShip> ship;
  zCVhRunScore score;
};

}  // namespace

// The rank is one star for finishing, plus two, one or none for speed class 0, 1 or slower, plus
// one for half the nominal cargo or two for all of it. Credits are the sum over the hexes that
// hold cargo, times the ratio of the speed class.
TEST(zVhRunScore, CreditsRankAndStarsFollowSpeedCargoAndTheMissionsBest) {
  struct zSCase {
    const char* what;
    // 0 is the fastest class and 2 the slowest; 3 stands for a run that was given no class.
    zUInt32 speedClass;
    zUInt32 nominal;
    std::vector<zSCargo> cargo;
    zInt32 mission;
    // The mission's best rank before the run. For a mission index outside the list it is stored on
    // mission 0, where the test checks that it stays.
    zUInt32 bestBefore;
    // Expected.
    zUInt32 rank, credits, newStars, profileGain, bestAfter;
    // The first goes with a rank of five stars, even when no mission is recorded. The second goes
    // with one and a half times the nominal cargo: 150 of 100 sets it, 100 of 100 does not.
    bool achievement1, achievement23;
  };
  // The third row traced: 60 of 100 is past half, so one cargo star; class 1 gives one speed star;
  // with the finishing star the rank is 3. The credits are 200 x 2 = 400, and over a best of 1
  // there are 2 new stars.
  const zSCase cases[] = {
      {"fastest with the whole cargo", 0, 100, {{100, 10}}, 0, 0, 5, 10, 5, 10, 5, true, false},
      {"slowest with less than half", 2, 100, {{40, 10}}, 0, 0, 1, 40, 1, 40, 1, false, false},
      {"class 1, 60 of 100 worth 200 at ratio 2, best 1", 1, 100, {{60, 200}}, 0, 1, 3, 400, 2, 400, 3, false, false},
      {"exactly the nominal cargo gives both cargo stars", 2, 100, {{50, 0}, {50, 0}}, 0, 0, 3, 0, 3, 0, 3, false, false},
      {"half and a half again completes the rich cargo", 1, 100, {{150, 1}}, 0, 0, 4, 2, 4, 2, 4, false, true},
      {"no cargo at start nor at the end: no cargo star", 1, 0, {}, 0, 0, 2, 0, 2, 0, 2, false, false},
      {"a hex without cargo pays nothing", 1, 100, {{0, 500}, {100, 3}}, 0, 0, 4, 6, 4, 6, 4, false, false},
      {"no company: shown, not paid, not recorded", 1, 100, {{100, 5}}, 1, 0, 4, 10, 4, 0, 0, false, false},
      {"a replay below the best changes nothing", 2, 100, {{10, 5}}, 0, 4, 1, 20, 0, 20, 4, false, false},
      {"a replay at the best changes nothing", 1, 100, {{100, 5}}, 0, 4, 4, 10, 0, 10, 4, false, false},
      {"never given a class: the slowest ratio, no speed star", 3, 100, {{100, 5}}, 0, 0, 2, 20, 2, 20, 2, false, false},
      {"a class past 3 counts as 3", 7, 100, {{100, 5}}, 0, 0, 2, 20, 2, 20, 2, false, false},
      {"a mission outside the list: shown, nothing written", 0, 100, {{100, 5}}, 5, 0, 5, 5, 0, 0, 0, true, false},
      {"outside a mission: nothing written", 0, 100, {{100, 5}}, -1, 0, 5, 5, 0, 0, 0, true, false},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh run per row, because ComputeResults writes to the profile and would carry one row's
    // best and credits into the next.
    zSScoreRun run;
    run.manager.m_oRunData.m_uSpeedClass = c.speedClass;
    run.manager.m_oRunData.m_uContainerCapacity = c.nominal;
    run.manager.m_iMissionIndex = c.mission;
    run.Load(c.cargo);
    // The record to look at. Indexes -1 and 5 have none, so mission 0 stands in to show that
    // nothing was written there.
    const zInt32 recorded = c.mission >= 0 && c.mission < 3 ? c.mission : 0;
    run.player.SetLevelReputation(zUInt32(recorded), c.bestBefore);
    // A record of a mission that no row plays; it also makes the total differ from the played
    // mission's own best.
    run.player.SetLevelReputation(2, 7);
    // A starting balance other than zero separates the credits before the run from the credits
    // gained in it.
    run.player.m_uSpaceCredit = 1000;
    // Read before the commit, since ComputeResults changes the total this is compared with.
    const zUInt32 reputation = run.player.GetReputation();

    run.score.ComputeResults();

    EXPECT_EQ(run.score.m_uStarCount, c.rank);
    EXPECT_EQ(run.manager.m_oRunData.m_uRank, c.rank);
    EXPECT_EQ(run.score.m_uCreditGain, c.credits);
    EXPECT_EQ(run.manager.m_oRunData.m_uCredits, c.credits);
    EXPECT_EQ(run.score.m_uNewStars, c.newStars);
    // The score keeps the figures from before the commit; the player panel opens with them and
    // counts up from there.
    EXPECT_EQ(run.score.m_uCreditsBefore, 1000u);
    EXPECT_EQ(run.score.m_uReputationBefore, reputation);
    // The credits are paid on a replay too, even when it brings no new star: 5 at ratio 4 still
    // adds 20. They are held back without a company or a listed mission.
    EXPECT_EQ(run.player.m_uSpaceCredit, 1000u + c.profileGain);
    EXPECT_EQ(run.player.GetLevelReputation(zUInt32(recorded)), c.mission >= 0 && c.mission < 3 ? c.bestAfter : c.bestBefore);
    EXPECT_EQ(run.player.GetLevelReputation(2), 7u) << "another mission's record stays";
    // The old best is taken out of the total and the new one put in. In the third row that is 8 -
    // 1 + 3 = 10, with the 7 of mission 2 included.
    EXPECT_EQ(run.player.GetReputation(), reputation - c.bestBefore + (c.mission >= 0 && c.mission < 3 ? c.bestAfter : c.bestBefore))
        << "the total follows the new best";
    EXPECT_EQ(run.Achieved(1), c.achievement1);
    EXPECT_EQ(run.Achieved(23), c.achievement23);
    // The shown counts stay at zero after the commit; the sequence raises them later while it
    // plays.
    EXPECT_EQ(run.score.m_uStarsShown, 0u);
    EXPECT_EQ(run.score.m_fCreditsShown, 0.0f);
  }
}

// The product of credits and ratio is brought into the unsigned 32-bit range before it is
// converted, as a float outside that range has no defined conversion in C++.
TEST(zVhRunScore, ARatioOutsideTheCreditRangeEarnsWithinIt) {
  struct zSCase {
    const char* what;
    zFloat ratio;
    zUInt32 credits;
  };
  // Each row multiplies 1000 credits by its ratio: -2 would give -2000 and yields 0, 1.0e10 gives
  // 1.0e13 and yields the largest value, and 0.9995 gives about 999.5 and yields 999.
  const zSCase cases[] = {{"a ratio below 0", -2.0f, 0},
                          {"a ratio that is not a number", std::nanf(""), 0},
                          {"a product past the unsigned range", 1.0e10f, 0xffffffffu},
                          {"a fraction truncated toward zero", 0.9995f, 999}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSScoreRun run;
    run.library.m_afSpeedCreditRatio[1] = c.ratio;
    // Class 1 selects the one ratio that was replaced above.
    run.manager.m_oRunData.m_uSpeedClass = 1;
    run.manager.m_oRunData.m_uContainerCapacity = 100;
    run.Load({{100, 1000}});
    run.score.ComputeResults();
    EXPECT_EQ(run.score.m_uCreditGain, c.credits);
    // The profile starts at 0 credits here, so the largest gain fits in the balance without
    // wrapping.
    EXPECT_EQ(run.player.m_uSpaceCredit, c.credits);
  }
}

TEST(zVhRunScore, TheBestRanksReachingOneHundredAndFiftyCompleteTheReputationAchievementOnce) {
  zSScoreRun run;
  run.manager.m_oRunData.m_uSpeedClass = 1;
  run.manager.m_oRunData.m_uContainerCapacity = 100;
  // The full cargo gives both cargo stars, and its worth of 0 leaves credits out of the test.
  run.Load({{100, 0}});
  // Rank 4 on mission 0 adds 4 to the others' 145: one short.
  run.player.SetLevelReputation(1, 145);
  run.score.ComputeResults();
  EXPECT_EQ(run.player.GetReputation(), 149u);
  EXPECT_FALSE(run.Achieved(3));

  // The next score, one star better, brings the total to 150.
  zCVhRunScore next;
  // Sharing the manager means sharing the profile, so this score finds the best of 4 that the
  // first one recorded.
  next.m_pRunManager = &run.manager;
  // Class 0 gives two speed stars instead of one, so the rank becomes 5 against a best of 4: one
  // new star, 149 + 1 = 150.
  run.manager.m_oRunData.m_uSpeedClass = 0;
  next.ComputeResults();
  EXPECT_EQ(next.m_uReputationBefore, 149u);
  EXPECT_EQ(next.m_uNewStars, 1u);
  EXPECT_EQ(run.player.GetReputation(), 150u);
  EXPECT_TRUE(run.Achieved(3));

  // Every later score asks again; the achievement stays completed.
  zCVhRunScore later;
  later.m_pRunManager = &run.manager;
  later.ComputeResults();
  EXPECT_TRUE(run.Achieved(3));
  // The rank of 5 now equals the recorded best, so the total stays at 150 and still counts as
  // reached.
  EXPECT_EQ(later.m_uNewStars, 0u);
}

// The condition is tied to a mission's number, but a number may occur twice in the library. The
// achievement goes to the first mission that carries it, so each case is run once on either of two
// missions with the same number.
TEST(zVhRunScore, MissionAchievementsHoldOnlyOnTheFirstMissionOfTheirNumber) {
  struct zSCase {
    const char* what;
    zUInt32 number;
    // Run data and ship for the condition.
    zUInt32 pirates, hostiles, activeHexes;
    zUInt32 achievement;
    bool expected;
  };
  // The rows stand in pairs around a limit. The row with 24 pirates and 500 hostile entities shows
  // that the hostile count does not help on mission 25, while mission 21 needs it.
  const zSCase cases[] = {
      {"mission 15", 15, 0, 0, 0, 5, true},
      {"mission 21 with 150 pirates and 50 entities", 21, 150, 50, 0, 26, true},
      {"mission 21 one kill short", 21, 150, 49, 0, 26, false},
      {"mission 25 with 25 pirates", 25, 25, 0, 0, 27, true},
      {"mission 25 with 24 pirates", 25, 24, 500, 0, 27, false},
      {"mission 28 with 10 active hexes", 28, 0, 0, 10, 28, true},
      {"mission 28 with 9 active hexes", 28, 0, 0, 9, 28, false},
      {"mission 16 is not mission 15", 16, 0, 0, 0, 5, false},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool second : {false, true}) {
      SCOPED_TRACE(second ? "the run plays the second mission of that number" : "the run plays the first");
      zSScoreRun run;
      // Missions 3 and 4 both carry the number; the run plays one of them.
      run.AddMission(c.number, 1);
      run.AddMission(c.number, 1);
      // Five records for the three missions of the fixture and the two added above. The fixture's
      // numbers 0 to 2 match none of the cases, so place 3 holds the first mission of the number.
      run.player.m_aoLevelScore.Resize(5);
      run.manager.m_iMissionIndex = second ? 4 : 3;
      run.manager.m_oRunData.m_auCounters[zCVhRunData::kPiratesDestroyed] = c.pirates;
      run.manager.m_oRunData.m_auCounters[zCVhRunData::kHostileEntitiesDestroyed] = c.hostiles;
      // A 7 x 7 ship from (-3, -3): the first cells of its rows.
      for (zUInt32 i = 0; i < c.activeHexes; ++i) run.Add<zCVhShipHex>(*run.ship, 0, zInt(i % 7) - 3, zInt(i / 7) - 3);
      // Checks the setup: were two hexes to share a cell or fall off the ship, the rows for
      // mission 28 would test another count than the one they name.
      ASSERT_EQ(run.ship->CountActiveHexes(), c.activeHexes);
      run.score.ComputeResults();
      EXPECT_EQ(run.Achieved(c.achievement), c.expected && !second);
    }
  }
}

TEST(zVhRunScore, ContinueSlidesTheBoardsOutAndTheScreenWithoutThemTellsTheRun) {
  zSScoreRun run;
  zInt32 closed = 0;
  // Counts through a pointer, so that the callback, bound to this object by address, writes to the
  // test's own variable.
  struct zSCounter {
    zInt32* p;
    void Closed(zInt32) { ++*p; }
  } counter{&closed};
  // Show arms the callback. Without boards there is nothing to slide out, so the first Continue
  // calls it at once and the second finds it spent.
  run.score.Show(zCVhRunScore::zSCallback::Bind<&zSCounter::Closed>(&counter));
  run.score.OnContinue(nullptr);
  run.score.OnContinue(nullptr);
  EXPECT_EQ(closed, 1) << "the screen without boards closes once";

  // The score holds the boards by plain pointer, and its Release at the end of the test takes them
  // down.
  auto* board = new zCVhBoard();
  auto* panel = new zCVhBoard();
  // Both boards are opened first, so that a closed target afterwards can come from nothing but
  // OnContinue.
  board->Open(true);
  panel->Open(true);
  run.score.m_pScoreBoard = board;
  run.score.m_pPlayerPanel = panel;
  run.score.Show(zCVhRunScore::zSCallback::Bind<&zSCounter::Closed>(&counter));
  run.score.OnContinue(nullptr);
  // This is the state the panel is heading for, not where it is; the slide itself takes further
  // updates, which this test does not run.
  EXPECT_FALSE(board->m_oPanel.m_bTargetOpen);
  EXPECT_FALSE(panel->m_oPanel.m_bTargetOpen);
  EXPECT_EQ(run.score.m_pScoreBoard, board) << "sliding out destroys nothing";
  EXPECT_EQ(closed, 1) << "the boards' sequence, not the button, ends the score";
  run.score.Release();
}

// Release has to work at either stage of the sequence: it leaves the current state, drops the
// boards if there are some, and resets the flags on the ship and the manager.
TEST(zVhRunScore, ReleaseTearsDownWhateverTheSequenceBuilt) {
  struct zSCase {
    const char* what;
    bool boards;
  };
  for (const zSCase c : {zSCase{"boards built", true}, zSCase{"left before the boards were built", false}}) {
    SCOPED_TRACE(c.what);
    zSScoreRun run;
    // Stands in for a state of the sequence and records what the score sends to it.
    struct zSStateLog : zCVhRunScore {
      void State(zUInt32 uEvent, const zSTimePair* pTime) {
        events.push_back(uEvent);
        // A null time is logged as -1, so it cannot pass for the zero time the test expects.
        dt = pTime ? pTime->m_fDt : -1.0f;
      }
      std::vector<zUInt32> events;
      zFloat dt = 1.0f;
    };
    zSStateLog score;
    score.m_pRunManager = &run.manager;
    // A pointer to a derived method may be cast to the base's pointer type, and calling it is
    // valid because the object really is a zSStateLog.
    score.m_pfnState = static_cast<zCVhRunScore::zFnState>(&zSStateLog::State);
    score.m_bScoreShown = true;
    if (c.boards) {
      score.m_pScoreBoard = new zCVhBoard();
      score.m_pPlayerPanel = new zCVhBoard();
    }
    // Both flags are set beforehand, so that finding them false afterwards proves Release cleared
    // them.
    run.manager.m_bHold = true;
    run.ship->m_bShowHexGauges = true;

    score.Release();

    // Event 1 is what a state receives when it is left.
    EXPECT_EQ(score.events, std::vector<zUInt32>{1}) << "the state is left once";
    EXPECT_EQ(score.dt, 0.0f);
    EXPECT_EQ(score.m_pfnState, nullptr);
    EXPECT_EQ(score.m_pScoreBoard, nullptr);
    EXPECT_EQ(score.m_pPlayerPanel, nullptr);
    EXPECT_FALSE(score.m_bScoreShown);
    EXPECT_FALSE(run.ship->m_bShowHexGauges);
    EXPECT_FALSE(run.manager.m_bHold) << "no music to stop, and still the cinematic flag clears";
    score.Release();
    EXPECT_EQ(score.events.size(), 1u) << "a second release has no state to leave";
  }
}

// ---------------------------------------------------------------------------------------------------
// The score screen and the sequence that plays it.

namespace {

// The texts the screen asks for, in memory behind the two workbooks; built before the HUD manager
// that takes them and gone after it.
struct zSScoreTexts {
  // The sentences keep their {0} so that the tests see which figure was put in: "Safe {0}%" with 3
  // of 6 delivered reads "Safe 50%". The key lists are the game's own.
  zSScoreTexts()
      : menu(zVH_WORKBOOK_MENU, zVH_KEYS_MENU,
             {{"Common_Reputation", "Reputation"},
              {"Common_SpaceCredit", "Credits"},
              {"Main_Continue", "Continue"},
              {"Score_TrackingId", "Tracking"},
              {"Score_Complete", "Complete"},
              {"Score_FastRankC", "Rank C"},
              {"Score_FastRankB", "Rank B"},
              {"Score_FastRankA", "Rank A"},
              {"Score_SafeRank", "Safe {0}%"},
              {"Score_Safe1", "Half"},
              {"Score_Safe2", "All"},
              {"Score_Fast1", "B in {0}"},
              {"Score_Fast2", "A in {0}"},
              {"Score_SpaceCreditCargo", "Cargo {0}"},
              {"Score_SpaceCreditFast1", "Fast1 {0}"},
              {"Score_SpaceCreditFast2", "Fast2 {0}"}},
             std::vector<zCStringView>(std::begin(zVhMenuKeys), std::end(zVhMenuKeys))),
        names(zVH_WORKBOOK_COMMON, zVH_KEYS_NAME, {{"Name_Vovu", "Vovu"}, {"Name_BossBC", "Boss"}, {"Name_BC", "BC"}},
              std::vector<zCStringView>(std::begin(zVhNameKeys), std::end(zVhNameKeys))) {}
  Workbook menu;
  Workbook names;
};

// A library that tells the sounds it is asked to play.
class zCScoreSoundLibrary : public zCVhLibraryGo {
 public:
  // Copies the name by its length, so the log does not depend on the caller's text staying alive
  // or on a closing zero. Nothing is played.
  void PlaySoundComponent(const zCStringView& name) override { played.emplace_back(name.GetText(), name.GetLength()); }
  std::vector<std::string> played;
};

// A hex of a kind that holds its cargo.
class zCScoreKindHex : public zCVhShipHex {
 public:
  // Unlike zCScoreCargoHex it has a real kind and does not override the credit value, so what it
  // pays comes from the kind's settings and the board can group by kind.
  zCScoreKindHex(const zCVhShipHexSettings* kind, zUInt cargo) : zCVhShipHex(kind), m_uCargo(cargo) {}
  zUInt GetCargoValue() const override { return m_uCargo; }

 private:
  zUInt m_uCargo;
};

// A hex that writes its name when the run's end reaches it.
class zCEndingHex : public zCVhShipHex {
 public:
  // The log is kept by reference and has to outlive the hex.
  zCEndingHex(char name, std::string& log) : zCVhShipHex(nullptr), m_cName(name), m_rLog(log) {}
  void EndOfRun() override { m_rLog += m_cName; }

 private:
  char m_cName;
  std::string& m_rLog;
};

// A constant time makes the tracking number, a digest of the seconds, the same on each run.
zInt64 FixedCalendar() { return 1700000000; }

// The score run on a 2560 x 1440 screen (UI scale 1) with its HUD layers and texts; the score plays
// through a library that tells its sounds (ratios 1, 2 and 4 by rank, the same missions).
struct zSScoreScreenRun : zSScoreTexts, zSScoreRun {
  zSScoreScreenRun() {
    root->SetSize(2560, 1440);
    hud().m_bReadsCursorFile = false;
    hud().CreateLayers(root.get());
    hud().TakeWorkbooks();
    // The score reads ratios and missions through m_pLibrary, which is set to this library below,
    // so what the base put into its own library is entered here again.
    sounds.m_afSpeedCreditRatio[0] = 1.0f;
    sounds.m_afSpeedCreditRatio[1] = 2.0f;
    sounds.m_afSpeedCreditRatio[2] = 4.0f;
    for (const auto& mission : missions) sounds.m_apMissionData.Append(mission.get());
    score.m_pLibrary = &sounds;
    score.m_pfnCalendarClock = &FixedCalendar;
    // The kinds have different worths so that sums tell them apart, and the third pays nothing,
    // for the rule that such a kind gets no row.
    kinds[0].m_uSpaceCreditValue = 5;
    kinds[1].m_uSpaceCreditValue = 7;
    kinds[2].m_uSpaceCreditValue = 0;
  }
  // Release comes first, while the ship, the HUD and its layers are still there. The hexes of this
  // struct go before the base's ship does, so the ship's list is emptied here, and the layers go
  // before the root window that holds them.
  ~zSScoreScreenRun() {
    score.Release();
    ship->m_apCargoHexes.Clear();
    sounds.m_apMissionData.Clear();
    hud().DestroyLayers();
  }
  zCVhGameUiManager& hud() { return manager.m_oHudManager; }
  // Cargo hexes by kind (0 to 2), each holding the cargo.
  void LoadKinds(std::initializer_list<zUInt32> kindsInOrder, zUInt cargo = 1) {
    // The hex points at the entry in kinds, so an index must be 0 to 2. Repeated calls add to the
    // cargo.
    for (zUInt32 k : kindsInOrder) {
      kindHexes.push_back(std::make_unique<zCScoreKindHex>(&kinds[k], cargo));
      ship->AppendCargoHex(kindHexes.back().get());
    }
  }
  void Step(zFloat dt) { score.Update(zSTimePair{dt, 0.0f}); }
  // Straight to the score board, built and committed.
  void Open() {
    // Start prepares the run's end as in play; entering the board's state by hand then skips the
    // wait of more than 8 seconds.
    score.Start();
    score.SetState(&zCVhRunScore::OpenScoreBoard, &kZeroTimePair);
  }

  std::unique_ptr<zCUIWindow> root{zNewUIWindow()};
  zCScoreSoundLibrary sounds;
  // Declared before the hexes that point at these settings, so it is destroyed after them.
  zCVhShipHexSettings kinds[3];
  std::vector<std::unique_ptr<zCScoreKindHex>> kindHexes;
};

// A null window yields a text no label has, so a failed expectation prints it instead of crashing.
// The copy goes by length.
std::string Text(zCUIWindow* window) {
  if (!window) return "<none>";
  const zCString& text = window->GetTitleRef();
  return std::string(text.GetText(), text.GetLength());
}

// The exact comparison works because the colour is assigned, not computed. Red marks a line in a
// tip whose stars or credits were not earned.
bool IsRed(zCUIWindow* label) {
  const zCColor& c = label->GetTextColorRef();
  return c.m_fR == 1.0f && c.m_fG == 0.0f && c.m_fB == 0.0f;
}

}  // namespace

// The percent is delivered over capacity, cut to a whole number: 5 of 6 is 83.3 and reads 83. The
// grid has as many cells as the larger of the two counts, up to 18.
TEST(zVhScoreScreen, TheBoardShowsCargoStarsRankAndCredits) {
  struct zSCase {
    const char* what;
    zUInt32 capacity, rank;
    std::vector<zUInt32> kinds;  // one container each
    // Expected.
    const char* cargoText;
    const char* speedText;
    zUInt32 cells;
    // Set for rank 2 and slower, where neither speed bonus is earned; at rank 1 the second bonus
    // alone is red.
    bool fastRed;
    // The space after \xA3 is needed: a hex escape takes in the hex digits that follow it, so a
    // digit placed directly behind would become part of the character.
    const char* ratio;
  };
  const zSCase cases[] = {
      {"3 of 6", 6, 1, {0, 0, 0}, "Safe 50%", "Rank B", 6, false, "\xA3 x 2"},
      {"5 of 6", 6, 0, {0, 0, 0, 0, 0}, "Safe 83%", "Rank A", 6, false, "\xA3 x 1"},
      {"rank 2 with full cargo", 6, 2, {0, 0, 0, 0, 0, 0}, "Safe 100%", "Rank C", 6, true, "\xA3 x 4"},
      {"no marker passed: rank 3 reads as 2", 2, 3, {0, 0}, "Safe 100%", "Rank C", 2, true, "\xA3 x 4"},
      {"12 delivered of 10", 10, 1, std::vector<zUInt32>(12, 0), "Safe 120%", "Rank B", 12, false, "\xA3 x 2"},
      {"4 delivered of 10", 10, 1, {0, 0, 0, 0}, "Safe 40%", "Rank B", 10, false, "\xA3 x 2"},
      {"30 delivered: 18 cells", 6, 1, std::vector<zUInt32>(30, 0), "Safe 500%", "Rank B", 18, false, "\xA3 x 2"},
      {"nothing of nothing", 0, 1, {}, "Safe 0%", "Rank B", 0, false, "\xA3 x 2"},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSScoreScreenRun run;
    run.manager.m_oRunData.m_uContainerCapacity = c.capacity;
    run.manager.m_oRunData.m_uSpeedClass = c.rank;
    run.LoadKinds(std::initializer_list<zUInt32>());
    // One call per hex, because a vector cannot be passed as an initializer_list.
    for (zUInt32 k : c.kinds) run.LoadKinds({k});
    run.Open();
    zCVhRunScore& score = run.score;
    ASSERT_NE(score.m_pScoreBoard, nullptr);
    EXPECT_EQ(Text(score.m_pScoreBoard), "ScoreBoard");
    EXPECT_EQ(Text(score.m_pCargoLabel), c.cargoText);
    EXPECT_EQ(Text(score.m_pSpeedLabel), c.speedText);
    EXPECT_EQ(Text(score.m_pRankRowLabel), c.speedText);
    EXPECT_EQ(Text(score.m_pRatioLabel), c.ratio);
    EXPECT_EQ(score.m_apCells.GetCount(), c.cells);
    EXPECT_EQ(IsRed(score.m_apReputationLines[3]), c.fastRed) << "Fast1 in the reputation tip";
    EXPECT_EQ(IsRed(score.m_apReputationLines[4]), c.fastRed || c.rank == 1) << "Fast2 in the reputation tip";
    EXPECT_EQ(IsRed(score.m_apCreditLines[1]), c.fastRed) << "Fast1 in the credit tip";
    EXPECT_EQ(IsRed(score.m_apCreditLines[2]), c.fastRed || c.rank == 1) << "Fast2 in the credit tip";
    EXPECT_FALSE(IsRed(score.m_apReputationLines[0])) << "completion is always earned";
  }
}

// The hexes are grouped by kind, and the rows stand in the order in which each kind first appears
// in the cargo, whatever comes between.
TEST(zVhScoreScreen, CreditGroupsFollowTheFirstHexOfEachKindAndPayTheirSum) {
  zSScoreScreenRun run;
  run.manager.m_oRunData.m_uContainerCapacity = 4;
  run.manager.m_oRunData.m_uSpeedClass = 1;
  // Kind 2 pays nothing and gets no row; a hex without cargo counts for nothing.
  run.LoadKinds({0, 1, 2, 0});
  // Were this hex counted, the second row would read x 2 and the sum would be 24 instead of 17.
  run.LoadKinds({1}, 0);
  run.Open();
  zCVhRunScore& score = run.score;
  // The kinds' names come from their sentences; what follows them is the screen's.
  const auto afterName = [](zCUIWindow* row) {
    const std::string text = Text(row);
    // With no " (" in the text rfind gives npos; min brings that down to the size, so substr
    // returns an empty text instead of throwing.
    return text.substr(std::min(text.rfind(" ("), text.size()));
  };
  EXPECT_EQ(afterName(score.m_apGroupRows[0]), " (\xA3 5) x 2");
  EXPECT_EQ(afterName(score.m_apGroupRows[1]), " (\xA3 7) x 1");
  EXPECT_EQ(score.m_apGroupRows[2], nullptr);
  // Two hexes of kind 0 and one of kind 1: 5 + 5 + 7 = 17.
  EXPECT_EQ(Text(score.m_apCreditLines[0]), "Cargo 17");
  // The tip multiplies by 2 and 3 whatever the library's ratios are: 17 x 2 = 34 and 17 x 3 = 51.
  EXPECT_EQ(Text(score.m_apCreditLines[1]), "Fast1 34") << "fixed factor 2";
  EXPECT_EQ(Text(score.m_apCreditLines[2]), "Fast2 51") << "fixed factor 3";
  // Here the 34 comes from the library's ratio for class 1, which is 2 as well.
  EXPECT_EQ(score.m_uCreditGain, 34u) << "the commit pays the same sum at the rank's ratio";
}

// A company index below zero or past the tables leaves the delivery rows out altogether, so their
// pointers stay null.
TEST(zVhScoreScreen, DeliveryRowsNeedACompanyTheTablesHave) {
  const struct {
    zInt32 company;
    bool rows;
  } cases[] = {{0, true}, {-1, false}, {5, false}, {-7, false}};
  for (const auto& c : cases) {
    zSScoreScreenRun run;
    // The manager plays mission 0, so its company decides; the change has to come before Open
    // builds the board.
    run.missions[0]->m_iCompanyIndex = c.company;
    run.Open();
    EXPECT_EQ(run.score.m_apDeliveryValues[0] != nullptr, c.rows) << c.company;
    if (!c.rows) continue;
    zCMd5 md5;
    md5.Update("1700000000", 10);
    // 32 hex digits of the digest and the closing zero; the tracking number is the first 8 digits.
    zCharA hex[33];
    md5.FinalHex(hex);
    EXPECT_EQ(Text(run.score.m_apDeliveryValues[0]), std::string(hex, 8)) << "the tracking number of the stub clock";
    EXPECT_EQ(Text(run.score.m_apDeliveryValues[1]), "Boss (BC)");
    EXPECT_EQ(Text(run.score.m_apDeliveryValues[2]), "Vovu");
  }
}

TEST(zVhScoreScreen, ThePanelShowsTheFiguresFromBeforeTheCommit) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"Ann", "Vovu (Ann)"}, {"", "Vovu ()"}};
  for (const auto& c : cases) {
    zSScoreScreenRun run;
    run.player.SetName(zCStringView::FromSz(c.name));
    // The reputation sits on a mission that is not played, so the stars of this run cannot replace
    // it.
    run.player.SetLevelReputation(2, 12);
    run.player.m_uSpaceCredit = 3400;
    run.manager.m_oRunData.m_uContainerCapacity = 1;
    run.LoadKinds({0});
    run.Open();
    ASSERT_NE(run.score.m_pPlayerPanel, nullptr);
    EXPECT_EQ(Text(run.score.m_pPlayerPanel), "PlayerPanelBoard");
    EXPECT_EQ(Text(run.score.m_pReputationLabel), "12");
    EXPECT_EQ(Text(run.score.m_pCreditLabel), "3400");
    EXPECT_GT(run.player.m_uSpaceCredit, 3400u) << "the commit came after";
    // The score keeps no pointer to the name label, so it is searched for among the panel's
    // children. The sibling chain is ended by what IsEnd recognises, not by a null test.
    bool found = false;
    for (zCUIWindow* child = run.score.m_pPlayerPanel->GetFirstChild(); !zCUIWindow::IsEnd(child); child = child->m_pNextSibling)
      found = found || Text(child) == c.shown;
    EXPECT_TRUE(found) << c.shown;
  }
}

// The stars up to the old best appear with the plain sound and leave the reputation as it is.
// Those beyond it have a sound of their own and add one each, and a closing sound follows the last
// earned star.
TEST(zVhScoreScreen, StarsRevealOldOnesFirstAndTheNewOnesRaiseTheReputation) {
  struct zSCase {
    const char* what;
    zUInt32 best;
    zUInt32 rank;
    std::vector<std::string> sounds;
    std::vector<std::string> figures;  // the reputation label after each star
  };
  // First row: rank 0 with full cargo earns five stars, so stars four and five are new and take
  // the figure from 10 to 12. Second row: rank 2 with full cargo earns three, below the best of 5,
  // so none is new.
  const zSCase cases[] = {
      {"best 3, five earned",
       3,
       0,
       {"eUI_Score_Star", "eUI_Score_Star", "eUI_Score_Star", "eUI_Score_StarNew", "eUI_Score_StarNew",
        "eUI_Score_StarEndHigh"},
       {"10", "10", "10", "11", "12"}},
      {"below the best", 5, 2,
       {"eUI_Score_Star", "eUI_Score_Star", "eUI_Score_Star", "eUI_Score_StarEndMid"},
       {"10", "10", "10"}},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSScoreScreenRun run;
    run.player.SetLevelReputation(0, c.best);
    // Fills the total up to 10 in both rows, 3 + 7 and 5 + 5, so the figures start from the same
    // value.
    run.player.SetLevelReputation(2, 10 - c.best);
    run.manager.m_oRunData.m_uContainerCapacity = 1;
    run.manager.m_oRunData.m_uSpeedClass = c.rank;
    run.LoadKinds({0});
    run.Open();
    zCVhRunScore& score = run.score;
    for (zUInt32 i = 0; i < 5; ++i) {
      const bool earned = i < score.m_uStarCount;
      // Whether a star is old or new is settled when the board is built: old ones are lit, new
      // ones blink, unearned ones do neither, and the five stay hidden until the reveal.
      EXPECT_EQ(score.m_apStars[i]->m_bLit, earned && i < c.best) << "star " << i;
      EXPECT_EQ(score.m_apStars[i]->m_oBlink.m_bBlinking, earned && i >= c.best) << "star " << i;
      EXPECT_FALSE(score.m_apStars[i]->m_bVisible);
    }
    score.SetState(&zCVhRunScore::RevealStars, &kZeroTimePair);
    // Drops the sounds of opening the board and entering the state, so that the log holds the
    // reveal alone.
    run.sounds.played.clear();
    std::vector<std::string> figures;
    // The limit of 40 steps ends the loop even if the state is not left. A step of 0.1 s is short
    // enough that no two stars fall into one step, which would lose a figure.
    for (int i = 0; i < 40 && score.m_pfnState == &zCVhRunScore::RevealStars; ++i) {
      const zUInt32 before = score.m_uStarsShown;
      run.Step(0.1f);
      // The count runs on over the unearned stars up to 5, so figures are taken for the earned
      // ones alone.
      if (score.m_uStarsShown != before && score.m_uStarsShown <= score.m_uStarCount)
        figures.push_back(Text(score.m_pReputationLabel));
    }
    EXPECT_EQ(run.sounds.played, c.sounds);
    EXPECT_EQ(figures, c.figures);
    EXPECT_EQ(score.m_uStarsShown, 5u);
    for (zCVhBlinkPicture* star : score.m_apStars) EXPECT_TRUE(star->m_bVisible);
    EXPECT_EQ(score.m_pfnState, &zCVhRunScore::CountCredits);
  }
}

// A worth of 7 at ratio 2 gains 14, so 500 becomes 514. With nothing gained the count still takes
// its full time but ends without a sound.
TEST(zVhScoreScreen, CreditsCountUpForTwoSecondsToTheExactEndValues) {
  const struct {
    zUInt32 worth;
    const char* gainText;
    const char* creditText;
    std::vector<std::string> sounds;
  } cases[] = {{0, "+0\xA3", "500", {}}, {7, "+14\xA3", "514", {"eUI_Score_ScEnd"}}};
  for (const auto& c : cases) {
    zSScoreScreenRun run;
    // Replaces the worth the fixture gave this kind, before Open adds up the cargo.
    run.kinds[0].m_uSpaceCreditValue = c.worth;
    run.player.m_uSpaceCredit = 500;
    run.manager.m_oRunData.m_uContainerCapacity = 1;
    run.manager.m_oRunData.m_uSpeedClass = 1;
    run.LoadKinds({0});
    run.Open();
    zCVhRunScore& score = run.score;
    score.SetState(&zCVhRunScore::CountCredits, &kZeroTimePair);
    run.sounds.played.clear();
    // 0.25 s frames: 2.0 s is not past the count, 2.25 s is.
    for (int i = 0; i < 8; ++i) run.Step(0.25f);
    // 0.25 is exact in binary, so eight steps add up to exactly 2.0 and the limit is tested
    // without rounding.
    EXPECT_EQ(score.m_pfnState, &zCVhRunScore::CountCredits) << c.worth;
    run.Step(0.25f);
    EXPECT_EQ(score.m_pfnState, &zCVhRunScore::StateIdle);
    EXPECT_EQ(Text(score.m_pGainLabel), c.gainText);
    EXPECT_EQ(Text(score.m_pCreditLabel), c.creditText);
    EXPECT_EQ(run.sounds.played, c.sounds);
    // The count leaves no sound running behind it.
    EXPECT_FALSE(score.m_aoScoreSounds[0].IsPlaying());
  }
}

// The wait ends once its time is past 8 seconds, not on reaching it. The score's own Update also
// moves the track, during the wait and after the board is open.
TEST(zVhScoreScreen, TheSequenceWaitsPastEightSecondsAndTheTrackAdvancesMeanwhile) {
  zSScoreScreenRun run;
  run.manager.m_oRunData.m_uContainerCapacity = 1;
  run.LoadKinds({0});
  run.ship->m_fSpeedRatio = 2.0f;
  run.score.Start();
  EXPECT_TRUE(run.manager.m_bHold) << "the controls freeze";
  zFloat last = run.track.m_fTrackPos;
  int opened = 0;
  // Stops at the update that built the board and keeps its number; opened stays 0 if that does not
  // happen within 20 seconds.
  for (int i = 1; i <= 40 && !opened; ++i) {
    run.Step(0.5f);
    EXPECT_GT(run.track.m_fTrackPos, last) << "update " << i;
    last = run.track.m_fTrackPos;
    if (run.score.m_pScoreBoard) opened = i;
  }
  EXPECT_EQ(opened, 17) << "8.0 s is not past the wait, 8.5 s is";
  // Another 20 seconds, long enough to go through the star reveal and the credit count.
  for (int i = 0; i < 40; ++i) {
    run.Step(0.5f);
    EXPECT_GT(run.track.m_fTrackPos, last) << "the ship flies on under the score";
    last = run.track.m_fTrackPos;
  }
}

// The achievement needs both mission type 1 and mission number 1; the first two rows each meet one
// of the two conditions.
TEST(zVhScoreScreen, WinningTheFirstDeliveryRecordsItsAchievementOnTheStore) {
  zTestFolder folder;
  std::vector<zstore::FileStore::Achievement> list;
  // The store is given the same ids the player class uses, so the achievement can be found under
  // its store name.
  for (zUInt32 i = 0; i < zCVhPlayer::kAchievementCount; ++i) {
    zstore::FileStore::Achievement a;
    a.m_sApiName = zCVhPlayer::GetAchievementStoreId(i).GetText();
    list.push_back(a);
  }
  zstore::FileStore store(folder / "stats.txt", 480, list);
  // The backend is shared by the whole process; the old one is kept and put back at the end,
  // because this store is local to the test.
  zstore::Backend* old = zstore::SetBackend(&store);
  {
    zCStoreLayer layer;
    ASSERT_TRUE(layer.Start());
    ASSERT_TRUE(layer.RequestStats());
    // The answer to RequestStats is delivered when the callbacks are run.
    layer.RunCallbacks();
    // The row that succeeds comes last, because the store keeps an achievement across rows.
    const struct {
      zInt32 type;
      zUInt32 index;
      bool achieved;
    } cases[] = {{1, 2, false}, {2, 1, false}, {1, 1, true}};
    for (const auto& c : cases) {
      zSScoreScreenRun run;
      run.missions[0]->m_iMissionType = c.type;
      run.missions[0]->m_uMissionIndex = c.index;
      // Start alone records it; the board need not open.
      run.score.Start();
      bool achieved = false;
      ASSERT_TRUE(store.GetAchievement("ACHIEVEMENT_DELIVERY_1", &achieved));
      EXPECT_EQ(achieved, c.achieved) << c.type << " " << c.index;
    }
    layer.Shutdown();
  }
  zstore::SetBackend(old);
}

// Start rewinds and plays the end cinematic. It leaves alone one that may play a single time and
// has been started before, and one whose player is held.
TEST(zVhScoreScreen, StartRunsTheEndCinematicFromItsBeginningUnlessHeldOrAlreadyPlayedOnce) {
  const struct {
    const char* what;
    bool playOnce, played, playing, stuck;
    // Expected: playing afterwards, and at what time.
    bool playingAfter;
    zFloat time;
  } cases[] = {
      {"never played", false, false, false, false, true, 0.0f},
      {"left playing at 3 s: rewound", false, true, true, false, true, 0.0f},
      {"played and ended, may play again", false, true, false, false, true, 0.0f},
      {"play-once, never played", true, false, false, false, true, 0.0f},
      {"play-once, already played", true, true, false, false, false, 3.0f},
      {"play-once, still playing at 3 s", true, true, true, false, true, 3.0f},
      {"a held player stays as it is", false, true, true, true, true, 3.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the run, so it outlives the library slot that refers to it.
    zCCinematicGo end;
    zCGoCptCinematic& cpt = end.m_oCinematicCpt;
    cpt.m_bPlayOnlyOnce = c.playOnce;
    if (c.played) {
      // Restart makes the cinematic count as played; the two lines after it then set whether it
      // still runs and place it at 3 s.
      cpt.Restart(kZeroTimePair);
      cpt.m_oCine.m_oPlayer.m_bIsPlaying = c.playing;
      cpt.m_oCine.m_oPlayer.m_fCurTime = 3.0f;
    }
    cpt.m_oCine.m_oPlayer.m_bIsStuck = c.stuck;
    zSScoreScreenRun run;
    run.sounds.m_apCinematic[0].Bind(&end, 0);

    run.score.Start();

    EXPECT_EQ(bool(end.Sc_IsPlayingCinematic()), c.playingAfter);
    // A time of 0 means Start rewound it, 3 that it was left where it stood.
    EXPECT_FLOAT_EQ(cpt.m_oCine.m_oPlayer.m_fCurTime, c.time);
    // True in each row: it was either played beforehand or has just been started.
    EXPECT_TRUE(end.Sc_HasEverPlayed());
    run.sounds.m_apCinematic[0].Unbind(0);
  }
}

TEST(zVhScoreScreen, StartEndsTheRunOfEveryHexOfThePlayerShipInItsOrder) {
  std::string log;
  // The hexes live on the stack and write to the log above, so the log is declared first.
  zCEndingHex hexes[] = {{'a', log}, {'b', log}, {'c', log}};
  zSScoreScreenRun run;
  for (zCEndingHex& hex : hexes) run.ship->m_oHexes.LinkBack(&hex);
  run.score.Start();
  EXPECT_EQ(log, "abc");
  // The ship's list links the hexes themselves, so they are taken out before the run and its ship
  // are destroyed.
  for (zCEndingHex& hex : hexes) zCVhShip::zCHexList::Unlink(&hex);
}

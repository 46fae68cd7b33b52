// The run-end score: credits of the delivered cargo at the run's speed, the rank and the stars over
// the mission's best, what reaches the profile, the result achievements; then the score record's
// Continue and release.

#include "game/hud/zVhBoard.h"
#include "game/run/zVhRunScore.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHex.h"
#include "../ship/zVhKindRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// A cargo hex that holds a cargo worth and pays a number of credits.
class zCScoreCargoHex : public zCVhShipHex {
 public:
  // Both values are fixed here and handed back by the overrides, so a case decides exactly what
  // the score sums for this hex.
  zCScoreCargoHex(zUInt cargo, zUInt credits) : zCVhShipHex(nullptr), m_uCargo(cargo), m_uCredits(credits) {}
  zUInt GetCargoValue() const override { return m_uCargo; }
  zUInt GetSpaceCreditValue() const override { return m_uCredits; }

 private:
  zUInt m_uCargo;
  zUInt m_uCredits;
};

struct zSCargo {
  zUInt cargo, credits;
};

// A run at its end: three missions (0 of company 2, 1 of no company, 2 of company 0), numbered as
// their places; the profile has one record per mission; the ratios are 1, 2 and 4 by speed class.
struct zSScoreRun : zSVhKindRun {
  // A mission takes the list's size before it is added as its number, which gives 0, 1 and 2 in
  // the order of the companies. The profile needs a record for each mission, so a test that adds
  // missions must also resize m_aoLevelScore.
  zSScoreRun() {
    library.m_afSpeedCreditRatio[0] = 1.0f;
    library.m_afSpeedCreditRatio[1] = 2.0f;
    library.m_afSpeedCreditRatio[2] = 4.0f;
    for (zInt32 company : {2, -1, 0}) AddMission(zUInt32(missions.size()), company);
    player.m_aoLevelScore.Resize(3);
    ship = MakeShip();
    manager.m_pPlayerShip = ship.get();
    manager.m_iMissionIndex = 0;
    score.m_pRunManager = &manager;
  }
  // The ship and the library hold plain pointers to objects owned by the vectors below, and the
  // manager points at the ship. Members die before the inherited run does, so these links are
  // dropped first; otherwise they would dangle during teardown.
  ~zSScoreRun() {
    ship->m_apCargoHexes.Clear();
    manager.m_pPlayerShip = nullptr;
    library.m_apMissionData.Clear();
  }
  // The vector owns the mission and the library borrows it. Growth of the vector moves only the
  // unique_ptrs, so the borrowed addresses stay valid.
  void AddMission(zUInt32 number, zInt32 company) {
    missions.push_back(std::make_unique<zCVhMissionDataGo>());
    missions.back()->m_uMissionIndex = number;
    missions.back()->m_iCompanyIndex = company;
    library.m_apMissionData.Append(missions.back().get());
  }
  // Appends to what is already loaded. The hexes stay owned here, which is why the destructor
  // empties the ship's list instead of leaving them to the ship.
  void Load(const std::vector<zSCargo>& cargo) {
    for (const zSCargo& c : cargo) {
      hexes.push_back(std::make_unique<zCScoreCargoHex>(c.cargo, c.credits));
      ship->AppendCargoHex(hexes.back().get());
    }
  }
  bool Achieved(zUInt32 i) const { return player.m_abAchievementComplete[i]; }

  std::vector<std::unique_ptr<zCVhMissionDataGo>> missions;
  std::vector<std::unique_ptr<zCScoreCargoHex>> hexes;
  std::unique_ptr<zCVhShip> ship;
  zCVhRunScore score;
};

}  // namespace

// The rank is made of speed stars and cargo stars: class 0, 1 and 2 give 3, 2 and 1, class 3 gives
// none, and the cargo adds up to two when measured against the nominal capacity. Each row runs on
// a fresh fixture, so no profile carries over.
TEST(zVhRunScore, CreditsRankAndStarsFollowSpeedCargoAndTheMissionsBest) {
  struct zSCase {
    const char* what;
    zUInt32 speedClass;
    zUInt32 nominal;
    std::vector<zSCargo> cargo;
    zInt32 mission;
    zUInt32 bestBefore;
    // Expected.
    zUInt32 rank, credits, newStars, profileGain, bestAfter;
    bool achievement1, achievement23;
  };
  // The third row, traced: class 1 gives 2 stars and 60 of 100 gives 1, so the rank is 3; 200
  // credits at ratio 2 pay 400; over a best of 1 that is 2 new stars. Achievement 1 goes with rank
  // 5, achievement 23 with 150 cargo of 100.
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
    zSScoreRun run;
    run.manager.m_oRunData.m_uSpeedClass = c.speedClass;
    run.manager.m_oRunData.m_uContainerCapacity = c.nominal;
    run.manager.m_iMissionIndex = c.mission;
    run.Load(c.cargo);
    // A mission index outside the list has no record of its own, so record 0 is watched instead
    // and must keep its value. This also keeps -1 from being turned into a huge unsigned index.
    const zInt32 recorded = c.mission >= 0 && c.mission < 3 ? c.mission : 0;
    run.player.SetLevelReputation(zUInt32(recorded), c.bestBefore);
    // No row plays mission 2, so its 7 must survive every score.
    run.player.SetLevelReputation(2, 7);
    // A balance other than 0 tells adding the gain apart from overwriting the balance.
    run.player.m_uSpaceCredit = 1000;
    // Read after both records are set and before the score changes them. In the third row it is 1
    // + 7 = 8, and replacing the best of 1 by 3 makes it 10.
    const zUInt32 reputation = run.player.GetReputation();

    run.score.ComputeResults();

    EXPECT_EQ(run.score.m_uStarCount, c.rank);
    EXPECT_EQ(run.manager.m_oRunData.m_uRank, c.rank);
    EXPECT_EQ(run.score.m_uCreditGain, c.credits);
    EXPECT_EQ(run.manager.m_oRunData.m_uCredits, c.credits);
    EXPECT_EQ(run.score.m_uNewStars, c.newStars);
    EXPECT_EQ(run.score.m_uCreditsBefore, 1000u);
    EXPECT_EQ(run.score.m_uReputationBefore, reputation);
    EXPECT_EQ(run.player.m_uSpaceCredit, 1000u + c.profileGain);
    EXPECT_EQ(run.player.GetLevelReputation(zUInt32(recorded)), c.mission >= 0 && c.mission < 3 ? c.bestAfter : c.bestBefore);
    EXPECT_EQ(run.player.GetLevelReputation(2), 7u) << "another mission's record stays";
    EXPECT_EQ(run.player.GetReputation(), reputation - c.bestBefore + (c.mission >= 0 && c.mission < 3 ? c.bestAfter : c.bestBefore))
        << "the total follows the new best";
    EXPECT_EQ(run.Achieved(1), c.achievement1);
    EXPECT_EQ(run.Achieved(23), c.achievement23);
    // ComputeResults settles the results but leaves the counters for display at 0.
    EXPECT_EQ(run.score.m_uStarsShown, 0u);
    EXPECT_EQ(run.score.m_fCreditsShown, 0.0f);
  }
}

// Converting a float outside the unsigned range, or one that is not a number, is undefined in C++,
// so the product has to be bounded before it becomes credits.
TEST(zVhRunScore, ARatioOutsideTheCreditRangeEarnsWithinIt) {
  struct zSCase {
    const char* what;
    zFloat ratio;
    zUInt32 credits;
  };
  // With 1000 credits loaded: -2 gives -2000 and ends at 0, 1e10 gives 1e13 and ends at the
  // largest unsigned value, and 0.9995 gives 999.5 and ends at 999.
  const zSCase cases[] = {{"a ratio below 0", -2.0f, 0},
                          {"a ratio that is not a number", std::nanf(""), 0},
                          {"a product past the unsigned range", 1.0e10f, 0xffffffffu},
                          {"a fraction truncated toward zero", 0.9995f, 999}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSScoreRun run;
    run.library.m_afSpeedCreditRatio[1] = c.ratio;
    run.manager.m_oRunData.m_uSpeedClass = 1;
    run.manager.m_oRunData.m_uContainerCapacity = 100;
    run.Load({{100, 1000}});
    run.score.ComputeResults();
    EXPECT_EQ(run.score.m_uCreditGain, c.credits);
    // The balance starts at 0 here, so even the largest gain fits without wrapping.
    EXPECT_EQ(run.player.m_uSpaceCredit, c.credits);
  }
}

TEST(zVhRunScore, TheBestRanksReachingOneHundredAndFiftyCompleteTheReputationAchievementOnce) {
  zSScoreRun run;
  run.manager.m_oRunData.m_uSpeedClass = 1;
  run.manager.m_oRunData.m_uContainerCapacity = 100;
  // Full cargo that pays 0 credits: only the stars matter in this test.
  run.Load({{100, 0}});
  // Rank 4 on mission 0 adds 4 to the others' 145: one short.
  run.player.SetLevelReputation(1, 145);
  run.score.ComputeResults();
  EXPECT_EQ(run.player.GetReputation(), 149u);
  EXPECT_FALSE(run.Achieved(3));

  // The next score, one star better, brings the total to 150.
  zCVhRunScore next;
  // A fresh score on the same manager sees the same ship and profile, so the best of 4 from the
  // first score is what it has to beat.
  next.m_pRunManager = &run.manager;
  // Class 0 raises the speed stars from 2 to 3, so the rank becomes 5 and the total 145 + 5 = 150.
  run.manager.m_oRunData.m_uSpeedClass = 0;
  next.ComputeResults();
  EXPECT_EQ(next.m_uReputationBefore, 149u);
  EXPECT_EQ(next.m_uNewStars, 1u);
  EXPECT_EQ(run.player.GetReputation(), 150u);
  EXPECT_TRUE(run.Achieved(3));

  // Every later score asks again; the achievement stays completed.
  zCVhRunScore later;
  later.m_pRunManager = &run.manager;
  // Rank 5 again only equals the best, so the total stays at 150 and no star is new.
  later.ComputeResults();
  EXPECT_TRUE(run.Achieved(3));
  EXPECT_EQ(later.m_uNewStars, 0u);
}

// An achievement is tied to the mission's number, yet two list entries may carry the same one.
// Each row therefore runs twice, and even a met condition must not count when the later entry is
// played.
TEST(zVhRunScore, MissionAchievementsHoldOnlyOnTheFirstMissionOfTheirNumber) {
  struct zSCase {
    const char* what;
    zUInt32 number;
    // Run data and ship for the condition.
    zUInt32 pirates, hostiles, activeHexes;
    zUInt32 achievement;
    bool expected;
  };
  // The thresholds are tried from both sides: 150 + 50 kills pass and 150 + 49 fail, 10 active
  // hexes pass and 9 fail. The 500 hostiles beside 24 pirates show that mission 25 does not count
  // them as pirates.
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
      // The fixture's own missions are numbered 0 to 2, so these two are the only ones with the
      // row's number.
      run.AddMission(c.number, 1);
      run.player.m_aoLevelScore.Resize(5);
      run.manager.m_iMissionIndex = second ? 4 : 3;
      run.manager.m_oRunData.m_auCounters[zCVhRunData::kPiratesDestroyed] = c.pirates;
      run.manager.m_oRunData.m_auCounters[zCVhRunData::kHostileEntitiesDestroyed] = c.hostiles;
      // A 7 x 7 ship from (-3, -3): the first cells of its rows.
      for (zUInt32 i = 0; i < c.activeHexes; ++i) run.Add<zCVhShipHex>(*run.ship, 0, zInt(i % 7) - 3, zInt(i / 7) - 3);
      // Confirms the setup first; a hex that failed to become active would let the row with 9 pass
      // for the wrong reason.
      ASSERT_EQ(run.ship->CountActiveHexes(), c.activeHexes);
      run.score.ComputeResults();
      EXPECT_EQ(run.Achieved(c.achievement), c.expected && !second);
    }
  }
}

// The callback counts how often the score reports its end. Without boards Continue reports it
// directly; with boards Continue only starts them closing and leaves the report to the sequence.
TEST(zVhRunScore, ContinueSlidesTheBoardsOutAndTheScreenWithoutThemTellsTheRun) {
  zSScoreRun run;
  zInt32 closed = 0;
  struct zSCounter {
    zInt32* p;
    void Closed(zInt32) { ++*p; }
  } counter{&closed};
  run.score.Show(zCVhRunScore::zSCallback::Bind<&zSCounter::Closed>(&counter));
  run.score.OnContinue(nullptr);
  // The second press finds the score already closed and must not report again.
  run.score.OnContinue(nullptr);
  EXPECT_EQ(closed, 1) << "the screen without boards closes once";

  auto* board = new zCVhBoard();
  auto* panel = new zCVhBoard();
  board->Open(true);
  panel->Open(true);
  run.score.m_pScoreBoard = board;
  run.score.m_pPlayerPanel = panel;
  // Binds the callback anew, so the count staying at 1 shows that Continue held it back, not that
  // nothing was bound.
  run.score.Show(zCVhRunScore::zSCallback::Bind<&zSCounter::Closed>(&counter));
  run.score.OnContinue(nullptr);
  EXPECT_FALSE(board->m_oPanel.m_bTargetOpen);
  EXPECT_FALSE(panel->m_oPanel.m_bTargetOpen);
  EXPECT_EQ(run.score.m_pScoreBoard, board) << "sliding out destroys nothing";
  EXPECT_EQ(closed, 1) << "the boards' sequence, not the button, ends the score";
  // The boards were created here and handed to the score as plain pointers, so it has to let go of
  // them before the test ends.
  run.score.Release();
}

TEST(zVhRunScore, ReleaseTearsDownWhateverTheSequenceBuilt) {
  struct zSCase {
    const char* what;
    bool boards;
  };
  for (const zSCase c : {zSCase{"boards built", true}, zSCase{"left before the boards were built", false}}) {
    SCOPED_TRACE(c.what);
    zSScoreRun run;
    // Stands in for a state of the sequence and records the events it is sent. The time starts at
    // 1 and a null time is logged as -1, so neither a missing call nor a null time can pass for
    // the expected 0.
    struct zSStateLog : zCVhRunScore {
      void State(zUInt32 uEvent, const zSTimePair* pTime) {
        events.push_back(uEvent);
        dt = pTime ? pTime->m_fDt : -1.0f;
      }
      std::vector<zUInt32> events;
      zFloat dt = 1.0f;
    };
    zSStateLog score;
    score.m_pRunManager = &run.manager;
    // A pointer to a derived class's member may be cast to the base's type; calling it is valid
    // only because score really is a zSStateLog.
    score.m_pfnState = static_cast<zCVhRunScore::zFnState>(&zSStateLog::State);
    score.m_bScoreShown = true;
    if (c.boards) {
      score.m_pScoreBoard = new zCVhBoard();
      score.m_pPlayerPanel = new zCVhBoard();
    }
    // The hold and the gauges are switched on first, so that Release has something to undo.
    run.manager.m_bHold = true;
    run.ship->m_bShowHexGauges = true;

    score.Release();

    // Leaving is event 1 with a time step of 0. The state pointer is null afterwards, which is
    // what keeps the second Release from sending it again.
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

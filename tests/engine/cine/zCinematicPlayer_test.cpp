// The player over recording blocs: which bloc hears Begin, Update and End in which frame, with
// which pair, at the window edges, at the duration, while looping, stuck or disabled.
#include "engine/cine/zCinematicPlayer.h"

#include "zCineTestBlocs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The test blocs write to one shared log, so it is emptied before and after each test. Tests read
// it through zTakeCineTestLog, which also empties it, so an expectation lists just the calls made
// since the last take.
class zCinematicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zBuildCineTestRegistry();
    zCineTestLog().clear();
  }
  void TearDown() override { zCineTestLog().clear(); }

  void Frame(zFloat dt) { cinematic.m_oPlayer.Update(zSTimePair{dt, 0.0f}); }

  zCCinematic cinematic;
  // Names the player embedded in the cinematic, not a copy, so a change made through either is
  // seen through both.
  zCCinematicPlayer& player = cinematic.m_oPlayer;
};

// With beginNow, Play runs a pass of zero length at the start time. A's window, 0 to 1, holds 0
// and A gets both calls; Later starts at 0.5 and gets none.
TEST_F(zCinematicPlayerTest, PlayingFromZeroBeginsABlocAtZeroAtOnceWithTheZeroPair) {
  zAddCineTestBloc(cinematic, "A", 0.0f, 1.0f);
  zAddCineTestBloc(cinematic, "Later", 0.5f, 1.0f);
  player.Play(false, 0.0f, true);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Begin A {0, 0}", "Update A {0, 0}"}));
  EXPECT_TRUE(player.m_bIsPlaying);
  EXPECT_EQ(player.m_fCurTime, 0.0f);

  // Without beginNow nothing happens until the first frame.
  player.Stop();
  // Stopping has ended A. Its entry is dropped here so that the next check sees the second Play
  // alone.
  zTakeCineTestLog();
  player.Play(false, 0.0f, false);
  EXPECT_EQ(zTakeCineTestLog(), Log{});
}

// The frame runs from 1.5 to 3.5 and B's window from 2 to 3. The pair's first number is their
// overlap, 1; the second is the time reached inside the bloc, held at its duration, 1. The next
// frame, 3.5 to 4, misses the window, so it brings the End with an overlap of 0.
TEST_F(zCinematicPlayerTest, AFrameAcrossAWholeWindowBeginsAndUpdatesItThenTheNextEndsIt) {
  zAddCineTestBloc(cinematic, "B", 2.0f, 1.0f);
  player.Play(false, 1.5f, false);
  Frame(2.0f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Begin B {1, 1}", "Update B {1, 1}"}));
  Frame(0.5f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"End B {0, 1}"}));
  Frame(0.5f);
  EXPECT_EQ(zTakeCineTestLog(), Log{});
  EXPECT_EQ(player.m_fCurTime, 4.5f);
}

// Both edges belong to the window. The frames are 2.5 to 3, 3 to 3.5 and 3.5 to 4: the second
// touches the window at 3 alone, which still earns an Update, and the third lies past it.
TEST_F(zCinematicPlayerTest, AFrameEndingOnTheWindowsEndUpdatesItOnceMoreWithDtZeroBeforeItEnds) {
  zAddCineTestBloc(cinematic, "B", 2.0f, 1.0f);
  player.Play(false, 2.5f, false);
  Frame(0.5f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Begin B {0.5, 1}", "Update B {0.5, 1}"}));
  Frame(0.5f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Update B {0, 1}"}));
  Frame(0.5f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"End B {0, 1}"}));
}

// 9.8 + 0.5 gives 10.3, past the duration of 10. Late first gets its calls with the time not cut
// at 10: 10.3 - 9 = 1.3. An End caused by stopping carries the player's time and 0, unlike one
// caused by a frame.
TEST_F(zCinematicPlayerTest, PassingTheDurationEndsTheActiveBlocsAndStopsAtTimeZero) {
  cinematic.m_fDuration = 10.0f;
  zAddCineTestBloc(cinematic, "Late", 9.0f, 2.0f);
  zAddCineTestBloc(cinematic, "Early", 0.0f, 1.0f);
  player.Play(false, 9.8f, false);
  Frame(0.5f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Begin Late {0.5, 1.3}", "Update Late {0.5, 1.3}", "End Late {10.3, 0}"}));
  EXPECT_FALSE(player.m_bIsPlaying);
  EXPECT_EQ(player.m_fCurTime, 0.0f);
  Frame(0.5f);
  EXPECT_EQ(zTakeCineTestLog(), Log{}) << "a stopped player advances nothing";
}

// First stands ahead of Last in the cinematic, yet its calls come later: the wrap ends the active
// blocs at 10.3, then runs a zero-length pass at 0.
TEST_F(zCinematicPlayerTest, ALoopRestartsAtZeroEndingEveryActiveBlocBeforeTheBlocsAtZeroBegin) {
  cinematic.m_fDuration = 10.0f;
  zAddCineTestBloc(cinematic, "First", 0.0f, 1.0f);
  zAddCineTestBloc(cinematic, "Last", 9.0f, 2.0f);
  player.Play(true, 9.8f, false);
  Frame(0.5f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Begin Last {0.5, 1.3}", "Update Last {0.5, 1.3}", "End Last {10.3, 0}",
                                     "Begin First {0, 0}", "Update First {0, 0}"}));
  EXPECT_EQ(player.m_fCurTime, 0.0f) << "the time restarts at 0, not at 0.3";
  EXPECT_TRUE(player.m_bIsPlaying);
  EXPECT_TRUE(player.m_bIsLooping);
  Frame(0.25f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Update First {0.25, 0.25}"}));
}

// The frame to 5 leaves D's window, 0 to 1, but a disabled bloc gets no End from it and stays
// active. Stop ends it whatever its enabled flag, and the 5 in the pair shows that the time did
// advance.
TEST_F(zCinematicPlayerTest, ADisabledActiveBlocIsLeftAloneByFramesAndEndedByStop) {
  zCCineTestBloc* bloc = zAddCineTestBloc(cinematic, "D", 0.0f, 1.0f);
  player.Play(false, 0.0f, true);
  zTakeCineTestLog();
  bloc->m_bEnabled = false;
  Frame(5.0f);
  EXPECT_EQ(zTakeCineTestLog(), Log{});
  EXPECT_TRUE(bloc->m_bActive);
  player.Stop();
  EXPECT_EQ(zTakeCineTestLog(), (Log{"End D {5, 0}"}));
  EXPECT_FALSE(player.m_bIsPlaying);
  EXPECT_EQ(player.m_fCurTime, 0.0f);
}

// The time is 1 when the player gets stuck, so each later frame is a zero-length pass at 1:
// overlap 0, bloc time 1.
TEST_F(zCinematicPlayerTest, AStuckPlayerKeepsItsTimeAndUpdatesItsActiveBlocsWithDtZero) {
  zAddCineTestBloc(cinematic, "S", 0.0f, 4.0f);
  player.Play(true, 0.0f, true);
  Frame(1.0f);
  zTakeCineTestLog();
  player.m_bIsStuck = true;
  Frame(1.0f);
  Frame(1.0f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Update S {0, 1}", "Update S {0, 1}"}));
  EXPECT_EQ(player.m_fCurTime, 1.0f);
  // Stopping keeps the flags.
  player.Stop();
  EXPECT_TRUE(player.m_bIsStuck);
  EXPECT_TRUE(player.m_bIsLooping);
}

TEST_F(zCinematicPlayerTest, AnAppliedStateBeginsNothingUntilTheNextUpdate) {
  zAddCineTestBloc(cinematic, "A", 2.0f, 1.0f);
  const zSCinePlayState state{true, true, false, 2.5f};
  player.ApplyState(state);
  EXPECT_EQ(zTakeCineTestLog(), Log{});
  EXPECT_TRUE(player.m_bIsPlaying);
  EXPECT_TRUE(player.m_bIsLooping);
  EXPECT_EQ(player.m_fCurTime, 2.5f);
  Frame(0.25f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Begin A {0.25, 0.75}", "Update A {0.25, 0.75}"}));

  // A state that is not playing stops the player (ending its blocs) and only takes the flags.
  player.ApplyState(zSCinePlayState{false, false, true, 7.0f});
  EXPECT_EQ(zTakeCineTestLog(), (Log{"End A {2.75, 0}"}));
  EXPECT_FALSE(player.m_bIsPlaying);
  // The 7 in the state is dropped, because stopping puts the time at 0.
  EXPECT_EQ(player.m_fCurTime, 0.0f);
  EXPECT_TRUE(player.m_bIsStuck);
  EXPECT_FALSE(player.m_bIsLooping);
}

// Looping is on, yet four frames of 5 reach 20 without a restart: with a duration of 0 or less
// there is no end to pass.
TEST_F(zCinematicPlayerTest, AZeroOrNegativeDurationPlaysOpenEnded) {
  for (zFloat duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    cinematic.m_fDuration = duration;
    player.Play(true, 0.0f, true);
    for (int i = 0; i < 4; ++i) Frame(5.0f);
    EXPECT_TRUE(player.m_bIsPlaying);
    EXPECT_EQ(player.m_fCurTime, 20.0f);
    player.Stop();
  }
}

TEST_F(zCinematicPlayerTest, PlayingAgainStopsFirstAndTheFreshPlayerHasNoTime) {
  zCCinematic fresh;
  // Until the first Play the time is -FLT_MAX, which differs from the 0 that Stop leaves.
  EXPECT_EQ(fresh.m_oPlayer.m_fCurTime, -FLT_MAX);
  EXPECT_EQ(fresh.m_oPlayer.m_pCinematic, &fresh);
  EXPECT_FALSE(fresh.m_oPlayer.m_bIsPlaying);

  zAddCineTestBloc(cinematic, "A", 0.0f, 10.0f);
  player.Play(false, 0.0f, true);
  Frame(1.0f);
  zTakeCineTestLog();
  player.Play(false, 3.0f, true);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"End A {1, 0}", "Begin A {0, 3}", "Update A {0, 3}"}));
}

// The window is the single point 1. The frame 0 to 1 touches it with its end, 1 to 1.5 with its
// start, and 1.5 to 2 misses it.
TEST_F(zCinematicPlayerTest, ABlocOfDurationZeroBeginsWhenAFrameTouchesItsStart) {
  zAddCineTestBloc(cinematic, "Z", 1.0f, 0.0f);
  player.Play(false, 0.0f, false);
  Frame(1.0f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Begin Z {0, 0}", "Update Z {0, 0}"}));
  Frame(0.5f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Update Z {0, 0}"})) << "the frame starts on the window's end";
  Frame(0.5f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"End Z {0, 0}"}));
}

// Begins by adding a bloc at its own start to its cinematic, as an editor hook might.
class zCCineTestSpawnerBloc : public zCCineTestBloc {
 public:
  // The append grows the cinematic's bloc array while the player is still in its pass over it.
  void Begin(const zSTimePair& time) override {
    zCCineTestBloc::Begin(time);
    zAddCineTestBloc(*m_pOwnerCinematic, "Spawned", m_fStartTime, 1.0f);
  }
};

// Spawned starts at 0 as well, so it would log at once if the pass of Play took in blocs added on
// the way. Its first calls come with the frame 0 to 0.5.
TEST_F(zCinematicPlayerTest, ABlocAddedDuringAFrameIsFirstVisitedInTheNextFrame) {
  auto* spawner = new zCCineTestSpawnerBloc;
  spawner->m_sBlocName = "Spawner"_zl;
  spawner->m_pOwnerCinematic = &cinematic;
  cinematic.m_vpBlocs.Append(spawner);
  player.Play(false, 0.0f, true);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Begin Spawner {0, 0}", "Update Spawner {0, 0}"}));
  ASSERT_EQ(cinematic.m_vpBlocs.GetCount(), 2u);
  // The spawner was made without its meta class: the test destroys it, not the cinematic.
  cinematic.m_vpBlocs.RemoveAt(0);
  delete spawner;
  Frame(0.5f);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Begin Spawned {0.5, 0.5}", "Update Spawned {0.5, 0.5}"}));
}

}  // namespace

// The cinematic component: plays through the scene's one shared updater, plays once when asked,
// auto-plays on start, is placed at an owner that belongs to a level, keeps its play state for the
// state save, and reads old and damaged files.

#include "engine/components/zGoCptCinematic.h"

#include "engine/cine/zCineTestBlocs.h"
#include "engine/components/zGoCptSharedUpdater.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zPosRotGo.h"
#include "zCinematicUpdaterProbe.h"
#include "zComponentLoadCheck.h"
#include "zGeometryTestData.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

namespace {

using zTCinematicPlayers = zTGoCptSharedUpdater<zCGoCptCinematic, &zCGoCptCinematic::Step>;

// The class's record header in a text file at 1.5.
const std::string kHeader15 = "zCGoCptCinematic[23534660](1.5)";

// The test bloc classes are announced beside the component, so a cinematic and the blocs it holds
// can be saved and read back in these tests.
void BuildCinematicRegistry() {
  BuildComponentRegistry({Z_META_ANNOUNCE(zICineBloc), Z_META_ANNOUNCE(zCCinematic), Z_META_ANNOUNCE(zCCineTestBloc),
                          Z_META_ANNOUNCE(zCCineTestOtherBloc), Z_META_ANNOUNCE(zCGoCptCinematic),
                          Z_META_ANNOUNCE(zCGameLevel), Z_META_ANNOUNCE(zCGameScene)});
}

// An owner in the scene with its cinematic component, whose cinematic lasts the duration and holds
// one test bloc over its whole length.
struct zSCineOwner {
  // Nothing is registered or started here, because the tests set flags, a level or a transform on
  // the pair first. The bloc runs from zero to the duration, so it ends together with its
  // cinematic.
  zSCineOwner(zCGameScene& scene, const char* bloc, zFloat duration) {
    m_oOwner.m_pScene = &scene;
    m_oOwner.AddComponent("cine"_zl, &m_oCpt);
    m_oCpt.m_oCine.m_fDuration = duration;
    zAddCineTestBloc(m_oCpt.m_oCine, bloc, 0.0f, duration);
  }
  // Stops before it unregisters, and does each only when the owner is in that state, so a test may
  // leave the owner wherever it likes. The body runs while both members are still alive. A pair
  // made inside a loop is taken down at the end of each pass, before the next one uses the same
  // scene.
  ~zSCineOwner() {
    if (m_oOwner.IsStarted()) m_oOwner.Stop();
    if (m_oOwner.IsRegistered()) m_oOwner.Unregister();
  }
  // Reads the player's own flag and says nothing about the updater, which is why the tests check
  // the component's place in the updater separately.
  bool Playing() const { return m_oCpt.m_oCine.m_oPlayer.m_bIsPlaying; }

  zCPosRotGo m_oOwner;
  zCGoCptCinematic m_oCpt;
};

class CinematicComponents : public ::testing::Test {
 protected:
  // The log is shared by the tests of the process, so taking it here drops what an earlier test
  // left behind.
  void SetUp() override {
    BuildCinematicRegistry();
    zTakeCineTestLog();
  }
  // Time moves only through the scene's updaters, so a cinematic that has not joined one stands
  // still however many frames run.
  void Frame(zFloat dt) {
    const zSTimePair time{dt, 0.0f};
    m_oScene.RunUpdaters(&time);
  }
  // Outlives the owners that the test bodies create, whose destructors still stop and unregister
  // against it.
  zCGameScene m_oScene;
};

TEST_F(CinematicComponents, PlayWithAdvanceNowBeginsABlocAtZeroBeforeTheFirstFrame) {
  for (bool advanceNow : {false, true}) {
    SCOPED_TRACE(advanceNow ? "advance now" : "on the first frame");
    zTakeCineTestLog();
    zSCineOwner a(m_oScene, "A", 2.0f);
    a.m_oOwner.Register();
    // Registering prepares the bloc but does not begin it. Taking the log here also empties it, so
    // the next check sees only what Play wrote.
    EXPECT_EQ(zTakeCineTestLog(), std::vector<std::string>{"Prepare A"});
    a.m_oCpt.Play(false, advanceNow);
    const std::vector<std::string> atOnce = {"Begin A {0, 0}", "Update A {0, 0}"};
    EXPECT_EQ(zTakeCineTestLog(), advanceNow ? atOnce : std::vector<std::string>{});
    // The component joins the updater in both cases, before any frame has run.
    EXPECT_TRUE(zIsInCinematicUpdater(m_oScene, a.m_oCpt));
    Frame(0.5f);
    // A bloc begun by Play must not begin again on the frame, so only the Update line is left for
    // the advanceNow case.
    const std::vector<std::string> first =
        advanceNow ? std::vector<std::string>{"Update A {0.5, 0.5}"} : std::vector<std::string>{"Begin A {0.5, 0.5}", "Update A {0.5, 0.5}"};
    EXPECT_EQ(zTakeCineTestLog(), first);
  }
}

TEST_F(CinematicComponents, TwoPlayingComponentsShareOneUpdaterThatGoesWhenBothHaveEnded) {
  zSCineOwner a(m_oScene, "A", 1.0f), b(m_oScene, "B", 2.0f);
  a.m_oOwner.Register();
  b.m_oOwner.Register();
  a.m_oCpt.Play(false, false);
  b.m_oCpt.Play(false, false);
  // The pointer is kept to show later that the same updater goes on serving B after A has left.
  auto* updater = zTCinematicPlayers::Find(m_oScene);
  ASSERT_NE(updater, nullptr);
  EXPECT_EQ(updater->GetObjects().GetCount(), 2u);
  EXPECT_EQ(updater->GetPriority(), 0);

  Frame(1.5f);  // A passes its end and leaves during the walk; B goes on.
  EXPECT_FALSE(a.Playing());
  EXPECT_FALSE(zIsInCinematicUpdater(m_oScene, a.m_oCpt));
  ASSERT_EQ(zTCinematicPlayers::Find(m_oScene), updater);
  EXPECT_EQ(updater->GetObjects().GetCount(), 1u);
  // B reaches 1.5 + 1.0 = 2.5, past its 2.0. From here the updater is looked up afresh and the old
  // pointer is not read, since the last player to leave takes the updater out of the scene.
  Frame(1.0f);
  EXPECT_FALSE(b.Playing());
  EXPECT_EQ(zTCinematicPlayers::Find(m_oScene), nullptr) << "the emptied updater is gone from the scene's list";
  const std::vector<std::string> log = zTakeCineTestLog();
  // End carries the time actually reached and not the duration: 1.5 for a cinematic of 1.0, and
  // 2.5 for one of 2.0.
  EXPECT_NE(std::find(log.begin(), log.end(), "End A {1.5, 0}"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "End B {2.5, 0}"), log.end());
}

// Follows the has-played mark through its life: Play sets it, neither StopPlaying nor reaching the
// end clears it, and stopping the owner does.
TEST_F(CinematicComponents, PlayOnlyOnceIgnoresPlaysUntilTheComponentStops) {
  zSCineOwner a(m_oScene, "A", 1.0f);
  a.m_oCpt.m_bPlayOnlyOnce = true;
  a.m_oOwner.Register();
  a.m_oOwner.Start();
  a.m_oCpt.Play(false, false);
  // The mark is set by Play itself, before any frame and long before the end.
  EXPECT_TRUE(a.m_oCpt.HasPlayed());
  a.m_oCpt.StopPlaying();
  a.m_oCpt.Play(false, false);
  EXPECT_FALSE(a.Playing()) << "stopping the play is not stopping the component";

  // Played to its end, it still does not play again; a stopped component does.
  a.m_oOwner.Stop();
  // The restart has cleared the mark, so the next Play is accepted; the frame of 2.0 then carries
  // the cinematic past its end at 1.0.
  a.m_oOwner.Start();
  a.m_oCpt.Play(false, false);
  Frame(2.0f);
  EXPECT_FALSE(a.Playing());
  a.m_oCpt.Play(false, false);
  EXPECT_FALSE(a.Playing());
  a.m_oOwner.Stop();
  // The mark is gone as soon as the owner stops, without a new start. The Play below therefore
  // works on an owner that is registered but stopped.
  EXPECT_FALSE(a.m_oCpt.HasPlayed());
  a.m_oCpt.Play(false, false);
  EXPECT_TRUE(a.Playing());
  EXPECT_TRUE(zIsInCinematicUpdater(m_oScene, a.m_oCpt));
}

// Both passes step 1.5 through a cinematic of 1.0. The plain one ends and leaves the updater,
// while the looping one passes its end and stays in it.
TEST_F(CinematicComponents, AutoPlayStartsAtStartWithTheAutoPlayLoopFlag) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    zSCineOwner a(m_oScene, "A", 1.0f);
    a.m_oCpt.m_bAutoPlayOnStart = true;
    a.m_oCpt.m_bLoopWhenAutoPlay = loop;
    a.m_oOwner.Register();
    // Registering alone must not trigger the auto-play; it belongs to Start.
    EXPECT_FALSE(a.Playing());
    a.m_oOwner.Start();
    EXPECT_TRUE(a.Playing());
    EXPECT_EQ(a.m_oCpt.m_oCine.m_oPlayer.m_bIsLooping, loop);
    Frame(1.5f);
    EXPECT_EQ(a.Playing(), loop);
    EXPECT_EQ(zIsInCinematicUpdater(m_oScene, a.m_oCpt), loop);
  }
  zSCineOwner quiet(m_oScene, "Q", 1.0f);
  quiet.m_oOwner.Register();
  quiet.m_oOwner.Start();
  EXPECT_FALSE(quiet.Playing()) << "without auto play nothing plays on start";
}

TEST_F(CinematicComponents, TheOriginIsTheOwnersTransformOnlyForAnOwnerInALevel) {
  // Declared outside the loop so that it outlives the owner that points to it.
  zCGameLevel level;
  for (bool inLevel : {false, true}) {
    SCOPED_TRACE(inLevel ? "in a level" : "outside any level");
    zSCineOwner a(m_oScene, "A", 1.0f);
    // Position, rotation and level are all set before Register, because the checks read the origin
    // right after it, with no start or frame between.
    a.m_oOwner.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
    a.m_oOwner.SetRotation(zCQuaternion::RotationY(0.5f));
    if (inLevel) a.m_oOwner.m_pLevel = &level;
    a.m_oOwner.Register();
    const zCCinematic& cine = a.m_oCpt.m_oCine;
    zCMatrix4 expected;
    zCMatrix4::SetRotationTranslation(zCQuaternion::RotationY(0.5f), zCVec3(1.0f, 2.0f, 3.0f), expected);
    const zCMatrix4& origin = cine.m_mReferenceTransform;
    // Outside a level the origin stays the identity although the owner has been moved and turned,
    // so the blocs' positions are then not shifted by the owner.
    const zCMatrix4& want = inLevel ? expected : zCMatrix4::Identity;
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(origin.value[i], want.value[i]) << i;
    // The scene is handed on only together with the level: the owner has a scene in both passes,
    // yet the context stays null without a level.
    EXPECT_EQ(cine.m_pContextScene, inLevel ? &m_oScene : nullptr);
    EXPECT_EQ(cine.m_pContextLevel, inLevel ? &level : nullptr);
    // Preparation does not depend on the level. It happens on Register in both passes and is
    // undone by Unregister.
    EXPECT_TRUE(cine.m_bBlocsPrepared);
    a.m_oOwner.Unregister();
    EXPECT_FALSE(cine.m_bBlocsPrepared);
  }
}

TEST_F(CinematicComponents, APlayStateIsRestoredWhenSavedAndOnlyStopsAPlayOnceCinematicOtherwise) {
  zSCineOwner source(m_oScene, "S", 5.0f);
  source.m_oCpt.m_bSavePlayState = true;
  source.m_oOwner.Register();
  source.m_oCpt.Play(false, false);
  Frame(2.5f);
  const zSCinematicGoRecord saved = source.m_oCpt.GetPlayState();
  EXPECT_TRUE(saved.m_bIsPlaying);
  EXPECT_FLOAT_EQ(saved.m_fCurTime, 2.5f);
  EXPECT_TRUE(saved.m_bHasEverPlayed);
  // Takes the source out of the updater. Otherwise it would keep the updater alive, and the later
  // check that none is left would fail.
  source.m_oCpt.StopPlaying();

  zSCineOwner restored(m_oScene, "R", 5.0f);
  restored.m_oCpt.m_bSavePlayState = true;
  restored.m_oOwner.Register();
  // No Play is called on this component: applying the record alone has to set the time to 2.5,
  // mark it as playing and join it to the updater.
  restored.m_oCpt.ApplyPlayState(saved);
  EXPECT_TRUE(restored.Playing());
  EXPECT_FLOAT_EQ(restored.m_oCpt.m_oCine.m_oPlayer.m_fCurTime, 2.5f);
  EXPECT_TRUE(zIsInCinematicUpdater(m_oScene, restored.m_oCpt));
  ASSERT_NE(zTCinematicPlayers::Find(m_oScene), nullptr);
  // A state that does not play takes it out of the updater again.
  restored.m_oCpt.ApplyPlayState(zSCinematicGoRecord{});
  EXPECT_FALSE(restored.Playing());
  EXPECT_FALSE(zIsInCinematicUpdater(m_oScene, restored.m_oCpt));
  EXPECT_EQ(zTCinematicPlayers::Find(m_oScene), nullptr);

  // Without m_bSavePlayState the time is not kept, and a played play-once cinematic stops.
  zSCineOwner once(m_oScene, "O", 5.0f);
  once.m_oCpt.m_bPlayOnlyOnce = true;
  once.m_oOwner.Register();
  once.m_oCpt.Play(false, false);
  Frame(1.0f);
  // The record still says that the cinematic plays; only its time is replaced by -FLT_MAX, so a
  // reader must not take that value for a position.
  const zSCinematicGoRecord unsaved = once.m_oCpt.GetPlayState();
  EXPECT_EQ(unsaved.m_fCurTime, -FLT_MAX);
  EXPECT_TRUE(unsaved.m_bIsPlaying);
  once.m_oCpt.ApplyPlayState(unsaved);
  // Applying the record stops the running cinematic even though the record says it is playing, and
  // the has-played mark stays set, so a later Play is still refused.
  EXPECT_FALSE(once.Playing());
  EXPECT_FALSE(zIsInCinematicUpdater(m_oScene, once.m_oCpt));
  EXPECT_TRUE(once.m_oCpt.HasPlayed());
}

TEST_F(CinematicComponents, RoundTripsInBothFormatsAndOldFilesPlayOnceWhenTheyAutoPlay) {
  zCGoCptCinematic source;
  source.m_bAutoPlayOnStart = true;
  source.m_bLoopWhenAutoPlay = true;
  source.m_bSavePlayState = true;
  source.m_oCine.m_fDuration = 3.0f;
  zAddCineTestBloc(source.m_oCine, "Kept", 0.5f, 2.0f);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCGoCptCinematic loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    EXPECT_TRUE(loaded.m_bAutoPlayOnStart);
    EXPECT_TRUE(loaded.m_bLoopWhenAutoPlay);
    EXPECT_FALSE(loaded.m_bPlayOnlyOnce);
    EXPECT_TRUE(loaded.m_bSavePlayState);
    EXPECT_FLOAT_EQ(loaded.m_oCine.m_fDuration, 3.0f);
    ASSERT_EQ(loaded.m_oCine.m_vpBlocs.GetCount(), 1u);
    EXPECT_STREQ(loaded.m_oCine.m_vpBlocs[0]->m_sBlocName.GetText(), "Kept");
    // The back pointer has to lead to the loaded cinematic, not to the one that was saved.
    EXPECT_EQ(loaded.m_oCine.m_vpBlocs[0]->m_pOwnerCinematic, &loaded.m_oCine);
    // Saving the loaded copy again must give the same output, which also covers saved values not
    // compared one by one above.
    EXPECT_EQ(format.pfnSave(loaded), format.pfnSave(source));
  }

  // A 1.3 file holds neither of the last two flags.
  const std::string text = zTestSaveGraphText(source);
  // Builds the old file from a current one: the version in the header is lowered, then the lines
  // of the two flags are dropped, so header and contents agree.
  std::string old = zCineTestReplace(text, kHeader15, "zCGoCptCinematic[23534660](1.3)");
  old = zCineTestDropLines(zCineTestDropLines(old, "m_bPlayOnlyOnce"), "m_bSavePlayState");
  for (bool autoPlay : {true, false}) {
    SCOPED_TRACE(autoPlay ? "auto play" : "no auto play");
    zCGoCptCinematic loaded;
    // Starts from the opposite of the expected value, so the check passes only if loading really
    // writes the flag. With auto play it goes from false to true, without it from true to false.
    loaded.m_bPlayOnlyOnce = !autoPlay;
    const std::string file = autoPlay ? old : zCineTestReplace(old, "m_bAutoPlayOnStart=1", "m_bAutoPlayOnStart=0");
    ASSERT_TRUE(zTestLoadGraphText(loaded, file)) << file;
    EXPECT_EQ(loaded.m_bPlayOnlyOnce, autoPlay);
    EXPECT_FALSE(loaded.m_bSavePlayState);
  }
}

TEST_F(CinematicComponents, DamagedOrForeignVersionsAreRefusedWithOneLineAndChangeNothing) {
  // Counted before the source gets its bloc, which is the one extra bloc allowed at the end. A
  // higher count then means a leak from a failed load.
  const int live = zCineTestLiveBlocs();
  zCGoCptCinematic source;
  source.m_bAutoPlayOnStart = true;
  source.m_oCine.m_fDuration = 3.0f;
  zAddCineTestBloc(source.m_oCine, "Kept", 0.5f, 2.0f);
  const std::string text = zTestSaveText(source);
  // One minor version above 1.5, another major version, and a flag whose value cannot be read. The
  // last one has a valid header, so it fails only once the contents are being read.
  const std::vector<std::string> damaged = {
      zCineTestReplace(text, kHeader15, "zCGoCptCinematic[23534660](1.6)"),
      zCineTestReplace(text, kHeader15, "zCGoCptCinematic[23534660](2.5)"),
      zCineTestReplace(text, "m_bSavePlayState=0", "m_bSavePlayState=maybe"),
  };
  zExpectDamagedLoadsChangeNothing<zCGoCptCinematic>(
      source, damaged,
      [](zCGoCptCinematic& target) {
        // Each marked value differs from the source's, so anything a failed load lets through
        // shows up in the checks below.
        target.m_bPlayOnlyOnce = true;
        target.m_oCine.m_fDuration = 9.0f;
        zAddCineTestBloc(target.m_oCine, "Mark", 1.0f, 1.0f);
      },
      [](const zCGoCptCinematic& target) {
        EXPECT_TRUE(target.m_bPlayOnlyOnce);
        // The source has this flag set, so false here shows that the value read before the failure
        // was not kept.
        EXPECT_FALSE(target.m_bAutoPlayOnStart);
        EXPECT_FLOAT_EQ(target.m_oCine.m_fDuration, 9.0f);
        ASSERT_EQ(target.m_oCine.m_vpBlocs.GetCount(), 1u);
        EXPECT_STREQ(target.m_oCine.m_vpBlocs[0]->m_sBlocName.GetText(), "Mark");
      });
  // The blocs that failed loads read were destroyed once, and the marked ones with their targets.
  EXPECT_EQ(zCineTestLiveBlocs(), live + 1);
}

}  // namespace

// The cinematic object: its class block, the script methods over its component's player, the state
// save in both directions and its saved form.

#include "engine/components/zCinematicGo.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zValueHolder.h"
#include "engine/cine/zCineTestBlocs.h"
#include "engine/game/zGameLevel.h"
#include "common/core/zValidation.h"
#include "zCinematicUpdaterProbe.h"
#include "zComponentLoadCheck.h"
#include "zGeometryTestData.h"
#include "zTestClassBlock.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>

namespace {

// Drives a cinematic object through its reflected script methods, found by these ids, and reads
// the effect from the component's player, the log the test blocs write and the scene's shared
// updater. The fixture builds the registry, then gives the object a scene and one bloc. A test
// sets its options, registers and starts the object, and then plays it. Taking the log also
// empties it, so a test takes it once before the step it measures. The later tests carry the same
// object through saved states, files and a damaged level.
constexpr zUInt32 kPlay = 0x2522a95, kPlayLoop = 0x6e66ea4, kStop = 0x2522a96, kIsPlaying = 0x7041d43,
                  kHasEverPlayed = 0x7041d44;

void BuildCinematicGoRegistry() {
  BuildComponentRegistry({Z_META_ANNOUNCE(zICineBloc), Z_META_ANNOUNCE(zCCinematic), Z_META_ANNOUNCE(zCCineTestBloc),
                          Z_META_ANNOUNCE(zCCineTestOtherBloc), Z_META_ANNOUNCE(zCGoCptCinematic),
                          Z_META_ANNOUNCE(zIGoState), Z_META_ANNOUNCE(zCCinematicGoState), Z_META_ANNOUNCE(zCCinematicGo)});
}

// Goes through the reflected method, as a script would. A missing id fails the test without ending
// it and answers false; an empty holder answers false too, so the result of a play or stop call
// says nothing about its success.
bool Call(zCCinematicGo& object, zUInt32 id) {
  const zCMetaMethod* method = object.GetMetaClass()->FindMethodById(id, false);
  EXPECT_NE(method, nullptr) << std::hex << id;
  if (!method) return false;
  zCTArray<zCValueHolder> arguments;
  zCValueHolder result;
  EXPECT_TRUE(method->Invoke(&object, arguments, &result));
  // Only the two questions answer; the others leave the holder empty.
  return result.GetInstance() && *static_cast<const zBool*>(result.GetInstance());
}

}  // namespace

class CinematicObjects : public ::testing::Test {
 protected:
  // Leaves the object unregistered and not started, so that a test can still set options such as
  // m_bPlayOnlyOnce first.
  void SetUp() override {
    BuildCinematicGoRegistry();
    zTakeCineTestLog();
    m_oObject.m_pScene = &m_oScene;
    m_oObject.m_oCinematicCpt.m_oCine.m_fDuration = 5.0f;
    // Start 0 and length 5 fill the whole duration, so the bloc is active at the 0, 0.5, 1 and 2
    // second times used below.
    zAddCineTestBloc(m_oObject.m_oCinematicCpt.m_oCine, "A", 0.0f, 5.0f);
  }
  // Stops before unregistering. Both steps are guarded because some tests never register or start
  // the fixture's object.
  void TearDown() override {
    if (m_oObject.IsStarted()) m_oObject.Stop();
    if (m_oObject.IsRegistered()) m_oObject.Unregister();
  }
  void Frame(zFloat dt) {
    // The first member moves the player: Frame(1.0f) takes Time() from 0 to 1.
    const zSTimePair time{dt, 0.0f};
    m_oScene.RunUpdaters(&time);
  }
  zFloat Time() const { return m_oObject.m_oCinematicCpt.m_oCine.m_oPlayer.m_fCurTime; }
  // Declared before the object, so the object is destroyed first and its m_pScene never outlives
  // the scene.
  zCGameScene m_oScene;
  zCCinematicGo m_oObject;
};

TEST_F(CinematicObjects, TheRegistryCreatesItByIdWithItsClassBlock) {
  zCMetaClass* meta = zExpectClassBlock(0x19d9234, zCCinematicGo::GetStaticMetaClass(), "zCGameObject", 1, 0, "Cinematic",
                                        "@ui\\cine-go.png");
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->GetCategory().m_sName.GetText(), zGetLevelBuildingCategory().m_sName.GetText());
  EXPECT_TRUE(meta->HasFlags(zMETA_CALLABLE));
  // Icons are compared as exact text: the stop icon has no leading "@", and the two questions have
  // an empty one.
  const struct {
    zUInt32 id;
    const char* name;
    const char* icon;
  } methods[] = {{kPlay, "Sc_PlayCinematic", "@ui\\16-arrow-right.png"},
                 {kPlayLoop, "Sc_PlayCinematicLoop", "@ui\\16-arrow-right.png"},
                 {kStop, "Sc_StopCinematic", "ui\\16-square-red.png"},
                 {kIsPlaying, "Sc_IsPlayingCinematic", ""},
                 {kHasEverPlayed, "Sc_HasEverPlayed", ""}};
  for (const auto& m : methods) {
    const zCMetaMethod* method = meta->FindMethodById(m.id, false);
    ASSERT_NE(method, nullptr) << m.name;
    EXPECT_STREQ(method->GetName().GetText(), m.name);
    EXPECT_STREQ(method->GetIcon().GetText(), m.icon) << m.name;
  }
  EXPECT_EQ(m_oObject.GetStateMetaClass(), zCCinematicGoState::GetStaticMetaClass());
  // The owner is already set here, before any Register or Start.
  EXPECT_EQ(m_oObject.m_oCinematicCpt.m_pOwner, &m_oObject);
  zSBounds bounds;
  m_oObject.GetBounds(bounds);
  // A minimum above the maximum is an inverted box, which stands for an object without extent.
  EXPECT_GT(bounds.m_oBox.m_v3Min.m_fX, bounds.m_oBox.m_v3Max.m_fX) << "no extent";
}

TEST_F(CinematicObjects, APlayGoesOnWhilePlayingAndAStopMakesTheNextPlayStartFromZero) {
  m_oObject.Register();
  m_oObject.Start();
  EXPECT_FALSE(Call(m_oObject, kIsPlaying));
  EXPECT_FALSE(Call(m_oObject, kHasEverPlayed));
  zTakeCineTestLog();
  Call(m_oObject, kPlay);
  EXPECT_EQ(zTakeCineTestLog(), (std::vector<std::string>{"Begin A {0, 0}", "Update A {0, 0}"}))
      << "a bloc at 0 begins within the play";
  Frame(1.0f);
  Call(m_oObject, kPlay);
  EXPECT_FLOAT_EQ(Time(), 1.0f) << "a playing cinematic is not restarted";
  // A loop play during a running play is ignored as a whole: it neither rewinds nor turns looping
  // on.
  Call(m_oObject, kPlayLoop);
  EXPECT_FALSE(m_oObject.m_oCinematicCpt.m_oCine.m_oPlayer.m_bIsLooping);
  EXPECT_TRUE(Call(m_oObject, kIsPlaying));

  Call(m_oObject, kStop);
  EXPECT_FALSE(Call(m_oObject, kIsPlaying));
  EXPECT_FALSE(zIsInCinematicUpdater(m_oScene, m_oObject.m_oCinematicCpt));
  // The same call now takes effect, because the stop ended the play at 1 s: time returns to 0 and
  // the loop flag is set.
  Call(m_oObject, kPlayLoop);
  EXPECT_FLOAT_EQ(Time(), 0.0f);
  EXPECT_TRUE(m_oObject.m_oCinematicCpt.m_oCine.m_oPlayer.m_bIsLooping);
  EXPECT_TRUE(Call(m_oObject, kHasEverPlayed));
}

TEST_F(CinematicObjects, ARestartRewindsEvenWhilePlayingAndAdvancesByThePairUnlessHeldOrPlayedOnce) {
  // A refused restart leaves the player as it was: 2 s for the one still playing, 0 after a stop,
  // and -FLT_MAX for a player that has never played. An accepted one ends an active bloc at its
  // old time before beginning it again at the new one.
  const struct {
    const char* what;
    bool playOnce, playFirst, stopFirst, stuck;
    // Expected.
    bool restarted;
    zFloat time;
    std::vector<std::string> log;
  } cases[] = {
      {"never played", false, false, false, false, true, 0.5f, {"Begin A {0.5, 0.5}", "Update A {0.5, 0.5}"}},
      {"playing at 2 s: the active bloc ends, the play starts over", false, true, false, false, true, 0.5f,
       {"End A {2, 0}", "Begin A {0.5, 0.5}", "Update A {0.5, 0.5}"}},
      {"played once, stopped, may play again", false, true, true, false, true, 0.5f,
       {"Begin A {0.5, 0.5}", "Update A {0.5, 0.5}"}},
      {"a play-once cinematic that played and stopped", true, true, true, false, false, 0.0f, {}},
      {"a play-once cinematic playing at 2 s", true, true, false, false, false, 2.0f, {}},
      {"a held player", false, false, false, true, false, -FLT_MAX, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object per case, since having played once would otherwise carry over and block the
    // play-once cases.
    zCCinematicGo object;
    object.m_pScene = &m_oScene;
    zCGoCptCinematic& cpt = object.m_oCinematicCpt;
    cpt.m_oCine.m_fDuration = 5.0f;
    zAddCineTestBloc(cpt.m_oCine, "A", 0.0f, 5.0f);
    cpt.m_bPlayOnlyOnce = c.playOnce;
    object.Register();
    object.Start();
    if (c.playFirst) {
      object.PlayOnce();
      const zSTimePair two{2.0f, 2.0f};
      m_oScene.RunUpdaters(&two);
      if (c.stopFirst) object.StopIfPlaying();
    }
    // Set after the preparatory play, so that it can affect nothing but the restart.
    cpt.m_oCine.m_oPlayer.m_bIsStuck = c.stuck;
    // Read before the restart, because a refused one must keep both the playing flag and the
    // updater membership unchanged.
    const bool playing = cpt.m_oCine.m_oPlayer.m_bIsPlaying;
    zTakeCineTestLog();

    // The two members differ on purpose: the time becomes 0.5 and the log shows {0.5, 0.5}, so the
    // 7 must not reach the player or the blocs.
    EXPECT_EQ(cpt.Restart(zSTimePair{0.5f, 7.0f}), c.restarted);

    EXPECT_EQ(zTakeCineTestLog(), c.log);
    EXPECT_FLOAT_EQ(cpt.m_oCine.m_oPlayer.m_fCurTime, c.time);
    EXPECT_EQ(bool(object.Sc_IsPlayingCinematic()), c.restarted || playing);
    EXPECT_EQ(zIsInCinematicUpdater(m_oScene, cpt), c.restarted || playing) << "a restarted cinematic moves on with the scene";
    if (c.restarted) {
      EXPECT_TRUE(object.Sc_HasEverPlayed());
    }
    // TearDown handles the fixture's object alone, so this local one must leave the shared scene
    // before it is destroyed.
    object.Stop();
    object.Unregister();
  }
}

TEST_F(CinematicObjects, TheObjectsCheckReachesItsCinematicsBlocs) {
  zCValidationReport report;
  m_oObject.Validate(0, &report);
  EXPECT_EQ(report.GetMessages().GetCount(), 0u);
  // Starts at -3 and lasts 1, so it ends at -2. The empty report above shows that the fixture's
  // own bloc adds no message.
  zAddCineTestBloc(m_oObject.m_oCinematicCpt.m_oCine, "Early", -3.0f, 1.0f);
  m_oObject.Validate(0, &report);
  EXPECT_EQ(report.GetCount(2), 1u) << "a bloc that ends before zero";
}

TEST_F(CinematicObjects, APlayOnceCinematicThatPlayedIgnoresBothPlays) {
  m_oObject.m_oCinematicCpt.m_bPlayOnlyOnce = true;
  m_oObject.Register();
  m_oObject.Start();
  Call(m_oObject, kPlay);
  Call(m_oObject, kStop);
  for (const zUInt32 play : {kPlay, kPlayLoop}) {
    Call(m_oObject, play);
    EXPECT_FALSE(Call(m_oObject, kIsPlaying)) << std::hex << play;
  }
  EXPECT_TRUE(Call(m_oObject, kHasEverPlayed));
}

TEST_F(CinematicObjects, TheStateKeepsTheTimeOnlyWhenAskedAndAnOldStateOnlyTheFlag) {
  m_oObject.Register();
  m_oObject.Start();
  Call(m_oObject, kPlay);
  Frame(2.0f);
  for (const bool savePlayState : {false, true}) {
    m_oObject.m_oCinematicCpt.m_bSavePlayState = savePlayState;
    zCCinematicGoState state;
    m_oObject.SaveState(&state);
    EXPECT_TRUE(state.m_oState.m_bIsPlaying);
    EXPECT_TRUE(state.m_oState.m_bHasEverPlayed);
    // Without m_bSavePlayState the time stays at -FLT_MAX, although both flags are stored in
    // either case.
    EXPECT_EQ(state.m_oState.m_fCurTime, savePlayState ? 2.0f : -FLT_MAX);
  }

  // A restored playing state resumes at its time.
  zCCinematicGoState playing;
  // The loop left m_bSavePlayState true, so this state carries the 2 s.
  m_oObject.SaveState(&playing);
  // The stop rewinds the player, so the 2 s found after ApplyState can come from the state alone.
  Call(m_oObject, kStop);
  m_oObject.ApplyState(&playing);
  EXPECT_TRUE(Call(m_oObject, kIsPlaying));
  EXPECT_FLOAT_EQ(Time(), 2.0f);

  // A state stored at minor 0 holds has-ever-played only: the player loads as not playing.
  const std::string text = zTestSaveText(playing);
  std::string old = zTestReplace(text, "zCCinematicGoState[124884949](1.1)", "zCCinematicGoState[124884949](1.0)");
  // If the flag is absent, the inner search gives npos and the outer one does too, so the
  // assertion below catches both failures.
  const size_t flagEnd = old.find('\n', old.find("m_bHasEverPlayed"));
  ASSERT_NE(flagEnd, std::string::npos) << old;
  // Drops what follows the flag's line and closes the record again, which gives the shorter body
  // that goes with version 1.0.
  old = old.substr(0, flagEnd + 1) + "}\n";
  zCCinematicGoState older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  // The object is playing at this point, so applying the older state has to stop it and take it
  // out of the updater.
  m_oObject.ApplyState(&older);
  EXPECT_FALSE(Call(m_oObject, kIsPlaying));
  EXPECT_FALSE(zIsInCinematicUpdater(m_oScene, m_oObject.m_oCinematicCpt));
  EXPECT_TRUE(Call(m_oObject, kHasEverPlayed));
}

TEST_F(CinematicObjects, TheFileKeepsTheComponentAndACutFileFailsWithOneErrorLine) {
  zCCinematicGo source;
  source.m_oCinematicCpt.m_oCine.m_fDuration = 5.0f;
  source.m_oCinematicCpt.m_bAutoPlayOnStart = true;
  source.m_oCinematicCpt.m_bSavePlayState = true;
  const std::string text = zTestSaveText(source);
  zCCinematicGo copy;
  ASSERT_TRUE(zTestLoadText(copy, text)) << text;
  EXPECT_TRUE(copy.m_oCinematicCpt.m_bAutoPlayOnStart);
  EXPECT_TRUE(copy.m_oCinematicCpt.m_bSavePlayState);
  EXPECT_FLOAT_EQ(copy.m_oCinematicCpt.m_oCine.m_fDuration, 5.0f);
  // Comparing the saved texts also covers the fields not checked by name above.
  EXPECT_EQ(zTestSaveText(copy), text);
  zCCinematicGo binaryCopy;
  ASSERT_TRUE(zTestLoadBinary(binaryCopy, zTestSaveBinary(source)));
  EXPECT_EQ(zTestSaveText(binaryCopy), text);
  zExpectEveryCutFailsWithOneErrorLine(source);
}

// A cinematic object read as one of a level's objects claims its blocs for itself, not for the
// level: when its component's read fails after the blocs, the component takes back the blocs it held
// and the ones read are destroyed, each once, whether the loader's table keeps them or not.
TEST_F(CinematicObjects, ALevelObjectWhoseCinematicFailsAfterItsBlocsLeavesNoBlocBehind) {
  // The fixture's own bloc is alive too, so later counts are taken relative to this one.
  const int live = zCineTestLiveBlocs();
  {
    // The scope destroys the level, with its object and two blocs, before the final count.
    zCGameLevel level;
    auto* go = static_cast<zCCinematicGo*>(zNewInstance(*zCCinematicGo::GetStaticMetaClass()));
    go->m_sGoName = zCString("Intro");
    zAddCineTestBloc(go->m_oCinematicCpt.m_oCine, "Story", 0.0f, 2.0f);
    zAddCineTestBloc(go->m_oCinematicCpt.m_oCine, "End", 2.0f, 1.0f);
    level.m_vpGos.Append(go);
    const std::string saved = zTestSaveGraphText(level);
    // Makes sure the field is written as 0, since the damage below replaces that exact text.
    ASSERT_NE(saved.find("m_bDisplayTimeCode=0"), std::string::npos) << saved;
    for (const char* damage : {"m_bDisplayTimeCode=maybe", "m_bLoopWhenAutoPlay=maybe"}) {
      SCOPED_TRACE(damage);
      // Takes the part before "=": "m_bDisplayTimeCode=maybe" gives "m_bDisplayTimeCode", so
      // "m_bDisplayTimeCode=0" is what gets replaced.
      const std::string field(damage, std::strchr(damage, '=') - damage);
      const std::string damaged = zCineTestReplace(saved, field + "=0", damage);
      ASSERT_NE(damaged, saved);
      zCGameLevel loaded;
      EXPECT_FALSE(zTestLoadGraphText(loaded, damaged));
      EXPECT_EQ(loaded.m_vpGos.GetCount(), 0u);
      zTakeCineTestLog();
      // The two extra blocs are "Story" and "End" of the source level. The loaded level still
      // exists here, so a bloc it had kept would raise the count.
      EXPECT_EQ(zCineTestLiveBlocs(), live + 2);
    }
  }
  EXPECT_EQ(zCineTestLiveBlocs(), live);
}

// Sound and music components on a recording audio module with the scene clock set by the tests: the
// gasp interval, the shared pitch generator, what a positioned play carries, the reload on a changed
// load flag, the saved versions and damaged data, and the music's controls.

#include "engine/components/zGoCptSound.h"

#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "zSoundTestModule.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A placed object holding one sound and one music component, in a scene whose clock the test sets.
struct zSSoundWorld {
  // The pitch generator is shared by all sound components in the process, so it is reset here and
  // again in the destructor. Otherwise the pitches a test hears would depend on which tests ran
  // before it.
  zSSoundWorld() {
    BuildSoundCptRegistry();
    zCGoCptSound::ResetPitchGenerator();
    owner.m_pScene = &scene;
    owner.AddComponent("sound"_zl, &sound);
    owner.AddComponent("music"_zl, &music);
    sound.m_oSoundRef.Set(">DYN"_zl, "Hit.wav"_zl);
    music.m_oMusicRef.Set(">DYN"_zl, "Theme.ogg"_zl);
  }
  ~zSSoundWorld() {
    // A destructor's body runs before the members are destroyed, so the components unregister
    // while the module, the scene and the resource references are still alive.
    if (owner.IsRegistered()) owner.Unregister();
    zCGoCptSound::ResetPitchGenerator();
  }
  // Play takes no time argument; the gasp is measured on the scene's clock, so a test sets the
  // clock before it plays.
  void At(zFloat seconds) { scene.m_oTime.m_fTime = seconds; }

  // First member, so it exists before the components and is destroyed after them.
  zCCapturingAudioModule module;
  zCGameScene scene;
  zCPosRotGo owner;
  zCGoCptSound sound;
  zCGoCptMusic music;
};

// Counts the places where "Error:" occurs, moving on by one character after each find. Other text
// captured along with it, such as warnings, does not disturb the count.
int SoundErrorLines(const std::string& output) {
  int lines = 0;
  for (size_t at = output.find("Error:"); at != std::string::npos; at = output.find("Error:", at + 1)) ++lines;
  return lines;
}

}  // namespace

TEST(zGoCptSound, PlaysInsideTheGaspIntervalAreDroppedButTheFirstPlayAtTimeZeroIsHeard) {
  // With a gasp of 0.25, a play at 1.2 comes 0.2 after the one at 1.0 and is dropped, while 1.25
  // is exactly 0.25 later and is heard, so the limit itself counts as far enough. These numbers
  // are exact in binary, so rounding does not decide the case.
  struct Case {
    const char* what;
    zFloat gasp;
    std::vector<zFloat> times;  // a negative time stands for a Start of the component
    size_t heard;
  } const cases[] = {
      {"the first play at scene time 0", 0.25f, {0.0f}, 1},
      {"0.2 s apart", 0.25f, {1.0f, 1.2f}, 1},
      {"exactly the gasp apart", 0.25f, {1.0f, 1.25f}, 2},
      {"both at 0 with no gasp", 0.0f, {0.0f, 0.0f}, 2},
      {"a second play at 0 inside the gasp", 0.25f, {0.0f, 0.1f}, 1},
      {"Start counts from 0 again", 0.25f, {1.0f, -1.0f, 0.3f}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, since the component remembers when it last played and the module
    // keeps its list of plays.
    zSSoundWorld world;
    world.sound.m_fGaspDuration = c.gasp;
    world.owner.Register();
    for (zFloat t : c.times) {
      if (t < 0.0f) {
        // After a play at 1.0 the clock goes back to 0.3. Measured from 1.0 that play would be
        // dropped; Start makes the component count from 0 again, and 0.3 is past the gasp of 0.25.
        world.sound.Start();
        continue;
      }
      world.At(t);
      world.sound.Play();
    }
    EXPECT_EQ(world.module.m_vPlays.size(), c.heard);
  }
}

TEST(zGoCptSound, PitchesComeFromOneSharedGeneratorThatAdvancesOncePerPlayEvenWithoutBias) {
  zSSoundWorld world;
  zCGoCptSound other;
  other.m_oSoundRef.Set(">DYN"_zl, "Other.wav"_zl);
  world.owner.AddComponent("other"_zl, &other);
  world.owner.Register();
  // The clock stands still in this test. With the default gasp of 0.25 the second play of the same
  // component would be dropped and the run of pitches would be one short.
  world.sound.m_fGaspDuration = 0.0f;
  other.m_fGaspDuration = 0.0f;
  world.sound.m_fPitchBias = 0.5f;
  other.m_fPitchBias = 0.5f;
  world.sound.Play();
  other.Play();  // another component draws the next value of the same run
  world.sound.Play();
  ASSERT_EQ(world.module.m_vPlays.size(), 3u);
  // Consecutive values of the generator after a reset, spread by the bias of 0.5 around the mean
  // of 1.0, so they lie between 0.5 and 1.5. They are fixed numbers: a change to the generator,
  // its start or the order of draws shows up here.
  const zFloat expected[] = {0.5012513f, 1.0635853f, 0.6933042f};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(world.module.m_vPlays[i].m_fPitch, expected[i], 1e-6f) << i;

  // Back to the start of the run. The play with bias 0 sounds at exactly 1.0 but still takes the
  // first value, so the next biased play gets expected[1], about 1.0636, and not expected[0].
  zCGoCptSound::ResetPitchGenerator();
  world.sound.m_fPitchBias = 0.0f;
  world.sound.Play();
  world.sound.m_fPitchBias = 0.5f;
  world.sound.Play();
  ASSERT_EQ(world.module.m_vPlays.size(), 5u);
  EXPECT_EQ(world.module.m_vPlays[3].m_fPitch, 1.0f);
  EXPECT_NEAR(world.module.m_vPlays[4].m_fPitch, expected[1], 1e-6f) << "the unbiased play used the first value";
  // The extra component is a local declared after the world and is destroyed before it. It is
  // taken out of the owner first, and unregistered before that, so the owner does not keep a
  // pointer to it.
  world.owner.Unregister();
  world.owner.RemoveComponent(&other);
}

TEST(zGoCptSound, APositionedPlayCarriesTheRadiiPositionAndFadesAndAFlatPlayLeavesTheFades) {
  zSSoundWorld world;
  world.sound.m_oFade.m_fInDuration = 0.5f;
  world.sound.m_oFade.m_fOutDuration = 2.0f;
  world.sound.m_fVolumeMultiplier = 0.75f;
  world.sound.m_fGaspDuration = 0.0f;
  world.owner.Register();
  zSSound3dHandle mine;
  world.sound.PlayAt(&mine, zCVec3(1.0f, 2.0f, 3.0f), 3);
  // The same component plays flat, with no handle from the caller and a loop count of -1, which
  // must reach the module unchanged.
  world.sound.Play(nullptr, -1);
  ASSERT_EQ(world.module.m_vPlays.size(), 2u);
  // References into the module's list hold only while the list does not grow, so both plays are
  // made before the records are looked at.
  const zSHeardPlay& at = world.module.m_vPlays[0];
  EXPECT_TRUE(at.m_bPositioned);
  EXPECT_EQ(at.m_pSound, world.sound.m_oSoundRef.Peek());
  // The radii were not set here; 25 and 100 are the component's defaults, the same ones an older
  // file falls back to.
  EXPECT_EQ(at.m_fMin, 25.0f);
  EXPECT_EQ(at.m_fMax, 100.0f);
  EXPECT_EQ(at.m_vPosition, zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(at.m_fVolume, 0.75f);
  EXPECT_EQ(at.m_iLoopCount, 3);
  EXPECT_EQ(at.m_oFade.m_fInDuration, 0.5f);
  EXPECT_EQ(at.m_oFade.m_fOutDuration, 2.0f);
  EXPECT_EQ(mine.m_hSound.Get(), world.sound.m_oSoundRef.Peek()) << "the caller's handle was the one played";
  const zSHeardPlay& flat = world.module.m_vPlays[1];
  EXPECT_FALSE(flat.m_bPositioned);
  EXPECT_EQ(flat.m_iLoopCount, -1);
  // The component has fades of 0.5 and 2.0, but a flat play does not pass them on: the record
  // shows -1, the value that stands for no fade.
  EXPECT_EQ(flat.m_oFade.m_fInDuration, -1.0f);
  EXPECT_EQ(flat.m_oFade.m_fOutDuration, -1.0f);
  mine.Release();
}

// The first play has a valid name but no registration, so no sound is held. The later two are
// registered with a null reference. Neither may reach the module or fail, and PlayAt must also
// accept a null handle.
TEST(zGoCptSound, AReferenceNamingNothingAndAnUnregisteredComponentPlayNothing) {
  zSSoundWorld world;
  world.sound.Play();
  world.sound.m_oSoundRef.SetNull();
  world.owner.Register();
  world.sound.Play();
  world.sound.PlayAt(nullptr, zCVec3(0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(world.module.m_vPlays.empty());
}

TEST(zGoCptSound, AChangedLoadFlagReloadsTheSoundOnlyWhileRegistered) {
  zSSoundWorld world;
  world.sound.Set2d(true);
  EXPECT_TRUE(world.sound.m_b2d);
  EXPECT_FALSE(world.sound.m_oSoundRef.IsBound()) << "unregistered: only stored";
  // Put back to the default, so that the registration below loads the sound without the 2D flag
  // and the later change is a real one.
  world.sound.Set2d(false);
  world.owner.Register();
  zCSound* first = world.sound.m_oSoundRef.Peek();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_uLoadFlags & 0x60u, 0u);
  world.sound.Set2d(true);
  // Peeked anew after each setter: the reload binds the reference again, so the pointer taken
  // earlier says nothing about the sound held now.
  zCSound* flat = world.sound.m_oSoundRef.Peek();
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->m_uLoadFlags & 0x60u, 0x20u);
  world.sound.SetCanLoop(true);
  ASSERT_NE(world.sound.m_oSoundRef.Peek(), nullptr);
  // Set2d raised 0x20 alone. Looping adds 0x01 and 0x40 and must keep 0x20, so the check covers
  // all three bits: 0x01 + 0x20 + 0x40 = 0x61.
  EXPECT_EQ(world.sound.m_oSoundRef.Peek()->m_uLoadFlags & 0x61u, 0x61u);
  world.owner.Unregister();
  EXPECT_FALSE(world.sound.m_oSoundRef.IsBound());
}

TEST(zGoCptMusic, PlayFlagsTheMusicPlayingFromTheStartAndOnlyAStreamingMusicReachesTheModule) {
  zSSoundWorld world;
  EXPECT_FALSE(world.music.IsPlaying()) << "no music held";
  world.music.m_fVolumeMultiplier = 0.3f;
  world.owner.Register();
  zCMusic* music = world.music.m_oMusicRef.Peek();
  ASSERT_NE(music, nullptr);
  // Both flags are raised beforehand, because Play has to clear them. A music that is already
  // running and unmarked would pass even if Play left them alone.
  music->m_bPaused = true;
  music->m_bEnded = true;
  world.music.Play();
  EXPECT_TRUE(world.music.IsPlaying());
  EXPECT_FALSE(music->m_bPaused);
  EXPECT_FALSE(music->m_bEnded);
  EXPECT_EQ(music->m_fVolume, 0.3f);
  EXPECT_TRUE(world.module.m_vMusicCalls.empty()) << "a music without a stream is only flagged";

  music->m_pNativeData = &world.module;  // the module's stream record
  world.music.Play();
  // Set by hand once more, to show that Stop clears the pause as well as the playing flag.
  music->m_bPaused = true;
  world.music.Stop();
  EXPECT_FALSE(world.music.IsPlaying());
  EXPECT_FALSE(music->m_bPaused);
  // The list starts with the second Play, as the first one made no call. The volume comes after
  // the start of the music, and to_string writes it with six decimals, as "0.300000".
  const std::vector<std::string> calls = {"PlayMusic", "SetMusicVolume " + std::to_string(0.3f), "StopMusic"};
  EXPECT_EQ(world.module.m_vMusicCalls, calls);
}

TEST(zGoCptMusic, SettingTheReferenceUnregistersTakesTheNamesAndRegistersAgain) {
  zSSoundWorld world;
  world.owner.Register();
  zCMusic* before = world.music.m_oMusicRef.Peek();
  // A music must be held before the change, otherwise the test would not show that the setter lets
  // go of one and binds another.
  ASSERT_NE(before, nullptr);
  zCTResourceRef<zCMusic> other(">DYN"_zl, "Other.ogg"_zl);
  world.music.UISetMusicRef(other);
  EXPECT_TRUE(world.music.IsRegistered());
  // The two compare equal although one is bound and the other is not, so equality goes by the
  // names.
  EXPECT_EQ(world.music.m_oMusicRef, other);
  EXPECT_FALSE(other.IsBound()) << "the given reference holds nothing of the component's";
  ASSERT_NE(world.music.m_oMusicRef.Peek(), nullptr);
  // An empty reference is taken like any other: the component drops the music it held and ends up
  // with nothing bound, and IsPlaying must cope with that.
  world.music.UISetMusicRef(zCTResourceRef<zCMusic>());
  EXPECT_TRUE(world.music.m_oMusicRef.IsNull());
  EXPECT_FALSE(world.music.m_oMusicRef.IsBound());
  EXPECT_FALSE(world.music.IsPlaying());
}

TEST(zGoCptSound, AnOlderFileKeepsTheDefaultsOfLaterFieldsAndDropsTheOldSwitch) {
  BuildSoundCptRegistry();
  zCGoCptSound source;
  // Each field gets a value other than its default. A field missing from the save or the load
  // would come back as the default and make the texts differ.
  source.m_oSoundRef.Set("Snd"_zl, "Hit.wav"_zl);
  source.m_fGaspDuration = 0.75f;
  source.m_fVolumeMultiplier = 0.9f;
  source.m_fRadiusMin = 5.0f;
  source.m_fRadiusMax = 50.0f;
  source.m_fPitchMean = 1.5f;
  source.m_fPitchBias = 0.25f;
  source.m_oFade.m_fInDuration = 0.5f;
  source.m_oFade.m_fOutDuration = 1.5f;
  source.m_b2d = true;
  source.m_bCanLoop = true;
  const std::string text = zTestSaveText(source);

  zCGoCptSound copy;
  ASSERT_TRUE(zTestLoadText(copy, text));
  EXPECT_EQ(zTestSaveText(copy), text);
  zCGoCptSound binaryCopy;
  ASSERT_TRUE(zTestLoadBinary(binaryCopy, zTestSaveBinary(source)));
  // The binary copy is written out as text again, so one string comparison covers all the saved
  // fields of both formats.
  EXPECT_EQ(zTestSaveText(binaryCopy), text);

  // Version 1.2: gasp and volume, then the switch that later versions dropped.
  std::string old = zTestReplace(text, "](1.8)|zCGoComponent", "](1.2)|zCGoComponent");
  // The text is cut before the first field that came after version 1.2. The old switch and the
  // closing brace are put in its place, so the loader has to read and discard a field it no longer
  // keeps.
  old = old.substr(0, old.find("\tfloat|m_fRadiusMin")) + "\tbool|m_bLoopPlayOnStart=1\n}\n";
  zCGoCptSound older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  EXPECT_EQ(older.m_oSoundRef.m_sStream, zCString("Hit.wav"_zl));
  EXPECT_EQ(older.m_fGaspDuration, 0.75f);
  EXPECT_EQ(older.m_fVolumeMultiplier, 0.9f);
  // The source had 5, 50, 1.5 and 0.25 here, and true for both flags. Getting the defaults shows
  // that the loader goes by the version and does not look for fields the old data lacks.
  EXPECT_EQ(older.m_fRadiusMin, 25.0f);
  EXPECT_EQ(older.m_fRadiusMax, 100.0f);
  EXPECT_EQ(older.m_fPitchMean, 1.0f);
  EXPECT_EQ(older.m_fPitchBias, 0.0f);
  EXPECT_FALSE(older.m_b2d || older.m_bCanLoop);

  // A fade stored as 0 means none.
  zCGoCptSound faded;
  // Only the fade-in is changed to 0 in the text. It is turned into -1 on loading, while the
  // fade-out keeps its 1.5.
  ASSERT_TRUE(zTestLoadText(faded, zTestReplace(text, "fInDuration=0.500000", "fInDuration=0.000000")));
  EXPECT_EQ(faded.m_oFade.m_fInDuration, -1.0f);
  EXPECT_EQ(faded.m_oFade.m_fOutDuration, 1.5f);
}

TEST(zGoCptSound, DataOfALaterVersionOrCutShortIsRefusedWithOneErrorLine) {
  BuildSoundCptRegistry();
  zCGoCptSound soundSource;
  soundSource.m_fGaspDuration = 0.75f;
  const std::string sound = zTestSaveText(soundSource);
  zCGoCptMusic musicSource;
  musicSource.m_fVolumeMultiplier = 0.25f;
  const std::string music = zTestSaveText(musicSource);
  struct Case {
    const char* what;
    // A higher minor version (1.9) is refused just as a higher major one (2.8) is, as its fields
    // are unknown to this loader. The cut texts end in front of a field that the current version
    // requires.
    std::string text;
    bool isMusic;
  } const cases[] = {
      {"sound 1.9", zTestReplace(sound, "](1.8)|zCGoComponent", "](1.9)|zCGoComponent"), false},
      {"sound 2.8", zTestReplace(sound, "](1.8)|zCGoComponent", "](2.8)|zCGoComponent"), false},
      {"a sound cut inside its fades", sound.substr(0, sound.find("\t\tfloat|fOutDuration")), false},
      {"music 1.1", zTestReplace(music, "](1.0)|zCGoComponent", "](1.1)|zCGoComponent"), true},
      {"music 2.0", zTestReplace(music, "](1.0)|zCGoComponent", "](2.0)|zCGoComponent"), true},
      {"a music cut before its volume", music.substr(0, music.find("\tfloat|m_fVolumeMultiplier")), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCGoCptSound soundTarget;
    zCGoCptMusic musicTarget;
    // The cast gives both branches the same type, as the two component classes do not convert to
    // each other. Each round loads into one of the fresh targets and leaves the other at its
    // defaults.
    zISerializable& target = c.isMusic ? static_cast<zISerializable&>(musicTarget) : soundTarget;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(target, c.text);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_EQ(SoundErrorLines(errors), 1) << errors;
    // In the sound cut inside its fades the gasp of 0.75 comes before the cut and can be read. The
    // target still has the default 0.25, so values are taken over only when the whole load
    // succeeds.
    EXPECT_EQ(soundTarget.m_fGaspDuration, 0.25f);
    EXPECT_EQ(musicTarget.m_fVolumeMultiplier, 0.5f);
  }
}

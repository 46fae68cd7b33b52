/*
 * Checks how level settings bring a run to life and how they are saved and loaded. The play tests
 * build a small level, add it to a game scene, which binds objects to each other, and then start
 * and stop the scene, reading the result from the run manager the scene holds. The file tests fill
 * a settings object with known values, save it, edit or cut the saved data, and load that into
 * another object. Both halves need the meta classes prepared before any settings object is made.
 */
#include "game/run/zVhLevelSettingsGo.h"

#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameLevel.h"
#include "game/run/zVhGameScene.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunTestSupport.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace zvhlevelsettings_test {

// Asks for each meta class the level objects and their stored records need, then has the lister
// run the static constructors. That call stays last so that it comes after all the classes above
// it. Tests that build no level call this themselves before making or loading settings.
void PrepareLevelClasses() {
  zCVhLevelSettingsGo::GetStaticMetaClass();
  zCVhPlayerShipGo::GetStaticMetaClass();
  zCVhTrackZoneGo::GetStaticMetaClass();
  zCVhRunWarmup::GetStaticMetaClass();
  zCVhLibraryGo::GetStaticMetaClass();
  zCVhSpawn::GetStaticMetaClass();
  zCVhSpawnData::GetStaticMetaClass();
  zCVhRunTrack::GetStaticMetaClass();
  zCVhTrackBkgKey::GetStaticMetaClass();
  zCVhRunCamera::GetStaticMetaClass();
  zCVhShipSettings::GetStaticMetaClass();
  zCVhPlayerShipSettings::GetStaticMetaClass();
  zCHexShape::GetStaticMetaClass();
  zCHexCell::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// A game scene with one run level: level settings naming a player ship object, one track zone and,
// when asked, a content library. The level's objects are its own.
struct zSRunLevel {
  // The objects are put in the level first and the level is added to the scene last, because
  // adding it is what binds them: the tests find the library bound and the zone prepared before
  // any start. An object added after AddLevel would miss that step.
  explicit zSRunLevel(bool withLibrary) {
    PrepareLevelClasses();
    if (withLibrary) {
      library = Add<zCVhLibraryGo>("Library");
      library->m_fRadarRange = 42.0f;
    }
    settings = Add<zCVhLevelSettingsGo>("Level Settings");
    // The settings hold only a name at this point; the ship object called "Player" is made on the
    // next line and is found by name once the level is added.
    settings->m_pPlayerShipSettings.SetTargetName("Player"_zl);
    player = Add<zCVhPlayerShipGo>("Player");
    zone = Add<zCVhTrackZoneGo>("Zone");
    scene.AddLevel(&level, true);
  }
  // A failed ASSERT leaves a test early with the scene still playing, so the scene is stopped here
  // before its level is taken away.
  ~zSRunLevel() {
    if (scene.IsPlaying()) scene.Stop();
    scene.RemoveLevel(&level);
  }
  // Makes the object through its meta class rather than with new, and links it both ways: the
  // object knows its level and the level lists the object. Both links must be there before the
  // level goes to the scene.
  template <class T>
  T* Add(zSz name) {
    auto* object = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
    object->m_sGoName = zCStringView::FromSz(name);
    object->m_pLevel = &level;
    level.m_vpGos.Append(object);
    return object;
  }
  zCVhRunManager& Run() { return scene.GetRunManager(); }

  // Members are destroyed in reverse order, so the level goes before the scene; the destructor has
  // already taken it out of the scene by then.
  zCVhGameScene scene;
  zCGameLevel level;
  zCVhLibraryGo* library = nullptr;
  zCVhLevelSettingsGo* settings = nullptr;
  zCVhPlayerShipGo* player = nullptr;
  zCVhTrackZoneGo* zone = nullptr;
};

TEST(zVhLevelSettingsGo, WithoutALibraryTheTrackIsBoundAndNoShipSpawns) {
  zSRunLevel run(false);
  EXPECT_FALSE(run.settings->m_bLibraryBound);
  // The second pass shows that a stop leaves nothing behind: a zone still pending from the first
  // pass would make the count below 2 instead of 1.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    run.scene.Start();
    EXPECT_EQ(run.Run().m_pTrack, &run.settings->m_oRunTrack);
    EXPECT_EQ(run.settings->m_oRunTrack.m_pRunManager, &run.Run());
    EXPECT_EQ(run.Run().m_pLevelSettings, run.settings);
    EXPECT_EQ(run.Run().m_pPlayerShip, nullptr);
    EXPECT_EQ(run.settings->m_oRunTrack.m_oPendingZones.GetCount(), 1u) << "the zone waits, unprepared";
    EXPECT_TRUE(run.Run().m_oSpawns.IsEmpty());
    run.scene.Stop();
    EXPECT_EQ(run.Run().m_pTrack, nullptr);
    EXPECT_EQ(run.Run().m_pLevelSettings, nullptr);
    EXPECT_TRUE(run.settings->m_oRunTrack.m_oPendingZones.IsEmpty());
  }
}

TEST(zVhLevelSettingsGo, WithALibraryEachStartSpawnsThePlayerShipAndEachStopDestroysIt) {
  zSRunLevel run(true);
  // These four checks come before any start, so they show what adding the level alone has bound.
  // Without the library the spawn checks below would mean nothing, hence the ASSERT.
  ASSERT_TRUE(run.settings->m_bLibraryBound);
  EXPECT_EQ(run.settings->m_oStartingSpawn.m_pLibrary, run.library);
  EXPECT_TRUE(run.zone->m_oTrackZone.m_bPrepared);
  EXPECT_EQ(run.settings->m_pPlayerShipSettings.Get(), run.player) << "bound by name at post-registration";
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    run.scene.Start();
    zCVhShip* ship = run.Run().m_pPlayerShip;
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(ship->m_bPlayerShip);
    EXPECT_EQ(ship->m_pLibrary, run.library);
    EXPECT_EQ(ship->m_iFaction, 1);
    zExpectRunVec(ship->m_v3Position, zCVec3::Zero);
    EXPECT_EQ(run.settings->m_oStartingSpawn.m_apShips.GetCount(), 1u) << "exactly one ship";
    EXPECT_TRUE(run.Run().m_apShips.IsEmpty()) << "the player's ship is not among the others";
    // The distance comes from the library: the 42 set as its radar range in zSRunLevel arrives
    // here as the track's spawn distance.
    EXPECT_EQ(run.settings->m_oRunTrack.m_fSpawnAhead, 42.0f);
    EXPECT_EQ(run.Run().m_oSpawns.GetCount(), 2u) << "the starting spawn and the prepared zone's";
    run.scene.Stop();
    EXPECT_EQ(run.Run().m_pPlayerShip, nullptr);
    EXPECT_TRUE(run.settings->m_oStartingSpawn.m_apShips.IsEmpty());
    EXPECT_TRUE(run.Run().m_oSpawns.IsEmpty());
  }
}

TEST(zVhLevelSettingsGo, AnUnboundPlayerShipSpawnsNothing) {
  zSRunLevel run(true);
  // The pointer was already bound to the player when the level was added, so it is let go first
  // and then given a name no object in the level has. The track must still be bound at the start,
  // as it does not depend on the ship.
  run.settings->m_pPlayerShipSettings.Deactivate();
  run.settings->m_pPlayerShipSettings.SetTargetName("Nobody"_zl);
  run.scene.Start();
  EXPECT_EQ(run.Run().m_pPlayerShip, nullptr);
  EXPECT_EQ(run.Run().m_pTrack, &run.settings->m_oRunTrack);
  run.scene.Stop();
}

// Gives the fields values that differ from one another, such as 6, 7, 8 and 9 for the four
// parallax factors, so that two fields swapped in saving or loading show up.
void Tune(zCVhLevelSettingsGo& settings) {
  settings.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  settings.m_oRunTrack.m_fTrackLength = 640.0f;
  settings.m_fStartingHexNut = 90.0f;
  settings.m_pPlayerShipSettings.SetTargetName("Player"_zl);
  settings.m_pIntroCine.SetTargetName("Intro"_zl);
  settings.m_iMusicIndex = 3;
  settings.m_fGlowIntensity = 0.5f;
  settings.m_fBkgVelocityFactor = 6.0f;
  settings.m_fBkgSizeFactor = 7.0f;
  settings.m_fFrontVelocityFactor = 8.0f;
  settings.m_fFrontSizeFactor = 9.0f;
}

TEST(zVhLevelSettingsGo, RoundTripsInBothFormatsWithoutTheStartingSpawn) {
  PrepareLevelClasses();
  zCVhLevelSettingsGo source;
  Tune(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhLevelSettingsGo loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    EXPECT_EQ(loaded.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(loaded.m_oRunTrack.m_fTrackLength, 640.0f);
    EXPECT_EQ(loaded.GetStartingHexNut(), 90.0f);
    EXPECT_STREQ(loaded.m_pPlayerShipSettings.GetTargetName().GetText(), "Player");
    EXPECT_STREQ(loaded.m_pIntroCine.GetTargetName().GetText(), "Intro");
    EXPECT_EQ(loaded.GetMusicIndex(), 3);
    EXPECT_EQ(loaded.m_fGlowIntensity, 0.5f);
    EXPECT_EQ(loaded.m_fBkgSizeFactor, 7.0f);
    EXPECT_EQ(loaded.m_fFrontSizeFactor, 9.0f);
    // Saving the loaded object again must give the same data, which also covers saved fields not
    // compared above, such as the two velocity factors.
    EXPECT_EQ(format.pfnSave(loaded), saved);
  }
  // The search takes in class names as well as field names, so neither the starting spawn's field
  // nor a record of its class may appear in the text.
  EXPECT_EQ(zTestSaveText(source).find("Spawn"), std::string::npos) << zTestSaveText(source);
}

// The saved text of Tune's settings as a file of version 14 or 10 holds it: no position, no
// pointers; version 14 has the warm-up record and the music and parallax factors, 10 neither; both
// have the starting spawn and the pirate indices after the hex nuts.
std::string AsVersion(std::string text, int v) {
  // Removes whole lines, starting with the one that holds the first match of the key. In
  // "a\nb=1\nc" the key "b" gives start 2 and end 6, leaving "a\nc". For a key on the first line
  // rfind returns npos, and adding 1 wraps to 0, the start of the text. The key must be present.
  const auto erase = [&text](const char* key, int lines = 1) {
    const size_t start = text.rfind('\n', text.find(key)) + 1;
    size_t end = start;
    for (int i = 0; i < lines; ++i) end = text.find('\n', end) + 1;
    text.erase(start, end - start);
  };
  // Inserts ahead of the whole line holding the key, so the inserted text must end with a newline
  // of its own.
  const auto before = [&text](const char* key, const std::string& lines) {
    text.insert(text.rfind('\n', text.find(key)) + 1, lines);
  };
  text.replace(text.find("(1.19)"), 6, "(1." + std::to_string(v) + ")");
  erase("m_fX", 3);
  erase("iVersion", 4);
  if (v >= 14)
    before("\tm_oRunTrack=", "\toRunWarmup=zCVhRunWarmup[46707423](1.3)|zISerializable[1941868](1.0)|\n\t{\n"
                              "\t\t\tuint|Vector.Length=0\n\t\tuint|uTemp=5\n\t}\n");
  // This must come before the music line is erased below, since that line marks the place. With
  // the key gone, the search would fall through to the text's last newline and put the record
  // there.
  before("\tint|m_iMusicIndex", "\tm_oStartingSpawn=zCVhSpawn[46541123](1.8)|zISerializable[1941868](1.0)|\n\t{\n"
                               "\t\tint|=1\n\t\tint|=2\n\t\tint|=3\n\t\tint|=4\n\t\tint|=5\n\t}\n"
                               "\t\t\tuint|t_uLength=2\n\t\t\tint|aiPirateIndex[0]=4\n\t\t\tint|aiPirateIndex[1]=5\n");
  // The three tests add up: version 10 passes them all and loses five lines (one, two and two),
  // while version 14 loses none.
  if (v < 13) erase("m_iMusicIndex");
  if (v < 12) erase("m_fFrontVelocityFactor", 2);
  if (v < 11) erase("m_fBkgVelocityFactor", 2);
  return text;
}

TEST(zVhLevelSettingsGo, OlderFilesReadTheStartingSpawnAndKeepTheLaterDefaults) {
  PrepareLevelClasses();
  zCVhLevelSettingsGo source;
  Tune(source);
  const std::string saved = zTestSaveText(source);
  const zCVhLevelSettingsGo defaults;
  // The two versions lie on either side of the limits at 11, 12 and 13, so each conditional check
  // below is tried both ways.
  for (const int version : {14, 10}) {
    const std::string text = AsVersion(saved, version);
    SCOPED_TRACE(text);
    zCVhLevelSettingsGo loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text));
    EXPECT_EQ(loaded.m_oRunTrack.m_fTrackLength, 640.0f);
    EXPECT_EQ(loaded.GetStartingHexNut(), 90.0f);
    EXPECT_EQ(loaded.GetPosition(), zCVec3::Zero);
    EXPECT_TRUE(loaded.m_pPlayerShipSettings.GetTargetName().IsEmpty());
    EXPECT_EQ(loaded.m_fGlowIntensity, 0.5f);
    EXPECT_EQ(loaded.GetMusicIndex(), version >= 13 ? 3 : -1) << "no music before 1.13";
    EXPECT_EQ(loaded.m_fBkgVelocityFactor, version >= 11 ? 6.0f : defaults.m_fBkgVelocityFactor);
    EXPECT_EQ(loaded.m_fBkgSizeFactor, version >= 11 ? 7.0f : defaults.m_fBkgSizeFactor);
    EXPECT_EQ(loaded.m_fFrontVelocityFactor, version >= 12 ? 8.0f : defaults.m_fFrontVelocityFactor);
    EXPECT_EQ(loaded.m_fFrontSizeFactor, version >= 12 ? 9.0f : defaults.m_fFrontSizeFactor);
    // Saved again, the file no longer holds the starting spawn nor what else it dropped.
    const std::string resaved = zTestSaveText(loaded);
    for (const char* gone : {"m_oStartingSpawn", "aiPirateIndex", "oRunWarmup"})
      EXPECT_EQ(resaved.find(gone), std::string::npos) << gone;
    zCVhLevelSettingsGo again;
    EXPECT_TRUE(zTestLoadText(again, resaved));
    EXPECT_TRUE(again.m_oStartingSpawn.m_apShips.IsEmpty());

    // The spawn record one number short: the settings fail.
    std::string cut = text;
    // The erased text is exactly nine characters: two tabs, "int|=5" and the newline. The spawn
    // record is left with four numbers, and the reader meets the pirate indices where it wants the
    // fifth.
    cut.erase(cut.find("\t\tint|=5\n"), 9);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(loaded, cut));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged or cut short"), std::string::npos);
  }
}

// A file written by a newer version of a class is refused before anything of it is read: what the
// object held stays.
TEST(zVhLevelSettingsGo, ANewerStoredVersionIsRefusedAndTheObjectKeepsItsValues) {
  PrepareLevelClasses();
  zCVhLevelSettingsGo source;
  Tune(source);
  const std::string saved = zTestSaveText(source);
  // 1.19 is the settings' own stored version, the one AsVersion rewrites; 1.21 belongs to another
  // class stored in the same text.
  for (const char* version : {"(1.19)", "(1.21)"}) {
    SCOPED_TRACE(version);
    std::string text = saved;
    const size_t at = text.find(version);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(version).size(), "(1.99)");
    zCVhLevelSettingsGo loaded;
    // 12 and 34 differ from the stored 90 and 640, so a value read in spite of the refusal would
    // show.
    loaded.m_fStartingHexNut = 12.0f;
    loaded.m_oRunTrack.m_fTrackLength = 34.0f;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(loaded, text));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << "told";
    // Only a refusal of the settings' own version promises that these two fields are untouched;
    // for the other class the failure and its message are all that is checked.
    if (std::string(version) == "(1.19)") {
      EXPECT_EQ(loaded.m_fStartingHexNut, 12.0f);
      EXPECT_EQ(loaded.m_oRunTrack.m_fTrackLength, 34.0f);
    }
  }
}

// A load that fails, wherever it is cut, leaves the track its own background keys: the very
// objects, still knowing their track, and the settings save as before; the keys it read by then go
// with the loader's table, each once. The loader is a restoring one, which takes no copy of its
// root to read back: what stays is what the settings' own load leaves.
TEST(zVhLevelSettingsGo, ACutShortLoadLeavesTheTrackItsOwnBackgroundKeys) {
  PrepareLevelClasses();
  zCVhLevelSettingsGo source;
  Tune(source);
  // The source has two keys and the target one, so a load that left its own keys behind would
  // change the target's count as well as its key.
  source.m_oRunTrack.UiAddBkgKey();
  source.m_oRunTrack.UiAddBkgKey();
  source.m_oRunTrack.m_vpBkgIndex[1]->m_fKeyDist = 300.0f;
  const std::string saved = zTestSaveBinary(source);
  zCVhLevelSettingsGo target;
  target.m_fStartingHexNut = 12.0f;
  target.m_oRunTrack.UiAddBkgKey();
  zCVhTrackBkgKey* key = target.m_oRunTrack.m_vpBkgIndex[0];
  key->m_uBkgIndex = 4;
  const std::string before = zTestSaveBinary(target);
  // The file ends with the record's four-byte end mark: a cut there fails once the settings have
  // read whole, and only a loader that copies its root puts that back.
  for (size_t cut = 0; cut + 4 < saved.size(); ++cut) {
    zCMemoryStream stream;
    stream.Write(saved.data(), zUInt32(cut));
    stream.Rewind();
    zCBinaryLoader loader;
    loader.SetRestoring(true);
    // Each cut may print an error, so the output is caught and dropped; the capture ends before
    // the first ASSERT can leave the test.
    testing::internal::CaptureStderr();
    const bool ok = loader.Open(stream) && loader.SerializeRoot(&target, "Root");
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(ok) << cut;
    ASSERT_EQ(target.m_oRunTrack.m_vpBkgIndex.GetCount(), 1u) << cut;
    // Compares addresses: an equal copy of the key would not do, since others may hold a pointer
    // to the original.
    ASSERT_EQ(target.m_oRunTrack.m_vpBkgIndex[0], key) << cut;
    ASSERT_EQ(key->m_pOwner, &target.m_oRunTrack) << cut;
    ASSERT_EQ(zTestSaveBinary(target), before) << cut;
  }
}

TEST(zVhLevelSettingsGo, ACutShortLevelSettingsObjectFailsWithOneErrorLine) {
  PrepareLevelClasses();
  zCVhLevelSettingsGo source;
  // With the tuned values the two target names are stored as real text, so the data to be cut
  // holds strings as well as numbers.
  Tune(source);
  zExpectEveryCutFailsWithOneErrorLine(source);
}

}  // namespace zvhlevelsettings_test

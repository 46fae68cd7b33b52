/*
 * Exercises a track zone on its own, from saved data to its place in a run. The first tests save
 * and load zones, including an old layout, newer versions and cut text. The next ones prepare a
 * zone: given a library it works out a spawn point, and its path follows once the ship or group it
 * names has bound. Linking then puts the zone in the track's pending list and, if it is prepared,
 * its spawn record in the manager's list; releasing or destroying it undoes both. The objects that
 * carry group settings or a zone are saved and loaded in the same way. Tests that load or save
 * call PrepareZoneClasses first.
 */
#include "game/run/zVhRunTrackZone.h"

#include "common/reflection/zMetaClassLister.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTestSupport.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace zvhruntrackzone_test {

// The classes are named before InvokeStaticConstructors is called. A test that needs further
// classes names them first and calls this function last, as the entity group test does.
void PrepareZoneClasses() {
  zCVhRunTrackZone::GetStaticMetaClass();
  zCVhTrackZoneGo::GetStaticMetaClass();
  zCVhSpawn::GetStaticMetaClass();
  zCVhSpawnData::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// The values differ from a new zone's defaults where those are checked below, such as 9 members
// instead of 5, so a field lost on the way shows up. The victory cinematic is left without a name,
// so an empty name is carried through as well.
void Tune(zCVhRunTrackZone& zone) {
  zone.m_bSpawnOnce = true;
  zone.m_iFactionId = 0;
  zone.m_iTrackZoneSpawnId = 0;
  zone.m_pAiShip.SetTargetName("Pirate"_zl);
  zone.m_pEntityGroup.SetTargetName("Wave"_zl);
  zone.m_pSpawnCinematic.SetTargetName("CineSpawn"_zl);
  zone.m_pRetreatCinematic.SetTargetName("CineRetreat"_zl);
  zone.m_uRunEntityCount = 9;
  zone.m_fPosOnTrack = 321.0f;
  zone.m_oSpawnData.m_iSpawnDirIndex = 1;
  zone.m_oSpawnData.m_fSpawnDist = 50.0f;
  zone.m_oSpawnData.m_fSpawnDecal = 5.0f;
}

TEST(zVhRunTrackZone, ANewZoneSpawnsAGroupOfFiveForFactionTwo) {
  const zCVhRunTrackZone zone;
  EXPECT_EQ(zone.m_iTrackZoneSpawnId, 1);
  EXPECT_EQ(zone.m_iFactionId, 2);
  EXPECT_EQ(zone.m_uRunEntityCount, 5u);
  EXPECT_FALSE(zone.m_bPrepared);
}

TEST(zVhRunTrackZone, RoundTripsInBothFormats) {
  PrepareZoneClasses();
  zCVhRunTrackZone source;
  Tune(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    SCOPED_TRACE(saved);
    zCVhRunTrackZone loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    EXPECT_TRUE(loaded.m_bSpawnOnce);
    EXPECT_EQ(loaded.m_iFactionId, 0);
    EXPECT_EQ(loaded.m_iTrackZoneSpawnId, 0);
    EXPECT_STREQ(loaded.m_pAiShip.GetTargetName().GetText(), "Pirate");
    EXPECT_STREQ(loaded.m_pEntityGroup.GetTargetName().GetText(), "Wave");
    EXPECT_STREQ(loaded.m_pSpawnCinematic.GetTargetName().GetText(), "CineSpawn");
    EXPECT_TRUE(loaded.m_pVictoryCinematic.GetTargetName().IsEmpty());
    EXPECT_STREQ(loaded.m_pRetreatCinematic.GetTargetName().GetText(), "CineRetreat");
    EXPECT_EQ(loaded.m_uRunEntityCount, 9u);
    EXPECT_EQ(loaded.m_fPosOnTrack, 321.0f);
    EXPECT_EQ(loaded.m_oSpawnData.m_iSpawnDirIndex, 1);
    EXPECT_EQ(loaded.m_oSpawnData.m_fSpawnDecal, 5.0f);
    // Saving the loaded zone again and comparing the whole text also covers saved fields that have
    // no check of their own above.
    EXPECT_EQ(format.pfnSave(loaded), saved);
  }
}

// A version 1.5 zone: the spawn record (at 1.5 too: three numbers), the track position, then
// "fTemp", an unnamed int, "bTemp" and the 1.5 pair "fTemp", "uTemp"; no field of 1.8 and later.
TEST(zVhRunTrackZone, AVersionFiveZoneReadsItsOldValuesAndKeepsTheLaterDefaults) {
  PrepareZoneClasses();
  zCVhRunTrackZone source;
  const std::string saved = zTestSaveText(source);
  // This is the offset just after the zone's opening brace, where its first field begins.
  // Searching from the version onwards skips any earlier brace.
  const size_t open = saved.find("{\n", saved.find("(1.17)")) + 2;
  const size_t spawnLine = saved.find("\tm_oSpawn=");
  std::string spawnClass = saved.substr(spawnLine, saved.find('\n', spawnLine) + 1 - spawnLine);
  spawnClass.replace(spawnClass.find("(1.9)"), 5, "(1.5)");
  // The old text keeps the saved header and the spawn record's class line, and the rest is written
  // by hand. Fields are listed in the order an old file has them, and fTemp appears twice because
  // both values are stored.
  std::string text = saved.substr(0, open) + spawnClass + "\t{\n\t\tint|=1\n\t\tint|=2\n\t\tint|=3\n\t}\n" +
                     "\tfloat|m_fPosOnTrack=77.000000\n\tfloat|fTemp=1.000000\n\tint|=2\n\tbool|bTemp=1\n" +
                     "\tfloat|fTemp=3.000000\n\tuint|uTemp=4\n}\n";
  // The zone's own version is changed last, since the offsets above were measured in the text that
  // still had the longer number.
  text.replace(text.find("(1.17)"), 6, "(1.5)");
  SCOPED_TRACE(text);
  zCVhRunTrackZone loaded;
  // Seven is neither the default of 5 nor a value in the text, so finding it afterwards shows that
  // loading left the field untouched.
  loaded.m_uRunEntityCount = 7;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.m_fPosOnTrack, 77.0f);
  EXPECT_EQ(loaded.m_uRunEntityCount, 7u) << "not in 1.5 files: kept";
  EXPECT_EQ(loaded.m_iFactionId, 2);

  // One value short: the zone is cut.
  std::string cut = text;
  // The erased line is 14 characters long, counting the tab and the line break. The closing brace
  // stays, so what fails is the missing value and not an unclosed block.
  cut.erase(cut.find("\tuint|uTemp=4\n"), 14);
  // The load is expected to report an error; capturing it keeps that line out of the test's
  // output.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(loaded, cut));
  testing::internal::GetCapturedStderr();
}

// A zone, its spawn record or its spawn data written by a newer version is refused, told once.
TEST(zVhRunTrackZone, ANewerStoredVersionIsRefused) {
  PrepareZoneClasses();
  zCVhRunTrackZone source;
  Tune(source);
  const std::string saved = zTestSaveText(source);
  // The three versions belong to the zone, its spawn record and its spawn data in turn. Just one
  // is raised in each round, so each level has to refuse by itself.
  for (const char* version : {"(1.17)", "(1.9)", "(1.4)"}) {
    SCOPED_TRACE(version);
    std::string text = saved;
    const size_t at = text.find(version);
    // If a class moves to another version this stops the test with a clear message, instead of
    // letting replace throw on a position that was not found.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(version).size(), "(1.99)");
    zCVhRunTrackZone loaded;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(loaded, text));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
  }
}

TEST(zVhRunTrackZone, ACutShortZoneFailsWithOneErrorLine) {
  PrepareZoneClasses();
  zCVhRunTrackZone source;
  Tune(source);
  zExpectEveryCutFailsWithOneErrorLine(source);
}

TEST(zVhRunTrackZone, TheTypeSetsThePatternAndOtherTypesLeaveNone) {
  zCVhRunTrackZone zone;
  zCVhPatternData pattern;
  for (const zInt32 type : {0, 1, 7, -1}) {
    // A pattern is put in place before each call, so finding null afterwards shows that the call
    // cleared it. Types 0 and 1 also end with none because no ship or group is bound, and the
    // unknown types 7 and -1 are still stored as given.
    zone.m_oSpawnData.m_pPattern = &pattern;
    zone.UI_SetTrackZoneSpawnId(type);
    EXPECT_EQ(zone.UI_GetTrackZoneSpawnId(), type);
    EXPECT_EQ(zone.m_oSpawnData.m_pPattern, nullptr) << "type " << type << ": no bound design, no pattern";
  }
}

// Prepared with a library, the zone builds its spawn point; without, it stays unprepared.
TEST(zVhRunTrackZone, PreparingNeedsALibraryAndBuildsTheSpawnPoint) {
  zCVhRunTrackZone zone;
  Tune(zone);
  // Without a library the call changes nothing that matters later: the zone stays unprepared and
  // its spawn record gets no library.
  zone.Prepare();
  EXPECT_FALSE(zone.m_bPrepared);
  EXPECT_EQ(zone.m_oSpawn.m_pLibrary, nullptr);
  zCVhLibraryGo* library = reinterpret_cast<zCVhLibraryGo*>(&zone);  // only its address is kept
  zone.m_pLibrary = library;
  zone.Prepare();
  EXPECT_TRUE(zone.m_bPrepared);
  EXPECT_EQ(zone.m_oSpawn.m_pLibrary, library);
  // The point can be followed from the tuned values. A distance of 50 along (-0.8660, 0, -0.5)
  // gives (-43.3013, 0, -25), and the offset of 5 at a right angle adds (-2.5, 0, 4.3301). The
  // track position of 321 does not enter, so the point is relative.
  zExpectRunVec(zone.m_oSpawnData.m_v3SpawnPoint, zCVec3(-45.8013f, 0.0f, -20.6699f));
  // The record's library is only a borrowed address, so it is cleared before the zone is
  // destroyed.
  zone.m_oSpawn.m_pLibrary = nullptr;
}

// A name access that knows one object.
class zCOneObjectAccess : public zIUniqueNameAccess {
 public:
  // The object is held by reference and has to outlive this access.
  explicit zCOneObjectAccess(zCGameObject& object) : m_oObject(object) {}
  const zCGoArray& GetScopeObjects(const zCString&) override { return zEmptyGoArray(); }
  // The scope argument is ignored and an unknown name gives null, so a pointer to any other object
  // stays unbound.
  zCGameObject* FindObject(const zCString& name, const zCString&) override {
    return name.Equals(m_oObject.m_sGoName) ? &m_oObject : nullptr;
  }
  void EnumerateScopes(zIScopeVisitor&) override {}
  zCGameObject& m_oObject;
};

// A zone is prepared when its object registers, before its pointers resolve by name: its path is
// built from the pattern of the ship or group it spawns once they bind, whichever the kind.
TEST(zVhRunTrackZone, APreparedZoneBuildsItsPathOnceItsShipOrGroupBinds) {
  PrepareZoneClasses();
  zCVhAIShipGo ship;
  ship.m_sGoName = "Pirate"_zl;
  zCVhRunEntityGroupGo group;
  group.m_sGoName = "Wave"_zl;
  // Each row pairs a spawn type with the object that supplies its pattern. The zone names both
  // objects each time, but the access knows just the one in the row, so the path must come from
  // the pointer that belongs to the type.
  const struct {
    zInt32 iType;
    zCGameObject* pObject;
    zCVhPatternData* pPattern;
  } kinds[] = {{zCVhRunTrackZone::kSpawnAiShip, &ship, &ship.m_oShipSettings.m_oPatternData},
               {zCVhRunTrackZone::kSpawnEntityGroup, &group, &group.GetSettings()->m_oPatternData}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.iType);
    kind.pPattern->UiAddWaypoint();
    kind.pPattern->m_vpWaypoints[0]->m_fLineDist = 20.0f;
    zCVhRunTrackZone zone;
    zone.m_iTrackZoneSpawnId = kind.iType;
    zone.m_pAiShip.SetTargetName("Pirate"_zl);
    zone.m_pEntityGroup.SetTargetName("Wave"_zl);
    zone.m_pLibrary = reinterpret_cast<zCVhLibraryGo*>(&zone);  // only its address is kept
    // Preparing comes before binding here, as in the order described above. The zone counts as
    // prepared although it has no pattern yet, and BindPointers completes the path later.
    zone.Prepare();
    ASSERT_TRUE(zone.m_bPrepared);
    EXPECT_TRUE(zone.m_oSpawnData.m_aPath.IsEmpty()) << "nothing bound yet";
    zCOneObjectAccess access(*kind.pObject);
    zone.m_oNameAccess.m_pParentAccess = &access;
    zone.BindPointers();
    EXPECT_EQ(zone.m_oSpawnData.m_pPattern, kind.pPattern);
    // A straight line of 20 divided into steps of 5 gives 20 / 5 = 4 points.
    EXPECT_EQ(zone.m_oSpawnData.m_aPath.GetCount(), 4u) << "20 in steps of 5";
    // The access is declared after the zone and is destroyed before it, so the pointers found
    // through it are unbound while it still exists.
    zone.UnbindPointers();
    zone.m_oSpawn.m_pLibrary = nullptr;
  }
}

TEST(zVhRunTrackZone, LinkingToARunListsTheZoneFirstAndAPreparedZonesSpawnWithTheRunManager) {
  zCVhRunManager manager;
  zCVhRunTrack track;
  track.m_pRunManager = &manager;
  zCVhRunTrackZone first, second, unprepared;
  // The flag is set by hand, so no library is needed: linking looks at the flag to decide whether
  // the spawn record joins the manager's list.
  first.m_bPrepared = second.m_bPrepared = true;
  first.LinkToRun(track);
  second.LinkToRun(track);
  unprepared.LinkToRun(track);
  ASSERT_EQ(track.m_oPendingZones.GetCount(), 3u);
  // Each link puts the zone at the front, so the order is unprepared, second, first. The record
  // list runs the same way, but without the unprepared zone.
  EXPECT_EQ(track.m_oPendingZones.Begin(), &unprepared) << "the latest first";
  EXPECT_EQ(second.m_pTrack, &track);
  ASSERT_EQ(manager.m_oSpawns.GetCount(), 2u);
  EXPECT_EQ(manager.m_oSpawns.Begin(), &second.m_oSpawn);
  EXPECT_EQ(second.m_oSpawn.m_pRunManager, &manager);
  EXPECT_EQ(unprepared.m_oSpawn.m_pOwner, nullptr);

  track.ReleaseZones();
  EXPECT_TRUE(track.m_oPendingZones.IsEmpty());
  EXPECT_TRUE(manager.m_oSpawns.IsEmpty());
  EXPECT_EQ(first.m_pTrack, nullptr);
  // Linked again, then destroyed while listed: the zone leaves the list it is in.
  {
    // The inner block ends the zone's life while it is still linked. Its destructor has to take
    // both the zone and its record out, or the two lists would keep pointers to a dead object.
    zCVhRunTrackZone passing;
    passing.m_bPrepared = true;
    passing.LinkToRun(track);
  }
  EXPECT_TRUE(track.m_oPendingZones.IsEmpty());
  EXPECT_TRUE(manager.m_oSpawns.IsEmpty());
}

// The entity group object saves its placed fields and then its group's settings: a ring of seven of
// kind 5 comes back whole in both formats, and a file cut anywhere fails with one line.
TEST(zVhRunEntityGroupGo, SavesItsGroupsSettingsAfterItsPlaceAndACutFileFailsWithOneLine) {
  // The group's own classes are named before PrepareZoneClasses, because that function ends by
  // invoking the static constructors.
  zCVhRunEntityGroupSettings::GetStaticMetaClass();
  zCVhPatternData::GetStaticMetaClass();
  zCVhPatternWaypoint::GetStaticMetaClass();
  zCVhRunEntityGroupGo::GetStaticMetaClass();
  PrepareZoneClasses();
  zCVhRunEntityGroupGo source;
  source.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  zCVhRunEntityGroupSettings& settings = *source.GetSettings();
  settings.m_iEntityIndex = 5;
  settings.m_bCircle = true;
  settings.m_uRowCount = 3;
  settings.m_fSpacing = 8.0f;
  // A waypoint is added so that the nested list inside the settings is saved with an entry, and
  // the distance of 42 shows that its contents come back too.
  settings.m_oPatternData.UiAddWaypoint();
  settings.m_oPatternData.m_vpWaypoints[0]->m_fLineDist = 42.0f;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhRunEntityGroupGo loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    EXPECT_EQ(loaded.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
    const zCVhRunEntityGroupSettings& back = *loaded.GetSettings();
    EXPECT_EQ(back.m_iEntityIndex, 5);
    EXPECT_TRUE(back.m_bCircle);
    EXPECT_EQ(back.m_uRowCount, 3u);
    EXPECT_EQ(back.m_fSpacing, 8.0f);
    ASSERT_EQ(back.m_oPatternData.m_vpWaypoints.GetCount(), 1u);
    EXPECT_EQ(back.m_oPatternData.m_vpWaypoints[0]->m_fLineDist, 42.0f);
    EXPECT_EQ(format.pfnSave(loaded), saved);
  }
  zExpectEveryCutFailsWithOneErrorLine(source);
}

TEST(zVhTrackZoneGo, MovingTheObjectMovesItsZoneAndTheBoundsAreAFifthWide) {
  PrepareZoneClasses();
  zCVhTrackZoneGo object;
  object.SetPosition(zCVec3(1.0f, 2.0f, 345.0f));
  // The track runs along z, so the third coordinate of the object's position becomes the zone's
  // place on the track.
  EXPECT_EQ(object.m_oTrackZone.m_fPosOnTrack, 345.0f);
  zSBounds bounds;
  object.GetBounds(bounds);
  // The box reaches 0.1 to each side of the position on each axis, so x runs from 0.9 to 1.1.
  zExpectRunVec(bounds.m_oBox.m_v3Min, zCVec3(0.9f, 1.9f, 344.9f));
  zExpectRunVec(bounds.m_oBox.m_v3Max, zCVec3(1.1f, 2.1f, 345.1f));
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhTrackZoneGo loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(object)));
    // The zone's place and the object's position must still agree after loading, without another
    // call to SetPosition.
    EXPECT_EQ(loaded.m_oTrackZone.m_fPosOnTrack, 345.0f);
    EXPECT_EQ(loaded.GetPosition(), zCVec3(1.0f, 2.0f, 345.0f));
  }
}

}  // namespace zvhruntrackzone_test

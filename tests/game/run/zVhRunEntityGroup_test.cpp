// Entity groups: the formation, the scatter, the spawn of the entities, the path, the life of a
// group through its states, leaving the run, and the settings' saved forms old and new.

#include "game/run/zVhRunEntityGroup.h"

#include "common/math/zRandom.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "game/hud/zVhOffscreenIcon.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhSpawn.h"
#include "game/run/zVhSpawnData.h"
#include "game/ship/zVhLibraryGo.h"
#include "zTestSerialize.h"
#include "zTestText.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The reads and saves below look classes up by their meta class, so the classes involved are named
// here before the lister runs the static constructors. Tests that build a group or touch its
// settings call this first.
void PrepareGroupClasses() {
  zCVhRunEntityGroupSettings::GetStaticMetaClass();
  zCVhPatternData::GetStaticMetaClass();
  zCVhPatternWaypoint::GetStaticMetaClass();
  zCVhSpawnData::GetStaticMetaClass();
  zCVhAsteroidEntitySettings::GetStaticMetaClass();
  zCVhAsteroidEntityGo::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// The table gives places relative to a zero centre. In lines, three per row at spacing 5 along +z
// gives x = 5, 0, -5, and each further row stands 5 behind the one before; the seventh entity
// starts the third row at x = 5 and is not centred. In rings, a row count of 2 and spacing 4 gives
// two places at radius 2, then three at radius 6, spread over a half circle from +z to -z.
TEST(zVhRunEntityGroupSettings, LinesAndRingsPlaceTheFormation) {
  PrepareGroupClasses();
  const struct {
    const char* name;
    bool circle;
    zUInt32 rows;
    zFloat spacing;
    zCVec3 direction;
    zUInt32 count;
    std::vector<zCVec3> places;
  } cases[] = {
      {"three per line along +z", false, 3, 5.0f, {0, 0, 1}, 7,
       {{5, 0, 0}, {0, 0, 0}, {-5, 0, 0}, {5, 0, -5}, {0, 0, -5}, {-5, 0, -5}, {5, 0, -10}}},
      {"two per line along +x", false, 2, 4.0f, {1, 0, 0}, 5, {{0, 0, -2}, {0, 0, 2}, {-4, 0, -2}, {-4, 0, 2}, {-8, 0, -2}}},
      {"rings of two", true, 2, 4.0f, {0, 0, 1}, 5, {{0, 0, 2}, {0, 0, -2}, {0, 0, 6}, {-6, 0, 0}, {0, 0, -6}}},
      {"a row count of 0 stands one per line", false, 0, 1.0f, {0, 0, 1}, 2, {{0, 0, 0}, {0, 0, -1}}},
  };
  // The order of the places is checked too, not just the set, because the spawn pairs entities
  // with places by index.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCVhRunEntityGroupSettings settings;
    settings.m_bCircle = c.circle;
    settings.m_uRowCount = c.rows;
    settings.m_fSpacing = c.spacing;
    zCTArray<zCVec3> places;
    settings.ComputeFormation(zCVec3::Zero, c.direction, c.count, places);
    ASSERT_EQ(places.GetCount(), c.places.size());
    for (zUInt i = 0; i < places.GetCount(); ++i) zExpectRunVec(places[i], c.places[i]);
  }
  // With the row count left at its default the first ring has one place and each further ring one
  // more, so 1 + 2 + 3 + 4 + 5 = 15 and the sixteenth entity gets no place. The returned count may
  // therefore be smaller than the one asked for.
  zCVhRunEntityGroupSettings rings;
  rings.m_bCircle = true;
  zCTArray<zCVec3> places;
  rings.ComputeFormation(zCVec3::Zero, zCVec3(0, 0, 1), 16, places);
  EXPECT_EQ(places.GetCount(), 15u) << "five rings of 1 to 5";
  zCVhRunEntityGroupSettings lines;
  places.Clear();
  // Lines have no ring limit, so it is kMaxEntities that bounds the array when the count is
  // absurd.
  lines.ComputeFormation(zCVec3::Zero, zCVec3(0, 0, 1), 1000000, places);
  EXPECT_EQ(places.GetCount(), zCVhRunEntityGroupSettings::kMaxEntities);
}

// A run with a scene for the deferred calls and the library's asteroid at slot 6, and a group of
// asteroids in a spawn record.
struct zSGroupRun : testing::Test {
  // The run needs its scene and library before a group is spawned: state switches are posted to
  // the scene's deferred calls, and the entity kind is looked up in the library.
  zSGroupRun() {
    PrepareGroupClasses();
    run.m_pScene = &scene;
    run.m_pLibrary = &library;
    // Three numbers have to agree for the group to create asteroids: the kind's own library index,
    // the library slot it is bound to and the group settings' entity index.
    rock.m_oSettings.m_iLibraryIndex = 6;
    library.m_apRunEntities[6].Bind(&rock, 0);
    settings.m_iEntityIndex = 6;
    spawn.m_pRunManager = &run;
    spawn.m_pLibrary = &library;
  }
  // The body runs before the members are destroyed, so the groups leave while the scene, the run
  // and the library still exist. Deleting a group also takes it out of the list, which is why
  // index 0 is deleted until the list is empty.
  ~zSGroupRun() override {
    while (!spawn.m_apGroups.IsEmpty()) zVhUnlinkAndDeleteMember(spawn.m_apGroups[0], &spawn);
  }

  // Spawns a group at the origin and then overrides its entity count. Setting the count after the
  // spawn is early enough because the entities are made on entering Engaged, not at the spawn. A
  // count of 0 serves the tests that look at the group alone.
  zCVhRunEntityGroup* Group(zUInt32 count, zCVhSpawnData* pSpawnData = nullptr) {
    zCVhRunEntityGroup* group = zVhSpawnEntityGroup(spawn, settings, zCVec3::Zero, pSpawnData, 2);
    group->m_uEntityCount = count;
    return group;
  }

  // Members are destroyed in reverse order, so the scene declared first outlives the run and the
  // spawn record, which point to it.
  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager run;
  zCVhAsteroidEntityGo rock;
  zCVhRunEntityGroupSettings settings;
  zCVhSpawn spawn;
};

using zVhRunEntityGroupLife = zSGroupRun;

// The formation is computed a second time without scatter, and the difference to the spawned
// positions is the scatter itself.
TEST_F(zVhRunEntityGroupLife, EqualRadiiScatterEachEntityByExactlyThatLength) {
  settings.m_uRowCount = 4;
  // With the minimum equal to the maximum the random radius has no room left, so just the
  // direction of the offset stays random and its length can be checked.
  settings.m_fRandRadius = settings.m_fRandRadiusMin = 1.5f;
  zCVhRunEntityGroup* group = Group(8);
  zCTArray<zCVec3> places;
  settings.ComputeFormation(zCVec3::Zero, zCVec3(0, 0, 1), 8, places);
  // A direct SwitchState takes effect at once, and entering Engaged creates the entities. What
  // they post themselves still waits for the scene's flush.
  group->SwitchState(&zCVhRunEntityGroup::Engaged);
  ASSERT_EQ(group->m_apEntities.GetCount(), 8u);
  // Walked from the last place to the first.
  for (zUInt i = 0; i < 8; ++i) {
    // Entity 0 belongs to places[7] and entity 7 to places[0]. Pairing them in the same order
    // would give offsets of several units instead of 1.5.
    const zCVec3 offset = group->m_apEntities[i]->m_v3Position - places[7 - i];
    EXPECT_NEAR(offset.GetNorm(), 1.5f, 1e-4f) << i;
    // The scatter stays in the plane of flight, so the height must be untouched to the bit.
    EXPECT_EQ(offset.m_fY, 0.0f);
    EXPECT_TRUE(group->m_apEntities[i]->IsInState(&zCVhRunEntity::StateSpawning));
  }
  scene.FlushDeferredCalls();
  EXPECT_TRUE(group->m_apEntities[0]->IsInState(&zCVhRunEntity::StateAlive)) << "alive at the flush";
}

// The formation's cap also bounds the creation of entities: the group's own count of a million is
// never used as a loop bound by itself.
TEST_F(zVhRunEntityGroupLife, AGroupOfAMillionFromAFileCreatesAThousand) {
  zCVhRunEntityGroup* group = Group(1000000);
  group->SwitchState(&zCVhRunEntityGroup::Engaged);
  EXPECT_EQ(group->m_apEntities.GetCount(), zCVhRunEntityGroupSettings::kMaxEntities);
}

// The end takes three steps. The Engaged update finds no entities and posts the switch, the
// scene's flush enters StateDestroyed and puts the group in m_apGroupsToDestroy, and
// FlushGroupsToDestroy deletes it. Deleting it straight away in the update would free the group
// while its own method is still running.
TEST_F(zVhRunEntityGroupLife, AGroupWithoutEntitiesQueuesItsEndInItsFirstAliveUpdate) {
  const struct {
    const char* name;
    zInt32 index;
    zUInt32 count;
  } cases[] = {{"entity index below 0", -1, 5}, {"entity count 0", 6, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are shared by the fixture, so the index is written before the group of this
    // case is spawned from them.
    settings.m_iEntityIndex = c.index;
    zCVhRunEntityGroup* group = Group(c.count);
    EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::WaitAtSpawn)) << "entering the run";
    group->SwitchState(&zCVhRunEntityGroup::Engaged);
    EXPECT_TRUE(group->m_apEntities.IsEmpty());
    group->Update({0.1f, 0.1f});
    EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::Engaged)) << "the switch waits for the flush";
    scene.FlushDeferredCalls();
    EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::StateDestroyed));
    EXPECT_EQ(group->m_fPreviewTimer, 0.0f);
    ASSERT_EQ(spawn.m_apGroupsToDestroy.GetCount(), 1u);
    // The group pointer is dead after this call; what follows may look at the lists only.
    spawn.FlushGroupsToDestroy();
    EXPECT_TRUE(spawn.m_apGroups.IsEmpty()) << "destroyed by the flush";
    EXPECT_TRUE(run.m_oGroups.IsEmpty());
  }
}

// Reaching the position counts as arrival: at 49 of 50 the group keeps waiting, at exactly 50 the
// update posts the switch. Both halves flush the deferred calls, so the first one shows that no
// switch was posted, rather than one still pending.
TEST_F(zVhRunEntityGroupLife, TheApproachWaitsForTheRunToReachTheGroupsTrackPosition) {
  zCVhRunTrack track;
  run.m_pTrack = &track;
  zCVhRunEntityGroup* group = Group(2);
  group->m_fTrackPosition = 50.0f;
  group->SwitchState(&zCVhRunEntityGroup::Incoming);
  track.m_fTrackPos = 49.0f;
  group->Update({0.1f, 0.1f});
  scene.FlushDeferredCalls();
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::Incoming));
  track.m_fTrackPos = 50.0f;
  group->Update({0.1f, 0.2f});
  scene.FlushDeferredCalls();
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::Engaged));
  EXPECT_EQ(group->m_apEntities.GetCount(), 2u);
}

// FollowPath is called directly, so the movement can be checked without the rest of the update.
// Half a second at speed 4 towards the point at z = 10 moves the group from 0 to z = 2.
TEST_F(zVhRunEntityGroupLife, FliesItsPathAtThePatternsSpeedAndTakesThePointsState) {
  zCVhSpawnData data;
  // The spawn direction gives the entities their first velocity, before the path is followed: (0,
  // 0, 1) times the first point's speed 4.
  data.m_v3SpawnDir = zCVec3(0, 0, 1);
  data.m_aPath.AppendDefault(2);
  data.m_aPath[0].m_v3Position = zCVec3(0, 0, 10);
  data.m_aPath[0].m_fSpeed = 4.0f;
  data.m_aPath[0].m_iState = 3;
  data.m_aPath[1].m_v3Position = zCVec3(0, 0, 20);
  data.m_aPath[1].m_fSpeed = 4.0f;
  data.m_aPath[1].m_iState = 3;
  zCVhRunEntityGroup* group = Group(1, &data);
  group->SwitchState(&zCVhRunEntityGroup::Engaged);
  EXPECT_EQ(group->m_apEntities[0]->m_v3Velocity, zCVec3(0.0f, 0.0f, 4.0f)) << "the spawn direction at the first speed";
  group->FollowPath(0.5f);
  zExpectRunVec(group->GetPosition(), zCVec3(0, 0, 2));
  zExpectRunVec(group->GetVelocity(), zCVec3(0, 0, 4));
  EXPECT_EQ(group->GetWaypointState(), 3);
  zCVhSpawnData empty;
  // A record whose path is empty must leave the position as it is and put the waypoint state back
  // to 0, not keep the 3 taken from the earlier path.
  group->m_pSpawnData = &empty;
  group->FollowPath(0.5f);
  zExpectRunVec(group->GetPosition(), zCVec3(0, 0, 2));  // no path: it stays
  EXPECT_EQ(group->GetWaypointState(), 0);
  // Both records are locals and are gone when the fixture deletes the group, so the group must not
  // keep a pointer to either.
  group->m_pSpawnData = nullptr;
}

// The group has no spawn data and stays in its waiting state, so the waypoint state set by hand is
// the one the update reads.
TEST_F(zVhRunEntityGroupLife, TheIndicatorShowsWhilePlayingUnlessTheWaypointStateIs2) {
  zCVhRunEntityGroup* group = Group(0);
  ASSERT_NE(group->m_pIndicator, nullptr) << "made at the start";
  group->m_iWaypointState = 0;
  group->Update({0.1f, 0.1f});
  EXPECT_TRUE(group->m_pIndicator->IsVisible());
  group->m_iWaypointState = 2;
  group->Update({0.1f, 0.2f});
  EXPECT_FALSE(group->m_pIndicator->IsVisible());
  // State 0 would show the icon again, so the invisible icon after the next update is due to
  // m_bPlayActive alone.
  group->m_iWaypointState = 0;
  run.m_bPlayActive = false;
  group->Update({0.1f, 0.3f});
  EXPECT_FALSE(group->m_pIndicator->IsVisible());
}

// One of the three entities is marked for release first, so that both the living and the dead list
// hold something when the group leaves.
TEST_F(zVhRunEntityGroupLife, LeavingTheRunDestroysEverythingItHolds) {
  zCVhRunEntityGroup* group = Group(3);
  group->SwitchState(&zCVhRunEntityGroup::Engaged);
  ASSERT_EQ(group->m_apEntities.GetCount(), 3u);
  group->MarkForRelease(group->m_apEntities[0]);
  ASSERT_NE(group->m_pIndicator, nullptr) << "made at the start";
  ASSERT_NE(group->m_pToolTip, nullptr) << "the kind has settings";
  ASSERT_NE(group->m_pMarker, nullptr) << "made at the start for a group that can be hovered";
  EXPECT_NE(group->m_aoPositioningNodes[0].m_pParent, nullptr);
  EXPECT_NE(group->m_aoPositioningNodes[1].m_pParent, nullptr);
  // LeaveRun empties the group but does not delete the object, so its fields can still be read;
  // the fixture deletes it later. A second teardown by that deletion must find null pointers and
  // empty lists.
  group->LeaveRun();
  EXPECT_TRUE(group->m_apEntities.IsEmpty());
  EXPECT_TRUE(group->m_apDeadEntities.IsEmpty());
  EXPECT_EQ(group->m_pIndicator, nullptr);
  EXPECT_EQ(group->m_pMarker, nullptr);
  EXPECT_EQ(group->m_pToolTip, nullptr);
  EXPECT_EQ(group->m_pfnState, nullptr);
  // The callbacks are cleared as well, so that a holder of the group cannot have them called once
  // it has left the run.
  EXPECT_FALSE(group->m_aoCallbacks[zCVhRunEntityGroup::kCallPreview].IsSet());
  EXPECT_FALSE(group->m_aoCallbacks[zCVhRunEntityGroup::kCallAimCamera].IsSet());
  EXPECT_EQ(group->m_aoPositioningNodes[0].m_pParent, nullptr);
  EXPECT_EQ(group->m_aoPositioningNodes[1].m_pParent, nullptr);
}

// A restart sets the timer to its full 4 seconds whatever was left, here 1. With a text it also
// pauses, so an update of one second takes nothing; ResetPreview lifts the pause and the next
// second brings 4 down to 3.
TEST_F(zVhRunEntityGroupLife, ThePreviewRestartsPausedByATextAndTheCameraAimsHalfway) {
  zCVhRunEntityGroup* group = Group(0);
  group->m_fPreviewTimer = 1.0f;
  const zCString text("Look");
  group->RestartPreview(&text);
  EXPECT_EQ(group->m_fPreviewTimer, 4.0f);
  EXPECT_TRUE(group->m_bPreviewPaused);
  group->Update({1.0f, 1.0f});
  EXPECT_EQ(group->m_fPreviewTimer, 4.0f) << "paused";
  group->ResetPreview();
  group->Update({1.0f, 2.0f});
  EXPECT_EQ(group->m_fPreviewTimer, 3.0f);

  zCVhRunCamera camera;
  run.m_pCamera = &camera;
  zCVhRunTrack track;
  track.m_fViewDist = 30.0f;
  run.m_pTrack = &track;
  // The group is farther away than the view distance, so its point is first held to 30 and then
  // halved: z = 15, not 50.
  group->SetPosition(zCVec3(0, 0, 100));
  group->AimCameraAtGroup();
  zExpectRunVec(camera.m_v3AimPoint, zCVec3(0, 0, 15));  // half the view distance
  // The length of (8, 0, 6) is 10, within the view distance of 30, so the point is just halved.
  group->SetPosition(zCVec3(8, 0, 6));
  group->AimCameraAtGroup();
  zExpectRunVec(camera.m_v3AimPoint, zCVec3(4, 0, 3));
  run.m_pCamera = nullptr;
}

// One update of 0.25 s raises the alpha from 0 to 0.25, a full fade in one second. In slow motion
// the step is divided by the factor 2, which gives 0.125.
TEST_F(zVhRunEntityGroupLife, ThePathStreamFadesInAtTheEffectsPaceThatSlowMotionSlows) {
  zCVhSpawnData data;
  data.m_aPath.AppendDefault().m_v3Position = zCVec3(0, 0, 50);
  const struct {
    bool slowMotion;
    zFloat alpha;
  } cases[] = {{false, 0.25f}, {true, 0.125f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slowMotion);
    run.m_bSlowMotion = c.slowMotion;
    run.m_fSlowMotionFactor = 2.0f;
    zCVhRunEntityGroup* group = Group(0, &data);
    ASSERT_NE(group->m_oPathParticles.m_pNode, nullptr) << "made at the start, under the scene's root";
    EXPECT_EQ(group->m_oPathParticles.m_pNode->GetParent(), &scene.m_oSceneGraph.m_oRoot);
    group->Update({0.25f, 0.25f});
    EXPECT_TRUE(group->m_oPathParticles.m_bRunning);
    EXPECT_EQ(group->m_oPathParticles.m_fAlpha, c.alpha);
    group->LeaveRun();
  }
}

// The delay of 0.5 s is two frames of 0.25 s, so the first hovered frame is still too early for
// the marker.
TEST_F(zVhRunEntityGroupLife, WhileHoveredThePreviewLastsAndTheMarkerStandsAtThePointer) {
  library.m_f3dHoverToolTipDelay = 0.5f;
  zCVhRunEntityGroup* group = Group(0);
  ASSERT_NE(group->m_pMarker, nullptr) << "the kind has settings";
  EXPECT_FALSE(group->m_pMarker->IsVisible());
  // A frame as the run makes it: the pointer's hover is found anew, then the group updates and
  // the deferred calls run.
  const zFloat dt = 0.25f;
  const auto frame = [&](bool bHovered) {
    // The hovered group has to be forgotten before the hover is tested again, otherwise the group
    // would still count as hovered in a frame without a Hover call.
    run.m_pHoveredGroup = nullptr;
    if (bHovered) group->Hover(zCVec2(100.7f, 60.2f), dt);
    group->Update({dt, 0.0f});
    scene.FlushDeferredCalls();
  };
  frame(true);
  EXPECT_FALSE(group->m_pMarker->IsVisible()) << "before the delay";
  EXPECT_FALSE(group->m_bHovered);
  // Together with the first frame this makes 25 x 0.25 = 6.25 s, longer than the 4 s of the
  // preview, so a timer that ran on while hovered would be at 0.
  for (int i = 0; i < 24; ++i) frame(true);
  EXPECT_EQ(group->m_fPreviewTimer, 4.0f) << "six seconds hovered, the preview is still whole";
  EXPECT_TRUE(group->m_bHovered);
  EXPECT_TRUE(group->m_pMarker->IsVisible());
  // The pointer's position is cut to whole pixels, not rounded: 100.7 becomes 100.
  EXPECT_EQ(zCInt2(group->m_pMarker->GetX(), group->m_pMarker->GetY()), zCInt2(100, 60));

  frame(false);
  EXPECT_FALSE(group->m_pMarker->IsVisible()) << "the pointer left";
  EXPECT_FALSE(group->m_bHovered);
  EXPECT_EQ(group->m_fHoverTime, 0.0f);
  EXPECT_EQ(group->m_fPreviewTimer, 4.0f - dt) << "the preview restarts and runs down";
  // 3.75 s are left and 16 frames take 4 s, so the timer has certainly run out.
  for (int i = 0; i < 16; ++i) frame(false);
  EXPECT_LE(group->m_fPreviewTimer, 0.0f);

  zCVhSpawnData hiding;
  hiding.m_bHideIndicator = true;
  zCVhRunEntityGroup* hidden = Group(0, &hiding);
  EXPECT_EQ(hidden->m_pMarker, nullptr) << "never hovered, no marker";
  // Deleted here and not by the fixture, because its spawn data is a local of this test.
  zVhUnlinkAndDeleteMember(hidden, &spawn);
}

// The settings' text as a file of the stored minor version holds it, from the current form with
// the rows that version had.
std::string NestedObjectText(const std::string& objectText) {
  // Turns the text of a saved object into rows inside another one: whatever stands before the
  // object line is dropped, each line gets one more tab, and the word Object is cut while its
  // equals sign stays. "Object=X" becomes a tab and "=X", an object row without a name.
  std::istringstream lines(objectText.substr(objectText.find("Object=")));
  std::string line, out;
  while (std::getline(lines, line)) out += "\t" + (line.rfind("Object=", 0) == 0 ? line.substr(6) : line) + "\n";
  return out;
}

// Works back from the current text: sets the version number, puts the rows that were since removed
// at the head, erases the rows that came later and adds the old tail before the closing brace.
// Every insertion moves what follows, so positions are searched for again after each edit.
std::string LegacyText(int version, const zCVhRunEntityGroupSettings& source) {
  std::string text = zTestSaveText(const_cast<zCVhRunEntityGroupSettings&>(source));
  const std::string current = "](1.12)|zISerializable";
  EXPECT_NE(text.find(current), std::string::npos) << text;
  text.replace(text.find(current), current.size(), "](1." + std::to_string(version) + ")|zISerializable");
  // The first row of the body follows the brace after the object line; the 2 skips the brace and
  // its line end.
  const size_t body = text.find("{\n", text.find("\nObject=")) + 2;
  std::string head;
  if (version <= 10) head += "\ttxt|=\n";
  zCVhPatternData oldPattern;
  // Version 11 had a further pattern ahead of the other rows. It is a default one here, so a
  // loader that took it for the real pattern would show the default path width.
  if (version == 11) head += NestedObjectText(zTestSaveText(oldPattern));
  if (version <= 9) head += "\tfloat|fTemp=0.000000\n";
  if (version <= 3) head += "\tuint|uTemp=0\n";
  text.insert(body, head);
  // The row is searched for with its value, so the source must hold 0.5 in this field or the
  // expectation below fails.
  const std::string radiusMin = "\tfloat|m_fRandRadiusMin=0.500000\n";
  EXPECT_NE(text.find(radiusMin), std::string::npos) << text;
  if (version < 8) text.erase(text.find(radiusMin), radiusMin.size());
  const size_t pattern = text.find("\tm_oPatternData=");
  EXPECT_NE(pattern, std::string::npos) << text;
  // The pattern is the last field, so everything from its row to the closing brace belongs to it.
  if (version < 7) text.erase(pattern, text.rfind("}\n") - pattern);
  zCVhSpawnData oldData;
  // Version 6 had a spawn record where the pattern stands now. The pattern has just been erased
  // for this version, so the record goes directly before the closing brace.
  if (version == 6) text.insert(text.find("\tm_oPatternData=") == std::string::npos ? text.rfind("}\n") : pattern, NestedObjectText(zTestSaveText(oldData)));
  std::string tail;
  if (version == 9) tail += "\tfloat|fTemp=0.000000\n\tfloat|fTemp=0.000000\n";
  for (int i = 0; version <= 11 && i < 4; ++i) tail += "\t\tfloat|m_fX=0.000000\n\t\tfloat|m_fY=0.000000\n\t\tfloat|m_fZ=0.000000\n";
  if (version >= 1 && version <= 4) tail += "\tfloat|fTemp=0.000000\n";
  if (version >= 3 && version <= 4) tail += "\tfloat|fTemp=0.000000\n";
  if (version >= 1 && version <= 4) tail += "\tbool|bTemp=0\n\tbool|bTemp=0\n";
  text.insert(text.rfind("}\n"), tail);
  return text;
}

TEST(zVhRunEntityGroupSettingsFile, RoundTripsAndReadsTheLayoutsOf6And11) {
  PrepareGroupClasses();
  zCVhRunEntityGroupSettings source;
  source.m_iEntityIndex = 7;
  source.m_uRowCount = 3;
  source.m_fSpacing = 6.0f;
  source.m_bCircle = true;
  source.m_fRandRadius = 2.5f;
  source.m_fRandRadiusMin = 0.5f;
  source.m_oPatternData.m_fPathWidth = 9.0f;
  source.m_oPatternData.UiAddWaypoint();
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhRunEntityGroupSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    EXPECT_EQ(loaded.m_iEntityIndex, 7);
    EXPECT_EQ(loaded.m_uRowCount, 3u);
    EXPECT_EQ(loaded.m_fRandRadiusMin, 0.5f);
    EXPECT_EQ(loaded.m_oPatternData.m_fPathWidth, 9.0f);
    EXPECT_EQ(loaded.m_oPatternData.m_vpWaypoints.GetCount(), 1u);
  }
  // Version 2 has neither the minimum radius nor the pattern, 6 has a spawn record instead of the
  // pattern, and 11 has both fields and the additional pattern at the head.
  for (const int version : {2, 6, 11}) {
    SCOPED_TRACE(version);
    const std::string text = LegacyText(version, source);
    zCVhRunEntityGroupSettings loaded;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, text);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << errors << text;
    EXPECT_EQ(loaded.m_iEntityIndex, 7);
    EXPECT_EQ(loaded.m_uRowCount, 3u);
    EXPECT_EQ(loaded.m_fSpacing, 6.0f);
    EXPECT_EQ(loaded.m_fRandRadius, 2.5f);
    // Fields a version did not have keep their defaults: 0 for the minimum radius before version
    // 8, 5 for the path width before version 7.
    EXPECT_EQ(loaded.m_fRandRadiusMin, version >= 8 ? 0.5f : 0.0f);
    EXPECT_EQ(loaded.m_oPatternData.m_fPathWidth, version >= 7 ? 9.0f : 5.0f);
  }
}

// The count is raised to a billion while the text still holds one waypoint, so a reader that
// reserved room by the count would ask for a huge array before it noticed the missing input.
TEST(zVhRunEntityGroupSettingsFile, AHugeWaypointCountWithLittleInputFailsBeforeAnythingIsMade) {
  PrepareGroupClasses();
  zCVhRunEntityGroupSettings source;
  source.m_oPatternData.UiAddWaypoint();
  std::string text = zTestSaveText(source);
  const std::string one = "uint|Vector.Length=1";
  ASSERT_NE(text.find(one), std::string::npos) << text;
  text.replace(text.find(one), one.size(), "uint|Vector.Length=1000000000");
  zCVhRunEntityGroupSettings loaded;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(loaded, text));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_LE(zTestErrorLines(errors), 1) << errors;
  EXPECT_TRUE(loaded.m_oPatternData.m_vpWaypoints.IsEmpty());
}

// A failed load must be all or nothing. The held values 2, 5 and a circle differ both from the
// defaults and from the saved 7 and 3, so a partial read would show.
TEST(zVhRunEntityGroupSettingsFile, ANewerOrDamagedFileIsRefusedAndTheSettingsKeepWhatTheyHeld) {
  PrepareGroupClasses();
  zCVhRunEntityGroupSettings source;
  source.m_iEntityIndex = 7;
  source.m_uRowCount = 3;
  source.m_oPatternData.UiAddWaypoint();
  const std::string saved = zTestSaveText(source);
  const struct {
    const char* name;
    const char* from;
    const char* to;
  } cases[] = {
      {"a newer version", "](1.12)|zISerializable", "](1.99)|zISerializable"},
      {"a row count that is no number", "uint|m_uRowCount=3", "uint|m_uRowCount=three"},
      {"a pattern of a newer version", "zCVhPatternData[46658123](1.0)", "zCVhPatternData[46658123](1.99)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = saved;
    // Were the text to be replaced not there, the case would load an undamaged file, so its
    // absence ends the test.
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, std::string(c.from).size(), c.to);
    zCVhRunEntityGroupSettings held;
    held.m_iEntityIndex = 2;
    held.m_uRowCount = 5;
    held.m_bCircle = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(held, text));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_GE(zTestErrorLines(errors), 1) << "told";
    EXPECT_EQ(held.m_iEntityIndex, 2);
    EXPECT_EQ(held.m_uRowCount, 5u);
    EXPECT_TRUE(held.m_bCircle);
    EXPECT_TRUE(held.m_oPatternData.m_vpWaypoints.IsEmpty());
  }
}

// The waypoint gives the file a nested object, so some of the cuts fall inside the pattern and not
// just between the settings' own rows.
TEST(zVhRunEntityGroupSettingsFile, TruncatedInputFailsWithOneErrorLine) {
  PrepareGroupClasses();
  zCVhRunEntityGroupSettings source;
  source.m_iEntityIndex = 7;
  source.m_oPatternData.UiAddWaypoint();
  zExpectEveryCutFailsWithOneErrorLine(source);
}

}  // namespace

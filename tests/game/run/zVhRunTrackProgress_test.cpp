// The run's progress along its track: zones spawning ahead, loops of objectives, background keys,
// the reset; the clean-up of what the zones spawned when the play stops or the track is let go;
// and the entity groups the zones spawn, through their waiting, incoming and engaged states.

#include "engine/components/zSoundTestModule.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/hud/zVhOffscreenIcon.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhRunTrackZone.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/ship/zVhKindRun.h"
#include "game/ship/zVhShipHex.h"
#include "zTestResources.h"
#include "zVhTrackZones.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zvhruntrackprogress_test {

constexpr zInt32 kRockSlot = zSVhTrackZones::kRockSlot;
// These two numbers are indices into the library's m_aoSoundCpts. The fixture gives each slot its
// own sound file, so a recorded play can be traced back to its number.
constexpr zInt32 kIncomingSound = 7;
constexpr zInt32 kEngagedSound = 8;
const zSTimePair kStep{0.1f, 0.0f};

// The kind run with the track's zones of zVhTrackZones.h and the library's two group sounds heard.
struct zSTrackRun : zSVhKindRun, zSVhTrackZones {
  // zSVhKindRun stands first in the base list, so it is fully built by the time zSVhTrackZones is
  // handed the library, manager and track. Keep that order if a base is added.
  zSTrackRun() : zSVhTrackZones(library, manager, track) {
    // The manager for sounds is added before the loop because the loop binds sound references.
    zAddResourceManagerAttribute(zTestResourceManager<zCSound>());
    for (zInt32 id : {kIncomingSound, kEngagedSound}) {
      zCGoCptSound& sound = library.m_aoSoundCpts[id];
      sound.m_fGaspDuration = 0.0f;
      // The two slots get different files on purpose: Heard compares the bound resources, and one
      // shared file would make both sounds look the same.
      sound.m_oSoundRef.Set(">DYN"_zl, id == kIncomingSound ? "incoming.wav"_zl : "engaged.wav"_zl);
      sound.m_oSoundRef.Bind();
    }
  }
  ~zSTrackRun() {
    // The references bound in the constructor are released in the destructor's body, while the
    // library and the sound manager's surroundings still stand.
    for (zInt32 id : {kIncomingSound, kEngagedSound}) library.m_aoSoundCpts[id].m_oSoundRef.Release();
  }

  // The library sounds heard since the last call.
  std::vector<zInt32> Heard() {
    std::vector<zInt32> heard;
    // Whatever is not the incoming sound counts as the engaged one, so a test that lets some other
    // sound play would see it reported as 8.
    for (const zSHeardPlay& play : audio.m_vPlays)
      heard.push_back(play.m_pSound == library.m_aoSoundCpts[kIncomingSound].m_oSoundRef.Peek() ? kIncomingSound : kEngagedSound);
    // Clearing the record is what makes each call report just the new plays. A test that checks
    // two phases has to call this between them.
    audio.m_vPlays.clear();
    return heard;
  }

  // One frame of the run: the track, the groups, the deferred calls.
  void Frame(zFloat position) {
    // The order matters. A zone spawned here gets its group updated in the same frame, and calls
    // queued by the zone or by the group's update run at the flush. A state change asked for
    // during the update is therefore visible once Frame returns, but not yet while the groups are
    // being updated.
    track.Advance(position, kStep);
    manager.UpdateGroups(kStep);
    scene.FlushDeferredCalls();
  }

  zCCapturingAudioModule audio;
};

std::vector<zFloat> Places(const zCVhZoneList& list) { return zSVhTrackZones::Places(list); }

// ---------------------------------------------------------------------------------------------------
// Advance and reset

TEST(zVhRunTrackProgress, ZonesWithinTheLookAheadSpawnAndEmptyActiveOnesRetire) {
  // With a look-ahead of 20, a zone spawns once its position is at most the track position plus
  // 20. At 10 the limit is 30, so the zones at 40, 45 and 51 all wait. At 30 the limit is 50,
  // which takes in 40 and 45 but leaves 51.
  zSTrackRun run;
  run.track.m_bSpawning = true;
  run.track.m_fSpawnAhead = 20.0f;
  zCVhRunTrackZone& near = run.Zone(45.0f);
  zCVhRunTrackZone& far = run.Zone(51.0f);
  zCVhRunTrackZone& empty = run.Zone(40.0f);
  // Deactivating the group pointer leaves the zone with nothing to spawn. It still passes through
  // the active list, and since it holds nothing it is finished within the same Advance.
  empty.m_pEntityGroup.Deactivate();
  run.track.Advance(10.0f, kStep);
  EXPECT_EQ(run.track.m_oActiveZones.GetCount(), 0u);
  run.track.Advance(30.0f, kStep);
  EXPECT_EQ(near.m_pOwner, &run.track.m_oActiveZones) << "45 <= 30 + 20";
  EXPECT_NE(run.GroupOf(near), nullptr);
  EXPECT_EQ(far.m_pOwner, &run.track.m_oPendingZones) << "51 waits";
  EXPECT_EQ(run.GroupOf(far), nullptr);
  EXPECT_EQ(empty.m_pOwner, &run.track.m_oFinishedZones) << "a zone without settings spawns nothing and retires";

  zCVhRunEntityGroup* group = run.GroupOf(near);
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::WaitAtSpawn));
  // Advance alone leaves the group in WaitAtSpawn. The switch to Incoming is a deferred call, so a
  // test that skips the flush still sees the first state.
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::Incoming)) << "the zone queued its coming in";
  EXPECT_EQ(group->m_fTrackPosition, 45.0f);
  // The member count is known from the zone as soon as the group exists; the members themselves
  // are made later, when the group engages.
  EXPECT_EQ(group->m_uEntityCount, 3u);
}

// One zone is put in each of the three lists, because a reset has to gather them all back into the
// pending list, whatever they were doing before.
TEST(zVhRunTrackProgress, NothingSpawnsWhileSpawningIsOffAndAResetLeavesEveryZoneWaiting) {
  zSTrackRun run;
  zCVhRunTrackZone& waiting = run.Zone(10.0f);
  zCVhRunTrackZone& active = run.Zone(20.0f, &run.track.m_oActiveZones);
  zCVhRunTrackZone& finished = run.Zone(-60.0f, &run.track.m_oFinishedZones);
  run.track.m_bSpawning = true;
  // Spawn is called directly instead of through Advance, so the active zone holds a group and a
  // queued call that the reset then has to remove.
  active.Spawn();
  ASSERT_FALSE(active.m_oSpawn.IsEmpty());
  run.track.m_bSpawning = false;
  run.track.Reset(kStep, -50.0f);
  EXPECT_EQ(run.track.m_fTrackPos, -50.0f);
  EXPECT_TRUE(active.m_oSpawn.IsEmpty()) << "an active zone loses what it spawned";
  EXPECT_TRUE(run.manager.m_oGroups.IsEmpty());
  // A call left in the queue would reach a group that no longer exists at the next flush, so
  // removing the group has to remove its call too.
  EXPECT_TRUE(run.scene.m_oDeferredCalls.IsEmpty()) << "the group's queued call went with it";
  for (const zCVhRunTrackZone* zone : {&waiting, &active, &finished}) EXPECT_EQ(zone->m_pOwner, &run.track.m_oPendingZones);
  EXPECT_TRUE(finished.m_oSpawn.IsEmpty()) << "-60 lies behind -50, but nothing spawns with spawning off";
}

// A key fires when it lies in the half-open span from the old position, excluded, to the new one,
// included. Consecutive advances therefore share no key. From 10 to 15 only the key at 15 fires,
// giving index 3; from 15 to 30 only the key at 20 fires, giving index 2.
TEST(zVhRunTrackProgress, BackgroundKeysFireAfterTheOldPositionUpToTheNewOneAndTheLastWins) {
  zSTrackRun run;
  // The keys are added out of distance order, 10, 20, 15, so the result cannot lean on the list
  // being sorted.
  for (const auto& [at, index] : {std::pair{10.0f, 1u}, std::pair{20.0f, 2u}, std::pair{15.0f, 3u}}) {
    run.track.UiAddBkgKey();
    run.track.m_vpBkgIndex.GetLast()->m_fKeyDist = at;
    run.track.m_vpBkgIndex.GetLast()->m_uBkgIndex = index;
  }
  run.track.m_fTrackPos = 10.0f;
  run.track.Advance(15.0f, kStep);
  EXPECT_EQ(run.track.m_uCurrentBkgIndex, 3u) << "the key at the new position fires, the one at the old does not";
  // Zero is the index of none of the three keys, so finding it unchanged after the next call shows
  // that no key fired. Staying at 15 makes the span empty.
  run.track.m_uCurrentBkgIndex = 0;
  run.track.Advance(15.0f, kStep);
  EXPECT_EQ(run.track.m_uCurrentBkgIndex, 0u) << "nothing passed";
  run.track.Advance(30.0f, kStep);
  EXPECT_EQ(run.track.m_uCurrentBkgIndex, 2u);
}

TEST(zVhRunTrackProgress, EachAdvanceWritesThePositionOnTheDebugLine) {
  zSTrackRun run;
  // The text is emptied first so that the track's line stands at the very front, where the prefix
  // check below looks for it.
  run.manager.m_oHudManager.ClearDebugText();
  run.track.Advance(30.0f, kStep);
  const std::string text = run.manager.m_oHudManager.GetDebugText().GetText();
  // Searching backwards from index 0 can match only at the start, which makes this a prefix test.
  // How the number goes on after 30 is left open.
  EXPECT_EQ(text.rfind("\nPlayer Pos 30", 0), 0u) << text;
}

// A loop objective at 100 of length 50 on the player's hex nuts: running until the ship holds 50.
struct zSLoopRun : zSTrackRun {
  // The ship starts with no hex nuts against a goal of 50, so the objective keeps running until a
  // test raises the count. Key 100 and length 50 put the loop's end at 150. The manager and the
  // track are given plain pointers to the ship and the objective, which this fixture owns.
  zSLoopRun() {
    ship = MakeShip();
    ship->m_fHexNuts = 0.0f;
    manager.m_pPlayerShip = ship.get();
    objective.SetPosition(zCVec3(0.0f, 0.0f, 100.0f));
    objective.m_iObjectiveId = zCVhTrackObjectiveGo::kHexNut;
    objective.m_fHexNutObj = 50.0f;
    objective.m_fObjectiveLoopLength = 50.0f;
    track.m_apObjectives.Append(&objective);
  }
  ~zSLoopRun() {
    // The ship and the objective are members here and die before the track and manager in the
    // bases. Releasing the zones drops the track's pointer to the objective, and the next line
    // drops the manager's pointer to the ship, so neither is left dangling.
    track.ReleaseZones();
    manager.m_pPlayerShip = nullptr;
  }
  std::unique_ptr<zCVhShip> ship;
  zCVhTrackObjectiveGo objective;
};

TEST(zVhRunTrackProgress, PassingTheLoopsEndWhileItsObjectiveRunsWrapsAndRearmsItsZones) {
  zSLoopRun run;
  // The advance to 100 begins the objective before any zone exists, so this first step cannot move
  // the zones that the test places by hand afterwards.
  run.track.Advance(100.0f, kStep);
  ASSERT_EQ(run.track.m_pCurrentObjective, &run.objective);
  zCVhRunTrackZone& active = run.Zone(120.0f, &run.track.m_oActiveZones);
  zCVhRunTrackZone& finished = run.Zone(140.0f, &run.track.m_oFinishedZones);
  zCVhRunTrackZone& once = run.Zone(145.0f, &run.track.m_oFinishedZones);
  once.m_bSpawnOnce = true;
  zCVhRunTrackZone& before = run.Zone(100.0f, &run.track.m_oFinishedZones);
  // Standing exactly on 150 is still inside the loop: the position is kept and no zone is rearmed.
  run.track.Advance(150.0f, kStep);
  EXPECT_EQ(run.track.m_fTrackPos, 150.0f) << "the loop's end itself does not wrap";
  EXPECT_EQ(run.track.m_oPendingZones.GetCount(), 0u);
  run.track.Advance(151.0f, kStep);
  // Going past the end takes off one loop length, 151 - 50 = 101, so the overshoot of 1 is kept.
  EXPECT_FLOAT_EQ(run.track.m_fTrackPos, 101.0f);
  EXPECT_EQ(active.m_pOwner, &run.track.m_oPendingZones);
  EXPECT_EQ(finished.m_pOwner, &run.track.m_oPendingZones);
  EXPECT_EQ(once.m_pOwner, &run.track.m_oFinishedZones) << "spawn once";
  // The rearmed span leaves out the loop's start, so the finished zone at 100 stays finished while
  // those at 120 and 140 wait again.
  EXPECT_EQ(before.m_pOwner, &run.track.m_oFinishedZones) << "the loop starts after its key";
  EXPECT_EQ(Places(run.track.m_oPendingZones), (std::vector<zFloat>{120.0f, 140.0f})) << "the active first";
}

TEST(zVhRunTrackProgress, WhenTheLoopsObjectiveEndsTheShipJumpsToTheLoopsEndPastTheRestOfItsZones) {
  zSLoopRun run;
  run.track.m_bSpawning = true;
  // With no look-ahead a zone spawns when the ship reaches its own position, which makes it exact
  // which zones have spawned at 120.
  run.track.m_fSpawnAhead = 0.0f;
  run.track.Advance(100.0f, kStep);
  ASSERT_EQ(run.track.m_pCurrentObjective, &run.objective);
  zCVhRunTrackZone& fighting = run.Zone(130.0f, &run.track.m_oActiveZones);
  fighting.Spawn();
  zCVhRunTrackZone& ahead = run.Zone(140.0f);
  zCVhRunTrackZone& leftover = run.Zone(145.0f);
  // This zone is given a group while still pending, a state apart from the plain waiting zone at
  // 140. The end of the loop treats the two differently.
  leftover.Spawn();
  zCVhRunTrackZone& behind = run.Zone(110.0f);
  zCVhRunTrackZone& after = run.Zone(160.0f);
  run.track.Advance(120.0f, kStep);
  ASSERT_EQ(behind.m_pOwner, &run.track.m_oActiveZones);
  // Three groups live at this point: those of the zones at 130 and 145, spawned by hand, and that
  // of the zone at 110, spawned by the advance to 120.
  const zUInt32 groups = run.manager.m_oGroups.GetCount();

  run.ship->m_fHexNuts = 50.0f;
  // Both advances stay at 120, so the later position of 150 comes from the objective's end and not
  // from movement. The second one passes a longer step, 2.0 instead of 0.1, and the objective is
  // over after it.
  run.track.Advance(120.0f, kStep);
  run.track.Advance(120.0f, zSTimePair{2.0f, 0.0f});
  EXPECT_EQ(run.track.m_pCurrentObjective, nullptr);
  EXPECT_EQ(run.track.m_fTrackPos, 150.0f);
  EXPECT_EQ(fighting.m_pOwner, &run.track.m_oFinishedZones);
  EXPECT_TRUE(fighting.m_oSpawn.IsEmpty()) << "an active zone of the rest of the loop loses its enemies";
  EXPECT_EQ(ahead.m_pOwner, &run.track.m_oFinishedZones) << "passed through the active list, retired empty";
  EXPECT_TRUE(ahead.m_oSpawn.IsEmpty()) << "dropped without spawning";
  EXPECT_EQ(leftover.m_pOwner, &run.track.m_oFinishedZones) << "holding something: finished at once";
  EXPECT_FALSE(leftover.m_oSpawn.IsEmpty());
  EXPECT_EQ(behind.m_pOwner, &run.track.m_oActiveZones) << "before the objective's end: untouched";
  EXPECT_EQ(after.m_pOwner, &run.track.m_oPendingZones) << "beyond the loop";
  // Only the active zone at 130 lost its group, so three become two. The zones at 110 and 145 keep
  // theirs, and the one at 140 never made one.
  EXPECT_EQ(run.manager.m_oGroups.GetCount(), groups - 1);
}

// A single advance to 10 passes the keys at 5 and 6. Both objectives begin, and the later one ends
// up as the current one although the first is still running.
TEST(zVhRunTrackProgress, ObjectivesBeginOncePerPassAndTheLastBegunStaysCurrent) {
  zSTrackRun run;
  zCVhTrackObjectiveGo first, second, never;
  for (auto [objective, at] : {std::pair{&first, 5.0f}, std::pair{&second, 6.0f}, std::pair{&never, 1.0f}}) {
    objective->SetPosition(zCVec3(0.0f, 0.0f, at));
    objective->m_iObjectiveId = zCVhTrackObjectiveGo::kHexNut;
    objective->m_fHexNutObj = 1000.0f;
    run.track.m_apObjectives.Append(objective);
  }
  // The id is taken away after the objective was added, so it sits in the track's list and its
  // position of 1 is passed like the others. The id alone keeps it from beginning.
  never.m_iObjectiveId = -1;
  run.track.Advance(10.0f, kStep);
  EXPECT_EQ(run.track.m_pCurrentObjective, &second);
  EXPECT_TRUE(first.m_bBegun);
  EXPECT_FALSE(never.m_bBegun) << "id -1 never begins";
  // The current objective is ended and cleared by hand, so the pointer would show it if the next
  // advance began either objective a second time.
  run.track.m_pCurrentObjective->EndObjective();
  run.track.m_pCurrentObjective = nullptr;
  run.track.Advance(11.0f, kStep);
  EXPECT_EQ(run.track.m_pCurrentObjective, nullptr) << "once per pass";
  first.EndObjective();
  // A reset to 10 starts a new pass in which the keys at 5 and 6 already lie behind, so both
  // objectives begin again during the reset itself.
  run.track.Reset(kStep, 10.0f);
  EXPECT_EQ(run.track.m_pCurrentObjective, &second) << "again after a reset";
  // The objectives are locals declared after the run and are destroyed before it, so the track has
  // to let go of its pointers to them here.
  run.track.ReleaseZones();
  EXPECT_EQ(run.track.m_pCurrentObjective, nullptr) << "letting the track go ends it";
  EXPECT_TRUE(run.track.m_apObjectives.IsEmpty());
  // The reset began the first objective again, but the second replaced it as the current one. It
  // is therefore ended by hand, as it was before the reset.
  first.EndObjective();
}

// ---------------------------------------------------------------------------------------------------
// Clean-up

TEST(zVhRunTrackCleanUp, StoppingEmptiesEnabledZonesAndKeepsTheListOrder) {
  // The finished zones keep their place, then the pending ones follow, then the active ones, each
  // list in its own order: 1, 6, 7, then 3, 5, then 2, 4.
  zSTrackRun run;
  run.track.StopZones();
  EXPECT_TRUE(run.track.m_oFinishedZones.IsEmpty()) << "three empty lists: nothing";
  zCVhRunTrackZone& f1 = run.Zone(1.0f, &run.track.m_oFinishedZones);
  zCVhRunTrackZone& a1 = run.Zone(2.0f, &run.track.m_oActiveZones);
  zCVhRunTrackZone& p1 = run.Zone(3.0f);
  zCVhRunTrackZone& a2 = run.Zone(4.0f, &run.track.m_oActiveZones);
  zCVhRunTrackZone& p2 = run.Zone(5.0f);
  zCVhRunTrackZone& f2 = run.Zone(6.0f, &run.track.m_oFinishedZones);
  for (zCVhRunTrackZone* zone : {&f1, &a1, &a2, &f2}) zone->Spawn();
  // The zone is disabled after it has spawned, because a disabled zone would spawn nothing. That
  // gives a disabled zone which still holds a group when the track stops.
  a2.m_bEnabled = false;
  zCVhRunTrackZone& off = run.Zone(7.0f, &run.track.m_oFinishedZones);
  off.m_bEnabled = false;
  off.Spawn();
  EXPECT_TRUE(off.m_oSpawn.IsEmpty()) << "a disabled zone spawns nothing";
  ASSERT_EQ(a2.m_oSpawn.m_apGroups.GetCount(), 1u);

  run.track.StopZones();
  EXPECT_EQ(Places(run.track.m_oFinishedZones), (std::vector<zFloat>{1, 6, 7, 3, 5, 2, 4}));
  EXPECT_TRUE(run.track.m_oPendingZones.IsEmpty());
  EXPECT_TRUE(run.track.m_oActiveZones.IsEmpty());
  for (const zCVhRunTrackZone* zone : {&f1, &a1, &p1, &p2, &f2}) EXPECT_TRUE(zone->m_oSpawn.IsEmpty());
  EXPECT_EQ(a2.m_oSpawn.m_apGroups.GetCount(), 1u) << "a disabled zone keeps what it holds";
  // Four zones had spawned a group. Stopping removes three, and the disabled zone's group remains
  // in the manager.
  EXPECT_EQ(run.manager.m_oGroups.GetCount(), 1u);
  EXPECT_EQ(a1.m_oSpawn.m_pRunManager, &run.manager) << "the records stay in the run";
  // Clean-up skips disabled zones, so the zone is enabled again to let the group it still holds be
  // cleaned up when the run is torn down.
  a2.m_bEnabled = true;
}

TEST(zVhRunTrackCleanUp, ReleasingTheZonesTakesEachOutOfItsListAndItsRecordOutOfTheRun) {
  zSTrackRun run;
  zCVhRunTrackZone& active = run.Zone(2.0f, &run.track.m_oActiveZones);
  zCVhRunTrackZone& disabled = run.Zone(3.0f, &run.track.m_oActiveZones);
  zCVhRunTrackZone& waiting = run.Zone(5.0f);
  active.Spawn();
  disabled.Spawn();
  // Disabling protects what the zone has spawned but not its place in the list: the release still
  // takes it out and clears its track.
  disabled.m_bEnabled = false;
  run.track.ReleaseZones();
  for (const zCVhRunTrackZone* zone : {&active, &disabled, &waiting}) {
    EXPECT_EQ(zone->m_pOwner, nullptr);
    EXPECT_EQ(zone->m_pTrack, nullptr);
  }
  EXPECT_TRUE(active.m_oSpawn.IsEmpty());
  EXPECT_EQ(active.m_oSpawn.m_pRunManager, nullptr);
  EXPECT_FALSE(disabled.m_oSpawn.IsEmpty()) << "a disabled zone's record is left alone";
  // Enabled again for the teardown, so that the record left alone above is no longer skipped.
  disabled.m_bEnabled = true;
}

// A spawn record of the run for ships of the run's design.
struct zSShipRecord : zSTrackRun {
  // The record gets its library and is then linked to the manager, so it is complete when the run
  // first sees it. The destructor takes it out again while the manager in the base is still alive.
  zSShipRecord() {
    spawn.m_pLibrary = &library;
    spawn.LinkToRunManager(manager);
  }
  ~zSShipRecord() { spawn.ReleaseFromRun(); }
  zCVhSpawn spawn;
};

TEST(zVhRunTrackCleanUp, DeletingARecordsShipsForgetsThePlayerShipAndUnlistsTheOthers) {
  zSShipRecord run;
  // The last argument marks the player's ship. Such a ship goes to m_pPlayerShip and stays out of
  // the manager's m_apShips, which is why that list counts one after two spawns. The record itself
  // holds both.
  zCVhShip* player = run.spawn.SpawnShip(run.design, zCVec3::Zero, nullptr, 1, true);
  zCVhShip* other = run.spawn.SpawnShip(run.design, zCVec3(0.0f, 0.0f, 10.0f), nullptr, 2, false);
  ASSERT_TRUE(player && other);
  ASSERT_EQ(run.manager.m_pPlayerShip, player);
  ASSERT_EQ(run.manager.m_apShips.GetCount(), 1u);
  // The ship is now in the record's ship list and in its destroy queue. Deleting must clear both,
  // or the queue would keep a pointer to a deleted ship.
  run.spawn.QueueShipToDestroy(other);
  run.spawn.DeleteSpawned();
  EXPECT_EQ(run.manager.m_pPlayerShip, nullptr);
  EXPECT_TRUE(run.manager.m_apShips.IsEmpty());
  EXPECT_TRUE(run.spawn.m_apShips.IsEmpty());
  EXPECT_TRUE(run.spawn.m_apShipsToDestroy.IsEmpty()) << "no stale queue entry";
}

TEST(zVhRunTrackCleanUp, TheRunManagerEmptiesItsSpawnedListsThroughTheOwningRecords) {
  zSShipRecord run;
  zCVhShip* player = run.spawn.SpawnShip(run.design, zCVec3::Zero, nullptr, 1, true);
  run.spawn.SpawnShip(run.design, zCVec3(0.0f, 0.0f, 10.0f), nullptr, 2, false);
  zCVhRunTrackZone& zone = run.Zone(2.0f, &run.track.m_oActiveZones);
  zone.Spawn();
  // The manager lists the group and the second ship, but they belong to two different records.
  // Both records must drop their entries as well, or they would go on pointing at deleted objects.
  run.manager.DestroySpawnedObjects();
  EXPECT_TRUE(run.manager.m_oGroups.IsEmpty());
  EXPECT_TRUE(run.manager.m_apShips.IsEmpty());
  EXPECT_TRUE(zone.m_oSpawn.IsEmpty());
  // The record held two ships. The one listed by the manager is gone, and the player's ship, which
  // is not in that list, remains.
  EXPECT_EQ(run.spawn.m_apShips.GetCount(), 1u);
  EXPECT_EQ(run.manager.m_pPlayerShip, player) << "the player's ship stays";
  EXPECT_TRUE(run.scene.m_oDeferredCalls.IsEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Groups

TEST(zVhRunEntityGroupStates, TheIconCountsDownToTheEngagePositionWhereTheMembersSpawn) {
  zSTrackRun run;
  run.track.m_bSpawning = true;
  run.track.m_fSpawnAhead = 100.0f;
  zCVhRunTrackZone& zone = run.Zone(120.0f);
  // The zone is at 120 and the look-ahead is 100, so position 20 is the first at which it can
  // spawn: 120 <= 20 + 100.
  run.Frame(20.0f);
  // Frame has flushed once already. This second flush gives calls queued during the first one
  // their turn before the icon and the sound are checked.
  run.scene.FlushDeferredCalls();
  zCVhRunEntityGroup* group = run.GroupOf(zone);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->m_pIndicator, nullptr);
  EXPECT_EQ(run.Heard(), std::vector<zInt32>{kIncomingSound});
  // The group entered Incoming at the end of the last frame, so it takes another update at the
  // same position to fill in the icon: 120 - 20 = 100 still to go.
  run.Frame(20.0f);
  EXPECT_EQ(group->m_pIndicator->m_fValue, 100.0f) << "drawn as 101";
  EXPECT_EQ(group->m_pIndicator->m_fValueScale, 100.0f) << "the look-ahead";
  EXPECT_EQ(group->m_pIndicator->m_uCount, 3u);
  EXPECT_FALSE(group->m_pIndicator->m_bEnabled);
  run.Frame(119.9f);
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::Incoming));
  run.Frame(120.0f);
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::Engaged)) << "queued in the update, switched at the flush";
  EXPECT_EQ(group->m_apEntities.GetCount(), 3u);
  EXPECT_TRUE(group->m_pIndicator->m_bEnabled);
  EXPECT_EQ(run.Heard(), std::vector<zInt32>{kEngagedSound});
  group->MarkForRelease(group->m_apEntities[0]);
  EXPECT_EQ(group->m_apEntities.GetCount(), 2u);
  // The member left the group's list at once, but the icon takes its count from the group's
  // update, so it shows 2 only after another frame.
  run.Frame(121.0f);
  EXPECT_EQ(group->m_pIndicator->m_uCount, 2u) << "the living";
}

TEST(zVhRunEntityGroupStates, TheFirstGroupOfAKindUnlocksItAndAnnouncesItOnce) {
  zSTrackRun run;
  run.track.m_bSpawning = true;
  zCVhRunTrackZone& first = run.Zone(5.0f);
  zCVhRunTrackZone& second = run.Zone(6.0f);
  ASSERT_FALSE(run.player.IsThreatUnlocked(kRockSlot));
  // A group needs one frame to spawn and start coming in, and another to engage. Two frames at 10,
  // beyond both zones, are therefore enough for both groups even if the frame at 0 spawned
  // neither.
  run.Frame(0.0f);
  run.Frame(10.0f);
  run.Frame(10.0f);
  EXPECT_TRUE(run.GroupOf(first)->IsInState(&zCVhRunEntityGroup::Engaged));
  EXPECT_TRUE(run.GroupOf(second)->IsInState(&zCVhRunEntityGroup::Engaged));
  EXPECT_TRUE(run.player.IsThreatUnlocked(kRockSlot));
  const zCTArray<zCVhMessageBox*>& boxes = run.manager.m_oMessageBoxManager.GetBoxes();
  ASSERT_EQ(boxes.GetCount(), 1u) << "the second group of the kind shows nothing";
  // Only the heading and the start of the list entry are compared; what follows the dash is left
  // open.
  const std::string expected = std::string(run.manager.m_oHudManager.GetMenuText(189).GetText()) + "\n - ";
  EXPECT_EQ(std::string(boxes[0]->m_sText.GetText()).rfind(expected, 0), 0u) << boxes[0]->m_sText.GetText();
  EXPECT_EQ(boxes[0]->m_iHelpIndex, kRockSlot);
}

TEST(zVhRunEntityGroupStates, ASilentGroupSpawnsAndShowsItsIconWithoutSoundOrUnlock) {
  zSTrackRun run;
  run.track.m_bSpawning = true;
  zCVhRunTrackZone& zone = run.Zone(5.0f);
  // Despite its name this flag leaves the icon in place. What it turns off is the sounds, the
  // unlocking of the kind and the message.
  zone.m_oSpawnData.m_bHideIndicator = true;
  run.Frame(10.0f);
  run.Frame(10.0f);
  zCVhRunEntityGroup* group = run.GroupOf(zone);
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::Engaged));
  EXPECT_EQ(group->m_apEntities.GetCount(), 3u);
  EXPECT_NE(group->m_pIndicator, nullptr);
  EXPECT_TRUE(run.Heard().empty());
  EXPECT_FALSE(run.player.IsThreatUnlocked(kRockSlot));
  EXPECT_TRUE(run.manager.m_oMessageBoxManager.GetBoxes().IsEmpty());
}

TEST(zVhRunEntityGroupStates, AGroupOfNoMembersNeverSpawnsAny) {
  zSTrackRun run;
  run.track.m_bSpawning = true;
  // The third argument is the number of members. Zero still makes a group, which runs through the
  // usual states with an empty list.
  zCVhRunTrackZone& zone = run.Zone(5.0f, nullptr, 0);
  run.Frame(10.0f);
  run.Frame(10.0f);
  zCVhRunEntityGroup* group = run.GroupOf(zone);
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::Engaged));
  EXPECT_TRUE(group->m_apEntities.IsEmpty());
  // The group engaged at the end of the last frame. Its first update in that state finds no living
  // member, so it ends straight away.
  run.Frame(10.0f);
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::StateDestroyed)) << "done once nothing lives";
}

TEST(zVhRunEntityGroupStates, StartLinksTheNodesByFactionAndPicksTheIconSet) {
  // The first node goes under the root of the group's own faction, the second under another: 2
  // pairs with 1, 1 with 2, and 0 with 1. Faction 2 uses its own picture set, while the other two
  // rows take a neutral set chosen by size.
  const struct {
    const char* name;
    zInt32 faction;
    bool small;
    zInt32 firstRoot, secondRoot;
    const zCTStaticResourceRef<zCTexture>* set;
  } cases[] = {{"hostile", 2, true, 2, 1, zVhOffscreenPictures},
               {"player's side, small", 1, true, 1, 2, zVhOffscreenNeutralPictures},
               {"neutral, big", 0, false, 0, 1, zVhOffscreenBigNeutralPictures}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSTrackRun run;
    // The size and the faction are set before Spawn, because the nodes and the pictures are chosen
    // while the group starts.
    run.rock.m_oSettings.m_bSmall = c.small;
    zCVhRunTrackZone& zone = run.Zone(5.0f);
    zone.m_iFactionId = c.faction;
    zone.Spawn();
    zCVhRunEntityGroup* group = run.GroupOf(zone);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_aoPositioningNodes[0].m_pParent, run.manager.GetFactionRoot(c.firstRoot));
    EXPECT_EQ(group->m_aoPositioningNodes[1].m_pParent, run.manager.GetFactionRoot(c.secondRoot));
    for (const zCVhGlobalPositioningNode& node : group->m_aoPositioningNodes) {
      EXPECT_EQ(node.m_iKind, 3);
      EXPECT_EQ(node.m_fRadius, 1.0f);
    }
    const zCVhOffscreenIcon& icon = *group->m_pIndicator;
    // The icon mixes two sources: its pictures come from the set chosen above, while the emblem
    // comes from the kind's own settings.
    EXPECT_TRUE(static_cast<const zCResourceRef&>(icon.m_arPictures[0]) == c.set[0].m_oRef);
    EXPECT_TRUE(static_cast<const zCResourceRef&>(icon.m_arPictures[zCVhOffscreenIcon::EnabledEmblem]) ==
                static_cast<const zCResourceRef&>(run.rock.m_oSettings.m_rEnableTex));
    EXPECT_EQ(icon.m_pToolTip, group->m_pToolTip);
    EXPECT_NE(group->m_pToolTip, nullptr);
    EXPECT_EQ(icon.m_pOnClick, &group->m_aoCallbacks[zCVhRunEntityGroup::kCallAimCamera]);
  }
}

TEST(zVhRunEntityGroupStates, AKindIndexOutsideTheLibrarysTwentySlotsIsNoKind) {
  // The valid slots run from 0 to 19, so 20 is the first index past the end. The others lie far
  // above and below zero. Each must be turned away before it is used to reach into the library's
  // array.
  for (const zInt32 index : {20, 1000, -2}) {
    SCOPED_TRACE(index);
    zSTrackRun run;
    run.groupGo.GetSettings()->m_iEntityIndex = index;
    run.track.m_bSpawning = true;
    // The group is given no members, so engaging does not have to build any from a kind that does
    // not exist.
    zCVhRunTrackZone& zone = run.Zone(5.0f, nullptr, 0);
    run.Frame(10.0f);
    run.Frame(10.0f);
    zCVhRunEntityGroup* group = run.GroupOf(zone);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::Engaged));
    EXPECT_EQ(group->GetKindSettings(), nullptr);
    EXPECT_EQ(group->m_pToolTip, nullptr);
    EXPECT_TRUE(group->m_pIndicator->m_arPictures[zCVhOffscreenIcon::EnabledEmblem].IsNull());
    EXPECT_TRUE(run.manager.m_oMessageBoxManager.GetBoxes().IsEmpty());
  }
}

TEST(zVhRunEntityGroupStates, HoveringTheIconHighlightsTheGroup) {
  zSTrackRun run;
  zCVhRunTrackZone& zone = run.Zone(5.0f);
  zone.Spawn();
  zCVhRunEntityGroup* group = run.GroupOf(zone);
  // The timer starts at a value other than 4, so the check below shows that hovering set it.
  group->m_fPreviewTimer = 0.5f;
  // The callback is posted with its flag and runs at the flush, the way the icon's events reach
  // the group without a direct call.
  zPostMemberCall(run.scene.m_oDeferredCalls, group->m_aoCallbacks[zCVhRunEntityGroup::kCallHover], true);
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(group->m_fPreviewTimer, 4.0f);
  EXPECT_TRUE(group->m_bHovered);
  zPostMemberCall(run.scene.m_oDeferredCalls, group->m_aoCallbacks[zCVhRunEntityGroup::kCallHover], false);
  run.scene.FlushDeferredCalls();
  EXPECT_FALSE(group->m_bHovered);
}

}  // namespace zvhruntrackprogress_test

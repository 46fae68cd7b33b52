/*
 * Keeps a run's position along its track and makes things happen as that position passes them.
 * Binding gathers the scene's zones, messages, objectives, cinematics and decor. Advance then
 * takes the new position, lets the current objective hold it in a loop or release it, and spawns,
 * retires and places things around the result. Zones travel between a pending, an active and a
 * finished list, and that membership is their state. Reset and StopZones move them in bulk. The
 * background keys are the part the track owns and saves, and the editor adds and deletes them.
 */
#include "game/run/zVhRunTrack.h"

#include "common/core/zPropertyEditor.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zVec.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/scene/zStateStore.h"
#include "game/kit/zVhMemberRows.h"
#include "engine/game/zGameScene.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrackZone.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/run/zVhTrackObjectGo.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "engine/golibrary/zMultiGameObject.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/ship/zVhLibraryGo.h"

#include "common/core/zString.h"

#include <cmath>

namespace {

// Takes a void pointer because the member list passes it as a callback. Without the back pointer
// set here, UiDeleteKey could not take its key out of the track.
void AdoptKeys(void* object) {
  auto* track = static_cast<zCVhRunTrack*>(object);
  for (zCVhTrackBkgKey* key : track->m_vpBkgIndex)
    if (key) key->m_pOwner = track;
}

// The keys read become the track's, and know it.
bool SerializeKeys(zISerializer& serializer, zCVhRunTrack& track) {
  const bool ok = zSerializeOwnedItems(serializer, track.m_vpBkgIndex, &track);
  // Runs even when the read failed, so that the keys read before the failure know their track too.
  if (!serializer.IsSaving()) AdoptKeys(&track);
  return ok;
}

}  // namespace

Z_MEMBER_LIST(zCVhTrackBkgKey,
  Z_FIELD(m_fKeyDist, 0x15eeea, "Key dist"),
  Z_FIELD(m_uBkgIndex, 0, "BkgIndex"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhTrackBkgKey, "a background key of a run track is damaged or cut short")

void zCVhTrackBkgKey::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Background key"_zl);
  zDeclareMemberList(meta, GetMemberList());
  zDescribeMetaMethod(Z_META_METHOD(meta, zCVhTrackBkgKey, UiDeleteKey, 0x4bec0c8), nullptr, "Delete")
      ->SetFlags(zMETA_EDITOR_COMMAND, 0);
}

// The key leaves the track's array before it is destroyed. Otherwise the array would keep a dead
// pointer, which the track's destructor would destroy a second time.
void zCVhTrackBkgKey::UiDeleteKey() {
  if (m_pOwner) m_pOwner->RemoveBkgKey(this);
  zDeleteInstance(*GetMetaClass(), this);
  // This object is gone: nothing of it may be touched from here on.
  zCPropertyEditor::NotifyChanged();
}

// Every version's values in the order files hold them. The values that older versions kept and
// nothing reads any more are read from exactly the versions that held them and never written.
Z_MEMBER_LIST(zCVhRunTrack,
  zSince(4, zOnlyBefore(6, Z_DROPPED(zFloat, "fTemp"))),
  zSince(4, zOnlyBefore(6, Z_DROPPED(zFloat, "fTemp"))),
  zSince(4, zOnlyBefore(6, Z_DROPPED(zFloat, "fTemp"))),
  zSince(4, zOnlyBefore(6, Z_DROPPED(zFloat, "fTemp"))),
  zSince(5, zOnlyBefore(6, Z_DROPPED(zFloat, "fTemp"))),
  zSince(6, Z_FIELD(m_fTrackLength, 0, "Track Length")),
  zSince(16, zOnlyBefore(20, Z_DROPPED(zFloat, "fTrackTime"))),
  zSince(6, Z_FIELD(m_fUnspawnDist, 0, "Unspawn Dist")),
  zSince(18, zOnlyBefore(21, Z_DROPPED(zFloat, ""))),
  zSince(19, zOnlyBefore(21, Z_DROPPED(zFloat, ""))),
  zSince(10, Z_FIELD(m_fViewDist, 0, "View Dist")),
  zSince(13, Z_FIELD(m_fPlayerSize, 0, "Player Size")),
  zSince(7, zOnlyBefore(9, Z_DROPPED(zFloat, "fTemp"))),
  zSince(8, zOnlyBefore(9, Z_DROPPED(zFloat, "fTemp"))),
  zSince(8, zOnlyBefore(9, Z_DROPPED(zFloat, "fTemp"))),
  zSince(8, zOnlyBefore(9, Z_DROPPED(zCTArray<zISerializable*>, ""))),
  zSince(11, zOnlyBefore(20, Z_DROPPED(zFloat, "afRankTime"))),
  zSince(11, zOnlyBefore(20, Z_DROPPED(zFloat, "afRankTime"))),
  zSince(11, zOnlyBefore(20, Z_DROPPED(zFloat, "afRankTime"))),
  zSince(12, zOnlyBefore(17, Z_DROPPED(zUInt32, "uTemp"))),
  zSince(12, zOnlyBefore(20, Z_DROPPED(zUInt32, "auBonusSpaceCredit"))),
  zSince(12, zOnlyBefore(20, Z_DROPPED(zUInt32, "auBonusSpaceCredit"))),
  zSince(12, zOnlyBefore(20, Z_DROPPED(zUInt32, "auBonusSpaceCredit"))),
  zSince(14, Z_FIELD(m_fFogVelocityRatio, 0, "Fog velocity ratio")),
  zShownAs("BackGrounds Index", nullptr, nullptr, Z_SHOWN_OWNED(m_vpBkgIndex, 0, "Bkg index", &AdoptKeys)),
  zSince(15, Z_OWNED_STEP(m_vpBkgIndex, SerializeKeys)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhRunTrack, "a run track is damaged or cut short")

void zCVhRunTrack::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Track"_zl);
  // The second number matches the newest gate in the member list, zOnlyBefore(21). A change to the
  // saved values needs a higher number and a gate of its own, so that older files can still be
  // told apart.
  meta->SetVersion(1, 21);
  zDeclareMemberList(meta, GetMemberList());
  zVhClampField(meta, &zCVhRunTrack::m_fTrackLength, 1.0f, 10000.0f);
  for (zFloat zCVhRunTrack::*distance : {&zCVhRunTrack::m_fUnspawnDist, &zCVhRunTrack::m_fViewDist, &zCVhRunTrack::m_fPlayerSize})
    zVhClampField(meta, distance, 0.01f, 10000.0f);
  // An editor command that adds: the editor does not offer it to scripts.
  zDescribeMetaMethod(Z_META_METHOD(meta, zCVhRunTrack, UiAddBkgKey, 0x495013a), nullptr, "Add a Bkg index")
      ->SetFlags(zMETA_EDITOR_COMMAND, zMETA_CALLABLE);
}

zCVhRunTrack::~zCVhRunTrack() {
  // The zones go first, while the track is still whole, because their Release is handed the track.
  ReleaseZones();
  zDestroyOwnedItems(m_vpBkgIndex);
}

void zCVhRunTrack::UiAddBkgKey() {
  zCVhTrackBkgKey* key = zNewOwnedItem<zCVhTrackBkgKey>();
  if (!key) return;
  key->m_pOwner = this;
  // From here the array owns the key, and the destructor destroys it with the others.
  m_vpBkgIndex.Append(key);
  zCPropertyEditor::NotifyChanged();
}

// Only detaches the key: destroying it stays with the caller, as UiDeleteKey does. Returns false
// when the key is not in the array.
bool zCVhRunTrack::RemoveBkgKey(zCVhTrackBkgKey* key) {
  for (zUInt32 i = 0; i < m_vpBkgIndex.GetCount(); ++i) {
    if (m_vpBkgIndex[i] != key) continue;
    m_vpBkgIndex.RemoveAt(i);
    return true;
  }
  return false;
}

void zCVhRunTrack::BindToScene() {
  // A second binding without an unbinding between starts from empty lists all the same.
  ReleaseZones();
  m_fTrackPos = 0.0f;
  const zCVhLibraryGo* library = m_pRunManager ? m_pRunManager->m_pLibrary : nullptr;
  // Without a library the spawn distance keeps the value it had.
  if (library) m_fSpawnAhead = library->m_fRadarRange;
  zCGameScene* scene = m_pRunManager ? m_pRunManager->m_pScene : nullptr;
  if (!scene) return;
  for (zCGameObject* object : scene->GetObjects()) {
    if (auto* zoneGo = dynamic_cast<zCVhTrackZoneGo*>(object)) zoneGo->m_oTrackZone.LinkToRun(*this);
    else if (auto* message = dynamic_cast<zCVhTrackMessageScreenGo*>(object)) {
      // The warm-up and the objectives show the messages of the other places.
      if (message->GetMessagePlace() == zCVhTrackMessageScreenGo::kPlaceRunTrack) m_apMessageScreens.Append(message);
    } else if (auto* objective = dynamic_cast<zCVhTrackObjectiveGo*>(object)) {
      m_apObjectives.Append(objective);
      // The loop's start and length are copied at binding. AddLoopsPassed, SubtractLoopsDone and
      // GetLengthWithoutLoops use this copy, while Advance reads the objective itself, so a later
      // change to an objective reaches only Advance.
      m_aoObjectiveLoops.Append(zSVhTrackLoop{objective->m_fTrackPos, objective->m_fObjectiveLoopLength});
    } else if (auto* cinematic = dynamic_cast<zCVhTrackCinematicGo*>(object)) {
      m_apCinematics.Append(cinematic);
    } else if (auto* decor = dynamic_cast<zCVhTrackObjectGo*>(object)) {
      // The two markers get their place from the library, outside the track's range. With a
      // starting distance of 20, an ending distance of 30 and a length of 1000, they stand at -20
      // and 1030.
      if (library && decor->IsStartMarker()) decor->m_fTrackPos = -library->m_fStartingDist;
      else if (library && decor->IsEndMarker()) decor->m_fTrackPos = m_fTrackLength + library->m_fEndingDist;
      m_apTrackObjects.Append(decor);
    }
  }
  PlaceTrackObjects();
}

// Shows and places the prefabs near enough to the track position and hides the others. Without a
// library it leaves them all as they were.
void zCVhRunTrack::PlaceTrackObjects() {
  const zCVhLibraryGo* library = m_pRunManager ? m_pRunManager->m_pLibrary : nullptr;
  if (!library) return;
  for (zCVhTrackObjectGo* decor : m_apTrackObjects) {
    zCMultiGameObject* prefab = decor->GetPrefab();
    if (!prefab) continue;
    zFloat offset = 0.0f;
    if (zVhPlaceTrackObject(m_fTrackPos, decor->m_fTrackPos, library->m_fObjectSpawnTrackDist, library->m_fObjectSpawnDist,
                            offset)) {
      decor->PlacePrefab(offset);
      prefab->SetVisible(true);
    } else {
      prefab->SetVisible(false);
    }
  }
}

void zCVhRunTrack::ReleaseZones() {
  // The loop ends only because Release takes the zone out of its list; a Release that left it
  // linked would spin here forever.
  for (zCVhZoneList* list : {&m_oPendingZones, &m_oFinishedZones, &m_oActiveZones}) {
    while (!list->IsEmpty()) list->Begin()->Release(*this);
  }
  // The objective is ended while the gathered lists are still filled. After this the track points
  // at nothing of the scene, which lets BindToScene start afresh.
  if (m_pCurrentObjective) m_pCurrentObjective->EndObjective();
  m_pCurrentObjective = nullptr;
  m_apMessageScreens.Clear();
  m_apObjectives.Clear();
  m_apCinematics.Clear();
  m_apTrackObjects.Clear();
  m_aoObjectiveLoops.Clear();
}

void zCVhRunTrack::DrawDebug(const zCVec3& position, zIDebugDrawer& drawer) const {
  const zSDrawParams& params = zSDrawParams::zSDrawParamsDefault;
  const zCColor dark(0.25f, 0.25f, 0.25f, 1.0f);
  const zCColor grey(0.5f, 0.5f, 0.5f, 1.0f);
  const auto across = [&](zFloat z, zFloat half, const zCColor& colour) {
    drawer.DrawLineColoured(position + zCVec3(-half, 0.0f, z), position + zCVec3(half, 0.0f, z), 0.1f, colour, params);
  };
  drawer.DrawLineColoured(position, position + zCVec3(0.0f, 0.0f, m_fTrackLength), 0.1f, dark, params);
  across(0.0f, 1.0f, grey);
  // Counted in steps, not summed: a long track keeps its ticks on the tens.
  for (zUInt32 step = 0; static_cast<zFloat>(step) * 10.0f < m_fTrackLength; ++step) {
    const zFloat z = static_cast<zFloat>(step) * 10.0f;
    // Ticks stand every 10 units: step 10 (100) is wide and grey, step 5 (50) is short and grey,
    // step 3 (30) is short and dark.
    if (step > 0 && step % 10 == 0) across(z, 2.0f, grey);
    else if (step % 10 == 5) across(z, 1.0f, grey);
    else across(z, 1.0f, dark);
  }
  const zCVec3 up(0.0f, 1.0f, 0.0f);
  drawer.DrawCircle(position, m_fPlayerSize, up, zSDrawParams(zCColor(1.0f, 0.0f, 1.0f, 1.0f)));
  drawer.DrawCircle(position, m_fViewDist, up, zSDrawParams(zCColor(0.0f, 1.0f, 1.0f, 1.0f)));
  drawer.DrawCircle(position, m_fUnspawnDist, up, zSDrawParams(zCColor(0.0f, 0.0f, 1.0f, 1.0f)));
  for (const zCVhTrackBkgKey* key : m_vpBkgIndex)
    if (key) across(key->m_fKeyDist, 3.0f, zCColor(1.0f, 1.0f, 0.0f, 1.0f));
}

// Measures in the plane from the track position at x = 0. At position 100, the point x = 3, z =
// 104 is 5 away, and a view distance of exactly 5 leaves it out.
bool zCVhRunTrack::IsInView(zFloat x, zFloat z) const {
  const zFloat dz = z - m_fTrackPos;
  return std::sqrt(x * x + dz * dz) < m_fViewDist;
}

// The range excludes p0 and includes p1, so steps that follow on from one another apply a key
// once. If several keys fall in one step, the last in the array wins, whatever its distance. When
// a loop has set the position back, p1 lies below p0 and no key applies.
void zCVhRunTrack::ApplyBackgroundKeys(zFloat p0, zFloat p1) {
  for (const zCVhTrackBkgKey* key : m_vpBkgIndex)
    if (key && p0 < key->m_fKeyDist && key->m_fKeyDist <= p1) m_uCurrentBkgIndex = key->m_uBkgIndex;
}

// Moves p past the loops that start after q and no later than p. With a loop of 50 at 100, going
// from 98 to 103 gives 153. The test uses p, not the growing result, so the order of the loops
// does not matter.
zFloat zCVhRunTrack::AddLoopsPassed(zFloat p, zFloat q) const {
  zFloat result = p;
  for (const zSVhTrackLoop& loop : m_aoObjectiveLoops)
    if (q < loop.m_fTrackPos && loop.m_fTrackPos <= p) result += loop.m_fLoopLength;
  return result;
}

// Takes off only loops wholly behind p. With a loop of 50 at 100, 150 becomes 100, but 149 stays
// 149.
zFloat zCVhRunTrack::SubtractLoopsDone(zFloat p) const {
  zFloat result = p;
  for (const zSVhTrackLoop& loop : m_aoObjectiveLoops)
    if (loop.m_fTrackPos + loop.m_fLoopLength <= p) result -= loop.m_fLoopLength;
  return result;
}

zFloat zCVhRunTrack::GetLengthWithoutLoops() const {
  zFloat result = m_fTrackLength;
  for (const zSVhTrackLoop& loop : m_aoObjectiveLoops) result -= loop.m_fLoopLength;
  return result;
}

namespace {

// Walks the list from head to tail and hands every zone the test accepts to the action, which may
// move it to another list: the next zone is taken before the action runs.
template <class TTest, class TAction>
void ForZones(zCVhZoneList& list, TTest test, TAction action) {
  for (zCVhRunTrackZone* zone = list.Begin(); !zCVhZoneList::AtEnd(zone);) {
    zCVhRunTrackZone* next = zCVhZoneList::Next(zone);
    if (test(*zone)) action(*zone);
    zone = next;
  }
}

void MoveZone(zCVhRunTrackZone& zone, zCVhZoneList& to) {
  // The zone is its own list node and can be in one list at a time, so it must be unlinked before
  // it is appended.
  zCVhZoneList::Unlink(&zone);
  to.PushBackNode(&zone);
}

}  // namespace

void zCVhRunTrack::Advance(zFloat fPosition, const zSTimePair& time) {
  // Kept for the background keys at the end, since the objective may change the position in
  // between.
  const zFloat old = m_fTrackPos;
  m_fTrackPos = fPosition;
  zCVhRunManager* run = m_pRunManager;
  if (run) {
    for (zCVhTrackMessageScreenGo* message : m_apMessageScreens)
      if (!message->IsShown() && message->m_fTrackPos <= m_fTrackPos) message->ShowMessage(*run);
  }
  if (zCVhTrackObjectiveGo* objective = m_pCurrentObjective) {
    const zFloat start = objective->m_fTrackPos;
    // With an objective at 100 and a loop of 50, finishing at 120 skips the zones in (120, 150]
    // and jumps to 150. Unfinished at 152, the position drops to 102 and the zones in (100, 150]
    // are armed again.
    const zFloat loopEnd = start + objective->m_fObjectiveLoopLength;
    if (objective->UpdateState(time)) {
      objective->EndObjective();
      m_pCurrentObjective = nullptr;
      SkipZones(m_fTrackPos, loopEnd);
      m_fTrackPos = loopEnd;
    } else if (m_fTrackPos > loopEnd) {
      m_fTrackPos -= objective->m_fObjectiveLoopLength;
      RearmZones(start, loopEnd);
    }
  }
  if (run) {
    for (zCVhTrackObjectiveGo* objective : m_apObjectives) {
      // An objective with id -1 does not start here, and m_bBegun bars one already started until
      // Reset clears it.
      if (objective->m_bBegun || objective->m_fTrackPos > m_fTrackPos || objective->m_iObjectiveId == -1) continue;
      m_pCurrentObjective = objective;
      objective->BeginObjective(*run);
    }
  }
  for (zCVhTrackCinematicGo* cinematic : m_apCinematics)
    if (!cinematic->m_bPlayed && cinematic->m_fTrackPos <= m_fTrackPos) cinematic->PlayOnce();
  if (run) run->m_oHudManager.AppendDebugLine("\nPlayer Pos {0}", m_fTrackPos);
  // While spawning is off, this step neither spawns nor retires zones, but the objective's
  // skipping and rearming above still move them.
  if (m_bSpawning) {
    const zFloat reach = m_fTrackPos + m_fSpawnAhead;
    ForZones(m_oPendingZones, [&](const zCVhRunTrackZone& zone) { return zone.m_fPosOnTrack <= reach; },
             [&](zCVhRunTrackZone& zone) {
               // The zone is already on the active list when it spawns. If it spawns nothing, the
               // walk below retires it in the same step.
               MoveZone(zone, m_oActiveZones);
               zone.Spawn();
             });
    ForZones(m_oActiveZones, [](const zCVhRunTrackZone& zone) { return zone.m_oSpawn.IsEmpty(); },
             [&](zCVhRunTrackZone& zone) { MoveZone(zone, m_oFinishedZones); });
  }
  PlaceTrackObjects();
  ApplyBackgroundKeys(old, m_fTrackPos);
}

void zCVhRunTrack::SkipZones(zFloat fFrom, zFloat fTo) {
  const auto within = [&](const zCVhRunTrackZone& zone) { return fFrom < zone.m_fPosOnTrack && zone.m_fPosOnTrack <= fTo; };
  // A waiting zone that still holds something from an earlier pass is done with; an empty one
  // goes through the active list, which retires it at the next spawning step.
  ForZones(m_oPendingZones, within, [&](zCVhRunTrackZone& zone) {
    MoveZone(zone, zone.m_oSpawn.IsEmpty() ? m_oActiveZones : m_oFinishedZones);
  });
  // This walk also meets the empty zones the first one has just appended to the active list, so
  // they too end up finished within this call.
  ForZones(m_oActiveZones, within, [&](zCVhRunTrackZone& zone) {
    zone.DeleteSpawned();
    MoveZone(zone, m_oFinishedZones);
  });
}

// Zones marked to spawn once stay where they are. The others go back to pending with whatever they
// still hold, as nothing is deleted here; that is how SkipZones can find a pending zone that is
// not empty.
void zCVhRunTrack::RearmZones(zFloat fStart, zFloat fEnd) {
  const auto again = [&](const zCVhRunTrackZone& zone) {
    return !zone.m_bSpawnOnce && fStart < zone.m_fPosOnTrack && zone.m_fPosOnTrack <= fEnd;
  };
  for (zCVhZoneList* list : {&m_oActiveZones, &m_oFinishedZones})
    ForZones(*list, again, [&](zCVhRunTrackZone& zone) { MoveZone(zone, m_oPendingZones); });
}

void zCVhRunTrack::Reset(const zSTimePair& time, zFloat fStart) {
  m_fTrackPos = fStart;
  const auto all = [](const zCVhRunTrackZone&) { return true; };
  ForZones(m_oActiveZones, all, [&](zCVhRunTrackZone& zone) {
    zone.DeleteSpawned();
    MoveZone(zone, m_oFinishedZones);
  });
  // Runs after the active zones have joined the finished list, so that one walk returns both
  // groups to pending, including zones that spawn once.
  ForZones(m_oFinishedZones, all, [&](zCVhRunTrackZone& zone) { MoveZone(zone, m_oPendingZones); });
  for (zCVhTrackMessageScreenGo* message : m_apMessageScreens) message->ResetShown();
  if (m_pCurrentObjective) m_pCurrentObjective->EndObjective();
  m_pCurrentObjective = nullptr;
  for (zCVhTrackObjectiveGo* objective : m_apObjectives) objective->m_bBegun = false;
  for (zCVhTrackCinematicGo* cinematic : m_apCinematics) cinematic->m_bPlayed = false;
  // Advancing to the start itself triggers at once the messages, objectives and cinematics placed
  // at or before it and, if spawning is on, the zones within reach. The flags above must be
  // cleared first.
  Advance(fStart, time);
}

void zCVhRunTrack::StopZones() {
  const auto all = [](const zCVhRunTrackZone&) { return true; };
  // Walked before the other lists are emptied into it, so that no zone is handled twice.
  // Afterwards all zones are finished, and none spawns until Reset or an objective's loop makes it
  // pending again.
  ForZones(m_oFinishedZones, all, [](zCVhRunTrackZone& zone) { zone.DeleteSpawned(); });
  for (zCVhZoneList* list : {&m_oPendingZones, &m_oActiveZones}) {
    ForZones(*list, all, [&](zCVhRunTrackZone& zone) {
      zone.DeleteSpawned();
      MoveZone(zone, m_oFinishedZones);
    });
  }
}

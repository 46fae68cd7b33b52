#pragma once
// The level's run track: its design data (length, distances, background keys) and, during a run,
// the run's progress along it: the zones waiting, active and finished, and the loops of its
// objectives. The advance along it belongs to the run flow.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "common/core/zFrameUpdater.h"

class zCVhRunManager;
class zCVhRunTrack;
class zCVhRunTrackZone;
class zCVhTrackCinematicGo;
class zCVhTrackMessageScreenGo;
class zCVhTrackObjectGo;
class zCVhTrackObjectiveGo;
class zIDebugDrawer;
class zCVec3;

// What the loop arithmetic needs of an objective key: where it lies and how long its loop is.
struct zSVhTrackLoop {
  zFloat m_fTrackPos = 0.0f;
  zFloat m_fLoopLength = 0.0f;
};

// Where a track object at track position fObjectPos stands for the position: shown when
// position - L < c <= position + L (L the library's object spawn track distance), at the local z
// offset -((position - c) / (2 L)) S (S its object spawn distance). False: hidden. Inline: the run
// places every track object every frame.
inline bool zVhPlaceTrackObject(zFloat fPosition, zFloat fObjectPos, zFloat fSpawnTrackDist, zFloat fSpawnDist,
                                zFloat& fOffsetZ) {
  if (!(fPosition - fSpawnTrackDist < fObjectPos && fObjectPos <= fPosition + fSpawnTrackDist)) return false;
  fOffsetZ = -((fPosition - fObjectPos) / (2.0f * fSpawnTrackDist)) * fSpawnDist;
  return true;
}

// One of the track's three lists of zones; the zones link themselves through their own fields.
class zCVhZoneList : public zCTIntrusiveList<zCVhRunTrackZone> {};

// A place on the track from which the background shows another index.
class zCVhTrackBkgKey : public zISerializable {
  Z_REFLECT_OBJECT(zCVhTrackBkgKey, zISerializable, 0x19d4d0ce, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Background key", its two fields and the editor's delete command.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  // Takes the key off its track (when it has one) and frees it: the key is gone after the call.
  void UiDeleteKey();

  zCVhRunTrack* m_pOwner = nullptr;
  zFloat m_fKeyDist = 0.0f;
  zUInt32 m_uBkgIndex = 0;
};

class zCVhRunTrack : public zISerializable {
  Z_REFLECT_OBJECT(zCVhRunTrack, zISerializable, 0x2fa54fe, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Run Track", version 1.21, the five distances with their ranges, the keys and the
  // editor's add command.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunTrack() = default;
  zCVhRunTrack(const zCVhRunTrack&) = delete;
  zCVhRunTrack& operator=(const zCVhRunTrack&) = delete;
  // The background keys are the track's; the zones still listed leave their lists.
  ~zCVhRunTrack() override;

  // The distances of every version from 1.6 on, then the keys (from 1.15), which the track owns.
  bool Serialize(zISerializer& serializer) override;

  // A new key at distance 0, background 0, at the end of the keys.
  void UiAddBkgKey();
  // Takes the key out of the keys (its first place), leaving the others in order; the key is not
  // freed. False when the track does not hold it.
  bool RemoveBkgKey(zCVhTrackBkgKey* key);

  // Takes the run manager's library and scene: the look-ahead becomes the library's radar range and
  // the position 0; the lists are filled again from the scene's game objects, in the scene's
  // order: each track zone object's zone waits first in line, and a prepared one's spawn record
  // joins the run manager; the message keys the track shows (place "Run Track"), every objective
  // key with its loop and every cinematic key are listed; the track objects are listed (the start
  // and end markers moved to the library's starting and ending distances) and placed for position 0.
  void BindToScene();
  // The level's track is let go: every zone leaves its list, an enabled one's spawn record
  // destroying what it holds and leaving the run manager; the current objective ends; the keys, the
  // track objects and the objective loops are forgotten. The track can be bound again.
  void ReleaseZones();
  // Every listed track object's prefab shown at its offset for the position, or hidden (the
  // library's object spawn distances; nothing without a library). One without a prefab is skipped.
  void PlaceTrackObjects();
  // The run moved to the position: in this order, the messages reached show, the current objective
  // updates (once it is over the ship jumps to its loop's end, the zones of the rest of the loop
  // skipped; while it runs, passing the loop's end takes the ship back by the loop's length and the
  // loop's zones wait again), new objectives begin (the last one begun stays current), cinematics
  // reached play, the debug line tells the position, and while spawning is on the zones within the
  // look-ahead spawn and those whose spawn is over retire; then the track objects are placed and the
  // background keys passed since the old position act (the last one wins).
  void Advance(zFloat fPosition, const zSTimePair& time);
  // The run starts again: the active zones lose what they spawned and every zone waits again, every
  // key may act once more, the current objective ends, and the track advances to the start.
  void Reset(const zSTimePair& time, zFloat fStart = 0.0f);
  // Active and finished zones of (start, end] that may spawn again wait once more.
  void RearmZones(zFloat fStart, zFloat fEnd);
  // An objective's loop ended at `from`: waiting zones of (from, to] are passed without spawning
  // (to the finished list when they still hold something, else through the active list), active
  // ones there lose what they spawned and finish.
  void SkipZones(zFloat fFrom, zFloat fTo);
  // The play is over: every zone ends in the finished list (the former finished first, then the
  // waiting, then the active ones, each in order) and the enabled ones hold nothing any more.
  void StopZones();
  // The track's axis, ticks every 10, the player, view and unspawn circles about the position and
  // the background keys, offset by the position (the level settings object's place).
  void DrawDebug(const zCVec3& position, zIDebugDrawer& drawer) const;
  // Whether (x, z) lies closer than the view distance to (0, position) in the horizontal plane.
  bool IsInView(zFloat x, zFloat z) const;
  // The keys with p0 < distance <= p1 in array order: the last one passed decides the background.
  void ApplyBackgroundKeys(zFloat p0, zFloat p1);
  // p plus the loop length of every objective with q < its place <= p.
  zFloat AddLoopsPassed(zFloat p, zFloat q) const;
  // p minus the loop length of every objective whose loop ends at or before p.
  zFloat SubtractLoopsDone(zFloat p) const;
  zFloat GetLengthWithoutLoops() const;

  // Run-time state: set by the run, never saved.
  zCVhRunManager* m_pRunManager = nullptr;
  zUInt32 m_uCurrentBkgIndex = 0;
  zFloat m_fTrackPos = 0.0f;
  // The objective begun and not yet ended, or null; not owned.
  zCVhTrackObjectiveGo* m_pCurrentObjective = nullptr;
  // The keys of the bound scene, in the scene's order; not owned.
  zCTArray<zCVhTrackMessageScreenGo*> m_apMessageScreens;
  zCTArray<zCVhTrackObjectiveGo*> m_apObjectives;
  zCTArray<zCVhTrackCinematicGo*> m_apCinematics;
  zCTArray<zCVhTrackObjectGo*> m_apTrackObjects;
  // Waiting zones closer ahead than this spawn; the content library's radar range replaces it.
  zFloat m_fSpawnAhead = 20.0f;
  bool m_bSpawning = false;
  // The objective keys' places and loops, collected at binding.
  zCTArray<zSVhTrackLoop> m_aoObjectiveLoops;
  // Zones move from list to list while the run walks them: the lists' iterators allow it.
  zCVhZoneList m_oPendingZones;
  zCVhZoneList m_oActiveZones;
  zCVhZoneList m_oFinishedZones;

  zFloat m_fTrackLength = 1000.0f;
  // Entities and ships farther behind than this leave the run.
  zFloat m_fUnspawnDist = 100.0f;
  // How far ahead things count as in view: entity groups, AI ships and the run camera read it.
  zFloat m_fViewDist = 50.0f;
  zFloat m_fPlayerSize = 5.0f;
  zFloat m_fFogVelocityRatio = 50.0f;
  zCTArray<zCVhTrackBkgKey*> m_vpBkgIndex;
};

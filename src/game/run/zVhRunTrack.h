#pragma once
// The level's run track: its design data (length, distances, background keys) and, during a run,
// the run's progress along it. For now it carries its saved form, its keys and what the run camera
// reads; the zones, track objects and the advance join it with the run flow.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zCVhRunManager;
class zCVhRunTrack;
class zCVhTrackObjectiveGo;

// A place on the track from which the background shows another index.
class zCVhTrackBkgKey : public zISerializable {
  Z_REFLECT_OBJECT(zCVhTrackBkgKey, zISerializable, 0x19d4d0ce, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Background key", its two fields and the editor's delete command.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  // Takes the key off its track and frees it: the key is gone after the call.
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
  // The background keys are the track's.
  ~zCVhRunTrack() override;

  // The distances of every version from 1.6 on, then the keys (from 1.15), which the track owns.
  bool Serialize(zISerializer& serializer) override;

  // A new key at distance 0, background 0, at the end of the keys.
  void UiAddBkgKey();
  // Takes the key out of the keys (its first place), leaving the others in order; the key is not
  // freed. False when the track does not hold it.
  bool RemoveBkgKey(zCVhTrackBkgKey* key);

  // Run-time state: set by the run, never saved.
  zCVhRunManager* m_pRunManager = nullptr;
  zUInt32 m_uCurrentBkgIndex = 0;
  zFloat m_fPosition = 0.0f;
  // The objective begun and not yet ended, or null; not owned.
  zCVhTrackObjectiveGo* m_pCurrentObjective = nullptr;
  // Waiting zones closer ahead than this spawn; the content library's radar range replaces it.
  zFloat m_fZoneLookAhead = 20.0f;
  bool m_bZonesEnabled = false;

  zFloat m_fTrackLength = 1000.0f;
  // Entities and ships farther behind than this leave the run.
  zFloat m_fUnspawnDist = 100.0f;
  // How far ahead things count as in view: entity groups, AI ships and the run camera read it.
  zFloat m_fViewDist = 50.0f;
  zFloat m_fPlayerSize = 5.0f;
  zFloat m_fFogVelocityRatio = 50.0f;
  zCTArray<zCVhTrackBkgKey*> m_vpBkgIndex;
};

#pragma once
// The player of one cinematic. It has no clock: its holder (the cinematic component, the cinematic
// object, an animatic) hands it each frame's time pair, and it moves the play time on and begins,
// updates and ends the blocs whose windows the time enters, stays in and leaves. At the
// cinematic's duration it stops or starts again from 0.

#include "common/core/zFrameUpdater.h"
#include "common/core/zTypes.h"

#include <cfloat>

class zCCinematic;

// What a saved object state keeps of a player.
struct zSCinePlayState {
  bool m_bIsPlaying = false;
  bool m_bIsLooping = false;
  bool m_bIsStuck = false;
  zFloat m_fCurTime = -FLT_MAX;
};

class zCCinematicPlayer {
 public:
  explicit zCCinematicPlayer(zCCinematic* cinematic) : m_pCinematic(cinematic) {}
  zCCinematicPlayer(const zCCinematicPlayer&) = default;
  zCCinematicPlayer& operator=(const zCCinematicPlayer&) = default;
  virtual ~zCCinematicPlayer() = default;

  // Stops a playing player first. With beginNow, the blocs whose window holds the start time are
  // begun at once, in this call.
  void Play(bool loop, zFloat startTime, bool beginNow);
  // Advances by the pair, or by the zero pair while stuck; nothing unless playing a cinematic.
  void Update(const zSTimePair& time);
  // One step of the play time by the pair's dt: Begin, Update and End for the enabled blocs,
  // then the stop or the restart at the duration.
  void Advance(const zSTimePair& time);
  // Ends every active bloc, enabled or not, with {current time, 0}; time 0, not playing. The
  // looping and stuck flags stay.
  void Stop();
  // Takes a saved play state; nothing is begun here: the next Update begins what the time holds.
  void ApplyState(const zSCinePlayState& state);

  bool m_bIsPlaying = false;
  bool m_bIsLooping = false;
  bool m_bIsStuck = false;
  zFloat m_fCurTime = -FLT_MAX;
  zCCinematic* m_pCinematic;
  zUInt32 m_uReserved = 0;
};

#pragma once
// A sound that a game record plays and may mute: a dialog line's speech, a board's voice. The
// screens stop it and ask whether it still plays through the helpers below.

#include "engine/audio/zAudioModule.h"

class zCVhSoundOwner {
 public:
  zCVhSoundOwner() = default;
  zCVhSoundOwner(const zCVhSoundOwner&) = delete;
  zCVhSoundOwner& operator=(const zCVhSoundOwner&) = delete;
  ~zCVhSoundOwner() { delete m_pHandle; }

  zUInt8 m_bMuted = 0;
  zSSoundHandle* m_pHandle = nullptr;  // owned; null while nothing was played
};

// Unless muted: stops the handle's sound when it plays and lets the handle go. A speech is a
// sound, not a music: it is stopped as a sound handle (stopping it as a music left it playing).
void zVhStopSound(zCVhSoundOwner& owner);
// False when muted or without a handle, else whether the handle plays. The channel is asked, not
// the handle's playing mark: nothing lowers the mark when a speech ends by itself.
bool zVhSoundIsPlaying(const zCVhSoundOwner& owner);
// False when muted, without a handle or not playing, else the handle's paused mark.
bool zVhSoundIsPaused(const zCVhSoundOwner& owner);

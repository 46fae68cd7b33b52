#pragma once
// Sound and music resources as the audio module sees them: a counted object whose native data the
// module fills when it loads the file and clears when it releases it. The resource side (finding,
// cooking and sharing them by path) is not here yet; until then code and tests make them directly.

#include "common/core/zRef.h"
#include "common/core/zTypes.h"

class zCSound : public zCRefCounted {
 public:
  zCSound() = default;
  zCSound(const zCSound&) = delete;
  zCSound& operator=(const zCSound&) = delete;

  // Plays the sound once without tracking it: a handle of the sound for the current module, played
  // and released at once.
  void Play();

  // The module's sample; null while the sound is not loaded.
  void* m_pNativeData = nullptr;
  // The sound repeats.
  bool m_bLoop = false;
  // The sound is heard without position.
  bool m_b2d = false;
};

class zCMusic : public zCRefCounted {
 public:
  zCMusic() = default;
  zCMusic(const zCMusic&) = delete;
  zCMusic& operator=(const zCMusic&) = delete;

  // The module's stream record; null while the music is not loaded.
  void* m_pNativeData = nullptr;
};

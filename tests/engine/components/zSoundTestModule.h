/*
 * Lets sound and music code run without a device and leaves a record of what it asked for. A test
 * builds the registry first, then gives the code the capturing module and reads its two lists.
 * Positioned and plain plays share one record, filled by a common helper, while music calls are
 * kept as text in the order they came.
 */
#pragma once
// What the sound component's tests share: the registry of the classes a sound, a music, their owners
// and the basic sound and music objects need, and an audio module that keeps every play instead of mixing it.

#include "engine/components/zBasicMusicGo.h"
#include "engine/components/zBasicSoundGo.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zPosRotGo.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <string>
#include <vector>

inline void BuildSoundCptRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),  Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCSound),        Z_META_ANNOUNCE(zCMusic),        Z_META_ANNOUNCE(zCVec3),
      Z_META_ANNOUNCE(zCQuaternion),   Z_META_ANNOUNCE(zIGameAtom),     Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),   Z_META_ANNOUNCE(zCGameObject),   Z_META_ANNOUNCE(zCPosRotGo),
      Z_META_ANNOUNCE(zCGoComponent),  Z_META_ANNOUNCE(zCGoCptSound),   Z_META_ANNOUNCE(zCGoCptMusic),  Z_META_ANNOUNCE(zCBasicSoundGo), Z_META_ANNOUNCE(zCBasicMusicGo), Z_META_ANNOUNCE(zIGoPtr),
  };
  // The resource managers for sounds and music are attached only after the registry call has
  // returned true.
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(zTestResourceManager<zCSound>());
  zAddResourceManagerAttribute(zTestResourceManager<zCMusic>());
}

// What one play handed to the module.
struct zSHeardPlay {
  bool m_bPositioned = false;
  // A plain pointer taken from the handle, for telling which sound was played.
  zCSound* m_pSound = nullptr;
  zFloat m_fVolume = 0.0f;
  zFloat m_fPitch = 0.0f;
  zInt32 m_iLoopCount = 0;
  zSSoundFade m_oFade;
  // These and the position stay zero for a play that is not positioned.
  zFloat m_fMin = 0.0f, m_fMax = 0.0f;
  zCVec3 m_vPosition;
};

// Keeps every play and music call; nothing is heard.
class zCCapturingAudioModule : public zIAudioModule {
 public:
  zCString GetName() const override { return zCString(zLiteral("capture")); }
  // Adds nothing to m_vPlays and leaves the channel as it came, so only PlaySound and PlaySound3d
  // show up there.
  void PlaySoundEx(zSSoundHandle&, zSSoundChannel*) override {}
  void SetChannelVolume(void*, zFloat) override {}
  void StopChannel(void*) override {}
  void PlaySound(zSSoundHandle& h) override { m_vPlays.push_back(Heard(h, false)); }
  void PlaySound3d(zSSound3dHandle& h) override {
    zSHeardPlay play = Heard(h, true);
    play.m_fMin = h.m_fMinDistance;
    play.m_fMax = h.m_fMaxDistance;
    play.m_vPosition = h.m_vPosition;
    m_vPlays.push_back(play);
  }
  void PlayMusic(zCMusic*) override { m_vMusicCalls.push_back("PlayMusic"); }
  void StopMusic(zCMusic*) override { m_vMusicCalls.push_back("StopMusic"); }
  // std::to_string writes six decimals, so a volume of 0.5 is kept as "SetMusicVolume 0.500000"
  // and has to be compared in that form.
  void SetMusicVolume(zCMusic*, zFloat v) override { m_vMusicCalls.push_back("SetMusicVolume " + std::to_string(v)); }
  // Clears the music's native pointer and adds no entry to the list of music calls.
  void ReleaseMusic(zCMusic* music) override { music->m_pNativeData = nullptr; }

  std::vector<zSHeardPlay> m_vPlays;
  std::vector<std::string> m_vMusicCalls;

 private:
  // Copies the handle's values at the moment of the call, so later changes to the handle do not
  // alter the record.
  static zSHeardPlay Heard(const zSSoundHandle& h, bool positioned) {
    zSHeardPlay play;
    play.m_bPositioned = positioned;
    play.m_pSound = h.m_hSound.Get();
    play.m_fVolume = h.m_fVolume;
    play.m_fPitch = h.m_fPitch;
    play.m_iLoopCount = h.m_iLoopCount;
    play.m_oFade = h.m_oFade;
    return play;
  }
};


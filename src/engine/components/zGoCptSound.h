#pragma once
// Sound and music components: a game object's one sound, played flat or at a place, and its one
// music, started and stopped at a volume. Each holds its resource only while registered; playing goes
// through the current audio module.

#include "common/files/zResource.h"
#include "common/math/zVec.h"
#include "engine/audio/zAudioModule.h"
#include "engine/audio/zSound.h"
#include "engine/game/zGoComponent.h"

class zCGoCptSound : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptSound, zCGoComponent, 0x3aa0b2, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Sound component", its icon, version 1.8.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptSound() = default;
  zCGoCptSound(const zCGoCptSound&) = delete;
  zCGoCptSound& operator=(const zCGoCptSound&) = delete;
  ~zCGoCptSound() override;

  // Fields gated by the stored minor; fades not above 0 load as none. Damaged data is reported once.
  bool Serialize(zISerializer& serializer) override;
  // Holds the sound with the load flags of m_b2d and m_bCanLoop.
  void Register() override;
  void Unregister() override;
  // The gasp interval counts from the scene's start again.
  void Start() override;

  // A flat play; the caller's handle, when given, is the one played. Dropped without a sound, or
  // when it comes less than m_fGaspDuration after the last play.
  void Play(zSSoundHandle* handle = nullptr, zInt32 loopCount = 0);
  // A positioned play with the radii and the fades.
  void PlayAt(zSSound3dHandle* handle, const zCVec3& position, zInt32 loopCount = 0);
  // While registered, a change reloads the sound with the new load flags.
  void Set2d(bool value);
  void SetCanLoop(bool value);

  // All sound components draw their pitches from one generator; tests put it back to its first state.
  static void ResetPitchGenerator();

  zCTResourceRef<zCSound> m_oSoundRef;
  zFloat m_fGaspDuration = 0.25f;
  zFloat m_fVolumeMultiplier = 0.5f;
  zFloat m_fRadiusMin = 25.0f;
  zFloat m_fRadiusMax = 100.0f;
  zFloat m_fPitchMean = 1.0f;
  zFloat m_fPitchBias = 0.0f;
  zSSoundFade m_oFade;
  bool m_b2d = false;
  bool m_bCanLoop = false;

 private:
  void AcquireSound();
  // False when the play must be dropped; otherwise the play time is taken.
  bool TakePlayTime();
  void FillPitchAndLoop(zSSoundHandle& handle, zInt32 loopCount);
  zFloat SceneTime() const;

  zFloat m_fLastPlayTime = 0.0f;
  zSSound3dHandle m_oHandle;
};

class zCGoCptMusic : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptMusic, zCGoComponent, 0x2159448, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Music component", its icon, version 1.0, the properties "Music" and "Volume multiplier".
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptMusic() = default;
  zCGoCptMusic(const zCGoCptMusic&) = delete;
  zCGoCptMusic& operator=(const zCGoCptMusic&) = delete;

  bool Serialize(zISerializer& serializer) override;
  void Register() override;
  void Unregister() override;

  // From the start at m_fVolumeMultiplier; only a streaming music reaches the module.
  void Play();
  void Stop();
  bool IsPlaying() const;
  const zCTResourceRef<zCMusic>& UIGetMusicRef() const { return m_oMusicRef; }
  // Unregisters, takes the names, registers again.
  void UISetMusicRef(const zCTResourceRef<zCMusic>& ref);

  zCTResourceRef<zCMusic> m_oMusicRef;
  zFloat m_fVolumeMultiplier = 0.5f;
};

#pragma once
// Cine blocs of the light unit that bring effects into the scene or act on it as a whole: the sound
// bloc plays a sound once, the particle bloc plays a particle effect for its window, the bone-attach
// bloc keeps an object on a bone of another for its window, the light override switches off every
// light of the scene for its window.

#include "common/core/zArray.h"
#include "common/reflection/zReflect.h"
#include "engine/audio/zAudioModule.h"
#include "engine/audio/zSound.h"
#include "engine/cine/zDurationCineBloc.h"
#include "engine/components/zGoBoneAttach.h"
#include "engine/particles/zParticleEffect.h"

class zCBaseLightGo;
class zCParticlesEmitter3dObject;

class zCCineBlocSound : public zICineBloc {
  Z_REFLECT_OBJECT(zCCineBlocSound, zICineBloc, 0x1391ef2, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Sound cinematic bloc", its icon, version 1.1, "m_b3d" and the "Sound" property.
  static void StaticConstructor(zCMetaClass* meta);

  zCCineBlocSound() = default;
  // The handles and the held sound belong to one play.
  zCCineBlocSound(const zCCineBlocSound&) = delete;
  ~zCCineBlocSound() override;

  // The reference in place, then the sound's length. m_b3d is not saved: a loaded bloc always plays
  // positioned.
  bool Serialize(zISerializer& serializer) override;
  // The stream name of the sound.
  void GetDebugName(zCString& out) const override;
  // The sound's length: the timeline cannot stretch the bloc.
  zFloat GetDuration() const override { return m_fSoundDuration; }

  // Holds the sound and takes its length; 0 without a sound or while the audio module is disabled.
  void Prepare() override;
  void Release() override;
  // Plays the sound once, positioned at the cinematic's origin unless m_b3d is clear.
  void Begin(const zSTimePair& time) override;
  // Stops a sound still playing; a sound that finished is let go without a stop.
  void End(const zSTimePair& time) override;

  const zCTResourceRef<zCSound>& UiGetSoundRef() const { return m_oSound; }
  // Takes the names and binds again.
  void UiSetSoundRef(const zCTResourceRef<zCSound>& ref);

  zCTResourceRef<zCSound> m_oSound;
  zSSound3dHandle m_o3dHandle;
  zSSoundHandle m_o2dHandle;
  bool m_b3d = true;
  zFloat m_fSoundDuration = 0.5f;
};

class zCCineBlocParticle : public zICineBloc {
  Z_REFLECT_OBJECT(zCCineBlocParticle, zICineBloc, 0x4658941, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Particle cinematic bloc", its icon, version 1.0, the setting and the duration.
  static void StaticConstructor(zCMetaClass* meta);

  zCCineBlocParticle() = default;
  zCCineBlocParticle(const zCCineBlocParticle&) = delete;
  ~zCCineBlocParticle() override;

  // The setting as a nested object, then the duration.
  bool Serialize(zISerializer& serializer) override;
  // Edited as a member, not stretched on the timeline.
  zFloat GetDuration() const override { return m_fDuration; }

  // An emitting particle object on the root node of the cinematic's scene, built from the setting.
  void Begin(const zSTimePair& time) override;
  // Destroys the particle object and its particles at once.
  void End(const zSTimePair& time) override;

  zC3dParticleEffectSetting m_oParticleSetting;
  zFloat m_fDuration = 5.0f;

 private:
  zCParticlesEmitter3dObject* m_pParticles = nullptr;  // while active; owned by the root node
};

class zCGoBoneAttachCineBloc : public zIDurationCineBloc {
  Z_REFLECT_OBJECT(zCGoBoneAttachCineBloc, zIDurationCineBloc, 0x726ad79, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "GO bone attach", its icon, version 1.0, the attachment.
  static void StaticConstructor(zCMetaClass* meta);

  // One second; the attachment's pointers resolve through the bloc's names.
  zCGoBoneAttachCineBloc() : m_oAttach(this) { m_fDuration = 1.0f; }
  zCGoBoneAttachCineBloc(const zCGoBoneAttachCineBloc&) = delete;

  // The duration, then the attachment's fields at the bloc's level.
  bool Serialize(zISerializer& serializer) override;

  // Binds the attachment's two pointers.
  void Prepare() override;
  // Finds the bone again: an object may have registered after the cinematic.
  void RefreshReferences() override;
  void Release() override;
  // Attaches only when both objects are bound and the bone is found.
  void Begin(const zSTimePair& time) override;
  // While attached, the object follows the bone.
  void Update(const zSTimePair& time) override;
  // Leaves the object where the last Update put it.
  void End(const zSTimePair& time) override;

  zCGoBoneAttach m_oAttach;

 private:
  bool m_bAttached = false;
};

class zCLightOverrideCineBloc : public zIDurationCineBloc {
  Z_REFLECT_OBJECT(zCLightOverrideCineBloc, zIDurationCineBloc, 0x79569b0, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Override light settings", its icon, version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  // One second.
  zCLightOverrideCineBloc() { m_fDuration = 1.0f; }
  // The list points at lights of one scene while the bloc runs.
  zCLightOverrideCineBloc(const zCLightOverrideCineBloc&) = delete;

  // Nothing of its own after the duration.
  bool Serialize(zISerializer& serializer) override;

  // Hides the lights of the scene that are visible now, and remembers them.
  void Begin(const zSTimePair& time) override;
  // Shows the remembered lights again, in the order they were hidden. A light hidden before Begin
  // was never remembered, so it stays hidden.
  void End(const zSTimePair& time) override;

  zCTArray<zCBaseLightGo*> m_vpSwitchedOff;
};

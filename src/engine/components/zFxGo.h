#pragma once
// The FX game object: sounds, particles and particle effects played together at one place, each
// part at once or after its own delay, with an optional random choice of one sound. The object
// counts as playing from a play until a soft stop; the state save keeps only that.

#include "common/core/zFrameUpdater.h"
#include "common/math/zQuaternion.h"
#include "common/math/zRandom.h"
#include "common/math/zVec.h"
#include "engine/components/zGoCptParticle.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zGoSignals.h"
#include "engine/scene/zStateStore.h"

// What the three kinds of FX part add to their component: a start delay and an editor name, which
// the part shows when it has one. No reflected class of its own: each part names TBase as its
// reflected parent.
template <class TBase>
class zTFxPart : public TBase {
 public:
  zCString GetDisplayName() const override {
    return m_sUiName.IsNotEmpty() ? m_sUiName : zCString(this->GetMetaClass()->GetLabel());
  }

  zFloat m_fDelay = 0.0f;  // seconds
  zCString m_sUiName;
};

// Each part saves its component's fields, the delay, then (from 1.1) the name.
class zCGoCptSoundDelay : public zTFxPart<zCGoCptSound> {
  Z_REFLECT_OBJECT(zCGoCptSoundDelay, zCGoCptSound, 0x5c462ff, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Sound SubFx", its icon, version 1.1.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
};

class zCGoCptParticleDelay : public zTFxPart<zCGoCptParticle> {
  Z_REFLECT_OBJECT(zCGoCptParticleDelay, zCGoCptParticle, 0x5c463b8, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Particle SubFx", its icon, version 1.1.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
};

class zCGoCptParticleEffectDelay : public zTFxPart<zCGoCptParticleEffect> {
  Z_REFLECT_OBJECT(zCGoCptParticleEffectDelay, zCGoCptParticleEffect, 0x5d141f5, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Particle SubEffect", its icon, version 1.1.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
};

class zCFxGoState : public zIGoState {
  Z_REFLECT_OBJECT(zCFxGoState, zIGoState, 0x82e16d4, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "FX state", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  bool m_bIsPlaying = false;
};

// Where and how a play starts its parts: the place, and a velocity every particle of the
// particle-effect parts' start gets added (the velocity of what the effect leaves behind).
struct zSFxPlace {
  zCVec3 m_v3Position;
  zCQuaternion m_qRotation;
  zCVec3 m_v3AddedVelocity;
};

// A part whose start waits for its delay; the newest stands first.
struct zSFxPendingStart {
  zFloat m_fTimeLeft = 0.0f;
  zCGoComponent* m_pPart = nullptr;
  void (*m_pfnStart)(zCGoComponent& part, const zSFxPlace& place) = nullptr;
  zSFxPlace m_oPlace;
};

class zCFxGo : public zTGoWithSignals<zCPosRotGo> {
  Z_REFLECT_OBJECT(zCFxGo, zCPosRotGo, 0x529928, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "FX", its icon, help text, version 1.3, the flag of classes that offer script methods,
  // the members and the six script methods.
  static void StaticConstructor(zCMetaClass* meta);

  zCFxGo();
  zCFxGo(const zCFxGo&) = delete;
  zCFxGo& operator=(const zCFxGo&) = delete;
  // Destroys the parts.
  ~zCFxGo() override;

  // The position and rotation, the three counted part lists ("rPart" names both particle kinds,
  // read by place), then the flags and the signal by version. A failed load reports once and
  // leaves the parts the object had.
  bool Serialize(zISerializer& serializer) override;
  // The parts join the component list placed at the object, then the object registers them; the
  // signal registers last.
  void Register() override;
  // The parts leave the component list (they stay the object's) and what waited is dropped.
  void Unregister() override;
  void Start() override;
  // Leaves the frame list and kills what still plays before the components stop.
  void Stop() override;
  // Particle effects follow the flag; particles and sounds do not.
  void SetVisible(bool visible) override;
  // The box of half-size 0.5 at the position, grown by the parts' particles.
  void GetBounds(zSBounds& bounds) const override;
  // The editor forms store and place the parts; the script forms only place them.
  void SetPosition(const zCVec3& position) override;
  void SetRotation(const zCQuaternion& rotation) override;
  void SetPos(const zCVec3& position) override;
  void SetRot(const zCQuaternion& rotation) override;
  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  // A playing state plays; a state that does not play stops nothing.
  void ApplyState(zISerializable* state) override;

  // Shows the object, starts every part now or after its delay and fires the signal with the point
  // as the sender's position. Needs the object's scene. The particles each particle-effect part
  // emits when it starts (now or after its delay) get the added velocity: effects left by
  // something moving keep its motion. The velocity is taken by value, so that a delayed start
  // needs nothing of the caller any more; the continuous emission after a start is the scene's.
  void PlayAt(const zCVec3& position, const zCQuaternion& rotation, const zCVec3& addedVelocity = zCVec3::Zero);
  // Counts the waiting parts down by the frame's dt and starts those whose time ran out; leaves
  // the frame list when none waits any more.
  void UpdatePending(const zSTimePair* time);
  // Drops what waits and stops emitting; living particles and sounds go on. Clears the playing flag.
  void StopSoftly();
  // Drops what waits and kills every particle at once; the playing flag stays.
  void StopAndKill();

  // The editor's adders: on a registered object the object registers again around the change.
  zCGoCptParticleDelay* AddParticle();
  zCGoCptParticleEffectDelay* AddParticleEffect();

  void Sc_Play() { PlayAt(GetPos(), GetRot()); }
  // A target that gives no point (null, hidden, of another class) plays nothing, and the call
  // answers that failure.
  bool Sc_PlayAt(zCTypedPtr target);
  void Sc_Stop() { StopSoftly(); }
  void Sc_StopImmediate() { StopAndKill(); }
  void Sc_ShowFx() { SetVisible(true); }
  void Sc_HideFx() { SetVisible(false); }

  bool IsPlaying() const { return m_bPlaying; }

  zCTArray<zCGoCptSoundDelay*> m_vpSounds;  // owned, as the three lists below
  zCTArray<zCGoCptParticleDelay*> m_vpParticles;
  zCTArray<zCGoCptParticleEffectDelay*> m_vpParticleEffects;
  bool m_bRandomizeSounds = false;
  // The state the sound choices of every FX object draw from, 1 at start: a choice is the same
  // whatever else of the program draws random numbers in between.
  static inline zCRandom s_oSoundChoice;
  zCGameCallSignal m_oSignal;
  bool m_bPlayOnStart = false;

 private:
  friend struct zSFxSteps;

  template <class T>
  T* AddPart(zCTArray<T*>& list, zSz componentName);
  // Every part in list order, sounds first.
  template <class F>
  void ForEachPart(F&& visit);
  void PlaceParts(const zCVec3& position, const zCQuaternion& rotation);
  void Schedule(zFloat delay, zCGoComponent& part, void (*start)(zCGoComponent&, const zSFxPlace&), const zSFxPlace& place);
  void LeaveFrameList();
  void DestroyParts();

  zCTArray<zSFxPendingStart> m_aPending;  // newest first
  bool m_bPlaying = false;
  bool m_bInFrameList = false;
};

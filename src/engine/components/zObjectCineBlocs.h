#pragma once
// The cine blocs that act on game objects of the scene while a cinematic plays: a move from one
// marker object's transform to another's, showing an object for the bloc's length (keeping a light
// lit where the camera would switch it off), and three that act once at their start: calling a
// script method, firing a game-call signal and setting a boolean member named by its member id.
// Objects are named by game-object pointers and found in the cinematic's scene and level. Every
// one of them holds a pointer, a delegate or a signal bound to live objects, so none is copied.

#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zTriBool.h"
#include "engine/cine/zDurationCineBloc.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zGoDelegate.h"
#include "engine/game/zGoPtr.h"

class zCGameObject;

class zCCineBlocDummyAnim : public zICineBloc {
  Z_REFLECT_OBJECT(zCCineBlocDummyAnim, zICineBloc, 0x19d506e, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Object anim cinematic bloc", its icon, version 1.0, the five members.
  static void StaticConstructor(zCMetaClass* meta);

  zCCineBlocDummyAnim();
  zCCineBlocDummyAnim(const zCCineBlocDummyAnim&) = delete;

  bool Serialize(zISerializer& serializer) override;
  // The target's name.
  void GetDebugName(zCString& out) const override;
  bool HasDuration() const override { return true; }
  void SetDuration(zFloat duration) override { m_fDuration = duration; }
  zFloat GetDuration() const override { return m_fDuration; }

  // Binds the three pointers and takes the markers' transforms as they are now, so that markers
  // moved between two plays change the path.
  void Begin(const zSTimePair& time) override;
  // The target at the local time's share of the way, eased when asked; End keeps the last pose.
  void Update(const zSTimePair& time) override;
  // A flat circle at each marker and the line between them, where the markers are now. The markers
  // are looked up without binding, so that drawing leaves the pointers as the player left them.
  void DrawDebug(zIDebugDrawer& drawer, const zSGoDrawParams& selection) override;

  zCTGoPtr<zCGameObject> m_pTarget;
  zCTGoPtr<zCGameObject> m_pPoint1;
  zCTGoPtr<zCGameObject> m_pPoint2;
  zFloat m_fDuration = 5.0f;
  bool m_bEaseInOut = false;

  // Taken at Begin.
  zCVec3 m_v3StartPos = zCVec3::Zero;
  zCVec3 m_v3EndPos = zCVec3::Zero;
  zCQuaternion m_qStartRot = zCQuaternion::Identity;
  zCQuaternion m_qEndRot = zCQuaternion::Identity;
  bool m_bAllBound = false;
  bool m_bRotationsDiffer = false;
  bool m_bPositionsDiffer = false;
  // The first update writes both, so that the target starts from the first marker's transform.
  bool m_bFirstUpdate = false;
};

class zCShowHideCineBloc : public zIDurationCineBloc {
  Z_REFLECT_OBJECT(zCShowHideCineBloc, zIDurationCineBloc, 0x79d2bb3, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Show/hide object", its icon, version 1.2, the three members.
  static void StaticConstructor(zCMetaClass* meta);

  // One second.
  zCShowHideCineBloc();
  zCShowHideCineBloc(const zCShowHideCineBloc&) = delete;

  // The duration, the object, then the warning switch from 1.1 and the light switch from 1.2.
  bool Serialize(zISerializer& serializer) override;
  void GetDebugName(zCString& out) const override;

  void Prepare() override;
  // The object may have been registered after the cinematic: the pointer resolves again.
  void RefreshReferences() override;
  void Release() override;
  // Shows the object; a light's camera switch is recorded and, when forced, turned on.
  void Begin(const zSTimePair& time) override;
  // A camera that switched the forced light off during the bloc is overruled every frame.
  void Update(const zSTimePair& time) override;
  // Hides the object, whatever it was before Begin, and gives a forced light back the camera
  // switch it had.
  void End(const zSTimePair& time) override;

  zCTGoPtr<zCGameObject> m_pGo;
  // Saved and edited for the editor's checks; the bloc itself does not read it.
  bool m_bWarnIfNotFound = true;
  bool m_bForceLightVisibility = false;
  // The light's camera switch at the last Begin; kept after End.
  zCTriBool m_oLightVisibilityBefore;
};

class zCCineBlocDelegate : public zICineBloc {
  Z_REFLECT_OBJECT(zCCineBlocDelegate, zICineBloc, 0x69e1c0a, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Invoke GO method", its icon, version 1.0, the delegate.
  static void StaticConstructor(zCMetaClass* meta);

  zCCineBlocDelegate();
  zCCineBlocDelegate(const zCCineBlocDelegate&) = delete;

  // The delegate's fields at the bloc's own level.
  bool Serialize(zISerializer& serializer) override;
  // "[not found]" before the name when the target does not resolve, then ".", then the method.
  void GetDebugName(zCString& out) const override;
  zFloat GetDuration() const override { return 0.0f; }

  void Prepare() override;
  void Release() override;
  // Calls the bound method once, each parameter given its type's default value.
  void Begin(const zSTimePair& time) override;

  zCGoDelegate m_oDelegate;
};

class zCCineBlocGameCall : public zICineBloc {
  Z_REFLECT_OBJECT(zCCineBlocGameCall, zICineBloc, 0x71ee29e, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Game call", its icon, version 1.0, the signal.
  static void StaticConstructor(zCMetaClass* meta);

  zCCineBlocGameCall();
  zCCineBlocGameCall(const zCCineBlocGameCall&) = delete;

  // The signal as a nested object.
  bool Serialize(zISerializer& serializer) override;
  zFloat GetDuration() const override { return 0.0f; }

  // Starts the signal on the cinematic's scene.
  void Prepare() override;
  // Drops what the signal queued and stops it.
  void Release() override;
  // Fires the signal from the cinematic's origin: the scene's game, the scene, no sender.
  void Begin(const zSTimePair& time) override;

  zCGameCallSignal m_oGameSignal;
};

class zCCineBlocObjectValueSet : public zICineBloc {
  Z_REFLECT_OBJECT(zCCineBlocObjectValueSet, zICineBloc, 0x2780008, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Object value set cinematic bloc", version 1.0, the three members.
  static void StaticConstructor(zCMetaClass* meta);

  zCCineBlocObjectValueSet();
  zCCineBlocObjectValueSet(const zCCineBlocObjectValueSet&) = delete;

  bool Serialize(zISerializer& serializer) override;
  void GetDebugName(zCString& out) const override;
  // A tenth of a second, not editable.
  zFloat GetDuration() const override { return 0.1f; }

  // Binds the target; Begin binds it again when it was not found then.
  void Prepare() override;
  // Sets the member of the target's own class whose id is m_uMetaMemberId, when it holds a bool.
  void Begin(const zSTimePair& time) override;

  zCTGoPtr<zCGameObject> m_pTargetGoPtr;
  bool m_bBoolValue = false;
  zUInt32 m_uMetaMemberId = 0;
};

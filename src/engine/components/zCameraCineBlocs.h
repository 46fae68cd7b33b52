#pragma once
// The cine blocs that drive the scene's camera while a cinematic plays: a recorded or imported
// camera path, a straight move between two points, and a noise shake. Each embeds one camera
// modifier: while the bloc is active the modifier sits in the scene's camera context, which applies
// it to the scene camera every frame. Without a context the two path blocs write the scene camera
// directly and the shake does nothing. The embedded modifiers never expire by themselves (remaining
// time -1): only End takes them back.

#include "common/files/zResource.h"
#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"
#include "engine/cine/zDurationCineBloc.h"
#include "engine/game/zGoPtr.h"
#include "engine/golibrary/zCameraGameObject.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zCameraModifier.h"

class zCCameraSceneContext;

// The ease of the blocs: (1 - cos(pi u)) / 2 over [0, 1].
zFloat zCineCameraEase(zFloat u);
// The strength over a bloc of length L at local time t: v eased in over the first e seconds and out
// over the last e; v throughout when e is 0.
zFloat zCineCameraEnvelope(zFloat t, zFloat e, zFloat v, zFloat L);

class zCCineBlocCamAnim : public zICineBloc {
  Z_REFLECT_OBJECT(zCCineBlocCamAnim, zICineBloc, 0x13f0893, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Camera animation", its icon, version 1.8; no member is declared.
  static void StaticConstructor(zCMetaClass* meta);

  zCCineBlocCamAnim();
  // The bloc owns a recorded track and two bound pointers; the editor makes a new bloc instead.
  zCCineBlocCamAnim(const zCCineBlocCamAnim&) = delete;

  // Fields gated by the stored minor: files up to 1.1 hold a duration that nothing reads any more,
  // the recorded track from 1.1, the trims from 1.2, then one field per version up to 1.8.
  bool Serialize(zISerializer& serializer) override;
  // The animation's stream name; nothing without one.
  void GetDebugName(zCString& out) const override;

  // The track's length less both trims, in bloc seconds at the play speed; 0 at speed 0.
  zFloat GetDuration() const override;
  bool HasDuration() const override { return true; }
  // Trims the end of the path; at speed 0 the trims stay.
  void SetDuration(zFloat duration) override;
  bool CanSplit() const override { return true; }
  bool CanRecord() const override { return true; }
  // This bloc ends where the other (another camera animation) starts, and the other skips what this
  // one plays.
  bool ApplySplit(zICineBloc* other) override;
  void ClearRecording() override;
  // Appends the scene camera's view at the time to the recorded track.
  void RecordKey(zFloat time) override;
  // One point per recorded key inside the bloc: how far the view moved since the key before,
  // weighted by the envelope and scaled so that the largest move is 1.
  void GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const override;

  // Finds the camera context, measures the track (the animation's first track when it loads) and
  // binds the two pointers.
  void Prepare() override;
  void Release() override;
  void Begin(const zSTimePair& time) override;
  void End(const zSTimePair& time) override;
  void Update(const zSTimePair& time) override;

  // A camera name that names an object (not empty and not a bare scope such as "scene:"): the bloc
  // drives that camera object and leaves the scene camera alone.
  bool IsCameraObjectMode() const;
  // The track played: the animation's first track that is not a single key (its first track when
  // every track has one key), else the recorded track.
  const zCAnimationTrack& GetPlayedTrack() const;

  zCTResourceRef<zCAnimation> m_rrAnim;
  zCAnimationTrack m_oInternalTrack;
  zFloat m_fSkipBegin = 0.0f;
  zFloat m_fSkipEnd = 0.0f;
  zCTGoPtr<zCCameraGameObject> m_pCamera;
  zFloat m_fEaseInOut = 0.0f;
  zFloat m_fIntensity = 1.0f;
  zFloat m_fHeightFov = 70.0f;  // degrees
  zFloat m_fPlaySpeed = 1.0f;   // track seconds per bloc second
  zFloat m_fRoll = 0.0f;        // radians
  zCTGoPtr<zCGameObject> m_pReference;
  zCPositionCameraModifier m_oPositionModifier;
  zFloat m_fTrackLength = 0.0f;
  zCCameraSceneContext* m_pCameraContext = nullptr;
  zCMatrix4 m_mReference;
};

class zCCamAnimPointsCineBloc : public zIDurationCineBloc {
  Z_REFLECT_OBJECT(zCCamAnimPointsCineBloc, zIDurationCineBloc, 0x7fae6bb, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Camera point animation", its icon, version 1.1; no member is declared.
  static void StaticConstructor(zCMetaClass* meta);

  // One second from (5, 0, 0) to (0, 0, 5), both looking at the origin, eased.
  zCCamAnimPointsCineBloc();
  zCCamAnimPointsCineBloc(const zCCamAnimPointsCineBloc&) = default;

  // Files of version 1.0 hold a rotation after each point instead of a target.
  bool Serialize(zISerializer& serializer) override;
  // The class's name before it was renamed, stored at 1.1, stands for it.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

  // The path and each end's sight line, and a camera at each end looking at its target.
  void DrawDebug(zIDebugDrawer& drawer, const zSGoDrawParams& selection) override;
  void Prepare() override;
  void Begin(const zSTimePair& time) override;
  void End(const zSTimePair& time) override;
  void Update(const zSTimePair& time) override;

  zCVec3 m_v3StartPos{5.0f, 0.0f, 0.0f};
  zCVec3 m_v3StartTarget{0.0f, 0.0f, 0.0f};
  zCVec3 m_v3EndPos{0.0f, 0.0f, 5.0f};
  zCVec3 m_v3EndTarget{0.0f, 0.0f, 0.0f};
  zFloat m_fRollStart = 0.0f;  // radians
  zFloat m_fRollEnd = 0.0f;
  zFloat m_fFov = 70.0f;  // degrees
  bool m_bEaseInOut = true;
  zCCameraSceneContext* m_pCameraContext = nullptr;
  zCPositionCameraModifier m_oPositionModifier;
};

class zCCineBlocCamNoise : public zICineBloc {
  Z_REFLECT_OBJECT(zCCineBlocCamNoise, zICineBloc, 0x69c062e, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Camera noise", its icon, version 1.0; the duration, the ease, the intensity and the four
  // vectors of the shake.
  static void StaticConstructor(zCMetaClass* meta);

  zCCineBlocCamNoise() = default;
  zCCineBlocCamNoise(const zCCineBlocCamNoise&) = default;

  bool Serialize(zISerializer& serializer) override;
  zFloat GetDuration() const override { return m_fDuration; }
  bool HasDuration() const override { return true; }
  void SetDuration(zFloat duration) override { m_fDuration = duration; }
  // The envelope's corners at full intensity.
  void GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const override;

  void Prepare() override;
  void Begin(const zSTimePair& time) override;
  void End(const zSTimePair& time) override;
  void Update(const zSTimePair& time) override;

  zFloat m_fDuration = 5.0f;
  zFloat m_fMaxIntensity = 1.0f;
  zFloat m_fEaseInOut = 0.0f;  // seconds
  zCCameraSceneContext* m_pCameraContext = nullptr;
  zCNoiseCameraModifier m_oCamModifier;
};

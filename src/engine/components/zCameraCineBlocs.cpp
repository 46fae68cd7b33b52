#include "engine/components/zCameraCineBlocs.h"

#include "common/math/zDebugDrawer.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/app/zGame.h"
#include "engine/cine/zCinematic.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/scene3d/zCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr zFloat kPi = 3.14159265358979f;
const zCVec3 kWorldUp{0.0f, 1.0f, 0.0f};

// Only a context of exactly the camera context's class drives the blocs' modifiers.
zCCameraSceneContext* FindCameraContext(const zICineBloc& bloc) {
  zCGameScene* scene = bloc.GetContextScene();
  if (!scene) return nullptr;
  return static_cast<zCCameraSceneContext*>(scene->FindContext(zCCameraSceneContext::GetStaticMetaClass()));
}

// The camera the scene is seen through: its game's camera.
zCCamera* SceneCamera(const zICineBloc& bloc) {
  zCGameScene* scene = bloc.GetContextScene();
  return scene && scene->m_pGame ? &scene->m_pGame->m_oCamera : nullptr;
}

// Where the two path blocs put their view: into their modifier while a context applies it, else
// straight into the scene camera.
void PlaceView(const zICineBloc& bloc, zCCameraSceneContext* context, zCPositionCameraModifier& modifier, zFloat weight,
               const zCVec3& position, const zCVec3& target, const zCVec3& up, zFloat fov) {
  if (context) {
    modifier.m_fWeight = weight;
    modifier.m_v3Position = position;
    modifier.m_v3Target = target;
    modifier.m_v3Up = up;
    modifier.m_fFov = fov;
    return;
  }
  zCCamera* camera = SceneCamera(bloc);
  if (!camera) return;
  camera->SetEye(position);
  camera->LookAt(target, true);
  camera->SetUp(up);
  camera->m_fFov = fov;
  camera->m_bExplicit = false;
}

void TakeBack(zCCameraSceneContext* context, zICameraModifier& modifier) {
  if (context) context->RemoveModifier(&modifier);
}

// Binds a named pointer that is not bound yet to the object its name stands for.
void BindByName(zIGoPtr& pointer) {
  if (pointer.IsBound() || pointer.GetTargetName().IsEmpty()) return;
  zCGameObject* target = nullptr;
  if (pointer.Resolve(target)) pointer.Bind(target, zGOPTR_REFRESHED);
}

zFloat LastKeyTime(const zCAnimationTrack& track) {
  const zUInt count = track.m_vKeyTimes.GetCount();
  return count ? track.m_vKeyTimes[count - 1] : 0.0f;
}

zCVec3 ForwardOf(const zCQuaternion& q) {
  zCMatrix4 m;
  zCMatrix4::SetRotationQuat(m, q);
  return m.GetRow(2);
}

}  // namespace

zFloat zCineCameraEase(zFloat u) { return (std::cos((u - 1.0f) * kPi) + 1.0f) * 0.5f; }

zFloat zCineCameraEnvelope(zFloat t, zFloat e, zFloat v, zFloat L) {
  if (e == 0.0f) return v;
  if (t < e) return v * zCineCameraEase(t / e);
  if (t > L - e) return v * zCineCameraEase((L - t) / e);
  return v;
}

// ---------------------------------------------------------------------------------------------------
// Camera animation

Z_MEMBER_LIST(zCCineBlocCamAnim,
  Z_SAVED(m_rrAnim),
  zOnlyBefore(2, Z_DROPPED(zFloat, "fDuration")),
  Z_SAVED(m_pCamera),
  zSince(1, Z_SAVED(m_oInternalTrack)),
  zSince(2, Z_SAVED(m_fSkipBegin)),
  zSince(2, Z_SAVED(m_fSkipEnd)),
  zSince(3, Z_SAVED(m_fEaseInOut)),
  zSince(4, Z_SAVED(m_fIntensity)),
  zSince(5, Z_SAVED(m_fHeightFov)),
  zSince(6, Z_SAVED(m_fPlaySpeed)),
  zSince(7, Z_SAVED(m_fRoll)),
  zSince(8, Z_SAVED(m_pReference)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCineBlocCamAnim, kDamagedBloc)

void zCCineBlocCamAnim::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Camera animation"_zl);
  meta->SetIcon("@ui\\camera-go.png"_zl);
  meta->SetVersion(1, 8);
  zDeclareMemberList(meta, GetMemberList());
}

zCCineBlocCamAnim::zCCineBlocCamAnim() : m_pCamera(this, zGOPTR_SCOPE_SCENE), m_pReference(this, zGOPTR_SCOPE_NONE) {}

void zCCineBlocCamAnim::GetDebugName(zCString& out) const {
  if (!m_rrAnim.IsNull()) out = m_rrAnim.m_sStream;
}

zFloat zCCineBlocCamAnim::GetDuration() const {
  // A speed of 0 plays nothing: no division.
  if (m_fPlaySpeed == 0.0f) return 0.0f;
  return (m_fTrackLength - m_fSkipBegin - m_fSkipEnd) / m_fPlaySpeed;
}

void zCCineBlocCamAnim::SetDuration(zFloat duration) {
  if (m_fPlaySpeed == 0.0f) return;
  m_fSkipEnd = std::max(0.0f, m_fTrackLength - m_fSkipBegin - m_fPlaySpeed * duration);
}

bool zCCineBlocCamAnim::ApplySplit(zICineBloc* other) {
  auto* second = dynamic_cast<zCCineBlocCamAnim*>(other);
  if (!second) return false;
  const zFloat d = second->m_fStartTime - m_fStartTime;
  SetDuration(d);
  second->m_fSkipBegin += m_fPlaySpeed * d;
  return true;
}

void zCCineBlocCamAnim::ClearRecording() {
  m_fSkipBegin = 0.0f;
  m_fSkipEnd = 0.0f;
  m_oInternalTrack.m_vKeyTimes.Clear();
  m_oInternalTrack.m_vKeys.Clear();
}

void zCCineBlocCamAnim::RecordKey(zFloat time) {
  zSBonePose key;
  key.m_oRotation = zCQuaternion::Identity;
  if (GetContextScene()) {
    if (const zCCamera* camera = SceneCamera(*this)) {
      key.m_v3Position = camera->m_v3Position;
      zCVec3 d = camera->m_v3Target - camera->m_v3Position;
      // A camera looking at its own eye has no direction: the key keeps the identity rotation.
      if (d.SafeNormalize()) {
        const zCVec3 up = zCVec3::Cross(d, zCVec3::Cross(kWorldUp, d));
        zCMatrix4 m;
        zCMatrix4::SetLookDirection(m, d, up);
        zCQuaternion::SetFromMatrix(key.m_oRotation, m);
      }
    }
  }
  m_oInternalTrack.m_vKeyTimes.Append(time);
  m_oInternalTrack.m_vKeys.Append(key);
  m_fTrackLength = time;
}

void zCCineBlocCamAnim::GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const {
  if (m_fPlaySpeed == 0.0f) return;
  const zCAnimationTrack& track = m_oInternalTrack;
  const zFloat duration = GetDuration();
  const zUInt first = points.GetCount();
  zFloat largest = 0.0f;
  const zUInt count = std::min(track.m_vKeyTimes.GetCount(), track.m_vKeys.GetCount());
  for (zUInt i = 0; i < count; ++i) {
    const zFloat t = (track.m_vKeyTimes[i] - m_fSkipBegin) / m_fPlaySpeed;
    if (t < 0.0f || t > duration) continue;
    zFloat value = 0.0f;
    if (i > 0) {
      const zSBonePose& a = track.m_vKeys[i - 1];
      const zSBonePose& b = track.m_vKeys[i];
      const zFloat step = zCVec3::Distance(b.m_v3Position, a.m_v3Position) +
                          zCVec3::Distance(ForwardOf(b.m_oRotation), ForwardOf(a.m_oRotation));
      largest = std::max(largest, step);
      value = step * zCineCameraEnvelope(t, m_fEaseInOut, m_fIntensity, duration);
    }
    points.Append(zSCineCurvePoint{t, value});
  }
  if (largest <= 1.0e-7f) return;
  for (zUInt i = first; i < points.GetCount(); ++i) points[i].m_fValue /= largest;
}

void zCCineBlocCamAnim::Prepare() {
  zICineBloc::Prepare();
  m_pCameraContext = FindCameraContext(*this);
  m_fTrackLength = LastKeyTime(m_oInternalTrack);
  if (!m_rrAnim.IsNull()) {
    m_rrAnim.Bind();
    const zCAnimation* animation = m_rrAnim.Peek();
    if (animation && !animation->m_vAnimTracks.IsEmpty()) m_fTrackLength = LastKeyTime(animation->m_vAnimTracks[0]);
  }
  BindByName(m_pCamera);
  BindByName(m_pReference);
}

void zCCineBlocCamAnim::Release() {
  m_pCamera.Unbind(zGOPTR_ACTIVATION);
  m_pReference.Unbind(zGOPTR_ACTIVATION);
  m_rrAnim.Release();
  zICineBloc::Release();
}

bool zCCineBlocCamAnim::IsCameraObjectMode() const {
  const zCString& name = m_pCamera.GetTargetName();
  return !name.IsEmpty() && name.GetText()[name.GetLength() - 1] != ':';
}

const zCAnimationTrack& zCCineBlocCamAnim::GetPlayedTrack() const {
  const zCAnimation* animation = m_rrAnim.Peek();
  if (!animation || animation->m_vAnimTracks.IsEmpty()) return m_oInternalTrack;
  for (const zCAnimationTrack& track : animation->m_vAnimTracks)
    if (track.m_vKeys.GetCount() != 1) return track;
  return animation->m_vAnimTracks[0];
}

void zCCineBlocCamAnim::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  if (zCGameObject* reference = m_pReference.GetBoundTarget())
    zCMatrix4::SetRotationTranslation(reference->GetRot(), reference->GetPos(), m_mReference);
  if (IsCameraObjectMode()) return;
  if (m_pCameraContext) m_pCameraContext->AddModifier(&m_oPositionModifier);
}

void zCCineBlocCamAnim::End(const zSTimePair& time) {
  zICineBloc::End(time);
  if (!IsCameraObjectMode()) TakeBack(m_pCameraContext, m_oPositionModifier);
}

void zCCineBlocCamAnim::Update(const zSTimePair& time) {
  const zFloat t = time.m_fTime;
  zSBonePose pose;
  pose.m_oRotation = zCQuaternion::Identity;
  GetPlayedTrack().Sample(m_fPlaySpeed * t + m_fSkipBegin, true, pose);
  zCMatrix4 rotation;
  zCMatrix4::SetRotationQuat(rotation, pose.m_oRotation);
  zCVec3 position = pose.m_v3Position;
  zCVec3 up = rotation.GetRow(1);
  zCVec3 target = position + rotation.GetRow(2);
  if (m_pReference.IsBound()) {
    zCMatrix4::TransformPoint(position, zCVec3(position), m_mReference);
    zCMatrix4::TransformPoint(target, zCVec3(target), m_mReference);
    zCMatrix4::TransformDirection(up, zCVec3(up), m_mReference);
  }
  up.SafeNormalize();

  if (IsCameraObjectMode()) {
    zCCameraGameObject* camera = m_pCamera.Get();
    if (!camera) return;
    camera->SetPos(position);
    camera->m_v3Target = target;
    camera->m_fHeightFov = m_fHeightFov;
    camera->m_fRoll = m_fRoll;
    return;
  }
  if (m_fRoll != 0.0f) zComputeRolledUp(target, position, m_fRoll, up);
  const zFloat weight = zCineCameraEnvelope(t, m_fEaseInOut, m_fIntensity, GetDuration());
  PlaceView(*this, m_pCameraContext, m_oPositionModifier, weight, position, target, up, m_fHeightFov);
}

// ---------------------------------------------------------------------------------------------------
// Point animation

Z_MEMBER_LIST(zCCamAnimPointsCineBloc,
  Z_SAVED(m_v3StartPos),
  zOnlyBefore(1, Z_DROPPED(zCQuaternion, "m_qStartRot")),
  zSince(1, Z_SAVED(m_v3StartTarget)),
  Z_SAVED(m_v3EndPos),
  zOnlyBefore(1, Z_DROPPED(zCQuaternion, "m_qEndRot")),
  zSince(1, Z_SAVED(m_v3EndTarget)),
  Z_SAVED(m_bEaseInOut),
  Z_SAVED(m_fFov),
  Z_SAVED(m_fRollStart),
  Z_SAVED(m_fRollEnd))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCamAnimPointsCineBloc, kDamagedBloc)

void zCCamAnimPointsCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Camera point animation"_zl);
  meta->SetIcon("@ui\\camera-go.png"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCCamAnimPointsCineBloc::zCCamAnimPointsCineBloc() { m_fDuration = 1.0f; }

bool zCCamAnimPointsCineBloc::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zIDurationCineBloc::AcceptStoredClass(info)) return true;
  if (!info || !info->pStoredVersion || !info->psStoredName) return false;
  // The old name was stored only by 1.1 files; at other versions it is not this class.
  if (info->pStoredVersion->m_uMajor != 1 || info->pStoredVersion->m_uMinor != 1) return false;
  return zAcceptFormerClassName(info, "zCCineBlocCamAnimPoints"_zl, GetStaticClassInfo());
}

void zCCamAnimPointsCineBloc::DrawDebug(zIDebugDrawer& drawer, const zSGoDrawParams& selection) {
  const zSDrawParams& params = selection.m_oDrawParams;
  drawer.DrawLine(m_v3StartPos, m_v3EndPos, params);
  drawer.DrawLine(m_v3StartPos, m_v3StartTarget, params);
  drawer.DrawLine(m_v3EndPos, m_v3EndTarget, params);
  for (const auto& [eye, target] : {std::pair(m_v3StartPos, m_v3StartTarget), std::pair(m_v3EndPos, m_v3EndTarget)}) {
    zCVec3 sight = target - eye;
    // An end whose target sits on its eye still shows a camera, looking down +Z.
    if (!sight.SafeNormalize()) sight = zCVec3(0.0f, 0.0f, 1.0f);
    drawer.DrawPyramid(eye, eye + sight, m_fFov, params);
  }
}

void zCCamAnimPointsCineBloc::Prepare() {
  zIDurationCineBloc::Prepare();
  m_pCameraContext = FindCameraContext(*this);
}

void zCCamAnimPointsCineBloc::Begin(const zSTimePair& time) {
  zIDurationCineBloc::Begin(time);
  if (m_pCameraContext) m_pCameraContext->AddModifier(&m_oPositionModifier);
}

void zCCamAnimPointsCineBloc::End(const zSTimePair& time) {
  TakeBack(m_pCameraContext, m_oPositionModifier);
  zIDurationCineBloc::End(time);
}

void zCCamAnimPointsCineBloc::Update(const zSTimePair& time) {
  const zFloat duration = GetDuration();
  // A bloc of no length (a file may hold one) stands at its end.
  zFloat u = duration > 0.0f ? std::clamp(time.m_fTime / duration, 0.0f, 1.0f) : 1.0f;
  if (m_bEaseInOut) u = zCineCameraEase(u);
  const zFloat roll = m_fRollEnd * u + m_fRollStart * (1.0f - u);
  const zCVec3 position = m_v3StartPos * (1.0f - u) + m_v3EndPos * u;
  const zCVec3 target = m_v3StartTarget * (1.0f - u) + m_v3EndTarget * u;
  zCVec3 up;
  zComputeRolledUp(target, position, roll, up);
  PlaceView(*this, m_pCameraContext, m_oPositionModifier, 1.0f, position, target, up, m_fFov);
}

// ---------------------------------------------------------------------------------------------------
// Noise

// The file holds the duration, the shake's four vectors, then the ease and the intensity; the
// editor shows the duration, ease and intensity first. The ease has an id of its own: the one
// first given to it was the duration's.
Z_MEMBER_LIST(zCCineBlocCamNoise,
  zShownAt(0, Z_FIELD(m_fDuration, 0x69c0661, "Duration")),
  zShownAt(3, zShownAs(nullptr, nullptr, &zUnitCentimeter, Z_RECORD_FIELD(m_oCamModifier, m_v3MoveAmount, 0x69c0662, "Move magnitude"))),
  zShownAt(4, Z_RECORD_FIELD(m_oCamModifier, m_v3MoveFrequency, 0x69c0663, "Move frequency")),
  zShownAt(5, zShownAsAngles(Z_RECORD_FIELD(m_oCamModifier, m_v3RollAmount, 0x69c0664, "Roll magnitude"))),
  zShownAt(6, Z_RECORD_FIELD(m_oCamModifier, m_v3RollFrequency, 0x69c0665, "Roll frequency")),
  zShownAt(1, zShownAs(nullptr, nullptr, &zUnitSecond, Z_FIELD(m_fEaseInOut, 0x69c0666, "Ease time"))),
  zShownAt(2, zShownAs(nullptr, nullptr, &zUnitPercent, Z_FIELD(m_fMaxIntensity, 0x69c2330, nullptr))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCineBlocCamNoise, kDamagedBloc)

void zCCineBlocCamNoise::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Camera noise"_zl);
  meta->SetIcon("ui\\camera-noise.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

void zCCineBlocCamNoise::GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const {
  if (m_fEaseInOut > 0.0f) {
    points.Append(zSCineCurvePoint{0.0f, 0.0f});
    points.Append(zSCineCurvePoint{m_fEaseInOut, 1.0f});
    points.Append(zSCineCurvePoint{m_fDuration - m_fEaseInOut, 1.0f});
    points.Append(zSCineCurvePoint{m_fDuration, 0.0f});
    return;
  }
  points.Append(zSCineCurvePoint{0.0f, 1.0f});
  points.Append(zSCineCurvePoint{m_fDuration, 1.0f});
}

void zCCineBlocCamNoise::Prepare() {
  zICineBloc::Prepare();
  m_pCameraContext = FindCameraContext(*this);
}

void zCCineBlocCamNoise::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  if (m_pCameraContext) m_pCameraContext->AddModifier(&m_oCamModifier);
}

void zCCineBlocCamNoise::End(const zSTimePair& time) {
  TakeBack(m_pCameraContext, m_oCamModifier);
  zICineBloc::End(time);
}

void zCCineBlocCamNoise::Update(const zSTimePair& time) {
  m_oCamModifier.m_fWeight =
      m_fMaxIntensity == 0.0f ? 0.0f : zCineCameraEnvelope(time.m_fTime, m_fEaseInOut, m_fMaxIntensity, m_fDuration);
}

/*
 * Shapes how a run is seen: a camera lent to the run manager, a space camera that shakes, a planet
 * that spins and a light that keeps by the player's ship. In a scene being edited the camera
 * settings drive the scene's camera themselves; in a game scene Start attaches their run camera,
 * and Stop or the destructor takes it back. The motions are laid over the saved values without
 * changing them: noise over the base camera, spin over the object's rotation, the ship's position
 * over the light's own.
 */
#include "game/run/zVhRunViewGos.h"

#include "common/math/zApproach.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zMatrix4.h"
#include "common/math/zNoise.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "game/run/zVhGameScene.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhShip.h"

#include <cmath>

namespace {

// The run manager of a game scene; null in any other scene.
zCVhRunManager* FindSceneRunManager(zCGameScene* pScene) {
  auto* scene = dynamic_cast<zCVhGameScene*>(pScene);
  return scene ? &scene->GetRunManager() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Camera settings

// The test target's x and y are neither edited nor saved: only its place along the track is.
Z_MEMBER_LIST(zCVhCameraSettingsGo,
  zShownAt(2, Z_PROPERTY(UI_GetTestCamPos, UI_SetTestCamPos, 0, "Test Cam Pos")),
  zShownAt(3, Z_SHOWN(m_fCamHeight, 0, "Test Cam Height")),
  zShownAt(1, Z_PROPERTY(UI_GetTestCam, UI_SetTestCam, 0, "Test Cam")),
  zShownAt(0, Z_FIELD(m_oRunCamera, 0, "Run Camera")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhCameraSettingsGo, "camera settings are damaged or cut short")

void zCVhCameraSettingsGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Camera Settings"_zl);
  meta->SetIcon("@ui\\16-tool-a.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhCameraSettingsGo::zCVhCameraSettingsGo() { m_bNeedsUpdate = true; }

zCVhCameraSettingsGo::~zCVhCameraSettingsGo() {
  // The run manager points at a member of this object, so the camera must be taken back here when
  // Stop has not run. The comparison leaves alone a camera that another object has attached since.
  // The manager must outlive a started object.
  if (m_pStartedRunManager && m_pStartedRunManager->m_pCamera == &m_oRunCamera) m_pStartedRunManager->DetachCamera();
}

void zCVhCameraSettingsGo::Start() {
  zCGameObject::Start();
  if (zVhIsSceneEdited(m_pScene)) return;
  zCVhRunManager* manager = FindSceneRunManager(m_pScene);
  if (!manager) return;
  m_pStartedRunManager = manager;
  manager->AttachCamera(&m_oRunCamera);
}

void zCVhCameraSettingsGo::Stop() {
  if (m_pStartedRunManager && m_pStartedRunManager->m_pCamera == &m_oRunCamera) m_pStartedRunManager->DetachCamera();
  m_pStartedRunManager = nullptr;
  zCGameObject::Stop();
}

void zCVhCameraSettingsGo::Update(const zSTimePair* time) {
  zCGameObject::Update(time);
  if (zVhIsSceneEdited(m_pScene)) ApplyTestCam();
}

void zCVhCameraSettingsGo::ApplyTestCam() {
  zCCameraSceneContext* context = m_pScene ? zFindCameraSceneContext(m_pScene) : nullptr;
  if (!context) return;
  zCCamera& camera = context->m_oCamera;
  const zCVec3 target(m_fTestCamTargetX, m_fTestCamTargetY, m_fTestCamPos);
  const zFloat height = m_fCamHeight;
  // The eye is height above the target and height * tan(angle) back along x, so the view tilts
  // from straight down by the angle, in radians. With target (0, 0, 100), height 50 and angle 0.5,
  // tan is about 0.546 and the eye stands at (-27.3, 50, 100).
  camera.SetEye(zCVec3(target.m_fX - height * std::tan(m_oRunCamera.m_fCameraAngle), target.m_fY + height, target.m_fZ));
  // LookAt keeps the distance at kMinDistance or more.
  camera.LookAt(target, true);
  camera.m_fFov = m_oRunCamera.m_fHeightFov;
}

// ---------------------------------------------------------------------------------------------------
// Space camera

Z_MEMBER_LIST(zCVhCameraGo,
  zShownAs("Camera noise", nullptr, &zUnitMeter, Z_FIELD(m_v3MoveAmount, 0, "Move amount")),
  zShownAs("Camera noise", nullptr, nullptr, Z_FIELD(m_v3MoveFrequency, 0, "Move frequency")),
  zShownAs("Camera noise", nullptr, &zUnitRadian, Z_FIELD(m_v3RollAmount, 0, "Roll amount")),
  zShownAs("Camera noise", nullptr, nullptr, Z_FIELD(m_v3RollFrequency, 0, "Roll frequency")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhCameraGo, "a space camera is damaged or cut short")

void zCVhCameraGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Space Camera"_zl);
  meta->SetIcon("@ui\\camera-go.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zFloat zCVhCameraGo::Noise(zFloat x) {
  // Blends the noise of two neighbouring whole numbers: for x = 2.25 those of 2 and 3, with 0.25
  // as the blend position.
  const zFloat whole = std::trunc(x);
  const zInt32 i = zInt32(whole);
  return zCosInterpolate(zSmoothNoise1(i), zSmoothNoise1(i + 1), x - whole);
}

void zCVhCameraGo::Apply(zCCamera& camera) {
  zCCameraGameObject::Apply(camera);
  const zFloat t = m_pScene ? m_pScene->m_oTime.m_fTime : 0.0f;
  zCMatrix4 view;
  // Taken before the target moves, so the three shifts go along the axes of the undisturbed view.
  camera.ComputeViewMatrix(view);

  const zFloat moveAmounts[3] = {m_v3MoveAmount.m_fX, m_v3MoveAmount.m_fY, m_v3MoveAmount.m_fZ};
  const zFloat moveFrequencies[3] = {m_v3MoveFrequency.m_fX, m_v3MoveFrequency.m_fY, m_v3MoveFrequency.m_fZ};
  const zFloat rollAmounts[3] = {m_v3RollAmount.m_fX, m_v3RollAmount.m_fY, m_v3RollAmount.m_fZ};
  const zFloat rollFrequencies[3] = {m_v3RollFrequency.m_fX, m_v3RollFrequency.m_fY, m_v3RollFrequency.m_fZ};

  // Only the target is shifted, not the eye: the move noise makes the camera look aside rather
  // than travel.
  zCVec3 target = camera.m_v3Target;
  for (int k = 0; k < 3; ++k) {
    if (moveAmounts[k] != 0.0f) target = target + view.GetRow(k) * (moveAmounts[k] * Noise(moveFrequencies[k] * t + kMoveOffsets[k]));
  }
  zFloat roll[3];
  for (int k = 0; k < 3; ++k) roll[k] = rollAmounts[k] * Noise(rollFrequencies[k] * t + kRollOffsets[k]);

  zCVec3 eye = camera.m_v3Position;
  // Without a turn the eye stays exactly where it was: going through the target would round it.
  if (roll[0] != 0.0f || roll[1] != 0.0f || roll[2] != 0.0f) {
    zCMatrix4 turn;
    zCMatrix4::SetRotationEuler(turn, zCVec3(roll[0], roll[1], roll[2]));
    zCVec3 arm;
    zCMatrix4::TransformDirection(arm, eye - target, turn);
    eye = target + arm;
  }
  // Kept across SetEye and LookAt and put back, so the roll below starts from the base camera's up
  // vector.
  const zCVec3 up = camera.m_v3Up;
  camera.SetEye(eye);
  camera.LookAt(target, true);
  camera.SetUp(up);
  if (roll[2] == 0.0f) return;

  zCVec3 d = eye - target;
  // The limit is on the squared length: an eye within about 0.0003 of the target takes the z axis
  // instead of being divided by almost nothing.
  if (d.GetSquaredNorm() < 1e-7f) d = zCVec3(0.0f, 0.0f, 1.0f);
  else d.Normalize();
  // The two cross products give w, the up vector made square to the view, which is then turned
  // about the view by roll[2]. With d (0, 0, 1), up (0, 1, 0) and a roll of 0.1, side is (1, 0,
  // 0), w is (0, 1, 0) and the new up is about (-0.1, 0.995, 0).
  zCVec3 side = zCVec3::Cross(up, d);
  // An up vector along the view gives no side to roll about: the previous one is kept.
  if (!side.IsNonZero()) return;
  side.Normalize();
  zCVec3 w = zCVec3::Cross(d, side);
  w.Normalize();
  camera.SetUp(w * std::cos(roll[2]) - side * std::sin(roll[2]));
}

// ---------------------------------------------------------------------------------------------------
// Planet

Z_MEMBER_LIST(zCVhPlanetGo,
  zShownAs("Rotation Speed", nullptr, &zUnitRadianPerSecond, Z_FIELD(m_v3RotationSpeedOnAxis, 0, "Rotation speed")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhPlanetGo, "a planet is damaged or cut short")

void zCVhPlanetGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Void Haul Planet"_zl);
  meta->SetIcon("@ui\\icon_radar_32.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhPlanetGo::zCVhPlanetGo() { m_bNeedsUpdate = true; }

void zCVhPlanetGo::Start() {
  zCStaticMeshGO::Start();
  m_v3RotationAngles = zCVec3::Zero;
}

void zCVhPlanetGo::Update(const zSTimePair* time) {
  zCStaticMeshGO::Update(time);
  if (!time || !m_oGeometryCpt.GetNode()) return;
  // The speeds are edited a hundred times larger than they turn.
  m_v3RotationAngles = m_v3RotationAngles + m_v3RotationSpeedOnAxis * (0.01f * time->m_fDt);
  // Built from the summed angles each time, not multiplied onto the last spin, so rounding does
  // not pile up in the quaternion. A speed of 10 adds 10 * 0.01 * 0.02 = 0.002 radians for a time
  // step of 0.02.
  zCQuaternion spin;
  zCQuaternion::SetFromEuler(spin, m_v3RotationAngles);
  m_oGeometryCpt.SetNodeRotation(zCQuaternion::Product(GetRot(), spin));
}

// ---------------------------------------------------------------------------------------------------
// Run light

Z_MEMBER_LIST(zCVhRunLightGo,
  zOnlyInDataPass(Z_SAVED(m_v3Position)),
  zOnlyInDataPass(Z_SAVED(m_qRotation)),
  zOnlyInDataPass(Z_SAVED_NAMED(m_oSpot, "m_oCptSpotLight")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhRunLightGo, "a run light is damaged or cut short")

void zCVhRunLightGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Light"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhRunLightGo::zCVhRunLightGo() {
  AddComponent("Spot"_zl, &m_oSpot);
  m_bNeedsUpdate = true;
}

void zCVhRunLightGo::Register() {
  zCGameObject::Register();
  m_pRunManager = FindSceneRunManager(m_pScene);
  // Loading writes the two fields directly, not through the setters, so the spot is given them
  // here.
  m_oSpot.SetTranslation(m_v3Position);
  m_oSpot.SetRotation(m_qRotation);
}

void zCVhRunLightGo::Unregister() {
  zCGameObject::Unregister();
  m_pRunManager = nullptr;
}

void zCVhRunLightGo::Update(const zSTimePair* time) {
  zCGameObject::Update(time);
  if (!m_pRunManager || !m_pRunManager->m_pPlayerShip) return;
  // The light's position acts as an offset from the ship: (0, 10, 0) with the ship at (3, 0, 200)
  // puts the spot at (3, 10, 200). The sum goes to the spot alone; stored in the field it would
  // add up with every update. Without a ship the spot stays where it last was.
  m_oSpot.SetTranslation(m_v3Position + m_pRunManager->m_pPlayerShip->m_v3Position);
}

void zCVhRunLightGo::DrawDebug(zIDebugDrawer& drawer) {
  if (!IsStarted()) zCGameObject::DrawDebug(drawer);
}

void zCVhRunLightGo::GetBounds(zSBounds& bounds) const {
  const zCVec3 half(0.25f, 0.25f, 0.25f);
  // The box, 0.5 along each axis, stays about the light's own position, not about the spot that
  // follows the ship.
  bounds.m_oBox = zCBox3(m_v3Position - half, m_v3Position + half);
}

void zCVhRunLightGo::SetPosition(const zCVec3& position) {
  m_v3Position = position;
  m_oSpot.SetTranslation(position);
}

void zCVhRunLightGo::SetRotation(const zCQuaternion& rotation) {
  m_qRotation = rotation;
  m_oSpot.SetRotation(rotation);
}

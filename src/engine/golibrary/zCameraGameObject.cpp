/*
 * Implements a level camera that writes its view into the scene context's shared camera on each
 * running frame while it is active. Registration binds the target and light pointers by name and
 * measures the eye's offset from the target; starting and stopping join and leave the scene's
 * camera list, whose steps lead to Apply. Apply works out the target, eye and smoothed look-at
 * point, then sets eye, direction, up vector and fog in that order. Becoming current is a separate
 * event that restarts the smoothing and switches the lights. The member list also reads older
 * saved forms.
 */
#include "engine/golibrary/zCameraGameObject.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/math/zMatrix4.h"
#include "common/math/zViewVolume.h"
#include "common/math/zQuaternion.h"
#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "common/core/zValidation.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/golibrary/zGoListUpdater.h"
#include "engine/render/zRenderTarget.h"

#include <algorithm>
#include <cmath>

namespace {

// The scene's list of active cameras.
using zCCameraFrameList = zCTGoListUpdater<zCCameraGameObject, kCameraGoList, &zCCameraGameObject::StepFrame>;

// Cameras of versions 1.1 to 1.4 embedded the path component that once animated them; it is read
// and dropped. Without that class registered such a file cannot be read.
constexpr zUInt32 kDroppedAnimComponentClassId = 0x4ebb8d;

bool ReadDroppedCameraAnimCpt(zISerializer& serializer, zCCameraGameObject&) {
  // The class is looked up by id at run time; when it is not registered the read fails and with it
  // the camera's load.
  const zCMetaClass* meta = zCMetaClassLister::Get().FindById(kDroppedAnimComponentClassId);
  if (!meta) return false;
  auto* component = static_cast<zISerializable*>(zNewInstance(*meta));
  if (!component) return false;
  serializer.AddIndent(1);
  // The result is kept rather than returned at once, so the indent is restored and the temporary
  // component deleted after a failed read too.
  const bool ok = serializer.Object(component, "oAnimCpt");
  serializer.AddIndent(-1);
  // The loader must not call it after the load.
  serializer.ForgetObject(component);
  zDeleteInstance(*meta, component);
  return ok;
}

// Files of versions 1.3 to 1.10 held the fog as four loose fields.
bool ReadLooseCameraFog(zISerializer& serializer, zCCameraGameObject& camera) {
  // Read into a copy, so a failure halfway leaves the camera's fog as it was.
  zCFogSettings fog = camera.m_oFogSettings;
  if (!zSerializeMemberValue(serializer, fog.m_bEnabled, "m_oFogSettings.m_bEnabled") ||
      !zSerializeFloatMember(serializer, fog.m_fNear, "m_oFogSettings.m_fNear") ||
      !zSerializeFloatMember(serializer, fog.m_fFar, "m_oFogSettings.m_fFar") || !zSerializeColorMember(serializer, fog.m_cColor))
    return false;
  camera.m_oFogSettings = fog;
  return true;
}

// Cameras saved before the flag existed were all active on start.
bool ActivateOldCameraOnStart(zISerializer&, zCCameraGameObject& camera) {
  camera.m_bActiveOnStart = true;
  return true;
}

// The size of the view the scene is drawn into, for the projection of the followed target: the
// main window's view, else 4:3.
void GetCameraViewSize(zUInt32& width, zUInt32& height) {
  width = 4;
  height = 3;
  auto* engine = dynamic_cast<zGlEngine*>(zGetEngine());
  const zCGfxView* view = engine ? engine->GetMainView() : nullptr;
  // A view with zero width or height has no usable aspect ratio, so 4:3 stays in force for it.
  if (view && view->m_uWidth > 0 && view->m_uHeight > 0) {
    width = view->m_uWidth;
    height = view->m_uHeight;
  }
}

}  // namespace

// The numbers are minor versions, and the order is the order in the file. A version 1.2 file gives
// eye, target, the dropped component, target object and target offset; then, being older than 1.4,
// it is set active on start. Entries must not be reordered, and a new field needs a new minor
// version.
Z_MEMBER_LIST(zCCameraGameObject,
  zSince(1, Z_FIELD(m_v3Eye, 0, "Eye")),
  zSince(1, Z_FIELD(m_v3Target, 0, "Target")),
  zSince(1, zOnlyBefore(5, Z_STEP(ReadDroppedCameraAnimCpt))),
  zSince(2, Z_FIELD(m_oTargetPtr, 0, "Target object")),
  zSince(2, Z_FIELD(m_v3TargetOffset, 0, "Target offset")),
  zSince(3, Z_FIELD(m_fHeightFov, 0, "Height FOV")),
  zSince(3, zOnlyBefore(11, Z_STEP(ReadLooseCameraFog))),
  zSince(11, Z_FIELD(m_oFogSettings, 0, "Fog")),
  zOnlyBefore(4, Z_STEP(ActivateOldCameraOnStart)),
  zSince(4, Z_FIELD(m_bActiveOnStart, 0, "Active on start")),
  zSince(6, Z_FIELD(m_bEnableFixedEyeToTarget, 0, "Fixed eye to target")),
  zSince(7, Z_FIELD(m_bLocalTargetOffset, 0, "Local target offset")),
  zSince(8, Z_FIELD(m_fTargetSmoothness, 0, "Target smoothness")),
  zSince(8, Z_FIELD(m_fEyeSmoothness, 0, "Eye smoothness")),
  zSince(9, Z_FIELD(m_oLightOn1Ptr, 0, "Light on 1")),
  zSince(9, Z_FIELD(m_oLightOn2Ptr, 0, "Light on 2")),
  zSince(9, Z_FIELD(m_oLightOn3Ptr, 0, "Light on 3")),
  zSince(9, Z_FIELD(m_oLightOn4Ptr, 0, "Light on 4")),
  zSince(10, zShownAsAngles(Z_FIELD(m_fRoll, 0, "Roll"))),
  zSince(12, Z_FIELD(m_oLightOff1Ptr, 0, "Light off 1")),
  zSince(12, Z_FIELD(m_oLightOff2Ptr, 0, "Light off 2")),
  zSince(12, Z_FIELD(m_oLightOff3Ptr, 0, "Light off 3")),
  zSince(12, Z_FIELD(m_oLightOff4Ptr, 0, "Light off 4")),
  zSince(13, Z_FIELD(m_bTurnOffAllLights, 0, "Turn off all lights")),
  zSince(14, Z_FIELD(m_v2SafeZone, 0, "Safe zone")),
  zSince(15, Z_FIELD(m_oLightOn5Ptr, 0, "Light on 5")),
  zSince(15, Z_FIELD(m_oLightOn6Ptr, 0, "Light on 6")),
  zSince(15, Z_FIELD(m_oLightOn7Ptr, 0, "Light on 7")),
  zSince(15, Z_FIELD(m_oLightOn8Ptr, 0, "Light on 8")))

// A damaged level names the camera.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCameraGameObject, "a camera object's data is damaged or cut short")

void zCCameraGameObject::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Camera"_zl);
  zSetClassCategory(meta, zGetLevelBuildingCategory());
  meta->SetIcon("@ui\\camera-go.png"_zl);
  // The minor version matches the highest zSince in the member list; the two have to be raised
  // together.
  meta->SetVersion(1, 15);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCameraGameObject, Sc_GetCameraIsActive, 0x2d1f4da),
                      "Returns true if camera is the currently used one");
  zDeclareMemberList(meta, GetMemberList());
}

zCCameraGameObject::zCCameraGameObject()
    : m_oTargetPtr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOn1Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOn2Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOn3Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOn4Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOff1Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOff2Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOff3Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOff4Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOn5Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOn6Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOn7Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oLightOn8Ptr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE) {
  // Files before 1.3 hold no fog in either form, so cameras loaded from them keep these values.
  m_oFogSettings.m_bEnabled = false;
  m_oFogSettings.m_fNear = 10.0f;
  m_oFogSettings.m_fFar = 100.0f;
  m_oFogSettings.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
}

zIGoPtr& zCCameraGameObject::GetLightOnPtr(zUInt32 index) {
  // The lights are separate members because they are saved as separate fields; this table lets the
  // other methods loop over them. The index is not checked and must be below kLightOnCount.
  zCTGoPtr<zCGameObject>* const pointers[kLightOnCount] = {&m_oLightOn1Ptr, &m_oLightOn2Ptr, &m_oLightOn3Ptr, &m_oLightOn4Ptr,
                                                           &m_oLightOn5Ptr, &m_oLightOn6Ptr, &m_oLightOn7Ptr, &m_oLightOn8Ptr};
  return *pointers[index];
}

zIGoPtr& zCCameraGameObject::GetLightOffPtr(zUInt32 index) {
  // Same scheme for the lights to switch off; the index must be below kLightOffCount.
  zCTGoPtr<zCGameObject>* const pointers[kLightOffCount] = {&m_oLightOff1Ptr, &m_oLightOff2Ptr, &m_oLightOff3Ptr,
                                                            &m_oLightOff4Ptr};
  return *pointers[index];
}

zCCameraSceneContext* zCCameraGameObject::FindSceneContext() const {
  if (!m_pScene) return nullptr;
  return zFindCameraSceneContext(m_pScene);
}

void zCCameraGameObject::TakeTarget() {
  // Must come before the offset, since GetTargetPosition reads m_pTargetGo.
  m_pTargetGo = m_oTargetPtr.GetBoundTarget();
  // Points from eye to target. With the target at z 10 and the eye at z 4 it is 6; when the target
  // moves to 15, Apply puts the eye at 9.
  m_v3FixedEyeOffset = GetTargetPosition() - m_v3Eye;
}

namespace {

// An empty or scope-only name ("scene:") names no object: it would find the scene's first unnamed
// one.
bool NamesCameraTarget(const zIGoPtr& pointer) {
  const zCString& name = pointer.GetTargetName();
  return !name.IsEmpty() && !name.EndsWithChar(':');
}

void ActivateCameraPointer(zIGoPtr& pointer) {
  // A pointer that is already bound is left alone, so it is not activated twice.
  if (NamesCameraTarget(pointer) && !pointer.IsBound()) pointer.Activate(zGOPTR_ACTIVATION);
}

}  // namespace

void zCCameraGameObject::Register() {
  zCGameObject::Register();
  m_bCurrent = false;
  m_fLastApplyTime = 0.0f;
  // Taken before the target pointer is activated; OnCurrentChanged takes it again when the camera
  // becomes current.
  m_v3SmoothedTarget = GetTargetPosition();
  ActivateCameraPointer(m_oTargetPtr);
  // Also needed without a target object: the offset then comes from the fixed target point.
  TakeTarget();
  for (zUInt32 i = 0; i < kLightOnCount; ++i) ActivateCameraPointer(GetLightOnPtr(i));
  for (zUInt32 i = 0; i < kLightOffCount; ++i) ActivateCameraPointer(GetLightOffPtr(i));
}

void zCCameraGameObject::PostRegister() {
  zCGameObject::PostRegister();
  // When the refresh returns true, the target object and the eye offset measured from it are taken
  // again, so the two stay in step.
  if (m_oTargetPtr.Refresh()) TakeTarget();
  for (zUInt32 i = 0; i < kLightOnCount; ++i) GetLightOnPtr(i).Refresh();
  for (zUInt32 i = 0; i < kLightOffCount; ++i) GetLightOffPtr(i).Refresh();
  // The camera may have become current since Register, before its light pointers were refreshed,
  // so the lights are set once more.
  if (m_bCurrent) ApplyLightSettings();
}

void zCCameraGameObject::Unregister() {
  zCGameObject::Unregister();
  // A camera that leaves without being stopped must not stay in the list it cannot leave later.
  LeaveFrameList();
  // The context must not keep a pointer to a camera that has left the scene.
  if (zCCameraSceneContext* context = FindSceneContext()) context->ForgetCamera(this);
  m_oTargetPtr.Deactivate();
  for (zUInt32 i = 0; i < kLightOnCount; ++i) GetLightOnPtr(i).Deactivate();
  for (zUInt32 i = 0; i < kLightOffCount; ++i) GetLightOffPtr(i).Deactivate();
  // Cleared together with the pointer's deactivation; from here on GetTargetPosition falls back to
  // the fixed point.
  m_pTargetGo = nullptr;
}

void zCCameraGameObject::Validate(zInt32 mode, zCValidationReport* report) {
  zCGameObject::Validate(mode, report);
  // The camera's own checks run in mode 0 and need a report to write to.
  if (mode != 0 || !report) return;
  const zCString& name = m_oTargetPtr.GetTargetName();
  zCGameObject* target = nullptr;
  // An empty target name is legal and means the fixed point is looked at; only a name that finds
  // no object is reported.
  if (NamesCameraTarget(m_oTargetPtr) && !m_oTargetPtr.Resolve(target)) {
    zCString text("Camera '"_zl);
    text.Append(m_sGoName);
    text.Append("' can't resolve target ''"_zl);
    text.Append(name);
    text.Append("'"_zl);
    report->Add(2, text, this);
  }
  static constexpr zSz kOnTexts[kLightOnCount] = {"Unknown light on ptr1", "Unknown light on ptr2", "Unknown light on ptr3",
                                                  "Unknown light on ptr4", "Unknown light on ptr5", "Unknown light on ptr6",
                                                  "Unknown light on ptr7", "Unknown light on ptr8"};
  static constexpr zSz kOffTexts[kLightOffCount] = {"Unknown light off ptr1", "Unknown light off ptr2",
                                                    "Unknown light off ptr3", "Unknown light off ptr4"};
  for (zUInt32 i = 0; i < kLightOnCount; ++i) GetLightOnPtr(i).Validate(zCStringView::FromSz(kOnTexts[i]), *report, this);
  for (zUInt32 i = 0; i < kLightOffCount; ++i) GetLightOffPtr(i).Validate(zCStringView::FromSz(kOffTexts[i]), *report, this);
}

void zCCameraGameObject::Start() {
  zCGameObject::Start();
  m_bActive = false;
  if (m_bActiveOnStart) JoinFrameList();
}

void zCCameraGameObject::Stop() {
  zCGameObject::Stop();
  LeaveFrameList();
}

void zCCameraGameObject::JoinFrameList() {
  // m_bActive records membership of the frame list, so a second join is ignored. Without a scene
  // there is no list, and the camera stays inactive.
  if (m_bActive || !m_pScene) return;
  zCCameraFrameList::Join(this);
  m_bActive = true;
}

void zCCameraGameObject::LeaveFrameList() {
  if (!m_bActive) return;
  zCCameraFrameList::Leave(this);
  m_bActive = false;
}

void zCCameraGameObject::StepFrame(const zSTimePair* time) {
  // A frame without elapsed time, such as in a paused scene, leaves the shared camera as it is.
  if (!time || time->m_fDt <= 0.0f) return;
  // Active cameras all write to the same context camera, so when several are active the one
  // stepped last determines the view.
  if (zCCameraSceneContext* context = FindSceneContext()) Apply(context->m_oCamera);
}

void zCCameraGameObject::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCGameObject::DrawSelection(drawer, params);
  if (!IsVisible()) return;
  const bool playing = m_pScene && m_pScene->IsPlaying();
  // Counts as applied for 0.2 seconds after the last Apply, which bridges the time between frames.
  const bool applied = playing && m_pScene->m_oTime.m_fTime - m_fLastApplyTime < 0.2f;
  zFloat zNear = 0.2f;
  zFloat zFar = 1.0f;
  // An idle camera is drawn as a short stub from 0.2 to 1. A selected, hovered or applied one
  // reaches to its target: at distance 50 the frustum runs from 0.5 to 50.
  if (params.m_bSelected || params.m_bHovered || applied) {
    zFar = zCVec3::Distance(m_v3Target, m_v3Eye);
    zNear = zFar * 0.01f;
  }
  // The field of view is stored in degrees, while the volume takes radians.
  zSViewVolume volume(m_v3Eye, m_v3Target - m_v3Eye, m_fHeightFov * zCCamera::kDegreesToRadians, m_fRoll, zNear, zFar);
  volume.m_fAspect = 1.3333334f;
  // During play, blue marks the cameras that are not driving the view; otherwise the caller's
  // colour is used.
  const zCColor colour = playing && !applied ? zCColor(0.0f, 0.0f, 1.0f, 1.0f) : params.m_cColor;
  drawer.DrawFrustum(volume, zSDrawParams::WithColour(params.m_oDrawParams, colour));
}

zCVec3 zCCameraGameObject::GetTargetPosition() const {
  if (!m_pTargetGo) return m_v3Target;
  zCVec3 offset = m_v3TargetOffset;
  // Turns the offset with the target, so that an offset behind an object stays behind it; without
  // the option the offset keeps its world direction.
  if (m_bLocalTargetOffset) zCQuaternion::Rotate(offset, m_v3TargetOffset, m_pTargetGo->GetRot());
  return m_pTargetGo->GetPos() + offset;
}

void zCCameraGameObject::Apply(zCCamera& camera) {
  const zCVec3 target = GetTargetPosition();
  const zFloat dt = GetSceneDt();
  // DrawSelection and Sc_GetCameraIsActive compare this with the scene's time to tell whether the
  // camera is in use.
  m_fLastApplyTime = m_pScene ? m_pScene->m_oTime.m_fTime : 0.0f;
  camera.m_fFov = m_fHeightFov;

  zCVec3 eye = m_v3Eye;
  if (m_bEnableFixedEyeToTarget) {
    // Keeps the eye at the distance and direction measured in TakeTarget, so it moves with the
    // target but does not turn with it.
    eye = target - m_v3FixedEyeOffset;
    // The game object is moved along, so its position agrees with the eye used for the view.
    SetPos(eye);
  }

  zCVec3 lookAt = target;
  if (m_fTargetSmoothness > 0.0f) {
    // Where the target stands on the screen the camera showed so far: it pulls the point looked at
    // only by as much as it strays out of the safe zone.
    zUInt32 width = 0, height = 0;
    GetCameraViewSize(width, height);
    zCMatrix4 viewProjection;
    // Has to run before SetEye and LookAt below, while the camera still holds its former position
    // and direction.
    camera.GetViewProjection(width, height, viewProjection);
    zCVec3 screen;
    zCMatrix4::ProjectPoint(screen, target, viewProjection);
    // The clamp keeps a long frame from overshooting: smoothness 5 gives 0.1 at 0.02 seconds and
    // stops at 1 from 0.2 seconds on.
    const zFloat rate = std::clamp(dt * m_fTargetSmoothness, 0.0f, 1.0f);
    // The axis that strays further decides. With a safe zone of 0.5 and the target at 0.8 the
    // excess is 0.3; inside the zone on both axes it is 0 and the look-at point stays still.
    const zFloat over = std::max(std::clamp(std::fabs(screen.m_fX) - m_v2SafeZone.m_fX, 0.0f, 1.0f),
                                 std::clamp(std::fabs(screen.m_fY) - m_v2SafeZone.m_fY, 0.0f, 1.0f));
    const zFloat k = rate * over;
    // The weights add up to 1: rate 0.1 and excess 0.3 give k 0.03, so the point moves 3 percent
    // of the way to the target.
    m_v3SmoothedTarget = m_v3SmoothedTarget * (1.0f - k) + target * k;
    lookAt = m_v3SmoothedTarget;
  }

  camera.SetEye(eye);
  camera.LookAt(lookAt, true);
  zCVec3 up;
  // The up vector depends on both the final eye and the look-at point, so it is computed last.
  camera.SetUp(zComputeRolledUp(lookAt, eye, m_fRoll, up));
  camera.m_oFogSettings.m_cColor = m_oFogSettings.m_cColor;
  camera.m_oFogSettings.m_fNear = m_oFogSettings.m_fNear;
  camera.m_oFogSettings.m_fFar = m_oFogSettings.m_fFar;
  camera.m_oFogSettings.m_bEnabled = m_oFogSettings.m_bEnabled;
}

void zCCameraGameObject::SetCurrent(bool current) {
  // Repeated calls with the same value do nothing, so lights are not switched again on every call.
  if (current == m_bCurrent) return;
  // Called before the flag changes, so m_bCurrent still has the old value inside it.
  OnCurrentChanged(current);
  m_bCurrent = current;
}

void zCCameraGameObject::OnCurrentChanged(bool current) {
  // Losing the current role switches no lights back; they stay as this camera set them.
  if (!current) return;
  // Starts the smoothing at the target itself, so the view does not drift over from a point kept
  // from an earlier use.
  m_v3SmoothedTarget = GetTargetPosition();
  ApplyLightSettings();
}

void zCCameraGameObject::ApplyLightSettings() {
  const auto switchOff = [](zCGameObject* light) {
    // Accepts null, which an unbound pointer gives, and skips objects that are no lights or are
    // already off.
    if (light && light->IsLightSource() && light->GetCameraVisibility()) light->SetCameraVisibility(false);
  };
  // With this option the whole scene is searched and the light-off pointers are not consulted.
  if (m_bTurnOffAllLights) {
    if (m_pScene) {
      const zCGoArray& objects = m_pScene->GetObjects();
      for (zUInt32 i = 0; i < objects.GetCount(); ++i) switchOff(objects[i]);
    }
  } else {
    for (zUInt32 i = 0; i < kLightOffCount; ++i) switchOff(GetLightOffPtr(i).GetBoundTarget());
  }
  // Runs after the switching off, so a light named in both lists ends up on, and lights named here
  // are the exceptions to turning all off.
  for (zUInt32 i = 0; i < kLightOnCount; ++i) {
    zCGameObject* light = GetLightOnPtr(i).GetBoundTarget();
    if (light && light->IsLightSource() && !light->GetCameraVisibility()) light->SetCameraVisibility(true);
  }
}

// The exact comparison works because Apply copies this very time value. It holds from the camera's
// step until the scene's time moves on, and without a scene the answer is false.
zBool zCCameraGameObject::Sc_GetCameraIsActive() const { return m_pScene && m_fLastApplyTime == m_pScene->m_oTime.m_fTime; }

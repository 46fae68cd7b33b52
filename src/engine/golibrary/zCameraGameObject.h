#pragma once
// The camera placed in a level: an eye, a point looked at (a fixed point, or a followed object with
// an offset), a vertical field of view, a roll, fog, a smoothed follow with a screen-space safe
// zone, and the lights it switches on and off while it is the current camera. It writes itself into
// a zCCamera on demand (Apply). Either it drives the scene camera by itself, every frame while it is
// active, or the scene's camera context makes it current and applies it.

#include "common/math/zVec.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoPtr.h"
#include "engine/scene3d/zCamera.h"

class zCCameraSceneContext;

class zCCameraGameObject : public zCGameObject {
  Z_REFLECT_OBJECT(zCCameraGameObject, zCGameObject, 0x164e, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zUInt32 kLightOnCount = 8;
  static constexpr zUInt32 kLightOffCount = 4;

  // Label "Camera", category "Level building", its icon, version 1.15, the flag of classes that
  // offer script methods, the script method, then the members.
  static void StaticConstructor(zCMetaClass* meta);

  zCCameraGameObject();

  // Every field is written; a file of an older version keeps the defaults of the fields it lacks.
  bool Serialize(zISerializer& serializer) override;
  // Binds the target and the light pointers; the fixed eye offset is taken from the bound target.
  void Register() override;
  // A target that changed is taken again; a current camera applies its light settings again.
  void PostRegister() override;
  // Leaves the per-frame list and the context's slots; every pointer lets its target go.
  void Unregister() override;
  // An unresolvable target is an error; unresolvable lights are warnings.
  void Validate(zInt32 mode, zCValidationReport* report) override;
  // Joins the scene's camera list when active on start.
  void Start() override;
  void Stop() override;
  // After the object's own selection, a visible camera draws its view toward m_v3Target: a short
  // one, or reaching the target while selected, hovered or just applied in a playing scene. A camera
  // not applied for 0.2 s while the scene plays is drawn blue.
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  // The eye is the object's position, edited and run-time alike.
  zCVec3 GetPosition() const override { return m_v3Eye; }
  void SetPosition(const zCVec3& position) override { m_v3Eye = position; }
  void SetPos(const zCVec3& position) override { m_v3Eye = position; }

  // Writes the eye, the point looked at, field of view, up vector (rolled) and fog into the camera.
  virtual void Apply(zCCamera& camera);
  // Told by the camera context when it makes the camera its current one or stops doing so.
  virtual void SetCurrent(bool current);
  // Becoming current restarts the smoothed point at the target and applies the light settings.
  virtual void OnCurrentChanged(bool current);

  // The followed object's position plus the offset (turned with it when local), else m_v3Target.
  zCVec3 GetTargetPosition() const;
  // Switches off the lights of the off list (or every light of the scene), then on those of the on
  // list. Nothing is switched back when the camera stops being current.
  void ApplyLightSettings();
  // The per-frame step of the scene's camera list: on a frame that advances, the camera applies
  // itself to the scene camera of the scene's camera context.
  void StepFrame(const zSTimePair* time);

  // Applied in this very frame.
  zBool Sc_GetCameraIsActive() const;

  bool IsActive() const { return m_bActive; }
  bool IsCurrent() const { return m_bCurrent; }
  zIGoPtr& GetLightOnPtr(zUInt32 index);
  zIGoPtr& GetLightOffPtr(zUInt32 index);

  zCVec3 m_v3Eye = zCVec3::Zero;
  zCVec3 m_v3Target = zCVec3::Zero;
  zCTGoPtr<zCGameObject> m_oTargetPtr;
  zCVec3 m_v3TargetOffset = zCVec3::Zero;
  zFloat m_fHeightFov = 70.0f;  // degrees
  zCFogSettings m_oFogSettings;
  bool m_bActiveOnStart = false;
  bool m_bEnableFixedEyeToTarget = false;
  bool m_bLocalTargetOffset = false;
  zFloat m_fTargetSmoothness = 0.0f;
  // Kept for derived cameras; this class does not read it.
  zFloat m_fEyeSmoothness = 0.0f;
  zCTGoPtr<zCGameObject> m_oLightOn1Ptr, m_oLightOn2Ptr, m_oLightOn3Ptr, m_oLightOn4Ptr;
  zFloat m_fRoll = 0.0f;  // radians
  zCTGoPtr<zCGameObject> m_oLightOff1Ptr, m_oLightOff2Ptr, m_oLightOff3Ptr, m_oLightOff4Ptr;
  bool m_bTurnOffAllLights = false;
  // Half the size, in normalised device units, of the screen rectangle in which the followed
  // target does not move the point looked at.
  zCVec2 m_v2SafeZone{0.2f, 0.2f};
  zCTGoPtr<zCGameObject> m_oLightOn5Ptr, m_oLightOn6Ptr, m_oLightOn7Ptr, m_oLightOn8Ptr;

  // Run-time state.
  zFloat m_fLastApplyTime = 0.0f;  // scene seconds
  zCGameObject* m_pTargetGo = nullptr;
  zCVec3 m_v3FixedEyeOffset = zCVec3::Zero;  // target position minus eye, when the target bound
  zCVec3 m_v3SmoothedTarget = zCVec3::Zero;

 private:
  zCCameraSceneContext* FindSceneContext() const;
  void TakeTarget();
  void JoinFrameList();
  void LeaveFrameList();

  bool m_bActive = false;   // in the scene's camera list
  bool m_bCurrent = false;  // chosen by the camera context
};

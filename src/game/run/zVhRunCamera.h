#pragma once
// The run camera: looks down on the track from a height, slightly tilted, follows a look point,
// moves between the warm-up, run and zoom heights on a spring, is pushed ahead with the main
// entity's acceleration, shakes with its speed and keeps the view inside the playable area. It
// holds its settings (design data embedded in the level settings) and its run-time state; the run
// manager attaches it and the scene's camera context applies its view.

#include "common/math/zVec.h"
#include "common/reflection/zSerializable.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zCameraModifier.h"

class zCVhRunManager;

// The view the run camera hands to the scene's camera context, which writes it into the scene
// camera every frame until the camera is detached.
class zCVhRunCameraTarget : public zICameraModifier {
 public:
  void Apply(const zSTimePair* pTime, zCCamera* pCamera) override;

  zCVec3 m_v3Eye;
  zCVec3 m_v3Target;
  zCVec3 m_v3Up{0.0f, 1.0f, 0.0f};
  zFloat m_fFov = 70.0f;
  bool m_bChanged = false;
};

class zCVhRunCamera : public zISerializable {
  Z_REFLECT_OBJECT(zCVhRunCamera, zISerializable, 0xb3368e, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the icon, the class version 1.7 and the fields in their editor groups.
  static void StaticConstructor(zCMetaClass* meta);

  zFloat m_fZoomInHeight = 35.0f;
  zFloat m_fWarmupHeight = 65.0f;
  zFloat m_fRunHeight = 115.0f;
  zFloat m_fZoomOutHeight = 200.0f;
  zFloat m_fHeightSpring = 10.0f;
  zFloat m_fHeightDamp = 10.0f;
  // Tilt, radians.
  zFloat m_fCameraAngle = 0.1f;
  zFloat m_fCamDamping = 1.0f;
  zFloat m_fMinCamDamping = 1.0f;
  // Degrees.
  zFloat m_fHeightFov = 70.0f;
  zFloat m_fThrustDecalRatio = 10.0f;
  zFloat m_fMinSpeedToShake = 1.0f;
  zFloat m_fSpeedShakeAmplitudeRatio = 1.0f;
  zFloat m_fSpeedShakeFreqRatio = 1.0f;

  // The saved order is not the declaration order; older versions stored values dropped since.
  bool Serialize(zISerializer& serializer) override;

  // Heights back to the warm-up or the run height, look point at the origin, flags, height speed
  // and shake state cleared.
  void Reset(bool bWarmup);
  void SetWarmup(bool bWarmup);
  // Stops travelling; the offset is added to the look point at the next update. While the slide is
  // tracked, the offset's length along z counts up (+z) or down, along x left (-x) or right.
  void AddOffset(zFloat x, zFloat y, zFloat z);
  // The filtered speed starts from the main entity's speed, without excess.
  void ResetShake();
  // One frame in the camera's own time (the run's time factor does not slow it).
  void Update(const zSTimePair& time);
  // Writes the camera and the camera target from the current state.
  void Apply();
  // Remembers where the player asked to look (a ship's radar icon); a tutorial that waits for the
  // view to come back to the run's centre learns it through m_bCentred.
  void SetAimPoint(const zCVec3& point);

  // Run-time state, not saved.
  zCVhRunManager* m_pRunManager = nullptr;
  zCCamera m_oCamera;
  zCVhRunCameraTarget m_oTarget;
  bool m_bSuspended = false;
  bool m_bWarmup = false;
  bool m_bTravelling = false;
  zCVec3 m_v3TravelDestination;
  bool m_bOffsetPending = false;
  zCVec3 m_v3PendingOffset;
  bool m_bClamped = false;
  zFloat m_fHeight = 0.0f;
  zFloat m_fHeightVelocity = 0.0f;
  zFloat m_fTargetHeight = 0.0f;
  zCVec3 m_v3LookPoint;
  zCVec3 m_v3VisibleCentreOffset;
  zFloat m_fVisibleHalfLength = 0.0f;
  zCVec3 m_av3GroundPoints[2];
  zFloat m_fFilteredSpeed = 0.0f;
  zFloat m_fFilterVelocity = 0.0f;
  zFloat m_fSpeedExcess = 0.0f;
  zFloat m_afShakePhases[2] = {0.0f, 0.0f};
  zFloat m_fShakeAmplitude = 0.0f;
  zCVec3 m_v3AimPoint;
  bool m_bAimPointSet = false;
  // The camera tutorial: while tracking, how far the player has slid the view up, down, left and
  // right.
  bool m_bSlideTracking = false;
  zFloat m_afSlideDistances[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  bool m_bCentreExpected = false;
  bool m_bCentred = false;
  // Raised when the run enters its ending (the ship brakes out along the track); the camera's own
  // reset leaves it, as the run does not come back from its end.
  bool m_bEndOfRun = false;

 private:
  zFloat GetMainEntitySpeed() const;
  void KeepViewInPlayableArea();
};

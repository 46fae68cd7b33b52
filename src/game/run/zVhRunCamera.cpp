/*
 * Drives the run's camera from a look point, a height and the main entity's speed. Callers set
 * wishes through SetWarmup and AddOffset, and Update carries them out in one step: it moves the
 * look point, springs the height, works out the shake, then places the camera and pulls the view
 * back into the playable area. Apply writes the resulting pose both to the camera held here and to
 * m_oTarget, from which zCVhRunCameraTarget can copy it to another camera.
 */
#include "game/run/zVhRunCamera.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhApproach.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr zFloat kTwoPi = 2.0f * std::numbers::pi_v<zFloat>;

}  // namespace

// Row order is file order, not the order of the numbers given to zVhShownIn. A version 5 file
// starts with three dropped floats and has a dropped integer between Height FOV and Height spring;
// a version 6 file has neither.
Z_MEMBER_LIST(zCVhRunCamera,
  // Files of version 5 and older began with three values that nothing reads any more.
  zOnlyBefore(6, Z_DROPPED(zFloat, "")),
  zOnlyBefore(6, Z_DROPPED(zFloat, "")),
  zOnlyBefore(6, Z_DROPPED(zFloat, "")),
  zVhShownIn("Camera", 0, Z_FIELD(m_fCameraAngle, 0, "Angle")),
  zVhShownIn("Camera", 3, Z_FIELD(m_fHeightFov, 0, "Height FOV")),
  zSince(1, zOnlyBefore(6, Z_DROPPED(zUInt32, ""))),
  zSince(1, zVhShownIn("Camera height", 8, Z_FIELD(m_fHeightSpring, 0, "Height spring"))),
  zSince(1, zVhShownIn("Camera height", 9, Z_FIELD(m_fHeightDamp, 0, "Height damp"))),
  zSince(2, zVhShownIn("Camera", 1, Z_FIELD(m_fCamDamping, 0, "Damping"))),
  zSince(3, zVhShownIn("Camera", 2, Z_FIELD(m_fMinCamDamping, 0, "Min damping"))),
  zSince(4, zVhShownIn("Thrust Decal", 10, Z_FIELD(m_fThrustDecalRatio, 0, "Thrust Decal Ratio"))),
  zSince(5, zVhShownIn("Speed Shake", 11, Z_FIELD(m_fMinSpeedToShake, 0, "Min Speed"))),
  zSince(5, zVhShownIn("Speed Shake", 12, Z_FIELD(m_fSpeedShakeAmplitudeRatio, 0, "Amplitude Ratio"))),
  zSince(5, zVhShownIn("Speed Shake", 13, Z_FIELD(m_fSpeedShakeFreqRatio, 0, "Freq Ratio"))),
  zSince(7, zVhShownIn("Camera height", 4, Z_FIELD(m_fZoomInHeight, 0, "ZoomIn height"))),
  zSince(7, zVhShownIn("Camera height", 5, Z_FIELD(m_fWarmupHeight, 0, "Warmup height"))),
  zSince(7, zVhShownIn("Camera height", 6, Z_FIELD(m_fRunHeight, 0, "Run height"))),
  zSince(7, zVhShownIn("Camera height", 7, Z_FIELD(m_fZoomOutHeight, 0, "ZoomOut height"))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhRunCamera, "run camera settings are damaged or cut short")

void zCVhRunCamera::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run camera"_zl);
  meta->SetIcon("@ui\\camera-go.png"_zl);
  meta->SetVersion(1, 7);
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhRunCameraTarget::Apply(const zSTimePair*, zCCamera* pCamera) {
  pCamera->SetEye(m_v3Eye);
  pCamera->SetUp(m_v3Up);
  pCamera->LookAt(m_v3Target, true);
  pCamera->m_fFov = m_fFov;
  // Marks the pose as taken over; the run camera's Apply raises the flag again each time it writes
  // a pose.
  m_bChanged = false;
}

void zCVhRunCamera::Reset(bool bWarmup) {
  // Current and target height start equal, so the height jumps here and the spring in Update rests
  // until the target changes.
  m_fHeight = m_fTargetHeight = bWarmup ? m_fWarmupHeight : m_fRunHeight;
  m_v3LookPoint = zCVec3(0.0f, 0.0f, 0.0f);
  m_bSuspended = m_bWarmup = m_bTravelling = m_bOffsetPending = m_bClamped = false;
  m_fHeightVelocity = 0.0f;
  m_fFilteredSpeed = m_fFilterVelocity = m_fSpeedExcess = m_fShakeAmplitude = 0.0f;
  m_afShakePhases[0] = m_afShakePhases[1] = 0.0f;
}

void zCVhRunCamera::SetAimPoint(const zCVec3& point) {
  m_v3AimPoint = point;
  m_bAimPointSet = true;
  // Compared as squares and on the ground plane only, ignoring height: x = z = 0.05 gives 0.005,
  // within 0.01, while x = 0.1 with z = 0.05 gives 0.0125 and does not count.
  const zFloat kCentreRadius = 0.1f;
  if (m_bCentreExpected && point.m_fX * point.m_fX + point.m_fZ * point.m_fZ <= kCentreRadius * kCentreRadius) m_bCentred = true;
}

void zCVhRunCamera::SetWarmup(bool bWarmup) {
  m_bWarmup = bWarmup;
  // Only the target changes, so the camera glides to the new height during the following updates,
  // unlike in Reset.
  m_fTargetHeight = bWarmup ? m_fWarmupHeight : m_fRunHeight;
}

void zCVhRunCamera::AddOffset(zFloat x, zFloat y, zFloat z) {
  if (m_bSlideTracking) {
    // The tutorial counts each way apart: up the track, down it, to the left, to the right.
    m_afSlideDistances[z > 0.0f ? 0 : 1] += std::fabs(z);
    // With x = -2 and z = 3, slot 2 grows by 2 and slot 0 by 3. The height part y is not counted.
    m_afSlideDistances[x < 0.0f ? 2 : 3] += std::fabs(x);
  }
  // A slide by hand ends a running travel. Update looks at the travel first, so the offset would
  // otherwise wait until the destination was reached.
  m_bTravelling = false;
  // Several calls between two updates add up and are applied together.
  m_v3PendingOffset += zCVec3(x, y, z);
  m_bOffsetPending = true;
}

zFloat zCVhRunCamera::GetMainEntitySpeed() const {
  const zCVhRunEntity* entity = m_pRunManager ? m_pRunManager->m_pMainEntity : nullptr;
  return entity ? entity->m_fSpeed : 0.0f;
}

// Starts the filter at the present speed. An entity already moving would otherwise show its whole
// speed as excess at the next update, and the view would lurch.
void zCVhRunCamera::ResetShake() {
  m_fFilteredSpeed = GetMainEntitySpeed();
  m_fFilterVelocity = 0.0f;
  m_fSpeedExcess = 0.0f;
}

void zCVhRunCamera::Update(const zSTimePair& time) {
  const zFloat dt = time.m_fDt;
  if (m_bTravelling) {
    const zCVec3 toGo = m_v3TravelDestination - m_v3LookPoint;
    const zFloat squared = toGo.GetSquaredNorm();
    // Travel runs at 80 units a second: with dt = 0.02 the step is 1.6, so a distance of 10
    // shrinks to 8.4 and a distance of 1 lands exactly on the destination. The last branch divides
    // by a distance longer than the step, never by zero.
    const zFloat step = 80.0f * dt;
    if (squared <= 3e-6f) {
      m_bTravelling = false;
    } else if (squared <= step * step) {
      m_v3LookPoint = m_v3TravelDestination;
      m_bTravelling = false;
    } else {
      m_v3LookPoint += toGo * (step / std::sqrt(squared));
    }
  } else if (m_bOffsetPending) {
    m_v3LookPoint += m_v3PendingOffset;
    m_v3PendingOffset = zCVec3(0.0f, 0.0f, 0.0f);
    m_bOffsetPending = false;
  }

  if (m_fHeight != m_fTargetHeight) {
    // The velocity is updated first and the new value moves the height. From 10 towards 20 with
    // spring 4, damp 2, dt 0.1 and no velocity, the velocity becomes 4 and the height 10.4.
    m_fHeightVelocity += ((m_fTargetHeight - m_fHeight) * m_fHeightSpring - m_fHeightVelocity * m_fHeightDamp) * dt;
    const zFloat next = m_fHeight + m_fHeightVelocity * dt;
    // A step that reaches or passes the target ends on it: the spring never keeps an overshoot.
    const bool passed = m_fTargetHeight > m_fHeight ? next >= m_fTargetHeight : next <= m_fTargetHeight;
    m_fHeight = passed ? m_fTargetHeight : next;
    // Stops the motion, so the next change of target starts from rest.
    if (m_fHeight == m_fTargetHeight) m_fHeightVelocity = 0.0f;
  }

  const zFloat speed = GetMainEntitySpeed();
  zVhDampedApproach(m_fFilterVelocity, m_fFilteredSpeed, speed, 0.0f, 0.1f, 0.1f, 1.0f, 1.0f, dt);
  // Positive while the entity is faster than its filtered speed, negative while it is slower. Only
  // a positive excess shakes the view, but Apply uses either sign to shift it along z.
  m_fSpeedExcess = speed - m_fFilteredSpeed;
  m_fShakeAmplitude = 0.0f;
  if (m_fSpeedExcess > 0.0f) {
    // The cap bounds both the width and the pace of the shake: an excess of 0.5 counts as 0.15.
    // The two axes turn at different rates, 3 to 2, so the sway does not run along one straight
    // line.
    const zFloat a = std::min(m_fSpeedExcess, 0.15f);
    const zFloat rates[2] = {std::numbers::pi_v<zFloat> / 2.0f, std::numbers::pi_v<zFloat> / 3.0f};
    for (int i = 0; i < 2; ++i) {
      m_afShakePhases[i] += dt * rates[i] * a * m_fSpeedShakeFreqRatio;
      // One subtraction is enough as long as a single step adds less than a full turn.
      if (m_afShakePhases[i] >= kTwoPi) m_afShakePhases[i] -= kTwoPi;
    }
    m_fShakeAmplitude = a * m_fSpeedShakeAmplitudeRatio;
  }

  // The first call gives the camera this step's pose, which the ray casts in
  // KeepViewInPlayableArea start from; the second carries the corrected look point into the camera
  // and m_oTarget.
  Apply();
  KeepViewInPlayableArea();
  Apply();

  if (m_pRunManager) m_pRunManager->m_oHudManager.AppendDebugLine("\nCam Height (cm) : {0}", zInt32(m_fHeight * 100.0f));
}

// Finds where a low and a high ray through the view meet the ground, treats the stretch between
// them as the visible length, and shifts the look point until it fits within a circle of the view
// distance around the origin.
void zCVhRunCamera::KeepViewInPlayableArea() {
  const zCVhRunTrack* track = m_pRunManager ? m_pRunManager->m_pTrack : nullptr;
  zFloat range = track ? track->m_fViewDist : 100.0f;
  if (m_bWarmup) range /= 3.0f;

  // The rays lie in the view's vertical plane (x = 0 on the screen), so the viewport's aspect does
  // not move them: a square viewport stands for any window.
  constexpr zUInt32 kViewport = 1000;
  const zFloat screenY[2] = {-0.6f, 0.8f};
  for (int i = 0; i < 2; ++i) {
    // Turns screen heights, 1 at the top and -1 at the bottom, into pixels counted from the top:
    // -0.6 becomes 800 and 0.8 becomes 100.
    const zCVec2 pixel(kViewport * 0.5f, (1.0f - screenY[i]) * 0.5f * kViewport);
    zCVec3 nearPoint, farPoint;
    m_oCamera.ScreenToRay(pixel, kViewport, kViewport, nearPoint, farPoint);
    const zCVec3 direction = farPoint - nearPoint;
    // A ray almost parallel to the ground keeps the point found before.
    if (std::fabs(direction.m_fY) < 1e-6f) continue;
    // Goes along the ray to height zero: from a near point at 10 with a direction of -20, the
    // factor is 0.5.
    m_av3GroundPoints[i] = nearPoint + direction * (-nearPoint.m_fY / direction.m_fY);
  }
  const zCVec3& g0 = m_av3GroundPoints[0];
  const zCVec3& g1 = m_av3GroundPoints[1];
  const zCVec3 centre = (g0 + g1) * 0.5f;
  const zFloat dx = g1.m_fX - g0.m_fX, dz = g1.m_fZ - g0.m_fZ;
  const zFloat halfLength = 0.5f * std::sqrt(dx * dx + dz * dz);
  const zFloat d = std::sqrt(centre.m_fX * centre.m_fX + centre.m_fZ * centre.m_fZ);
  m_v3VisibleCentreOffset = centre;
  m_fVisibleHalfLength = halfLength;
  // Centre distance plus half length is at least the distance of either end from the origin, so
  // keeping that sum within the range keeps both ends inside.
  if (range <= halfLength) {
    // Wider than the playable area: the view centres on the origin.
    m_bClamped = true;
    m_v3LookPoint -= centre;
  } else if (d + halfLength > range) {
    zCVec3 back(0.0f, 0.0f, 1.0f);
    if (d > 0.0f) back = zCVec3(centre.m_fX / d, 0.0f, centre.m_fZ / d);
    // With range 100, centre distance 90 and half length 20, the look point moves back by 10. Eye
    // and target both follow the look point, so the visible stretch moves by the same amount.
    m_v3LookPoint -= back * (d + halfLength - range);
  }
}

void zCVhRunCamera::Apply() {
  // The shake sways x and z. Speeding up also shifts the target towards negative z, in proportion
  // to the excess speed.
  zCVec3 target(m_v3LookPoint.m_fX + m_fShakeAmplitude * std::sin(m_afShakePhases[0]), m_v3LookPoint.m_fY,
                m_v3LookPoint.m_fZ - m_fThrustDecalRatio * m_fSpeedExcess + m_fShakeAmplitude * std::sin(m_afShakePhases[1]));
  // The eye is taken from the shaken target, so shaking slides the view without turning it. The
  // angle is in radians: at height 10 and a quarter of pi, the eye stands 10 units to the negative
  // x side.
  const zCVec3 eye(target.m_fX - m_fHeight * std::tan(m_fCameraAngle), m_v3LookPoint.m_fY + m_fHeight, target.m_fZ);
  const zCVec3 up(0.0f, 1.0f, 0.0f);
  m_oCamera.SetEye(eye);
  m_oCamera.SetUp(up);
  m_oCamera.LookAt(target, true);
  m_oCamera.m_fFov = m_fHeightFov;
  m_oTarget.m_v3Eye = eye;
  m_oTarget.m_v3Target = target;
  m_oTarget.m_v3Up = up;
  m_oTarget.m_fFov = m_fHeightFov;
  m_oTarget.m_bChanged = true;
  if (m_pRunManager && m_pRunManager->m_pScene) m_pRunManager->m_pScene->m_fObjectContextFactor = 1.0f;
}

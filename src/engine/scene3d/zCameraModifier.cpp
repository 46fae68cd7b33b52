/*
 * Walks a list of modifiers over one camera, each editing the view that the one before it left, so
 * list order changes the result. The edits go straight into the camera, which must be rebuilt
 * before the next walk or offsets pile up. The noise depends only on the running time and the
 * modifier's settings, so equal times give equal shakes.
 */
#include "engine/scene3d/zCameraModifier.h"

#include "common/math/zApproach.h"
#include "common/math/zMatrix4.h"
#include "common/math/zNoise.h"
#include "engine/scene3d/zCamera.h"

#include <cmath>

namespace {

void RecomputeDistance(zCCamera& camera) {
  const zFloat d = zCVec3::Distance(camera.m_v3Position, camera.m_v3Target);
  camera.m_fDistance = d > zCCamera::kMinDistance ? d : zCCamera::kMinDistance;
  camera.m_bExplicit = false;
}

}  // namespace

zFloat zCameraNoiseChannel(zFloat fAmplitude, zFloat fFrequency, zFloat fOffset, zFloat fTime) {
  const zFloat n = fFrequency * fTime + fOffset;
  // At frequency 2, offset 50 and time 1.3, n is 52.6: the result lies between noise values 52 and
  // 53, at 0.6. A zero frequency gives a constant, not zero.
  const zInt32 i = zInt32(n);
  const zFloat f = n - zFloat(i);
  return fAmplitude * zCosInterpolate(zSmoothNoise1(i), zSmoothNoise1(i + 1), f);
}

void zCNoiseCameraModifier::Apply(const zSTimePair* pTime, zCCamera* pCamera) {
  if (m_fWeight == 0.0f) return;
  zCCamera& c = *pCamera;
  const zFloat t = pTime->m_fTime;

  zCMatrix4 world;
  c.GetWorldMatrix(world);
  const zCVec3 move = world.GetRow(0) * zCameraNoiseChannel(m_v3MoveAmount.m_fX, m_v3MoveFrequency.m_fX, 50.0f, t) +
                      world.GetRow(1) * zCameraNoiseChannel(m_v3MoveAmount.m_fY, m_v3MoveFrequency.m_fY, 0.0f, t) +
                      world.GetRow(2) * zCameraNoiseChannel(m_v3MoveAmount.m_fZ, m_v3MoveFrequency.m_fZ, 10.0f, t);
  c.m_v3Position = c.m_v3Position + move * m_fWeight;
  // The target takes the same shift as the position, so the move alone doesn't turn the view.
  c.m_v3Target = c.m_v3Target + move * m_fWeight;
  RecomputeDistance(c);

  const zCVec3 angles(m_fWeight * zCameraNoiseChannel(m_v3RollAmount.m_fX, m_v3RollFrequency.m_fX, 13.0f, t),
                      m_fWeight * zCameraNoiseChannel(m_v3RollAmount.m_fY, m_v3RollFrequency.m_fY, 50.0f, t),
                      m_fWeight * zCameraNoiseChannel(m_v3RollAmount.m_fZ, m_v3RollFrequency.m_fZ, 131.0f, t));
  zCMatrix4 rotation;
  zCMatrix4::SetRotationEuler(rotation, angles);
  zCVec3 look;
  zCMatrix4::TransformDirection(look, c.m_v3Target - c.m_v3Position, rotation);
  c.m_v3Target = c.m_v3Position + look;
  RecomputeDistance(c);

  // With weight 0.5 and a channel value of 0.2, the angle is 0.1 and the roll 0.05. Without roll,
  // the up vector stays as it was.
  if (angles.m_fZ != 0.0f) {
    // The roll angle is weighted a second time.
    const zFloat roll = angles.m_fZ * m_fWeight;
    const zCVec3 f = zGetDirection(c.m_v3Target, c.m_v3Position);
    zCVec3 r, u;
    if (f.GetSquaredNorm() > 3e-6f) {
      r = zCVec3::Cross(c.m_v3Up, f);
      r.SafeNormalize();
      u = zCVec3::Cross(f, r);
    } else {
      r = zCVec3(1.0f, 0.0f, 0.0f);
      // Cross(f, r) written out for r = (1, 0, 0), used when f is too short to give a right axis.
      u = zCVec3(0.0f, f.m_fZ, -f.m_fY);
    }
    u.SafeNormalize();
    c.m_v3Up = u * std::cos(roll) - r * std::sin(roll);
  }
  c.m_bExplicit = false;
}

void zCPositionCameraModifier::Apply(const zSTimePair*, zCCamera* pCamera) {
  const zFloat w = m_fWeight;
  if (w <= 0.0f) return;
  zCCamera& c = *pCamera;
  if (w >= 1.0f) {
    c.m_v3Position = m_v3Position;
    c.SetTarget(m_v3Target, true);
    c.m_v3Up = m_v3Up;
    c.m_fFov = m_fFov;
  } else {
    // At weight 0.25, a field of view of 90 blended towards 70 gives 67.5 + 17.5 = 85.
    const zFloat k = 1.0f - w;
    c.m_v3Position = c.m_v3Position * k + m_v3Position * w;
    c.SetTarget(c.m_v3Target * k + m_v3Target * w, true);
    c.m_v3Up = c.m_v3Up * k + m_v3Up * w;  // not renormalised
    c.m_fFov = c.m_fFov * k + m_fFov * w;
  }
  c.m_bExplicit = false;
}

void zCDecalCameraModifier::Apply(const zSTimePair*, zCCamera* pCamera) {
  zCCamera& c = *pCamera;
  c.m_v3Position = c.m_v3Position + m_v3Offset;
  c.m_v3Target = c.m_v3Target + m_v3Offset;
  RecomputeDistance(c);
}

void zApplyCameraModifiers(zCTArray<zICameraModifier*>& modifiers, const zSTimePair* pTime, zCCamera* pCamera) {
  zUInt i = 0;
  while (i < modifiers.GetCount()) {
    zICameraModifier* modifier = modifiers[i];
    modifier->Apply(pTime, pCamera);
    if (modifier->m_fRemainingTime > 0.0f) {
      // Counted down after applying: 0.02 s left at steps of 0.016 s still covers two frames. The
      // modifier leaves at zero or below, which means unlimited, so set its time again before
      // reusing it.
      modifier->m_fRemainingTime -= pTime->m_fDt;
      if (modifier->m_fRemainingTime <= 0.0f) {
        // The next modifier moves into this slot and still applies this frame.
        modifiers.RemoveAt(i);
        continue;
      }
    }
    ++i;
  }
}

#pragma once
// Camera modifiers change the frame's camera once after its owner rebuilt it: a noise shake, a blend
// towards a stored view, an offset. They own no camera and keep no history; the code that registers
// one with the camera context owns it.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"

class zCCamera;

class zICameraModifier {
  Z_REFLECT_OBJECT(zICameraModifier, zCNullClass, 0x69bfe38, abstract)
  // Filled by the code that embeds a modifier: nothing is declared, saved or edited here.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  virtual ~zICameraModifier() = default;
  virtual void Apply(const zSTimePair* pTime, zCCamera* pCamera) = 0;

  // Seconds left while positive, counted down by the applying context; zero or below: until removed.
  zFloat m_fRemainingTime = -1.0f;
};

class zCNoiseCameraModifier : public zICameraModifier {
  Z_REFLECT_OBJECT(zCNoiseCameraModifier, zICameraModifier, 0x69bfe4e, concrete)
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // Reads only the running time of the pair.
  void Apply(const zSTimePair* pTime, zCCamera* pCamera) override;

  zFloat m_fWeight = 1.0f;
  zCVec3 m_v3MoveAmount{0.0f, 0.0f, 0.0f};     // along the camera's right, up and back axes
  zCVec3 m_v3MoveFrequency{0.0f, 0.0f, 0.0f};  // per second
  zCVec3 m_v3RollAmount{0.0f, 0.0f, 0.0f};     // radians: the two turns of the look, then the roll
  zCVec3 m_v3RollFrequency{0.0f, 0.0f, 0.0f};
};

class zCPositionCameraModifier : public zICameraModifier {
  Z_REFLECT_OBJECT(zCPositionCameraModifier, zICameraModifier, 0x6e6646f, concrete)
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  void Apply(const zSTimePair* pTime, zCCamera* pCamera) override;

  zFloat m_fWeight = 1.0f;  // 0 or below: no effect; 1 or above: the stored view exactly
  zCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
  zCVec3 m_v3Target{0.0f, 0.0f, 0.0f};
  zCVec3 m_v3Up{0.0f, 0.0f, 0.0f};
  zFloat m_fFov = 70.0f;
};

class zCDecalCameraModifier : public zICameraModifier {
  Z_REFLECT_OBJECT(zCDecalCameraModifier, zICameraModifier, 0x6e8498e, concrete)
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  void Apply(const zSTimePair* pTime, zCCamera* pCamera) override;

  zCVec3 m_v3Offset{0.0f, 0.0f, 0.0f};
};

// One noise channel at time t: amplitude x the cosine-interpolated smooth noise at q t + offset.
zFloat zCameraNoiseChannel(zFloat fAmplitude, zFloat fFrequency, zFloat fOffset, zFloat fTime);

// One frame of a camera context's modifiers: each applies itself in array order; one with a
// positive remaining time then loses dt and, at 0 or below, leaves the array before the next one
// applies. A modifier that leaves is not destroyed: whoever registered it owns it.
void zApplyCameraModifiers(zCTArray<zICameraModifier*>& modifiers, const zSTimePair* pTime, zCCamera* pCamera);

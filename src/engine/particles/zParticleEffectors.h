#pragma once
// The effector kinds: each settings class (edited, saved, held by an effect's effector group) and
// the runtime class it builds, which changes the living particles of a tank once per frame. The
// ramps are evaluated at the particle's age, 0 at birth and 1 at death. Three older runtime-only
// kinds, without settings, serve the legacy emitter; they read their ramps backwards, from the life
// left.

#include "common/math/zExtentUnion.h"
#include "common/math/zQuaternion.h"
#include "common/math/zRamp.h"
#include "engine/particles/zParticleEffect.h"

// The settings classes: "m_bActive" first (the base's), then their own members. Every class is at
// version 1.0; the editor's setters tell the group.
#define Z_EFFECTOR_SETTINGS_BODY(T, ID)                   \
  Z_REFLECT_OBJECT(T, zI3dParticleEffectorSetting, ID, concrete) \
  Z_REFLECT_MEMBERS                                       \
                                                          \
 public:                                                  \
  static void StaticConstructor(zCMetaClass* meta);       \
  bool Serialize(zISerializer& serializer) override;      \
  zCMetaClass* GetRuntimeMetaClass() const override;

#define Z_EFFECTOR_RUNTIME_BODY(T, ID)                                   \
  Z_REFLECT_OBJECT(T, zI3dParticleEffector, ID, concrete)                \
                                                                         \
 public:                                                                 \
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor; \
  void Apply(zCParticleTank& tank, const zSParticleUpdateContext& context) override;

// ---------------------------------------------------------------------------------------------------
// Settings

class zC3dParticleEffectorConstraintZoneSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorConstraintZoneSettings, 0x6d4ffe8)
  zFloat GetForce() const { return m_fForce; }
  void UiSetForce(zFloat value) { zSetAndNotify(*this, m_fForce, value); }

  zCExtentUnion m_oExtent{1.0f};  // a unit sphere
  zFloat m_fForce = 0.0f;         // saved and edited; the zone does not use it
};

class zC3dParticleEffectorGravityPointSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorGravityPointSettings, 0x6ed0aee)
  zCVec3 m_v3PointPosition;  // from the owner's position
  zFloat m_fForce = 1.0f;    // negative pushes out
};

class zC3dParticleEffectorCollisionPlaneSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorCollisionPlaneSettings, 0x81d30ae)
  zCVec3 m_v3Position;                          // a point of the plane, in the owner's frame
  zCQuaternion m_qOrientation{0.0f, 0.0f, 0.0f, 1.0f};  // turns +Z into the plane's normal
};

class zC3dParticleEffectorDampingSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorDampingSettings, 0x6ed12b4)
  zFloat m_fForce = 1.0f;  // the share of the speed lost per second
};

class zC3dParticleEffectorForceFieldSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorForceFieldSettings, 0x4bc310b)
  zC3dParticleEffectorForceFieldSettings();
  zCVec3 GetForceDir() const { return m_v3Force; }
  void UiSetForceDir(zCVec3 value) { zSetAndNotify(*this, m_v3Force, value); }

  zCVec3 m_v3Force;
  zCFloatRamp m_oForcePowerOverTime;  // scales the force over the particle's age
};

class zC3dParticleEffectorOrientWithSpeedSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorOrientWithSpeedSettings, 0x6133a4b)
  zFloat GetSpeedRatio() const { return m_fSpeedRatio; }
  void UiSetSpeedRatio(zFloat value) { zSetAndNotify(*this, m_fSpeedRatio, value); }
  zFloat GetAspectRatio() const { return m_fAspectRatio; }
  void UiSetAspectRatio(zFloat value) { zSetAndNotify(*this, m_fAspectRatio, value); }

  zFloat m_fSpeedRatio = 1.0f;
  zFloat m_fAspectRatio = 0.1f;
};

class zC3dParticleEffectorForceOrientSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorForceOrientSettings, 0x82775c0)
  zCQuaternion GetOrientation() const { return m_qOrientation; }
  void UiSetOrientation(zCQuaternion value) { zSetAndNotify(*this, m_qOrientation, value); }

  zCQuaternion m_qOrientation{0.0f, 0.0f, 0.0f, 1.0f};
};

class zC3dParticleEffectorColorRampSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorColorRampSettings, 0x4bf3b3d)
  // Opaque red at birth to transparent black at death.
  zC3dParticleEffectorColorRampSettings();
  zCColorRamp m_oColorOverTime;
};

class zC3dParticleEffectorSizeRampSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorSizeRampSettings, 0x4bf3b83)
  zC3dParticleEffectorSizeRampSettings();
  zCFloatRamp m_oSizeOverTime;
};

class zC3dParticleEffectorSizeConstantSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorSizeConstantSettings, 0x81d6782)
  zFloat m_fSize = 1.0f;
};

class zC3dParticleEffectorSelfRotateSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorSelfRotateSettings, 0x4bf374a)
  zFloat GetSpeed() const { return m_fSpeed; }
  void UiSetSpeed(zFloat value) { zSetAndNotify(*this, m_fSpeed, value); }
  zFloat GetAcceleration() const { return m_fAcceleration; }
  void UiSetAcceleration(zFloat value) { zSetAndNotify(*this, m_fAcceleration, value); }

  zFloat m_fSpeed = 3.14159274f;  // radians per second: half a turn
  zFloat m_fAcceleration = 0.0f;  // of the rotation speed, radians per square second
};

class zC3dParticleEffectorFadeWithLifeSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorFadeWithLifeSettings, 0x4bcce27)
};

class zC3dParticleEffectorApplyParentColorSettings : public zI3dParticleEffectorSetting {
  Z_EFFECTOR_SETTINGS_BODY(zC3dParticleEffectorApplyParentColorSettings, 0x6d24bf1)
};

// ---------------------------------------------------------------------------------------------------
// Runtimes: unless a kind copies its values when it syncs, it reads its settings on each Apply.

// Outside the zone a particle steps back along its velocity and turns round.
class zC3dParticleEffectorConstraintZone : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorConstraintZone, 0x6d4ffd8)
  void SetWorldMatrix(const zCMatrix4& matrix) override { m_mWorld = matrix; }
  void DrawDebug(zIDebugDrawer& drawer) override;
  zCMatrix4 m_mWorld = zCMatrix4::Identity;  // the zone's frame
};

// Pulls towards the owner's position plus the offset, with the cube of the distance.
class zC3dParticleEffectorGravityPoint : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorGravityPoint, 0x6ed082e)
  void SetWorldMatrix(const zCMatrix4& matrix) override;
  zCVec3 m_v3OwnerPosition;
};

// Stops the particles on or behind the plane; they keep ageing.
class zC3dParticleEffectorCollisionPlane : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorCollisionPlane, 0x81d30aa)
  void SetWorldMatrix(const zCMatrix4& matrix) override { m_mWorld = matrix; }
  // A white arrow along the normal from the plane's point.
  void DrawDebug(zIDebugDrawer& drawer) override;
  zCMatrix4 m_mWorld = zCMatrix4::Identity;

 private:
  // The plane's world normal n and point P.
  void GetPlane(zCVec3& normal, zCVec3& point) const;
};

class zC3dParticleEffectorDamping : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorDamping, 0x6ed12ab)
};

class zC3dParticleEffectorForceField : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorForceField, 0x16ae)
  void SyncSettings() override;
  zCVec3 m_v3Force{0.0f, 5.0f, 0.0f};
};

// Stretches each moving particle along its velocity.
class zC3dParticleEffectorOrientWithSpeed : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorOrientWithSpeed, 0x6133a49)
  void SyncSettings() override;
  zFloat m_fSpeedRatio = 1.0f;
  zFloat m_fAspectRatio = 0.1f;
};

// Gives every particle the two axes of a fixed orientation, scaled by its size.
class zC3dParticleEffectorForceOrient : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorForceOrient, 0x82775bf)
  void SyncSettings() override;
  zCQuaternion m_qOrientation{0.0f, 0.0f, 0.0f, 1.0f};
};

class zC3dParticleEffectorColorRamp : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorColorRamp, 0x4bf3b0e)
};

class zC3dParticleEffectorSizeRamp : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorSizeRamp, 0x4bf3b7d)
};

class zC3dParticleEffectorSizeConstant : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorSizeConstant, 0x81d6781)
};

class zC3dParticleEffectorSelfRotate : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorSelfRotate, 0x4bf36be)
  void SyncSettings() override;
  zFloat m_fSpeed = 0.0f;
  zFloat m_fAcceleration = 0.0f;
};

// Alpha follows the share of life left.
class zC3dParticleEffectorFadeWithLife : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorFadeWithLife, 0x16b0)
};

// Tints by the colour of the particle the effect hangs on, when there is one.
class zC3dParticleEffectorApplyParentColor : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorApplyParentColor, 0x6d24bed)
};

// ---------------------------------------------------------------------------------------------------
// Runtime-only kinds of the legacy emitter, filled by the code that configures it. t is the life
// left times the life scale, clamped to 0..1.

class zC3dParticleEffectorColorRampOld : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorColorRampOld, 0x2102c04)
  const zCColorRamp* m_pRamp = nullptr;  // not owned; nothing happens without one
  zFloat m_fLifeScale = 0.0f;            // 1 / a life duration
  zUInt8 m_bWithAlpha = 0;               // clear: the alpha is kept
};

class zC3dParticleEffectorSizeRampOld : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleEffectorSizeRampOld, 0x22bfb6d)
  const zCFloatRamp* m_pRamp = nullptr;  // not owned; nothing happens without one
  zFloat m_fLifeScale = 1.0f;
  zFloat m_fAspect = 1.0f;  // height over width
  zFloat m_fScale = 1.0f;
};

// The size shrinks with the life left, without a ramp.
class zC3dParticleModSizeWithLifeOld : public zI3dParticleEffector {
  Z_EFFECTOR_RUNTIME_BODY(zC3dParticleModSizeWithLifeOld, 0x16b3)
  zFloat m_fLifeScale = 1.0f;
  zFloat m_fAspect = 1.0f;
  zFloat m_fScale = 1.0f;
};

#undef Z_EFFECTOR_SETTINGS_BODY
#undef Z_EFFECTOR_RUNTIME_BODY

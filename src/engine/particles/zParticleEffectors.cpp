/*
 * Changes the living particles of a tank in place, one effector at a time: some push, stop or turn
 * particles back, others write their size, colour, rotation or orientation. A settings class holds
 * the saved values and names its runtime class; the runtime reads them in Apply, or works from
 * copies taken in SyncSettings, which change only at the next sync. Effectors run in list order
 * over the same records, so a later one sees, and may overwrite, what an earlier one wrote. The
 * legacy kinds at the end take their parameters from fields of their own instead.
 */
#include "engine/particles/zParticleEffectors.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zReflectMembers.h"

#include <algorithm>

namespace {

// The cast is unchecked: the runtime must already be bound, and to settings of class S or derived
// from it. The settings macro below keeps this true by naming the runtime class that belongs to
// each settings class.
template <class S>
const S& SettingsOf(const zIRsRuntime& runtime) {
  return *static_cast<const S*>(runtime.m_pSettings);
}

// The living records of a compact tank: the first m_uLivingParticles, in index order.
template <class F>
void ForEachLiving(zCParticleTank& tank, F&& visit) {
  // The pointer and the count are taken once, before the loop, so a visitor may rewrite a record
  // but must not add or remove particles.
  zSParticle* particles = tank.m_aParticles.begin();
  // Bounded by the records that exist: a living count of 120 over 100 records visits 100.
  const zUInt32 living = std::min<zUInt32>(tank.m_uLivingParticles, tank.m_aParticles.GetCount());
  for (zUInt32 i = 0; i < living; ++i) visit(particles[i]);
}

// 0 at birth, 1 at death.
zFloat AgeOf(const zSParticle& p) { return 1.0f - p.m_fLife / p.m_fLifeMax; }

// The life left scaled for the legacy kinds, clamped to 0..1.
zFloat LegacyLifeOf(const zSParticle& p, zFloat lifeScale) { return std::clamp(p.m_fLife * lifeScale, 0.0f, 1.0f); }

// A ramp as an unnamed group holding its keys as "m_oData".
template <class R>
bool SerializeRamp(zISerializer& serializer, R& ramp, zSz) {
  return zSerializeRampData(serializer, &ramp);
}

// The rotation of v = (0, 0, 1) by the quaternion.
zCVec3 RotatedZ(const zCQuaternion& q) {
  // Holds for a unit quaternion only. The identity gives (0, 0, 1); a quarter turn about x,
  // (0.707, 0, 0, 0.707), gives (0, -1, 0).
  return {2.0f * (q.m_fX * q.m_fZ + q.m_fY * q.m_fW), 2.0f * (q.m_fY * q.m_fZ - q.m_fX * q.m_fW),
          1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY)};
}

// A direction carried by the 3x3 part of a row-vector matrix.
zCVec3 RotatedBy(const zCVec3& v, const zCMatrix4& m) { return m.GetRow(0) * v.m_fX + m.GetRow(1) * v.m_fY + m.GetRow(2) * v.m_fZ; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Bases

Z_MEMBER_LIST(zI3dParticleEffectorSetting, Z_SAVED(m_bActive), Z_PROPERTY(GetActive, UiSetActive, 0, "Active"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zI3dParticleEffectorSetting, zPARTICLE_EFFECTOR_DAMAGED)

void zI3dParticleEffectorSetting::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

// The flag is a copy, so an edit reaches the runtime only through a sync. Overrides call this
// first; without that call their effector would no longer follow the settings' active flag.
void zI3dParticleEffector::SyncSettings() { m_bActive = SettingsOf<zI3dParticleEffectorSetting>(*this).m_bActive; }

// Every settings class: its member list and Serialize, display name, icon and runtime class.
#define Z_EFFECTOR_SETTINGS_CLASS(T, RUNTIME, LABEL, ICON, ...)                                   \
  Z_MEMBER_LIST(T __VA_OPT__(, ) __VA_ARGS__)                                                    \
  Z_SERIALIZE_MEMBER_LIST_REPORTED(T, zPARTICLE_EFFECTOR_DAMAGED)                                 \
  void T::StaticConstructor(zCMetaClass* meta) {                                                  \
    meta->SetLabel(LABEL##_zl);                                                                   \
    if constexpr (sizeof(ICON) > 1) meta->SetIcon(ICON##_zl);                                     \
    zDeclareMemberList(meta, GetMemberList());                                                    \
  }                                                                                               \
  zCMetaClass* T::GetRuntimeMetaClass() const { return RUNTIME::GetStaticMetaClass(); }

// ---------------------------------------------------------------------------------------------------
// Constraint zone

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorConstraintZoneSettings, zC3dParticleEffectorConstraintZone,
                          "Constraint Zone", "", Z_FIELD(m_oExtent, 0, nullptr), Z_SAVED(m_fForce),
                          Z_PROPERTY(GetForce, UiSetForce, 0, "Force"))

void zC3dParticleEffectorConstraintZone::Apply(zCParticleTank& tank, const zSParticleUpdateContext& context) {
  const zCExtentUnion& extent = SettingsOf<zC3dParticleEffectorConstraintZoneSettings>(*this).m_oExtent;
  const zFloat dt = context.m_oTime.m_fDt;
  // Matrices here act on row vectors: rows 0 to 2 are the zone's axes in world space and row 3 is
  // its origin.
  const zCVec3 translation = m_mWorld.GetRow(3);
  zCVec3 rows[3];
  zFloat inverseSquares[3];
  for (zInt i = 0; i < 3; ++i) {
    rows[i] = m_mWorld.GetRow(i);
    const zFloat square = rows[i].GetSquaredNorm();
    // A flattened axis puts every particle at 0 on it rather than at infinity.
    inverseSquares[i] = square != 0.0f ? 1.0f / square : 0.0f;
  }
  ForEachLiving(tank, [&](zSParticle& p) {
    const zCVec3 d = p.m_v3Position - translation;
    // Inverts the world matrix by projection, which needs axes at right angles to each other but
    // not of unit length. Dividing by the squared length removes the scale as well: with the axis
    // (2, 0, 0) and d = (6, 0, 0), 12 / 4 gives 3, and 3 times the axis is 6 again.
    const zCVec3 local(zCVec3::Dot(rows[0], d) * inverseSquares[0], zCVec3::Dot(rows[1], d) * inverseSquares[1],
                       zCVec3::Dot(rows[2], d) * inverseSquares[2]);
    if (zCExtentUnion::IsInside(local, extent)) return;
    // Takes back one step at the old velocity, so it has to come before the sign change; after it,
    // the particle would move further out. At x = 10.5 with velocity 5 and a step of 0.1 s, the
    // particle returns to 10 and leaves with -5.
    p.m_v3Position -= p.m_v3Velocity * dt;
    p.m_v3Velocity = -p.m_v3Velocity;
  });
}

void zC3dParticleEffectorConstraintZone::DrawDebug(zIDebugDrawer& drawer) {
  // Drawn from the same extent and matrix that Apply tests against, so the outline shows the real
  // border.
  zCExtentUnion::Draw(SettingsOf<zC3dParticleEffectorConstraintZoneSettings>(*this).m_oExtent, m_mWorld, drawer, zSDrawParams());
}

// ---------------------------------------------------------------------------------------------------
// Gravity point

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorGravityPointSettings, zC3dParticleEffectorGravityPoint, "Gravity point", "",
                          Z_FIELD(m_fForce, 0, nullptr), Z_FIELD(m_v3PointPosition, 0, nullptr))

void zC3dParticleEffectorGravityPoint::SetWorldMatrix(const zCMatrix4& matrix) { m_v3OwnerPosition = matrix.GetRow(3); }

void zC3dParticleEffectorGravityPoint::Apply(zCParticleTank& tank, const zSParticleUpdateContext& context) {
  const auto& settings = SettingsOf<zC3dParticleEffectorGravityPointSettings>(*this);
  // Only the owner's translation counts: the point is an offset along the world axes, and turning
  // or scaling the owner does not move it.
  const zCVec3 centre = m_v3OwnerPosition + settings.m_v3PointPosition;
  const zFloat forceDt = settings.m_fForce * context.m_oTime.m_fDt;
  ForEachLiving(tank, [&](zSParticle& p) {
    const zCVec3 d = p.m_v3Position - centre;
    // The pull is d times its squared length, so it grows with the cube of the distance and
    // vanishes at the centre. At distance 2, with force 0.5 and a step of 0.1 s, the velocity
    // changes by 2 * (4 * 0.05) = 0.4 towards the centre. A negative force pushes away.
    p.m_v3Velocity -= d * (d.GetSquaredNorm() * forceDt);
  });
}

// ---------------------------------------------------------------------------------------------------
// Stop plane

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorCollisionPlaneSettings, zC3dParticleEffectorCollisionPlane, "Stop plane", "",
                          Z_FIELD(m_v3Position, 0, nullptr), Z_FIELD(m_qOrientation, 0, nullptr))

void zC3dParticleEffectorCollisionPlane::GetPlane(zCVec3& normal, zCVec3& point) const {
  // Apply and DrawDebug both get the plane here, straight from the settings, so the arrow matches
  // the plane that stops particles and edits need no sync.
  const auto& settings = SettingsOf<zC3dParticleEffectorCollisionPlaneSettings>(*this);
  // The normal goes through the 3x3 part alone, since a direction must not pick up the owner's
  // translation. It is not normalised again, so it carries the owner's scale.
  normal = RotatedBy(RotatedZ(settings.m_qOrientation), m_mWorld);
  zCMatrix4::TransformPoint(point, settings.m_v3Position, m_mWorld);
}

void zC3dParticleEffectorCollisionPlane::Apply(zCParticleTank& tank, const zSParticleUpdateContext&) {
  zCVec3 normal, point;
  GetPlane(normal, point);
  // The plane's offset, scaled by the same normal as the dot product it is compared with, so the
  // normal's length cancels out. With normal (0, 0, 2) and a point at z = 3 the offset is 6; a
  // particle at z = 2.5 gives 5 and is stopped.
  const zFloat c = zCVec3::Dot(normal, point);
  ForEachLiving(tank, [&](zSParticle& p) {
    // Particles on the normal's side stay free; one exactly on the plane counts as stopped.
    if (zCVec3::Dot(p.m_v3Position, normal) > c) return;
    // The particle is halted where it is, not moved back onto the plane. An effector later in the
    // list can give it velocity again in the same frame.
    p.m_v3Velocity = zCVec3();
    p.m_fRotationSpeed = 0.0f;
  });
}

void zC3dParticleEffectorCollisionPlane::DrawDebug(zIDebugDrawer& drawer) {
  zCVec3 normal, point;
  GetPlane(normal, point);
  // Points to the side where particles move freely; its length is that of the normal, so it
  // stretches with the owner's scale.
  drawer.DrawArrow(point, point + normal, zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.3f, 1.0f, zSDrawParams());
}

// ---------------------------------------------------------------------------------------------------
// Damping

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorDampingSettings, zC3dParticleEffectorDamping, "Damping", "",
                          Z_FIELD(m_fForce, 0, nullptr))

void zC3dParticleEffectorDamping::Apply(zCParticleTank& tank, const zSParticleUpdateContext& context) {
  // The share of velocity lost in this step, a linear approximation that depends on the step: with
  // force 2, one step of 0.2 s leaves 0.6 of the velocity, two of 0.1 s leave 0.8 * 0.8 = 0.64.
  const zFloat loss = context.m_oTime.m_fDt * SettingsOf<zC3dParticleEffectorDampingSettings>(*this).m_fForce;
  // Untouched rather than multiplied by 1, so that velocities stay bit for bit.
  if (loss == 0.0f) return;
  // A step longer than the damping time stops the particles; it never turns them round.
  const zFloat factor = std::max(1.0f - loss, 0.0f);
  ForEachLiving(tank, [&](zSParticle& p) { p.m_v3Velocity *= factor; });
}

// ---------------------------------------------------------------------------------------------------
// Force field

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorForceFieldSettings, zC3dParticleEffectorForceField, "Force field",
                          "@ui\\16-mod-force.png", Z_SAVED(m_v3Force),
                          Z_FIELD_WITH(m_oForcePowerOverTime, 0, "Force over time", SerializeRamp<zCFloatRamp>),
                          Z_PROPERTY(GetForceDir, UiSetForceDir, 0, "Force"))

zC3dParticleEffectorForceFieldSettings::zC3dParticleEffectorForceFieldSettings() {
  // Two keys of 1 make the default ramp neutral: a new force field pushes at full strength for the
  // whole life.
  m_oForcePowerOverTime.SetKey(0.0f, 1.0f);
  m_oForcePowerOverTime.SetKey(1.0f, 1.0f);
}

void zC3dParticleEffectorForceField::SyncSettings() {
  zI3dParticleEffector::SyncSettings();
  // Only the force is copied here; the ramp is read from the settings in Apply, so edits to its
  // keys act without a sync.
  m_v3Force = SettingsOf<zC3dParticleEffectorForceFieldSettings>(*this).m_v3Force;
}

void zC3dParticleEffectorForceField::Apply(zCParticleTank& tank, const zSParticleUpdateContext& context) {
  const zCFloatRamp& power = SettingsOf<zC3dParticleEffectorForceFieldSettings>(*this).m_oForcePowerOverTime;
  const zCVec3 forceDt = m_v3Force * context.m_oTime.m_fDt;
  // The ramp is looked up by the share of life used, not by seconds: 3 s left of 4 reads it at
  // 0.25. This needs a non-zero m_fLifeMax. With force 10, a step of 0.1 s and a ramp value of
  // 0.5, the velocity gains 0.5.
  ForEachLiving(tank, [&](zSParticle& p) { p.m_v3Velocity += forceDt * power.GetValue(AgeOf(p)); });
}

// ---------------------------------------------------------------------------------------------------
// Orient with speed

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorOrientWithSpeedSettings, zC3dParticleEffectorOrientWithSpeed,
                          "Orient with speed", "", Z_SAVED(m_fSpeedRatio), Z_SAVED(m_fAspectRatio),
                          Z_PROPERTY(GetSpeedRatio, UiSetSpeedRatio, 0x6133ada, "Speed ratio"),
                          Z_PROPERTY(GetAspectRatio, UiSetAspectRatio, 0x6133eb5, "Aspect ratio"))

void zC3dParticleEffectorOrientWithSpeed::SyncSettings() {
  zI3dParticleEffector::SyncSettings();
  const auto& settings = SettingsOf<zC3dParticleEffectorOrientWithSpeedSettings>(*this);
  m_fSpeedRatio = settings.m_fSpeedRatio;
  m_fAspectRatio = settings.m_fAspectRatio;
}

void zC3dParticleEffectorOrientWithSpeed::Apply(zCParticleTank& tank, const zSParticleUpdateContext&) {
  // A ratio of 0 switches the whole effector off, aspect ratio and orientation included, instead
  // of shrinking the width to nothing.
  if (m_fSpeedRatio == 0.0f) return;
  ForEachLiving(tank, [&](zSParticle& p) {
    // A particle at rest has no direction to take.
    if (p.m_v3Velocity == zCVec3()) return;
    const zFloat speed = p.m_v3Velocity.GetNorm();
    p.m_eOrient = 1;
    p.m_v3Axis2 = p.m_v3Velocity / speed;
    // Both factors multiply the size already in the record, so a size effector earlier in the list
    // has to set it afresh each frame, or the scaling builds up. Speed 4 with ratio 0.5 turns a
    // width of 3 into 6.
    p.m_v2Size.m_fX = speed * m_fSpeedRatio * p.m_v2Size.m_fX;
    p.m_v2Size.m_fY = m_fAspectRatio * p.m_v2Size.m_fY;
  });
}

// ---------------------------------------------------------------------------------------------------
// Force orientation

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorForceOrientSettings, zC3dParticleEffectorForceOrient, "Force orientation", "",
                          Z_SAVED(m_qOrientation), Z_PROPERTY(GetOrientation, UiSetOrientation, 0, "Orientation"))

void zC3dParticleEffectorForceOrient::SyncSettings() {
  zI3dParticleEffector::SyncSettings();
  m_qOrientation = SettingsOf<zC3dParticleEffectorForceOrientSettings>(*this).m_qOrientation;
}

void zC3dParticleEffectorForceOrient::Apply(zCParticleTank& tank, const zSParticleUpdateContext&) {
  const zCQuaternion& q = m_qOrientation;
  // The rotation of (1, 0, 0) by the quaternion, again for unit length only. Both axes are the
  // same for all particles, so they are worked out once, outside the loop.
  const zCVec3 xAxis(1.0f - 2.0f * (q.m_fY * q.m_fY + q.m_fZ * q.m_fZ), 2.0f * (q.m_fX * q.m_fY + q.m_fW * q.m_fZ),
                     2.0f * (q.m_fX * q.m_fZ - q.m_fW * q.m_fY));
  const zCVec3 zAxis = RotatedZ(q);
  ForEachLiving(tank, [&](zSParticle& p) {
    p.m_eOrient = 2;
    // The axes carry the particle's size as their length, so a size effector must stand earlier in
    // the list; a size written later does not reach the axes of this frame.
    p.m_v3Axis2 = xAxis * -p.m_v2Size.m_fX;
    p.m_v3Axis1 = zAxis * p.m_v2Size.m_fY;
  });
}

// ---------------------------------------------------------------------------------------------------
// Colour and size over life

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorColorRampSettings, zC3dParticleEffectorColorRamp, "Color ramp",
                          "@ui\\16-mod-colorramp.png",
                          Z_FIELD_WITH(m_oColorOverTime, 0, "Color over time", SerializeRamp<zCColorRamp>))

zC3dParticleEffectorColorRampSettings::zC3dParticleEffectorColorRampSettings() {
  // By default a particle is born opaque red and ends as fully transparent black.
  m_oColorOverTime.SetKey(0.0f, zCColor(1.0f, 0.0f, 0.0f, 1.0f));
  m_oColorOverTime.SetKey(1.0f, zCColor(0.0f, 0.0f, 0.0f, 0.0f));
}

void zC3dParticleEffectorColorRamp::Apply(zCParticleTank& tank, const zSParticleUpdateContext&) {
  const zCColorRamp& ramp = SettingsOf<zC3dParticleEffectorColorRampSettings>(*this).m_oColorOverTime;
  // Replaces the whole colour, alpha included, so effectors that fade or tint must come after this
  // one to have an effect.
  ForEachLiving(tank, [&](zSParticle& p) { p.m_cColor = ramp.GetValue(AgeOf(p)); });
}

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorSizeRampSettings, zC3dParticleEffectorSizeRamp, "Size ramp",
                          "@ui\\16-mod-sizeramp.png",
                          Z_FIELD_WITH(m_oSizeOverTime, 0, "Size over time", SerializeRamp<zCFloatRamp>))

zC3dParticleEffectorSizeRampSettings::zC3dParticleEffectorSizeRampSettings() {
  m_oSizeOverTime.SetKey(0.0f, 1.0f);
  m_oSizeOverTime.SetKey(1.0f, 1.0f);
}

void zC3dParticleEffectorSizeRamp::Apply(zCParticleTank& tank, const zSParticleUpdateContext&) {
  const zCFloatRamp& ramp = SettingsOf<zC3dParticleEffectorSizeRampSettings>(*this).m_oSizeOverTime;
  ForEachLiving(tank, [&](zSParticle& p) {
    // The size is set from the ramp and the particle's own factor, never from the previous size,
    // so nothing builds up over frames: ramp 0.5 and factor 3 give 1.5 in both directions.
    const zFloat s = ramp.GetValue(AgeOf(p)) * p.m_fSizeFactor;
    p.m_v2Size = zCVec2(s, s);
  });
}

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorSizeConstantSettings, zC3dParticleEffectorSizeConstant, "Size constant",
                          "@ui\\16-mod-sizeramp.png", Z_FIELD(m_fSize, 0, nullptr))

void zC3dParticleEffectorSizeConstant::Apply(zCParticleTank& tank, const zSParticleUpdateContext&) {
  const zFloat size = SettingsOf<zC3dParticleEffectorSizeConstantSettings>(*this).m_fSize;
  ForEachLiving(tank, [&](zSParticle& p) {
    // The particle's own factor keeps the variation between particles; a factor of 1 gives exactly
    // the set size.
    const zFloat s = p.m_fSizeFactor * size;
    p.m_v2Size = zCVec2(s, s);
  });
}

// ---------------------------------------------------------------------------------------------------
// Self rotation

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorSelfRotateSettings, zC3dParticleEffectorSelfRotate, "Self rotation",
                          "@ui\\16-mod-selfrot.png", Z_SAVED(m_fSpeed), Z_SAVED(m_fAcceleration),
                          zShownAs(nullptr, nullptr, &zUnitRadianPerSecond,
                                   Z_PROPERTY(GetSpeed, UiSetSpeed, 0x4bf37d4, "Speed")),
                          zShownAs(nullptr, nullptr, &zUnitRadianPerSecond2,
                                   Z_PROPERTY(GetAcceleration, UiSetAcceleration, 0x4bf386e, "Acceleration")))

void zC3dParticleEffectorSelfRotate::SyncSettings() {
  zI3dParticleEffector::SyncSettings();
  const auto& settings = SettingsOf<zC3dParticleEffectorSelfRotateSettings>(*this);
  m_fSpeed = settings.m_fSpeed;
  m_fAcceleration = settings.m_fAcceleration;
}

void zC3dParticleEffectorSelfRotate::Apply(zCParticleTank& tank, const zSParticleUpdateContext& context) {
  // The acceleration goes into the particle's own rotation speed, not into m_fSpeed, so this turn
  // is the same in all frames of equal length. Speed 2 and acceleration 0.5 over 0.1 s add 0.2 rad
  // to the angle and 0.05 rad/s to the particle's speed.
  const zFloat turn = m_fSpeed * context.m_oTime.m_fDt;
  const zFloat spin = m_fAcceleration * context.m_oTime.m_fDt;
  ForEachLiving(tank, [&](zSParticle& p) {
    p.m_fRotation += turn;
    p.m_fRotationSpeed += spin;
  });
}

// ---------------------------------------------------------------------------------------------------
// Fade with life, parent colour

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorFadeWithLifeSettings, zC3dParticleEffectorFadeWithLife, "Fade with life",
                          "@ui\\16-mod-fadelife.png")

void zC3dParticleEffectorFadeWithLife::Apply(zCParticleTank& tank, const zSParticleUpdateContext&) {
  // Overwrites alpha with the share of life left, 0.75 at 3 s of 4, so an alpha set by an earlier
  // effector is lost while its red, green and blue stay.
  ForEachLiving(tank, [](zSParticle& p) { p.m_cColor.m_fA = p.m_fLife / p.m_fLifeMax; });
}

Z_EFFECTOR_SETTINGS_CLASS(zC3dParticleEffectorApplyParentColorSettings, zC3dParticleEffectorApplyParentColor,
                          "Apply parent color", "@ui\\particle-16.png")

void zC3dParticleEffectorApplyParentColor::Apply(zCParticleTank& tank, const zSParticleUpdateContext& context) {
  // An effect that hangs on no particle keeps its colours as they are.
  if (!context.m_pParentParticle) return;
  const zCColor parent = context.m_pParentParticle->m_cColor;
  ForEachLiving(tank, [&](zSParticle& p) {
    // Multiplies into the colour already there, so an effector earlier in the list has to write
    // the colour afresh each frame for the tint to be applied just once.
    p.m_cColor.m_fR *= parent.m_fR;
    p.m_cColor.m_fG *= parent.m_fG;
    p.m_cColor.m_fB *= parent.m_fB;
    p.m_cColor.m_fA *= parent.m_fA;
  });
}

#undef Z_EFFECTOR_SETTINGS_CLASS

// ---------------------------------------------------------------------------------------------------
// Legacy kinds

void zC3dParticleEffectorColorRampOld::Apply(zCParticleTank& tank, const zSParticleUpdateContext&) {
  // Without a ramp the colours stay untouched.
  if (!m_pRamp) return;
  ForEachLiving(tank, [&](zSParticle& p) {
    // Age comes from one life scale shared by all particles, not from each one's m_fLifeMax. With
    // scale 0.5, a life of 1.5 s left gives 0.75 and reads the ramp at 0.25; with 2 s or more
    // left, the clamp holds it at the ramp's start.
    const zCColor c = m_pRamp->GetValue(1.0f - LegacyLifeOf(p, m_fLifeScale));
    if (m_bWithAlpha) {
      p.m_cColor = c;
    } else {
      // Keeps the particle's alpha, so a fade written by another effector survives.
      p.m_cColor = zCColor(c.m_fR, c.m_fG, c.m_fB, p.m_cColor.m_fA);
    }
  });
}

void zC3dParticleEffectorSizeRampOld::Apply(zCParticleTank& tank, const zSParticleUpdateContext&) {
  if (!m_pRamp) return;
  ForEachLiving(tank, [&](zSParticle& p) {
    // Ramp value, common scale and the particle's own factor multiply into the width; the aspect
    // then applies to the height alone. A ramp value of 0.5, scale 4 and factor 1 with aspect 2
    // give 2 by 4.
    const zFloat s = m_pRamp->GetValue(1.0f - LegacyLifeOf(p, m_fLifeScale)) * m_fScale * p.m_fSizeFactor;
    p.m_v2Size = zCVec2(s, s * m_fAspect);
  });
}

void zC3dParticleModSizeWithLifeOld::Apply(zCParticleTank& tank, const zSParticleUpdateContext&) {
  // Size per second of life left. Unlike the two ramp kinds above, the life is not clamped: with
  // scale 2 and life scale 0.5, 3 s left give a size of 3 at factor 1, shrinking evenly to 0 at
  // death.
  const zFloat perSecond = m_fScale * m_fLifeScale;
  ForEachLiving(tank, [&](zSParticle& p) {
    const zFloat s = p.m_fLife * perSecond * p.m_fSizeFactor;
    p.m_v2Size = zCVec2(s, s * m_fAspect);
  });
}

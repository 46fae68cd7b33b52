/*
 * Creates the particles of three emitter shapes, a box, a point with random spread and a sphere,
 * and holds the saved members and editor properties of their settings. Each Emit runs the same
 * path: StartParticle takes a record from the object's tank and draws its life, the shape sets
 * position and velocity in the emitter's frame and turns them through m_oWorldMatrix, and
 * FinishParticle fills in the rest. The generators are shared by the whole process, so the order
 * and number of draws decide what later particles get. The debug drawing and the bounds read the
 * same settings and matrix as Emit.
 */
#include "engine/particles/zParticleEmitterKinds.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/math/zRandom.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/particles/zParticlesEmitter3dObject.h"

namespace {

// Process-wide and never seeded again: every emitter of a kind draws from the same sequence.
zCRandom g_oBoxLifeRandom;
// The life generators also supply m_uRandom and, for the box and the point, the speed. An extra
// draw anywhere shifts the values of every later particle of that kind.
zCRandom g_oPointLifeRandom;
zCRandom g_oSphereLifeRandom;
// Positions have generators of their own, so the varying number of draws in the sphere's rejection
// loop does not disturb the life sequence.
zCRandom g_oPointPositionRandom;
zCRandom g_oSpherePositionRandom;

// Shared by the spheres and arrows of the three kinds.
zSDrawParams g_oEmitterDrawParams;

constexpr zSz kEmitterDebugIcon = "@ui\\particle-16.png";
// Below this squared length the speed mean has no direction worth an arrow.
constexpr zFloat kArrowMinSquaredSpeed = 3.0e-6f;

// The cast is unchecked and the pointer is not tested: S must be the class of the settings that
// m_pSettings really points to, and they must be set before Emit, DrawDebug or GetBounds is
// called.
template <class S>
const S& KindSettingsOf(const zIRsRuntime& runtime) {
  return *static_cast<const S*>(runtime.m_pSettings);
}

// Three values from [-1, 1], the first for z.
zCVec3 DrawSymmetricVec3(zCRandom& random) {
  // Separate statements pin the order z, y, x; reordering them would swap the axes' values for the
  // same sequence.
  const zFloat z = random.NextRange(-1.0f, 1.0f);
  const zFloat y = random.NextRange(-1.0f, 1.0f);
  return {random.NextRange(-1.0f, 1.0f), y, z};
}

// Uniform in mean +- bias per axis, z drawn first.
zCVec3 DrawSpeed(zCRandom& random, const zCVec3& mean, const zCVec3& bias) {
  // With mean 2, bias 0.5 and a draw of 0.75 the result is 2 + 0.5 * 0.5 = 2.25. A bias of 0 gives
  // exactly the mean but still uses up its draw, so three numbers go per call whatever the
  // settings.
  const zFloat z = mean.m_fZ + bias.m_fZ * (2.0f * random.NextUnit() - 1.0f);
  const zFloat y = mean.m_fY + bias.m_fY * (2.0f * random.NextUnit() - 1.0f);
  return {mean.m_fX + bias.m_fX * (2.0f * random.NextUnit() - 1.0f), y, z};
}

// Steps 1 and 2 of every kind: the record, its bounds flag cleared, and the life.
zSParticle& StartParticle(zCParticlesEmitter3dObject& object, zCRandom& lifeRandom, const zI3dParticleEmitterSetting& settings) {
  zCParticleTank& tank = object.GetTank();
  zSParticle& p = tank.m_aParticles[tank.AllocParticle()];
  // The position is not known yet, so the tank's stored bounds cannot simply be extended here.
  tank.m_bBoundsValid = 0;
  const zCFloatInterval& life = settings.m_oLifeTime;
  // With a life of 1 to 3 and a draw of 0.25 this gives 1.5. Both fields start equal, so the share
  // of life left is 1 at birth.
  p.m_fLife = p.m_fLifeMax = lifeRandom.NextUnit() * (life.m_fMax - life.m_fMin) + life.m_fMin;
  return p;
}

// Steps 4 to 6, after position and velocity: the orientation mode and size factor stay as the
// tank left them.
zSParticle* FinishParticle(zSParticle& p, zCRandom& lifeRandom, const zI3dParticleEmitterSetting& settings) {
  p.m_v3Axis1 = zCVec3();
  p.m_v3Axis2 = zCVec3();
  p.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
  p.m_v2Size = zCVec2(0.5f, 0.5f);
  p.m_v2Extra = zCVec2();
  p.m_fUvSlide = 0.0f;
  // zRandBias does not draw from this file's generators, so zResetParticleEmitterKindRandoms has
  // no hold on the rotations or on the box positions.
  const zFloat r1 = zRandBias();
  // Maps 0..1 to -bias..+bias: a bias of 0.4 and r1 of 0.75 give 0.6 - 0.4 = 0.2.
  p.m_fRotation = settings.m_fRotBias * r1 * 2.0f - settings.m_fRotBias;
  const zFloat r2 = zRandBias();
  // The same mapping around the mean: mean 1, bias 0.5 and r2 of 0.25 give 0.25 + 1 - 0.5 = 0.75.
  p.m_fRotationSpeed = settings.m_fRotSpeedBias * r2 * 2.0f + settings.m_fRotSpeedMean - settings.m_fRotSpeedBias;
  // The particle's last draw from the life generator, after the life and, for the box and the
  // point, the speed.
  p.m_uRandom = lifeRandom.NextInt();
  return &p;
}

zCVec3 PointThrough(const zCVec3& p, const zCMatrix4& m) {
  zCVec3 out;
  zCMatrix4::TransformPoint(out, p, m);
  return out;
}

// For speeds and arrow directions, which must not pick up the emitter's position; places go
// through PointThrough.
zCVec3 DirectionThrough(const zCVec3& d, const zCMatrix4& m) {
  zCVec3 out;
  zCMatrix4::TransformDirection(out, d, m);
  return out;
}

void DrawSpeedArrow(zIDebugDrawer& drawer, const zCVec3& centre, const zCVec3& speedMean, const zCMatrix4& m) {
  // Tested before Normalize, which needs a length to divide by. The limit corresponds to a speed
  // of about 0.0017.
  if (!(speedMean.GetSquaredNorm() > kArrowMinSquaredSpeed)) return;
  zCVec3 direction = speedMean;
  // Only the direction is shown: means of 2 and 20 along the same axis draw the same arrow.
  direction.Normalize();
  drawer.DrawArrow(centre, centre + DirectionThrough(direction, m), zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.3f, 1.0f,
                   g_oEmitterDrawParams);
}

// The icon at the centre, and the sphere of the radius when there is one.
void DrawCentre(zIDebugDrawer& drawer, const zCVec3& centre, zFloat radius) {
  drawer.DrawIcon(zCString(kEmitterDebugIcon), centre, 1.0f);
  if (radius > 0.0f) drawer.DrawSphereAt(centre, radius, g_oEmitterDrawParams);
}

// Adds to the box passed in and does not replace it, so several emitters can gather into one. The
// cube is aligned to the world axes and takes the half size as given, without the matrix.
void AddCube(zCBox3& out, const zCVec3& centre, zFloat halfSize) {
  const zCVec3 half(halfSize, halfSize, halfSize);
  out.AddBox(zCBox3(centre - half, centre + half));
}

// The editor keeps the values it stores at or above the bound; loading leaves them as saved.
void ConstrainToMinimum(zCMetaClass* meta, zUInt32 id, zFloat minimum) {
  // The lookup finds declared members only, so call this after zDeclareMemberList. An unknown id
  // is passed over silently, and no constraint is created for it.
  if (auto* member = static_cast<zCMetaMember*>(meta->FindMember(id, false))) member->AddHandler(zNewValueMinimum(minimum));
}

}  // namespace

// Puts all five generators back to their starting state, for emission that must repeat. A
// generator added above has to be added to this list too.
void zResetParticleEmitterKindRandoms() {
  for (zCRandom* random : {&g_oBoxLifeRandom, &g_oPointLifeRandom, &g_oSphereLifeRandom, &g_oPointPositionRandom,
                           &g_oSpherePositionRandom})
    *random = zCRandom();
}

// ---------------------------------------------------------------------------------------------------
// Box

Z_MEMBER_LIST(zC3dParticleEmitterBoxSettings,
              Z_SAVED(m_oExtent),
              Z_SAVED(m_v3SpeedMean),
              Z_SAVED(m_v3SpeedBias),
              Z_PROPERTY(GetExtent, UiSetExtent, 0x6d4f006, "Extent"),
              zShownAs(nullptr, nullptr, &zUnitMeterPerSecond, Z_PROPERTY(GetSpeedMean, UiSetSpeedMean, 0x6d4f008, "Speed mean")),
              zShownAs(nullptr, nullptr, &zUnitMeterPerSecond, Z_PROPERTY(GetSpeedBias, UiSetSpeedBias, 0x6d4f00a, "Speed bias")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC3dParticleEmitterBoxSettings, zPARTICLE_EMITTER_DAMAGED)

void zC3dParticleEmitterBoxSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Box emitter"_zl);
  // No entry of the member list depends on the version yet; a saved member added later needs a
  // higher version here and a zSince around it.
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

// This pairing is what makes the cast in KindSettingsOf valid: the runtime class named here must
// read its settings as this class.
zCMetaClass* zC3dParticleEmitterBoxSettings::GetRuntimeMetaClass() const { return zC3dParticleEmitterBox::GetStaticMetaClass(); }

zSParticle* zC3dParticleEmitterBox::Emit(zCParticlesEmitter3dObject& object) {
  const auto& settings = KindSettingsOf<zC3dParticleEmitterBoxSettings>(*this);
  zSParticle& p = StartParticle(object, g_oBoxLifeRandom, settings);
  const zFloat tz = zRandBias();
  const zFloat ty = zRandBias();
  const zFloat tx = zRandBias();
  const zCVec3& a = settings.m_oExtent.m_v3Min;
  const zCVec3& b = settings.m_oExtent.m_v3Max;
  // Blends the two corners per axis: from -1 to 3 with tx = 0.25 gives -0.75 + 0.75 = 0.
  const zCVec3 local((1.0f - tx) * a.m_fX + tx * b.m_fX, (1.0f - ty) * a.m_fY + ty * b.m_fY, (1.0f - tz) * a.m_fZ + tz * b.m_fZ);
  p.m_v3Position = PointThrough(local, m_oWorldMatrix);
  // Position and velocity are stored already transformed, so the matrix must be current before
  // Emit.
  p.m_v3Velocity = DirectionThrough(DrawSpeed(g_oBoxLifeRandom, settings.m_v3SpeedMean, settings.m_v3SpeedBias), m_oWorldMatrix);
  return FinishParticle(p, g_oBoxLifeRandom, settings);
}

void zC3dParticleEmitterBox::DrawDebug(zIDebugDrawer& drawer) {
  const auto& settings = KindSettingsOf<zC3dParticleEmitterBoxSettings>(*this);
  // The extent need not be centred on the emitter's origin, so its middle is found in the local
  // frame first and then transformed.
  const zCVec3 centre = PointThrough((settings.m_oExtent.m_v3Min + settings.m_oExtent.m_v3Max) * 0.5f, m_oWorldMatrix);
  DrawCentre(drawer, centre, 0.0f);
  drawer.DrawBoxAt(settings.m_oExtent, m_oWorldMatrix, g_oEmitterDrawParams);
  DrawSpeedArrow(drawer, centre, settings.m_v3SpeedMean, m_oWorldMatrix);
}

void zC3dParticleEmitterBox::GetBounds(zCBox3& out) const {
  zCBox3 box;
  // The extent may be turned by the matrix, so its transformed box is built apart and then joined
  // to out.
  zCBox3::Transform(m_oWorldMatrix, KindSettingsOf<zC3dParticleEmitterBoxSettings>(*this).m_oExtent, box);
  out.AddBox(box);
}

// ---------------------------------------------------------------------------------------------------
// Point

Z_MEMBER_LIST(zC3dParticleEmitterPointSettings,
              // Only 1.0 held a vector first; nothing reads it.
              zOnlyBefore(1, Z_DROPPED(zCVec3, "v3Unused")),
              Z_SAVED(m_fRandomRadius),
              zSince(2, Z_SAVED(m_v3SpeedMean)),
              zSince(2, Z_SAVED(m_v3SpeedBias)),
              zShownAs(nullptr, nullptr, &zUnitMeter, Z_PROPERTY(GetRandomRadius, UiSetRandomRadius, 0x4bcd2ce, "Random radius")),
              zShownAs(nullptr, nullptr, &zUnitMeterPerSecond, Z_PROPERTY(GetSpeedMean, UiSetSpeedMean, 0x5d144ae, "Speed mean")),
              // The same id as the base's "Rot bias": both are kept, as files and tools know them.
              zShownAs(nullptr, nullptr, &zUnitMeterPerSecond, Z_PROPERTY(GetSpeedBias, UiSetSpeedBias, 0x5d144b0, "Speed bias")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC3dParticleEmitterPointSettings, zPARTICLE_EMITTER_DAMAGED)

void zC3dParticleEmitterPointSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Point emitter"_zl);
  meta->SetIcon("@ui\\16-emit-point.png"_zl);
  // Files of 1.0 and 1.1 carry no speed members, so a load leaves those two as they were.
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
  // A negative radius can still come from a file; Emit then treats it like 0.
  ConstrainToMinimum(meta, 0x4bcd2ce, 0.0f);
}

zCMetaClass* zC3dParticleEmitterPointSettings::GetRuntimeMetaClass() const { return zC3dParticleEmitterPoint::GetStaticMetaClass(); }

zSParticle* zC3dParticleEmitterPoint::Emit(zCParticlesEmitter3dObject& object) {
  const auto& settings = KindSettingsOf<zC3dParticleEmitterPointSettings>(*this);
  zSParticle& p = StartParticle(object, g_oPointLifeRandom, settings);
  // A radius of 0 leaves the position generator where it is, so that its sequence does not depend
  // on the emitters that have none.
  zCVec3 local;
  // The axes are drawn independently, so the offsets fill a cube of half side m_fRandomRadius.
  if (settings.m_fRandomRadius > 0.0f) local = DrawSymmetricVec3(g_oPointPositionRandom) * settings.m_fRandomRadius;
  p.m_v3Position = PointThrough(local, m_oWorldMatrix);
  p.m_v3Velocity = DirectionThrough(DrawSpeed(g_oPointLifeRandom, settings.m_v3SpeedMean, settings.m_v3SpeedBias), m_oWorldMatrix);
  return FinishParticle(p, g_oPointLifeRandom, settings);
}

void zC3dParticleEmitterPoint::DrawDebug(zIDebugDrawer& drawer) {
  const auto& settings = KindSettingsOf<zC3dParticleEmitterPointSettings>(*this);
  const zCVec3 centre = m_oWorldMatrix.GetTranslation();
  DrawCentre(drawer, centre, settings.m_fRandomRadius);
  DrawSpeedArrow(drawer, centre, settings.m_v3SpeedMean, m_oWorldMatrix);
}

void zC3dParticleEmitterPoint::GetBounds(zCBox3& out) const {
  AddCube(out, m_oWorldMatrix.GetTranslation(), KindSettingsOf<zC3dParticleEmitterPointSettings>(*this).m_fRandomRadius);
}

// ---------------------------------------------------------------------------------------------------
// Sphere

Z_MEMBER_LIST(zC3dParticleEmitterSphereSettings,
              // Only 1.0 held a vector first; nothing reads it.
              zOnlyBefore(1, Z_DROPPED(zCVec3, "v3Unused")),
              Z_SAVED(m_v3Speed),
              Z_SAVED(m_fRadius),
              Z_SAVED(m_bOnSurface),
              zShownAs(nullptr, nullptr, &zUnitMeterPerSecond, Z_PROPERTY(GetSpeed, UiSetSpeed, 0x4bef9b9, "Speed *(N,XZ,Y)")),
              zShownAs(nullptr, nullptr, &zUnitMeter, Z_PROPERTY(GetRadius, UiSetRadius, 0x4bef9ba, "Radius")),
              Z_PROPERTY(GetOnSurface, UiSetOnSurface, 0x4bef9bb, "On surface"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC3dParticleEmitterSphereSettings, zPARTICLE_EMITTER_DAMAGED)

void zC3dParticleEmitterSphereSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Sphere emitter"_zl);
  meta->SetIcon("@ui\\16-emit-sphere.png"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
  ConstrainToMinimum(meta, 0x4bef9ba, 0.0f);
}

zCMetaClass* zC3dParticleEmitterSphereSettings::GetRuntimeMetaClass() const { return zC3dParticleEmitterSphere::GetStaticMetaClass(); }

zSParticle* zC3dParticleEmitterSphere::Emit(zCParticlesEmitter3dObject& object) {
  const auto& settings = KindSettingsOf<zC3dParticleEmitterSphereSettings>(*this);
  zSParticle& p = StartParticle(object, g_oSphereLifeRandom, settings);
  zCVec3 position;
  zCVec3 d;
  // A radius of 0 also needs a unit d, because the velocity below is built from it even when all
  // particles start at the centre.
  if (settings.m_fRadius <= 0.0f || settings.m_bOnSurface) {
    // A point of the cube pushed onto the sphere: not uniform over it, and no rejection.
    d = DrawSymmetricVec3(g_oSpherePositionRandom);
    d.Normalize();
  } else {
    // Redraws points of the cube that fall outside the unit ball, which keeps the rest uniform in
    // it. About 52% are accepted, so it takes roughly two tries on average.
    do {
      d = DrawSymmetricVec3(g_oSpherePositionRandom);
    } while (d.GetSquaredNorm() > 1.0f);
  }
  if (settings.m_fRadius > 0.0f) position = d * settings.m_fRadius;
  p.m_v3Position = PointThrough(position, m_oWorldMatrix);
  const zCVec3& s = settings.m_v3Speed;  // (N, XZ, Y)
  // d has been drawn by now, so a zero speed saves the transform without changing the position
  // sequence.
  if (s.m_fX == 0.0f && s.m_fY == 0.0f && s.m_fZ == 0.0f) {
    p.m_v3Velocity = zCVec3();
  } else {
    // Sums s.x along d, s.y along the horizontal tangent (d.z, 0, -d.x) and s.z times the height
    // d.y. With s = (2, 1, 0) and d = (1, 0, 0) this gives (2, 0, -1). Every term scales with d,
    // so inside the ball a particle starting at half the radius gets half the speed.
    const zCVec3 local(s.m_fX * d.m_fX + s.m_fY * d.m_fZ, s.m_fX * d.m_fY + s.m_fZ * d.m_fY, s.m_fX * d.m_fZ - s.m_fY * d.m_fX);
    p.m_v3Velocity = DirectionThrough(local, m_oWorldMatrix);
  }
  return FinishParticle(p, g_oSphereLifeRandom, settings);
}

void zC3dParticleEmitterSphere::DrawDebug(zIDebugDrawer& drawer) {
  // No arrow here: the velocity depends on each particle's d, so there is no single mean direction
  // to show.
  DrawCentre(drawer, m_oWorldMatrix.GetTranslation(), KindSettingsOf<zC3dParticleEmitterSphereSettings>(*this).m_fRadius);
}

void zC3dParticleEmitterSphere::GetBounds(zCBox3& out) const {
  AddCube(out, m_oWorldMatrix.GetTranslation(), KindSettingsOf<zC3dParticleEmitterSphereSettings>(*this).m_fRadius);
}

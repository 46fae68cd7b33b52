// The effector kinds: one frame of each over a one-particle tank with hand-computed results, the
// legacy kinds at the ends of their life scale, which records a frame visits, and the settings'
// saved forms and edits.

#include "engine/particles/zParticleEffectors.h"

#include "zTestParticleKinds.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The tests in this file call this first, because settings find their runtime class and
// zTestFindClass finds a class by name through the registry. Each settings class is announced next
// to the effector it builds. The last three rows have no settings class; their test fills in the
// effector's fields directly. A new kind needs its rows here before a test can create it.
void BuildEffectorRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_TEST_PARTICLE_ROWS,
      Z_META_ANNOUNCE(zC3dParticleEffectorConstraintZoneSettings), Z_META_ANNOUNCE(zC3dParticleEffectorConstraintZone),
      Z_META_ANNOUNCE(zC3dParticleEffectorGravityPointSettings),  Z_META_ANNOUNCE(zC3dParticleEffectorGravityPoint),
      Z_META_ANNOUNCE(zC3dParticleEffectorCollisionPlaneSettings), Z_META_ANNOUNCE(zC3dParticleEffectorCollisionPlane),
      Z_META_ANNOUNCE(zC3dParticleEffectorDampingSettings),       Z_META_ANNOUNCE(zC3dParticleEffectorDamping),
      Z_META_ANNOUNCE(zC3dParticleEffectorForceFieldSettings),    Z_META_ANNOUNCE(zC3dParticleEffectorForceField),
      Z_META_ANNOUNCE(zC3dParticleEffectorOrientWithSpeedSettings), Z_META_ANNOUNCE(zC3dParticleEffectorOrientWithSpeed),
      Z_META_ANNOUNCE(zC3dParticleEffectorForceOrientSettings),   Z_META_ANNOUNCE(zC3dParticleEffectorForceOrient),
      Z_META_ANNOUNCE(zC3dParticleEffectorColorRampSettings),     Z_META_ANNOUNCE(zC3dParticleEffectorColorRamp),
      Z_META_ANNOUNCE(zC3dParticleEffectorSizeRampSettings),      Z_META_ANNOUNCE(zC3dParticleEffectorSizeRamp),
      Z_META_ANNOUNCE(zC3dParticleEffectorSizeConstantSettings),  Z_META_ANNOUNCE(zC3dParticleEffectorSizeConstant),
      Z_META_ANNOUNCE(zC3dParticleEffectorSelfRotateSettings),    Z_META_ANNOUNCE(zC3dParticleEffectorSelfRotate),
      Z_META_ANNOUNCE(zC3dParticleEffectorFadeWithLifeSettings),  Z_META_ANNOUNCE(zC3dParticleEffectorFadeWithLife),
      Z_META_ANNOUNCE(zC3dParticleEffectorApplyParentColorSettings), Z_META_ANNOUNCE(zC3dParticleEffectorApplyParentColor),
      Z_META_ANNOUNCE(zC3dParticleEffectorColorRampOld), Z_META_ANNOUNCE(zC3dParticleEffectorSizeRampOld),
      Z_META_ANNOUNCE(zC3dParticleModSizeWithLifeOld),
  };
  zBuildTestRegistry(kRows);
}

// A living particle of one second left out of lifeMax, at rest, at the position.
zSParticle Particle(zCVec3 position = zCVec3(), zCVec3 velocity = zCVec3(), zFloat life = 1.0f, zFloat lifeMax = 1.0f) {
  // Fields not set here keep the defaults of zSParticle, and several cases count on them, such as
  // a size of 1, orientation 0 and a white colour.
  zSParticle p;
  p.m_v3Position = position;
  p.m_v3Velocity = velocity;
  p.m_fLife = life;
  p.m_fLifeMax = lifeMax;
  return p;
}

// What surrounds one Apply. The hand-computed results below have the half-second step worked into
// them, so changing the default dt changes most of the expected numbers. A case overrides just the
// matrix or the parent when its kind reads them.
struct Frame {
  zFloat dt = 0.5f;
  zCMatrix4 matrix = zCMatrix4::Identity;
  const zSParticle* parent = nullptr;
};

// One Apply of the effector over a tank holding the particle and a dead record after it.
zSParticle ApplyOnce(zI3dParticleEffector& effector, const zSParticle& particle, const Frame& frame = {}) {
  // The tank is local and the result is returned by value, so each call starts from a fresh tank
  // and nothing carries over from one Apply to the next.
  zCParticleTank tank;
  tank.m_eMemoryMgmt = 1;
  tank.AllocParticle();
  tank.m_aParticles[0] = particle;
  // The matrix has to be in place before Apply, since kinds with a place in the world, such as the
  // gravity point and the planes, measure from the owner's position.
  effector.SetWorldMatrix(frame.matrix);
  zSParticleUpdateContext context;
  context.m_oTime = {frame.dt, 0.0f};
  context.m_pParentParticle = frame.parent;
  effector.Apply(tank, context);
  return tank.m_aParticles[0];
}

// The runtime the settings build, run once.
zSParticle ApplyOnce(zIRsSettings& settings, const zSParticle& particle, const Frame& frame = {}) {
  // A new runtime is built for each call, so a case can change a field of its settings between two
  // calls and the second call sees the new value. The settings must belong to an effector, because
  // the cast below is unchecked.
  zIRsRuntime* runtime = settings.CreateRuntime();
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be used
  // in a function that returns a particle.
  EXPECT_NE(runtime, nullptr);
  const zSParticle out = ApplyOnce(*static_cast<zI3dParticleEffector*>(runtime), particle, frame);
  zDestroyRsRuntime(runtime);
  return out;
}

void ExpectVec(const zCVec3& v, zFloat x, zFloat y, zFloat z) {
  EXPECT_NEAR(v.m_fX, x, 1e-5f);
  EXPECT_NEAR(v.m_fY, y, 1e-5f);
  EXPECT_NEAR(v.m_fZ, z, 1e-5f);
}

void ExpectColor(const zCColor& c, zFloat r, zFloat g, zFloat b, zFloat a) {
  EXPECT_NEAR(c.m_fR, r, 1e-5f);
  EXPECT_NEAR(c.m_fG, g, 1e-5f);
  EXPECT_NEAR(c.m_fB, b, 1e-5f);
  EXPECT_NEAR(c.m_fA, a, 1e-5f);
}

}  // namespace

// Each case is a name and a lambda with its own settings object, so cases do not depend on each
// other or on their order. Unless a case sets a field, the expected numbers also pin that field's
// default.
TEST(zParticleEffectors, EachKindChangesAParticleAsComputedByHand) {
  BuildEffectorRegistry();
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"gravity point pulls with the cube of the distance",
       [] {
         zC3dParticleEffectorGravityPointSettings s;
         // The distance to the point at the origin is 2, its cube is 8, and times dt 0.5 that is a
         // change of 4 towards the origin.
         ExpectVec(ApplyOnce(s, Particle({2, 0, 0})).m_v3Velocity, -4, 0, 0);
         // The point at x 1 moved by the owner's x 1 lands at x 2, right on the particle. At
         // distance 0 there is no direction to pull in, so the velocity must come out unchanged
         // and not as NaN.
         s.m_v3PointPosition = zCVec3(1, 0, 0);
         Frame moved;
         moved.matrix.SetRow(3, zCVec3(1, 0, 0));
         ExpectVec(ApplyOnce(s, Particle({2, 0, 0}, {1, 1, 1}), moved).m_v3Velocity, 1, 1, 1);  // at the centre
       }},
      {"damping past a whole step stops without reversing",
       [] {
         zC3dParticleEffectorDampingSettings s;
         s.m_fForce = 3.0f;  // dt x force = 1.5
         // The factor left would be 1 - 1.5 = -0.5, which would turn the particle round. It is
         // held at 0 instead.
         ExpectVec(ApplyOnce(s, Particle({}, {1, -2, 3})).m_v3Velocity, 0, 0, 0);
         s.m_fForce = 1.0f;
         // With dt x force = 0.5, half of each component stays.
         ExpectVec(ApplyOnce(s, Particle({}, {1, -2, 3})).m_v3Velocity, 0.5f, -1, 1.5f);
       }},
      {"damping of force 0 leaves velocities bit for bit",
       [] {
         zC3dParticleEffectorDampingSettings s;
         s.m_fForce = 0.0f;
         zSParticle p = Particle({}, {0.1f, -0.0f, 0.3f});
         // Arithmetic on a signaling NaN gives a quiet one with different bits, so even a
         // multiplication by 1 would show up here. Force 0 must therefore skip the velocities and
         // not scale them by 1.
         const zUInt32 signalingNan = 0x7f800001u;
         // The bits are copied in, because passing the value through a float may already quiet it
         // on some processors.
         std::memcpy(&p.m_v3Velocity.m_fY, &signalingNan, 4);
         const zSParticle out = ApplyOnce(s, p);
         // Compared as bytes: a NaN is not equal to itself, and -0 is equal to 0, so a comparison
         // of floats would prove nothing here.
         EXPECT_EQ(std::memcmp(&out.m_v3Velocity, &p.m_v3Velocity, sizeof(zCVec3)), 0);
       }},
      {"stop plane stops on the plane, not in front",
       [] {
         // The default plane goes through the origin and faces +Z, so a particle at z 0 lies
         // exactly on it and counts as hit.
         zC3dParticleEffectorCollisionPlaneSettings s;
         zSParticle on = Particle({3, 4, 0}, {1, 1, 1});
         on.m_fRotationSpeed = 2.0f;
         on.m_fRotation = 0.5f;
         const zSParticle stopped = ApplyOnce(s, on);
         ExpectVec(stopped.m_v3Velocity, 0, 0, 0);
         // The stop clears the spin as well as the velocity, but the angle reached so far stays,
         // so the particle does not snap back to 0.
         EXPECT_EQ(stopped.m_fRotationSpeed, 0.0f);
         EXPECT_EQ(stopped.m_fRotation, 0.5f);
         // At z 0.1 the particle is in front of the plane and keeps its velocity.
         ExpectVec(ApplyOnce(s, Particle({3, 4, 0.1f}, {1, 1, 1})).m_v3Velocity, 1, 1, 1);
         // Turned to face +X and moved by the owner: x 5 is the plane.
         s.m_qOrientation = zCQuaternion(0, std::sqrt(0.5f), 0, std::sqrt(0.5f));
         // The quaternion is a quarter turn about y, which takes the plane's +Z to +X. The owner's
         // translation then moves the plane from x 0 to x 5.
         Frame moved;
         moved.matrix.SetRow(3, zCVec3(5, 0, 0));
         // The particle is behind the plane but moves towards its front, and is stopped all the
         // same: the side decides, not the direction of travel.
         ExpectVec(ApplyOnce(s, Particle({4.9f, 0, 0}, {1, 0, 0}), moved).m_v3Velocity, 0, 0, 0);
         ExpectVec(ApplyOnce(s, Particle({5.1f, 0, 0}, {1, 0, 0}), moved).m_v3Velocity, 1, 0, 0);
       }},
      {"constraint zone steps back and reverses outside, inside untouched",
       [] {
         zC3dParticleEffectorConstraintZoneSettings s;
         // x 2 is outside the default zone. The step back is velocity x dt, so 2 - 1 x 0.5 = 1.5,
         // and then the velocity changes sign. One step back need not bring the particle inside
         // again.
         const zSParticle out = ApplyOnce(s, Particle({2, 0, 0}, {1, 0, 0}));
         ExpectVec(out.m_v3Position, 1.5f, 0, 0);
         ExpectVec(out.m_v3Velocity, -1, 0, 0);
         const zSParticle in = ApplyOnce(s, Particle({0.5f, 0, 0}, {1, 0, 0}));
         ExpectVec(in.m_v3Position, 0.5f, 0, 0);
         ExpectVec(in.m_v3Velocity, 1, 0, 0);
         // A flattened x axis puts every particle at 0 on it.
         Frame flat;
         flat.matrix.SetRow(0, zCVec3());
         // Under the identity matrix x 5 would be outside and the velocity would flip. With the
         // axis gone there is no way back from world to zone along x, and the particle must count
         // as inside.
         ExpectVec(ApplyOnce(s, Particle({5, 0, 0}, {1, 0, 0}), flat).m_v3Velocity, 1, 0, 0);
       }},
      {"force field adds force x dt x its ramp",
       [] {
         zC3dParticleEffectorForceFieldSettings s;
         // Life 1 of 2 is half way, where the ramp between its default 1 and the key 3 gives 2.
         // The change is 2 x 0.5 x 2 = 2 along z, and the x velocity of 1 stays because the force
         // is added.
         s.m_v3Force = zCVec3(0, 0, 2);
         s.m_oForcePowerOverTime.SetKey(1.0f, 3.0f);  // 2 at half life
         ExpectVec(ApplyOnce(s, Particle({}, {1, 0, 0}, 1.0f, 2.0f)).m_v3Velocity, 1, 0, 2);
       }},
      {"orient with speed stretches along the velocity",
       [] {
         zC3dParticleEffectorOrientWithSpeedSettings s;
         zSParticle p = Particle({}, {3, 4, 0});
         p.m_v2Size = zCVec2(1, 2);
         // The speed of (3, 4, 0) is 5. The axis is the velocity divided by it, (0.6, 0.8, 0), the
         // length becomes 5 and the width 1/5 = 0.2, so the sprite gets thinner as it gets longer.
         const zSParticle out = ApplyOnce(s, p);
         EXPECT_EQ(out.m_eOrient, 1u);
         ExpectVec(out.m_v3Axis2, 0.6f, 0.8f, 0);
         EXPECT_NEAR(out.m_v2Size.m_fX, 5.0f, 1e-5f);
         EXPECT_NEAR(out.m_v2Size.m_fY, 0.2f, 1e-5f);
         // A particle at rest has no direction to lie along, so orientation and size stay as they
         // were.
         const zSParticle rest = ApplyOnce(s, Particle());
         EXPECT_EQ(rest.m_eOrient, 0u);
         EXPECT_EQ(rest.m_v2Size.m_fX, 1.0f);
         // A ratio of 0 switches the kind off. The same moving particle now keeps its height of 2
         // and its orientation.
         s.m_fSpeedRatio = 0.0f;
         const zSParticle off = ApplyOnce(s, p);
         EXPECT_EQ(off.m_eOrient, 0u);
         EXPECT_EQ(off.m_v2Size.m_fY, 2.0f);
       }},
      {"force orientation gives both axes scaled by the size",
       [] {
         zC3dParticleEffectorForceOrientSettings s;
         zSParticle p = Particle();
         p.m_v2Size = zCVec2(2, 3);
         // The two lengths go to different axes: the width 2 scales -X into m_v3Axis2, and the
         // height 3 scales +Z into m_v3Axis1. Unequal sizes show a swap of the two.
         const zSParticle out = ApplyOnce(s, p);
         EXPECT_EQ(out.m_eOrient, 2u);
         ExpectVec(out.m_v3Axis2, -2, 0, 0);
         ExpectVec(out.m_v3Axis1, 0, 0, 3);
       }},
      {"colour ramp goes from opaque red to transparent black",
       [] {
         zC3dParticleEffectorColorRampSettings s;
         // Ramps run over the life already spent: 1 of 1 left is the start of the ramp, and 1 of 2
         // left is its middle.
         ExpectColor(ApplyOnce(s, Particle()).m_cColor, 1, 0, 0, 1);
         ExpectColor(ApplyOnce(s, Particle({}, {}, 1.0f, 2.0f)).m_cColor, 0.5f, 0, 0, 0.5f);
       }},
      {"size ramp by the size factor",
       [] {
         zC3dParticleEffectorSizeRampSettings s;
         // The default start key 1 and the end key 3 give 2 at half life, and the size factor 2
         // makes it 4 on both sides.
         s.m_oSizeOverTime.SetKey(1.0f, 3.0f);
         zSParticle p = Particle({}, {}, 1.0f, 2.0f);
         p.m_fSizeFactor = 2.0f;
         const zSParticle out = ApplyOnce(s, p);
         EXPECT_NEAR(out.m_v2Size.m_fX, 4.0f, 1e-5f);
         EXPECT_NEAR(out.m_v2Size.m_fY, 4.0f, 1e-5f);
       }},
      {"size constant by the size factor",
       [] {
         zC3dParticleEffectorSizeConstantSettings s;
         s.m_fSize = 3.0f;
         zSParticle p = Particle();
         p.m_fSizeFactor = 2.0f;
         const zSParticle out = ApplyOnce(s, p);
         EXPECT_EQ(out.m_v2Size.m_fX, 6.0f);
         EXPECT_EQ(out.m_v2Size.m_fY, 6.0f);
       }},
      {"self rotation turns and spins up",
       [] {
         zC3dParticleEffectorSelfRotateSettings s;
         // The default turn is pi per second, so half a second adds pi/2 to the starting angle of
         // 1. The acceleration adds 2 x 0.5 = 1 to the particle's own speed after the turn; if it
         // came first, the angle would be 0.5 larger.
         s.m_fAcceleration = 2.0f;
         zSParticle p = Particle();
         p.m_fRotation = 1.0f;
         const zSParticle out = ApplyOnce(s, p);
         EXPECT_NEAR(out.m_fRotation, 1.0f + 3.14159274f * 0.5f, 1e-6f);
         EXPECT_EQ(out.m_fRotationSpeed, 1.0f);
       }},
      {"fade with life follows the life left",
       [] {
         zC3dParticleEffectorFadeWithLifeSettings s;
         // The alpha is life divided by lifeMax: 2 / 2 = 1 and 0.5 / 2 = 0.25. Both quotients are
         // exact in a float, so EXPECT_EQ is enough.
         EXPECT_EQ(ApplyOnce(s, Particle({}, {}, 2.0f, 2.0f)).m_cColor.m_fA, 1.0f);
         EXPECT_EQ(ApplyOnce(s, Particle({}, {}, 0.5f, 2.0f)).m_cColor.m_fA, 0.25f);
       }},
      {"apply parent colour tints only under a parent",
       [] {
         zC3dParticleEffectorApplyParentColorSettings s;
         zSParticle p = Particle();
         p.m_cColor = zCColor(0.5f, 0.5f, 1.0f, 1.0f);
         ExpectColor(ApplyOnce(s, p).m_cColor, 0.5f, 0.5f, 1, 1);
         zSParticle parent = Particle();
         parent.m_cColor = zCColor(0.5f, 1.0f, 0.25f, 0.5f);
         Frame underParent;
         underParent.parent = &parent;
         // Component by component, alpha included: 0.5 x 0.5, 0.5 x 1, 1 x 0.25 and 1 x 0.5.
         ExpectColor(ApplyOnce(s, p, underParent).m_cColor, 0.25f, 0.5f, 0.25f, 0.5f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
  }
}

// These kinds compute t = life x life scale, held to [0, 1], and do not look at lifeMax. The two
// with a ramp read it at 1 - t, so its start belongs to a young particle and its end to a dying
// one.
TEST(zParticleEffectors, TheLegacyKindsReadTheirRampsFromTheLifeLeftClampedToTheirScale) {
  BuildEffectorRegistry();
  // The effector is given the address of the ramp, so the ramp is declared first and outlives it.
  zCColorRamp colours;
  colours.SetKey(0.0f, zCColor(0, 0, 0, 0));
  colours.SetKey(1.0f, zCColor(1, 1, 1, 1));
  zC3dParticleEffectorColorRampOld colour;
  colour.m_fLifeScale = 0.5f;
  ExpectColor(ApplyOnce(colour, Particle()).m_cColor, 1, 1, 1, 1);  // nothing without a ramp
  colour.m_pRamp = &colours;
  zSParticle p = Particle({}, {}, 2.0f, 2.0f);
  // 0.75 is neither end of the ramp's alpha, so it tells a kept alpha from one read out of the
  // ramp.
  p.m_cColor.m_fA = 0.75f;
  ExpectColor(ApplyOnce(colour, p).m_cColor, 0, 0, 0, 0.75f);  // t = 1: ramp(0), alpha kept
  // 8 x 0.5 = 4, which without the clamp would read the ramp at -3.
  p.m_fLife = 8.0f;
  ExpectColor(ApplyOnce(colour, p).m_cColor, 0, 0, 0, 0.75f);  // clamped to 1
  p.m_fLife = 0.0f;
  // With the flag set the alpha also comes from the ramp, so the particle's 0.75 gives way to 1.
  colour.m_bWithAlpha = 1;
  ExpectColor(ApplyOnce(colour, p).m_cColor, 1, 1, 1, 1);  // t = 0: ramp(1)

  zCFloatRamp sizes;
  sizes.SetKey(0.0f, 1.0f);
  sizes.SetKey(1.0f, 3.0f);
  zC3dParticleEffectorSizeRampOld size;
  size.m_pRamp = &sizes;
  size.m_fScale = 2.0f;
  size.m_fAspect = 0.5f;
  zSParticle q = Particle({}, {}, 1.0f, 1.0f);
  // t reaches 1 here, so the ramp gives its first key 1. The width is 1 x 2 = 2 and the height is
  // the width times the aspect 0.5.
  zSParticle out = ApplyOnce(size, q);
  EXPECT_EQ(out.m_v2Size.m_fX, 2.0f);
  EXPECT_EQ(out.m_v2Size.m_fY, 1.0f);
  // A life below 0 is held at t = 0, which is the last key: 3 x 2 = 6 wide and 3 high.
  q.m_fLife = -1.0f;
  out = ApplyOnce(size, q);
  EXPECT_EQ(out.m_v2Size.m_fX, 6.0f);
  EXPECT_EQ(out.m_v2Size.m_fY, 3.0f);

  zC3dParticleModSizeWithLifeOld shrink;
  shrink.m_fScale = 1.5f;
  shrink.m_fLifeScale = 0.5f;
  shrink.m_fAspect = 2.0f;
  zSParticle r = Particle({}, {}, 2.0f, 2.0f);
  r.m_fSizeFactor = 2.0f;
  // This kind has no ramp; the size follows t itself. At t = 2 x 0.5 = 1 the width is scale 1.5 x
  // size factor 2 = 3, and the aspect 2 makes the height 6. At life 0 it has shrunk to nothing.
  out = ApplyOnce(shrink, r);
  EXPECT_EQ(out.m_v2Size.m_fX, 3.0f);
  EXPECT_EQ(out.m_v2Size.m_fY, 6.0f);
  r.m_fLife = 0.0f;
  EXPECT_EQ(ApplyOnce(shrink, r).m_v2Size.m_fX, 0.0f);
}

TEST(zParticleEffectors, AFrameVisitsExactlyTheLivingCountOfRecords) {
  BuildEffectorRegistry();
  zC3dParticleEffectorDampingSettings settings;
  zIRsRuntime* runtime = settings.CreateRuntime();
  zCParticleTank tank;
  tank.m_eMemoryMgmt = 1;
  for (int i = 0; i < 3; ++i) tank.m_aParticles[tank.AllocParticle()] = Particle({}, {1, 0, 0});
  // The count is lowered by hand, so the third record still holds its velocity in memory. A loop
  // over the allocated records instead of the living count would halve it too.
  tank.m_uLivingParticles = 2;
  zSParticleUpdateContext context;
  context.m_oTime = {0.5f, 0.0f};
  static_cast<zI3dParticleEffector*>(runtime)->Apply(tank, context);
  // The last living record is damped by half, 1 x (1 - 0.5), while the one just past the count
  // keeps its 1.
  EXPECT_EQ(tank.m_aParticles[1].m_v3Velocity.m_fX, 0.5f);
  EXPECT_EQ(tank.m_aParticles[2].m_v3Velocity.m_fX, 1.0f);
  zDestroyRsRuntime(runtime);
}

TEST(zParticleEffectors, AnEditReachesTheRuntimeBuiltFromTheSettingsAtOnce) {
  BuildEffectorRegistry();
  zC3dParticleEffectSetting settings;
  zC3dParticleEffectorOrientWithSpeedSettings source;
  // The edits below go to the object AddSettings returns, since that is the one the effect's
  // runtimes are built from, and not to source.
  auto* item = static_cast<zC3dParticleEffectorOrientWithSpeedSettings*>(settings.m_oEffectorSettings.AddSettings(&source));
  zC3dParticleEffect effect;
  effect.Attach(settings);
  // The group holds one settings object, so its runtime is at index 0. The reference is taken
  // before the edits, which proves that they change this same runtime and do not put a new one in
  // its place.
  auto& runtime = *static_cast<zC3dParticleEffectorOrientWithSpeed*>(effect.m_oEffectors.m_vpRuntimes[0]);
  item->UiSetAspectRatio(0.5f);
  EXPECT_EQ(runtime.m_fAspectRatio, 0.5f);
  // The active flag is an integer in the runtime, hence the comparison with 0.
  item->UiSetActive(false);
  EXPECT_EQ(runtime.m_bActive, 0);
}

TEST(zParticleEffectors, EverySettingsClassSavesItsActiveFlagFirstRoundTripsAndFailsEveryCutWithOneLine) {
  BuildEffectorRegistry();
  // The settings classes announced in BuildEffectorRegistry, by name. A new one has to be added to
  // both lists, as nothing here walks the registry.
  const char* const names[] = {
      "zC3dParticleEffectorConstraintZoneSettings", "zC3dParticleEffectorGravityPointSettings",
      "zC3dParticleEffectorCollisionPlaneSettings", "zC3dParticleEffectorDampingSettings",
      "zC3dParticleEffectorForceFieldSettings",     "zC3dParticleEffectorOrientWithSpeedSettings",
      "zC3dParticleEffectorForceOrientSettings",    "zC3dParticleEffectorColorRampSettings",
      "zC3dParticleEffectorSizeRampSettings",       "zC3dParticleEffectorSizeConstantSettings",
      "zC3dParticleEffectorSelfRotateSettings",     "zC3dParticleEffectorFadeWithLifeSettings",
      "zC3dParticleEffectorApplyParentColorSettings"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    zCMetaClass* meta = zTestFindClass(name);
    ASSERT_NE(meta, nullptr);
    auto* source = static_cast<zI3dParticleEffectorSetting*>(zNewInstance(*meta));
    // The flag is on by default, as the cases above show by running without setting it. Saving it
    // as off means that a load which misses it leaves a visible difference.
    source->m_bActive = false;
    const std::string text = zTestSaveText(*source);
    // The bracket after the name keeps the search from stopping at a longer class name that starts
    // the same way.
    const std::string header = std::string(name) + "[";
    const size_t at = text.find(header);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find("(1.0)", at), std::string::npos) << text;
    const size_t body = text.find("{\n", at);
    ASSERT_NE(body, std::string::npos);
    // The 16 characters are the tab, the type, the bar, the name and the equals sign. They must
    // follow the opening brace directly, so a field saved ahead of the flag fails here.
    EXPECT_EQ(text.compare(body + 2, 16, "\tbool|m_bActive="), 0) << text;
    for (const zSTestFormat& format : kTestFormats) {
      SCOPED_TRACE(format.pszName);
      auto* copy = static_cast<zI3dParticleEffectorSetting*>(zNewInstance(*meta));
      ASSERT_TRUE(format.pfnLoad(*copy, format.pfnSave(*source)));
      EXPECT_FALSE(copy->m_bActive);
      // Saving the copy again and comparing the texts covers the fields of each class without
      // naming them.
      EXPECT_EQ(zTestSaveText(*copy), text);
      zDeleteInstance(*meta, copy);
    }
    zExpectEveryCutFailsWithOneErrorLine(*source);
    zDeleteInstance(*meta, source);
  }
}

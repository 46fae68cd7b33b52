// The box, point and sphere emitters: the first particles of a fresh sequence, where each kind puts
// its particles, the shared generators, bounds, debug drawing and the saved versions.

#include "engine/particles/zParticleEmitterKinds.h"

#include "common/core/zLogCapture.h"
#include "common/math/zRecordingDrawer.h"
#include "zTestParticleKinds.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

void BuildKindRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_TEST_PARTICLE_ROWS,
      Z_META_ANNOUNCE(zC3dParticleEmitterBox),    Z_META_ANNOUNCE(zC3dParticleEmitterBoxSettings),
      Z_META_ANNOUNCE(zC3dParticleEmitterPoint),  Z_META_ANNOUNCE(zC3dParticleEmitterPointSettings),
      Z_META_ANNOUNCE(zC3dParticleEmitterSphere), Z_META_ANNOUNCE(zC3dParticleEmitterSphereSettings),
  };
  zBuildTestRegistry(kRows);
}

// A rotation of a quarter turn about z (x goes to y) and a translation.
zCMatrix4 QuarterTurnZ(const zCVec3& translation) {
  // Vectors are rows here: row 0 is where x goes, row 1 where y goes and row 3 the translation.
  // (1, 2, 3) turns into (-2, 1, 3) before the translation is added.
  zCMatrix4 m = zCMatrix4::Identity;
  m.SetRow(0, zCVec3(0.0f, 1.0f, 0.0f));
  m.SetRow(1, zCVec3(-1.0f, 0.0f, 0.0f));
  m.SetRow(3, translation);
  return m;
}

zCMatrix4 Translation(const zCVec3& t) {
  zCMatrix4 m = zCMatrix4::Identity;
  m.SetRow(3, t);
  return m;
}

// One runtime of the kind over its own settings, emitting into its own object.
template <class R, class S>
struct Rig {
  // The runtime keeps a pointer to the settings beside it, so the tests can change m_oSettings
  // after construction and the next Emit uses the new values. A copied Rig would still point at
  // the settings of the first one, so pass it by reference.
  Rig() {
    m_oRuntime.m_pSettings = &m_oSettings;
    m_oRuntime.SyncSettings();
  }
  // A copy of the record, so a later Emit into the same tank cannot change a particle a test is
  // still looking at.
  zSParticle Emit() { return *m_oRuntime.Emit(m_oObject); }
  zCBox3 Bounds() const {
    // GetBounds grows the box it is given, so it has to start empty for the result to be the
    // emitter's bounds alone.
    zCBox3 box = zCBox3::Empty;
    m_oRuntime.GetBounds(box);
    return box;
  }
  // Declared before the runtime, so it is destroyed after it and the runtime's pointer holds for
  // its whole life.
  S m_oSettings;
  R m_oRuntime;
  zCParticlesEmitter3dObject m_oObject;
};
using PointRig = Rig<zC3dParticleEmitterPoint, zC3dParticleEmitterPointSettings>;
using SphereRig = Rig<zC3dParticleEmitterSphere, zC3dParticleEmitterSphereSettings>;
using BoxRig = Rig<zC3dParticleEmitterBox, zC3dParticleEmitterBoxSettings>;

void ExpectVecNear(const zCVec3& a, const zCVec3& b, zFloat tolerance) {
  EXPECT_NEAR(a.m_fX, b.m_fX, tolerance);
  EXPECT_NEAR(a.m_fY, b.m_fY, tolerance);
  EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance);
}

void ExpectBox(const zCBox3& box, const zCVec3& min, const zCVec3& max) {
  ExpectVecNear(box.m_v3Min, min, 1e-5f);
  ExpectVecNear(box.m_v3Max, max, 1e-5f);
}

class ParticleEmitterKinds : public ::testing::Test {
 protected:
  // The generators are shared by the emitters of a kind and outlive a single test. Without the
  // reset the numbers a test sees would depend on which tests ran before it.
  void SetUp() override {
    BuildKindRegistry();
    zResetParticleEmitterKindRandoms();
  }
};

// The constants pin the generators and the order in which a birth draws from them. An added,
// dropped or swapped draw changes them, and with it the look of effects that start from a fresh
// sequence.
TEST_F(ParticleEmitterKinds, TheFirstParticlesOfAFreshSequenceAreTheKnownOnes) {
  PointRig point;
  point.m_oSettings.m_v3SpeedBias = zCVec3(1.0f, 1.0f, 1.0f);
  const zSParticle p = point.Emit();
  EXPECT_NEAR(p.m_fLife, 1.0012512f, 1e-6f);
  // The life drawn is also the full life, so a particle is born at the start of its ramps.
  EXPECT_EQ(p.m_fLifeMax, p.m_fLife);
  ExpectVecNear(p.m_v3Velocity, zCVec3(0.6174810f, -0.6133915f, 0.1271707f), 1e-6f);
  // Without a radius the position is exactly the emitter's own, here the origin.
  EXPECT_EQ(p.m_v3Position, zCVec3());
  EXPECT_EQ(p.m_uRandom, 19169u);

  SphereRig sphere;
  sphere.m_oSettings.m_fRadius = 2.0f;
  sphere.m_oSettings.m_v3Speed = zCVec3(1.0f, 0.0f, 0.0f);
  const zSParticle s = sphere.Emit();
  // A unit direction. The swirl test below expects the same one with no point emitter run before
  // it, so the births of a point do not move the sphere's sequence.
  const zCVec3 d(-0.5207549f, 0.1079649f, -0.8468518f);
  // One direction serves both results: times the radius 2 it is the position, and times the
  // outward speed 1 it is the velocity.
  ExpectVecNear(s.m_v3Position, d * 2.0f, 1e-5f);
  ExpectVecNear(s.m_v3Velocity, d, 1e-6f);
}

TEST_F(ParticleEmitterKinds, EveryKindFillsTheCommonFieldsAndLeavesOrientationAndSizeFactor) {
  PointRig point;
  point.m_oSettings.m_fRotBias = 0.5f;
  point.m_oSettings.m_fRotSpeedMean = 3.0f;
  point.m_oSettings.m_fRotSpeedBias = 1.0f;
  zCParticleTank& tank = point.m_oObject.GetTank();
  // A record the tank gives back with the values of a particle that lived there before.
  zSParticle& old = tank.m_aParticles[tank.AllocParticle()];
  // None of these are values a birth would write, so each one tells whether its field was set
  // again or left alone.
  old.m_eOrient = 2;
  old.m_fSizeFactor = 3.0f;
  old.m_v3Axis1 = zCVec3(1.0f, 1.0f, 1.0f);
  old.m_v2Extra = zCVec2(4.0f, 4.0f);
  old.m_fUvSlide = 7.0f;
  // The record was the first one allocated, so its index is 0. Killing it lets the next Emit take
  // the same record, with the old values still in it.
  tank.KillParticle(0);
  // Set by hand, so that the check below sees Emit clear it. A new particle may lie outside the
  // bounds computed before, and they must not be used again.
  tank.m_bBoundsValid = 1;

  const zSParticle p = point.Emit();
  EXPECT_EQ(tank.m_bBoundsValid, 0);
  // Orientation and size factor come through from the earlier particle, because a birth does not
  // write them. Code that needs them at a known value has to set them itself.
  EXPECT_EQ(p.m_eOrient, 2u);
  EXPECT_EQ(p.m_fSizeFactor, 3.0f);
  EXPECT_EQ(p.m_v3Axis1, zCVec3());
  EXPECT_EQ(p.m_v3Axis2, zCVec3());
  EXPECT_EQ(p.m_cColor, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(p.m_v2Size, zCVec2(0.5f, 0.5f));
  EXPECT_EQ(p.m_v2Extra, zCVec2());
  EXPECT_EQ(p.m_fUvSlide, 0.0f);
  // The mean plus or minus the bias: 0 +- 0.5 for the angle and 3 +- 1 for the spin. The lower end
  // can be reached and the upper end cannot.
  for (int i = 0; i < 200; ++i) {
    const zSParticle q = point.Emit();
    EXPECT_GE(q.m_fRotation, -0.5f);
    EXPECT_LT(q.m_fRotation, 0.5f);
    EXPECT_GE(q.m_fRotationSpeed, 2.0f);
    EXPECT_LT(q.m_fRotationSpeed, 4.0f);
  }
}

TEST_F(ParticleEmitterKinds, ASphereOfRadiusZeroEmitsAtTheCentreInUnitDirections) {
  SphereRig sphere;
  // With radius 0 the offset from the centre is a zero vector and gives no direction. The velocity
  // has to come from the unit direction drawn, or its length would not be 1.
  sphere.m_oSettings.m_fRadius = 0.0f;
  sphere.m_oSettings.m_v3Speed = zCVec3(1.0f, 0.0f, 0.0f);
  sphere.m_oRuntime.m_oWorldMatrix = Translation(zCVec3(1.0f, 2.0f, 3.0f));
  // Volume and surface place particles differently, so both have to keep the direction apart from
  // the radius.
  for (bool onSurface : {true, false}) {
    sphere.m_oSettings.m_bOnSurface = onSurface;
    for (int i = 0; i < 50; ++i) {
      const zSParticle p = sphere.Emit();
      EXPECT_EQ(p.m_v3Position, zCVec3(1.0f, 2.0f, 3.0f));
      EXPECT_NEAR(p.m_v3Velocity.GetNorm(), 1.0f, 1e-5f);
    }
  }
}

TEST_F(ParticleEmitterKinds, TheSpheresVolumeHoldsEveryPositionAndItsSurfaceHasThemAtTheRadius) {
  SphereRig sphere;
  sphere.m_oSettings.m_fRadius = 1.0f;
  sphere.m_oSettings.m_bOnSurface = false;
  zFloat nearest = 1.0f;
  for (int i = 0; i < 500; ++i) {
    const zFloat distance = sphere.Emit().m_v3Position.GetNorm();
    EXPECT_LE(distance, 1.0f + 1e-6f);
    // Starts at the radius and only goes down. Particles on the surface would leave it at about 1,
    // so a value below 0.5 shows that the volume is being filled.
    nearest = std::min(nearest, distance);
  }
  EXPECT_LT(nearest, 0.5f);  // inside the ball, not on its surface
  sphere.m_oSettings.m_bOnSurface = true;
  for (int i = 0; i < 50; ++i) EXPECT_NEAR(sphere.Emit().m_v3Position.GetNorm(), 1.0f, 1e-5f);
}

TEST_F(ParticleEmitterKinds, ASphereWithoutSpeedGivesExactlyZeroVelocityWhateverTheMatrix) {
  SphereRig sphere;
  // The translation is there to show that it does not leak into the velocity, which is rotated as
  // a direction.
  sphere.m_oRuntime.m_oWorldMatrix = QuarterTurnZ(zCVec3(5.0f, 6.0f, 7.0f));
  for (int i = 0; i < 20; ++i) {
    const zSParticle p = sphere.Emit();
    EXPECT_EQ(p.m_v3Velocity.m_fX, 0.0f);
    EXPECT_EQ(p.m_v3Velocity.m_fY, 0.0f);
    EXPECT_EQ(p.m_v3Velocity.m_fZ, 0.0f);
    // EXPECT_EQ takes -0 for 0, so the sign is checked by itself. A negative direction times a
    // speed of 0, or a turn that negates a component, can give -0.
    EXPECT_FALSE(std::signbit(p.m_v3Velocity.m_fX) || std::signbit(p.m_v3Velocity.m_fY));
  }
}

TEST_F(ParticleEmitterKinds, TheSpheresSpeedPushesOutSwirlsAboutYAndAddsAlongY) {
  // (N, XZ, Y) = (2, 3, 5) on the first direction of the sequence, under no rotation.
  SphereRig sphere;
  // The first number pushes along the direction d, the second along (d.z, 0, -d.x), which is at
  // right angles to d in the xz plane, and the third is multiplied by d.y. So y gets (2 + 5) x d.y
  // = 0.756, and particles in the lower half are pushed down, not up.
  sphere.m_oSettings.m_v3Speed = zCVec3(2.0f, 3.0f, 5.0f);
  const zCVec3 d(-0.5207549f, 0.1079649f, -0.8468518f);
  const zSParticle p = sphere.Emit();
  ExpectVecNear(p.m_v3Velocity, zCVec3(2.0f * d.m_fX + 3.0f * d.m_fZ, 7.0f * d.m_fY, 2.0f * d.m_fZ - 3.0f * d.m_fX), 1e-5f);
}

TEST_F(ParticleEmitterKinds, APointEmitterFillsACubeOfHalfSizeItsRadius) {
  PointRig point;
  point.m_oSettings.m_fRandomRadius = 2.0f;
  point.m_oRuntime.m_oWorldMatrix = Translation(zCVec3(10.0f, 0.0f, 0.0f));
  zFloat farthest = 0.0f;
  for (int i = 0; i < 500; ++i) {
    const zCVec3 d = point.Emit().m_v3Position - zCVec3(10.0f, 0.0f, 0.0f);
    // Each axis is drawn by itself, so the limit holds for each component and not for the length.
    for (zFloat c : {d.m_fX, d.m_fY, d.m_fZ}) EXPECT_LE(std::fabs(c), 2.0f);
    farthest = std::max(farthest, d.GetNorm());
  }
  // A corner of the cube is 2 x sqrt(3), about 3.46, from the centre. A ball of radius 2 would
  // never give more than 2.
  EXPECT_GT(farthest, 2.0f);  // a corner of the cube, outside the ball
}

TEST_F(ParticleEmitterKinds, WithoutABiasTheVelocityIsExactlyTheMeanRotated) {
  const zCMatrix4 m = QuarterTurnZ(zCVec3(5.0f, 0.0f, 0.0f));
  const zCVec3 mean(1.0f, 2.0f, 3.0f);
  zCVec3 rotated;
  // The expected value goes through the same transform as the emitters use, so it can be compared
  // exactly. The quarter turn makes it (-2, 1, 3), and the translation of 5 has no part in it.
  zCMatrix4::TransformDirection(rotated, mean, m);
  PointRig point;
  point.m_oSettings.m_v3SpeedMean = mean;
  point.m_oRuntime.m_oWorldMatrix = m;
  BoxRig box;
  box.m_oSettings.m_v3SpeedMean = mean;
  box.m_oRuntime.m_oWorldMatrix = m;
  // Repeated, because a random part that was small but not zero could pass once by chance.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(point.Emit().m_v3Velocity, rotated);
    EXPECT_EQ(box.Emit().m_v3Velocity, rotated);
  }
  // Without a radius the position is the matrix's translation, with no random part either.
  EXPECT_EQ(point.Emit().m_v3Position, zCVec3(5.0f, 0.0f, 0.0f));
}

TEST_F(ParticleEmitterKinds, TheBoxBirthsLieInItsExtentThroughTheMatrix) {
  BoxRig box;
  box.m_oSettings.m_oExtent = zCBox3(0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 3.0f);
  box.m_oRuntime.m_oWorldMatrix = QuarterTurnZ(zCVec3(5.0f, 0.0f, 0.0f));
  // x in [0, 1] goes to y, y in [0, 2] to -x.
  for (int i = 0; i < 200; ++i) {
    const zCVec3 p = box.Emit().m_v3Position;
    // World x is 5 - y, so y in [0, 2] gives [3, 5]. That subtraction rounds, hence the tolerance
    // on x; y and z pass through unchanged.
    EXPECT_GE(p.m_fX, 3.0f - 1e-5f);
    EXPECT_LE(p.m_fX, 5.0f + 1e-5f);
    EXPECT_GE(p.m_fY, 0.0f);
    EXPECT_LE(p.m_fY, 1.0f);
    EXPECT_GE(p.m_fZ, 0.0f);
    EXPECT_LE(p.m_fZ, 3.0f);
  }
}

TEST_F(ParticleEmitterKinds, TheLifeLiesBetweenTheEndsOfTheIntervalInEitherOrder) {
  // The second interval is stored with its larger end first. A birth must still land between 3 and
  // 5, so no code may count on m_fMin being the smaller one.
  const zCFloatInterval intervals[] = {{1.0f, 2.0f}, {5.0f, 3.0f}};
  for (const zCFloatInterval& life : intervals) {
    SCOPED_TRACE(life.m_fMin);
    PointRig point;
    SphereRig sphere;
    BoxRig box;
    // The three kinds are checked with the same interval, since each has settings of its own.
    point.m_oSettings.m_oLifeTime = sphere.m_oSettings.m_oLifeTime = box.m_oSettings.m_oLifeTime = life;
    const zFloat low = std::min(life.m_fMin, life.m_fMax);
    const zFloat high = std::max(life.m_fMin, life.m_fMax);
    for (int i = 0; i < 200; ++i) {
      for (zFloat l : {point.Emit().m_fLife, sphere.Emit().m_fLife, box.Emit().m_fLife}) {
        EXPECT_GE(l, low);
        EXPECT_LE(l, high);
      }
    }
  }
}

// The velocities of a and b emitting in turn, count times each.
std::vector<zCVec3> Interleaved(PointRig& a, PointRig& b, int count) {
  std::vector<zCVec3> out;
  // a always emits first, so its velocities are at the even indices of the result and those of b
  // at the odd ones.
  for (int i = 0; i < count; ++i) {
    out.push_back(a.Emit().m_v3Velocity);
    out.push_back(b.Emit().m_v3Velocity);
  }
  return out;
}

TEST_F(ParticleEmitterKinds, EmittersOfOneKindShareTheirGeneratorAndTheResetRepeatsIt) {
  PointRig a, b;
  a.m_oSettings.m_v3SpeedBias = b.m_oSettings.m_v3SpeedBias = zCVec3(1.0f, 1.0f, 1.0f);
  std::vector<zCVec3> alone;
  // What one emitter draws with nobody else using the generator, as the reference for the
  // interleaved run.
  for (int i = 0; i < 4; ++i) alone.push_back(a.Emit().m_v3Velocity);

  zResetParticleEmitterKindRandoms();
  const std::vector<zCVec3> first = Interleaved(a, b, 4);
  // With two emitters the shared sequence is dealt out in turn: a gets draws 0 and 2, b gets 1 and
  // 3. So the second birth of a is no longer what it was alone, and b has it instead.
  EXPECT_EQ(first[0], alone[0]);
  EXPECT_NE(first[2], alone[1]);  // b took what a would have drawn next
  EXPECT_EQ(first[1], alone[1]);

  zResetParticleEmitterKindRandoms();
  // The same two emitters have already emitted, yet the run repeats. The sequence lives in the
  // shared generators, and an emitter keeps no random state of its own.
  EXPECT_EQ(Interleaved(a, b, 4), first);
}

TEST_F(ParticleEmitterKinds, APointWithoutRadiusLeavesThePositionSequenceWhereItWas) {
  PointRig spread;
  spread.m_oSettings.m_fRandomRadius = 1.0f;
  // The first position drawn after a reset, for comparison with the same draw after another
  // emitter's birth.
  const zCVec3 alone = spread.Emit().m_v3Position;
  zResetParticleEmitterKindRandoms();
  PointRig still;
  // This birth draws a life but no position, as its radius is 0. If it drew a position and threw
  // it away, the next one would differ. Emitters without a radius therefore do not disturb those
  // with one.
  still.Emit();
  EXPECT_EQ(spread.Emit().m_v3Position, alone);
}

TEST_F(ParticleEmitterKinds, BoundsAreTheTranslationPlusTheRadiusOrTheTransformedExtent) {
  SphereRig sphere;
  sphere.m_oSettings.m_fRadius = 2.0f;
  sphere.m_oRuntime.m_oWorldMatrix = Translation(zCVec3(1.0f, 2.0f, 3.0f));
  // The centre (1, 2, 3) minus and plus the radius 2 on each axis.
  ExpectBox(sphere.Bounds(), zCVec3(-1.0f, 0.0f, 1.0f), zCVec3(3.0f, 4.0f, 5.0f));

  // Rotation and scale are not looked at.
  PointRig point;
  point.m_oSettings.m_fRandomRadius = 1.0f;
  zCMatrix4 scaled = QuarterTurnZ(zCVec3(1.0f, 2.0f, 3.0f));
  // x is stretched by 4, yet the box stays the centre +- 1. Turned through the matrix it would
  // reach 4 to each side along y.
  scaled.SetRow(0, zCVec3(0.0f, 4.0f, 0.0f));
  point.m_oRuntime.m_oWorldMatrix = scaled;
  ExpectBox(point.Bounds(), zCVec3(0.0f, 1.0f, 2.0f), zCVec3(2.0f, 3.0f, 4.0f));

  BoxRig box;
  box.m_oRuntime.m_oWorldMatrix = QuarterTurnZ(zCVec3(5.0f, 0.0f, 0.0f));
  // The default extent runs from -1 to 1 on each axis. A quarter turn maps that cube onto itself,
  // so just the translation of 5 shows.
  ExpectBox(box.Bounds(), zCVec3(4.0f, -1.0f, -1.0f), zCVec3(6.0f, 1.0f, 1.0f));

  // The box given grows; it is not replaced.
  zCBox3 grown(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, 0.0f));
  sphere.m_oRuntime.GetBounds(grown);
  // The union of the origin and the sphere's box. The sphere starts at z 1, so the lower z of 0
  // comes from the box passed in, while x takes the sphere's -1.
  ExpectBox(grown, zCVec3(-1.0f, 0.0f, 0.0f), zCVec3(3.0f, 4.0f, 5.0f));
}

TEST_F(ParticleEmitterKinds, DebugDrawingPutsTheIconAtTheCentreAndTheArrowOnlyForASpeed) {
  const zCMatrix4 m = QuarterTurnZ(zCVec3(1.0f, 2.0f, 3.0f));
  PointRig point;
  point.m_oRuntime.m_oWorldMatrix = m;
  zCRecordingDrawer still;
  point.m_oRuntime.DrawDebug(still);
  // The default speed is zero, so there is no arrow, and the default radius of 0 adds no shape
  // either.
  EXPECT_EQ(still.Ops(), (std::vector<std::string>{"Icon"}));
  EXPECT_EQ(still.calls[0].points[0], zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(still.calls[0].value, 1.0f);

  point.m_oSettings.m_fRandomRadius = 0.5f;
  point.m_oSettings.m_v3SpeedMean = zCVec3(3.0f, 0.0f, 0.0f);
  zCRecordingDrawer moving;
  point.m_oRuntime.DrawDebug(moving);
  ASSERT_EQ(moving.Count("Arrow"), 1u);
  ASSERT_EQ(moving.Count("Icon"), 1u);
  // The arrow is read as the last call, so it must be drawn after the icon and after whatever
  // shows the radius.
  const auto& arrow = moving.calls.back();
  EXPECT_EQ(arrow.op, "Arrow");
  ExpectVecNear(arrow.points[0], zCVec3(1.0f, 2.0f, 3.0f), 1e-6f);
  // The mean of 3 is cut to length 1 before it is drawn, so the arrow tells the direction and not
  // the speed. Turned from x to y, it ends one unit above the centre.
  ExpectVecNear(arrow.points[1], zCVec3(1.0f, 3.0f, 3.0f), 1e-6f);  // the unit mean, turned to y
  EXPECT_EQ(arrow.colour, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(arrow.value, 0.3f);

  // Just below the threshold: no direction worth drawing.
  point.m_oSettings.m_v3SpeedMean = zCVec3(0.0017f, 0.0f, 0.0f);
  zCRecordingDrawer slow;
  point.m_oRuntime.DrawDebug(slow);
  // The speed is small but not zero, so the check has to be against a length and not for equality
  // with zero. Normalising a vector this short would mostly show rounding.
  EXPECT_EQ(slow.Count("Arrow"), 0u);

  BoxRig box;
  box.m_oSettings.m_oExtent = zCBox3(0.0f, 0.0f, 0.0f, 2.0f, 2.0f, 2.0f);
  box.m_oSettings.m_v3SpeedMean = zCVec3(0.0f, 0.0f, 1.0f);
  box.m_oRuntime.m_oWorldMatrix = m;
  zCRecordingDrawer boxDrawer;
  box.m_oRuntime.DrawDebug(boxDrawer);
  ASSERT_GE(boxDrawer.calls.size(), 2u);
  EXPECT_EQ(boxDrawer.calls[0].op, "Icon");
  // The icon sits at the centre of the extent, not at the emitter's origin: (1, 1, 1) turns into
  // (-1, 1, 1), and the translation (1, 2, 3) makes it (0, 3, 4).
  ExpectVecNear(boxDrawer.calls[0].points[0], zCVec3(0.0f, 3.0f, 4.0f), 1e-6f);
  EXPECT_EQ(boxDrawer.Count("Arrow"), 1u);
  EXPECT_GT(boxDrawer.calls.size(), 2u);  // the box between them

  SphereRig sphere;
  sphere.m_oSettings.m_v3Speed = zCVec3(1.0f, 0.0f, 0.0f);
  sphere.m_oRuntime.m_oWorldMatrix = m;
  zCRecordingDrawer sphereDrawer;
  sphere.m_oRuntime.DrawDebug(sphereDrawer);
  EXPECT_EQ(sphereDrawer.Count("Icon"), 1u);
  // A sphere's speed points a different way for each particle, so there is no one direction an
  // arrow could show.
  EXPECT_EQ(sphereDrawer.Count("Arrow"), 0u);
  EXPECT_GE(sphereDrawer.calls.size(), 2u);  // the sphere of radius 1
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

// The saved text of the settings with the class's own stored version replaced by 1.<minor>.
std::string WithStoredMinor(std::string text, const char* className, int current, int minor) {
  const std::string from = "(1." + std::to_string(current) + ")";
  // The search starts at the class name, because the base classes in the same text carry versions
  // of their own that must stay as they are. With current 2 and minor 0, "(1.2)" becomes "(1.0)".
  const size_t at = text.find(from, text.find(className));
  EXPECT_NE(at, std::string::npos) << text;
  if (at != std::string::npos) text.replace(at, from.size(), "(1." + std::to_string(minor) + ")");
  return text;
}

// Inserts a leading vector as files of minor 0 held it, before the line that starts with key.
std::string WithLeadingVector(std::string text, const std::string& key) {
  const size_t at = text.find(key);
  EXPECT_NE(at, std::string::npos) << text;
  // The start of the line holding the key. If the key is on the first line, rfind gives npos, and
  // adding 1 wraps to 0, the start of the text.
  const size_t line = text.rfind('\n', at) + 1;
  // 9 is used by none of the values the tests save, so a loader that took this vector for a real
  // field would show it.
  text.insert(line, "\t\tfloat|m_fX=9\n\t\tfloat|m_fY=9\n\t\tfloat|m_fZ=9\n");
  return text;
}

TEST_F(ParticleEmitterKinds, OlderPointFilesKeepTheSpeedsAtZeroAndSkipTheirLeadingVector) {
  zC3dParticleEmitterPointSettings source;
  source.m_fRandomRadius = 3.0f;
  source.m_v3SpeedMean = zCVec3(1.0f, 2.0f, 3.0f);
  source.m_v3SpeedBias = zCVec3(4.0f, 5.0f, 6.0f);
  std::string text = zTestSaveText(source);
  // Without the speeds: what 1.0 and 1.1 wrote ends after the radius.
  const size_t radius = text.find("m_fRandomRadius");
  ASSERT_NE(radius, std::string::npos) << text;
  const size_t end = text.find('\n', radius) + 1;
  // Removes the lines from the end of the radius up to the last closing brace, which stays, so the
  // text is still well formed. The speeds are written after the radius, so they are what goes.
  text.erase(end, text.rfind('}') - end);

  for (int minor : {1, 0}) {
    SCOPED_TRACE(minor);
    std::string old = WithStoredMinor(text, "zC3dParticleEmitterPointSettings", 2, minor);
    // Version 1.0 had the extra vector ahead of the radius and 1.1 did not. Without the skip, the
    // radius would be read from the wrong place.
    if (minor == 0) old = WithLeadingVector(old, "float|m_fRandomRadius");
    zC3dParticleEmitterPointSettings loaded;
    // Set before the load, because the old file has no speeds: the loader must leave the fields as
    // they are and not fail on their absence.
    loaded.m_v3SpeedBias = zCVec3();
    ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
    EXPECT_EQ(loaded.m_fRandomRadius, 3.0f);
    EXPECT_EQ(loaded.m_v3SpeedMean, zCVec3());
    EXPECT_EQ(loaded.m_v3SpeedBias, zCVec3());
  }
}

TEST_F(ParticleEmitterKinds, AnOldSphereFileSkipsItsLeadingVector) {
  zC3dParticleEmitterSphereSettings source;
  source.m_v3Speed = zCVec3(1.0f, 2.0f, 3.0f);
  source.m_fRadius = 4.0f;
  source.m_bOnSurface = false;
  const std::string text = zTestSaveText(source);
  // The speed is the first unnamed vector after the base's last member.
  const size_t base = text.find("m_bAutoEmit");
  ASSERT_NE(base, std::string::npos) << text;
  std::string old = WithStoredMinor(text, "zC3dParticleEmitterSphereSettings", 1, 0);
  // The members of a vector carry no name of their own in the text, so the speed can be found only
  // by its place after m_bAutoEmit.
  const size_t speed = old.find("float|m_fX", old.find("m_bAutoEmit"));
  old.insert(old.rfind('\n', speed) + 1, "\t\tfloat|m_fX=9\n\t\tfloat|m_fY=9\n\t\tfloat|m_fZ=9\n");
  zC3dParticleEmitterSphereSettings loaded;
  ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
  // A loader that did not skip would give (9, 9, 9) here and then lose its place before the radius
  // and the flag.
  EXPECT_EQ(loaded.m_v3Speed, zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(loaded.m_fRadius, 4.0f);
  EXPECT_FALSE(loaded.m_bOnSurface);
}

// Saves and loads through each test format, then cuts the binary form at each length short of the
// whole, the empty input included. The caller supplies the comparison, which has to name the
// fields that matter for its class.
template <class S>
void ExpectRoundTripsAndCutsFail(S& source, bool (*same)(const S&, const S&)) {
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    S copy;
    ASSERT_TRUE(format.pfnLoad(copy, saved));
    EXPECT_TRUE(same(copy, source));
  }
  const std::string bytes = zTestSaveBinary(source);
  for (size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    // Opened anew for each cut, so the count below covers the lines of this one load.
    zCLogCapture log;
    S cut;
    EXPECT_FALSE(zTestLoadBinary(cut, bytes.substr(0, length)));
    const std::string written = log.Written();
    // One line: none would hide the failure, and more would mean that the readers of nested fields
    // each report the same cut again.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
  }
  zExpectEveryCutFailsWithOneErrorLine(source);
}

TEST_F(ParticleEmitterKinds, EveryKindRoundTripsInBothFormatsAndEveryCutFailsWithOneErrorLine) {
  zC3dParticleEmitterBoxSettings box;
  // The values differ from the defaults and from each other, so a field that is not saved, or two
  // that are swapped, makes the comparison fail.
  box.m_oExtent = zCBox3(-1.0f, -2.0f, -3.0f, 4.0f, 5.0f, 6.0f);
  box.m_v3SpeedMean = zCVec3(1.0f, 0.0f, 2.0f);
  box.m_v3SpeedBias = zCVec3(0.5f, 0.25f, 0.0f);
  box.m_fRotBias = 0.75f;
  // The class is given explicitly because it cannot be deduced from a lambda. The lambda must
  // capture nothing, or it would not convert to the function pointer.
  ExpectRoundTripsAndCutsFail<zC3dParticleEmitterBoxSettings>(box, [](const auto& a, const auto& b) {
    return a.m_oExtent.m_v3Min == b.m_oExtent.m_v3Min && a.m_oExtent.m_v3Max == b.m_oExtent.m_v3Max &&
           a.m_v3SpeedMean == b.m_v3SpeedMean && a.m_v3SpeedBias == b.m_v3SpeedBias && a.m_fRotBias == b.m_fRotBias;
  });
  zC3dParticleEmitterPointSettings point;
  point.m_fRandomRadius = 2.5f;
  point.m_v3SpeedMean = zCVec3(1.0f, 2.0f, 3.0f);
  point.m_v3SpeedBias = zCVec3(0.0f, 1.0f, 0.0f);
  ExpectRoundTripsAndCutsFail<zC3dParticleEmitterPointSettings>(point, [](const auto& a, const auto& b) {
    return a.m_fRandomRadius == b.m_fRandomRadius && a.m_v3SpeedMean == b.m_v3SpeedMean && a.m_v3SpeedBias == b.m_v3SpeedBias;
  });
  zC3dParticleEmitterSphereSettings sphere;
  sphere.m_v3Speed = zCVec3(1.0f, 2.0f, 3.0f);
  sphere.m_fRadius = 0.25f;
  sphere.m_bOnSurface = false;
  ExpectRoundTripsAndCutsFail<zC3dParticleEmitterSphereSettings>(sphere, [](const auto& a, const auto& b) {
    return a.m_v3Speed == b.m_v3Speed && a.m_fRadius == b.m_fRadius && a.m_bOnSurface == b.m_bOnSurface;
  });
}

TEST_F(ParticleEmitterKinds, EachSettingsClassBuildsItsRuntimeAndTellsItsGroupOfEdits) {
  zC3dParticleEffectSetting effect;
  zCParticlesEmitter3dObject object;
  // Attached while the settings are still empty, so the runtime counted below can only come from
  // AddSettings telling the effect about the new item.
  object.m_oEffect.Attach(effect);
  zC3dParticleEmitterSphereSettings source;
  auto* settings = static_cast<zC3dParticleEmitterSphereSettings*>(effect.m_oEmitSettings.AddSettings(&source));
  ASSERT_EQ(object.m_oEffect.m_oEmitters.m_vpRuntimes.GetCount(), 1u);
  EXPECT_EQ(object.m_oEffect.m_oEmitters.m_vpRuntimes[0]->GetMetaClass(), zC3dParticleEmitterSphere::GetStaticMetaClass());
  // No sync call follows the edit. The bounds asked for next must already use the radius 3, around
  // the origin because the object was not moved.
  settings->UiSetRadius(3.0f);
  zCBox3 bounds;
  object.m_oEffect.GetEmitterBounds(bounds);
  ExpectBox(bounds, zCVec3(-3.0f, -3.0f, -3.0f), zCVec3(3.0f, 3.0f, 3.0f));
  // The other two kinds need just the link from settings to runtime class; the way an edit travels
  // is the same as for the sphere.
  EXPECT_EQ(zC3dParticleEmitterBoxSettings().GetRuntimeMetaClass(), zC3dParticleEmitterBox::GetStaticMetaClass());
  EXPECT_EQ(zC3dParticleEmitterPointSettings().GetRuntimeMetaClass(), zC3dParticleEmitterPoint::GetStaticMetaClass());
}

}  // namespace

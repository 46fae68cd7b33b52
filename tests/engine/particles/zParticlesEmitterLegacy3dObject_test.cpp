// The legacy emitter: node emission at the drawn rate, the backlog and its cap, the frame node,
// the intervals as mean and bias, and the older effectors' place in the frame.

#include "engine/particles/zParticlesEmitterLegacy3dObject.h"

#include "engine/particles/zParticleEffectors.h"
#include "zTestParticleKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Every Apply appends the effector's name to the shared log.
class zCLoggingEffector : public zI3dParticleEffector {
  Z_REFLECT_OBJECT(zCLoggingEffector, zI3dParticleEffector, 0x7E5C0010, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  // The string is a function-local static shared by all instances, so it outlives a single test.
  // SetUp clears it; otherwise a test would read names logged by an earlier one.
  static std::string& Log() {
    static std::string log;
    return log;
  }
  void Apply(zCParticleTank&, const zSParticleUpdateContext& context) override {
    Log() += m_cName;
    // The legacy object is expected to run its old effectors without an owner in the context, so
    // an effector used here cannot rely on m_pOwner.
    EXPECT_EQ(context.m_pOwner, nullptr);
  }
  char m_cName = '?';
};

void BuildLegacyRegistry() {
  // The effectors, the emitter and the logging class need rows beside the shared ones because the
  // tests reach them through their meta classes, for example with zNewInstance.
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_TEST_PARTICLE_ROWS,
      Z_META_ANNOUNCE(zC3dParticleEffectorFadeWithLife), Z_META_ANNOUNCE(zC3dParticleEffectorColorRampOld),
      Z_META_ANNOUNCE(zC3dParticleEffectorSizeRampOld),  Z_META_ANNOUNCE(zC3dParticleModSizeWithLifeOld),
      Z_META_ANNOUNCE(zCParticlesEmitterLegacy3dObject), Z_META_ANNOUNCE(zCLoggingEffector),
  };
  zBuildTestRegistry(kRows);
}

// A graph node whose world matrix the test sets.
class FrameNode : public zCBasic3dGraphNode {
 public:
  explicit FrameNode(const zCMatrix4& m) { m_mWorld = m; }
};

class LegacyEmitter : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildLegacyRegistry();
    // Puts the generator back to its start, so the random draws of a test do not depend on which
    // tests ran before it.
    zResetLegacyEmitterRandom();
    zCLoggingEffector::Log().clear();
  }
  // The particles one frame of continuous emission made.
  zUInt32 Frame(zFloat dt) {
    // The difference equals the emitted number only while no particle dies in between, which is
    // why this helper calls EmitContinuous alone and not Update.
    const zUInt32 before = m_oObject.GetLivingCount();
    const zSTimePair time{dt, 0.0f};
    m_oObject.EmitContinuous(zSParticleEmitRequest{&time, {}});
    return m_oObject.GetLivingCount() - before;
  }
  zCParticlesEmitterLegacy3dObject m_oObject;
};

TEST_F(LegacyEmitter, ANodeAtRateZeroEmitsNothingWhileItsAccumulatorDropsByEachFrame) {
  m_oObject.m_oRate = zCFloatInterval(0.0f, 0.0f);
  zSParticleEmissionNode& node = m_oObject.AddEmissionNode(zCVec3(0.0f, 1.0f, 0.0f));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Frame(0.25f), 0u);
    // The accumulator holds the seconds until the next particle, and a negative value is time
    // still owed. At rate zero no interval is added back, so three frames of 0.25 leave -0.25,
    // -0.5 and -0.75.
    EXPECT_FLOAT_EQ(node.m_fAccumulator, -0.25f * zFloat(i));
  }
}

TEST_F(LegacyEmitter, EveryEnabledNodeEmitsTheRateWhateverTheFrameLengthAndADisabledOneWaits) {
  for (zFloat dt : {1.0f / 60.0f, 0.1f, 0.35f}) {
    SCOPED_TRACE(dt);
    zCParticlesEmitterLegacy3dObject object;
    // A life of 100 seconds is far longer than the run, so the living count equals the number
    // emitted.
    object.m_oLife = zCFloatInterval(100.0f, 100.0f);
    zSParticleEmissionNode& a = object.AddEmissionNode(zCVec3());
    zSParticleEmissionNode& b = object.AddEmissionNode(zCVec3());
    zSParticleEmissionNode& off = object.AddEmissionNode(zCVec3());
    off.m_bEnabled = 0;
    // 0.125 is exact in binary, so the plain equality below catches even the smallest change to a
    // disabled node's accumulator.
    off.m_fAccumulator = 0.125f;
    const zSTimePair time{dt, 0.0f};
    // Rounds to about one second of frames. For 0.35 this is lround(2.857) = 3 frames or 1.05
    // seconds, so the two enabled nodes together should give about 210 particles.
    const int frames = int(std::lround(1.0f / dt));
    for (int i = 0; i < frames; ++i) object.EmitContinuous(zSParticleEmitRequest{&time, {}});
    const zFloat seconds = dt * zFloat(frames);
    // One either way per node, for the rounding of the accumulated steps.
    EXPECT_NEAR(zFloat(object.GetLivingCount()), 2.0f * 100.0f * seconds, 2.01f);
    // After a frame an enabled node has paid all the time it owed, so its accumulator lies between
    // zero and one emission interval, 1/100 = 0.01 seconds.
    EXPECT_GE(a.m_fAccumulator, 0.0f);
    EXPECT_LT(b.m_fAccumulator, 0.01f + 1e-5f);
    EXPECT_EQ(off.m_fAccumulator, 0.125f);
  }
  // Off and on again for all.
  zSParticleEmissionNode& node = m_oObject.AddEmissionNode(zCVec3());
  m_oObject.SetEmissionNodesEnabled(false);
  EXPECT_EQ(Frame(1.0f), 0u);
  // Time spent disabled is not owed. If it were, the frame after enabling would give about 200
  // particles instead of 100.
  EXPECT_EQ(node.m_fAccumulator, 0.0f);
  m_oObject.SetEmissionNodesEnabled(true);
  EXPECT_NEAR(zFloat(Frame(1.0f)), 100.0f, 1.0f);
}

TEST_F(LegacyEmitter, TheBacklogOfALongZeroRateIsCutAtTheCapInOneFrame) {
  m_oObject.m_oRate = zCFloatInterval(0.0f, 0.0f);
  m_oObject.m_oLife = zCFloatInterval(100.0f, 100.0f);
  zSParticleEmissionNode& node = m_oObject.AddEmissionNode(zCVec3());
  // Builds up about 10000 seconds of owed time. Adding 0.1 so often in single precision drifts,
  // hence the loose bound of -9000 below.
  for (int i = 0; i < 100000; ++i) Frame(0.1f);
  EXPECT_LT(node.m_fAccumulator, -9000.0f);
  m_oObject.m_oRate = zCFloatInterval(1000.0f, 1000.0f);
  // At 1000 per second the debt is worth about ten million particles, but one call stops at the
  // cap.
  EXPECT_EQ(Frame(0.1f), zI3dParticleEmitter::kMaxParticlesPerCall);
  // The remainder of the debt was dropped with the capped call, so this frame gives only its own
  // 0.1 * 1000 = 100 particles.
  EXPECT_NEAR(zFloat(Frame(0.1f)), 100.0f, 1.0f);
}

// The particles of one node after a fresh start of the generator.
std::vector<zSParticle> EmitFresh(zCParticlesEmitterLegacy3dObject& object, int frames) {
  // Generator, tank and accumulators all go back to their start, so two calls with equal settings
  // draw the same numbers for the same particles. Leaving out any of the three would make the
  // results incomparable.
  zResetLegacyEmitterRandom();
  object.GetTank().Clear();
  for (zSParticleEmissionNode* node : object.m_apEmissionNodes) node->m_fAccumulator = 0.0f;
  const zSTimePair time{0.05f, 0.0f};
  for (int i = 0; i < frames; ++i) object.EmitContinuous(zSParticleEmitRequest{&time, {}});
  std::vector<zSParticle> out;
  // Particles are copied out because the next call clears the tank they live in.
  for (zUInt i = 0; i < object.GetLivingCount(); ++i) out.push_back(object.GetParticle(i));
  return out;
}

void ExpectSameParticles(const std::vector<zSParticle>& a, const std::vector<zSParticle>& b) {
  // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test goes
  // on.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].m_v3Position, b[i].m_v3Position);
    EXPECT_EQ(a[i].m_v3Velocity, b[i].m_v3Velocity);
    EXPECT_EQ(a[i].m_v3Axis1, b[i].m_v3Axis1);
    EXPECT_EQ(a[i].m_v3Axis2, b[i].m_v3Axis2);
    EXPECT_EQ(a[i].m_v2Size, b[i].m_v2Size);
    EXPECT_EQ(a[i].m_fLife, b[i].m_fLife);
  }
}

TEST_F(LegacyEmitter, WithoutAFrameNodeTheFrameFlagsChangeNothing) {
  zSParticleEmissionNode& node = m_oObject.AddEmissionNode(zCVec3(0.0f, 2.0f, 0.0f));
  node.m_v3Position = zCVec3(1.0f, 2.0f, 3.0f);
  node.m_v3VelocitySpread = zCVec3(1.0f, 1.0f, 1.0f);
  node.m_v3PositionSpread = zCVec3(0.5f, 0.5f, 0.5f);
  node.m_fAspect = 2.0f;
  // The reference run is taken with the frame flags still at their defaults and no frame node set;
  // the second run differs only in the three flags.
  const std::vector<zSParticle> plain = EmitFresh(m_oObject, 4);
  ASSERT_FALSE(plain.empty());
  node.m_bOriented = 1;
  node.m_bVelocityInFrame = 0;
  node.m_bPositionThroughFrame = 0;
  ExpectSameParticles(EmitFresh(m_oObject, 4), plain);
  for (const zSParticle& p : plain) {
    EXPECT_EQ(p.m_v3Axis1, zCVec3());
    // The position spread is a full width centred on the node, so 0.5 allows at most 0.25 to
    // either side.
    for (zFloat d : {p.m_v3Position.m_fX - 1.0f, p.m_v3Position.m_fY - 2.0f, p.m_v3Position.m_fZ - 3.0f})
      EXPECT_LE(std::fabs(d), 0.25f);
    // The height is the drawn width times the aspect, here exactly twice the width.
    EXPECT_EQ(p.m_v2Size.m_fY, 2.0f * p.m_v2Size.m_fX);
  }
}

TEST_F(LegacyEmitter, AFrameNodeTurnsAndPlacesTheParticlesAndOrientsThemWhenAsked) {
  // Vectors are multiplied as rows: x turns to y, y turns to -x, z stays, and row 3 moves by 10
  // along x.
  zCMatrix4 m = zCMatrix4::Identity;
  m.SetRow(0, zCVec3(0.0f, 1.0f, 0.0f));
  m.SetRow(1, zCVec3(-1.0f, 0.0f, 0.0f));
  m.SetRow(3, zCVec3(10.0f, 0.0f, 0.0f));
  FrameNode frame(m);
  m_oObject.m_pFrameNode = &frame;
  m_oObject.m_oSize = zCFloatInterval(0.5f, 0.5f);
  zSParticleEmissionNode& node = m_oObject.AddEmissionNode(zCVec3(1.0f, 0.0f, 0.0f));
  node.m_v3Position = zCVec3(1.0f, 0.0f, 0.0f);
  node.m_fAspect = 2.0f;

  // Through the frame, the position (1,0,0) turns to (0,1,0) and moves to (10,1,0), while the
  // velocity is turned but not moved.
  const zSParticle through = EmitFresh(m_oObject, 1).at(0);
  EXPECT_EQ(through.m_v3Velocity, zCVec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(through.m_v3Position, zCVec3(10.0f, 1.0f, 0.0f));

  node.m_bVelocityInFrame = 0;
  node.m_bPositionThroughFrame = 0;
  // With both flags off the velocity stays as given and the position only gets the frame's
  // translation, (1,0,0) + (10,0,0), without the turn.
  const zSParticle offset = EmitFresh(m_oObject, 1).at(0);
  EXPECT_EQ(offset.m_v3Velocity, zCVec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(offset.m_v3Position, zCVec3(11.0f, 0.0f, 0.0f));

  // The first axis along the velocity at the size, the second across it and the frame's z at the
  // height; the particle moved by half of each.
  node.m_bOriented = 1;
  const zSParticle oriented = EmitFresh(m_oObject, 1).at(0);
  EXPECT_EQ(oriented.m_v3Axis1, zCVec3(0.5f, 0.0f, 0.0f));
  // The second axis is size times aspect long, 0.5 * 2 = 1. Its sign along y is left open, which
  // is why the expected position is computed from the axes instead of written out.
  EXPECT_NEAR(oriented.m_v3Axis2.GetNorm(), 1.0f, 1e-6f);
  EXPECT_NEAR(zCVec3::Dot(oriented.m_v3Axis1, oriented.m_v3Axis2), 0.0f, 1e-6f);
  EXPECT_NEAR(oriented.m_v3Axis2.m_fZ, 0.0f, 1e-6f);
  const zCVec3 moved = zCVec3(11.0f, 0.0f, 0.0f) + oriented.m_v3Axis1 * 0.5f + oriented.m_v3Axis2 * 0.5f;
  EXPECT_EQ(oriented.m_v3Position, moved);
  EXPECT_EQ(oriented.m_eOrient, 0u);
}

TEST_F(LegacyEmitter, TheIntervalsReadAsMeanAndBiasAndABiasNeverFallsBelowAThousandth) {
  m_oObject.m_oSize = zCFloatInterval(1.0f, 3.0f);
  // Mean is half the sum of the ends and bias half their distance, so 1 to 3 reads as 2 and 1.
  // Setting one keeps the other: mean 5 with bias 1 gives 4 to 6.
  EXPECT_EQ(m_oObject.UIGetParticleSizeMean(), 2.0f);
  EXPECT_EQ(m_oObject.UIGetParticleSizeBias(), 1.0f);
  m_oObject.UISetParticleSizeMean(5.0f);
  EXPECT_EQ(m_oObject.m_oSize.m_fMin, 4.0f);
  EXPECT_EQ(m_oObject.m_oSize.m_fMax, 6.0f);
  m_oObject.UISetParticleSizeBias(0.0f);
  EXPECT_FLOAT_EQ(m_oObject.m_oSize.m_fMin, 4.999f);
  EXPECT_FLOAT_EQ(m_oObject.m_oSize.m_fMax, 5.001f);
  m_oObject.UISetParticlePerSecondBias(-3.0f);
  // A negative bias is raised to 0.001 and not mirrored to 3. The tolerance is needed because
  // subtracting ends near 100 loses digits in single precision.
  EXPECT_NEAR(m_oObject.UIGetParticlePerSecondBias(), 0.001f, 1e-5f);
  EXPECT_FLOAT_EQ(m_oObject.UIGetParticlePerSecondMean(), 100.0f);
  m_oObject.UISetParticleLifeTimeBias(2.0f);
  EXPECT_EQ(m_oObject.m_oLife.m_fMin, 1.0f);
  EXPECT_EQ(m_oObject.m_oLife.m_fMax, 5.0f);

  // Setting one size collapses the interval to a point, without the minimum bias of the setters
  // above, and passes the value on to the tank as its maximum size.
  m_oObject.SetParticleSize(0.75f);
  EXPECT_EQ(m_oObject.m_oSize.m_fMin, 0.75f);
  EXPECT_EQ(m_oObject.m_oSize.m_fMax, 0.75f);
  EXPECT_EQ(m_oObject.GetTank().m_fParticleMaxSize, 0.75f);
}

TEST_F(LegacyEmitter, TheOldEffectorsRunInArrayOrderOnlyWhileParticlesLiveAndTimeGoesOn) {
  for (char name : {'a', 'b', 'c'}) {
    auto* effector = static_cast<zCLoggingEffector*>(zNewInstance(*zCLoggingEffector::GetStaticMetaClass()));
    effector->m_cName = name;
    // An inactive effector stays in the array but is skipped, so "b" must be missing from the log
    // while the order of the others holds.
    effector->m_bActive = name != 'b';
    m_oObject.m_apOldEffectors.Append(effector);
  }
  const zSTimePair frame{0.1f, 0.0f};
  m_oObject.Update(&frame);
  EXPECT_EQ(zCLoggingEffector::Log(), "");  // nothing lives yet
  m_oObject.AddEmissionNode(zCVec3());
  m_oObject.EmitContinuous(zSParticleEmitRequest{&frame, {}});
  ASSERT_GT(m_oObject.GetLivingCount(), 0u);
  // A zero time step must not run the effectors even though particles are alive now.
  const zSTimePair still{0.0f, 0.0f};
  m_oObject.Update(&still);
  EXPECT_EQ(zCLoggingEffector::Log(), "");
  m_oObject.Update(&frame);
  EXPECT_EQ(zCLoggingEffector::Log(), "ac");
}

TEST_F(LegacyEmitter, TheAddedOldEffectorsAreTheOlderKindsWithTheirLifeScales) {
  zCFloatRamp sizes;
  // The second argument is a lifetime and is stored as its reciprocal: 2 gives 0.5, 4 gives 0.25,
  // and the 0.5 passed to AddSizeWithLife gives 2. The ramps are kept by pointer, so a caller's
  // ramp must outlive its use by the effector.
  m_oObject.AddSizeRampOld(&sizes, 2.0f);
  m_oObject.AddColorRampOld(&m_oObject.m_oColorRamp, 4.0f);
  m_oObject.AddSizeWithLife(3.0f, 0.5f);
  m_oObject.AddFadeWithLife();
  ASSERT_EQ(m_oObject.m_apOldEffectors.GetCount(), 4u);
  auto* size = static_cast<zC3dParticleEffectorSizeRampOld*>(m_oObject.m_apOldEffectors[0]);
  EXPECT_EQ(size->m_pRamp, &sizes);
  EXPECT_EQ(size->m_fLifeScale, 0.5f);
  auto* colour = static_cast<zC3dParticleEffectorColorRampOld*>(m_oObject.m_apOldEffectors[1]);
  EXPECT_EQ(colour->m_pRamp, &m_oObject.m_oColorRamp);
  EXPECT_EQ(colour->m_fLifeScale, 0.25f);
  EXPECT_EQ(colour->m_bWithAlpha, 0);
  auto* withLife = static_cast<zC3dParticleModSizeWithLifeOld*>(m_oObject.m_apOldEffectors[2]);
  EXPECT_EQ(withLife->m_fLifeScale, 2.0f);
  EXPECT_EQ(withLife->m_fScale, 3.0f);
  EXPECT_EQ(m_oObject.m_apOldEffectors[3]->GetMetaClass(), zC3dParticleEffectorFadeWithLife::GetStaticMetaClass());
}

TEST_F(LegacyEmitter, AutomaticEmissionRunsWithoutTheEmittingFlagAndTheCallbackSeesEachParticle) {
  ASSERT_FALSE(m_oObject.IsEmitting());
  m_oObject.AddEmissionNode(zCVec3());
  m_oObject.m_cParticleColor = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  zUInt32 seen = 0;
  const zSTimePair time{0.1f, 0.0f};
  zSParticleEmitRequest request{&time, {}};
  request.m_oCallback.m_pTarget = &seen;
  // A lambda without captures converts to the plain function pointer, so the counter has to travel
  // through m_pTarget. The colour check inside shows that the callback runs after the colour is
  // set.
  request.m_oCallback.m_pfnInvoke = [](void* target, zSParticle& p) {
    ++*static_cast<zUInt32*>(target);
    EXPECT_EQ(p.m_cColor, zCColor(1.0f, 0.0f, 0.0f, 1.0f));
  };
  m_oObject.EmitAuto(request);
  EXPECT_NEAR(zFloat(m_oObject.GetLivingCount()), 10.0f, 1.0f);
  EXPECT_EQ(seen, m_oObject.GetLivingCount());
}

}  // namespace

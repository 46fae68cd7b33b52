// The emitter base: continuous emission at exact rates, bursts, the cap per call, and the saved
// versions of the emitter settings.

#include "common/core/zLogCapture.h"
#include "common/math/zScalar.h"
#include "common/reflection/zFieldConstraint.h"
#include "zTestParticleKinds.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each test here runs a test emitter inside an effect object. SetUp adds the settings and then
// attaches the effect, and the tests change the settings afterwards through m_pSettings, so each
// emission call has to pick up the current values. Frame and Burst each make one call and return
// how far the emitter's running total m_uEmitted rose. The emission accumulator, the remaining
// emission time and the burst generator carry over from call to call, so the order of calls within
// a test matters.
class ParticleEmission : public ::testing::Test {
 protected:
  void SetUp() override {
    static const zSMetaTypeAnnouncement kRows[] = {Z_TEST_PARTICLE_ROWS};
    zBuildTestRegistry(kRows);
    // The burst generator outlives a test. Without this reset, tests that compare bursts with a
    // fresh zCRandom would depend on which tests ran before them.
    zResetParticleBurstRandom();
    // The tests edit the object that AddSettings returns, not m_oSource.
    m_pSettings = static_cast<zCTestEmitterSettings*>(m_oSettings.m_oEmitSettings.AddSettings(&m_oSource));
    m_oObject.m_oEffect.Attach(m_oSettings);
  }

  zCTestEmitter& Emitter() { return zTestEmitterOf(m_oObject.m_oEffect); }
  // Particles emitted by one frame of continuous emission.
  zUInt32 Frame(zFloat dt) {
    // m_uEmitted is never reset here, so the count of one call is the difference between two
    // readings.
    const zUInt32 before = Emitter().m_uEmitted;
    const zSTimePair time{dt, 0.0f};
    Emitter().EmitContinuous(zSParticleEmitRequest{&time, {}}, m_oObject);
    return Emitter().m_uEmitted - before;
  }
  zUInt32 Burst() {
    // A burst also arms the emission duration, so a test may call this for that effect alone, even
    // with a batch of 0.
    const zUInt32 before = Emitter().m_uEmitted;
    Emitter().EmitBurst(m_oObject, {});
    return Emitter().m_uEmitted - before;
  }
  // Edits go through the group, as the editor's.
  template <class V>
  void Set(void (zI3dParticleEmitterSetting::*setter)(V), V value) {
    (m_pSettings->*setter)(value);
  }

  zCTestEmitterSettings m_oSource;
  zC3dParticleEffectSetting m_oSettings;
  zCTestEmitterSettings* m_pSettings = nullptr;
  // Declared last, so it is destroyed first, while the settings its effect is attached to still
  // exist.
  zCParticlesEmitter3dObject m_oObject;
};

// At rate 10 a particle is due every 0.1 s, and the accumulator holds the wait until the next one.
// The first frame of 0.25 s emits at 0, 0.1 and 0.2; the next is due at 0.3, which leaves 0.05.
// The second frame emits at 0.05 and 0.15, and the one due at 0.25 falls to the third frame with a
// wait of about 0.
TEST_F(ParticleEmission, ContinuousEmissionFollowsTheRateInSinglePrecisionWhateverTheFrameLength) {
  Set(&zI3dParticleEmitterSetting::UiSetEmissionRate, 10.0f);
  std::vector<zUInt32> counts;
  std::vector<zFloat> accumulators;
  for (int i = 0; i < 4; ++i) {
    counts.push_back(Frame(0.25f));
    accumulators.push_back(Emitter().m_fTimeAccumulator);
  }
  EXPECT_EQ(counts, (std::vector<zUInt32>{3, 2, 3, 2}));
  EXPECT_NEAR(accumulators[0], 0.05f, 1e-6f);
  EXPECT_NEAR(accumulators[1], 0.0f, 1e-6f);

  // A wait of 0 makes a particle due at once, so the one-second run below starts from a known
  // phase.
  Emitter().m_fTimeAccumulator = 0.0f;
  zUInt32 total = 0;
  // Each frame is shorter than the 0.1 s between particles, so most emit nothing. Births at 0, 0.1
  // and so on up to 0.9 make ten; the one due at 1.0 belongs to the next frame.
  for (int i = 0; i < 60; ++i) total += Frame(1.0f / 60.0f);
  EXPECT_EQ(total, 10u);
}

TEST_F(ParticleEmission, ARateAtOrBelowTheThresholdEmitsNothingAndKeepsTheAccumulator) {
  for (zFloat rate : {0.0f, 1e-7f, -5.0f}) {
    SCOPED_TRACE(rate);
    Set(&zI3dParticleEmitterSetting::UiSetEmissionRate, rate);
    // The value is not zero, so clearing the accumulator would show, and 0.125 is exact in binary,
    // so it can be compared for equality.
    Emitter().m_fTimeAccumulator = 0.125f;
    EXPECT_EQ(Frame(1.0f), 0u);
    EXPECT_EQ(Emitter().m_fTimeAccumulator, 0.125f);
  }
}

TEST_F(ParticleEmission, AnEmissionDurationLetsTheFramesItCoversEmitAndStopsAfterwards) {
  Set(&zI3dParticleEmitterSetting::UiSetEmissionRate, 10.0f);
  Set(&zI3dParticleEmitterSetting::UiSetEmissionDuration, 1.0f);
  EXPECT_EQ(Frame(0.3f), 0u) << "nothing armed the duration yet";
  // The batch is 0, so this burst emits nothing and only sets the remaining time to the full 1.0.
  EXPECT_EQ(Burst(), 0u);
  // Each frame takes 0.3 from the remaining time. The fourth starts with 0.1 left and still emits
  // as a whole frame, ending at -0.2; only a frame that starts with no time left emits nothing.
  for (zFloat left : {0.7f, 0.4f, 0.1f, -0.2f}) {
    SCOPED_TRACE(left);
    EXPECT_GT(Frame(0.3f), 0u);
    EXPECT_NEAR(Emitter().m_fRemainingEmissionTime, left, 1e-6f);
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(0.3f), 0u);
  Burst();
  EXPECT_GT(Frame(0.3f), 0u) << "every burst arms it again";

  // Without a duration emission never stops by itself.
  Set(&zI3dParticleEmitterSetting::UiSetEmissionDuration, 0.0f);
  // Ten frames of 0.3 s run well past the time left from the last burst, so a limit still in force
  // would show. Three seconds at rate 10 give 30, give or take one for the wait carried over from
  // earlier frames.
  zUInt32 total = 0;
  for (int i = 0; i < 10; ++i) {
    const zUInt32 n = Frame(0.3f);
    EXPECT_GT(n, 0u) << i;
    total += n;
  }
  EXPECT_NEAR(zFloat(total), 30.0f, 1.0f);
}

TEST_F(ParticleEmission, ABurstEmitsTheBatchAndUpToTheBiasMoreFromItsOwnSequence) {
  Set(&zI3dParticleEmitterSetting::UiSetEmissionBatch, 5u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Burst(), 5u);

  // With a batch of 0 the count is the random part alone.
  Set(&zI3dParticleEmitterSetting::UiSetEmissionBatch, 0u);
  Set(&zI3dParticleEmitterSetting::UiSetEmissionBatchBias, 3u);
  // Starts the sequence over, so the counts below begin at its first draw whatever the 20 bursts
  // above used.
  zResetParticleBurstRandom();
  std::vector<zUInt32> counts;
  bool seen[4] = {};
  for (int i = 0; i < 200; ++i) {
    const zUInt32 n = Burst();
    // Has to stop the test on failure, because n indexes the four entries of seen next.
    ASSERT_LE(n, 3u);
    seen[n] = true;
    counts.push_back(n);
  }
  for (bool s : seen) EXPECT_TRUE(s) << "every count of 0..3 comes up";

  // One draw per burst from a generator that starts at 1: the same counts again after a reset.
  zResetParticleBurstRandom();
  zCRandom expected;
  // The random part is the draw modulo bias + 1, so a bias of 3 gives 0 to 3; a draw of 10, for
  // instance, would add 10 % 4 = 2.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(counts[i], expected.NextInt() % 4u) << i;
}

// Bias + 1 wraps to 0 in 32 bits and cannot serve as a divisor, so the draw is taken whole. The
// comparison also relies on the first three draws not exceeding the cap of 65536 per call.
TEST_F(ParticleEmission, TheLargestBiasDoesNotDivideByZero) {
  Set(&zI3dParticleEmitterSetting::UiSetEmissionBatchBias, 4294967295u);
  zCRandom expected;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Burst(), expected.NextInt());
}

TEST_F(ParticleEmission, OneCallEmitsAtMostTheCapAndDropsTheRestOfItsFrame) {
  Set(&zI3dParticleEmitterSetting::UiSetEmissionRate, 1e9f);
  // The frame asks for about 1e9 * 0.1 = 100 million particles and gets 65536.
  EXPECT_EQ(Frame(0.1f), 65536u);
  EXPECT_EQ(Emitter().m_fTimeAccumulator, 0.0f);
  // A frame of no length would still emit if the dropped particles had been kept as a backlog.
  EXPECT_EQ(Frame(0.0f), 0u);

  // Bursts have the same cap: of 70000 particles, 4464 are dropped.
  Set(&zI3dParticleEmitterSetting::UiSetEmissionBatch, 70000u);
  EXPECT_EQ(Burst(), 65536u);
}

TEST_F(ParticleEmission, TheCallbackSeesEveryNewParticleRightAfterItsEmitterFilledIt) {
  Set(&zI3dParticleEmitterSetting::UiSetEmissionBatch, 4u);
  std::vector<zFloat> lives;
  // The lambda captures nothing, so it converts to a plain function pointer; the vector reaches it
  // through the void pointer stored beside it.
  const zSParticleCallback callback{[](void* target, zSParticle& p) {
                                      static_cast<std::vector<zFloat>*>(target)->push_back(p.m_fLife);
                                      p.m_fLife = 9.0f;
                                    },
                                    &lives};
  Emitter().EmitBurst(m_oObject, callback);
  // The callback reads the life of 1 the emitter wrote, and its own 9 is still there afterwards,
  // so it runs after the fill and nothing overwrites it.
  EXPECT_EQ(lives, (std::vector<zFloat>{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(m_oObject.GetParticle(3).m_fLife, 9.0f) << "the callback may change the record";
}

// An emitter setting as a file stored it at version 1.<minor>: every value it had differs from the
// defaults.
std::string StoredEmitterText(int minor) {
  // A default object is saved only to borrow its opening lines, from "Object=" through the brace,
  // so the type names in the text match the current classes.
  zCTestEmitterSettings current;
  const std::string saved = zTestSaveText(current);
  const size_t from = saved.find("Object=");
  std::string chain = saved.substr(from, saved.find("{\n", from) + 2 - from);
  // Relies on the current version being 1.7. After a version change find returns npos and replace
  // throws std::out_of_range, so this text and the fields below must be updated together.
  const size_t version = chain.find("(1.7)");
  chain.replace(version, 5, "(1." + std::to_string(minor) + ")");
  std::string t = "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n" + chain + "\tfloat|m_fEmissionRate=4\n\tbool|m_bActive=0\n";
  if (minor >= 1) t += "\tuint|m_uEmissionBatch=7\n";
  if (minor >= 2) t += "\t\tfloat|m_tMin=3\n\t\tfloat|m_tMax=5\n";
  // Only version 3 has these three floats. The reader must step over them without disturbing the
  // fields that follow.
  if (minor == 3) t += "\t\tfloat|m_fX=9\n\t\tfloat|m_fY=9\n\t\tfloat|m_fZ=9\n";
  if (minor >= 5) t += "\tfloat|m_fRotBias=0.5\n\tfloat|m_fRotSpeedMean=1.5\n\tfloat|m_fRotSpeedBias=2.5\n";
  if (minor >= 6) t += "\tuint|m_uEmissionBatchBias=6\n";
  if (minor >= 7) t += "\tfloat|m_fEmissionDuration=8\n\tbool|m_bAutoEmit=1\n";
  return t + "}\n";
}

std::string EmitterSummary(const zI3dParticleEmitterSetting& s) {
  char text[256];
  // One string lets a single comparison cover the whole set of fields, and %g prints 0.5 or 3 just
  // as the expected texts spell them.
  std::snprintf(text, sizeof text, "rate %g active %d batch %u life %g-%g rot %g,%g,%g bias %u duration %g auto %d",
                s.m_fEmissionRate, s.m_bActive, s.m_uEmissionBatch, s.m_oLifeTime.m_fMin, s.m_oLifeTime.m_fMax,
                s.m_fRotBias, s.m_fRotSpeedMean, s.m_fRotSpeedBias, s.m_uEmissionBatchBias, s.m_fEmissionDuration,
                s.m_bAutoEmit);
  return text;
}

// The editor stores a rate and a duration of at least 0 and a rotation spread between 0 and 2 pi.
TEST_F(ParticleEmission, TheEditorKeepsRateDurationAndRotationSpreadWithinTheirBounds) {
  const struct {
    zUInt32 id;
    zFloat given;
    zFloat stored;
  } cases[] = {{0x4bef5fb, -5.0f, 0.0f},   {0x4bef5fb, 12.0f, 12.0f}, {0x6d37f66, -1.0f, 0.0f},
               {0x5d144b0, -0.5f, 0.0f},   {0x5d144b0, 1.5f, 1.5f},   {0x5d144b0, 7.0f, z2PI}};
  const zCMetaClass* meta = zI3dParticleEmitterSetting::GetStaticMetaClass();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const zCMetaProperty* property = meta->FindPropertyById(c.id, false);
    ASSERT_NE(property, nullptr);
    zFloat value = c.given;
    // Sets the value through the property, where the bounds apply. A value out of range is still
    // accepted and stored at the nearest bound: -5 becomes 0, and 7 becomes 2 pi, about 6.28.
    ASSERT_TRUE(zSetMemberValue(*property, m_pSettings, zCValueHolder(zTMetaTypeOf<zFloat>(), &value, false), -1));
    const zFloat stored = c.id == 0x4bef5fb ? m_pSettings->m_fEmissionRate
                          : c.id == 0x6d37f66 ? m_pSettings->m_fEmissionDuration
                                              : m_pSettings->m_fRotBias;
    EXPECT_EQ(stored, c.stored);
  }
}

TEST_F(ParticleEmission, EachStoredVersionOfTheSettingsReadsWhatItHeld) {
  struct Case {
    int minor;
    const char* expected;
  };
  // Fields a version did not have keep their defaults, such as a life of 1-2 in versions 0 and 1.
  const Case cases[] = {
      {0, "rate 4 active 0 batch 0 life 1-2 rot 0,0,0 bias 0 duration 0 auto 0"},
      {1, "rate 4 active 0 batch 7 life 1-2 rot 0,0,0 bias 0 duration 0 auto 0"},
      {2, "rate 4 active 0 batch 7 life 3-5 rot 0,0,0 bias 0 duration 0 auto 0"},
      {3, "rate 4 active 0 batch 7 life 3-5 rot 0,0,0 bias 0 duration 0 auto 0"},  // the vector is skipped
      {5, "rate 4 active 0 batch 7 life 3-5 rot 0.5,1.5,2.5 bias 0 duration 0 auto 0"},
      {6, "rate 4 active 0 batch 7 life 3-5 rot 0.5,1.5,2.5 bias 6 duration 0 auto 0"},
      {7, "rate 4 active 0 batch 7 life 3-5 rot 0.5,1.5,2.5 bias 6 duration 8 auto 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minor);
    // A new object for each case, so no value read from one version can pass for a default in the
    // next.
    zCTestEmitterSettings settings;
    ASSERT_TRUE(zTestLoadText(settings, StoredEmitterText(c.minor)));
    EXPECT_EQ(EmitterSummary(settings), c.expected);
  }
}

TEST_F(ParticleEmission, TheSettingsRoundTripInBothFormatsAndACutBinaryFileFailsWithOneErrorLine) {
  zCTestEmitterSettings source;
  // Loaded from text whose values all differ from the defaults, so a field that a format loses
  // shows up in the comparison.
  ASSERT_TRUE(zTestLoadText(source, StoredEmitterText(7)));
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCTestEmitterSettings copy;
    ASSERT_TRUE(format.pfnLoad(copy, saved));
    EXPECT_EQ(EmitterSummary(copy), EmitterSummary(source));
  }
  // Every cut of the binary file fails and says so once.
  const std::string bytes = zTestSaveBinary(source);
  // Covers each proper prefix, from the empty file to one byte short of the whole.
  for (size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    // A new capture for each cut, so the count below covers that cut's lines alone.
    zCLogCapture log;
    zCTestEmitterSettings cut;
    EXPECT_FALSE(zTestLoadBinary(cut, bytes.substr(0, length)));
    const std::string written = log.Written();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
  }
}

}  // namespace

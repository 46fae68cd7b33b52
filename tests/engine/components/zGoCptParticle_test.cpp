// The particle component: emission over frames, impulses and their countdown, emission at a place,
// the setters' clamps, the effector rates of a file that holds a life of 0, the saved versions from
// 1.0 to 1.12, the effect node's turn and the emission bounds.

#include "engine/components/zGoCptParticle.h"

#include "common/math/zDrawParams.h"
#include "common/math/zRecordingDrawer.h"
#include "engine/cine/zCineTestBlocs.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zParticleEffectors.h"
#include "engine/particles/zParticleEmitterKinds.h"
#include "engine/particles/zParticlesEmitterLegacy3dObject.h"
#include "engine/render/zMaterial.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zEffectCptTestData.h"
#include "zParticleCptProbe.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks the particle component and the particle effect component in a scene without a window.
// Each of the two fixtures attaches one component to an owner, and the tests register that owner
// themselves, because values set earlier are only stored and reach the emitter or effect at
// registration. Time passes only through the scene's Update or a direct call such as EmitAt, after
// which the tests read living counts, emission records and effectors. The file tests save a
// component as text, rewrite that text into an older or newer version and load it into a fresh
// component.
class ParticleComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildEffectCptRegistry();
    // Emission draws on shared random state; resetting it lets each test begin with the same
    // sequence, whatever ran before.
    zResetLegacyEmitterRandom();
    m_oOwner.m_pScene = &m_oScene;
    m_oOwner.AddComponent("particles"_zl, &m_oParticles);
  }
  // Members are destroyed in reverse order, the component before its owner, so the owner must be
  // stopped and unregistered here while the component still exists. A test that did neither passes
  // both checks by.
  void TearDown() override {
    if (m_oOwner.IsStarted()) m_oOwner.Stop();
    if (m_oOwner.IsRegistered()) m_oOwner.Unregister();
  }
  // Advances the whole scene, not the component directly, so the owner must be registered for the
  // time to reach it. Frames(4, 0.1f) passes about 0.4 s.
  void Frames(int count, zFloat dt) {
    const zSTimePair frame{dt, 0.0f};
    for (int i = 0; i < count; ++i) m_oScene.Update(&frame);
  }
  // Goes through the emitter, so the tests call it only after Register.
  zUInt32 Living() { return m_oParticles.GetEmitter()->GetLivingCount(); }

  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCptParticle m_oParticles;
};

// The text of a component saved at 1.12 rewritten as an older version: the header's version, and
// the rows that version did not have taken out.
std::string AsVersion(const std::string& text, const char* version) {
  // The header must read exactly 1.12. The batch row is matched together with its value 0, so it
  // is taken out only for a component that left its batch at 0.
  std::string old = zCineTestReplace(text, "zCGoCptParticle[4062192](1.12)", std::string("zCGoCptParticle[4062192](") + version + ")");
  return zCineTestReplace(old, "\tuint|m_uParticleBatch=0\n", "");
}

// Everything from the first line holding the word to the record's close.
std::string DropFrom(const std::string& text, const std::string& word) {
  // Backs up from the word to the start of its line, and looks for the last closing brace at the
  // start of a line, so the indented braces of nested records are passed over. With the word "b=",
  // the lines "a", "b=1", "c=2", "}" become "a", "}".
  const size_t from = text.rfind('\n', text.find(word)) + 1;
  const size_t close = text.rfind("\n}");
  return text.substr(0, from) + text.substr(close + 1);
}

TEST_F(ParticleComponent, TenParticlesPerSecondForOneSecondOfFramesGiveTenLivingParticles) {
  // Only the start switch is set, so this measures the default rate of 10 per second. The
  // tolerance of one allows for a particle due right at the edge of the last frame.
  m_oParticles.m_bEmitsOnStart = true;
  m_oOwner.Register();
  m_oOwner.Start();
  EXPECT_TRUE(m_oParticles.IsEmitting());
  Frames(60, 1.0f / 60.0f);
  EXPECT_NEAR(double(Living()), 10.0, 1.0);
  m_oParticles.StopAndClear();
  EXPECT_EQ(Living(), 0u);
  EXPECT_EQ(m_oParticles.GetEmitter()->GetTank().m_aParticles.GetCount(), 0u) << "the records are emptied too";
  EXPECT_FALSE(m_oParticles.IsEmitting());
}

TEST_F(ParticleComponent, TheEmitterNodeMovesUnderTheGivenParentOrIsLeftWithoutOne) {
  m_oParticles.SetEmitterParent(&m_oScene.m_oSceneGraph.m_oRoot);  // not registered: no node, nothing
  m_oOwner.Register();
  zCBasic3dGraphNode* pNode = zEmitterNodeOf(m_oParticles);
  ASSERT_NE(pNode, nullptr);
  zI3dGraphNode* pRoot = &m_oScene.m_oSceneGraph.m_oRoot;
  ASSERT_EQ(pNode->GetParent(), pRoot);
  // Counted while the emitter's node is still under the root, so that the move shows as exactly
  // one child fewer.
  const zUInt32 rootChildren = pRoot->GetChildCount();
  zCBasic3dGraphNode mount;
  m_oParticles.SetEmitterParent(&mount);
  EXPECT_EQ(pNode->GetParent(), &mount);
  EXPECT_EQ(mount.GetChildCount(), 1u);
  EXPECT_EQ(pRoot->GetChildCount(), rootChildren - 1) << "detached from the old parent";
  // A null parent only detaches the node. It lives on, and the next call can attach it again.
  m_oParticles.SetEmitterParent(nullptr);
  EXPECT_EQ(pNode->GetParent(), nullptr);
  EXPECT_EQ(mount.GetChildCount(), 0u);
  // The node returns to the root before mount, a local of this test, is destroyed.
  m_oParticles.SetEmitterParent(pRoot);
  EXPECT_EQ(pNode->GetParent(), pRoot);
}

// The impulse lasts 0.5 s, counted down by scene frames. The checks fall at 0.4 s and 0.6 s, not
// at 0.5 s, where summed steps of 0.1 could round to either side.
TEST_F(ParticleComponent, AnImpulseStopsEmittingAfterItsDurationAndAContinuousEmitterIgnoresTheCountdown) {
  m_oParticles.SetTotalDuration(0.5f);
  m_oOwner.Register();
  m_oOwner.Start();
  EXPECT_FALSE(m_oParticles.IsEmitting()) << "neither on start nor triggered";
  m_oParticles.Trigger();
  EXPECT_TRUE(m_oParticles.IsEmitting());
  Frames(4, 0.1f);
  EXPECT_TRUE(m_oParticles.IsEmitting()) << "0.4 s of 0.5";
  Frames(2, 0.1f);
  EXPECT_FALSE(m_oParticles.IsEmitting());
  const zUInt32 made = Living();
  // Half a second at the default 10 per second.
  EXPECT_NEAR(double(made), 5.0, 1.0);
  Frames(3, 0.1f);
  // At most, not equal: particles may reach the end of their life during these frames, but none
  // may be added.
  EXPECT_LE(Living(), made) << "nothing more after the impulse";

  // The start switch is what makes the emitter continuous. Trigger is called once more with the
  // duration of 0.5 s still set, and two seconds of frames do not end the emission.
  m_oParticles.SetEmitsOnStart(true);
  m_oParticles.Trigger();
  Frames(20, 0.1f);
  EXPECT_TRUE(m_oParticles.IsEmitting()) << "a continuous emitter emits past any impulse";
}

TEST_F(ParticleComponent, EmitAtEmitsAtThePlaceAndLeavesAnEmitterThatWasNotEmittingAsItWas) {
  // Without a position bias the particles start at the given place itself. The tolerance of 1 on x
  // below leaves room for their speed.
  m_oParticles.m_v3PosBias = zCVec3();
  m_oParticles.m_fParticlePerSecond = 100.0f;
  m_oOwner.Register();
  ASSERT_FALSE(m_oParticles.IsEmitting());
  // Emits within the call, with no scene frame and an owner that was registered but not started:
  // 0.1 s at 100 per second is about ten particles. The emitter's node stays at the place
  // afterwards.
  m_oParticles.EmitAt(zCVec3(7.0f, 0.0f, 0.0f), zCQuaternion(), zSTimePair{0.1f, 0.0f});
  EXPECT_FALSE(m_oParticles.IsEmitting());
  ASSERT_GT(Living(), 0u);
  EXPECT_NEAR(m_oParticles.GetEmitter()->GetParticle(0).m_v3Position.m_fX, 7.0f, 1.0f);
  EXPECT_EQ(zEmitterNodeOf(m_oParticles)->GetPosition(), zCVec3(7.0f, 0.0f, 0.0f));
}

TEST_F(ParticleComponent, TheSettersClampLifeSizeRateAndDuration) {
  // The setter and getter are member pointers, so one loop serves all rows. The mean and bias are
  // the state before the call, value is what the setter receives and expected is what the getter
  // must return.
  struct Case {
    const char* what;
    void (zCGoCptParticle::*set)(zFloat);
    zFloat (zCGoCptParticle::*get)() const;
    zFloat mean, bias, value, expected;
  };
  // A mean is held at or above its bias, and a bias between 0 and its mean: a life mean of 0.2
  // with bias 0.5 becomes 0.5, and a bias of 3 with mean 1 becomes 1. A life mean also has a floor
  // of 0.001, which matters when the bias is 0. Rate and duration stop at 0.
  const Case cases[] = {
      {"life mean 0 with bias 0", &zCGoCptParticle::SetLifeMean, &zCGoCptParticle::GetLifeMean, 1.0f, 0.0f, 0.0f, 0.001f},
      {"life mean below its bias", &zCGoCptParticle::SetLifeMean, &zCGoCptParticle::GetLifeMean, 1.0f, 0.5f, 0.2f, 0.5f},
      {"life bias above the mean", &zCGoCptParticle::SetLifeBias, &zCGoCptParticle::GetLifeBias, 1.0f, 0.0f, 3.0f, 1.0f},
      {"life bias below 0", &zCGoCptParticle::SetLifeBias, &zCGoCptParticle::GetLifeBias, 1.0f, 0.5f, -1.0f, 0.0f},
      {"size mean below its bias", &zCGoCptParticle::SetSizeMean, &zCGoCptParticle::GetSizeMean, 0.2f, 0.1f, 0.0f, 0.1f},
      {"size bias above the mean", &zCGoCptParticle::SetSizeBias, &zCGoCptParticle::GetSizeBias, 0.2f, 0.0f, 1.0f, 0.2f},
      {"a negative rate", &zCGoCptParticle::SetParticlePerSecond, &zCGoCptParticle::GetParticlePerSecond, 1.0f, 0.0f, -4.0f, 0.0f},
      {"a negative duration", &zCGoCptParticle::SetTotalDuration, &zCGoCptParticle::GetTotalDuration, 1.0f, 0.0f, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh component for each row, so no row inherits values from the one before. It is never
    // registered, so the clamps have to work without a running emitter.
    zCGoCptParticle particles;
    // Chooses which pair of fields receives the starting values. They are written directly, as
    // going through the setters would already clamp them. The rate and duration rows fall to the
    // size pair, which has no part in their results.
    const bool life = c.get == &zCGoCptParticle::GetLifeMean || c.get == &zCGoCptParticle::GetLifeBias;
    (life ? particles.m_fLifeMean : particles.m_fSizeMean) = c.mean;
    (life ? particles.m_fLifeBias : particles.m_fSizeBias) = c.bias;
    (particles.*c.set)(c.value);
    EXPECT_FLOAT_EQ((particles.*c.get)(), c.expected);
  }
}

// Fields written directly stand for loaded values, which bypass the setters' clamps. Registration
// must therefore cope with a life of 0 by itself, without changing the stored field.
TEST_F(ParticleComponent, ASetterReappliesOnlyOnceRegisteredAndALoadedLifeOfZeroGivesFiniteRates) {
  m_oParticles.SetParticlePerSecond(30.0f);  // before registration: stored only
  m_oParticles.m_fLifeMean = 0.0f;           // as a file may hold it
  m_oParticles.m_fLifeBias = 0.0f;
  m_oParticles.m_bSmallerWithLife = true;
  m_oOwner.Register();
  zCParticlesEmitterLegacy3dObject& emitter = *m_oParticles.GetEmitter();
  EXPECT_EQ(emitter.m_oRate.m_fMin, 30.0f);
  EXPECT_EQ(m_oParticles.m_fLifeMean, 0.0f) << "the stored life stays as loaded";
  auto* colorRamp = zEffectorOf<zC3dParticleEffectorColorRampOld>(m_oParticles);
  auto* sizeRamp = zEffectorOf<zC3dParticleEffectorSizeRampOld>(m_oParticles);
  auto* sizeWithLife = zEffectorOf<zC3dParticleModSizeWithLifeOld>(m_oParticles);
  auto* fade = zEffectorOf<zC3dParticleEffectorFadeWithLife>(m_oParticles);
  ASSERT_TRUE(colorRamp && sizeRamp && sizeWithLife && fade);
  // The life of 0 counts as 0.001 when the scale is worked out: 1 / 0.001 = 1000. Dividing by the
  // stored value would give infinity.
  EXPECT_FLOAT_EQ(colorRamp->m_fLifeScale, 1000.0f);
  EXPECT_FLOAT_EQ(sizeRamp->m_fLifeScale, 1000.0f);
  EXPECT_FLOAT_EQ(sizeWithLife->m_fLifeScale, 1000.0f);

  m_oParticles.SetParticlePerSecond(12.0f);
  // The rate is an interval whose two ends are both set: the minimum was read after registration,
  // the maximum is read after this call.
  EXPECT_EQ(emitter.m_oRate.m_fMax, 12.0f);
  // Mode 2 turns the fade effector off and leaves the colour ramp on; the effectors are switched
  // in place, so the pointers fetched above still serve.
  m_oParticles.SetColorAlphaMode(2);
  EXPECT_FALSE(fade->m_bActive);
  EXPECT_TRUE(colorRamp->m_bActive);
  // The mode's number goes to the material unchanged, and mode 1 leaves self-illumination off.
  m_oParticles.SetMaterialAlphaMode(1);
  EXPECT_EQ(emitter.GetMaterial()->m_eAlphaMode, 1u);
  EXPECT_FALSE(emitter.GetMaterial()->m_bSelfIllum);
}

TEST_F(ParticleComponent, ATurnedEffectNodeTurnsSpeedAndAccelerationButNotThePositionBias) {
  m_oParticles.m_v3SpeedMean = zCVec3(0.0f, 5.0f, 0.0f);
  m_oParticles.m_v3SpeedBias = zCVec3(0.0f, 2.0f, 0.0f);
  m_oParticles.m_v3AccelBias = zCVec3(0.0f, 3.0f, 0.0f);
  m_oParticles.m_v3PosBias = zCVec3(0.0f, 4.0f, 0.0f);
  m_oOwner.Register();
  // A quarter turn about z takes +y to -x.
  const zFloat h = std::sqrt(0.5f);
  zEffectNodeOf(m_oParticles)->m_qRotation = zCQuaternion(0.0f, 0.0f, h, h);
  // The rotation above was written straight into the node, which applies nothing. Calling a setter
  // on the registered component makes it work out the emission record again.
  m_oParticles.SetAspectRatio(1.0f);  // applies even unchanged
  const zSParticleEmissionNode& record = zEmissionRecordOf(m_oParticles);
  // The turned vectors carry rounding errors and need a tolerance. The position bias is compared
  // exactly below, because it is passed on without a turn.
  const auto expectNear = [](const zCVec3& v, const zCVec3& e) {
    EXPECT_NEAR(v.m_fX, e.m_fX, 1e-5f);
    EXPECT_NEAR(v.m_fY, e.m_fY, 1e-5f);
    EXPECT_NEAR(v.m_fZ, e.m_fZ, 1e-5f);
  };
  expectNear(record.m_v3Velocity, zCVec3(-5.0f, 0.0f, 0.0f));
  // Spreads turn as plain vectors and keep their sign, so a bias of +2 along y becomes -2 along x.
  expectNear(record.m_v3VelocitySpread, zCVec3(-2.0f, 0.0f, 0.0f));
  // The acceleration bias is found in this field of the record.
  expectNear(record.m_v3ReservedSpread, zCVec3(-3.0f, 0.0f, 0.0f));
  EXPECT_EQ(record.m_v3PositionSpread, zCVec3(0.0f, 4.0f, 0.0f));
}

TEST_F(ParticleComponent, TheBoundsAreTheEmissionBoxAroundTheEmissionPoint) {
  m_oParticles.m_v3PosBias = zCVec3(2.0f, 4.0f, 6.0f);
  m_oParticles.m_fSizeMean = 1.0f;
  m_oParticles.SetEmissionPosition(zCVec3(10.0f, 0.0f, 0.0f));
  zCBox3 box;
  m_oParticles.GetBounds(box);
  // The half extent is half the position bias plus half the diagonal of a particle of size 1: 2 /
  // 2 + 0.707107 in x, 4 / 2 + 0.707107 in y, 6 / 2 + 0.707107 in z. The owner is not registered,
  // so the bounds come from the component's fields alone.
  EXPECT_NEAR(box.m_v3Min.m_fX, 10.0f - 1.707107f, 1e-5f);
  EXPECT_NEAR(box.m_v3Max.m_fY, 2.707107f, 1e-5f);
  EXPECT_NEAR(box.m_v3Max.m_fZ, 3.707107f, 1e-5f);
  // Turned a quarter about z, the box's x and y extents swap.
  const zFloat h = std::sqrt(0.5f);
  m_oParticles.SetEmissionRotation(zCQuaternion(0.0f, 0.0f, h, h));
  m_oParticles.GetBounds(box);
  // Widths are compared here, not corners, so the check does not depend on where the turned box is
  // centred.
  EXPECT_NEAR(box.m_v3Max.m_fX - box.m_v3Min.m_fX, 2.0f * 2.707107f, 1e-4f);
  EXPECT_NEAR(box.m_v3Max.m_fY - box.m_v3Min.m_fY, 2.0f * 1.707107f, 1e-4f);
}

TEST_F(ParticleComponent, FilesBeforeSixGiveTheAlphaModeFromTheirAdditiveAndBinarySwitches) {
  // Cuts the material alpha mode and every row after it, which leaves the part of the record that
  // version 1.5 also reads.
  const std::string text = DropFrom(zTestSaveGraphText(m_oParticles), "\tuint|m_eMaterialAlphaMode=");
  const struct {
    const char* additive;
    const char* binary;
    zUInt32 mode;
  } cases[] = {{"1", "1", 4}, {"1", "0", 4}, {"0", "1", 1}, {"0", "0", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.additive) + c.binary);
    std::string old = zCineTestReplace(text, "(1.12)", "(1.5)");
    // The two old switches go in at the places where 1.5 expects them: additive before the
    // smaller-with-life row, binary before the colour ramp.
    old = zCineTestReplace(old, "\tbool|m_bSmallerWithLife=", std::string("\tbool|bIsAdditive=") + c.additive + "\n\tbool|m_bSmallerWithLife=");
    old = zCineTestReplace(old, "\tm_oColorRamp=", std::string("\tbool|bIsBinary=") + c.binary + "\n\tm_oColorRamp=");
    zCGoCptParticle loaded;
    // No row of the table expects 0, so a mode that was not derived while loading would show.
    loaded.m_eMaterialAlphaMode = 0;
    ASSERT_TRUE(zTestLoadGraphText(loaded, old)) << old;
    EXPECT_EQ(loaded.m_eMaterialAlphaMode, c.mode);
    // The rate keeps its default, so the added rows have not disturbed the reading of the others.
    EXPECT_FLOAT_EQ(loaded.m_fParticlePerSecond, 10.0f);
  }
}

TEST_F(ParticleComponent, VersionTenReadsTheGrabbedGroupsAndElevenTheWholeSetting) {
  zC3dParticleEffectorDampingSettings dampingSettings;  // the group keeps a copy
  auto* damping = &dampingSettings;
  damping->m_fForce = 0.25f;
  m_oParticles.m_oParticleSetting.m_oEffectorSettings.AddSettings(damping);
  const std::string text = zTestSaveGraphText(m_oParticles);
  // Version 1.10 had the three groups directly in the component's record. The next lines take out
  // the setting's own row and its pair of braces and keep what stood between them; the 3 skips a
  // tab, a brace and a line break.
  const size_t open = text.find("\tm_oParticleSetting=");
  const size_t body = text.find("\t{\n", open) + 3;
  const size_t close = text.rfind("\t}\n\tuint|m_uParticleBatch");
  std::string ten = text.substr(0, open) + text.substr(body, close - body) + text.substr(close + 3);
  // In 1.10 the groups also went by other row names, which contain the call that fetched them.
  ten = zCineTestReplace(ten, "m_oEffectorSettings=", "m_oParticleSetting.GrabEffectors()=");
  ten = zCineTestReplace(ten, "m_oEmitSettings=", "m_oParticleSetting.GrabEmitters()=");
  ten = zCineTestReplace(ten, "m_oRenderSettings=", "m_oParticleSetting.GrabRenderers()=");
  // Three layouts of the same data: flat groups without the batch row, the nested setting without
  // the batch row, and the text exactly as saved.
  for (const auto& [version, data] : {std::pair{"1.10", AsVersion(ten, "1.10")}, std::pair{"1.11", AsVersion(text, "1.11")},
                                      std::pair{"1.12", text}}) {
    SCOPED_TRACE(version);
    zCGoCptParticle loaded;
    ASSERT_TRUE(zTestLoadGraphText(loaded, data)) << data;
    const auto& items = loaded.m_oParticleSetting.m_oEffectorSettings.m_vpSettings;
    ASSERT_EQ(items.GetCount(), 1u);
    // The cast checks that the item came back as its own derived type; the force then checks its
    // contents.
    auto* item = dynamic_cast<zC3dParticleEffectorDampingSettings*>(items[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_fForce, 0.25f);
  }
}

TEST_F(ParticleComponent, TheCurrentVersionRoundTripsAndCutOrNewerRecordsAreRefusedWithOneLine) {
  // These values cover a float, a vector, a mode, an integer and a ramp key.
  m_oParticles.m_fLifeBias = 0.5f;
  m_oParticles.m_v3AccelBias = zCVec3(1.0f, 2.0f, 3.0f);
  m_oParticles.m_eColorAlphaMode = 2;
  m_oParticles.m_uParticleBatch = 7;
  m_oParticles.m_fAspectRatio = 2.0f;
  m_oParticles.m_oSizeRamp.SetKey(0.5f, 3.0f);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCGoCptParticle loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(m_oParticles)));
    // Comparing the two saved forms covers each saved field at once, without a check for each.
    EXPECT_EQ(format.pfnSave(loaded), format.pfnSave(m_oParticles));
    EXPECT_EQ(loaded.m_uParticleBatch, 7u);
  }
  zExpectEveryCutFailsWithOneErrorLine(m_oParticles);
  const std::string text = zTestSaveGraphText(m_oParticles);
  // A newer minor version and a newer major one are both refused.
  for (const char* version : {"1.13", "2.0"}) {
    SCOPED_TRACE(version);
    zCGoCptParticle loaded;
    // GoogleTest allows one capture of stderr at a time, so the capture begun here is ended by
    // GetCapturedStderr within the same pass.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadGraphText(loaded, zCineTestReplace(text, "(1.12)", std::string("(") + version + ")")));
    EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  }
}

// The delayed variants reuse DrawDebug over their own selection: what it is asked to draw, and how.
class SelectionWatch : public zCGoCptParticle {
 public:
  bool DrawSelection(zIDebugDrawer&, const zSGoDrawParams& params) override {
    hovered.push_back(params.m_bHovered != 0 && params.m_bSelected == 0);
    return true;
  }
  // One entry for each call, so its size also counts the calls. True means drawn as hovered and
  // not as selected.
  std::vector<bool> hovered;
};

TEST(ParticleComponentDebug, OnlyAStoppedSceneDrawsTheSelectionAsHoveredAndTheComponentItselfDrawsNothing) {
  zCGameScene scene;
  SelectionWatch watch;
  zCRecordingDrawer drawer;
  // The three calls step through the conditions: no scene gives no call, a stopped scene gives
  // one, and a running scene adds none.
  watch.DrawDebug(drawer);
  EXPECT_TRUE(watch.hovered.empty()) << "no scene, no editor";
  watch.m_pScene = &scene;
  watch.DrawDebug(drawer);
  EXPECT_EQ(watch.hovered, std::vector<bool>{true});
  scene.m_bPlaying = true;
  watch.DrawDebug(drawer);
  EXPECT_EQ(watch.hovered.size(), 1u) << "a running scene";

  // The component proper has no shapes of its own, so even in a stopped scene the drawer receives
  // nothing.
  zCGoCptParticle plain;
  plain.m_pScene = &scene;
  scene.m_bPlaying = false;
  plain.DrawDebug(drawer);
  EXPECT_TRUE(drawer.calls.empty());
  EXPECT_TRUE(plain.DrawSelection(drawer, zSGoDrawParams())) << "the owner draws no box";
}

// ---------------------------------------------------------------------------------------------------
// Particle effect

class ParticleEffectComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildEffectCptRegistry();
    zC3dParticleEmitterPointSettings pointSettings;  // the group keeps a copy
  auto* point = &pointSettings;
    // A burst of 5 at the start, then 20 per second, each living exactly 10 s. No particle dies of
    // age within a test, so the counts change only by emission or clearing.
    point->m_uEmissionBatch = 5;
    point->m_fEmissionRate = 20.0f;
    point->m_oLifeTime = zCFloatInterval(10.0f, 10.0f);
    // The setting goes in before any test registers the owner, as the effect is built from the
    // settings at registration.
    m_oEffect.m_oParticleSetting.m_oEmitSettings.AddSettings(point);
    m_oOwner.m_pScene = &m_oScene;
    m_oOwner.AddComponent("effect"_zl, &m_oEffect);
  }
  // No test of this fixture starts the owner, so unregistering is enough. It must happen before
  // the members are destroyed, the component first.
  void TearDown() override {
    if (m_oOwner.IsRegistered()) m_oOwner.Unregister();
  }
  // In the scene's emitter updater.
  bool Listed() {
    // Asks both the effect's own flag and the scene for its updater. It needs an effect, so it is
    // called only after Register.
    return m_oEffect.GetEffect()->IsRegistered() && zCParticlesEmitterUpdater::Find(m_oScene.m_oUpdaters);
  }

  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCptParticleEffect m_oEffect;
};

TEST_F(ParticleEffectComponent, PlayActivatesAndListsTheEffectAndStoppingLetsItsParticlesLiveOn) {
  m_oEffect.Play();
  EXPECT_EQ(m_oEffect.GetEffect(), nullptr) << "nothing to play before registration";
  m_oOwner.Register();
  zCParticlesEmitter3dObject& effect = *m_oEffect.GetEffect();
  EXPECT_EQ(effect.m_pNode, m_oEffect.GetNode());
  EXPECT_EQ(m_oEffect.GetNode()->GetParent(), &m_oScene.m_oSceneGraph.m_oRoot);
  // Registration alone builds the effect but does not list it; that takes Play.
  EXPECT_FALSE(Listed());
  m_oEffect.Play();
  EXPECT_TRUE(effect.IsEmitting());
  EXPECT_TRUE(Listed());
  // The burst comes within Play itself, before any frame has run.
  EXPECT_EQ(effect.GetLivingCount(), 5u) << "the start's burst";
  const zSTimePair frame{0.1f, 0.0f};
  m_oScene.Update(&frame);
  const zUInt32 living = effect.GetLivingCount();
  // One frame of 0.1 s at 20 per second adds about two.
  EXPECT_GT(living, 5u);

  // Ends only the births: the effect stays listed, so that its living particles are still updated.
  m_oEffect.StopEmitting();
  EXPECT_FALSE(effect.IsEmitting());
  m_oScene.Update(&frame);
  EXPECT_EQ(effect.GetLivingCount(), living) << "no new particle, and the living ones go on";
  EXPECT_TRUE(Listed()) << "listed while particles live";

  m_oEffect.StopAndClear();
  EXPECT_EQ(effect.GetLivingCount(), 0u);
  // StopAndClear empties the effect at once, but it leaves the list only during the next update,
  // hence this frame.
  m_oScene.Update(&frame);
  EXPECT_FALSE(Listed()) << "an empty, stopped effect leaves the list by itself";
}

TEST_F(ParticleEffectComponent, DrawDebugDrawsTheSettingShapesAndInAStoppedSceneTheSelectionFirst) {
  zCRecordingDrawer unregistered;
  m_oEffect.DrawDebug(unregistered);
  EXPECT_TRUE(unregistered.calls.empty()) << "no effect to draw";
  m_oOwner.Register();
  zCRecordingDrawer selection;
  EXPECT_FALSE(m_oEffect.DrawSelection(selection, zSGoDrawParams())) << "the owner still draws its box";
  ASSERT_FALSE(selection.calls.empty()) << "the point emitter's shapes";
  // The operations of one pass over the setting's shapes, used as the measure for the two
  // DrawDebug calls below.
  const std::vector<std::string> shapes = selection.Ops();

  zCRecordingDrawer edited;
  m_oEffect.DrawDebug(edited);
  // In a stopped scene DrawDebug calls DrawSelection and then draws the setting, so the same
  // operations appear twice in a row.
  std::vector<std::string> twice = shapes;
  twice.insert(twice.end(), shapes.begin(), shapes.end());
  EXPECT_EQ(edited.Ops(), twice) << "the selection's call, then the setting's own";

  // A running scene drops the selection's pass, which leaves the shapes once.
  m_oScene.m_bPlaying = true;
  zCRecordingDrawer running;
  m_oEffect.DrawDebug(running);
  EXPECT_EQ(running.Ops(), shapes);
  m_oScene.m_bPlaying = false;
}

TEST_F(ParticleEffectComponent, TheResyncingWorldMatrixRebindsTheListsFirstAndThePlainOneOnlyMoves) {
  zC3dParticleEffectorDampingSettings damping;  // the group keeps a copy
  m_oEffect.m_oParticleSetting.m_oEffectorSettings.AddSettings(&damping);
  zCMatrix4 before = zCMatrix4::Identity;
  // Row 3 holds the translation. Each of the three matrices moves along a different axis, so a
  // stale one cannot pass for the current one.
  before.SetRow(3, zCVec3(1.0f, 0.0f, 0.0f));
  m_oEffect.SetWorldMatrix(before, true);
  EXPECT_EQ(m_oEffect.m_m4World, before) << "kept for the registration";
  m_oOwner.Register();
  zC3dParticleEffect& effect = m_oEffect.GetEffect()->m_oEffect;
  // One runtime for each setting: the point emitter from SetUp and the damping effector added
  // above.
  ASSERT_EQ(effect.m_oEmitters.m_vpRuntimes.GetCount(), 1u);
  ASSERT_EQ(effect.m_oEffectors.m_vpRuntimes.GetCount(), 1u);
  auto* emitter = static_cast<zI3dParticleEmitter*>(effect.m_oEmitters.m_vpRuntimes[0]);
  auto* effector = static_cast<zI3dParticleEffector*>(effect.m_oEffectors.m_vpRuntimes[0]);
  EXPECT_EQ(emitter->m_oWorldMatrix, before) << "registration hands the stored matrix over";
  EXPECT_EQ(m_oEffect.GetNode()->GetScene(), &m_oScene.m_oSceneGraph) << "the effect reaches the scene";
  EXPECT_FALSE(m_oEffect.GetEffect()->IsRegistered()) << "nothing waits to start in a new effect";

  // An edit that tells nobody: only a rebinding brings it to the runtime.
  static_cast<zI3dParticleEffectorSetting*>(m_oEffect.m_oParticleSetting.m_oEffectorSettings.m_vpSettings[0])->m_bActive = false;
  zCMatrix4 moved = zCMatrix4::Identity;
  moved.SetRow(3, zCVec3(0.0f, 2.0f, 0.0f));
  // The new matrix reaches the existing emitter runtime, while the effector runtime keeps its old
  // active flag although its setting is now off.
  m_oEffect.SetWorldMatrix(moved);
  EXPECT_EQ(emitter->m_oWorldMatrix, moved);
  EXPECT_EQ(effector->m_bActive, 1) << "the plain form does not rebind";

  zCMatrix4 resynced = zCMatrix4::Identity;
  resynced.SetRow(3, zCVec3(0.0f, 0.0f, 3.0f));
  m_oEffect.SetWorldMatrix(resynced, true);
  // The runtimes are fetched from the lists again, as the rebinding may have put others in place
  // of those the pointers referred to.
  emitter = static_cast<zI3dParticleEmitter*>(effect.m_oEmitters.m_vpRuntimes[0]);
  effector = static_cast<zI3dParticleEffector*>(effect.m_oEffectors.m_vpRuntimes[0]);
  EXPECT_EQ(effector->m_bActive, 0) << "rebound to the edited setting";
  EXPECT_EQ(emitter->m_oWorldMatrix, resynced) << "the matrix after the rebinding";
  EXPECT_EQ(m_oEffect.m_m4World, resynced);
}

TEST_F(ParticleEffectComponent, AVersionZeroFileDropsAnUnnamedBoolAndFloat) {
  const std::string text = zTestSaveGraphText(m_oEffect);
  std::string old = zCineTestReplace(text, "zCGoCptParticleEffect[97598990](1.1)", "zCGoCptParticleEffect[97598990](1.0)");
  // Version 1.0 held a bool and a float without names ahead of the setting. Loading has to read
  // past both to reach the setting.
  old = zCineTestReplace(old, "\tm_oParticleSetting=", "\tbool|=1\n\tfloat|=2.500000\n\tm_oParticleSetting=");
  zCGoCptParticleEffect loaded;
  ASSERT_TRUE(zTestLoadGraphText(loaded, old)) << old;
  // The point emitter is still found, so reading went on at the right place after the two dropped
  // values.
  EXPECT_EQ(loaded.m_oParticleSetting.m_oEmitSettings.m_vpSettings.GetCount(), 1u);
  zCGoCptParticleEffect current;
  testing::internal::CaptureStderr();
  // Takes the same text back to 1.1, with the extra rows left in. The pattern includes the base
  // class name so that it matches the component's own header and not just any record marked 1.0.
  EXPECT_FALSE(zTestLoadGraphText(current, zCineTestReplace(old, "(1.0)|zCGoComponent", "(1.1)|zCGoComponent")))
      << "a current file holds no such values";
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
}

}  // namespace

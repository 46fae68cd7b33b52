#include "game/run/zVhLocator.h"

#include "engine/components/zFxGo.h"
#include "engine/game/zGameCallScheduler.h"
#include "engine/game/zGameTestWorld.h"
#include "engine/game/zTestCalls.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zLocator.h"
#include "engine/scene3d/zSkeleton.h"
#include "engine/particles/zTestParticleKinds.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "zTestSerialize.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A node whose world matrix is whatever the test sets.
class zCLocatorTestNode : public zI3dGraphNode {
 public:
  void ComputeWorldMatrix(zCMatrix4& out) override { out = m_m4; }
  zCMatrix4 m_m4;
};

// Rows are the images of x, y and z, then the translation: rotations of a quarter turn whose
// products differ in every order.
zCMatrix4 Rows(const zCVec3& x, const zCVec3& y, const zCVec3& z, const zCVec3& t) {
  zCMatrix4 m;
  m.SetRow(0, x);
  m.SetRow(1, y);
  m.SetRow(2, z);
  m.SetRow(3, t);
  return m;
}
const zCMatrix4 kPoint = Rows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0});   // L: about z, then +x
const zCMatrix4 kBone = Rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 2, 0});    // B: about y, then +2y
const zCMatrix4 kWorld = Rows({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 10});  // W: about x, then +10z

// Where the matrix takes the point (1, 0, 0), as a row vector.
zCVec3 Probe(const zCMatrix4& m) { return m.GetRow(0) + m.GetTranslation(); }

// A two-bone skeleton ("root", "gun") under a geometry with two named points: "muzzle" on the
// bone "gun" and "flag" on no bone; an animated and a plain object of it on one node.
class VhLocators : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oSkeleton.AddBone("root"_zl);
    m_oSkeleton.AddBone("gun"_zl).m_uParentId = 0;
    for (zUInt32 i = 0; i < 2; ++i) m_oSkeleton.ComputeLocalBind(i);
    m_oSkeleton.Rebuild();
    m_oGeometry.m_hSkeleton = &m_oSkeleton;
    for (const char* name : {"muzzle", "flag"}) {
      zCLocator& dummy = m_oGeometry.m_vLocators.AppendDefault();
      dummy.m_m4Transform = kPoint;
      dummy.m_sName = zCString(zCStringView::FromSz(name));
      if (std::string(name) == "muzzle") dummy.m_sParentName = "gun"_zl;
    }
    m_rGeometry.GetHandle() = &m_oGeometry;
    m_oBones.m_vMatrices.Append(zCMatrix4::Identity);
    m_oBones.m_vMatrices.Append(kBone);
    m_pAnimated = new zCAnimGraphic3dObject();
    m_pAnimated->AddGeometry(m_rGeometry);
    m_pAnimated->SetExternalBoneMatrices(&m_oBones);
    m_pPlain = new zCGraphic3dObject();
    m_pPlain->AddGeometry(m_rGeometry);
    m_oNode.AddObject(m_pAnimated);
    m_oNode.AddObject(m_pPlain);
    m_oNode.m_m4 = kWorld;
    m_oNode.UpdateTransforms(true);
  }
  void TearDown() override {
    m_oNode.RemoveObject(m_pAnimated);
    m_oNode.RemoveObject(m_pPlain);
    delete m_pAnimated;
    delete m_pPlain;
    m_rGeometry.Release();
    m_oGeometry.m_hSkeleton.Release();
  }

  zCSkeleton m_oSkeleton;
  zCGeometry m_oGeometry;
  zCTResourceRef<zCGeometry> m_rGeometry;
  zSBoneMatrices m_oBones;
  zCLocatorTestNode m_oNode;
  zCAnimGraphic3dObject* m_pAnimated = nullptr;
  zCGraphic3dObject* m_pPlain = nullptr;
};

struct zSLocatorCase {
  const char* name;
  const char* bindTo;
  bool animated;
  zInt32 bone;
  bool point;
  zCVec3 world;   // L x B x W, B x W, L x W or W on (1, 0, 0)
  zCVec3 object;  // B x L, B, L or the identity
};

const zSLocatorCase kLocatorCases[] = {
    {"bone and point", "muzzle", true, 1, true, {0, 1, 13}, {-1, 0, -1}},
    {"bone only, named after the bone", "gun", true, 1, false, {0, 1, 12}, {0, 2, -1}},
    {"point only: its bone name is empty", "flag", true, -1, true, {1, 0, 11}, {1, 1, 0}},
    {"point only: without skeleton the point's bone is never followed", "MUZZLE", false, -1, true, {1, 0, 11}, {1, 1, 0}},
    {"neither", "nothing", true, -1, false, {1, 0, 10}, {1, 0, 0}},
};

TEST_F(VhLocators, TheWorldMatrixAppliesPointBoneNodeAndTheObjectMatrixBoneThenPoint) {
  for (const zSLocatorCase& c : kLocatorCases) {
    SCOPED_TRACE(c.name);
    zCVhLocator locator;
    locator.Bind(c.animated ? static_cast<zI3dObject*>(m_pAnimated) : m_pPlain, zCStringView::FromSz(c.bindTo));
    EXPECT_EQ(locator.m_pNode, &m_oNode);
    EXPECT_EQ(locator.m_iBone, c.bone);
    EXPECT_EQ(locator.m_pDummy != nullptr, c.point);
    EXPECT_EQ(locator.m_pAnimated, c.animated ? m_pAnimated : nullptr);
    EXPECT_EQ(locator.IsBound(), c.bone != -1 || c.point);
    zExpectRunVec(Probe(locator.GetWorldMatrix()), c.world);
    zExpectRunVec(Probe(locator.GetObjectMatrix()), c.object);
  }
}

TEST_F(VhLocators, AFollowerTakesTheBoneFromEachOfItsArrays) {
  zSBoneMatrices second;
  second.m_vMatrices.Append(zCMatrix4::Identity);
  second.m_vMatrices.Append(Rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 5}));
  zSVhLocatorFollower follower;
  follower.m_pNode = &m_oNode;
  follower.m_apBoneMatrices[0] = &m_oBones;
  follower.m_apBoneMatrices[1] = &second;

  zCVhLocator onBone;
  onBone.Bind(m_pAnimated, "gun"_zl);
  onBone.UpdateFollower(follower);
  zExpectRunVec(Probe(follower.m_am4World[0]), {0, 1, 12});
  zExpectRunVec(Probe(follower.m_am4World[1]), {1, -5, 10});

  // Without a bone both are the locator's world matrix.
  zCVhLocator onPoint;
  onPoint.Bind(m_pAnimated, "flag"_zl);
  onPoint.UpdateFollower(follower);
  zExpectRunVec(Probe(follower.m_am4World[0]), {1, 0, 11});
  zExpectRunVec(Probe(follower.m_am4World[1]), {1, 0, 11});
}

TEST_F(VhLocators, BindingAgainStartsFromNothing) {
  zCVhLocator locator;
  locator.Bind(m_pAnimated, "muzzle"_zl);
  locator.Bind(m_pPlain, "nothing"_zl);
  EXPECT_EQ(locator.m_pDummy, nullptr);
  EXPECT_EQ(locator.m_pAnimated, nullptr);
  EXPECT_EQ(locator.m_iBone, -1);
  EXPECT_FALSE(locator.IsBound());
}

// Where the effect's signal was fired, read from the calls the scene queued (in the queue's order).
std::vector<zCVec3> FiredAt(zCGameScene& scene, const zCFxGo& fx) {
  std::vector<zCVec3> points;
  for (const zSScheduledCall* e = scene.m_oCallScheduler.GetFirstDue(); e; e = e->m_pNext) {
    if (e->m_oContext.m_pSender == &fx) points.push_back(e->m_oContext.m_vSenderPos);
  }
  return points;
}

TEST_F(VhLocators, AnEffectPlaysAtTheWorldPositionAndAnUnboundLocatorOnlyWhenForced) {
  zPrepareGameClasses<zCRecordingTestCall, zCFxGo>();
  zCGameScene scene;
  zCFxGo fx;
  fx.m_oSignal.AddCall(zNewTestCall("fx"));
  fx.m_oSignal.Start(&scene);
  fx.SetVisible(false);

  zCVhLocator muzzle, nowhere;
  muzzle.Bind(m_pAnimated, "muzzle"_zl);
  nowhere.Bind(m_pAnimated, "nothing"_zl);
  nowhere.PlayFx(&fx, false);
  EXPECT_FALSE(fx.IsPlaying()) << "an unbound locator plays nothing unforced";
  EXPECT_TRUE(FiredAt(scene, fx).empty());

  // The origin carried by L x B x W.
  const zCVec3 muzzleAt(0, 1, 12);
  muzzle.PlayFx(&fx, false);
  EXPECT_TRUE(fx.IsPlaying());
  EXPECT_TRUE(fx.IsVisible());
  ASSERT_EQ(FiredAt(scene, fx).size(), 1u);
  zExpectRunVec(FiredAt(scene, fx)[0], muzzleAt);

  // All at once: the unbound one is skipped unless forced, and then plays at the node.
  zCTArray<zCVhLocator*> all;
  all.Append(&nowhere);
  all.Append(&muzzle);
  zCVhLocator::PlayFxAtAll(all, &fx, false);
  ASSERT_EQ(FiredAt(scene, fx).size(), 2u);
  zCVhLocator::PlayFxAtAll(all, &fx, true);
  const std::vector<zCVec3> points = FiredAt(scene, fx);
  ASSERT_EQ(points.size(), 4u);
  const auto at = [&points](const zCVec3& p) {
    return std::count_if(points.begin(), points.end(), [&p](const zCVec3& q) { return (q - p).GetSquaredNorm() < 1e-8f; });
  };
  EXPECT_EQ(at(muzzleAt), 3);
  EXPECT_EQ(at(zCVec3(0, 0, 10)), 1);
  fx.m_oSignal.Stop();
}

// A particle object whose effect holds the counting emitter and renderer kinds, in a scene whose
// root node takes its instances; particles on the bound "muzzle" and on the unbound "nothing".
class VhParticlesOnLocators : public VhLocators {
 protected:
  void SetUp() override {
    // The settings lists take copies of what they are given through the saved form: the kinds
    // are announced with the particle classes, before anything else builds the registry.
    static const zSMetaTypeAnnouncement kRows[] = {Z_TEST_PARTICLE_ROWS};
    zBuildTestRegistry(kRows);
    VhLocators::SetUp();
    zPrepareGameClasses<zCVhParticleGo>();
    m_oGo.m_oParticleSetting.m_oEmitSettings.AddSettings(&m_oEmitter);
    m_oGo.m_oParticleSetting.m_oRenderSettings.AddSettings(&m_oRenderer);
    m_oGo.m_pScene = &m_oScene;
    m_oMuzzle.Bind(m_pAnimated, "muzzle"_zl);
    m_oNowhere.Bind(m_pAnimated, "nothing"_zl);
    m_oSet.m_vpLocators.Append(&m_oMuzzle);
    m_oSet.m_vpLocators.Append(&m_oNowhere);
  }
  void TearDown() override {
    m_oSet.Stop();
    VhLocators::TearDown();
  }

  zCParticlesEmitter3dObject& Instance(zUInt32 i) { return *m_oSet.m_vpInstances[i]; }
  zUInt32 Updates(zUInt32 i) { return zTestRendererOf(Instance(i).m_oEffect).m_uUpdates; }
  // Where the instance's emitter was placed, on the probe point (1, 0, 0).
  zCVec3 PlacedAt(zUInt32 i) { return Probe(zTestEmitterOf(Instance(i).m_oEffect).m_oWorldMatrix); }
  zUInt32 RootObjects() { return m_oScene.m_oSceneGraph.m_oRoot.GetObjectCount(); }

  zCGameScene m_oScene;
  zCVhParticleGo m_oGo;
  zCTestEmitterSettings m_oEmitter;
  zCTestRendererSettings m_oRenderer;
  zCVhLocator m_oMuzzle, m_oNowhere;
  zCVhParticlesOnLocator m_oSet;
};

TEST_F(VhParticlesOnLocators, StartPlacesOneInstancePerLocatorAndStopFreesThem) {
  zCLocatorTestNode parent;
  m_oSet.m_bFollow = 0;
  m_oSet.Start(&m_oGo, &parent);
  EXPECT_TRUE(m_oSet.IsStarted());
  EXPECT_EQ(m_oSet.m_bFollow, 1);
  EXPECT_EQ(m_oSet.m_pParent, &parent);
  ASSERT_EQ(m_oSet.m_vpInstances.GetCount(), 2u);
  EXPECT_EQ(RootObjects(), 2u);
  for (zUInt32 i = 0; i < 2; ++i) {
    EXPECT_EQ(Instance(i).m_pNode, &m_oScene.m_oSceneGraph.m_oRoot);
    EXPECT_EQ(Instance(i).m_oEffect.m_oEmitters.m_vpRuntimes.GetCount(), 1u) << "the effect follows the settings";
  }
  zExpectRunVec(PlacedAt(0), {0, 1, 13});
  zExpectRunVec(PlacedAt(1), {1, 0, 10});

  // Started again, the first instances go before the new ones come.
  m_oSet.Start(&m_oGo, &parent);
  EXPECT_EQ(RootObjects(), 2u);

  m_oSet.Stop();
  EXPECT_FALSE(m_oSet.IsStarted());
  EXPECT_EQ(m_oSet.m_pParent, nullptr);
  EXPECT_EQ(RootObjects(), 0u);
  ASSERT_EQ(m_oSet.m_vpInstances.GetCount(), 2u);
  EXPECT_EQ(m_oSet.m_vpInstances[0], nullptr);
  EXPECT_EQ(m_oSet.m_vpInstances[1], nullptr);
}

TEST_F(VhParticlesOnLocators, UpdateFollowsAndRunsBoundInstancesAndTheUnboundOnlyWhenForced) {
  m_oSet.Start(&m_oGo, nullptr);
  const zSTimePair time{0.1f, 0.1f};
  // The set's update, then the scene's frame, whose emitter updater runs what emitted.
  const auto frame = [&](bool force) {
    m_oSet.Update(time, force);
    m_oScene.RunUpdaters(&time);
  };
  frame(false);
  // An idle instance runs its renderers more than once a frame: count in whole updates.
  const zUInt32 run = Updates(0);
  ASSERT_GT(run, 0u);
  EXPECT_EQ(Updates(1), 0u) << "a locator standing for its node alone is left alone";

  // The node moves: the bound instance follows it, the unbound one only when forced.
  m_oNode.m_m4 = Rows({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 20});
  m_oNode.UpdateTransforms(true);
  frame(false);
  zExpectRunVec(PlacedAt(0), {0, 1, 23});
  zExpectRunVec(PlacedAt(1), {1, 0, 10});
  frame(true);
  EXPECT_EQ(Updates(0), 3 * run);
  EXPECT_EQ(Updates(1), run);
  zExpectRunVec(PlacedAt(1), {1, 0, 20});

  // Without following, the instances run where they are.
  m_oSet.m_bFollow = 0;
  m_oNode.m_m4 = kWorld;
  m_oNode.UpdateTransforms(true);
  frame(true);
  EXPECT_EQ(Updates(0), 4 * run);
  zExpectRunVec(PlacedAt(0), {0, 1, 23});
}

// The set drives its instances' emission: each update emits the frame's particles, every one
// through the callback, on the bound locator only; a set no longer updated emits nothing more while
// the scene lets its particles live on.
TEST_F(VhParticlesOnLocators, AnUpdateEmitsTheFramesParticlesThroughTheCallbackAndASetLeftAloneFallsQuiet) {
  m_oSet.Start(&m_oGo, nullptr);
  zTestEmitterOf(Instance(0).m_oEffect).m_fLife = 10.0f;
  const zCVec3 drift(0.0f, 0.0f, -4.0f);
  m_oSet.Update(zSTimePair{0.5f, 0.5f}, false, zVhAddingVelocity(drift));
  const zUInt32 emitted = zTestEmitterOf(Instance(0).m_oEffect).m_uEmitted;
  EXPECT_EQ(emitted, 5u) << "ten a second over half a second";
  ASSERT_EQ(Instance(0).GetLivingCount(), emitted);
  for (zUInt32 i = 0; i < emitted; ++i) zExpectRunVec(Instance(0).GetParticle(i).m_v3Velocity, drift);
  EXPECT_EQ(Instance(1).GetLivingCount(), 0u) << "nothing on a locator standing for its node alone";

  const zSTimePair frame{0.25f, 0.75f};
  m_oScene.RunUpdaters(&frame);
  m_oScene.RunUpdaters(&frame);
  EXPECT_EQ(zTestEmitterOf(Instance(0).m_oEffect).m_uEmitted, emitted) << "no update, no emission";
  EXPECT_EQ(Instance(0).GetLivingCount(), emitted) << "the particles live on";
  // Moved once a frame, by the scene's emitter updater alone: half a second at the drift.
  for (zUInt32 i = 0; i < emitted; ++i) zExpectRunVec(Instance(0).GetParticle(i).m_v3Position, drift * 0.5f);

  m_oSet.Update(zSTimePair{0.5f, 1.25f}, false);
  EXPECT_EQ(zTestEmitterOf(Instance(0).m_oEffect).m_uEmitted, 2 * emitted);
  ASSERT_EQ(Instance(0).GetLivingCount(), 2 * emitted);
  zUInt32 still = 0;
  for (zUInt32 i = 0; i < 2 * emitted; ++i) still += Instance(0).GetParticle(i).m_v3Velocity == zCVec3::Zero ? 1u : 0u;
  EXPECT_EQ(still, emitted) << "no callback, nothing added";
}

TEST_F(VhParticlesOnLocators, AStoppedSetDoesNothingAndANeverStartedStopOnlyForgetsItsPointers) {
  zCLocatorTestNode parent;
  m_oSet.m_pParent = &parent;
  m_oSet.m_bFollow = 0;
  m_oSet.Stop();
  EXPECT_EQ(m_oSet.m_pParent, nullptr);
  EXPECT_EQ(m_oSet.m_bFollow, 0);
  EXPECT_EQ(m_oSet.m_vpLocators.GetCount(), 2u);
  EXPECT_EQ(m_oSet.m_vpInstances.GetCount(), 0u);
  m_oSet.Update(zSTimePair{0.1f, 0.1f}, true);
  EXPECT_EQ(RootObjects(), 0u);

  // Started without a particle object: it keeps the parent and makes nothing.
  m_oSet.Start(nullptr, &parent);
  EXPECT_EQ(m_oSet.m_pParent, &parent);
  EXPECT_EQ(m_oSet.m_vpInstances.GetCount(), 0u);
}

TEST(zVhParticleGo, CreatesInstancesUnderTheGivenNodeOrItsSceneRootAndOwnsItsSound) {
  zPrepareGameClasses<zCVhParticleGo>();
  zCVhParticleGo go;
  EXPECT_TRUE(go.NeedsUpdate());
  EXPECT_EQ(go.m_oSoundCpnt.m_pOwner, &go);
  EXPECT_EQ(go.m_oSoundCpnt.m_sComponentName, "zCVhParticle Sound"_zl);
  EXPECT_EQ(go.CreateInstance(nullptr), nullptr) << "neither a node nor a scene";
  zCLocatorTestNode node;
  zCParticlesEmitter3dObject* instance = go.CreateInstance(&node);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->m_pNode, &node);
  node.RemoveObject(instance);
  delete instance;
}

TEST(zVhParticleGo, FilesOfVersion1Point0HoldNoSoundAndKeepItsDefaults) {
  // The saved form of every class the object holds, with its version.
  static const zSMetaTypeAnnouncement kRows[] = {Z_TEST_PARTICLE_ROWS};
  zBuildTestRegistry(kRows);
  zPrepareGameClasses<zCGameObject, zCPosRotGo, zCGoComponent, zCGoCptSound, zCVhParticleGo>();
  zCVhParticleGo source;
  source.m_oSoundCpnt.m_fGaspDuration = 0.75f;
  const std::string saved = zTestSaveText(source);
  std::string older = saved;
  const size_t version = older.find("(1.1)|zCPosRotGo");
  ASSERT_NE(version, std::string::npos);
  older.replace(version, 5, "(1.0)");
  const size_t sound = older.find("\tm_oSoundCpnt=");
  ASSERT_NE(sound, std::string::npos);
  older.erase(sound, older.find("\n\t}\n", sound) + 4 - sound);

  const zCVhParticleGo defaults;
  for (const auto& [text, gasp] : {std::pair{saved, 0.75f}, std::pair{older, defaults.m_oSoundCpnt.m_fGaspDuration}}) {
    zCVhParticleGo loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
    EXPECT_EQ(loaded.m_oSoundCpnt.m_fGaspDuration, gasp);
    EXPECT_EQ(loaded.m_oSoundCpnt.m_pOwner, &loaded);
  }
}

}  // namespace

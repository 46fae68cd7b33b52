// The path preview: where a start puts the stream, when the stream emits at its anchor, what the
// particles carry, and how a stopped preview fades out.
#include "engine/particles/zParticleTank.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class VhParticlesOnPath : public ::testing::Test {
 protected:
  void SetUp() override {
    static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zIResource),
                                                   Z_META_ANNOUNCE(zCParticleTank), Z_META_ANNOUNCE(zI3dObject),
                                                   Z_META_ANNOUNCE(zCPartHolder3dObject)};
    zBuildTestRegistry(kRows);
  }
  void TearDown() override { m_oPreview.Destroy(); }

  // A straight path to one point on +z, the anchor at the origin on it.
  void Make(zFloat fLength) {
    zCVhWaypoint& end = m_oPath.AppendDefault();
    end.m_v3Position = zCVec3(0, 0, fLength);
    m_oAnchor.m_iIndex = 0;
    m_oPreview.Create(&m_oRoot, nullptr, &m_oPath, &m_oAnchor);
  }
  zUInt Count() const { return m_oPreview.m_pTank ? m_oPreview.m_pTank->GetLivingCount() : 0; }

  zCBasic3dGraphNode m_oRoot;
  zCVhPath m_oPath;
  zCVhWaypointUserData m_oAnchor;
  zCVhParticlesOnPath m_oPreview;
};

TEST_F(VhParticlesOnPath, CreateHangsAHiddenPackedTankAndDestroyTakesItAway) {
  Make(12);
  ASSERT_NE(m_oPreview.m_pNode, nullptr);
  EXPECT_EQ(m_oPreview.m_pNode->GetParent(), &m_oRoot);
  EXPECT_FALSE(m_oPreview.m_pNode->IsVisible());
  EXPECT_TRUE(m_oPreview.m_pTank->GetTank().IsCompact());
  m_oPreview.Start();
  m_oPreview.Destroy();
  EXPECT_EQ(m_oRoot.GetChildCount(), 0u);
  EXPECT_EQ(m_oPreview.m_pTank, nullptr);
  EXPECT_TRUE(m_oPreview.m_aFollowers.IsEmpty());
  EXPECT_EQ(m_oPreview.m_pPath, nullptr);
  // Nothing to start or update once destroyed, nor on an empty path.
  m_oPreview.Start();
  m_oPreview.Update(0.1f);
  EXPECT_FALSE(m_oPreview.m_bRunning);
  zCVhPath empty;
  m_oPreview.Create(&m_oRoot, nullptr, &empty, &m_oAnchor);
  m_oPreview.Start();
  EXPECT_FALSE(m_oPreview.m_bRunning);
  EXPECT_EQ(Count(), 0u);
}

TEST_F(VhParticlesOnPath, StartPutsAParticleEveryFiveUnitsFromTheAnchor) {
  struct zSCase {
    zFloat length;
    zUInt particles;
  };
  for (const zSCase& c : {zSCase{12, 3}, zSCase{4, 1}, zSCase{14.5f, 3}, zSCase{15, 4}}) {
    m_oPath.Clear();
    Make(c.length);
    m_oPreview.Start();
    EXPECT_TRUE(m_oPreview.m_bRunning);
    ASSERT_EQ(Count(), c.particles) << c.length;
    ASSERT_EQ(m_oPreview.m_aFollowers.GetCount(), c.particles);
    for (zUInt i = 0; i < c.particles; ++i) {
      EXPECT_NEAR(m_oPreview.m_aFollowers[i].m_v3Position.m_fZ, 5.0f * zFloat(i), 1e-5f) << c.length << " " << i;
      EXPECT_EQ(m_oPreview.m_aFollowers[i].m_fValidationDist, 1.0f);
      EXPECT_EQ(m_oPreview.GetParticles()[i].m_fLife, 1.0f);
    }
  }
  // A start again begins afresh.
  m_oPreview.Start();
  EXPECT_EQ(Count(), 4u);
}

TEST_F(VhParticlesOnPath, TheStreamEmitsAsItRunsAheadOfItsAnchor) {
  // Particles leave at the far end as they arrive; an emission is told by a new last follower that
  // stands one frame's flow ahead of the anchor.
  Make(1002.5f);
  const auto emittedNow = [&](zFloat fFlow) {
    const zCVhWaypointUserData& last = m_oPreview.m_aFollowers[m_oPreview.m_aFollowers.GetCount() - 1];
    return std::fabs(last.m_v3Position.m_fZ - (m_oAnchor.m_v3Position.m_fZ + fFlow)) < 1e-3f;
  };
  m_oPreview.Start();
  // An anchor moving at the stream's own speed never falls behind it: no particle is emitted.
  for (int frame = 0; frame < 16; ++frame) {
    m_oAnchor.m_v3Position.m_fZ += 1.875f;
    m_oPreview.Update(0.125f);
    EXPECT_FALSE(emittedNow(1.875f)) << frame;
    EXPECT_EQ(Count(), m_oPreview.m_aFollowers.GetCount());
  }
  // A standing anchor: one particle each time the stream has flowed past 5 units, about every third
  // of a second: 20 frames at 60 Hz flow exactly 5 units, which is not past 5, so every 21st frame;
  // at 0.17 s a frame, every second one.
  struct zSCase {
    zFloat dt;
    int every;
  };
  for (const zSCase& c : {zSCase{1.0f / 60.0f, 21}, zSCase{0.17f, 2}}) {
    m_oAnchor.m_v3Position = zCVec3::Zero;
    m_oPreview.Start();
    int emitted = 0;
    for (int frame = 1; frame <= 3 * c.every; ++frame) {
      m_oPreview.Update(c.dt);
      if (emittedNow(15.0f * c.dt)) {
        ++emitted;
        EXPECT_EQ(frame % c.every, 0) << c.dt << " " << frame;
      }
    }
    EXPECT_EQ(emitted, 3) << c.dt;
  }
}

TEST_F(VhParticlesOnPath, ParticlesFollowTheirFollowersAndLeaveAtTheEnd) {
  m_oPath.AppendDefault().m_v3Position = zCVec3(0, 0, 7);
  m_oPath.AppendDefault().m_v3Position = zCVec3(20, 0, 7);
  m_oAnchor.m_iIndex = 0;
  m_oPreview.Create(&m_oRoot, nullptr, &m_oPath, &m_oAnchor);
  m_oPreview.Start();
  ASSERT_EQ(Count(), 6u);  // 0, 5 on the first leg; 10, 15, 20, 25 along the second
  m_oPreview.Update(0.2f);
  EXPECT_TRUE(m_oPreview.m_pNode->IsVisible());
  EXPECT_EQ(Count(), 5u) << "the last one passed the end";
  const zSParticle* p = m_oPreview.GetParticles();
  for (zUInt i = 0; i < Count(); ++i) {
    EXPECT_EQ(p[i].m_v3Position, m_oPreview.m_aFollowers[i].m_v3Position) << i;
    EXPECT_EQ(p[i].m_eOrient, 2u);
    EXPECT_EQ(p[i].m_cColor, zCColor(1, 0, 0, 0.2f));
    EXPECT_EQ(p[i].m_fLife, 1.0f);
  }
  // The first moved 3 units along +z; the second crossed the corner and heads along +x.
  EXPECT_NEAR(p[0].m_v3Position.m_fZ, 3.0f, 1e-5f);
  EXPECT_NEAR(p[0].m_v3Axis1.m_fZ, 1.0f, 1e-5f);
  EXPECT_NEAR(p[0].m_v3Axis2.m_fX, -0.5f, 1e-5f);
  EXPECT_NEAR(p[2].m_v3Axis1.m_fX, 1.0f, 1e-5f);
  EXPECT_NEAR(p[2].m_v3Axis2.m_fZ, 0.5f, 1e-5f);
  EXPECT_NEAR(p[2].m_v3Position.m_fX, 6.0f, 1e-5f);
}

TEST_F(VhParticlesOnPath, AStoppedPreviewMovesWhileItFadesAndStopsAtAlphaZero) {
  Make(1000);
  m_oPreview.Start();
  m_oPreview.Update(1.0f);
  EXPECT_EQ(m_oPreview.m_fAlpha, 1.0f);
  m_oPreview.m_bRunning = false;
  zFloat z = m_oPreview.m_aFollowers[0].m_v3Position.m_fZ;
  for (const zFloat alpha : {0.75f, 0.5f, 0.25f}) {
    m_oPreview.Update(0.25f);
    EXPECT_EQ(m_oPreview.m_fAlpha, alpha);
    EXPECT_NEAR(m_oPreview.m_aFollowers[0].m_v3Position.m_fZ, z + 3.75f, 1e-3f) << alpha;
    EXPECT_EQ(m_oPreview.GetParticles()[0].m_cColor.m_fA, alpha);
    z = m_oPreview.m_aFollowers[0].m_v3Position.m_fZ;
  }
  for (int frame = 0; frame < 2; ++frame) {
    m_oPreview.Update(0.25f);
    EXPECT_EQ(m_oPreview.m_fAlpha, 0.0f);
    EXPECT_FALSE(m_oPreview.m_pNode->IsVisible());
    EXPECT_EQ(m_oPreview.m_aFollowers[0].m_v3Position.m_fZ, z) << "no longer moved";
  }
}

// The locator and the two particle sets answer to their ids and labels (the path preview shares the
// particles on locators' label, the editor never shows it alone).
TEST(VhLocatorClasses, AreFoundByTheirIdsWithTheirLabels) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zCVhLocator), Z_META_ANNOUNCE(zCVhParticlesOnLocator),
                                                 Z_META_ANNOUNCE(zCVhParticlesOnPath)};
  zBuildTestRegistry(kRows);
  const struct {
    zUInt32 id;
    const char* name;
    const char* label;
  } cases[] = {{0x7df710, "zCVhLocator", "Vh Locator"},
               {0x88f778, "zCVhParticlesOnLocator", "Vh Particles on Locator"},
               {0x52aeaac, "zCVhParticlesOnPath", "Vh Particles on Locator"}};
  for (const auto& c : cases) {
    const zCMetaClass* meta = zCMetaClassLister::Get().FindById(c.id);
    ASSERT_NE(meta, nullptr) << c.name;
    EXPECT_STREQ(meta->GetName().GetText(), c.name);
    EXPECT_STREQ(meta->GetLabel().GetText(), c.label);
  }
}

}  // namespace

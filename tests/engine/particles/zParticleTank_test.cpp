#include "engine/particles/zParticleTank.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A tank whose records hold the given lives.
void FillTank(zCParticleTank& tank, const std::vector<zFloat>& lives) {
  zUInt living = 0;
  for (zFloat life : lives) {
    zSParticle record;
    record.m_fLife = life;
    record.m_v3Position.Set(life, 0, 0);
    tank.m_aParticles.Append(record);
    if (life > 0.0f) ++living;
  }
  tank.m_uLivingParticles = zUInt32(living);
}

}  // namespace

TEST(zCParticleTank, AllocParticleReusesADeadRecordOrAppends) {
  struct Case {
    const char* what;
    zInt32 memory;
    std::vector<zFloat> lives;
    zUInt32 living;  // set after filling when not the count of living records
    zUInt expected;
  } cases[] = {
      {"scattered: the first dead record", 0, {1.0f, 2.0f, 0.0f, 3.0f, -1.0f}, 0, 2},
      {"scattered: every record living", 0, {1.0f, 2.0f}, 0, 2},
      {"scattered: empty tank", 0, {}, 0, 0},
      {"compact: the record at the living count", 1, {1.0f, 2.0f, 0.0f, 0.0f}, 0, 2},
      {"compact: every record living", 1, {1.0f}, 0, 1},
      {"compact: a stale life is overwritten", 1, {1.0f, 5.0f}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCParticleTank tank;
    tank.m_eMemoryMgmt = c.memory;
    FillTank(tank, c.lives);
    if (c.living) tank.m_uLivingParticles = c.living;
    const zUInt32 before = tank.m_uLivingParticles;
    const zUInt count = tank.m_aParticles.GetCount();
    tank.m_bBoundsValid = 1;
    const zUInt index = tank.AllocParticle();
    EXPECT_EQ(index, c.expected);
    EXPECT_EQ(tank.m_uLivingParticles, before + 1);
    EXPECT_EQ(tank.m_aParticles[index].m_fLife, 1.0f);
    EXPECT_EQ(tank.m_bBoundsValid, 0);
    EXPECT_EQ(tank.m_aParticles.GetCount(), index < count ? count : count + 1);
    if (index < count && c.lives[index] != 5.0f) {
      EXPECT_EQ(tank.m_aParticles[index].m_v3Position.m_fX, c.lives[index]) << "a reused record keeps its values";
    }
  }
}

TEST(zCParticleTank, AGrownRecordStartsWhiteAtUnitSizeAndFactor) {
  zCParticleTank tank;
  const zSParticle& p = tank.m_aParticles[tank.AllocParticle()];
  EXPECT_EQ(p.m_eOrient, 0u);
  EXPECT_EQ(p.m_cColor.m_fR, 1.0f);
  EXPECT_EQ(p.m_cColor.m_fA, 1.0f);
  EXPECT_EQ(p.m_v2Size.m_fX, 1.0f);
  EXPECT_EQ(p.m_v2Size.m_fY, 1.0f);
  EXPECT_EQ(p.m_v2Extra.m_fX, 0.0f);
  EXPECT_EQ(p.m_fSizeFactor, 1.0f);
  EXPECT_EQ(p.m_fRotation, 0.0f);
  EXPECT_EQ(tank.m_fParticleMaxSize, -1.0f);
  EXPECT_EQ(tank.GetClassId(), 0x16C2u);
}

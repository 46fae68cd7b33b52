/*
 * Checks random draws from a float range, the mapping of floats to integer steps, and how both
 * types save and load. The draws come from the shared generator, so the test seeds it before it
 * starts. One Serialize method runs in both directions against a recorder that either collects
 * lines or is fed strings.
 */
#include "common/math/zFloatRange.h"

#include "common/math/zRandom.h"
#include "common/reflection/zRecordingSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

TEST(zSFloatRange, DrawsLieFromMinimumUpToNineHundredNinetyNineThousandths) {
  zSrand(5);
  zSFloatRange same;
  same.Set(2.5f, 2.5f);
  zSFloatRange unit;
  unit.Set(0.0f, 1.0f);
  zSFloatRange reversed;
  reversed.Set(4.0f, -4.0f);
  for (int i = 0; i < 3000; ++i) {
    EXPECT_EQ(same.GetRandom(), 2.5f);
    const zFloat u = unit.GetRandom();
    EXPECT_TRUE(u >= 0.0f && u <= 999 * 0.001f) << u;
    const zFloat r = reversed.GetRandom();
    EXPECT_TRUE(r <= 4.0f && r > -4.0f) << r;
  }
  // The draw is the shared generator's bias value.
  zSrand(0);
  // Reseeding fixes the next draw at step 38 of the thousandths; another draw taken in between
  // would change the value.
  EXPECT_EQ(unit.GetRandom(), 38 * 0.001f);
}

// A step is (x - min) * scale with the fraction dropped, so 5.05 gives 50.5 and then 50. The input
// 429496730 times 10 passes 2^32, where a bare 32-bit conversion could not hold it.
TEST(zSFloatQuantizer, StepsAreHeldBetweenZeroAndTheLargest) {
  zSFloatQuantizer q;
  q.m_fRangeMin = 0.0f;
  q.m_fScale = 10.0f;
  q.m_uValMax = 100;
  struct Case {
    zFloat x;
    zUInt32 step;
  };
  // Below the range gives step 0 and far above it the largest step; neither wraps.
  for (const Case& c : {Case{5.05f, 50}, Case{20.0f, 100}, Case{9.99f, 99}, Case{10.0f, 100}, Case{0.0f, 0},
                        Case{-1.0f, 0}, Case{-1e30f, 0}, Case{429496730.0f, 100}, Case{1e30f, 100}}) {
    EXPECT_EQ(q.Quantize(c.x), c.step) << c.x;
  }
  q.m_fRangeMin = 2.0f;
  EXPECT_EQ(q.Quantize(2.55f), 5u);
}

TEST(zSFloatRange, RangesAndQuantizersSaveTheirMembersOneLevelDeep) {
  zSFloatRange range;
  range.Set(0.5f, 2.0f);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(range.Serialize(saver));
  EXPECT_EQ(saver.Lines(), (Lines{"\tfloat m_tMin=0.5", "\tfloat m_tMax=2"}));

  zSFloatQuantizer q;
  q.m_fRangeMin = -1.0f;
  q.m_fScale = 4.0f;
  q.m_uValMax = 7;
  zCRecordingSerializer qSaver(true);
  ASSERT_TRUE(q.Serialize(qSaver));
  EXPECT_EQ(qSaver.Lines(), (Lines{"\tuint uVersion=0", "\tfloat m_fRangeMin=-1", "\tfloat m_fScale=4", "\tuint m_uValMax=7"}));

  // Any stored version loads.
  zCRecordingSerializer loader(false);
  // The values are the version, minimum, scale and largest step, in the order they were saved.
  loader.Feed({"12", "3", "0.5", "40"});
  zSFloatQuantizer loaded;
  ASSERT_TRUE(loaded.Serialize(loader));
  EXPECT_EQ(loaded.m_fRangeMin, 3.0f);
  EXPECT_EQ(loaded.m_fScale, 0.5f);
  EXPECT_EQ(loaded.m_uValMax, 40u);

  // The first failing member ends the load.
  zCRecordingSerializer failing(false);
  failing.Feed({"x", "9"});
  zSFloatRange partial;
  partial.Set(1.0f, 1.0f);
  EXPECT_FALSE(partial.Serialize(failing));
  EXPECT_EQ(failing.ops.size(), 1u);
  zCRecordingSerializer qFailing(false);
  // The version reads well and the minimum fails, so two operations are recorded and the 9 stays
  // unread.
  qFailing.Feed({"1", "x", "9"});
  EXPECT_FALSE(loaded.Serialize(qFailing));
  EXPECT_EQ(qFailing.ops.size(), 2u);
}

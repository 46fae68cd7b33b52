// A delivery's zones over its whole track: its authored stretch flown again until the end, each
// pass's rock fields a rock fuller and its wings only firing as they go by, and what decides the run
// (the pirate, a wing that stays, rocks head on) in the first pass alone.

#include "tools/zSampleWriter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using zsample::zSRunZone;

// A stretch of 30 with every kind of zone: a field, a wing that holds for its while, a wing that
// stays and engages, the pirate, and a full field head on.
const zSRunZone kStretch[] = {{zSRunZone::kAsteroids, 6.0f, 5, 7},
                              {zSRunZone::kStarfighters, 10.0f, 2, 0, 10.0f},
                              {zSRunZone::kStarfighters, 14.0f, 3, 0, zsample::kWingStays, false, true},
                              {zSRunZone::kPirate, 20.0f, 1, 0},
                              {zSRunZone::kAsteroids, 25.0f, 7, 6, 0.0f, true}};

struct zSExpectedZone {
  zInt32 m_iKind;
  zFloat m_fTrackPos;
  zUInt32 m_uCount;
  zFloat m_fHold;
  bool m_bHeadOn;
  bool m_bEngages;
};

TEST(zSampleRuns, TheStretchIsFlownAgainUntilTheTracksEndWithFullerFieldsPassingWingsAndNothingDecidingTwice) {
  std::vector<zSRunZone> zones;
  // Passes start at 0, 30, 60 and 90; the last zone may stand 6 before the end (94).
  zsample::LayOutZonePasses(kStretch, 30.0f, 100.0f, zones);
  const zSExpectedZone expected[] = {
      {zSRunZone::kAsteroids, 6.0f, 5, 10.0f, false, false},
      {zSRunZone::kStarfighters, 10.0f, 2, 10.0f, false, false},
      {zSRunZone::kStarfighters, 14.0f, 3, zsample::kWingStays, false, true},
      {zSRunZone::kPirate, 20.0f, 1, 10.0f, false, false},
      {zSRunZone::kAsteroids, 25.0f, 7, 0.0f, true, false},
      // The passes after the first: the wing goes by with a burst of fire, the rest are rocks.
      {zSRunZone::kAsteroids, 36.0f, 6, 10.0f, false, false},
      {zSRunZone::kStarfighters, 40.0f, 2, 2.0f, false, false},
      {zSRunZone::kAsteroids, 55.0f, 7, 0.0f, false, false},
      {zSRunZone::kAsteroids, 66.0f, 7, 10.0f, false, false},
      {zSRunZone::kStarfighters, 70.0f, 2, 2.0f, false, false},
      {zSRunZone::kAsteroids, 85.0f, 7, 0.0f, false, false},
  };
  ASSERT_EQ(zones.size(), std::size(expected));
  for (std::size_t i = 0; i < zones.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(zones[i].m_iKind, expected[i].m_iKind);
    EXPECT_FLOAT_EQ(zones[i].m_fTrackPos, expected[i].m_fTrackPos);
    EXPECT_EQ(zones[i].m_uCount, expected[i].m_uCount);
    EXPECT_FLOAT_EQ(zones[i].m_fHold, expected[i].m_fHold);
    EXPECT_EQ(zones[i].m_bHeadOn, expected[i].m_bHeadOn);
    EXPECT_EQ(zones[i].m_bEngages, expected[i].m_bEngages);
  }
}

// A delivery may keep the wings of its later passes smaller than authored, or fly them with rocks
// alone: the first pass keeps its wing whole whatever the cap.
TEST(zSampleRuns, TheWingsOfTheLaterPassesKeepNoMoreFightersThanTheCapAndNoneAtZero) {
  const zSRunZone stretch[] = {{zSRunZone::kStarfighters, 10.0f, 3, 0}, {zSRunZone::kAsteroids, 20.0f, 5, 7}};
  struct zSCase {
    zUInt32 m_uCap;
    std::vector<std::pair<zFloat, zUInt32>> m_aoWings;  // where each wing stands and its fighters
  };
  const zSCase cases[] = {{zsample::kWholeWings, {{10.0f, 3}, {40.0f, 3}}}, {3, {{10.0f, 3}, {40.0f, 3}}},
                          {1, {{10.0f, 3}, {40.0f, 1}}}, {0, {{10.0f, 3}}}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.m_uCap);
    std::vector<zSRunZone> zones;
    zsample::LayOutZonePasses(stretch, 30.0f, 60.0f, zones, c.m_uCap);
    std::vector<std::pair<zFloat, zUInt32>> wings;
    zUInt32 fields = 0;
    for (const zSRunZone& zone : zones) {
      if (zone.m_iKind == zSRunZone::kStarfighters) wings.emplace_back(zone.m_fTrackPos, zone.m_uCount);
      fields += zone.m_iKind == zSRunZone::kAsteroids ? 1u : 0u;
    }
    EXPECT_EQ(wings, c.m_aoWings);
    EXPECT_EQ(fields, 2u) << "the rocks of every pass stay";
  }
}

// A track no longer than its stretch keeps the stretch as authored; a stretch of no length lays
// nothing rather than looping for ever.
TEST(zSampleRuns, AShortTrackKeepsItsStretchAndAnEmptyStretchLaysNothing) {
  std::vector<zSRunZone> zones;
  zsample::LayOutZonePasses(kStretch, 30.0f, 30.0f, zones);
  ASSERT_EQ(zones.size(), 4u) << "the head-on field at 25 stands within 6 of the end";
  EXPECT_FLOAT_EQ(zones.back().m_fTrackPos, 20.0f);
  zones.clear();
  zsample::LayOutZonePasses(kStretch, 0.0f, 100.0f, zones);
  EXPECT_TRUE(zones.empty());
}

}  // namespace

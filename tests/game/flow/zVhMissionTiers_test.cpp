// The campaign's mission tiers and the lock of each mission.

#include "game/flow/zVhMissionTiers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lock = zEVhMissionLock;

TEST(zVhMissionTiers, TiersAndLocksFollowReputationAndDoneMissions) {
  struct {
    const char* what;
    zUInt32 uReputation;
    std::vector<bool> done;
    zUInt32 uCurrent, uNext;
    std::vector<Lock> locks;
  } cases[] = {
      {"new player", 0, {false, false, false, false, false}, 0, 5,
       {Lock::kOpen, Lock::kOpen, Lock::kLocked, Lock::kLocked, Lock::kHidden}},
      {"first tier done", 6, {true, true, false, false, false}, 5, 10,
       {Lock::kOpen, Lock::kOpen, Lock::kOpen, Lock::kOpen, Lock::kLocked}},
      // Enough reputation, but a first-tier mission is still to do: the second tier waits.
      {"reputation ahead of the missions", 6, {true, false, false, false, false}, 0, 5,
       {Lock::kOpen, Lock::kOpen, Lock::kDisabled, Lock::kDisabled, Lock::kHidden}},
      {"everything", 20, {true, true, true, true, true}, 10, 0,
       {Lock::kOpen, Lock::kOpen, Lock::kOpen, Lock::kOpen, Lock::kOpen}},
  };
  const zUInt32 requirements[] = {0, 0, 5, 5, 10};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<zSVhMissionTierEntry> missions;
    for (size_t i = 0; i < std::size(requirements); ++i) missions.push_back({requirements[i], c.done[i], true});
    const zSVhMissionTiers tiers = zVhFindMissionTiers(missions.data(), zUInt32(missions.size()), c.uReputation);
    EXPECT_EQ(tiers.m_uCurrent, c.uCurrent);
    EXPECT_EQ(tiers.m_bHasNext, c.uNext != 0);
    EXPECT_EQ(tiers.m_uNext, c.uNext);
    for (size_t i = 0; i < missions.size(); ++i)
      EXPECT_EQ(zVhMissionLockOf(tiers, requirements[i], c.uReputation), c.locks[i]) << i;
  }
}

TEST(zVhMissionTiers, OnlyMissionsWithACompanyHoldATierBack) {
  EXPECT_TRUE(zVhAreTierMissionsDone(nullptr, 0, 100));  // an empty library
  const zSVhMissionTierEntry missions[] = {{0, false, false}, {3, true, true}, {5, false, true}};
  EXPECT_TRUE(zVhAreTierMissionsDone(missions, 3, 5));   // the intro does not count; 5 is not below 5
  EXPECT_FALSE(zVhAreTierMissionsDone(missions, 3, 6));
}

TEST(zVhMissionTiers, FindsTheNextAndTheLastMissions) {
  // {requirement, done, company, type, index}
  const zSVhMissionTierEntry missions[] = {
      {0, false, false, 0, 0}, {0, true, true, 1, 1},   {0, false, true, 1, 4},
      {5, false, true, 1, 2},  {5, false, true, 1, 2}, {0, false, false, 3, 0}, {0, false, false, 0, 0},
  };
  EXPECT_EQ(zVhFindNextMission(missions, 7), 3);  // index 2 twice: the first; the done 1 skipped
  EXPECT_EQ(zVhFindLastMissionOfType(missions, 7, 0), 6);
  EXPECT_EQ(zVhFindLastMissionOfType(missions, 7, 3), 5);
  EXPECT_EQ(zVhFindLastMissionOfType(missions, 2, 3), -1);
  EXPECT_EQ(zVhFindNextMission(missions, 2), -1);  // the only company mission is done
  EXPECT_EQ(zVhFindNextMission(nullptr, 0), -1);
}

}  // namespace

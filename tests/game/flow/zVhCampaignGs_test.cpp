// The campaign's rules on its profile's new-game state.

#include "game/flow/zVhCampaignGs.h"

#include "game/records/zVhCommunication.h"
#include "game/flow/zVhMissionTiers.h"
#include "game/records/zVhPlayer.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(zVhCampaignGs, AnUnfinishedIntroStartsOverAndLoadsTheIntro) {
  struct {
    zUInt32 uBefore, uAfter;
    bool bIntro, bProgressKept, bClosesWhenUncovered;
  } cases[] = {
      {0, 1, true, false, true},
      {1, 1, true, false, true},  // an intro quit half-way is played again
      {2, 2, false, true, false},
      {5, 5, false, true, false},
  };
  for (const auto& c : cases) {
    zCVhPlayer player;  // no name: the save is refused and writes nothing
    player.m_uNewGameState = c.uBefore;
    // The credit of 40 marks the old progress: it is still there if the progress was kept and gone
    // if the player was started over.
    player.m_uSpaceCredit = 40;
    EXPECT_EQ(zVhOpenCampaignProgress(player), c.bIntro) << c.uBefore;
    EXPECT_EQ(player.m_uNewGameState, c.uAfter) << c.uBefore;
    EXPECT_EQ(player.m_uSpaceCredit == 40, c.bProgressKept) << c.uBefore;
    // Asked after the opening, so it judges the new state: 0 has become 1 by now and closes like
    // 1, while 2 and 5 do not.
    EXPECT_EQ(zVhCampaignClosesWhenUncovered(player), c.bClosesWhenUncovered) << c.uBefore;
  }
}

TEST(zVhMissionTiers, CompanyScreensAreReachedOneAtATimeInOrder) {
  // One threshold for each screen but the last: screen 1 needs reputation 1, screen 2 needs 6,
  // screen 3 needs 12. The last screen, number 11, has no threshold and waits for the company
  // missions alone.
  const zUInt32 thresholds[kVhCompanyScreenCount - 1] = {0, 1, 6, 12, 21, 30, 39, 48, 57, 75, 84};
  // Requirements 0, 0, 5 and an intro without company; done flags per case.
  struct {
    const char* what;
    zUInt32 uReputation;
    bool abDone[3];
    std::initializer_list<zUInt32> unlocked;
    zInt32 iScreen;
  } cases[] = {
      {"new player", 0, {false, false, false}, {}, 0},
      {"screen 0 raised, a requirement-0 mission open", 5, {true, false, false}, {0}, -1},
      {"requirement-0 missions done", 5, {true, true, false}, {0}, 1},
      {"threshold 6 waits for reputation 6", 5, {true, true, false}, {0, 1}, -1},
      {"the requirement-5 mission holds threshold 6 back", 6, {true, true, false}, {0, 1}, -1},
      {"every company mission done: screens in order first", 84, {true, true, true}, {0, 1}, 2},
      {"the last screen once every other is raised", 0, {true, true, true}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11},
      {"everything raised", 99, {true, true, true}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, -1},
  };
  for (const auto& c : cases) {
    zSVhMissionTierEntry missions[4];
    missions[0].m_uRequirement = 0;
    missions[1].m_uRequirement = 0;
    missions[2].m_uRequirement = 5;
    // This mission is never marked done, yet the cases still reach the last screen, so a mission
    // without a company holds nothing back.
    missions[3].m_bHasCompany = false;
    for (int i = 0; i < 3; ++i) missions[i].m_bDone = c.abDone[i];
    bool unlocked[kVhCompanyScreenCount] = {};
    for (zUInt32 i : c.unlocked) unlocked[i] = true;
    // A screen needs its reputation and every company mission whose requirement lies below its
    // threshold. With reputation 6 and the requirement-5 mission open, screen 2 stays shut, since
    // 5 is below 6. With reputation 84 and all done the answer is 2 and not a later screen,
    // because the lowest one still shut comes first.
    EXPECT_EQ(zVhFindCompanyScreenUnlock(missions, 4, c.uReputation, thresholds, unlocked), c.iScreen) << c.what;
  }
}

// A library of company missions (requirements 0, 0, 5), an ending, and a communication for every
// company screen; the player's scores sized to the missions.
class zVhCampaignUnlocks : public testing::Test {
 protected:
  zVhCampaignUnlocks() {
    // The three missions of type 1 belong to companies; the fourth, of type 3 and company -1, is
    // the ending.
    const zInt32 types[] = {1, 1, 1, 3};
    const zInt32 companies[] = {0, 1, 1, -1};
    const zUInt32 requirements[] = {0, 0, 5, 0};
    for (int i = 0; i < 4; ++i) {
      m_aoMissions[i].m_iMissionType = types[i];
      m_aoMissions[i].m_iCompanyIndex = companies[i];
      m_aoMissions[i].m_uReputationRequirement = requirements[i];
      m_aoMissions[i].m_uMissionIndex = zUInt32(i);
      m_oLibrary.m_apMissionData.Append(&m_aoMissions[i]);
    }
    for (zInt32 i = 0; i < zCVhLibraryGo::kCommunicationCount; ++i) m_oLibrary.m_apCommunication[i].Bind(&m_aoCommunications[i], 0);
    // One score per mission, because Score and the campaign index this array by the mission index.
    m_oPlayer.m_aoLevelScore.Resize(4);
    m_oCampaign.m_pLibrary = &m_oLibrary;
    m_oCampaign.m_pPlayer = &m_oPlayer;
  }
  // The list holds addresses of the fixture's own array, so it is emptied before the library is
  // destroyed.
  ~zVhCampaignUnlocks() override { m_oLibrary.m_apMissionData.Clear(); }
  void Score(int iMission, zUInt32 uReputation) {
    m_oPlayer.m_aoLevelScore[zUInt32(iMission)].m_uReputation = uReputation;
    // The total reputation is cached; without this reset the next scan would still use the old
    // sum.
    m_oPlayer.m_bReputationValid = 0;
  }
  // The scan until it requests nothing; the screens it reached, the communication of each played
  // (forgotten) before the next scan.
  std::vector<zInt32> Scan() {
    std::vector<zInt32> reached;
    for (m_oCampaign.CheckCompanyUnlocks(); m_oCampaign.m_pRequestedCommunication; m_oCampaign.CheckCompanyUnlocks()) {
      // The request points into m_aoCommunications, so the difference of the pointers is the
      // screen's index.
      const zInt32 iScreen = zInt32(m_oCampaign.m_pRequestedCommunication - m_aoCommunications);
      reached.push_back(iScreen);
      // While a communication is requested, nothing else is reached.
      m_oCampaign.CheckCompanyUnlocks();
      EXPECT_EQ(m_oCampaign.m_pRequestedCommunication, &m_aoCommunications[iScreen]);
      m_oCampaign.m_pRequestedCommunication = nullptr;
    }
    return reached;
  }

  zCVhMissionDataGo m_aoMissions[4];
  zCVhCommunicationGo m_aoCommunications[zCVhLibraryGo::kCommunicationCount];
  zCVhLibraryGo m_oLibrary;
  zCVhPlayer m_oPlayer;
  // Declared last and destroyed first, while the library and the player it points to still exist.
  zCVhCampaignGs m_oCampaign;
};

TEST_F(zVhCampaignUnlocks, ScreensFollowReputationAndDoneMissionsEachWithItsCommunication) {
  EXPECT_EQ(Scan(), std::vector<zInt32>{0});
  // The scores add up to 2 + 3 = 5. That passes threshold 1 with both requirement-0 missions done,
  // but falls short of threshold 6.
  Score(0, 2);
  Score(1, 3);
  EXPECT_EQ(Scan(), std::vector<zInt32>{1});
  EXPECT_FALSE(m_oPlayer.m_abAchievementComplete[4]);
  Score(2, 1);  // reputation 6, every company mission done: the last screen needs no reputation
  EXPECT_EQ(Scan(), (std::vector<zInt32>{2, 11}));
  EXPECT_TRUE(m_oPlayer.m_abAchievementComplete[2]) << "ACHIEVEMENT_DELIVERY_3";
  EXPECT_EQ(m_oCampaign.m_iSelectedMission, 3) << "the ending";
  EXPECT_TRUE(m_oCampaign.m_bStartAfterCommunication);
  EXPECT_FALSE(m_oPlayer.m_abAchievementComplete[4]);
  // Replaces the 1 scored before, so the total is 2 + 3 + 7 = 12, exactly the threshold of screen
  // 3.
  Score(2, 7);  // reputation 12
  EXPECT_EQ(Scan(), std::vector<zInt32>{3});
  EXPECT_TRUE(m_oPlayer.m_abAchievementComplete[4]) << "ACHIEVEMENT_DELIVERY_5";
}

TEST_F(zVhCampaignUnlocks, ATierIsDoneWhenEveryCompanyMissionBelowItIsAndTheMissionWithoutACompanyNeverCounts) {
  const struct {
    const char* scored;
    std::vector<int> missions;
    bool below1, below6, companies;
  } cases[] = {
      {"nothing", {}, false, false, false},
      {"the two first", {0, 1}, true, false, false},
      {"every company mission", {0, 1, 2}, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scored);
    // Scores stay from one case to the next. This works because each case contains the missions of
    // the one before.
    for (int i : c.missions) Score(i, 1);
    EXPECT_TRUE(m_oCampaign.AreTierMissionsDone(0)) << "no mission lies below 0";
    EXPECT_EQ(m_oCampaign.AreTierMissionsDone(1), c.below1);
    // Below 6 lies the requirement-5 mission as well, so the two requirement-0 missions alone are
    // not enough here.
    EXPECT_EQ(m_oCampaign.AreTierMissionsDone(6), c.below6);
    EXPECT_EQ(m_oCampaign.AreCompanyMissionsDone(), c.companies);
  }
}

}  // namespace

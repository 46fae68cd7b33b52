/*
 * Checks that the game's category record is one shared object holding the expected name and icon
 * path.
 */
#include "game/records/zVhGameCategory.h"

#include <gtest/gtest.h>

TEST(zVhGameCategory, TheGamesCategoryIsOneRecordWithTheGamesNameAndIcon) {
  const zSClassCategory& record = zGetVhGameCategory();
  EXPECT_EQ(&zGetVhGameCategory(), &record);
  EXPECT_STREQ(record.m_sName.GetText(), "Void Haul");
  EXPECT_STREQ(record.m_sIcon.GetText(), "@vhui\\vh-game-16.png");
}

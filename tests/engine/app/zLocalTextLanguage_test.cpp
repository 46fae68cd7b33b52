/*
 * Follows the "SYS" text group from start to shut-down: it takes the current language when
 * created, changes with it through one added listener, and disappears together with that listener.
 */
#include "engine/app/zLocalTextLanguage.h"

#include "common/files/zLocalText.h"
#include "engine/app/zLanguage.h"
#include "engine/app/zLanguageListeners.h"

#include <gtest/gtest.h>

TEST(zLocalTextLanguage, TheSystemGroupFollowsTheProgramsLanguageBetweenStartAndShutDown) {
  zSetCurrentLanguage(2);
  // The count is compared relative to this value, so listeners registered elsewhere do not matter.
  const zUInt32 listeners = zGetLanguageChangeListenerCount();
  zInitTermLocalTextLanguage(true);
  ASSERT_NE(zFindLocalTextGroup("SYS"_zl), nullptr);
  EXPECT_EQ(zGetLocalTextGroupLanguage("SYS"_zl), 2u);
  EXPECT_EQ(zGetLocalTextGroupLanguage("GAM"_zl), 2u) << "an unknown group answers the current language";
  EXPECT_EQ(zGetLanguageChangeListenerCount(), listeners + 1);

  zSetCurrentLanguage(0);
  EXPECT_EQ(zFindLocalTextGroup("SYS"_zl)->m_uLanguage, 0u);

  zInitTermLocalTextLanguage(false);
  EXPECT_EQ(zFindLocalTextGroup("SYS"_zl), nullptr);
  EXPECT_EQ(zGetLanguageChangeListenerCount(), listeners);
}

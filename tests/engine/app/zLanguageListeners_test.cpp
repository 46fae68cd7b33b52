/*
 * Exercises the process-wide list of language listeners through zSetCurrentLanguage, which calls
 * the entries in list order. An entry pairs an object pointer with a function, and both take part
 * when an entry is looked up for removal. The callback writes what it is told into g_calls, which
 * is cleared before each language change under test. The list outlives the test, so what is added
 * here is also removed here.
 */
#include "engine/app/zLanguageListeners.h"

#include "engine/app/zLanguage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

// The object pointer is read as a zero-terminated text, so it doubles as the listener's label:
// "b:2>3".
void Listen(void* pObject, zUInt32 uOld, zUInt32 uNew) {
  g_calls.push_back(std::string(static_cast<const char*>(pObject)) + ":" + std::to_string(uOld) + ">" +
                    std::to_string(uNew));
}

}  // namespace

TEST(zLanguageListeners, AListenerAddedTwiceIsToldTwiceAndLeavesOneEntryAtATime) {
  char a[] = "a", b[] = "b";
  const zSLanguageChangeListener la{a, Listen}, lb{b, Listen};
  EXPECT_EQ(sizeof(la), 2 * sizeof(void*));
  EXPECT_FALSE(zRemoveLanguageChangeListener(la));
  g_calls.clear();
  zAddLanguageChangeListener(la, zGetLanguageChangeListenerCount());
  zAddLanguageChangeListener(lb, zGetLanguageChangeListenerCount());
  zAddLanguageChangeListener(la, zGetLanguageChangeListenerCount());
  const zUInt32 old = zGetCurrentLanguage();
  zSetCurrentLanguage(2);
  const std::string o = std::to_string(old);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:" + o + ">2", "b:" + o + ">2", "a:" + o + ">2"}));

  EXPECT_TRUE(zRemoveLanguageChangeListener(la));
  g_calls.clear();
  zSetCurrentLanguage(3);
  // The order b, a shows that the earlier of the two equal entries was removed.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b:2>3", "a:2>3"}));
  EXPECT_TRUE(zRemoveLanguageChangeListener(la));
  EXPECT_FALSE(zRemoveLanguageChangeListener(la));
  // Equal only when both parts are: another method on the same object is another listener.
  EXPECT_FALSE(zRemoveLanguageChangeListener(zSLanguageChangeListener{b, [](void*, zUInt32, zUInt32) {}}));
  EXPECT_EQ(zGetLanguageChangeListenerCount(), 1u);
  EXPECT_TRUE(zRemoveLanguageChangeListener(lb));
}

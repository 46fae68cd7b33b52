/*
 * Exercises delegates that bind an object to a member function, and the optional holder that may
 * be empty. The window type inherits its slot method from a second base, so a call arrives
 * correctly only if the object pointer is adjusted on the way. The listener records each this it
 * receives and the last button, and the tests read those back.
 */
#include "game/kit/zVhMethodDelegate.h"

#include "common/core/zHeapSpy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct zSFirstBaseTest {
  virtual ~zSFirstBaseTest() = default;
  int m_iFirst = 1;
};

// The base a listener's slot method lives in; it does not start where the object starts.
struct zSListenerBaseTest {
  virtual ~zSListenerBaseTest() = default;
  int OnClick(int iButton) {
    m_vpSeen.push_back(this);
    m_iLastButton = iButton;
    return iButton * 2;
  }
  int Peek(int iButton) const { return iButton + m_iLastButton; }
  std::vector<const void*> m_vpSeen;
  int m_iLastButton = 0;
};

struct zSWindowTest : zSFirstBaseTest, zSListenerBaseTest {};

}  // namespace

TEST(zVhMethodDelegate, AMemberOfASecondBaseRunsOnThatBase) {
  zSWindowTest window;
  zSListenerBaseTest* listener = &window;
  // The test rests on this offset: if both addresses were equal, a delegate that skipped the
  // adjustment would pass too.
  ASSERT_NE(static_cast<void*>(listener), static_cast<void*>(&window));

  const zSTCallback<int(int)> delegates[] = {
      zMakeMethodDelegate<&zSWindowTest::OnClick>(&window),
      zMakeMethodDelegate<&zSListenerBaseTest::OnClick>(listener),
      zMakeMethodDelegateG1<&zSWindowTest::OnClick>(&window),
      zMakeMethodDelegateG3<&zSWindowTest::OnClick>(&window),
  };
  int button = 0;
  for (const zSTCallback<int(int)>& delegate : delegates) {
    ++button;
    EXPECT_EQ(delegate.Invoke(button), button * 2);
    EXPECT_EQ(window.m_iLastButton, button);
  }
  EXPECT_EQ(window.m_vpSeen, (std::vector<const void*>(4, listener)));
  // The four calls above left m_iLastButton at 4, so 10 + 4 = 14.
  EXPECT_EQ(zMakeMethodDelegate<&zSWindowTest::Peek>(&window).Invoke(10), 14) << "const members bind too";
}

TEST(zVhMethodDelegate, AnEmptyOptionalCallbackIsAbsentAndCallsNothing) {
  zSWindowTest window;
  zCTOptionalCallback<int(int)> optional;
  EXPECT_FALSE(optional.IsSet());
  EXPECT_EQ(optional.InvokeIfSet(5), 0);

  optional = zMakeMethodDelegate<&zSWindowTest::OnClick>(&window);
  EXPECT_TRUE(optional.IsSet());
  EXPECT_EQ(optional.InvokeIfSet(5), 10);

  optional = zCTOptionalCallback<int(int)>();
  EXPECT_FALSE(optional.IsSet());
  EXPECT_EQ(optional.InvokeIfSet(6), 0);
  // Just the bound call reached the window; the two calls on an empty holder returned 0 without
  // running OnClick.
  EXPECT_EQ(window.m_vpSeen.size(), 1u);
}

TEST(zVhMethodDelegate, BuildingAndDroppingDelegatesAllocatesNothing) {
  zSWindowTest window;
  // Reset after the window is built, so the counts cover the loop alone. The holder dies at the
  // end of each round, which brings its release into the counts as well.
  zHeapSpyReset();
  for (int i = 0; i < 8; ++i) {
    zCTOptionalCallback<int(int)> holder = zMakeMethodDelegate<&zSWindowTest::OnClick>(&window);
    holder.Invoke(i);
  }
  EXPECT_EQ(zHeapSpy().uAllocs, 0u);
  EXPECT_EQ(zHeapSpy().uReallocs, 0u);
  EXPECT_EQ(zHeapSpy().uFrees, 0u);
}

#include "common/core/zStopPoint.h"

#include <gtest/gtest.h>

namespace {

class zCTestPoint : public zIStopPoint {
public:
  bool Activate() override { return true; }
  void Execute() override {}
};

TEST(zStopPoint, TheBaseIsNamelessAndNoStopPoint) {
  static_assert(sizeof(zIStopPoint) == 2 * sizeof(void*), "{table, owner}");
  zIStopPoint* p = new zCTestPoint;
  EXPECT_EQ(p->GetOwner(), nullptr);
  EXPECT_FALSE(p->IsStopPoint());
  const zCString name = p->GetName();
  EXPECT_EQ(name.GetText(), zEmptyTextA);
  EXPECT_EQ(name.GetCapacity(), 0u);
  delete p;
}

// Records its destruction; may push a helper of its own while it is asked to enter.
int g_iDestroyed = 0;
class zCProbe : public zIStopPoint {
public:
  zCProbe(bool bEnters, bool bPushesHelper = false) : m_bEnters(bEnters), m_bPushesHelper(bPushesHelper) {}
  ~zCProbe() override { ++g_iDestroyed; }
  bool Activate() override {
    if (m_bPushesHelper) GetOwner()->Push(new zCProbe(true));
    return m_bEnters;
  }
  void Execute() override {}

private:
  bool m_bEnters;
  bool m_bPushesHelper;
};

TEST(zStopPoint, AnObjectThatEntersGetsAStopPointAboveIt) {
  zCStopPointStack stack;
  zIStopPoint* p = new zCProbe(true);
  EXPECT_TRUE(stack.Push(p));
  ASSERT_EQ(stack.GetCount(), 2u);
  EXPECT_EQ(stack.Get(0), p);
  EXPECT_EQ(p->GetOwner(), &stack);
  EXPECT_TRUE(stack.GetTop()->IsStopPoint());
  EXPECT_EQ(stack.GetTop()->GetOwner(), &stack);
  EXPECT_STREQ(stack.GetTop()->GetName().GetText(), "StopPoint");

  EXPECT_TRUE(stack.Push(new zCStopPoint));  // a stop point on top needs no other
  EXPECT_EQ(stack.GetCount(), 3u);
}

TEST(zStopPoint, ARefusingObjectIsDestroyedWithEverythingStackedAboveIt) {
  g_iDestroyed = 0;
  {
    zCStopPointStack stack;
    stack.Push(new zCProbe(true));
    const zUInt before = stack.GetCount();
    zIStopPoint* keep = stack.GetTop();
    // The refusing object pushed a helper (which brought its own stop point) while it was asked.
    EXPECT_FALSE(stack.Push(new zCProbe(false, true)));
    EXPECT_EQ(g_iDestroyed, 2);
    EXPECT_EQ(stack.GetCount(), before);
    EXPECT_EQ(stack.GetTop(), keep);
  }
  EXPECT_EQ(g_iDestroyed, 3) << "the stack destroys what it still holds";
}

}  // namespace

/*
 * Checks handles that count the references to a target without owning it. Taking a target raises
 * its count and releasing lowers it, but reaching 0 destroys nothing, which is why the targets
 * here can live on the stack. A handle also carries a companion word that neither copying nor
 * assignment passes on.
 */
#include "common/core/zRef.h"

#include <gtest/gtest.h>

namespace {

struct Target : zCRefCounted {
  int payload = 5;
};

}  // namespace

TEST(zCTRef, ReleasingCountsDownOnceAndNeverFreesTheTarget) {
  Target t;
  zCTRef<Target> empty;
  empty.Release();
  EXPECT_TRUE(empty.IsEmpty());

  zCTRef<Target> h(&t, 7);
  EXPECT_EQ(t.GetUseCount(), 1u);
  h.Release();
  EXPECT_EQ(t.GetUseCount(), 0u) << "the last release leaves the target alive with count 0";
  EXPECT_EQ(t.payload, 5);
  EXPECT_TRUE(h.IsEmpty());
  EXPECT_EQ(h.GetWord(), 7u) << "the companion word survives a release";
  h.Release();
  EXPECT_EQ(t.GetUseCount(), 0u) << "a second release does nothing";
}

TEST(zCTRef, CopiesAndAssignmentsMoveTheCountsOfExactlyTheTargetsInvolved) {
  Target a, b;
  zCTRef<Target> ha(&a, 3);

  zCTRef<Target> copy(ha);
  EXPECT_EQ(a.GetUseCount(), 2u);
  EXPECT_EQ(copy.GetWord(), 0u) << "a copy takes the word it is given, 0 by default";
  zCTRef<Target> copyWithWord(ha, 9);
  EXPECT_EQ(copyWithWord.GetWord(), 9u);
  EXPECT_EQ(a.GetUseCount(), 3u);

  zCTRef<Target> emptyCopy{zCTRef<Target>()};
  EXPECT_TRUE(emptyCopy.IsEmpty());

  copy = &b;
  EXPECT_EQ(a.GetUseCount(), 2u);
  EXPECT_EQ(b.GetUseCount(), 1u);
  copy = copy.Get();
  EXPECT_EQ(b.GetUseCount(), 1u) << "assigning a handle its own target leaves the count";
  copy = nullptr;
  EXPECT_EQ(b.GetUseCount(), 0u) << "assigning null releases the old target";
  EXPECT_TRUE(copy.IsEmpty());

  copyWithWord = ha;
  EXPECT_EQ(a.GetUseCount(), 2u);
  EXPECT_EQ(copyWithWord.GetWord(), 9u) << "assignment moves the target, not the word";

  // These two change the count but not the handle's pointer. They must be paired, or the handle's
  // own release would leave the count wrong.
  ha.AddRef();
  EXPECT_EQ(a.GetUseCount(), 3u);
  ha.DropRef();
  EXPECT_EQ(a.GetUseCount(), 2u);
  EXPECT_TRUE(ha.HasTarget()) << "dropping a reference leaves the pointer to its holder";
}

TEST(zCTRef, ClearingAnArrayOfHandlesLowersEachCountByOne) {
  Target a, b;
  zCTArray<zCTRef<Target>> handles;
  // Odd indexes take a and even ones b, five each. The temporary handles give their references
  // back, so only the stored elements count.
  for (int i = 0; i < 10; ++i) handles.Append(zCTRef<Target>(i % 2 ? &a : &b));
  EXPECT_EQ(a.GetUseCount(), 5u);
  EXPECT_EQ(b.GetUseCount(), 5u);

  zCTArray<zCTRef<Target>> copy(handles);
  EXPECT_EQ(a.GetUseCount(), 10u);
  // Element 0 refers to b, so only b goes from 10 to 9.
  copy.RemoveAt(0);
  EXPECT_EQ(b.GetUseCount(), 9u);

  handles.Clear();
  copy.Clear();
  EXPECT_EQ(a.GetUseCount(), 0u);
  EXPECT_EQ(b.GetUseCount(), 0u);
}

TEST(zCTRefPtr, TheOneWordFormCountsLikeTheHandle) {
  Target t;
  {
    zCTRefPtr<Target> p(&t);
    zCTRefPtr<Target> q(p);
    EXPECT_EQ(t.GetUseCount(), 2u);
    // q already refers to the same target, so the count stays at 2.
    q = p;
    EXPECT_EQ(t.GetUseCount(), 2u);
    EXPECT_EQ(sizeof(p), sizeof(void*));
  }
  EXPECT_EQ(t.GetUseCount(), 0u);
}

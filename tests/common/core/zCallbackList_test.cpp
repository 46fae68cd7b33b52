/*
 * Checks that a callback list calls each entry as expected while the callbacks themselves add
 * entries, remove them or start the list again. Subscribers append their letter to a shared log,
 * so the order of calls can be compared as a string. The list tracks the index it is running,
 * which has to follow removals and return to -1 when the run ends. Delegates and connections,
 * which remove their entry when they go away, are checked as well.
 */
#include "common/core/zCallbackList.h"

#include "zHeapSpy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Entry = zCCallbackList::Entry;

// Subscribers write their name into a shared log when called and may then act on the list.
struct Subscriber {
  char cName = '?';
  std::string* pLog = nullptr;
  std::function<void()> action;

  void On(void*) {
    *pLog += cName;
    if (action) {
      // Emptied before it is called, because an action may invoke the list again; otherwise the
      // nested run would start the same action without end.
      auto once = std::move(action);  // each action runs on the first call only
      action = nullptr;
      once();
    }
  }
  // Entries compare equal by object and function, so a fresh one built here is enough to remove an
  // entry added earlier.
  Entry AsEntry() { return Entry::Bind<&Subscriber::On>(this); }
};

struct Fixture {
  std::string log;
  zCCallbackList list;
  Subscriber subs[5];

  Fixture() {
    // The list keeps the addresses of these members, so a fixture must stay where it was built.
    for (int i = 0; i < 5; ++i) subs[i] = Subscriber{char('A' + i), &log, nullptr};
    for (int i = 0; i < 4; ++i) list.Add(subs[i].AsEntry());  // A B C D; E is spare
  }
  Subscriber& operator[](char c) { return subs[c - 'A']; }
};

struct Counter {
  int iCalls = 0;
  int Add(int n) {
    ++iCalls;
    return n + 1;
  }
};

}  // namespace

TEST(zCallbackList, AnEmptyListOrAnEmptyDelegateCallsNothing) {
  zCCallbackList list;
  list.Invoke(nullptr);
  EXPECT_EQ(list.GetRunningIndex(), -1);

  zSTCallback<int(int)> delegate;
  EXPECT_FALSE(delegate.IsSet());
  // An unset delegate gives 0 instead of making a call.
  EXPECT_EQ(delegate.InvokeIfSet(41), 0);
  Counter counter;
  delegate = zSTCallback<int(int)>::Bind<&Counter::Add>(&counter);
  EXPECT_EQ(delegate.InvokeIfSet(41), 42);
  EXPECT_EQ(delegate.Invoke(1), 2);
  EXPECT_EQ(counter.iCalls, 2);
}

TEST(zCallbackList, ChangesMadeByACallbackNeitherSkipNorRepeatAnEntry) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> act;  // what B does when first called
    const char* expected;
  };
  // B runs at index 1. If it removes A, C slides down to index 1, so the running index must step
  // back or C would be skipped. An entry appended during the run is still reached in it.
  const Case cases[] = {
      {"removes itself", [](Fixture& f) { f.list.Remove(f['B'].AsEntry()); }, "ABCD"},
      {"removes the entry before it", [](Fixture& f) { f.list.Remove(f['A'].AsEntry()); }, "ABCD"},
      {"removes the entry after it", [](Fixture& f) { f.list.Remove(f['C'].AsEntry()); }, "ABD"},
      {"appends an entry", [](Fixture& f) { f.list.Add(f['E'].AsEntry()); }, "ABCDE"},
      {"removes an absent entry", [](Fixture& f) { f.list.Remove(f['E'].AsEntry()); }, "ABCD"},
      {"removes itself and the entry before", [](Fixture& f) {
         f.list.Remove(f['A'].AsEntry());
         f.list.Remove(f['B'].AsEntry());
       }, "ABCD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f['B'].action = [&] { c.act(f); };
    f.list.Invoke(nullptr);
    EXPECT_EQ(f.log, c.expected);
    EXPECT_EQ(f.list.GetRunningIndex(), -1);
  }
}

TEST(zCallbackList, ANestedInvokeLeavesEveryOuterEntryCalledExactlyOnce) {
  struct Case {
    const char* name;
    bool bRemoveDuringNested;
    const char* expected;
  };
  // The outer run calls A and B, B starts a full inner run, and the outer one then goes on with C
  // and D.
  const Case cases[] = {
      {"plain nesting", false, "AB" "ABCD" "CD"},
      {"an entry before the outer one removed inside the nested run", true, "AB" "ABCD" "CD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f['B'].action = [&] { f.list.Invoke(nullptr); };
    // Here the removal happens at C in the inner run, and the suspended outer run must have its
    // index corrected too, or it would skip C.
    if (c.bRemoveDuringNested) f['C'].action = [&] { f.list.Remove(f['A'].AsEntry()); };
    f.list.Invoke(nullptr);
    EXPECT_EQ(f.log, c.expected);
    EXPECT_EQ(f.list.GetRunningIndex(), -1);
  }
}

TEST(zCallbackList, RemoveTakesTheFirstEqualEntryAndTheLastEntryTakesTheStorage) {
  std::string log;
  Subscriber x{'X', &log, nullptr}, y{'Y', &log, nullptr};
  zCCallbackList list;
  Entry* pSlot = list.Add(0u);
  EXPECT_FALSE(pSlot->IsSet()) << "a new slot is cleared for the caller to fill";
  *pSlot = x.AsEntry();
  list.Add(y.AsEntry());
  list.Add(x.AsEntry());
  // From x, y, x the first x goes, leaving y, x.
  list.Remove(x.AsEntry());
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list[0], y.AsEntry());
  EXPECT_EQ(list[1], x.AsEntry());
  list.Remove(Entry{&x, nullptr});  // same object, other function: not equal
  EXPECT_EQ(list.GetCount(), 2u);

  list.Remove(y.AsEntry());
  zHeapSpyReset();
  // Removing the last entry gives the block back, which is the one free counted below.
  list.Remove(x.AsEntry());
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetEntries().GetCapacity(), 0u);
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
}

TEST(zCallbackList, AConnectionTakesItsEntryOffTheListOnceAndWhenItGoesAway) {
  std::string log;
  Subscriber a{'A', &log, nullptr}, b{'B', &log, nullptr};
  zCCallbackList list;
  zCCallbackConnection unused;
  unused.Disconnect();
  EXPECT_FALSE(unused.IsConnected());
  {
    // Declared in an inner block so that cb, still connected at its end, removes its entry while
    // the list exists.
    zCCallbackConnection ca, cb;
    ca.Connect(&list, a.AsEntry());
    cb.Connect(&list, b.AsEntry());
    ca.Disconnect();
    ca.Disconnect();
    EXPECT_FALSE(ca.IsConnected());
    list.Invoke(nullptr);
    EXPECT_EQ(log, "B");
  }
  EXPECT_EQ(list.GetCount(), 0u);
}

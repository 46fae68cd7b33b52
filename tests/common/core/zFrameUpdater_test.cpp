/*
 * Runs lists of per-frame updaters and checks the order of events through a shared log string.
 * Probe writes its name on Update, with a plus sign when linked, a minus sign when unlinked and a
 * tilde when destroyed, so one string shows what happened and when. The first tests cover run
 * order, links, lookup and changes made during a run; the later ones cover updaters that forward
 * to bound callbacks, and the process-wide pointer to the default list.
 */
#include "common/core/zFrameUpdater.h"

#include "zHeapSpy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// An updater that logs its name, its hooks and its destruction, and may act during its Update.
struct Probe : zIFrameUpdater {
  std::string* pLog;
  std::string sName;
  std::function<void(Probe&)> onUpdate;
  const zSTimePair* pSeenTime = nullptr;
  bool bSawInUpdate = false;
  zCFrameUpdaters* pSeenCurrentList = nullptr;

  Probe(std::string* log, std::string name, zInt32 iPriority) : zIFrameUpdater(iPriority), pLog(log), sName(std::move(name)) {}
  ~Probe() override { *pLog += "~" + sName + " "; }
  void Update(const zSTimePair* pTime) override {
    *pLog += sName + " ";
    pSeenTime = pTime;
    // Recorded here because the state holds only during the call; after Run the same query gives
    // false.
    bSawInUpdate = IsInUpdate();
    if (onUpdate) onUpdate(*this);
  }
  void OnLink() override { *pLog += "+" + sName + " "; }
  void OnUnlink() override { *pLog += "-" + sName + " "; }
};

const zSTimePair kTime{0.016f, 2.5f};

}  // namespace

TEST(zFrameUpdater, EntriesRunByDescendingPriorityAndEqualPrioritiesInInsertionOrder) {
  std::string log;
  zCFrameUpdaters list;
  list.Run(&kTime);  // empty: nothing happens
  EXPECT_EQ(list.GetCurrent(), nullptr);

  Probe a(&log, "a0", 0), b(&log, "b10", 10), c(&log, "c0", 0), d(&log, "d-5", -5);
  for (Probe* p : {&a, &b, &c, &d}) list.Insert(p);
  // Linking is reported at once and in insertion order, whatever the priorities.
  EXPECT_EQ(log, "+a0 +b10 +c0 +d-5 ");
  EXPECT_EQ(list.GetCount(), 4u);
  EXPECT_EQ(list.Begin(), &b);
  EXPECT_EQ(list.GetLast(), &d);
  // The last entry's next link is the shared end marker, not null; null means the entry is in no
  // list, as shown for c after its removal.
  EXPECT_EQ(d.GetNext(), zCFrameUpdaters::End());

  log.clear();
  list.Run(&kTime);
  EXPECT_EQ(log, "b10 a0 c0 d-5 ");
  EXPECT_EQ(a.pSeenTime, &kTime);
  EXPECT_TRUE(a.bSawInUpdate);
  EXPECT_FALSE(a.IsInUpdate());
  EXPECT_EQ(list.GetCurrent(), nullptr);

  log.clear();
  list.Remove(&c);  // unlinked and told so, not destroyed
  EXPECT_EQ(log, "-c0 ");
  EXPECT_EQ(c.GetList(), nullptr);
  EXPECT_EQ(c.GetNext(), nullptr);
  EXPECT_EQ(a.GetNext(), &d);
  EXPECT_EQ(list.GetCount(), 3u);
  list.Remove(&d);  // reaches back through its previous link, which must now be a
  EXPECT_EQ(a.GetNext(), zCFrameUpdaters::End());
  EXPECT_EQ(list.GetLast(), &a);
}

TEST(zFrameUpdater, TheOnlyEntryIsFirstAndLastWithTheEndMarkerAfterIt) {
  std::string log;
  zCFrameUpdaters list;
  Probe p(&log, "p", -20000);
  list.Insert(&p);
  EXPECT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.Begin(), &p);
  EXPECT_EQ(list.GetLast(), &p);
  EXPECT_EQ(p.GetNext(), zCFrameUpdaters::End());
  EXPECT_EQ(p.GetList(), &list);
  list.Remove(&p);  // with no previous entry the list's first takes the end marker
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.Begin(), zCFrameUpdaters::End());
  EXPECT_EQ(list.GetLast(), nullptr);
}

TEST(zFrameUpdater, AnEntryThatAsksForItsRemovalIsUnlinkedDestroyedAndFreedAndTheNextStillRuns) {
  std::string log;
  zCFrameUpdaters list;
  Probe first(&log, "first", 10), last(&log, "last", -10);
  // This entry comes from zNewFrameUpdater because the list destroys and frees it on request; a
  // probe on the stack must leave through Remove or its own destructor.
  Probe* pDoomed = zNewFrameUpdater<Probe>(&log, "doomed", 0);
  pDoomed->onUpdate = [&](Probe& self) {
    EXPECT_EQ(list.GetCurrent(), &self);
    // The request takes no argument: it applies to the current entry and is carried out after its
    // Update returns, as the log order shows.
    list.RequestRemoval();
  };
  for (Probe* p : {&first, pDoomed, &last}) list.Insert(p);
  log.clear();
  zHeapSpyReset();
  list.Run(&kTime);
  EXPECT_EQ(log, "first doomed -doomed ~doomed last ");
  // Only the address is compared, since the object no longer exists.
  EXPECT_EQ(zHeapSpy().pLastFreed, static_cast<void*>(pDoomed));
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(first.GetNext(), &last);
  EXPECT_EQ(list.GetCurrent(), nullptr);

  log.clear();
  list.Run(&kTime);  // the request was cleared: nothing else goes
  EXPECT_EQ(log, "first last ");
  list.Remove(&last);
  EXPECT_EQ(first.GetNext(), zCFrameUpdaters::End()) << "the survivors were relinked both ways";
  EXPECT_EQ(list.GetLast(), &first);
}

TEST(zFrameUpdater, EntriesInsertedDuringARunJoinTheSamePassOnlyAfterTheRunningOne) {
  std::string log;
  zCFrameUpdaters list;
  Probe runner(&log, "runner", 0), early(&log, "early", 5), late(&log, "late", -5);
  runner.onUpdate = [&](Probe&) {
    // Priority 5 puts this entry ahead of the runner, a place the pass has already gone by, so it
    // is linked but not run. The entry with -5 lands behind the runner and is still reached. The
    // hook inserts on every Update, so this test runs the list only once.
    list.Insert(&early);
    list.Insert(&late);
  };
  list.Insert(&runner);
  log.clear();
  list.Run(&kTime);
  EXPECT_EQ(log, "runner +early +late late ");
}

TEST(zFrameUpdater, FindGivesTheEarliestEntryInRunOrder) {
  std::string log;
  zCFrameUpdaters list;
  Probe a(&log, "a", 1), b(&log, "b", 7), c(&log, "c", 1);
  a.SetId(0x42);
  b.SetId(0x42);
  c.SetId(0x42);
  for (Probe* p : {&a, &b, &c}) list.Insert(p);
  // The result follows run order and not insertion order: b went in second but has priority 7.
  // Between a and c, equal at 1, the earlier insertion wins.
  EXPECT_EQ(list.FindById(0x42), &b);
  EXPECT_EQ(list.FindByIdAndPriority(0x42, 1), &a);
  EXPECT_EQ(list.FindByIdAndPriority(0x42, 2), nullptr);
  EXPECT_EQ(list.FindById(0x43), nullptr);
}

TEST(zFrameUpdater, ADestroyedEntryLeavesItsListAndADestroyedListLetsItsEntriesGo) {
  std::string log;
  // Both are declared outside the list's scope so that they outlive it, and the survivor's cleared
  // links can be read afterwards.
  Probe survivor(&log, "survivor", 0), front(&log, "front", 5);
  {
    zCFrameUpdaters list;
    {
      Probe gone(&log, "gone", 1);
      list.Insert(&gone);
      list.Insert(&survivor);
    }
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.Begin(), &survivor);
    list.Insert(&front);  // goes in front of the survivor, whose previous link no longer names the gone entry
    EXPECT_EQ(list.Begin(), &front);
    EXPECT_EQ(front.GetNext(), &survivor);
  }
  EXPECT_EQ(survivor.GetList(), nullptr);
  EXPECT_EQ(survivor.GetNext(), nullptr);
}

namespace {

struct CallbackOwner {
  std::string* pLog;
  char cName;
  zCFrameCallbackUpdater* pUpdater;
  std::function<void()> action;
  void Step(const zSTimePair*) {
    *pLog += cName;
    if (action) {
      auto once = std::move(action);  // each action runs on the next call only
      // A moved-from function has no specified content, so it is cleared explicitly. Doing this
      // before the call also keeps any new action that the running one might set.
      action = nullptr;
      once();
    }
  }
  // The callback is bound to this object's address, so the owner must stay alive and in place
  // while it is registered.
  zCFrameCallbackUpdater::Callback AsCallback() { return zCFrameCallbackUpdater::Callback::Bind<&CallbackOwner::Step>(this); }
};

}  // namespace

TEST(zFrameUpdater, ACallbackUpdaterWalksTheEntriesItHadWhenItsUpdateBegan) {
  std::string log;
  zCFrameCallbackUpdater updater;
  EXPECT_EQ(updater.GetPriority(), 300);
  EXPECT_EQ(updater.GetId(), 0u);
  CallbackOwner a{&log, 'a', &updater, nullptr}, b{&log, 'b', &updater, nullptr}, c{&log, 'c', &updater, nullptr},
      late{&log, 'L', &updater, nullptr};
  updater.AddCallback(a.AsCallback());
  updater.AddCallback(b.AsCallback());
  updater.AddCallback(c.AsCallback());

  a.action = [&] { updater.AddCallback(late.AsCallback()); };
  updater.Update(&kTime);
  EXPECT_EQ(log, "abc") << "an entry added by a callback waits for the next Update";
  log.clear();
  updater.Update(&kTime);
  EXPECT_EQ(log, "abcL");

  // Removing entries ends the walk at the smaller count instead of reading past the entries.
  b.action = [&] {
    // Removal matches by equality, so a freshly built callback for the same owner finds the stored
    // one.
    updater.RemoveCallback(c.AsCallback());
    updater.RemoveCallback(late.AsCallback());
    updater.RemoveCallback(a.AsCallback());
  };
  log.clear();
  updater.Update(&kTime);
  // The walk starts with a, b, c and L. During b's call the other three go, which leaves one
  // entry, so the walk stops before a third step.
  EXPECT_EQ(log, "ab");
  log.clear();
  updater.Update(&kTime);
  EXPECT_EQ(log, "b");
}

TEST(zFrameUpdater, ADelegateUpdaterCallsItsEntryWhenOneIsSet) {
  std::string log;
  zCFrameDelegateUpdater updater(77);
  EXPECT_EQ(updater.GetPriority(), 77);
  updater.Update(&kTime);  // empty: nothing is called
  CallbackOwner owner{&log, 'd', nullptr, nullptr};
  updater.SetDelegate(owner.AsCallback());
  updater.Update(&kTime);
  EXPECT_EQ(log, "d");
}

TEST(zFrameUpdater, TheGlobalListStartsAsTheDefaultListWithItsCallbackUpdater) {
  zCFrameUpdaters** ppGlobal = zGetGlobalFrameUpdaters();
  zCDefaultFrameUpdaters& def = zGetDefaultFrameUpdaters();
  // An assertion that stops the test, because the lines below work on the list through this
  // pointer.
  ASSERT_EQ(*ppGlobal, &def.m_oList);
  EXPECT_EQ(def.m_oList.GetCount(), 1u);
  EXPECT_EQ(def.m_oList.Begin(), &def.m_oCallbacks);
  EXPECT_EQ(def.m_oCallbacks.GetPriority(), 300);

  std::string log;
  CallbackOwner owner{&log, 'g', nullptr, nullptr};
  def.m_oCallbacks.AddCallback(owner.AsCallback());
  (*ppGlobal)->Run(&kTime);
  EXPECT_EQ(log, "g");
  // The default list lives as long as the process while the owner is local, so leaving the
  // callback in would let a later Run call a dead object.
  def.m_oCallbacks.RemoveCallback(owner.AsCallback());
}

TEST(zFrameUpdater, AtExitTheGlobalPointerIsClearedOnlyWhileItStillNamesTheDefaultList) {
  zCFrameUpdaters** ppGlobal = zGetGlobalFrameUpdaters();
  // Kept so that the last line can restore it; the blocks below change the global pointer, and
  // other tests expect the process's own list there.
  zCFrameUpdaters* pProcessDefault = *ppGlobal;
  zCFrameUpdaters other;
  {
    zCDefaultFrameUpdaters def;
    // Constructing a default set makes the global pointer name its list, even when another one was
    // installed.
    EXPECT_EQ(*ppGlobal, &def.m_oList);
    *ppGlobal = &other;  // a subsystem takes over
  }
  // The pointer named another list when the set was destroyed, so it was left alone.
  EXPECT_EQ(*ppGlobal, &other);
  {
    zCDefaultFrameUpdaters def;
    zCFrameCallbackUpdater* pCallbacks = &def.m_oCallbacks;
    // The callback updater is linked into its list by construction alone.
    EXPECT_EQ(pCallbacks->GetList(), &def.m_oList);
  }
  // Here the pointer still named the destroyed set's own list, so it was cleared and does not
  // dangle.
  EXPECT_EQ(*ppGlobal, nullptr);
  *ppGlobal = pProcessDefault;
}

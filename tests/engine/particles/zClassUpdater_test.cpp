/*
 * Exercises per-class frame updaters: Register, Unregister and Find work on one node per updater
 * type in a zCFrameUpdaters list, and that node holds pointers to the objects it steps. Tests take
 * probes from the fixture, register them, call Run with a fixed step and compare the log that the
 * probes share. A probe can also run a callback inside its own step, which is how membership
 * changes while a node is walking its objects. Nodes still linked when a test ends are unlinked
 * and freed by the fixture.
 */
#include "engine/particles/zClassUpdater.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// An object that logs its step and may run something from inside it.
struct ClassUpdaterProbe {
  std::string m_sName;
  std::vector<std::string>* m_pLog = nullptr;
  std::function<void()> m_fnDuringStep;
};

// Logs before running the callback, so a probe that removes itself still leaves its entry. The
// time is written in whole tenths: 0.5 * 10 gives 5, hence "a@5". m_pLog must be set, as it is
// used unchecked.
void ProbeStep(ClassUpdaterProbe& probe, const zSTimePair* pTime) {
  probe.m_pLog->push_back(probe.m_sName + "@" + std::to_string(int(pTime->m_fDt * 10.0f)));
  if (probe.m_fnDuringStep) probe.m_fnDuringStep();
}

using ProbeUpdater = zCTClassUpdater<ClassUpdaterProbe, -20000, &ProbeStep, 0x7E5B0001u>;
using OtherProbeUpdater = zCTClassUpdater<ClassUpdaterProbe, -20000, &ProbeStep, 0x7E5B0002u>;
using LateProbeUpdater = zCTypedGroupUpdater<ClassUpdaterProbe, -19000, &ProbeStep, 0x7E5B0003u>;

const zSTimePair kStep{0.5f, 1.0f};

class ClassUpdaterTest : public testing::Test {
 protected:
  ClassUpdaterProbe& Probe(const char* name) {
    m_aProbes.push_back(ClassUpdaterProbe{name, &m_vLog, nullptr});
    return m_aProbes.back();
  }
  // Every updater still linked is the list's to free.
  void TearDown() override {
    while (!m_oList.IsEmpty()) {
      // Takes the head afresh each round, and unlinks it before freeing so that the list never
      // points at freed memory.
      zIFrameUpdater* p = m_oList.Begin();
      m_oList.Remove(p);
      zDeleteHeapObject(p);
    }
  }

  zCFrameUpdaters m_oList;
  std::vector<std::string> m_vLog;
  // A deque, because the updaters and the tests keep addresses of earlier probes while push_back
  // adds more; a vector could move them.
  std::deque<ClassUpdaterProbe> m_aProbes;
};

TEST_F(ClassUpdaterTest, OneUpdaterPerClassInPriorityThenInsertionOrder) {
  ClassUpdaterProbe& a = Probe("a");
  ClassUpdaterProbe& b = Probe("b");
  ClassUpdaterProbe& c = Probe("c");
  ClassUpdaterProbe& d = Probe("d");
  EXPECT_EQ(ProbeUpdater::Register(m_oList, &a), 0u);
  // Registered between a and b, yet stepped after both: c belongs to another node of equal
  // priority, linked after the node of a and b.
  EXPECT_EQ(OtherProbeUpdater::Register(m_oList, &c), 0u);
  EXPECT_EQ(ProbeUpdater::Register(m_oList, &b), 1u);
  // Registered in the last node, but -19000 is above -20000, so d runs first.
  EXPECT_EQ(LateProbeUpdater::Register(m_oList, &d), 0u);
  // Held twice when registered twice.
  EXPECT_EQ(ProbeUpdater::Register(m_oList, &a), 2u);

  ASSERT_EQ(m_oList.GetCount(), 3u);
  const zIFrameUpdater* first = m_oList.Begin();
  EXPECT_EQ(first->GetPriority(), -19000);
  EXPECT_EQ(first->GetId(), 0x7E5B0003u);
  EXPECT_EQ(first->GetNext(), ProbeUpdater::Find(m_oList));
  EXPECT_EQ(first->GetNext()->GetPriority(), -20000);
  EXPECT_EQ(first->GetNext()->GetId(), 0x7E5B0001u);
  EXPECT_EQ(first->GetNext()->GetNext(), OtherProbeUpdater::Find(m_oList));

  m_oList.Run(&kStep);
  EXPECT_EQ(m_vLog, (std::vector<std::string>{"d@5", "a@5", "b@5", "a@5", "c@5"}));
}

// Objects leave and join from inside a step; the walk neither skips nor repeats anyone.
TEST_F(ClassUpdaterTest, ChangesDuringTheWalk) {
  struct Case {
    const char* name;
    int stepper;   // whose step acts
    int target;    // on whom (3: an object never registered)
    bool join;     // registers the target instead of removing it
    std::vector<std::string> expected;
  };
  // In the third row p0 removes p2 before its turn, so only p0 and p1 log. In the second, p1
  // removes p0, which has already run, and p2 must still get its turn.
  const Case cases[] = {
      {"first removes itself", 0, 0, false, {"p0@5", "p1@5", "p2@5"}},
      {"second removes the first", 1, 0, false, {"p0@5", "p1@5", "p2@5"}},
      {"first removes the third", 0, 2, false, {"p0@5", "p1@5"}},
      {"last removes itself", 2, 2, false, {"p0@5", "p1@5", "p2@5"}},
      {"removing a stranger", 1, 3, false, {"p0@5", "p1@5", "p2@5"}},
      {"a newcomer runs in the same walk", 0, 3, true, {"p0@5", "p1@5", "p2@5", "p3@5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_vLog.clear();
    ClassUpdaterProbe* p[4];
    for (int i = 0; i < 4; ++i) p[i] = &Probe(("p" + std::to_string(i)).c_str());
    for (int i = 0; i < 3; ++i) ProbeUpdater::Register(m_oList, p[i]);
    ClassUpdaterProbe* target = p[c.target];
    const bool join = c.join;
    p[c.stepper]->m_fnDuringStep = [this, target, join] {
      if (join)
        ProbeUpdater::Register(m_oList, target);
      else
        ProbeUpdater::Unregister(m_oList, target);
    };
    m_oList.Run(&kStep);
    EXPECT_EQ(m_vLog, c.expected);
    // The next frame sees the changed membership once each.
    p[c.stepper]->m_fnDuringStep = nullptr;
    const ProbeUpdater* node = ProbeUpdater::Find(m_oList);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->IsWalking());
    // Joining gives 3 + 1 = 4, removing the stranger leaves 3, and removing a member leaves 2.
    EXPECT_EQ(node->GetObjects().GetCount(), join ? 4u : (c.target == 3 ? 3u : 2u));
    // Includes probes that have already left or never joined, which is harmless. Once the last
    // member goes the node goes too, so the next case starts from an empty list.
    for (int i = 0; i < 4; ++i) ProbeUpdater::Unregister(m_oList, p[i]);
    EXPECT_TRUE(m_oList.IsEmpty());
  }
}

TEST_F(ClassUpdaterTest, AnUpdaterEmptiedInsideItsWalkGoesWhenTheWalkEnds) {
  ClassUpdaterProbe& a = Probe("a");
  ClassUpdaterProbe& b = Probe("b");
  ClassUpdaterProbe& late = Probe("late");
  LateProbeUpdater::Register(m_oList, &late);
  ProbeUpdater::Register(m_oList, &a);
  ProbeUpdater::Register(m_oList, &b);
  bool linkedDuringWalk = false;
  a.m_fnDuringStep = [&] { ProbeUpdater::Unregister(m_oList, &a); };
  b.m_fnDuringStep = [&] {
    // Even with the third argument true, the emptied node must stay linked while its own walk is
    // running. That is recorded here because the node is gone once Run returns.
    ProbeUpdater::Unregister(m_oList, &b, true);
    ProbeUpdater* node = ProbeUpdater::Find(m_oList);
    linkedDuringWalk = node != nullptr && node->GetObjects().IsEmpty() && node->IsWalking();
  };
  m_oList.Run(&kStep);
  EXPECT_EQ(m_vLog, (std::vector<std::string>{"late@5", "a@5", "b@5"}));
  EXPECT_TRUE(linkedDuringWalk);
  EXPECT_EQ(ProbeUpdater::Find(m_oList), nullptr);
  EXPECT_EQ(m_oList.GetCount(), 1u);
  m_vLog.clear();
  m_oList.Run(&kStep);  // the removal request was cleared: the late updater stays
  EXPECT_EQ(m_vLog, (std::vector<std::string>{"late@5"}));
  EXPECT_EQ(m_oList.GetCount(), 1u);

  // Outside a walk the last object's leaving frees the updater at once; a later registration
  // builds a new one.
  LateProbeUpdater::Unregister(m_oList, &late);
  EXPECT_TRUE(m_oList.IsEmpty());
  // The callback that removes a is still set, but no Run follows, so the new node lasts until
  // TearDown.
  ProbeUpdater::Register(m_oList, &a);
  EXPECT_NE(ProbeUpdater::Find(m_oList), nullptr);
}

TEST_F(ClassUpdaterTest, AnObjectJoiningAfterTheLastLeftKeepsTheUpdater) {
  ClassUpdaterProbe& a = Probe("a");
  ClassUpdaterProbe& b = Probe("b");
  ProbeUpdater::Register(m_oList, &a);
  // The node is empty between these two calls but still linked, so b joins it and is stepped in
  // the same walk. The pending removal must then lapse, or b would be lost with the node.
  a.m_fnDuringStep = [&] {
    ProbeUpdater::Unregister(m_oList, &a);
    ProbeUpdater::Register(m_oList, &b);
  };
  m_oList.Run(&kStep);
  EXPECT_EQ(m_vLog, (std::vector<std::string>{"a@5", "b@5"}));
  const ProbeUpdater* node = ProbeUpdater::Find(m_oList);
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->GetObjects().GetCount(), 1u);
  EXPECT_EQ(node->GetObjects()[0], &b);
}

TEST_F(ClassUpdaterTest, UnregisteringWhatIsNotThereChangesNothing) {
  ClassUpdaterProbe& a = Probe("a");
  ClassUpdaterProbe& b = Probe("b");
  ProbeUpdater::Unregister(m_oList, &a);
  EXPECT_TRUE(m_oList.IsEmpty());
  ProbeUpdater::Register(m_oList, &a);
  ProbeUpdater::Unregister(m_oList, &b);
  // The two updater types differ only in their id, so this shows that a is looked up under its own
  // type alone.
  OtherProbeUpdater::Unregister(m_oList, &a);
  const ProbeUpdater* node = ProbeUpdater::Find(m_oList);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetObjects().GetCount(), 1u);
  m_oList.Run(&kStep);
  EXPECT_EQ(m_vLog, (std::vector<std::string>{"a@5"}));
}

}  // namespace

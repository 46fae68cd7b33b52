/*
 * Checks the intrusive one-word list and, on top of it, how a composite passes lifecycle calls on
 * to the children it keeps in such a list. The list tests pin down what a link holds inside and
 * outside a list, which the later tests rely on when children leave during a call. The lifecycle
 * tests use leaves that write each call, with the parent's flags at that moment, into one shared
 * log, so a single comparison shows both the order of the children and when the flags change.
 * Because members are added at the front, the expected order is newest first throughout.
 */
#include "engine/game/zGameAtom.h"

#include "engine/game/zGameVar.h"
#include "common/core/zValidation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------------
// The one-word list

// Something before the link, so that the link does not sit at the start of the member.
struct zSInFront {
  virtual ~zSInFront() = default;
  int aPadding[3] = {};
};
// With the link in the second base, its address differs from the item's. Code that merely cast the
// link to the item would work for a class that starts with its link and fail for this one.
struct zSItem : zSInFront, zCSListMember {
  int iId = 0;
};
using ItemList = zCTSList<zSItem>;

// Walks from the head to the null link and so gives the ids in list order.
std::vector<int> Ids(const ItemList& list) {
  std::vector<int> ids;
  for (zSItem* p = list.GetFirst(); p; p = ItemList::GetNext(p)) ids.push_back(p->iId);
  return ids;
}

struct zSThreeItems {
  zSThreeItems() {
    // The id equals the array index, so the ids in the expectations below also say which element
    // is meant.
    for (int i = 0; i < 3; ++i) items[i].iId = i;
  }
  zSItem items[3];
};

TEST(zSList, AMemberComesBackFromItsLinkAndAddFirstPutsItFirst) {
  zSThreeItems three;
  ItemList list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetFirst(), nullptr);
  // A link has two special values that must not be confused: all bits set means in no list, while
  // null means last in a list. A null test alone can therefore not tell whether an item is linked.
  EXPECT_EQ(reinterpret_cast<zPtr>(three.items[0].m_oLink.m_pNext), ~zPtr(0)) << "in no list after construction";
  for (zSItem& item : three.items) list.AddFirst(&item);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 1, 0}));
  // The head points to the link inside the item, not to the item; zSListMemberOf does the way
  // back.
  EXPECT_EQ(list.m_pHead, &three.items[2].m_oLink);
  EXPECT_EQ(zSListMemberOf<zSItem>(list.m_pHead), &three.items[2]);
  EXPECT_EQ(three.items[0].m_oLink.m_pNext, nullptr) << "the last link is null";
}

TEST(zSList, RemoveAndRemoveAllLeaveTheOthersInOrderAndMarkTheRemovedAsInNoList) {
  struct Case {
    const char* what;
    std::vector<int> added;
    // Receives the start of the item array, so i[1] is the item with id 1 whatever its place in
    // the list.
    std::function<void(ItemList&, zSItem*)> op;
    std::vector<int> left;
    std::vector<int> unlinked;
  } cases[] = {
      {"removing the only member empties the list", {0}, [](ItemList& l, zSItem* i) { l.Remove(&i[0]); }, {}, {0}},
      {"removing the first of two makes the second the head", {0, 1}, [](ItemList& l, zSItem* i) { l.Remove(&i[1]); }, {0}, {1}},
      {"removing the middle one", {0, 1, 2}, [](ItemList& l, zSItem* i) { l.Remove(&i[1]); }, {2, 0}, {1}},
      {"removing the last one", {0, 1, 2}, [](ItemList& l, zSItem* i) { l.Remove(&i[0]); }, {2, 1}, {0}},
      {"RemoveAll on an empty list does nothing", {}, [](ItemList& l, zSItem*) { l.RemoveAll(); }, {}, {}},
      {"RemoveAll takes every member out", {0, 1, 2}, [](ItemList& l, zSItem*) { l.RemoveAll(); }, {}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    zSThreeItems three;
    ItemList list;
    // Adding 0, 1, 2 gives the list 2, 1, 0. Taking out 1 must then leave 2, 0, and taking out 0,
    // which is last, leaves 2, 1.
    for (int id : c.added) list.AddFirst(&three.items[id]);
    c.op(list, three.items);
    EXPECT_EQ(Ids(list), c.left) << c.what;
    EXPECT_EQ(list.IsEmpty(), c.left.empty()) << c.what;
    for (int id : c.unlinked) {
      // Removal has to restore the mark for "in no list", not just unhook the item; IsInSList
      // depends on it.
      EXPECT_EQ(reinterpret_cast<zPtr>(three.items[id].m_oLink.m_pNext), ~zPtr(0)) << c.what << ": " << id;
      EXPECT_FALSE(three.items[id].IsInSList()) << c.what;
    }
    // A removed member can join a list again.
    for (int id : c.unlinked) list.AddFirst(&three.items[id]);
    EXPECT_EQ(Ids(list).size(), c.left.size() + c.unlinked.size()) << c.what;
  }
}

TEST(zSListDeathTest, RemovingAMemberOfNoListOrOfAnotherListLeavesTheListAsItWas) {
  zSThreeItems three;
  ItemList list, other;
  list.AddFirst(&three.items[0]);
  list.AddFirst(&three.items[1]);
  other.AddFirst(&three.items[2]);
  zSItem stray;
  // Trapped where assertions are on; ignored where they are off.
  EXPECT_DEBUG_DEATH(list.Remove(&stray), "not in this list");
  // This item is properly linked, only elsewhere, so its own link cannot give it away. The list
  // has to look for it among its members.
  EXPECT_DEBUG_DEATH(list.Remove(&three.items[2]), "not in this list");
  // In a debug build the two removals above ran in child processes and could not touch these
  // lists. Where assertions are off they ran right here, and these checks show that they changed
  // nothing.
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 0}));
  EXPECT_EQ(Ids(other), (std::vector<int>{2}));
  EXPECT_FALSE(stray.IsInSList());
}

// ---------------------------------------------------------------------------------------------------
// The lifecycle

// A child that logs each operation it receives, with its parent's two flags at that moment.
class zCRecordingLeaf : public zIGameLeaf {
 public:
  zCRecordingLeaf(const char* name, Log& log, zIGameComposite* parent) : m_sName(name), m_rLog(log), m_pParent(parent) {}

  // Four of the overrides, Register, Unregister, Start and Stop, also run the base, so the leaf's
  // own flags change as usual. The others only log.
  void Register() override { Note("Register", [this] { zIGameLeaf::Register(); }); }
  void PostRegister() override { Note("PostRegister", [] {}); }
  void Unregister() override { Note("Unregister", [this] { zIGameLeaf::Unregister(); }); }
  void Validate(zInt32 mode, zCValidationReport* report) override { Note("Validate", [] {}); }
  void Start() override { Note("Start", [this] { zIGameLeaf::Start(); }); }
  void Stop() override { Note("Stop", [this] { zIGameLeaf::Stop(); }); }
  void Reset() override { Note("Reset", [] {}); }
  void Update(const zSTimePair* time) override { Note("Update", [] {}); }
  bool NeedsUpdate() override {
    Note("NeedsUpdate", [] {});
    return true;
  }

  // Run inside the next operation this child receives.
  std::function<void()> m_fnDuring;

 private:
  template <class TBase>
  void Note(const char* op, TBase base) {
    // The order is base call, log entry, then the callback, so an entry is written even when the
    // callback takes this child out of the list.
    base();
    std::string entry = m_sName + "." + op;
    // Two characters follow the colon, 'r' or '-' for registered and 's' or '-' for started.
    // "C.Start:rs" means that C was started while its parent already counted as both. Without a
    // parent the part is left out.
    if (m_pParent) entry += std::string(":") + (m_pParent->IsRegistered() ? "r" : "-") + (m_pParent->IsStarted() ? "s" : "-");
    m_rLog.push_back(entry);
    // The member is emptied before the callback runs, so the callback happens once and not again
    // with the next operation.
    if (m_fnDuring) std::exchange(m_fnDuring, nullptr)();
  }

  std::string m_sName;
  Log& m_rLog;
  zIGameComposite* m_pParent;
};

// A composite with children A, B and C, added in that order.
struct zSFamily {
  zSFamily() {
    for (zCRecordingLeaf* child : {&a, &b, &c}) parent.m_oChildren.AddFirst(child);
  }
  // The children are declared after the parent and so are destroyed before it. Emptying the list
  // first keeps the parent from holding links into destroyed children.
  ~zSFamily() { parent.m_oChildren.RemoveAll(); }

  // Declared before the leaves, which keep a reference to it, so that it outlives them.
  Log log;
  zIGameComposite parent;
  zCRecordingLeaf a{"A", log, &parent}, b{"B", log, &parent}, c{"C", log, &parent};
};

TEST(zGameAtom, AFreshAtomIsInNoListUnregisteredUnstartedAndNeedsNoUpdate) {
  zIGameComposite composite;
  zIGameLeaf leaf(7);
  for (zIGameAtom* atom : {static_cast<zIGameAtom*>(&composite), static_cast<zIGameAtom*>(&leaf)}) {
    EXPECT_FALSE(atom->IsInSList());
    EXPECT_FALSE(atom->IsRegistered());
    EXPECT_FALSE(atom->IsStarted());
    EXPECT_TRUE(atom->m_oVars.IsEmpty());
    EXPECT_FALSE(atom->NeedsUpdate());
  }
  EXPECT_TRUE(composite.m_oChildren.IsEmpty());
  EXPECT_EQ(leaf.m_uLeafValue, 7u);
  EXPECT_EQ(zIGameLeaf().m_uLeafValue, 0u);
  // Checked while compiling. A copied atom would carry a copy of the link and seem to be in a list
  // that does not hold it.
  static_assert(!std::is_copy_constructible_v<zIGameAtom> && !std::is_copy_assignable_v<zIGameAtom>);
  static_assert(!std::is_copy_constructible_v<zIGameComposite> && !std::is_copy_constructible_v<zIGameLeaf>);
}

TEST(zGameAtom, ACompositeForwardsToItsChildrenNewestFirstWithItsFlagSetBeforeAndClearedAfter) {
  // Each operation, what C, B and A see of the composite's flags (registered, started), and the
  // composite's flags afterwards. The composite starts registered and started where the operation
  // needs it.
  struct Case {
    const char* op;
    std::function<void(zIGameComposite&)> call;
    bool registeredBefore, startedBefore;
    const char* seen;
    bool registeredAfter, startedAfter;
  } cases[] = {
      {"Register", [](zIGameComposite& p) { p.Register(); }, false, false, "r-", true, false},
      {"PostRegister", [](zIGameComposite& p) { p.PostRegister(); }, true, false, "r-", true, false},
      {"Unregister", [](zIGameComposite& p) { p.Unregister(); }, true, false, "r-", false, false},
      {"Start", [](zIGameComposite& p) { p.Start(); }, true, false, "rs", true, true},
      {"Stop", [](zIGameComposite& p) { p.Stop(); }, true, true, "rs", true, false},
      {"Reset", [](zIGameComposite& p) { p.Reset(); }, true, true, "rs", true, true},
  };
  for (const Case& c : cases) {
    zSFamily family;
    // The flags are written directly, since calling Register or Start to reach the state would put
    // entries of their own into the log.
    family.parent.m_bRegistered = c.registeredBefore;
    family.parent.m_bStarted = c.startedBefore;
    c.call(family.parent);
    // For Start this gives ".Start:rs": the composite sets its flag before it calls the children.
    // For Stop the children still see "rs" and the flag is cleared only after the last of them.
    const std::string suffix = std::string(".") + c.op + ":" + c.seen;
    EXPECT_EQ(family.log, (Log{"C" + suffix, "B" + suffix, "A" + suffix})) << c.op;
    EXPECT_EQ(family.parent.IsRegistered(), c.registeredAfter) << c.op;
    EXPECT_EQ(family.parent.IsStarted(), c.startedAfter) << c.op;
  }
}

TEST(zGameAtom, UpdateNeedsUpdateAndValidateStayWithTheComposite) {
  zSFamily family;
  const zSTimePair time{0.1f, 1.f};
  zCValidationReport report;
  family.parent.Update(&time);
  EXPECT_FALSE(family.parent.NeedsUpdate()) << "whatever the children answer";
  family.parent.Validate(0, &report);
  // The children would answer true to NeedsUpdate and would log any call, so an empty log shows
  // that the composite did not even ask them.
  EXPECT_TRUE(family.log.empty());
  EXPECT_EQ(report.GetMessages().GetCount(), 0u);
}

TEST(zGameAtom, FlagsAreNotCheckedFirst) {
  zSFamily family;
  family.parent.Register();
  family.parent.Register();
  EXPECT_TRUE(family.parent.IsRegistered());
  // Three children times two calls: a second Register is passed on in full, so a caller that wants
  // it to happen once must see to that itself.
  EXPECT_EQ(family.log.size(), 6u) << "the children register twice";
  family.log.clear();
  family.parent.Stop();
  EXPECT_FALSE(family.parent.IsStarted());
  EXPECT_EQ(family.log, (Log{"C.Stop:r-", "B.Stop:r-", "A.Stop:r-"})) << "the children stop all the same";
  zIGameLeaf leaf;
  // A leaf accepts Stop without a Start in the same way.
  leaf.Stop();
  EXPECT_FALSE(leaf.IsStarted());
}

TEST(zGameAtom, AChildThatTakesItselfOrItsSuccessorOutDuringTheCallDoesNotBreakTheWalk) {
  struct Case {
    const char* what;
    char who;  // the child whose call takes a child out
    char removed;
    Log log;
    const char* left;
  } cases[] = {
      {"the first takes itself out", 'C', 'C', {"C", "B", "A"}, "BA"},
      {"the middle one takes itself out", 'B', 'B', {"C", "B", "A"}, "CA"},
      {"the last takes itself out", 'A', 'A', {"C", "B", "A"}, "CB"},
      {"the first takes out its successor", 'C', 'B', {"C", "A"}, "CA"},
  };
  // The cases pull in opposite directions. A walk that reads the next link after the call would
  // follow the mark left in a child that removed itself; one that saves it before the call would
  // still visit B after C took B out. The walk has to cope with both.
  for (const Case& c : cases) {
    zSFamily family;
    zCRecordingLeaf* children[] = {&family.a, &family.b, &family.c};
    // Letters become indices by their distance from 'A', so 'C' is children[2].
    zCRecordingLeaf* who = children[c.who - 'A'];
    zCRecordingLeaf* removed = children[c.removed - 'A'];
    who->m_fnDuring = [&family, removed] { family.parent.m_oChildren.Remove(removed); };
    family.parent.Reset();
    Log names;
    // The first character of an entry is the child's name; its flags do not matter here.
    for (const std::string& entry : family.log) names.push_back(entry.substr(0, 1));
    EXPECT_EQ(names, c.log) << c.what;
    std::string order;
    // The list hands out plain atoms, so each pointer is matched against the three children to get
    // its letter back.
    for (zIGameAtom* p = family.parent.m_oChildren.GetFirst(); p; p = zCTSList<zIGameAtom>::GetNext(p)) {
      for (int i = 0; i < 3; ++i) {
        if (p == children[i]) order += char('A' + i);
      }
    }
    EXPECT_EQ(order, c.left) << c.what;
    EXPECT_FALSE(removed->IsInSList()) << c.what;
  }
}

// A variable that logs its resets with the owner's started flag at that moment.
class zCRecordingVar : public zIGameVar {
 public:
  zCRecordingVar(zIGameAtom* owner, const char* name, Log& log) : zIGameVar(owner), m_sName(name), m_rLog(log) {}
  void Reset() override { m_rLog.push_back(m_sName + (m_pOwnerAtom->IsStarted() ? ":started" : ":not started")); }

  std::string m_sName;
  Log& m_rLog;
};

TEST(zGameAtom, StartResetsTheAtomsVariablesNewestFirstBeforeItAndItsChildrenCountAsStarted) {
  zSFamily family;
  // Constructing a variable with an owner is enough to have it reset by that owner. Both are
  // declared after the family, so they are destroyed while their owner still exists.
  zCRecordingVar older(&family.parent, "older", family.log);
  zCRecordingVar newer(&family.parent, "newer", family.log);
  family.parent.Start();
  // The variables are reset before the started flag is set, and the children are started after it.
  // The '-' stands because this composite was not registered.
  EXPECT_EQ(family.log, (Log{"newer:not started", "older:not started", "C.Start:-s", "B.Start:-s", "A.Start:-s"}));

  family.log.clear();
  family.parent.Reset();
  EXPECT_EQ(family.log, (Log{"C.Reset:-s", "B.Reset:-s", "A.Reset:-s"})) << "Reset leaves the composite's variables alone";
}

}  // namespace

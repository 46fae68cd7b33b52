/*
 * Exercises a doubly linked list in two forms: one that takes its nodes from a pool and keeps a
 * payload behind the links, and one that links the objects themselves. Most cases change a list
 * and then hand the expected order to one shared check, which reads the chain in both directions
 * and compares count and owner. A forward walk ends at a marker with all bits set, a backward walk
 * at null. Lists with equal node size draw from one pool, so pool cases compare free counts before
 * and after a step. The later cases unlink or move nodes while iterators stand on them.
 */
#include "common/core/zNodeList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Plain payload. The defaulted comparison looks at both fields, so two keys with equal time but
// different values are not equal.
struct Key {
  float fTime;
  float fValue;
  bool operator==(const Key&) const = default;
};
using KeyList = zCTNodeList<Key>;
using KeyNode = KeyList::Node;

// An object that links itself: the intrusive form of the same links.
struct Member {
  // Null before the member is linked. In a list, the last member holds the end marker here, not
  // null.
  Member* m_pNext = nullptr;
  // Null in the first member of a list, which is where a backward walk stops.
  Member* m_pPrev = nullptr;
  // Null while the member is in no list. Unlink gets only the member, so this is its way to the
  // list whose ends and count must change.
  zCTIntrusiveList<Member>* m_pOwner = nullptr;
  int iValue = 0;
};
struct MemberList : zCTIntrusiveList<Member> {};

// Collects the nodes in list order. The loop asks AtEnd because the end marker is not null, and a
// plain null test would run on into it. TNode cannot be deduced from the argument, so callers name
// both template arguments.
template <class TList, class TNode>
std::vector<TNode*> Forward(const TList& list) {
  std::vector<TNode*> out;
  for (TNode* p = list.Begin(); !TList::AtEnd(p); p = TList::Next(p)) out.push_back(p);
  return out;
}

// The chain read both ways must give the same nodes, all owned by the list, and agree with count,
// first and last.
template <class TList, class TNode>
void ExpectConsistent(const TList& list, const std::vector<TNode*>& expected) {
  // The extra parentheses keep the comma between the template arguments from splitting the macro
  // argument.
  EXPECT_EQ((Forward<TList, TNode>(list)), expected);
  EXPECT_EQ(list.GetCount(), expected.size());
  std::vector<TNode*> backward;
  // Inserting at the front turns the backward walk into list order again, so it compares directly
  // with the expected nodes.
  for (TNode* p = list.GetLast(); p; p = p->m_pPrev) backward.insert(backward.begin(), p);
  EXPECT_EQ(backward, expected);
  for (TNode* p : expected) EXPECT_EQ(p->m_pOwner, &list);
  if (expected.empty()) {
    // An empty list has a different value at each end: the marker in front, null at the back.
    EXPECT_EQ(list.Begin(), TList::End());
    EXPECT_EQ(list.GetLast(), nullptr);
  }
}

// Shared by the tests that use Counted. They set it to 0 right before the step they measure,
// because earlier payloads have already raised it.
int g_iDestroyed = 0;
// Payload whose destructor leaves a trace, so a node given back without destroying its payload
// would show up as a missing count.
struct Counted {
  int iValue = 0;
  ~Counted() { ++g_iDestroyed; }
};

}  // namespace

// Follows one block from its first push through pop, give-back and reuse. PopFront only unlinks:
// the block stays out of the pool until GiveBack or ReleaseNode hands it over.
TEST(zNodeList, PushingAndPoppingKeepTheEmptyFormAndTheChainEnds) {
  KeyList list;
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.Begin(), KeyList::End());
  EXPECT_EQ(reinterpret_cast<zPtr>(KeyList::End()), ~zPtr(0));
  EXPECT_TRUE(KeyList::AtEnd(list.Begin()));
  EXPECT_EQ(list.GetLast(), nullptr);
  // A list has no pool until it takes its first node, so the allocator may be asked for its counts
  // only after a push.
  EXPECT_EQ(list.GetAllocator(), nullptr);

  Key* pKey = list.PushBack();
  EXPECT_EQ(*pKey, (Key{0, 0})) << "a plain payload starts cleared";
  KeyNode* a = KeyList::NodeOf(pKey);
  // The payload follows the next, previous and owner pointers, 24 bytes with 8-byte pointers.
  // NodeOf and Payload depend on this fixed distance.
  EXPECT_EQ(reinterpret_cast<char*>(pKey) - reinterpret_cast<char*>(a), 3 * sizeof(void*));
  EXPECT_EQ(KeyList::Payload(a), pKey);
  EXPECT_EQ(a->m_pNext, KeyList::End());
  EXPECT_EQ(a->m_pPrev, nullptr);
  ExpectConsistent(list, std::vector<KeyNode*>{a});
  EXPECT_EQ(list.GetAllocator()->GetItemSize(), sizeof(KeyNode));

  list.PopFront();
  // A popped node reads as linked nowhere: next becomes null rather than the end marker.
  EXPECT_EQ(a->m_pNext, nullptr);
  EXPECT_EQ(a->m_pOwner, nullptr);
  ExpectConsistent(list, std::vector<KeyNode*>{});
  // The node has left the chain, so the list no longer reaches it and it has to be returned by
  // hand.
  list.GiveBack(a);

  KeyNode* b = KeyList::NodeOf(list.PushBack(Key{1, 10}));
  KeyNode* c = KeyList::NodeOf(list.PushBack(Key{2, 20}));
  EXPECT_EQ(b, a) << "the node given back is taken again";
  list.PopFront();
  EXPECT_EQ(c->m_pPrev, nullptr);
  ExpectConsistent(list, std::vector<KeyNode*>{c});
  list.ReleaseNode(b);
}

TEST(zNodeList, RemoveValueUnlinksEveryMatchAndKeepsTheOrderOfTheRest) {
  KeyList list;
  KeyNode* a = KeyList::NodeOf(list.PushBack(Key{1, 1}));
  KeyNode* b = KeyList::NodeOf(list.PushBack(Key{2, 2}));
  list.PushBack(Key{3, 3});
  // Here the match is the last node, so its predecessor must take over the end marker.
  list.RemoveValue(Key{3, 3});  // the last of three
  EXPECT_EQ(b->m_pNext, KeyList::End());
  ExpectConsistent(list, std::vector<KeyNode*>{a, b});

  list.PushBack(Key{7, 0});
  list.PushBack(Key{7, 0});
  KeyNode* e = KeyList::NodeOf(list.PushBack(Key{5, 0}));
  // The times now read 7 1 2 7 7 5, which puts a match at the front and two side by side.
  list.PushFrontNode(list.NewNode(Key{7, 0}));
  const zUInt32 uFree = list.GetAllocator()->GetFreeCount();
  list.RemoveValue(Key{7, 0});  // the first node and two neighbours
  ExpectConsistent(list, std::vector<KeyNode*>{a, b, e});
  // Three nodes matched 7, so the pool gains exactly three free blocks.
  EXPECT_EQ(list.GetAllocator()->GetFreeCount(), uFree + 3);
  // A value that is not in the list must leave the chain as it was.
  list.RemoveValue(Key{42, 0});
  ExpectConsistent(list, std::vector<KeyNode*>{a, b, e});
}

TEST(zNodeList, InsertBeforeAppendsAtTheEndMarkerPrependsAtTheFirstAndLinksInTheMiddle) {
  MemberList list;
  Member a, b, c, d;
  // In an empty list the first position and the end marker are the same, so this one call has to
  // set both ends.
  list.InsertBefore(&a, MemberList::End());  // empty list
  ExpectConsistent(list, std::vector<Member*>{&a});
  list.InsertBefore(&b, &a);  // the first node
  EXPECT_EQ(a.m_pPrev, &b);
  ExpectConsistent(list, std::vector<Member*>{&b, &a});
  list.InsertBefore(&c, &a);  // the middle
  list.PushBackNode(&d);
  ExpectConsistent(list, std::vector<Member*>{&b, &c, &a, &d});

  // The members go in the order middle, first, last and only one, so each way of mending the
  // neighbours and the list ends is used.
  MemberList::Unlink(&c);
  EXPECT_EQ(c.m_pOwner, nullptr);
  MemberList::Unlink(&b);
  MemberList::Unlink(&d);
  ExpectConsistent(list, std::vector<Member*>{&a});
  MemberList::Unlink(&a);
  ExpectConsistent(list, std::vector<Member*>{});
}

// The receiver is the source and the argument the destination: from.MoveAllToEnd(to) empties from.
// The nodes themselves move, so their addresses stay valid while their owner changes.
TEST(zNodeList, MoveAllToEndAppendsEveryNodeInOrderAndEmptiesTheSource) {
  KeyList from, to;
  std::vector<KeyNode*> expected;
  for (float f : {1.f, 2.f, 3.f}) expected.push_back(KeyList::NodeOf(to.PushBack(Key{f, 0})));
  KeyNode* x = KeyList::NodeOf(from.PushBack(Key{4, 0}));
  KeyNode* y = KeyList::NodeOf(from.PushBack(Key{5, 0}));
  from.MoveAllToEnd(to);
  expected.push_back(x);
  expected.push_back(y);
  ExpectConsistent(to, expected);
  ExpectConsistent(from, std::vector<KeyNode*>{});

  to.MoveAllToEnd(from);  // onto an empty list
  EXPECT_EQ(x->m_pOwner, &from);
  // With no last node to hang onto, the first moved node must keep a null previous link.
  EXPECT_EQ(expected.front()->m_pPrev, nullptr);
  ExpectConsistent(from, expected);
  to.MoveAllToEnd(from);  // from an empty list: nothing
  ExpectConsistent(from, expected);
}

TEST(zNodeList, MoveToTailRelinksTheNodeLastAndKeepsEveryLinkAndTheCount) {
  struct Case {
    int iCount;
    int iMoved;
    // Original indexes in the order expected after the move: moving node 0 of 0 1 2 gives 1 2 0.
    std::vector<int> order;
  } cases[] = {{3, 0, {1, 2, 0}}, {3, 1, {0, 2, 1}}, {3, 2, {0, 1, 2}}, {1, 0, {0}}, {2, 0, {1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.iCount << " nodes, moved " << c.iMoved);
    KeyList list;
    std::vector<KeyNode*> nodes;
    for (int i = 0; i < c.iCount; ++i) nodes.push_back(KeyList::NodeOf(list.PushBack(Key{float(i), 0})));
    const zUInt32 changes = list.GetChangeCount();
    list.MoveToTail(nodes[c.iMoved]);
    std::vector<KeyNode*> expected;
    for (int i : c.order) expected.push_back(nodes[i]);
    ExpectConsistent(list, expected);
    // Both sides are booleans. The change count may stay the same exactly when the moved node was
    // already last, as in the cases {3, 2} and {1, 0}.
    EXPECT_EQ(list.GetChangeCount() == changes, nodes[c.iMoved] == nodes.back()) << "only a real move changes the order";
  }
}

TEST(zNodeList, UnlinkAllDestroysEveryPayloadAndGivesEveryNodeBack) {
  zCTNodeList<Counted> list;
  for (int i = 0; i < 3; ++i) list.PushBack()->iValue = i;
  // Read after the pushes, since the list has no pool before them.
  zCFreeListAllocator* pPool = list.GetAllocator();
  Counted* pLast = list.Payload(list.GetLast());
  // The pool may hold free blocks from other lists, so only the difference from this value means
  // anything.
  const zUInt32 uFree = pPool->GetFreeCount();
  g_iDestroyed = 0;
  list.UnlinkAll();
  EXPECT_EQ(g_iDestroyed, 3);
  EXPECT_EQ(pPool->GetFreeCount(), uFree + 3);
  EXPECT_EQ(list.GetCount(), 0u);

  zCTNodeList<Counted> other;  // same node size, same pool
  // The nodes are released from first to last and the pool hands out the latest block first, so
  // the old last payload address comes back. Only the address is compared, as the old payload is
  // gone.
  EXPECT_EQ(other.PushBack(), pLast) << "the node given back last is reused first";
  EXPECT_EQ(other.GetAllocator(), pPool);
  // Three blocks came back and one was taken again, which leaves two more than before.
  EXPECT_EQ(pPool->GetFreeCount(), uFree + 2);
}

TEST(zNodeList, ACopyHoldsItsOwnNodesWithEqualPayloadsInOrder) {
  KeyList source;
  for (float f : {3.f, 1.f, 2.f}) source.PushBack(Key{f, f * 10});
  KeyList copy(source);
  KeyList assigned;
  // The target already holds a node, so the count of 3 below also proves that assignment drops the
  // old contents instead of appending.
  assigned.PushBack(Key{9, 9});
  assigned = copy;
  for (const KeyList* pList : {&copy, &assigned}) {
    ASSERT_EQ(pList->GetCount(), 3u);
    KeyNode* p = pList->Begin();
    // Both chains are walked in step. The count check above must come first, because only the
    // source is tested for its end.
    for (KeyNode* s = source.Begin(); !KeyList::AtEnd(s); s = s->m_pNext, p = p->m_pNext) {
      EXPECT_NE(p, s);
      EXPECT_EQ(*KeyList::Payload(p), *KeyList::Payload(s));
      EXPECT_EQ(p->m_pOwner, pList);
    }
  }
}

// The map is a list of pairs that keeps duplicate keys. Key 5 is stored twice, and Find answers 1,
// the value nearer the front, while 3 stays hidden behind it.
TEST(zNodeList, MapFindGivesTheValueNearestToTheFirstNodeOrNull) {
  zCTMap<zUInt32, float> map;
  map.PushBack(zSTMapPair<zUInt32, float>{5, 1.f});
  map.PushBack(zSTMapPair<zUInt32, float>{7, 2.f});
  map.PushBack(zSTMapPair<zUInt32, float>{5, 3.f});
  ASSERT_NE(map.Find(5u), nullptr);
  EXPECT_EQ(*map.Find(5u), 1.f);
  // The result points into the node itself, not at a copy.
  EXPECT_EQ(map.Find(5u), &map.Payload(map.Begin())->m_Value);
  EXPECT_EQ(*map.Find(7u), 2.f);
  EXPECT_EQ(map.Find(6u), nullptr);
  EXPECT_FALSE(map.Contains(6u));
}

TEST(zNodeList, RemoveDuringAWalkGoesOnWithTheFollowingNode) {
  // Each case removes the nodes whose value is odd while walking: first, middle, last, all.
  struct Case {
    std::vector<float> values;
    std::vector<float> kept;
  } cases[] = {{{1, 2, 4}, {2, 4}}, {{2, 3, 4}, {2, 4}}, {{2, 4, 5}, {2, 4}}, {{1, 3, 5}, {}}, {{3}, {}}};
  for (const Case& c : cases) {
    KeyList list;
    for (float f : c.values) list.PushBack(Key{f, 0});
    const zUInt32 uFree = list.GetAllocator()->GetFreeCount();
    std::vector<float> visited;
    // The header has no step because Remove moves p to the following node itself. Stepping as well
    // would skip one: with 1 3 5, node 3 would be missed after 1 is removed.
    for (KeyNode* p = list.Begin(); !KeyList::AtEnd(p);) {
      visited.push_back(KeyList::Payload(p)->fTime);
      if (int(KeyList::Payload(p)->fTime) % 2 == 1) list.Remove(p);
      else p = p->m_pNext;
    }
    EXPECT_EQ(visited, c.values) << "every node is visited once";
    std::vector<KeyNode*> kept;
    for (KeyNode* p = list.Begin(); !KeyList::AtEnd(p); p = p->m_pNext) kept.push_back(p);
    ExpectConsistent(list, kept);
    std::vector<float> keptValues;
    for (KeyNode* p : kept) keptValues.push_back(KeyList::Payload(p)->fTime);
    EXPECT_EQ(keptValues, c.kept);
    // Each removed node must be back in the pool: three more free blocks for 1 3 5, one for 2 3 4.
    EXPECT_EQ(list.GetAllocator()->GetFreeCount(), uFree + (c.values.size() - c.kept.size()));
  }
}

TEST(zNodeList, RemoveDestroysThePayloadAndTheOtherListOfTheSameSizeTakesTheNodeNext) {
  zCTNodeList<Counted> first, second;
  first.PushBack()->iValue = 1;
  Counted* pMiddle = first.PushBack();
  first.PushBack()->iValue = 3;
  // The second list needs a node of its own before its allocator can be compared.
  second.PushBack();
  EXPECT_EQ(first.GetAllocator(), second.GetAllocator()) << "one pool per node size";
  zCTNodeList<Counted>::Node* p = zCTNodeList<Counted>::NodeOf(pMiddle);
  g_iDestroyed = 0;
  first.Remove(p);
  EXPECT_EQ(g_iDestroyed, 1);
  // Remove changed p, so it now stands on the node that followed the removed one.
  EXPECT_EQ(first.Payload(p)->iValue, 3) << "the position moved to the following node";
  // pMiddle no longer points to a live payload of the first list; it serves only as an address to
  // compare.
  EXPECT_EQ(second.PushBack(), pMiddle) << "the block given back is the next one taken";
  first.UnlinkAll();
  second.UnlinkAll();
}

TEST(zNodeList, FindIfAnswersTheFirstAcceptedPayloadInListOrderOrNull) {
  KeyList list;
  const auto big = [](const Key& key) { return key.fValue > 5; };
  EXPECT_EQ(list.FindIf(big), nullptr) << "an empty list";
  list.PushBack(Key{1, 1});
  // Values 7 and 9 both pass the test, so the answer shows that the search stops at the earlier
  // one.
  Key* pFirstBig = list.PushBack(Key{2, 7});
  list.PushBack(Key{3, 9});
  EXPECT_EQ(list.FindIf(big), pFirstBig);
  EXPECT_EQ(list.FindIf([](const Key& key) { return key.fValue > 100; }), nullptr);
}

namespace {

// A list of members 0 .. n - 1, linked at the back; the members live in the vector.
struct Walked {
  MemberList list;
  std::vector<Member> members;
  // The vector gets its full size before anything is linked and must not grow later: the list
  // holds the addresses of its elements, and a reallocation would leave them dangling.
  explicit Walked(int n) : members(n) {
    for (int i = 0; i < n; ++i) {
      members[i].iValue = i;
      list.LinkBack(&members[i]);
    }
  }
  std::vector<int> Values() const {
    std::vector<int> out;
    for (Member* p = list.Begin(); !MemberList::AtEnd(p); p = MemberList::Next(p)) out.push_back(p->iValue);
    return out;
  }
};
using MemberIterator = zCTNodeListIterator<Member>;

}  // namespace

TEST(zNodeList, UnlinkingTheNodeUnderAnIteratorContinuesAtTheFollowingNode) {
  // Each case unlinks the nodes of the given values when the walk stands on them.
  struct Case {
    std::vector<int> unlinked;
  } cases[] = {{{0}}, {{2}}, {{4}}, {{1, 2}}, {{3, 4}}, {{0, 1, 2, 3, 4}}};
  for (const Case& c : cases) {
    Walked w(5);
    std::vector<int> visited;
    // After an unlink, the next step must land on the follower and not one past it. With {1, 2},
    // both nodes leave the list, yet both are still visited.
    for (MemberIterator it(w.list); it.IsValid(); it.Next()) {
      visited.push_back(it.Get()->iValue);
      for (int v : c.unlinked) {
        if (v == it.Get()->iValue) MemberList::Unlink(it.Get());
      }
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4})) << "no node skipped or visited twice";
    std::vector<int> kept;
    for (int v = 0; v < 5; ++v) {
      if (std::find(c.unlinked.begin(), c.unlinked.end(), v) == c.unlinked.end()) kept.push_back(v);
    }
    EXPECT_EQ(w.Values(), kept);
  }
}

TEST(zNodeList, AnIteratorWhoseLastNodeIsUnlinkedReportsTheEnd) {
  Walked w(2);
  MemberIterator it(w.list);
  it.Next();
  ASSERT_EQ(it.Get(), &w.members[1]);
  MemberList::Unlink(&w.members[1]);
  // The end is reported at once, without a step in between.
  EXPECT_TRUE(it.AtEnd());
  EXPECT_FALSE(it.IsValid());
  it.Next();
  EXPECT_TRUE(it.AtEnd()) << "a step at the end stays there";

  MemberList empty;
  MemberIterator none(empty);
  EXPECT_TRUE(none.AtEnd());
}

TEST(zNodeList, EveryIteratorOnAnUnlinkedNodeMovesAndALeftIteratorIsNotTouched) {
  Walked w(4);
  MemberIterator a(w.list);
  // The optional lets this iterator be destroyed in mid-test while the ones created before and
  // after it live on.
  std::optional<MemberIterator> gone;
  gone.emplace(w.list);
  MemberIterator b(w.list);
  a.Next();
  gone->Next();
  b.Next();
  gone.reset();  // leaves the chain between a and b, so that the unlink below walks past where it stood
  MemberList::Unlink(&w.members[1]);
  // The node after the unlinked one goes too: the resume points move on again.
  MemberList::Unlink(&w.members[2]);
  // Both followers of node 0 that were unlinked are gone, so one step takes the iterators from the
  // place of node 1 straight to node 3.
  a.Next();
  b.Next();
  EXPECT_EQ(a.Get(), &w.members[3]);
  EXPECT_EQ(b.Get(), &w.members[3]);
  EXPECT_FALSE(a.Differs(b));

  MemberIterator c(w.list);
  EXPECT_TRUE(a.Differs(c)) << "same list, other node";
  Walked other(4);
  MemberIterator d(other.list);
  // Three steps bring d to member 3 of its own list, the same position as a, so only the list
  // tells them apart.
  d.Next();
  d.Next();
  d.Next();
  EXPECT_TRUE(a.Differs(d)) << "same place, other list";
}

TEST(zNodeList, APooledRemoveUnderAnIteratorReleasesTheNodeAndTheWalkGoesOn) {
  KeyList list;
  for (float f : {1.f, 2.f, 3.f}) list.PushBack(Key{f, 0});
  std::vector<float> visited;
  for (zCTNodeListIterator<KeyNode> it(list); it.IsValid(); it.Next()) {
    visited.push_back(KeyList::Payload(it.Get())->fTime);
    // Remove advances the pointer it is given, so it gets a copy. The iterator finds its way on by
    // itself, although the block has gone back to the pool.
    KeyNode* p = it.Get();
    if (visited.size() == 2) list.Remove(p);
  }
  EXPECT_EQ(visited, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(list.GetCount(), 2u);
}

TEST(zNodeList, LinkingAtTheFrontOfAnEmptyListMakesTheNodeFirstAndLast) {
  MemberList list;
  Member a, b;
  list.LinkFront(&a);
  EXPECT_EQ(list.Begin(), &a);
  EXPECT_EQ(list.GetLast(), &a);
  EXPECT_EQ(a.m_pNext, MemberList::End());
  EXPECT_EQ(a.m_pPrev, nullptr);
  list.LinkFront(&b);
  ExpectConsistent(list, std::vector<Member*>{&b, &a});

  Member* cursor = list.Begin();
  // NextOf steps the cursor in place, whereas Next returns the following node.
  MemberList::NextOf(cursor);
  EXPECT_EQ(cursor, &a);
  MemberList::NextOf(cursor);
  EXPECT_TRUE(MemberList::AtEnd(cursor));
}

TEST(zNodeList, RelinkMovesANodeToTheFrontOfAnotherListAndOnlyStoresTheValueInItsOwn) {
  KeyList from, to;
  Key* pA = from.PushBack(Key{1, 1});
  Key* pB = from.PushBack(Key{2, 2});
  KeyNode* b = KeyList::NodeOf(pB);

  // The list given already owns b, so only the payload changes and b stays last.
  KeyList::Relink(b, from, Key{5, 5});
  EXPECT_EQ(*pB, (Key{5, 5}));
  // Relinking to its own list moves nothing.
  ExpectConsistent(from, std::vector<KeyNode*>{KeyList::NodeOf(pA), b});

  to.PushBack(Key{9, 9});
  KeyNode* nine = to.Begin();
  // Another list is named here, so b leaves its old chain and goes in front of nine.
  KeyList::Relink(b, to, Key{6, 6});
  EXPECT_EQ(*pB, (Key{6, 6}));
  ExpectConsistent(from, std::vector<KeyNode*>{KeyList::NodeOf(pA)});
  ExpectConsistent(to, std::vector<KeyNode*>{b, nine});

  // A list that never took a node of its own can still give a relinked one back.
  KeyList fresh;
  KeyList::Relink(nine, fresh, Key{7, 7});
  // Relinking has to give the list a pool, as it never pushed a node that would have fetched one;
  // UnlinkAll below needs it to return the block.
  EXPECT_EQ(fresh.GetAllocator(), from.GetAllocator());
  fresh.UnlinkAll();
  EXPECT_EQ(fresh.GetCount(), 0u);
}

TEST(zNodeList, EveryLinkAndUnlinkChangesTheChangeCountOfEachListItTouches) {
  Member a, b, c;
  MemberList list, other;
  // Runs one step and checks that the first list's count moved. otherToo says whether the second
  // list's count must move as well or must stay.
  const auto changed = [&](auto step, bool otherToo) {
    const zUInt32 before = list.GetChangeCount(), otherBefore = other.GetChangeCount();
    step();
    EXPECT_NE(list.GetChangeCount(), before);
    EXPECT_EQ(other.GetChangeCount() != otherBefore, otherToo);
  };
  changed([&] { list.PushFrontNode(&a); }, false);
  changed([&] { list.PushBackNode(&b); }, false);
  changed([&] { list.InsertBefore(&c, &b); }, false);
  changed([&] { MemberList::Unlink(&c); }, false);
  changed([&] { list.PopFront(); }, false);
  // Node b is still linked here, so there is something to move and both lists are touched.
  changed([&] { list.MoveAllToEnd(other); }, true);
}

TEST(zNodeList, MovingTheNodeUnderAnIteratorToTheTailSkipsNothing) {
  Walked w(4);
  std::vector<int> visited;
  bool moved = false;
  for (MemberIterator it(w.list); it.IsValid(); it.Next()) {
    visited.push_back(it.Get()->iValue);
    // The flag limits the move to the first meeting, since node 1 comes up again at the tail.
    if (it.Get()->iValue == 1 && !moved) {
      // The walk goes on with node 2, the old follower, rather than from the new place at the
      // tail, where it would end early.
      w.list.MoveToTail(it.Get());
      moved = true;
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 1})) << "the moved node is met again at the tail";
  EXPECT_EQ(w.Values(), (std::vector<int>{0, 2, 3, 1}));
}

/*
 * Exercises zCTArray through its public calls, checking element values, count and block capacity
 * together. Two helper element types make the array's handling of elements visible: one logs
 * copies, assignments and destructions in order, the other counts how many objects begin and end.
 * The heap spy reports allocations and frees and can make an allocation fail. Log, counters and
 * spy are shared by the tests, so a test clears them before the step it measures.
 */
#include "common/core/zArray.h"

#include "common/core/zString.h"
#include "zHeapSpy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An element with a destructor that records what the array does to it.
struct Tracked {
  // One log serves all instances, temporaries included: Append(Tracked(1)) logs the copy into the
  // array and then the end of the temporary. Tests therefore clear it after filling their arrays.
  static inline std::vector<std::string> log;
  int v = 0;
  Tracked() { log.push_back("default"); }
  // Logs nothing, so building a source element leaves no entry of its own in the expected
  // sequences.
  explicit Tracked(int x) : v(x) {}
  Tracked(const Tracked& o) : v(o.v) { log.push_back("copy " + std::to_string(v)); }
  Tracked& operator=(const Tracked& o) {
    // Written before v changes, so that the entry names both the incoming and the replaced value.
    log.push_back("assign " + std::to_string(o.v) + " over " + std::to_string(v));
    v = o.v;
    return *this;
  }
  ~Tracked() { log.push_back("destroy " + std::to_string(v)); }
};

// Counts constructions and destructions, so that a test can see them balance.
struct LiveCount {
  static inline int made = 0;
  static inline int ended = 0;
  int v = 7;
  LiveCount() { ++made; }
  // Copies must count as constructions too, since their destructors raise ended; otherwise the two
  // totals could not balance.
  LiveCount(const LiveCount& o) : v(o.v) { ++made; }
  // Assignment neither begins nor ends an object, so it leaves both counters alone.
  LiveCount& operator=(const LiveCount&) = default;
  ~LiveCount() { ++ended; }
};

// Gives element i the value i, which lets tests tell where an element came from. Appending singly
// makes the capacity follow the growth rule: 20 elements pass through 8 and 16 and end at 32. A
// count of 0 yields an array without a block.
zCTArray<int> Filled(zUInt count) {
  zCTArray<int> a;
  for (zUInt i = 0; i < count; ++i) a.Append(int(i));
  return a;
}

}  // namespace

// Lets the array accept these types and move their elements as raw bytes. That is why growing,
// shrinking or closing a gap adds no entry to the log and no count to the totals.
Z_DECLARE_RELOCATABLE(Tracked);
Z_DECLARE_RELOCATABLE(LiveCount);

TEST(zCTArray, CapacityFollowsTheGrowthRule) {
  struct Case {
    zUInt preset;   // SetCapacity before inserting (0: none)
    zUInt inserts;  // one element at a time
    zUInt bulk;     // then one insertion of this many slots
    zUInt capacity;
  };
  // Growth starts from at least 8 and doubles until the elements fit. A preset of 3 with 17 slots
  // goes 8, 16, 32; a preset of 12 holds twelve elements and the thirteenth makes it 24.
  const Case cases[] = {
      {0, 1, 0, 8},     // the first insertion gives 8
      {0, 8, 0, 8},     //
      {0, 9, 0, 16},    // the ninth doubles
      {0, 0, 100, 128}, // room for 100 at once in an empty array
      {12, 13, 0, 24},  // a capacity above 8 doubles from itself
      {3, 4, 0, 8},     // a capacity set below 8 is raised straight to 8
      {3, 0, 17, 32},   // ... or to a doubling of 8
  };
  for (const Case& c : cases) {
    zCTArray<int> a;
    if (c.preset) a.SetCapacity(c.preset);
    for (zUInt i = 0; i < c.inserts; ++i) a.Append(int(i));
    // The new slots hold no defined values, so only count and capacity are checked afterwards.
    if (c.bulk) a.InsertUninit(a.GetCount(), c.bulk);
    EXPECT_EQ(a.GetCapacity(), c.capacity) << "preset " << c.preset << " inserts " << c.inserts << " bulk " << c.bulk;
    EXPECT_EQ(a.GetCount(), c.inserts + c.bulk);
  }
}

TEST(zCTArray, InsertingAtTheEndMovesNothingAndAtZeroShiftsEverything) {
  zCTArray<int> a = Filled(5);
  // Five elements sit in a block of 8, so two more fit without a new block. The result points at
  // the first new slot.
  int* slot = a.InsertUninit(5, 2);
  EXPECT_EQ(slot, a.GetItems() + 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a[zUInt(i)], i);

  zCTArray<int> b = Filled(5);
  slot = b.InsertUninit(0, 3);
  EXPECT_EQ(slot, b.GetItems());
  EXPECT_EQ(b.GetCount(), 8u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b[zUInt(3 + i)], i) << "the last element moves too";

  // Before this call index 3 holds 0 and index 4 holds 1; the insertion puts 99 between them and
  // pushes the 1 to index 5.
  b.Insert(4, 99);
  EXPECT_EQ(b[4], 99);
  EXPECT_EQ(b[5], 1);
}

TEST(zCTArray, RemovalShrinksByTheShrinkRule) {
  struct Case {
    zUInt count, capacity, removeDownTo, expectedCapacity;
  };
  // A removal shrinks a block larger than 8 once the count is at most half the capacity, and the
  // new capacity is the count but at least 8. Elements go one at a time, so 16 in 16 shrinks when
  // the count reaches 8 and then stays there down to 5.
  const Case cases[] = {
      {1, 8, 0, 0},     // the only element: block released
      {32, 32, 16, 16}, // exactly half: shrinks to the count
      {32, 32, 17, 32}, // more than half: kept
      {16, 16, 5, 8},   // never below 8
      {8, 8, 5, 8},     // 8 is not more than half of 8
      {60, 100, 50, 50}, // shrinks to exactly the count, not to a power of two
  };
  for (const Case& c : cases) {
    zCTArray<int> a;
    a.SetCapacity(c.capacity);
    for (zUInt i = 0; i < c.count; ++i) a.Append(int(i));
    // Makes sure that filling did not grow the block, since the expected capacity depends on this
    // starting point.
    ASSERT_EQ(a.GetCapacity(), c.capacity);
    while (a.GetCount() > c.removeDownTo) a.RemoveAt(0);
    EXPECT_EQ(a.GetCapacity(), c.expectedCapacity) << c.count << " in " << c.capacity << " down to " << c.removeDownTo;
    // Removal was at the front, so the survivors are the last values in their old order: 60 cut
    // down to 50 starts with 10.
    for (zUInt i = 0; i < a.GetCount(); ++i) EXPECT_EQ(a[i], int(c.count - c.removeDownTo + i));
    if (c.removeDownTo == 0) {
      EXPECT_EQ(a.GetItems(), nullptr);
    }
  }
}

TEST(zCTArray, RemovingFromTheMiddleClosesTheGap) {
  zCTArray<int> a = Filled(10);
  a.RemoveAt(3);
  a.RemoveLast();
  const int expected[] = {0, 1, 2, 4, 5, 6, 7, 8};
  ASSERT_EQ(a.GetCount(), 8u);
  for (zUInt i = 0; i < 8; ++i) EXPECT_EQ(a[i], expected[i]);
}

TEST(zCTArray, SetCapacityZeroAndSetCountLeaveTheCountAsTheCallerSaid) {
  zCTArray<int> a = Filled(3);
  a.SetCapacity(0);
  EXPECT_EQ(a.GetItems(), nullptr);
  EXPECT_EQ(a.GetCapacity(), 0u);
  EXPECT_EQ(a.GetCount(), 3u) << "callers only release the block of an emptied array";
  // Brings the count back in line with the missing block before the array is destroyed.
  a.SetCount(0);

  zCTArray<int> b = Filled(20);
  ASSERT_EQ(b.GetCapacity(), 32u);
  b.SetCount(2);
  EXPECT_EQ(b.GetCapacity(), 32u) << "a lower count keeps the block";
  EXPECT_EQ(b[1], 1);
  // One more than the block holds, so it doubles from 32 to 64. The slots from 2 on are not
  // initialised by this call, hence only an old element is compared.
  b.SetCount(33);
  EXPECT_EQ(b.GetCapacity(), 64u);
  EXPECT_EQ(b.GetCount(), 33u);
  EXPECT_EQ(b[1], 1);
}

TEST(zCTArray, ResizeZeroFillsPlainElementsAndReleasesAtZero) {
  zCTArray<int> a = Filled(3);
  a[2] = 7;
  a.SetCount(2);  // leaves a stale 7 in slot 2
  // Twelve do not fit in 8, so the block doubles to 16. Slot 2 must be zeroed even though it lies
  // in the part carried over from the old block.
  a.Resize(12);
  EXPECT_EQ(a.GetCount(), 12u);
  EXPECT_EQ(a.GetCapacity(), 16u);
  for (zUInt i = 2; i < 12; ++i) EXPECT_EQ(a[i], 0);
  // 3 is at most half of 16, so the block shrinks, but only to the minimum of 8.
  a.Resize(3);
  EXPECT_EQ(a.GetCapacity(), 8u);
  a.Resize(0);
  EXPECT_EQ(a.GetItems(), nullptr);
  EXPECT_EQ(a.GetCapacity(), 0u);
}

TEST(zCTArray, AssignmentResizesTheBlockByTheShrinkRule) {
  struct Case {
    zUInt sourceCount, expectedCapacity;
  };
  // The target starts with 64 slots. A source of 32 is exactly half and shrinks the block to 32,
  // 33 keeps it, 65 doubles it, 3 stops at the minimum of 8 and 0 releases it.
  const Case cases[] = {{3, 8}, {20, 20}, {32, 32}, {33, 64}, {64, 64}, {65, 128}, {0, 0}};
  for (const Case& c : cases) {
    zCTArray<int> a = Filled(40);
    a.SetCapacity(64);
    zCTArray<int> source = Filled(c.sourceCount);
    a.Assign(source);
    EXPECT_EQ(a.GetCapacity(), c.expectedCapacity) << "from " << c.sourceCount;
    ASSERT_EQ(a.GetCount(), c.sourceCount);
    for (zUInt i = 0; i < c.sourceCount; ++i) EXPECT_EQ(a[i], int(i));
    if (c.sourceCount == 0) {
      EXPECT_EQ(a.GetItems(), nullptr);
    }
  }
}

TEST(zCTArray, AssignmentAssignsCommonElementsConstructsTheRestAndDestroysTheSurplus) {
  zCTArray<Tracked> small, large;
  for (int i = 0; i < 2; ++i) small.Append(Tracked(10 + i));
  for (int i = 0; i < 4; ++i) large.Append(Tracked(20 + i));

  Tracked::log.clear();
  small.Assign(large);
  // Slots 0 and 1 already hold objects and are assigned; slots 2 and 3 hold none, so they must be
  // copy-constructed.
  const std::vector<std::string> grow = {"assign 20 over 10", "assign 21 over 11", "copy 22", "copy 23"};
  EXPECT_EQ(Tracked::log, grow);
  EXPECT_EQ(large[3].v, 23) << "the source is not changed";

  zCTArray<Tracked> two;
  for (int i = 0; i < 2; ++i) two.Append(Tracked(30 + i));
  Tracked::log.clear();
  small.Assign(two);
  // The common elements are assigned first, then the surplus is destroyed in index order. No copy
  // appears because no new slot is needed.
  const std::vector<std::string> cut = {"assign 30 over 20", "assign 31 over 21", "destroy 22", "destroy 23"};
  EXPECT_EQ(Tracked::log, cut);
  EXPECT_EQ(small.GetCount(), 2u);
}

TEST(zCTArray, ElementsWithDestructorsAreDestroyedExactlyOnce) {
  zCTArray<Tracked> a;
  for (int i = 0; i < 5; ++i) a.Append(Tracked(i));

  Tracked::log.clear();
  a.RemoveAt(1);
  // A single entry shows that the elements behind the gap moved down without being copied or
  // destroyed.
  EXPECT_EQ(Tracked::log, std::vector<std::string>{"destroy 1"});

  // Cutting an array of owning elements must release what the dropped elements hold.
  Tracked::log.clear();
  // The array now holds 0, 2, 3, 4, so keeping two drops 3 and 4.
  a.Truncate(2);
  EXPECT_EQ(Tracked::log, (std::vector<std::string>{"destroy 3", "destroy 4"}));

  Tracked::log.clear();
  a.Resize(3);
  EXPECT_EQ(Tracked::log, std::vector<std::string>{"default"});

  Tracked::log.clear();
  a.Clear();
  // The last 0 is the element that Resize default-constructed, not a second end of the first one.
  EXPECT_EQ(Tracked::log, (std::vector<std::string>{"destroy 0", "destroy 2", "destroy 0"}));
  EXPECT_EQ(a.GetCapacity(), 0u);

  Tracked::log.clear();
  a.Clear();
  EXPECT_TRUE(Tracked::log.empty()) << "clearing an array without a block changes nothing";
}

TEST(zCTArray, InsertingAnElementOfTheSameArrayCopiesItBeforeTheBlockMoves) {
  zCTArray<Tracked> a;
  for (int i = 0; i < 8; ++i) a.Append(Tracked(i));
  ASSERT_EQ(a.GetCapacity(), 8u);
  // The argument refers into the full block that this call replaces, so its value has to be taken
  // before the old memory goes.
  a.Append(a[3]);  // the block is reallocated by this insertion
  EXPECT_EQ(a[8].v, 3);

  zCTArray<int> b = Filled(8);
  // The source is the array's own block, which both moves, as 16 elements exceed 8, and shifts to
  // make room at the front. The result must still be 0 to 7 twice.
  b.InsertCopies(0, b.GetItems(), 8);
  ASSERT_EQ(b.GetCount(), 16u);
  for (zUInt i = 0; i < 16; ++i) EXPECT_EQ(b[i], int(i % 8));
}

TEST(zCTArray, FindReportsTheLowestIndex) {
  zCTArray<int> a;
  zUInt index = 77;
  EXPECT_FALSE(a.Find(1, &index));
  EXPECT_EQ(index, 77u) << "nothing is written on a miss";
  for (int v : {5, 9, 9, 3}) a.Append(v);
  EXPECT_TRUE(a.Find(9, &index));
  EXPECT_EQ(index, 1u);
  // The index pointer may be null when only the presence of a value matters.
  EXPECT_TRUE(a.Find(3, nullptr));
  EXPECT_FALSE(a.Find(4, &index));
}

TEST(zCTArray, CopiesAreIndependentAndMovesTakeTheBlock) {
  zCTArray<int> a = Filled(10);
  zCTArray<int> b(a);
  b[0] = 42;
  EXPECT_EQ(a[0], 0);
  EXPECT_NE(a.GetItems(), b.GetItems());

  const int* block = a.GetItems();
  // The new array takes over the same address, and the source is left empty without a block, so
  // the two never release the same memory.
  zCTArray<int> c(std::move(a));
  EXPECT_EQ(c.GetItems(), block);
  EXPECT_EQ(a.GetCount(), 0u);
  EXPECT_EQ(a.GetItems(), nullptr);
}

TEST(zCTArray, AFailedAllocationIsThrownAndLeavesTheArrayAsItWas) {
  zCTArray<char> a;
  zHeapSpyReset();
  // Affects one allocation only: the same Append succeeds further down, which also shows that the
  // array stays usable after the failure.
  zHeapSpy().bFailNextAlloc = true;
  EXPECT_THROW(a.Append('x'), std::bad_alloc);
  EXPECT_EQ(a.GetCount(), 0u);
  EXPECT_EQ(a.GetItems(), nullptr);

  a.Append('x');
  // With one element present the new count would be 1 + 0xFFFFFFFF, which wraps to 0 in 32 bits.
  // The array has to refuse it before changing anything.
  EXPECT_THROW(a.InsertUninit(0, 0xFFFFFFFFu), std::bad_alloc) << "counts beyond 32 bits cannot be held";
  EXPECT_EQ(a.GetCount(), 1u);
}

TEST(zCTArray, StringArraysAssignCommonStringsAndFreeOnlyOwnedSurplusTexts) {
  zCTArray<zCString> dest;
  dest.Append(zCString(zCStringView("aaaaaaaaaaaaaaaaaaaa", 20)));  // owned copies and literal references
  dest.Append(zCString("b"_zl));
  dest.Append(zCString(zCStringView("cccc", 4)));
  dest.Append(zCString("d"_zl));
  // Slots 1 to 3 become surplus below, and of these only slot 2 owns its text, so this is the one
  // address that may be freed.
  const zCharA* ownedSurplus = dest[2].GetText();
  zCTArray<zCString> source;
  source.Append(zCString(zCStringView("xyz", 3)));
  const zCharA* sourceText = source[0].GetText();

  zHeapSpyReset();
  dest.Assign(source);
  // Slot 0 keeps its own 20-character text buffer and takes the three characters into it, so
  // neither a text nor a block is allocated.
  EXPECT_EQ(zHeapSpy().uAllocs, 0u);
  EXPECT_EQ(zHeapSpy().uFrees, 1u) << "literal texts and the kept block are not freed";
  EXPECT_EQ(zHeapSpy().pLastFreed, ownedSurplus);
  ASSERT_EQ(dest.GetCount(), 1u);
  EXPECT_TRUE(dest[0].Equals("xyz"_zl));
  EXPECT_NE(dest[0].GetText(), sourceText);

  zCTArray<zCString> longer;
  longer.Append(zCString("p"_zl));
  longer.Append(zCString(zCStringView("qq", 2)));
  longer.Append(zCString("r"_zl));
  // Slot 0 is assigned while slots 1 and 2 are copy-constructed; either way a string keeps its
  // kind, owning or referencing.
  dest.Assign(longer);
  ASSERT_EQ(dest.GetCount(), 3u);
  EXPECT_EQ(dest[2].GetText(), longer[2].GetText()) << "a copy of a referencing string references";
  EXPECT_NE(dest[1].GetText(), longer[1].GetText()) << "a copy of an owning string owns its own text";
  EXPECT_TRUE(longer[1].Equals("qq"_zl));
  EXPECT_EQ(source[0].GetText(), sourceText) << "sources are never changed";

  zHeapSpyReset();
  zCTArray<zCStringW> wide;
  wide.InsertEmpty(0, 3);
  EXPECT_EQ(zHeapSpy().uAllocs, 1u) << "empty strings own nothing; only the block is taken";
  EXPECT_TRUE(wide[2].IsEmpty());
}

TEST(zCTArray, OnlyRelocatableTypesAreElements) {
  EXPECT_TRUE(zTIsRelocatable<int>::value);
  EXPECT_TRUE(zTIsRelocatable<Tracked>::value);
  // An array is itself relocatable and can therefore be the element of another array.
  EXPECT_TRUE(zTIsRelocatable<zCTArray<Tracked>>::value);
  EXPECT_FALSE(zTIsRelocatable<std::string>::value) << "a short std::string points into itself";
}

TEST(zCTArray, AppendingTwentyCopiesToAnEmptyArrayTakesOneBlockOfThirtyTwo) {
  int source[20];
  for (int i = 0; i < 20; ++i) source[i] = 100 + i;
  zCTArray<int> a;
  zHeapSpyReset();
  // The final size is known up front, so the capacity goes straight to 32; single appends would
  // take blocks of 8, 16 and 32 in turn.
  const int* first = a.AppendCopies(source, 20);
  EXPECT_EQ(zHeapSpy().uAllocs, 1u);
  EXPECT_EQ(zHeapSpy().uLastAllocSize, 32 * sizeof(int));
  EXPECT_EQ(a.GetCapacity(), 32u);
  EXPECT_EQ(first, a.ElementAt(0));
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), std::vector<int>(source, source + 20));
}

TEST(zCTArray, FreeStorageReleasesTheBlockAndLeavesAnArrayWithoutOneUntouched) {
  zCTArray<int> none;
  zHeapSpyReset();
  none.FreeStorage();
  EXPECT_EQ(none.GetItems(), nullptr);
  EXPECT_EQ(zHeapSpy().uFrees, 0u);

  zCTArray<int> a = Filled(3);
  int* block = a.GetItems();
  zHeapSpyReset();
  a.FreeStorage();
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
  EXPECT_EQ(zHeapSpy().pLastFreed, block);
  EXPECT_EQ(a.GetItems(), nullptr);
  EXPECT_EQ(a.GetCount(), 0u);
  EXPECT_EQ(a.GetCapacity(), 0u);
}

TEST(zCTArray, ResizeConstructAndDestroyAllBalanceConstructionsAndDestructions) {
  LiveCount::made = LiveCount::ended = 0;
  {
    zCTArray<LiveCount> a;
    // Ten elements take a block of 16, the starting point for the shrink below.
    a.ResizeConstruct(10);
    EXPECT_EQ(LiveCount::made, 10);
    EXPECT_EQ(a[9].v, 7) << "new elements are default-constructed";
    a.ResizeConstruct(3);
    // Exactly the seven dropped elements end; the three survivors move to the smaller block
    // without being counted.
    EXPECT_EQ(LiveCount::ended, 7);
    EXPECT_EQ(a.GetCapacity(), 8u) << "10 -> 3 keeps at most half of 16: the block shrinks to 8";
    a.ResizeConstruct(3);
    EXPECT_EQ(LiveCount::made - LiveCount::ended, 3) << "the same count constructs and destroys nothing";
    a.DestroyAll();
    EXPECT_EQ(LiveCount::made, LiveCount::ended);
    EXPECT_EQ(a.GetItems(), nullptr);
    EXPECT_EQ(a.GetCapacity(), 0u);
    // A repeated call finds no elements and no block, and must not end anything twice.
    a.DestroyAll();
    EXPECT_EQ(LiveCount::made, LiveCount::ended);
  }
  EXPECT_EQ(LiveCount::made, LiveCount::ended) << "the array's destructor finds nothing left to end";
}

TEST(zCTArray, ValueOperationsFindRemoveAndAddByTheFirstMatch) {
  zCTArray<int> a;
  for (int v : {4, 9, 2, 9}) a.Append(v);

  int* slot = a.FindOrAdd(2);
  EXPECT_EQ(slot, a.ElementAt(2)) << "a present value is found, not appended";
  EXPECT_EQ(a.GetCount(), 4u);
  slot = a.FindOrAdd(5);
  // The missing value went to the end, and the result points at its new slot.
  EXPECT_EQ(slot, a.ElementAt(4));
  EXPECT_EQ(*slot, 5);
  EXPECT_EQ(a.GetCount(), 5u);

  // Of two equal values the lower index goes first.
  EXPECT_TRUE(a.RemoveValue(9));
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{4, 2, 9, 5}));
  EXPECT_TRUE(a.RemoveValue(9));
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{4, 2, 5}));
  EXPECT_FALSE(a.RemoveValue(9));
  EXPECT_EQ(a.GetCount(), 3u);

  zCTArray<int> one = Filled(1);
  EXPECT_TRUE(one.RemoveValue(0));
  EXPECT_EQ(one.GetItems(), nullptr) << "removing the last value releases the block";
}

TEST(zCTArray, InsertionFormsPlaceTheirElementsWhereTheirNamesSay) {
  zCTArray<int> a;
  a.InsertFront(3);
  // The second front insertion goes before the first, giving 1, 3, so that inserting 2 at index 1
  // completes the order.
  a.InsertFront(1);
  EXPECT_EQ(*a.InsertCopy(1, 2), 2);
  const int* zeros = a.AppendZeroed(2);
  EXPECT_EQ(zeros, a.ElementAt(3));
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{1, 2, 3, 0, 0}));

  // MoveElements is safe for overlapping ranges in both directions.
  zCTArray<int>::MoveElements(a.ElementAt(1), a.ElementAt(0), 3);
  // The values 1, 2, 3 moved up by one slot. A plain forward copy would have overwritten the 2
  // before reading it and spread the 1.
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{1, 1, 2, 3, 0}));
  zCTArray<int>::MoveElements(a.ElementAt(0), a.ElementAt(2), 3);
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{2, 3, 0, 3, 0}));

  Tracked::log.clear();
  zCTArray<Tracked> t;
  t.SetCount(1);  // an unconstructed slot
  const Tracked source(5);
  // The source comes first here, while MoveElements takes the destination first. The call
  // constructs the object in the raw slot, so the array later destroys a real element.
  zCTArray<Tracked>::CopyElement(&source, t.ElementAt(0));
  EXPECT_EQ(Tracked::log, std::vector<std::string>{"copy 5"}) << "an element class is copy-constructed";
  EXPECT_EQ(t[0].v, 5);
}

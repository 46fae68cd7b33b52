/*
 * Pins down what the game's containers promise: the size of an array header and a callback entry,
 * the default values of new elements, and the results of the older helper names. Those helpers run
 * on ordinary arrays and lists, so they must agree with the member functions.
 */
#include "game/kit/zVhContainerNames.h"

#include "common/core/zCallbackList.h"
#include "common/math/zColor.h"
#include "engine/audio/zAudioModule.h"
#include "game/ship/zHexShape.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

// The game's saved and copied records count on this layout on a 64-bit build.
static_assert(sizeof(void*) == 8);
static_assert(sizeof(zCTArray<int>) == 16, "a pointer, then two 32-bit words");
static_assert(std::is_same_v<decltype(zCTArray<int>().GetCount()), zUInt32>);
static_assert(sizeof(zSTCallback<void(int)>) == 2 * sizeof(void*), "a callback entry is two pointers");

TEST(zVhContainers, DefaultElementsOfTheGamesKinds) {
  zCTArray<zSSoundFade> fades;
  fades.AppendDefault(2);
  ASSERT_EQ(fades.GetCount(), 2u);
  EXPECT_EQ(fades[1].m_fInDuration, -1.0f);
  EXPECT_EQ(fades[1].m_fOutDuration, -1.0f);

  zCTArray<zCColor> colours;
  colours.AppendDefault(1);
  EXPECT_EQ(colours[0], zCColor(1, 1, 1, 1));

  zCTArray<zCHexCell> cells;
  cells.AppendDefault(3);
  // The new cell goes in front and the three others move up, so the loop below checks indices 1 to
  // 3 for untouched defaults.
  cells.InsertDefault(0, 1)->m_uHexAngle = 4;
  ASSERT_EQ(cells.GetCount(), 4u);
  EXPECT_EQ(cells[0].m_uHexAngle, 4u);
  for (zUInt i = 1; i < 4; ++i) {
    EXPECT_EQ(cells[i].m_iHexLibraryIndex, -1);
    EXPECT_EQ(cells[i].m_uHexAngle, 0u);
  }
  cells.DestroyAll();
  EXPECT_EQ(cells.GetItems(), nullptr);
}

// The array grows from 3 to 1, 3, then 1, 2, 3, and the last two inserts append 4 and 5. After a
// free the array can be filled again, as the 9 shows.
TEST(zVhContainers, OlderNamesDoWhatTheirOperationsDo) {
  zCTArray<zUInt32> a;
  *zTArrayInsertOneG4(a, 0) = 3;
  *zTArrayInsertOneG6(a, 0) = 1;
  zUInt32* opened = zTArrayInsertG1(a, 1, 1);
  *opened = 2;
  zTArrayInsertG3(a, 3, 1)[0] = 4;
  zTArrayInsertG3b(a, 4, 1)[0] = 5;
  EXPECT_EQ(std::vector<zUInt32>(a.begin(), a.end()), (std::vector<zUInt32>{1, 2, 3, 4, 5}));
  zTArrayRemoveAtG4(a, 0);
  EXPECT_EQ(a[0], 2u);
  zTArrayFreeG1(a);
  EXPECT_EQ(a.GetCapacity(), 0u);
  a.Append(9);
  zTArrayFreeG2(a);
  EXPECT_EQ(a.GetItems(), nullptr);

  struct Entry {
    Entry* m_pNext = nullptr;
    Entry* m_pPrev = nullptr;
    zCTIntrusiveList<Entry>* m_pOwner = nullptr;
  };
  struct Layer : zCTIntrusiveList<Entry> {};
  Layer layer;
  Entry e1, e2;
  layer.LinkFront(&e2);
  layer.LinkFront(&e1);
  zCTNodeListIterator<Entry> walk(layer);
  // The iterator stands on e1 when e1 is unlinked. The unlink has to look after it, or Next would
  // start from a node that has left the list.
  zTListUnlinkG2(&e1);
  walk.Next();
  EXPECT_EQ(walk.Get(), &e2) << "the iterator-aware unlink";
  EXPECT_EQ(layer.GetCount(), 1u);
  EXPECT_EQ(e1.m_pOwner, nullptr);
}

/*
 * Exercises a string-to-string map that keeps its entries in order and allows several under one
 * key. Lookups go through ValueOf, which turns a missing key into a comparable text, while checks
 * of position and identity compare the payload pointers that Insert and Set return. Every test
 * builds its own map, so the cases share no state.
 */
#include "common/core/zStringMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ValueOf(const zCStringMap& map, const zCStringView& key) {
  const zCString* p = map.Find(key);
  // The length is passed along, so a zero byte inside a value would not cut the comparison short.
  return p ? std::string(p->GetText(), p->GetLength()) : std::string("<none>");
}

}  // namespace

TEST(zStringMap, ANewerEntryShadowsAnOlderOneUntilItIsRemoved) {
  zCStringMap map;
  map.Insert("WIDTH"_zl, "640"_zl);
  map.Insert("DEPTH"_zl, "24"_zl);
  zSTMapPair<zCString, zCString>* pNewer = map.Insert("WIDTH"_zl, "800"_zl);
  EXPECT_EQ(map.GetCount(), 3u);
  EXPECT_EQ(map.Payload(map.Begin()), pNewer) << "new entries go to the front";
  EXPECT_EQ(ValueOf(map, "WIDTH"_zl), "800");

  // One call takes out one entry, the newest: the count goes from 3 to 2 and the older 640 shows
  // again.
  map.Remove("WIDTH"_zl);
  EXPECT_EQ(map.GetCount(), 2u);
  EXPECT_EQ(ValueOf(map, "WIDTH"_zl), "640");
  map.Remove("WIDTH"_zl);
  EXPECT_EQ(ValueOf(map, "WIDTH"_zl), "<none>");

  map.Remove("ABSENT"_zl);
  EXPECT_EQ(map.GetCount(), 1u);
  EXPECT_EQ(ValueOf(map, "DEPTH"_zl), "24");
}

TEST(zStringMap, SetChangesAPresentValueInPlaceAndInsertsAnAbsentKeyAtTheFront) {
  zCStringMap map;
  map.Insert("A"_zl, "1"_zl);
  zCString* pValue = map.Set("B"_zl, "2"_zl);
  EXPECT_EQ(map.GetCount(), 2u);
  EXPECT_EQ(&map.Payload(map.Begin())->m_Value, pValue);

  zCString* pAgain = map.Set("A"_zl, "changed"_zl);
  EXPECT_EQ(map.GetCount(), 2u);
  // B went in front of A, so A is the last entry. Finding it still there shows that Set changed
  // the value without moving the entry.
  EXPECT_EQ(pAgain, &map.Payload(map.GetLast())->m_Value);
  EXPECT_EQ(ValueOf(map, "A"_zl), "changed");
}

TEST(zStringMap, KeysMatchOnlyWithTheSameLengthAndTheSameBytes) {
  zCStringMap map;
  map.Insert("Color"_zl, "red"_zl);
  struct Case {
    zCStringView key;
    const char* expected;
  };
  const Case cases[] = {
      {"Color"_zl, "red"},
      {"color"_zl, "<none>"},   // case matters
      {"Col"_zl, "<none>"},     // a prefix is another key
      {"Colors"_zl, "<none>"},  // so is a longer one
      {""_zl, "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ValueOf(map, c.key), c.expected);
  }
  // The key's own text is copied: the map does not hold on to the caller's buffer.
  char aKey[] = "Size";
  map.Insert(zCStringView::FromSz(aKey), "12"_zl);
  aKey[0] = 'X';
  EXPECT_EQ(ValueOf(map, "Size"_zl), "12");
}

TEST(zStringMap, ClearGivesEveryNodeBackAndLeavesTheEmptyForm) {
  zCStringMap map;
  map.Clear();
  EXPECT_EQ(map.GetCount(), 0u);
  map.Insert("first"_zl, zCString(zCStringView::FromSz("a value long enough to be copied")));
  map.Insert("second"_zl, "2"_zl);
  zCFreeListAllocator* pPool = map.GetAllocator();
  // Read after both inserts, so nodes the pool holds in reserve are already counted and the
  // difference of 2 comes from Clear alone.
  const zUInt32 uFree = pPool->GetFreeCount();
  map.Clear();
  EXPECT_EQ(pPool->GetFreeCount(), uFree + 2);
  EXPECT_EQ(map.GetCount(), 0u);
  EXPECT_EQ(map.Begin(), zCStringMap::End());
  EXPECT_EQ(map.GetLast(), nullptr);
}

/*
 * Checks creating, comparing, printing and parsing of unique ids. The text form is braced and has
 * eleven fields: three numbers, then eight single bytes.
 */
#include "common/core/zStdText.h"
#include "common/core/zUniqueId.h"

#include <gtest/gtest.h>

TEST(zUniqueId, NewIdsDifferAndCarryTheRandomVersionAndVariant) {
  zCUniqueId a, b;
  EXPECT_TRUE(a.IsNull());
  ASSERT_TRUE(a.CreateNew());
  ASSERT_TRUE(b.CreateNew());
  EXPECT_FALSE(a.IsNull());
  EXPECT_NE(a, b);
  // In a random UUID the top four bits of the third field hold version 4, and the top two bits of
  // the next byte hold the variant, binary 10.
  EXPECT_EQ(a.GetData3() >> 12, 4);
  EXPECT_EQ(a.GetData4(0) >> 6, 2);
  b = a;
  EXPECT_EQ(a, b);
  b.Clear();
  EXPECT_TRUE(b.IsNull());
}

TEST(zUniqueId, TheTextFormParsesBackToTheSameBytes) {
  zCUniqueId id;
  ASSERT_TRUE(id.CreateNew());
  zCString text;
  zAppendUniqueIdText(text, id, true);
  zCUniqueId back;
  ASSERT_TRUE(back.Parse(text.GetText()));
  EXPECT_EQ(back, id);

  ASSERT_TRUE(back.Parse("{01234567-89ab-cdef-0123-456789abcdef}"));
  EXPECT_EQ(back.GetData1(), 0x01234567u);
  EXPECT_EQ(back.GetData2(), 0x89ab);
  EXPECT_EQ(back.GetData3(), 0xcdef);
  EXPECT_EQ(back.GetData4(0), 0x01);
  EXPECT_EQ(back.GetData4(7), 0xef);
}

TEST(zUniqueId, ATextWithFewerThanElevenFieldsFailsAndChangesNothing) {
  zCUniqueId id;
  ASSERT_TRUE(id.CreateNew());
  const zCUniqueId before = id;
  // The first text lacks its last byte and so has ten fields; the second has all its digits but no
  // braces.
  for (const char* bad : {"{01234567-89ab-cdef-0123-456789abcd}", "01234567-89ab-cdef-0123-456789abcdef", "", "{zz}"})
    EXPECT_FALSE(id.Parse(bad)) << bad;
  EXPECT_FALSE(id.Parse(nullptr));
  EXPECT_EQ(id, before);
}

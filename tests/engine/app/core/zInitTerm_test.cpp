/*
 * Checks the intrusive list that start and end records build of themselves: a constructor links
 * its record at the front, and a destructor unlinks it. The list exists while at least one record
 * is linked, so these tests need a process with no other records.
 */
#include "engine/app/core/zInitTerm.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void Nothing(bool) {}

TEST(zInitTerm, RecordsArePushedAtTheFrontOfTheList) {
  zSInitTerm first(Nothing, 3000, "_zFirst");
  zSInitTerm second(Nothing, 10001, "_zSecond");
  zSInitTermList* pList = zInitTermGetList();
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->m_uCount, 2u);
  EXPECT_EQ(pList->m_pFirst, &second);
  EXPECT_EQ(pList->m_pLast, &first);
  EXPECT_EQ(second.m_pPrevious, nullptr);
  EXPECT_EQ(second.m_pNext, &first);
  EXPECT_EQ(first.m_pPrevious, &second);
  EXPECT_EQ(first.m_pNext, zInitTermEnd());
  EXPECT_EQ(first.m_pList, pList);
  EXPECT_EQ(second.m_uPriority, 10001u);
  EXPECT_STREQ(second.m_pszName, "_zSecond");
}

TEST(zInitTerm, RecordsUnlinkThemselvesAndTheListGoesWithTheLast) {
  EXPECT_EQ(zInitTermGetList(), nullptr);
  auto a = std::make_unique<zSInitTerm>(Nothing, 1, "_zA");
  auto b = std::make_unique<zSInitTerm>(Nothing, 2, "_zB");
  auto c = std::make_unique<zSInitTerm>(Nothing, 3, "_zC");
  zSInitTermList* pList = zInitTermGetList();

  // Pushing at the front makes the list read c, b, a here, so removing b has to join c and a.
  b.reset();  // from the middle
  EXPECT_EQ(pList->m_uCount, 2u);
  EXPECT_EQ(c->m_pNext, a.get());
  EXPECT_EQ(a->m_pPrevious, c.get());
  c.reset();  // the first
  EXPECT_EQ(pList->m_pFirst, a.get());
  EXPECT_EQ(a->m_pPrevious, nullptr);
  zInitTermUnlink(a.get());  // an explicit unlink leaves nothing for the destructor to do
  EXPECT_EQ(a->m_pList, nullptr);
  EXPECT_EQ(zInitTermGetList(), nullptr);
  a.reset();

  zSInitTerm again(Nothing, 600, "_zAgain");
  // The list went away with its last record, so the earlier pointer is stale and the list must be
  // fetched again.
  pList = zInitTermGetList();
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->m_uCount, 1u);
  EXPECT_EQ(pList->m_pFirst, &again);
  EXPECT_EQ(pList->m_pLast, &again);
  EXPECT_EQ(again.m_pNext, zInitTermEnd());
}

}  // namespace

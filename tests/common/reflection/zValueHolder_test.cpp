#include "common/reflection/zValueHolder.h"

#include "common/reflection/zReflectTestClasses.h"

#include <gtest/gtest.h>

using namespace ztest;

TEST(zCValueHolder, OwnedValuesAreCopiedAndFreedBorrowedOnesShared) {
  zCMetaClass* meta = Counted::GetStaticMetaClass();
  Counted local;
  {
    zCValueHolder borrowed(meta, &local, false);
    zCValueHolder copy;
    copy = borrowed;
    EXPECT_EQ(copy.GetInstance(), &local);
    EXPECT_FALSE(copy.IsOwned());
  }
  EXPECT_EQ(g_iLiveCounted, 1) << "a borrowed value outlives its holders";

  {
    zCValueHolder owned(meta, meta->Construct(meta->Alloc()), true);
    zCValueHolder copy(owned);
    EXPECT_NE(copy.GetInstance(), owned.GetInstance());
    EXPECT_TRUE(copy.IsOwned());
    EXPECT_EQ(g_iLiveCounted, 3);
    copy.Clear();
    EXPECT_EQ(g_iLiveCounted, 2);
    EXPECT_EQ(copy.GetInstance(), nullptr);
  }
  EXPECT_EQ(g_iLiveCounted, 1);
}

TEST(zCMetaElementRef, ANullAspectIsTheRootClassesFirstAspectAndTheHolderIsEmptiedAtTheEnd) {
  zCMetaClass* root = zISerializable::GetStaticMetaClass();
  zCMetaAspect* aspect = root->AddAspect(new zCMetaAspect(), "Default aspect"_zl, 0);
  Square object;
  {
    zCMetaElementRef ref(zCValueHolder(Square::GetStaticMetaClass(), &object, false), nullptr, 2);
    EXPECT_EQ(ref.m_pAspect, aspect);
    EXPECT_EQ(ref.m_iIndex, 2);
    EXPECT_EQ(ref.m_oValue.GetInstance(), &object);
    zCObjectElementRef* older = &ref;
    EXPECT_EQ(older->m_aReserved[0], 0u);
  }

  zCMetaClass* meta = Counted::GetStaticMetaClass();
  {
    zCMetaElementRef ref(zCValueHolder(meta, meta->Construct(meta->Alloc()), true), aspect, 0);
    EXPECT_EQ(ref.m_pAspect, aspect);
    EXPECT_EQ(g_iLiveCounted, 1);
  }
  EXPECT_EQ(g_iLiveCounted, 0) << "the reference's own copy of an owned value is destroyed with it";
}

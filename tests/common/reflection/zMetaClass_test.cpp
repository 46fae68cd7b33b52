#include "common/reflection/zMetaClass.h"

#include "common/reflection/zValueHolder.h"

#include <gtest/gtest.h>

namespace {

int g_iLive = 0;

// A value type whose constructions and destructions are counted.
struct Counted {
  static zCMetaClass* GetStaticMetaClass() {
    static zCMetaClass* s_pMeta = nullptr;
    return zGetOrCreateMetaClass(s_pMeta, zTMetaClassInit<Counted>("Counted"_zl, 0x7E57001, nullptr, &Declare));
  }
  static void Declare(zCMetaClass*) {}
  Counted() { ++g_iLive; }
  Counted(const Counted& o) : v(o.v) { ++g_iLive; }
  ~Counted() { --g_iLive; }
  int v = 3;
};

class Base : public zISerializable {
 public:
  static zCMetaClass* GetStaticMetaClass() {
    static zCMetaClass* s_pMeta = nullptr;
    return zGetOrCreateMetaClass(s_pMeta, zTMetaClassInit<Base>("TestBase"_zl, 0x7E57002, &zISerializable::GetStaticMetaClass,
                                                                nullptr, true));
  }
  zCMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
};

class Derived : public Base {
 public:
  static zCMetaClass* GetStaticMetaClass() {
    static zCMetaClass* s_pMeta = nullptr;
    return zGetOrCreateMetaClass(s_pMeta, zTMetaClassInit<Derived>("TestDerived"_zl, 0x7E57003, &Base::GetStaticMetaClass, nullptr));
  }
  zCMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
};

zUInt32 IndexOf(const zCMetaClass* meta) {
  const auto& classes = zCMetaClassLister::Get().GetClasses();
  for (zUInt32 i = 0; i < classes.GetCount(); ++i) {
    if (classes[i] == meta) return i;
  }
  return ~0u;
}

}  // namespace

TEST(zCMetaClassLister, AClassIsRegisteredOnceAndFoundByIdAndByName) {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  const zUInt32 before = lister.GetClasses().GetCount();
  zCMetaClass* meta = Counted::GetStaticMetaClass();
  EXPECT_EQ(Counted::GetStaticMetaClass(), meta);
  EXPECT_EQ(lister.GetClasses().GetCount(), before + 1);

  EXPECT_EQ(lister.FindById(0x7E57001), meta);
  EXPECT_EQ(lister.FindByName("Counted"_zl, true), meta);
  EXPECT_EQ(lister.FindByName("counted"_zl, false), meta);
  EXPECT_EQ(lister.FindByName("counted"_zl, true), nullptr);
  EXPECT_EQ(lister.FindByName("Count"_zl, false), nullptr);
  EXPECT_EQ(lister.FindById(0x7E57FFF), nullptr);
  EXPECT_EQ(lister.GetStaticConstructor(IndexOf(meta)), &Counted::Declare);

  EXPECT_EQ(meta->GetSize(), sizeof(Counted));
  EXPECT_EQ(meta->GetAlignment(), alignof(Counted));
  EXPECT_EQ(meta->GetVersion().m_u16Major, 1);
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 0);
  EXPECT_FALSE(meta->GetFlags() & (zMETA_NATIVE | zMETA_ABSTRACT));
}

TEST(zCMetaClassLister, ParentsAreRegisteredBeforeTheirChildren) {
  zCMetaClass* derived = Derived::GetStaticMetaClass();
  zCMetaClass* base = Base::GetStaticMetaClass();
  zCMetaClass* root = zISerializable::GetStaticMetaClass();
  EXPECT_LT(IndexOf(root), IndexOf(base));
  EXPECT_LT(IndexOf(base), IndexOf(derived));
  EXPECT_EQ(derived->GetParent(), base);
  EXPECT_EQ(base->GetParent(), root);

  EXPECT_TRUE(derived->IsKindOf(derived));
  EXPECT_TRUE(derived->IsKindOf(root));
  EXPECT_FALSE(base->IsKindOf(derived));
  EXPECT_FALSE(derived->IsKindOf(Counted::GetStaticMetaClass()));

  EXPECT_TRUE(base->HasFlags(zMETA_ABSTRACT));
  EXPECT_FALSE(derived->HasFlags(zMETA_ABSTRACT));
  Derived object;
  EXPECT_EQ(root->GetDynamicClass(&object), derived) << "the most derived class of an instance";
  EXPECT_EQ(Counted::GetStaticMetaClass()->GetDynamicClass(nullptr), Counted::GetStaticMetaClass());
}

TEST(zCMetaClass, InstancesAreBuiltCopiedAndDestroyedInRawMemory) {
  zCMetaClass* meta = Counted::GetStaticMetaClass();
  void* a = meta->Alloc();
  ASSERT_EQ(meta->Construct(a), a);
  EXPECT_EQ(g_iLive, 1);
  static_cast<Counted*>(a)->v = 8;
  void* b = meta->Alloc();
  ASSERT_EQ(meta->CopyConstruct(b, a), b);
  EXPECT_EQ(static_cast<Counted*>(b)->v, 8);
  meta->Destroy(a);
  meta->Destroy(b);
  meta->Free(a);
  meta->Free(b);
  EXPECT_EQ(g_iLive, 0);

  void* memory = Base::GetStaticMetaClass()->Alloc();
  EXPECT_EQ(Base::GetStaticMetaClass()->Construct(memory), nullptr) << "an abstract class is never built";
  Base::GetStaticMetaClass()->Free(memory);
}

TEST(zCMetaClass, TheTextPointerTypeIsABasicTypeWithId11) {
  zCMetaClass* sz = zGetSzMetaClass();
  EXPECT_EQ(zGetSzMetaClass(), sz);
  EXPECT_EQ(sz->GetId(), 11u);
  EXPECT_TRUE(sz->GetName().Equals("zSz"_zl));
  EXPECT_EQ(sz->GetSize(), sizeof(const char*));
  EXPECT_TRUE(sz->HasFlags(zMETA_NATIVE | zMETA_TYPE));
  EXPECT_EQ(zCMetaClassLister::Get().FindById(11), sz);
  EXPECT_EQ(zCMetaClassLister::Get().FindByName("zSz"_zl, true), sz);
  zSz value = "x";
  sz->Construct(&value);
  EXPECT_EQ(value, nullptr);
}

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
  EXPECT_EQ(g_iLive, 1) << "a borrowed value outlives its holders";

  {
    zCValueHolder owned(meta, meta->Construct(meta->Alloc()), true);
    zCValueHolder copy(owned);
    EXPECT_NE(copy.GetInstance(), owned.GetInstance());
    EXPECT_TRUE(copy.IsOwned());
    EXPECT_EQ(g_iLive, 3);
    copy.Clear();
    EXPECT_EQ(g_iLive, 2);
    EXPECT_EQ(copy.GetInstance(), nullptr);
  }
  EXPECT_EQ(g_iLive, 1);
}

TEST(zCMetaElementRef, ANullAspectIsTheRootClassesFirstAspectAndTheHolderIsEmptiedAtTheEnd) {
  zCMetaClass* root = zISerializable::GetStaticMetaClass();
  zCMetaAspect* aspect = new zCMetaAspect();
  root->GetAspects().Append(aspect);
  Derived object;
  {
    zCMetaElementRef ref(zCValueHolder(Derived::GetStaticMetaClass(), &object, false), nullptr, 2);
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
    EXPECT_EQ(g_iLive, 1);
  }
  EXPECT_EQ(g_iLive, 0) << "the reference's own copy of an owned value is destroyed with it";
}

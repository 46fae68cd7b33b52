/*
 * Checks how a holder keeps, copies and releases a value whose type is known only at run time,
 * owned or borrowed, and how an element reference carries such a holder along. Ownership is
 * watched from outside: the counted classes change global live counts in their constructors and
 * destructors, and a recording type logs the addresses it is told to destroy and free. The live
 * counts are globals that outlast a test, so the absolute numbers expected here hold only if each
 * test leaves them as it found them.
 */
#include "common/reflection/zValueHolder.h"

#include "common/reflection/zPointerMetaType.h"
#include "common/reflection/zReflectTestClasses.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

using namespace ztest;

TEST(zCValueHolder, OwnedValuesAreCopiedAndFreedBorrowedOnesShared) {
  zCMetaClass* meta = Counted::GetStaticMetaClass();
  // This object is alive through both blocks and is the 1 in each count below: with it, an owned
  // value and its copy make 3, clearing the copy leaves 2, and the end of the block leaves 1.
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
    // Passing true hands over both the object and the memory it was built in, so the holder has to
    // destroy the one and free the other.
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
  // A reference given no aspect looks on the root class, so this aspect must be the first one
  // there for the test to hold.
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
    // The temporary holder is gone once this declaration ends, so the one live object counted
    // below belongs to the reference.
    zCMetaElementRef ref(zCValueHolder(meta, meta->Construct(meta->Alloc()), true), aspect, 0);
    EXPECT_EQ(ref.m_pAspect, aspect);
    EXPECT_EQ(g_iLiveCounted, 1);
  }
  EXPECT_EQ(g_iLiveCounted, 0) << "the reference's own copy of an owned value is destroyed with it";
}

namespace {

// A value whose meta type records what a holder asks of it, so that a test sees which copy was
// destroyed and freed, and how often.
struct Gauge {
  int m_iReading = 0;
};

class zCGaugeType final : public zCMetaType {
 public:
  zCGaugeType() : zCMetaType(0x7E57A001, false) {}
  zInt GetKind() const override { return zMETA_KIND_CLASS; }
  zSMetaSizeAlign GetSizeAlign() const override { return {zUInt32(sizeof(Gauge)), zUInt32(alignof(Gauge))}; }
  void* CopyConstruct(void* memory, const void* source) const override {
    return new (memory) Gauge(*static_cast<const Gauge*>(source));
  }
  // Recording is enough here: a Gauge holds only an int, so skipping its destructor leaves nothing
  // behind.
  void Destroy(void* instance) const override { m_vDestroyed.push_back(instance); }
  void Free(void* memory) const override {
    m_vFreed.push_back(memory);
    // The base still has to release the memory. The logged addresses are only compared afterwards,
    // never read through.
    zCMetaType::Free(memory);
  }
  // Mutable because the overrides that fill the logs are const.
  mutable std::vector<const void*> m_vDestroyed;
  mutable std::vector<const void*> m_vFreed;
};

// The traits below return this pointer as it is, so a test must set it before a holder takes a
// Gauge.
zCGaugeType* g_pGaugeType = nullptr;

// Hulls count their live objects per class: the base part of every hull, and the armoured ones.
int g_iLiveHulls = 0;
int g_iLiveArmoured = 0;

class Hull : public zISerializable {
  Z_REFLECT_OBJECT(Hull, zISerializable, 0x7E57A002, concrete)

 public:
  Hull() { ++g_iLiveHulls; }
  // Copies must count too, or the destructor would lower the count for objects that never raised
  // it.
  Hull(const Hull& other) : m_iPlates(other.m_iPlates) { ++g_iLiveHulls; }
  ~Hull() override { --g_iLiveHulls; }
  int m_iPlates = 1;
};

class ArmouredHull : public Hull {
  Z_REFLECT_OBJECT(ArmouredHull, Hull, 0x7E57A003, concrete)

 public:
  ArmouredHull() { ++g_iLiveArmoured; }
  // The base is copied explicitly; without Hull(other) it would be default-built and the copy
  // would have 1 plate whatever the source had.
  ArmouredHull(const ArmouredHull& other) : Hull(other), m_iArmour(other.m_iArmour) { ++g_iLiveArmoured; }
  ~ArmouredHull() override { --g_iLiveArmoured; }
  int m_iArmour = 0;
};

// The hull is its second base: a pointer to the hull does not point at the object's start.
struct Paint {
  virtual ~Paint() = default;
  double m_dGloss = 0.5;
};

class PaintedHull : public Paint, public Hull {
  Z_REFLECT_OBJECT(PaintedHull, Hull, 0x7E57A004, concrete)
};

}  // namespace

// A specialization has to be declared before the first use that would instantiate the general
// template for Gauge, hence its place above the tests.
template <>
struct zTMetaTypeTraits<Gauge> {
  static zCMetaType* Get() { return g_pGaugeType; }
};

TEST(zCValueHolder, RefillingReleasesAnOwnedCopyOnceThroughItsTypeAndNeverTouchesABorrowedValue) {
  // Declared before the holder and so destroyed after it: whatever the holder's destructor asks of
  // the type still finds it alive.
  zCGaugeType type;
  g_pGaugeType = &type;
  Gauge first{1};
  Gauge second{2};
  zCValueHolder holder;

  void* copy = holder.SetOwnedCopy(&first, false);
  EXPECT_EQ(holder.GetType(), &type);
  EXPECT_TRUE(holder.IsOwned());
  EXPECT_EQ(copy, holder.GetInstance());
  EXPECT_NE(copy, &first);
  EXPECT_EQ(static_cast<Gauge*>(copy)->m_iReading, 1);

  void* secondCopy = holder.SetOwnedCopy(&second, false);
  // Comparing the whole list, not just its last entry, shows that the first copy was released
  // exactly once.
  EXPECT_EQ(type.m_vDestroyed, std::vector<const void*>{copy});
  EXPECT_EQ(type.m_vFreed, std::vector<const void*>{copy});
  EXPECT_EQ(static_cast<Gauge*>(secondCopy)->m_iReading, 2);

  holder.SetReference(&first);
  EXPECT_EQ(type.m_vDestroyed, (std::vector<const void*>{copy, secondCopy}));
  EXPECT_EQ(holder.GetInstance(), &first);
  EXPECT_FALSE(holder.IsOwned());

  // A borrowed value is only forgotten, whether the next value is borrowed or owned.
  holder.SetReference(&second);
  holder.SetOwnedCopy(&first, false);
  holder.Clear();
  // Three copies were made, of first, second and first again, and three were released; borrowing
  // in between added no entry.
  EXPECT_EQ(type.m_vDestroyed.size(), 3u);
  EXPECT_EQ(type.m_vFreed, type.m_vDestroyed);
  for (const void* released : type.m_vFreed) {
    EXPECT_NE(released, &first);
    EXPECT_NE(released, &second);
  }
  EXPECT_EQ(first.m_iReading, 1);
  EXPECT_EQ(second.m_iReading, 2);
}

TEST(zCValueHolder, AResolvedCopyIsMadeAndDestroyedAsTheObjectsRealClassAnUnresolvedOneAsTheStaticType) {
  ArmouredHull armoured;
  armoured.m_iArmour = 7;
  armoured.m_iPlates = 4;
  PaintedHull painted;
  painted.m_dGloss = 0.9;
  painted.m_iPlates = 3;
  {
    zCValueHolder holder;
    const Hull* source = &armoured;
    ASSERT_NE(holder.SetOwnedCopy(source, true), nullptr);
    EXPECT_EQ(holder.GetType(), ArmouredHull::GetStaticMetaClass());
    EXPECT_EQ(static_cast<ArmouredHull*>(holder.GetInstance())->m_iArmour, 7);
    EXPECT_EQ(g_iLiveArmoured, 2);

    // Converting to the second base moves the pointer past the Paint part, so the holder has to
    // find the object's start again before it copies.
    source = &painted;
    ASSERT_NE(holder.SetOwnedCopy(source, true), nullptr);
    EXPECT_EQ(g_iLiveArmoured, 1) << "the armoured copy was destroyed as an armoured hull";
    EXPECT_EQ(holder.GetType(), PaintedHull::GetStaticMetaClass());
    const auto* paintedCopy = static_cast<PaintedHull*>(holder.GetInstance());
    EXPECT_EQ(paintedCopy->m_dGloss, 0.9) << "copied from the object's start, not from its hull part";
    EXPECT_EQ(paintedCopy->m_iPlates, 3);

    // Without resolving, only the Hull part is copied: the armoured count stays at 1, and the hull
    // count is the two locals plus this copy, 3.
    source = &armoured;
    ASSERT_NE(holder.SetOwnedCopy(source, false), nullptr);
    EXPECT_EQ(holder.GetType(), Hull::GetStaticMetaClass());
    EXPECT_EQ(static_cast<Hull*>(holder.GetInstance())->m_iPlates, 4);
    EXPECT_EQ(g_iLiveArmoured, 1);
    EXPECT_EQ(g_iLiveHulls, 3);
  }
  EXPECT_EQ(g_iLiveHulls, 2) << "every copy was destroyed";
  EXPECT_EQ(g_iLiveArmoured, 1);
}

TEST(zCValueHolder, ABorrowedFloatSeesLaterWritesAndAPointerSlotIsBorrowedAsThePointerType) {
  zCTArray<zFloat> heights;
  for (zFloat h : {0.5f, 1.5f, 2.5f}) heights.Append(h);
  zCValueHolder holder;
  // The holder keeps the element's address, which stays good only while the array does not move
  // its storage; nothing is appended after this.
  holder.SetReference(&heights[1]);
  EXPECT_EQ(holder.GetType(), zTMetaTypeOf<zFloat>());
  EXPECT_FALSE(holder.IsOwned());
  heights[1] = 4.5f;
  EXPECT_EQ(*static_cast<zFloat*>(holder.GetInstance()), 4.5f);

  Square square;
  Circle circle;
  Shape* slot = &square;
  holder.SetReference(&slot);
  // Stops the test on a mismatch, since the cast in the next check relies on the type being a
  // pointer type.
  ASSERT_EQ(holder.GetType(), zTMetaTypeOf<Shape*>());
  EXPECT_EQ(static_cast<zCPointerMetaType*>(holder.GetType())->GetTarget(), Shape::GetStaticMetaClass());
  EXPECT_EQ(holder.GetInstance(), &slot) << "the slot, not the object it points at";
  *static_cast<Shape**>(holder.GetInstance()) = &circle;
  EXPECT_EQ(slot, &circle);
  holder.Clear();
  EXPECT_EQ(g_iLiveShapes, 2);
}

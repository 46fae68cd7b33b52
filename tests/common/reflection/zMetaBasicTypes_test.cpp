/*
 * Checks the metaclasses of the built-in types, of void and of the null class: their ids, names,
 * sizes and flags, and how they construct, copy and compare raw values. One table of cases drives
 * the first two tests, each row reaching its metaclass through a getter that builds it on the
 * first call. The tests count the registered classes, so each relies on starting with an empty
 * registry.
 */
#include "common/reflection/zMetaBasicTypes.h"

#include "common/core/zLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct BasicCase {
  zCMetaClass* (*getter)();
  const char* name;
  zUInt32 id;
  zUInt32 size;
};

// One name gives the getter, the text and the size: Z_CASE(zFloat, 15) yields the getter for
// zFloat, "zFloat", 15 and sizeof(zFloat). The id is written out, so that a changed enumerator is
// noticed.
#define Z_CASE(NAME, ID) {&zGetBasicMetaClass<zEBasicTypeId::NAME>, #NAME, ID, sizeof(NAME)}
const BasicCase kBasicTypes[] = {
    Z_CASE(zDouble, 16), Z_CASE(zFloat, 15), Z_CASE(zInt8, 4),  Z_CASE(zUInt8, 3),  Z_CASE(zInt16, 6),   Z_CASE(zUInt16, 5),
    Z_CASE(zInt, 8),     Z_CASE(zUInt, 7),   Z_CASE(zInt64, 23), Z_CASE(zUInt64, 22), Z_CASE(zBool, 9),  Z_CASE(zChar, 10),
    Z_CASE(zCharW, 21),  Z_CASE(zSz, 11),    Z_CASE(zSzW, 12),   Z_CASE(zPtr, 13),  Z_CASE(zTimeT, 14),
};
#undef Z_CASE

}  // namespace

TEST(zMetaBasicTypes, EachBasicTypeHasItsReservedIdNameSizeAndNativeFlags) {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  for (const BasicCase& c : kBasicTypes) {
    zCMetaClass* meta = c.getter();
    ASSERT_NE(meta, nullptr) << c.name;
    EXPECT_EQ(c.getter(), meta) << c.name << ": a second call builds nothing";
    EXPECT_TRUE(meta->GetName().Equals(zCStringView::FromSz(c.name))) << c.name;
    EXPECT_EQ(meta->GetId(), c.id) << c.name;
    EXPECT_EQ(meta->GetSize(), c.size) << c.name;
    EXPECT_EQ(meta->GetAlignment(), c.size) << c.name;
    // The mask keeps the low seven flag bits; higher ones may be set without failing the check.
    EXPECT_EQ(meta->GetFlags() & 0x7Fu, zMETA_TYPE | zMETA_NATIVE) << c.name;
    EXPECT_EQ(meta->GetParent(), nullptr) << c.name;
    EXPECT_EQ(meta->GetVersion().m_u16Major, 1) << c.name;
    EXPECT_EQ(meta->GetVersion().m_u16Minor, 0) << c.name;
    EXPECT_EQ(lister.FindById(c.id), meta) << c.name;
  }
  // Calling each getter twice has registered each type once, and the getters have pulled in no
  // other class.
  EXPECT_EQ(lister.GetClasses().GetCount(), std::size(kBasicTypes));
  EXPECT_EQ(zGetBasicMetaClass<zEBasicTypeId::zFloat>()->GetSize(), 4u);
  EXPECT_EQ(zGetBasicMetaClass<zEBasicTypeId::zDouble>()->GetSize(), 8u);
  EXPECT_EQ(zGetBasicMetaClass<zEBasicTypeId::zPtr>()->GetSize(), sizeof(void*));
  for (zUInt i = 0; i < std::size(kBasicTypes); ++i) EXPECT_EQ(lister.GetStaticConstructor(i), nullptr);
}

TEST(zMetaBasicTypes, ConstructWritesZeroOverTheWholeValueAndCopyCopiesIt) {
  for (const BasicCase& c : kBasicTypes) {
    zCMetaClass* meta = c.getter();
    // Eight bytes hold the largest of these types, and smaller ones leave a tail that shows any
    // write past their size.
    unsigned char value[8], copy[8];
    std::memset(value, 0xAB, sizeof(value));
    EXPECT_EQ(meta->Construct(value), value) << c.name;
    // For zBool, with size 1, byte 0 must be 0 and bytes 1 to 7 must still be 0xAB.
    for (zUInt32 i = 0; i < 8; ++i) EXPECT_EQ(value[i], i < c.size ? 0 : 0xAB) << c.name << " byte " << i;
    // The other bytes of the value are zero, so a float or double made of them is an ordinary
    // number and not a NaN; it therefore equals its copy in the last check.
    value[0] = 0x5A;
    std::memset(copy, 0, sizeof(copy));
    meta->CopyConstruct(copy, value);
    EXPECT_EQ(copy[0], 0x5A) << c.name;
    EXPECT_TRUE(meta->Equals(copy, value)) << c.name;
  }
}

TEST(zMetaBasicTypes, EqualsComparesFloatingValuesByNumberAndEverythingElseByItsBits) {
  zCMetaClass* floatMeta = zGetBasicMetaClass<zEBasicTypeId::zFloat>();
  zCMetaClass* doubleMeta = zGetBasicMetaClass<zEBasicTypeId::zDouble>();
  const float fz = 0.0f, fnz = -0.0f, fnan = std::numeric_limits<float>::quiet_NaN(), fone = 1.0f;
  EXPECT_TRUE(floatMeta->Equals(&fz, &fnz)) << "0.0 equals -0.0";
  EXPECT_FALSE(floatMeta->Equals(&fnan, &fnan)) << "a NaN equals nothing, itself included";
  EXPECT_FALSE(floatMeta->Equals(&fz, &fone));
  const double dz = 0.0, dnz = -0.0, dnan = std::nan("");
  EXPECT_TRUE(doubleMeta->Equals(&dz, &dnz));
  EXPECT_FALSE(doubleMeta->Equals(&dnan, &dnan));

  // Both numbers have 1 in their low 32 bits and differ only above them, so a comparison cut to 32
  // bits would call them equal.
  const zInt64 a = 0x100000001ll, b = 0x200000001ll;
  EXPECT_FALSE(zGetBasicMetaClass<zEBasicTypeId::zInt64>()->Equals(&a, &b)) << "the high half counts";

  // Two arrays give two addresses for the same text. The metaclass compares and copies the
  // pointer, not the characters behind it.
  char first[] = "text", second[] = "text";
  zSz p = first, q = second, r = first;
  zCMetaClass* sz = zGetBasicMetaClass<zEBasicTypeId::zSz>();
  EXPECT_FALSE(sz->Equals(&p, &q)) << "two buffers with the same text differ";
  EXPECT_TRUE(sz->Equals(&p, &r));
  zSz shared = nullptr;
  sz->CopyConstruct(&shared, &p);
  EXPECT_EQ(shared, first) << "copying shares the text";
}

TEST(zMetaBasicTypes, VoidAndTheNullClassAreBuiltOnceUnderTheirReservedIds) {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Registered before void is built and differing only in its capital letter, so a lookup that
  // ignored case would return it.
  zCMetaClass* impostor = zCreateMetaClass();
  impostor->SetName("Void"_zl);
  lister.Register(impostor, nullptr);

  zCMetaClass* voidMeta = zGetVoidMetaClass();
  ASSERT_NE(voidMeta, impostor) << "void is found only by its exact name";
  EXPECT_EQ(zGetVoidMetaClass(), voidMeta);
  EXPECT_EQ(lister.GetVoidMetaClass(), voidMeta);
  EXPECT_EQ(g_pVoidMetaClass, voidMeta);
  EXPECT_TRUE(voidMeta->GetName().Equals("void"_zl));
  EXPECT_EQ(voidMeta->GetId(), 2u);
  EXPECT_EQ(voidMeta->GetSize(), 0u);
  EXPECT_EQ(voidMeta->GetAlignment(), 0u);
  EXPECT_TRUE(voidMeta->HasFlags(zMETA_NATIVE));
  EXPECT_FALSE(voidMeta->HasFlags(zMETA_ABSTRACT));
  EXPECT_EQ(voidMeta->GetVersion().m_u16Major, 1);

  zCMetaClass* nullClass = zCNullClass::GetStaticMetaClass();
  EXPECT_EQ(zCNullClass::GetStaticMetaClass(), nullClass);
  EXPECT_EQ(lister.FindById(1), nullClass);
  EXPECT_TRUE(nullClass->GetName().Equals("zCNullClass"_zl));
  // An empty class still takes one byte in C++, whereas void has size and alignment 0.
  EXPECT_EQ(nullClass->GetSize(), 1u);
  EXPECT_EQ(nullClass->GetAlignment(), 1u);
  EXPECT_TRUE(nullClass->HasFlags(zMETA_NATIVE));
  unsigned char a = 1, b = 2;
  // Catches log output from here on, so the comparison must not only answer true but do so without
  // a message.
  zCLogCapture log;
  EXPECT_TRUE(nullClass->Equals(&a, &b)) << "comparing two null-class values harms nothing";
  EXPECT_EQ(log.Written(), "");
  // The impostor, void and the null class; the repeated getter calls added nothing.
  EXPECT_EQ(lister.GetClasses().GetCount(), 3u);
}

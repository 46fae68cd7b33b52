/*
 * Drives basic-typed values through the reflection layer's string formatting and compares the text
 * for a range of format specs. The fixture registers the types before each test, and its helper
 * then finds the format access through a value cursor, as a caller with only a meta class and an
 * address would. Other tests count the adapters attached to each type, call the printf spec check
 * directly and copy wide strings through their meta class.
 */
#include "common/reflection/zStringFormatAccess.h"

#include "common/reflection/zEnumMetaType.h"
#include "common/reflection/zMetaTypeOf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class zStringFormatAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GoogleTest calls this before each test, so the sequence must tolerate types that an earlier
    // test in the same process already registered. Otherwise the adapter count of exactly one
    // could not hold in every test order.
    zAnnounceBuiltinMetaTypes();
    zAnnounceAccessMetaTypes();
    zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
    zCreateNativeStringFormatAccesses(true);
    zCMetaClassLister::Get().InvokeStaticConstructors();
  }

  // Nothing ties V to ID, so the caller must pass a value whose C++ type matches the meta class;
  // hence the explicit casts at the call sites.
  template <zEBasicTypeId ID, class V>
  static std::string Text(V value, const char* spec) {
    zCMetaClass* meta = zGetBasicMetaClass<ID>();
    const zCValueCursor cursor(zCValueHolder(meta, &value, false), nullptr, 0);
    auto* access = cursor.GetAccess<zIStringFormatAccess>();
    if (!access) return "<no access>";
    const zCStringView specText = zCStringView::FromSz(spec);
    const zSFormatSpec record{0, &specText};
    // The leading character shows that ToText appends. For 0.5 the buffer becomes "<0.5" and the
    // return skips one character; an overwriting ToText would yield ".5".
    zCString out("<"_zl);
    access->ToText(cursor, out, record);
    return std::string(out.GetText() + 1, out.GetLength() - 1);
  }
};

zUInt CountFormatAdapters(const zCMetaClass* meta) {
  zUInt n = 0;
  for (zCMetaAdapter* a = meta->GetAdapters().m_pFirst; a; a = a->m_pNext) {
    if (a->GetInterfaceMetaClass() == zIStringFormatAccess::GetStaticMetaClass()) ++n;
  }
  return n;
}

TEST_F(zStringFormatAccessTest, SixNativeTypesCarryOneUnnamedAdapterAndNoOtherTypeAny) {
  zCMetaClass* f = zGetBasicMetaClass<zEBasicTypeId::zFloat>();
  ASSERT_EQ(CountFormatAdapters(f), 1u);
  // The fatal assertion above ensures the list is not empty before its head is dereferenced.
  EXPECT_EQ(std::string(f->GetAdapters().m_pFirst->GetName().GetText()), "<unnamed meta adapter>");
  for (zCMetaClass* meta : {zGetBasicMetaClass<zEBasicTypeId::zUInt>(), zGetBasicMetaClass<zEBasicTypeId::zInt>(),
                            zGetBasicMetaClass<zEBasicTypeId::zBool>(), zGetBasicMetaClass<zEBasicTypeId::zPtr>(),
                            zGetBasicMetaClass<zEBasicTypeId::zSz>()}) {
    EXPECT_EQ(CountFormatAdapters(meta), 1u) << meta->GetName().GetText();
  }
  for (zCMetaClass* meta : {zGetBasicMetaClass<zEBasicTypeId::zDouble>(), zGetBasicMetaClass<zEBasicTypeId::zInt8>(),
                            zGetBasicMetaClass<zEBasicTypeId::zCharW>(), zGetBasicMetaClass<zEBasicTypeId::zUInt64>(),
                            zGetStringMetaClass(), zGetWideStringMetaClass()}) {
    EXPECT_EQ(CountFormatAdapters(meta), 0u) << meta->GetName().GetText();
  }
}

TEST_F(zStringFormatAccessTest, ValuesAreWrittenInTheFormattersForms) {
  using E = zEBasicTypeId;
  EXPECT_EQ((Text<E::zFloat>(0.5f, "")), "0.5");
  EXPECT_EQ((Text<E::zFloat>(0.5f, "f")), "0.5");
  EXPECT_EQ((Text<E::zFloat>(0.5f, "%.2f")), "0.50");
  EXPECT_EQ((Text<E::zFloat>(0.5f, "q")), "0x1p-1");
  EXPECT_EQ((Text<E::zUInt>(zUInt32(255), "x")), "000000ff");
  EXPECT_EQ((Text<E::zUInt>(zUInt32(255), "ax")), "000000ff");
  // 1536 is 1 * 1024 + 512, and the remainder is written as four digits, so the result is not the
  // decimal fraction 1.5.
  EXPECT_EQ((Text<E::zUInt>(zUInt32(1536), "s")), "1.0512KB");
  // This value exceeds the signed 32-bit maximum and would come out negative if it were formatted
  // as signed.
  EXPECT_EQ((Text<E::zUInt>(zUInt32(4000000000u), "")), "4000000000");
  EXPECT_EQ((Text<E::zInt>(zInt32(-1), "x")), "ffffffff");
  EXPECT_EQ((Text<E::zInt>(zInt32(-5), "")), "-5");
  EXPECT_EQ((Text<E::zBool>(true, "l")), "true");
  EXPECT_EQ((Text<E::zBool>(false, "l")), "false");
  EXPECT_EQ((Text<E::zBool>(true, "ll")), "1");
  EXPECT_EQ((Text<E::zBool>(true, "x")), "01");
  EXPECT_EQ((Text<E::zBool>(true, "%03d")), "001");
  EXPECT_EQ((Text<E::zSz>(static_cast<const zCharA*>(nullptr), "u")), "null");
  EXPECT_EQ((Text<E::zSz>(static_cast<const zCharA*>(nullptr), "")), "NULL");
  EXPECT_EQ((Text<E::zSz>(static_cast<const zCharA*>("Ab"), "fU")), "'AB'");
  EXPECT_EQ((Text<E::zSz>(static_cast<const zCharA*>("Ab"), "%4s")), "  Ab");
}

TEST_F(zStringFormatAccessTest, APrintfSpecOfTheWrongKindFallsBackToTheDefaultForm) {
  using E = zEBasicTypeId;
  // A valid spec holds one conversion from the accepted letters; "%%" is literal text and does not
  // count. "%*f" would consume an extra argument, and "%n" writes through a pointer instead of
  // printing.
  const struct {
    const char* spec;
    bool valid;
  } kFloatSpecs[] = {{"%s", false}, {"%n", false}, {"%f%f", false}, {"%*f", false}, {"%lld", false},
                     {"%-8.3e", true}, {"%g%%", true}, {"%", false}};
  for (const auto& c : kFloatSpecs) {
    EXPECT_EQ(zIsSinglePrintfConversion(zCStringView::FromSz(c.spec), "feEgGaAF"), c.valid) << c.spec;
  }
  EXPECT_EQ((Text<E::zFloat>(0.5f, "%s")), "0.5");
  EXPECT_EQ((Text<E::zFloat>(0.5f, "%n")), "0.5");
  EXPECT_EQ((Text<E::zBool>(true, "%s")), "1");
  EXPECT_EQ((Text<E::zSz>(static_cast<const zCharA*>("Ab"), "%d")), "Ab");
  EXPECT_EQ((Text<E::zSz>(static_cast<const zCharA*>("Ab"), "%s%s")), "Ab");
}

TEST_F(zStringFormatAccessTest, PointersArePrintedAtTheirFullWidth) {
  using E = zEBasicTypeId;
  EXPECT_EQ((Text<E::zPtr>(zPtr(0x1234), "")), "0x00001234");
  // Eight digits is a minimum width, not a limit: this twelve-digit address must not be cut to 32
  // bits.
  EXPECT_EQ((Text<E::zPtr>(zPtr(0x123456789abcULL), "x")), "0x123456789abc");
}

TEST_F(zStringFormatAccessTest, TheStringRecordsCopyTheWideStringLikeItsCopyConstructor) {
  zCMetaClass* meta = zGetWideStringMetaClass();
  EXPECT_EQ(meta->GetId(), 0x10cca8bu);
  EXPECT_EQ(std::string(meta->GetLabel().GetText()), "Wide string");
  EXPECT_EQ(meta->GetSize(), sizeof(zCStringW));
  EXPECT_EQ(zGetStringMetaClass()->GetSize(), sizeof(zCString));

  // Static storage keeps the characters alive for every string that refers to them without owning
  // them; the length 5 is combined with the not-owned flag.
  static const zCharW kLiteral[] = u"Hello";
  const zCStringW literal(zCStringViewW(kLiteral, zSTRING_NOT_OWNED | 5));
  auto* shared = static_cast<zCStringW*>(meta->CopyConstruct(meta->Alloc(), &literal));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->GetText(), kLiteral);
  EXPECT_EQ(shared->GetCapacity(), 0u);

  zCStringW owned;
  owned.Append(u"abcde");
  auto* copy = static_cast<zCStringW*>(meta->CopyConstruct(meta->Alloc(), &owned));
  ASSERT_NE(copy, nullptr);
  // Owned text must get its own buffer, or both strings would release the same one.
  EXPECT_NE(copy->GetText(), owned.GetText());
  EXPECT_EQ(copy->GetCapacity(), 15u);
  EXPECT_TRUE(copy->Equals(owned));
  zDeleteInstance(*meta, copy);
  zDeleteInstance(*meta, shared);
}

}  // namespace

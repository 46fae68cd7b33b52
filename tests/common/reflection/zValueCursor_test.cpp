/*
 * Checks how cursors refer to values in objects, fields and collections, and who owns those
 * values. CursorHost supplies a plain field, a fixed array and a counted member, which Field finds
 * by id once SetUp has registered the classes. A cursor is given its value directly, made by a
 * field's Visit, or linked under a parent from which it reads the value. A borrowed value is only
 * an address, so the host has to live as long as it is read. Visit and the collection helpers add
 * heap cursors to an array, and the tests delete them.
 */
#include "common/reflection/zValueCursor.h"

#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectTestClasses.h"
#include "common/reflection/zValuesUiAccess.h"

#include <gtest/gtest.h>

using namespace ztest;

namespace {

struct CursorHost {
  Z_REFLECT(CursorHost, zCNullClass, 0x7E57B301, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta) {
    Z_META_FIELD(meta, CursorHost, m_fSpeed, 0x7E57B310);
    Z_META_FIELD(meta, CursorHost, m_aiSlots, 0x7E57B311);
    Z_META_FIELD(meta, CursorHost, m_oCounted, 0x7E57B312);
  }

  zFloat m_fSpeed = 2.5f;
  zInt32 m_aiSlots[3] = {10, 20, 30};
  Counted m_oCounted;
};

// An adapter whose values access answers a number of its own.
class ValuesAdapter : public zCMetaAdapter {
 public:
  explicit ValuesAdapter(zCFuncValuesUiAccess::zFnApply function) : m_oAccess(function) {}
  // The result is a void pointer, so the cast to zIValuesUiAccess has to come first: the address
  // must be that of the very type which GetInterfaceMetaClass names, not of the access object as a
  // whole.
  void* GetInterface() override { return static_cast<zIValuesUiAccess*>(&m_oAccess); }
  zCMetaClass* GetInterfaceMetaClass() const override { return zIValuesUiAccess::GetStaticMetaClass(); }
  zCFuncValuesUiAccess m_oAccess;
};

class zValueCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zAnnounceBuiltinMetaTypes();
    static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zIAccess), Z_META_ANNOUNCE(zIValuesUiAccess),
                                                   Z_META_ANNOUNCE(Counted), Z_META_ANNOUNCE(CursorHost)};
    zAnnounceMetaTypes(kRows);
    // The order matters: types are announced, then initialised, and only then do the static
    // constructors add the fields that Field looks up.
    zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
    zCMetaClassLister::Get().InvokeStaticConstructors();
  }

  static zCMetaField* Field(zUInt32 id) { return CursorHost::GetStaticMetaClass()->FindFieldById(id, false); }
};

TEST_F(zValueCursorTest, AMembersOwnAdapterIsFoundBeforeTheOneOfItsType) {
  zCMetaClass* floatMeta = zGetBasicMetaClass<zEBasicTypeId::zFloat>();
  // The two adapters add different amounts, so the result tells which one was found: for 1, the
  // type's adapter gives 101 and the member's gives 2.
  floatMeta->AddAdapter(new ValuesAdapter([](zInt32 v) { return v + 100; }), zEmptyViewA, nullptr, 0);
  zCMetaField* speed = Field(0x7E57B310);
  speed->AddAdapter(new ValuesAdapter([](zInt32 v) { return v + 1; }));

  CursorHost host;
  zCMemberCursor member;
  member.SetBorrowed(&host.m_fSpeed, floatMeta, nullptr, 0, speed, -1);
  auto* own = member.GetAccess<zIValuesUiAccess>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Apply(1), 2) << "the member's adapter";

  const zCValueCursor plain(member.GetValue(), nullptr, 0);
  auto* ofType = plain.GetAccess<zIValuesUiAccess>();
  ASSERT_NE(ofType, nullptr);
  EXPECT_EQ(ofType->Apply(1), 101) << "a value cursor knows only the type's adapter";

  zCMemberCursor other;
  // The array field has no adapter of its own, so the search goes on to the type passed for the
  // value, which is float here whatever the field's own element type is.
  other.SetBorrowed(&host.m_fSpeed, floatMeta, nullptr, 0, Field(0x7E57B311), 0);
  EXPECT_EQ(other.GetAccess<zIValuesUiAccess>()->Apply(1), 101) << "a member without its own adapter falls back to the type";
  EXPECT_EQ(zCValueCursor(zCValueHolder(zGetBasicMetaClass<zEBasicTypeId::zInt>(), &host.m_aiSlots[0], false), nullptr, 0)
                .GetAccess<zIValuesUiAccess>(),
            nullptr);
}

TEST_F(zValueCursorTest, AFixedArrayFieldVisitsOneCursorPerElementAndAPlainFieldOne) {
  CursorHost host;
  zCTArray<zCMemberCursor*> cursors;
  Field(0x7E57B311)->Visit(&host, cursors);
  ASSERT_EQ(cursors.GetCount(), 3u);
  for (zUInt i = 0; i < 3; ++i) {
    EXPECT_EQ(cursors[i]->m_iIndex, zInt32(i));
    EXPECT_EQ(cursors[i]->GetInstance(), &host.m_aiSlots[i]);
    EXPECT_EQ(cursors[i]->GetType(), zGetBasicMetaClass<zEBasicTypeId::zInt>());
    EXPECT_EQ(cursors[i]->GetMember(), Field(0x7E57B311));
    EXPECT_FALSE(cursors[i]->GetValue().IsOwned());
  }
  // Visit appends and does not clear, so the plain field's cursor lands at position 3, behind the
  // three elements. Its index -1 marks a value that is not an array element.
  Field(0x7E57B310)->Visit(&host, cursors);
  ASSERT_EQ(cursors.GetCount(), 4u);
  EXPECT_EQ(cursors[3]->m_iIndex, -1);
  EXPECT_EQ(cursors[3]->GetInstance(), &host.m_fSpeed);
  EXPECT_EQ(cursors[3]->GetAspect(), zGetBasicMetaClass<zEBasicTypeId::zFloat>()->GetRootAspect());
  for (zCMemberCursor* cursor : cursors) delete cursor;
}

TEST_F(zValueCursorTest, SetBorrowedLeavesNoOwnedInstanceBehind) {
  const int live = g_iLiveCounted;
  Counted value;
  value.m_iValue = 7;
  zCValueHolder owned;
  ASSERT_TRUE(owned.SetCopy(Counted::GetStaticMetaClass(), &value));
  {
    zCMemberCursor cursor(owned, nullptr, 0, nullptr, -1);
    EXPECT_TRUE(cursor.GetValue().IsOwned());
    EXPECT_NE(cursor.GetInstance(), owned.GetInstance()) << "an owned value is copied into the cursor";
    // Three objects are alive beyond the starting count: value, the copy in owned and the copy in
    // the cursor. The host then adds a fourth, SetBorrowed destroys the cursor's copy and brings
    // the count back to three, and after the block and Clear only value is left.
    EXPECT_EQ(g_iLiveCounted, live + 3);

    CursorHost host;
    cursor.SetBorrowed(&host.m_oCounted, Counted::GetStaticMetaClass(), nullptr, 5, Field(0x7E57B312), -1);
    EXPECT_FALSE(cursor.GetValue().IsOwned());
    EXPECT_EQ(cursor.GetInstance(), &host.m_oCounted);
    EXPECT_EQ(cursor.m_uExtra, 5u);
    EXPECT_EQ(g_iLiveCounted, live + 3) << "the cursor's copy is gone, the host's member came";
  }
  owned.Clear();
  EXPECT_EQ(g_iLiveCounted, live + 1);
}

TEST_F(zValueCursorTest, LinkedChildrenReadTheirValueFromTheParentAndUnlinkWhenDestroyed) {
  CursorHost host;
  zCMemberCursor root(zCValueHolder(CursorHost::GetStaticMetaClass(), &host, false), nullptr, 0, nullptr, -1);
  zCMemberCursor speed;
  speed.Set(zCValueHolder(), nullptr, 0, Field(0x7E57B310), -1);
  auto* slot = new zCMemberCursor();
  slot->Set(zCValueHolder(), nullptr, 0, Field(0x7E57B311), 2);
  // Both children were set with empty holders; linking lets them find their value in the parent's
  // object through member and index, so index 2 leads to m_aiSlots[2]. Being declared after root,
  // speed is destroyed first and can unlink from a parent that still exists.
  zLinkChildCursor(speed, root);
  zLinkChildCursor(*slot, root);

  EXPECT_EQ(root.GetChildren().m_uCount, 2u);
  EXPECT_EQ(root.GetChildren().m_pFirst, &speed);
  EXPECT_EQ(root.GetChildren().m_pLast, slot);
  EXPECT_EQ(speed.m_pNextSibling, slot);
  EXPECT_EQ(slot->m_pPreviousSibling, &speed);
  EXPECT_EQ(speed.GetInstance(), &host.m_fSpeed);
  EXPECT_EQ(slot->GetInstance(), &host.m_aiSlots[2]) << "an element cursor reads its own element";

  // A copy takes over the value and the index but no place in the tree, and the comparison below
  // ignores that place as well.
  const zCMemberCursor copy(*slot);
  EXPECT_EQ(copy.GetParent(), nullptr);
  EXPECT_EQ(copy.m_pPreviousSibling, nullptr);
  EXPECT_EQ(copy.m_iIndex, 2);
  EXPECT_TRUE(zCursorsEqual(copy, *slot));

  delete slot;
  EXPECT_EQ(root.GetChildren().m_uCount, 1u);
  EXPECT_EQ(root.GetChildren().m_pLast, &speed);
  EXPECT_EQ(speed.m_pNextSibling, nullptr);
}

TEST_F(zValueCursorTest, CursorOperationsCompareReadAndNameTheValue) {
  CursorHost a, b;
  zCMemberCursor parentA(zCValueHolder(CursorHost::GetStaticMetaClass(), &a, false), nullptr, 0, nullptr, -1);
  zCMemberCursor parentB(zCValueHolder(CursorHost::GetStaticMetaClass(), &b, false), nullptr, 0, nullptr, -1);
  zCMemberCursor speedA, speedB;
  speedA.Set(zCValueHolder(), nullptr, 0, Field(0x7E57B310), -1);
  speedB.Set(zCValueHolder(), nullptr, 0, Field(0x7E57B310), -1);
  zLinkChildCursor(speedA, parentA);
  zLinkChildCursor(speedB, parentB);

  zCTArray<zCMemberCursor*> cursors;
  cursors.Append(&speedA);
  cursors.Append(&speedB);
  const zFloat same = 2.5f;
  const zCValueHolder value(zGetBasicMetaClass<zEBasicTypeId::zFloat>(), const_cast<zFloat*>(&same), false);
  EXPECT_TRUE(zAllCursorsHaveValue(*Field(0x7E57B310), cursors, value));
  // The cursors hold addresses and not copies, so this change shows at once, without linking
  // again.
  b.m_fSpeed = 3.0f;
  EXPECT_FALSE(zAllCursorsHaveValue(*Field(0x7E57B310), cursors, value));
  EXPECT_TRUE(zCursorsDiffer(speedA, speedB));

  zCValueHolder read;
  ASSERT_TRUE(zReadCursorValue(speedB, read));
  EXPECT_EQ(read.GetInstance(), &b.m_fSpeed);
  EXPECT_EQ(std::string(zGetCursorDisplayName(speedA).GetText()), "m_fSpeed");
  EXPECT_EQ(std::string(zGetCursorDisplayName(parentA).GetText()), "CursorHost");
  EXPECT_EQ(zFindCursorUnits(parentA), nullptr);
  EXPECT_EQ(zFindCursorUnits(speedA), &Field(0x7E57B310)->GetUnits());
}

TEST_F(zValueCursorTest, ACollectionGivesOneCursorPerElementOrPerListedRecord) {
  zCTArray<zFloat> values;
  values.Append(1.0f);
  values.Append(2.0f);
  const zCValueHolder array(zTMetaTypeOf<zCTArray<zFloat>>(), &values, false);
  zICollectionAccess* access = zFindCollectionAccess(array.GetType());
  ASSERT_NE(access, nullptr);
  zCTArray<zCValueCursor*> cursors;
  zAppendIndexedCursors(array, nullptr, access->GetCount(array), cursors);
  ASSERT_EQ(cursors.GetCount(), 2u);
  for (zUInt i = 0; i < 2; ++i) {
    // An indexed cursor points at the whole array and keeps the element number in m_uExtra. A
    // record cursor, below, points at the element itself and carries the record's extra number
    // unchanged.
    EXPECT_EQ(cursors[i]->GetInstance(), &values);
    EXPECT_EQ(cursors[i]->m_uExtra, zUInt32(i));
  }
  zSValueCursorRecord records[1];
  records[0].m_oValue.Borrow(zGetBasicMetaClass<zEBasicTypeId::zFloat>(), &values[1]);
  records[0].m_uExtra = 9;
  zAppendRecordCursors(records, 1, cursors);
  ASSERT_EQ(cursors.GetCount(), 3u);
  EXPECT_EQ(cursors[2]->GetInstance(), &values[1]);
  EXPECT_EQ(cursors[2]->m_uExtra, 9u);
  for (zCValueCursor* cursor : cursors) delete cursor;
}

TEST_F(zValueCursorTest, AnAccessorWithChecksReceivesACopyCheckedUntilACheckRefuses) {
  const zFloat f = 1.0f;
  const zCValueHolder value(zGetBasicMetaClass<zEBasicTypeId::zFloat>(), const_cast<zFloat*>(&f), false);
  zCValueHolder copy;
  zCTArray<zFnValueCheck> checks;
  EXPECT_EQ(&zPrepareAccessorValue(value, checks, copy), &value);

  static int s_iCalls;  // static: the checks are plain functions
  s_iCalls = 0;
  checks.Append([](zCValueHolder&) -> zInt { return ++s_iCalls, 1; });
  checks.Append([](zCValueHolder&) -> zInt { return ++s_iCalls, 0; });
  checks.Append([](zCValueHolder&) -> zInt { return s_iCalls += 100, 1; });
  EXPECT_EQ(&zPrepareAccessorValue(value, checks, copy), &copy);
  // The first check returns 1 and the walk goes on; the second returns 0 and stops it at two
  // calls, where the third would have made the count 102. The copy is returned even after the
  // refusal, and it still refers to f because copying a borrowed holder copies only the address.
  EXPECT_EQ(s_iCalls, 2);
  EXPECT_EQ(copy.GetInstance(), &f);
}

}  // namespace

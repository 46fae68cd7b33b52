/*
 * Reads containers without knowing their element type. zFindCollectionAccess leads from a vector's
 * meta type to an access object, which then counts, lends and labels the items of whatever
 * container a zCValueHolder refers to. The holders around local arrays are made with false, so the
 * test keeps ownership, and a lent item is the address of a slot inside the array. Such an address
 * is good only as long as the array keeps its storage.
 */
#include "common/reflection/zCollectionAccess.h"

#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zPointerMetaType.h"
#include "common/reflection/zSerializationTestClasses.h"

#include <gtest/gtest.h>

using namespace ztest;

namespace {

class zCollectionAccessTest : public ::testing::Test {
 protected:
  // The fixture is constructed anew for each test, so BuildTestRegistry has to stand being called
  // several times in one process.
  void SetUp() override { BuildTestRegistry(); }
};

TEST_F(zCollectionAccessTest, AnArrayTypeFindsTheAccessOfItsElementStorage) {
  zCMetaType* type = zTMetaTypeOf<zCTArray<zFloat>>();
  zICollectionAccess* access = zFindCollectionAccess(type);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->GetItemType(), zTMetaTypeOf<zFloat>());
  EXPECT_EQ(zFindCollectionAccess(zTMetaTypeOf<zCTArray<zCString>>())->GetItemType(), zTMetaTypeOf<zCString>());
  // A type that is no collection gives null, so a caller has to test the result before using it.
  EXPECT_EQ(zFindCollectionAccess(zTMetaTypeOf<zFloat>()), nullptr);

  zCTArray<zFloat> values;
  for (float f : {0.5f, 1.5f, 2.5f}) values.Append(f);
  zCValueHolder value(type, &values, false);
  EXPECT_EQ(access->GetCount(value), 3u);
  // The naming member is the objects property of the buffer class, the same one that a lookup by
  // id on that class returns.
  EXPECT_EQ(access->GetNamingMember(value), zTGetBufferMetaClass<zFloat>()->FindPropertyById(zMEMBERID_BUFFER_OBJECTS, false));
  // The buffer's adapter is given no name: the registry names it as it names every such adapter.
  const zCMetaAdapter* adapter = zTGetBufferMetaClass<zFloat>()->GetAdapters().m_pFirst;
  ASSERT_NE(adapter, nullptr);
  EXPECT_STREQ(adapter->GetName().GetText(), "<unnamed meta adapter>");
}

TEST_F(zCollectionAccessTest, AnItemIsLentToTheHolderWhichFirstLetsGoOfWhatItOwned) {
  zCTArray<zFloat> values;
  values.Append(0.5f);
  values.Append(1.5f);
  zCMetaType* type = zTMetaTypeOf<zCTArray<zFloat>>();
  zICollectionAccess* access = zFindCollectionAccess(type);
  ASSERT_NE(access, nullptr);
  zCValueHolder item;
  const zFloat two = 2.0f;
  // Gives the holder a float of its own, so that GetItem has something to release before it lends
  // values[1]. An empty holder would leave that step untested.
  ASSERT_TRUE(item.SetCopy(zTMetaTypeOf<zFloat>(), &two));
  access->GetItem(zCValueHolder(type, &values, false), 1, item);
  EXPECT_FALSE(item.IsOwned());
  EXPECT_EQ(item.GetInstance(), &values[1]);
  EXPECT_EQ(item.GetType(), zTMetaTypeOf<zFloat>());
  item.Clear();
  EXPECT_EQ(values[1], 1.5f) << "releasing the holder leaves the element";
}

TEST_F(zCollectionAccessTest, ItemLabelsAreItemAndTheIndexInTwoColumnsUnlessACallbackGivesThem) {
  zICollectionAccess* access = zFindCollectionAccess(zTMetaTypeOf<zCTArray<zUInt32>>());
  ASSERT_NE(access, nullptr);
  zCValueHolder none;
  zCString label;
  // The second blank is the place of the sign: 12 gives "Item  12", while -3 puts its minus there
  // and gives "Item -3". The holder passed in is empty, since the default label depends on the
  // index alone.
  const std::pair<zInt, const char*> cases[] = {{0, "Item  0"}, {5, "Item  5"}, {12, "Item  12"}, {-3, "Item -3"}};
  for (const auto& [index, text] : cases) {
    access->GetItemLabel(none, index, label);
    EXPECT_EQ(Std(label), text);
  }
  // Built directly with a null argument: with a callback set, making a label needs no more than
  // the index and the callback.
  zCBufferCollectionAccess own(nullptr);
  own.m_pfnItemLabel = [](const zCValueHolder&, zInt index, zCString& out) { out.Format("#%d", int(index)); };
  own.GetItemLabel(none, 4, label);
  EXPECT_EQ(Std(label), "#4");
}

// The game keeps its editable lists (waypoints, background keys, starting abilities) as vectors of
// pointers to an element class; Node stands for one here.
TEST_F(zCollectionAccessTest, AVectorOfPointersToAnElementClassIsACollectionOfThosePointers) {
  zCMetaType* type = zTMetaTypeOf<zCTArray<Node*>>();
  ASSERT_EQ(type->GetKind(), zMETA_KIND_CLASS);
  auto* vector = static_cast<zCMetaClass*>(type);
  ASSERT_NE(vector->GetParent(), nullptr);
  EXPECT_TRUE(vector->GetParent()->GetName().Equals("zCTBuffer<>"_zl));
  // The collection base is not the direct parent: the vector stands under its buffer, and the
  // buffer stands under the base.
  EXPECT_TRUE(vector->IsKindOf(zGetCollectionBaseMetaClass()));

  Node nodes[3];
  zCTArray<Node*> values;
  for (Node& node : nodes) values.Append(&node);
  const zCValueHolder value(type, &values, false);
  zICollectionAccess* access = zFindCollectionAccess(type);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->GetCount(value), 3u);
  zCMetaType* item = access->GetItemType();
  // The kind is asserted first because the static_cast below checks nothing itself.
  ASSERT_EQ(item->GetKind(), zMETA_KIND_POINTER);
  EXPECT_EQ(static_cast<zCPointerMetaType*>(item)->GetTarget(), Node::GetStaticMetaClass());

  zCValueHolder element;
  access->GetItem(value, 2, element);
  // The item is the slot holding the pointer, not the Node it points to, which matches the pointer
  // type reported for it.
  EXPECT_EQ(element.GetInstance(), &values[2]);
  EXPECT_FALSE(element.IsOwned());
  EXPECT_EQ(element.GetType(), item);
  // Reuses the holder that still refers to values[2]. With three elements index 5 is out of range,
  // and the call has to reset the holder, or the caller would go on with the earlier item.
  access->GetItem(value, 5, element);
  EXPECT_EQ(element.GetInstance(), nullptr) << "an index past the count lends nothing";

  zCString label;
  const std::pair<zInt, const char*> labels[] = {{7, "Item  7"}, {12, "Item  12"}};
  for (const auto& [index, text] : labels) {
    access->GetItemLabel(value, index, label);
    EXPECT_EQ(Std(label), text);
  }
  access->m_pfnItemLabel = [](const zCValueHolder&, zInt index, zCString& out) { out.Format("Key %d", int(index)); };
  access->GetItemLabel(value, 7, label);
  // The access came from the lookup and does not belong to this test, so the callback is taken off
  // before anyone else asks it for labels.
  access->m_pfnItemLabel = nullptr;
  EXPECT_EQ(Std(label), "Key 7");

  // A copy through the meta class is an array of its own holding the same pointers.
  const int live = g_iLiveObjects;
  // Alloc supplies raw memory only, and CopyConstruct makes the array in it. The way back has the
  // same two steps in reverse: Destroy, then Free.
  void* memory = vector->Alloc();
  auto* copy = static_cast<zCTArray<Node*>*>(vector->CopyConstruct(memory, &values));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetCount(), 3u);
  EXPECT_NE(copy->GetItems(), values.GetItems());
  for (zUInt i = 0; i < 3; ++i) EXPECT_EQ((*copy)[i], &nodes[i]);
  // Shortens the source after copying; a copy that shared its storage or count would shrink with
  // it.
  values.RemoveLast();
  EXPECT_EQ(copy->GetCount(), 3u);
  vector->Destroy(copy);
  vector->Free(memory);
  EXPECT_EQ(g_iLiveObjects, live) << "destroying the copy leaves the elements";

  // An array that never held storage is destroyed without freeing any (a sanitizer build tells).
  void* emptyMemory = vector->Alloc();
  auto* empty = static_cast<zCTArray<Node*>*>(vector->Construct(emptyMemory));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetItems(), nullptr);
  vector->Destroy(empty);
  vector->Free(emptyMemory);
}

}  // namespace

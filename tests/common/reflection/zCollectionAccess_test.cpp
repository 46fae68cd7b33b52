#include "common/reflection/zCollectionAccess.h"

#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zSerializationTestClasses.h"

#include <gtest/gtest.h>

using namespace ztest;

namespace {

class zCollectionAccessTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildTestRegistry(); }
};

TEST_F(zCollectionAccessTest, AnArrayTypeFindsTheAccessOfItsElementStorage) {
  zCMetaType* type = zTMetaTypeOf<zCTArray<zFloat>>();
  zICollectionAccess* access = zFindCollectionAccess(type);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->GetItemType(), zTMetaTypeOf<zFloat>());
  EXPECT_EQ(zFindCollectionAccess(zTMetaTypeOf<zCTArray<zCString>>())->GetItemType(), zTMetaTypeOf<zCString>());
  EXPECT_EQ(zFindCollectionAccess(zTMetaTypeOf<zFloat>()), nullptr);

  zCTArray<zFloat> values;
  for (float f : {0.5f, 1.5f, 2.5f}) values.Append(f);
  zCValueHolder value(type, &values, false);
  EXPECT_EQ(access->GetCount(value), 3u);
  EXPECT_EQ(access->GetNamingMember(value), zTGetBufferMetaClass<zFloat>()->FindPropertyById(zMEMBERID_BUFFER_OBJECTS, false));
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
  const std::pair<zInt, const char*> cases[] = {{0, "Item  0"}, {5, "Item  5"}, {12, "Item  12"}, {-3, "Item -3"}};
  for (const auto& [index, text] : cases) {
    access->GetItemLabel(none, index, label);
    EXPECT_EQ(Std(label), text);
  }
  zCBufferCollectionAccess own(nullptr);
  own.m_pfnItemLabel = [](const zCValueHolder&, zInt index, zCString& out) { out.Format("#%d", int(index)); };
  own.GetItemLabel(none, 4, label);
  EXPECT_EQ(Std(label), "#4");
}

}  // namespace

// The growable arrays of the math and editor unit as the program's start-up leaves them: the float
// array (height-map heights) and the event-key array (a track's keys), their element storage, their
// exact type keys, what a copy through the array's class shares, and how the editor reaches items.

#include "reflect/zProgramStartup.h"

#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zPointerMetaType.h"
#include "common/reflection/zValueHolder.h"
#include "engine/scene3d/zEventTrack.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<zUInt32> KeyOf(const zCMetaType& type) {
  zSMetaTypeKey key;
  type.AppendTypeKey(key);
  return std::vector<zUInt32>(key.m_auCodes, key.m_auCodes + key.m_u8Count);
}

// A key that counts its live objects: a copy of an array that made copies of its keys would show.
class zCVectorTestKey : public zIEventTrackKey {
  Z_REFLECT_OBJECT(zCVectorTestKey, zIEventTrackKey, 0x7e57d301, concrete)

 public:
  static inline int s_iLive = 0;
  zCVectorTestKey() { ++s_iLive; }
  zCVectorTestKey(const zCVectorTestKey& other) : zIEventTrackKey(other) { ++s_iLive; }
  ~zCVectorTestKey() override { --s_iLive; }
  void Execute(void*) override {}
};

}  // namespace

TEST(zMathEditorUnit, TheFloatAndKeyArraysHaveTheirExactKeysUnderTheirBuffersAndTheCollectionBase) {
  zStartProgramRegistry();
  const zCMetaClassLister& lister = zCMetaClassLister::Get();
  const struct {
    zCMetaType* vector;
    std::vector<zUInt32> vectorKey;
    std::vector<zUInt32> bufferKey;
  } cases[] = {
      {zTMetaTypeOf<zCTArray<zFloat>>(), {0x10CCA8C, 0x2108, 15}, {0x10CCA87, 15}},
      {zTMetaTypeOf<zCTArray<zIEventTrackKey*>>(), {0x10CCA8C, 0x2108, 0x7CE80B, 0x6819E60}, {0x10CCA87, 0x7CE80B, 0x6819E60}},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.vector, nullptr);
    ASSERT_EQ(c.vector->GetKind(), zMETA_KIND_CLASS);
    auto* vector = static_cast<zCMetaClass*>(c.vector);
    EXPECT_EQ(KeyOf(*vector), c.vectorKey);
    zSMetaTypeKey key;
    vector->AppendTypeKey(key);
    EXPECT_EQ(lister.FindByKey(key), vector) << "the registry finds the array by the key it answers";
    zCMetaClass* buffer = vector->GetParent();
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->GetName().Equals("zCTBuffer<>"_zl));
    EXPECT_EQ(KeyOf(*buffer), c.bufferKey);
    EXPECT_EQ(buffer->GetParent(), zGetCollectionBaseMetaClass());
    EXPECT_TRUE(buffer->GetParent()->GetName().Equals("zICollectionBase"_zl));
  }

  // The keys' element type is the pointer type of the key interface, which no registry array lists.
  const auto* keyBuffer = static_cast<const zCContainerMetaClass*>(static_cast<zCMetaClass*>(cases[1].vector)->GetParent());
  zCMetaType* element = keyBuffer->GetElementType();
  ASSERT_EQ(element, zTMetaTypeOf<zIEventTrackKey*>());
  EXPECT_EQ(static_cast<zCPointerMetaType*>(element)->GetTarget(), zIEventTrackKey::GetStaticMetaClass());
  for (const zCMetaClass* meta : lister.GetClasses()) EXPECT_NE(static_cast<const zCMetaType*>(meta), element);
}

TEST(zMathEditorUnit, AKeyArrayCopiedThroughItsClassSharesTheKeysAndItsDestructionFreesOnlyItsStorage) {
  zStartProgramRegistry();
  zCMetaClass* keyClass = zCVectorTestKey::GetStaticMetaClass();
  zCTArray<zIEventTrackKey*> keys;
  for (zFloat time : {0.25f, 0.5f}) {
    auto* key = static_cast<zIEventTrackKey*>(zNewInstance(*keyClass));
    key->m_fTime = time;
    keys.Append(key);
  }
  ASSERT_EQ(zCVectorTestKey::s_iLive, 2);

  auto* meta = static_cast<zCMetaClass*>(zTMetaTypeOf<zCTArray<zIEventTrackKey*>>());
  auto* copy = static_cast<zCTArray<zIEventTrackKey*>*>(meta->CopyConstruct(meta->Alloc(), &keys));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetCount(), 2u);
  EXPECT_NE(copy->GetItems(), keys.GetItems());
  for (zUInt i = 0; i < 2; ++i) EXPECT_EQ((*copy)[i], keys[i]);
  EXPECT_EQ(zCVectorTestKey::s_iLive, 2) << "no key was copied";
  meta->Destroy(copy);
  meta->Free(copy);
  EXPECT_EQ(zCVectorTestKey::s_iLive, 2) << "the keys outlive the copy";
  EXPECT_EQ(keys[1]->m_fTime, 0.5f);
  for (zIEventTrackKey* key : keys) zDeleteInstance(*keyClass, key);
  EXPECT_EQ(zCVectorTestKey::s_iLive, 0);
}

TEST(zMathEditorUnit, ItemsAreLentBySlotAndAnIndexPastTheCountLendsNothing) {
  zStartProgramRegistry();
  zCTArray<zFloat> heights;
  for (zFloat h : {0.5f, 1.5f, 2.5f}) heights.Append(h);
  const zCValueHolder floats(zTMetaTypeOf<zCTArray<zFloat>>(), &heights, false);
  zICollectionAccess* access = zFindCollectionAccess(floats.GetType());
  ASSERT_NE(access, nullptr);
  zCValueHolder item;
  access->GetItem(floats, 2, item);
  EXPECT_EQ(item.GetType(), zTMetaTypeOf<zFloat>());
  EXPECT_EQ(item.GetInstance(), &heights[2]);
  EXPECT_FALSE(item.IsOwned());
  *static_cast<zFloat*>(item.GetInstance()) = 7.0f;
  EXPECT_EQ(heights[2], 7.0f);
  access->GetItem(floats, 7, item);
  EXPECT_EQ(item.GetInstance(), nullptr);
  EXPECT_FALSE(item.IsOwned());

  // A key item is its pointer slot, typed as the pointer to the key interface, as a holder made to
  // refer to the slot directly has it.
  zCTArray<zIEventTrackKey*> keys;
  keys.Append(nullptr);
  keys.Append(nullptr);
  const zCValueHolder keyArray(zTMetaTypeOf<zCTArray<zIEventTrackKey*>>(), &keys, false);
  zICollectionAccess* keyAccess = zFindCollectionAccess(keyArray.GetType());
  ASSERT_NE(keyAccess, nullptr);
  keyAccess->GetItem(keyArray, 1, item);
  zCValueHolder direct;
  direct.SetReference(&keys[1]);
  EXPECT_EQ(direct.GetType(), zTMetaTypeOf<zIEventTrackKey*>());
  EXPECT_EQ(direct.GetInstance(), &keys[1]);
  EXPECT_EQ(item.GetType(), direct.GetType());
  EXPECT_EQ(item.GetInstance(), direct.GetInstance());
  EXPECT_FALSE(direct.IsOwned());
}

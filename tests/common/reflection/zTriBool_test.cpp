/*
 * Checks how zCTriBool and zCTypedPtr behave through their meta classes: building and copying in
 * raw memory, the registered id, and the class answered for an object. The hooks work on plain
 * addresses, so the tests supply aligned buffers and read the results back through casts.
 */
#include "common/reflection/zTriBool.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(zTriBool, DefaultsToNeitherCopiesItsValueAndIsRegisteredWithItsIdSizeAndHooks) {
  EXPECT_EQ(zCTriBool().m_iValue, 2);
  const zCTriBool yes(1);
  EXPECT_EQ(zCTriBool(yes).m_iValue, 1);
  EXPECT_EQ(yes.GetClassId(), 0x5b17385u);

  zCMetaClass* meta = zCTriBool::GetStaticMetaClass();
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->GetId(), 0x5b17385u);
  EXPECT_EQ(meta->GetSize(), sizeof(zCTriBool));
  EXPECT_EQ(zCTriBool::GetStaticClassInfo(), "zCTriBool");
  EXPECT_EQ(meta->GetFlags() & 0x60u, 0u);

  alignas(zCTriBool) unsigned char memory[sizeof(zCTriBool)];
  // The fill pattern makes sure that the 2 read below was written by the constructor and is not
  // left-over memory.
  std::memset(memory, 0x5a, sizeof memory);
  auto* built = static_cast<zCTriBool*>(meta->Construct(memory));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->m_iValue, 2);
  // Zero differs from the default 2, so a copy hook that merely built a default object would show.
  built->m_iValue = 0;
  alignas(zCTriBool) unsigned char copyMemory[sizeof(zCTriBool)];
  auto* copied = static_cast<zCTriBool*>(meta->CopyConstruct(copyMemory, built));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->m_iValue, 0);
  EXPECT_EQ(meta->GetDynamicClass(copied), meta);
}

TEST(zTypedPtr, ConstructsToTwoNullWordsCopiesBothAndAnswersItsOwnMetaClassForAnyObject) {
  zCMetaClass* meta = zCTypedPtr::GetStaticMetaClass();
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->GetId(), 17u);

  alignas(zCTypedPtr) unsigned char memory[sizeof(zCTypedPtr)];
  std::memset(memory, 0x5a, sizeof memory);
  auto* built = static_cast<zCTypedPtr*>(meta->Construct(memory));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->m_pInstance, nullptr);
  EXPECT_EQ(built->m_pMetaClass, nullptr);

  int target = 0;
  const zCTypedPtr source(&target, zCTriBool::GetStaticMetaClass());
  alignas(zCTypedPtr) unsigned char copyMemory[sizeof(zCTypedPtr)];
  auto* copied = static_cast<zCTypedPtr*>(meta->CopyConstruct(copyMemory, &source));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->m_pInstance, &target);
  EXPECT_EQ(copied->m_pMetaClass, zCTriBool::GetStaticMetaClass());

  EXPECT_EQ(meta->GetDynamicClass(copied), meta);
  // The address of a plain int gets the same answer, so the result does not depend on what the
  // pointer refers to.
  EXPECT_EQ(meta->GetDynamicClass(&target), meta);

  zCTypedPtr::StaticConstructor(meta);
  EXPECT_NE(meta->GetFlags() & 0x4u, 0u);
}

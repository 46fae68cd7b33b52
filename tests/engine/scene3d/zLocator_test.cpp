/*
 * Checks that the class registry can build and copy a scene locator. One made through its meta
 * class is filled in, copy-constructed into raw memory and compared with what was set. The
 * reflected member list is then read to fix the names and order of the fields.
 */
#include "engine/scene3d/zLocator.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(zLocator, ACopyMadeByTheRegistryCarriesTheTransformAndBothNames) {
  zCMetaClass* meta = zCLocator::GetStaticMetaClass();
  auto* source = static_cast<zCLocator*>(zNewInstance(*meta));
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->m_m4Transform == zCMatrix4::Identity);
  EXPECT_TRUE(source->m_sName.IsEmpty());
  source->m_m4Transform[12] = 7.0f;
  source->m_sName = "firing1"_zl;
  source->m_sParentName = "hull"_zl;

  // CopyConstruct builds in memory the caller supplies, so a block of the class's size is
  // allocated first.
  void* memory = zAlloc(sizeof(zCLocator));
  auto* copy = static_cast<zCLocator*>(meta->CopyConstruct(memory, source));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_m4Transform[12], 7.0f);
  EXPECT_TRUE(copy->m_sName.Equals("firing1"_zl));
  EXPECT_TRUE(copy->m_sParentName.Equals("hull"_zl));
  EXPECT_EQ(copy->GetMetaClass(), meta);

  std::vector<std::string> fields;
  const zSMemberList& list = zCLocator::GetMemberList();
  for (zUInt32 i = 0; i < list.uCount; ++i) fields.push_back(list.pRows[i].pszName);
  EXPECT_EQ(fields, (std::vector<std::string>{"m_m4Transform", "m_sName", "m_sParentName"}));
  zDeleteInstance(*meta, copy);
  zDeleteInstance(*meta, source);
}

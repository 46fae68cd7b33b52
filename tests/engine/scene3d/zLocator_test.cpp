#include "engine/scene3d/zLocator.h"

#include "common/reflection/zMetaClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(zLocator, ACopyMadeByTheRegistryCarriesTheTransformAndBothNames) {
  zCMetaClass* meta = zCLocator::GetStaticMetaClass();
  // The start-up's pass does not run in this program; the fields are declared once.
  if (meta->GetFields().GetCount() == 0) zCLocator::StaticConstructor(meta);
  auto* source = static_cast<zCLocator*>(zNewInstance(*meta));
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->m_m4Transform == zCMatrix4::Identity);
  EXPECT_TRUE(source->m_sName.IsEmpty());
  source->m_m4Transform[12] = 7.0f;
  source->m_sName = "firing1"_zl;
  source->m_sParentName = "hull"_zl;

  void* memory = zAlloc(sizeof(zCLocator));
  auto* copy = static_cast<zCLocator*>(meta->CopyConstruct(memory, source));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_m4Transform[12], 7.0f);
  EXPECT_TRUE(copy->m_sName.Equals("firing1"_zl));
  EXPECT_TRUE(copy->m_sParentName.Equals("hull"_zl));
  EXPECT_EQ(copy->GetMetaClass(), meta);

  std::vector<std::string> fields;
  for (zUInt32 i = 0; i < meta->GetFields().GetCount(); ++i) fields.push_back(meta->GetFields()[i]->GetName().GetText());
  EXPECT_EQ(fields, (std::vector<std::string>{"m_m4Transform", "m_sName", "m_sParentName"}));
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 1);
  zDeleteInstance(*meta, copy);
  zDeleteInstance(*meta, source);
}

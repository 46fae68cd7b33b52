#include "common/reflection/zAccess.h"

#include <gtest/gtest.h>

#include <new>

namespace {

int g_iDestroyed = 0;

// A concrete adapter below an access interface, built outside the meta class.
class TestAccess : public zITextSerializationAccess {
  Z_REFLECT_OBJECT(TestAccess, zITextSerializationAccess, 0x7E57AC5, concrete)
 public:
  ~TestAccess() override { ++g_iDestroyed; }
};

}  // namespace

TEST(zAccess, AnAccessInterfaceRefusesConstructAndCopyButDestroysInPlaceAndAnswersTheMostDerivedClass) {
  zCMetaClass* meta = zIAccess::GetStaticMetaClass();
  ASSERT_NE(meta, nullptr);
  EXPECT_TRUE(meta->HasFlags(zMETA_ABSTRACT));
  g_iDestroyed = 0;

  alignas(TestAccess) unsigned char memory[sizeof(TestAccess)];
  EXPECT_EQ(meta->Construct(memory), nullptr);
  TestAccess* pAccess = new (memory) TestAccess;
  alignas(TestAccess) unsigned char copyMemory[sizeof(TestAccess)];
  EXPECT_EQ(meta->CopyConstruct(copyMemory, pAccess), nullptr);

  EXPECT_EQ(meta->GetDynamicClass(pAccess), TestAccess::GetStaticMetaClass());
  meta->Destroy(pAccess);  // the destructor runs, the memory stays the caller's
  EXPECT_EQ(g_iDestroyed, 1);
}

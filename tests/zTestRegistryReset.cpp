// Linked into the test programs whose tests build meta classes or run the registry's start-up
// phases themselves. The registry is one per process and its phases run once, so after each test
// it is torn down (every meta class destroyed, every cached pointer cleared) and made new: each
// test starts where a program starts, before its types are announced.
#include "common/reflection/zMetaClassLister.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

namespace {

class zCRegistryReset : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override {
    zCMetaClassLister& lister = zCMetaClassLister::Get();
    lister.DestroyAll();
    lister.ResetObject();
    ++zTestRegistryGeneration();
  }
};

const bool s_bInstalled = (::testing::UnitTest::GetInstance()->listeners().Append(new zCRegistryReset), true);

}  // namespace

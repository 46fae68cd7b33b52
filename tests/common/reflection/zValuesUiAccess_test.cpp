/*
 * Checks that the values access interface and its function-pointer class are registered under the
 * right parent, can be built, copied and deleted through their metaclass, and are attached to no
 * class as an adapter. Every test runs the same start-up first, because the lookups by id and the
 * walk over all classes read the registry it fills.
 */
#include "common/reflection/zValuesUiAccess.h"

#include "common/reflection/zStringFormatAccess.h"

#include <gtest/gtest.h>

namespace {

// Announces the types before the registered classes are initialized and runs the static
// constructors last. Each test calls it, so it may run several times in one process.
void StartRegistry() {
  zAnnounceBuiltinMetaTypes();
  zAnnounceAccessMetaTypes();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zCreateNativeStringFormatAccesses(true);
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

}  // namespace

TEST(zValuesUiAccess, BothClassesAreRegisteredUnderTheAccessBase) {
  StartRegistry();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  zCMetaClass* base = lister.FindById(0xdb1c);
  zCMetaClass* func = lister.FindById(0xdb1f);
  ASSERT_NE(base, nullptr);
  ASSERT_NE(func, nullptr);
  EXPECT_EQ(std::string(base->GetName().GetText()), "zIValuesUiAccess");
  EXPECT_EQ(std::string(func->GetName().GetText()), "zCFuncValuesUiAccess");
  EXPECT_EQ(base->GetParent(), zIAccess::GetStaticMetaClass());
  EXPECT_TRUE(base->HasFlags(zMETA_ABSTRACT));
  EXPECT_EQ(func->GetParent(), base);
  EXPECT_FALSE(func->HasFlags(zMETA_ABSTRACT));
  EXPECT_TRUE(base->GetLabel().IsEmpty());
  EXPECT_EQ(func->GetSize(), sizeof(zCFuncValuesUiAccess));
  // Construct is given real memory, so its null result comes from the class being abstract; the
  // memory is still the caller's to free.
  void* memory = base->Alloc();
  EXPECT_EQ(base->Construct(memory), nullptr) << "the interface is never built";
  base->Free(memory);
}

TEST(zValuesUiAccess, TheFunctionIsNullWhenBuiltAndKeptWhenCopiedThroughTheMetaClass) {
  StartRegistry();
  zCMetaClass* meta = zCFuncValuesUiAccess::GetStaticMetaClass();
  auto* made = static_cast<zCFuncValuesUiAccess*>(zNewInstance(*meta));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_pfnFunction, nullptr);
  EXPECT_EQ(made->Apply(41), 41) << "without a function the argument comes back";
  EXPECT_EQ(made->GetMetaClass(), meta);

  // A lambda without captures converts to a plain function pointer, so the copy below can be
  // compared by address and turns 41 into 42.
  made->m_pfnFunction = [](zInt32 v) { return v + 1; };
  void* memory = meta->Alloc();
  auto* copy = static_cast<zCFuncValuesUiAccess*>(meta->CopyConstruct(memory, made));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_pfnFunction, made->m_pfnFunction);
  EXPECT_EQ(static_cast<zIValuesUiAccess*>(copy)->Apply(41), 42);
  zDeleteInstance(*meta, copy);
  zDeleteInstance(*meta, made);
}

TEST(zValuesUiAccess, NoClassCarriesAValuesAdapterAfterStartUp) {
  StartRegistry();
  zCMetaClass* interfaceClass = zIValuesUiAccess::GetStaticMetaClass();
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    for (zCMetaAdapter* adapter = meta->GetAdapters().m_pFirst; adapter; adapter = adapter->m_pNext) {
      EXPECT_NE(adapter->GetInterfaceMetaClass(), interfaceClass) << meta->GetName().GetText();
    }
  }
}

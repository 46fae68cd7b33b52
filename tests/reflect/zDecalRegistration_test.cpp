// The texture decal as the program's start-up registers it: made from its id, with its snap
// adapter on its meta class.

#include "engine/components/zDecalGo.h"
#include "reflect/zProgramStartup.h"

#include "common/reflection/zMetaClassLister.h"

#include <gtest/gtest.h>

TEST(zDecalRegistration, TheRegistryMakesADecalFromItsIdAndItsMetaClassHoldsTheSnapAdapter) {
  zStartProgramRegistry();
  zCMetaClass* meta = zCMetaClassLister::Get().FindById(0x7fb450);
  ASSERT_NE(meta, nullptr);
  auto* decal = static_cast<zCDecalGo*>(zNewInstance(*meta));
  ASSERT_NE(decal, nullptr);
  EXPECT_EQ(decal->GetMetaClass(), zCDecalGo::GetStaticMetaClass());
  EXPECT_TRUE(decal->IsVisible());
  zDeleteInstance(*meta, decal);

  const zSMetaAdapterList& adapters = meta->GetAdapters();
  ASSERT_EQ(adapters.m_uCount, 1u);
  zCMetaAdapter* adapter = adapters.m_pFirst;
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->GetInterfaceMetaClass(), zISnap3dAccess::GetStaticMetaClass());
  EXPECT_NE(dynamic_cast<zCDecalGoSnap3dAdapter*>(adapter), nullptr);
  EXPECT_STREQ(zCMetaClassLister::Get().FindById(0x26c707f)->GetName().GetText(), "zCDecalGoSnap3dAdapter");
}

/*
 * Both passes walk the classes derived from zIGameObject, and a callback that returns true ends
 * the walk. One hands listable classes to a caller's visitor, the other files classes by name; the
 * unit routine only installs the second and does not run it.
 */
#include "engine/golibrary/zGoLibraryUnit.h"

#include "common/reflection/zClassCategory.h"
#include "engine/app/zInitTermTable.h"
#include "engine/game/zGameObject.h"

#include <cstring>

void zForEachListableGameObjectClass(const zSMetaClassVisitor& visitor) {
  struct zSListableWalk {
    const zSMetaClassVisitor* m_pVisitor;
    static bool Visit(void* userData, zCMetaClass* meta) {
      // A class that is not listed lets the walk go on.
      if (!meta->IsListable()) return false;
      const zSMetaClassVisitor& inner = *static_cast<zSListableWalk*>(userData)->m_pVisitor;
      return inner.m_pfnCallback(inner.m_pUserData, meta);
    }
  } walk{&visitor};
  zForEachDerivedMetaClass(zIGameObject::GetStaticMetaClass(), &zSListableWalk::Visit, &walk);
}

void zSetAllSampleTestGoClassIcon(bool bStart) {
  if (!bStart) return;
  auto file = [](void*, zCMetaClass* meta) -> bool {
    const zCharA* pszName = meta->GetName().GetText();
    const zSClassCategory* category = nullptr;
    // The match is case-sensitive and may fall anywhere in the name: "SampleTest" is filed as a
    // sample because that check comes first, while "Contest" matches neither.
    if (std::strstr(pszName, "Sample")) category = &zGetSampleCategory();
    else if (std::strstr(pszName, "Test")) category = &zGetTestCategory();
    if (category) {
      zSetClassCategory(meta, *category);
      meta->SetIcon(category->m_sIcon);
    }
    return false;
  };
  zForEachDerivedMetaClass(zIGameObject::GetStaticMetaClass(), +file, nullptr);
}

void zConstructGoLibraryUnit() {
  zSetInitTermBody(zEInitTerm::_zSetAllSampleTestGoClassIcon, &zSetAllSampleTestGoClassIcon);
}

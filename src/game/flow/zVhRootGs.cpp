#include "game/flow/zVhRootGs.h"

#include "engine/app/zLanguage.h"
#include "engine/app/zStoreLayer.h"

#include <iterator>

namespace {

// Indexed by text language.
constexpr zCStringView kLanguageNames[] = {"english"_zl, "french"_zl,  "german"_zl,
                                           "spanish"_zl, "italian"_zl, "portuguese"_zl};

}  // namespace

zCString zVhStartLanguageName() {
  const zCStoreLayer* pStore = zCStoreLayer::Get();
  if (pStore && pStore->IsUp()) return pStore->GetLanguage();
  return zCString(kLanguageNames[0]);
}

bool zVhApplyLanguageName(const zCStringView& name) {
  for (zUInt32 u = 0; u < std::size(kLanguageNames); ++u) {
    if (name == kLanguageNames[u]) {
      zSetCurrentLanguage(u);
      return true;
    }
  }
  return false;
}

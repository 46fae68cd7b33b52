/*
 * Keeps the text group "SYS" in the current language by means of one listener, added at start and
 * removed at stop.
 */
#include "engine/app/zLocalTextLanguage.h"

#include "common/files/zLocalText.h"
#include "engine/app/zLanguage.h"
#include "engine/app/zLanguageListeners.h"

namespace {

void OnLanguageChanged(void*, zUInt32, zUInt32 uNewLanguage) { zSetLocalTextGroupLanguage(uNewLanguage, "SYS"_zl); }

constexpr zSLanguageChangeListener kListener{nullptr, &OnLanguageChanged};

}  // namespace

void zInitTermLocalTextLanguage(bool bStart) {
  if (bStart) {
    zAddLocalTextGroup("SYS"_zl);
    zAddLanguageChangeListener(kListener, zGetLanguageChangeListenerCount());
  } else {
    // Removal is by value: kListener equals the stored copy in both parts.
    zRemoveLanguageChangeListener(kListener);
    zDestroyLocalTextGroups();
  }
}

#include "engine/app/zLanguageListeners.h"

#include "common/core/zArray.h"

namespace {

constinit zCTArray<zSLanguageChangeListener> g_aListeners;

}  // namespace

void zAddLanguageChangeListener(const zSLanguageChangeListener& listener, zUInt32 uIndex) {
  g_aListeners.Insert(uIndex, listener);
}

bool zRemoveLanguageChangeListener(const zSLanguageChangeListener& listener) {
  zUInt uIndex = 0;
  if (!g_aListeners.Find(listener, &uIndex)) return false;
  g_aListeners.RemoveAt(uIndex);
  return true;
}

zUInt32 zGetLanguageChangeListenerCount() { return g_aListeners.GetCount(); }

void zNotifyLanguageChangeListeners(zUInt32 uOldLanguage, zUInt32 uNewLanguage) {
  // By index and against the live count: a listener that removes itself or adds another while it is
  // told never makes the walk read freed storage.
  for (zUInt32 i = 0; i < g_aListeners.GetCount(); ++i) {
    const zSLanguageChangeListener listener = g_aListeners[i];
    listener.m_pfnMethod(listener.m_pObject, uOldLanguage, uNewLanguage);
  }
}

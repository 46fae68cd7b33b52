#include "engine/app/zLanguageListeners.h"

#include "common/core/zHeap.h"

#include <cassert>
#include <cstring>
#include <new>

namespace {

struct zSListenerList {
  zSLanguageChangeListener* m_pItems;
  zUInt32 m_uCount;
  zUInt32 m_uCapacity;
};

constinit zSListenerList g_Listeners{nullptr, 0, 0};

}  // namespace

void zAddLanguageChangeListener(const zSLanguageChangeListener& listener, zUInt32 uIndex) {
  zSListenerList& list = g_Listeners;
  assert(uIndex <= list.m_uCount);
  if (uIndex > list.m_uCount) uIndex = list.m_uCount;
  if (list.m_uCount + 1 > list.m_uCapacity) {
    zUInt32 uCapacity = list.m_uCapacity < 8 ? 8 : list.m_uCapacity;
    while (uCapacity < list.m_uCount + 1) uCapacity *= 2;
    auto* pItems = static_cast<zSLanguageChangeListener*>(zRealloc(list.m_pItems, uCapacity * sizeof(zSLanguageChangeListener)));
    if (!pItems) throw std::bad_alloc();
    list.m_pItems = pItems;
    list.m_uCapacity = uCapacity;
  }
  std::memmove(list.m_pItems + uIndex + 1, list.m_pItems + uIndex, (list.m_uCount - uIndex) * sizeof(zSLanguageChangeListener));
  list.m_pItems[uIndex] = listener;
  ++list.m_uCount;
}

bool zRemoveLanguageChangeListener(const zSLanguageChangeListener& listener) {
  zSListenerList& list = g_Listeners;
  for (zUInt32 i = 0; i < list.m_uCount; ++i) {
    if (!(list.m_pItems[i] == listener)) continue;
    std::memmove(list.m_pItems + i, list.m_pItems + i + 1, (list.m_uCount - i - 1) * sizeof(zSLanguageChangeListener));
    if (--list.m_uCount == 0) {
      zFree(list.m_pItems);
      list.m_pItems = nullptr;
      list.m_uCapacity = 0;
    }
    return true;
  }
  return false;
}

zUInt32 zGetLanguageChangeListenerCount() { return g_Listeners.m_uCount; }

void zNotifyLanguageChangeListeners(zUInt32 uOldLanguage, zUInt32 uNewLanguage) {
  // By index and against the live count: a listener that removes itself or adds another while it is
  // told never makes the walk read freed storage.
  for (zUInt32 i = 0; i < g_Listeners.m_uCount; ++i) {
    const zSLanguageChangeListener listener = g_Listeners.m_pItems[i];
    listener.m_pfnMethod(listener.m_pObject, uOldLanguage, uNewLanguage);
  }
}

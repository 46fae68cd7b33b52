#pragma once
// The language-change listeners: {object, method} delegates told the old and the new language index
// when the current language changes, in the order they were added.

#include "common/core/zTypes.h"

struct zSLanguageChangeListener {
  using zFnMethod = void (*)(void* pObject, zUInt32 uOldLanguage, zUInt32 uNewLanguage);

  void* m_pObject;
  zFnMethod m_pfnMethod;

  // Two delegates are the same listener when both parts are equal.
  bool operator==(const zSLanguageChangeListener&) const = default;
};

// Inserts a copy of the delegate at the index (callers pass the current count: listeners append).
void zAddLanguageChangeListener(const zSLanguageChangeListener& listener, zUInt32 uIndex);
// Removes the first entry equal to the delegate; false when there is none.
bool zRemoveLanguageChangeListener(const zSLanguageChangeListener& listener);
zUInt32 zGetLanguageChangeListenerCount();
// Calls every listener, first to last, with the old and the new index.
void zNotifyLanguageChangeListeners(zUInt32 uOldLanguage, zUInt32 uNewLanguage);

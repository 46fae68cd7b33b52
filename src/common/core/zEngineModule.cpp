/*
 * Threads modules into a singly linked list through their own next pointers, newest first, without
 * allocating.
 */
#include "common/core/zEngineModule.h"

namespace {

zIEngineModule* g_pFirstModule = nullptr;

}  // namespace

zIEngineModule::zIEngineModule() : m_pNextModule(g_pFirstModule) { g_pFirstModule = this; }

zIEngineModule::~zIEngineModule() {
  // pp addresses the link itself, so removing the first module updates g_pFirstModule without a
  // separate case.
  for (zIEngineModule** pp = &g_pFirstModule; *pp; pp = &(*pp)->m_pNextModule) {
    if (*pp == this) {
      *pp = m_pNextModule;
      break;
    }
  }
}

void zIEngineModule::SettingsCallback(void* pModule, const zCString* pSettingsFile) {
  auto* pSelf = static_cast<zIEngineModule*>(pModule);
  pSelf->ReadSettings(pSettingsFile);
  pSelf->OnSettingsChanged();
}

zIEngineModule* zGetFirstEngineModule() { return g_pFirstModule; }

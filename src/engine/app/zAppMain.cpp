#include "engine/app/zAppMain.h"

#include "engine/app/zAppContext.h"
#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"

int zAppMain(void* pContext, zCCommandLine*) {
  zSAppContext* pApp = pContext ? static_cast<zSAppContext*>(pContext) : zGetAppContext();
  if (!pApp || !pApp->m_pGame || !pApp->m_pEngine) return 0;
  const zSTimePair zero{0.0f, 0.0f};
  pApp->m_pGame->Activate(&zero);
  pApp->m_pGame->PushState(&zero, pApp->m_pRootState);
  // The stack owns the root state from now on: the pop frees it.
  pApp->m_pRootState = nullptr;
  pApp->m_pEngine->Run();
  return 0;
}

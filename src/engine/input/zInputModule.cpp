#include "engine/input/zInputModule.h"

namespace {
zCInputModule* g_pInputModule = nullptr;
zFnInputActivityQuery g_pfnActivityQuery = nullptr;
void* g_pActivityQueryUser = nullptr;
}  // namespace

void zSetInputActivityQuery(zFnInputActivityQuery pfnQuery, void* pUserData) {
  g_pfnActivityQuery = pfnQuery;
  g_pActivityQueryUser = pfnQuery ? pUserData : nullptr;
}

bool zIsInputWindowActive() { return !g_pfnActivityQuery || g_pfnActivityQuery(g_pActivityQueryUser); }

zCInputAction::zCInputAction() { m_oStateLink.m_pAction = this; }

zCInputAction::~zCInputAction() {
  if (m_pOwner) zCInputActionList::Unlink(this);
  if (m_oStateLink.m_pOwner) zCInputActionStateList::Remove(this);
}

void zCInputAction::Reset() {
  m_bDown = 0;
  m_bTriggered = 0;
  m_bReleased = 0;
  m_fTimeSinceTrigger = -1.0f;
  m_fLastTriggerTime = -1.0f;
  m_fReleaseTime = -1.0f;
}

zCInputActionList::~zCInputActionList() {
  while (!IsEmpty()) PopFront();
}

zCInputActionStateList::~zCInputActionStateList() {
  while (!IsEmpty()) PopFront();
}

void zCInputActionStateList::Add(zCInputAction* pAction) {
  if (pAction->m_oStateLink.m_pOwner) Remove(pAction);
  PushFrontNode(&pAction->m_oStateLink);
}

void zCInputActionStateList::Remove(zCInputAction* pAction) {
  if (pAction->m_oStateLink.m_pOwner) Unlink(&pAction->m_oStateLink);
  pAction->m_oStateLink.m_pAction = pAction;
}

zCInputModule::zCInputModule() { g_pInputModule = this; }

zCInputModule::~zCInputModule() {
  if (g_pInputModule == this) g_pInputModule = nullptr;
}

void zCInputModule::AddAction(zCInputAction* pAction) {
  // An action is in one active list at most: linking it twice would break the chain.
  if (pAction->IsActive()) zCInputActionList::Unlink(pAction);
  m_lActions.PushFrontNode(pAction);
  pAction->Reset();
}

void zCInputModule::RemoveAction(zCInputAction* pAction) {
  if (pAction->IsActive()) zCInputActionList::Unlink(pAction);
  pAction->Reset();
}

zCInputModule* zGetInputModule() {
  // Built on first use, so that it exists before any static object that reads it.
  static zCInputModule s_module;
  return g_pInputModule;
}

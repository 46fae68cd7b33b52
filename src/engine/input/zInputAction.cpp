#include "engine/input/zInputModule.h"

void zSKeyCombo::Set(zInt32 iKey, zUInt32 uModifiers) {
  m_iKey = iKey;
  m_bShift = (uModifiers & zKEY_MODIFIER_SHIFT) != 0 || iKey == zKEY_SHIFT;
  m_bCtrl = (uModifiers & zKEY_MODIFIER_CTRL) != 0 || iKey == zKEY_CTRL;
  m_bAlt = (uModifiers & zKEY_MODIFIER_ALT) != 0 || iKey == zKEY_ALT;
}

zCInputAction::zCInputAction() { m_oStateLink.m_pAction = this; }

zCInputAction::zCInputAction(zInt32 iKey, zUInt32 uModifiers) : zCInputAction() { m_aCombos[0].Set(iKey, uModifiers); }

zCInputAction::~zCInputAction() {
  if (m_pOwner) zCInputActionList::Leave(this);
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

void zCInputAction::Update(const zSTimePair* pTime) {
  const zCInputModule* pModule = zGetInputModule();
  const auto isDown = [pModule](zInt32 iKey) { return iKey != zKEY_NONE && pModule && pModule->IsKeyDown(iKey); };
  const bool bShift = isDown(zKEY_SHIFT), bCtrl = isDown(zKEY_CTRL), bAlt = isDown(zKEY_ALT);
  bool bActive = false;
  for (const zSKeyCombo& combo : m_aCombos) {
    // Every modifier must match: a combination without Shift does not fire while Shift is held.
    if (combo.m_bShift == bShift && combo.m_bCtrl == bCtrl && combo.m_bAlt == bAlt && isDown(combo.m_iKey)) {
      bActive = true;
      break;
    }
  }

  const zFloat fTime = pTime->m_fTime;
  if (m_bDown) {
    m_bTriggered = 0;
    // A repeat releases for one frame only; left set, the release callback would run every frame
    // after the first repeat.
    m_bReleased = 0;
    m_fTimeSinceTrigger = fTime - m_fLastTriggerTime;
    m_fTimeHeld += pTime->m_fDt;
    if (!bActive) {
      m_bReleased = 1;
      m_fReleaseTime = fTime;
    } else if (m_fRepeatInterval >= 0.0f && m_fTimeSinceTrigger >= m_fRepeatInterval) {
      m_bReleased = 1;
      m_bTriggered = 1;
      m_fTimeSinceTrigger = 0.0f;
      m_fLastTriggerTime = m_fReleaseTime = fTime;
    }
  } else {
    m_bReleased = 0;
    if (bActive) {
      m_bTriggered = 1;
      m_fTimeSinceTrigger = 0.0f;
      m_fTimeHeld = 0.0f;
      m_fLastTriggerTime = fTime;
    }
  }
  m_bDown = bActive ? 1 : 0;

  // A callback may remove or destroy the action: nothing of it is read once they begin.
  const bool bTriggered = m_bTriggered != 0, bReleased = m_bReleased != 0;
  const Callback onTrigger = m_oOnTrigger, onHeld = m_oOnHeld, onRelease = m_oOnRelease;
  if (bTriggered) onTrigger.InvokeIfSet(this);
  if (bActive) onHeld.InvokeIfSet(this);
  if (bReleased) onRelease.InvokeIfSet(this);
}

zCInputActionList::~zCInputActionList() {
  while (!IsEmpty()) PopFront();
}

void zCInputActionList::UpdateAll(const zSTimePair* pTime) {
  // A walk inside a walk (a callback polling again) would lose the outer one's place; it does
  // nothing instead.
  if (m_bWalking) return;
  m_bWalking = true;
  for (zCInputAction* p = Begin(); !AtEnd(p); p = m_pWalkNext) {
    m_pWalkNext = Next(p);
    p->Update(pTime);
  }
  m_pWalkNext = nullptr;
  m_bWalking = false;
}

void zCInputActionList::Leave(zCInputAction* pAction) {
  zCInputActionList* pList = pAction->m_pOwner;
  if (pList->m_pWalkNext == pAction) pList->m_pWalkNext = Next(pAction);
  Unlink(pAction);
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

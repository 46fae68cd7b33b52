#include "game/ship/zVhAbility.h"

#include "common/reflection/zMetaClass.h"
#include "engine/game/zGameScene.h"
#include "game/ship/zVhLibraryGo.h"

namespace {

const zSTimePair kNoTime{0.0f, 0.0f};

}  // namespace

void zVhPostAbilityCallback(zCGameScene* pScene, zCVhAbilityCallback* pCallback, void* pArgument) {
  if (!pScene || !pCallback) return;
  pScene->m_oDeferredCalls.PushBack(zCDeferredCall{
      [](void* slot, void* argument) { static_cast<zCVhAbilityCallback*>(slot)->InvokeIfSet(argument); }, pCallback,
      pArgument});
}

void zVhDropAbilityCallback(zCGameScene* pScene, zCVhAbilityCallback* pCallback) {
  if (pScene) pScene->m_oDeferredCalls.RemoveValue(zCDeferredCall{nullptr, pCallback, nullptr});
}

// ---------------------------------------------------------------------------------------------------
// zIVhAbility

void zIVhAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Ability"_zl); }

zIVhAbility::zIVhAbility(const zIVhAbility& other)
    : m_pLibrary(other.m_pLibrary), m_bHasExecutePhase(other.m_bHasExecutePhase) {}

zIVhAbility::~zIVhAbility() {
  m_oActivateCallback = {};
  m_oConfirmCallback = {};
  m_oCancelCallback = {};
  m_oFinishCallback = {};
}

zCGameScene* zIVhAbility::GetScene() const { return m_pLibrary ? m_pLibrary->m_pScene : nullptr; }

void zIVhAbility::Release() {
  zCGameScene* scene = GetScene();
  for (zCVhAbilityCallback* slot : {&m_oActivateCallback, &m_oConfirmCallback, &m_oCancelCallback, &m_oFinishCallback}) {
    zVhDropAbilityCallback(scene, slot);
  }
}

void zIVhAbility::Start() { m_oState.Set(*this, &zIVhAbility::StateIdle, &kNoTime); }

void zIVhAbility::Stop() { m_oState.Clear(*this, &kNoTime); }

void zIVhAbility::Update(const zSTimePair& time) { m_oState.Update(*this, &time); }

void zIVhAbility::Confirm() { zVhPostAbilityCallback(GetScene(), m_pLauncherConfirm, this); }

void zIVhAbility::Cancel() { zVhPostAbilityCallback(GetScene(), m_pLauncherCancel, this); }

void zIVhAbility::SetState(zCStateSlot::Handler handler) { m_oState.Replace(*this, handler, &kNoTime); }

void zIVhAbility::StateIdle(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER) m_oActivateCallback = zCVhAbilityCallback::Bind<&zIVhAbility::OnActivate>(this);
  if (ePhase == zSTATE_PHASE_LEAVE) m_oActivateCallback = {};
}

void zIVhAbility::StateSelecting(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER) {
    m_oConfirmCallback = zCVhAbilityCallback::Bind<&zIVhAbility::OnConfirm>(this);
    m_oCancelCallback = zCVhAbilityCallback::Bind<&zIVhAbility::OnCancel>(this);
  } else if (ePhase == zSTATE_PHASE_LEAVE) {
    m_oConfirmCallback = {};
    m_oCancelCallback = {};
  }
}

void zIVhAbility::StateExecuting(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER) m_oFinishCallback = zCVhAbilityCallback::Bind<&zIVhAbility::OnFinish>(this);
  if (ePhase == zSTATE_PHASE_LEAVE) m_oFinishCallback = {};
}

void zIVhAbility::StateDone(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER && m_pLauncher) m_pLauncher->m_apFinished.Append(this);
}

void zIVhAbility::OnActivate(void*) { SetState(&zIVhAbility::StateSelecting); }

void zIVhAbility::OnConfirm(void*) {
  m_oOnConfirmed.InvokeIfSet(this);
  SetState(m_bHasExecutePhase ? &zIVhAbility::StateExecuting : &zIVhAbility::StateDone);
}

void zIVhAbility::OnCancel(void*) {
  m_oOnCancelled.InvokeIfSet(this);
  SetState(&zIVhAbility::StateDone);
}

void zIVhAbility::OnFinish(void*) { SetState(&zIVhAbility::StateDone); }

// ---------------------------------------------------------------------------------------------------
// The kinds

void zCVhBuildHexAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Repair Ability"_zl); }
void zCVhZoneStrikeAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("ZoneStrike Ability"_zl); }
void zCVhReorientHexAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Reorient Ability"_zl); }
void zCVhRepairAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Repair Ability"_zl); }
void zCVhDirSelectAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Reorient Ability"_zl); }

// ---------------------------------------------------------------------------------------------------
// zCVhAbilityLauncher

void zCVhAbilityLauncher::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ability Launcher"_zl);
  meta->SetFlags(4, 0);
}

zCVhAbilityLauncher::~zCVhAbilityLauncher() {
  ReleaseAll();
  m_oRequestCallback = {};
  m_oConfirmCallback = {};
  m_oCancelCallback = {};
}

void zCVhAbilityLauncher::Init(zCVhRunManager* pRunManager, zCGameScene* pScene) {
  m_pRunManager = pRunManager;
  m_pScene = pScene;
  m_oState.Set(*this, &zCVhAbilityLauncher::StateIdle, &kNoTime);
}

void zCVhAbilityLauncher::Update(const zSTimePair& time) {
  m_oState.Update(*this, &time);
  for (zIVhAbility* ability = m_lAbilities.Begin(); !zCAbilityList::AtEnd(ability);) {
    zIVhAbility* next = zCAbilityList::Next(ability);
    ability->Update(time);
    ability = next;
  }
  ReleaseFinished();
}

void zCVhAbilityLauncher::Stop() {
  m_oState.Clear(*this, &kNoTime);
  ReleaseAll();
  for (zCVhAbilityCallback* slot : {&m_oRequestCallback, &m_oConfirmCallback, &m_oCancelCallback}) {
    zVhDropAbilityCallback(m_pScene, slot);
  }
}

void zCVhAbilityLauncher::Add(zIVhAbility* pAbility) {
  m_lAbilities.LinkFront(pAbility);
  pAbility->m_pLauncherConfirm = &m_oConfirmCallback;
  pAbility->m_pLauncherCancel = &m_oCancelCallback;
  pAbility->m_pLauncher = this;
  pAbility->Start();
  zVhPostAbilityCallback(m_pScene, &m_oRequestCallback, pAbility);
}

void zCVhAbilityLauncher::CancelCurrent() {
  if (m_pCurrent) zVhPostAbilityCallback(m_pScene, &m_oCancelCallback, m_pCurrent);
}

void zCVhAbilityLauncher::SetState(zCStateSlot::Handler handler) { m_oState.Replace(*this, handler, &kNoTime); }

void zCVhAbilityLauncher::StateIdle(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER) {
    m_oRequestCallback = zCVhAbilityCallback::Bind<&zCVhAbilityLauncher::OnIdleRequest>(this);
  } else if (ePhase == zSTATE_PHASE_LEAVE) {
    m_oRequestCallback = {};
  }
}

void zCVhAbilityLauncher::StateBusy(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER) {
    m_oRequestCallback = zCVhAbilityCallback::Bind<&zCVhAbilityLauncher::OnBusyRequest>(this);
    m_oConfirmCallback = zCVhAbilityCallback::Bind<&zCVhAbilityLauncher::OnConfirm>(this);
    m_oCancelCallback = zCVhAbilityCallback::Bind<&zCVhAbilityLauncher::OnCancel>(this);
    if (m_pCurrent) zVhPostAbilityCallback(m_pScene, &m_pCurrent->m_oActivateCallback, nullptr);
  } else if (ePhase == zSTATE_PHASE_LEAVE) {
    m_oRequestCallback = {};
    m_oConfirmCallback = {};
    m_oCancelCallback = {};
    m_pCurrent = nullptr;
  }
}

void zCVhAbilityLauncher::OnIdleRequest(void* pAbility) {
  m_pCurrent = static_cast<zIVhAbility*>(pAbility);
  SetState(&zCVhAbilityLauncher::StateBusy);
}

void zCVhAbilityLauncher::OnBusyRequest(void* pAbility) {
  if (m_pCurrent) zVhPostAbilityCallback(m_pScene, &m_pCurrent->m_oCancelCallback, nullptr);
  SetState(&zCVhAbilityLauncher::StateIdle);
  m_pCurrent = static_cast<zIVhAbility*>(pAbility);
  SetState(&zCVhAbilityLauncher::StateBusy);
}

void zCVhAbilityLauncher::OnConfirm(void* pAbility) {
  zVhPostAbilityCallback(m_pScene, &static_cast<zIVhAbility*>(pAbility)->m_oConfirmCallback, nullptr);
  SetState(&zCVhAbilityLauncher::StateIdle);
}

void zCVhAbilityLauncher::OnCancel(void* pAbility) {
  zVhPostAbilityCallback(m_pScene, &static_cast<zIVhAbility*>(pAbility)->m_oCancelCallback, nullptr);
  SetState(&zCVhAbilityLauncher::StateIdle);
}

void zCVhAbilityLauncher::ReleaseFinished() {
  for (zIVhAbility* ability : m_apFinished) Release(ability);
  m_apFinished.Free();
}

void zCVhAbilityLauncher::ReleaseAll() {
  while (!m_lAbilities.IsEmpty()) Release(m_lAbilities.Begin());
  m_apFinished.Free();
}

void zCVhAbilityLauncher::Release(zIVhAbility* pAbility) {
  pAbility->Stop();
  zCAbilityList::Unlink(pAbility);
  pAbility->m_pLauncher = nullptr;
  pAbility->m_pLauncherConfirm = nullptr;
  pAbility->m_pLauncherCancel = nullptr;
  if (m_pCurrent == pAbility) m_pCurrent = nullptr;
  pAbility->Release();
  delete pAbility;
}

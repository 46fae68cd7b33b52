#include "game/run/zVhRunManager.h"

#include "common/reflection/zMetaClass.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunEntity.h"
#include "game/ship/zVhShip.h"

void zCVhRunManager::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Run Manager"_zl); }

zCVhRunManager::~zCVhRunManager() { DetachCamera(); }

void zCVhRunManager::Init(zCGameScene* pScene) {
  m_pScene = pScene;
  m_fTimeFactor = 1.0f;
  m_bTimeFactorHeld = false;
  for (zCVhGlobalPositioningNode& root : m_aoFactionRoots) {
    if (!root.m_pParent) zCVhGlobalPositioningNode::AddChild(&m_oWorldRoot, &root);
  }
}

void zCVhRunManager::Stop() {
  m_fTimeFactor = 1.0f;
  m_bTimeFactorHeld = false;
  if (m_pScene) m_pScene->m_fTimeFactor = 1.0f;
  for (zCVhGlobalPositioningNode& root : m_aoFactionRoots) {
    if (root.m_pParent) zCVhGlobalPositioningNode::Unlink(&root, root.m_pParent);
  }
  m_pLibrary = nullptr;
  m_pScene = nullptr;
}

void zCVhRunManager::Update(const zSVhRunTime& time) {
  UpdateVoices(time.m_fDt);
  if (m_pCamera && !m_pCamera->m_bSuspended && time.m_fTimeFactor != 0.0f) {
    m_pCamera->Update(zSTimePair{time.m_fDt / time.m_fTimeFactor, time.m_fTime});
  }
}

void zCVhRunManager::UpdateWorld(const zSTimePair&) {}

void zCVhRunManager::DebugDraw(zIDebugDrawer&) {}

void zCVhRunManager::SetTimeFactor(zFloat fFactor, bool bHeld) {
  m_fTimeFactor = fFactor;
  m_bTimeFactorHeld = bHeld;
  if (m_pScene) m_pScene->m_fTimeFactor = fFactor;
}

void zCVhRunManager::ResetTimeFactor(bool) { SetTimeFactor(1.0f, false); }

zCVhGlobalPositioningNode* zCVhRunManager::GetFactionRoot(zInt32 iFaction) {
  return iFaction >= 0 && iFaction < 3 ? &m_aoFactionRoots[iFaction] : nullptr;
}

void zCVhRunManager::GetHostileEntityLists(zInt32 iFaction, zCVhGlobalPositioningNode::zCNodeArray& roots) {
  if (iFaction < 0 || iFaction > 2) return;
  for (zInt32 i = 0; i < 3; ++i) {
    if (i != iFaction) roots.Append(&m_aoFactionRoots[i]);
  }
}

void zCVhRunManager::AddEntity(zCVhRunEntity*) {}
void zCVhRunManager::RemoveEntity(zCVhRunEntity*) {}
void zCVhRunManager::AddAiShip(zCVhAIShip*) {}
void zCVhRunManager::RemoveAiShip(zCVhAIShip*) {}
void zCVhRunManager::AddEntityGroup(zCVhRunEntityGroup*) {}
void zCVhRunManager::DestroyEntityGroup(zCVhRunEntityGroup*) {}
void zCVhRunManager::AddBoardingShip(zCVhAIShip* pShip) { m_apBoardingShips.Append(pShip); }
void zCVhRunManager::RemoveBoardingShip(zCVhAIShip* pShip) {
  zUInt32 index = 0;
  if (m_apBoardingShips.Find(pShip, &index)) m_apBoardingShips.RemoveAt(index);
}
void zCVhRunManager::AddEngagedEnemy(zCVhAIShip* pShip) { m_apEngagedEnemies.Append(pShip); }
void zCVhRunManager::RemoveEngagedEnemy(zCVhAIShip* pShip) {
  zUInt32 index = 0;
  if (m_apEngagedEnemies.Find(pShip, &index)) m_apEngagedEnemies.RemoveAt(index);
}

void zCVhRunManager::AttachCamera(zCVhRunCamera* pCamera) {
  DetachCamera();
  if (!pCamera) return;
  m_pCamera = pCamera;
  pCamera->m_pRunManager = this;
  pCamera->Reset(true);
  if (zCCameraSceneContext* context = m_pScene ? zFindCameraSceneContext(m_pScene) : nullptr) {
    context->AddModifier(&pCamera->m_oTarget);
  }
}

void zCVhRunManager::DetachCamera() {
  if (!m_pCamera) return;
  if (zCCameraSceneContext* context = m_pScene ? zFindCameraSceneContext(m_pScene) : nullptr) {
    context->RemoveModifier(&m_pCamera->m_oTarget);
  }
  m_pCamera->m_pRunManager = nullptr;
  m_pCamera = nullptr;
}

void zCVhRunManager::SpawnLoot(zFloat, zInt32, zCVhRunEntity*, const zCVec3&) {}
void zCVhRunManager::SpawnBonus(const zCVec3&, const zCVec3&, zCVhRunEntity*) {}

void zCVhRunManager::PlayAckOk() {}
void zCVhRunManager::PlayAckCantBuild() {}
void zCVhRunManager::PlayAckNoRivet() {}
void zCVhRunManager::PlayAck(const zCStringView&) {}
void zCVhRunManager::PlayJobsDone() {}
void zCVhRunManager::QueueHexDestroyedVoice() {}
void zCVhRunManager::QueuePirateDestroyedVoice() {}
void zCVhRunManager::UpdateVoices(zFloat) {}
bool zCVhRunManager::MayAcknowledge() const { return false; }
void zCVhRunManager::PlayLine(const zCStringView&) {}
void zCVhRunManager::QueueDestroyedVoice(const zCStringView&, zFloat, zFloat, zFloat) {}

// The ship's answer reads its run's switch: it lives with the run manager so that the ship's own
// library, which the run links, does not link back to the run.
bool zCVhShip::ShowsRanges() const { return m_bShown && m_pRunManager && m_pRunManager->m_bRangeDisplay; }

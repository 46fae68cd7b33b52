#include "game/run/zVhRunManager.h"

#include "common/reflection/zMetaClass.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "game/run/zVhRunCamera.h"
#include "game/ship/zVhShip.h"

void zCVhRunManager::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Run Manager"_zl); }

zCVhRunManager::~zCVhRunManager() { DetachCamera(); }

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

// The ship's answer reads its run's switch: it lives with the run manager so that the ship's own
// library, which the run links, does not link back to the run.
bool zCVhShip::ShowsRanges() const { return m_bShown && m_pRunManager && m_pRunManager->m_bRangeDisplay; }

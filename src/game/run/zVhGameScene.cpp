#include "game/run/zVhGameScene.h"

#include "common/reflection/zMetaClass.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"

void zCVhGameScene::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Vh Game Scene"_zl);
  meta->SetIcon("@ui\\16-file-archive.png"_zl);
}

zCVhGameScene::zCVhGameScene() : m_pCameraContext(new zCCameraSceneContext()) { AddContext(m_pCameraContext); }

zCVhGameScene::~zCVhGameScene() {
  RemoveContext(m_pCameraContext);
  delete m_pCameraContext;
}

void zCVhGameScene::Start() {
  GetRunManager().Init(this);
  // The run reads the library from its manager: the track's look-ahead, the spawned ships' hexes.
  GetRunManager().m_pLibrary = m_pLibrary;
  zCGameScene::Start();
  // The HUD's fonts are the library's, which has registered by now.
  if (m_pLibrary) GetRunManager().m_oHudManager.ChooseFonts(m_pLibrary->m_arFont);
}

void zCVhGameScene::Stop() {
  // A running ability holds the ship it works on, and the scene's objects free their ships as they
  // stop: the abilities go first.
  GetRunManager().m_oAbilityLauncher.Stop();
  zCGameScene::Stop();
  GetRunManager().Stop();
}

void zCVhGameScene::Update(const zSTimePair* pTime) {
  if (!IsPaused() && pTime) {
    const zFloat fFactor = m_fTimeFactor;
    const zFloat fCap = kMaxRunFrame * fFactor;
    const zFloat fDt = fCap > pTime->m_fDt ? pTime->m_fDt : fCap;
    m_oRunTime = {fDt, pTime->m_fTime};
    m_fRunTimeFactor = fFactor;
    zCVhRunManager& run = GetRunManager();
    run.Update(zSVhRunTime{fDt, pTime->m_fTime, fFactor});
    zFloat fLeft = fDt;
    while (fLeft > kWorldStep) {
      run.UpdateWorld(zSTimePair{kWorldStep, pTime->m_fTime});
      fLeft -= kWorldStep;
      FlushDeferredCalls();
    }
    run.UpdateWorld(zSTimePair{fLeft, pTime->m_fTime});
  }
  zCGameScene::Update(pTime);
}

void zCVhGameScene::GatherLibraryObjects() {
  if (!m_pLibrary) return;
  for (zCGameObject* object : GetObjects()) {
    if (auto* mission = dynamic_cast<zCVhMissionDataGo*>(object)) {
      m_pLibrary->m_apMissionData.Append(mission);
    } else if (auto* ship = dynamic_cast<zCVhAIShipGo*>(object)) {
      ship->SetVisible(false);
      ship->m_oShipSettings.m_iDiscoveryIndex = zInt32(m_pLibrary->m_apAIShips.GetCount());
      m_pLibrary->m_apAIShips.Append(ship);
    }
  }
}

/*
 * Steps a run manager alongside the base scene. It is started before the scene and stopped after
 * it, and an unpaused update advances the run, then its world in fixed steps, before the base
 * scene updates.
 */
#include "game/flow/zVhGameScene.h"

#include "common/reflection/zMetaClass.h"
#include "engine/golibrary/zCameraSceneContext.h"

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
  zCGameScene::Start();
}

void zCVhGameScene::Stop() {
  zCGameScene::Stop();
  GetRunManager().Stop();
}

void zCVhGameScene::Update(const zSTimePair* pTime) {
  if (!IsPaused() && pTime) {
    const zFloat fFactor = m_fTimeFactor;
    // The frame's time arrives already scaled by the time factor, so the cap is scaled too.
    const zFloat fCap = kMaxRunFrame * fFactor;
    const zFloat fDt = fCap > pTime->m_fDt ? pTime->m_fDt : fCap;
    m_oRunTime = {fDt, pTime->m_fTime};
    m_fRunTimeFactor = fFactor;
    zCVhRunManager& run = GetRunManager();
    run.Update(zSVhRunTime{fDt, pTime->m_fTime, fFactor});
    zFloat fLeft = fDt;
    // A frame of 2.5 steps gives two full steps here and the half step below.
    while (fLeft > kWorldStep) {
      run.UpdateWorld(zSTimePair{kWorldStep, pTime->m_fTime});
      fLeft -= kWorldStep;
      FlushDeferredCalls();
    }
    run.UpdateWorld(zSTimePair{fLeft, pTime->m_fTime});
  }
  zCGameScene::Update(pTime);
}

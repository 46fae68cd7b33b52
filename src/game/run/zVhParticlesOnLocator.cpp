#include "game/run/zVhParticlesOnLocator.h"

#include "common/reflection/zMetaClass.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhParticleGo.h"

void zCVhParticlesOnLocator::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Particles on Locator"_zl); }

void zCVhParticlesOnLocator::Start(zCVhParticleGo* pParticles, zI3dGraphNode* pParent) {
  // A set started again lets its earlier instances go first.
  if (m_pParticles) Stop();
  m_bFollow = 1;
  m_pParent = pParent;
  m_pParticles = pParticles;
  if (!pParticles) return;
  m_vpInstances.Resize(m_vpLocators.GetCount());
  for (zUInt32 i = 0; i < m_vpLocators.GetCount(); ++i) {
    zCParticlesEmitter3dObject* instance = pParticles->CreateInstance(nullptr);
    m_vpInstances[i] = instance;
    if (instance && m_vpLocators[i]) instance->m_oEffect.SetWorldMatrix(m_vpLocators[i]->GetWorldMatrix());
  }
}

void zCVhParticlesOnLocator::Update(const zSTimePair& time, bool bForce) {
  if (!m_pParticles) return;
  for (zUInt32 i = 0; i < m_vpInstances.GetCount() && i < m_vpLocators.GetCount(); ++i) {
    zCParticlesEmitter3dObject* instance = m_vpInstances[i];
    const zCVhLocator* locator = m_vpLocators[i];
    if (!instance || !locator || (!locator->IsBound() && !bForce)) continue;
    if (m_bFollow) instance->m_oEffect.SetWorldMatrix(locator->GetWorldMatrix());
    instance->Update(&time);
  }
}

void zCVhParticlesOnLocator::Stop() {
  if (m_pParticles) {
    for (zCParticlesEmitter3dObject*& instance : m_vpInstances) {
      if (!instance) continue;
      instance->SetEmitting(false);
      if (instance->m_pNode) instance->m_pNode->RemoveObject(instance);
      delete instance;
      instance = nullptr;
    }
  }
  m_pParent = nullptr;
  m_pParticles = nullptr;
}

void zCVhParticlesOnPath::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Particles on Locator"_zl); }

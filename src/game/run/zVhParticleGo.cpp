#include "game/run/zVhParticleGo.h"

#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/flow/zVhGameCategory.h"

// Files of version 1.0 end after the effect settings: their sound stays at its defaults.
Z_MEMBER_LIST(zCVhParticleGo,
  Z_FIELD(m_oParticleSetting, 91020803, nullptr),
  zSince(1, Z_FIELD(m_oSoundCpnt, 91025803, nullptr)))
Z_SERIALIZE_MEMBER_LIST(zCVhParticleGo)

void zCVhParticleGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Void Haul Particle"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

zCVhParticleGo::zCVhParticleGo() {
  AddComponent("zCVhParticle Sound"_zl, &m_oSoundCpnt);
  m_bNeedsUpdate = true;
}

zCParticlesEmitter3dObject* zCVhParticleGo::CreateInstance(zI3dGraphNode* pParent) {
  if (!pParent && m_pScene) pParent = &m_pScene->m_oSceneGraph.m_oRoot;
  if (!pParent) return nullptr;
  auto* instance = new zCParticlesEmitter3dObject();
  pParent->AddObject(instance);
  instance->m_oEffect.Bind(m_oParticleSetting);
  return instance;
}

void zVhDestroyParticleInstance(zCParticlesEmitter3dObject*& pInstance) {
  if (!pInstance) return;
  pInstance->SetEmitting(false);
  if (pInstance->m_pNode) pInstance->m_pNode->RemoveObject(pInstance);
  delete pInstance;
  pInstance = nullptr;
}

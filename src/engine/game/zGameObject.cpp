#include "engine/game/zGameObject.h"

#include "common/reflection/zMetaClass.h"
#include "engine/game/zGameScene.h"

void zCGameObject::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Game object"_zl); }

zCGameObject::~zCGameObject() {
  while (!m_oReferrers.IsEmpty()) m_oReferrers.Begin()->Unbind(zGOPTR_ACTIVATION);
}

const zCGoArray& zCGameObject::GetScopeObjects(const zCString& scope) {
  if (scope.Equals("level"_zl)) return m_pLevel ? m_pLevel->m_vpObjects : zEmptyGoArray();
  if (!m_pScene) return zEmptyGoArray();
  if (scope.Equals("scene"_zl)) return m_pScene->GetObjects();
  const zCGameLevel* level = m_pScene->FindLevel(scope);
  return level ? level->m_vpObjects : zEmptyGoArray();
}

zCGameObject* zCGameObject::FindObject(const zCString& name, const zCString& scope) {
  if (scope.Equals("level"_zl)) return m_pLevel ? m_pLevel->FindGo(name) : nullptr;
  if (!m_pScene) return nullptr;
  if (scope.Equals("scene"_zl)) return m_pScene->FindGo(name);
  const zCGameLevel* level = m_pScene->FindLevel(scope);
  return level ? level->FindGo(name) : nullptr;
}

void zCGameObject::EnumerateScopes(zIScopeVisitor& visitor) {
  if (!m_pScene) return;
  for (zUInt32 i = 0; i < m_pScene->m_aLevels.GetCount(); ++i) {
    const zCGameLevel* level = m_pScene->m_aLevels[i].m_pLevel;
    if (level && level->m_sShortId.IsNotEmpty()) visitor.Visit(level->m_sShortId);
  }
}

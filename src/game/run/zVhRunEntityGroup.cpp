#include "game/run/zVhRunEntityGroup.h"

#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunManager.h"

zCVhRunEntityGroup::~zCVhRunEntityGroup() { DestroyEntities(); }

void zCVhRunEntityGroup::AddEntity(zCVhRunEntity* pEntity) { m_apEntities.Append(pEntity); }

void zCVhRunEntityGroup::MarkForRelease(zCVhRunEntity* pEntity) {
  if (m_apEntities.RemoveValue(pEntity)) m_apDeadEntities.Append(pEntity);
}

void zCVhRunEntityGroup::ReleaseDeadEntities() { Release(m_apDeadEntities); }

void zCVhRunEntityGroup::DestroyEntities() {
  Release(m_apEntities);
  Release(m_apDeadEntities);
}

void zCVhRunEntityGroup::Release(zCTArray<zCVhRunEntity*>& entities) {
  for (zCVhRunEntity* entity : entities) {
    if (entity->m_pRunManager) entity->m_pRunManager->RemoveEntity(entity);
    delete entity;
  }
  entities.Clear();
}

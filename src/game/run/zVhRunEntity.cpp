#include "game/run/zVhRunEntity.h"

#include "common/reflection/zMetaClass.h"
#include "game/run/zVhBonus.h"

void zCVhRunEntity::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

zCVhRunEntity::~zCVhRunEntity() {
  for (zCVhBonus* bonus : m_apLoot) delete bonus;
}

void zCVhRunEntity::Update(const zSTimePair&) {}

#include "engine/golibrary/zMultiGameObject.h"

void zCMultiGameObject::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Prefab"_zl);
  meta->SetVersion(1, 5);
}

zCMultiGameObject::zCMultiGameObject() { m_oInstanceLevel.m_pOwnerGo = this; }

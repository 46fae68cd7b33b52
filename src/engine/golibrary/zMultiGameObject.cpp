#include "engine/golibrary/zMultiGameObject.h"

#include "common/reflection/zMetaTypedMembers.h"

void zCMultiGameObject::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Prefab"_zl);
  meta->SetVersion(1, 5);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zCMetaMethod* find = zDescribeMetaMethod(Z_META_METHOD(meta, zCMultiGameObject, Sc_FindGo, 0x28935d3, "Name"),
                                           "Find a game-object which has given name.", nullptr,
                                           "An instance of zCGameObject.");
  zDescribeMetaParameter(find, 0, "If empty, no game-object can be found.");
}

zCMultiGameObject::zCMultiGameObject() { m_oInstanceLevel.m_pOwnerGo = this; }

#include "game/run/zVhRunEntity.h"

#include "common/reflection/zMetaClass.h"

void zCVhRunEntity::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

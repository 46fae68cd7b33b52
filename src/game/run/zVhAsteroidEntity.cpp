#include "game/run/zVhAsteroidEntity.h"

#include "common/reflection/zMetaClass.h"

void zCVhAsteroidEntity::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

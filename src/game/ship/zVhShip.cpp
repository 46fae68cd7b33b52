#include "game/ship/zVhShip.h"

#include "common/reflection/zMetaClass.h"

void zCVhShipHex::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

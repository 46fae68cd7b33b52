/*
 * Registers the weapon hex's class version with the reflection system.
 */
#include "game/ship/zVhShipHexWeapon.h"

#include "common/reflection/zMetaClass.h"

void zCVhShipHexWeapon::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

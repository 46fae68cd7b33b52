/*
 * Gives the hex extension class its display label for reflection.
 */
#include "game/ship/zVhShipHexExt.h"

#include "common/reflection/zMetaClass.h"

void zCVhShipHexExt::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Ship Hex Extension"_zl); }

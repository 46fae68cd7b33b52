/*
 * Gives the class record of the run statistics its label.
 */
#include "game/run/zVhRunData.h"

#include "common/reflection/zMetaClass.h"

void zCVhRunData::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Run Data"_zl); }

#include "game/hud/zVhGameUiManager.h"

#include "common/reflection/zMetaClass.h"

void zCVhGameUiManager::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("GameUi Manager"_zl); }

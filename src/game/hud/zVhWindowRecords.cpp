#include "game/hud/zVhWindowRecords.h"

#include "common/reflection/zMetaClass.h"

void zCVhOption::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Option"_zl);
  meta->SetVersion(1, 0);
}

void zCVhHelpbook::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Helpbook"_zl);
  meta->SetVersion(1, 0);
}

void zCVhLogbook::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Logbook"_zl);
  meta->SetVersion(1, 0);
}

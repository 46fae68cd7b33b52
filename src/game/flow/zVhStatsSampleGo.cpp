/*
 * Describes the sample object to the reflection system: its label, its category and one method
 * flagged as an editor command.
 */
#include "game/flow/zVhStatsSampleGo.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "game/records/zVhGameCategory.h"

void zCVhStatsSampleGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Stats sample"_zl);
  zSetClassCategory(meta, zGetVhGameCategory());
  zCMetaMethod* method = zDescribeMetaMethod(Z_META_METHOD(meta, zCVhStatsSampleGo, Ui_Do, 0x2998f9c), nullptr, "Do");
  method->SetFlags(zMETA_EDITOR_COMMAND, 0);
}

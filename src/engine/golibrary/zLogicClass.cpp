/*
 * Writes into the given metaclass what logic classes declare alike; the category is fixed, the
 * rest comes from the caller.
 */
#include "engine/golibrary/zLogicClass.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaClass.h"

void zDeclareLogicClass(zCMetaClass* meta, zSz label, zSz icon, zUInt16 major, zUInt16 minor) {
  meta->SetLabel(zCStringView::FromSz(label));
  meta->SetIcon(zCStringView::FromSz(icon));
  zSetClassCategory(meta, zGetScriptAndStructureCategory());
  meta->SetVersion(major, minor);
  meta->SetFlags(zMETA_CALLABLE, 0);
}

/*
 * Gathers five meta types of the access units into one static table and hands it to
 * zAnnounceMetaTypes, so that a single call announces them together.
 */
#include "common/reflection/zAccess.h"

#include "common/reflection/zDbAccess.h"
#include "common/reflection/zEnumMetaType.h"
#include "common/reflection/zStringFormatAccess.h"
#include "common/reflection/zValuesUiAccess.h"

void zAnnounceAccessMetaTypes() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zIStringFormatAccess), Z_META_ANNOUNCE(zIEnumSuperType),      Z_META_ANNOUNCE(zIValuesUiAccess),
      Z_META_ANNOUNCE(zCFuncValuesUiAccess), Z_META_ANNOUNCE(zIDbNativeTypeAccess),
  };
  zAnnounceMetaTypes(kRows);
}

// The editor unit's announcements: the model importer and the editor's memos. The list comes after
// the renderer units' lists, so that the order of every class before it stays as it was. ROW and
// LATER work as in the main unit's list.

#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "editor/zEditorMemos.h"
#include "editor/zFbxImporter.h"
#include "reflect/zProgramTypes.h"

// clang-format off
#define Z_EDITOR_UNIT_CLASSES(ROW, LATER) \
  ROW(zCFbxImporter) \
  ROW(zCEditorMemoCamera) \
  ROW(zCEditorMemoTreeViewStatus)
// clang-format on

namespace {

constexpr zSMetaTypeAnnouncement kEditorUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_EDITOR_UNIT_CLASSES);

}  // namespace

void zAnnounceEditorUnitTypes() { zAnnounceMetaTypes(kEditorUnitClasses); }

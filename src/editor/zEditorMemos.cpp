#include "editor/zEditorMemos.h"

#include "common/reflection/zReflectMembers.h"

namespace {

// Where the values read from the damaged part come to nothing, the memo keeps what it held.
template <class T>
void zReportDamagedMemo(zISerializer& loader, T&) {
  zReportDamagedInput(loader, "damaged editor memo");
}

}  // namespace

Z_MEMBER_LIST(zCEditorMemoCamera,
  Z_SAVED(m_v3Eye),
  Z_SAVED(m_v3Target))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCEditorMemoCamera, zReportDamagedMemo<zCEditorMemoCamera>)

void zCEditorMemoCamera::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

// Files of 1.0 hold the old map alone; it is read and dropped, and such a file leaves both maps
// empty.
Z_MEMBER_LIST(zCEditorMemoTreeViewStatus,
  zOnlyBefore(1, Z_DROPPED(zCEditorMemoTreeViewStatus::zCVisibilityMap, "m_mTypeVisible")),
  zSinceOrCleared(1, Z_SAVED(m_mFolderVisible)),
  zSinceOrCleared(1, Z_SAVED(m_mCatOpen)))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCEditorMemoTreeViewStatus, zReportDamagedMemo<zCEditorMemoTreeViewStatus>)

void zCEditorMemoTreeViewStatus::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

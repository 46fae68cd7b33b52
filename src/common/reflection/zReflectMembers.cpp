#include "common/reflection/zReflectMembers.h"

bool zSerializeMemberList(zISerializer& serializer, void* object, const zSMemberList& list) {
  const bool saving = serializer.IsSaving();
  // Asked once, and only when a versioned row is reached: a class that the file stored nothing for
  // fails the load there, as the hand-written routines did.
  bool knowsStoredMinor = false;
  zUInt32 storedMinor = 0;
  for (zUInt32 i = 0; i < list.uCount; ++i) {
    const zSMemberRow& row = list.pRows[i];
    if (!row.pfnSave) continue;
    if (row.u16BeforeMinor != 0 && saving) continue;
    if (!saving && (row.u16SinceMinor != 0 || row.u16BeforeMinor != 0)) {
      if (!knowsStoredMinor) {
        storedMinor = serializer.GetStoredClassVersion(list.uClassId).m_uMinor;
        knowsStoredMinor = true;
      }
      if (storedMinor < row.u16SinceMinor) continue;
      if (row.u16BeforeMinor != 0 && storedMinor >= row.u16BeforeMinor) continue;
    }
    if (!row.pfnSave(serializer, object, row)) return false;
  }
  return true;
}

void zDeclareMemberList(zCMetaClass* meta, const zSMemberList& list) {
  // The list's texts are static: the member's texts reference them.
  const auto text = [](zSz psz) {
    zCStringView view;
    view.SetSzFlags(psz, true, false);
    return view;
  };
  for (zUInt32 i = 0; i < list.uCount; ++i) {
    const zSMemberRow& row = list.pRows[i];
    if (!row.pfnDeclare) continue;
    zCMetaMember* member = row.pfnDeclare(meta, row);
    if (row.pszLabel) member->SetLabel(text(row.pszLabel));
    if (row.pUnit) member->SetUnit(row.pUnit);
    if (row.pszGroup) member->m_sGroup = text(row.pszGroup);
    if (row.pszIcon) member->SetIcon(text(row.pszIcon));
  }
}

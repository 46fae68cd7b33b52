/*
 * Walks a class's row table for three jobs: saving or loading an object, keeping field values
 * aside around a load, and declaring meta members. Each row carries function pointers, and a null
 * pointer makes the matching walk skip that row. Values must be kept before the load starts, since
 * loading writes straight into the object.
 */
#include "common/reflection/zReflectMembers.h"

#include <algorithm>
#include <vector>

bool zSerializeMemberList(zISerializer& serializer, void* object, const zSMemberList& list, zSz* failedRow) {
  const auto fail = [failedRow, &serializer, &list](const zSMemberRow& row) {
    if (failedRow) *failedRow = row.pszName;
    if (!serializer.IsSaving()) serializer.NoteFailedMember(list.uClassId, row.pszName);
    return false;
  };
  const bool saving = serializer.IsSaving();
  // Asked once, and only when a versioned row is reached: a class that the file stored nothing for
  // fails the load there, as the hand-written routines did.
  bool knowsStoredMinor = false;
  zUInt32 storedMinor = 0;
  for (zUInt32 i = 0; i < list.uCount; ++i) {
    const zSMemberRow& row = list.pRows[i];
    if (row.pfnVersionWord) {
      // For a version row uOffset is the number to write, not a place in the object; the local
      // copy lets a load replace it.
      zUInt32 version = row.uOffset;
      if (!row.pfnVersionWord(serializer, version, row.pszName)) return fail(row);
      storedMinor = version;
      knowsStoredMinor = true;
      continue;
    }
    if (!row.pfnSave) continue;
    if (row.u16BeforeMinor != 0 && saving) continue;
    if (!saving && (row.u16SinceMinor != 0 || row.u16BeforeMinor != 0)) {
      if (!knowsStoredMinor) {
        storedMinor = serializer.GetStoredClassVersion(list.uClassId).m_uMinor;
        knowsStoredMinor = true;
      }
      // With u16SinceMinor 3, a stored minor of 2 skips the row and 3 reads it.
      if (storedMinor < row.u16SinceMinor) {
        if (row.bClearedWhenOlder && row.pfnReset) row.pfnReset(object, row, nullptr);
        continue;
      }
      // The bound is exclusive: with u16BeforeMinor 3, a stored 2 is read and 3 is skipped.
      if (row.u16BeforeMinor != 0 && storedMinor >= row.u16BeforeMinor) continue;
    }
    if (row.bDataPassOnly && !serializer.IsDataPass()) continue;
    if (!row.pfnSave(serializer, object, row)) return fail(row);
  }
  return true;
}

zCKeptValues::~zCKeptValues() {
  // A null target means nothing is restored: the copy is just freed, along with any owned objects
  // it holds.
  for (const zSKept& kept : m_aKept) kept.m_pfnGive(nullptr, kept.m_pCopy, nullptr);
}

void zCKeptValues::KeepMembers(void* object, const zSMemberList& list) {
  for (zUInt32 i = 0; i < list.uCount; ++i) {
    const zSMemberRow& row = list.pRows[i];
    if (row.pfnSave && row.pfnReset) row.pfnReset(object, row, this);
  }
}

void zCKeptValues::PutBack(zISerializer& loader) {
  for (size_t i = m_aKept.size(); i-- > 0;) m_aKept[i].m_pfnGive(m_aKept[i].m_pValue, m_aKept[i].m_pCopy, &loader);
  // The copies are already freed, so leaving the entries would make the destructor free them
  // again.
  m_aKept.clear();
}

void zDeclareMemberList(zCMetaClass* meta, const zSMemberList& list) {
  // The list's texts are static: the member's texts reference them.
  const auto text = [](zSz psz) {
    zCStringView view;
    view.SetSzFlags(psz, true, false);
    return view;
  };
  // The list's own order, unless rows name their place.
  std::vector<zUInt32> order(list.uCount);
  for (zUInt32 i = 0; i < list.uCount; ++i) order[i] = i;
  const auto place = [&list](zUInt32 i) {
    return list.pRows[i].u16ShownAt != 0xFFFF ? zUInt32(list.pRows[i].u16ShownAt) : i;
  };
  // Equal places keep list order: three rows where only the last names place 0 have keys 0, 1, 0
  // and are declared as rows 0, 2, 1.
  std::stable_sort(order.begin(), order.end(), [&](zUInt32 a, zUInt32 b) { return place(a) < place(b); });
  for (zUInt32 i : order) {
    const zSMemberRow& row = list.pRows[i];
    if (!row.pfnDeclare) continue;
    zCMetaMember* member = row.pfnDeclare(meta, row);
    if (row.pszLabel) member->SetLabel(text(row.pszLabel));
    if (row.pUnit) member->SetUnit(row.pUnit);
    if (row.pszGroup) member->m_sGroup = text(row.pszGroup);
    if (row.pszIcon) member->SetIcon(text(row.pszIcon));
    if (row.uClearedFlags) member->SetFlags(0, row.uClearedFlags);
  }
}

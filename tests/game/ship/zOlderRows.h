#pragma once
// The rows of a member list that a file of an older stored minor version of the class holds, the
// rows of older layouts included (their steps write, when saving, what they read): the tests and
// the fuzz seeds write older files through it.

#include "common/reflection/zReflectMembers.h"

inline bool zWriteRowsHeldAt(zISerializer& s, void* object, const zSMemberList& list, zUInt16 minor) {
  for (zUInt32 i = 0; i < list.uCount; ++i) {
    const zSMemberRow& row = list.pRows[i];
    const bool held = row.u16SinceMinor <= minor && (row.u16BeforeMinor == 0 || minor < row.u16BeforeMinor);
    if (row.pfnSave && held && !row.pfnSave(s, object, row)) return false;
  }
  return true;
}

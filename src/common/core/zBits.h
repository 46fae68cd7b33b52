#pragma once
// Flag-word routines of records that keep a 32-bit id followed by their 32-bit flags (the layout of
// a meta class's id and flags). Bit numbers wrap at 32.

#include "common/core/zTypes.h"

struct zSIdFlags {
  zUInt32 m_uId;
  zUInt32 m_uFlags;
};

inline void zSetFlagBit(zSIdFlags& r, zUInt32 n) { r.m_uFlags |= 1u << (n % 32u); }
inline void zClearFlagBit(zSIdFlags& r, zUInt32 n) { r.m_uFlags &= ~(1u << (n % 32u)); }
inline void zSetFlagBit(zSIdFlags& r, zUInt32 n, bool bSet) {
  if (bSet)
    zSetFlagBit(r, n);
  else
    zClearFlagBit(r, n);
}
inline bool zTestFlagBit(const zSIdFlags& r, zUInt32 n) { return (r.m_uFlags >> (n % 32u)) & 1u; }
inline void zSetFlagBit1(zSIdFlags& r, bool bSet) { zSetFlagBit(r, 1, bSet); }
inline void zSetFlagBit2(zSIdFlags& r, bool bSet) { zSetFlagBit(r, 2, bSet); }

// The deleting-destructor convention: the object's destructor runs, then its memory goes back
// through its class's operator delete (the engine heap, Z_HEAP_OPERATORS) only when bit 0 of the
// argument is set. Returns the object's address.
template <class T>
T* zDeletingDestructor(T* pObject, zUInt32 uFlags) {
  if (uFlags & 1u)
    delete pObject;
  else
    pObject->~T();
  return pObject;
}

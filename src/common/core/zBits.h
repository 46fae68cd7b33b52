#pragma once
// Flag-word routines of records that keep a 32-bit id followed by their 32-bit flags (the layout of
// a meta class's id and flags). Bit numbers wrap at 32.

#include "common/core/zTypes.h"

#include <cstdint>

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

// The bits set in a word, by arithmetic: what a processor without the instruction for it runs.
inline int zCountSetBitsByArithmetic(std::uint64_t v) {
  v = v - ((v >> 1) & 0x5555555555555555ull);
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return int((v * 0x0101010101010101ull) >> 56);
}

// The bits set in a word. std::popcount is a call into the compiler's library in a build for the
// x86-64 baseline, which has no instruction for it, and the address bits of a save count once per
// link; nearly every processor has the instruction, so it is used where the processor reports it
// (the flag is set by the compiler's start-up code before any constructor of ours runs; unset, the
// arithmetic answers).
inline int zCountSetBits(std::uint64_t v) {
#if defined(__POPCNT__)
  return __builtin_popcountll(v);
#else
#if defined(__x86_64__)
  if (__builtin_cpu_supports("popcnt")) [[likely]] {
    std::uint64_t n;
    __asm__("popcntq %1, %0" : "=r"(n) : "rm"(v) : "cc");
    return int(n);
  }
#endif
  return zCountSetBitsByArithmetic(v);
#endif
}

/*
 * Counts calls to the wrapped allocation functions in one shared record, then forwards them to the
 * real ones unless a failure is armed.
 */
#include "zHeapSpy.h"

namespace {
zSHeapSpy g_Spy;
}

zSHeapSpy& zHeapSpy() { return g_Spy; }
void zHeapSpyReset() { g_Spy = zSHeapSpy(); }

// Linker-wrapped entry points: zAlloc(zSize), zRealloc(void*, zSize), zFree(void*).
extern "C" {
void* __real__Z6zAllocm(zSize uSize);
void* __real__Z8zReallocPvm(void* pBlock, zSize uSize);
void __real__Z5zFreePv(void* pBlock);

void* __wrap__Z6zAllocm(zSize uSize) {
  ++g_Spy.uAllocs;
  g_Spy.uLastAllocSize = uSize;
  if (g_Spy.bFailNextAlloc) {
    // Disarmed before returning, so one request fails a single call, allocation or reallocation,
    // whichever comes first.
    g_Spy.bFailNextAlloc = false;
    return nullptr;
  }
  return __real__Z6zAllocm(uSize);
}

void* __wrap__Z8zReallocPvm(void* pBlock, zSize uSize) {
  ++g_Spy.uReallocs;
  g_Spy.uLastReallocSize = uSize;
  if (g_Spy.bFailNextAlloc) {
    g_Spy.bFailNextAlloc = false;
    // The real function never ran, so the caller still owns pBlock.
    return nullptr;
  }
  return __real__Z8zReallocPvm(pBlock, uSize);
}

void __wrap__Z5zFreePv(void* pBlock) {
  ++g_Spy.uFrees;
  g_Spy.pLastFreed = pBlock;
  __real__Z5zFreePv(pBlock);
}
}

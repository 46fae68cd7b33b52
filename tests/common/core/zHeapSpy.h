#pragma once
// Watches the engine-heap calls of the code under test. The test executable is linked with the heap
// entry points wrapped (see CMakeLists.txt), so every call from the libraries passes through here.

#include "common/core/zTypes.h"

struct zSHeapSpy {
  zUInt32 uAllocs = 0;
  zUInt32 uReallocs = 0;
  zUInt32 uFrees = 0;
  zSize uLastAllocSize = 0;
  zSize uLastReallocSize = 0;
  void* pLastFreed = nullptr;
  bool bFailNextAlloc = false;  // the next zAlloc or zRealloc returns null
};

// The counters since the last reset.
zSHeapSpy& zHeapSpy();
void zHeapSpyReset();

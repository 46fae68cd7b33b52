#pragma once
// The engine heap: one process-wide allocator behind strings, arrays and engine objects.
// Blocks are 16-byte aligned; exhaustion gives null; every entry point is safe from any thread.

#include "common/core/zTypes.h"

void* zAlloc(zSize size);
void zFree(void* block);
void* zRealloc(void* block, zSize size);
void* zAllocAligned(zSize size, zSize alignment);
void* zCalloc(zSize count, zSize size);
void* zReallocOrAlloc(void* block, zSize size);

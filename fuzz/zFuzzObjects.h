// The graphs a load made, released as their owners would release them, and the resource classes of
// the cooked-copy target.
#pragma once

#include "common/core/zArray.h"
#include "common/reflection/zSerializable.h"

class zCMetaClass;
class zCObjectVectorHolder;
class zISerializer;

namespace zfuzz {

// After a load of a graph under the list root: every object the root reaches through links is
// destroyed once, except those that another object claimed while loading (a signal's calls, a
// graph's nodes), which go with their owner. The root's list is emptied.
void DestroyLoadedGraph(zISerializer& loader, zCObjectVectorHolder& root);

// The resource classes whose cooked copy is the resource saved as a binary object file, in registry
// order: the cooked-copy target picks one by the input's first byte, the seed writer by position.
const zCTArray<zCMetaClass*>& CookedCopyClasses();

}  // namespace zfuzz

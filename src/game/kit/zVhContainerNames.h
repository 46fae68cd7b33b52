#pragma once
// Older names of single array and list operations, kept for the game code that still calls them by
// these names. Each forwards to the operation it names and adds nothing.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"

// Older name used by the destroy steps of the game's vector meta classes.
template <class T>
inline void zTArrayFreeG1(zCTArray<T>& array) { array.FreeStorage(); }
// Older name used by the game's owners of word arrays when they are destroyed.
template <class T>
inline void zTArrayFreeG2(zCTArray<T>& array) { array.FreeStorage(); }

// Older names used by the game's word arrays that open slots for their callers to fill.
template <class T>
inline T* zTArrayInsertG1(zCTArray<T>& array, zUInt index, zUInt count) { return array.InsertUninit(index, count); }
template <class T>
inline T* zTArrayInsertG3(zCTArray<T>& array, zUInt index, zUInt count) { return array.InsertUninit(index, count); }
template <class T>
inline T* zTArrayInsertG3b(zCTArray<T>& array, zUInt index, zUInt count) { return array.InsertUninit(index, count); }

// Older names used by the game's word arrays that open one slot.
template <class T>
inline T* zTArrayInsertOneG4(zCTArray<T>& array, zUInt index) { return array.InsertAt(index); }
template <class T>
inline T* zTArrayInsertOneG6(zCTArray<T>& array, zUInt index) { return array.InsertAt(index); }

// Older name used by the game's word arrays that drop one element.
template <class T>
inline void zTArrayRemoveAtG4(zCTArray<T>& array, zUInt index) { array.RemoveAt(index); }

// Older name used by the run's collision layers and the ship hexes, whose entries leave a layer
// while a walk of it may stand on them.
template <class TNode>
inline void zTListUnlinkG2(TNode* pNode) { zCTIntrusiveList<TNode>::Unlink(pNode); }

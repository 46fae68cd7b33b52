#pragma once
// The game-object library unit: the editor's listing of game-object classes and the start-up pass
// that files the engine's sample and test game objects, and the unit routine that installs that
// pass as the body of its init-term.

#include "engine/app/zStaticUnits.h"
#include "common/reflection/zMetaClassLister.h"

// Walks every registered class derived from zIGameObject (registry order, the base left out) and
// calls the visitor for those the editor lists; a call that answers true ends the walk.
void zForEachListableGameObjectClass(const zSMetaClassVisitor& visitor);

// The body of _zSetAllSampleTestGoClassIcon (priority 999, after every static constructor): at
// start-up a game-object class whose name holds "Sample" is filed under "Sample", else one whose
// name holds "Test" under "Test", each with that category's icon. The attribute comes after the
// class's own, so a class that declared a category keeps answering it; its icon changes anyway.
// Shut-down does nothing.
void zSetAllSampleTestGoClassIcon(bool bStart);

void zConstructGoLibraryUnit();
inline constexpr zSStaticUnit zGoLibraryUnit{"game-object library", zConstructGoLibraryUnit};

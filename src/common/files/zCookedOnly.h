#pragma once
// Resource classes whose sources only the data generator reads (pictures): the program loads them
// from their cooked copies alone. Without a usable cooking folder every resource of such a class
// fails alike, and one line tells it for the class instead of one per file.

#include "common/core/zTypes.h"

class zCMetaClass;

// Marks the class (and the classes made from it) as read only from cooked copies, or no longer.
void zSetReadOnlyFromCookedCopies(const zCMetaClass& meta, bool on = true);
bool zIsReadOnlyFromCookedCopies(const zCMetaClass& meta);

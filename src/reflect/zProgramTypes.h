#pragma once
// The program's announcement of its reflected types. It runs once, from the static initialiser of
// the reflection glue, before the program entry; the registry builds the announced types at the
// start-up init-term of priority 7000. The glue library is linked whole so that its initialiser
// is never dropped by the linker.

// Announces "void", the null class, the basic types, then the main unit's classes in their fixed
// order, then the math and editor unit's, then the reflection unit's (the collection base, the
// unique id, the colour); the game's units follow.
void zAnnounceProgramTypes();

// The math and editor unit's classes, in their fixed order.
void zAnnounceMathEditorUnitTypes();

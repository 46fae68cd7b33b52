#pragma once
// The program's announcement of its reflected types. It runs once, from the static initialiser of
// the reflection glue, before the program entry; the registry builds the announced types at the
// start-up init-term of priority 7000. The glue library is linked whole so that its initialiser
// is never dropped by the linker.

// Announces "void", the null class, the basic types, then the main unit's classes in their fixed
// order, then the math and editor unit's, then the reflection unit's (the collection base, the
// unique id, the colour), the value-access units', the visual-scripting unit's, then the engine's
// classes that the main unit's list does not name, the scene unit's and the physics module's, the
// UI, components, light and cinematics units' lists (zCineUnitTypes.h), the logic-object library's,
// then the renderer's units' lists (zRendererUnitTypes.h), the editor unit's, and last the game
// unit's (zGameUnitTypes.h).
void zAnnounceProgramTypes();

// The math and editor unit's classes, in their fixed order.
void zAnnounceMathEditorUnitTypes();

// The engine's classes that the main unit's list does not name, in their fixed order.
void zAnnounceEngineUnitTypes();

// The UI toolkit's classes, in their fixed order.
void zAnnounceUIUnitTypes();

// The components unit's classes, in their fixed order.
void zAnnounceComponentsUnitTypes();

// The light game objects and their state, in their fixed order.
void zAnnounceLightUnitTypes();

// The game unit's classes and composite types, in their fixed order.
void zAnnounceGameUnitTypes();

// The logic-object library's classes, in their fixed order.
void zAnnounceGoLibraryUnitTypes();

// The editor unit's classes (the model importer).
void zAnnounceEditorUnitTypes();

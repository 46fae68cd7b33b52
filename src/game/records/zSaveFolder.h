#pragma once
// Where the game keeps its saves: the folder "Save" beside the program, and "Player" inside it for
// the player files. Paths use '/', are case-sensitive and are built here, not through the resource
// layer.

#include "common/core/zString.h"

// The program folder followed by "Save/" (the out string is assigned).
void zGetSaveFolder(zCString& out);
// zGetSaveFolder followed by "Player/".
void zGetPlayerSaveFolder(zCString& out);

// Puts the save folder under another folder than the program's (a path ending with '/'); an empty
// path gives the program folder back. Tests keep their saves in a folder of their own this way.
void zVhSetSaveRootFolder(const zCStringView& folder);

// True for a text that may name a player file: not empty, and without '/', '\', "..", NUL or a
// control byte (1 to 31, 127). A player name becomes a file name in the player folder, so a name
// that fails this could reach files elsewhere. The save layer and the name panels share it.
bool zVhIsValidPlayerFileName(const zCStringView& name);

// Moves a damaged save to the first free "<file>.damaged", "<file>.damaged2" ... "<file>.damaged9",
// never over an earlier one: a file that no longer loads may still hold what a player wants back.
// fate tells, for the caller's line, where it went or why it stays.
bool zVhSetDamagedFileAside(const zCString& path, zCString& fate);

#pragma once
// The pointer: its shape and visibility, custom shapes, cursor files and the clip rectangle. The
// window system is reached through the zwin layer, so none of this needs a display: without one the
// pointer state is kept in the process.

#include "common/core/zTypes.h"

// The standard pointer shapes by index.
enum zESystemCursor : zUInt32 {
  zSYSTEM_CURSOR_ARROW,
  zSYSTEM_CURSOR_HAND,
  zSYSTEM_CURSOR_SIZE_ALL,
  zSYSTEM_CURSOR_SIZE_WE,
  zSYSTEM_CURSOR_SIZE_NS,
  zSYSTEM_CURSOR_HELP,
  zSYSTEM_CURSOR_WAIT,
  zSYSTEM_CURSOR_NO,
  zSYSTEM_CURSOR_COUNT,  // also "none of them", the recorded index before the first call
};

// A pointer shape made by the window system or from a cursor file (zLoadCursorFromFile, on the
// render floor with the picture reader its PNG images need).
using zHCursor = void*;

// Whether the pointer is shown, as last passed to the window system (initially shown). The game
// states, file dialogs and boxes read and change it.
bool zIsCursorShown();
// Shows or hides the pointer; calls the window system only when the state changes.
void zShowCursor(bool bShow);

// Gives the pointer a standard shape and records the index. The first call loads all eight shapes
// (one that fails to load stays null); later calls load nothing. Does nothing while a custom
// cursor is set, and for an index past the table.
void zSetSystemCursor(zUInt32 uIndex);
// The index recorded by the last zSetSystemCursor that took effect; zSYSTEM_CURSOR_COUNT before.
zUInt32 zGetSystemCursorIndex();

// Sets a custom pointer shape (nothing for the one already set); null returns to the arrow. While a
// custom shape is set, standard shapes are not applied.
void zSetCustomCursor(zHCursor hCursor);
zHCursor zGetCustomCursor();
// When the shape is the custom one, clears it and returns to the arrow; then frees the shape.
void zDestroyCustomCursor(zHCursor hCursor);

// Confines the pointer to a rectangle in screen coordinates / sets it free.
void zClipCursor(zInt32 iLeft, zInt32 iTop, zInt32 iRight, zInt32 iBottom);
void zReleaseCursorClip();

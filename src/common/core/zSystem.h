#pragma once
// System services that every layer may call: the pointer's shape and visibility, information and
// question boxes, keeping the display awake, the loading-progress hook, the input-accept test,
// opening files with the user's programs and finding the program's window. Texts are the engine's
// 8-bit text (Latin-1); the window system is reached through the zwin layer, so none of this needs
// a display: without one, boxes are logged and the pointer state is kept in the process.

#include "common/core/zTypes.h"

#include <cstdio>

namespace zwin {
class Window;
}

// ---------------------------------------------------------------------------------------------------
// The pointer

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

// A pointer shape made by the window system or by a cursor loader.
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

// Loads a cursor file through the installed loader; null when there is no loader or it fails.
zHCursor zLoadCursorFromFile(const zCharA* pszPath);
using zFnCursorFileLoader = zHCursor (*)(const zCharA* pszPath);
// Installs the cursor-file reader (null removes it); returns the previous one.
zFnCursorFileLoader zSetCursorFileLoader(zFnCursorFileLoader pfnLoader);

// Confines the pointer to a rectangle in screen coordinates / sets it free.
void zClipCursor(zInt32 iLeft, zInt32 iTop, zInt32 iRight, zInt32 iBottom);
void zReleaseCursorClip();

// ---------------------------------------------------------------------------------------------------
// Boxes

// A modal information box with an OK button. A hidden pointer is shown while the box is up and
// hidden again afterwards.
void zShowMessageBox(const zCharA* pszText, const zCharA* pszTitle);
// Question boxes with two buttons captioned as given (null: the standard caption); true when Yes,
// respectively OK, was pressed. Without a display, or in unattended runs, they answer false at once.
bool zAskYesNo(const zCharA* pszText, const zCharA* pszTitle, const zCharA* pszYes, const zCharA* pszNo);
bool zAskOkCancel(const zCharA* pszText, const zCharA* pszTitle, const zCharA* pszCancel, const zCharA* pszOk);

// ---------------------------------------------------------------------------------------------------
// Display, progress, input

// Keeps the display from blanking / lets it blank again; each acts once, tracked by one flag that
// the game and the render window also read.
void zKeepDisplayAwake();
void zAllowDisplaySleep();
bool zIsDisplayKeptAwake();

// Long operations report through this hook: mode 0 when they start, 1 with progress, 2 when they
// end, with zNO_PROGRESS_VALUE when they have no value to give. Initially a hook that does nothing;
// the engine installs its loading display.
inline constexpr zUInt32 zPROGRESS_START = 0;
inline constexpr zUInt32 zPROGRESS_STEP = 1;
inline constexpr zUInt32 zPROGRESS_END = 2;
inline constexpr zFloat zNO_PROGRESS_VALUE = 3.4028235e38f;
using zFnLoadingProgress = void (*)(zUInt32 uMode, zFloat fValue);
extern zFnLoadingProgress zLoadingProgressCallback;
void zLoadingProgressStart();
void zLoadingProgressStep(zFloat fValue);
void zLoadingProgressEnd();

// Whether the input module may read the keyboard and mouse: true when no predicate is installed or
// the predicate answers true. The render window installs one while it has reasons to ignore input.
using zFnInputAcceptPredicate = bool (*)();
extern zFnInputAcceptPredicate zInputAcceptPredicate;
bool zIsInputAccepted();
void zSetInputAcceptPredicate(zFnInputAcceptPredicate pfnPredicate);

// ---------------------------------------------------------------------------------------------------
// Process

// Opens the file or folder with the user's program for it (xdg-open), without waiting; true when
// the opener started. Parameters for the opened document are not passed on: the desktop opener
// takes one document.
bool zShellOpen(const zCharA* pszPath);
bool zShellOpenInFolder(const zCharA* pszPath, const zCharA* pszParameters);

// Ends the process at once with exit code 0.
[[noreturn]] void zExitProcess();

// Window-search callback: stores a window of this process and stops the search (false); goes on
// (true) for no window.
bool zFindProcessWindowProc(zwin::Window* pWindow, zwin::Window** ppFound);
// The program's own (main) window, or null.
zwin::Window* zFindProcessWindow();

// True when the display may blank (its screen saver is enabled); false while it is kept awake.
bool zIsScreenSaverActive();

// Makes libraries loaded by bare file name be looked for in the folder first (null or empty: the
// system's search alone). Always true here: the search path can always be changed.
bool zSetDllDirectory(const zCharA* pszPath);

// True when the file name ends with one of the patterns of the list, which are separated by
// cSeparator ("*.png;*.jpg"): case-insensitively, a leading '*' dropped, and only when the name is
// longer than the pattern.
bool zMatchFilePatterns(const zCharA* pszName, const zCharA* pszPatterns, zCharA cSeparator);

// ---------------------------------------------------------------------------------------------------
// Console

// Moves the console cursor right / left by the columns given.
void zConsoleCursorForward(zUInt32 uColumns);
void zConsoleCursorBack(zUInt32 uColumns);
// Where console output goes (initially stdout); returns the previous stream.
std::FILE* zSetConsoleStream(std::FILE* pStream);
std::FILE* zGetConsoleStream();

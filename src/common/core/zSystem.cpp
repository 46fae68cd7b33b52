/*
 * Wraps pointer, box, display, process and console services over the zwin and zsys layers in plain
 * functions. File-level variables hold the current state, and the setters for pointer visibility,
 * custom shape and display wakefulness compare a request with it first, so a repeated one goes no
 * further. A custom pointer shape takes precedence over the standard ones until it is cleared. The
 * boxes convert their texts to UTF-8 and share one helper that shows a hidden pointer for their
 * duration. Progress, input and cursor-file hooks are replaceable function pointers.
 */
#include "common/core/zSystem.h"

#include "platform/process/zsysProcess.h"
#include "platform/process/zsysSpawn.h"
#include "platform/system/zsysLibrary.h"
#include "platform/window/zwinDesktop.h"
#include "platform/window/zwinDisplay.h"
#include "platform/window/zwinMessageBox.h"
#include "platform/window/zwinWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string>

namespace {

bool g_bCursorShown = true;
// While this is non-null, zSetSystemCursor returns without applying or recording anything.
zHCursor g_hCustomCursor = nullptr;
zHCursor g_ahSystemCursors[zSYSTEM_CURSOR_COUNT] = {};
bool g_bSystemCursorsLoaded = false;
zUInt32 g_uSystemCursorIndex = zSYSTEM_CURSOR_COUNT;
zFnCursorFileLoader g_pfnCursorFileLoader = nullptr;
bool g_bDisplayKeptAwake = false;

void NoProgress(zUInt32, zFloat) {}

// The window system speaks UTF-8; engine text is Latin-1, one code point per byte.
std::string Utf8FromLatin1(const zCharA* psz) {
  std::string out;
  // A null text becomes an empty string, so box callers may pass null for a title or text.
  if (!psz) return out;
  for (; *psz; ++psz) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and pass
    // the ASCII test below.
    const unsigned char c = static_cast<unsigned char>(*psz);
    if (c < 0x80) {
      out += char(c);
    } else {
      // Two bytes hold the upper 2 and lower 6 bits: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29
      // = 0xA9.
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Runs a box with the pointer visible, restoring a hidden pointer afterwards.
template <class F>
auto WithCursorShown(F box) {
  // Taken before the pointer is shown, because zShowCursor changes the flag this reads.
  const bool bWasHidden = !g_bCursorShown;
  if (bWasHidden) zShowCursor(true);
  auto result = box();
  if (bWasHidden) zShowCursor(false);
  return result;
}

}  // namespace

// The reporting functions call this without a null test, so an installed hook must be a real
// function; NoProgress serves when nothing is to be shown.
zFnLoadingProgress zLoadingProgressCallback = &NoProgress;
zFnInputAcceptPredicate zInputAcceptPredicate = nullptr;

bool zIsCursorShown() { return g_bCursorShown; }

void zShowCursor(bool bShow) {
  if (bShow == g_bCursorShown) return;
  g_bCursorShown = bShow;
  zwin::ShowCursor(bShow);
}

void zSetSystemCursor(zUInt32 uIndex) {
  // A refused call leaves the recorded index alone, so zGetSystemCursorIndex still names the last
  // standard shape applied.
  if (g_hCustomCursor || uIndex >= zSYSTEM_CURSOR_COUNT) return;
  if (!g_bSystemCursorsLoaded) {
    for (zUInt32 i = 0; i < zSYSTEM_CURSOR_COUNT; ++i)
      g_ahSystemCursors[i] = zwin::CreateSystemCursor(static_cast<zwin::SystemCursor>(i));
    g_bSystemCursorsLoaded = true;
  }
  zwin::SetCursorShape(g_ahSystemCursors[uIndex]);
  g_uSystemCursorIndex = uIndex;
}

zUInt32 zGetSystemCursorIndex() { return g_uSystemCursorIndex; }

void zSetCustomCursor(zHCursor hCursor) {
  if (hCursor == g_hCustomCursor) return;
  // Must be stored before the arrow is requested: with the old handle still set, zSetSystemCursor
  // would return early and the custom shape would stay.
  g_hCustomCursor = hCursor;
  if (hCursor) zwin::SetCursorShape(hCursor);
  else zSetSystemCursor(zSYSTEM_CURSOR_ARROW);
}

zHCursor zGetCustomCursor() { return g_hCustomCursor; }

void zDestroyCustomCursor(zHCursor hCursor) {
  if (hCursor && hCursor == g_hCustomCursor) {
    // Cleared first so that zSetSystemCursor is not blocked, and the arrow is applied before the
    // handle is freed, so the shape in use is replaced first. A handle that is not the current one
    // is just freed.
    g_hCustomCursor = nullptr;
    zSetSystemCursor(zSYSTEM_CURSOR_ARROW);
  }
  zwin::FreeCursor(hCursor);
}

zHCursor zLoadCursorFromFile(const zCharA* pszPath) {
  return (g_pfnCursorFileLoader && pszPath) ? g_pfnCursorFileLoader(pszPath) : nullptr;
}

zFnCursorFileLoader zSetCursorFileLoader(zFnCursorFileLoader pfnLoader) {
  const zFnCursorFileLoader pfnOld = g_pfnCursorFileLoader;
  g_pfnCursorFileLoader = pfnLoader;
  return pfnOld;
}

void zClipCursor(zInt32 iLeft, zInt32 iTop, zInt32 iRight, zInt32 iBottom) {
  const zwin::Rect r{iLeft, iTop, iRight, iBottom};
  zwin::ClipCursor(&r);
}

void zReleaseCursorClip() { zwin::ClipCursor(nullptr); }

void zShowMessageBox(const zCharA* pszText, const zCharA* pszTitle) {
  // The lambda returns a dummy 0 because WithCursorShown stores the result in a variable, which a
  // void call could not fill.
  WithCursorShown([&] {
    zwin::ShowMessage(Utf8FromLatin1(pszTitle), Utf8FromLatin1(pszText));
    return 0;
  });
}

bool zAskYesNo(const zCharA* pszText, const zCharA* pszTitle, const zCharA* pszYes, const zCharA* pszNo) {
  return WithCursorShown([&] {
    return zwin::Ask(Utf8FromLatin1(pszTitle), Utf8FromLatin1(pszText), Utf8FromLatin1(pszYes ? pszYes : "Yes"),
                     Utf8FromLatin1(pszNo ? pszNo : "No"));
  });
}

// Takes the Cancel caption before the OK caption, the reverse of zAskYesNo's order, but still
// hands OK to zwin::Ask first, so true means OK.
bool zAskOkCancel(const zCharA* pszText, const zCharA* pszTitle, const zCharA* pszCancel, const zCharA* pszOk) {
  return WithCursorShown([&] {
    return zwin::Ask(Utf8FromLatin1(pszTitle), Utf8FromLatin1(pszText), Utf8FromLatin1(pszOk ? pszOk : "OK"),
                     Utf8FromLatin1(pszCancel ? pszCancel : "Cancel"));
  });
}

void zKeepDisplayAwake() {
  if (g_bDisplayKeptAwake) return;
  g_bDisplayKeptAwake = true;
  zwin::KeepDisplayAwake(true);
}

void zAllowDisplaySleep() {
  if (!g_bDisplayKeptAwake) return;
  g_bDisplayKeptAwake = false;
  zwin::KeepDisplayAwake(false);
}

bool zIsDisplayKeptAwake() { return g_bDisplayKeptAwake; }

void zLoadingProgressStart() { zLoadingProgressCallback(zPROGRESS_START, zNO_PROGRESS_VALUE); }
void zLoadingProgressStep(zFloat fValue) { zLoadingProgressCallback(zPROGRESS_STEP, fValue); }
void zLoadingProgressEnd() { zLoadingProgressCallback(zPROGRESS_END, zNO_PROGRESS_VALUE); }

// The null test comes first, so input is accepted when no predicate is installed.
bool zIsInputAccepted() { return !zInputAcceptPredicate || zInputAcceptPredicate(); }
void zSetInputAcceptPredicate(zFnInputAcceptPredicate pfnPredicate) { zInputAcceptPredicate = pfnPredicate; }

bool zShellOpen(const zCharA* pszPath) {
  if (!pszPath || !*pszPath) return false;
  // The path goes to the opener as one argument of its own, so no shell sees it; a name that
  // starts with '-' is made relative explicitly so that it cannot pass for an option.
  std::string path(pszPath);
  // For example, "-notes.txt" becomes "./-notes.txt", which names the same file in the current
  // folder.
  if (path[0] == '-') path.insert(0, "./");
  return zsys::StartDetached("xdg-open", {path});
}

bool zShellOpenInFolder(const zCharA* pszPath, const zCharA* /*pszParameters*/) { return zShellOpen(pszPath); }

void zExitProcess() {
  // _Exit runs no atexit handlers or static destructors and need not flush streams, so buffered
  // output of all open streams is written here first.
  std::fflush(nullptr);
  std::_Exit(0);
}

bool zFindProcessWindowProc(zwin::Window* pWindow, zwin::Window** ppFound) {
  if (!pWindow) return true;
  *ppFound = pWindow;
  return false;
}

zwin::Window* zFindProcessWindow() {
  // Starts as null because the callback leaves it untouched when there is no main window.
  zwin::Window* pFound = nullptr;
  zFindProcessWindowProc(zwin::MainWindow(), &pFound);
  return pFound;
}

bool zIsScreenSaverActive() { return zwin::IsScreenSaverEnabled(); }

bool zSetDllDirectory(const zCharA* pszPath) { return zsys::SetLibraryFolder(pszPath); }

namespace {

// Compares the last endLen characters. For "a.PNG" and ".png" the lengths are 5 and 4, so
// comparison starts at index 1 and matches; the name ".png" alone is refused because it is not
// longer than the ending. The casts to unsigned char keep tolower's argument in its valid range
// for bytes from 0x80 up.
bool EndsWithNoCase(const zCharA* pszName, size_t nameLen, const zCharA* pszEnd, size_t endLen) {
  if (nameLen <= endLen) return false;
  const zCharA* p = pszName + (nameLen - endLen);
  for (size_t i = 0; i < endLen; ++i)
    if (std::tolower(static_cast<unsigned char>(p[i])) != std::tolower(static_cast<unsigned char>(pszEnd[i])))
      return false;
  return true;
}

}  // namespace

bool zMatchFilePatterns(const zCharA* pszName, const zCharA* pszPatterns, zCharA cSeparator) {
  if (!pszName || !pszPatterns) return false;
  const size_t nameLen = std::strlen(pszName);
  const zCharA* p = pszPatterns;
  for (;;) {
    const zCharA* pEnd = p;
    while (*pEnd && *pEnd != cSeparator) ++pEnd;
    // The pattern is used in place, without a copy. A lone "*" leaves an empty ending, which
    // matches every non-empty name. The p < pEnd test matters when the separator is itself '*':
    // skipping it would put the start past pEnd and wrap the length.
    const zCharA* pPattern = (*p == '*' && p < pEnd) ? p + 1 : p;
    if (EndsWithNoCase(pszName, nameLen, pPattern, size_t(pEnd - pPattern))) return true;
    // Tested only after the comparison, so the last pattern, which ends at the terminator instead
    // of a separator, is tried too.
    if (!*pEnd) return false;
    p = pEnd + 1;
  }
}

// ---------------------------------------------------------------------------------------------------
// Console

namespace {

std::FILE* g_pConsole = nullptr;

// Falls back to stdout at each call, so setting a null stream returns output to stdout.
std::FILE* Console() { return g_pConsole ? g_pConsole : stdout; }

}  // namespace

// Writes an ANSI escape sequence, so the stream should lead to a terminal that interprets it; 3
// columns give ESC [3C.
void zConsoleCursorForward(zUInt32 uColumns) { std::fprintf(Console(), "\x1b[%uC", uColumns); }
void zConsoleCursorBack(zUInt32 uColumns) { std::fprintf(Console(), "\x1b[%uD", uColumns); }

std::FILE* zSetConsoleStream(std::FILE* pStream) {
  // Reads through Console(), so the caller gets stdout, not null, when no stream was set, and can
  // pass the result back to restore it.
  std::FILE* pOld = Console();
  g_pConsole = pStream;
  return pOld;
}

std::FILE* zGetConsoleStream() { return Console(); }

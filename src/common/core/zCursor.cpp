/*
 * Keeps the pointer's visibility, custom shape and system shapes in file-level state and passes
 * changes to zwin. A custom shape blocks zSetSystemCursor, so the functions that drop it must
 * update g_hCustomCursor before they ask for the arrow.
 */
#include "common/core/zCursor.h"

#include "platform/window/zwinDesktop.h"
#include "platform/window/zwinDisplay.h"

namespace {

bool g_bCursorShown = true;
zHCursor g_hCustomCursor = nullptr;
zHCursor g_ahSystemCursors[zSYSTEM_CURSOR_COUNT] = {};
bool g_bSystemCursorsLoaded = false;
zUInt32 g_uSystemCursorIndex = zSYSTEM_CURSOR_COUNT;

}  // namespace

bool zIsCursorShown() { return g_bCursorShown; }

void zShowCursor(bool bShow) {
  if (bShow == g_bCursorShown) return;
  g_bCursorShown = bShow;
  zwin::ShowCursor(bShow);
}

void zSetSystemCursor(zUInt32 uIndex) {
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

// Dropping the custom shape goes to the arrow and records its index, not the standard shape used
// before.
void zSetCustomCursor(zHCursor hCursor) {
  if (hCursor == g_hCustomCursor) return;
  g_hCustomCursor = hCursor;
  if (hCursor) zwin::SetCursorShape(hCursor);
  else zSetSystemCursor(zSYSTEM_CURSOR_ARROW);
}

zHCursor zGetCustomCursor() { return g_hCustomCursor; }

// The pointer gets the arrow before the handle is freed, so it does not keep a freed shape. Any
// other handle is only freed.
void zDestroyCustomCursor(zHCursor hCursor) {
  if (hCursor && hCursor == g_hCustomCursor) {
    g_hCustomCursor = nullptr;
    zSetSystemCursor(zSYSTEM_CURSOR_ARROW);
  }
  zwin::FreeCursor(hCursor);
}

void zClipCursor(zInt32 iLeft, zInt32 iTop, zInt32 iRight, zInt32 iBottom) {
  const zwin::Rect r{iLeft, iTop, iRight, iBottom};
  zwin::ClipCursor(&r);
}

void zReleaseCursorClip() { zwin::ClipCursor(nullptr); }

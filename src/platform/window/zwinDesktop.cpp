/*
 * Routes clipboard and pointer calls through the table in g_backend, which starts as kDefault. The
 * default functions check VideoActive on each call and use either SDL or the static MemoryDesktop.
 * Cursor handles are plain void pointers of three kinds: addresses inside the shapes array,
 * MemoryColorCursor records and SDL cursors. Since video can start or stop between making and
 * using a handle, the set and free functions identify its kind before any cast to SDL_Cursor.
 */
#include "platform/window/zwinDesktop.h"

#include "platform/window/zwinVideo.h"
#include "platform/window/zwinWindow.h"

#include <SDL2/SDL.h>

namespace zwin {
namespace {

// Without a display the clipboard lives in the process and pointer shapes are tokens.
struct MemoryDesktop {
  std::string clipboard;
  bool hasText = false;
  // Only the addresses of these bytes matter: &shapes[i] is the handle of shape i, and the
  // contents are not read.
  char shapes[int(SystemCursor::Count)] = {};
  // Held by unique_ptr so that a record's address, which is its handle, stays the same when the
  // vector grows or another record is erased.
  std::vector<std::unique_ptr<MemoryColorCursor>> colorCursors;
};

MemoryDesktop& Memory() {
  static MemoryDesktop s_memory;
  return s_memory;
}

bool GetClipboardDefault(std::string* utf8) {
  if (!detail::VideoActive()) {
    if (!Memory().hasText) return false;
    *utf8 = Memory().clipboard;
    return true;
  }
  if (!SDL_HasClipboardText()) return false;
  // SDL allocates this copy, so it must go back through SDL_free on the empty path too. An empty
  // text counts as no text and leaves *utf8 as it was.
  char* text = SDL_GetClipboardText();
  const bool ok = text && *text;
  if (ok) *utf8 = text;
  SDL_free(text);
  return ok;
}

bool SetClipboardDefault(const std::string& utf8) {
  if (!detail::VideoActive()) {
    Memory().clipboard = utf8;
    // Storing an empty text empties the clipboard: the next headless read answers false, as the
    // SDL path does for empty text.
    Memory().hasText = !utf8.empty();
    return true;
  }
  return SDL_SetClipboardText(utf8.c_str()) == 0;
}

void* CreateSystemCursorDefault(SystemCursor shape) {
  const int i = int(shape);
  if (i < 0 || i >= int(SystemCursor::Count)) return nullptr;
  if (!detail::VideoActive()) return &Memory().shapes[i];
  // SDL has no help shape: the arrow stands in for it.
  static constexpr SDL_SystemCursor kShapes[int(SystemCursor::Count)] = {
      SDL_SYSTEM_CURSOR_ARROW,  SDL_SYSTEM_CURSOR_HAND,  SDL_SYSTEM_CURSOR_SIZEALL, SDL_SYSTEM_CURSOR_SIZEWE,
      SDL_SYSTEM_CURSOR_SIZENS, SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_WAIT,    SDL_SYSTEM_CURSOR_NO};
  return SDL_CreateSystemCursor(kShapes[i]);
}

// Tells by address whether a handle is one of the shape tokens, which must not reach SDL or be
// freed.
bool IsMemoryShape(void* cursor) {
  const char* p = static_cast<const char*>(cursor);
  return p >= Memory().shapes && p < Memory().shapes + int(SystemCursor::Count);
}

// The record's index among the memory cursors; -1 for any other handle.
int MemoryColorIndex(void* cursor) {
  const auto& list = Memory().colorCursors;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == cursor) return int(i);
  return -1;
}

void* CreateColorCursorDefault(const ColorCursorImage& image) {
  if (!image.rgba || image.width <= 0 || image.height <= 0) return nullptr;
  if (!detail::VideoActive()) {
    auto record = std::make_unique<MemoryColorCursor>();
    record->width = image.width;
    record->height = image.height;
    record->hotX = image.hotX;
    record->hotY = image.hotY;
    // Widening before the multiplication keeps the byte count from overflowing int; a 32 x 32
    // image copies 4096 bytes. The copy lets the caller release its pixels afterwards.
    record->rgba.assign(image.rgba, image.rgba + size_t(image.width) * size_t(image.height) * 4);
    Memory().colorCursors.push_back(std::move(record));
    return Memory().colorCursors.back().get();
  }
  // The surface borrows the caller's pixels with a row pitch of width * 4, so rows must be packed
  // without padding. It is needed only until the cursor is built.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(image.rgba), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotX, image.hotY);
  SDL_FreeSurface(surface);
  return cursor;
}

void SetCursorDefault(void* cursor) {
  if (!cursor || IsMemoryShape(cursor) || MemoryColorIndex(cursor) >= 0 || !detail::VideoActive()) return;
  SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
}

void FreeCursorDefault(void* cursor) {
  // Memory records are looked for first, before the video check, so one made headless is still
  // released after video has started. Erasing it ends the life of any pointer
  // FindMemoryColorCursor gave out for it.
  if (const int i = MemoryColorIndex(cursor); i >= 0) {
    Memory().colorCursors.erase(Memory().colorCursors.begin() + i);
    return;
  }
  if (!cursor || IsMemoryShape(cursor) || !detail::VideoActive()) return;
  SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

void ShowCursorDefault(bool show) {
  if (detail::VideoActive()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void ClipCursorDefault(const Rect* screenRect) {
  Window* main = MainWindow();
  if (!detail::VideoActive() || !main || !main->IsOpen()) return;
  if (!screenRect) {
    SDL_SetWindowMouseRect(main->SdlWindow(), nullptr);
    return;
  }
  // SDL confines within one window, in its client coordinates.
  int x = 0, y = 0;
  SDL_GetWindowPosition(main->SdlWindow(), &x, &y);
  // With the window at (100, 50), the screen rectangle (300, 200)-(500, 400) becomes x 200, y 150,
  // width 200, height 200. The position is read once, so a later window move takes the confined
  // area along.
  const SDL_Rect r{screenRect->left - x, screenRect->top - y, screenRect->right - screenRect->left,
                   screenRect->bottom - screenRect->top};
  SDL_SetWindowMouseRect(main->SdlWindow(), &r);
}

constexpr DesktopBackend kDefault{&GetClipboardDefault, &SetClipboardDefault, &CreateSystemCursorDefault,
                                  &SetCursorDefault,    &FreeCursorDefault,   &ShowCursorDefault,
                                  &ClipCursorDefault,   &CreateColorCursorDefault};

const DesktopBackend* g_backend = &kDefault;

}  // namespace

const DesktopBackend& DefaultDesktop() { return kDefault; }

const DesktopBackend* SetDesktopBackend(const DesktopBackend* backend) {
  const DesktopBackend* previous = g_backend;
  // Only the pointer is kept, so an installed table must outlive its use. Passing the returned
  // pointer back later restores the earlier table.
  g_backend = backend ? backend : &kDefault;
  return previous;
}

bool GetClipboardText(std::string* utf8) { return g_backend->getClipboardText(utf8); }
bool SetClipboardText(const std::string& utf8) { return g_backend->setClipboardText(utf8); }
void* CreateSystemCursor(SystemCursor shape) { return g_backend->createSystemCursor(shape); }
void SetCursorShape(void* cursor) { g_backend->setCursor(cursor); }
void FreeCursor(void* cursor) { g_backend->freeCursor(cursor); }
void ShowCursor(bool show) { g_backend->showCursor(show); }
void ClipCursor(const Rect* screenRect) { g_backend->clipCursor(screenRect); }
void* CreateColorCursor(const ColorCursorImage& image) {
  // This is the one entry a table may leave null; the other calls use their entries unchecked.
  return g_backend->createColorCursor ? g_backend->createColorCursor(image) : nullptr;
}

const MemoryColorCursor* FindMemoryColorCursor(void* cursor) {
  const int i = MemoryColorIndex(cursor);
  return i >= 0 ? Memory().colorCursors[size_t(i)].get() : nullptr;
}

}  // namespace zwin

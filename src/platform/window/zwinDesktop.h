#pragma once
// zwin: the services of the user's desktop session that are not tied to one window: clipboard
// text, the pointer's shape and visibility, and confining the pointer.
//
// Every call goes through a backend table. The default table uses SDL while the window system's
// video subsystem is up and keeps everything in process memory otherwise, so that headless runs
// and tests need no display; tests install tables of their own to watch the calls.

#include "platform/window/zwinDisplay.h"

#include <memory>
#include <string>
#include <vector>

namespace zwin {

// The standard pointer shapes, in the order the engine numbers them.
enum class SystemCursor { Arrow, Hand, SizeAll, SizeWE, SizeNS, Help, Wait, No, Count };

struct ColorCursorImage {
  const unsigned char* rgba = nullptr;
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
};

// What the process-memory desktop keeps of a colour cursor it made, so that a headless run can
// tell which shape it holds.
struct MemoryColorCursor {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<unsigned char> rgba;
};
// The record behind a cursor the process-memory desktop made; null for any other handle.
const MemoryColorCursor* FindMemoryColorCursor(void* cursor);

struct DesktopBackend {
  // Clipboard text in UTF-8; false when the clipboard holds no text.
  bool (*getClipboardText)(std::string* utf8);
  bool (*setClipboardText)(const std::string& utf8);
  // A handle of a standard shape; null when it cannot be made.
  void* (*createSystemCursor)(SystemCursor shape);
  // Gives the pointer a shape made by createSystemCursor or a cursor loader; null is ignored.
  void (*setCursor)(void* cursor);
  void (*freeCursor)(void* cursor);
  void (*showCursor)(bool show);
  // Confines the pointer to a rectangle in screen coordinates; null sets it free.
  void (*clipCursor)(const Rect* screenRect);
  // A pointer shape from RGBA pixels (top row first) with its hot spot; freed with freeCursor. Null
  // when it cannot be made.
  void* (*createColorCursor)(const ColorCursorImage& image);
};

// The default table: SDL while video runs, process memory otherwise.
const DesktopBackend& DefaultDesktop();
// Installs a table (null restores the default) and returns the one it replaces.
const DesktopBackend* SetDesktopBackend(const DesktopBackend* backend);

bool GetClipboardText(std::string* utf8);
bool SetClipboardText(const std::string& utf8);
void* CreateSystemCursor(SystemCursor shape);
void SetCursorShape(void* cursor);
void FreeCursor(void* cursor);
void ShowCursor(bool show);
void ClipCursor(const Rect* screenRect);
void* CreateColorCursor(const ColorCursorImage& image);

}  // namespace zwin

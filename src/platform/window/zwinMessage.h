#pragma once
// zwin: the messages a window receives, and the pump that delivers them.

#include <cstdint>

namespace zwin {

class Window;

enum class MessageKind : std::uint8_t {
  Size,           // the client area changed: width, height
  Activate,       // value 1: the window became active; 0: it lost activation
  SetFocus,       // the window got the keyboard focus
  NcMouseMove,    // the pointer entered the window
  MouseMove,      // x, y: the pointer in client coordinates
  Close,          // the user asked to close the window (for the main window also a quit request)
  Char,           // value: one byte of typed text (UTF-8), or 8, 9, 13, 27 for Backspace, Tab, Return, Escape
  LButtonDblClk,  // x, y: a double click of the left button
  RButtonDblClk,  // x, y: a double click of the right button
  MouseWheel,     // value: wheel notches, positive when turned away from the user
  DropFiles,      // text: the path of one dropped file, valid during the call only
};

struct Message {
  MessageKind kind = MessageKind::Size;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int value = 0;
  const char* text = nullptr;
};

// A window's message procedure; user is what was installed with it.
using MessageProc = void (*)(Window& window, const Message& message, void* user);

// Delivers every waiting window-system event to the procedure of the window it concerns. Events of
// windows that no longer exist are dropped. Returns false once a close request reached a window that
// has no procedure, or a quit request arrived with no main window to ask: nobody is left to refuse.
bool PumpEvents();

}  // namespace zwin

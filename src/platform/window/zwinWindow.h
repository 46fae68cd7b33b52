#pragma once
// zwin: top-level windows with OpenGL compatibility contexts, on SDL2.
//
// All contexts share their GL objects with the first one (the share root), so a texture made while
// any window is current can be drawn in every window. Exactly one window is current at a time.

#include "platform/window/zwinDisplay.h"
#include "platform/window/zwinMessage.h"

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Cursor;

namespace zwin {

struct WindowDesc {
  std::string caption;
  int width = 0;  // client size; 0 takes the display device's current size
  int height = 0;
  bool fullscreen = false;
  std::string device;  // display device; empty: the primary one (full screen) or the first one
  bool resizable = false;
};

// The text shown when a full-screen request cannot be met; the window opens windowed instead.
inline constexpr const char* kFullscreenRefusedText =
    "The Requested Fullscreen Mode Is Not Supported. Use Windowed Mode Instead.";

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window on its display device with a GL context, shows it (maximised when a windowed
  // size of 0 was asked for) and leaves its context current with the GL entry points loaded.
  // A full-screen mode that does not exist or that the display refuses is reported through
  // ShowMessage (caption as title) and the window opens windowed on the first display device.
  // False, with the reason in LastError(), when the window or its context cannot be made; the
  // object then holds nothing.
  bool Create(const WindowDesc& desc);
  // A fixed-size window centred on the first display device.
  bool Create(const char* title, int width, int height);
  // Releases the context, then the window. Unbinds the context first when this is the main window.
  void Destroy();
  bool IsOpen() const { return m_pWindow != nullptr; }

  // Makes this window's context current; makes no window-system call when it already is.
  bool MakeCurrent();
  bool IsCurrent() const;
  // Shows the back buffer; its contents are undefined afterwards.
  void SwapBuffers();

  // Client area.
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int width, int height);
  // Outer window (frame included) in screen coordinates.
  void GetPosition(int& x, int& y) const;
  void SetPosition(int x, int y);
  void GetSize(int& width, int& height) const;
  // Distances between the outer frame and the client area, per side; never negative.
  void GetBorders(int& left, int& top, int& right, int& bottom) const;
  // The pointer in client coordinates.
  void GetCursorPosition(int& x, int& y) const;

  void SetTitle(const std::string& title);
  std::string Title() const;
  // 8-bit RGBA pixels, rows top first; ignored when empty.
  void SetIcon(const std::uint8_t* rgba, int width, int height);
  // Raises the window and asks for the keyboard focus.
  void Activate();
  // Whether this window has the keyboard focus.
  bool HasFocus() const;

  // The procedure that receives this window's messages from PumpEvents, with its user pointer
  // (the engine's window object).
  void SetMessageProc(MessageProc proc, void* user);
  MessageProc Proc() const { return m_pfnProc; }
  void* UserData() const { return m_pUser; }

  std::uint32_t Id() const;
  SDL_Window* SdlWindow() const { return m_pWindow; }

 private:
  bool OpenContext();

  SDL_Window* m_pWindow = nullptr;
  void* m_pContext = nullptr;
  MessageProc m_pfnProc = nullptr;
  void* m_pUser = nullptr;
};

// The window whose context is current, or null.
Window* CurrentWindow();
// The first window opened while there was none; null again once it is destroyed. Quit requests of
// the window system go to it as close requests.
Window* MainWindow();
// The open window with this id, or null.
Window* FindWindow(std::uint32_t id);

// The call that binds a context (SDL_GL_MakeCurrent); every bind of the layer goes through it, so a
// test can count them. Returns the function it replaces; null restores the default.
using MakeCurrentFn = int (*)(SDL_Window* window, void* context);
MakeCurrentFn SetMakeCurrentFunction(MakeCurrentFn fn);

// Swap control: the function that sets the swap interval (0 off, 1 vertical sync), looked up once
// when the first context opens; null when the display cannot change it.
using SwapIntervalFn = int (*)(int interval);
SwapIntervalFn SwapIntervalFunction();
// Replaces it (tests record the calls); the layer's own look-up never overrides a function set here.
void SetSwapIntervalFunction(SwapIntervalFn fn);

// The address of a GL entry point of the current context's driver; null when no context is current
// or the driver does not know the name. (GLX would answer any name without a context: the check
// keeps the answers tied to a context, as the engine's capability queries expect.)
void* GetGlProcAddress(const char* name);

// The mouse cursor of all windows. Returns the cursor it replaces.
SDL_Cursor* SetCursor(SDL_Cursor* cursor);

// The reason of the last failure of this layer.
const char* LastError();

}  // namespace zwin

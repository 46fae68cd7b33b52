#pragma once
// zwin: a desktop window with an OpenGL context, on SDL2.

#include <cstdint>

struct SDL_Window;

namespace zwin {

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens a window of the given client size with a compatibility GL context made current and
  // extension entry points loaded. False, with the reason in LastError(), when any step fails.
  bool Create(const char* title, int width, int height);
  void Destroy();

  void MakeCurrent();
  void SwapBuffers();
  bool IsOpen() const { return m_pWindow != nullptr; }
  int ClientWidth() const;
  int ClientHeight() const;

 private:
  SDL_Window* m_pWindow = nullptr;
  void* m_pContext = nullptr;
};

// Dispatches pending window-system events; false once the user asked the program to close.
bool PumpEvents();

// The reason of the last failure of this layer.
const char* LastError();

}  // namespace zwin

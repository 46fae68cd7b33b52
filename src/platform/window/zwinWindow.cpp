/*
 * Ties each Window object to an SDL window and a GL context, and tracks which window is current,
 * main and share root. Create plans a placement, makes a hidden SDL window, lets OpenContext add a
 * context that shares objects with the share root, then shows the window and tries the full-screen
 * mode. Destroy undoes this and hands the share root on. Both paths must keep g_windows,
 * g_current, g_main and g_shareRoot in step, since they are shared by all windows. FindWindow gets
 * from an SDL id back to the object through the pointer stored under kDataKey.
 */
#include "platform/window/zwinWindow.h"

#include "platform/debug/zsysLog.h"
#include "platform/window/zwinMessageBox.h"
#include "platform/window/zwinVideo.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zwin {
namespace {

const char* const kDataKey = "zwin";

std::vector<Window*> g_windows;  // open windows, in creation order
// Caches whose context is bound. MakeCurrent skips the bind when this matches, so a context bound
// without updating it would leave the wrong one current while MakeCurrent still returns true.
Window* g_current = nullptr;
Window* g_main = nullptr;
// The window whose context is bound before a new context is created, because SDL shares objects
// with whichever context is current at that moment. Null while no context exists.
Window* g_shareRoot = nullptr;
MakeCurrentFn g_makeCurrent = &SDL_GL_MakeCurrent;
bool g_swapLookedUp = false;
SwapIntervalFn g_swapInterval = nullptr;
bool g_glLoaded = false;

// Once per process, with the first context current: swap control, then the GL entry points.
void LoadGlOnce() {
  if (!g_swapLookedUp) {
    g_swapLookedUp = true;
    // Setting the interval it already has is the one harmless way to ask whether it can be set.
    // Under a virtual X server the answer is "not supported": vertical sync is then never changed.
    int interval = SDL_GL_GetSwapInterval();
    // A refusal leaves g_swapInterval null, and SwapIntervalFunction passes that null on to its
    // callers.
    if (SDL_GL_SetSwapInterval(interval < 0 ? 1 : interval) == 0) g_swapInterval = &SDL_GL_SetSwapInterval;
  }
  if (g_glLoaded) return;
  // Set before the attempt, so a failed load is logged once and not retried for later windows.
  g_glLoaded = true;
  glewExperimental = GL_TRUE;
  GLenum err = glewInit();
  if (err == GLEW_OK) return;
  // Debian's GLEW is built for GLX and reports "no GLX display" under an EGL context, yet it has
  // loaded the entry points by then.
  if (err == GLEW_ERROR_NO_GLX_DISPLAY && glGetString(GL_VERSION) != nullptr) return;
  zsys::LogLine("zwin: GL entry points not loaded (%s); GL extensions stay unused",
                reinterpret_cast<const char*>(glewGetErrorString(err)));
}

}  // namespace

Window::~Window() { Destroy(); }

bool Window::Create(const char* title, int width, int height) {
  WindowDesc desc;
  desc.caption = title ? title : "";
  desc.width = width;
  desc.height = height;
  return Create(desc);
}

// An open window is destroyed first, which also clears the message procedure and its user pointer;
// SetMessageProc therefore has to be called after Create.
bool Window::Create(const WindowDesc& desc) {
  Destroy();
  if (!detail::EnsureVideo()) return false;

  std::vector<DisplayDevice> devices = EnumDisplayDevices();
  Placement place;
  bool fullscreen = false;
  if (desc.fullscreen) {
    fullscreen = PlanFullscreen(devices, desc.device, desc.width, desc.height, &ListDisplayModes, place);
  } else {
    place = PlanWindowed(devices, desc.device, desc.width, desc.height);
  }
  // The planner found no usable mode. From here on `fullscreen` stays false while desc.fullscreen
  // stays true, so the window is neither switched to full screen nor maximised below.
  if (desc.fullscreen && !fullscreen) {
    ShowMessage(desc.caption, kFullscreenRefusedText);
    place = PlanFullscreenFallback(devices, desc.width, desc.height);
  }

  // The window starts hidden, so one whose context cannot be made never appears on screen.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  m_pWindow = SDL_CreateWindow(desc.caption.c_str(), place.x, place.y, std::max(place.width, 1),
                               std::max(place.height, 1), flags);
  if (!m_pWindow) {
    detail::SetLastError(SDL_GetError());
    return false;
  }
  SDL_SetWindowData(m_pWindow, kDataKey, this);
  // Listed before the context exists, so that Destroy can undo a failed OpenContext in the same
  // way as a normal close.
  g_windows.push_back(this);
  if (!OpenContext()) {
    // Copied before Destroy, whose SDL calls may replace SDL's error text.
    std::string reason = SDL_GetError();
    Destroy();
    detail::SetLastError(reason);
    return false;
  }
  // Only a window opened while there is no main window takes the role. Destroying the main window
  // promotes none of the others.
  if (!g_main) g_main = this;

  SDL_ShowWindow(m_pWindow);
  if (!desc.fullscreen && (desc.width == 0 || desc.height == 0)) SDL_MaximizeWindow(m_pWindow);
  if (fullscreen) {
    SDL_DisplayMode mode{};
    mode.w = static_cast<int>(place.mode.width);
    mode.h = static_cast<int>(place.mode.height);
    mode.refresh_rate = static_cast<int>(place.mode.refreshRate);
    mode.format = place.mode.format;
    // Either call can fail even for a listed mode. The window and context are then kept: full
    // screen is switched off, and the window is resized and moved to the fallback placement.
    if (SDL_SetWindowDisplayMode(m_pWindow, &mode) != 0 || SDL_SetWindowFullscreen(m_pWindow, SDL_WINDOW_FULLSCREEN) != 0) {
      ShowMessage(desc.caption, kFullscreenRefusedText);
      SDL_SetWindowFullscreen(m_pWindow, 0);
      place = PlanFullscreenFallback(devices, desc.width, desc.height);
      SDL_SetWindowSize(m_pWindow, std::max(place.width, 1), std::max(place.height, 1));
      SDL_SetWindowPosition(m_pWindow, place.x, place.y);
    }
  }
  // Typed text and dropped files arrive as messages of the window.
  SDL_StartTextInput();
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  return true;
}

// Needs m_pWindow. On failure it returns without storing a reason; Create reads SDL's error text
// itself.
bool Window::OpenContext() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Window pixel formats never multisample; only render-target textures do.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  // No profile mask: the legacy context is the compatibility profile, which the fixed-function
  // paths and the extension string need (a core context answers null for GL_EXTENSIONS).
  bool share = g_shareRoot != nullptr;
  // Goes through g_makeCurrent like other binds. If creating the context then fails, the share
  // root stays current and g_current already says so.
  if (share && g_current != g_shareRoot) {
    if (g_makeCurrent(g_shareRoot->m_pWindow, g_shareRoot->m_pContext) != 0) return false;
    g_current = g_shareRoot;
  }
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, share ? 1 : 0);
  m_pContext = SDL_GL_CreateContext(m_pWindow);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  if (!m_pContext) return false;
  g_current = this;  // a new context is current once made
  if (!g_shareRoot) g_shareRoot = this;
  LoadGlOnce();
  return true;
}

// Does nothing on a closed window, so Create and the destructor can call it at any time. The
// context goes before the window it was made for.
void Window::Destroy() {
  if (!m_pWindow) return;
  if (g_main == this) {
    // Binding a null context releases whichever context is current, even another window's.
    // g_current is therefore cleared without a check, and the remaining windows must call
    // MakeCurrent before drawing.
    if (m_pContext) g_makeCurrent(m_pWindow, nullptr);
    g_current = nullptr;
    g_main = nullptr;
  }
  if (m_pContext) {
    // Deleting the current context leaves none current; any other current one stays.
    SDL_GL_DeleteContext(m_pContext);
    m_pContext = nullptr;
    if (g_current == this) g_current = nullptr;
  }
  SDL_SetWindowData(m_pWindow, kDataKey, nullptr);
  SDL_DestroyWindow(m_pWindow);
  m_pWindow = nullptr;
  // Must come before the search for a new share root, which would otherwise walk over this window
  // too.
  g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), this), g_windows.end());
  if (g_shareRoot == this) {
    // The shared objects live on in the other contexts; later ones share with any of them.
    g_shareRoot = nullptr;
    // Takes the oldest remaining window that has a context, as the list is in creation order.
    for (Window* w : g_windows) {
      if (w->m_pContext) {
        g_shareRoot = w;
        break;
      }
    }
  }
  m_pfnProc = nullptr;
  m_pUser = nullptr;
}

bool Window::MakeCurrent() {
  if (!m_pWindow || !m_pContext) return false;
  if (g_current == this) return true;
  if (g_makeCurrent(m_pWindow, m_pContext) != 0) {
    detail::SetLastError(SDL_GetError());
    return false;
  }
  g_current = this;
  return true;
}

bool Window::IsCurrent() const { return m_pWindow && g_current == this; }

void Window::SwapBuffers() {
  if (m_pWindow) SDL_GL_SwapWindow(m_pWindow);
}

// Measured in drawable pixels, the unit GL viewports use; 0 when the window is closed.
int Window::ClientWidth() const {
  int w = 0, h = 0;
  if (m_pWindow) SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
  return w;
}

int Window::ClientHeight() const {
  int w = 0, h = 0;
  if (m_pWindow) SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
  return h;
}

void Window::SetClientSize(int width, int height) {
  if (m_pWindow) SDL_SetWindowSize(m_pWindow, std::max(width, 1), std::max(height, 1));
}

void Window::GetBorders(int& left, int& top, int& right, int& bottom) const {
  left = top = right = bottom = 0;
  // Without a window manager there is no frame and the call answers "not supported".
  if (!m_pWindow || SDL_GetWindowBordersSize(m_pWindow, &top, &left, &bottom, &right) != 0) {
    left = top = right = bottom = 0;
    return;
  }
  left = std::abs(left);
  top = std::abs(top);
  right = std::abs(right);
  bottom = std::abs(bottom);
}

// SDL reports the corner of the client area, so the frame is subtracted. With a left border of 8
// and a top border of 30, a client corner at (108, 130) gives (100, 100).
void Window::GetPosition(int& x, int& y) const {
  x = y = 0;
  if (!m_pWindow) return;
  int left, top, right, bottom;
  GetBorders(left, top, right, bottom);
  SDL_GetWindowPosition(m_pWindow, &x, &y);
  x -= left;
  y -= top;
}

// The inverse of GetPosition: the borders are added back, so that a position read and set again
// does not shift the window by its frame.
void Window::SetPosition(int x, int y) {
  if (!m_pWindow) return;
  int left, top, right, bottom;
  GetBorders(left, top, right, bottom);
  SDL_SetWindowPosition(m_pWindow, x + left, y + top);
}

// Adds the frame on both sides: a 640x480 client area with borders of 8 left, right and bottom and
// 30 on top gives 656x518.
void Window::GetSize(int& width, int& height) const {
  width = height = 0;
  if (!m_pWindow) return;
  int left, top, right, bottom;
  GetBorders(left, top, right, bottom);
  SDL_GetWindowSize(m_pWindow, &width, &height);
  width += left + right;
  height += top + bottom;
}

// Subtracts the client corner from the global pointer position, so the result is negative or
// beyond the client size when the pointer is outside.
void Window::GetCursorPosition(int& x, int& y) const {
  x = y = 0;
  if (!m_pWindow) return;
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(m_pWindow, &wx, &wy);
  x = gx - wx;
  y = gy - wy;
}

void Window::SetTitle(const std::string& title) {
  if (m_pWindow) SDL_SetWindowTitle(m_pWindow, title.c_str());
}

std::string Window::Title() const { return m_pWindow ? SDL_GetWindowTitle(m_pWindow) : ""; }

void Window::SetIcon(const std::uint8_t* rgba, int width, int height) {
  if (!m_pWindow || !rgba || width <= 0 || height <= 0) return;
  // The surface borrows the caller's pixels with a pitch of four bytes per pixel. Freeing it
  // releases only the surface, and the caller keeps the buffer.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(m_pWindow, icon);
  SDL_FreeSurface(icon);
}

void Window::Activate() {
  if (m_pWindow) SDL_RaiseWindow(m_pWindow);
}

bool Window::HasFocus() const { return m_pWindow && SDL_GetKeyboardFocus() == m_pWindow; }

void Window::SetMessageProc(MessageProc proc, void* user) {
  m_pfnProc = proc;
  m_pUser = user;
}

// 0 stands for a closed window; FindWindow answers null for it.
std::uint32_t Window::Id() const { return m_pWindow ? SDL_GetWindowID(m_pWindow) : 0; }

Window* CurrentWindow() { return g_current; }

Window* MainWindow() { return g_main; }

// SDL is asked only once video is up. Destroy clears the stored pointer before the SDL window
// goes, so a closed window is not found.
Window* FindWindow(std::uint32_t id) {
  if (!detail::VideoActive() || id == 0) return nullptr;
  SDL_Window* w = SDL_GetWindowFromID(id);
  return w ? static_cast<Window*>(SDL_GetWindowData(w, kDataKey)) : nullptr;
}

MakeCurrentFn SetMakeCurrentFunction(MakeCurrentFn fn) {
  MakeCurrentFn previous = g_makeCurrent;
  g_makeCurrent = fn ? fn : &SDL_GL_MakeCurrent;
  return previous;
}

SwapIntervalFn SwapIntervalFunction() { return g_swapInterval; }

// Marks the look-up as done, so LoadGlOnce leaves the function alone. This holds for null too,
// which then means that swap control is unavailable.
void SetSwapIntervalFunction(SwapIntervalFn fn) {
  g_swapLookedUp = true;
  g_swapInterval = fn;
}

void* GetGlProcAddress(const char* name) {
  if (!name || !detail::VideoActive() || !SDL_GL_GetCurrentContext()) return nullptr;
  return SDL_GL_GetProcAddress(name);
}

// A null cursor changes nothing and just returns the current one.
SDL_Cursor* SetCursor(SDL_Cursor* cursor) {
  SDL_Cursor* previous = SDL_GetCursor();
  if (cursor) SDL_SetCursor(cursor);
  return previous;
}

}  // namespace zwin

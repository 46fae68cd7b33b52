#include "platform/window/zwinWindow.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <string>

namespace zwin {
namespace {
std::string g_lastError;
int g_videoUsers = 0;

bool AcquireVideo() {
  if (g_videoUsers++ > 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    g_lastError = SDL_GetError();
    --g_videoUsers;
    return false;
  }
  return true;
}

void ReleaseVideo() {
  if (--g_videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace

const char* LastError() { return g_lastError.c_str(); }

Window::~Window() { Destroy(); }

bool Window::Create(const char* title, int width, int height) {
  Destroy();
  if (!AcquireVideo()) return false;
  // No profile mask: Mesa then gives the compatibility profile the fixed-function paths need.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  m_pWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!m_pWindow) {
    g_lastError = SDL_GetError();
    ReleaseVideo();
    return false;
  }
  m_pContext = SDL_GL_CreateContext(m_pWindow);
  if (!m_pContext) {
    g_lastError = SDL_GetError();
    Destroy();
    return false;
  }
  SDL_GL_MakeCurrent(m_pWindow, m_pContext);
  glewExperimental = GL_TRUE;
  GLenum err = glewInit();
  // GLEW built for GLX reports "no GLX display" under EGL; with an X11 SDL window it succeeds.
  if (err != GLEW_OK) {
    g_lastError = reinterpret_cast<const char*>(glewGetErrorString(err));
    Destroy();
    return false;
  }
  return true;
}

void Window::Destroy() {
  if (m_pContext) {
    SDL_GL_DeleteContext(m_pContext);
    m_pContext = nullptr;
  }
  if (m_pWindow) {
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    ReleaseVideo();
  }
}

void Window::MakeCurrent() {
  if (m_pWindow) SDL_GL_MakeCurrent(m_pWindow, m_pContext);
}

void Window::SwapBuffers() {
  if (m_pWindow) SDL_GL_SwapWindow(m_pWindow);
}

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

bool PumpEvents() {
  bool keepRunning = true;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) keepRunning = false;
  }
  return keepRunning;
}

}  // namespace zwin

#include "platform/window/zwinVideo.h"

#include "platform/window/zwinDisplay.h"

#include <SDL2/SDL.h>

namespace zwin {
namespace {
std::string g_lastError;
bool g_videoUp = false;
bool g_keepAwake = false;
}  // namespace

const char* LastError() { return g_lastError.c_str(); }

namespace detail {

void SetLastError(const std::string& text) { g_lastError = text; }

bool EnsureVideo() {
  if (g_videoUp) return true;
  // Debian's GLEW is built for GLX and cannot load entry points from an EGL context.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
  // Closing the last window is a close request like any other; the engine decides whether the
  // program ends, so no extra quit event may follow it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The display blanks as usual unless the engine keeps it awake while a game runs.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    g_lastError = SDL_GetError();
    return false;
  }
  g_videoUp = true;
  if (g_keepAwake) SDL_DisableScreenSaver();
  return true;
}

bool VideoActive() { return g_videoUp; }

}  // namespace detail

void KeepDisplayAwake(bool on) {
  g_keepAwake = on;
  if (!g_videoUp) return;
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

bool IsScreenSaverEnabled() { return g_videoUp ? SDL_IsScreenSaverEnabled() == SDL_TRUE : !g_keepAwake; }

}  // namespace zwin

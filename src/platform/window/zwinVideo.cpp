#include "platform/window/zwinVideo.h"

#include <SDL2/SDL.h>

namespace zwin {
namespace {
std::string g_lastError;
int g_videoUsers = 0;
bool g_keepAwake = false;
}  // namespace

const char* LastError() { return g_lastError.c_str(); }

namespace detail {

void SetLastError(const std::string& text) { g_lastError = text; }

bool AcquireVideo() {
  if (g_videoUsers++ > 0) return true;
  // Debian's GLEW is built for GLX and cannot load entry points from an EGL context.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
  // Closing the last window is a close request like any other; the engine decides whether the
  // program ends, so no extra quit event may follow it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The display blanks as usual unless the engine keeps it awake while a game runs.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    g_lastError = SDL_GetError();
    --g_videoUsers;
    return false;
  }
  if (g_keepAwake) SDL_DisableScreenSaver();
  return true;
}

void ReleaseVideo() {
  if (g_videoUsers > 0 && --g_videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool VideoActive() { return g_videoUsers > 0; }

}  // namespace detail

void KeepDisplayAwake(bool on) {
  g_keepAwake = on;
  if (g_videoUsers == 0) return;
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

}  // namespace zwin

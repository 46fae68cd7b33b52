#include "platform/window/zwinMessageBox.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zwin {
namespace {

bool BoxesSuppressed() {
  const char* v = std::getenv("ZENGINE_NO_MESSAGEBOX");
  return v && *v && std::strcmp(v, "0") != 0;
}

void DefaultHook(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  if (BoxesSuppressed()) return;
  // The box works without an initialised video subsystem; when it cannot be shown the line above
  // is all the user gets.
  SDL_ShowSimpleMessageBox(0, title.c_str(), text.c_str(), nullptr);
}

MessageHook g_hook = &DefaultHook;

}  // namespace

void ShowMessage(const std::string& title, const std::string& text) { g_hook(title, text); }

MessageHook SetMessageHook(MessageHook hook) {
  MessageHook previous = g_hook;
  g_hook = hook ? hook : &DefaultHook;
  return previous;
}

}  // namespace zwin

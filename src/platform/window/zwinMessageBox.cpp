/*
 * Shows notices and yes-or-no questions through two replaceable function pointers. ShowMessage and
 * Ask call whatever hook is installed; the default hooks write the text to the log first and then
 * open an SDL box unless the environment suppresses boxes.
 */
#include "platform/window/zwinMessageBox.h"

#include "platform/debug/zsysLog.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zwin {
namespace {

bool BoxesSuppressed() {
  const char* v = std::getenv("ZENGINE_NO_MESSAGEBOX");
  // Unset, empty and "0" leave boxes on; any other value, even "false", turns them off.
  return v && *v && std::strcmp(v, "0") != 0;
}

void DefaultHook(const std::string& title, const std::string& text) {
  zsys::LogLine("%s: %s", title.c_str(), text.c_str());
  if (BoxesSuppressed()) return;
  // The box works without an initialised video subsystem; when it cannot be shown the line above
  // is all the user gets.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

bool DefaultQuestionHook(const std::string& title, const std::string& text, const std::string& accept,
                         const std::string& refuse) {
  zsys::LogLine("%s: %s [%s/%s]", title.c_str(), text.c_str(), accept.c_str(), refuse.c_str());
  // With boxes suppressed nobody can answer, so the question counts as refused.
  if (BoxesSuppressed()) return false;
  const SDL_MessageBoxButtonData buttons[2] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, accept.c_str()},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, refuse.c_str()},
  };
  // SDL has no question icon; the information icon is the closest.
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), text.c_str(), 2, buttons, nullptr};
  int pressed = 0;
  // Only button id 1, the accept button, gives true. A failed box, the refuse button or a box
  // closed without a choice all count as refusal.
  return SDL_ShowMessageBox(&box, &pressed) == 0 && pressed == 1;
}

MessageHook g_hook = &DefaultHook;
QuestionHook g_questionHook = &DefaultQuestionHook;

}  // namespace

void ShowMessage(const std::string& title, const std::string& text) { g_hook(title, text); }

MessageHook SetMessageHook(MessageHook hook) {
  MessageHook previous = g_hook;
  // Null brings back the default, so g_hook can be called without a check.
  g_hook = hook ? hook : &DefaultHook;
  return previous;
}

bool Ask(const std::string& title, const std::string& text, const std::string& accept, const std::string& refuse) {
  return g_questionHook(title, text, accept, refuse);
}

QuestionHook SetQuestionHook(QuestionHook hook) {
  QuestionHook previous = g_questionHook;
  g_questionHook = hook ? hook : &DefaultQuestionHook;
  return previous;
}

}  // namespace zwin

#pragma once
// zwin: the message box through which the engine tells the user about a problem.

#include <string>

namespace zwin {

// Receives every message the program would show in a box.
using MessageHook = void (*)(const std::string& title, const std::string& text);

// Shows a modal box with one OK button through the current hook. The default hook shows a real
// box, except when ZENGINE_NO_MESSAGEBOX is set to anything but "0" (tests, headless runs): a modal
// box nobody can click would hang there, so it only writes the message to the error output.
void ShowMessage(const std::string& title, const std::string& text);

// Installs a hook (null restores the default) and returns the one it replaces.
MessageHook SetMessageHook(MessageHook hook);

}  // namespace zwin

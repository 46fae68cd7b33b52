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

// Receives every question the program would ask in a box with two buttons; answers true for the
// accepting button.
using QuestionHook = bool (*)(const std::string& title, const std::string& text, const std::string& accept,
                              const std::string& refuse);

// Asks through the current hook with a modal box whose two buttons carry the given captions
// (Return presses the accepting one, Escape the refusing one). The default hook asks through a
// real box; with boxes suppressed, or when no box can be shown, it writes the question to the error
// output and answers false at once, the refusal being the safe answer of an unattended run.
bool Ask(const std::string& title, const std::string& text, const std::string& accept, const std::string& refuse);

// Installs a question hook (null restores the default) and returns the one it replaces.
QuestionHook SetQuestionHook(QuestionHook hook);

}  // namespace zwin

#pragma once
// zwin: writing the clipboard for the engine, which has no clipboard of its own without a display.

#include <string>

namespace zwin {

// Hands UTF-8 text to the desktop's clipboard; false while the window system's video subsystem is
// not running (no display session to own the text) or when the desktop refuses it.
bool WriteClipboardText(const std::string& utf8);

}  // namespace zwin

/*
 * Passes text on to SetClipboardText only while video is active, otherwise returning false.
 */
#include "platform/window/zwinClipboard.h"

#include "platform/window/zwinDesktop.h"
#include "platform/window/zwinVideo.h"

namespace zwin {

bool WriteClipboardText(const std::string& utf8) {
  if (!detail::VideoActive()) return false;
  return SetClipboardText(utf8);
}

}  // namespace zwin

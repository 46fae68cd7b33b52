#include "platform/locale/zsysLocale.h"

#include <cstdlib>
#include <cstring>

namespace zsys {

std::string UserInterfaceLanguage() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (!value) continue;
    // LANGUAGE is a priority list ("fr:en"); only its first entry is the user's first choice.
    std::size_t entry = std::strcspn(value, ":");
    std::size_t letters = std::strcspn(value, "_.@:");
    if (letters > entry) letters = entry;
    if (letters == 0) continue;
    return std::string(value, letters);
  }
  return {};
}

}  // namespace zsys

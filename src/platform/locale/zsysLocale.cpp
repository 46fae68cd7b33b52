#include "platform/locale/zsysLocale.h"

#include <locale.h>

#include <cstdlib>
#include <cstring>

namespace zsys {

namespace {

locale_t CLocale() {
  // Made once and kept for the life of the process.
  static locale_t s_c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return s_c;
}

}  // namespace

CLocaleScope::CLocaleScope() : m_pPrevious(nullptr) {
  locale_t c = CLocale();
  if (c != static_cast<locale_t>(0)) m_pPrevious = uselocale(c);
}

CLocaleScope::~CLocaleScope() {
  if (m_pPrevious != nullptr) uselocale(static_cast<locale_t>(m_pPrevious));
}

std::string UserInterfaceLanguage() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (!value) continue;
    // LANGUAGE is a priority list ("fr:en"); only its first entry is the user's first choice.
    std::size_t entry = std::strcspn(value, ":");
    std::size_t letters = std::strcspn(value, "_.@:");
    if (letters > entry) letters = entry;
    if (letters == 0) continue;
    const std::string result(value, letters);
    if (result == "C" || result == "POSIX") return "en";
    return result;
  }
  return {};
}

}  // namespace zsys

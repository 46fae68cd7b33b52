#include "platform/locale/zsysLocale.h"

#include <locale.h>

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

}  // namespace zsys

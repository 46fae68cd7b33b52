#pragma once
// Locale services: the "C" locale for numbers in data files, and the language the user chose for the
// system's interface.

#include <string>

namespace zsys {

// Numbers in data files are written and read with '.' as the decimal point whatever locale a
// library may have set for the process: this scope switches the calling thread to the "C" locale
// for formatting and scanning, and back when it ends.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  void* m_pPrevious;
};

// The language letters of the user's interface locale, as the environment gives it: the first
// non-empty of LANGUAGE (its first ':'-separated entry), LC_ALL, LC_MESSAGES and LANG, cut before the
// first '_', '.' or '@' ("ru_RU.UTF-8" gives "ru"). The C and POSIX locales ("C.UTF-8" too) give
// "en": their messages are the untranslated English ones, and a machine set up without a language
// choice (a container, a CI runner) should not read the game in the program's initial French.
// Empty when none is set.
std::string UserInterfaceLanguage();

}  // namespace zsys

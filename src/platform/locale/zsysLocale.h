#pragma once
// The language the user chose for the system's interface.

#include <string>

namespace zsys {

// The language letters of the user's interface locale, as the environment gives it: the first
// non-empty of LANGUAGE (its first ':'-separated entry), LC_ALL, LC_MESSAGES and LANG, cut before the
// first '_', '.' or '@' ("ru_RU.UTF-8" gives "ru", "C.UTF-8" gives "C"). Empty when none is set.
std::string UserInterfaceLanguage();

}  // namespace zsys

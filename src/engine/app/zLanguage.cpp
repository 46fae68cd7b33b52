#include "engine/app/zLanguage.h"

#include "common/core/zCommandLine.h"
#include "common/files/zLocalText.h"
#include "engine/app/zLanguageListeners.h"
#include "platform/locale/zsysLocale.h"

#include <cctype>

namespace {

struct zSLanguageTable {
  zCString m_asCodes[zLANGUAGE_COUNT];
  zCString m_asNames[zLANGUAGE_COUNT];
};

// Built on first use: every reader (the start-up language, sentence tables, the audio module) comes
// after static initialisation, and the entries only reference their literals.
const zSLanguageTable& LanguageTable() {
  static const zSLanguageTable s_table = {
      {"EN"_zl, "FR"_zl, "DE"_zl, "ES"_zl, "IT"_zl, "PT"_zl, "NL"_zl, "NO"_zl,
       "SV"_zl, "FI"_zl, "PL"_zl, "CS"_zl, "SK"_zl, "EL"_zl, "RO"_zl, "BG"_zl,
       "HU"_zl, "UK"_zl, "RU"_zl, "JP"_zl, "ZH"_zl, "KO"_zl, "C0"_zl, "C1"_zl},
      {"English"_zl,  "French"_zl,    "German"_zl,    "Spanish"_zl,   "Italian"_zl,   "Portuguese"_zl,
       "Dutch"_zl,    "Norwegian"_zl, "Swedish"_zl,   "Finnish"_zl,   "Polish"_zl,    "Czech"_zl,
       "Slovak"_zl,   "Greek"_zl,     "Romanian"_zl,  "Bulgarian"_zl, "Hungarian"_zl, "Ukrainian"_zl,
       "Russian"_zl,  "Japanese"_zl,  "Chinese"_zl,   "Korean"_zl,    "Custom0"_zl,   "Custom1"_zl},
  };
  return s_table;
}

const zCString& EmptyString() {
  static const zCString s_empty;
  return s_empty;
}

// The languages the system's interface language is recognised as.
struct zSSystemLanguage {
  const zCharA* m_pszLetters;
  zUInt32 m_uLanguage;
};
constexpr zSSystemLanguage kSystemLanguages[] = {
    {"de", 2}, {"en", 0}, {"es", 3}, {"fr", 1}, {"it", 4}, {"ko", 21}, {"pl", 10}, {"pt", 5}, {"ru", 18},
};

// The value of "-loc" behind its separator: a code ("fr", "DE") or a name of the table ("German"),
// letter case ignored. The whole value must match: "-loc=frx" names no language.
zUInt32 FindLanguageOption(const zCharA* pszValue) {
  const zCStringView value = zCStringView::FromSz(pszValue);
  if (value.IsEmpty()) return zLANGUAGE_NONE;
  const zSLanguageTable& table = LanguageTable();
  for (zUInt32 i = 0; i < zLANGUAGE_COUNT; ++i)
    if (value.EqualsNoCase(table.m_asCodes[i])) return i;
  for (zUInt32 i = 0; i < zLANGUAGE_COUNT; ++i)
    if (value.EqualsNoCase(table.m_asNames[i])) return i;
  return zLANGUAGE_NONE;
}

}  // namespace

zUInt32 zGetCurrentLanguage() { return zGetLocalTextCurrentLanguage(); }

const zCString& zGetCurrentLanguageCode() { return zGetLanguageCode(zGetCurrentLanguage()); }

void zSetCurrentLanguage(zUInt32 uLanguage) {
  zNotifyLanguageChangeListeners(zGetCurrentLanguage(), uLanguage);
  zSetLocalTextCurrentLanguage(uLanguage);
}

const zCString& zGetLanguageCode(zUInt32 uLanguage) {
  return uLanguage < zLANGUAGE_COUNT ? LanguageTable().m_asCodes[uLanguage] : EmptyString();
}

const zCString& zGetLanguageName(zUInt32 uLanguage) {
  return uLanguage < zLANGUAGE_COUNT ? LanguageTable().m_asNames[uLanguage] : EmptyString();
}

zUInt32 zFindLanguageByCode(const zCharA* pszText) {
  if (!pszText || !pszText[0]) return zLANGUAGE_NONE;
  // The second character may be the terminator: a one-letter text then matches no code.
  const zCharA c0 = zCharA(std::toupper(static_cast<unsigned char>(pszText[0])));
  const zCharA c1 = zCharA(std::toupper(static_cast<unsigned char>(pszText[1])));
  const zSLanguageTable& table = LanguageTable();
  for (zUInt32 i = 0; i < zLANGUAGE_COUNT; ++i)
    if (table.m_asCodes[i][0] == c0 && table.m_asCodes[i][1] == c1) return i;
  return zLANGUAGE_NONE;
}

zUInt32 zFindLanguageByName(const zCStringView& name) {
  const zSLanguageTable& table = LanguageTable();
  for (zUInt32 i = 0; i < zLANGUAGE_COUNT; ++i)
    if (name.Equals(table.m_asNames[i])) return i;
  return zLANGUAGE_NONE;
}

zUInt32 zGetSystemLanguage() {
  const std::string letters = zsys::UserInterfaceLanguage();
  for (const zSSystemLanguage& entry : kSystemLanguages)
    if (letters == entry.m_pszLetters) return entry.m_uLanguage;
  return zLANGUAGE_NONE;
}

void zInitLocalCurrentLanguage(bool bStart) {
  if (!bStart) return;
  if (const zCCommandLine* pCommandLine = zCurrentCommandLine.Get()) {
    if (const zCharA* pszRest = pCommandLine->FindPrefix("-loc")) {
      // One separator character of any kind ("=" and ":" alike); nothing behind "-loc" matches nothing.
      if (pszRest[0]) {
        const zUInt32 uLanguage = FindLanguageOption(pszRest + 1);
        if (uLanguage != zLANGUAGE_NONE) {
          zSetLocalTextCurrentLanguage(uLanguage);
          return;
        }
      }
    }
  }
  const zUInt32 uSystem = zGetSystemLanguage();
  if (uSystem != zLANGUAGE_NONE) zSetLocalTextCurrentLanguage(uSystem);
}

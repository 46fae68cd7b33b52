#include "common/core/zCharApprox.h"

#include <utf8.h>

#include <iterator>
#include <string>

namespace {

// Stand-ins by block, 0 for none. Latin-1 from U+00A0, Latin Extended-A from U+0100 and the basic
// Cyrillic letters from U+0410, as strings indexed by the code point's offset in its block.
constexpr char kLatin1[] =
    " !cL\0Y\0\0\0c\0\"\0\0ro"            // A0-AF
    "o\0" "23'u\0\0\0" "1\0\"\0\0\0?"     // B0-BF
    "AAAAAA\0CEEEEIIII"                   // C0-CF
    "\0NOOOOOxOUUUUY\0B"                  // D0-DF
    "aaaaaa\0ceeeeiiii"                   // E0-EF
    "\0nooooo/ouuuuy\0y";                 // F0-FF
// One byte per code point plus the closing null. The literals are split before digits because "\0"
// followed by "2" would be read as one octal escape and shift every later entry.
static_assert(sizeof(kLatin1) == 96 + 1);

constexpr char kLatinExtendedA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi"  // 100-131
    "\0\0JjKk\0LlLlLlLlLlNnNnNnn\0\0OoOoOo\0\0"            // 132-153
    "RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzsb";      // 154-180
static_assert(sizeof(kLatinExtendedA) == 0x181 - 0x100 + 1);

// U+0410 to U+044F; some letters stand for a Latin letter with a diacritic, itself approximated
// again by the caller.
constexpr zUInt16 kCyrillic[64] = {
    'A', 'B', 'V', 'G', 'D', 'E', 0x17D, 'Z', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',                 // 410-41F
    'R', 'S', 'T', 'U', 'F', 'H', 'C', 0x10C, 0x160, 0x15C, '"', 'Y', '\'', 0xC8, 0xDB, 0xC2,         // 420-42F
    'a', 'b', 'v', 'g', 'd', 'e', 0x17E, 'z', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p',                 // 430-43F
    'r', 's', 't', 'u', 'f', 'h', 'c', 0x10D, 0x161, 0x15D, '"', 'y', '\'', 0xE8, 0xFB, 0xE2};        // 440-44F

struct zSMultiForm {
  zUInt32 m_uCodePoint;
  zUInt32 m_uCount;
  zUInt32 m_auForm[4];
};

// Where the multi-character forms differ from the single stand-ins. Sorted by code point.
constexpr zSMultiForm kMultiForms[] = {
    {0x0022, 2, {'\'', '\''}},   {0x00A9, 3, {'(', 'c', ')'}}, {0x00AE, 3, {'(', 'r', ')'}},
    {0x00B1, 2, {'+', '-'}},     {0x00B2, 2, {'^', '2'}},      {0x00B3, 2, {'^', '3'}},
    {0x00B9, 2, {'^', '1'}},     {0x00BC, 3, {'1', '/', '4'}}, {0x00BD, 3, {'1', '/', '2'}},
    {0x00BE, 3, {'3', '/', '4'}}, {0x00C6, 2, {'A', 'E'}},     {0x00DF, 2, {'s', 's'}},
    {0x00E6, 2, {'a', 'e'}},     {0x0132, 2, {'I', 'J'}},      {0x0133, 2, {'i', 'j'}},
    {0x0152, 2, {'O', 'E'}},     {0x0153, 2, {'o', 'e'}},      {0x0425, 0, {}},
    {0x0429, 0, {}},             {0x0445, 0, {}},              {0x0449, 0, {}},
    {0x2020, 1, {'+'}},          {0x2021, 2, {'+', '+'}},      {0x2025, 2, {'.', '.'}},
    {0x2026, 3, {'.', '.', '.'}}, {0x2030, 4, {0xB0, '/', 'o', 'o'}},
};

// Null means that the code point has no entry, which differs from an entry with a count of 0.
const zSMultiForm* FindMultiForm(zUInt32 cp) {
  for (const zSMultiForm& f : kMultiForms)
    if (f.m_uCodePoint == cp) return &f;
  return nullptr;
}

// Stand-ins of a transliteration of 256 and above are transliterated again; the tables never lead
// back, so a few rounds always end.
constexpr int kMaxRounds = 4;

// Works depth first, so the characters keep their order. U+0416 gives U+017D in round 0, which
// gives 'Z' in round 1, and the result is 1. U+2030 appends 0xB0 as it is, since only results of
// 256 and above go round again.
zUInt32 AppendTransliteration(zUInt32 cp, zCString& out, int round) {
  zUInt32 form[4];
  const zUInt32 n = zTransliterateCodePoint(cp, form);
  zUInt32 appended = 0;
  for (zUInt32 i = 0; i < n; ++i) {
    if (form[i] < 256) {
      out.AppendChar(zCharA(form[i]));
      ++appended;
    } else if (round < kMaxRounds) {
      appended += AppendTransliteration(form[i], out, round + 1);
    }
  }
  return appended;
}

}  // namespace

zUInt32 zApproximateCodePoint(zUInt32 cp) {
  if (cp == 0x22 || cp == 0x60) return '\'';
  if (cp >= 0xA0 && cp <= 0xFF) return zUInt8(kLatin1[cp - 0xA0]);
  if (cp >= 0x100 && cp <= 0x180) return zUInt8(kLatinExtendedA[cp - 0x100]);
  if (cp >= 0x410 && cp <= 0x44F) return kCyrillic[cp - 0x410];
  switch (cp) {
    // These two letters lie outside the kCyrillic range; they give Latin letters with a diaeresis,
    // which kLatin1 reduces to 'E' and 'e' on another call.
    case 0x401: return 0xCB;
    case 0x451: return 0xEB;
    case 0x2002: case 0x2003: return ' ';
    case 0x2012: case 0x2013: case 0x2014: case 0x2015: return '-';
    case 0x2018: case 0x2019: case 0x2032: return '\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return '"';
    case 0x2022: case 0x2023: case 0x2024: return '.';
    default: return 0;
  }
}

// Unlike zApproximateCodePoint, this has no Cyrillic and turns typographic double quotes into the
// apostrophe. A chain such as U+2039, '"', '\'' ends with 0 on the third call.
zUInt32 zFallbackChar(zUInt32 cp) {
  if (cp < 0x80) return (cp == 0x22 || cp == 0x60) ? zUInt32('\'') : 0;
  if (cp >= 0xA0 && cp <= 0xFF) return zUInt8(kLatin1[cp - 0xA0]);
  if (cp >= 0x100 && cp <= 0x17F) return zUInt8(kLatinExtendedA[cp - 0x100]);
  if (cp >= 0x2000 && cp <= 0x200A) return ' ';
  switch (cp) {
    case 0x2018: case 0x2019: case 0x201A: case 0x201B:
    case 0x201C: case 0x201D: case 0x201E: case 0x201F:
    case 0x2032: case 0x2033: return '\'';
    case 0x2039: case 0x203A: return '"';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: return '-';
    default: return 0;
  }
}

zUInt32 zTransliterateCodePoint(zUInt32 cp, zUInt32 auOut[4]) {
  if (const zSMultiForm* f = FindMultiForm(cp)) {
    for (zUInt32 i = 0; i < f->m_uCount; ++i) auOut[i] = f->m_auForm[i];
    return f->m_uCount;
  }
  const zUInt32 c = zApproximateCodePoint(cp);
  if (c == 0) return 0;
  auOut[0] = c;
  return 1;
}

zUInt32 zAppendTransliteration(zUInt32 cp, zCString& out) { return AppendTransliteration(cp, out, 0); }

// Text already in out stays. Indices count units of the input, not of out, which can grow faster:
// U+2026 is one unit but three characters. For 'a', U+0416, U+20AC it appends "aZ?" and reports
// index 1 and count 1 as approximated, index 2 and count 1 as unmapped.
void zNarrowText(const zCStringViewW& text, zCString& out, zInt& iFirstApproximated, zInt& iApproximated,
                 zInt& iFirstUnmapped, zInt& iUnmapped) {
  iFirstApproximated = iFirstUnmapped = -1;
  iApproximated = iUnmapped = 0;
  const zUInt32 n = text.GetLength();
  for (zUInt32 i = 0; i < n; ++i) {
    const zUInt32 c = text[i];
    if (c < 256) {
      out.AppendChar(zCharA(c));
    } else if (zAppendTransliteration(c, out) != 0) {
      if (iFirstApproximated < 0) iFirstApproximated = zInt(i);
      ++iApproximated;
    } else {
      out.AppendChar('?');
      if (iFirstUnmapped < 0) iFirstUnmapped = zInt(i);
      ++iUnmapped;
    }
  }
}

bool zEncodeUtf8Text(const zCTArray<zUInt32>& codePoints, zCString& out) {
  std::string utf8;
  for (zUInt32 cp : codePoints) {
    // Checked first because utf8::append throws on such values. The text is built in a local
    // string, so leaving here does not touch out.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    utf8::append(char32_t(cp), std::back_inserter(utf8));
  }
  out.Assign(zCStringView(utf8.data(), zUInt32(utf8.size())));
  return true;
}

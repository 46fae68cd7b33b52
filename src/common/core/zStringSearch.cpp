// Engine string: views of parts, search, tests and comparison. Nothing here allocates.

#include "common/core/zString.h"

#include "common/core/zStringPrivate.h"
#include "common/core/zTextUtils.h"

#include <strings.h>

#include <cstring>

using zStringDetail::SzLength;
using zStringDetail::ToLower;
using zStringDetail::ToUpper;
using zStringDetail::Unsigned;

namespace {

const zCharA* SzFind(const zCharA* pszText, const zCharA* pszSearch) { return std::strstr(pszText, pszSearch); }
const zCharW* SzFind(const zCharW* pszText, const zCharW* pszSearch) {
  // An empty search text matches at the start, as with strstr. Without this line an empty text
  // would skip the loop and report no match.
  if (!*pszSearch) return pszText;
  for (; *pszText; ++pszText) {
    // Each position is compared afresh from the start of the search text. The terminator of
    // pszText differs from the nonzero search character it meets, so the inner loop cannot run
    // past it.
    zSize i = 0;
    while (pszSearch[i] && pszText[i] == pszSearch[i]) ++i;
    if (!pszSearch[i]) return pszText;
  }
  return nullptr;
}

// Counted comparison that stops at the terminators, as strncmp does.
int SzCompareN(const zCharA* pA, const zCharA* pB, zSize n) { return std::strncmp(pA, pB, n); }
int SzCompareN(const zCharW* pA, const zCharW* pB, zSize n) {
  for (zSize i = 0; i < n; ++i) {
    if (pA[i] != pB[i]) return pA[i] < pB[i] ? -1 : 1;
    if (!pA[i]) return 0;
  }
  return 0;
}

// Case-insensitive comparison with lower-case folding, as strcasecmp does.
int SzCompareNoCase(const zCharA* pA, const zCharA* pB) { return strcasecmp(pA, pB); }
int SzCompareNoCase(const zCharW* pA, const zCharW* pB) {
  for (;; ++pA, ++pB) {
    const int a = ToLower(*pA);
    const int b = ToLower(*pB);
    // The size of the difference has no meaning; callers may use only the sign.
    if (a != b) return a - b;
    if (!a) return 0;
  }
}

template <class T>
const T* SzFindChar(const T* pszText, T c) {
  for (;; ++pszText) {
    // The character is tested before the terminator, so searching for 0 yields the terminator's
    // position instead of null.
    if (*pszText == c) return pszText;
    if (!*pszText) return nullptr;
  }
}

template <class T>
const T* SzFindLastChar(const T* pszText, T c) {
  const T* pFound = nullptr;
  for (;; ++pszText) {
    // Tested before the end check, so a search for 0 returns the terminator here as well.
    if (*pszText == c) pFound = pszText;
    if (!*pszText) return pFound;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Views

template <class T>
zCTStringView<T> zCTStringView<T>::ViewFrom(zUInt32 uPos) const {
  const zUInt32 uLength = GetLength();
  // The position must not exceed the length. The end itself gives the default empty view rather
  // than a pointer to this text's terminator.
  if (uPos == uLength) return zCTStringView();
  const T* p = m_pText + uPos;
  // A tail that starts at an embedded zero is the empty view: its length must not run past the
  // shared empty text it points to.
  if (!*p) return zCTStringView();
  // The tail is always marked transient and inherits the not-owned bit of the source. From "hello"
  // at position 2 it points to the first 'l' and has length 3.
  return zCTStringView(p, zSTRING_TRANSIENT | (m_uLength & zSTRING_NOT_OWNED) | (uLength - uPos));
}

// Moves this view itself forward, where ViewFrom returns a new one. The caller must keep n within
// the length, since the subtraction would wrap otherwise.
template <class T>
void zCTStringView<T>::Skip(zUInt32 n) {
  const zUInt32 uLength = GetLength();
  if (n == uLength) {
    Clear();
    return;
  }
  m_pText += n;
  // The flag bits are carried over unchanged; ViewFrom, by contrast, always adds the transient
  // bit.
  m_uLength = (m_uLength & zSTRING_FLAGS) | (uLength - n);
}

// ---------------------------------------------------------------------------------------------------
// Search

template <class T>
zCTStringView<T> zCTStringView<T>::FindChar(T c) const {
  // The terminator is not offered as a match, and a search for 0 stops here even if the text has
  // an embedded zero. FindLastChar does accept 0.
  if (c == 0) return zCTStringView();
  const zUInt32 uLength = GetLength();
  for (zUInt32 i = 0; i < uLength; ++i)
    if (m_pText[i] == c) return ViewFrom(i);
  return zCTStringView();
}

// The index runs from the length down to 0; testing before decrementing ends the loop without an
// unsigned wrap. A hit on the terminator and a miss both come back as an empty view, so the result
// does not tell them apart.
template <class T>
zCTStringView<T> zCTStringView<T>::FindLastChar(T c) const {
  // The terminator is examined first, so searching for 0 finds the end.
  for (zUInt32 i = GetLength() + 1; i-- > 0;)
    if (m_pText[i] == c) return ViewFrom(i);
  return zCTStringView();
}

// The search runs to the terminators, so text behind an embedded zero is not reached. An empty
// search text matches at position 0 and returns a view of the text from its start.
template <class T>
zCTStringView<T> zCTStringView<T>::FindText(const zCTStringView& search) const {
  const T* p = SzFind(m_pText, search.m_pText);
  return p ? ViewFrom(zUInt32(p - m_pText)) : zCTStringView();
}

template <class T>
zCTStringView<T> zCTStringView<T>::FindLastText(const zCTStringView& search) const {
  const zUInt32 uLength = GetLength();
  const zUInt32 uSearch = search.GetLength();
  // Must come before the subtraction below, which would wrap for a search text longer than this
  // one.
  if (uSearch > uLength) return zCTStringView();
  // Starts at the last position where the search text fits and goes backwards. For "ab" in "abab"
  // the first position tried is 4 - 2 = 2, which matches. An empty search text matches at the very
  // end and so gives the empty view.
  for (zUInt32 uPos = uLength - uSearch + 1; uPos-- > 0;)
    if (std::memcmp(m_pText + uPos, search.m_pText, zSize(uSearch) * sizeof(T)) == 0) return ViewFrom(uPos);
  return zCTStringView();
}

template <class T>
const T* zCTStringView<T>::FindTextNoCase(const T* pszText, const T* pszSearch) {
  // An empty search text counts as not found, unlike in FindText and Contains.
  if (!*pszSearch) return nullptr;
  // Folded once, this character filters the start positions cheaply; the remaining characters are
  // compared only where it matches, hence i starts at 1.
  const int first = ToUpper(pszSearch[0]);
  for (; *pszText; ++pszText) {
    if (ToUpper(*pszText) != first) continue;
    zSize i = 1;
    while (pszSearch[i] && ToUpper(pszText[i]) == ToUpper(pszSearch[i])) ++i;
    if (!pszSearch[i]) return pszText;
  }
  return nullptr;
}

// A missing character gives the shared empty text instead of null, so the result can be read
// without a check. It then does not point into pszText, and position arithmetic against pszText
// would be invalid.
template <class T>
const T* zCTStringView<T>::FindCharOrEmpty(const T* pszText, T c) {
  const T* p = SzFindChar(pszText, c);
  return p ? p : zEmptyText<T>();
}

// Returns null when the character is missing, and the terminator's position when c is 0.
template <class T>
const T* zCTStringView<T>::FindFirstChar(const T* pszText, T c) {
  return SzFindChar(pszText, c);
}

template <class T>
const T* zCTStringView<T>::FindLastCharSz(const T* pszText, T c) {
  return SzFindLastChar(pszText, c);
}

// ---------------------------------------------------------------------------------------------------
// Tests

template <class T>
bool zCTStringView<T>::StartsWith(const zCTStringView& prefix) const {
  // A text shorter than the prefix differs at its terminator, so no length test is needed. An
  // empty prefix compares zero characters and is accepted.
  return SzCompareN(m_pText, prefix.m_pText, prefix.GetLength()) == 0;
}

template <class T>
bool zCTStringView<T>::StartsWith(const T* pszPrefix) const {
  return SzCompareN(m_pText, pszPrefix, SzLength(pszPrefix)) == 0;
}

// Compares at most n characters: "ab" and "ab" are equal for n = 5 because both end together,
// while "abc" and "abd" are equal for n = 2.
template <class T>
bool zCTStringView<T>::EqualN(const T* pA, const T* pB, zUInt32 n) {
  return SzCompareN(pA, pB, n) == 0;
}

template <class T>
bool zCTStringView<T>::EndsWith(const zCTStringView& suffix) const {
  const zUInt32 uLength = GetLength();
  const zUInt32 uSuffix = suffix.GetLength();
  // The length test comes first and keeps the offset from wrapping. CutSuffix relies on this
  // before it shortens a string. An empty suffix compares zero bytes and is accepted.
  return uLength >= uSuffix &&
         std::memcmp(m_pText + (uLength - uSuffix), suffix.m_pText, zSize(uSuffix) * sizeof(T)) == 0;
}

template <class T>
bool zCTStringView<T>::EndsWithNoCase(const zCTStringView& suffix) const {
  const zUInt32 uLength = GetLength();
  const zUInt32 uSuffix = suffix.GetLength();
  // No count is passed: the compared tail begins uSuffix characters before the end, so both sides
  // normally reach their terminators together.
  return uLength >= uSuffix && SzCompareNoCase(m_pText + (uLength - uSuffix), suffix.m_pText) == 0;
}

template <class T>
bool zCTStringView<T>::IsUpperChar(T c) {
  // Bytes from 0x80 up would be negative as a signed char, which isupper does not accept, so they
  // are widened as unsigned. Wide values above 0xFF are rejected before the call for the same
  // reason. The C locale decides the rest.
  return Unsigned(c) <= 0xFF && std::isupper(int(Unsigned(c))) != 0;
}

// An empty text is contained in every text, including an empty one. This answer is clearer than
// testing the view from FindText, which may be empty for a match too.
template <class T>
bool zCTStringView<T>::Contains(const zCTStringView& text) const {
  return SzFind(m_pText, text.m_pText) != nullptr;
}

template <class T>
bool zCTStringView<T>::ContainsChar(T c) const {
  // The loop covers the counted characters without the terminator, so a search for 0 succeeds only
  // on an embedded zero.
  const zUInt32 uLength = GetLength();
  for (zUInt32 i = 0; i < uLength; ++i)
    if (m_pText[i] == c) return true;
  return false;
}

template <class T>
bool zCTStringView<T>::ContainsCharNoCase(T c) const {
  return zFindCharNoCase(c, m_pText) != nullptr;
}

// An empty text gives true for every c, since no character contradicts it; callers that need at
// least one character must test the length as well.
template <class T>
bool zCTStringView<T>::ConsistsOf(T c) const {
  const zUInt32 uLength = GetLength();
  for (zUInt32 i = 0; i < uLength; ++i)
    if (m_pText[i] != c) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Comparison

template <class T>
bool zCTStringView<T>::Equals(const zCTStringView& other) const {
  const zUInt32 uLength = GetLength();
  // Different lengths decide at once, and only equal lengths make the byte count valid for both
  // buffers. Embedded zeros are compared like other characters.
  return uLength == other.GetLength() && zMemEqual(m_pText, other.m_pText, zSize(uLength) * sizeof(T));
}

// Characters are ordered by unsigned value, so byte 0xE9 sorts after 'z' even where char is
// signed. If the common part is equal the shorter text comes first: "ab" against "abc" gives -1.
template <class T>
int zCTStringView<T>::Compare(const zCTStringView& other) const {
  const zUInt32 uA = GetLength();
  const zUInt32 uB = other.GetLength();
  const zUInt32 n = uA < uB ? uA : uB;
  for (zUInt32 i = 0; i < n; ++i) {
    const unsigned a = Unsigned(m_pText[i]);
    const unsigned b = Unsigned(other.m_pText[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return uA == uB ? 0 : (uA < uB ? -1 : 1);
}

// Unlike Compare this stops at the terminators, ignoring what follows an embedded zero, and its
// result is not limited to -1, 0 and 1.
template <class T>
int zCTStringView<T>::CompareNoCase(const zCTStringView& other) const {
  return SzCompareNoCase(m_pText, other.m_pText);
}

// Uses the same unsigned order as Compare for plain zero-terminated texts. A shorter text comes
// first because its terminator is less than the other's next character.
template <class T>
int zCTStringView<T>::SzCompare(const T* pA, const T* pB) {
  for (;; ++pA, ++pB) {
    const unsigned a = Unsigned(*pA);
    const unsigned b = Unsigned(*pB);
    if (a != b) return a < b ? -1 : 1;
    if (!a) return 0;
  }
}

// The templates are defined only in this source file, so each method that other files call must be
// listed here, and a changed signature must be changed in both places.
#define zSTRING_INSTANTIATE(T)                                                                  \
  template zCTStringView<T> zCTStringView<T>::ViewFrom(zUInt32) const;                          \
  template void zCTStringView<T>::Skip(zUInt32);                                                \
  template zCTStringView<T> zCTStringView<T>::FindChar(T) const;                                \
  template zCTStringView<T> zCTStringView<T>::FindLastChar(T) const;                            \
  template zCTStringView<T> zCTStringView<T>::FindText(const zCTStringView<T>&) const;          \
  template zCTStringView<T> zCTStringView<T>::FindLastText(const zCTStringView<T>&) const;      \
  template const T* zCTStringView<T>::FindTextNoCase(const T*, const T*);                       \
  template const T* zCTStringView<T>::FindCharOrEmpty(const T*, T);                             \
  template const T* zCTStringView<T>::FindFirstChar(const T*, T);                               \
  template const T* zCTStringView<T>::FindLastCharSz(const T*, T);                              \
  template bool zCTStringView<T>::StartsWith(const zCTStringView<T>&) const;                    \
  template bool zCTStringView<T>::StartsWith(const T*) const;                                   \
  template bool zCTStringView<T>::EqualN(const T*, const T*, zUInt32);                          \
  template bool zCTStringView<T>::EndsWith(const zCTStringView<T>&) const;                      \
  template bool zCTStringView<T>::EndsWithNoCase(const zCTStringView<T>&) const;                \
  template bool zCTStringView<T>::IsUpperChar(T);                                               \
  template bool zCTStringView<T>::Contains(const zCTStringView<T>&) const;                      \
  template bool zCTStringView<T>::ContainsChar(T) const;                                        \
  template bool zCTStringView<T>::ContainsCharNoCase(T) const;                                  \
  template bool zCTStringView<T>::ConsistsOf(T) const;                                          \
  template bool zCTStringView<T>::Equals(const zCTStringView<T>&) const;                        \
  template int zCTStringView<T>::Compare(const zCTStringView<T>&) const;                        \
  template int zCTStringView<T>::CompareNoCase(const zCTStringView<T>&) const;                  \
  template int zCTStringView<T>::SzCompare(const T*, const T*);

zSTRING_INSTANTIATE(zCharA)
zSTRING_INSTANTIATE(zCharW)
#undef zSTRING_INSTANTIATE

// Engine string: split, replace and remove.
//
// None of these writes into text the string does not own: a referencing string copies its text
// (MakeOwned or Grow) at the first change, and a text without occurrences is never copied, except
// by ReplaceText, which always rebuilds.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zStringPrivate.h"

#include <cstring>
#include <strings.h>

namespace {

inline int CompareN(const zCharA* a, const zCharA* b, zUInt32 n) { return std::strncmp(a, b, n); }
inline int CompareN(const zCharW* a, const zCharW* b, zUInt32 n) {
  for (zUInt32 i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    // Equal characters that are both zero end the two texts together; going on would read past the
    // terminators.
    if (a[i] == 0) return 0;
  }
  return 0;
}

inline int CompareNoCaseN(const zCharA* a, const zCharA* b, zUInt32 n) { return strncasecmp(a, b, n); }
inline int CompareNoCaseN(const zCharW* a, const zCharW* b, zUInt32 n) {
  for (zUInt32 i = 0; i < n; ++i) {
    const int ca = zStringDetail::ToLower(a[i]), cb = zStringDetail::ToLower(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}

// Has the signature RemoveAll expects of its comparer. Fewer than n characters may remain at pAt:
// "ab" against "abc" already differs at the terminator, so nothing behind it is read.
template <class T>
bool EqualsExact(const T* pAt, const T* pText, zUInt32 n) {
  return CompareN(pAt, pText, n) == 0;
}

template <class T>
bool EqualsNoCase(const T* pAt, const T* pText, zUInt32 n) {
  return CompareNoCaseN(pAt, pText, n) == 0;
}

// Steps 1-2 of replacing: walk the source up to its terminator, appending the replacement for every
// occurrence and every other character as it is. Returns the number of replacements.
template <class T>
zUInt32 AppendWithReplacements(const T* p, zCTString<T>& out, const zCTStringView<T>& search,
                               const zCTStringView<T>& replacement) {
  // Must not be zero, or a match would never move p forward. Both callers return early on an empty
  // search text.
  const zUInt32 n = search.GetLength();
  zUInt32 uCount = 0;
  while (*p != 0) {
    if (CompareN(p, search.GetText(), n) == 0) {
      out.Append(replacement);
      ++uCount;
      // The whole occurrence is stepped over, so matches do not overlap and the inserted text is
      // not searched again. Replacing "aa" by "b" in "aaa" gives "ba" and a count of 1.
      p += n;
    } else {
      out.AppendChar(*p);
      ++p;
    }
  }
  return uCount;
}

}  // namespace

template <class T>
void zCTString<T>::Split(zCTArray<zCTString>& parts, const View& source, T separator, bool bKeepEmpty) {
  // The array is cleared first, so a source that is one of its strings is read from a copy.
  const void* pSource = &source;
  // The test goes by the address of the view object itself, from the first string of the array up
  // to its end. The local copy lies outside that range, so the nested call proceeds normally.
  if (pSource >= static_cast<const void*>(parts.begin()) && pSource < static_cast<const void*>(parts.end())) {
    const zCTString copy(source);
    Split(parts, copy, separator, bKeepEmpty);
    return;
  }
  parts.Clear();
  const zUInt32 uLength = source.GetLength();
  const T* p = source.GetText();
  // Inserting at the current count opens a slot at the end of the array, and placement new
  // constructs the string there. An empty piece stays as constructed.
  auto add = [&parts, &source](zUInt32 uStart, zUInt32 uCount) {
    zCTString* s = new (parts.InsertAt(parts.GetCount())) zCTString();
    // Always a copy, even of a literal source: AppendRange on an empty string copies.
    if (uCount) s->AppendRange(source, uStart, uCount);
  };
  zUInt32 uStart = 0;
  for (zUInt32 i = 0; i < uLength; ++i) {
    if (p[i] != separator) continue;
    // A piece is empty when the separator stands right at uStart. "a,,b" gives "a", "", "b" with
    // bKeepEmpty and "a", "b" without it.
    if (i > uStart || bKeepEmpty) add(uStart, i - uStart);
    uStart = i + 1;
  }
  // The last piece has no separator behind it. For "a," uStart and uLength are both 2, so the
  // empty tail is added only with bKeepEmpty; likewise an empty source gives one empty string or
  // none.
  if (uStart < uLength || bKeepEmpty) add(uStart, uLength - uStart);
}

template <class T>
zUInt32 zCTString<T>::ReplaceText(const View& search, const View& replacement) {
  // An empty search text would match everywhere without advancing.
  if (search.GetLength() == 0) return 0;
  // The result grows in a separate string, so this text stays unchanged while it is walked, and
  // search or replacement may refer to it.
  zCTString work;
  const zUInt32 uCount = AppendWithReplacements(this->GetText(), work, search, replacement);
  // Assigned as a copy even when nothing matched: a referencing string ends up owning its text.
  Assign(work.Transient());
  return uCount;
}

// The result is added behind what target already holds. With an empty search text nothing is
// added, not even the unchanged source.
template <class T>
void zCTString<T>::AppendReplaced(const View& source, zCTString& target, const View& search, const View& replacement) {
  if (search.GetLength() == 0) return;
  // Appending to the string being walked would overwrite its terminator and could move its buffer,
  // so the walk runs over a copy.
  if (static_cast<const void*>(&source) == static_cast<const void*>(&target)) {
    const zCTString copy(source);
    AppendWithReplacements(copy.GetText(), target, search, replacement);
    return;
  }
  AppendWithReplacements(source.GetText(), target, search, replacement);
}

template <class T>
zUInt32 zCTString<T>::ReplaceChar(T find, T replacement) {
  zUInt32 uCount = 0;
  const zUInt32 uLength = this->GetLength();
  for (zUInt32 i = 0; i < uLength; ++i) {
    if (this->m_pText[i] != find) continue;
    // Ownership is taken at the first match; later matches take the Text() path. The loop reads
    // m_pText afresh each time and so follows the switch to the new buffer. The length does not
    // change, so it needs no update.
    T* p = this->IsNotOwned() ? MakeOwned() : Text();
    p[i] = replacement;
    ++uCount;
  }
  return uCount;
}

// The comparer decides what counts as an occurrence, and each match removes exactly n characters.
// The first scan only reads, so a text without a match returns before any ownership change.
template <class T>
zUInt32 zCTString<T>::RemoveAll(const View& text, zFTextEquals pfEquals) {
  const zUInt32 n = text.GetLength();
  if (n == 0 || this->GetLength() == 0) return 0;
  const T* pSearch = text.GetText();
  zUInt32 i = 0;
  while (this->m_pText[i] != 0 && !pfEquals(this->m_pText + i, pSearch, n)) ++i;
  if (this->m_pText[i] == 0) return 0;

  // The first occurrence: from here on the text is rewritten in place.
  T* p = this->IsNotOwned() ? MakeOwned() : Text();
  // Removing "ab" from "xabyab" starts with uWrite 1, uRead 3 and length 4. The 'y' moves to
  // position 1, the match at 4 lowers the length to 2, and "xy" remains with a count of 2.
  zUInt32 uWrite = i;
  zUInt32 uRead = i + n;
  zUInt32 uCount = 1;
  zUInt32 uNewLength = this->GetLength() - n;
  while (p[uRead] != 0) {
    if (pfEquals(p + uRead, pSearch, n)) {
      uRead += n;
      uNewLength -= n;
      ++uCount;
    } else {
      // uWrite stays at least n behind uRead, so no unread character is overwritten. Text that
      // closes up is not searched again: removing "ab" from "aabb" leaves "ab".
      p[uWrite++] = p[uRead++];
    }
  }
  SetLength(uNewLength);
  return uCount;
}

template <class T>
zUInt32 zCTString<T>::RemoveAll(const View& text) {
  return RemoveAll(text, &EqualsExact<T>);
}

template <class T>
zUInt32 zCTString<T>::RemoveAllNoCase(const View& text) {
  return RemoveAll(text, &EqualsNoCase<T>);
}

// Runs by length rather than to the terminator, so characters behind an embedded zero are handled
// as well.
template <class T>
zUInt32 zCTString<T>::RemoveChar(T c) {
  const zUInt32 uLength = this->GetLength();
  zUInt32 i = 0;
  while (i < uLength && this->m_pText[i] != c) ++i;
  if (i == uLength) return 0;
  T* p = this->IsNotOwned() ? MakeOwned() : Text();
  // The first match is the first free place. For "a-b-" without '-', uWrite starts at 1, the 'b'
  // moves there, and the final uWrite of 2 is both the new length and, taken from 4, the count
  // removed.
  zUInt32 uWrite = i;
  for (zUInt32 uRead = i + 1; uRead < uLength; ++uRead)
    if (p[uRead] != c) p[uWrite++] = p[uRead];
  SetLength(uWrite);
  return uLength - uWrite;
}

// EndsWith has already established that the suffix is no longer than the text, so the subtraction
// cannot wrap. An empty suffix counts as found and leaves the length as it is.
template <class T>
bool zCTString<T>::CutSuffix(const View& suffix) {
  if (!this->EndsWith(suffix)) return false;
  SetLength(this->GetLength() - suffix.GetLength());
  return true;
}

// The old ending must match before anything is added: "a.txt" with ".txt" and ".bin" becomes
// "a.bin", while a text with another ending stays unchanged. An empty old ending makes this a
// plain append.
template <class T>
bool zCTString<T>::ReplaceSuffix(const View& oldEnding, const View& newEnding) {
  if (!CutSuffix(oldEnding)) return false;
  Append(newEnding);
  return true;
}

template <class T>
zUInt32 zCTString<T>::TrimEnd(T c) {
  const zUInt32 uLength = this->GetLength();
  zUInt32 n = 0;
  while (n < uLength && this->m_pText[uLength - 1 - n] == c) ++n;
  // SetLength is skipped when nothing was trimmed, so an unaffected string is not modified. A text
  // made up of c alone becomes empty.
  if (n) SetLength(uLength - n);
  return n;
}

// The string is built from the whole zero-terminated text and then cut, so n is an upper limit and
// a shorter text keeps its length.
template <class T>
zCTString<T> zCTString<T>::Truncated(const T* pszText, zUInt32 n) {
  zCTString s(pszText);
  if (s.GetLength() > n) s.SetLength(n);
  return s;
}

// Only the signatures listed here are available to other source files, for the two character types
// below; a new method of this file has to be added.
#define zSTRING_EDIT_INSTANTIATE(T)                                                                               \
  template void zCTString<T>::Split(zCTArray<zCTString<T>>&, const zCTStringView<T>&, T, bool);                   \
  template zUInt32 zCTString<T>::ReplaceText(const zCTStringView<T>&, const zCTStringView<T>&);                   \
  template void zCTString<T>::AppendReplaced(const zCTStringView<T>&, zCTString<T>&, const zCTStringView<T>&,     \
                                             const zCTStringView<T>&);                                            \
  template zUInt32 zCTString<T>::ReplaceChar(T, T);                                                               \
  template zUInt32 zCTString<T>::RemoveAll(const zCTStringView<T>&, zCTString<T>::zFTextEquals);                  \
  template zUInt32 zCTString<T>::RemoveAll(const zCTStringView<T>&);                                              \
  template zUInt32 zCTString<T>::RemoveAllNoCase(const zCTStringView<T>&);                                        \
  template zUInt32 zCTString<T>::RemoveChar(T);                                                                   \
  template bool zCTString<T>::CutSuffix(const zCTStringView<T>&);                                                 \
  template bool zCTString<T>::ReplaceSuffix(const zCTStringView<T>&, const zCTStringView<T>&);                    \
  template zUInt32 zCTString<T>::TrimEnd(T);                                                                      \
  template zCTString<T> zCTString<T>::Truncated(const T*, zUInt32);

zSTRING_EDIT_INSTANTIATE(zCharA)
zSTRING_EDIT_INSTANTIATE(zCharW)

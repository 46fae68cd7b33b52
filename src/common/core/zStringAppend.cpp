// Engine string: appending, concatenation and joining.

#include "common/core/zString.h"

#include "common/core/zStringPrivate.h"

#include <cstring>
#include <stdexcept>

using zStringDetail::CheckedLength;
using zStringDetail::CopyChars;

namespace {

}  // namespace

// A piece aliases this string when it is this very object or lies in its owned buffer: writing the
// result would then change the piece while it is read.
#define zSTRING_ALIASES(v) (static_cast<const void*>(&(v)) == static_cast<const void*>(this) || Overlaps(v))

template <class T>
zCTString<T>& zCTString<T>::Append(const View& v) {
  // A zero-length view returns before the length, the buffer or the ownership of this string is
  // touched.
  const zUInt32 uAdd = v.GetLength();
  if (uAdd == 0) return *this;
  const zUInt32 uOld = this->GetLength();
  // An empty string takes the view as it is: a literal is referenced, not copied.
  if (uOld == 0) return Assign(v);
  // Reserve may move or rewrite the buffer that v points into, so the characters are secured in a
  // separate object first. The second call then finds a source outside this string and takes the
  // direct path.
  if (zSTRING_ALIASES(v)) {
    const zCTString copy(v);
    return Append(copy);
  }
  // The sum is checked before Reserve runs, so a length_error leaves the string as it was. For
  // "ab" plus "cde", uOld is 2 and n is 5: the copy goes to p + 2 and the terminator to p[5].
  const zUInt32 n = CheckedLength(zSize(uOld) + uAdd);
  T* p = Reserve(n);
  CopyChars(p + uOld, v.GetText(), uAdd);
  p[n] = 0;
  SetLengthBits(n);
  return *this;
}

// A zero passed as c is stored and counted like other characters, so it becomes an embedded zero
// and the length still grows by one.
template <class T>
zCTString<T>& zCTString<T>::AppendChar(T c) {
  const zUInt32 uOld = this->GetLength();
  const zUInt32 n = CheckedLength(zSize(uOld) + 1);
  // The plain Text() path writes in place, so it relies on a string that merely references its
  // text having a capacity below n. Such a string must go through Grow to get a buffer of its own.
  T* p = n > m_uCapacity ? Grow(n) : Text();
  p[uOld] = c;
  p[n] = 0;
  SetLengthBits(n);
  return *this;
}

// The range is not clamped: the caller must keep uStart + uCount within the source. There is no
// shortcut through Assign for an empty string as in Append, so the characters are copied in that
// case too.
template <class T>
zCTString<T>& zCTString<T>::AppendRange(const View& source, zUInt32 uStart, zUInt32 uCount) {
  if (uCount == 0) return *this;
  // The copy holds the same characters at the same positions, so uStart and uCount stay valid for
  // it.
  if (zSTRING_ALIASES(source)) {
    const zCTString copy(source);
    return AppendRange(copy, uStart, uCount);
  }
  const zUInt32 uOld = this->GetLength();
  const zUInt32 n = CheckedLength(zSize(uOld) + uCount);
  T* p = Reserve(n);
  CopyChars(p + uOld, source.GetText() + uStart, uCount);
  p[n] = 0;
  SetLengthBits(n);
  return *this;
}

template <class T>
zCTString<T>& zCTString<T>::AssignConcat(const View& a, const View& b) {
  // Only an empty first part takes the Assign shortcut. An empty b still goes through the join,
  // which copies the characters of a.
  if (a.GetLength() == 0) return Assign(b);
  const View* apViews[2] = {&a, &b};
  return AssignJoin(apViews, 2);
}

// Joins uCount views, at(i) giving the i-th: the total is measured first, so at most one allocation.
template <class T>
template <class F>
zCTString<T>& zCTString<T>::JoinViews(zUInt32 uCount, F at) {
  zSize uTotal = 0;
  bool bAliased = false;
  for (zUInt32 i = 0; i < uCount; ++i) {
    uTotal += at(i).GetLength();
    bAliased = bAliased || zSTRING_ALIASES(at(i));
  }
  // An excessive total throws here, before this string has been changed.
  const zUInt32 n = CheckedLength(uTotal);
  if (n == 0) {
    Clear();
    return *this;
  }
  if (bAliased) {
    // Built aside and swapped in; the transient bit stays with this string.
    zCTString joined;
    // No view can lie in the freshly made string, so this nested call finds no alias and writes
    // directly.
    joined.JoinViews(uCount, at);
    const zUInt32 uTransient = this->m_uLength & zSTRING_TRANSIENT;
    // The old buffer moves into joined and is released only at the return, after the views into it
    // have been read.
    Swap(joined);
    this->m_uLength = (this->m_uLength & ~zSTRING_TRANSIENT) | uTransient;
    return *this;
  }
  T* p = Reserve(n);
  zUInt32 uPos = 0;
  for (zUInt32 i = 0; i < uCount; ++i) {
    const View& v = at(i);
    const zUInt32 uLen = v.GetLength();
    // The copy is bounded by the room left in the measured total. With lengths 3 and 2, n is 5 and
    // the second round has 5 - 3 = 2 characters left, exactly its length.
    const zUInt32 uCopy = uLen < n - uPos ? uLen : n - uPos;
    CopyChars(p + uPos, v.GetText(), uCopy);
    uPos += uCopy;
  }
  p[n] = 0;
  SetLengthBits(n);
  return *this;
}

template <class T>
zCTString<T>& zCTString<T>::AssignJoin(const View* const* apViews, zUInt32 uCount) {
  return JoinViews(uCount, [apViews](zUInt32 i) -> const View& { return *apViews[i]; });
}

// The list's backing array lives until the end of the caller's full expression, so pFirst stays
// valid throughout the join.
template <class T>
zCTString<T>& zCTString<T>::AssignJoin(std::initializer_list<View> views) {
  const View* pFirst = views.begin();
  return JoinViews(zUInt32(views.size()), [pFirst](zUInt32 i) -> const View& { return pFirst[i]; });
}

// The stride is in bytes, not in views, so the views may be members of larger records: with a
// stride of 24, view 2 is read 48 bytes after the first.
template <class T>
zCTString<T>& zCTString<T>::AssignJoinArray(const View* pFirst, zUInt32 uCount, zSize uStride) {
  const char* pBase = reinterpret_cast<const char*>(pFirst);
  return JoinViews(uCount, [pBase, uStride](zUInt32 i) -> const View& {
    return *reinterpret_cast<const View*>(pBase + i * uStride);
  });
}

template <class T>
zCTString<T>& zCTString<T>::AssignJoinWith(const zCTString* pItems, zUInt32 uCount, T separator) {
  if (uCount == 0) {
    Clear();
    return *this;
  }
  // One element is assigned as it is: a referencing element stays a reference.
  if (uCount == 1) return Assign(pItems[0]);
  // Starts with the separators, one fewer than the elements. "a", "bc" and "" joined with ',' need
  // 2 + 3 = 5 characters and give "a,bc,", so empty elements keep their separators.
  zSize uTotal = uCount - 1;
  bool bAliased = false;
  for (zUInt32 i = 0; i < uCount; ++i) {
    uTotal += pItems[i].GetLength();
    bAliased = bAliased || zSTRING_ALIASES(pItems[i]);
  }
  const zUInt32 n = CheckedLength(uTotal);
  // An element that is this string or lies in its buffer would be overwritten while being read, so
  // the result is built aside, as in JoinViews.
  if (bAliased) {
    zCTString joined;
    joined.AssignJoinWith(pItems, uCount, separator);
    const zUInt32 uTransient = this->m_uLength & zSTRING_TRANSIENT;
    Swap(joined);
    this->m_uLength = (this->m_uLength & ~zSTRING_TRANSIENT) | uTransient;
    return *this;
  }
  T* p = Reserve(n);
  zUInt32 uPos = 0;
  for (zUInt32 i = 0; i < uCount; ++i) {
    if (i) p[uPos++] = separator;
    const zUInt32 uLen = pItems[i].GetLength();
    CopyChars(p + uPos, pItems[i].GetText(), uLen);
    uPos += uLen;
  }
  p[n] = 0;
  SetLengthBits(n);
  return *this;
}

#undef zSTRING_ALIASES

// The bodies live in this source file, so other files can link only against what is instantiated
// here. A new or changed signature needs its line in this list; JoinViews needs none because it is
// called only from this file.
#define zSTRING_INSTANTIATE(T)                                                                        \
  template zCTString<T>& zCTString<T>::Append(const zCTStringView<T>&);                               \
  template zCTString<T>& zCTString<T>::AppendChar(T);                                                 \
  template zCTString<T>& zCTString<T>::AppendRange(const zCTStringView<T>&, zUInt32, zUInt32);        \
  template zCTString<T>& zCTString<T>::AssignConcat(const zCTStringView<T>&, const zCTStringView<T>&); \
  template zCTString<T>& zCTString<T>::AssignJoin(const zCTStringView<T>* const*, zUInt32);           \
  template zCTString<T>& zCTString<T>::AssignJoin(std::initializer_list<zCTStringView<T>>);           \
  template zCTString<T>& zCTString<T>::AssignJoinArray(const zCTStringView<T>*, zUInt32, zSize);      \
  template zCTString<T>& zCTString<T>::AssignJoinWith(const zCTString<T>*, zUInt32, T);

zSTRING_INSTANTIATE(zCharA)
zSTRING_INSTANTIATE(zCharW)
#undef zSTRING_INSTANTIATE


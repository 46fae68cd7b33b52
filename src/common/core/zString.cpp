// Engine string: views, construction, assignment, growth and release.

#include "common/core/zString.h"

#include "common/core/zHeap.h"
#include "common/core/zStringPrivate.h"

#include <cstring>
#include <new>
#include <stdexcept>

using zStringDetail::CopyChars;
using zStringDetail::SzLength;

namespace {

// The heap's null is not written through: an allocation failure is the standard library's error.
template <class T>
T* AllocChars(zUInt32 uCapacity) {
  // The capacity leaves out the terminator, hence the extra character. It is widened to zSize
  // before the addition, so the byte count is not computed in 32 bits.
  void* p = zAlloc((zSize(uCapacity) + 1) * sizeof(T));
  if (!p) throw std::bad_alloc();
  return static_cast<T*>(p);
}

// A longer length would spill into bits 30 and 31, the flags of the length word. The parameter is
// a zSize so that callers can test the full length before narrowing it to zUInt32.
void CheckLength(zSize n) {
  if (n > zSTRING_LENGTH_MASK) throw std::length_error("string length beyond 30 bits");
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Views

template <class T>
void zCTStringView<T>::SetSz(const T* pszText) {
  const zSize n = SzLength(pszText);
  if (n == 0) {
    SetEmpty();
    return;
  }
  CheckLength(n);
  m_pText = pszText;
  m_uLength = zSTRING_TRANSIENT | zUInt32(n);
}

template <class T>
void zCTStringView<T>::SetText(const T* pText, zUInt32 uLength) {
  SetText(pText, uLength, false, true);
}

// The first character is read even when uLength is 0, so pText must point at readable text. The
// length is masked, which keeps it from altering the two flag bits.
template <class T>
void zCTStringView<T>::SetText(const T* pText, zUInt32 uLength, bool bNotOwned, bool bTransient) {
  // Text that starts with a terminator (an embedded zero read from a file, say) is the shared empty
  // text, and so has length 0: a length over the one-character empty text would read past it.
  const bool bEmpty = pText[0] == 0;
  m_pText = bEmpty ? zEmptyText<T>() : pText;
  m_uLength = (bNotOwned ? zSTRING_NOT_OWNED : 0u) | (bTransient ? zSTRING_TRANSIENT : 0u) | (bEmpty ? 0u : uLength & zSTRING_LENGTH_MASK);
}

template <class T>
void zCTStringView<T>::SetSzFlags(const T* pszText, bool bNotOwned, bool bTransient) {
  const zSize n = SzLength(pszText);
  CheckLength(n);
  SetText(pszText, zUInt32(n), bNotOwned, bTransient);
}

// With 3 characters, a size of 4 copies all three, leaves pBuffer[3] untouched and answers true; a
// size of 3 copies two, writes the terminator and answers false.
template <class T>
bool zCTStringView<T>::CopyTo(T* pBuffer, zUInt32 uSize) const {
  const zUInt32 n = GetLength();
  if (n < uSize) {
    CopyChars(pBuffer, m_pText, n);
    return true;
  }
  // Without this test uSize - 1 would wrap around to 0xFFFFFFFF.
  if (uSize == 0) return false;
  CopyChars(pBuffer, m_pText, uSize - 1);
  pBuffer[uSize - 1] = 0;
  return false;
}

// ---------------------------------------------------------------------------------------------------
// Strings

template <class T>
zCTString<T>::zCTString(const T* pszText) : View(zEmptyText<T>(), zSTRING_NOT_OWNED), m_uReserved(0), m_uCapacity(0), m_uFlag(0) {
  const zSize n = SzLength(pszText);
  if (n == 0) return;
  CheckLength(n);
  // The string still references the empty text here, so Reserve goes through Grow, which allocates
  // at least 15 characters and clears the not-owned bit. The copy of n + 1 characters brings the
  // terminator along.
  T* p = Reserve(zUInt32(n));
  CopyChars(p, pszText, n + 1);
  SetLengthBits(zUInt32(n));
}

// Only the not-owned bit and the length are taken from the view; its transient bit is dropped.
template <class T>
void zCTString<T>::ConstructFrom(const View& v) {
  const zUInt32 n = v.GetLength();
  const T* pSource = v.GetText();
  this->m_pText = pSource[0] ? pSource : zEmptyText<T>();
  // A referenced text that starts with a terminator is the shared empty text, of length 0.
  this->m_uLength = (v.GetLengthWord() & zSTRING_NOT_OWNED) | (pSource[0] || !v.IsNotOwned() ? n : 0u);
  // The constructors that call this leave the capacity unset, so it must be set before the early
  // return for referenced text.
  m_uCapacity = 0;
  if (v.IsNotOwned()) return;
  // Owned text is always copied, even when empty: the copy gets a buffer of its own.
  const zUInt32 uCapacity = n > zSTRING_MIN_CAPACITY ? n : zSTRING_MIN_CAPACITY;
  T* p = AllocChars<T>(uCapacity);
  CopyChars(p, pSource, n);
  p[n] = 0;
  this->m_pText = p;
  m_uCapacity = uCapacity;
}

// Leaves text pointer, length word and capacity as they were, so a caller that goes on using the
// string must overwrite them, as Clear and the move assignment do.
template <class T>
void zCTString<T>::Release() {
  if (m_uCapacity != 0 && !this->IsNotOwned()) zFree(Text());
}

template <class T>
void zCTString<T>::Clear() {
  // Release reads the old pointer, not-owned bit and capacity, so it must run before they are
  // reset.
  Release();
  this->m_pText = zEmptyText<T>();
  this->m_uLength = (this->m_uLength & zSTRING_FLAGS) | zSTRING_NOT_OWNED;
  m_uCapacity = 0;
}

template <class T>
zCTString<T>& zCTString<T>::Assign(const View& v) {
  const zUInt32 n = v.GetLength();
  if (v.IsNotOwned()) {
    // Foreign text is referenced: an owned buffer goes first.
    if (IsOwned()) Clear();
    m_uCapacity = 0;
    // The transient bit stays the target's own: assigning the literal view 0xC0000003 to a default
    // string gives 0x40000003.
    this->m_uLength = (this->m_uLength & zSTRING_TRANSIENT) | zSTRING_NOT_OWNED | n;
    this->m_pText = n ? v.GetText() : zEmptyText<T>();
    return *this;
  }
  if (n == 0) {
    // Also for a referencing string, which Reserve(0) would leave pointing at its old text.
    Clear();
    return *this;
  }
  // The source may lie in this string's own buffer; capacity is at least its length then, so the
  // buffer stays where it is.
  T* p = Reserve(n);
  // Source and target may overlap, hence memmove: assigning the tail "cdef" of an owned "abcdef"
  // to the string itself moves four characters to the front and puts the terminator at index 4.
  std::memmove(p, v.GetText(), zSize(n) * sizeof(T));
  p[n] = 0;
  SetLengthBits(n);
  return *this;
}

// ConstructFrom, Clear and Assign leave a referencing string at capacity 0, so a non-zero n sends
// it to Grow and foreign text is not handed out as writable. The length is not changed here; the
// caller sets it.
template <class T>
T* zCTString<T>::Reserve(zUInt32 n) {
  if (n == 0) {
    if (!this->IsNotOwned()) Clear();
    return nullptr;
  }
  if (n > m_uCapacity) return Grow(n);
  return Text();
}

template <class T>
T* zCTString<T>::Grow(zUInt32 n) {
  CheckLength(n);
  if (this->IsNotOwned()) {
    const zUInt32 uCapacity = n > zSTRING_MIN_CAPACITY ? n : zSTRING_MIN_CAPACITY;
    T* p = AllocChars<T>(uCapacity);
    const zUInt32 uLength = this->GetLength();
    // A small request can cut referenced text: Grow(4) on 20 characters allocates 15 and keeps the
    // first 15. The length bits still say 20, so the caller must set the length afterwards, as
    // SetLength does.
    const zUInt32 uKeep = uLength < uCapacity ? uLength : uCapacity;
    CopyChars(p, this->m_pText, uKeep);
    p[uKeep] = 0;
    this->m_uLength &= ~zSTRING_NOT_OWNED;
    this->m_pText = p;
    m_uCapacity = uCapacity;
    return p;
  }
  // An owned buffer of 15 grows to 30 for n = 16, but to 40 for n = 40. Doubling makes repeated
  // small appends reallocate rarely.
  const zUInt32 uDouble = m_uCapacity * 2;
  const zUInt32 uCapacity = n > uDouble ? n : uDouble;
  const zSize uBytes = (zSize(uCapacity) + 1) * sizeof(T);
  void* p = m_uCapacity ? zRealloc(Text(), uBytes) : zAlloc(uBytes);
  // Tested before the members are assigned, so a failure leaves pointer and capacity unchanged. On
  // success the buffer may have moved, and pointers or views into the old one are no longer valid.
  if (!p) throw std::bad_alloc();
  this->m_pText = static_cast<T*>(p);
  m_uCapacity = uCapacity;
  return Text();
}

// For a referencing string only: the old text pointer is replaced without being freed. Unlike
// Grow, this keeps the whole text whatever its length.
template <class T>
T* zCTString<T>::MakeOwned() {
  const zUInt32 n = this->GetLength();
  const zUInt32 uCapacity = n > zSTRING_MIN_CAPACITY ? n : zSTRING_MIN_CAPACITY;
  T* p = AllocChars<T>(uCapacity);
  CopyChars(p, this->m_pText, n);
  p[n] = 0;
  this->m_uLength &= ~zSTRING_NOT_OWNED;
  this->m_pText = p;
  m_uCapacity = uCapacity;
  return p;
}

template <class T>
T* zCTString<T>::SetLength(zUInt32 n) {
  if (n == 0) {
    Clear();
    return nullptr;
  }
  // Reserving comes first so that a referencing string has its own buffer before the terminator is
  // written. Shortening an owned string keeps its buffer and capacity.
  T* p = Reserve(n);
  SetLengthBits(n);
  p[n] = 0;
  return p;
}

// Pointer, length word and capacity must travel together, since the not-owned bit and the capacity
// decide whether Release frees the pointer. Transient bits are exchanged too, unlike in Assign.
template <class T>
void zCTString<T>::Swap(zCTString& other) {
  const T* pText = this->m_pText;
  const zUInt32 uLength = this->m_uLength;
  const zUInt32 uCapacity = m_uCapacity;
  this->m_pText = other.m_pText;
  this->m_uLength = other.m_uLength;
  m_uCapacity = other.m_uCapacity;
  other.m_pText = pText;
  other.m_uLength = uLength;
  other.m_uCapacity = uCapacity;
}

template <class T>
bool zCTString<T>::Overlaps(const View& v) const {
  if (!IsOwned()) return false;
  const T* p = v.GetText();
  // Only the start of the view is tested. The upper bound is inclusive because the buffer holds
  // capacity + 1 characters, so an empty tail at the terminator of a full buffer counts as well.
  return p >= this->m_pText && p <= this->m_pText + m_uCapacity;
}

// ---------------------------------------------------------------------------------------------------
// Heap string objects and C buffers

template <class T>
zCTString<T>* zNewString() {
  void* p = zAlloc(sizeof(zCTString<T>));
  if (!p) throw std::bad_alloc();
  // Built in place on engine heap memory, so the object must be released with zDeleteString and
  // not with plain delete.
  return new (p) zCTString<T>();
}

template <class T>
void zDeleteString(zCTString<T>* pString) {
  if (!pString) return;
  // The destructor frees an owned text buffer and has to run before the object's own memory goes
  // back to the heap.
  pString->~zCTString<T>();
  zFree(pString);
}

template <class T>
static void CopyToPathBuffer(T* pBuffer, const T* pszText) {
  zUInt32 i = 0;
  // At most 259 characters are copied, so i ends at 259 or less and the terminator still fits into
  // the 260.
  for (; i + 1 < zPATH_BUFFER_SIZE && pszText[i]; ++i) pBuffer[i] = pszText[i];
  pBuffer[i] = 0;
}

void zCopyToPathBuffer(zCharA* pBuffer, const zCharA* pszText) { CopyToPathBuffer(pBuffer, pszText); }
void zCopyToPathBuffer(zCharW* pBuffer, const zCharW* pszText) { CopyToPathBuffer(pBuffer, pszText); }

// The templates are defined in this source file, so other sources can link only to what is
// instantiated here; a new non-inline member defined here needs its own line in the list.
#define zSTRING_INSTANTIATE(T)                                                     \
  template void zCTStringView<T>::SetSz(const T*);                                 \
  template void zCTStringView<T>::SetText(const T*, zUInt32);                      \
  template void zCTStringView<T>::SetText(const T*, zUInt32, bool, bool);          \
  template void zCTStringView<T>::SetSzFlags(const T*, bool, bool);                \
  template bool zCTStringView<T>::CopyTo(T*, zUInt32) const;                       \
  template zCTString<T>::zCTString(const T*);                                      \
  template void zCTString<T>::ConstructFrom(const zCTStringView<T>&);              \
  template void zCTString<T>::Release();                                           \
  template void zCTString<T>::Clear();                                             \
  template zCTString<T>& zCTString<T>::Assign(const zCTStringView<T>&);            \
  template T* zCTString<T>::Reserve(zUInt32);                                      \
  template T* zCTString<T>::Grow(zUInt32);                                         \
  template T* zCTString<T>::MakeOwned();                                           \
  template T* zCTString<T>::SetLength(zUInt32);                                    \
  template void zCTString<T>::Swap(zCTString<T>&);                                 \
  template bool zCTString<T>::Overlaps(const zCTStringView<T>&) const;             \
  template zCTString<T>* zNewString<T>();                                          \
  template void zDeleteString<T>(zCTString<T>*);

zSTRING_INSTANTIATE(zCharA)
zSTRING_INSTANTIATE(zCharW)
#undef zSTRING_INSTANTIATE

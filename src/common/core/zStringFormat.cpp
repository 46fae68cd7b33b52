// Engine string: printf-style formatting through a buffer of 2048 characters on the stack, so a
// result keeps at most 2047 characters. Only the destination string allocates.

#include "common/core/zString.h"

#include "common/core/zStringPrivate.h"
#include "common/core/zTextUtils.h"

namespace {

constexpr zSize kFormatBuffer = 2048;

// Both ends are zeroed first, so whatever the formatter reports the text ends at the first zero and
// is never longer than 2047 characters.
template <class T>
zUInt32 FormatIntoFixedBuffer(T* pBuffer, const T* pszFormat, va_list args) {
  pBuffer[0] = 0;
  pBuffer[kFormatBuffer - 1] = 0;
  zPrintToBuffer(pBuffer, kFormatBuffer, pszFormat, args);
  pBuffer[kFormatBuffer - 1] = 0;
  return zUInt32(zStringDetail::SzLength(pBuffer));
}

}  // namespace

template <class T>
zCTString<T>& zCTString<T>::AssignFormatV(const T* pszFormat, va_list args) {
  T aBuffer[kFormatBuffer];
  const zUInt32 n = FormatIntoFixedBuffer(aBuffer, pszFormat, args);
  return Assign(View(n ? aBuffer : zEmptyText<T>(), zSTRING_TRANSIENT | n));
}

template <class T>
zCTString<T>& zCTString<T>::AppendFormatV(const T* pszFormat, va_list args) {
  T aBuffer[kFormatBuffer];
  const zUInt32 n = FormatIntoFixedBuffer(aBuffer, pszFormat, args);
  return Append(View(n ? aBuffer : zEmptyText<T>(), zSTRING_TRANSIENT | n));
}

template <class T>
zCTString<T>& zCTString<T>::Format(const T* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  AssignFormatV(pszFormat, args);
  va_end(args);
  return *this;
}

template <class T>
zCTString<T>& zCTString<T>::AppendFormat(const T* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  AppendFormatV(pszFormat, args);
  va_end(args);
  return *this;
}

template <class T>
zCTFormattedText<T>::zCTFormattedText(const T* pszFormat, ...) : m_pText(m_aBuffer) {
  va_list args;
  va_start(args, pszFormat);
  FormatIntoFixedBuffer(m_aBuffer, pszFormat, args);
  va_end(args);
}

template <class T>
zCTFormattedText<T>::zCTFormattedText(zSFormatArgs, const T* pszFormat, va_list args) : m_pText(m_aBuffer) {
  FormatIntoFixedBuffer(m_aBuffer, pszFormat, args);
}

#define zSTRING_INSTANTIATE(T)                                                 \
  template zCTString<T>& zCTString<T>::AssignFormatV(const T*, va_list);       \
  template zCTString<T>& zCTString<T>::AppendFormatV(const T*, va_list);       \
  template zCTString<T>& zCTString<T>::Format(const T*, ...);                  \
  template zCTString<T>& zCTString<T>::AppendFormat(const T*, ...);            \
  template class zCTFormattedText<T>;

zSTRING_INSTANTIATE(zCharA)
zSTRING_INSTANTIATE(zCharW)
#undef zSTRING_INSTANTIATE

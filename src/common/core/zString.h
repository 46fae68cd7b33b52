#pragma once
// The engine string and its views.
//
// A view is {text, length word}: bits 0-29 of the word hold the length, bit 30 says the text is not
// owned (it belongs to someone else and outlives every user of the view), bit 31 says the view was
// made on the fly. A string is a view that may own its text: literal text (both flags set) is
// referenced and never copied, any other text is copied into a buffer from the engine heap.
// Text pointers are never null and every text is zero-terminated at its length.
//
// Everything exists twice: zCTString<zCharA> for 8-bit text and zCTString<zCharW> for 16-bit text.

#include "common/core/zTextUtils.h"
#include "common/core/zTypes.h"

#include <cstdarg>
#include <initializer_list>
#include <type_traits>

// ---------------------------------------------------------------------------------------------------
// Length word and shared empty texts

inline constexpr zUInt32 zSTRING_LENGTH_MASK = 0x3FFFFFFFu;
inline constexpr zUInt32 zSTRING_NOT_OWNED = 0x40000000u;
inline constexpr zUInt32 zSTRING_TRANSIENT = 0x80000000u;
inline constexpr zUInt32 zSTRING_FLAGS = 0xC0000000u;
inline constexpr zUInt32 zSTRING_LITERAL = zSTRING_NOT_OWNED | zSTRING_TRANSIENT;
// Smallest buffer a string allocates, in characters without the terminator: short strings that grow
// a little never reallocate.
inline constexpr zUInt32 zSTRING_MIN_CAPACITY = 15;

// One zero character per form. Every empty view and every empty string that owns nothing points here;
// they are never written or freed. Header-only so that the lowest libraries can use them too.
inline constexpr zCharA zEmptyTextA[1] = {0};
inline constexpr zCharW zEmptyTextW[1] = {0};

template <class T> constexpr const T* zEmptyText();
template <> constexpr const zCharA* zEmptyText<zCharA>() { return zEmptyTextA; }
template <> constexpr const zCharW* zEmptyText<zCharW>() { return zEmptyTextW; }

template <class T> class zCTString;
template <class T> class zCTArray;

// ---------------------------------------------------------------------------------------------------
// zCTStringView: text described, never owned

template <class T>
class zCTStringView {
  static_assert(std::is_same_v<T, zCharA> || std::is_same_v<T, zCharW>, "narrow or wide text only");

public:
  using zTChar = T;

  // The empty view {shared empty text, 0xC0000000}.
  constexpr zCTStringView() : m_pText(zEmptyText<T>()), m_uLength(zSTRING_LITERAL) {}
  // A view with an explicit length word; the text must be zero-terminated at the length.
  constexpr zCTStringView(const T* pText, zUInt32 uLengthWord) : m_pText(pText), m_uLength(uLengthWord) {}

  // A literal: {text, 0xC0000000 | characters}. N counts the terminator, the length does not.
  template <zSize N>
  static constexpr zCTStringView Literal(const T (&aText)[N]) {
    static_assert(N >= 1 && N - 1 <= zSTRING_LENGTH_MASK, "literal too long");
    // A literal that starts with a zero is the empty text, so its length is 0 too.
    return zCTStringView(aText[0] ? aText : zEmptyText<T>(), zSTRING_LITERAL | zUInt32(aText[0] ? N - 1 : 0));
  }
  // A transient view of C text, which whoever keeps it must copy.
  static zCTStringView FromSz(const T* pszText) {
    zCTStringView v;
    v.SetSz(pszText);
    return v;
  }

  // --- setters
  void SetSz(const T* pszText);
  void SetText(const T* pText, zUInt32 uLength);
  void SetText(const T* pText, zUInt32 uLength, bool bNotOwned, bool bTransient);
  void SetSzFlags(const T* pszText, bool bNotOwned, bool bTransient);
  // Any standard-library-like string: data() and size().
  template <class S>
  void SetStd(const S& s) {
    const zUInt32 n = zUInt32(s.size());
    m_pText = n ? s.data() : zEmptyText<T>();
    m_uLength = zSTRING_TRANSIENT | n;
  }
  void SetEmpty() {
    m_pText = zEmptyText<T>();
    m_uLength = zSTRING_LITERAL;
  }
  // Empties the view; the transient bit is kept, nothing is freed.
  void Clear() {
    m_pText = zEmptyText<T>();
    m_uLength = (m_uLength & zSTRING_FLAGS) | zSTRING_NOT_OWNED;
  }

  // --- length word and flags
  const T* GetText() const { return m_pText; }
  zUInt32 GetLength() const { return m_uLength & zSTRING_LENGTH_MASK; }
  zUInt32 GetLengthWord() const { return m_uLength; }
  bool IsTransient() const { return (m_uLength & zSTRING_TRANSIENT) != 0; }
  bool IsNotOwned() const { return (m_uLength & zSTRING_NOT_OWNED) != 0; }
  void SetNotOwned(bool bNotOwned) {
    m_uLength = (m_uLength & ~zSTRING_NOT_OWNED) | (bNotOwned ? zSTRING_NOT_OWNED : 0u);
  }
  // A copy with the transient bit set; ownership and length unchanged.
  zCTStringView Transient() const { return zCTStringView(m_pText, m_uLength | zSTRING_TRANSIENT); }
  // Copies into a caller buffer of uSize characters. Fits (length < size): the characters without a
  // terminator, true. Otherwise the first size - 1 characters and a terminator, false.
  bool CopyTo(T* pBuffer, zUInt32 uSize) const;

  // --- views and character access
  // The tail from a position: transient, not-owned bit copied from this view. The position must not
  // exceed the length.
  zCTStringView ViewFrom(zUInt32 uPos) const;
  // Drops the first n characters in place.
  void Skip(zUInt32 n = 1);
  T operator[](zUInt32 uIndex) const { return m_pText[uIndex]; }
  T First() const { return m_pText[0]; }
  T Last() const { return m_pText[GetLength() - 1]; }

  // --- search: the view from the match to the end, or the empty view
  zCTStringView FindChar(T c) const;
  zCTStringView FindLastChar(T c) const;
  zCTStringView FindText(const zCTStringView& search) const;
  zCTStringView FindLastText(const zCTStringView& search) const;
  // Case-insensitive search over C texts (upper-case folding): pointer to the match or null. An empty
  // search text is never found.
  static const T* FindTextNoCase(const T* pszText, const T* pszSearch);
  const T* FindTextNoCase(const zCTStringView& search) const { return FindTextNoCase(m_pText, search.m_pText); }
  // Character searches on C text: the first match or the shared empty text; first or last match or null.
  static const T* FindCharOrEmpty(const T* pszText, T c);
  static const T* FindFirstChar(const T* pszText, T c);
  static const T* FindLastCharSz(const T* pszText, T c);

  // --- tests
  bool StartsWith(const zCTStringView& prefix) const;
  bool StartsWith(const T* pszPrefix) const;
  // The other direction: this text is a prefix of the given one.
  bool IsPrefixOf(const zCTStringView& text) const { return text.StartsWith(*this); }
  static bool EqualN(const T* pA, const T* pB, zUInt32 n);
  bool EndsWith(const zCTStringView& suffix) const;
  bool EndsWithNoCase(const zCTStringView& suffix) const;
  bool EndsWithChar(T c) const { return GetLength() != 0 && m_pText[GetLength() - 1] == c; }
  bool StartsWithChar(T c) const { return m_pText[0] == c; }
  bool IsEmpty() const { return m_pText[0] == 0; }
  bool IsNotEmpty() const { return m_pText[0] != 0; }
  static bool IsUpperChar(T c);
  bool Contains(const zCTStringView& text) const;
  bool ContainsNoCase(const zCTStringView& text) const { return FindTextNoCase(text) != nullptr; }
  bool ContainsChar(T c) const;
  bool ContainsCharNoCase(T c) const;
  // Every character equals c (true for the empty text).
  bool ConsistsOf(T c) const;

  // --- comparison; the flag bits never take part
  // Equal lengths and equal characters over the length.
  bool Equals(const zCTStringView& other) const;
  bool Differs(const zCTStringView& other) const { return !Equals(other); }
  // -1, 0 or 1; characters as unsigned values, a proper prefix is smaller.
  int Compare(const zCTStringView& other) const;
  // Lower-case folding; negative, 0 or positive.
  int CompareNoCase(const zCTStringView& other) const;
  bool EqualsNoCase(const zCTStringView& other) const { return CompareNoCase(other) == 0; }

  // Character by character up to the terminators.
  friend bool operator==(const zCTStringView& a, const zCTStringView& b) { return SzCompare(a.m_pText, b.m_pText) == 0; }
  friend bool operator==(const zCTStringView& a, const T* pszB) { return SzCompare(a.m_pText, pszB) == 0; }
  friend bool operator<(const zCTStringView& a, const zCTStringView& b) { return a.Compare(b) < 0; }

protected:
  static int SzCompare(const T* pA, const T* pB);

  const T* m_pText;
  zUInt32 m_uLength;
};

using zCStringView = zCTStringView<zCharA>;
using zCStringViewW = zCTStringView<zCharW>;

inline constexpr zCStringView zEmptyViewA{};
inline constexpr zCStringViewW zEmptyViewW{};

// Literal views: "abc"_zl and u"abc"_zl carry 0xC0000000 | length and are referenced, never copied.
constexpr zCStringView operator""_zl(const zCharA* pText, zSize n) {
  return zCStringView(n ? pText : zEmptyTextA, zSTRING_LITERAL | zUInt32(n));
}
constexpr zCStringViewW operator""_zl(const zCharW* pText, zSize n) {
  return zCStringViewW(n ? pText : zEmptyTextW, zSTRING_LITERAL | zUInt32(n));
}
// The same from a character array of fixed size: only for literals and other arrays that live for
// the whole run, since the text is referenced.
template <class T, zSize N>
constexpr zCTStringView<T> zLiteral(const T (&aText)[N]) {
  return zCTStringView<T>::Literal(aText);
}

// ---------------------------------------------------------------------------------------------------
// zCTCharView: one to four characters carried in the view's own storage

template <class T>
class zCTCharView : public zCTStringView<T> {
public:
  explicit zCTCharView(T c0) { Set(c0, 0, 0, 0, 1); }
  zCTCharView(T c0, T c1) { Set(c0, c1, 0, 0, 2); }
  zCTCharView(T c0, T c1, T c2) { Set(c0, c1, c2, 0, 3); }
  zCTCharView(T c0, T c1, T c2, T c3) { Set(c0, c1, c2, c3, 4); }
  zCTCharView(const zCTCharView& o) : zCTStringView<T>() { Set(o.m_aChars[0], o.m_aChars[1], o.m_aChars[2], o.m_aChars[3], o.m_uCount); }
  zCTCharView& operator=(const zCTCharView& o) {
    Set(o.m_aChars[0], o.m_aChars[1], o.m_aChars[2], o.m_aChars[3], o.m_uCount);
    return *this;
  }

private:
  void Set(T c0, T c1, T c2, T c3, zUInt32 uCount) {
    m_aChars[0] = c0;
    m_aChars[1] = c1;
    m_aChars[2] = c2;
    m_aChars[3] = c3;
    m_aChars[4] = 0;
    m_uCount = uCount;
    // A leading zero makes an empty view: a length over the shared empty text would read past it.
    this->m_pText = c0 ? m_aChars : zEmptyText<T>();
    this->m_uLength = zSTRING_TRANSIENT | (c0 ? uCount : 0u);
  }

  T m_aChars[5];
  zUInt32 m_uCount;
};

// ---------------------------------------------------------------------------------------------------
// zCTString: the engine string

template <class T>
class zCTString : public zCTStringView<T> {
  using View = zCTStringView<T>;
  static constexpr bool kWide = std::is_same_v<T, zCharW>;
  // The character of the other width, for the conversions between them.
  using OtherChar = std::conditional_t<kWide, zCharA, zCharW>;

public:
  // Empty, not owned: {shared empty text, 0x40000000}, capacity 0.
  constexpr zCTString() : View(zEmptyText<T>(), zSTRING_NOT_OWNED), m_uReserved(0), m_uCapacity(0), m_uFlag(0) {}
  // Not-owned text is referenced; other text (an empty one included) is copied into a new buffer.
  zCTString(const View& v) : m_uReserved(0), m_uFlag(0) { ConstructFrom(v); }
  // A copy follows its source: a referencing string's copy references, an owning string's is deep.
  zCTString(const zCTString& s) : View(), m_uReserved(0), m_uFlag(0) { ConstructFrom(s); }
  zCTString(zCTString&& s) noexcept : View(s.m_pText, s.m_uLength & ~zSTRING_TRANSIENT), m_uReserved(0), m_uCapacity(s.m_uCapacity), m_uFlag(0) {
    s.m_pText = zEmptyText<T>();
    s.m_uLength = zSTRING_NOT_OWNED;
    s.m_uCapacity = 0;
  }
  // A C string is always copied; an empty one allocates nothing.
  explicit zCTString(const T* pszText);
  ~zCTString() { Release(); }

  zCTString& operator=(const zCTString& s) { return Assign(s); }
  zCTString& operator=(zCTString&& s) noexcept {
    if (this != &s) {
      Release();
      this->m_pText = s.m_pText;
      this->m_uLength = (this->m_uLength & zSTRING_TRANSIENT) | (s.m_uLength & ~zSTRING_TRANSIENT);
      m_uCapacity = s.m_uCapacity;
      s.m_pText = zEmptyText<T>();
      s.m_uLength = (s.m_uLength & zSTRING_TRANSIENT) | zSTRING_NOT_OWNED;
      s.m_uCapacity = 0;
    }
    return *this;
  }
  zCTString& operator=(const View& v) { return Assign(v); }
  zCTString& operator=(const T* pszText) { return Assign(pszText); }

  // --- state
  zUInt32 GetCapacity() const { return m_uCapacity; }
  bool IsOwned() const { return !this->IsNotOwned() && m_uCapacity != 0; }

  // Frees an owned buffer; the string becomes empty and not owned.
  void Clear();
  zCTString& Assign(const View& v);
  zCTString& Assign(const T* pszText) { return Assign(View::FromSz(pszText)); }
  // A writable text of capacity at least n; n = 0 releases an owned buffer and returns null.
  T* Reserve(zUInt32 n);
  // The growth step behind Reserve: a referencing string gets max(15, n) characters, an owned buffer
  // max(2 x capacity, n). Buffers never shrink.
  T* Grow(zUInt32 n);
  // Gives a referencing string its own copy of its text.
  T* MakeOwned();
  // n = 0 releases like Clear and returns null; otherwise reserves n characters, sets the length and
  // writes the terminator (characters beyond the old length are whatever the buffer held).
  T* SetLength(zUInt32 n);
  // Exchanges text, length word and capacity.
  void Swap(zCTString& other);

  // --- appending and joining
  zCTString& Append(const View& v);
  zCTString& Append(const T* pszText) { return Append(View::FromSz(pszText)); }
  zCTString& AppendChar(T c);
  // count characters of the source from a position; the range must lie inside the source.
  zCTString& AppendRange(const View& source, zUInt32 uStart, zUInt32 uCount);
  zCTString& AssignConcat(const View& a, const View& b);
  zCTString& AssignJoin(const View* const* apViews, zUInt32 uCount);
  zCTString& AssignJoin(std::initializer_list<View> views);
  // Views lying one stride (in bytes) apart, such as the strings of an array.
  zCTString& AssignJoinArray(const View* pFirst, zUInt32 uCount, zSize uStride);
  // The strings joined by a separator; one string is assigned as it is, none clears.
  zCTString& AssignJoinWith(const zCTString* pItems, zUInt32 uCount, T separator);
  zCTString& AssignJoinPath(const zCTString* pItems, zUInt32 uCount) { return AssignJoinWith(pItems, uCount, T('\\')); }

  // Narrow text into a wide string: each byte widened as a signed value (0x80-0xFF become
  // 0xFF80-0xFFFF). Templates rather than constrained members, so that a narrow string has no
  // member of the same signature as its own Append and AppendChar.
  template <class C>
    requires(kWide && std::is_same_v<C, zCharA>)
  zCTString& Append(const C* pszText) {
    return Append(zCTStringView<zCharA>::FromSz(pszText));
  }
  template <class C>
    requires(kWide && std::is_same_v<C, zCharA>)
  zCTString& AppendChar(C c) {
    return AppendChar(T(static_cast<unsigned char>(c)));
  }

  zCTString& operator+=(const View& v) { return Append(v); }
  zCTString& operator+=(const T* pszText) { return Append(pszText); }
  zCTString& operator+=(T c) { return AppendChar(c); }

  // --- printf-style formatting, cut at 2047 characters. "%s" takes text of the format's width,
  // "%S" text of the other width.
  zCTString& Format(const T* pszFormat, ...);
  zCTString& AssignFormatV(const T* pszFormat, va_list args);
  zCTString& AppendFormat(const T* pszFormat, ...);
  zCTString& AppendFormatV(const T* pszFormat, va_list args);

  // --- split, replace and remove (zStringEdit.cpp)
  // The parts of the source between separators, in order, into the cleared array. Empty parts are
  // kept only with bKeepEmpty; non-empty parts are always copies, even of a literal.
  static void Split(zCTArray<zCTString>& parts, const View& source, T separator, bool bKeepEmpty);
  // Every occurrence replaced, left to right; returns the count. The text is always rebuilt, so a
  // referencing string ends up owning a copy. An empty search text changes nothing and returns 0.
  zUInt32 ReplaceText(const View& search, const View& replacement);
  // Appends the source to the target with every occurrence replaced.
  static void AppendReplaced(const View& source, zCTString& target, const View& search, const View& replacement);
  // In place; a text without occurrences is never copied. Returns the count.
  zUInt32 ReplaceChar(T find, T replacement);
  // Answers whether the n characters at pAt equal pText.
  using zFTextEquals = bool (*)(const T* pAt, const T* pText, zUInt32 n);
  // Removes every occurrence in place; returns the number removed. An empty text removes nothing.
  zUInt32 RemoveAll(const View& text, zFTextEquals pfEquals);
  zUInt32 RemoveAll(const View& text);
  zUInt32 RemoveAllNoCase(const View& text);
  // Removes every occurrence of the character in place; returns the number removed. A text without
  // it is never copied.
  zUInt32 RemoveChar(T c);
  // Cuts a known ending; false and no change when the string does not end with it.
  bool CutSuffix(const View& suffix);
  bool ReplaceSuffix(const View& oldEnding, const View& newEnding);
  // Drops the last n characters; n must not exceed the length.
  void DropEnd(zUInt32 n) { SetLength(this->GetLength() - n); }
  // Drops every trailing c; returns how many.
  zUInt32 TrimEnd(T c);
  // A copy of the C text, cut to n characters when longer.
  static zCTString Truncated(const T* pszText, zUInt32 n);

  // --- number text (zNumberText.cpp)
  // Lower-case hexadecimal digits, zero-padded to the value's own width (2, 4, 8 or 16 digits); a
  // negative value shows its two's-complement bits.
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
  zCTString& AppendHex(I value) {
    using U = std::make_unsigned_t<I>;
    return AppendHexDigits(zUInt64(U(value)), zUInt32(sizeof(I) * 2));
  }
  zCTString& AppendHexDigits(zUInt64 uValue, zUInt32 uDigits);
  // Parsers: the value, or 0 when the text does not start with one that fits (pbOk false). White
  // space is skipped and reading stops at the first character that cannot continue ("12abc" is 12).
  zInt32 ToLong(bool* pbOk = nullptr) const;
  // A text starting with a minus sign fails at once.
  zUInt32 ToULong(bool* pbOk = nullptr) const;
  zFloat ToFloat(bool* pbOk = nullptr) const;
  zUInt32 ToHex(bool* pbOk = nullptr) const;
  // "0x" and up to 16 hexadecimal digits.
  zPtr ToAddress(bool* pbOk = nullptr) const;
  // scanf over the text; the number of fields converted, with zSScanf's check of the targets.
  template <class... TTargets>
  int Scan(const T* pszFormat, TTargets*... pTargets) const {
    return zSScanf(this->GetText(), pszFormat, pTargets...);
  }

  // --- text of the other width (zUtf8.cpp): always copied, widened with sign or narrowed to the
  // low 8 bits
  zCTString& Assign(const zCTStringView<OtherChar>& v);
  zCTString& Append(const zCTStringView<OtherChar>& v);

protected:
  template <class S> zCTString& AssignOther(const zCTStringView<S>& v);
  void ConstructFrom(const View& v);
  void Release();
  void SetLengthBits(zUInt32 n) { this->m_uLength = (this->m_uLength & zSTRING_FLAGS) | n; }
  T* Text() { return const_cast<T*>(this->m_pText); }
  bool Overlaps(const View& v) const;
  template <class F> zCTString& JoinViews(zUInt32 uCount, F at);

  // Nothing reads the reserved word or the flag byte; they keep the string at 24 bytes.
  zUInt32 m_uReserved;
  zUInt32 m_uCapacity;
  zUInt8 m_uFlag;
};

using zCString = zCTString<zCharA>;
using zCStringW = zCTString<zCharW>;

static_assert(sizeof(zCStringView) == 16 && sizeof(zCString) == 24 && sizeof(zCStringW) == 24,
              "a string is {text, length word, reserved, capacity, flag}");

// ---------------------------------------------------------------------------------------------------
// Concatenation into a new string

template <class T>
zCTString<T> operator+(const zCTStringView<T>& a, const zCTStringView<T>& b) {
  zCTString<T> s;
  s.AssignConcat(a, b);
  return s;
}
template <class T>
zCTString<T> operator+(const zCTStringView<T>& a, const T* pszB) {
  return a + zCTStringView<T>::FromSz(pszB);
}
template <class T>
zCTString<T> operator+(const T* pszA, const zCTStringView<T>& b) {
  return zCTStringView<T>::FromSz(pszA) + b;
}
// A temporary on the left is extended in place: a + b + c allocates no more than needed.
template <class T>
zCTString<T> operator+(zCTString<T>&& a, const zCTStringView<T>& b) {
  a.Append(b);
  return static_cast<zCTString<T>&&>(a);
}
template <class T>
zCTString<T> operator+(zCTString<T>&& a, const T* pszB) {
  a.Append(pszB);
  return static_cast<zCTString<T>&&>(a);
}

// ---------------------------------------------------------------------------------------------------
// Heap string objects and C buffers

// A default-constructed string object on the engine heap, and its release.
template <class T = zCharA> zCTString<T>* zNewString();
template <class T> void zDeleteString(zCTString<T>* pString);

// Copies C text into a path buffer of 260 characters; longer text is cut and always terminated.
inline constexpr zUInt32 zPATH_BUFFER_SIZE = 260;
void zCopyToPathBuffer(zCharA* pBuffer, const zCharA* pszText);
void zCopyToPathBuffer(zCharW* pBuffer, const zCharW* pszText);

// ---------------------------------------------------------------------------------------------------
// zCTFormattedText: a printf-style text in the object's own buffer, for short-lived names

struct zSFormatArgs {};  // selects the constructor that takes a va_list

template <class T>
class zCTFormattedText {
public:
  static constexpr zUInt32 kBufferSize = 2048;

  explicit zCTFormattedText(const T* pszFormat, ...);
  zCTFormattedText(zSFormatArgs, const T* pszFormat, va_list args);
  // The text pointer aims at the object's own buffer: a copy would aim at its source's.
  zCTFormattedText(const zCTFormattedText&) = delete;
  zCTFormattedText& operator=(const zCTFormattedText&) = delete;

  const T* GetText() const { return m_pText; }
  operator const T*() const { return m_pText; }

private:
  const T* m_pText;
  T m_aBuffer[kBufferSize];
};

using zCFormattedText = zCTFormattedText<zCharA>;
using zCFormattedTextW = zCTFormattedText<zCharW>;

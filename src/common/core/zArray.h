#pragma once
// zCTArray: the engine's growable array. One heap block, three fields, fixed growth and shrink rules
// shared by every instance. Elements move as raw bytes whenever the block is reallocated or a tail
// is shifted, when they stay valid moved bit for bit: trivially copyable types, and the types that
// declare themselves relocatable with Z_DECLARE_RELOCATABLE (engine strings, counted handles,
// polymorphic records without pointers into themselves). Any other element (a game-object pointer,
// which sits in its target's referrer list) moves through its move constructor, one at a time; the
// choice is made at compile time, so the relocatable kinds keep their raw moves.
// Indices are the caller's responsibility; they are checked by debug assertions only.

#include "common/core/zHeap.h"
#include "common/core/zTypes.h"

#include <cassert>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// True for types whose objects may be moved to another address with memmove and used there.
// Never declare it for a type that keeps a pointer into itself or registers its own address.
template <class T>
struct zTIsRelocatable : std::bool_constant<std::is_trivially_copyable_v<T>> {};

#define Z_DECLARE_RELOCATABLE(...) \
  template <>                      \
  struct zTIsRelocatable<__VA_ARGS__> : std::true_type {}

// The engine strings live in their own header, which may itself use arrays; their texts are heap
// blocks or literals, never inside the string object, so a moved string stays valid.
template <class TChar>
class zCTString;
template <class TChar>
struct zTIsRelocatable<zCTString<TChar>> : std::true_type {};

template <class T>
class zCTArray;
template <class T>
struct zTIsRelocatable<zCTArray<T>> : std::true_type {};

template <class T>
class zCTArray {
 public:
  zCTArray() = default;
  zCTArray(const zCTArray& other) { Assign(other); }
  zCTArray(zCTArray&& other) noexcept
      : m_pItems(other.m_pItems), m_uCount(other.m_uCount), m_uCapacity(other.m_uCapacity) {
    other.m_pItems = nullptr;
    other.m_uCount = 0;
    other.m_uCapacity = 0;
  }
  ~zCTArray() { Clear(); }

  zCTArray& operator=(const zCTArray& other) {
    Assign(other);
    return *this;
  }
  zCTArray& operator=(zCTArray&& other) noexcept {
    if (this != &other) {
      Clear();
      std::swap(m_pItems, other.m_pItems);
      std::swap(m_uCount, other.m_uCount);
      std::swap(m_uCapacity, other.m_uCapacity);
    }
    return *this;
  }

  zUInt GetCount() const { return m_uCount; }
  zUInt GetCapacity() const { return m_uCapacity; }
  bool IsEmpty() const { return m_uCount == 0; }
  T* GetItems() { return m_pItems; }
  const T* GetItems() const { return m_pItems; }

  T& operator[](zUInt i) {
    assert(i < m_uCount && "array index out of range");
    return m_pItems[i];
  }
  const T& operator[](zUInt i) const {
    assert(i < m_uCount && "array index out of range");
    return m_pItems[i];
  }
  T& GetLast() {
    assert(m_uCount > 0 && "last element of an empty array");
    return m_pItems[m_uCount - 1];
  }
  const T& GetLast() const {
    assert(m_uCount > 0 && "last element of an empty array");
    return m_pItems[m_uCount - 1];
  }

  T* begin() { return m_pItems; }
  T* end() { return m_pItems + m_uCount; }
  const T* begin() const { return m_pItems; }
  const T* end() const { return m_pItems + m_uCount; }

  // Sets the capacity to exactly n. n = 0 releases the block and leaves the count alone: callers
  // only do that once the array is empty.
  void SetCapacity(zUInt n) {
    CheckElementType();
    if (n == 0) {
      if (m_pItems) zFree(m_pItems);
      m_pItems = nullptr;
      m_uCapacity = 0;
      return;
    }
    const zSize bytes = zSize(n) * sizeof(T);
    if constexpr (zTIsRelocatable<T>::value) {
      void* block = (m_uCapacity != 0 && m_pItems) ? zRealloc(m_pItems, bytes) : zAlloc(bytes);
      if (!block) throw std::bad_alloc();
      m_pItems = static_cast<T*>(block);
    } else {
      T* block = static_cast<T*>(zAlloc(bytes));
      if (!block) throw std::bad_alloc();
      if (m_pItems) {
        MoveElements(block, m_pItems, m_uCount < n ? m_uCount : n);
        zFree(m_pItems);
      }
      m_pItems = block;
    }
    m_uCapacity = n;
  }

  // Opens n uninitialised slots at index i and returns the first; the caller constructs them.
  T* InsertUninit(zUInt i, zUInt n) {
    CheckElementType();
    assert(i <= m_uCount && "insertion index out of range");
    const zUInt oldCount = m_uCount;
    GrowFor(zUInt64(oldCount) + n);
    m_uCount = oldCount + n;
    T* slot = m_pItems + i;
    if (i != oldCount) MoveElements(slot + n, slot, oldCount - i);
    return slot;
  }

  T* InsertAt(zUInt i) { return InsertUninit(i, 1); }

  // Stores a copy of value at index i; value may be an element of this array.
  T* Insert(zUInt i, const T& value) {
    if (Contains(&value)) {
      T copy(value);
      return new (InsertAt(i)) T(copy);
    }
    return new (InsertAt(i)) T(value);
  }

  T& Append(const T& value) { return *Insert(m_uCount, value); }

  // Copy-constructs n elements from source[0] .. source[n - 1] at index i.
  T* InsertCopies(zUInt i, const T* source, zUInt n) {
    if (n != 0 && Contains(source)) {
      zCTArray copy;
      copy.InsertCopies(0, source, n);
      return InsertCopies(i, copy.m_pItems, n);
    }
    T* first = InsertUninit(i, n);
    for (zUInt k = 0; k < n; ++k) new (first + k) T(source[k]);
    return first;
  }

  T* InsertCopy(zUInt i, const T& value) { return Insert(i, value); }
  void InsertFront(const T& value) { Insert(0, value); }

  T* AppendCopies(const T* source, zUInt n) { return InsertCopies(m_uCount, source, n); }

  // Opens n slots at index i holding default-constructed elements, in index order. The element
  // type's own constructor gives the default: empty strings, white colours, empty hex cells.
  T* InsertDefault(zUInt i, zUInt n) {
    T* first = InsertUninit(i, n);
    for (zUInt k = 0; k < n; ++k) new (first + k) T();
    return first;
  }
  // Older name used by the loaders.
  T* InsertEmpty(zUInt i, zUInt n) { return InsertDefault(i, n); }

  T& AppendDefault() { return *InsertDefault(m_uCount, 1); }
  void AppendDefault(zUInt n) { InsertDefault(m_uCount, n); }

  // Opens n slots at index i filled with zero bytes (byte arrays and other plain kinds).
  T* InsertZeroed(zUInt i, zUInt n) {
    static_assert(std::is_trivially_copyable_v<T>, "zero bytes are only an element of a plain kind");
    T* first = InsertUninit(i, n);
    std::memset(static_cast<void*>(first), 0, zSize(n) * sizeof(T));
    return first;
  }
  T* AppendZeroed(zUInt n) { return InsertZeroed(m_uCount, n); }

  // Raw count change: grows by the growth rule, never shrinks the block, constructs and destroys
  // nothing. The caller owns the state of the slots it opens or drops.
  void SetCount(zUInt n) {
    GrowFor(n);
    m_uCount = n;
  }

  // Grows with zero-filled (plain kinds) or default-constructed elements, or shrinks to n elements.
  void Resize(zUInt n) {
    if (n > m_uCount) {
      if constexpr (std::is_trivially_default_constructible_v<T>) {
        InsertZeroed(m_uCount, n - m_uCount);
      } else {
        InsertEmpty(m_uCount, n - m_uCount);
      }
    } else if (n < m_uCount) {
      Truncate(n);
    }
  }

  // The game's name for Resize, which already constructs what it adds and destroys what it drops.
  void ResizeConstruct(zUInt n) { Resize(n); }

  // Cuts the array to its first n elements. Elements with destructors are destroyed first, so
  // that cutting an array of strings or handles releases what the dropped elements held.
  void Truncate(zUInt n) {
    assert(n <= m_uCount && "truncation beyond the count");
    DestroyRange(n, m_uCount);
    m_uCount = n;
    ShrinkFor(n);
  }

  void RemoveAt(zUInt i) {
    CheckElementType();
    assert(i < m_uCount && "removal index out of range");
    m_pItems[i].~T();
    if (i + 1 < m_uCount) {
      MoveElements(m_pItems + i, m_pItems + i + 1, m_uCount - i - 1);
    }
    const zUInt newCount = m_uCount - 1;
    m_uCount = newCount;
    ShrinkFor(newCount);
  }

  void RemoveLast() { RemoveAt(m_uCount - 1); }

  // Lowest index of an element equal to value; out may be null.
  bool Find(const T& value, zUInt* out) const {
    for (zUInt i = 0; i < m_uCount; ++i) {
      if (m_pItems[i] == value) {
        if (out) *out = i;
        return true;
      }
    }
    return false;
  }

  // Removes the element at the lowest index equal to value; false when there is none.
  bool RemoveValue(const T& value) {
    zUInt i;
    if (!Find(value, &i)) return false;
    RemoveAt(i);
    return true;
  }

  // The slot holding value, appended when no element equals it.
  T* FindOrAdd(const T& value) {
    zUInt i;
    if (Find(value, &i)) return m_pItems + i;
    return Insert(m_uCount, value);
  }

  // Address of slot i, unchecked: also the slots past the count that SetCount opened.
  T* ElementAt(zUInt i) { return m_pItems + i; }
  const T* ElementAt(zUInt i) const { return m_pItems + i; }

  // Copy-constructs one element into an unconstructed slot.
  static void CopyElement(const T* source, T* destination) { new (destination) T(*source); }
  // Moves n elements to a range that may overlap theirs; the source slots are left unconstructed.
  // Element by element, the walk goes the way that never builds over an element not yet moved.
  static void MoveElements(T* destination, const T* source, zUInt n) {
    CheckElementType();
    if constexpr (zTIsRelocatable<T>::value) {
      std::memmove(static_cast<void*>(destination), static_cast<const void*>(source), zSize(n) * sizeof(T));
    } else {
      T* from = const_cast<T*>(source);
      const auto move = [&](zUInt k) {
        new (destination + k) T(std::move(from[k]));
        from[k].~T();
      };
      if (destination < source) {
        for (zUInt k = 0; k < n; ++k) move(k);
      } else {
        for (zUInt k = n; k-- > 0;) move(k);
      }
    }
  }

  // Element-wise copy: common elements are assigned, missing ones copy-constructed, surplus ones
  // destroyed before the block shrinks. The source is never changed.
  void Assign(const zCTArray& other) {
    if (this == &other) return;
    const zUInt oldCount = m_uCount;
    const zUInt newCount = other.m_uCount;
    const zUInt common = oldCount < newCount ? oldCount : newCount;
    for (zUInt k = 0; k < common; ++k) m_pItems[k] = other.m_pItems[k];
    if (newCount > oldCount) {
      InsertCopies(oldCount, other.m_pItems + oldCount, newCount - oldCount);
    } else if (newCount < oldCount) {
      DestroyRange(newCount, oldCount);
      m_uCount = newCount;
      ShrinkFor(newCount);
    }
  }

  void Clear() {
    if (m_uCapacity == 0) return;
    DestroyRange(0, m_uCount);
    zFree(m_pItems);
    m_pItems = nullptr;
    m_uCount = 0;
    m_uCapacity = 0;
  }

  // Older name used by the owners of reference lists.
  void Free() { Clear(); }
  // The game's name for Clear: destroys every element, then releases the block.
  void DestroyAll() { Clear(); }
  // Releases the block without ending the elements, so it is offered only where there is nothing
  // to end; an array without a block is left as it is.
  void FreeStorage() {
    static_assert(std::is_trivially_destructible_v<T>, "elements with destructors are ended by DestroyAll");
    Clear();
  }

 private:
  static constexpr zUInt kMinCapacity = 8;

  static void CheckElementType() {
    static_assert(zTIsRelocatable<T>::value || std::is_nothrow_move_constructible_v<T>,
                  "array elements move as raw bytes (Z_DECLARE_RELOCATABLE, only where that is safe) or through a move "
                  "constructor that does not throw");
    static_assert(alignof(T) <= 16, "the engine heap aligns blocks to 16 bytes");
  }

  bool Contains(const T* p) const {
    const zPtr at = reinterpret_cast<zPtr>(p);
    const zPtr first = reinterpret_cast<zPtr>(m_pItems);
    return m_pItems && at >= first && at < first + zPtr(m_uCapacity) * sizeof(T);
  }

  // Growth rule: at least 8, doubled until the needed room fits.
  void GrowFor(zUInt64 needed) {
    if (m_uCapacity >= needed) return;
    zUInt64 c = m_uCapacity > kMinCapacity ? m_uCapacity : kMinCapacity;
    while (c < needed) c *= 2;
    if (c > 0xFFFFFFFFu) throw std::bad_alloc();
    SetCapacity(zUInt(c));
  }

  // Shrink rule for the count the array is about to have: no element left releases the block;
  // otherwise the block becomes exactly max(count, 8) when that is at most half of it.
  void ShrinkFor(zUInt newCount) {
    if (newCount == 0) {
      if (m_pItems) zFree(m_pItems);
      m_pItems = nullptr;
      m_uCount = 0;
      m_uCapacity = 0;
      return;
    }
    const zUInt m = newCount > kMinCapacity ? newCount : kMinCapacity;
    if (m <= m_uCapacity / 2) SetCapacity(m);
  }

  void DestroyRange(zUInt from, zUInt to) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (zUInt k = from; k < to; ++k) m_pItems[k].~T();
    }
  }

  T* m_pItems = nullptr;
  zUInt m_uCount = 0;
  zUInt m_uCapacity = 0;
};

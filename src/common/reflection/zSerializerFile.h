#pragma once
// What the four object-format readers and writers share: the file one of them opened itself
// (a caller may lend a stream instead), and the savers' index from a table object to its place.

#include "common/core/zArray.h"
#include "common/core/zHeap.h"
#include "common/core/zTypes.h"

#include <bit>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

class zISerializable;

// Objects to numbers by address, in one flat table probed in place: the savers meet every link of
// a graph here, and a node allocated per entry cost more than the rest of a save. The first number
// stored for an object stays. The numbers lie apart from the addresses: a membership test (the
// collector's, on every link) reads only the addresses, half the memory that the cache has to hold
// (numbers kept beside them made a save's look-ups no cheaper).
//
// The slots come from the engine heap cleared: a large table is a fresh mapping, which the system
// hands out zeroed, so growing the index does not write every slot of the new table once more.
class zCPointerIndex {
 public:
  zCPointerIndex() = default;
  zCPointerIndex(const zCPointerIndex&) = delete;
  zCPointerIndex& operator=(const zCPointerIndex&) = delete;
  zCPointerIndex(zCPointerIndex&& other) noexcept { Swap(other); }
  zCPointerIndex& operator=(zCPointerIndex&& other) noexcept {
    if (this != &other) {
      Clear();
      Swap(other);
    }
    return *this;
  }
  ~zCPointerIndex() { Clear(); }

  void Clear() {
    zFree(m_pKeys);
    zFree(m_pValues);
    m_pKeys = nullptr;
    m_pValues = nullptr;
    m_uSize = 0;
    m_uCount = 0;
  }
  // Sizes the table for n entries at once, so that filling it never rehashes.
  void Reserve(zUInt32 n) {
    std::size_t size = 16;
    while (size < std::size_t(n) * 2) size *= 2;
    if (size > m_uSize) Rehash(size);
  }
  // False when the object was there already (its number is kept).
  bool Insert(const void* key, zUInt32 value) {
    // A large table grows four times over: a collector filling it one object at a time (a graph
    // of 100,000 objects) then moves each entry about a third as often as doubling would.
    if ((std::size_t(m_uCount) + 1) * 2 > m_uSize) Rehash(m_uSize == 0 ? 16 : m_uSize * (m_uSize >= 4096 ? 4 : 2));
    const std::size_t i = Probe(key);
    if (m_pKeys[i]) return false;
    m_pKeys[i] = key;
    m_pValues[i] = value;
    ++m_uCount;
    return true;
  }
  // The number stored for the object, or -1.
  zInt64 Find(const void* key) const {
    if (m_uSize == 0 || !key) return -1;
    const std::size_t i = Probe(key);
    return m_pKeys[i] ? zInt64(m_pValues[i]) : -1;
  }
  bool Contains(const void* key) const { return Find(key) >= 0; }

 private:
  // The slot holding the key, or the empty one where it belongs.
  std::size_t Probe(const void* key) const {
    const std::size_t mask = m_uSize - 1;
    // Objects are at least 16 bytes apart: the low bits say nothing. Within a span of memory as
    // large as the table the place follows the address, so that objects made one after another
    // (a loaded table, a level built in order) sit in neighbouring slots and a walk along them
    // stays in the cache; each span starts at a place of its own, so that equal strides across
    // spans do not pile up in one slot.
    const std::uint64_t unit = std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) >> 4;
    const std::uint64_t span = unit >> std::countr_zero(m_uSize);
    std::size_t i = std::size_t(unit + (span * 0x9E3779B97F4A7C15ull >> 24)) & mask;
    while (m_pKeys[i] && m_pKeys[i] != key) i = (i + 1) & mask;
    return i;
  }
  void Rehash(std::size_t size) {
    // Only the keys need clearing: a number is read only beside its key.
    auto* keys = static_cast<const void**>(zCalloc(size, sizeof(const void*)));
    auto* values = static_cast<zUInt32*>(zAlloc(size * sizeof(zUInt32)));
    if (!keys || !values) {
      zFree(keys);
      zFree(values);
      throw std::bad_alloc();
    }
    const void** oldKeys = m_pKeys;
    zUInt32* oldValues = m_pValues;
    const std::size_t oldSize = m_uSize;
    m_pKeys = keys;
    m_pValues = values;
    m_uSize = size;
    for (std::size_t j = 0; j < oldSize; ++j) {
      if (!oldKeys[j]) continue;
      const std::size_t i = Probe(oldKeys[j]);
      m_pKeys[i] = oldKeys[j];
      m_pValues[i] = oldValues[j];
    }
    zFree(oldKeys);
    zFree(oldValues);
  }
  void Swap(zCPointerIndex& other) noexcept {
    std::swap(m_pKeys, other.m_pKeys);
    std::swap(m_pValues, other.m_pValues);
    std::swap(m_uSize, other.m_uSize);
    std::swap(m_uCount, other.m_uCount);
  }

  const void** m_pKeys = nullptr;
  zUInt32* m_pValues = nullptr;
  std::size_t m_uSize = 0;
  zUInt32 m_uCount = 0;
};

// A text or binary file that a loader or saver opens, owns and closes.
template <class File>
class zTOwnedFile {
 public:
  zTOwnedFile() = default;
  zTOwnedFile(const zTOwnedFile&) = delete;
  zTOwnedFile& operator=(const zTOwnedFile&) = delete;
  ~zTOwnedFile() { Close(); }

  // Closes any file held, then opens the path for reading or writing; null (and nothing held)
  // when the file cannot be opened.
  File* Open(zSz path, bool bWrite) {
    Close();
    void* memory = zAlloc(sizeof(File));
    if (!memory) return nullptr;
    m_pFile = new (memory) File();
    if (!(bWrite ? m_pFile->OpenWrite(path) : m_pFile->OpenRead(path))) {
      Close();
      return nullptr;
    }
    return m_pFile;
  }

  void Close() {
    if (!m_pFile) return;
    m_pFile->Close();
    zDeleteHeapObject(m_pFile);
    m_pFile = nullptr;
  }

 private:
  File* m_pFile = nullptr;
};

// A saver looks up every link in its object table; the index answers in constant time and is
// rebuilt after the table changed.
class zCObjectTableIndex {
 public:
  void Invalidate() { m_bValid = false; }
  // Takes over an index that already maps each table object to its first place.
  void Adopt(zCPointerIndex&& index) {
    m_oIndex = std::move(index);
    m_bValid = true;
  }

  // The place of the object's first occurrence in the table, or -1.
  zInt64 Find(const zCTArray<zISerializable*>& table, const zISerializable* object) {
    if (!m_bValid) {
      m_oIndex.Clear();
      m_oIndex.Reserve(table.GetCount());
      for (zUInt32 i = 0; i < table.GetCount(); ++i)
        if (table[i]) m_oIndex.Insert(table[i], i);
      m_bValid = true;
    }
    return m_oIndex.Find(object);
  }

 private:
  zCPointerIndex m_oIndex;
  bool m_bValid = false;
};

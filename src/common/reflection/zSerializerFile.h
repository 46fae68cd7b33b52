#pragma once
// What the four object-format readers and writers share: the file one of them opened itself
// (a caller may lend a stream instead), and the savers' index from a table object to its place.

#include "common/core/zArray.h"
#include "common/core/zHeap.h"
#include "common/core/zTypes.h"

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

class zISerializable;

// Objects to numbers by address, in one flat table probed in place: the savers meet every link of
// a graph here, and a node allocated per entry cost more than the rest of a save. The first number
// stored for an object stays. The numbers lie apart from the addresses: a membership test (the
// collector's, on every link) reads only the addresses, half the memory that the cache has to hold
// (numbers kept beside them made a save's look-ups no cheaper).
class zCPointerIndex {
 public:
  void Clear() {
    m_aKeys.clear();
    m_aValues.clear();
    m_uCount = 0;
  }
  // Sizes the table for n entries at once, so that filling it never rehashes.
  void Reserve(zUInt32 n) {
    std::size_t size = 16;
    while (size < std::size_t(n) * 2) size *= 2;
    if (size > m_aKeys.size()) Rehash(size);
  }
  // False when the object was there already (its number is kept).
  bool Insert(const void* key, zUInt32 value) {
    if ((std::size_t(m_uCount) + 1) * 2 > m_aKeys.size()) Rehash(m_aKeys.empty() ? 16 : m_aKeys.size() * 2);
    const std::size_t i = Probe(key);
    if (m_aKeys[i]) return false;
    m_aKeys[i] = key;
    m_aValues[i] = value;
    ++m_uCount;
    return true;
  }
  // The number stored for the object, or -1.
  zInt64 Find(const void* key) const {
    if (m_aKeys.empty() || !key) return -1;
    const std::size_t i = Probe(key);
    return m_aKeys[i] ? zInt64(m_aValues[i]) : -1;
  }
  bool Contains(const void* key) const { return Find(key) >= 0; }

 private:
  // The slot holding the key, or the empty one where it belongs.
  std::size_t Probe(const void* key) const {
    const std::size_t mask = m_aKeys.size() - 1;
    // Objects are at least 16 bytes apart: the low bits say nothing. Within a span of memory as
    // large as the table the place follows the address, so that objects made one after another
    // (a loaded table, a level built in order) sit in neighbouring slots and a walk along them
    // stays in the cache; each span starts at a place of its own, so that equal strides across
    // spans do not pile up in one slot.
    const std::uint64_t unit = std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) >> 4;
    const std::uint64_t span = unit >> std::countr_zero(m_aKeys.size());
    std::size_t i = std::size_t(unit + (span * 0x9E3779B97F4A7C15ull >> 24)) & mask;
    while (m_aKeys[i] && m_aKeys[i] != key) i = (i + 1) & mask;
    return i;
  }
  void Rehash(std::size_t size) {
    std::vector<const void*> keys(size);
    std::vector<zUInt32> values(size);
    keys.swap(m_aKeys);
    values.swap(m_aValues);
    for (std::size_t j = 0; j < keys.size(); ++j) {
      if (!keys[j]) continue;
      const std::size_t i = Probe(keys[j]);
      m_aKeys[i] = keys[j];
      m_aValues[i] = values[j];
    }
  }

  std::vector<const void*> m_aKeys;
  std::vector<zUInt32> m_aValues;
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

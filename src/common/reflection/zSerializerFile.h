#pragma once
// What the four object-format readers and writers share: the file one of them opened itself
// (a caller may lend a stream instead), and the savers' index from a table object to its place.

#include "common/core/zArray.h"
#include "common/core/zBits.h"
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

// Addresses met, as one bit per 8 bytes (every serializable object holds a table pointer: two never
// share 8 bytes) in blocks of 64 KiB of address space, found through a small table of the blocks in
// use. A collector tests every link of a graph here before its index: a graph's objects sit in a
// few blocks of the heap, whose bits (a kilobyte per block) stay in the cache where the index's
// slots (two per object) are fetched from memory for every link back to an earlier object.
// Objects spread thinly over many blocks would cost more here than in the index: past sixteen
// blocks and one more per eight addresses marked, an address in a block not yet in use is left to
// the caller, and so is every later one in a block not in use by then.
//
// Once a walk is over, the bits can also number the addresses they hold (each one's first place
// in a table): a number per address marked, found by counting the bits below it. That is four
// bytes an object where an index sized for the same objects takes some thirty, every one of them
// fresh memory that the system has to hand over a page at a time.
class zCAddressBits {
 public:
  enum class EMeet { New, Met, NotCovered };

  // Marks the address, answering whether it was marked already, or NotCovered (nothing marked)
  // when its block is not in use and no other may be taken.
  EMeet Meet(const void* address) {
    EMeet met;
    if (MeetInRecentBlock(address, met)) return met;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
    std::uint64_t* bits = FindBlock(at >> kBlockShift);
    if (!bits) return EMeet::NotCovered;
    const std::uintptr_t unit = (at & ((std::uintptr_t(1) << kBlockShift) - 1)) >> 3;
    std::uint64_t& word = bits[unit >> 6];
    const std::uint64_t bit = std::uint64_t(1) << (unit & 63);
    if (word & bit) return EMeet::Met;
    word |= bit;
    ++m_uMarked;
    return EMeet::New;
  }

  // Meet, when the address's block is one of those used last (nearly every link of a walk): false,
  // with nothing marked, otherwise.
  bool MeetInRecentBlock(const void* address, EMeet& met) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
    std::size_t first;
    if (!Recent(at >> kBlockShift, first)) return false;
    const std::uintptr_t unit = (at & ((std::uintptr_t(1) << kBlockShift) - 1)) >> 3;
    std::uint64_t& word = m_aBits[first + (unit >> 6)];
    const std::uint64_t bit = std::uint64_t(1) << (unit & 63);
    if (word & bit) {
      met = EMeet::Met;
    } else {
      word |= bit;
      ++m_uMarked;
      met = EMeet::New;
    }
    return true;
  }

  // Numbers every marked address by its first place in the table; addresses of the table that are
  // not marked are left to the caller. Marking more afterwards drops the numbers.
  void Number(const zISerializable* const* table, zUInt32 count) {
    m_aWords.resize(m_aBits.size());
    zUInt32 below = 0;
    for (std::size_t w = 0; w < m_aBits.size(); ++w) {
      m_aWords[w].uBelow = below;
      below += zUInt32(zCountSetBits(m_aBits[w]));
    }
    m_aNumbers.assign(below, 0);
    // From the last place to the first, so that an address listed twice keeps its first place.
    for (zUInt32 i = count; i-- > 0;) {
      const std::int64_t at = table[i] ? Place(table[i]) : -1;
      if (at >= 0) m_aNumbers[std::size_t(at)] = i;
    }
    // A table in the order of its addresses (objects made in the order a walk meets them, as a
    // load makes them) numbers every address by its place among them; one made nearly in that
    // order (a heap that hands out a few blocks out of turn) still numbers the addresses of most
    // words in a run. Those numbers are found beside the word's count instead of among the
    // numbers, which for links to far objects was a miss of the cache each.
    m_bNumbersArePlaces = true;
    for (std::size_t w = 0; w < m_aBits.size(); ++w) {
      zSBitsWord& word = m_aWords[w];
      const zUInt32 marked = zUInt32(zCountSetBits(m_aBits[w]));
      word.uFirst = marked != 0 ? m_aNumbers[word.uBelow] : 0;
      for (zUInt32 k = 1; k < marked && word.uFirst != kMixedWord; ++k) {
        if (m_aNumbers[word.uBelow + k] != word.uFirst + k) word.uFirst = kMixedWord;
      }
      if (marked != 0 && word.uFirst != word.uBelow) m_bNumbersArePlaces = false;
    }
    m_uNumbered = m_uMarked;
  }
  // The number of a marked address; -1 for an address in a block in use that is not marked; -2
  // when the address's block is not in use (or nothing is numbered): the caller's index answers.
  zInt64 FindNumber(const void* address) {
    if (m_uNumbered != m_uMarked || m_aNumbers.empty()) return -2;
    std::size_t w;
    std::int64_t rank;
    if (!Locate(address, w, rank)) return rank;
    const zSBitsWord& word = m_aWords[w];
    if (m_bNumbersArePlaces) return std::int64_t(word.uBelow) + rank;
    if (word.uFirst != kMixedWord) return std::int64_t(word.uFirst) + rank;
    return zInt64(m_aNumbers[word.uBelow + std::size_t(rank)]);
  }

 private:
  // Where the address's number sits among the numbers: -1 when it is not marked, -2 when its block
  // is not in use.
  std::int64_t Place(const void* address) {
    std::size_t w;
    std::int64_t rank;
    if (!Locate(address, w, rank)) return rank;
    return std::int64_t(m_aWords[w].uBelow) + rank;
  }
  // The word of bits that holds the address and how many marked addresses precede it in the word;
  // false, with -1 (not marked) or -2 (its block not in use) as the rank, when it is not marked.
  bool Locate(const void* address, std::size_t& w, std::int64_t& rank) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t block = at >> kBlockShift;
    std::size_t first;
    if (!Recent(block, first) && !LookupAndRemember(block, first)) {
      rank = -2;
      return false;
    }
    const std::uintptr_t unit = (at & ((std::uintptr_t(1) << kBlockShift) - 1)) >> 3;
    w = first + (unit >> 6);
    const std::uint64_t bit = std::uint64_t(1) << (unit & 63);
    if (!(m_aBits[w] & bit)) {
      rank = -1;
      return false;
    }
    rank = zCountSetBits(m_aBits[w] & (bit - 1));
    return true;
  }
  // Lookup, remembering a block found as the one used last in its place.
  [[gnu::noinline]] bool LookupAndRemember(std::uintptr_t block, std::size_t& first) {
    if (!Lookup(block, first)) return false;
    Remember(block, first);
    return true;
  }
  // The block's first word, when it is in use.
  bool Lookup(std::uintptr_t block, std::size_t& first) const {
    if (m_aSlots.empty()) return false;
    const std::uintptr_t key = block + 1;
    const std::size_t mask = m_aSlots.size() - 1;
    for (std::size_t i = Home(key, mask);; i = (i + 1) & mask) {
      if (m_aSlots[i].key == key) {
        first = m_aSlots[i].first;
        return true;
      }
      if (m_aSlots[i].key == 0) return false;
    }
  }

  static constexpr int kBlockShift = 16;
  static constexpr std::size_t kBlockWords = (std::size_t(1) << kBlockShift) / 8 / 64;
  static constexpr std::size_t kFreeBlocks = 16;

  // The bits of the block, taking it into use when the cap allows; null otherwise.
  std::uint64_t* FindBlock(std::uintptr_t block) {
    std::size_t found;
    if (Lookup(block, found)) return Remember(block, found);
    const std::uintptr_t key = block + 1;
    // Once an address has been left to the caller, no block is taken into use any more: a block
    // taken later could hold that address unmarked, and it would then be met a second time.
    if (m_bRefused || m_uBlocks >= kFreeBlocks + m_uMarked / 8) {
      m_bRefused = true;
      return nullptr;
    }
    if ((m_uBlocks + 1) * 2 > m_aSlots.size()) Grow();
    const std::size_t mask = m_aSlots.size() - 1;
    std::size_t i = Home(key, mask);
    while (m_aSlots[i].key != 0) i = (i + 1) & mask;
    const std::size_t first = m_aBits.size();
    m_aBits.resize(first + kBlockWords, 0);
    m_aSlots[i] = Slot{key, first};
    ++m_uBlocks;
    return Remember(block, first);
  }
  // The blocks used last, one place each by their low bits: a walk along a chain of objects goes
  // back and forth between the block of the next object and that of a far one that each object
  // links, and a graph of 100,000 objects spans a hundred blocks, each of which is found here
  // without a search of the table.
  bool Recent(std::uintptr_t block, std::size_t& first) const {
    const Slot& slot = m_aRecent[block & (kRecentSlots - 1)];
    if (slot.key != block + 1) return false;
    first = slot.first;
    return true;
  }
  std::uint64_t* Remember(std::uintptr_t block, std::size_t first) {
    m_aRecent[block & (kRecentSlots - 1)] = Slot{block + 1, first};
    return m_aBits.data() + first;
  }
  static std::size_t Home(std::uintptr_t key, std::size_t mask) {
    return std::size_t((std::uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(m_aSlots);
    m_aSlots.assign(old.empty() ? 32 : old.size() * 2, Slot{});
    const std::size_t mask = m_aSlots.size() - 1;
    for (const Slot& slot : old) {
      if (slot.key == 0) continue;
      std::size_t i = Home(slot.key, mask);
      while (m_aSlots[i].key != 0) i = (i + 1) & mask;
      m_aSlots[i] = slot;
    }
  }

  struct Slot {
    std::uintptr_t key = 0;  // block number + 1; 0 is free
    std::size_t first = 0;   // the block's first word in m_aBits
  };
  std::vector<Slot> m_aSlots;
  std::vector<std::uint64_t> m_aBits;
  // Per word of bits: the marked addresses in the words before it, and the number of its first
  // marked address when the others follow it one by one (kMixedWord otherwise). Per marked
  // address, its number.
  struct zSBitsWord {
    zUInt32 uBelow = 0;
    zUInt32 uFirst = 0;
  };
  static constexpr zUInt32 kMixedWord = ~zUInt32(0);
  std::vector<zSBitsWord> m_aWords;
  std::vector<zUInt32> m_aNumbers;
  std::size_t m_uBlocks = 0;
  std::size_t m_uMarked = 0;
  bool m_bRefused = false;
  std::size_t m_uNumbered = 0;
  bool m_bNumbersArePlaces = false;
  static constexpr std::size_t kRecentSlots = 256;
  Slot m_aRecent[kRecentSlots];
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

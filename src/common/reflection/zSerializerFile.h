#pragma once
// What the four object-format readers and writers share: the file one of them opened itself
// (a caller may lend a stream instead), and the savers' index from a table object to its place.

#include "common/core/zArray.h"
#include "common/core/zHeap.h"
#include "common/core/zTypes.h"

#include <unordered_map>

class zISerializable;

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

  // The place of the object's first occurrence in the table, or -1.
  zInt64 Find(const zCTArray<zISerializable*>& table, const zISerializable* object) {
    if (!m_bValid) {
      m_oIndex.clear();
      for (zUInt32 i = 0; i < table.GetCount(); ++i) m_oIndex.emplace(table[i], i);
      m_bValid = true;
    }
    const auto it = m_oIndex.find(object);
    return it == m_oIndex.end() ? -1 : zInt64(it->second);
  }

 private:
  std::unordered_map<const zISerializable*, zUInt32> m_oIndex;
  bool m_bValid = false;
};

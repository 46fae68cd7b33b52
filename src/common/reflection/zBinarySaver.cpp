#include "common/reflection/zBinarySaver.h"

#include "common/core/zHeap.h"
#include "common/reflection/zObjectCollector.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace {

// A piece of up to 32 bytes (a value, a few numbers of an array: what a save hands over most) by
// two moves of a fixed size that overlap as far as the piece needs; a call to the library's copy
// costs more than such a move. Larger pieces go to the library.
inline void CopyPiece(zUInt8* to, const void* from, zUInt32 count) {
  const auto* src = static_cast<const zUInt8*>(from);
  const auto twoMoves = [&](auto width) {
    constexpr zUInt32 kWidth = decltype(width)::value;
    zUInt8 head[kWidth], tail[kWidth];
    std::memcpy(head, src, kWidth);
    std::memcpy(tail, src + count - kWidth, kWidth);
    std::memcpy(to, head, kWidth);
    std::memcpy(to + count - kWidth, tail, kWidth);
  };
  if (count > 32) std::memcpy(to, src, count);
  else if (count >= 16) twoMoves(std::integral_constant<zUInt32, 16>());
  else if (count >= 8) twoMoves(std::integral_constant<zUInt32, 8>());
  else if (count >= 4) twoMoves(std::integral_constant<zUInt32, 4>());
  else
    for (zUInt32 i = 0; i < count; ++i) to[i] = src[i];
}

// The object-table pass of a graph save, counting on the way the bytes that the values it meets
// take in this format, so that a writer in memory is sized once instead of growing as the graph is
// written. A Serialize routine that writes otherwise than it walks only makes the count a worse
// hint; the table is the plain collector's.
class zCBinarySizeCollector final : public zCObjectCollector {
 public:
  using zCObjectCollector::zCObjectCollector;

  // The values met, and the table entries and record frames of the table objects.
  zUInt64 GetValueBytes() const { return m_uBytes; }
  // A run of table objects of one class, in table order.
  struct SClassRun {
    const zCMetaClass* meta;
    zUInt32 count;
  };
  // The classes of the table objects met, as runs (a table holds long runs of one class: a list
  // of one entry per object was as large as the table, all of it fresh memory).
  const zCTArray<SClassRun>& GetTableClasses() const { return m_aClasses; }
  zUInt32 GetClassesKept() const { return m_uClassesKept; }

  bool Bytes(void*, zUInt32 size, zSz) override { return Add(4 + zUInt64(size)); }
  bool WideText(zCharW*, zUInt32 length, zSz) override { return Add(4 + 2 * zUInt64(length)); }
  bool Text(zCharA*, zUInt32 length, zSz) override { return Add(4 + zUInt64(length)); }
  bool WideString(zCStringW& value, zSz) override { return Add(4 + 2 * zUInt64(value.GetLength())); }
  bool String(zCString& value, zSz) override { return Add(4 + zUInt64(value.GetLength())); }
  bool UChar(zUInt8&, zSz) override { return Add(1); }
  bool Bool(bool&, zSz) override { return Add(1); }
  bool Float(zFloat&, zSz) override { return Add(4); }
  bool UInt64(zUInt64&, zSz) override { return Add(8); }
  bool Int64(zInt64&, zSz) override { return Add(8); }
  bool UInt32(zUInt32&, zSz) override { return Add(4); }
  bool Int32(zInt32&, zSz) override { return Add(4); }
  bool PutRawOutput(const zUInt8*, zUInt32 count) override { return Add(count); }
  bool Object(zISerializable* object, zSz name) override {
    if (object) Add(RecordFrameBytes(*object));
    return zCObjectCollector::Object(object, name);
  }
  bool Link(zISerializable*& object, zSz name) override {
    Add(4);
    const zUInt32 before = GetTableCount();
    const bool ok = zCObjectCollector::Link(object, name);
    // A new table object is counted (its table entry and its record's frame) and its class kept
    // while the object is at hand: its walk follows at once, and the table is written from the
    // classes kept instead of from another pass over every object.
    if (GetTableCount() != before) {
      const zCMetaClass* meta = object->GetMetaClass();
      if (m_aClasses.IsEmpty() || m_aClasses.GetLast().meta != meta) {
        // The bytes of a run's objects are the same for each: counted once per run.
        m_uRunObjectBytes = (meta ? 8 + meta->GetName().GetLength() : 0) + RecordFrameBytes(*object);
        m_aClasses.Append(SClassRun{meta, 0});
      }
      Add(m_uRunObjectBytes);
      ++m_aClasses.GetLast().count;
      ++m_uClassesKept;
    }
    return ok;
  }

  // The begin and end words and the class entries of the object's record.
  static zUInt64 RecordFrameBytes(const zISerializable& object) {
    zUInt64 bytes = 8;
    zWriteClassChain(object, [&](const zCString& className, zUInt32, zUInt32, zUInt32) {
      bytes += 16 + className.GetLength();
      return true;
    });
    return bytes;
  }

 private:
  bool Add(zUInt64 bytes) {
    m_uBytes += bytes;
    return true;
  }
  zUInt64 m_uBytes = 0;
  zCTArray<SClassRun> m_aClasses;
  zUInt32 m_uClassesKept = 0;
  zUInt64 m_uRunObjectBytes = 0;
};

}  // namespace

zCBinarySaver::~zCBinarySaver() { CloseFile(); }

bool zCBinarySaver::OpenFile(zSz path) {
  CloseFile();
  m_pWriter = m_oFile.Open(path, true);
  if (!m_pWriter) return false;
  if (!WriteHeader()) {
    CloseFile();
    return false;
  }
  return true;
}

bool zCBinarySaver::Open(zIBinaryWriter& writer) {
  Attach(&writer);
  if (WriteHeader()) return true;
  m_pWriter = nullptr;
  return false;
}

void zCBinarySaver::Attach(zIBinaryWriter* writer) {
  CloseFile();
  m_pWriter = writer;
}

void zCBinarySaver::CloseFile() {
  m_oFile.Close();
  m_pWriter = nullptr;
}

bool zCBinarySaver::WriteHeader() { return WriteU32(kFormatMinor) && WriteFlags(); }

bool zCBinarySaver::WriteFlags() {
  zUInt32 count = m_bCooked ? 1 : 0;
  if (!UInt32(count, "uNbFlags")) return false;
  if (!m_bCooked) return true;
  zCString name("Cooked"_zl);
  zCString value("1"_zl);
  return String(name, "sFlagName") && String(value, "sFlagValue");
}

// ---------------------------------------------------------------------------------------------------

bool zCBinarySaver::WriteBytes(const void* bytes, zUInt32 count) {
  if (count == 0) return true;
  if (m_uBatchDepth > 0) {
    if (count > m_uBatchSize - m_uBatchUsed) {
      if (!FlushBatch()) return false;
      OpenBatchRoom(count);
    }
    if (zUInt8* room = BatchRoom(count)) {
      CopyPiece(room, bytes, count);
      m_uBatchUsed += count;
      return true;
    }
    // Larger than a batch: straight to the writer, after the batch handed over above.
    CloseBatchRoom();
  }
  return m_pWriter && m_pWriter->Write(bytes, count) == count;
}

void zCBinarySaver::OpenBatchRoom(zUInt32 count) {
  CloseBatchRoom();
  if (count > kBatchBytes || !m_pWriter) return;
  zUInt32 size = kBatchBytes;
  if (m_uExpectedLeft >= count && m_uExpectedLeft < size) size = zUInt32(m_uExpectedLeft);
  if ((m_pBatch = m_pWriter->GetRoom(size)) != nullptr) {
    m_bBatchInPlace = true;
  } else {
    size = kBatchBytes;
    if (m_aBatch.GetCount() < size) m_aBatch.SetCount(size);
    m_pBatch = m_aBatch.GetItems();
  }
  m_uBatchSize = size;
}

void zCBinarySaver::BeginBatch() {
  if (m_uBatchDepth++ > 0) return;
  m_uBatchUsed = 0;
  m_bBatchRefused = false;
  m_uExpectedLeft = 0;
  CloseBatchRoom();
}

bool zCBinarySaver::FlushBatch() {
  const zUInt32 count = m_uBatchUsed;
  m_uBatchUsed = 0;
  bool handed = true;
  if (m_bBatchInPlace) {
    if (count != 0) m_pWriter->Commit(count);
  } else {
    handed = count == 0 || (m_pWriter && m_pWriter->Write(m_aBatch.GetItems(), count) == count);
  }
  m_uExpectedLeft -= count < m_uExpectedLeft ? count : m_uExpectedLeft;
  CloseBatchRoom();
  if (handed) return true;
  // The values refused were written by calls that were told they were stored.
  m_bBatchRefused = true;
  return false;
}

bool zCBinarySaver::EndBatch(bool ok) {
  if (m_uBatchDepth == 0 || --m_uBatchDepth > 0) return ok;
  const bool flushed = FlushBatch();
  m_uExpectedLeft = 0;
  return ok && flushed && !m_bBatchRefused;
}

bool zCBinarySaver::WriteU32Unbatched(zUInt32 value) {
  zUInt8 bytes[4];
  zPutRawUInt32(value, bytes);
  return WriteBytes(bytes, 4);
}

bool zCBinarySaver::WriteU64(zUInt64 value) {
  zUInt8 bytes[8];
  zPutRawUInt32(zUInt32(value), bytes);
  zPutRawUInt32(zUInt32(value >> 32), bytes + 4);
  return WriteBytes(bytes, 8);
}

bool zCBinarySaver::WriteText(const zCharA* text, zUInt32 length) {
  if (length != 0 && !text) return false;
  return WriteU32(length) && WriteBytes(text, length);
}

bool zCBinarySaver::SerializeObject(zISerializable* object) {
  if (!object || !m_pWriter) return false;
  // Classes may change between two saves (their versions): their frames are made anew.
  if (m_uBatchDepth == 0) m_pFrameClass = nullptr;
  BeginBatch();
  return EndBatch(WriteRecord(object));
}

bool zCBinarySaver::WriteRecord(zISerializable* object, const zCMetaClass* meta) {
  // Records come in runs of one class: the frame of the run's class is copied as it was made for
  // the run's first record.
  if (meta && meta == m_pFrameClass) {
    const zUInt32 size = m_aFrame.GetCount();
    if (zUInt8* room = BatchRoom(size)) {
      std::memcpy(room, m_aFrame.GetItems(), size);
      m_uBatchUsed += size;
    } else if (!WriteBytes(m_aFrame.GetItems(), size)) {
      return false;
    }
    if (!object->Serialize(*this)) return false;
    return WriteU32(zBINARY_OBJECT_END);
  }
  // The begin word and the class entries, the same bytes in one write where they fit a record's
  // usual room: written piece by piece they were a dozen calls to the writer for every object.
  // They are put together in the batch itself when it has the room.
  zUInt8 stack[512];
  zUInt8* room = BatchRoom(sizeof stack);
  zUInt8* frame = room ? room : stack;
  zUInt32 used = 4;
  zPutRawUInt32(zBINARY_OBJECT_BEGIN, frame);
  const bool framed = zWriteClassChain(*object, [&](const zCString& className, zUInt32 id, zUInt32 major, zUInt32 minor) {
    const zUInt32 length = className.GetLength();
    if (zUInt64(used) + 16 + length > sizeof stack || (length != 0 && !className.GetText())) return false;
    zPutRawUInt32(length, frame + used);
    if (length != 0) std::memcpy(frame + used + 4, className.GetText(), length);
    used += 4 + length;
    zPutRawUInt32(id, frame + used);
    zPutRawUInt32(major, frame + used + 4);
    zPutRawUInt32(minor, frame + used + 8);
    used += 12;
    return true;
  });
  if (framed) {
    m_pFrameClass = meta;
    m_aFrame.SetCount(0);
    m_aFrame.AppendCopies(frame, used);
  }
  if (framed && room) {
    m_uBatchUsed += used;
  } else if (framed) {
    if (!WriteBytes(frame, used)) return false;
  } else {
    if (!WriteU32(zBINARY_OBJECT_BEGIN)) return false;
    const bool chainWritten = zWriteClassChain(*object, [this](const zCString& className, zUInt32 id, zUInt32 major, zUInt32 minor) {
      return WriteText(className.GetText(), className.GetLength()) && WriteU32(id) && WriteU32(major) && WriteU32(minor);
    });
    if (!chainWritten) return false;
  }
  if (!object->Serialize(*this)) return false;
  return WriteU32(zBINARY_OBJECT_END);
}

bool zCBinarySaver::SerializeRoot(zISerializable* root, zSz name) {
  if (!root || !m_pWriter) return false;
  if (m_uBatchDepth == 0) m_pFrameClass = nullptr;
  BeginBatch();
  return EndBatch(WriteGraph(root, name));
}

bool zCBinarySaver::WriteGraph(zISerializable* root, zSz name) {
  m_pRoot = root;
  m_oTableIndex.Invalidate();
  m_bTableBits = false;
  // Objects already in the table (a saver used again) are the walk's too, but were not met by it.
  const zUInt32 earlier = m_aObjectTable.GetCount();
  zCBinarySizeCollector collector(m_aObjectTable, root);
  collector.LeaveBitsOutOfIndex();
  if (!collector.Collect()) return false;

  zUInt32 count = m_aObjectTable.GetCount();
  // The table, then a record for every table object and the root around the values counted.
  zUInt64 expected = 4 + collector.GetValueBytes() + zCBinarySizeCollector::RecordFrameBytes(*root);
  for (zUInt32 i = 0; i < earlier; ++i) {
    if (const zCMetaClass* meta = m_aObjectTable[i]->GetMetaClass()) expected += 8 + meta->GetName().GetLength();
    expected += zCBinarySizeCollector::RecordFrameBytes(*m_aObjectTable[i]);
  }
  // What the batch holds goes first: the hint may move a writer's memory, and the room with it.
  if (!FlushBatch()) return false;
  m_pWriter->ExpectMore(expected);
  m_uExpectedLeft = expected;
  const zCTArray<zCBinarySizeCollector::SClassRun>& classes = collector.GetTableClasses();
  const bool classesKept = earlier + collector.GetClassesKept() == count;
  m_oTableIndex.Adopt(std::move(collector.GetTableIndex()));
  m_oTableBits = std::move(collector.GetMetBits());
  m_oTableBits.Number(m_aObjectTable.GetItems(), count);
  m_bTableBits = true;
  // "uOjbectsCount" is spelt as it always was; the name is never written.
  if (!UInt32(count, "uOjbectsCount")) return false;
  // An entry is the class's id and name: the entries of a run of one class are the same bytes,
  // put together once for the run (written value by value they were three calls per object).
  const zCMetaClass* entryClass = nullptr;
  zUInt8 entry[256];
  zUInt32 entrySize = 0;
  auto writeEntries = [&](const zCMetaClass* meta, zUInt32 times) {
    if (!meta) return false;
    const zCString& className = meta->GetName();
    const zUInt32 length = className.GetLength();
    if (length != 0 && !className.GetText()) return false;
    if (length > sizeof entry - 8) {
      for (zUInt32 k = 0; k < times; ++k) {
        if (!WriteU32(meta->GetId()) || !WriteText(className.GetText(), length)) return false;
      }
      return true;
    }
    if (meta != entryClass) {
      zPutRawUInt32(meta->GetId(), entry);
      zPutRawUInt32(length, entry + 4);
      if (length != 0) std::memcpy(entry + 8, className.GetText(), length);
      entrySize = 8 + length;
      entryClass = meta;
    }
    // As many of the run's entries as the batch has room for at once: the first copied, then the
    // entries already there copied after themselves, doubling (a copy per entry was a call each).
    for (zUInt32 k = 0; k < times;) {
      const zUInt32 fit = m_uBatchDepth > 0 ? (m_uBatchSize - m_uBatchUsed) / entrySize : 0;
      zUInt8* room = fit != 0 ? BatchRoom(entrySize) : nullptr;
      if (!room) {
        if (!WriteBytes(entry, entrySize)) return false;
        ++k;
        continue;
      }
      const zUInt32 total = (fit < times - k ? fit : times - k) * entrySize;
      std::memcpy(room, entry, entrySize);
      for (zUInt32 filled = entrySize; filled < total;) {
        const zUInt32 n = filled < total - filled ? filled : total - filled;
        std::memcpy(room + filled, room, n);
        filled += n;
      }
      m_uBatchUsed += total;
      k += total / entrySize;
    }
    return true;
  };
  for (zUInt32 i = 0; i < (classesKept ? earlier : count); ++i) {
    if (!writeEntries(m_aObjectTable[i]->GetMetaClass(), 1)) return false;
  }
  if (classesKept) {
    for (const zCBinarySizeCollector::SClassRun& run : classes) {
      if (!writeEntries(run.meta, run.count)) return false;
    }
  }
  // The walk's runs name the class of each object it added to the table.
  zUInt32 at = 0;
  for (; at < (classesKept ? earlier : count); ++at) {
    if (!WriteRecord(m_aObjectTable[at])) return false;
  }
  if (classesKept) {
    for (const zCBinarySizeCollector::SClassRun& run : classes) {
      for (const zUInt32 end = at + run.count; at < end; ++at) {
        if (!WriteRecord(m_aObjectTable[at], run.meta)) return false;
      }
    }
  }
  return WriteRecord(root);
}

void zCBinarySaver::ForgetObject(zISerializable* object) {
  zISerializer::ForgetObject(object);
  m_oTableIndex.Invalidate();
  m_bTableBits = false;
}

zInt64 zCBinarySaver::FindInTableIndex(const zISerializable* object) { return m_oTableIndex.Find(m_aObjectTable, object); }

// ---------------------------------------------------------------------------------------------------
// Values

bool zCBinarySaver::Bytes(void* data, zUInt32 size, zSz name) {
  if (!data && size != 0) return false;
  return WriteU32(size) && WriteBytes(data, size);
}

bool zCBinarySaver::WideText(zCharW* buffer, zUInt32 length, zSz name) {
  if (!buffer && length != 0) return false;
  if (!WriteU32(length)) return false;
  for (zUInt32 i = 0; i < length; ++i) {
    const zUInt8 unit[2] = {zUInt8(buffer[i]), zUInt8(buffer[i] >> 8)};
    if (!WriteBytes(unit, 2)) return false;
  }
  return true;
}

bool zCBinarySaver::Text(zCharA* buffer, zUInt32 length, zSz name) { return WriteText(buffer, length); }

bool zCBinarySaver::WideString(zCStringW& value, zSz name) { return WideText(const_cast<zCharW*>(value.GetText()), value.GetLength(), name); }

bool zCBinarySaver::String(zCString& value, zSz name) { return WriteText(value.GetText(), value.GetLength()); }

bool zCBinarySaver::UChar(zUInt8& value, zSz name) { return WriteBytes(&value, 1); }

bool zCBinarySaver::Bool(bool& value, zSz name) {
  const zUInt8 byte = value ? 1 : 0;
  return WriteBytes(&byte, 1);
}

bool zCBinarySaver::Float(zFloat& value, zSz name) {
  zUInt32 bits;
  std::memcpy(&bits, &value, 4);
  return WriteU32(bits);
}

bool zCBinarySaver::UInt64(zUInt64& value, zSz name) { return WriteU64(value); }

bool zCBinarySaver::Int64(zInt64& value, zSz name) { return WriteU64(zUInt64(value)); }

bool zCBinarySaver::UInt32(zUInt32& value, zSz name) { return WriteU32(value); }

bool zCBinarySaver::Int32(zInt32& value, zSz name) { return WriteU32(zUInt32(value)); }

bool zCBinarySaver::Link(zISerializable*& object, zSz name) {
  zInt32 index = zBINARY_LINK_NULL;
  if (object == nullptr) {
    index = zBINARY_LINK_NULL;
  } else if (object == m_pRoot) {
    index = zBINARY_LINK_ROOT;
  } else {
    // A single object written without a table has no form for a link to another object: it is
    // written as no link rather than as an index that a reader would resolve to anything.
    const zInt64 found = FindTableIndex(object);
    index = found < 0 ? zBINARY_LINK_NULL : zInt32(found);
  }
  return WriteU32(zUInt32(index));
}

zSVersionPair zCBinarySaver::GetFormatVersion(zSVersionPair& out) {
  out = zSVersionPair{kFormatMajor, kFormatMinor};
  return out;
}

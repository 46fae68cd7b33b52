#pragma once
// The binary object format, writing side. All numbers are little-endian; a file is:
//   u32 format version (7)
//   flag block: u32 count, then per flag its name and value as strings (only "Cooked" = "1")
//   for a whole graph, the object table: u32 N, then per object its u32 class id and class name
//   as a string; then the N table objects and the root, each an object record
// A string is its u32 length and its characters without terminator. An object record is the word
// 0xAABB1111, one class entry per class of the object's chain (own class first: name, u32 id,
// u32 major, u32 minor), the values its Serialize routine hands over (no names, no kinds) and
// the word 0xAABB2222. A link is an i32: -1 null, -2 the root, else the object-table index.

#include "common/streams/zStream.h"
#include "common/reflection/zSerializer.h"
#include "common/reflection/zSerializerFile.h"


// The words that frame an object record. A file starting with the begin word has no header: it
// is the oldest layout, a bare object record.
inline constexpr zUInt32 zBINARY_OBJECT_BEGIN = 0xAABB1111;
inline constexpr zUInt32 zBINARY_OBJECT_END = 0xAABB2222;
inline constexpr zInt32 zBINARY_LINK_NULL = -1;
inline constexpr zInt32 zBINARY_LINK_ROOT = -2;

class zCBinarySaver : public zISerializer {
 public:
  static constexpr zUInt16 kFormatMajor = 1;
  static constexpr zUInt16 kFormatMinor = 7;

  zCBinarySaver() {
    SetRawOutput(zERawOutput::Bytes);
    FixSaving(true);
  }
  ~zCBinarySaver() override;

  // Creates the file and writes the version word and the flags; false (and no file kept open)
  // when either fails.
  bool OpenFile(zSz path);
  // Writes to a writer that the caller keeps, starting with the version word and the flags; a
  // writer that refuses them is forgotten.
  bool Open(zIBinaryWriter& writer);
  // Writes to a writer that the caller keeps and that already holds what comes before.
  void Attach(zIBinaryWriter* writer);
  // Closes and releases an owned file; forgets a caller's writer.
  void CloseFile();

  // The version word and the flag block.
  bool WriteHeader();
  // Count 0, or count 1 with "Cooked" = "1" for a cooked save.
  bool WriteFlags();
  // One object record. Links to objects that are neither the root nor in the table are written
  // as null.
  bool SerializeObject(zISerializable* object);

  // --- zISerializer
  void ForgetObject(zISerializable* object) override;
  bool IsSaving() const final { return true; }
  bool SerializeRoot(zISerializable* root, zSz name) override;
  bool Bytes(void* data, zUInt32 size, zSz name) override;
  bool WideText(zCharW* buffer, zUInt32 length, zSz name) override;
  bool Text(zCharA* buffer, zUInt32 length, zSz name) override;
  bool WideString(zCStringW& value, zSz name) override;
  bool String(zCString& value, zSz name) override;
  bool UChar(zUInt8& value, zSz name) override;
  bool Bool(bool& value, zSz name) override;
  bool Float(zFloat& value, zSz name) override;
  bool UInt64(zUInt64& value, zSz name) override;
  bool Int64(zInt64& value, zSz name) override;
  bool UInt32(zUInt32& value, zSz name) override;
  bool Int32(zInt32& value, zSz name) override;
  bool Object(zISerializable* object, zSz name) override { return SerializeObject(object); }
  bool Link(zISerializable*& object, zSz name) override;
  bool PutRawOutput(const zUInt8* bytes, zUInt32 count) override { return WriteBytes(bytes, count); }
  zSVersionPair GetFormatVersion(zSVersionPair& out) override;

 private:
  static constexpr zUInt32 kBatchBytes = 64 * 1024;

  // Every byte must be stored: a short write would leave a file that reads back out of step.
  bool WriteBytes(const void* bytes, zUInt32 count);
  // Room for count more bytes in the batch, or null (no batch open, or it is full).
  zUInt8* BatchRoom(zUInt32 count) {
    return m_uBatchDepth > 0 && count <= m_uBatchSize - m_uBatchUsed ? m_pBatch + m_uBatchUsed : nullptr;
  }
  // While a record or a graph is written its bytes are gathered and handed to the writer a block
  // at a time (a value at a time, a call to the writer cost more than the value's bytes). The
  // calls nest; the outermost end hands over the rest. False when the writer refused any byte.
  void BeginBatch();
  bool EndBatch(bool ok);
  // Hands the batch to the writer. The next batch's room is opened by the first write that needs it.
  bool FlushBatch();
  // Where the next batch is gathered, with room for at least `count` bytes: in the writer's own
  // memory when it gives room (nothing is copied at the end), else in the saver's buffer. A
  // writer's room reaches no further than the bytes it was told to expect, while they last, so
  // that a store sized once for a graph is not grown for the last batch. Any other call to the
  // writer may move its memory: the room is closed before one.
  void OpenBatchRoom(zUInt32 count);
  void CloseBatchRoom() {
    m_pBatch = nullptr;
    m_uBatchSize = 0;
    m_bBatchInPlace = false;
  }
  // One object record, within a batch; meta is the object's class (GetMetaClass) when the caller
  // knows it already.
  bool WriteRecord(zISerializable* object) { return object && WriteRecord(object, object->GetMetaClass()); }
  bool WriteRecord(zISerializable* object, const zCMetaClass* meta);
  bool WriteGraph(zISerializable* root, zSz name);
  // Nearly every value is a word that fits the batch: that is done here, where the calls that
  // write values inline it; anything else goes the long way.
  bool WriteU32(zUInt32 value) {
    if (zUInt8* room = BatchRoom(4)) {
      zPutRawUInt32(value, room);
      m_uBatchUsed += 4;
      return true;
    }
    return WriteU32Unbatched(value);
  }
  bool WriteU32Unbatched(zUInt32 value);
  bool WriteU64(zUInt64 value);
  bool WriteText(const zCharA* text, zUInt32 length);
  // The index of a table object, or -1. The walk's bits number nearly every link; the index
  // answers for the rest.
  zInt64 FindTableIndex(const zISerializable* object) {
    if (m_bTableBits) {
      const zInt64 number = m_oTableBits.FindNumber(object);
      if (number != -2) return number;
    }
    return FindInTableIndex(object);
  }
  zInt64 FindInTableIndex(const zISerializable* object);

  zIBinaryWriter* m_pWriter = nullptr;
  zTOwnedFile<zCBinaryFile> m_oFile;  // when the saver opened the file itself
  zCObjectTableIndex m_oTableIndex;
  // After a graph's walk: the numbers of the table objects that the walk's bits hold; the index
  // then holds only the others. Both go when the table changes.
  zCAddressBits m_oTableBits;
  bool m_bTableBits = false;
  zCTArray<zUInt8> m_aBatch;
  zUInt8* m_pBatch = nullptr;
  zUInt32 m_uBatchSize = 0;
  bool m_bBatchInPlace = false;
  // Bytes the writer was told to expect and has not been handed yet; 0 when it was told nothing.
  zUInt64 m_uExpectedLeft = 0;
  zUInt32 m_uBatchUsed = 0;
  zUInt32 m_uBatchDepth = 0;
  bool m_bBatchRefused = false;
  // The begin word and class entries of the last record framed, and its class.
  const zCMetaClass* m_pFrameClass = nullptr;
  zCTArray<zUInt8> m_aFrame;
};

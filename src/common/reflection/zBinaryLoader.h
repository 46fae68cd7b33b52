#pragma once
// The binary object format, reading side (the layout is described with zCBinarySaver). Values are
// taken back by position. The header's version word selects the rules: from 1 an object table,
// from 3 a flag block, from 5 class ids in the class entries; later versions read like 7. A first
// word 0xAABB1111 marks the oldest layout, a bare object record without header (read as 1.1), which
// loads through ReadObject alone.
//
// Each object's stored class entries are checked against its chain: names are compared only in
// entries without a class id, and every entry's version must pass the version rule.
//
// Input is untrusted: every failure (truncated or damaged data, a wrong version, a class that
// cannot be made, lengths and counts beyond what is left of the input, a link outside the table)
// answers false, and a failed value leaves the member as it was. A failed header, object table,
// object record or link is told in one line on the error output (zLoadReport.h), naming what could
// not be read; a value read alone, outside any record, is left to its caller to report. A graph or record that fails
// anywhere, even in the end word read after its values, leaves the root or the object as it was
// before the load (zCLoadSnapshot); the table objects made for it are destroyed.

#include "common/streams/zStream.h"
#include "common/reflection/zSerializer.h"
#include "common/reflection/zSerializerFile.h"

class zCBinaryLoader : public zISerializer {
 public:
  // Longest string or wide string accepted, in characters.
  static constexpr zUInt32 kMaxStringLength = 0x4000000;

  zCBinaryLoader() { FixSaving(false); }
  ~zCBinaryLoader() override;

  // Opens the file and reads the header; false when either fails. The path becomes the source
  // name unless one was given.
  bool OpenFile(zSz path);
  // Reads from a reader that the caller keeps, starting with the header.
  bool Open(zIBinaryReader& reader);
  // Reads from a reader that the caller keeps, from where it stands (no header read). A new input:
  // its damage is reported anew.
  void Attach(zIBinaryReader* reader);
  void CloseFile();

  bool ReadHeader();
  bool ReadFlags();
  // One object record: the begin word, the class entries checked against the object's chain, the
  // members, the end word. A record that fails leaves the object as it was.
  bool ReadObject(zISerializable* object);

  // --- zISerializer
  bool IsSaving() const final { return false; }
  bool SerializeRoot(zISerializable* root, zSz name) override;
  // A stored count of 0 leaves the data untouched; any count but 0 and size fails.
  bool Bytes(void* data, zUInt32 size, zSz name) override;
  // Both fail when the text and its terminator do not fit the buffer (length characters).
  bool WideText(zCharW* buffer, zUInt32 length, zSz name) override;
  bool Text(zCharA* buffer, zUInt32 length, zSz name) override;
  bool WideString(zCStringW& value, zSz name) override;
  bool String(zCString& value, zSz name) override;
  bool UChar(zUInt8& value, zSz name) override;
  // Any byte other than 0 reads as true.
  bool Bool(bool& value, zSz name) override;
  bool Float(zFloat& value, zSz name) override;
  bool UInt64(zUInt64& value, zSz name) override;
  bool Int64(zInt64& value, zSz name) override;
  bool UInt32(zUInt32& value, zSz name) override;
  bool Int32(zInt32& value, zSz name) override;
  bool Object(zISerializable* object, zSz name) override { return ReadObjectRecord(object); }
  bool Link(zISerializable*& object, zSz name) override;
  zSVersionPair GetFormatVersion(zSVersionPair& out) override;
  zUInt64 GetRemainingInput() override;
  const zUInt8* TakeRawInput(zUInt32 count) override;

 private:
  // Kept while a graph or a record is read. The bytes a reader lends are taken again only at the
  // outermost level: between two reads there a caller may have written to the reader.
  // Within it, the lent bytes are read through the loader's own cursor, and the reader's position
  // is moved past what was read when the outermost scope ends.
  class zCReadScope {
   public:
    explicit zCReadScope(zCBinaryLoader& loader) : m_rLoader(loader) {
      if (loader.m_uDepth++ == 0) loader.LendInput();
    }
    ~zCReadScope() {
      if (--m_rLoader.m_uDepth == 0) m_rLoader.ReturnInput();
    }

   private:
    zCBinaryLoader& m_rLoader;
  };

  // Takes the bytes the reader lends, or none.
  void LendInput();
  // Moves the reader's position past the lent bytes read, and lets them go.
  void ReturnInput();
  // The lent bytes left to read; 0 without any, and outside every scope.
  zUInt32 LentLeft() const { return zUInt32(m_pLentEnd - m_pLentAt); }
  // The next count bytes not yet read, left unread; null when fewer are left.
  const zUInt8* Peek(zUInt32 count);
  bool ReadBytes(void* bytes, zUInt32 count);
  // Nearly every value is a word read from lent bytes: that is done here, where the calls that
  // read values inline it; anything else goes the long way.
  __attribute__((always_inline)) bool ReadU32(zUInt32& value) {
    if (LentLeft() >= 4) {
      value = zRawUInt32(m_pLentAt);
      m_pLentAt += 4;
      return true;
    }
    return ReadU32Unlent(value);
  }
  bool ReadU32Unlent(zUInt32& value);
  bool ReadU64(zUInt64& value);
  // The length of a value of length units of unitSize bytes each, checked against the input left.
  bool FitsInput(zUInt64 length, zUInt32 unitSize);
  // A string into out, out changed only on success unless it is read in place (into a buffer
  // that is kept from read to read).
  bool ReadString(zCString& out, bool inPlace = false);
  // Makes sure that count bytes not yet read are held ahead; false when the input has fewer.
  bool LookAhead(zUInt32 count);
  // The name of the class entry that follows, read ahead and left to be read.
  void PeekNextEntryName(zCString& out);
  // Bytes taken in place (TakeRawInput) put back to be read again, after any put back before them.
  void PutBackAhead(const zUInt8* bytes, zUInt32 count);
  // Reads past the next class entry when it is the class's own as this program writes it, with
  // the same outcome as reading it the long way; otherwise reads nothing (what it took is put back).
  bool SkipOwnClassEntry(const zCMetaClass& meta);
  // Reads past the object's whole chain of class entries at once when the lent bytes hold them as
  // this program writes them, recording the same versions as the long way; otherwise reads nothing.
  bool SkipOwnClassChain(const zCMetaClass& meta);
  // The object's class entries read one by one (when SkipOwnClassChain did not read them).
  bool CheckClassChain(zISerializable& object);
  // A link read the long way (Link reads the common case itself).
  bool ReadLink(zISerializable*& object);
  // While a graph's records are read, the table objects their links name are noted, record by
  // record: m_aNotedLinks holds first where each record's links begin (one place per table object
  // and one for the root), then the links. From them the load can tell, without walking the
  // objects once more, that the root reaches every table object (nearly every load): nothing is
  // then left for zReleaseUnreachedTableObjects to release. Anything else (an object that no link
  // read leads to from the root) is left to it.
  void NoteLink(zUInt32 index) {
    if (!m_bNotingLinks) return;
    if (m_aNotedLinks.GetCount() < m_aNotedLinks.GetCapacity()) {
      m_aNotedLinks.Append(index);
    } else {
      NoteLinkPastRoom(index);
    }
  }
  // Past the room reserved (more than two links an object) the notes grow; when memory runs out
  // noting stops, and the walk decides as it did before.
  void NoteLinkPastRoom(zUInt32 index);
  void BeginNotingLinks(zUInt32 tableCount);
  void NoteRecordStart(zUInt32 record) {
    if (m_bNotingLinks) m_aNotedLinks[record] = m_aNotedLinks.GetCount();
  }
  bool RootReachesEveryNotedTableObject();
  bool ReadObjectRecord(zISerializable* object);
  bool ReadObjectTable();
  // Reports the damage (printf-style) unless this input's was reported already; answers false.
  bool Refuse(zSz format, ...) __attribute__((format(printf, 2, 3)));

  zIBinaryReader* m_pReader = nullptr;
  zTOwnedFile<zCBinaryFile> m_oFile;  // when the loader opened the file itself
  zSVersionPair m_oVersion{1, 7};
  zCString m_sEntryName;  // reused for the class entries of every object
  zCString m_sNextEntryName;
  // Bytes read ahead of the position, from m_uAheadAt on (never while bytes are lent).
  zCTArray<zUInt8> m_aAhead;
  zUInt32 m_uAheadAt = 0;
  // The reader's bytes when it lends them (pPosition set): values are then read where they lie,
  // with no call to the reader for each. Within a scope the cursor runs from m_pLentStart (the
  // reader's position when they were lent) to m_pLentEnd; outside, all three are null.
  zSReaderBytes m_oLent;
  const zUInt8* m_pLentStart = nullptr;
  const zUInt8* m_pLentAt = nullptr;
  const zUInt8* m_pLentEnd = nullptr;
  zUInt32 m_uDepth = 0;
  bool m_bNotingLinks = false;
  zCTArray<zUInt32> m_aNotedLinks;
  // The chains of entries of the classes looked for whole last: the entries' bytes as written and
  // the versions they record. Records come in runs of one class, or alternate between a few (a list
  // of one class whose items each hold an object of another); building a chain costs more than
  // reading the record.
  struct zSOwnChain {
    const zCMetaClass* m_pMeta = nullptr;
    bool m_bSkippable = false;
    zCTArray<zUInt8> m_aBytes;
    zCTArray<zSStoredClassEntry> m_aEntries;
  };
  static constexpr zUInt32 kKeptChains = 4;
  // The chain of the class, built when it is not kept (in place of the one built longest ago).
  const zSOwnChain& OwnChain(const zCMetaClass& meta);
  zSOwnChain m_aChains[kKeptChains];
  zUInt32 m_uNextChain = 0;
  // The chain found last, looked at first.
  const zSOwnChain* m_pLastChain = nullptr;
};

#pragma once
// The text object format, reading side (the layout is described with zCTextSaver). The loader takes
// the values back by position: a value is the text after the first "=" of the next line that
// carries one; empty lines, comments and brace lines between values are stepped over. Each
// object's stored class chain is checked class by class against the object's own chain, so data
// of an older minor version of a class loads and data of a newer minor or another major does not.
//
// Like every loader, a value operation that fails leaves the member as it was.
//
// Input is untrusted: every failure (a damaged or truncated text, a wrong version, a class that
// cannot be made, counts beyond the input) answers false. A graph or object that fails anywhere
// leaves the root or the object as it was before the load (zCLoadSnapshot); the table objects made
// for it are destroyed.
//
// Each object's record is framed by a "{" line and a "}" line, nested records by their own. The
// loader counts these brace lines (a line whose first character after its tabs is a brace; a
// value line begins with its kind or its name, so no text inside a value counts), and a record
// never reads past its own closing brace: a record that holds fewer values than its class reads
// fails there instead of taking the next record's lines. The count also tells where a failed
// record ends, which lets a graph load leave a damaged table object out
// (zISerializer::DropsDamagedRecords) when nothing else depends on it: no earlier record owns it
// and it owned nothing when it failed.

#include "common/streams/zStream.h"
#include "common/reflection/zSerializer.h"
#include "common/reflection/zSerializerFile.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class zCTStringTextFile;

class zCTextLoader : public zISerializer {
 public:
  // Longest line read; a byte block's line may be as long as its letters need.
  static constexpr zUInt32 kMaxLineLength = 64999;

  zCTextLoader() { FixSaving(false); }
  ~zCTextLoader() override;

  // Opens the file and reads the header; false when either fails. Line ends may be CR LF or LF.
  bool OpenFile(zSz path);
  // Reads from a reader that the caller keeps, starting with the header.
  bool Open(zITextReader& reader);
  // Reads from a reader that the caller keeps, from where it stands (no header read).
  void Attach(zITextReader* reader);
  void CloseTextFile();

  // The header and version line, then (from version 1.3) the flag block. Versions 1.0 to 1.7 load.
  bool ReadHeader();
  bool ReadFlags();
  // One object: its line of class entries, checked against its chain, then its members, then the
  // line that closes it. An object that fails is left as it was.
  bool ReadObject(zISerializable* object, zSz name);

  // The number of the line read last, from 1: where a refusal points a reader of the file.
  zUInt64 GetLineNumber() const { return m_uLineCount; }

  // --- zISerializer
  bool IsSaving() const final { return false; }
  bool SerializeRoot(zISerializable* root, zSz name) override;
  // Where a routine without a member list stopped: the name of the value read last and the class
  // of the record it was read in (zReportDamagedInput names them when no member-list row failed).
  zSz GetLastValueName() const { return m_pszValueName; }
  const zCMetaClass* GetLastValueClass() const { return m_pValueClass; }
  bool Bytes(void* data, zUInt32 size, zSz name) override;
  bool WideText(zCharW* buffer, zUInt32 length, zSz name) override { return false; }
  // Fails when the text and its terminator do not fit the buffer (length characters).
  bool Text(zCharA* buffer, zUInt32 length, zSz name) override;
  bool WideString(zCStringW& value, zSz name) override { return false; }
  bool String(zCString& value, zSz name) override;
  bool UChar(zUInt8& value, zSz name) override;
  bool Bool(bool& value, zSz name) override;
  bool Float(zFloat& value, zSz name) override;
  bool UInt64(zUInt64& value, zSz name) override;
  bool Int64(zInt64& value, zSz name) override;
  // Values that do not fit 32 bits fail.
  bool UInt32(zUInt32& value, zSz name) override;
  bool Int32(zInt32& value, zSz name) override;
  bool Object(zISerializable* object, zSz name) override { return ReadObjectRecord(object, name); }
  bool Link(zISerializable*& object, zSz name) override;
  zSVersionPair GetFormatVersion(zSVersionPair& out) override;
  zUInt64 GetRemainingInput() override { return m_pReader ? m_pReader->GetRemaining() : 0; }

 private:
  // A value where its line lies, in the reader's text or the line buffer: it need not be
  // zero-terminated, so it is read by its length.
  struct zSValue {
    const zCharA* m_pText = "";
    zUInt32 m_uLength = 0;
    bool m_bFound = false;  // the line had an "="
    const zCharA* End() const { return m_pText + m_uLength; }
    bool StartsWith(zCharA c) const { return m_uLength > 0 && m_pText[0] == c; }
  };
  enum class zELine { Read, End, Failed };

  // Where a record began: its header line, the brace depth that its closing brace returns to
  // and the opening braces read before its own.
  struct zSRecordSpan {
    bool m_bHeaderRead = false;
    bool m_bClosed = false;  // a value read met its closing brace
    zInt32 m_iFloor = 0;
    zUInt64 m_uOpenBraces = 0;
    zUInt64 m_uLine = 0;
  };

  // The next line into the line buffer, or false when it is longer than maxLength (or no memory).
  bool ReadRawLine(zUInt32 maxLength, zCharA*& line, zUInt32& length);
  // The next line with its leading tabs stepped over (length without them), where it lies in a text
  // in memory, else copied into the line buffer; End when no line is held back and the reader has
  // no more, Failed for an overlong line.
  zELine ReadTextLine(zUInt32 maxLength, const zCharA*& text, zUInt32& length);
  // No line is held back and the reader has no more.
  bool AtInputEnd();
  // The next line that is not empty, as ReadTextLine gives it; false at the input's end.
  bool ReadFilledLine(const zCharA*& text, zUInt32& length);
  // Counts the line when it is a brace line; answers its brace ('{', '}') or 0.
  zCharA CountBraceLine(const zCharA* text);
  // After a "}" that closes the record being read: whether a "{" follows, empty and comment lines
  // aside (it is counted and the record goes on). Any other line is held back for the next read.
  bool ReopensAfterClosingBrace();
  // The next value; outside a record, the empty value at the end of the input. False for an
  // overlong line and for the end of the input inside a record.
  bool ReadValue(zSValue& value, zUInt32 maxLength = kMaxLineLength);
  // Steps over empty, comment and "{" lines to the "}" that ends an object.
  bool ReadClosingBrace();
  bool CheckClassChain(zISerializable& object, const zCharA* entries, zUInt32 length);
  bool ReadObjectRecord(zISerializable* object, zSz name, zSRecordSpan* span = nullptr);
  // One line for a record that failed without telling why: the member it stopped at (in its
  // members), or the values left after them.
  void ReportFailedRecord(const zISerializable& object, bool inMembers);
  bool ReadObjectTable();
  // One table object's record; in a load that drops damaged records, a record that fails is read
  // past and its object destroyed and left out of the table (its entry null). False when the
  // record fails and cannot be left out.
  bool ReadTableRecord(zUInt32 index);
  // Reads to the closing brace of a record that failed. False when the input ends first or holds
  // what no record could (a value before the record's opening brace, an overlong line).
  bool SkipRecordRest(const zSRecordSpan& span);
  // Whether another object owns the table object or the object owns another.
  bool HasClaimsOn(const zISerializable* object) const;
  void ResetReadState();
  void ReleaseLineBuffer();
  // The class's own entry as the saver writes it ("name[id](major.minor)"), made once per class
  // and load: empty for a name that the entry's reading would cut short, which the long way reads.
  const std::string& OwnClassEntry(const zCMetaClass& meta);

  zITextReader* m_pReader = nullptr;
  bool m_bLinesEndAtZero = false;  // the reader's answer, asked once per reader
  // The reader, when it is a text in memory: its lines are read where they lie.
  zCTStringTextFile* m_pTextInMemory = nullptr;
  zTOwnedFile<zCTextFile> m_oFile;  // when the loader opened the file itself
  zSVersionPair m_oVersion;
  zCharA* m_pLine = nullptr;
  zUInt32 m_uLineCapacity = 0;
  zUInt64 m_uLineCount = 0;
  // A line read ahead and given back; the next line read is this one.
  zCString m_sHeldLine;
  bool m_bLineHeld = false;
  // Brace lines read: the depth ("{" adds one, "}" takes one) and the opening ones.
  zInt32 m_iBraceDepth = 0;
  zUInt64 m_uOpenBraces = 0;
  // The depth that the closing brace of the record being read returns to, and whether a value
  // read has met it; no record is being read at the top.
  zInt32 m_iRecordFloor = INT32_MIN;
  bool m_bRecordClosed = false;
  std::unordered_map<const zCMetaClass*, std::string> m_oOwnEntries;
  // The name of the value read last and the class of the innermost record being read: the member
  // named when no member-list row noted one.
  zSz m_pszValueName = nullptr;
  const zCMetaClass* m_pRecordClass = nullptr;
  const zCMetaClass* m_pValueClass = nullptr;
  void NoteValueName(zSz name) {
    if (!name || !*name) return;
    m_pszValueName = name;
    m_pValueClass = m_pRecordClass;
  }
};

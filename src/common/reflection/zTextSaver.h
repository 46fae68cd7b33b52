#pragma once
// The text object format, writing side. A text object file is a header ("//ZPROJECT zCTextSaver",
// the version line "//V1.7", the flag block), then for a whole graph the object table ("*Objects="
// N and one "*SingleObject" i "=" class "[" id "]" line per object), the table objects and the
// root. Each object is its name and class entries on one line, then "{", one line per value one
// tab deeper per nesting level, and "}". Readers take the values back by position, so the kinds
// and names on the lines are for people.
//
// Lines are built whole and handed to the writer one by one: a file writer ends them with CR LF,
// the in-memory text with LF, and neither cuts long lines.

#include "common/streams/zStream.h"
#include "common/reflection/zSerializer.h"
#include "common/reflection/zSerializerFile.h"

#include <string>

// One class entry of an object's line as the saver writes it: name "[" id "](" major "." minor ")",
// without the "|" that follows each; the loader matches its classes' own entries against it.
void zAppendTextClassEntry(std::string& line, const zCString& className, zUInt32 id, zUInt32 major, zUInt32 minor);

class zCTextSaver : public zISerializer {
 public:
  static constexpr zUInt16 kFormatMajor = 1;
  static constexpr zUInt16 kFormatMinor = 7;

  zCTextSaver() { FixSaving(true); }
  ~zCTextSaver() override;

  // Creates the file and writes the header; false (and no file kept open) when either fails.
  bool OpenFile(zSz path);
  // Writes to a writer that the caller keeps, starting with the header.
  bool Open(zITextWriter& writer);
  // Writes to a writer that the caller keeps and that already holds what comes before.
  void Attach(zITextWriter* writer);
  // Closes and releases an owned file; forgets a caller's writer.
  void CloseTextFile();

  // Header line, version line and flags; false at the first refused write.
  bool WriteHeader();
  // "//FLAGS=0", or "//FLAGS=1" and "//FLAG:Cooked=1" for a cooked save.
  bool WriteFlags();
  // One object without an object table (its links to objects other than the root write NULL).
  bool SerializeObject(zISerializable* object, zSz name);

  zInt32 GetDepth() const { return m_iDepth; }

  // --- zISerializer
  void ForgetObject(zISerializable* object) override;
  bool IsSaving() const final { return true; }
  bool SerializeRoot(zISerializable* root, zSz name) override;
  bool WritesText() const override { return true; }
  // "// " text; a line feed inside the text continues the comment on a line of its own.
  void Comment(zSz text) override;
  void AddIndent(zInt32 delta) override { m_iDepth += delta; }
  bool Bytes(void* data, zUInt32 size, zSz name) override;
  // 16-bit text has no text form: objects that hold it are saved in the binary format.
  bool WideText(zCharW* buffer, zUInt32 length, zSz name) override { return false; }
  bool Text(zCharA* buffer, zUInt32 length, zSz name) override;
  bool WideString(zCStringW& value, zSz name) override { return false; }
  bool String(zCString& value, zSz name) override;
  bool UChar(zUInt8& value, zSz name) override;
  bool Bool(bool& value, zSz name) override;
  bool Float(zFloat& value, zSz name) override;
  bool UInt64(zUInt64& value, zSz name) override;
  bool Int64(zInt64& value, zSz name) override;
  bool UInt32(zUInt32& value, zSz name) override;
  bool Int32(zInt32& value, zSz name) override;
  bool Object(zISerializable* object, zSz name) override { return SerializeObject(object, name); }
  bool Link(zISerializable*& object, zSz name) override;
  zSVersionPair GetFormatVersion(zSVersionPair& out) override;

 private:
  // Starts m_sLine with the tabs of the current depth.
  void BeginLine();
  bool WriteLine();
  bool WriteValue(zSz kind, zSz name, const char* value, zSize length);
  bool WriteText(const zCharA* text, zSize length, zSz name);
  // The index of a table object, or -1.
  zInt64 FindTableIndex(const zISerializable* object);

  zITextWriter* m_pWriter = nullptr;
  zTOwnedFile<zCTextFile> m_oFile;  // when the saver opened the file itself
  zInt32 m_iDepth = 0;
  std::string m_sLine;
  zCObjectTableIndex m_oTableIndex;
};

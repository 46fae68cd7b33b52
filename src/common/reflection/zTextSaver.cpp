#include "common/reflection/zTextSaver.h"

#include "common/core/zHeap.h"
#include "common/reflection/zObjectCollector.h"

#include <charconv>
#include <cstring>
#include <new>
#include <utility>

namespace {

template <class T>
void AppendNumber(std::string& out, T value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// "%f": six decimals, the decimal point whatever the locale. Answers the end of the digits.
char* FormatFloat(char (&digits)[400], zFloat value) {  // "%f" of the largest float takes 46 characters; of a double, 316
  return std::to_chars(digits, digits + sizeof digits, double(value), std::chars_format::fixed, 6).ptr;
}

// Backslashes double and line feeds become "\n" so that a text stays on its line. Carriage returns
// are dropped from every text: the line readers end a line at one, so no text could hold it.
void AppendEscaped(std::string& out, const zCharA* text, zSize length) {
  for (zSize i = 0; i < length; ++i) {
    const zCharA c = text[i];
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c != '\r') out += c;
  }
}

zSz OrEmpty(zSz name) { return name ? name : ""; }

template <class T>
zUInt64 DigitsOf(T value) {
  char digits[24];
  return zUInt64(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
}

// The characters "%f" takes for the value, without formatting it: sign, whole digits, the point and
// six decimals (a value that rounds up to another power of ten may take one more).
zUInt64 FloatWidth(zFloat value) {
  double magnitude = value < 0 ? -double(value) : double(value);
  const zUInt64 sign = value < 0 ? 1 : 0;
  if (!(magnitude <= 3.5e38)) return sign + 3;  // "inf", "nan"
  zUInt64 whole = 1;
  for (magnitude += 5e-7; magnitude >= 10; magnitude /= 10) ++whole;
  return sign + whole + 7;
}

// The escaped form of a text written up to its first zero character (AppendEscaped).
zUInt64 EscapedLength(const zCharA* text, zSize length) {
  length = strnlen(text, length);
  zUInt64 n = length;
  for (zSize i = 0; i < length; ++i) {
    if (text[i] == '\\' || text[i] == '\n') ++n;
    else if (text[i] == '\r') --n;
  }
  return n;
}

// The object-table pass of a graph save, counting on the way the characters and lines that the
// values and records it meets take in this format, so that a writer in memory is sized once instead
// of growing as the graph is written. A Serialize routine that writes otherwise than it walks (or
// writes comments) only makes the count a worse hint; the table is the plain collector's.
class zCTextSizeCollector final : public zCObjectCollector {
 public:
  // Each value is a line of its own here, counted one by one: no raw output.
  zCTextSizeCollector(zCTArray<zISerializable*>& table, zISerializable* root) : zCObjectCollector(table, root) {
    SetRawOutput(zERawOutput::None);
  }

  zUInt64 GetCharacters() const { return m_uCharacters; }
  zUInt64 GetLines() const { return m_uLines; }

  void AddIndent(zInt32 delta) override { m_iDepth += delta; }
  bool Bytes(void*, zUInt32 size, zSz name) override { return Line(Name(name) + 6 + 2 * zUInt64(size) + 1); }
  bool Text(zCharA* buffer, zUInt32 length, zSz name) override {
    return !buffer || Line(4 + Name(name) + 1 + EscapedLength(buffer, length));
  }
  bool String(zCString& value, zSz name) override {
    return Line(4 + Name(name) + 1 + EscapedLength(value.GetText(), value.GetLength()));
  }
  bool UChar(zUInt8& value, zSz name) override { return Value(5, name, DigitsOf(unsigned(value))); }
  bool Bool(bool&, zSz name) override { return Value(4, name, 1); }
  bool Float(zFloat& value, zSz name) override { return Value(5, name, FloatWidth(value)); }
  bool UInt64(zUInt64& value, zSz name) override { return Value(4, name, DigitsOf(value)); }
  bool Int64(zInt64& value, zSz name) override { return Value(3, name, DigitsOf(value)); }
  bool UInt32(zUInt32& value, zSz name) override { return Value(4, name, DigitsOf(value)); }
  bool Int32(zInt32& value, zSz name) override { return Value(3, name, DigitsOf(value)); }
  bool Object(zISerializable* object, zSz name) override {
    if (object) Record(*object, name);
    return zCObjectCollector::Object(object, name);
  }
  bool Link(zISerializable*& object, zSz name) override {
    zUInt64 target = 5;  // "=NULL", "=MAIN"
    if (object && object != m_pRoot) {
      const zInt64 found = GetTableIndex().Find(object);
      target = 2 + DigitsOf(found >= 0 ? zUInt64(found) : zUInt64(GetTableCount()));
    }
    Line(Name(name) + target);
    return zCObjectCollector::Link(object, name);
  }

  // The lines around an object's values: name and class entries, "{" and "}".
  void Record(const zISerializable& object, zSz name) {
    zUInt64 entries = 0;
    zWriteClassChain(object, [&](const zCString& className, zUInt32 id, zUInt32 major, zUInt32 minor) {
      entries += className.GetLength() + 1 + DigitsOf(id) + 2 + DigitsOf(major) + 1 + DigitsOf(minor) + 2;
      return true;
    });
    Line(Name(name) + 1 + entries);
    Line(1);
    Line(1);
  }

 private:
  static zUInt64 Name(zSz name) { return name ? std::strlen(name) : 0; }
  bool Value(zUInt64 kind, zSz name, zUInt64 value) { return Line(kind + 1 + Name(name) + 1 + value); }
  bool Line(zUInt64 characters) {
    m_uCharacters += characters + zUInt64(m_iDepth > 0 ? m_iDepth : 0);
    ++m_uLines;
    return true;
  }

  zInt32 m_iDepth = 0;
  zUInt64 m_uCharacters = 0;
  zUInt64 m_uLines = 0;
};

}  // namespace

// The numbers as std::to_chars writes them: the shortest decimal form.
void zAppendTextClassEntry(std::string& line, const zCString& className, zUInt32 id, zUInt32 major, zUInt32 minor) {
  line.append(className.GetText(), className.GetLength());
  line += '[';
  AppendNumber(line, id);
  line += "](";
  AppendNumber(line, major);
  line += '.';
  AppendNumber(line, minor);
  line += ')';
}

zCTextSaver::~zCTextSaver() { CloseTextFile(); }

bool zCTextSaver::OpenFile(zSz path) {
  CloseTextFile();
  m_pWriter = m_oFile.Open(path, true);
  if (!m_pWriter) return false;
  return WriteHeader();
}

bool zCTextSaver::Open(zITextWriter& writer) {
  Attach(&writer);
  return WriteHeader();
}

void zCTextSaver::Attach(zITextWriter* writer) {
  CloseTextFile();
  m_pWriter = writer;
}

void zCTextSaver::CloseTextFile() {
  m_oFile.Close();
  m_pWriter = nullptr;
}

bool zCTextSaver::WriteHeader() {
  if (!m_pWriter) return false;
  m_sLine = "//ZPROJECT zCTextSaver";
  if (!WriteLine()) return false;
  m_sLine = "//V";
  AppendNumber(m_sLine, kFormatMajor);
  m_sLine += '.';
  AppendNumber(m_sLine, kFormatMinor);
  if (!WriteLine()) return false;
  return WriteFlags();
}

bool zCTextSaver::WriteFlags() {
  if (!m_pWriter) return false;
  m_sLine = m_bCooked ? "//FLAGS=1" : "//FLAGS=0";
  if (!WriteLine()) return false;
  if (!m_bCooked) return true;
  m_sLine = "//FLAG:Cooked=1";
  return WriteLine();
}

void zCTextSaver::BeginLine() {
  m_sLine.clear();
  if (m_iDepth > 0) m_sLine.append(zSize(m_iDepth), '\t');
}

bool zCTextSaver::WriteLine() {
  if (!m_pWriter) return false;
  return m_pWriter->WriteLine(zCStringView(m_sLine.c_str(), zUInt32(m_sLine.size()) | zSTRING_TRANSIENT));
}

bool zCTextSaver::WriteValue(zSz kind, zSz name, const char* value, zSize length) {
  BeginLine();
  m_sLine += kind;
  m_sLine += '|';
  m_sLine += OrEmpty(name);
  m_sLine += '=';
  m_sLine.append(value, length);
  return WriteLine();
}

bool zCTextSaver::SerializeObject(zISerializable* object, zSz name) {
  if (!object || !m_pWriter) return false;
  BeginLine();
  m_sLine += OrEmpty(name);
  m_sLine += '=';
  const bool chainWritten = zWriteClassChain(*object, [this](const zCString& className, zUInt32 id, zUInt32 major, zUInt32 minor) {
    zAppendTextClassEntry(m_sLine, className, id, major, minor);
    m_sLine += '|';
    return true;
  });
  if (!chainWritten || !WriteLine()) return false;
  BeginLine();
  m_sLine += '{';
  if (!WriteLine()) return false;
  if (!object->Serialize(*this)) return false;
  BeginLine();
  m_sLine += '}';
  return WriteLine();
}

bool zCTextSaver::SerializeRoot(zISerializable* root, zSz name) {
  if (!root || !m_pWriter) return false;
  m_pRoot = root;
  m_oTableIndex.Invalidate();
  zCTextSizeCollector collector(m_aObjectTable, root);
  if (!collector.Collect()) return false;

  const zUInt32 count = m_aObjectTable.GetCount();
  // The table lines, then a record for every table object and the root around the values counted;
  // a little more, as a float now and then takes a character more than its width says.
  zUInt64 tableCharacters = 9 + DigitsOf(count);  // "*Objects=" N
  char recordName[sizeof("SingleObject") + 10] = "SingleObject";
  for (zUInt32 i = 0; i < count; ++i) {
    // "*SingleObject" i "=" class "[" id "]"
    if (const zCMetaClass* meta = m_aObjectTable[i]->GetMetaClass())
      tableCharacters += 16 + DigitsOf(i) + meta->GetName().GetLength() + DigitsOf(meta->GetId());
    *std::to_chars(recordName + sizeof("SingleObject") - 1, recordName + sizeof recordName - 1, i).ptr = 0;
    collector.Record(*m_aObjectTable[i], recordName);
  }
  collector.Record(*root, name);
  const zUInt64 characters = tableCharacters + collector.GetCharacters();
  const zUInt64 lines = 1 + count + collector.GetLines();
  m_pWriter->ExpectMore(characters + characters / 256 + 64, lines);
  m_oTableIndex.Adopt(std::move(collector.GetTableIndex()));
  m_sLine = "*Objects=";
  AppendNumber(m_sLine, count);
  if (!WriteLine()) return false;
  for (zUInt32 i = 0; i < count; ++i) {
    const zCMetaClass* meta = m_aObjectTable[i]->GetMetaClass();
    if (!meta) return false;
    m_sLine = "*SingleObject";
    AppendNumber(m_sLine, i);
    m_sLine += '=';
    m_sLine.append(meta->GetName().GetText(), meta->GetName().GetLength());
    m_sLine += '[';
    AppendNumber(m_sLine, meta->GetId());
    m_sLine += ']';
    if (!WriteLine()) return false;
  }
  char objectName[sizeof("SingleObject") + 10] = "SingleObject";
  for (zUInt32 i = 0; i < m_aObjectTable.GetCount(); ++i) {
    *std::to_chars(objectName + sizeof("SingleObject") - 1, objectName + sizeof objectName - 1, i).ptr = 0;
    if (!SerializeObject(m_aObjectTable[i], objectName)) return false;
  }
  return SerializeObject(root, name);
}

void zCTextSaver::ForgetObject(zISerializable* object) {
  zISerializer::ForgetObject(object);
  m_oTableIndex.Invalidate();
}

zInt64 zCTextSaver::FindTableIndex(const zISerializable* object) { return m_oTableIndex.Find(m_aObjectTable, object); }

void zCTextSaver::Comment(zSz text) {
  if (!text || !*text || !m_pWriter) return;
  BeginLine();
  m_sLine += "// ";
  for (zSz c = text; *c; ++c) {
    if (*c == '\n') m_sLine += "\n//";
    else if (*c != '\r') m_sLine += *c;
  }
  WriteLine();
}

bool zCTextSaver::Bytes(void* data, zUInt32 size, zSz name) {
  if (!data && size != 0) return false;
  const zUInt8* bytes = static_cast<const zUInt8*>(data);
  BeginLine();
  m_sLine += OrEmpty(name);
  m_sLine += "(bin)=";
  m_sLine.reserve(m_sLine.size() + zSize(size) * 2 + 1);
  for (zUInt32 i = 0; i < size; ++i) {
    m_sLine += char('a' + (bytes[i] & 0x0F));
    m_sLine += char('a' + (bytes[i] >> 4));
  }
  m_sLine += 'z';
  return WriteLine();
}

bool zCTextSaver::WriteText(const zCharA* text, zSize length, zSz name) {
  BeginLine();
  m_sLine += "txt|";
  m_sLine += OrEmpty(name);
  m_sLine += '=';
  AppendEscaped(m_sLine, text, length);
  return WriteLine();
}

bool zCTextSaver::Text(zCharA* buffer, zUInt32 length, zSz name) {
  if (!buffer) return false;
  return WriteText(buffer, strnlen(buffer, length), name);
}

bool zCTextSaver::String(zCString& value, zSz name) {
  // Written up to the first zero character, as the text's readers have always seen it.
  return WriteText(value.GetText(), strnlen(value.GetText(), value.GetLength()), name);
}

bool zCTextSaver::UChar(zUInt8& value, zSz name) {
  char digits[4];
  const auto result = std::to_chars(digits, digits + sizeof digits, unsigned(value));
  return WriteValue("uchar", name, digits, zSize(result.ptr - digits));
}

bool zCTextSaver::Bool(bool& value, zSz name) { return WriteValue("bool", name, value ? "1" : "0", 1); }

bool zCTextSaver::Float(zFloat& value, zSz name) {
  char digits[400];
  const char* end = FormatFloat(digits, value);
  return WriteValue("float", name, digits, zSize(end - digits));
}

bool zCTextSaver::UInt64(zUInt64& value, zSz name) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return WriteValue("uint", name, digits, zSize(result.ptr - digits));
}

bool zCTextSaver::Int64(zInt64& value, zSz name) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return WriteValue("int", name, digits, zSize(result.ptr - digits));
}

bool zCTextSaver::UInt32(zUInt32& value, zSz name) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return WriteValue("uint", name, digits, zSize(result.ptr - digits));
}

bool zCTextSaver::Int32(zInt32& value, zSz name) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return WriteValue("int", name, digits, zSize(result.ptr - digits));
}

bool zCTextSaver::Link(zISerializable*& object, zSz name) {
  BeginLine();
  m_sLine += OrEmpty(name);
  if (!object) {
    m_sLine += "=NULL";
  } else if (object == m_pRoot) {
    m_sLine += "=MAIN";
  } else {
    const zInt64 index = FindTableIndex(object);
    // A single object written without a table has no form for a link to another object: it is
    // written as no link rather than as an index that a reader would resolve to anything.
    if (index < 0) {
      m_sLine += "=NULL";
    } else {
      m_sLine += "=&";
      AppendNumber(m_sLine, index);
    }
  }
  return WriteLine();
}

zSVersionPair zCTextSaver::GetFormatVersion(zSVersionPair& out) {
  out = zSVersionPair{kFormatMajor, kFormatMinor};
  return out;
}

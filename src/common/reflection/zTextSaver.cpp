#include "common/reflection/zTextSaver.h"

#include "common/core/zHeap.h"
#include "common/reflection/zObjectCollector.h"

#include <charconv>
#include <cstring>
#include <new>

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

}  // namespace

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
    m_sLine.append(className.GetText(), className.GetLength());
    m_sLine += '[';
    AppendNumber(m_sLine, id);
    m_sLine += "](";
    AppendNumber(m_sLine, major);
    m_sLine += '.';
    AppendNumber(m_sLine, minor);
    m_sLine += ")|";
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
  if (!zCollectObjectTable(*this, root, &m_oTableIndex)) return false;

  const zUInt32 count = m_aObjectTable.GetCount();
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

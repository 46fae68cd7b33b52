#include "common/reflection/zTextLoader.h"

#include "common/core/zHeap.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zLoadSnapshot.h"
#include "common/reflection/zObjectCollector.h"
#include "common/reflection/zTextSaver.h"
#include "common/streams/zMemoryStream.h"
#include "platform/locale/zsysLocale.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <new>

#include <emmintrin.h>

namespace {

// The line buffer holds one character more than the longest line allowed, so that a longer line
// shows as one and is refused instead of being read as several.
constexpr zUInt32 kDefaultLineCapacity = zCTextLoader::kMaxLineLength + 2;
// Limits of a class entry's fields.
constexpr zSize kMaxClassNameLength = 255;
constexpr zSize kMaxNumberFieldLength = 63;

bool IsDigit(zCharA c) { return c >= '0' && c <= '9'; }

// The text from begin to end with a zero after it, for the C library's scans: a value read in
// place in the input is not zero-terminated. Only forms the savers never write come here.
struct zSTerminatedCopy {
  zSTerminatedCopy(const zCharA* begin, const zCharA* end) : m_sText(begin, end) {}
  const zCharA* Text() const { return m_sText.c_str(); }
  // Where a scan of the copy stopped, as a place in the original text.
  const zCharA* Original(const zCharA* begin, const zCharA* stop) const { return begin + (stop - m_sText.c_str()); }
  std::string m_sText;
};

// "%lu" and "%llu" on the text from `text` to `last` (its end): white space, an optional sign,
// decimal digits. A value beyond 64 bits fails (the C library's scan leaves it undefined). Digits
// first, as the savers write them, read the same without the C library's locale and error state.
bool ScanUnsigned(const zCharA* text, const zCharA* last, zUInt64& value, const zCharA** end = nullptr) {
  if (text < last && IsDigit(text[0])) {
    unsigned long long v = 0;
    const auto result = std::from_chars(text, last, v);
    if (end) *end = result.ptr;
    if (result.ec != std::errc()) return false;
    value = v;
    return true;
  }
  const zSTerminatedCopy copy(text, last);
  zCharA* stop = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(copy.Text(), &stop, 10);
  if (end) *end = copy.Original(text, stop);
  if (stop == copy.Text() || errno == ERANGE) return false;
  value = v;
  return true;
}

// "%ld", "%lld" and "%d" before their range checks.
bool ScanSigned(const zCharA* text, const zCharA* last, zInt64& value, const zCharA** end = nullptr) {
  if ((text < last && IsDigit(text[0])) || (last - text >= 2 && text[0] == '-' && IsDigit(text[1]))) {
    long long v = 0;
    const auto result = std::from_chars(text, last, v);
    if (end) *end = result.ptr;
    if (result.ec != std::errc()) return false;
    value = v;
    return true;
  }
  const zSTerminatedCopy copy(text, last);
  zCharA* stop = nullptr;
  errno = 0;
  const long long v = std::strtoll(copy.Text(), &stop, 10);
  if (end) *end = copy.Original(text, stop);
  if (stop == copy.Text() || errno == ERANGE) return false;
  value = v;
  return true;
}

// The first "=" from text to end, or end. The name before it is a few characters: sixteen are
// tested at once (SSE2 is the x86-64 baseline), and nothing at or past end is read.
const zCharA* FindEquals(const zCharA* text, const zCharA* end) {
  const __m128i equals = _mm_set1_epi8('=');
  const zCharA* p = text;
  for (; end - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, equals)));
    if (mask) return p + std::countr_zero(mask);
  }
  while (p < end && *p != '=') ++p;
  return p;
}

bool StartsWith(const zCharA* text, const zCharA* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Copies length characters of a text that need not end there (a value read in place).
void AssignRange(zCString& out, const zCharA* text, zSize length) {
  // An owned view is copied character by character up to its length; nothing past it is read.
  out.Assign(zCStringView(text, zUInt32(length)));
}

// A number field of a class entry, read as "%lu": a field beginning with "-", or holding no
// number, is 0; a number beyond 32 bits fails.
bool ParseEntryNumber(const zCharA* begin, const zCharA* end, zUInt32& value) {
  if (zSize(end - begin) > kMaxNumberFieldLength) return false;
  char field[kMaxNumberFieldLength + 1];
  std::memcpy(field, begin, zSize(end - begin));
  field[end - begin] = 0;
  value = 0;
  if (field[0] == '-') return true;
  zUInt64 digits = 0;
  if (IsDigit(field[0])) {
    // The same scan as the C library's for a field that starts with a digit.
    if (!ScanUnsigned(field, field + (end - begin), digits)) return false;
    if (digits > 0xFFFFFFFFull) return false;
    value = zUInt32(digits);
    return true;
  }
  zCharA* stop = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(field, &stop, 10);
  if (stop == field) return true;
  if (errno == ERANGE || v > 0xFFFFFFFFull) return false;
  value = zUInt32(v);
  return true;
}

}  // namespace

zCTextLoader::~zCTextLoader() {
  CloseTextFile();
  ReleaseLineBuffer();
}

bool zCTextLoader::OpenFile(zSz path) {
  CloseTextFile();
  zBeginLoadReports(*this);
  if (path) SetFileNameIfEmpty(zCStringView::FromSz(path));
  ResetReadState();
  m_pReader = m_oFile.Open(path, false);
  if (!m_pReader) return false;
  m_bLinesEndAtZero = m_pReader->EndsLinesAtZero();
  m_pTextInMemory = nullptr;
  return ReadHeader();
}

bool zCTextLoader::Open(zITextReader& reader) {
  zBeginLoadReports(*this);
  Attach(&reader);
  return ReadHeader();
}

void zCTextLoader::Attach(zITextReader* reader) {
  CloseTextFile();
  ResetReadState();
  m_pReader = reader;
  m_bLinesEndAtZero = reader && reader->EndsLinesAtZero();
  m_pTextInMemory = dynamic_cast<zCTStringTextFile*>(reader);
}

void zCTextLoader::ResetReadState() {
  m_bLineHeld = false;
  m_sHeldLine.Clear();
  m_uLineCount = 0;
  m_iBraceDepth = 0;
  m_uOpenBraces = 0;
  m_iRecordFloor = INT32_MIN;
  m_bRecordClosed = false;
  m_oOwnEntries.clear();
}

void zCTextLoader::CloseTextFile() {
  m_oFile.Close();
  m_pReader = nullptr;
  m_pTextInMemory = nullptr;
}

void zCTextLoader::ReleaseLineBuffer() {
  zFree(m_pLine);
  m_pLine = nullptr;
  m_uLineCapacity = 0;
}

// ---------------------------------------------------------------------------------------------------
// Lines and values

bool zCTextLoader::ReadRawLine(zUInt32 maxLength, zCharA*& line, zUInt32& length) {
  line = nullptr;
  length = 0;
  if (!m_pReader) return false;
  const zUInt64 needed = zUInt64(maxLength) + 2;
  if (needed > 0x7FFFFFFFull) return false;
  if (m_uLineCapacity < needed) {
    ReleaseLineBuffer();
    m_pLine = static_cast<zCharA*>(zAlloc(zSize(needed)));
    if (!m_pLine) return false;
    m_uLineCapacity = zUInt32(needed);
  }
  line = m_pLine;
  if (m_bLineHeld) {
    // Held lines were read with the longest limit, which every caller allows.
    m_bLineHeld = false;
    length = m_sHeldLine.GetLength();
    std::memcpy(m_pLine, m_sHeldLine.GetText(), zSize(length) + 1);
    return true;
  }
  m_pLine[0] = 0;
  length = m_pReader->ReadLine(m_pLine, zUInt32(needed));
  ++m_uLineCount;
  if (length > maxLength) {
    MarkFailed();
    return false;
  }
  // A zero inside a line ends it for every reader of the text.
  if (!m_bLinesEndAtZero) length = zUInt32(strnlen(m_pLine, length));
  return true;
}

bool zCTextLoader::AtInputEnd() { return !m_bLineHeld && (!m_pReader || m_pReader->IsEof()); }

zCTextLoader::zELine zCTextLoader::ReadTextLine(zUInt32 maxLength, const zCharA*& text, zUInt32& length) {
  const zCharA* line = nullptr;
  zUInt32 whole = 0;
  if (m_pTextInMemory && !m_bLineHeld) {
    // The reader's own text, not copied: lines are taken by length, never by a terminator (and a
    // zero ends them there).
    if (zUInt64(maxLength) + 2 > 0x7FFFFFFFull) return zELine::Failed;
    if (!m_pTextInMemory->TakeLine(maxLength + 2, line, whole)) return zELine::End;
    ++m_uLineCount;
    if (whole > maxLength) {
      MarkFailed();
      return zELine::Failed;
    }
  } else {
    if (AtInputEnd()) return zELine::End;
    zCharA* copy = nullptr;
    if (!ReadRawLine(maxLength, copy, whole)) return zELine::Failed;
    line = copy;
  }
  zUInt32 start = 0;
  while (start < whole && line[start] == '\t') ++start;
  text = line + start;
  length = whole - start;
  return zELine::Read;
}

bool zCTextLoader::ReadFilledLine(const zCharA*& text, zUInt32& length) {
  for (;;) {
    if (ReadTextLine(kMaxLineLength, text, length) != zELine::Read) return false;
    if (length > 0) return true;
  }
}

zCharA zCTextLoader::CountBraceLine(const zCharA* text) {
  if (text[0] == '{') {
    ++m_iBraceDepth;
    ++m_uOpenBraces;
    return '{';
  }
  if (text[0] == '}') {
    --m_iBraceDepth;
    return '}';
  }
  return 0;
}

bool zCTextLoader::ReopensAfterClosingBrace() {
  for (;;) {
    const zCharA* text = nullptr;
    zUInt32 length = 0;
    if (!ReadFilledLine(text, length)) return false;
    if (text[0] == '{') {
      CountBraceLine(text);
      return true;
    }
    if (text[0] != '}' && (text[0] == '/' || (length > 1 && text[1] == '/'))) continue;
    m_sHeldLine = zCStringView(text, length);
    m_bLineHeld = true;
    return false;
  }
}

bool zCTextLoader::ReadValue(zSValue& value, zUInt32 maxLength) {
  value = zSValue();
  for (;;) {
    // The record's values are used up: the lines after its closing brace are the next record's.
    if (m_bRecordClosed || !m_pReader) return false;
    // Inside a record, the input may not end before the record's closing brace. Read as empty
    // values, the members after a cut would load (a number cut short still reads as a smaller one),
    // and the record would fail only at its missing brace, after the class had read every member
    // and so without a word from it. The value where the text ends fails instead.
    const zCharA* text = nullptr;
    zUInt32 length = 0;
    const zELine line = ReadTextLine(maxLength, text, length);
    if (line == zELine::End) return m_iRecordFloor == INT32_MIN;
    if (line == zELine::Failed) return false;
    if (length == 0) continue;
    const zCharA brace = CountBraceLine(text);
    // Brace lines between values are stepped over, but not the one that closes the record being
    // read (a "}" that another "{" does not follow at once).
    if (brace == '}' && m_iBraceDepth <= m_iRecordFloor && !ReopensAfterClosingBrace()) {
      m_bRecordClosed = true;
      return false;
    }
    if (brace != 0 || text[0] == '/' || (length > 1 && text[1] == '/')) continue;
    const zCharA* const lineEnd = text + length;
    const zCharA* const equals = FindEquals(text, lineEnd);
    if (equals == lineEnd) return true;
    value.m_pText = equals + 1;
    value.m_uLength = zUInt32(text + length - value.m_pText);
    value.m_bFound = true;
    return true;
  }
}

bool zCTextLoader::ReadClosingBrace() {
  // A value read took it already: the class read more values than the record holds.
  if (m_bRecordClosed) return false;
  for (;;) {
    const zCharA* text = nullptr;
    zUInt32 length = 0;
    if (!ReadFilledLine(text, length)) return false;
    const zCharA brace = CountBraceLine(text);
    if (brace == '}') return true;
    if (brace == '{' || text[0] == '/' || (length > 1 && text[1] == '/')) continue;
    // A value that the object's class did not read: the text is not what the class writes.
    return false;
  }
}

// ---------------------------------------------------------------------------------------------------
// Header

bool zCTextLoader::ReadHeader() {
  zCharA* line = nullptr;
  zUInt32 length = 0;
  // The first line names the writer; it is not examined.
  if (!ReadRawLine(kMaxLineLength, line, length)) return false;
  if (!ReadRawLine(kMaxLineLength, line, length)) return false;
  const zCharA* v = std::strchr(line, 'V');
  if (!v) return false;
  zInt64 major = 0, minor = 0;
  const zCharA* end = nullptr;
  // The line buffer holds a zero after the line.
  if (!ScanSigned(v + 1, line + length, major, &end) || *end != '.') return false;
  if (!ScanSigned(end + 1, line + length, minor)) return false;
  if (major != 1 || minor < 0 || minor > 7) return false;
  m_oVersion = zSVersionPair{zUInt16(major), zUInt16(minor)};
  return minor < 3 || ReadFlags();
}

bool zCTextLoader::ReadFlags() {
  zCharA* line = nullptr;
  zUInt32 length = 0;
  if (!ReadRawLine(kMaxLineLength, line, length)) return false;
  if (!StartsWith(line, "//FLAGS=")) return false;
  zInt64 count = 0;
  if (!ScanSigned(line + 8, line + length, count) || count < 0 || count > INT_MAX) return false;
  // Each flag is a line of its own, so a count beyond the input fails at the input's end.
  for (zInt64 i = 0; i < count; ++i) {
    if (!ReadRawLine(kMaxLineLength, line, length)) return false;
    if (!StartsWith(line, "//FLAG:")) return false;
    const zCharA* name = line + 7;
    const zCharA* equals = std::strchr(name, '=');
    if (!equals || zSize(equals - name) > kMaxClassNameLength) return false;
    if (zSize(equals - name) == 6 && std::strncmp(name, "Cooked", 6) == 0) m_bCooked = std::strcmp(equals + 1, "1") == 0;
  }
  return true;
}

zSVersionPair zCTextLoader::GetFormatVersion(zSVersionPair& out) {
  out = m_oVersion;
  return out;
}

// ---------------------------------------------------------------------------------------------------
// Objects

const std::string& zCTextLoader::OwnClassEntry(const zCMetaClass& meta) {
  const auto found = m_oOwnEntries.find(&meta);
  if (found != m_oOwnEntries.end()) return found->second;
  std::string& entry = m_oOwnEntries[&meta];
  const zCString& name = meta.GetName();
  const zCharA* text = name.GetText();
  const bool plain = name.GetLength() <= kMaxClassNameLength && (name.GetLength() == 0 || text) &&
                     std::find_if(text, text + name.GetLength(), [](zCharA c) { return c == '(' || c == '['; }) == text + name.GetLength();
  const zSVersionPair version = meta.GetVersion();
  if (plain) zAppendTextClassEntry(entry, name, meta.GetId(), version.m_u16Major, version.m_u16Minor);
  return entry;
}

bool zCTextLoader::CheckClassChain(zISerializable& object, const zCharA* entries, zUInt32 length) {
  const zCharA* p = entries;
  const zCharA* const end = entries + length;
  bool stop = false;
  zInt32 skip = 0;
  zCString stored;
  for (const zCMetaClass* meta = object.GetMetaClass(); meta; meta = meta->GetParent()) {
    if (skip > 0) {
      --skip;
      continue;
    }
    if (stop) continue;
    const zCString& expected = meta->GetName();
    const zSVersionPair current = meta->GetVersion();
    zSStoredVersion version;
    zSStoredClassInfo info;
    info.pSerializer = this;
    info.psStoredName = &stored;
    info.psExpectedName = &expected;
    info.pStoredVersion = &version;
    info.piSkipCount = &skip;

    if (p >= end) {
      // The file stored fewer classes: the class must vouch for the missing one itself.
      stored.Clear();
      if (!object.AcceptStoredClass(&info) || !stored.Equals(expected)) return false;
      continue;
    }

    // Nearly every entry is the class's own as this program writes it, which the long way below
    // would read as the expected name, id and current version.
    const std::string& own = OwnClassEntry(*meta);
    const zSize left = zSize(end - p);
    if (!own.empty() && left >= own.size() && std::memcmp(p, own.data(), own.size()) == 0 &&
        (left == own.size() || p[own.size()] == '|')) {
      p += own.size() + (left == own.size() ? 0 : 1);
      RecordStoredClassVersion(meta->GetId(), expected, zSStoredVersion{current.m_u16Major, current.m_u16Minor});
      continue;
    }

    // name[id](major.minor)|  or  name(major.minor)|
    const zCharA* name = p;
    while (p < end && *p != '(' && *p != '[') ++p;
    if (p >= end || zSize(p - name) > kMaxClassNameLength) return false;
    // Nearly every entry names the expected class: only another name is copied out.
    const bool sameName = zSize(p - name) == expected.GetLength() && std::memcmp(name, expected.GetText(), zSize(p - name)) == 0;
    if (sameName)
      stored = expected;
    else
      AssignRange(stored, name, zSize(p - name));
    bool hasId = false;
    zUInt32 storedId = 0;
    if (*p == '[') {
      const zCharA* digits = ++p;
      while (p < end && *p != ']') {
        if (*p < '0' || *p > '9') return false;
        ++p;
      }
      if (p >= end || !ParseEntryNumber(digits, p, storedId)) return false;
      hasId = true;
      ++p;
      if (p >= end) return false;
    }
    ++p;  // the "("
    const zCharA* major = p;
    while (p < end && *p != '.') ++p;
    if (p >= end || !ParseEntryNumber(major, p, version.m_uMajor)) return false;
    const zCharA* minor = ++p;
    while (p < end && *p != ')') ++p;
    if (p >= end || !ParseEntryNumber(minor, p, version.m_uMinor)) return false;
    ++p;
    if (p < end) {
      if (*p != '|') return false;
      ++p;
    }

    zUInt32 recordedId = meta->GetId();
    if (!stored.Equals(expected) || (hasId && storedId != meta->GetId())) {
      const bool nameDiffered = !stored.Equals(expected);
      // Some classes decide what an old entry stood for by the entry after it.
      const zCharA* nextName = p;
      while (p < end && *p != '(' && *p != '[') ++p;
      zCString next;
      if (p < end && zSize(p - nextName) <= kMaxClassNameLength) AssignRange(next, nextName, zSize(p - nextName));
      p = nextName;
      info.psNextStoredName = &next;
      info.uStoredClassId = storedId;
      info.uExpectedClassId = meta->GetId();
      if (!object.AcceptStoredClass(&info)) return false;
      if (!nameDiffered || !stored.Equals(expected)) stop = true;
      recordedId = info.uStoredClassId;
    }
    if (!zIsStoredVersionReadable(version, current)) {
      zReportUnreadableStoredVersion(*this, *meta, version);
      return false;
    }
    RecordStoredClassVersion(recordedId, expected, version);
  }
  return true;
}

bool zCTextLoader::ReadObject(zISerializable* object, zSz name) {
  if (!object) return false;
  zCLoadSnapshot before(object, *this);
  SetFreshTarget(nullptr, nullptr);
  if (ReadObjectRecord(object, name)) return true;
  before.Restore();
  return false;
}

bool zCTextLoader::ReadObjectRecord(zISerializable* object, zSz name, zSRecordSpan* span) {
  if (!object) return false;
  zSValue value;
  if (!ReadValue(value)) return false;
  const zInt32 outerFloor = m_iRecordFloor;
  m_iRecordFloor = m_iBraceDepth;
  if (span) {
    span->m_bHeaderRead = true;
    span->m_iFloor = m_iBraceDepth;
    span->m_uOpenBraces = m_uOpenBraces;
    span->m_uLine = m_uLineCount;
  }
  const zCMetaClass* const outerClass = m_pRecordClass;
  m_pRecordClass = object->GetMetaClass();
  // Objects nest only as deep as the scope records reach.
  bool ok = PushStoredClassScopes();
  if (ok) {
    ok = CheckClassChain(*object, value.m_pText, value.m_uLength);
    // Only the outermost record tells a silent failure: the routines of the records around a
    // nested one may tell it in their own words first.
    const bool outermost = outerFloor == INT32_MIN;
    if (ok) {
      if (outermost) {
        ForgetFailedMember();
        m_pszValueName = nullptr;
      }
      ok = object->Serialize(*this) && !HasFailed();
      if (!ok && outermost) ReportFailedRecord(*object, true);
    }
    if (ok && !ReadClosingBrace()) {
      ok = false;
      // A text cut short before its last brace is the caller's to tell (it knows what stands in).
      if (outermost && !AtInputEnd()) ReportFailedRecord(*object, false);
    }
    if (ok && object != m_pRoot && object->NeedsOnLoaded()) m_aPostLoad.Append(object);
    PopStoredClassScopes();
  }
  if (span) span->m_bClosed = m_bRecordClosed;
  // Whatever this record met of its own closing brace, the record around it goes on.
  m_iRecordFloor = outerFloor;
  m_pRecordClass = outerClass;
  m_bRecordClosed = false;
  return ok;
}

void zCTextLoader::ReportFailedRecord(const zISerializable& object, bool inMembers) {
  // A record whose own routine told its damage, or whose nested record did, is not told again
  // (zReportDamagedInput tells one line per input), and the report names the member-list row
  // that failed; a routine without a list is named by the value it read last.
  const zCString& className = object.GetMetaClass()->GetName();
  const unsigned long long line = static_cast<unsigned long long>(m_uLineCount);
  if (!inMembers) {
    // Every member was read: no member is where it stopped.
    m_pszValueName = nullptr;
    zReportDamagedInput(*this, zCFormattedText("line %llu: a \"%s\" holds values after its last member", line,
                                               className.GetText()).GetText());
  } else {
    zReportDamagedInput(*this, zCFormattedText("line %llu: a \"%s\" cannot be read", line, className.GetText()).GetText());
  }
}

bool zCTextLoader::SkipRecordRest(const zSRecordSpan& span) {
  if (span.m_bClosed) return true;
  bool opened = m_uOpenBraces != span.m_uOpenBraces;
  for (;;) {
    if (opened && m_iBraceDepth <= span.m_iFloor) return true;
    const zCharA* text = nullptr;
    zUInt32 length = 0;
    if (!ReadFilledLine(text, length)) return false;
    const zCharA brace = CountBraceLine(text);
    if (brace == '{') opened = true;
    // Before its opening brace a record holds nothing but its header: the text is not a record.
    if (!opened && (brace == '}' || (text[0] != '/' && (length < 2 || text[1] != '/')))) return false;
  }
}

bool zCTextLoader::HasClaimsOn(const zISerializable* object) const {
  if (GetLinkOwner(object)) return true;
  for (const auto& claim : m_oLinkOwners) {
    if (claim.second == object) return true;
  }
  return false;
}

bool zCTextLoader::ReadTableRecord(zUInt32 index) {
  zISerializable* object = m_aObjectTable[index];
  m_pClaimant = object;
  if (!DropsDamagedRecords()) return ReadObjectRecord(object, "");
  const zUInt32 postLoad = m_aPostLoad.GetCount();
  zSRecordSpan span;
  {
    zCLoadReportHold hold(*this);
    if (ReadObjectRecord(object, "", &span)) return true;
    const zCString& className = object->GetMetaClass()->GetName();
    zCString debugName;
    object->GetDebugName(debugName);
    const zCFormattedText record("line %llu: the %s%s%s%s of record %u", static_cast<unsigned long long>(span.m_uLine),
                                 className.GetText(), debugName.IsEmpty() ? "" : " \"", debugName.GetText(),
                                 debugName.IsEmpty() ? "" : "\"", unsigned(index));
    // An object that another owns, or that owned what it read, cannot go alone; and a record whose
    // end is not found leaves no place to read on from.
    if (!span.m_bHeaderRead || HasFailed() || HasClaimsOn(object) || !SkipRecordRest(span)) {
      hold.Report(zCFormattedText("%s is damaged, and the rest cannot be read", record.GetText()).GetText(), false);
      return false;
    }
    hold.Report(zCFormattedText("%s is damaged and is left out", record.GetText()).GetText(), true);
  }
  // Objects read by value inside it were listed for OnLoaded; they go with it.
  m_aPostLoad.Truncate(postLoad);
  zUnlinkTableObject(*this, object, index);
  m_aObjectTable[index] = nullptr;
  zDeleteInstance(*object->GetMetaClass(), object);
  return true;
}

bool zCTextLoader::ReadObjectTable() {
  zSValue value;
  if (!ReadValue(value)) return false;
  zInt64 count = 0;
  if (!ScanSigned(value.m_pText, value.End(), count) || count < 0 || count > INT_MAX) return false;
  zCMetaClassLister& registry = zCMetaClassLister::Get();
  // One line per object: a count beyond the input fails at its end, having made one object per
  // line that was there. The table is sized once for as many lines as the input can hold
  // ("*SingleObject0=" alone takes 16 characters).
  const zUInt64 fits = m_pReader->GetRemaining() / 16;
  const zUInt64 room = zUInt64(m_aObjectTable.GetCount()) + (zUInt64(count) < fits ? zUInt64(count) : fits);
  if (room > m_aObjectTable.GetCapacity()) m_aObjectTable.SetCapacity(zUInt32(room));
  zUInt32 lastId = 0;
  const zCMetaClass* lastMeta = nullptr;
  for (zInt64 i = 0; i < count; ++i) {
    if (!ReadValue(value)) return false;
    const zCMetaClass* meta = nullptr;
    const zCharA* bracket = static_cast<const zCharA*>(std::memchr(value.m_pText, '[', value.m_uLength));
    if (bracket) {
      zUInt64 id = 0;
      if ((bracket + 1 == value.End() || bracket[1] != '-') && ScanUnsigned(bracket + 1, value.End(), id) && id > 0xFFFFFFFFull)
        return false;
      // A table lists many objects of one class in a row: the registry is searched once for them.
      if (!lastMeta || zUInt32(id) != lastId) {
        lastId = zUInt32(id);
        lastMeta = registry.FindById(lastId);
      }
      meta = lastMeta;
    } else {
      zCString className;
      AssignRange(className, value.m_pText, value.m_uLength);
      meta = zFindClassByStoredName(className);
    }
    const zCStringView stored(value.m_pText, zUInt32(value.m_uLength));
    if (!zAppendReportedTableObject(*this, meta, zUInt32(i), 0, &stored)) return false;
  }
  return true;
}

bool zCTextLoader::SerializeRoot(zISerializable* root, zSz name) {
  if (!root || !m_pReader) return false;
  zCLoadSnapshot before(root, *this);
  SetFreshTarget(nullptr, nullptr);
  m_pRoot = root;
  m_oLinkOwners.clear();
  bool ok = m_oVersion.m_u16Minor == 0 || ReadObjectTable();
  for (zUInt32 i = 0; ok && i < m_aObjectTable.GetCount(); ++i) ok = ReadTableRecord(i);
  m_pClaimant = root;
  ok = ok && ReadObjectRecord(root, name);
  m_pClaimant = nullptr;
  // The objects left out leave no place behind: every table object is a made object.
  zUInt32 kept = 0;
  for (zISerializable* object : m_aObjectTable) {
    if (object) m_aObjectTable[kept++] = object;
  }
  m_aObjectTable.Truncate(kept);
  if (!ok || !zReleaseUnreachedTableObjects(*this)) {
    zDiscardObjectTable(*this);
    before.Restore();
    return false;
  }
  NotifyLoaded();
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Values

bool zCTextLoader::Bytes(void* data, zUInt32 size, zSz name) {
  NoteValueName(name);
  if (!data && size != 0) return false;
  const zUInt64 letters = zUInt64(size) * 2;
  zUInt64 maxLength = letters + 201;
  if (maxLength < kMaxLineLength) maxLength = kMaxLineLength;
  if (maxLength > 0x7FFFFFF0ull) return false;
  zSValue value;
  bool ok = ReadValue(value, zUInt32(maxLength)) && value.m_bFound && value.m_uLength >= letters;
  for (zUInt64 i = 0; ok && i < letters; ++i) ok = value.m_pText[i] >= 'a' && value.m_pText[i] <= 'p';
  if (ok) {
    // From version 1.2 the letters end with a "z".
    const zUInt64 rest = value.m_uLength - letters;
    ok = m_oVersion.m_u16Minor < 2 ? rest == 0 : (rest == 1 && value.m_pText[letters] == 'z');
  }
  if (ok) {
    zUInt8* bytes = static_cast<zUInt8*>(data);
    for (zUInt32 i = 0; i < size; ++i) {
      bytes[i] = zUInt8(((value.m_pText[2 * i + 1] - 'a') << 4) | (value.m_pText[2 * i] - 'a'));
    }
  }
  if (m_uLineCapacity > kDefaultLineCapacity) ReleaseLineBuffer();
  return ok;
}

bool zCTextLoader::Text(zCharA* buffer, zUInt32 length, zSz name) {
  NoteValueName(name);
  if (!buffer || length == 0) return false;
  zSValue value;
  if (!ReadValue(value)) return false;
  zCString text;
  AssignRange(text, value.m_pText, value.m_uLength);
  if (text.ContainsChar('\\')) {
    text.ReplaceText("\\n"_zl, "\n"_zl);
    text.ReplaceText("\\\\"_zl, "\\"_zl);
  }
  if (text.GetLength() >= length) return false;
  std::memcpy(buffer, text.GetText(), text.GetLength());
  buffer[text.GetLength()] = 0;
  return true;
}

bool zCTextLoader::String(zCString& value, zSz name) {
  NoteValueName(name);
  zSValue line;
  if (!ReadValue(line)) return false;
  if (!std::memchr(line.m_pText, '\\', line.m_uLength)) {
    AssignRange(value, line.m_pText, line.m_uLength);
    return true;
  }
  zCString text;
  for (zUInt32 i = 0; i < line.m_uLength; ++i) {
    const zCharA c = line.m_pText[i];
    if (c == '\\' && i + 1 < line.m_uLength) {
      const zCharA next = line.m_pText[i + 1];
      if (next == '\\') {
        text.AppendChar('\\');
        ++i;
        continue;
      }
      if (next == 'n') {
        text.AppendChar('\n');
        ++i;
        continue;
      }
    }
    text.AppendChar(c);
  }
  value = static_cast<zCString&&>(text);
  return true;
}

bool zCTextLoader::UChar(zUInt8& value, zSz name) {
  NoteValueName(name);
  zSValue line;
  zUInt64 v = 0;
  if (!ReadValue(line) || line.StartsWith('-') || !ScanUnsigned(line.m_pText, line.End(), v) || v > 255) return false;
  value = zUInt8(v);
  return true;
}

bool zCTextLoader::Bool(bool& value, zSz name) {
  NoteValueName(name);
  zSValue line;
  zUInt64 v = 0;
  if (!ReadValue(line) || line.StartsWith('-') || !ScanUnsigned(line.m_pText, line.End(), v) || v > 1) return false;
  value = v == 1;
  return true;
}

bool zCTextLoader::Float(zFloat& value, zSz name) {
  NoteValueName(name);
  zSValue line;
  if (!ReadValue(line)) return false;
  // What the savers write ("%f": a sign, digits and a point) reads the same without switching the
  // locale. A hexadecimal form, white space or a '+' first, or a value out of range, go to the C
  // library as before.
  const zCharA* text = line.m_pText;
  const zCharA* const last = line.End();
  if ((text < last && IsDigit(text[0])) || (last - text >= 2 && text[0] == '-' && IsDigit(text[1]))) {
    float v = 0;
    const auto result = std::from_chars(text, last, v);
    if (result.ec == std::errc() && (result.ptr == last || (*result.ptr != 'x' && *result.ptr != 'X'))) {
      value = v;
      return true;
    }
  }
  const zSTerminatedCopy copy(text, last);
  zsys::CLocaleScope cLocale;
  zCharA* end = nullptr;
  const zFloat v = std::strtof(copy.Text(), &end);
  if (end == copy.Text()) return false;
  value = v;
  return true;
}

bool zCTextLoader::UInt64(zUInt64& value, zSz name) {
  NoteValueName(name);
  zSValue line;
  if (!ReadValue(line)) return false;
  zUInt64 v = 0;
  if (line.StartsWith('-') || !ScanUnsigned(line.m_pText, line.End(), v)) return false;
  value = v;
  return true;
}

bool zCTextLoader::Int64(zInt64& value, zSz name) {
  NoteValueName(name);
  zSValue line;
  if (!ReadValue(line)) return false;
  zInt64 v = 0;
  if (!ScanSigned(line.m_pText, line.End(), v)) return false;
  value = v;
  return true;
}

bool zCTextLoader::UInt32(zUInt32& value, zSz name) {
  NoteValueName(name);
  zSValue line;
  if (!ReadValue(line)) return false;
  zUInt64 v = 0;
  if (line.StartsWith('-') || !ScanUnsigned(line.m_pText, line.End(), v) || v > 0xFFFFFFFFull) return false;
  value = zUInt32(v);
  return true;
}

bool zCTextLoader::Int32(zInt32& value, zSz name) {
  NoteValueName(name);
  zSValue line;
  if (!ReadValue(line)) return false;
  zInt64 v = 0;
  if (!ScanSigned(line.m_pText, line.End(), v) || v < INT32_MIN || v > INT32_MAX) return false;
  value = zInt32(v);
  return true;
}

bool zCTextLoader::Link(zISerializable*& object, zSz name) {
  NoteValueName(name);
  zSValue line;
  if (!ReadValue(line)) return false;
  // A value runs to its line's end: its length tells it from the two words.
  const auto is = [&line](const char (&word)[5]) { return line.m_uLength == 4 && std::memcmp(line.m_pText, word, 4) == 0; };
  if (is("NULL")) {
    object = nullptr;
    return true;
  }
  if (is("MAIN")) {
    object = m_pRoot;
    return true;
  }
  zInt64 index = 0;
  if (!line.StartsWith('&') || !ScanSigned(line.m_pText + 1, line.End(), index)) return false;
  // Only an object of the table: an index outside it names nothing.
  if (index < 0 || index >= zInt64(m_aObjectTable.GetCount())) return false;
  object = m_aObjectTable[zUInt32(index)];
  return true;
}

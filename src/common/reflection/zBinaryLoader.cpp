#include "common/reflection/zBinaryLoader.h"

#include "common/core/zHeap.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zLoadSnapshot.h"
#include "common/reflection/zObjectCollector.h"

#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

// The smallest room a flag or a table entry takes: two u32 words.
constexpr zUInt32 kMinEntryBytes = 8;

// The longest class name taken for one when reading ahead.
constexpr zUInt32 kMaxAheadClassNameLength = 255;

zSz ClassNameOf(const zISerializable& object) {
  const zCMetaClass* meta = object.GetMetaClass();
  return meta ? meta->GetName().GetText() : "?";
}

}  // namespace

zCBinaryLoader::~zCBinaryLoader() { CloseFile(); }

bool zCBinaryLoader::OpenFile(zSz path) {
  CloseFile();
  zBeginLoadReports(*this);
  if (path) SetFileNameIfEmpty(zCStringView::FromSz(path));
  m_pReader = m_oFile.Open(path, false);
  if (!m_pReader) return false;
  return ReadHeader();
}

bool zCBinaryLoader::Open(zIBinaryReader& reader) {
  Attach(&reader);
  return ReadHeader();
}

void zCBinaryLoader::Attach(zIBinaryReader* reader) {
  CloseFile();
  m_pReader = reader;
  if (reader) zBeginLoadReports(*this);
}

void zCBinaryLoader::LendInput() {
  // Classes may change between two loads (their versions): their chains are looked at anew.
  for (zSOwnChain& chain : m_aChains) chain.m_pMeta = nullptr;
  if (!m_pReader || !m_pReader->LendBytes(m_oLent) || !m_oLent.pPosition || (!m_oLent.pBytes && m_oLent.uSize != 0)) {
    m_oLent = zSReaderBytes{};
  }
  m_pLentStart = m_pLentAt = m_pLentEnd = nullptr;
  if (m_oLent.pPosition && m_oLent.pBytes) {
    // A position past the end leaves nothing to read; it is kept as it is.
    const zUInt32 at = *m_oLent.pPosition;
    m_pLentStart = m_pLentAt = m_oLent.pBytes + (at < m_oLent.uSize ? at : m_oLent.uSize);
    m_pLentEnd = m_oLent.pBytes + m_oLent.uSize;
  }
}

void zCBinaryLoader::ReturnInput() {
  if (m_oLent.pPosition && m_pLentAt != m_pLentStart) *m_oLent.pPosition += zUInt32(m_pLentAt - m_pLentStart);
  m_pLentStart = m_pLentAt = m_pLentEnd = nullptr;
}

bool zCBinaryLoader::Refuse(zSz format, ...) {
  char what[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(what, sizeof what, format, args);
  va_end(args);
  zReportDamagedInput(*this, what);
  return false;
}

void zCBinaryLoader::CloseFile() {
  m_oFile.Close();
  m_pReader = nullptr;
  m_aAhead.Clear();
  m_uAheadAt = 0;
  m_oLent = zSReaderBytes{};
  m_pLentStart = m_pLentAt = m_pLentEnd = nullptr;
}

zUInt64 zCBinaryLoader::GetRemainingInput() {
  // Within a scope, over lent bytes: what the cursor has left.
  if (m_pLentEnd) return LentLeft();
  if (!m_pReader) return 0;
  if (m_uDepth == 0) {
    zCReadScope scope(*this);
    return GetRemainingInput();
  }
  if (m_oLent.pPosition) return LentLeft();
  const zUInt64 rest = m_pReader->GetRemaining();
  const zUInt64 ahead = m_aAhead.GetCount() - m_uAheadAt;
  return rest > ~zUInt64(0) - ahead ? rest : rest + ahead;
}

const zUInt8* zCBinaryLoader::TakeRawInput(zUInt32 count) {
  // Within a scope, over lent bytes that hold them (1 byte or more: the cursor is set).
  if (count - 1 < LentLeft()) {
    const zUInt8* bytes = m_pLentAt;
    m_pLentAt += count;
    return bytes;
  }
  if (!m_pReader) return nullptr;
  if (m_uDepth == 0) {
    // The bytes stay where the reader keeps them: the span outlives the scope.
    zCReadScope scope(*this);
    return TakeRawInput(count);
  }
  if (m_oLent.pPosition) {
    if (count > LentLeft()) return nullptr;
    const zUInt8* bytes = m_pLentAt;
    m_pLentAt += count;
    return bytes;
  }
  // Bytes read ahead sit in a buffer of their own: the span would not be one.
  if (m_uAheadAt < m_aAhead.GetCount()) return nullptr;
  return m_pReader->Take(count);
}

// ---------------------------------------------------------------------------------------------------
// Raw reads

bool zCBinaryLoader::ReadBytes(void* bytes, zUInt32 count) {
  if (count == 0) return true;
  if (!m_pReader) return false;
  if (m_uDepth == 0) {
    zCReadScope scope(*this);
    return ReadBytes(bytes, count);
  }
  if (m_oLent.pPosition) {
    // As a reader's Read: what is left is taken even when it is too little.
    const zUInt32 left = LentLeft();
    const zUInt32 n = count < left ? count : left;
    if (n != 0) std::memcpy(bytes, m_pLentAt, n);
    m_pLentAt += n;
    return n == count;
  }
  zUInt8* out = static_cast<zUInt8*>(bytes);
  const zUInt32 ahead = m_aAhead.GetCount() - m_uAheadAt;
  if (ahead > 0) {
    const zUInt32 taken = count < ahead ? count : ahead;
    std::memcpy(out, m_aAhead.GetItems() + m_uAheadAt, taken);
    m_uAheadAt += taken;
    if (m_uAheadAt == m_aAhead.GetCount()) {
      m_aAhead.Clear();
      m_uAheadAt = 0;
    }
    out += taken;
    count -= taken;
    if (count == 0) return true;
  }
  return m_pReader->Read(out, count) == count;
}

bool zCBinaryLoader::LookAhead(zUInt32 count) {
  if (!m_pReader) return false;
  const zUInt32 ahead = m_aAhead.GetCount() - m_uAheadAt;
  if (ahead >= count) return true;
  const zUInt32 missing = count - ahead;
  const zUInt32 at = m_aAhead.GetCount();
  m_aAhead.InsertEmpty(at, missing);
  const zUInt32 got = m_pReader->Read(m_aAhead.GetItems() + at, missing);
  // What was read stays ahead for the reads that follow.
  m_aAhead.Truncate(at + got);
  return got == missing;
}

const zUInt8* zCBinaryLoader::Peek(zUInt32 count) {
  if (m_uDepth == 0) {
    zCReadScope scope(*this);
    return Peek(count);
  }
  if (m_oLent.pPosition) return count <= LentLeft() ? m_pLentAt : nullptr;
  return LookAhead(count) ? m_aAhead.GetItems() + m_uAheadAt : nullptr;
}

bool zCBinaryLoader::ReadU32Unlent(zUInt32& value) {
  zUInt8 bytes[4];
  if (!ReadBytes(bytes, 4)) return false;
  value = zRawUInt32(bytes);
  return true;
}

bool zCBinaryLoader::ReadU64(zUInt64& value) {
  zUInt8 bytes[8];
  if (!ReadBytes(bytes, 8)) return false;
  value = zUInt64(zRawUInt32(bytes)) | zUInt64(zRawUInt32(bytes + 4)) << 32;
  return true;
}

bool zCBinaryLoader::FitsInput(zUInt64 length, zUInt32 unitSize) {
  return m_pReader && length * unitSize <= GetRemainingInput();
}

bool zCBinaryLoader::ReadString(zCString& out, bool inPlace) {
  zUInt32 length = 0;
  if (!ReadU32(length) || length > kMaxStringLength) return false;
  if (length == 0) {
    out.Clear();
    return true;
  }
  // The cap alone would still let a few bytes of input ask for 64 MB.
  if (!FitsInput(length, 1)) return false;
  if (inPlace) {
    zCharA* chars = out.SetLength(length);
    return chars && ReadBytes(chars, length);
  }
  zCString text;
  zCharA* chars = text.SetLength(length);
  if (!chars || !ReadBytes(chars, length)) return false;
  out = static_cast<zCString&&>(text);
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Header

bool zCBinaryLoader::ReadHeader() {
  zUInt32 word = 0;
  if (!ReadU32(word)) return Refuse("the binary object header cannot be read: the data ends inside its format version");
  if (word == zBINARY_OBJECT_BEGIN) {
    // The oldest layout: no header, the data starts with an object record.
    m_oVersion = zSVersionPair{1, 1};
    m_pReader->Rewind();
    m_aAhead.Clear();
    m_uAheadAt = 0;
    return true;
  }
  if (word > 0xFFFF) {
    return Refuse("the binary object header cannot be read: it begins with 0x%08X, neither a format version up to 65535 "
                  "nor an object record",
                  unsigned(word));
  }
  // Versions after 7 are read with the rules of 7.
  m_oVersion = zSVersionPair{1, zUInt16(word)};
  return m_oVersion.m_u16Minor < 3 || ReadFlags();
}

bool zCBinaryLoader::ReadFlags() {
  zUInt32 count = 0;
  if (!UInt32(count, "uFlagsCount")) return Refuse("the binary object header cannot be read: the data ends inside its flag count");
  if (!FitsInput(count, kMinEntryBytes)) {
    return Refuse("the binary object header cannot be read: it counts %u flags, more than the rest of the data holds", unsigned(count));
  }
  zCString name;
  zCString value;
  for (zUInt32 i = 0; i < count; ++i) {
    if (!String(name, "sFlagName") || !String(value, "sFlagValue")) {
      return Refuse("flag %u of %u of the binary object header cannot be read: the data is cut short or damaged", unsigned(i),
                    unsigned(count));
    }
    if (name.Equals("Cooked"_zl)) m_bCooked = value.Equals("1"_zl);
  }
  return true;
}

zSVersionPair zCBinaryLoader::GetFormatVersion(zSVersionPair& out) {
  out = m_oVersion;
  return out;
}

// ---------------------------------------------------------------------------------------------------
// Objects

// Nothing marks where an object's class entries end: after the last one comes the object's first
// value. Only bytes that make a whole entry (a name of a class name's length, then the id and the
// two version words) are taken for one, and only when they name a class the registry knows or
// carry a class id: a string value followed by a few more bytes makes a whole entry too. Otherwise
// there is no next entry and the name is empty.
void zCBinaryLoader::PeekNextEntryName(zCString& out) {
  out.Clear();
  const zUInt8* head = Peek(4);
  if (!head) return;
  const zUInt32 length = zRawUInt32(head);
  if (length > kMaxAheadClassNameLength) return;
  const zUInt32 idBytes = m_oVersion.m_u16Minor >= 5 ? 4 : 0;
  const zUInt8* entry = Peek(4 + length + idBytes + 8);
  if (!entry) return;
  const zCStringView name(reinterpret_cast<const zCharA*>(entry + 4), length | zSTRING_TRANSIENT);
  const bool hasId = idBytes > 0 && zRawUInt32(entry + 4 + length) != 0;
  if (!hasId && !zCMetaClassLister::Get().FindByNameExact(name)) return;
  zCharA* chars = length > 0 ? out.SetLength(length) : nullptr;
  if (chars) std::memcpy(chars, entry + 4, length);
}

namespace {

bool IsAncestorId(const zCMetaClass& meta, zUInt32 classId) {
  for (const zCMetaClass* parent = meta.GetParent(); parent; parent = parent->GetParent()) {
    if (parent->GetId() == classId) return true;
  }
  return false;
}

}  // namespace

void zCBinaryLoader::PutBackAhead(const zUInt8* bytes, zUInt32 count) {
  // Lent bytes were taken by moving the position: it moves back.
  if (m_oLent.pPosition) {
    m_pLentAt -= count;
    return;
  }
  // Bytes are taken in place only while nothing waits ahead: they go back in the order they were taken.
  if (count > 0) m_aAhead.AppendCopies(bytes, count);
}

// Nearly every record carries its class's own entries as this program writes them; those are
// matched on the reader's bytes in place. Anything else (another name, id or version, or bytes
// ahead, or a reader without its bytes in memory) goes the long way, which then reads the same
// bytes: whatever was taken here is put back ahead of the position.
bool zCBinaryLoader::SkipOwnClassEntry(const zCMetaClass& meta) {
  // An entry carrying the id of an ancestor is another class's entry, whatever else it holds.
  if (meta.GetId() != 0 && IsAncestorId(meta, meta.GetId())) return false;
  const zCString& name = meta.GetName();
  const zUInt32 length = name.GetLength();
  const zUInt8* head = TakeRawInput(4);
  if (!head) return false;
  const zUInt8* rest = zRawUInt32(head) == length ? TakeRawInput(length + 12) : nullptr;
  if (!rest) {
    PutBackAhead(head, 4);
    return false;
  }
  const zSVersionPair version = meta.GetVersion();
  if ((length == 0 || std::memcmp(rest, name.GetText(), length) == 0) && zRawUInt32(rest + length) == meta.GetId() &&
      zRawUInt32(rest + length + 4) == version.m_u16Major && zRawUInt32(rest + length + 8) == version.m_u16Minor) {
    return true;
  }
  PutBackAhead(head, 4);
  PutBackAhead(rest, length + 12);
  return false;
}

const zCBinaryLoader::zSOwnChain& zCBinaryLoader::OwnChain(const zCMetaClass& meta) {
  for (zSOwnChain& kept : m_aChains) {
    if (kept.m_pMeta == &meta) {
      m_pLastChain = &kept;
      return kept;
    }
  }
  zSOwnChain& chain = m_aChains[m_uNextChain];
  m_pLastChain = &chain;
  m_uNextChain = (m_uNextChain + 1) % kKeptChains;
  chain.m_pMeta = &meta;
  chain.m_bSkippable = true;
  chain.m_aBytes.Truncate(0);
  chain.m_aEntries.Truncate(0);
  for (const zCMetaClass* at = &meta; at; at = at->GetParent()) {
    // As SkipOwnClassEntry: an entry carrying an ancestor's id is another class's entry.
    if (at->GetId() != 0 && IsAncestorId(*at, at->GetId())) chain.m_bSkippable = false;
    const zCString& name = at->GetName();
    const zSVersionPair version = at->GetVersion();
    zUInt8 words[4];
    zPutRawUInt32(name.GetLength(), words);
    chain.m_aBytes.AppendCopies(words, 4);
    if (name.GetLength() != 0) chain.m_aBytes.AppendCopies(reinterpret_cast<const zUInt8*>(name.GetText()), name.GetLength());
    for (const zUInt32 word : {at->GetId(), zUInt32(version.m_u16Major), zUInt32(version.m_u16Minor)}) {
      zPutRawUInt32(word, words);
      chain.m_aBytes.AppendCopies(words, 4);
    }
    chain.m_aEntries.Append(zSStoredClassEntry{at->GetId(), name, zSStoredVersion{version.m_u16Major, version.m_u16Minor}});
  }
  return chain;
}

bool zCBinaryLoader::SkipOwnClassChain(const zCMetaClass& meta) {
  // A chain that was let go (LendInput) names no class.
  const zSOwnChain& chain = m_pLastChain && m_pLastChain->m_pMeta == &meta ? *m_pLastChain : OwnChain(meta);
  const zUInt32 size = chain.m_aBytes.GetCount();
  if (!chain.m_bSkippable || !m_oLent.pPosition || m_uScopeCount == 0 || size > LentLeft() ||
      std::memcmp(m_pLentAt, chain.m_aBytes.GetItems(), size) != 0) {
    return false;
  }
  m_pLentAt += size;
  // The record was opened empty for this object; its entries are plain words and views.
  static_assert(std::is_trivially_copyable_v<zSStoredClassEntry>);
  zCTArray<zSStoredClassEntry>& record = m_aScopes[m_uScopeCount - 1];
  const zUInt32 count = chain.m_aEntries.GetCount();
  std::memcpy(static_cast<void*>(record.InsertUninit(record.GetCount(), count)), chain.m_aEntries.GetItems(),
              count * sizeof(zSStoredClassEntry));
  return true;
}

bool zCBinaryLoader::CheckClassChain(zISerializable& object) {
  const bool hasIds = m_oVersion.m_u16Minor >= 5;
  zCMetaClassLister& registry = zCMetaClassLister::Get();
  bool stop = false;
  zInt32 skip = 0;
  for (const zCMetaClass* meta = object.GetMetaClass(); meta; meta = meta->GetParent()) {
    if (skip > 0) {
      --skip;
      continue;
    }
    if (stop) continue;
    const zCString& expected = meta->GetName();
    // The entry the long way below would find equal to the expected class's own, at its version.
    if (hasIds && SkipOwnClassEntry(*meta)) {
      const zSVersionPair current = meta->GetVersion();
      RecordStoredClassVersion(meta->GetId(), expected, zSStoredVersion{current.m_u16Major, current.m_u16Minor});
      continue;
    }
    zCString& stored = m_sEntryName;
    zUInt32 storedId = 0;
    zSStoredVersion version;
    if (!ReadString(stored, true) || (hasIds && !ReadU32(storedId)) || !ReadU32(version.m_uMajor) ||
        !ReadU32(version.m_uMinor)) {
      return Refuse("the class entries of an object of class \"%s\" cannot be read: the data is cut short or damaged",
                    ClassNameOf(object));
    }

    // Entries without an id are compared by name; with ids, only the versions are checked, except
    // for an entry carrying the id of one of the expected class's ancestors: the chain was stored
    // before the class changed parents, and its class decides what the entry stands for.
    if ((storedId == 0 && !stored.Equals(expected)) || (storedId != 0 && IsAncestorId(*meta, storedId))) {
      if (const zCMetaClass* known = registry.FindByNameExact(stored)) {
        RecordStoredClassVersion(known->GetId(), known->GetName(), version);
      }
      zSStoredClassInfo info;
      info.pSerializer = this;
      info.psStoredName = &stored;
      info.psExpectedName = &expected;
      info.pStoredVersion = &version;
      info.piSkipCount = &skip;
      info.uStoredClassId = storedId;
      info.uExpectedClassId = meta->GetId();
      // Some classes decide what an old entry stood for by the entry after it.
      PeekNextEntryName(m_sNextEntryName);
      info.psNextStoredName = &m_sNextEntryName;
      // The stored name is not shown: it is the input's, of any length and any bytes.
      if (!object.AcceptStoredClass(&info)) {
        return Refuse("an object of class \"%s\" cannot be read: it holds a class entry that its class does not take",
                      ClassNameOf(object));
      }
      if (!stored.Equals(expected)) stop = true;
      if (storedId != 0) storedId = info.uStoredClassId;
    }
    if (!zIsStoredVersionReadable(version, meta->GetVersion())) {
      zReportUnreadableStoredVersion(*this, *meta, version);
      return false;
    }

    // The records keep views of names: the meta classes' own names outlive the records, the
    // entry's buffer does not.
    const zCString* name = &expected;
    if (!stored.Equals(expected)) {
      if (const zCMetaClass* known = registry.FindByNameExact(stored)) name = &known->GetName();
    }
    RecordStoredClassVersion(storedId != 0 ? storedId : meta->GetId(), *name, version);
  }
  return true;
}

bool zCBinaryLoader::ReadObject(zISerializable* object) {
  if (!object || !m_pReader) return false;
  zCLoadSnapshot before(object, *this);
  SetFreshTarget(nullptr, nullptr);
  if (ReadObjectRecord(object)) return true;
  before.Restore();
  return false;
}

bool zCBinaryLoader::ReadObjectRecord(zISerializable* object) {
  if (!object || !m_pReader) return false;
  zCReadScope scope(*this);
  zUInt32 word = 0;
  if (!ReadU32(word)) return Refuse("an object of class \"%s\" cannot be read: the data ends inside its begin word", ClassNameOf(*object));
  if (word != zBINARY_OBJECT_BEGIN) {
    return Refuse("an object of class \"%s\" cannot be read: it begins with 0x%08X instead of the begin word 0x%08X", ClassNameOf(*object),
                  unsigned(word), unsigned(zBINARY_OBJECT_BEGIN));
  }
  // Objects nest only as deep as the scope records reach.
  if (!PushStoredClassScopes()) {
    return Refuse("an object of class \"%s\" cannot be read: objects are nested deeper than %u levels", ClassNameOf(*object),
                  unsigned(kMaxScopeDepth));
  }
  // A nested object or a class that reports its own damage has told it already; this line is for
  // values that fail without a word.
  // Nearly every record: its class's own entries, all of them as written here.
  const zCMetaClass* meta = object->GetMetaClass();
  bool ok = (m_oVersion.m_u16Minor >= 5 && meta && SkipOwnClassChain(*meta)) || CheckClassChain(*object);
  if (ok && (!object->Serialize(*this) || HasFailed())) {
    ok = Refuse("the values of an object of class \"%s\" cannot be read: the data is cut short or damaged", ClassNameOf(*object));
  }
  PopStoredClassScopes();
  if (!ok) return false;
  if (!ReadU32(word)) return Refuse("an object of class \"%s\" cannot be read: the data ends inside its end word", ClassNameOf(*object));
  if (word != zBINARY_OBJECT_END) {
    return Refuse("an object of class \"%s\" cannot be read: it ends with 0x%08X instead of the end word 0x%08X", ClassNameOf(*object),
                  unsigned(word), unsigned(zBINARY_OBJECT_END));
  }
  if (object != m_pRoot && object->NeedsOnLoaded()) m_aPostLoad.Append(object);
  return true;
}

bool zCBinaryLoader::ReadObjectTable() {
  zUInt32 count = 0;
  if (!UInt32(count, "uOjbectsCount")) return Refuse("the object table cannot be read: the data ends inside its count");
  if (!FitsInput(count, kMinEntryBytes)) {
    return Refuse("the object table cannot be read: it counts %u objects, more than the rest of the data holds", unsigned(count));
  }
  zCMetaClassLister& registry = zCMetaClassLister::Get();
  // Tables repeat a few classes many times, mostly in runs.
  std::unordered_map<zUInt32, const zCMetaClass*> classes;
  zUInt32 lastId = 0;
  const zCMetaClass* lastMeta = nullptr;
  zCString className;
  // The count fits the input (checked above): the table is sized once.
  if (m_aObjectTable.GetCapacity() < m_aObjectTable.GetCount() + count) m_aObjectTable.SetCapacity(m_aObjectTable.GetCount() + count);
  // Entries of one class in a row are made together, before anything after them is told: as
  // many entries made one by one.
  zUInt32 runStart = 0;
  zUInt32 runCount = 0;
  const auto makeRun = [&] {
    const zUInt32 n = runCount;
    runCount = 0;
    return zAppendReportedTableObjects(*this, lastMeta, runStart, n, lastId);
  };
  for (zUInt32 i = 0; i < count; ++i) {
    zUInt32 id = 0;
    // The name is read past; the id alone selects the class. In place when the reader keeps its
    // bytes in memory: the same bytes are read past, the name is not copied.
    const zUInt8* entry = nullptr;
    if (LentLeft() >= 8 && zRawUInt32(m_pLentAt + 4) <= kMaxStringLength && zRawUInt32(m_pLentAt + 4) <= LentLeft() - 8) {
      // The whole entry is there: taken at once.
      entry = m_pLentAt;
      id = zRawUInt32(entry);
      m_pLentAt += 8 + zRawUInt32(entry + 4);
    } else if ((entry = TakeRawInput(8)) != nullptr) {
      id = zRawUInt32(entry);
      const zUInt32 length = zRawUInt32(entry + 4);
      if (length > kMaxStringLength || (length > 0 && !TakeRawInput(length))) {
        if (!makeRun()) return false;
        return Refuse("entry %u of %u of the object table cannot be read: the data is cut short or damaged", unsigned(i),
                      unsigned(count));
      }
    } else if (!UInt32(id, "uMetaClassId") || !String(className, "sMetaClassName")) {
      if (!makeRun()) return false;
      return Refuse("entry %u of %u of the object table cannot be read: the data is cut short or damaged", unsigned(i),
                    unsigned(count));
    }
    if (runCount != 0 && id != lastId && !makeRun()) return false;
    if (runCount == 0) {
      if (i == 0 || id != lastId) {
        auto found = classes.find(id);
        if (found == classes.end()) found = classes.emplace(id, registry.FindById(id)).first;
        lastId = id;
        lastMeta = found->second;
      }
      runStart = i;
    }
    ++runCount;
  }
  return makeRun();
}

bool zCBinaryLoader::SerializeRoot(zISerializable* root, zSz name) {
  if (!root || !m_pReader) return false;
  zCReadScope scope(*this);
  zCLoadSnapshot before(root, *this);
  SetFreshTarget(nullptr, nullptr);
  m_pRoot = root;
  m_oLinkOwners.clear();
  bool ok = m_oVersion.m_u16Minor == 0 || ReadObjectTable();
  if (ok) BeginNotingLinks(m_aObjectTable.GetCount());
  for (zUInt32 i = 0; ok && i < m_aObjectTable.GetCount(); ++i) {
    m_pClaimant = m_aObjectTable[i];
    NoteRecordStart(i);
    ok = ReadObjectRecord(m_aObjectTable[i]);
  }
  m_pClaimant = root;
  NoteRecordStart(m_aObjectTable.GetCount());
  ok = ok && ReadObjectRecord(root);
  m_pClaimant = nullptr;
  const bool everyObjectReached = ok && RootReachesEveryNotedTableObject();
  m_bNotingLinks = false;
  m_aNotedLinks.Clear();
  if (ok && !everyObjectReached && !zReleaseUnreachedTableObjects(*this)) {
    ok = Refuse("the object table cannot be kept: an object that the root reaches belongs to one that it does not reach");
  }
  if (!ok) {
    zDiscardObjectTable(*this);
    before.Restore();
    return false;
  }
  if (IsRestoring() && m_aObjectTable.GetCount() == 0) {
    m_aPostLoad.Clear();
    return true;
  }
  NotifyLoaded();
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Values

bool zCBinaryLoader::Bytes(void* data, zUInt32 size, zSz name) {
  zUInt32 count = 0;
  if (!ReadU32(count)) return false;
  if (count == 0) return true;
  if (count != size || !data || !FitsInput(count, 1)) return false;
  return ReadBytes(data, count);
}

bool zCBinaryLoader::Text(zCharA* buffer, zUInt32 length, zSz name) {
  zUInt32 n = 0;
  if (!ReadU32(n)) return false;
  if (!buffer || n >= length || !FitsInput(n, 1)) return false;
  if (!ReadBytes(buffer, n)) return false;
  buffer[n] = 0;
  return true;
}

bool zCBinaryLoader::WideText(zCharW* buffer, zUInt32 length, zSz name) {
  zUInt32 n = 0;
  if (!ReadU32(n)) return false;
  if (!buffer || n >= length || !FitsInput(n, 2)) return false;
  for (zUInt32 i = 0; i < n; ++i) {
    zUInt8 unit[2];
    if (!ReadBytes(unit, 2)) return false;
    buffer[i] = zCharW(unit[0] | unit[1] << 8);
  }
  buffer[n] = 0;
  return true;
}

bool zCBinaryLoader::WideString(zCStringW& value, zSz name) {
  zUInt32 n = 0;
  if (!ReadU32(n) || n > kMaxStringLength) return false;
  if (n == 0) {
    value.Clear();
    return true;
  }
  if (!FitsInput(n, 2)) return false;
  zCStringW text;
  zCharW* chars = text.SetLength(n);
  if (!chars) return false;
  for (zUInt32 i = 0; i < n; ++i) {
    zUInt8 unit[2];
    if (!ReadBytes(unit, 2)) return false;
    chars[i] = zCharW(unit[0] | unit[1] << 8);
  }
  value = static_cast<zCStringW&&>(text);
  return true;
}

bool zCBinaryLoader::String(zCString& value, zSz name) { return ReadString(value); }

bool zCBinaryLoader::UChar(zUInt8& value, zSz name) { return ReadBytes(&value, 1); }

bool zCBinaryLoader::Bool(bool& value, zSz name) {
  zUInt8 byte = 0;
  if (!ReadBytes(&byte, 1)) return false;
  // A bool may only hold 0 or 1: any other byte is taken as true rather than stored as it is.
  value = byte != 0;
  return true;
}

bool zCBinaryLoader::Float(zFloat& value, zSz name) {
  zUInt32 bits = 0;
  if (!ReadU32(bits)) return false;
  std::memcpy(&value, &bits, 4);
  return true;
}

bool zCBinaryLoader::UInt64(zUInt64& value, zSz name) { return ReadU64(value); }

bool zCBinaryLoader::Int64(zInt64& value, zSz name) {
  zUInt64 bits = 0;
  if (!ReadU64(bits)) return false;
  value = zInt64(bits);
  return true;
}

bool zCBinaryLoader::UInt32(zUInt32& value, zSz name) { return ReadU32(value); }

bool zCBinaryLoader::Int32(zInt32& value, zSz name) {
  zUInt32 bits = 0;
  if (!ReadU32(bits)) return false;
  value = zInt32(bits);
  return true;
}

bool zCBinaryLoader::Link(zISerializable*& object, zSz name) {
  // Nearly every link: the index of a table object, in the lent bytes. Anything else (null, the
  // root, a damaged index, bytes not lent) is read the long way, from the same place.
  if (LentLeft() >= 4) {
    const zUInt32 index = zRawUInt32(m_pLentAt);
    if (index < m_aObjectTable.GetCount()) {
      m_pLentAt += 4;
      object = m_aObjectTable[index];
      NoteLink(index);
      return true;
    }
  }
  return ReadLink(object);
}

bool zCBinaryLoader::ReadLink(zISerializable*& object) {
  zUInt32 word = 0;
  if (!ReadU32(word)) return false;
  const zInt32 index = zInt32(word);
  if (index == zBINARY_LINK_NULL) {
    object = nullptr;
    return true;
  }
  if (index == zBINARY_LINK_ROOT) {
    object = m_pRoot;
    return true;
  }
  // Only an object of the table: an index outside it names nothing.
  if (index < 0 || zUInt32(index) >= m_aObjectTable.GetCount()) {
    return Refuse("a link names object %d, outside the object table of %u objects", int(index), unsigned(m_aObjectTable.GetCount()));
  }
  object = m_aObjectTable[zUInt32(index)];
  NoteLink(zUInt32(index));
  return true;
}

void zCBinaryLoader::NoteLinkPastRoom(zUInt32 index) {
  try {
    m_aNotedLinks.Append(index);
  } catch (const std::bad_alloc&) {
    m_aNotedLinks.Clear();
    m_bNotingLinks = false;
  }
}

void zCBinaryLoader::BeginNotingLinks(zUInt32 tableCount) {
  m_aNotedLinks.Clear();
  m_bNotingLinks = tableCount != 0;
  if (!m_bNotingLinks) return;
  // Room for where each record begins and two links an object, on whole huge pages once that is a
  // large block: a block grown page by page took a slow fault per page on a virtual machine.
  const zSize bytes = (zSize(tableCount) * 3 + 1) * sizeof(zUInt32);
  const zSize capacity = bytes >= (zSize(256) << 10) ? zHeapWholeHugePagesCapacity(bytes) / sizeof(zUInt32) : bytes / sizeof(zUInt32);
  try {
    m_aNotedLinks.SetCapacity(zUInt32(capacity < ~zUInt32(0) ? capacity : ~zUInt32(0)));
    m_aNotedLinks.SetCount(tableCount + 1);
  } catch (const std::bad_alloc&) {
    m_aNotedLinks.Clear();
    m_bNotingLinks = false;
  }
}

bool zCBinaryLoader::RootReachesEveryNotedTableObject() {
  const zUInt32 count = m_aObjectTable.GetCount();
  if (!m_bNotingLinks || m_aNotedLinks.GetCount() < count + 1) return false;
  const zUInt32* noted = m_aNotedLinks.GetItems();
  const zUInt32 end = m_aNotedLinks.GetCount();
  // Where record r's links end: where the next record's begin (the root's, at the end).
  auto linksOf = [&](zUInt32 record, zUInt32& from, zUInt32& to) {
    from = noted[record];
    to = record < count ? noted[record + 1] : end;
  };
  std::vector<std::uint64_t> reached((count + 63) / 64, 0);
  std::vector<zUInt32> pending;
  zUInt32 reachedCount = 0;
  auto follow = [&](zUInt32 record) {
    zUInt32 from, to;
    linksOf(record, from, to);
    for (zUInt32 k = from; k < to; ++k) {
      const zUInt32 target = noted[k];
      std::uint64_t& word = reached[target / 64];
      const std::uint64_t bit = std::uint64_t(1) << (target % 64);
      if (word & bit) continue;
      word |= bit;
      ++reachedCount;
      pending.push_back(target);
    }
  };
  follow(count);
  while (!pending.empty()) {
    const zUInt32 record = pending.back();
    pending.pop_back();
    follow(record);
  }
  return reachedCount == count;
}

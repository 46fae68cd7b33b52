#include "common/files/zResource.h"

#include "common/core/zLog.h"
#include "common/core/zPathText.h"
#include "common/files/zArchive.h"
#include "common/files/zCookedOnly.h"
#include "common/files/zFiles.h"
#include "common/streams/zMemoryStream.h"
#include "common/files/zResourceImporter.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "common/core/zFatalError.h"
#include "common/core/zLoadingProgress.h"
#include "platform/files/zsysFiles.h"

#include <cctype>
#include <cstdarg>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr zCStringView kNullArchive = ">NULL_ARCHIVE"_zl;
constexpr zCStringView kNullStream = ">NULL_STREAM"_zl;
constexpr zCStringView kDynamicArchive = ">DYN"_zl;
constexpr zCStringView kDefaultArchive = ">DEFARCHIVE"_zl;
constexpr zCStringView kDefaultStream = ">DEFRSC"_zl;
constexpr zCStringView kResourceIcon = "@ui\\16-circle-blue.png"_zl;

bool StartsWithNoCase(const zCStringView& text, const zCStringView& prefix) {
  if (prefix.GetLength() > text.GetLength()) return false;
  for (zUInt32 i = 0; i < prefix.GetLength(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zCResourceRef

void zCResourceRef::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Resource"_zl);
  meta->SetIcon(kResourceIcon);
}

zCResourceRef::zCResourceRef() : m_sArchive(kNullArchive), m_sStream(kNullStream) {}

zCResourceRef::zCResourceRef(const zCStringView& archive, const zCStringView& stream, zCMetaClass* resourceClass)
    : m_sArchive(archive), m_sStream(stream), m_pResourceClass(resourceClass) {
  UpdateNull();
}

void zCResourceRef::Set(const zCStringView& archive, const zCStringView& stream) {
  m_sArchive = archive;
  m_sStream = stream;
  UpdateNull();
}

void zCResourceRef::SetNull() {
  m_sArchive = kNullArchive;
  m_sStream = kNullStream;
  m_bNull = 1;
}

// The reserved names are compared byte for byte: ">null_archive" names an archive.
void zCResourceRef::UpdateNull() {
  m_bNull = (m_sArchive.Equals(kNullArchive) && m_sStream.Equals(kNullStream)) ? 1 : 0;
}

bool zCResourceRef::IsDynamic() const { return m_sArchive.Equals(kDynamicArchive); }

bool zCResourceRef::IsDefault() const { return m_sArchive.Equals(kDefaultArchive) && m_sStream.Equals(kDefaultStream); }

bool zCResourceRef::operator==(const zCResourceRef& other) const {
  return m_bNull == other.m_bNull && m_sArchive.Equals(other.m_sArchive) && m_sStream.Equals(other.m_sStream);
}

// The reference is not reflected, so it has no member list.
bool zCResourceRef::Serialize(zISerializer& serializer) {
  // Read into copies: a reference whose load fails stays as it was.
  zCString archive(m_sArchive), stream(m_sStream), unused;
  if (!zSerialize(serializer, archive, "m_sArchive")) return false;
  if (!zSerialize(serializer, stream, "m_sStream")) return false;
  if (!zSerialize(serializer, unused, "")) return false;
  if (serializer.IsSaving()) return true;
  // A zero inside a stored name ends the text that files are opened with but not the name the
  // managers compare, so two different names would find one file and the name told in a report
  // would not be the one looked for: the path is damaged.
  for (const zCString* part : {&archive, &stream}) {
    if (!std::memchr(part->GetText(), 0, part->GetLength())) continue;
    // The whole name is told, the zero and any other control character as '?', so that the line
    // shows where the zero is and carries no control character itself.
    constexpr zSize kShownPathChars = 120;
    std::string shown;
    for (const zCString* name : {&archive, &stream}) {
      if (name == &stream) shown += '\\';
      for (zUInt32 i = 0; i < name->GetLength() && shown.size() <= kShownPathChars; ++i) {
        const unsigned char c = static_cast<unsigned char>(name->GetText()[i]);
        shown += c < 0x20 || c == 0x7F ? '?' : char(c);
      }
    }
    char what[200];
    std::snprintf(what, sizeof what, "the resource path \"%.*s\" holds a zero character inside its %s", int(kShownPathChars), shown.c_str(),
                  part == &archive ? "archive name" : "stream name");
    zReportDamagedInput(serializer, what);
    return false;
  }
  Set(archive, stream);
  return true;
}

bool zSerialize(zISerializer& serializer, zCResourceRef& value, zSz name) {
  serializer.AddIndent(1);
  const bool ok = value.Serialize(serializer);
  serializer.AddIndent(-1);
  return ok;
}

bool zCResourceRef::FromText(const zCStringView& text) {
  if (text.IsEmpty()) {
    SetNull();
    return false;
  }
  zCString rest;
  const zCString& root = zGetDataRoot();
  if (root.GetLength() != 0 && StartsWithNoCase(text, root)) {
    // A path under the data root: its folders may be written with the host's separator.
    rest = text.ViewFrom(root.GetLength());
    rest.ReplaceChar('/', '\\');
  } else if (text.ContainsChar(':') || text.Contains("\\\\"_zl) || text.StartsWithChar('/')) {
    // Any other absolute path: a file that some archive lists, or nothing.
    if (zSArchiveStream* stream = zFindStreamByFilePath(text)) {
      m_sArchive = stream->m_pArchive->GetName();
      m_sStream = stream->m_sName;
      m_bNull = 0;
      return true;
    }
    SetNull();
    return false;
  } else {
    rest = text;
  }
  const zCStringView separator = rest.FindChar('\\');
  if (separator.GetLength() == 0) return false;
  const zUInt32 split = rest.GetLength() - separator.GetLength();
  const zUInt32 skip = rest.StartsWithChar('@') ? 1 : 0;
  zCString archive;
  if (split > skip) archive.AppendRange(rest, skip, split - skip);
  m_sArchive = archive;
  m_sStream = separator.ViewFrom(1);
  m_bNull = 0;
  return true;
}

zSArchiveStream* zCResourceRef::FindStream() const {
  zCArchive* archive = zFindArchive(m_sArchive, true);
  return archive ? archive->FindStream(m_sStream) : nullptr;
}

void zCResourceRef::GetFilePath(zCString& out) const {
  zCArchive* archive = zFindArchive(m_sArchive, true);
  if (archive) {
    if (zSArchiveStream* stream = archive->FindStream(m_sStream)) {
      out = stream->m_sFilePath;
      return;
    }
    out = zJoinStreamPath(archive->GetFolder(), m_sStream);
    return;
  }
  zCString folder(zGetDataRoot());
  folder.Append(m_sArchive);
  out = zJoinStreamPath(folder, m_sStream);
}

void zCResourceRef::GetDisplayText(zCString& out) const {
  if (IsNull()) {
    out = "(Empty)"_zl;
    return;
  }
  out.AssignJoin({m_sArchive, "/"_zl, m_sStream});
}

namespace {
zFnUnresolvedResourceHook g_pfnUnresolvedHook = nullptr;
// Paths already reported: a draw that runs every frame must not fill the log with the same line.
std::set<std::string>& UnresolvedReported() {
  static std::set<std::string> s_oReported;
  return s_oReported;
}
}  // namespace

zFnUnresolvedResourceHook zSetUnresolvedResourceHook(zFnUnresolvedResourceHook hook) {
  const zFnUnresolvedResourceHook old = g_pfnUnresolvedHook;
  g_pfnUnresolvedHook = hook;
  return old;
}

void zForgetUnresolvedResourceReports() { UnresolvedReported().clear(); }

namespace {

// A "_Cooking" of the data root that is there but is no folder takes no copy: every resource would
// fail to write its own and say so. Told once; everything is then read from its source.
bool CookingFolderIsUsable() {
  zCString folder(zGetDataRoot());
  if (folder.IsEmpty()) return true;
  folder.Append("_Cooking"_zl);
  zSFileStat status;
  if (zIsDirectory(folder) || !zStatFile(folder, status)) return true;
  zLogErrorOnce("_Cooking: is no folder; nothing is cooked, and every resource is read from its source");
  return false;
}

// The ids of the classes read only from cooked copies (ids: a test's registry may make its
// classes anew at other addresses).
std::set<zUInt32>& CookedOnlyClasses() {
  static std::set<zUInt32> s_oIds;
  return s_oIds;
}

}  // namespace

void zSetReadOnlyFromCookedCopies(const zCMetaClass& meta, bool on) {
  if (on) CookedOnlyClasses().insert(meta.GetId());
  else CookedOnlyClasses().erase(meta.GetId());
}

bool zIsReadOnlyFromCookedCopies(const zCMetaClass& meta) {
  for (const zCMetaClass* kind = &meta; kind; kind = kind->GetParent())
    if (CookedOnlyClasses().count(kind->GetId())) return true;
  return false;
}

void zLogErrorOnce(zSz format, ...) {
  std::va_list args;
  va_start(args, format);
  char line[2048];
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  // Kept apart from the paths of unresolved references by the leading line break.
  if (UnresolvedReported().insert(std::string("\n") + line).second) zLogF(zSLogLevel::Error, "%s", line);
}

void zCResourceRef::FailUnresolved(zSz standIn) const {
  zCString path;
  if (IsNull()) path = "(Empty)"_zl;
  else GetFilePath(path);
  if (!UnresolvedReported().insert(path.GetText()).second) return;
  if (g_pfnUnresolvedHook) {
    g_pfnUnresolvedHook(path);
    return;
  }
  const zCStringView name = zPathFromDataRoot(path);
  // Through the once-per-start line too, so that a loader meeting the same missing file says nothing more.
  zLogErrorOnce("%.*s: is missing; %s", int(name.GetLength()), name.GetText(), standIn ? standIn : "nothing stands in");
}

// ---------------------------------------------------------------------------------------------------
// Handles

void zFailEmptyResourceHandle(const zCResourceRef* owner) {
  if (owner) {
    zCString path;
    owner->GetFilePath(path);
    zLogLine("Fatal error: the resource \"%s\" was used but is not loaded", path.GetText());
  } else {
    zLogLine("Fatal error: a resource was used but is not loaded");
  }
  zFatalError(nullptr);
  // A handler that lets the program go on cannot make an empty handle hold a resource.
  std::fflush(nullptr);
  std::_Exit(zFATAL_ERROR_EXIT_CODE);
}

// ---------------------------------------------------------------------------------------------------
// zIApiObject

bool zIApiObject::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zISerializable::AcceptStoredClass(info)) return true;
  return zAcceptFormerClassAsParent(info, GetStaticClassInfo(), zISerializable::GetStaticClassInfo());
}

// ---------------------------------------------------------------------------------------------------
// zIResource

void zIResource::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Resource"_zl);
  meta->SetIcon(kResourceIcon);
  meta->SetVersion(1, 1);
  zRegisterResourceFilePattern("*.*"_zl, meta);
  Z_META_READ_ONLY_PROPERTY(meta, zIResource, Ui_GetName, 0x15d50a6)->SetLabel("Resource name"_zl);
  Z_META_PROPERTY(meta, zIResource, Ui_GetLocked, Ui_SetLocked, 0x15d47bc)->SetLabel("Lock"_zl);
}

void zIResource::GetDebugName(zCString& out) const {
  if (m_pStream) {
    out = m_pStream->m_sName;
    return;
  }
  out.AssignJoin({"[dynamic "_zl, GetMetaClass()->GetDisplayName(), "]"_zl});
}

void zIResource::Lock() { m_bLocked = 1; }
void zIResource::OnReady() {}
void zIResource::Unlock() { m_bLocked = 0; }
void zIResource::GetInfoText(zCString& out) const { out.Clear(); }

void zIResource::CollectReferences(zCTArray<zCResourceRef>& refs) const {
  if (!m_pStream) return;
  const zCResourceRef ref = GetRef();
  for (const zCResourceRef& r : refs)
    if (r == ref) return;
  refs.Append(ref);
}

bool zIResource::StartWatching() { return true; }
bool zIResource::StopWatching() { return true; }
void zIResource::MakeDefault() { m_bDefaultContent = 1; }

void zIResource::Unload() {
  m_uLoaded = 0;
  m_uWatching = 0;
}

bool zIResource::UsesCookedCopy() const { return false; }

// Builds a missing copy; a copy whose recorded modification time is impossible is built again.
// Staleness against the source is LoadFromFile's to judge.
bool zIResource::EnsureCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) {
  if (!stream || !zIsFile(stream->m_sFilePath)) return true;
  zCString folder;
  zGetFolderPart(cookedPath, folder);
  if (!folder.IsEmpty() && !zCreateDirectoryPath(folder, false)) return false;
  zSFileStat status;
  if (zIsFile(cookedPath)) {
    if (zStatFile(cookedPath, status) && status.m_iModifyTime < 0) {
      if (status.m_bReadOnly && !zClearReadOnly(cookedPath)) return false;
      if (!zDeleteFile(cookedPath)) return false;
      BuildCookedCopy(stream, cookedPath);
    }
  } else {
    BuildCookedCopy(stream, cookedPath);
  }
  return zIsFile(cookedPath) && zStatFile(cookedPath, status);
}

// Only a class that builds its copy from the source has one to read now; the others read the source.
bool zIResource::RebuildCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) {
  BuildCookedCopy(stream, cookedPath);
  return zIsFile(cookedPath) && LoadCookedCopy(stream, cookedPath);
}

namespace {

// Whether the root record of a cooked file names the class, by id where the file stores ids. The
// loader takes values by position and checks only versions where ids are stored, so a file of
// another class with a similar layout would otherwise load as garbage. Files whose root cannot be
// found this simply (an object table with entries) are left to the loader.
bool CookedRootIsOfClass(const zCharA* bytes, zUInt32 size, const zCMetaClass& meta) {
  zUInt32 at = 0;
  auto u32 = [&](zUInt32& value) {
    if (size - at < 4) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | zUInt8(bytes[at + zUInt32(i)]);
    at += 4;
    return true;
  };
  auto text = [&](zCString* out) {
    zUInt32 length = 0;
    if (!u32(length) || length > size - at) return false;
    if (out) out->Append(zCStringView(bytes + at, length));
    at += length;
    return true;
  };
  zUInt32 version = 0, word = 0;
  if (!u32(version)) return false;
  if (version == zBINARY_OBJECT_BEGIN) {
    version = 1;
    at = 0;
  } else {
    if (version >= 3) {
      zUInt32 flags = 0;
      if (!u32(flags)) return false;
      for (zUInt32 i = 0; i < flags; ++i)
        if (!text(nullptr) || !text(nullptr)) return false;
    }
    zUInt32 tableCount = 0;
    if (!u32(tableCount)) return false;
    if (tableCount != 0) return true;
  }
  zCString name;
  if (!u32(word) || word != zBINARY_OBJECT_BEGIN || !text(&name)) return false;
  zUInt32 id = 0;
  if (version >= 5 && !u32(id)) return false;
  return id != 0 ? id == meta.GetId() : name.Equals(meta.GetName());
}

}  // namespace

bool zLoadCookedBytes(zISerializable& resource, const void* bytes, zUInt32 size, const zCStringView& name) {
  if (!CookedRootIsOfClass(static_cast<const zCharA*>(bytes), size, *resource.GetMetaClass())) return false;
  // Read where they lie: a copy of a large cooked mesh would cost as much as its whole load.
  zCMemoryReader reader(bytes, size);
  zCBinaryLoader loader;
  loader.SetFileNameIfEmpty(name);
  return loader.Open(reader) && zSerializeCacheRoot(loader, &resource);
}

bool zLoadCookedFile(zISerializable& object, const zCStringView& path) {
  // A mapping and not a read: the copy of a large cooked mesh into a buffer cost as much as
  // its load. The cooked files are replaced by renames, never rewritten in place.
  const zsys::MappedFile file(path.GetText(), zSTRING_LENGTH_MASK);
  return file.Data() && zLoadCookedBytes(object, file.Data(), zUInt32(file.Size()), path);
}

bool zIResource::LoadCookedCopy(zSArchiveStream*, const zCString& cookedPath) {
  if (zLoadCookedFile(*this, cookedPath)) return true;
  MakeDefault();
  return false;
}

void zIResource::BuildCookedCopy(zSArchiveStream*, const zCString&) {}

// The copy appears whole or not at all: a crash in the middle of a write must not leave a
// truncated file that every later start would load.
bool zSaveCookedFile(zISerializable& object, const zCStringView& path) {
  zCMemoryStream bytes;
  zCBinarySaver saver;
  if (!saver.Open(bytes) || !zSerializeCacheRoot(saver, &object)) return false;
  saver.CloseFile();
  return zWriteCookedBytes(path, bytes.GetData(), bytes.GetSize());
}

namespace {

// The error of the last cooked copy written (0: written), -1 while none was: a cooking step learns
// through it whether the copy its class saved is there.
int g_iLastCookedWriteError = -1;

}  // namespace

bool zWriteCookedBytes(const zCStringView& path, const void* bytes, zUInt32 size) {
  // A failed load nested in the one that writes may have taken the folder away while it was empty.
  zCString folder;
  zGetFolderPart(path, folder);
  if (!folder.IsEmpty()) zCreateDirectoryPath(folder, false);
  errno = 0;
  const bool written = zsys::WriteFileAtomic(zCString(path).GetText(), bytes, size);
  g_iLastCookedWriteError = written ? 0 : errno ? errno : EIO;
  return written;
}

void zIResource::SaveCookedCopy(zSArchiveStream*, const zCString& cookedPath) { zSaveCookedFile(*this, cookedPath); }

void zIResource::AppendLoadPath(zCTArray<zCString>& paths) const {
  paths.Append(m_pStream ? m_pStream->m_sFilePath : zCString());
}

zSz zIResource::GetStandInText() const { return "the default content stands in"; }

namespace {

// What is wrong with a file that did not load: the first report its loader made, or what its size
// tells when the loader said nothing.
zCString DescribeLoadFailure(const zCStringView& path, const zCStringView& report) {
  zSFileStat status;
  if (!zStatFile(path, status)) return zCString("is missing"_zl);
  // A FIFO or device tells no size; it is refused unread.
  if (zsys::IsSpecialFile(zCString(path).GetText())) return zCString("is no regular file"_zl);
  if (status.m_u64Size == 0) return zCString("is empty"_zl);
  if (!report.IsEmpty()) return zCString(report);
  return zCString("cannot be read"_zl);
}

// A damaged copy is kept for whoever wants to see what went wrong, under a name no load reads.
// An older one of the same copy makes room. Answers what became of it, for the line: set aside,
// deleted, or still in place with the system's reason.
zCString SetAsideDamagedCopy(const zCString& cooked) {
  zCString aside(cooked);
  aside.Append(".damaged"_zl);
  if (zIsFile(aside)) zDeleteFile(aside);
  zDeleteFile(zCookedSourceNotePath(cooked));
  errno = 0;
  if (zMoveFile(cooked, aside)) {
    zCString fate;
    fate.AssignJoin({"set aside as "_zl, zPathFromDataRoot(aside)});
    return fate;
  }
  const int moveError = errno ? errno : EIO;
  // A copy that cannot be moved (a read-only folder) must not be read again on every start.
  if (zDeleteFile(cooked)) return zCString("deleted"_zl);
  zCString fate;
  fate.Format("it can be neither set aside nor deleted (%s), so it is read again at the next start", std::strerror(moveError));
  return fate;
}

// A source that loaded but gave no cooked copy is read again at every start: told once per load.
void ReportNotCooked(const zCStringView& sourceName, const zCString& notCooked) {
  if (notCooked.IsEmpty()) return;
  zLogErrorOnce("%.*s: %s, so it is read from its source again at the next start", int(sourceName.GetLength()),
           sourceName.GetText(), notCooked.GetText());
}

}  // namespace

// Reads the source and cooks it: a class that builds its copy from the source reads the copy it
// built; any other reads the source and saves the copy only from a read that worked, so that no
// damage is ever kept.
bool zIResource::LoadAndCookSource(const zCString& cooked, zCString& what, zCString& notCooked) {
  notCooked.Clear();
  zCLoadReportsMuted muted;
  if (RebuildCookedCopy(m_pStream, cooked)) return true;
  bool ok = LoadFromSource();
  if (ok && !muted.GetFirstReport().IsEmpty()) {
    // Read with records left out: a copy would keep the damage for every later start, the source
    // put right or not.
    m_bDefaultContent = 0;
    notCooked.Format("%s; read without what is damaged, and not cooked", zCString(muted.GetFirstReport()).GetText());
    zDeleteFile(cooked);
    zDeleteFile(zCookedSourceNotePath(cooked));
  } else if (ok) {
    m_bDefaultContent = 0;
    g_iLastCookedWriteError = -1;
    SaveCookedCopy(m_pStream, cooked);
    const zCString note = zCookedSourceNotePath(cooked);
    zCString described;
    if (g_iLastCookedWriteError > 0) {
      notCooked.Format("its cooked copy %s cannot be written (%s)", zCString(zPathFromDataRoot(cooked)).GetText(),
                       std::strerror(g_iLastCookedWriteError));
    } else if (g_iLastCookedWriteError == 0 && zDescribeCookedSource(m_pStream->m_sFilePath, described)) {
      zsys::WriteFileAtomic(note.GetText(), described.GetText(), described.GetLength());
    } else {
      zDeleteFile(note);
    }
  }
  if (!ok) {
    what = DescribeLoadFailure(m_pStream->m_sFilePath, muted.GetFirstReport());
    // The folder made for the copy that never came is not left behind empty.
    zCString folder;
    zGetFolderPart(cooked, folder);
    if (!folder.IsEmpty()) zRemoveDirectory(folder);
  }
  return ok;
}

// Sets the damaged copy aside, cooks the source again and tells it in one line; OnReady when the
// source gave the content.
bool zIResource::RecookDamagedCopy(const zCString& cooked, const zCStringView& damage) {
  const zCString source = m_pStream->m_sFilePath;
  const zCStringView sourceName = zPathFromDataRoot(source);
  const zCStringView cookedName = zPathFromDataRoot(cooked);
  const zCString fate = SetAsideDamagedCopy(cooked);
  const zCString wrong(damage);
  if (!zIsFile(source)) {
    zLogF(zSLogLevel::Error, "%.*s: %s; %s, and its source %.*s is missing, so %s (running the data generator again restores it)",
          int(cookedName.GetLength()), cookedName.GetText(), wrong.GetText(), fate.GetText(), int(sourceName.GetLength()),
          sourceName.GetText(), GetStandInText());
    return false;
  }
  zCString what, notCooked;
  if (LoadAndCookSource(cooked, what, notCooked)) {
    if (notCooked.IsEmpty()) {
      zLogF(zSLogLevel::Error, "%.*s: %s; %s and cooked again from %.*s", int(cookedName.GetLength()), cookedName.GetText(),
            wrong.GetText(), fate.GetText(), int(sourceName.GetLength()), sourceName.GetText());
    } else {
      zLogF(zSLogLevel::Error, "%.*s: %s; %s; read from %.*s, but %s", int(cookedName.GetLength()), cookedName.GetText(),
            wrong.GetText(), fate.GetText(), int(sourceName.GetLength()), sourceName.GetText(), notCooked.GetText());
    }
    OnReady();
    return true;
  }
  zLogF(zSLogLevel::Error, "%.*s: %s; %s, and its source %.*s %s, so %s (running the data generator again restores it)",
        int(cookedName.GetLength()), cookedName.GetText(), wrong.GetText(), fate.GetText(), int(sourceName.GetLength()),
        sourceName.GetText(), what.GetText(), GetStandInText());
  return false;
}

bool zIResource::RecookDamagedContent(const zCStringView& what, bool& told) {
  told = false;
  if (!m_pStream || (m_uLoadFlags & zRESOURCE_NO_COOKED_COPY) || !UsesCookedCopy()) return false;
  const zCString cooked = zCookedFileName(zCookedFilePath(*m_pStream), *GetMetaClass());
  if (!zIsFile(cooked)) return false;
  told = true;
  if (RecookDamagedCopy(cooked, what.IsEmpty() ? "cannot be read"_zl : what)) return true;
  // Default content, not what the damaged copy held.
  Unload();
  MakeDefault();
  OnReady();
  m_uLoaded = 1;
  return false;
}

// Every failure gives one line: the file from the data root, what was wrong, and what happened
// instead. A cooked copy that fails is set aside and cooked again from its source at once; a
// source newer than its copy (edited, or put back after damage) is cooked again before the copy is
// read.
bool zIResource::LoadFromFile(bool cookedCopyAllowed) {
  zLoadingProgressStep(1.0f);
  const zCString source = m_pStream ? m_pStream->m_sFilePath : zCString();
  const zCStringView sourceName = zPathFromDataRoot(source);
  zCString what;
  // A missing file is told once per file, however many resources ask for it.
  const auto missing = [&] {
    zCResourceRef ref = GetRef();
    ref.m_pResourceClass = GetMetaClass();
    ref.FailUnresolved(GetStandInText());
    return false;
  };
  if (!cookedCopyAllowed || !m_pStream || !CookingFolderIsUsable()) {
    if (cookedCopyAllowed && m_pStream && zIsReadOnlyFromCookedCopies(*GetMetaClass()) && zIsFile(source)) {
      // Every resource of the class would fail alike: one line for them all.
      const zCString& kind = GetMetaClass()->GetName();
      zLogErrorOnce("_Cooking: is no folder, and a %s is read only from its cooked copy (the data generator writes "
                    "them); %s for each",
                    kind.GetText(), GetStandInText());
      return false;
    }
    zCLoadReportsMuted muted;
    if (!LoadFromSource()) {
      if (m_pStream && !zIsFile(source)) return missing();
      what = DescribeLoadFailure(source, muted.GetFirstReport());
      zLogF(zSLogLevel::Error, "%.*s: %s; %s", int(sourceName.GetLength()), sourceName.GetText(), what.GetText(),
            GetStandInText());
      return false;
    }
    OnReady();
    return true;
  }

  const zCString cooked = zCookedFileName(zCookedFilePath(*m_pStream), *GetMetaClass());
  const zCStringView cookedName = zPathFromDataRoot(cooked);
  const bool sourceThere = zIsFile(source);
  if (sourceThere && zIsFile(cooked) && zIsCookedFileStale(cooked, source)) {
    // The older copy waits under another name while the source is cooked, so that a class that
    // builds its copy does not find it, and comes back when the newer source turns out damaged.
    zCString older(cooked);
    older.Append(".older"_zl);
    if (zIsFile(older)) zDeleteFile(older);
    const bool kept = zMoveFile(cooked, older);
    zCString notCooked;
    if (LoadAndCookSource(cooked, what, notCooked)) {
      if (kept) zDeleteFile(older);
      ReportNotCooked(sourceName, notCooked);
      OnReady();
      return true;
    }
    bool standsIn = false;
    if (kept && !zIsFile(cooked) && zMoveFile(older, cooked)) {
      zCLoadReportsMuted muted;
      standsIn = LoadCookedCopy(m_pStream, cooked);
    }
    if (standsIn) {
      // The failed read of the source left default content that the copy has since replaced.
      m_bDefaultContent = 0;
      zLogErrorOnce("%.*s: %s; the older cooked copy %.*s stands in", int(sourceName.GetLength()), sourceName.GetText(),
               what.GetText(), int(cookedName.GetLength()), cookedName.GetText());
      OnReady();
      return true;
    }
    if (zIsFile(cooked)) SetAsideDamagedCopy(cooked);
    zLogF(zSLogLevel::Error, "%.*s: %s; %s", int(sourceName.GetLength()), sourceName.GetText(), what.GetText(),
          GetStandInText());
    return false;
  }

  if (EnsureCookedCopy(m_pStream, cooked) && zIsFile(cooked)) {
    zCString damage;
    {
      zCLoadReportsMuted muted;
      if (LoadCookedCopy(m_pStream, cooked)) {
        OnReady();
        return true;
      }
      damage = DescribeLoadFailure(cooked, muted.GetFirstReport());
    }
    return RecookDamagedCopy(cooked, damage);
  }
  if (!sourceThere) return missing();
  zCString notCooked;
  if (LoadAndCookSource(cooked, what, notCooked)) {
    ReportNotCooked(sourceName, notCooked);
    OnReady();
    return true;
  }
  zLogF(zSLogLevel::Error, "%.*s: %s; %s (running the data generator again restores it)", int(sourceName.GetLength()),
        sourceName.GetText(), what.GetText(), GetStandInText());
  return false;
}

void zIResource::Reload() {
  NotifyListeners(zRESOURCE_EVENT_BEFORE_RELOAD);
  const bool wasLoaded = m_uLoaded != 0;
  const bool wasWatching = m_uWatching != 0;
  if (wasWatching && StopWatching()) m_uWatching = 0;
  if (wasLoaded) {
    Unload();
    LoadFromFile((m_uLoadFlags & zRESOURCE_NO_COOKED_COPY) == 0 && UsesCookedCopy());
    m_uLoaded = 1;
  }
  if (wasWatching && StartWatching()) m_uWatching = 1;
  NotifyListeners(zRESOURCE_EVENT_AFTER_RELOAD);
}

void zIResource::EnsureWatching() {
  bool watching = StartWatching();
  if (!watching) {
    Unload();
    MakeDefault();
    watching = StartWatching();
  }
  if (watching) m_uWatching = 1;
}

zCResourceRef zIResource::GetRef() const {
  zCResourceRef ref;
  if (m_pStream) ref.Set(m_pStream->m_pArchive->GetName(), m_pStream->m_sName);
  return ref;
}

void zIResource::AddListener(zFnResourceListener callback, void* userData) {
  m_aListeners.Append(zSResourceListener{callback, userData});
}

bool zIResource::RemoveListener(zFnResourceListener callback, void* userData) {
  for (zUInt i = 0; i < m_aListeners.GetCount(); ++i) {
    if (m_aListeners[i].m_pfnCallback != callback || m_aListeners[i].m_pUserData != userData) continue;
    m_aListeners.RemoveAt(i);
    // The running notification's position moves down with the entries after the removed one.
    if (m_iNotifyIndex >= 0 && zInt32(i) <= m_iNotifyIndex) --m_iNotifyIndex;
    return true;
  }
  return false;
}

void zIResource::NotifyListeners(zUInt32 event) {
  const zInt32 outer = m_iNotifyIndex;
  const zSResourceEvent record{this, event};
  for (m_iNotifyIndex = 0; m_iNotifyIndex < zInt32(m_aListeners.GetCount()); ++m_iNotifyIndex) {
    const zSResourceListener listener = m_aListeners[zUInt(m_iNotifyIndex)];
    listener.m_pfnCallback(listener.m_pUserData, record);
  }
  m_iNotifyIndex = outer;
}

zCString zIResource::Ui_GetName() const { return m_pStream ? m_pStream->m_sName : zCString(); }

void zIResource::Ui_SetLocked(bool locked) {
  if (locked && !m_bLocked) {
    Lock();
    OnReady();
  } else if (!locked && m_bLocked) {
    Unlock();
  }
}

// ---------------------------------------------------------------------------------------------------
// Typed reference classes

zCResourceRefMetaClass::zCResourceRefMetaClass(zCMetaClass* resourceClass) : m_pResourceClass(resourceClass) {
  zCString name("zCTResourceRef<"_zl);
  name.Append(resourceClass->GetName());
  name.AppendChar('>');
  SetName(name);
  zCString label("Reference to "_zl);
  label.Append(resourceClass->GetDisplayName());
  SetLabel(label);
  SetId(zCLASSID_TYPED_RESOURCE_REF);
}

void zCResourceRefMetaClass::AppendTypeKey(zSMetaTypeKey& key) const {
  key.Append(zCLASSID_TYPED_RESOURCE_REF, false);
  key.Append(m_pResourceClass->GetId(), false);
}

zCMetaClass* zFindOrBuildResourceRefMetaClass(zCMetaClass*& cache, zCMetaClass* resourceClass, zUInt32 size,
                                              zUInt32 alignment, zFnMetaConstruct construct, zFnMetaCopy copy,
                                              zFnMetaDestroy destroy) {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  if (zIsBuiltMetaClass(cache) && !lister.IsDestroyed()) return cache;
  if (lister.IsDestroyed() || !resourceClass) return nullptr;
  zSMetaTypeKey key;
  key.Append(zCLASSID_TYPED_RESOURCE_REF, false);
  key.Append(resourceClass->GetId(), false);
  if (zCMetaClass* found = lister.FindByKey(key)) {
    cache = found;
    return found;
  }
  auto* meta = new zCResourceRefMetaClass(resourceClass);
  meta->SetSizeAlign(size, alignment);
  meta->SetCallbacks(construct, copy, destroy, nullptr);
  cache = meta;
  meta->m_ppCache = &cache;
  meta->LinkUnder(zCResourceRef::GetStaticMetaClass());
  lister.Register(meta, nullptr);
  if (lister.HasInitializedClasses()) meta->InitDefaults();
  return meta;
}

// ---------------------------------------------------------------------------------------------------
// zCResourceUniqueId

Z_MEMBER_LIST(zCResourceUniqueId,
  Z_SHOWN(m_oRef, 0x649704c, nullptr),
  Z_SHOWN(m_oId, 0x6497056, nullptr))

void zCResourceUniqueId::StaticConstructor(zCMetaClass* meta) {
  zDeclareMemberList(meta, GetMemberList());
  for (zCMetaField* field : meta->GetFields()) field->SetFlags(0x20, 0);
}

// Not its member list: the id sits two levels deep, and the reference read is set anew, not copied.
bool zCResourceUniqueId::Serialize(zISerializer& serializer) {
  zUInt32 version = 1;
  if (!zSerializeUIntMember(serializer, version, "uVersion")) return false;
  zCResourceRef ref(m_oRef);
  if (!zSerialize(serializer, ref, "m_oRef")) return false;
  zCUniqueId id = m_oId;
  serializer.AddIndent(1);
  const bool ok = zSerialize(serializer, id);
  serializer.AddIndent(-1);
  if (!ok) return false;
  if (!serializer.IsSaving()) {
    m_oRef.Set(ref.m_sArchive, ref.m_sStream);
    m_oId = id;
  }
  return true;
}

#include "common/files/zArchive.h"

#include "common/core/zCrc32.h"
#include "common/core/zFreeList.h"
#include "common/core/zPathText.h"
#include "common/core/zLog.h"
#include "common/files/zFiles.h"
#include "common/files/zMiniIni.h"
#include "common/files/zResource.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "platform/files/zsysFiles.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr zCStringView kNullArchive = ">NULL_ARCHIVE"_zl;
constexpr zCStringView kNullStream = ">NULL_STREAM"_zl;
constexpr zCStringView kDefaultArchiveName = ">DEFARCHIVE"_zl;
constexpr zCStringView kDefaultResourceStream = ">DEFRSC"_zl;
constexpr zCStringView kOverrideOption = "-override@"_zl;

class zCArchiveList : public zCTIntrusiveList<zCArchive> {};

struct zSArchiveGlobals {
  zCArchiveList m_oArchives;
  zCArchive* m_pDefault = nullptr;
  zCTArray<zSArchiveOverride> m_aOverrides;
  zCString m_sDataRoot;
  bool m_bScanCooked = false;
  zCFreeListAllocator* m_pArchivePool = nullptr;
  zCFreeListAllocator* m_pStreamPool = nullptr;
};

// Made on first use and never destroyed: archives and streams hold engine strings, and the heap
// may be gone by the time static objects are destroyed. zDestroyAllArchives empties it.
zSArchiveGlobals& Globals() {
  static zSArchiveGlobals* s_pGlobals = new zSArchiveGlobals();
  return *s_pGlobals;
}

bool IsSeparator(zCharA c) { return c == '/' || c == '\\'; }

// The last part of a folder path, without the separator that ends it.
zCStringView LastFolderName(const zCStringView& folder) {
  zUInt32 end = folder.GetLength();
  while (end > 0 && IsSeparator(folder[end - 1])) --end;
  zUInt32 start = end;
  while (start > 0 && !IsSeparator(folder[start - 1])) --start;
  return zCStringView(folder.GetText() + start, zSTRING_TRANSIENT | (end - start));
}

zCStringView WithoutAt(const zCStringView& name) {
  return name.GetLength() != 0 && name[0] == '@' ? name.ViewFrom(1) : name;
}

// The key of a stream name in the archive's index: the name as EqualsNoCase compares it.
std::string StreamIndexKey(const zCStringView& name) {
  std::string key(name.GetText(), name.GetLength());
  // The names compare up to a NUL, as C texts.
  key.resize(std::strlen(key.c_str()));
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return key;
}

// A path below a folder, relative to it, named as saved data names streams.
zCString RelativeStreamName(const zCStringView& path, const zCStringView& folder) {
  zCString name(path.GetLength() >= folder.GetLength() ? path.ViewFrom(folder.GetLength()) : path);
  name.ReplaceChar('/', '\\');
  return name;
}

zCString WithTrailingSlash(const zCStringView& folder) {
  zCString out(folder);
  if (out.GetLength() != 0 && !IsSeparator(out.Last())) out.AppendChar('/');
  return out;
}

zCArchive* NewArchive() {
  zSArchiveGlobals& g = Globals();
  void* item = zGetFreeListAllocator(zUInt32(sizeof(zCArchive)), &g.m_pArchivePool)->Take();
  zCArchive* archive = ::new (item) zCArchive();
  g.m_oArchives.PushFrontNode(archive);
  return archive;
}

// How far a chain of "-override@" links may be followed: a pair list that links archives in a
// circle ("-override@A@B -override@B@A") would otherwise hold every search in an endless walk.
zUInt32 ChainLimit() { return Globals().m_oArchives.GetCount() + 1; }

// Step 3 of the scan: a new archive takes its place in the first pair that names it.
void RecordInOverrides(zCArchive* archive, const zCStringView& name) {
  for (zSArchiveOverride& pair : Globals().m_aOverrides) {
    if (pair.m_sFolderName.EqualsNoCase(name)) {
      pair.m_pByFolderName = archive;
      return;
    }
    if (pair.m_sArchiveName.EqualsNoCase(name)) {
      pair.m_pByArchiveName = archive;
      return;
    }
  }
}

void LinkOverrideChains() {
  for (zSArchiveOverride& pair : Globals().m_aOverrides) {
    if (!pair.m_pByArchiveName || !pair.m_pByFolderName) continue;
    pair.m_pByArchiveName->m_pNextArchive = pair.m_pByFolderName;
    pair.m_pByFolderName->m_pPreviousArchive = pair.m_pByArchiveName;
  }
}

bool ReadIncludeFolders(const zCString& ini, zCArchive* archive, const zCStringView& root) {
  bool added = false;
  zCString normalizedRoot(root);
  zNormalizePath(normalizedRoot);
  for (zInt n = 0;; ++n) {
    zCFormattedText key("Include%d", int(n));
    zCString value;
    if (!zMiniIniGetString(ini, "Include", key.GetText(), value)) break;
    // Shipped Archive.ini files write either separator.
    value.ReplaceChar('\\', '/');
    zCString folder(root);
    folder.Append(value);
    if (folder.GetLength() != 0 && folder.Last() != '/') folder.AppendChar('/');
    zNormalizePath(folder);
    // Archive.ini files come with the data: a folder outside the scanned root ("..\..\") would list
    // whatever the machine holds.
    if (!folder.StartsWith(normalizedRoot) || !zIsDirectory(folder)) continue;
    zLogLine("Archive \"%s\" includes the folder \"%s\"", archive->GetName().GetText(), folder.GetText());
    archive->AddFolder(folder);
    added = true;
  }
  return added;
}

bool ScanCookedFolder() {
  zSArchiveGlobals& g = Globals();
  zCString cooked(g.m_sDataRoot);
  cooked.Append("_Cooking/"_zl);
  if (!zIsDirectory(cooked)) return false;
  bool added = false;
  zCTArray<zSDirEntry> folders;
  zListDirectory(cooked, folders, "*"_zl, true, true);
  for (const zSDirEntry& sub : folders) {
    const zCStringView name = WithoutAt(sub.m_sName);
    zCArchive* archive = zFindArchive(name, false);
    if (!archive) {
      archive = NewArchive();
      archive->m_sName = name;
      archive->m_sFolder.AssignJoin({g.m_sDataRoot, sub.m_sName, "/"_zl});
      archive->m_bLoadOnDemand = 0;
      archive->m_bListed = 0;
    }
    zCTArray<zSDirEntry> files;
    zListFilesRecursive(sub.m_sPath, files, "*"_zl, true);
    for (const zSDirEntry& file : files) {
      zCString stream = RelativeStreamName(file.m_sPath, sub.m_sPath);
      if (stream.GetLength() > 3 && stream.EndsWith(".gen"_zl)) {
        stream.DropEnd(4);
        const zCStringView dot = stream.FindLastChar('.');
        // A cooked copy always names its class before ".gen"; a file without one is no copy.
        if (dot.GetLength() == 0) continue;
        stream.DropEnd(dot.GetLength());
      }
      if (archive->FindStream(stream)) continue;
      zCString named(stream);
      named.ReplaceChar(',', '\\');
      archive->AddStream(zEmptyViewA, named);
      added = true;
    }
  }
  return added;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zCArchive

void zCArchive::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(0, 1); }

zCArchive::zCArchive() : m_sName(kNullArchive) {}

zCArchive::~zCArchive() { DestroyStreams(); }

Z_MEMBER_LIST(zCArchive, Z_SAVED(m_uVersion))
Z_SERIALIZE_MEMBER_LIST(zCArchive)

zSArchiveStream* zCArchive::FindListedStream(const zCStringView& name) const {
  const auto found = m_oStreamIndex.find(StreamIndexKey(name));
  if (found == m_oStreamIndex.end()) return nullptr;
  if (found->second->m_sName.EqualsNoCase(name)) return found->second;
  // The entry was renamed in place since it was indexed: the walk gives what it gives now.
  for (zSArchiveStream* s = m_oStreams.Begin(); !zCArchiveStreamList::AtEnd(s); s = s->m_pNext)
    if (s->m_sName.EqualsNoCase(name)) return s;
  return nullptr;
}

zSArchiveStream* zCArchive::FindStream(const zCStringView& name) {
  if (m_bLoadOnDemand && !m_bListed) ListOnDemand();
  if (name.ContainsChar('/')) {
    zCString backslashed(name);
    backslashed.ReplaceChar('/', '\\');
    return FindListedStream(backslashed);
  }
  return FindListedStream(name);
}

zSArchiveStream* zCArchive::AddStream(const zCStringView& filePath, const zCStringView& name) {
  void* item = zGetFreeListAllocator(zUInt32(sizeof(zSArchiveStream)), &Globals().m_pStreamPool)->Take();
  zSArchiveStream* stream = ::new (item) zSArchiveStream();
  stream->m_pArchive = this;
  stream->m_sFilePath = filePath;
  stream->m_sName = name.Equals(kNullStream) ? filePath : name;
  m_oStreams.PushFrontNode(stream);
  m_oStreamIndex[StreamIndexKey(stream->m_sName)] = stream;
  return stream;
}

void zCArchive::DestroyStreams() {
  zForgetResourcesOfArchive(*this);
  m_oStreamIndex.clear();
  while (!m_oStreams.IsEmpty()) {
    zSArchiveStream* stream = m_oStreams.Begin();
    m_oStreams.PopFront();
    stream->~zSArchiveStream();
    Globals().m_pStreamPool->GiveBack(stream);
  }
}

bool zCArchive::SetUp(const zCStringView& folder, bool loadOnDemand) {
  m_sFolder = folder;
  m_bLoadOnDemand = loadOnDemand ? 1 : 0;
  m_bListed = loadOnDemand ? 0 : 1;
  // The folder's own name without its '@': the name the scan found the archive by, even when a
  // folder above the data root holds an '@' too.
  m_sName = WithoutAt(LastFolderName(m_sFolder));
  AddFolder(m_sFolder);
  return true;
}

void zCArchive::AddFolder(const zCStringView& folder) {
  bool known = false;
  for (const zCString& f : m_aFolders) known = known || f.Equals(folder);
  if (!known) m_aFolders.Append(zCString(folder));
  if (m_bLoadOnDemand && !m_bListed) return;

  m_uVersion = 0;
  zCTArray<zSDirEntry> files;
  zListFilesRecursive(folder, files, "*"_zl, true);
  for (const zSDirEntry& file : files) {
    if (file.m_sPath.EndsWith(".svn"_zl) || file.m_sPath.EndsWith(".mayaSwatches"_zl)) continue;
    zCString name = RelativeStreamName(file.m_sPath, folder);
    if (name.StartsWith("_Cook"_zl)) continue;
    if (!FindListedStream(name)) AddStream(file.m_sPath, name);
  }
}

void zCArchive::ListOnDemand() {
  m_bLoadOnDemand = 0;
  m_bListed = 1;
  // Adding a folder that is already there appends nothing, so the array stays as it is.
  for (zUInt i = 0; i < m_aFolders.GetCount(); ++i) {
    const zCString folder(m_aFolders[i]);
    AddFolder(folder);
  }
}

// ---------------------------------------------------------------------------------------------------
// Scans and searches

bool zScanArchiveFolders(const zCStringView& rootIn) {
  zSArchiveGlobals& g = Globals();
  const zCString root = WithTrailingSlash(rootIn.IsEmpty() ? zCStringView(g.m_sDataRoot) : rootIn);
  if (root.IsEmpty() || !zIsDirectory(root)) return false;

  bool result = false;
  zCTArray<zSDirEntry> folders;
  zListDirectory(root, folders, "*"_zl, true, true);
  for (const zSDirEntry& sub : folders) {
    zCString ignore;
    ignore.AssignJoin({root, sub.m_sName, "/_ignore_"_zl});
    if (zIsFile(ignore) || sub.m_sName.StartsWith("_Cooking"_zl)) continue;

    const zCStringView name = WithoutAt(sub.m_sName);
    zCArchive* archive = zFindArchive(name, false);
    if (!archive) {
      archive = NewArchive();
      RecordInOverrides(archive, name);
    }

    zCString ini;
    ini.AssignJoin({root, sub.m_sName, "/Archive.ini"_zl});
    const bool hasIni = zIsFile(ini);
    bool loadOnDemand = true;
    zInt value = 0;
    if (hasIni && zMiniIniGetInt(ini, "Updates", "LoadOnDemand", value)) loadOnDemand = value != 0;

    if (archive->SetUp(sub.m_sPath, loadOnDemand)) {
      result = true;
      if (hasIni && ReadIncludeFolders(ini, archive, root)) result = true;
      LinkOverrideChains();
    }
  }
  if (g.m_bScanCooked && ScanCookedFolder()) result = true;
  return result;
}

zCArchive* zFindArchive(const zCStringView& name, bool followRedirection) {
  if (name.EqualsNoCase(kDefaultResourceStream)) return zGetDefaultArchive();
  zSArchiveGlobals& g = Globals();
  for (zCArchive* a = g.m_oArchives.Begin(); !zCArchiveList::AtEnd(a); a = a->m_pNext) {
    if (!a->m_sName.EqualsNoCase(name)) continue;
    if (followRedirection) {
      const zUInt32 limit = ChainLimit();
      for (zUInt32 i = 0; i < limit && a->m_pPreviousArchive; ++i) a = a->m_pPreviousArchive;
    }
    return a;
  }
  return nullptr;
}

zSArchiveStream* zFindStreamByFilePath(const zCStringView& filePath) {
  zSArchiveGlobals& g = Globals();
  for (zCArchive* a = g.m_oArchives.Begin(); !zCArchiveList::AtEnd(a); a = a->m_pNext) {
    if (a->m_bLoadOnDemand && !a->m_bListed) a->ListOnDemand();
    for (zSArchiveStream* s = a->m_oStreams.Begin(); !zCArchiveStreamList::AtEnd(s); s = s->m_pNext)
      if (s->m_sFilePath.EqualsNoCase(filePath)) return s;
  }
  return nullptr;
}

zSArchiveStream* zFindStreamBySuffix(const zCStringView& suffix) {
  zSArchiveGlobals& g = Globals();
  for (zCArchive* a = g.m_oArchives.Begin(); !zCArchiveList::AtEnd(a); a = a->m_pNext) {
    if (a->m_bLoadOnDemand && !a->m_bListed) a->ListOnDemand();
    for (zSArchiveStream* s = a->m_oStreams.Begin(); !zCArchiveStreamList::AtEnd(s); s = s->m_pNext)
      if (s->m_sName.EndsWithNoCase(suffix)) return s;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Overrides

void zParseOverrideOptions(zInt argc, const zCharA* const* argv) {
  for (zInt i = 0; i < argc; ++i) {
    if (!argv[i]) continue;
    const zCStringView arg = zCStringView::FromSz(argv[i]);
    if (!arg.StartsWith(kOverrideOption)) continue;
    const zCStringView text = arg.ViewFrom(kOverrideOption.GetLength());
    const zCStringView at = text.FindChar('@');
    if (at.GetLength() == 0) continue;
    const zUInt32 split = text.GetLength() - at.GetLength();
    if (split == 0 || at.GetLength() == 1) continue;
    zSArchiveOverride& pair = Globals().m_aOverrides.AppendDefault();
    pair.m_sArchiveName.AppendRange(text, 0, split);
    pair.m_sFolderName = at.ViewFrom(1);
  }
}

const zCTArray<zSArchiveOverride>& zGetArchiveOverrides() { return Globals().m_aOverrides; }

void zClearArchiveOverrides() { Globals().m_aOverrides.Free(); }

// ---------------------------------------------------------------------------------------------------
// Cooked names

zCString zCookedFilePath(const zSArchiveStream& stream) {
  zCString path(Globals().m_sDataRoot);
  path.Append("_Cooking/"_zl);
  if (stream.m_pArchive) {
    const zCString& folder = stream.m_pArchive->m_sFolder;
    const zCStringView last = LastFolderName(folder);
    if (last.GetLength() != 0 && last.GetLength() < folder.GetLength()) {
      path.Append(last);
      path.AppendChar('/');
    }
  }
  zCString name(stream.m_sName);
  name.ReplaceChar('\\', '/');
  path.Append(name);
  return path;
}

zCString zCookedFileName(const zCStringView& cookedPath, const zCMetaClass& resourceClass) {
  zCString path(cookedPath);
  path.AppendChar('.');
  const zCString& className = resourceClass.GetName();
  if (className.GetLength() > 2) path.Append(className.ViewFrom(2));
  path.Append(".gen"_zl);
  return path;
}

// ---------------------------------------------------------------------------------------------------
// The archive list, the default archive and the data root

const zCTIntrusiveList<zCArchive>& zGetArchives() { return Globals().m_oArchives; }

zCArchive* zGetDefaultArchive() {
  zSArchiveGlobals& g = Globals();
  if (!g.m_pDefault) g.m_pDefault = new zCArchive();
  return g.m_pDefault;
}

void zDestroyAllArchives() {
  zSArchiveGlobals& g = Globals();
  while (!g.m_oArchives.IsEmpty()) {
    zCArchive* archive = g.m_oArchives.Begin();
    g.m_oArchives.PopFront();
    archive->~zCArchive();
    g.m_pArchivePool->GiveBack(archive);
  }
  for (zSArchiveOverride& pair : g.m_aOverrides) pair.m_pByArchiveName = pair.m_pByFolderName = nullptr;
  if (g.m_pDefault) g.m_pDefault->DestroyStreams();
  g.m_sDataRoot.Clear();
  zSetShownPathFolder(0, zCStringView());
}

const zCString& zGetDataRoot() { return Globals().m_sDataRoot; }

void zSetDataRoot(const zCStringView& root) {
  zSArchiveGlobals& g = Globals();
  g.m_sDataRoot = WithTrailingSlash(root);
  zSetShownPathFolder(0, g.m_sDataRoot);
  zGetDefaultArchive()->m_sName = kDefaultArchiveName;
}

bool zGetArchiveScanFlag() { return Globals().m_bScanCooked; }

void zSetArchiveScanFlag(bool scanCooked) { Globals().m_bScanCooked = scanCooked; }

void zReadArchiveIncludes(const zCArchive& archive, zCTArray<zCString>& out) {
  out.Clear();
  const zCTArray<zCString>& folders = archive.GetFolders();
  for (zUInt i = 1; i < folders.GetCount(); ++i) out.Append(WithTrailingSlash(folders[i]));
}

// ---------------------------------------------------------------------------------------------------
// Safe stream names

bool zIsSafeStreamName(const zCStringView& name) {
  const zUInt32 n = name.GetLength();
  if (n != 0 && IsSeparator(name[0])) return false;
  zUInt32 partStart = 0;
  for (zUInt32 i = 0; i <= n; ++i) {
    const zCharA c = i < n ? name[i] : '/';
    if (i < n && (c == '\0' || c == ':')) return false;
    if (!IsSeparator(c)) continue;
    if (i - partStart == 2 && name[partStart] == '.' && name[partStart + 1] == '.') return false;
    partStart = i + 1;
  }
  return true;
}

zCString zJoinStreamPath(const zCStringView& folder, const zCStringView& name) {
  zCString path(folder);
  if (path.GetLength() != 0 && !IsSeparator(path.Last())) path.AppendChar('/');
  zCString relative(name);
  relative.ReplaceChar('\\', '/');
  path.Append(relative);
  return path;
}

zCStringView zPathFromDataRoot(const zCStringView& path) {
  const zCString& root = Globals().m_sDataRoot;
  return !root.IsEmpty() && path.StartsWith(root) ? path.ViewFrom(root.GetLength()) : path;
}

zCString zCookedSourceNotePath(const zCStringView& cookedPath) {
  zCString note(cookedPath);
  note.Append(".source"_zl);
  return note;
}

namespace {

// The file as the system last left it: size, modification and change times, file number. Any
// write changes the change time, which no program can set back.
bool SourceStamp(const zCStringView& sourcePath, zCString& out) {
  zsys::FileInfo info;
  if (!zsys::GetFileInfo(zCString(sourcePath).GetText(), &info)) return false;
  out.Format("%llu %lld.%09lld %lld.%09lld %llu", (unsigned long long)info.size, (long long)info.modifyTime,
             (long long)info.modifyTimeNs, (long long)info.changeTime, (long long)info.changeTimeNs,
             (unsigned long long)info.fileId);
  return true;
}

// The note's content part: its first two words.
zCStringView NoteContent(const zCString& note) {
  const zCStringView all(note);
  zUInt32 spaces = 0, end = 0;
  while (end < all.GetLength() && !(all.GetText()[end] == ' ' && ++spaces == 2)) ++end;
  return zCStringView(all.GetText(), end);
}

}  // namespace

bool zDescribeCookedSource(const zCStringView& sourcePath, zCString& out) {
  // Taken before the read: a write during it leaves a stamp that no longer matches.
  zCString stamp;
  const bool stamped = SourceStamp(sourcePath, stamp);
  zCString bytes;
  if (!zReadWholeFile(sourcePath, bytes)) return false;
  out.Format("%u %08x", bytes.GetLength(), zCrc32(bytes.GetText(), bytes.GetLength()));
  if (stamped) {
    out.AppendChar(' ');
    out.Append(stamp);
  }
  return true;
}

bool zIsCookedFileStale(const zCStringView& cookedPath, const zCStringView& sourcePath) {
  zSFileStat cooked, source;
  if (!zStatFile(cookedPath, cooked) || cooked.m_bDirectory) return true;
  if (!zStatFile(sourcePath, source)) return false;
  if (cooked.m_iModifyTime < source.m_iModifyTime) return true;
  // A source put back under its old time is told by its content; a copy without its note (one
  // the generator wrote) goes by the times alone. A source the system has not changed since the
  // note was written is not read again: every start would read every source of the copies it
  // loads.
  zCString note, stamp, now;
  const zCString notePath = zCookedSourceNotePath(cookedPath);
  if (!zReadWholeFile(notePath, note)) return false;
  const zCStringView content = NoteContent(note);
  if (SourceStamp(sourcePath, stamp) && content.GetLength() < note.GetLength() &&
      zCStringView(note).ViewFrom(content.GetLength() + 1).Equals(stamp))
    return false;
  if (!zDescribeCookedSource(sourcePath, now)) return true;
  if (!NoteContent(now).Equals(content)) return true;
  // The same content under a new stamp (a copy or checkout that rewrote it): the note learns the
  // stamp, so that the next start need not read the source either.
  zsys::WriteFileAtomic(notePath.GetText(), now.GetText(), now.GetLength());
  return false;
}

bool zIsUnderDataRoot(const zCStringView& path) {
  const zCString& root = Globals().m_sDataRoot;
  if (root.IsEmpty()) return true;
  zCString normalized(path);
  zNormalizePath(normalized);
  zCString normalizedRoot(root);
  zNormalizePath(normalizedRoot);
  return normalized.StartsWith(normalizedRoot);
}

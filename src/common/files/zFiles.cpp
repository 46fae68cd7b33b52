/*
 * Gives the engine its file and folder operations by host path: it hands string views on to the
 * platform layer and adds recursion, path clean-up and text editing on top. Tree walks read a
 * folder's whole listing into a vector before acting on it, then call themselves for each real
 * sub-folder. Edits of a marked block read the whole file, splice the new text in memory and write
 * the whole file back. Failure comes back as false, an empty result or an errno value. The
 * settings poll is the one piece of state kept between calls, and a path has to be set before
 * polling it is of use.
 */
#include "common/files/zFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/zsysFiles.h"
#include "platform/process/zsysSpawn.h"

namespace {

// The bytes are not copied, so the result may be used only while the text behind the view lives
// and stays unchanged.
std::string_view Bytes(const zCStringView& v) { return std::string_view(v.GetText(), v.GetLength()); }

zCString Concat(const zCStringView& a, const zCStringView& b) {
  zCString s;
  s.AssignConcat(a, b);
  return s;
}

bool IsSeparator(zCharA c) { return c == '/' || c == '\\'; }

}  // namespace

// This and the wrappers below hand on only the text pointer, not the length, so a path is expected
// to end with a NUL where its view ends.
bool zIsDirectory(const zCStringView& path) { return zsys::IsDirectory(path.GetText()); }
bool zIsFile(const zCStringView& path) { return zsys::IsFile(path.GetText()); }
bool zIsReadOnly(const zCStringView& path) { return zsys::IsReadOnly(path.GetText()); }
bool zClearReadOnly(const zCStringView& path) { return zsys::ClearReadOnly(path.GetText()); }

bool zCopyFile(const zCStringView& from, const zCStringView& to, bool overwrite) {
  return zsys::CopyFile(from.GetText(), to.GetText(), overwrite);
}

bool zMoveFile(const zCStringView& from, const zCStringView& to) { return zsys::MoveFile(from.GetText(), to.GetText()); }
bool zDeleteFile(const zCStringView& path) { return zsys::DeleteFile(path.GetText()); }
bool zRemoveDirectory(const zCStringView& path) { return zsys::RemoveDirectory(path.GetText()); }
zTimeT zGetFileModifyTime(const zCStringView& path) { return zsys::FileModifyTime(path.GetText()); }

bool zAppendIfFile(zCTArray<zCString>& paths, const zCStringView& path) {
  if (!zIsFile(path)) return false;
  paths.Append(zCString(path));
  return true;
}

// On false, out keeps its old value, so several candidate paths can be tried in turn and a default
// survives when none is a file.
bool zAssignIfFile(zCString& out, const zCStringView& path) {
  if (!zIsFile(path)) return false;
  out = zCString(path);
  return true;
}

// The fields of out are set only on success; a failed query leaves them as they were.
bool zStatFile(const zCStringView& path, zSFileStat& out) {
  zsys::FileInfo info;
  if (!zsys::GetFileInfo(path.GetText(), &info)) return false;
  out.m_u64Size = info.size;
  out.m_iModifyTime = info.modifyTime;
  out.m_bDirectory = info.isDirectory;
  out.m_bReadOnly = info.readOnly;
  return true;
}

zTimeT zGetTime(zTimeT* pTime) {
  const zTimeT now = zTimeT(std::time(nullptr));
  if (pTime) *pTime = now;
  return now;
}

// Returns 0 or an errno value. Once ppFile itself is known to be valid, the stream is null on
// every failure, so a caller may test either one.
zInt32 zOpenCFile(std::FILE** ppFile, zSz path, zSz mode) {
  if (!ppFile) return EINVAL;
  *ppFile = nullptr;
  if (!path || !mode) return EINVAL;
  // Cleared first, so that a value left by an earlier call is not taken for the reason of this
  // failure. A failed open that sets no errno is reported as EINVAL, never as 0.
  errno = 0;
  // Reading opens regular files only: a FIFO would hold the open for ever.
  *ppFile = mode[0] == 'r' && !std::strchr(mode, '+') ? zsys::OpenRegularFileStream(path, mode) : std::fopen(path, mode);
  if (*ppFile) return 0;
  return errno ? errno : EINVAL;
}

bool zFilesAnswerFalse() { return false; }

// ---------------------------------------------------------------------------------------------------
// Folders

bool zCreateDirectory(const zCStringView& path, bool createParents) {
  // With parents, the recursive function also makes the folder itself. Without them a missing
  // parent is a failure, while a folder that exists already counts as success.
  if (createParents) return zCreateDirectoryPath(path, false);
  return zIsDirectory(path) || zsys::CreateDirectory(path.GetText());
}

// Makes missing parents first, from the top down. For "a/b/c/" the parent is "a/b/", whose own
// parent is "a/"; the recursion stops at the first one that exists or at a name without '/'. With
// force, an existing folder is not accepted early and the create call decides the result.
bool zCreateDirectoryPath(const zCStringView& path, bool force) {
  const zUInt32 length = path.GetLength();
  if (length == 0) return false;
  // The parent is everything up to the last '/' before the folder's own trailing one.
  std::string_view self = Bytes(path).substr(0, length - 1);
  const std::size_t slash = self.find_last_of('/');
  if (slash != std::string_view::npos) {
    zCString parent;
    parent.AppendRange(path, 0, zUInt32(slash + 1));
    // The parent was just found missing, so force spares the recursive call from testing the same
    // folder again.
    if (!zIsDirectory(parent) && !zCreateDirectoryPath(parent, true)) return false;
  }
  if (!force && zIsDirectory(path)) return true;
  return zsys::CreateDirectory(path.GetText());
}

// Deletes depth first, because a folder can be removed only once it is empty. The first failure
// ends the work and leaves what was already deleted gone. With removeSelf false the folder is
// emptied but stays.
bool zRemoveDirectoryTree(const zCStringView& folder, bool removeSelf) {
  std::vector<zsys::DirEntry> entries;
  // A folder that cannot be listed has nothing to remove.
  zsys::ListDirectory(folder.GetText(), "*", &entries);
  std::string base(Bytes(folder));
  if (!base.empty() && base.back() != '/') base += '/';
  // Folders first, then files, as the listing of each kind gives them. A link is removed as the
  // entry it is: following one into a folder elsewhere would empty that folder too.
  for (const zsys::DirEntry& e : entries) {
    if (!e.isDirectory || e.isLink) continue;
    const std::string sub = base + e.name + "/";
    zCString subPath(sub.c_str());
    if (!zRemoveDirectoryTree(subPath, true)) return false;
  }
  for (const zsys::DirEntry& e : entries) {
    if (e.isDirectory && !e.isLink) continue;
    if (!zsys::DeleteFile((base + e.name).c_str())) return false;
  }
  return !removeSelf || zsys::RemoveDirectory(folder.GetText());
}

bool zCopyFolderTree(const zCStringView& from, const zCStringView& to) {
  return zsys::CopyFolderTree(from.GetText(), to.GetText());
}

// Appends to out without emptying it, which the recursive listing relies on to gather many folders
// in one array. Gives either files or folders, not both in one call.
bool zListDirectory(const zCStringView& folder, zCTArray<zSDirEntry>& out, const zCStringView& pattern, bool folders,
                    bool withPaths) {
  std::vector<zsys::DirEntry> entries;
  if (!zsys::ListDirectory(folder.GetText(), pattern.GetText(), &entries)) return false;
  for (const zsys::DirEntry& e : entries) {
    if (e.isDirectory != folders) continue;
    zSDirEntry& item = out.AppendDefault();
    item.m_sName.Assign(e.name.c_str());
    if (withPaths) {
      // No separator is put in between, so folder must end with '/': "data/" and "a.txt" give
      // "data/a.txt", but "data" would give "dataa.txt".
      item.m_sPath.AssignConcat(folder, zCStringView::FromSz(e.name.c_str()));
      if (folders) item.m_sPath.AppendChar('/');
    }
  }
  return true;
}

namespace {

// Below this depth nothing real is nested; a deeper tree is a fault of the data, not content.
constexpr zUInt32 kMaxListingDepth = 32;

bool ListFilesBelow(const zCStringView& folder, zCTArray<zSDirEntry>& out, const zCStringView& pattern, bool withPaths,
                    zUInt32 depth) {
  // The result tells only whether this folder could be listed; a sub-folder that fails is passed
  // over and its files are missing from out.
  bool ok = zListDirectory(folder, out, pattern, false, withPaths);
  if (depth >= kMaxListingDepth) return ok;
  std::vector<zsys::DirEntry> entries;
  // Listed a second time with "*", since the caller's pattern is meant for file names: with
  // "*.ini" a sub-folder "maps" would not match and its files would be lost.
  zsys::ListDirectory(folder.GetText(), "*", &entries);
  for (const zsys::DirEntry& e : entries) {
    // A folder link is not followed: one back to a folder above lists the tree again and again,
    // one out of it lists what is not this tree's.
    if (!e.isDirectory || e.isLink) continue;
    zCString sub;
    sub.AssignConcat(folder, zCStringView::FromSz(e.name.c_str()));
    sub.AppendChar('/');
    ListFilesBelow(sub, out, pattern, withPaths, depth + 1);
  }
  return ok;
}

}  // namespace

bool zListFilesRecursive(const zCStringView& folder, zCTArray<zSDirEntry>& out, const zCStringView& pattern,
                         bool withPaths) {
  return ListFilesBelow(folder, out, pattern, withPaths, 0);
}

bool zHasDirectoryEntry(const zCStringView& folder, bool folders) {
  std::vector<zsys::DirEntry> entries;
  if (!zsys::ListDirectory(folder.GetText(), "*", &entries)) return false;
  // The entries "." and ".." of every folder are folders.
  if (folders) return true;
  for (const zsys::DirEntry& e : entries)
    if (!e.isDirectory) return true;
  return false;
}

bool zIsDirectoryListable(const zCStringView& folder) {
  std::vector<zsys::DirEntry> entries;
  return zsys::ListDirectory(folder.GetText(), "*", &entries);
}

// Resolves "." and ".." by text alone, without asking the file system, and turns '\' into '/'.
// "a\b\..\.\c" becomes "a/c". A leading "." and any ".." with nothing before it to cancel stay, so
// "../../a" and "./../a" are unchanged. A trailing separator survives as an empty last part.
void zNormalizePath(zCString& path) {
  std::vector<std::string_view> parts;
  std::string_view text = Bytes(path);
  std::size_t start = 0;
  // Runs one step past the end so that the last part is stored too; an empty path gives one empty
  // part.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || IsSeparator(text[i])) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // A leading separator leaves an empty first part. This is noted before parts are erased, since
  // "/a/.." shrinks to that single part and would look like an empty path afterwards.
  const bool absolute = parts.size() > 1 && parts[0].empty();
  for (std::size_t i = 0; i < parts.size();) {
    if (parts[i] == "." && i != 0) {
      parts.erase(parts.begin() + std::ptrdiff_t(i));
    } else if (parts[i] == ".." && i != 0 && parts[i - 1] != "." && parts[i - 1] != "..") {
      if (absolute && i == 1) {
        // The root is its own parent: "/.." stays "/", never a relative path.
        parts.erase(parts.begin() + 1);
        continue;
      }
      // Removes the ".." together with the part before it, then steps back to the part that moved
      // into the gap. In "a/b/../c" i goes from 2 to 1, where "c" now stands.
      parts.erase(parts.begin() + std::ptrdiff_t(i - 1), parts.begin() + std::ptrdiff_t(i + 1));
      --i;
    } else {
      ++i;
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) joined += '/';
    joined += parts[i];
  }
  // With only the empty first part left, the loop above wrote no separator, so the root's '/' is
  // added here.
  if (absolute && parts.size() == 1) joined += '/';
  // The parts are views into path's own text, so path may be overwritten only now that the result
  // has been built apart.
  path.Assign(joined.c_str());
}

// ---------------------------------------------------------------------------------------------------
// Whole files

bool zReadWholeFile(const zCStringView& path, zCString& out) {
  std::FILE* fp = zsys::OpenRegularFileStream(path.GetText(), "rb");
  if (fp == nullptr) return false;
  bool ok = std::fseek(fp, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(fp) : -1;
  // Folders open too on this system and tell absurd sizes; a string holds at most 2^30 - 1.
  ok = size >= 0 && zUInt64(size) <= zSTRING_LENGTH_MASK && std::fseek(fp, 0, SEEK_SET) == 0;
  if (ok && size == 0) {
    out.Clear();
  } else if (ok) {
    // Read into a string of its own and swapped in at the end, so that a read breaking off midway
    // does not leave half a file in out.
    zCString bytes;
    zCharA* text = bytes.SetLength(zUInt32(size));
    ok = text != nullptr && std::fread(text, 1, std::size_t(size), fp) == std::size_t(size);
    if (ok) out.Swap(bytes);
  }
  std::fclose(fp);
  return ok;
}

zInt32 zRemoveStaleTempFiles(const zCStringView& folder) { return zsys::RemoveStaleTempFiles(folder.GetText()); }

// Takes an errno value such as zOpenCFile returns; 0, where no reason is known, is worded as EIO.
zSz zDescribeReadError(int error) {
  if (error == EINVAL || error == EISDIR) return "it is no regular file";
  return std::strerror(error ? error : EIO);
}

bool zWriteWholeFile(const zCStringView& path, const zCTArray<zUInt8>& bytes) {
  const bool written = zsys::WriteFileAtomic(path.GetText(), bytes.GetItems(), bytes.GetCount());
  // No bytes is no item written: the empty file is there, the answer is still false.
  return written && bytes.GetCount() != 0;
}

// Replaces the text between two markers, or adds markers and block when the start marker is
// absent. With markers "<" and ">" and block "new", "a<old>b" becomes "a<new>b". The file must
// exist already; it is not created here.
bool zWriteFileBlock(const zCStringView& path, const zCStringView& startMarker, const zCStringView& endMarker,
                     const zCStringView& block, const zCStringView& anchor, bool force) {
  zCString file;
  if (!zReadWholeFile(path, file)) return false;
  const std::string_view old = Bytes(file);
  const std::string_view start = Bytes(startMarker), end = Bytes(endMarker), body = Bytes(block);
  std::string fresh;
  bool compare = true;
  const std::size_t at = start.empty() ? std::string_view::npos : old.find(start);
  if (at != std::string_view::npos) {
    // When the file holds no end marker, nothing is carried over after the new block, which then
    // ends the file.
    const std::size_t stop = end.empty() ? std::string_view::npos : old.find(end);
    fresh.append(old.substr(0, at)).append(start).append(body).append(end);
    if (stop != std::string_view::npos) fresh.append(old.substr(stop + end.size()));
  } else if (!anchor.IsEmpty()) {
    // A new block goes in front of the first anchor, or at the end of the file when the anchor is
    // not found.
    std::size_t before = old.find(Bytes(anchor));
    if (before == std::string_view::npos) before = old.size();
    fresh.append(old.substr(0, before)).append(start).append(body).append(end).append(old.substr(before));
  } else {
    fresh.append(old).append(start).append(body).append(end);
    compare = false;
  }
  // An unchanged file is not written, which keeps its modification time and lets a read-only file
  // succeed when it is already up to date.
  if (compare && fresh == old) return true;
  // Only force lifts the read-only mark, and nothing here sets it again after the write.
  if (zIsReadOnly(path) && (!force || !zClearReadOnly(path))) return false;
  zCTArray<zUInt8> bytes;
  bytes.InsertCopies(0, reinterpret_cast<const zUInt8*>(fresh.data()), zUInt(fresh.size()));
  return zWriteWholeFile(path, bytes);
}

// The prefix "; Keys " gives the marker lines "; Keys Start" and "; Keys End", each with "\r\n".
// The line end is part of the search, so in a file with bare "\n" the markers are not found and a
// second block is added.
bool zWriteFileBlockStartEnd(const zCStringView& path, const zCStringView& prefix, const zCStringView& block,
                             const zCStringView& anchor, bool force) {
  zCString start = Concat(prefix, "Start\r\n"_zl);
  zCString end = Concat(prefix, "End\r\n"_zl);
  return zWriteFileBlock(path, start, end, block, anchor, force);
}

// ---------------------------------------------------------------------------------------------------
// The user's environment

bool zGetAppDataFolder(zCString& out) {
  std::string folder;
  if (!zsys::GetAppDataFolder(&folder)) return false;
  out.Assign(folder.c_str());
  return true;
}

zCString zGetAppDataFolder() {
  zCString folder;
  // Without a folder the answer stays empty: "/" alone would put the user's files at the root.
  if (zGetAppDataFolder(folder)) folder.AppendChar('/');
  return folder;
}

// True only when the program could be run and ended with status 0. The folder handed along is the
// program's own with its '/', as "tools/" for "tools/pack", and empty for a bare name.
bool zRunProgram(const zCStringView& programPath, const zCStringView& arguments) {
  const std::string program(Bytes(programPath));
  const std::size_t slash = program.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
  int status = -1;
  if (!zsys::RunProgram(program, zsys::SplitCommandLine(std::string(Bytes(arguments))), folder, &status)) return false;
  return status == 0;
}

zCString zFileDialog(bool open, const zCStringView& filter, const zCStringView& defaultName,
                     const zCStringView& initialFolder, const zCStringView& title) {
  return zCString();
}

bool zShowTextInEditor(const zCStringView& text) {
  std::string path;
  if (!zsys::WriteTempTextFile(std::string(Bytes(text)), &path)) return false;
  // A user (or a test) may name another viewer; the path goes to it as one argument, no shell.
  const char* viewer = std::getenv("ZENGINE_TEXT_VIEWER");
  // An empty variable counts as unset. The text file is left in place, since the viewer is started
  // detached and may open it after this function has returned.
  return zsys::StartDetached(viewer && *viewer ? viewer : "xdg-open", {path});
}

// ---------------------------------------------------------------------------------------------------
// Settings file poll

namespace {

struct zSSettingsPoll {
  zCString m_sPath;
  // In seconds; the poll must be more than this apart from the last test, so after a test at 100 a
  // call at 101 is turned away and one at 102 looks at the file.
  zTimeT m_iInterval = 1;
  zTimeT m_iLastTest = 0;
  zTimeT m_iLastTime = 0;
};

zSSettingsPoll& SettingsPoll() {
  static zSSettingsPoll s_oPoll;
  return s_oPoll;
}

}  // namespace

// Clearing both times makes the next poll look at once and report an existing file as changed, so
// the first load can go through the same path as later reloads.
void zSetWatchedSettingsFile(const zCStringView& path) {
  zSSettingsPoll& poll = SettingsPoll();
  poll.m_sPath.Assign(path);
  poll.m_iLastTest = 0;
  poll.m_iLastTime = 0;
}

bool zSettingsFileChanged() { return zSettingsFileChangedAt(zTimeT(std::time(nullptr))); }

// Takes the time as an argument, so the poll can be driven without the system clock. Each change
// is reported once, because the new time is stored before returning.
bool zSettingsFileChangedAt(zTimeT now) {
  zSSettingsPoll& poll = SettingsPoll();
  if (now - poll.m_iLastTest <= poll.m_iInterval) return false;
  poll.m_iLastTest = now;
  const zTimeT time = zGetFileModifyTime(poll.m_sPath);
  if (time == poll.m_iLastTime) return false;
  poll.m_iLastTime = time;
  // A time of 0 is stored but not reported as a change. When the file later has a time again, it
  // differs from 0 and is reported, even if it is the same time as before.
  return time != 0;
}

#pragma once
// Files and folders of the host system. Paths are host paths ('/' separators, UTF-8 bytes as
// given); folders may be given with or without their trailing '/'. Every operation answers its
// failure by its result and never throws.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zsys {

// What a stat of one path tells (links followed).
struct FileInfo {
  bool isDirectory = false;
  // The owner may not write: the host form of a read-only attribute.
  bool readOnly = false;
  // Seconds since 1970; the nanoseconds are kept apart for change tests.
  std::int64_t modifyTime = 0;
  std::int64_t modifyTimeNs = 0;
  std::uint64_t size = 0;
  // The last change of the file's content or attributes (any write, a time set by hand included)
  // and the file's number on its device (a file put in its place by a rename has another).
  std::int64_t changeTime = 0;
  std::int64_t changeTimeNs = 0;
  std::uint64_t fileId = 0;
};

// False when the path cannot be examined.
bool GetFileInfo(const char* path, FileInfo* out);

bool IsDirectory(const char* path);
bool IsFile(const char* path);
bool IsReadOnly(const char* path);
// Gives the owner the write permission back; true when the mode could be set.
bool ClearReadOnly(const char* path);

// Copies one regular file (contents and permission bits); fails when `to` exists and
// `overwrite` is false. The copy is written beside `to` and renamed over it.
bool CopyFile(const char* from, const char* to, bool overwrite);
// Renames a file or folder; a file may also move to another file system (copied, then deleted).
bool MoveFile(const char* from, const char* to);
// Deletes a file (never a folder).
bool DeleteFile(const char* path);
// Opens a file for reading only when it is a regular file (links followed): a FIFO, device, socket
// or folder is refused (errno EINVAL for them) without waiting on it, as an open of a FIFO with
// no writer would wait for ever. Answers the descriptor, or -1 with errno telling why.
int OpenRegularFile(const char* path);
// The same as a stream in a read mode ("rb" or "r"); null with errno telling why.
std::FILE* OpenRegularFileStream(const char* path, const char* mode);
// True when the path names something that exists but is no regular file or folder (a FIFO, a
// device, a socket): what OpenRegularFile refuses without the open.
bool IsSpecialFile(const char* path);
// Removes an empty folder.
bool RemoveDirectory(const char* path);
// Creates one folder; fails when it exists or its parent does not.
bool CreateDirectory(const char* path);
// Copies the tree below `from` into `to` (created when missing), overwriting files.
bool CopyFolderTree(const char* from, const char* to);

// Modification time in seconds, 0 when the path cannot be examined.
std::int64_t FileModifyTime(const char* path);

// One entry of a folder listing.
struct DirEntry {
  std::string name;
  // Links count as what they point at; isLink tells them apart for those who must not follow.
  bool isDirectory = false;
  bool isLink = false;
};

// Matches `name` against a wildcard pattern the way the data's patterns are written: '*' and '?'
// wildcards, letter case ignored, and "*.*" matching every name, dotted or not.
bool MatchPattern(const char* pattern, const char* name);

// Order of listed names: byte by byte with ASCII letters compared as upper case, then by the
// plain bytes so that the order is total.
bool NameLess(const std::string& a, const std::string& b);

// Appends the entries of `folder` whose names match `pattern` (never "." and ".."), sorted by
// NameLess. Answers false, leaving `out` unchanged, when the folder cannot be read.
bool ListDirectory(const char* folder, const char* pattern, std::vector<DirEntry>* out);

// Writes a file so that readers and a crash only ever see the old or the whole new contents:
// the bytes go to a new file in the target's folder, are flushed to disk, and the new file is
// renamed over the target. An existing target keeps its permission bits; a read-only target
// (owner write bit clear) or a folder is refused, as an open for writing would be.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  // Abandons an uncommitted write: the temporary file is deleted, the target untouched.
  ~AtomicFileWriter();

  bool Open(const char* target);
  // The temporary file, open for writing in binary mode; null when not open.
  std::FILE* File() const { return m_pFile; }
  // Appends bytes to the temporary file; false when it is not open or the write fails.
  bool Write(const void* data, std::size_t size);
  // Flushes, syncs and closes the temporary file without renaming it, so that a set of files can
  // all be written before any of them replaces its target. False (and the temporary file gone)
  // when a step fails.
  bool Close();
  // Closes when still open, then renames. False (and the temporary file gone, errno telling the
  // failed step) when any step fails.
  bool Commit();
  void Abandon();

 private:
  std::FILE* m_pFile = nullptr;
  std::string m_sTemp;
  std::string m_sTarget;
};

// Deletes the temporary files that writers killed before their rename left in the folder (regular
// files named as AtomicFileWriter names them); answers how many went.
int RemoveStaleTempFiles(const char* folder);

// Whole-buffer form of AtomicFileWriter.
bool WriteFileAtomic(const char* target, const void* data, std::size_t size);
// The same for a file that only its owner may read and write (mode 0600 whatever the target had).
bool WritePrivateFileAtomic(const char* target, const void* data, std::size_t size);

// Called by AtomicFileWriter::Commit after the data is on disk and before the rename, so tests
// can stand for a crash or a failing rename at that point. Null removes it.
using BeforeRenameHook = void (*)(const char* tempPath, const char* targetPath);
void SetBeforeRenameHook(BeforeRenameHook hook);
// Called by AtomicFileWriter::Open with the temporary file it has just created, before anything is
// written to it, so tests can stand for a full disk (writes to the file failing) at that point.
// Null removes it.
using AfterOpenHook = void (*)(std::FILE* file, const char* tempPath);
void SetAfterOpenHook(AfterOpenHook hook);

// The user's data folder: $XDG_DATA_HOME, else $HOME/.local/share (no trailing '/').
// False, with `out` untouched, when neither is set.
bool GetAppDataFolder(std::string* out);

// A regular file's bytes, mapped read-only into memory with every page filled at once, until the
// object goes: reading them copies nothing. Empty (Data() null) when the path is no regular file,
// is empty or larger than maxSize, or cannot be opened or mapped.
class MappedFile {
 public:
  MappedFile(const char* path, std::uint64_t maxSize);
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  const unsigned char* Data() const { return m_pData; }
  std::uint64_t Size() const { return m_uSize; }

 private:
  const unsigned char* m_pData = nullptr;
  std::uint64_t m_uSize = 0;
};

// Writes `text` to a new file "tmpXXXXXX.txt" in a folder of its own that only the user can
// read; answers its path.
bool WriteTempTextFile(const std::string& text, std::string* path);

}  // namespace zsys

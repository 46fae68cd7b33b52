/*
 * Wraps POSIX file calls in plain results: queries, copies, moves, folder listings, whole-file
 * writes and read-only mapping. Replacing writes follow one path through AtomicFileWriter: Open
 * makes a temporary file beside the target, Write fills it, Commit syncs it and renames it over
 * the target, and a writer dropped before that deletes it. CopyFile and both atomic write
 * functions use this path, and MoveFile falls back on CopyFile between file systems. CopyFile, the
 * read streams and MappedFile open their input through OpenRegularFile, which turns away folders,
 * pipes and devices. The two hooks are shared by all writers in the process.
 */
#include "platform/files/zsysFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace zsys {

namespace {

BeforeRenameHook g_beforeRename = nullptr;
AfterOpenHook g_afterOpen = nullptr;

// Follows links, so a link answers for what it points to and a dangling one counts as missing.
// Null and empty paths fail here, which is why the queries built on it test for neither.
bool StatPath(const char* path, struct stat* st) {
  return path != nullptr && *path != '\0' && stat(path, st) == 0;
}

// Folder part of a path, for files created beside it: "." when there is none.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // A slash at position 0 is the root itself; cutting there would give an empty folder name.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes a durable rename durable for the folder entry too; best effort.
void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failures are ignored because the rename has already taken effect by then.
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Folds the 26 ASCII letters whatever the locale; the bytes of UTF-8 sequences pass unchanged.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool MatchFrom(const char* p, const char* n) {
  // Iterative wildcard match with one backtrack point for the last '*'.
  const char* star = nullptr;
  // With "*.txt" against "a.b.txt", the '.' first matches after "a", then 't' fails on 'b', so the
  // star takes one more character and matching resumes, until the last ".txt" fits. Only the
  // latest star is kept, since letting an earlier one take more gains nothing.
  const char* resume = nullptr;
  while (*n != '\0') {
    if (*p == '*') {
      star = p++;
      resume = n;
    } else if (*p == '?' || (*p != '\0' && UpperAscii(*p) == UpperAscii(*n))) {
      ++p;
      ++n;
    } else if (star != nullptr) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  // The name is used up here, so any pattern character left other than a star means that it was
  // too short.
  return *p == '\0';
}

bool CopyBytes(int in, std::FILE* out) {
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = read(in, buf, sizeof(buf));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    // A short count is a write error. Errors of bytes still buffered show up later, in the flush
    // of AtomicFileWriter::Close.
    if (std::fwrite(buf, 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) return false;
  }
}

// rename() that refuses to replace an existing target, as the data tools expect of a move.
bool RenameNoReplace(const char* from, const char* to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  // errno stays as the failed call set it, because MoveFile looks for EXDEV to choose a copy
  // instead.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the flag: test, then rename.
  struct stat st;
  if (lstat(to, &st) == 0) return false;
  return rename(from, to) == 0;
}

}  // namespace

// Writes `out` only on success; a link is described by its target.
bool GetFileInfo(const char* path, FileInfo* out) {
  struct stat st;
  if (!StatPath(path, &st)) return false;
  out->isDirectory = S_ISDIR(st.st_mode);
  // Read-only means that the owner's write bit is clear (0444 is, 0644 is not), not that this
  // process lacks the right to write.
  out->readOnly = (st.st_mode & S_IWUSR) == 0;
  out->modifyTime = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  out->modifyTimeNs = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  out->size = static_cast<std::uint64_t>(st.st_size);
  out->changeTime = static_cast<std::int64_t>(st.st_ctim.tv_sec);
  out->changeTimeNs = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
  out->fileId = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool IsDirectory(const char* path) {
  struct stat st;
  return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

bool IsFile(const char* path) {
  struct stat st;
  // Whatever exists and is no folder counts, pipes and devices included; IsSpecialFile tells those
  // apart.
  return StatPath(path, &st) && !S_ISDIR(st.st_mode);
}

bool IsReadOnly(const char* path) {
  struct stat st;
  return StatPath(path, &st) && (st.st_mode & S_IWUSR) == 0;
}

bool ClearReadOnly(const char* path) {
  struct stat st;
  if (!StatPath(path, &st)) return false;
  // The mask drops the file type bits and keeps the permissions, so 0100444 becomes 0644.
  return chmod(path, (st.st_mode & 07777) | S_IWUSR) == 0;
}

// Answers a descriptor that the caller must close, or -1 with errno set: ENOENT for a null or
// empty path, EISDIR for a folder, EINVAL for anything else that is not a regular file.
int OpenRegularFile(const char* path) {
  if (path == nullptr || *path == '\0') {
    errno = ENOENT;
    return -1;
  }
  // Without O_NONBLOCK the open of a FIFO waits for a writer; the mode is checked on the open
  // descriptor, so nothing can be swapped in between.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  const bool examined = fstat(fd, &st) == 0;
  if (!examined || !S_ISREG(st.st_mode)) {
    close(fd);
    // Set after close(), which may change errno itself.
    errno = !examined ? EIO : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  // Only the open needed the non-blocking flag; callers get an ordinary blocking descriptor.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    errno = EIO;
    return -1;
  }
  return fd;
}

std::FILE* OpenRegularFileStream(const char* path, const char* mode) {
  // The descriptor is opened for reading only, so modes that could write are refused before
  // anything is opened.
  if (mode == nullptr || mode[0] != 'r' || std::strchr(mode, '+') != nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  // On success the stream owns the descriptor and fclose() closes it; on failure it is still ours
  // to close.
  std::FILE* file = fdopen(fd, mode);
  if (file == nullptr) close(fd);
  return file;
}

bool IsSpecialFile(const char* path) {
  struct stat st;
  return StatPath(path, &st) && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool CopyFile(const char* from, const char* to, bool overwrite) {
  if (from == nullptr || to == nullptr) return false;
  struct stat src;
  if (!StatPath(from, &src) || S_ISDIR(src.st_mode)) return false;
  struct stat dst;
  // lstat() also finds a dangling link, which therefore blocks a copy that may not overwrite.
  if (!overwrite && lstat(to, &dst) == 0) return false;
  int in = OpenRegularFile(from);
  if (in < 0) return false;
  AtomicFileWriter w;
  // The mode is set on the temporary file, so the target appears with the source's permissions
  // already in place. If any step fails, the writer's destructor deletes the temporary file and
  // the target stays as it was.
  bool ok = w.Open(to) && CopyBytes(in, w.File()) && fchmod(fileno(w.File()), src.st_mode & 07777) == 0;
  close(in);
  return ok && w.Commit();
}

bool MoveFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return false;
  struct stat st;
  // Looks at the link itself, since a rename moves the link and not what it points to.
  if (lstat(from, &st) != 0) return false;
  if (RenameNoReplace(from, to)) return true;
  // A rename cannot cross file systems. Only a regular file is then copied, and its source is
  // removed once the copy is committed; folders and links are not carried across.
  if (errno != EXDEV || !S_ISREG(st.st_mode)) return false;
  return CopyFile(from, to, false) && unlink(from) == 0;
}

bool DeleteFile(const char* path) {
  struct stat st;
  // A link is deleted itself, even one that points to a folder, because lstat() does not follow
  // it.
  if (path == nullptr || lstat(path, &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return unlink(path) == 0;
}

// Removes empty folders only.
bool RemoveDirectory(const char* path) { return path != nullptr && rmdir(path) == 0; }

// Makes the last folder of the path only, and answers false when it already exists.
bool CreateDirectory(const char* path) { return path != nullptr && *path != '\0' && mkdir(path, 0777) == 0; }

bool CopyFolderTree(const char* from, const char* to) {
  namespace fs = std::filesystem;
  if (from == nullptr || to == nullptr || !IsDirectory(from)) return false;
  std::error_code ec;
  // A shell copy makes the whole target path, not only its last folder.
  fs::create_directories(fs::path(to), ec);
  if (ec) return false;
  // Merges into an existing target: files of the same name are replaced, others there stay.
  fs::copy(fs::path(from), fs::path(to), fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  return !ec;
}

std::int64_t FileModifyTime(const char* path) {
  struct stat st;
  return StatPath(path, &st) ? static_cast<std::int64_t>(st.st_mtim.tv_sec) : 0;
}

bool MatchPattern(const char* pattern, const char* name) {
  if (pattern == nullptr || name == nullptr) return false;
  // This pattern also takes names without a dot, which MatchFrom would refuse.
  if (std::strcmp(pattern, "*.*") == 0) return true;
  return MatchFrom(pattern, name);
}

// Orders by upper-cased bytes, so "aab" comes before "a_b" ('A' is 65, '_' is 95). A name that
// begins another comes first, and names that differ only in case fall back to plain byte order, so
// two different names never tie.
bool NameLess(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(UpperAscii(a[i]));
    auto cb = static_cast<unsigned char>(UpperAscii(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Appends to `out` without clearing it; only the new entries are sorted among themselves. On
// failure `out` is unchanged. An empty folder name means the current folder.
bool ListDirectory(const char* folder, const char* pattern, std::vector<DirEntry>* out) {
  if (folder == nullptr || pattern == nullptr) return false;
  std::string base = *folder != '\0' ? folder : ".";
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return false;
  if (base.back() != '/') base += '/';
  std::vector<DirEntry> found;
  while (dirent* e = readdir(dir)) {
    const char* name = e->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (!MatchPattern(pattern, name)) continue;
    DirEntry entry;
    entry.name = name;
    // The entry type spares a stat() for most names. A link needs one to learn whether it leads to
    // a folder, and file systems that report no type need both questions asked.
    if (e->d_type == DT_DIR) {
      entry.isDirectory = true;
    } else if (e->d_type == DT_LNK) {
      entry.isLink = true;
      entry.isDirectory = IsDirectory((base + name).c_str());
    } else if (e->d_type == DT_UNKNOWN) {
      struct stat st;
      const std::string path = base + name;
      entry.isLink = lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
      entry.isDirectory = IsDirectory(path.c_str());
    }
    found.push_back(std::move(entry));
  }
  closedir(dir);
  // The data's registries keep the first of several matches, so the order must not depend on
  // how the file system happens to store its entries.
  std::sort(found.begin(), found.end(), [](const DirEntry& a, const DirEntry& b) { return NameLess(a.name, b.name); });
  out->insert(out->end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  return true;
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

namespace {

constexpr char kTempDigits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTempDigitCount = 8;

// "." + a name + ".tmp" + the eight digits of AtomicFileWriter::Open.
bool IsTempFileName(const std::string& name) {
  // The shortest name accepted has 14 characters: ".a.tmp" and eight digits, which puts ".tmp" at
  // 14 - 8 - 4 = 2. At 1 there would be no name between the dots.
  const std::size_t tmp = name.size() >= kTempDigitCount + 5 ? name.size() - kTempDigitCount - 4 : std::string::npos;
  if (name[0] != '.' || tmp == std::string::npos || tmp < 2 || name.compare(tmp, 4, ".tmp") != 0) return false;
  return name.find_first_not_of(kTempDigits, tmp + 4) == std::string::npos;
}

}  // namespace

// Goes by name and type, not by age, so a file that a writer in this folder still has open would
// go too. Links are left alone. Answers how many files were removed.
int RemoveStaleTempFiles(const char* folder) {
  std::vector<DirEntry> entries;
  if (folder == nullptr || !ListDirectory(folder, ".*", &entries)) return 0;
  std::string base = *folder != '\0' ? folder : ".";
  if (base.back() != '/') base += '/';
  int removed = 0;
  for (const DirEntry& e : entries) {
    struct stat st;
    const std::string path = base + e.name;
    if (!IsTempFileName(e.name) || lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

bool AtomicFileWriter::Open(const char* target) {
  // A writer can be used again; an earlier file that was not committed is dropped first.
  Abandon();
  if (target == nullptr || *target == '\0') return false;
  std::string t = target;
  if (t.back() == '/') return false;
  struct stat st;
  bool exists = stat(target, &st) == 0;
  // rename() needs rights on the folder, not on the file it replaces, so a read-only target has to
  // be refused here.
  if (exists && (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) return false;

  // A name of its own beside the target: rename() only replaces atomically within one file
  // system. Long names are cut so that the temporary name still fits a folder entry.
  std::string base = BaseOf(t);
  // The longest entry is then 1 + 200 + 4 + 8 = 213 bytes, below the usual limit of 255.
  if (base.size() > 200) base.resize(200);
  std::string prefix = FolderOf(t) + "/." + base + ".tmp";
  static std::mt19937 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    // sizeof counts the closing zero, which must not be drawn.
    for (std::size_t i = 0; i < kTempDigitCount; ++i) name += kTempDigits[rng() % (sizeof(kTempDigits) - 1)];
    // 0666 lets the user's umask decide the mode of a new file, as for any created file.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      // O_EXCL fails on a name already taken, and only that is worth another draw.
      if (errno == EEXIST) continue;
      return false;
    }
    // A replaced file keeps its permission bits, whatever the umask.
    if (exists) fchmod(fd, st.st_mode & 07777);
    m_pFile = fdopen(fd, "wb");
    if (m_pFile == nullptr) {
      close(fd);
      unlink(name.c_str());
      return false;
    }
    // Abandon learns of the file only from here on, so the failure path above unlinks it itself.
    m_sTemp = std::move(name);
    m_sTarget = std::move(t);
    if (g_afterOpen != nullptr) g_afterOpen(m_pFile, m_sTemp.c_str());
    return true;
  }
  return false;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
  return m_pFile != nullptr && (size == 0 || std::fwrite(data, 1, size, m_pFile) == size);
}

bool AtomicFileWriter::Close() {
  if (m_pFile == nullptr) return false;
  // The order matters: fflush() passes the buffer to the system, then fsync() brings it to the
  // disk. Without it a crash after the rename could leave the target's name on incomplete data.
  bool ok = std::fflush(m_pFile) == 0 && fsync(fileno(m_pFile)) == 0;
  // fclose() stands first so that it runs even after a failed flush.
  ok = (std::fclose(m_pFile) == 0) && ok;
  // The temporary name is kept, so Commit can still follow a successful Close.
  m_pFile = nullptr;
  if (!ok) Abandon();
  return ok;
}

bool AtomicFileWriter::Commit() {
  if (m_sTemp.empty() || (m_pFile != nullptr && !Close())) return false;
  if (g_beforeRename != nullptr) g_beforeRename(m_sTemp.c_str(), m_sTarget.c_str());
  const bool ok = rename(m_sTemp.c_str(), m_sTarget.c_str()) == 0;
  if (ok) {
    SyncFolder(FolderOf(m_sTarget));
    // With the names cleared, the Abandon below has nothing to unlink after a successful rename.
    m_sTemp.clear();
    m_sTarget.clear();
  }
  Abandon();
  return ok;
}

// Does nothing on a writer that holds no file, so it can be called repeatedly.
void AtomicFileWriter::Abandon() {
  // The caller reads errno after a failed step; the clean-up must not replace it.
  const int error = errno;
  if (m_pFile != nullptr) {
    std::fclose(m_pFile);
    m_pFile = nullptr;
  }
  if (!m_sTemp.empty()) unlink(m_sTemp.c_str());
  m_sTemp.clear();
  m_sTarget.clear();
  errno = error;
}

namespace {

bool WriteWhole(const char* target, const void* data, std::size_t size, bool ownerOnly) {
  AtomicFileWriter w;
  if (!w.Open(target)) return false;
  // The mode is narrowed before the first byte is written, so the contents never sit in a file
  // that others may open.
  if (ownerOnly && fchmod(fileno(w.File()), S_IRUSR | S_IWUSR) != 0) return false;
  return w.Write(data, size) && w.Commit();
}

}  // namespace

bool WriteFileAtomic(const char* target, const void* data, std::size_t size) {
  return WriteWhole(target, data, size, false);
}

bool WritePrivateFileAtomic(const char* target, const void* data, std::size_t size) {
  return WriteWhole(target, data, size, true);
}

void SetBeforeRenameHook(BeforeRenameHook hook) { g_beforeRename = hook; }

void SetAfterOpenHook(AfterOpenHook hook) { g_afterOpen = hook; }

// A variable that is set but empty counts as unset. The folder is not created, and trailing
// slashes are cut, so "/data//" becomes "/data".
bool GetAppDataFolder(std::string* out) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0') {
    *out = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return false;
    *out = std::string(home) + "/.local/share";
  }
  while (out->size() > 1 && out->back() == '/') out->pop_back();
  return true;
}

bool WriteTempTextFile(const std::string& text, std::string* path) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  folder += "zengine-XXXXXX";
  // mkdtemp makes the folder mode 0700: nobody else can read or replace the file in it.
  if (mkdtemp(folder.data()) == nullptr) return false;
  std::string name = folder + "/tmpXXXXXX.txt";
  // The 4 is the length of ".txt", which follows the six characters to be replaced.
  int fd = mkstemps(name.data(), 4);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // write() may take only part of the text, so the loop goes on from where it stopped.
    done += static_cast<std::size_t>(n);
  }
  bool ok = close(fd) == 0 && done == text.size();
  if (ok) *path = name;
  return ok;
}

// Failure is not reported: the members just keep their initial values.
MappedFile::MappedFile(const char* path, std::uint64_t maxSize) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return;
  struct stat st {};
  // An empty file is left unmapped, since mmap() refuses a length of zero; a file of exactly
  // maxSize bytes is still taken.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && std::uint64_t(st.st_size) <= maxSize) {
    // The mapping outlives the descriptor, which is closed below in either case.
    void* data = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (data != MAP_FAILED) {
      m_pData = static_cast<const unsigned char*>(data);
      m_uSize = std::uint64_t(st.st_size);
    }
  }
  ::close(fd);
}

MappedFile::~MappedFile() {
  if (m_pData) ::munmap(const_cast<unsigned char*>(m_pData), std::size_t(m_uSize));
}

}  // namespace zsys

/*
 * Reports changes in a folder tree either from inotify events or by comparing timed snapshots of
 * the entries. Arm picks the mode, and Poll hands each call to PollNotify or PollTimes. When
 * inotify cannot cover the tree, at arming or later, StartPolling drops the notify state and takes
 * a first snapshot, and the object stays in that mode until it is armed again.
 */
#include "platform/files/zsysFolderWatch.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/time/zsysTime.h"

namespace zsys {

namespace {

// Everything that changes what a folder holds or what a file contains. Attribute-only changes
// and reads are not changes of the data.
constexpr std::uint32_t kChangeMask =
    IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

bool IsDots(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// The root folder already ends in its separator: "/" and "a" give "/a", while "/data" and "a" give
// "/data/a".
std::string Join(const std::string& folder, const char* name) {
  return folder == "/" ? folder + name : folder + "/" + name;
}

}  // namespace

FolderWatch::~FolderWatch() { Close(); }

// Closes any earlier watch first, so a refused folder leaves the object unarmed rather than still
// watching the old one.
bool FolderWatch::Arm(const char* folder, Mode mode, std::uint32_t scanIntervalMs) {
  Close();
  if (folder == nullptr || *folder == '\0') return false;
  std::string root = folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  struct stat st;
  if (stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  m_sRoot = std::move(root);
  m_uScanIntervalMs = scanIntervalMs;
  m_bArmed = true;
  if (mode == Mode::PollTimes) {
    StartPolling();
    return true;
  }
  m_eMode = Mode::Notify;
  m_iNotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // No instance left, or no watch left for the whole tree: compare times instead.
  if (m_iNotify < 0 || !AddTree(m_sRoot)) StartPolling();
  return true;
}

void FolderWatch::Close() {
  if (m_iNotify >= 0) close(m_iNotify);
  m_iNotify = -1;
  m_mWatches.clear();
  m_oSnapshot.clear();
  m_sRoot.clear();
  m_eMode = Mode::Notify;
  m_bArmed = false;
}

// Recursive: false means some folder could not get a watch, and the callers then switch the whole
// tree to polling.
bool FolderWatch::AddTree(const std::string& folder) {
  int wd = inotify_add_watch(m_iNotify, folder.c_str(), kChangeMask | IN_ONLYDIR);
  if (wd < 0) {
    // A folder that went away meanwhile needs no watch; anything else (no watches left) does.
    return errno == ENOENT || errno == ENOTDIR;
  }
  m_mWatches[wd] = folder;
  // The listing comes after the watch is placed, so a subfolder created meanwhile is either listed
  // here or announced by an event.
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return true;
  bool ok = true;
  while (dirent* e = readdir(dir)) {
    if (IsDots(e->d_name)) continue;
    std::string sub = Join(folder, e->d_name);
    bool isDir = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN) {
      // Links are not followed: a link back up the tree would never end.
      struct stat st;
      isDir = lstat(sub.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    if (isDir && !AddTree(sub)) {
      ok = false;
      break;
    }
  }
  closedir(dir);
  return ok;
}

bool FolderWatch::Poll() {
  if (!m_bArmed) return false;
  return m_eMode == Mode::Notify ? PollNotify() : PollTimes();
}

bool FolderWatch::PollNotify() {
  bool changed = false;
  bool rebuild = false;
  alignas(inotify_event) char buf[16 * 1024];
  for (;;) {
    ssize_t n = read(m_iNotify, buf, sizeof(buf));
    if (n < 0 && errno == EINTR) continue;
    // The descriptor is non-blocking, so an empty queue ends the loop here instead of waiting.
    if (n <= 0) break;
    for (char* p = buf; p < buf + n;) {
      auto* ev = reinterpret_cast<inotify_event*>(p);
      // Records vary in length: the header is followed by len bytes of padded name.
      p += sizeof(inotify_event) + ev->len;
      if (ev->mask & IN_Q_OVERFLOW) {
        // Events were lost, among them perhaps new folders that need watches.
        changed = rebuild = true;
        continue;
      }
      if (ev->mask & IN_IGNORED) {
        // The kernel has dropped this watch, for instance because its folder was deleted, so its
        // path goes too.
        m_mWatches.erase(ev->wd);
        continue;
      }
      if (ev->mask & kChangeMask) changed = true;
      if ((ev->mask & IN_ISDIR) == 0 || ev->len == 0) continue;
      if (ev->mask & IN_MOVED_FROM) {
        // The watches below a moved folder keep their old paths; start afresh.
        rebuild = true;
      } else if (ev->mask & (IN_CREATE | IN_MOVED_TO)) {
        auto it = m_mWatches.find(ev->wd);
        if (it != m_mWatches.end() && !AddTree(Join(it->second, ev->name))) {
          StartPolling();
          // StartPolling has closed the descriptor being read, so the remaining events must not be
          // handled.
          return true;
        }
      }
    }
  }
  if (rebuild) {
    // Closing the instance releases all its watches at once; the tree is then walked again from
    // the root.
    close(m_iNotify);
    m_mWatches.clear();
    m_iNotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_iNotify < 0 || !AddTree(m_sRoot)) StartPolling();
  }
  return changed;
}

void FolderWatch::StartPolling() {
  if (m_iNotify >= 0) close(m_iNotify);
  m_iNotify = -1;
  m_mWatches.clear();
  m_eMode = Mode::PollTimes;
  m_oSnapshot.clear();
  // This scan is the baseline: PollTimes reports only differences from it.
  Scan(m_sRoot, &m_oSnapshot);
  m_uLastScan = MilliClock();
}

bool FolderWatch::PollTimes() {
  std::uint32_t now = MilliClock();
  // Unsigned subtraction survives the clock's wrap: a last scan at 4294967290 and now at 10 give
  // 16 ms elapsed.
  if (now - m_uLastScan < m_uScanIntervalMs) return false;
  m_uLastScan = now;
  Snapshot fresh;
  Scan(m_sRoot, &fresh);
  bool changed = fresh != m_oSnapshot;
  m_oSnapshot.swap(fresh);
  return changed;
}

void FolderWatch::Scan(const std::string& folder, Snapshot* out) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (dirent* e = readdir(dir)) {
    if (IsDots(e->d_name)) continue;
    std::string path = Join(folder, e->d_name);
    struct stat st;
    // An entry that vanished since the listing is left out, which itself shows as a difference
    // from the previous snapshot.
    if (lstat(path.c_str(), &st) != 0) continue;
    Stamp& s = (*out)[path];
    s.sec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    s.nsec = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    s.size = static_cast<std::uint64_t>(st.st_size);
    // Tells apart a file replaced by another of equal size and time.
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    if (S_ISDIR(st.st_mode)) Scan(path, out);
  }
  closedir(dir);
}

}  // namespace zsys

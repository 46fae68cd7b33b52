#pragma once
// Change watch over a folder tree, polled without waiting: the engine asks once per frame
// whether anything below its data root was written, created, deleted or renamed.

#include <cstdint>
#include <map>
#include <string>

namespace zsys {

class FolderWatch {
 public:
  enum class Mode {
    // Kernel notifications, one watch per folder of the tree.
    Notify,
    // Modification times of every entry compared between scans; taken by Notify when the
    // system has no watches left.
    PollTimes,
  };

  FolderWatch() = default;
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  ~FolderWatch();

  // Starts watching `folder` and everything below it. `scanIntervalMs` spaces the scans of the
  // PollTimes mode (a tree scan costs far more than a frame should).
  bool Arm(const char* folder, Mode mode = Mode::Notify, std::uint32_t scanIntervalMs = 1000);
  // True once for every batch of changes since the previous call; never blocks.
  bool Poll();
  void Close();

  bool IsArmed() const { return m_bArmed; }

 private:
  struct Stamp {
    std::int64_t sec = 0;
    std::int64_t nsec = 0;
    std::uint64_t size = 0;
    std::uint64_t inode = 0;
    bool operator==(const Stamp&) const = default;
  };
  using Snapshot = std::map<std::string, Stamp>;

  bool AddTree(const std::string& folder);
  bool PollNotify();
  bool PollTimes();
  void StartPolling();
  static void Scan(const std::string& folder, Snapshot* out);

  std::string m_sRoot;
  int m_iNotify = -1;
  std::map<int, std::string> m_mWatches;
  Mode m_eMode = Mode::Notify;
  bool m_bArmed = false;
  std::uint32_t m_uScanIntervalMs = 1000;
  std::uint32_t m_uLastScan = 0;
  Snapshot m_oSnapshot;
};

}  // namespace zsys

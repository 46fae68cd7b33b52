/*
 * Makes uniquely named empty files inside one private folder, which is created on first need and
 * remembered for later calls.
 */
#include "platform/files/zsysTemp.h"

#include <unistd.h>

#include <cstdlib>

namespace zsys {

std::string PrivateTempFolder() {
  static std::string s_folder;
  if (!s_folder.empty()) return s_folder;
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  folder += "zProject-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return {};
  // Stored only after success, so a failed attempt leaves it empty and the next call tries again.
  s_folder = folder + '/';
  return s_folder;
}

std::string MakeTempFile(const char* prefix) {
  const std::string folder = PrivateTempFolder();
  if (folder.empty()) return {};
  std::string path = folder + prefix + "XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return {};
  close(fd);
  return path;
}

}  // namespace zsys

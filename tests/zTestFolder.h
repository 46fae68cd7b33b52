#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class zTestFolder {
 public:
  zTestFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ztest-XXXXXX").string();
    if (mkdtemp(tmpl.data()) != nullptr) m_sPath = tmpl;
  }
  ~zTestFolder() {
    std::error_code ec;
    if (!m_sPath.empty()) {
      // Read-only entries made by a test must not keep the tree alive.
      for (auto& e : std::filesystem::recursive_directory_iterator(m_sPath, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
      std::filesystem::remove_all(m_sPath, ec);
    }
  }
  zTestFolder(const zTestFolder&) = delete;
  zTestFolder& operator=(const zTestFolder&) = delete;

  // The folder with its trailing '/', so that names can be appended.
  std::string Path() const { return m_sPath + "/"; }
  std::string operator/(const std::string& name) const { return Path() + name; }

  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }

 private:
  std::string m_sPath;
};

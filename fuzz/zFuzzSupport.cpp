/*
 * Gives the fuzz targets a place for files on disk, cuts their input into parts and readies the
 * class registry. The scratch folder is the one object kept here between inputs, so a target that
 * writes the same name again replaces the previous input's file. Parts are views into the input
 * and copy nothing.
 */
#include "zFuzzSupport.h"

#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClassLister.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zfuzz {

namespace {

struct zSScratch {
  std::string m_sPath;
  zSScratch() {
    // Memory-backed where there is such a folder: the loaders' saves flush every file to disk,
    // which would cost more than the rest of an input.
    std::error_code error;
    // The error_code overload turns a failed check into false instead of an exception, so the
    // temporary folder is used.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zfuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
      std::perror("zfuzz: no scratch folder");
      std::abort();
    }
    m_sPath = pattern + "/";
  }
  ~zSScratch() {
    // With an error_code remove_all reports failure without throwing; an exception leaving a
    // destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(m_sPath, ignored);
  }
};

}  // namespace

const std::string& ScratchFolder() {
  static const zSScratch s_scratch;
  return s_scratch.m_sPath;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size, size_t maxParts) {
  static constexpr std::string_view kSeparator = "--8<--";
  std::vector<std::string_view> parts;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  // "a\n--8<--\nb" gives "a\n" and "b". Input without a separator, or maxParts of 0 or 1, gives
  // one part.
  while (parts.size() + 1 < maxParts) {
    size_t at = rest.find(kSeparator);
    // Only a separator that stands alone on its line cuts.
    while (at != std::string_view::npos && at != 0 && rest[at - 1] != '\n') at = rest.find(kSeparator, at + 1);
    if (at == std::string_view::npos) break;
    size_t end = at + kSeparator.size();
    if (end < rest.size() && rest[end] == '\r') ++end;
    if (end < rest.size() && rest[end] == '\n') ++end;
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(end);
  }
  parts.push_back(rest);
  return parts;
}

zCString TextOf(std::string_view bytes) {
  const std::string copy(bytes);
  zCStringView view;
  view.SetStd(copy);
  return zCString(view);
}

zCString TextOf(const uint8_t* data, size_t size) {
  return TextOf(std::string_view(reinterpret_cast<const char*>(data), size));
}

void BuildProgramRegistry() {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Initializing comes before the static constructors; later calls return here.
  if (lister.HasInitializedClasses()) return;
  lister.InitializeRegisteredMetaClasses();
  lister.InvokeStaticConstructors();
}

}  // namespace zfuzz

// Archives: a data root of a few folders in which one folder's "Archive.ini" is the first part of the
// input, and "-override@" options, one per line, the second. The root is scanned, the overrides
// followed and streams searched; everything is torn down after each input.
#include "zFuzzSupport.h"

#include "common/files/zArchive.h"

#include <filesystem>

namespace {

std::string& DataRoot() {
  static std::string s_root;
  return s_root;
}

void Make(const std::string& relative) {
  const std::string path = DataRoot() + relative;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  zfuzz::WriteFile(path, "x");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  DataRoot() = zfuzz::ScratchFolder() + "data/";
  Make("@UI/a.png");
  Make("@UI/sub/b.png");
  Make("Skip/_ignore_");
  Make("Extra/f.png");
  Make("Other/g.png");
  Make("_Cooking/UI/a.png.Texture.gen");
  Make("Eager/e.png");
  // A link back up: a scan that followed it would list the root again at every level.
  std::error_code ec;
  std::filesystem::create_directory_symlink("..", DataRoot() + "Extra/loop", ec);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = zfuzz::SplitParts(data, size, 2);
  if (!zfuzz::WriteFile(DataRoot() + "Eager/Archive.ini", parts[0])) return 0;

  std::vector<std::string> arguments = {"voidhaul"};
  if (parts.size() > 1) {
    std::string_view rest = parts[1];
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      arguments.emplace_back(rest.substr(0, end));
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
  }
  std::vector<const zCharA*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());

  zSetDataRoot(zCStringView::FromSz(DataRoot().c_str()));
  zParseOverrideOptions(zInt(argv.size()), argv.data());
  zSetArchiveScanFlag((size & 1) != 0);
  zScanArchiveFolders(zEmptyViewA);
  for (const zSArchiveOverride& pair : zGetArchiveOverrides()) {
    for (const zCString* name : {&pair.m_sArchiveName, &pair.m_sFolderName}) {
      zCArchive* archive = zFindArchive(*name, true);
      if (archive) archive->FindStream("a.png"_zl);
    }
  }
  for (const zCStringView name : {"UI"_zl, "Eager"_zl, "Extra"_zl, ">DEFRSC"_zl}) {
    zCArchive* archive = zFindArchive(name, true);
    if (archive) archive->FindStream("sub/b.png"_zl);
  }
  zFindStreamBySuffix("g.png"_zl);
  zDestroyAllArchives();
  zClearArchiveOverrides();
  zSetArchiveScanFlag(false);
  return 0;
}

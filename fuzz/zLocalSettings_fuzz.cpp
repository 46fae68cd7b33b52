// Local settings: the input read from memory, then as "LocalSettings.sav" of the save folder into
// settings reset to their defaults, as the game does at start-up.
#include "zFuzzSupport.h"

#include "game/records/zSaveFolder.h"
#include "game/records/zVhLocalSettings.h"

#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  zVhSetSaveRootFolder(zCStringView::FromSz(zfuzz::ScratchFolder().c_str()));
  std::filesystem::create_directories(zfuzz::ScratchFolder() + "Save");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    zCVhLocalSettings settings;
    settings.LoadFromMemory(data, size);
  }
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!zfuzz::WriteFile(zfuzz::ScratchFolder() + "Save/LocalSettings.sav", bytes)) return 0;
  zCVhLocalSettings settings;
  settings.ResetToDefaults();
  settings.Load();
  return 0;
}

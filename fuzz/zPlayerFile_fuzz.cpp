// Player files: the input read as a profile from memory under each format flag (the file's first
// bytes may choose the other loader), then as the file "Fuzz.sav" of the player folder through the
// path the main menu takes, into a profile reset first as the menu's scan does.
#include "zFuzzSupport.h"

#include "game/records/zSaveFolder.h"
#include "game/records/zVhPlayer.h"

#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  zVhSetSaveRootFolder(zCStringView::FromSz(zfuzz::ScratchFolder().c_str()));
  std::filesystem::create_directories(zfuzz::ScratchFolder() + "Save/Player");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool binary : {false, true}) {
    zCVhPlayer player;
    if (player.LoadFromMemory(data, size, binary)) player.GetReputation();
  }
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!zfuzz::WriteFile(zfuzz::ScratchFolder() + "Save/Player/Fuzz.sav", bytes)) return 0;
  zCVhPlayer player;
  player.ResetProgress();
  player.Load("Fuzz.sav"_zl, true);
  return 0;
}

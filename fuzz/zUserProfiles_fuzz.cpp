// User profiles: the input is the profile file in the user's data folder, loaded into a new
// container, then through the start-up path that keeps a bad file aside and writes a new one.
#include "zFuzzSupport.h"

#include "engine/app/zUserProfiles.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  setenv("XDG_DATA_HOME", zfuzz::ScratchFolder().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = zUserProfiles::GetFolder().GetText();
  std::filesystem::create_directories(folder);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!zfuzz::WriteFile(folder + "UserProfiles.zb", bytes)) return 0;
  {
    zCLocalGameInfo container;
    if (zUserProfiles::Load(container) && container.GetCurrentProfile()) container.GetCurrentProfile()->m_sName.GetLength();
  }
  {
    zCLocalGameInfo container;
    zUserProfiles::EnsureLoaded(container);
  }
  return 0;
}

// Sprite sheets: the input as a sheet file, loaded into a sheet made by its manager, every
// animation read asked for its frames at a few times, then the sheet unloaded.
#include "zFuzzSupport.h"

#include "engine/particles/zSpriteSheet.h"
#include "zTestResources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zfuzz::ScratchFolder() + "sheet.ini";
  if (!zfuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  zIResourceManager& manager = zTestResourceManager<zCSpriteSheet>();
  auto* sheet = static_cast<zCSpriteSheet*>(manager.CreateResource());
  sheet->LoadFile(zCString(path.c_str()));
  for (auto& [name, anim] : sheet->m_oAnims) {
    for (zFloat time : {-1.0f, 0.0f, 0.5f, 1e9f}) {
      anim.GetFrame(time);
      anim.IsFinished(time);
    }
    anim.GetDuration();
  }
  sheet->Unload();
  manager.DestroyResource(sheet);
  return 0;
}

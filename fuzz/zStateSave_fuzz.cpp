// State saves: the input read as a save file from memory in both object formats, into a save that
// holds entries already (a failed read must leave them), then applied to a scene without stores and
// named, as the debugger's views would.
#include "zFuzzSupport.h"

#include "engine/game/zGameScene.h"
#include "engine/scene/zStateSave.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool binary : {false, true}) {
    zCGameScene scene;
    zCStateSave save;
    save.SetScene(&scene);
    auto* held = zNewOwnedItem<zCMultiStateSaveEntry>();
    held->SetOwner(&save);
    save.m_vpMultiEntries.Append(held);
    if (!save.LoadFromMemory(data, size, binary)) continue;
    zCString name;
    for (zCMonoStateSaveEntry* entry : save.m_vpMonoEntries) {
      entry->GetDebugName(name);
      for (zCMonoStateSaveEntryItem* item : entry->m_vpItems) item->GetDebugName(name);
    }
    save.Collect();
    save.Save(nullptr);
    save.Apply(nullptr);
  }
  return 0;
}

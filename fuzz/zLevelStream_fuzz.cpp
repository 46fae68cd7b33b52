// Level streams from memory: the bytes read as a game stream's cooked buffer and as a level file's
// text, asking for every subset of identifier, links and level in turn (the first byte picks the
// subset: each reader stops at another place), and as a master level handed to a scene's level
// manager, whose links name files that are not there. The objects read are the caller's and
// destroyed.
#include "zFuzzSupport.h"

#include "common/reflection/zTextLoader.h"
#include "common/streams/zMemoryStream.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zLevelStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t subset = data[0];
  const uint8_t* bytes = data + 1;
  const zUInt32 length = zUInt32(size - 1);
  {
    zCGameLevelIdentifier id;
    zCGameLevelLinks links;
    zCGameLevel level;
    zCMemoryReader reader(bytes, length);
    zReadLevelStreamFromBuffer(reader, subset & 1 ? &id : nullptr, subset & 2 ? &links : nullptr, subset & 4 ? &level : nullptr);
  }
  {
    zCGameLevelIdentifier id;
    zCGameLevelLinks links;
    zCGameLevel level;
    zCTStringTextFile text(zfuzz::TextOf(bytes, length));
    zCTextLoader loader;
    if (loader.Open(text))
      zSerializeGameLevelStream(loader, subset & 1 ? &id : nullptr, subset & 2 ? &links : nullptr, subset & 4 ? &level : nullptr);
  }
  {
    zCGameScene scene;
    zCResourceRefPath path;
    path.Set("Levels"_zl, "fuzz.level.zt"_zl);
    zCMemoryReader reader(bytes, length);
    if (scene.m_oLevelManager.LoadMasterFromStream(path, reader)) scene.m_oLevelManager.UnloadMaster(path, true);
  }
  return 0;
}

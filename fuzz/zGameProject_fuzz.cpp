// Game projects: the input read as a project list in the text object format into a project that
// holds entries already (the load empties it first), then every entry and sibling walked, the
// project saved again and an entry added, as the editor would.
#include "zFuzzSupport.h"

#include "engine/scene/zGameProject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCGameProject project;
  project.AddLevel();
  project.LoadFromMemory(data, size);
  zUInt32 words = 0;
  for (zUInt i = 0; zCGameProjectLevel* level = project.GetLevelAt(i); ++i) {
    for (zCGameProjectLevel* sibling : level->m_vpLoadedSiblings) words ^= sibling->m_oId.m_u32Val1;
    for (zCGameProjectLevel* sibling : level->m_vpAccessibleSiblings) words ^= sibling->m_oId.m_u32Val2;
  }
  zCString text;
  project.SaveToText(text);
  project.AddLevel();
  return int(words & 0);
}

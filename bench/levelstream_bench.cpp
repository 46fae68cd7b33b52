// Reading a level of 10,000 game objects, each with a name and its flags, from a game stream's
// cooked buffer and, as the named alternative, from the same level's text file, in turns in one
// run. Counters: "binary_over_text" (buffer time / text-file time) and the objects read per second
// by each road.
#include "common/files/zArchive.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoGraph.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zLevelStream.h"
#include "zBenchLevels.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr int kObjects = 10000;

class BenchLevelGo : public zCGameObject {
  Z_REFLECT_OBJECT(BenchLevelGo, zCGameObject, 0x7E572201, concrete)
};

void ReadLevel(const zCGameStream& stream) {
  zCGameLevel level;
  if (!zReadGameStreamLevel(stream, nullptr, nullptr, &level) || level.m_vpGos.GetCount() != kObjects) std::abort();
  benchmark::DoNotOptimize(level.m_vpGos.GetItems());
}

void BM_ReadLevelFromGameStream(benchmark::State& state) {
  zbench::BuildLevelRegistry(Z_META_ANNOUNCE(BenchLevelGo));
  char folder[] = "/tmp/levelstream_benchXXXXXX";
  if (!mkdtemp(folder)) std::abort();
  const std::string path = std::string(folder) + "/big.level.zt";
  {
    zCGameLevelIdentifier id;
    zCGameLevelLinks links;
    zCGameLevel level;
    for (int i = 0; i < kObjects; ++i) {
      auto* object = static_cast<BenchLevelGo*>(zNewInstance(*BenchLevelGo::GetStaticMetaClass()));
      object->m_sGoName = zCString(("Object " + std::to_string(i)).c_str());
      level.m_vpGos.Append(object);
    }
    if (!zSaveLevelStreamText(path.c_str(), false, &id, &links, &level)) std::abort();
  }
  // The converted stream keeps the level as cooked binary; the uncooked one reads the text file.
  zSArchiveStream entry;
  entry.m_sFilePath = zCStringView::FromSz(path.c_str());
  entry.m_sName = "big.level.zt"_zl;
  auto* cooked = static_cast<zCGameStream*>(zGetGameStreamManager().CreateResource());
  auto* text = static_cast<zCGameStream*>(zGetGameStreamManager().CreateResource());
  cooked->m_pStream = text->m_pStream = &entry;
  text->m_uLoadFlags = zRESOURCE_NO_COOKED_COPY;
  if (!cooked->LoadFromSource() || !text->LoadFromSource() || cooked->m_aBuffer.IsEmpty()) std::abort();

  double binary = 0, fromText = 0;
  for (auto _ : state) {
    binary += zbench::Seconds([&] { ReadLevel(*cooked); });
    fromText += zbench::Seconds([&] { ReadLevel(*text); });
  }
  const double objects = double(kObjects) * double(state.iterations());
  state.counters["binary_over_text"] = binary / fromText;
  state.counters["binary_objects_per_s"] = objects / binary;
  state.counters["text_objects_per_s"] = objects / fromText;

  cooked->m_pStream = text->m_pStream = nullptr;
  zGetGameStreamManager().DestroyResource(cooked);
  zGetGameStreamManager().DestroyResource(text);
  std::remove(path.c_str());
  rmdir(folder);
}

}  // namespace

BENCHMARK(BM_ReadLevelFromGameStream)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// Loading and unloading a master level with two siblings and two dependencies, five levels of
// 1,000 game objects each, through a scene's level manager (records, counts, attaching the levels
// and registering their objects, then the release), and, as the named alternative, reading the same
// five levels from their game streams' buffers with zReadGameStreamLevel alone, in turns in one
// run. Counters: "manager_over_read" (manager time / read time) and the levels per second of each.
#include "common/files/zArchive.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameLevelManager.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zGoGraph.h"
#include "engine/game/zLevelStream.h"
#include "zBenchLevels.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kObjectsPerLevel = 1000;

class BenchManagedGo : public zCGameObject {
  Z_REFLECT_OBJECT(BenchManagedGo, zCGameObject, 0x7E572301, concrete)
};

zCResourceUniqueId BenchLevelId(const std::string& name, zUInt32 id) {
  zCResourceUniqueId ref;
  ref.m_oRef.Set("Levels"_zl, zCString((name + ".level.zt").c_str()));
  ref.m_oId.m_u32Val1 = id;
  return ref;
}

void WriteBenchLevel(const std::string& folder, const std::string& name, zUInt32 id, const std::vector<std::string>& siblings,
                     const std::vector<std::string>& dependencies) {
  zCGameLevelIdentifier ident;
  ident.m_oIdentifier = BenchLevelId(name, id);
  ident.m_sLevelShortId = zCString(name.c_str());
  zCGameLevelLinks links;
  for (const std::string& s : siblings) links.m_vSiblings.Append(BenchLevelId(s, 0));
  for (const std::string& d : dependencies) links.m_vDependencies.Append(BenchLevelId(d, 0));
  zCGameLevel level;
  for (int i = 0; i < kObjectsPerLevel; ++i) {
    auto* object = static_cast<BenchManagedGo*>(zNewInstance(*BenchManagedGo::GetStaticMetaClass()));
    object->m_sGoName = zCString(("Object " + std::to_string(i)).c_str());
    level.m_vpGos.Append(object);
  }
  if (!zSaveLevelStreamText((folder + "/Levels/" + name + ".level.zt").c_str(), false, &ident, &links, &level)) std::abort();
}

void BM_LoadAndUnloadAMasterWithItsLinks(benchmark::State& state) {
  zbench::BuildLevelRegistry(Z_META_ANNOUNCE(BenchManagedGo));
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("levelmanager_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "Levels");
  std::ofstream(root / "Levels/Archive.ini") << "[Updates]\nLoadOnDemand=0\n";
  const std::vector<std::string> names = {"M", "S1", "S2", "D1", "D2"};
  WriteBenchLevel(root.string(), "M", 1, {"S1", "S2"}, {"D1", "D2"});
  for (zUInt32 i = 1; i < names.size(); ++i) WriteBenchLevel(root.string(), names[i], i + 1, {}, {});
  const zCString previousRoot = zGetDataRoot();
  zSetDataRoot(zCStringView::FromSz((root.string() + "/").c_str()));
  zScanArchiveFolders(zEmptyViewA);

  // The game streams stay loaded for both roads: each is converted once, here.
  std::vector<zCResourceHandle> streams(names.size());
  std::vector<zCResourceRefPath> paths;
  for (size_t i = 0; i < names.size(); ++i) {
    paths.push_back(BenchLevelId(names[i], 0).m_oRef);
    zGetGameStream(streams[i], paths[i]);
    auto* stream = static_cast<zCGameStream*>(streams[i].Peek());
    if (!stream || stream->m_aBuffer.IsEmpty()) std::abort();
  }

  zCGameScene scene;
  double managed = 0, read = 0;
  for (auto _ : state) {
    managed += zbench::Seconds([&] {
      if (!scene.m_oLevelManager.LoadMaster(paths[0], true) || scene.m_oLevelManager.GetCount() != names.size()) std::abort();
      scene.m_oLevelManager.UnloadMaster(paths[0], true);
      if (scene.m_oLevelManager.GetCount() != 0) std::abort();
    });
    read += zbench::Seconds([&] {
      for (const zCResourceHandle& handle : streams) {
        zCGameLevelIdentifier id;
        zCGameLevelLinks links;
        zCGameLevel level;
        if (!zReadGameStreamLevel(*static_cast<zCGameStream*>(handle.Peek()), &id, &links, &level)) std::abort();
        benchmark::DoNotOptimize(level.m_vpGos.GetItems());
      }
    });
  }
  const double levels = double(names.size()) * double(state.iterations());
  state.counters["manager_over_read"] = managed / read;
  state.counters["manager_levels_per_s"] = levels / managed;
  state.counters["read_levels_per_s"] = levels / read;

  streams.clear();
  zGetGameStreamManager().DestroyAll();
  zDestroyAllArchives();
  zSetDataRoot(previousRoot);
  std::filesystem::remove_all(root);
}

}  // namespace

BENCHMARK(BM_LoadAndUnloadAMasterWithItsLinks)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

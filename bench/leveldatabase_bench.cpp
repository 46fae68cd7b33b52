// Scanning a data root of 1,000 level files of 20 game objects each with the level database (the
// identifier of each file only), and, as the named alternative, reading the same files whole with
// zReadLevelStreamFromText, in turns in one run. Counters: "scan_over_read" (scan time / read
// time) and the files per second of each.
#include "common/files/zArchive.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zLevelStream.h"
#include "engine/scene/zGameLevelDatabase.h"
#include "zBenchLevels.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLevelFiles = 1000;
constexpr int kObjectsPerLevel = 20;

// Adds no fields of its own: it gives the reflection system a concrete class that zNewInstance can
// create, so it has to be announced to the registry before the first object is made.
class BenchDatabaseGo : public zCGameObject {
  Z_REFLECT_OBJECT(BenchDatabaseGo, zCGameObject, 0x7E572401, concrete)
};

void BM_ScanADataRootOfLevels(benchmark::State& state) {
  zbench::BuildLevelRegistry(Z_META_ANNOUNCE(BenchDatabaseGo));
  // The process id in the folder name keeps two runs at the same time from writing into, or
  // deleting, each other's levels.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("leveldatabase_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "Levels");
  // The unnamed stream closes at the end of this statement, so the file is complete on disk before
  // the archive scan further down.
  std::ofstream(root / "Levels/Archive.ini") << "[Updates]\nLoadOnDemand=0\n";
  std::vector<std::string> files;
  for (int n = 0; n < kLevelFiles; ++n) {
    const std::string name = "level" + std::to_string(n) + ".level.zt";
    zCGameLevelIdentifier ident;
    ident.m_oIdentifier.m_oRef.Set("Levels"_zl, zCStringView::FromSz(name.c_str()));
    // Identifiers run from 1 to 1000, so each file has its own and none is 0.
    ident.m_oIdentifier.m_oId.m_u32Val1 = zUInt32(n + 1);
    zCGameLevelLinks links;
    zCGameLevel level;
    for (int i = 0; i < kObjectsPerLevel; ++i) {
      auto* object = static_cast<BenchDatabaseGo*>(zNewInstance(*BenchDatabaseGo::GetStaticMetaClass()));
      object->m_sGoName = zCString(("Object " + std::to_string(i)).c_str());
      level.m_vpGos.Append(object);
    }
    files.push_back((root / "Levels" / name).string());
    if (!zSaveLevelStreamText(files.back().c_str(), false, &ident, &links, &level)) std::abort();
  }
  // Kept so that the root in force before the benchmark can be put back at the end.
  const zCString previousRoot = zGetDataRoot();
  zSetDataRoot(zCStringView::FromSz((root.string() + "/").c_str()));
  zScanArchiveFolders(zEmptyViewA);

  double scan = 0, read = 0;
  for (auto _ : state) {
    scan += zbench::Seconds([&] {
      // A new database in each pass makes the scan happen again; its construction and destruction
      // both fall inside the timed span.
      zCGameLevelDatabase database;
      if (database.GetRecords().GetCount() != zUInt(kLevelFiles)) std::abort();
    });
    read += zbench::Seconds([&] {
      for (const std::string& file : files) {
        // Declared inside the loop, so every file is read into empty objects and their destruction
        // counts towards the read time.
        zCGameLevelIdentifier id;
        zCGameLevelLinks links;
        zCGameLevel level;
        if (!zReadLevelStreamFromText(file.c_str(), &id, &links, &level)) std::abort();
        benchmark::DoNotOptimize(level.m_vpGos.GetItems());
      }
    });
  }
  // Files handled by each road over the whole run: 5 iterations give 5,000, and 0.5 s of scanning
  // would then report 10,000 files per second.
  const double count = double(kLevelFiles) * double(state.iterations());
  state.counters["scan_over_read"] = scan / read;
  state.counters["scan_files_per_s"] = count / scan;
  state.counters["read_files_per_s"] = count / read;

  zDestroyAllArchives();
  zSetDataRoot(previousRoot);
  std::filesystem::remove_all(root);
}

}  // namespace

// The unit affects only the reported iteration time, which covers scan and read together; the
// counters are worked out from seconds.
BENCHMARK(BM_ScanADataRootOfLevels)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// What an object of a level costs the running program: the sample data root is written beside this
// program, where the program's data-root search finds it, and the program runs until it has drawn
// three frames with its menu level loaded, once as written and once with 10,000 more asteroid objects over the one asteroid
// geometry. Each run is a child process of its own, so that each peak resident size is its run's.
// Counters: "bytes_per_object" (the difference of the two peaks over 10,000), the large run's peak
// over the sample run's ("large_over_sample"), and the load of the large level from its text file over
// reading that file whole ("load_over_readwhole"); the menu level's object count in each run
// ("sample_objects", "large_objects"), the large run failing unless its frames drew the written level.
#include "tools/zSampleData.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zResource.h"
#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zLevelStream.h"
#include "engine/game/zGameLevelManager.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhProgramStart.h"
#include "game/flow/zVhRootGs.h"
#include "zBenchProgram.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr zUInt32 kCopies = 10000;
constexpr int kFrames = 3;
// The logos and the loading screen come first; a run that never shows the menu level ends here.
constexpr int kMaxFrames = 5000;
constexpr int kLoads = 3;

int g_frames = 0;
int g_allFrames = 0;
zUInt32 g_levelObjects = 0;

// The menu level is loaded only after the logos and the loading screen: a peak taken before it
// measures no object of the level at all. Its object count, 0 until it is loaded.
zUInt32 MenuLevelObjects(zIGame& game) {
  const zIGameState* root = game.GetState(0);
  const zCVhGameScene* scene = root ? zGetRootGameScene(*root) : nullptr;
  if (!scene) return 0;
  for (const zCStreamedLevel* record = scene->m_oLevelManager.GetFirst(); record; record = record->GetNext())
    if (record->m_oPath.m_sStream.EndsWith("MenuBg.level.zt"_zl)) return record->m_oLevel.m_vpGos.GetCount();
  return 0;
}

void RenderAndCount(zCGfxView& view, zIGame& game) {
  zRenderGameViewLayers(view, game);
  if (g_frames == 0) g_levelObjects = MenuLevelObjects(game);
  if (g_frames > 0 || g_levelObjects > 0) ++g_frames;
  if (g_frames == kFrames || ++g_allFrames == kMaxFrames)
    if (zIEngine* engine = zGetEngine()) engine->m_bQuit = 1;
}

// The peak resident size of this process in bytes, from /proc.
double PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "VmHWM:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024.0;
    }
  return 0;
}

// The peak, and the number of objects the menu level held when its frames were drawn.
bool RunProgram(double (&out)[2]) {
  char name[] = "voidhaul";
  char* args[] = {name, nullptr};
  if (zVhRunProgram(1, args, &RenderAndCount) != 0 || g_frames < kFrames) return false;
  out[0] = PeakResidentBytes();
  out[1] = g_levelObjects;
  return true;
}

// The level from its text file, without a cooked copy, against its bytes read whole, in turns.
bool TimeLevelLoad(const std::string& path, double (&out)[2]) {
  zStartSampleDataRegistry();
  zSArchiveStream entry;
  entry.m_sFilePath = zCStringView::FromSz(path.c_str());
  entry.m_sName = "MenuBg.level.zt"_zl;
  bool ok = true;
  for (int i = 0; i < kLoads && ok; ++i) {
    out[0] += zbench::Seconds([&] {
      auto* stream = static_cast<zCGameStream*>(zGetGameStreamManager().CreateResource());
      stream->m_pStream = &entry;
      stream->m_uLoadFlags = zRESOURCE_NO_COOKED_COPY;
      zCGameLevel level;
      ok = stream->LoadFromSource() && zReadGameStreamLevel(*stream, nullptr, nullptr, &level) &&
           level.m_vpGos.GetCount() > kCopies;
      stream->m_pStream = nullptr;
      zGetGameStreamManager().DestroyResource(stream);
    });
    out[1] += zbench::Seconds([&] {
      std::ifstream file(path, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      benchmark::DoNotOptimize(bytes.data());
      ok = ok && !bytes.empty();
    });
  }
  return ok;
}

void BM_LevelObjectMemory(benchmark::State& state) {
  std::string root;
  const char* reason = nullptr;
  if (!zbench::WriteSampleRootBeside(root, reason)) {
    state.SkipWithError(reason);
    return;
  }
  double sample[2] = {0, 0}, large[2] = {0, 0}, load[2] = {0, 0};
  bool ok = true;
  for (auto _ : state) {
    ok = ok && zbench::InChild(&RunProgram, sample);
    ok = ok && zbench::InChild(
                   [&](double (&out)[2]) {
                     zStartSampleDataRegistry();
                     std::string path;
                     // The level's cooked copy would stand for the written level until its next load.
                     zRemoveDirectoryTree(zCStringView::FromSz((root + "_Cooking/Zt/").c_str()), true);
                     return zWriteMenuLevelWithAsteroids(root, kCopies, &path) && TimeLevelLoad(path, out);
                   },
                   load);
    ok = ok && zbench::InChild(&RunProgram, large);
  }
  // The large run measured must have drawn the written level, not the sample's own.
  if (ok && large[1] < sample[1] + kCopies) {
    state.SkipWithError("the large run drew its frames before its level's added objects were loaded");
    zRemoveDirectoryTree(zCStringView::FromSz(root.c_str()), true);
    return;
  }
  zRemoveDirectoryTree(zCStringView::FromSz(root.c_str()), true);
  if (!ok) {
    state.SkipWithError("a run failed");
    return;
  }
  state.counters["bytes_per_object"] = (large[0] - sample[0]) / kCopies;
  state.counters["large_over_sample"] = large[0] / sample[0];
  state.counters["sample_peak_mb"] = sample[0] / 1048576.0;
  state.counters["large_peak_mb"] = large[0] / 1048576.0;
  state.counters["sample_objects"] = sample[1];
  state.counters["large_objects"] = large[1];
  state.counters["load_over_readwhole"] = load[0] / load[1];
}

}  // namespace

BENCHMARK(BM_LevelObjectMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();

// The HUD's load sweep over the game's static picture references of the sample data root, against
// loading the same files by path in a plain loop, as code without the references would. Each pass
// starts with nothing loaded: both let go of their pictures and the unused ones are purged. The
// counter "sweep_over_paths" is sweep time / loop time, both measured in the same run.
#include "zBenchRegistry.h"
#include "common/files/zArchive.h"
#include "common/files/zLocalText.h"
#include "common/files/zResource.h"
#include "engine/render/zFont.h"
#include "engine/render/zTexture.h"
#include "game/hud/zVhStaticPictures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

void StartData() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zIApiObject),    Z_META_ANNOUNCE(zCTexture),     Z_META_ANNOUNCE(zCFont),
      Z_META_ANNOUNCE(zCLocalText),    zTResourceRefAnnouncement<zCTexture>(), zTResourceRefAnnouncement<zCFont>(),
  };
  if (!zbench::BuildRegistry(kRows)) return;
  const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
  for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
    zAddResourceManagerAttribute(*manager);
  zSetDataRoot(zCStringView::FromSz(ZBENCH_DATA_ROOT));
  zSetArchiveScanFlag(true);
  zScanArchiveFolders(zCStringView());
  zBindStaticResourceClasses();
}

void BM_StaticPictureSweep(benchmark::State& state) {
  StartData();
  std::vector<const zCResourceRef*> paths;
  const zCTIntrusiveList<zCStaticResourceRef>& refs = zGetStaticResourceRefs();
  for (const zCStaticResourceRef* r = refs.Begin(); !refs.AtEnd(r); r = r->m_pNext)
    if (r->m_uGroup == kVhStaticResourceTag && !r->m_oRef.IsNull()) paths.push_back(&r->m_oRef);
  std::vector<zCResourceHandle> handles(paths.size());
  double sweepTime = 0, loopTime = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    zLoadStaticResources();
    sweepTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool swept = !zVhHelpPagePictures[0].m_hResource.IsEmpty();
    zReleaseStaticResources();
    zGetTextureManager().PurgeUnusedAll(true);

    start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < paths.size(); ++i) zGetTexture(handles[i], *paths[i], 0);
    loopTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool looped = !handles[0].IsEmpty();
    for (zCResourceHandle& handle : handles) handle.Release();
    zGetTextureManager().PurgeUnusedAll(true);
    if (!swept || !looped) state.SkipWithError("the pictures did not load");
  }
  state.counters["sweep_over_paths"] = sweepTime / loopTime;
  state.counters["pictures"] = double(paths.size());
}
BENCHMARK(BM_StaticPictureSweep);

}  // namespace

BENCHMARK_MAIN();

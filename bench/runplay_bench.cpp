// 10,000 frames of the play (zCVhRunPlay::Update) in a race: a ship of 60 hexes flying a long track
// with three objective loops, the three rank markers, the radar band rebuilt, the pointer's pick
// and hover, the keys and the build timers; against the same frames' zCVhRunTrack::Advance calls
// alone, to the same positions, timed in turns in the same run.
// Counters: "update_over_track" = the frames' time / the advances' time; "own_over_track" = (the
// frames' time - the advances' time) / the advances' time, the play's own cost over the track's.
#include "common/reflection/zMetaClassLister.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexGo.h"
#include "zBenchShipRun.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr zInt kSide = 10;
constexpr zInt kRows = 6;
constexpr int kFrames = 10000;
constexpr zFloat kDt = 1.0f / 60.0f;

struct zSRaceRun : zbench::zSShipRun {
  zSRaceRun() : zSShipRun(kSide, kSide) {
    library.m_apShipHexes[0].Bind(&plain, 0);
    library.m_fZeroThrustSpeed = 0.5f;
    library.m_fTwiceSpeedThrust = 3.0f;
    mission.m_iMissionType = 1;
    library.m_apMissionData.Append(&mission);
    manager.m_iMissionIndex = 0;
    ship = MakeShip(true);
    for (zInt y = 0; y < kRows; ++y) {
      for (zInt x = 0; x < kSide; ++x) {
        zCVhShipHex* hex = ship->AddHex(0, 0, zCInt2(x - kSide / 2, y - kSide / 2), true);
        if (hex && y == 0) ship->AppendCargoHex(hex);
      }
    }
    ship->m_v2RootCell = zCInt2(0, 0);
    ship->m_fSpeedRatio = 1.5f;
    manager.m_pPlayerShip = ship.get();
    track.m_fTrackLength = 1.0e9f;
    for (zFloat at : {40.0f, 90.0f, 150.0f}) track.m_aoObjectiveLoops.Append({at, 20.0f});
    zGetMaterial(material.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    play.m_pRunManager = &manager;
    play.m_pLibrary = &library;
    play.m_pPlayerShip = ship.get();
    play.m_oRadarCircleMesh.Create(&node, material, "RadarCircleMesh"_zl);
    play.m_oRadarBorderMesh.Create(&node, material, "RadarBorderCircleMesh"_zl);
    play.m_bControls = true;
  }
  ~zSRaceRun() {
    play.Stop();
    manager.m_oHudManager.SetHoveredHex(nullptr);
    play.ReleaseRadar();
    scene.FlushDeferredCalls();
    manager.m_pPlayerShip = nullptr;
    library.m_apMissionData.Clear();
    zbench::EndShip(*ship);
  }
  // The race from its start.
  void Restart() {
    play.Stop();
    play.Start();
    play.m_fChrono = 0.0f;
    std::fill(std::begin(play.m_afRankTrackPos), std::end(play.m_afRankTrackPos), 0.0f);
    track.m_fTrackPos = 0.0f;
  }

  zCVhShipHexGo plain;
  zCVhMissionDataGo mission;
  std::unique_ptr<zCVhShip> ship;
  zCTResourceRef<zCMaterial> material;
  zCBasic3dGraphNode node;
  zCVhRunPlay play;
};

void BM_RunPlayUpdate(benchmark::State& state) {
  benchmark::DoNotOptimize(zCVhShipHexGo::GetStaticMetaClass());
  benchmark::DoNotOptimize(zCMeshBuffer::GetStaticMetaClass());
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zSRaceRun run;
  if (!run.play.m_oRadarCircleMesh.HasGeometry() || run.ship->m_apCargoHexes.GetCount() != zUInt(kSide)) {
    state.SkipWithError("the ship lacks its cargo or the radar its meshes");
    return;
  }
  const zSTimePair time{kDt, 0.0f};
  std::vector<zFloat> positions(kFrames);
  double updateTime = 0, trackTime = 0;
  for (auto _ : state) {
    run.Restart();
    updateTime += zbench::Seconds([&] {
      for (int i = 0; i < kFrames; ++i) {
        run.play.Update(time);
        positions[size_t(i)] = run.track.m_fTrackPos;
      }
    });
    // Nothing is queued while the race runs; an outcome would mean the fixture is wrong.
    if (!run.scene.m_oDeferredCalls.IsEmpty()) {
      state.SkipWithError("the race ended or was lost");
      return;
    }
    run.track.m_fTrackPos = 0.0f;
    trackTime += zbench::Seconds([&] {
      for (int i = 0; i < kFrames; ++i) run.track.Advance(positions[size_t(i)], time);
    });
    benchmark::DoNotOptimize(run.play.m_afRankTrackPos);
  }
  state.counters["update_over_track"] = updateTime / trackTime;
  state.counters["own_over_track"] = (updateTime - trackTime) / trackTime;
}
BENCHMARK(BM_RunPlayUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

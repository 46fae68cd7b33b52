// One scene frame of 1,000 playing cinematic components of one bloc each, advanced through their
// class's shared per-scene updater, against the same work done by a plain loop over a std::vector
// of 1,000 cinematic players of the same one-bloc cinematics. The counter "updater_over_plainloop"
// is updater time / plain-loop time, both measured in the same run.
#include "engine/components/zGoCptCinematic.h"
#include "engine/components/zGoCptSharedUpdater.h"

#include "engine/cine/zCineBloc.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kComponents = 1000;

void BuildCinematicBenchRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCVec3),        Z_META_ANNOUNCE(zCQuaternion),
      Z_META_ANNOUNCE(zCMatrix4),      Z_META_ANNOUNCE(zICineBloc),    Z_META_ANNOUNCE(zCCinematic),
      Z_META_ANNOUNCE(zCGoComponent),  Z_META_ANNOUNCE(zCGoCptCinematic),
  };
  zbench::BuildRegistry(kRows);
}

// A bloc that stays inside its window for the whole run and adds up what it is given.
class zCBenchCptBloc : public zICineBloc {
 public:
  zFloat GetDuration() const override { return 1.0e6f; }
  void Update(const zSTimePair& time) override { m_fLocal += time.m_fDt; }
  zFloat m_fLocal = 0.0f;
};

zCBenchCptBloc* AddBloc(zCCinematic& cinematic) {
  auto* bloc = new zCBenchCptBloc;
  bloc->m_pOwnerCinematic = &cinematic;
  cinematic.m_vpBlocs.Append(bloc);
  return bloc;
}

// The cinematic destroys its blocs through their meta class; these were made without one.
void DropBlocs(zCCinematic& cinematic) {
  for (zICineBloc* bloc : cinematic.m_vpBlocs) delete static_cast<zCBenchCptBloc*>(bloc);
  cinematic.m_vpBlocs.Clear();
}

void BM_CinematicComponentFrame(benchmark::State& state) {
  BuildCinematicBenchRegistry();
  zCGameScene scene;
  std::vector<std::unique_ptr<zCPosRotGo>> owners;
  std::vector<std::unique_ptr<zCGoCptCinematic>> components;
  std::vector<std::unique_ptr<zCCinematic>> plainCinematics;
  std::vector<zCCinematicPlayer*> plain;
  for (int i = 0; i < kComponents; ++i) {
    owners.push_back(std::make_unique<zCPosRotGo>());
    components.push_back(std::make_unique<zCGoCptCinematic>());
    AddBloc(components.back()->m_oCine);
    owners.back()->m_pScene = &scene;
    owners.back()->AddComponent("cine"_zl, components.back().get());
    owners.back()->Register();
    components.back()->Play(false, true);

    plainCinematics.push_back(std::make_unique<zCCinematic>());
    AddBloc(*plainCinematics.back());
    plainCinematics.back()->m_oPlayer.Play(false, 0.0f, true);
    plain.push_back(&plainCinematics.back()->m_oPlayer);
  }
  // The updater alone: the scene's other updaters (its graph, its call scheduler) are no part of
  // what is compared.
  zIFrameUpdater* updater = zTGoCptSharedUpdater<zCGoCptCinematic, &zCGoCptCinematic::Step>::Find(scene);
  if (!updater) std::abort();
  const zSTimePair time{0.016f, 0.0f};
  double updaterTime = 0, plainTime = 0;
  for (auto _ : state) {
    updaterTime += zbench::Seconds([&] { updater->Update(&time); });
    plainTime += zbench::Seconds([&] {
      for (zCCinematicPlayer* player : plain) player->Update(time);
    });
  }
  benchmark::DoNotOptimize(static_cast<zCBenchCptBloc*>(components[0]->m_oCine.m_vpBlocs[0])->m_fLocal);
  benchmark::DoNotOptimize(static_cast<zCBenchCptBloc*>(plainCinematics[0]->m_vpBlocs[0])->m_fLocal);
  for (size_t i = 0; i < owners.size(); ++i) {
    components[i]->StopPlaying();
    owners[i]->Unregister();
    DropBlocs(components[i]->m_oCine);
    plainCinematics[i]->m_oPlayer.Stop();
    DropBlocs(*plainCinematics[i]);
  }
  state.counters["updater_over_plainloop"] = updaterTime / plainTime;
}
BENCHMARK(BM_CinematicComponentFrame);

}  // namespace

BENCHMARK_MAIN();

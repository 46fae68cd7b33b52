// One collision step of a run with 500 bodies touching the spheres of 20 shield hexes (the pair test,
// the contacts handed to each shield, its once-a-frame list of absorbed owners and the soak of its
// points) and the 20 shields' frame updates, against the same soak sums in a plain loop over a
// std::vector of the contacts, timed in turns in the same run. Counter "soak_over_plain": the step's
// time / the plain loop's.
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "game/records/zVhPlayer.h"
#include "game/run/zVhRunCollision.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexShield.h"
#include "game/ship/zVhShipSettings.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr zInt kShields = 20;
constexpr zInt kBodies = 500;
// The layer of the bodies: one the player's shield list (2) is tested against.
constexpr zUInt kBodyLayer = 13;

// Every body deals one point.
zFloat OnePoint(void*) { return 1.0f; }
zInt32 EnemySide(void*) { return 2; }

struct zSSoakRun {
  zSSoakRun() {
    library.m_apShipHexes[13].Bind(&shieldKind, 0);
    library.m_pScene = &scene;
    manager.m_pScene = &scene;
    manager.m_pLibrary = &library;
    manager.m_pPlayer = &player;
    manager.m_pTrack = &track;
    player.m_uNewGameState = 2;
    design.m_oShipShape.m_oGrid.SetSize(zCUInt2(kShields, 3));
    design.m_oShipShape.m_oGrid.m_i2Center = zCInt2(kShields / 2, 1);
    zCVhShipHexShieldSettings& settings = shieldKind.m_oShipHexSettings;
    settings.m_fShieldHp = 1.0e9f;
    settings.Register(nullptr);
  }
  ~zSSoakRun() { shieldKind.m_oShipHexSettings.Unregister(nullptr); }

  // A row of shields, each with its share of the bodies just inside its sphere.
  std::unique_ptr<zCVhShip> MakeShip() {
    auto ship = std::make_unique<zCVhShip>(&design);
    ship->m_pLibrary = &library;
    ship->m_iFaction = 1;
    ship->Build();
    ship->m_bPlayerShip = true;
    ship->m_pRunManager = &manager;
    ship->EnterRun();
    for (zInt x = 0; x < kShields; ++x) {
      shields.push_back(static_cast<zCVhShipHexShield*>(ship->AddHex(13, 0, zCInt2(x - kShields / 2, 0), true)));
    }
    const zSTimePair time{1.0f / 60.0f, 0.0f};
    for (zCVhShipHexShield* shield : shields) shield->Update(time);
    bodies.resize(kBodies);
    for (zInt i = 0; i < kBodies; ++i) {
      const zCVec3 at = shields[zUInt(i % kShields)]->GetWorldPosition() + zCVec3(0.01f * zFloat(i % 7), 0.0f, 0.5f);
      bodies[zUInt(i)] = std::make_unique<zCVhCollisionBody>(&owners[i], zCVhCollisionSettings::GetStaticMetaClass(), &bodyShape);
      zVhCollisionBodyPlaceAt(*bodies[zUInt(i)], at);
      manager.m_oCollisionManager.AddBody(kBodyLayer, bodies[zUInt(i)].get());
    }
    return ship;
  }

  void RemoveBodies() {
    for (auto& body : bodies) manager.m_oCollisionManager.RemoveBody(kBodyLayer, body.get());
  }

  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager manager;
  zCVhPlayer player;
  zCVhRunTrack track;
  zCVhShipHexShieldGo shieldKind;
  zCVhShipSettings design;
  zCVhCollisionSettings bodyShape;
  int owners[kBodies] = {};
  std::vector<zCVhShipHexShield*> shields;
  std::vector<std::unique_ptr<zCVhCollisionBody>> bodies;
};

// A contact as the plain loop keeps it.
struct zSPlainContact {
  zUInt shield;
  const void* owner;
  zFloat damage;
};

void BM_ShieldSoakStep(benchmark::State& state) {
  for (zCMetaClass* meta : {zCVhShipHexShieldGo::GetStaticMetaClass(), zCVhCollisionSettings::GetStaticMetaClass()}) {
    benchmark::DoNotOptimize(meta);
  }
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zVhRegisterCollisionOwner(zCVhCollisionSettings::GetStaticMetaClass(), &OnePoint, &EnemySide);
  zSSoakRun run;
  auto ship = run.MakeShip();
  // The contacts of one step, as the manager finds them.
  run.manager.m_oCollisionManager.Update();
  std::vector<zSPlainContact> contacts;
  zUInt absorbing = 0;
  for (zUInt s = 0; s < run.shields.size(); ++s) {
    const zCVhCollisionBody* sphere = run.shields[s]->m_pRegisteredBody;
    if (!sphere) continue;
    if (!sphere->m_aoContacts.IsEmpty()) ++absorbing;
    for (const zSVhCollisionContact& c : sphere->m_aoContacts) contacts.push_back({s, c.m_pOther->m_pOwner, 1.0f});
  }
  if (absorbing != zUInt(kShields) || contacts.size() < zUInt(kBodies)) {
    state.SkipWithError("the bodies do not touch every shield");
    return;
  }
  std::vector<zFloat> points(run.shields.size(), 1.0e9f);
  const zSTimePair time{1.0f / 60.0f, 0.0f};
  double soakTime = 0, plainTime = 0;
  for (auto _ : state) {
    soakTime += zbench::Seconds([&] {
      run.manager.m_oCollisionManager.Update();
      for (zCVhShipHexShield* shield : run.shields) shield->Update(time);
    });
    plainTime += zbench::Seconds([&] {
      for (const zSPlainContact& c : contacts) points[c.shield] -= c.damage;
    });
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["soak_over_plain"] = soakTime / plainTime;
  run.RemoveBodies();
  ship->LeaveRun();
  ship->Release();
  zVhUnregisterCollisionOwner(zCVhCollisionSettings::GetStaticMetaClass());
}
BENCHMARK(BM_ShieldSoakStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

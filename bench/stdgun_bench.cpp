// One frame of 100 standard guns firing (the fire timer, the shot's random spread from a bound
// locator, the launch into a stand-in projectile list), against the same shots appended by a plain
// loop to a std::vector, timed in turns in the same run. Counter "guns_over_plain": the guns' frame
// time / the plain loop's.
#include "common/reflection/zMetaClassLister.h"
#include "engine/scene3d/zLocator.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/ship/zVhShipHexStdGun.h"
#include "zBenchShipRun.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr zInt kSide = 10;
constexpr zUInt kGuns = 100;

// The stand-in projectile list: every shot is kept.
struct zSShotList : zIVhGunShotSink {
  zCVhProjectile* TakeShot(const zSVhGunShot& shot) override {
    shots.push_back(shot);
    return nullptr;
  }
  std::vector<zSVhGunShot> shots;
};

struct zSGunsRun : zbench::zSShipRun {
  zSGunsRun() : zSShipRun(kSide, kSide) {
    library.m_apShipHexes[1].Bind(&gun, 0);
    library.m_apProjectiles[0].Bind(&laser, 0);
    zCVhShipHexStdGunSettings& settings = gun.m_oShipHexSettings;
    settings.m_bReload = false;
    settings.m_oGunShootSettings.m_fShootFreq = 100.0f;
    settings.m_oGunShootSettings.m_fRandShootSpread = 0.2f;
    settings.m_oGunShootSettings.m_iPlayerProjectileIndex = 0;
    settings.m_oGunShootSettings.m_oWeaponCtrlSettings.m_bDetectOcclusion = false;
  }

  // 100 guns, each firing from a bound locator at its own place.
  std::unique_ptr<zCVhShip> MakeShip() {
    auto ship = zSShipRun::MakeShip(true);
    for (zInt y = 0; y < kSide; ++y) {
      for (zInt x = 0; x < kSide; ++x) {
        auto* hex = static_cast<zCVhShipHexStdGun*>(ship->AddHex(1, 0, zCInt2(x - kSide / 2, y - kSide / 2), true));
        if (!hex) continue;
        zCLocator& dummy = dummies[guns.size()];
        zCMatrix4::SetTranslation(dummy.m_m4Transform, hex->GetWorldCentre());
        hex->m_aoFiring[0].m_pDummy = &dummy;
        hex->m_pShotSink = &list;
        guns.push_back(hex);
      }
    }
    return ship;
  }

  zCVhShipHexStdGunGo gun;
  zCVhProjectileLaserGo laser;
  zCLocator dummies[kGuns];
  std::vector<zCVhShipHexStdGun*> guns;
  zSShotList list;
};

void BM_StdGunFrame(benchmark::State& state) {
  for (zCMetaClass* meta : {zCVhShipHexStdGunGo::GetStaticMetaClass(), zCVhProjectileLaserGo::GetStaticMetaClass()}) {
    benchmark::DoNotOptimize(meta);
  }
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zSGunsRun run;
  auto ship = run.MakeShip();
  if (run.guns.size() != kGuns) {
    state.SkipWithError("the ship lacks guns");
    return;
  }
  const zSTimePair time{1.0f / 60.0f, 0.0f};
  std::vector<zSVhGunShot> plain;
  plain.reserve(kGuns);
  run.list.shots.reserve(kGuns);
  double gunsTime = 0, plainTime = 0;
  for (auto _ : state) {
    run.list.shots.clear();
    plain.clear();
    gunsTime += zbench::Seconds([&] {
      for (zCVhShipHexStdGun* gun : run.guns) {
        gun->m_oMainController.m_bMayFire = true;
        gun->FireNormal(zCVhShipHex::kUpdate, &time);
      }
    });
    plainTime += zbench::Seconds([&] {
      for (const zSVhGunShot& shot : run.list.shots) plain.push_back(shot);
    });
    benchmark::DoNotOptimize(plain.data());
  }
  if (run.list.shots.size() != kGuns) state.SkipWithError("not every gun fired");
  state.counters["guns_over_plain"] = gunsTime / plainTime;
  zbench::EndShip(*ship);
}
BENCHMARK(BM_StdGunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

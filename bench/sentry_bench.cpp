// One anti-missile step of 50 sentries over a run's 1,000 projectiles (every other one a missile of a
// hostile faction, the rest own missiles, lasers and dying ones): each sentry's sector, range and
// faction tests and its nearest pick through the projectile list, against the same tests in a plain
// loop over a std::vector of the missiles' positions and factions, timed in turns in the same run.
// Counter "search_over_plain": the search's step time / the plain loop's.
#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/ship/zVhShipHexSentry.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr zUInt kSentries = 50;
constexpr zUInt kProjectiles = 1000;

struct zSPlainMissile {
  zCVec3 m_v3Position;
  zInt32 m_iFaction;
};

void BM_SentryStep(benchmark::State& state) {
  zCVhProjectileMissileSettings missileKind;
  zCVhProjectileLaserSettings laserKind;
  zCVhProjectileManager manager;
  std::vector<std::unique_ptr<zCVhProjectile>> owned;
  zCTArray<zCVhProjectile*> list;
  std::vector<zSPlainMissile> plain;
  for (zUInt i = 0; i < kProjectiles; ++i) {
    // Spread over a 200 x 200 field around the sentries.
    const zCVec3 at(zFloat((i * 37) % 200) - 100.0f, 0.0f, zFloat((i * 91) % 200) - 100.0f);
    const bool laser = i % 10 == 3;
    if (laser) owned.push_back(std::make_unique<zCVhProjectileLaser>(&laserKind, &manager));
    else owned.push_back(std::make_unique<zCVhProjectileMissile>(&missileKind, &manager));
    zCVhProjectile* projectile = owned.back().get();
    projectile->m_iFaction = i % 2 == 0 ? 2 : 1;
    projectile->SetPosition(at);
    if (i % 10 == 7) projectile->SetState(&zCVhProjectile::StateDying);
    list.Append(projectile);
    if (!laser && i % 10 != 7) plain.push_back({at, projectile->m_iFaction});
  }
  struct zSSentry {
    zCVec3 m_v3Origin;
    zCVec3 m_v3Forward;
  };
  std::vector<zSSentry> sentries;
  for (zUInt i = 0; i < kSentries; ++i) {
    const zFloat angle = zFloat(i) * 0.7f;
    sentries.push_back({zCVec3(zFloat(i % 10) * 8.0f - 40.0f, 0.0f, zFloat(i / 10) * 8.0f - 20.0f),
                        zCVec3(std::sin(angle), 0.0f, std::cos(angle))});
  }
  const zFloat cosHalf = std::cos(2.0943952f * 0.5f);
  const zFloat rangeMin = 5.0f;
  const zFloat rangeMax = 25.0f;
  double searchTime = 0, plainTime = 0;
  zUInt found = 0;
  zUInt plainFound = 0;
  for (auto _ : state) {
    searchTime += zbench::Seconds([&] {
      for (const zSSentry& s : sentries) {
        if (zVhFindSentryMissile(list, s.m_v3Origin, s.m_v3Forward, cosHalf, rangeMin, rangeMax, 1)) ++found;
      }
    });
    plainTime += zbench::Seconds([&] {
      for (const zSSentry& s : sentries) {
        const zSPlainMissile* best = nullptr;
        zFloat bestDistance = 0.0f;
        for (const zSPlainMissile& m : plain) {
          if (m.m_iFaction == 1) continue;
          const zFloat dx = m.m_v3Position.m_fX - s.m_v3Origin.m_fX;
          const zFloat dz = m.m_v3Position.m_fZ - s.m_v3Origin.m_fZ;
          const zFloat d = std::sqrt(dx * dx + dz * dz);
          if (d <= rangeMin || d > rangeMax) continue;
          if ((dx * s.m_v3Forward.m_fX + dz * s.m_v3Forward.m_fZ) / d <= cosHalf) continue;
          if (best && d >= bestDistance) continue;
          best = &m;
          bestDistance = d;
        }
        if (best) ++plainFound;
      }
    });
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(plainFound);
  }
  if (found != plainFound) state.SkipWithError("the two searches found different missiles");
  state.counters["search_over_plain"] = searchTime / plainTime;
}
BENCHMARK(BM_SentryStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

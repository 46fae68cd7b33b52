// One frame of damage and glow of a ship with 200 hexes: each hex takes a hit, then its power glow
// and impact glow are worked out and written into its normal look's parameters through the handles
// the hex keeps; against the same frame writing the same three parameters by looking each up by its
// name in the look's parameter set, timed in turns in the same run. Counter "kept_over_lookup":
// kept-handle frame time / look-up frame time.
#include "common/reflection/zMetaClassLister.h"
#include "engine/render/zShaderParam.h"
#include "game/ship/zVhShipHexGo.h"
#include "zBenchShipRun.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr zInt kSide = 20;
constexpr zInt kRows = 10;

struct zSGlowRun : zbench::zSShipRun {
  zSGlowRun() : zSShipRun(kSide, kSide) {
    plain.GetShipHexSettings()->m_fStructurePoint = 1.0e9f;
    library.m_apShipHexes[0].Bind(&plain, 0);
  }

  // A ship not flagged as the player's, 200 plain hexes on its first rows.
  std::unique_ptr<zCVhShip> MakeShip(std::vector<zCVhShipHex*>& hexes) {
    auto ship = zSShipRun::MakeShip(false);
    for (zInt y = 0; y < kRows; ++y) {
      for (zInt x = 0; x < kSide; ++x) hexes.push_back(ship->AddHex(0, 0, zCInt2(x - kSide / 2, y - kSide / 2), true));
    }
    return ship;
  }

  zCVhShipHexGo plain;
};

void BM_HexGlowFrame(benchmark::State& state) {
  benchmark::DoNotOptimize(zCVhShipHexGo::GetStaticMetaClass());
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zSGlowRun run;
  std::vector<zCVhShipHex*> kept, looked;
  auto keptShip = run.MakeShip(kept);
  auto lookedShip = run.MakeShip(looked);
  if (std::count(kept.begin(), kept.end(), nullptr) || std::count(looked.begin(), looked.end(), nullptr) || kept.size() != 200) {
    state.SkipWithError("a ship lacks hexes");
    return;
  }
  // The looked-up ship works its glow out the same way but writes nothing through kept handles.
  for (zCVhShipHex* hex : looked) hex->m_pAlimParam = hex->m_pImpactRatioParam = nullptr, hex->m_pImpactColorParam = nullptr;
  const zSTimePair time{1.0f / 60.0f, 0.0f};
  double keptTime = 0, lookedTime = 0;
  for (auto _ : state) {
    keptTime += zbench::Seconds([&] {
      for (zCVhShipHex* hex : kept) {
        hex->TakeDamage(1.0f);
        hex->UpdateAlim(time);
        hex->UpdateImpactGlow(time);
      }
    });
    lookedTime += zbench::Seconds([&] {
      for (zCVhShipHex* hex : looked) {
        hex->TakeDamage(1.0f);
        const zFloat flash = hex->m_fImpactIntensity;
        hex->UpdateAlim(time);
        hex->UpdateImpactGlow(time);
        zCShaderParamSet& params = hex->m_oMaterialOverride.m_oPxParams;
        static_cast<zCFloatShaderParam*>(params.FindParam(zMakeShaderParamName("u_inAlim"_zl).m_uId))
            ->Set(hex->m_fAlim * keptShip->m_fGlowFactor);
        static_cast<zCFloatShaderParam*>(params.FindParam(zMakeShaderParamName("u_inImpactRatio"_zl).m_uId))
            ->Set(std::min(1.0f, flash / 0.3f));
        static_cast<zCVec4ShaderParam*>(params.FindParam(zMakeShaderParamName("u_inImpactColor"_zl).m_uId))
            ->Set(zCVec4(1.0f, 1.0f, 1.0f, 1.0f));
      }
    });
  }
  state.counters["kept_over_lookup"] = keptTime / lookedTime;
  run.scene.FlushDeferredCalls();
  for (zCVhShip* ship : {keptShip.get(), lookedShip.get()}) zbench::EndShip(*ship);
}
BENCHMARK(BM_HexGlowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The HUD's off-screen indicators in one frame: 200 indicators made by the manager, each placed over
// its world point (projection, edge clamp, edge scale, direction angle) and then stepped by
// UpdateIndicators (pulse size and fade), against a plain loop that projects the same 200 points
// with the same matrix and clamps them to the same border into an array. The counter
// "indicators_over_plainloop" is indicator time / plain-loop time, both measured in the same run.
#include "common/core/zRoutines.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIManager.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhOffscreenIcon.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kIndicators = 200;
constexpr zFloat kScreenW = 1920.0f, kScreenH = 1080.0f;

// The same matrix for both sides: a perspective-like w from z, so that some points lie behind.
zCMatrix4 FrameMatrix() {
  zCMatrix4 m = zCMatrix4::Identity;
  m[0] = 1.2f;
  m[5] = 2.1f;
  m[11] = 1.0f;
  m[15] = 0.0f;
  m[14] = 0.5f;
  return m;
}

void BM_OffscreenIndicators(benchmark::State& state) {
  zCUIManager ui;
  zCUIDesktop* pDesktop = static_cast<zCUIDesktop*>(ui.CreateDesktop(nullptr));
  pDesktop->SetSize(int(kScreenW), int(kScreenH));
  zCVhGameUiManager hud;
  hud.CreateLayers(pDesktop);
  zCTexture icon;
  icon.SetDimensions(zCUInt2(64, 64));
  icon.m_uLoaded = 1;
  zCTResourceRef<zCTexture> ref;
  ref.GetHandle() = &icon;
  std::vector<zCVec3> points;
  std::vector<zCVhOffscreenIndicator*> indicators;
  for (int i = 0; i < kIndicators; ++i) {
    indicators.push_back(hud.CreateOffscreenIndicator(ref, ref));
    indicators.back()->m_bFadeOut = (i & 1) != 0;
    const zFloat a = zFloat(i) * 0.173f;
    points.push_back(zCVec3(std::cos(a) * zFloat(i % 7), std::sin(a) * zFloat(i % 5), zFloat(i % 9) - 3.0f));
  }
  const zCMatrix4 m = FrameMatrix();
  std::vector<zCInt2> plain(kIndicators);
  const zSTimePair frame{1.0f / 60.0f, 0.0f};
  double indicatorTime = 0, plainTime = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kIndicators; ++i) indicators[zUInt(i)]->PlaceAtScreenPoint(points[zUInt(i)], m, kScreenW, kScreenH);
    hud.UpdateIndicators(frame);
    indicatorTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    const zFloat HW = kScreenW * 0.5f, HH = kScreenH * 0.5f;
    for (int i = 0; i < kIndicators; ++i) {
      const zCVec3& p = points[zUInt(i)];
      const zFloat w = p.m_fX * m[3] + p.m_fY * m[7] + p.m_fZ * m[11] + m[15];
      zFloat x = (p.m_fX * m[0] + p.m_fY * m[4] + p.m_fZ * m[8] + m[12]) / w;
      zFloat y = (p.m_fX * m[1] + p.m_fY * m[5] + p.m_fZ * m[9] + m[13]) / w;
      const zFloat z = (p.m_fX * m[2] + p.m_fY * m[6] + p.m_fZ * m[10] + m[14]) / w;
      if (z > 1.0f) x = -x, y = -y;
      const zFloat LX = HW / (HW + 24.0f), LY = HH / (HH + 24.0f);
      if (std::fabs(x) > LX || std::fabs(y) > LY) {
        const zFloat f = std::fabs(x) * LY > std::fabs(y) * LX ? LX / std::fabs(x) : LY / std::fabs(y);
        x *= f, y *= f;
      }
      plain[zUInt(i)] = zCInt2(zSaturateToInt32(x * HW + HW) - 24, zSaturateToInt32(HH - y * HH) - 24);
    }
    plainTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(plain.data());
  }
  state.counters["indicators_over_plainloop"] = indicatorTime / plainTime;
  hud.DestroyLayers();
  ref.Release();
}
BENCHMARK(BM_OffscreenIndicators);

}  // namespace

BENCHMARK_MAIN();

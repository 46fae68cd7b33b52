// The cinematic player's frame against the plain loop it does the work of: 1,000 blocs of one frame
// each laid end to end, so that every frame begins, updates and ends a few of them while the play
// time runs through the timeline (and loops). The plain loop walks a std::vector of {start,
// duration, active} records with the same window test and makes the same bloc calls. The counter
// "player_over_plainloop" is player time / plain-loop time, both measured in the same run.
#include "engine/cine/zCineBloc.h"
#include "engine/cine/zCinematic.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kBlocs = 1000;
constexpr zFloat kFrame = 1.0f / 64.0f;  // exact in binary: windows meet without rounding gaps

class zCBenchBloc : public zICineBloc {
 public:
  zFloat GetDuration() const override { return kFrame; }
  void Begin(const zSTimePair& time) override {
    zICineBloc::Begin(time);
    ++m_iCalls;
  }
  void End(const zSTimePair& time) override {
    zICineBloc::End(time);
    ++m_iCalls;
  }
  void Update(const zSTimePair& time) override { m_fLocal += time.m_fDt; }
  int m_iCalls = 0;
  zFloat m_fLocal = 0.0f;
};

struct zSBenchRecord {
  zFloat m_fStart;
  zFloat m_fDuration;
  bool m_bActive;
};

zFloat Clamp(zFloat t, zFloat s, zFloat e) { return t <= s ? s : (t >= e ? e : t); }

// One frame of the same work over the records; the blocs receive the same calls.
void PlainFrame(std::vector<zSBenchRecord>& records, const std::vector<zCBenchBloc*>& blocs, zFloat& time, zFloat dt,
                zFloat duration) {
  const zFloat t0 = time, t1 = zFloat(double(t0) + double(dt));
  time = t1;
  for (size_t i = 0; i < records.size(); ++i) {
    zSBenchRecord& r = records[i];
    const zFloat s = r.m_fStart, d = r.m_fDuration, e = zFloat(double(s) + double(d));
    const zFloat a = Clamp(t0, s, e), b = Clamp(t1, s, e);
    const zSTimePair pair{zFloat(double(b) - double(a)), std::min(zFloat(double(b) - double(s)), d)};
    if (t1 >= s && e >= t0) {
      if (!r.m_bActive) {
        blocs[i]->Begin(pair);
        r.m_bActive = true;
      }
      blocs[i]->Update(pair);
    } else if (r.m_bActive) {
      blocs[i]->End(pair);
      r.m_bActive = false;
    }
  }
  if (time > duration) {
    for (size_t i = 0; i < records.size(); ++i) {
      if (!records[i].m_bActive) continue;
      blocs[i]->End(zSTimePair{time, 0.0f});
      records[i].m_bActive = false;
    }
    time = 0.0f;
  }
}

void BM_CinematicAdvance(benchmark::State& state) {
  zCCinematic cinematic;
  cinematic.m_fDuration = kBlocs * kFrame;
  std::vector<zCBenchBloc*> blocs, plainBlocs;
  std::vector<zSBenchRecord> records;
  for (int i = 0; i < kBlocs; ++i) {
    auto* bloc = new zCBenchBloc;
    bloc->m_fStartTime = zFloat(i) * kFrame;
    bloc->m_pOwnerCinematic = &cinematic;
    cinematic.m_vpBlocs.Append(bloc);
    blocs.push_back(bloc);
    plainBlocs.push_back(new zCBenchBloc);
    records.push_back({zFloat(i) * kFrame, kFrame, false});
  }
  cinematic.m_oPlayer.Play(true, 0.0f, true);
  const zSTimePair pair{kFrame, 0.0f};
  zFloat plainTime = 0.0f;
  double playerSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    playerSeconds += zbench::Seconds([&] { cinematic.m_oPlayer.Update(pair); });
    plainSeconds += zbench::Seconds([&] { PlainFrame(records, plainBlocs, plainTime, kFrame, cinematic.m_fDuration); });
  }
  cinematic.m_oPlayer.Stop();
  int playerCalls = 0, plainCalls = 0;
  for (zCBenchBloc* bloc : blocs) playerCalls += bloc->m_iCalls;
  for (zCBenchBloc* bloc : plainBlocs) {
    plainCalls += bloc->m_iCalls;
    delete bloc;
  }
  // The cinematic destroys its blocs through their meta class; these were made without one.
  for (zCBenchBloc* bloc : blocs) delete bloc;
  cinematic.m_vpBlocs.Clear();
  benchmark::DoNotOptimize(playerCalls);
  benchmark::DoNotOptimize(plainCalls);
  state.counters["player_over_plainloop"] = playerSeconds / plainSeconds;
}
BENCHMARK(BM_CinematicAdvance);

}  // namespace

BENCHMARK_MAIN();

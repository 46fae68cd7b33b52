// One run frame's track queries: IsInView at 1,000 zone places and the placement rule for 1,000
// track objects, each against the same test written inline over a plain array of positions, in the
// same run. The counters "inview_over_plain" and "placement_over_plain" are track time / plain time.
// Then 10,000 advance frames along a track of 2,000 zones, 200 background keys and 50 track objects,
// against the same frames found by a plain scan of every zone and key each frame:
// "advance_over_scan" is advance time / scan time.
#include "game/run/zVhRunTrack.h"

#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrackZone.h"
#include "game/run/zVhTrackObjectGo.h"
#include "game/ship/zVhLibraryGo.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Shared by Places, the offsets buffer and the loops that index places, so all three sizes have to
// change together.
constexpr int kCount = 1000;

struct zSPlace {
  float x, z;
};

// x cycles through 13 columns from -24 to 24 in steps of 4 while z rises by 1 per place: i = 14
// gives x = -20, z = 14. The spread is fixed, so repeated runs test the same places.
std::vector<zSPlace> Places() {
  std::vector<zSPlace> places;
  for (int i = 0; i < kCount; ++i) places.push_back({float(i % 13) * 4.0f - 24.0f, float(i)});
  return places;
}

void BM_RunTrackFrame(benchmark::State& state) {
  zCVhRunTrack track;
  track.m_fTrackPos = 500.0f;
  const std::vector<zSPlace> places = Places();
  // The view distance is read from the track, so both view tests use the same radius. With
  // position 500 and L = 15, the placement window is above 485 up to 515, which takes in 30 of the
  // 1,000 places.
  const float position = 500.0f, view = track.m_fViewDist, L = 15.0f, S = 1500.0f;
  std::vector<float> offsets(kCount);
  double viewTrack = 0, viewPlain = 0, placeTrack = 0, placePlain = 0;
  for (auto _ : state) {
    // Each later timestamp ends one loop and starts the next, so the four loops are timed back to
    // back within one iteration.
    auto t0 = std::chrono::steady_clock::now();
    int seen = 0;
    for (const zSPlace& p : places) seen += track.IsInView(p.x, p.z);
    // Without a visible use of the count, the optimizer could drop the loop and leave nothing to
    // time.
    benchmark::DoNotOptimize(seen);
    auto t1 = std::chrono::steady_clock::now();
    int plainSeen = 0;
    for (const zSPlace& p : places) {
      const float dz = p.z - position;
      plainSeen += std::sqrt(p.x * p.x + dz * dz) < view;
    }
    benchmark::DoNotOptimize(plainSeen);
    auto t2 = std::chrono::steady_clock::now();
    int shown = 0;
    for (int i = 0; i < kCount; ++i) shown += zVhPlaceTrackObject(position, places[i].z, L, S, offsets[i]);
    benchmark::DoNotOptimize(shown);
    benchmark::DoNotOptimize(offsets.data());
    auto t3 = std::chrono::steady_clock::now();
    int plainShown = 0;
    for (int i = 0; i < kCount; ++i) {
      const float c = places[i].z;
      // The window is open at its lower end and closed at its upper end: 485 is left out and 515
      // is taken.
      if (position - L < c && c <= position + L) {
        // Maps the window onto S units centred on zero, positive ahead of the position: c = 515
        // gives 750 and c = 486 gives -700.
        offsets[i] = -((position - c) / (2.0f * L)) * S;
        ++plainShown;
      }
    }
    benchmark::DoNotOptimize(plainShown);
    benchmark::DoNotOptimize(offsets.data());
    auto t4 = std::chrono::steady_clock::now();
    viewTrack += std::chrono::duration<double>(t1 - t0).count();
    viewPlain += std::chrono::duration<double>(t2 - t1).count();
    placeTrack += std::chrono::duration<double>(t3 - t2).count();
    placePlain += std::chrono::duration<double>(t4 - t3).count();
  }
  state.counters["inview_over_plain"] = viewTrack / viewPlain;
  state.counters["placement_over_plain"] = placeTrack / placePlain;
}
BENCHMARK(BM_RunTrackFrame)->Unit(benchmark::kMicrosecond);

constexpr int kZones = 2000;
constexpr int kKeys = 200;
constexpr int kObjects = 50;
constexpr int kFrames = 10000;

void BM_TrackAdvance(benchmark::State& state) {
  zCVhLibraryGo library;
  zCVhRunManager run;
  run.m_pLibrary = &library;
  zCVhRunTrack track;
  track.m_pRunManager = &run;
  track.m_bSpawning = true;
  std::vector<std::unique_ptr<zCVhRunTrackZone>> zones;
  std::vector<float> zonePlaces;
  // Zones lie 5 apart, keys 50 and objects 200, ending at 9995, 9950 and 9800, so the 10,000
  // one-unit frames pass them all.
  for (int i = 0; i < kZones; ++i) {
    // Zones without settings spawn nothing: each is spawned and then retired by the frame after.
    zones.push_back(std::make_unique<zCVhRunTrackZone>());
    zones.back()->m_fPosOnTrack = float(i) * 5.0f;
    zonePlaces.push_back(zones.back()->m_fPosOnTrack);
  }
  std::vector<float> keyPlaces;
  for (int i = 0; i < kKeys; ++i) {
    track.UiAddBkgKey();
    // The key just added is the last in the list, so its distance and index are filled in through
    // GetLast.
    track.m_vpBkgIndex.GetLast()->m_fKeyDist = float(i) * 50.0f;
    track.m_vpBkgIndex.GetLast()->m_uBkgIndex = zUInt32(i);
    keyPlaces.push_back(float(i) * 50.0f);
  }
  std::vector<std::unique_ptr<zCVhTrackObjectGo>> objects;
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back(std::make_unique<zCVhTrackObjectGo>());
    objects.back()->m_fTrackPos = float(i) * 200.0f;
    track.m_apTrackObjects.Append(objects.back().get());
  }
  const zSTimePair step{0.1f, 0.0f};
  double advance = 0, scan = 0;
  for (auto _ : state) {
    for (auto& zone : zones) {
      // A zone may still be linked from the previous iteration, so it leaves its owner before
      // being queued again. Pushing in index order keeps the pending list in ascending place.
      if (zone->m_pOwner) zCVhZoneList::Unlink(zone.get());
      track.m_oPendingZones.PushBackNode(zone.get());
    }
    track.m_fTrackPos = 0.0f;
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 1; f <= kFrames; ++f) {
      // This call lies inside the timed span, so its cost counts towards the advance time.
      run.m_oHudManager.ClearDebugText();
      track.Advance(float(f), step);
    }
    benchmark::DoNotOptimize(track.m_uCurrentBkgIndex);
    // The plain form's zone states are allocated after this timestamp, so that cost falls on the
    // scan.
    auto t1 = std::chrono::steady_clock::now();
    // The plain form: every zone's state and every key looked at each frame.
    std::vector<char> zoneState(kZones, 0);
    zUInt32 background = 0;
    float old = 0.0f;
    int shown = 0;
    for (int f = 1; f <= kFrames; ++f) {
      const float position = float(f);
      for (int i = 0; i < kZones; ++i) {
        // States run 0 waiting, 1 spawned, 2 retired. Testing 1 before 0 lets a zone spawned this
        // frame stay until the next.
        if (zoneState[i] == 1) zoneState[i] = 2;
        else if (zoneState[i] == 0 && zonePlaces[i] <= position + track.m_fSpawnAhead) zoneState[i] = 1;
      }
      // A key takes effect on the frame that crosses it: at frame 50, old is 49, so key 1 at 50
      // becomes the background. Key 0 at distance 0 is never crossed, but background already
      // starts at 0.
      for (int i = 0; i < kKeys; ++i)
        if (old < keyPlaces[i] && keyPlaces[i] <= position) background = zUInt32(i);
      for (int i = 0; i < kObjects; ++i) {
        float offset = 0.0f;
        shown += zVhPlaceTrackObject(position, objects[i]->m_fTrackPos, library.m_fObjectSpawnTrackDist,
                                     library.m_fObjectSpawnDist, offset);
      }
      old = position;
    }
    benchmark::DoNotOptimize(background);
    benchmark::DoNotOptimize(shown);
    benchmark::DoNotOptimize(zoneState.data());
    auto t2 = std::chrono::steady_clock::now();
    advance += std::chrono::duration<double>(t1 - t0).count();
    scan += std::chrono::duration<double>(t2 - t1).count();
  }
  // The zones belong to the vector declared after the track and are destroyed before it, so the
  // track releases them while they still exist.
  track.ReleaseZones();
  state.counters["advance_over_scan"] = advance / scan;
}
// The iteration count is fixed because one iteration is long: its scan alone makes 10,000 passes
// over 2,250 items.
BENCHMARK(BM_TrackAdvance)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// Two ratios of the animated objects' frame work, each measured in the same run:
// - "sample_over_upper_bound": zCAnimationTrack::Sample on a 1,000-key track at random times,
//   over std::upper_bound on a std::vector<float> of the same key times followed by the same
//   interpolation;
// - "class_updater_over_plain_loop": one frame of 200 animated objects on 60-bone skeletons through
//   their scene's per-class updater, over the same UpdatePose calls from a loop over a std::vector.
#include "zBenchTime.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/scene3d/zSceneGraph.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Both benchmarks build their input once, then let every iteration run the two rivals one after
// the other on that same input. The seconds of each side add up in a total of its own, and only
// the quotient of the totals is reported, so a machine that slows down midway weighs on both. The
// first works on bare key arrays, the second on a whole scene whose objects both sides advance.
void BM_TrackSample(benchmark::State& state) {
  constexpr int kKeys = 1000;
  zCAnimationTrack track;
  std::vector<float> times;
  for (int k = 0; k < kKeys; ++k) {
    const zFloat t = 0.04f * zFloat(k);
    const zFloat a = 0.01f * zFloat(k);
    track.m_vKeyTimes.Append(t);
    track.m_vKeys.Append(zSBonePose{zCQuaternion(0.0f, std::sin(a), 0.0f, std::cos(a)), zCVec3(zFloat(k), 0.0f, 0.0f)});
    times.push_back(t);
  }
  // The fixed seed gives the same queries in every run, and they are drawn ahead so that neither
  // side's time includes the generator.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> pick(0.0f, times.back());
  std::vector<float> queries(4096);
  for (float& q : queries) q = pick(random);
  double sample = 0, search = 0;
  zSBonePose out;
  for (auto _ : state) {
    sample += zbench::Seconds([&] {
      for (float q : queries) track.Sample(q, false, out);
      benchmark::DoNotOptimize(out);
    });
    search += zbench::Seconds([&] {
      for (float q : queries) {
        // upper_bound finds the first key later than q, so keys i - 1 and i enclose it. For q =
        // 0.05 with keys 0.04 apart, i is 2 and the blend factor is (0.05 - 0.04) / 0.04 = 0.25.
        const zUInt i = zUInt(std::upper_bound(times.begin(), times.end(), q) - times.begin());
        // A time before the first key or at or past the last has no pair to blend, so the end key
        // is taken whole.
        if (i == 0 || i >= times.size()) {
          out = track.m_vKeys[i == 0 ? 0 : zUInt(times.size() - 1)];
          continue;
        }
        const zSBonePose& a = track.m_vKeys[i - 1];
        const zSBonePose& b = track.m_vKeys[i];
        const zFloat f = zFloat((double(q) - times[i - 1]) / (double(times[i]) - times[i - 1]));
        zCQuaternion::Slerp(a.m_oRotation, b.m_oRotation, out.m_oRotation, f);
        out.m_v3Position = a.m_v3Position * (1.0f - f) + b.m_v3Position * f;
      }
      benchmark::DoNotOptimize(out);
    });
  }
  state.counters["sample_over_upper_bound"] = search > 0 ? sample / search : 0;
  // Counts each query once per iteration, though both sides answer it; the rate therefore covers
  // their joint time.
  state.SetItemsProcessed(state.iterations() * zInt64(queries.size()));
}
BENCHMARK(BM_TrackSample)->Unit(benchmark::kMicrosecond);

void BM_AnimatedObjectsFrame(benchmark::State& state) {
  constexpr zUInt32 kBones = 60, kObjects = 200;
  zCSkeleton skeleton;
  for (zUInt32 i = 0; i < kBones; ++i) {
    // Three chains of 20 bones: 20 and 40 both hang from bone 19, and any other bone but the root
    // follows the one before it, as 21 follows 20.
    const zUInt32 parent = i == 0 ? zCBone::kNoParent : (i == 20 || i == 40) ? 19 : i - 1;
    zCBone& bone = skeleton.AddBone(zCStringView::FromSz(zCFormattedText("bone%u", i).GetText()));
    bone.m_uParentId = parent;
  }
  skeleton.Rebuild();
  zCAnimation animation;
  for (zUInt32 i = 0; i < kBones; ++i) {
    zCAnimationTrack& track = animation.m_vAnimTracks.Append(zCAnimationTrack());
    track.m_sTrackName = skeleton.GetBone(i).m_sName;
    for (int k = 0; k < 30; ++k) {
      const zFloat a = 0.05f * zFloat(k + int(i));
      track.m_vKeyTimes.Append(zFloat(k) / 30.0f);
      track.m_vKeys.Append(zSBonePose{zCQuaternion(0.0f, 0.0f, std::sin(a), std::cos(a)), zCVec3(0.0f, 0.1f, 0.0f)});
    }
  }
  // Equals the time of the last key, k = 29.
  animation.m_fDuration = 29.0f / 30.0f;
  zCGeometry geometry;
  geometry.m_hSkeleton = &skeleton;
  geometry.m_oBox = zCBox3(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
  zCTResourceRef<zCGeometry> ref;
  ref.GetHandle() = &geometry;

  zCSceneGraph scene;
  // Set before any node is attached, and the same updaters that the timed Run goes through.
  scene.m_pUpdateList = &scene.m_oUpdaters;
  std::vector<zCAnimGraphic3dObject*> objects;
  for (zUInt32 i = 0; i < kObjects; ++i) {
    auto* node = new zCBasic3dGraphNode();
    node->AttachTo(&scene.m_oRoot);
    auto* object = new zCAnimGraphic3dObject();
    object->AddGeometry(ref);
    node->AddObject(object);
    object->Play(&animation, true);
    objects.push_back(object);
  }
  const zSTimePair step{1.0f / 60.0f, 0.0f};
  double updater = 0, loop = 0;
  for (auto _ : state) {
    updater += zbench::Seconds([&] { scene.m_oUpdaters.Run(&step); });
    loop += zbench::Seconds([&] {
      // These are the objects the updater has just advanced, so each one moves two steps, 1/30 s,
      // per iteration.
      for (zCAnimGraphic3dObject* object : objects) object->UpdatePose(&step);
    });
  }
  state.counters["class_updater_over_plain_loop"] = loop > 0 ? updater / loop : 0;
  state.SetItemsProcessed(state.iterations() * zInt64(kObjects));
  while (scene.m_oRoot.GetChildCount() != 0) delete scene.m_oRoot.GetChild(0);
  // The handles refer to locals of this function, so they are released before those go out of
  // scope.
  ref.Release();
  geometry.m_hSkeleton.Release();
}
BENCHMARK(BM_AnimatedObjectsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

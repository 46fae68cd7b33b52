// 100 blend nodes on 60-bone skeletons, each fading between two animations, updated and turned into
// bone matrices per frame, against a plain loop that samples the same keys, lerps two pose arrays
// and builds the matrices without nodes. Each iteration times one frame of each in turn; the
// counter "blend_nodes_over_plain_loop" is the nodes' time over the loop's.
#include "zBenchTime.h"
#include "engine/scene3d/zAnimNode.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr zUInt32 kBones = 60;
constexpr int kNodes = 100;
constexpr int kKeys = 31;
constexpr zFloat kLength = 1.0f;
constexpr zFloat kFade = 1000.0f;  // longer than any run: every node fades throughout
constexpr zFloat kDt = 1.0f / 60.0f;

// A spine of 20 with two arms of 20, as the skeleton benchmark has it.
void FillBenchSkeleton(zCSkeleton& skeleton) {
  for (zUInt32 i = 0; i < kBones; ++i) {
    const zUInt32 parent = i == 0 ? zCBone::kNoParent : (i == 20 || i == 40) ? 19 : i - 1;
    const std::string name = "bone" + std::to_string(i);
    skeleton.AddBone(zCStringView::FromSz(name.c_str())).m_uParentId = parent;
  }
  skeleton.Rebuild();
}

// One track per bone, in bone order, swinging about Z with a phase of its own.
void FillBenchAnimation(zCAnimation& animation, const zCSkeleton& skeleton, zFloat phase) {
  for (zUInt32 b = 0; b < kBones; ++b) {
    zCAnimationTrack& track = animation.m_vAnimTracks.Append(zCAnimationTrack());
    track.m_sTrackName = skeleton.GetBone(b).m_sName;
    for (int k = 0; k < kKeys; ++k) {
      const zFloat t = kLength * zFloat(k) / zFloat(kKeys - 1);
      const zFloat a = 0.5f * std::sin(6.2831853f * t + phase + 0.1f * zFloat(b));
      zSBonePose pose;
      pose.m_oRotation = zCQuaternion(0.0f, 0.0f, std::sin(a * 0.5f), std::cos(a * 0.5f));
      pose.m_v3Position = zCVec3(0.0f, 0.1f, 0.0f);
      track.m_vKeyTimes.Append(t);
      track.m_vKeys.Append(pose);
    }
  }
  animation.m_fDuration = kLength;
}

// What the loop keeps per node: the two times and the fade's elapsed time.
struct PlainNode {
  zFloat timeA, timeB, elapsed;
  zSBonePosePair poseA, poseB, blended;
  zSBoneMatrices matrices;
};

void BM_BlendNodes(benchmark::State& state) {
  zCSkeleton skeleton;
  FillBenchSkeleton(skeleton);
  zCAnimation walk, run;
  FillBenchAnimation(walk, skeleton, 0.0f);
  FillBenchAnimation(run, skeleton, 1.0f);

  std::vector<std::unique_ptr<zCAnimBlendNode>> nodes;
  std::vector<zSBoneMatrices> nodeMatrices(kNodes);
  std::vector<PlainNode> plain(kNodes);
  for (int n = 0; n < kNodes; ++n) {
    auto& node = nodes.emplace_back(std::make_unique<zCAnimBlendNode>());
    node->SetSkeleton(&skeleton);
    zSAnimPlayParams params;
    params.m_pAnimation = &walk;
    params.m_fStartTime = 0.01f * zFloat(n);
    node->Play(params, 0.0f);
    params.m_pAnimation = &run;
    params.m_fStartTime = 0.0f;
    node->Play(params, kFade);
    plain[n].timeA = 0.01f * zFloat(n);
    plain[n].timeB = 0.0f;
    plain[n].elapsed = 0.0f;
    plain[n].poseA.m_vBonePoses.Resize(kBones);
    plain[n].poseB.m_vBonePoses.Resize(kBones);
    plain[n].blended.m_vBonePoses.Resize(kBones);
  }

  const zSTimePair step{kDt, 0.0f};
  double nodeSeconds = 0, loopSeconds = 0;
  for (auto _ : state) {
    nodeSeconds += zbench::Seconds([&] {
      for (int n = 0; n < kNodes; ++n) {
        zInt32 wraps = 0;
        if (nodes[n]->Update(&step, wraps)) skeleton.ComputeBoneMatrices(nodes[n]->GetOutputPose(), nodeMatrices[n]);
      }
      benchmark::DoNotOptimize(nodeMatrices.data());
    });
    loopSeconds += zbench::Seconds([&] {
      for (PlainNode& p : plain) {
        p.timeA = zWrapLoopTime(p.timeA + kDt, kLength, nullptr);
        p.elapsed += kDt;
        p.timeB = p.elapsed;
        const zFloat w = p.elapsed / kFade;
        for (zUInt32 b = 0; b < kBones; ++b) {
          zSBonePose& a = p.poseA.m_vBonePoses[b];
          zSBonePose& c = p.poseB.m_vBonePoses[b];
          walk.m_vAnimTracks[b].Sample(p.timeA, true, a);
          run.m_vAnimTracks[b].Sample(p.timeB, true, c);
          zSBonePose& out = p.blended.m_vBonePoses[b];
          zCQuaternion::Slerp(a.m_oRotation, c.m_oRotation, out.m_oRotation, w);
          out.m_v3Position = a.m_v3Position * (1.0f - w) + c.m_v3Position * w;
        }
        skeleton.ComputeBoneMatrices(p.blended, p.matrices);
      }
      benchmark::DoNotOptimize(plain.data());
    });
  }
  state.counters["blend_nodes_over_plain_loop"] = loopSeconds > 0 ? nodeSeconds / loopSeconds : 0;
  state.SetItemsProcessed(state.iterations() * zInt64(kNodes));
}
BENCHMARK(BM_BlendNodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Bone matrices of a 60-bone skeleton (a spine of 20 with two arms of 20) from a pose, against a
// plain loop of the same 60 local x parent products over raw float[16] arrays in evaluation order.
// Each iteration times one of each in turn; the counter "bone_matrices_over_plain_loop" is the
// skeleton's time over the loop's.
#include "zBenchTime.h"
#include "engine/scene3d/zSkeleton.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr zUInt32 kBones = 60;

void BM_ComputeBoneMatrices(benchmark::State& state) {
  zCSkeleton skeleton;
  for (zUInt32 i = 0; i < kBones; ++i) {
    // Bones 0-19 the spine, 20-39 one arm from bone 19, 40-59 the other.
    const zUInt32 parent = i == 0 ? zCBone::kNoParent : (i == 20 || i == 40) ? 19 : i - 1;
    skeleton.AddBone("bone"_zl).m_uParentId = parent;
  }
  skeleton.Rebuild();
  zSBonePosePair pose;
  for (zUInt32 i = 0; i < kBones; ++i) {
    zSBonePose bone;
    const zFloat a = 0.01f * zFloat(i);
    bone.m_oRotation.m_fZ = std::sin(a);
    bone.m_oRotation.m_fW = std::cos(a);
    bone.m_v3Position = zCVec3(0.0f, 0.1f, 0.0f);
    pose.m_vBonePoses.Append(bone);
  }
  // The same products by hand: local matrices built once, the loop multiplies them.
  std::vector<float> local(kBones * 16), world(kBones * 16);
  std::vector<zUInt32> parent(kBones);
  for (zUInt32 i = 0; i < kBones; ++i) {
    zCMatrix4 m = zCMatrix4::Identity;
    zCMatrix4::SetRotationTranslation(pose.m_vBonePoses[i].m_oRotation, pose.m_vBonePoses[i].m_v3Position, m);
    for (int k = 0; k < 16; ++k) local[i * 16 + k] = m.value[k];
    parent[i] = skeleton.GetBone(i).m_uParentId;
  }
  const zCTArray<zUInt32>& order = skeleton.m_vOrder;
  zSBoneMatrices out;
  out.Init();
  double bones = 0, loop = 0;
  for (auto _ : state) {
    bones += zbench::Seconds([&] {
      skeleton.ComputeBoneMatrices(pose, out);
      benchmark::DoNotOptimize(out.m_vMatrices.GetItems());
    });
    loop += zbench::Seconds([&] {
      for (zUInt32 a : order) {
        float* w = &world[a * 16];
        const float* l = &local[a * 16];
        if (parent[a] == zCBone::kNoParent) {
          for (int k = 0; k < 16; ++k) w[k] = l[k];
          continue;
        }
        const float* p = &world[parent[a] * 16];
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c)
            w[r * 4 + c] = l[r * 4] * p[c] + l[r * 4 + 1] * p[4 + c] + l[r * 4 + 2] * p[8 + c] + l[r * 4 + 3] * p[12 + c];
      }
      benchmark::DoNotOptimize(world.data());
    });
  }
  state.counters["bone_matrices_over_plain_loop"] = loop > 0 ? bones / loop : 0;
  state.SetItemsProcessed(state.iterations() * zInt64(kBones));
}
BENCHMARK(BM_ComputeBoneMatrices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// One scene frame of 500 bone attach objects, run through their class's list in the scene's
// updaters, against a plain loop that places the same objects on the same bone matrices with the
// same matrix products. The counter "list_over_plainloop" is list time / plain-loop time, both
// measured in the same run.
#include "engine/components/zBoneAttachGo.h"

#include "common/math/zMatrix4.h"
#include "engine/components/zMatrixGo.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 500;

void BuildBoneAttachBenchRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCVec3),          Z_META_ANNOUNCE(zCQuaternion),
      Z_META_ANNOUNCE(zCMatrix4),      Z_META_ANNOUNCE(zIGameAtom),      Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),   Z_META_ANNOUNCE(zCGameObject),    Z_META_ANNOUNCE(zCPosRotGo),
      Z_META_ANNOUNCE(zCDynPosRotGo),  Z_META_ANNOUNCE(zIImmaterialGo),  Z_META_ANNOUNCE(zIGoPtr),
      Z_META_ANNOUNCE(zCGoBoneAttach), Z_META_ANNOUNCE(zCBoneAttachGo),
  };
  zbench::BuildRegistry(kRows);
}

// What the plain loop needs of one attachment: the bone owner, the bone's matrix, the offset and
// the object to place.
struct zSPlainAttachment {
  zCPosRotGo* m_pOwner;
  const zCMatrix4* m_pBone;
  zCMatrix4 m_m4Offset;
  zCDynPosRotGo* m_pAttached;
};

void BM_BoneAttachFrame(benchmark::State& state) {
  BuildBoneAttachBenchRegistry();
  zCGameScene scene;
  std::vector<std::unique_ptr<zCPosRotGo>> owners;
  std::vector<std::unique_ptr<zCDynPosRotGo>> attached;
  std::vector<std::unique_ptr<zCBoneAttachGo>> objects;
  std::vector<std::unique_ptr<zCAnimGraphic3dObject>> rigs;
  std::vector<std::unique_ptr<zSBoneMatrices>> poses;
  std::vector<zSPlainAttachment> plain;
  for (int i = 0; i < kObjects; ++i) {
    owners.push_back(std::make_unique<zCPosRotGo>());
    owners.back()->SetPosition(zCVec3(zFloat(i), 0.0f, zFloat(i % 7)));
    owners.back()->SetRotation(zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f));
    attached.push_back(std::make_unique<zCDynPosRotGo>());
    poses.push_back(std::make_unique<zSBoneMatrices>());
    poses.back()->m_vMatrices.Append(zCMatrix4::Identity);
    poses.back()->m_vMatrices[0].SetRow(3, zCVec3(1.0f, zFloat(i % 3), 0.5f));
    rigs.push_back(std::make_unique<zCAnimGraphic3dObject>());
    rigs.back()->SetExternalBoneMatrices(poses.back().get());
    objects.push_back(std::make_unique<zCBoneAttachGo>());
    zCBoneAttachGo& object = *objects.back();
    object.m_pScene = &scene;
    zCGoBoneAttach& part = object.m_oBoneAttach;
    part.m_pTarget.Bind(owners.back().get(), 0);
    part.m_pAttached.Bind(attached.back().get(), 0);
    part.m_iBoneIndex = 0;
    part.m_pBoneObject = rigs.back().get();
    part.m_v3BoneOffsetPos = zCVec3(0.0f, 0.25f, 0.0f);
    object.Attach();
    zCMatrix4 offset = zCMatrix4::Identity;
    zCMatrix4::SetRotationTranslation(part.m_qBoneOffsetRot, part.m_v3BoneOffsetPos, offset);
    plain.push_back({owners.back().get(), &poses.back()->m_vMatrices[0], offset, attached.back().get()});
  }
  // The list alone: the scene's other updaters are no part of what is compared.
  zIFrameUpdater* list = zCBoneAttachGoList::Find(scene);
  if (!list || zCBoneAttachGoList::Find(scene)->GetObjects().GetCount() != kObjects) std::abort();
  zSTimePair time{0.016f, 0.0f};
  double listTime = 0, plainTime = 0;
  for (auto _ : state) {
    time.m_fTime += time.m_fDt;
    listTime += zbench::Seconds([&] { list->Update(&time); });
    plainTime += zbench::Seconds([&] {
      for (const zSPlainAttachment& a : plain) {
        zCMatrix4 owner = zCMatrix4::Identity, onBone, world;
        zCMatrix4::SetRotationTranslation(a.m_pOwner->GetRot(), a.m_pOwner->GetPos(), owner);
        zCMatrix4::MultiplyFull(a.m_m4Offset, *a.m_pBone, onBone);
        zCMatrix4::MultiplyFull(onBone, owner, world);
        zCQuaternion rotation;
        zCQuaternion::SetFromMatrix(rotation, world);
        a.m_pAttached->SetPos(world.GetTranslation());
        a.m_pAttached->SetRot(rotation);
      }
    });
    benchmark::DoNotOptimize(attached[0]->m_v3CurPos);
  }
  for (auto& object : objects) object->Detach();
  for (auto& object : objects) {
    object->m_oBoneAttach.m_pTarget.Unbind(0);
    object->m_oBoneAttach.m_pAttached.Unbind(0);
  }
  state.counters["list_over_plainloop"] = listTime / plainTime;
}
BENCHMARK(BM_BoneAttachFrame);

}  // namespace

BENCHMARK_MAIN();

/*
 * Poses a skeleton at chosen times of an animation and hands the result to a debug drawer, as one
 * line strip per bone or as a single pose. Both ways get their matrices from
 * zComputeAnimationBoneMatrices and draw with an identity transform, so the picture stays in model
 * space.
 */
#include "engine/scene3d/zAnimDraw.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "engine/scene3d/zAnimNode.h"

#include <vector>

void zDrawAnimationTrajectories(zCAnimation* animation, zCSkeleton* skeleton, zIDebugDrawer& drawer, zFloat startTime,
                                zFloat endTime) {
  if (!animation || !skeleton) return;
  const zUInt32 bones = skeleton->GetBoneCount();
  if (bones == 0) return;
  // Positions by bone, then by sample.
  std::vector<std::vector<zCVec3>> paths(bones);
  zSBoneMatrices matrices;
  zFloat time = startTime;
  for (;;) {
    zComputeAnimationBoneMatrices(skeleton, animation, time, matrices);
    // A sample without one matrix per bone adds no points, and a bone without points draws no
    // strip.
    if (matrices.m_vMatrices.GetCount() == bones)
      for (zUInt32 b = 0; b < bones; ++b) paths[b].push_back(matrices.m_vMatrices[b].GetTranslation());
    // Testing after the sample includes the end time: from 0 to 0.25 the samples fall at 0, 0.1,
    // 0.2 and 0.25.
    if (!(time < endTime)) break;
    time = time + 0.1f < endTime ? time + 0.1f : endTime;
  }
  zSDrawParams params(zCColor(1.0f, 0.0f, 1.0f, 1.0f));
  params.m_pTexture = nullptr;
  params.m_iCullMode = zSDrawParams::CullNone;
  params.m_bDepthWrite = 1;
  params.m_bDepthTest = 1;
  params.m_bWireframe = 1;
  params.m_fWidth = 1.0f;
  params.m_m4Transform = zCMatrix4::Identity;
  for (const std::vector<zCVec3>& path : paths) {
    if (path.empty()) continue;
    drawer.DrawLineStrip(zSPointArray{path.data(), zUInt(path.size())}, params);
  }
}

void zDrawAnimationPose(zCAnimation* animation, zCSkeleton* skeleton, zIDebugDrawer& drawer, zFloat time) {
  if (!skeleton) return;
  zSBoneMatrices matrices;
  zComputeAnimationBoneMatrices(skeleton, animation, time, matrices);
  skeleton->DrawPose(zCMatrix4::Identity, drawer, matrices.m_vMatrices, zCColor(1.0f, 0.0f, 0.0f, 1.0f));
}

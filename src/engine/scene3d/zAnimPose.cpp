/*
 * Matches skeleton bones to animation tracks by name, and mixes or copies whole poses. Binding
 * turns names into one track index per bone, valid for the animation and skeleton it was made
 * with. Both blends run their bones through one helper and handle the two root poses separately.
 * No state is kept between calls.
 */
#include "engine/scene3d/zAnimPose.h"

namespace {

// The rotation goes through a local so that Slerp does not write into an input when out is one.
// The weight is not clamped: at 1.5 the position goes half a step past `to`.
void BlendBonePose(zSBonePose& out, const zSBonePose& from, const zSBonePose& to, zFloat w) {
  zCQuaternion rotation;
  zCQuaternion::Slerp(from.m_oRotation, to.m_oRotation, rotation, w);
  out.m_v3Position = from.m_v3Position * (1.0f - w) + to.m_v3Position * w;
  out.m_oRotation = rotation;
}

}  // namespace

bool zBindAnimationToSkeleton(zCSkeleton* skeleton, zSAnimBinding& binding, zCAnimation* animation) {
  binding.m_pSkeleton = skeleton;
  binding.m_pAnimation = animation;
  const zUInt bones = skeleton ? skeleton->GetBoneCount() : 0;
  const zUInt tracks = animation ? animation->m_vAnimTracks.GetCount() : 0;
  binding.m_viBoneTracks.Resize(bones);
  for (zUInt i = 0; i < bones; ++i) {
    zInt32 found = -1;
    const zCString& name = skeleton->GetBone(i).m_sName;
    // With 5 tracks, bone 7 tries 2, 3, 4, 0, 1. The zero test avoids a modulo by zero.
    for (zUInt k = 0, at = tracks ? i % tracks : 0; k < tracks; ++k, at = at + 1 == tracks ? 0 : at + 1) {
      if (animation->m_vAnimTracks[at].m_sTrackName.Equals(name)) {
        found = zInt32(at);
        break;
      }
    }
    binding.m_viBoneTracks[i] = found;
  }
  return true;
}

void zUnbindAnimation(zSAnimBinding& binding) {
  binding.m_pAnimation.Release();
  binding.m_pSkeleton.Release();
  binding.m_viBoneTracks.Clear();
}

void zBlendPoses(zSBonePosePair& out, const zSBonePosePair& from, const zSBonePosePair& to, zFloat w) {
  const zUInt count = from.m_vBonePoses.GetCount();
  // Taken before the resize, which changes this count when out is `to`.
  const zUInt both = count < to.m_vBonePoses.GetCount() ? count : to.m_vBonePoses.GetCount();
  // Resizing first is safe when out is `to`: the bones below `both` stay where they are.
  out.m_vBonePoses.Resize(count);
  for (zUInt i = 0; i < both; ++i) BlendBonePose(out.m_vBonePoses[i], from.m_vBonePoses[i], to.m_vBonePoses[i], w);
  for (zUInt i = both; i < count; ++i) out.m_vBonePoses[i] = from.m_vBonePoses[i];
  BlendBonePose(out.m_oRootDelta, from.m_oRootDelta, to.m_oRootDelta, w);
  BlendBonePose(out.m_oLastRoot, from.m_oLastRoot, to.m_oLastRoot, w);
}

void zBlendPosesWeighted(zSBonePosePair& out, const zSBonePosePair& from, const zSBonePosePair& to, zFloat w,
                         const zCTArray<zFloat>& weights) {
  const zUInt count = out.m_vBonePoses.GetCount();
  for (zUInt i = 0; i < count; ++i) {
    // Past this point out keeps its old bones, as it is not resized here.
    if (i >= from.m_vBonePoses.GetCount()) break;
    if (i < to.m_vBonePoses.GetCount() && i < weights.GetCount()) {
      // A bone weight of 0.5 with w at 0.5 moves the bone a quarter of the way.
      BlendBonePose(out.m_vBonePoses[i], from.m_vBonePoses[i], to.m_vBonePoses[i], weights[i] * w);
    } else {
      out.m_vBonePoses[i] = from.m_vBonePoses[i];
    }
  }
  out.m_oRootDelta = from.m_oRootDelta;
  out.m_oLastRoot = from.m_oLastRoot;
}

void zCopyPose(const zSBonePosePair& from, zSBonePosePair& out) {
  out.m_vBonePoses.Assign(from.m_vBonePoses);
  out.m_oRootDelta = from.m_oRootDelta;
  out.m_oLastRoot = from.m_oLastRoot;
}

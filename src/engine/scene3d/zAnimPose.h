#pragma once
// What the animation nodes pass around: the request to play an animation, the binding of an
// animation's tracks to a skeleton's bones, and the operations on whole poses.

#include "common/core/zArray.h"
#include "common/core/zRef.h"
#include "common/core/zTypes.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zSkeleton.h"

#include <cfloat>

// A request to play one animation.
struct zSAnimPlayParams {
  bool m_bLoop = true;
  // 1 moves the root's heading and horizontal travel into the pose's root delta; 0 leaves them.
  zInt32 m_iRootMotion = 0;
  zFloat m_fStartTime = 0.0f;
  // Animation seconds per second.
  zFloat m_fSpeed = 1.0f;
  // When the marker callback fires; negative values count back from the end, -FLT_MAX never fires.
  zFloat m_fMarkerTime = -FLT_MAX;
  zCTRefPtr<zCAnimation> m_pAnimation;
};

// One track index per skeleton bone (-1: the animation has no track for it), with counted
// references to both sides.
struct zSAnimBinding {
  zCTArray<zInt32> m_viBoneTracks;
  zCTRefPtr<zCAnimation> m_pAnimation;
  zCTRefPtr<zCSkeleton> m_pSkeleton;
};

// Takes both references (letting the previous ones go) and finds, for each bone, the first track
// named exactly like it. The search for bone i starts at track i mod the track count and wraps, so
// that an animation listing its tracks in bone order binds in one name comparison per bone. A null
// skeleton binds no bones; an animation without tracks binds every bone to -1. Always true.
bool zBindAnimationToSkeleton(zCSkeleton* skeleton, zSAnimBinding& binding, zCAnimation* animation);
// Lets both references go and frees the track indices.
void zUnbindAnimation(zSAnimBinding& binding);

// `out` takes the bone count of `from`; the bones both poses have are blended by w (rotations
// spherically, positions linearly), the others copied from `from`. The root delta and the last root
// are blended the same way. `out` may be `from` or `to`.
void zBlendPoses(zSBonePosePair& out, const zSBonePosePair& from, const zSBonePosePair& to, zFloat w);
// As zBlendPoses with bone i blended by weights[i] x w, over the bones of `out` (sized by the
// caller); a bone beyond `from`, `to` or the weights keeps what it held, or `from`'s pose when there
// is one. The root delta and the last root are copied from `from`.
void zBlendPosesWeighted(zSBonePosePair& out, const zSBonePosePair& from, const zSBonePosePair& to, zFloat w,
                         const zCTArray<zFloat>& weights);
// Every bone pose and both extra poses.
void zCopyPose(const zSBonePosePair& from, zSBonePosePair& out);

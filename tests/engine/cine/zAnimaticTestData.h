#pragma once
// The animatics tests' registry and data: the cinematics test registry with the animatics classes,
// the event tracks and the animation resources; a root-and-arm skeleton; clips that hold both bones
// at a place for a length; alternatives bound to clips held in memory; and a draw that answers a
// queue of values.

#include "common/files/zResource.h"
#include "engine/cine/zAnimatic.h"
#include "engine/cine/zAnimaticsPlayer.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zSkeleton.h"
#include "zCineTestBlocs.h"
#include "zTestResources.h"

#include <deque>
#include <string>

inline void zBuildAnimaticTestRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),       Z_META_ANNOUNCE(zCResourceRef),         Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCVec3),               Z_META_ANNOUNCE(zCQuaternion),          Z_META_ANNOUNCE(zCBox3),
      Z_META_ANNOUNCE(zCMatrix4),            Z_META_ANNOUNCE(zCAnimationTrack),      Z_META_ANNOUNCE(zCAnimation),
      Z_META_ANNOUNCE(zIEventTrackKey),      Z_META_ANNOUNCE(zCEventTrackKeyString), Z_META_ANNOUNCE(zCEventTrack),
      Z_META_ANNOUNCE(zICineBloc),           Z_META_ANNOUNCE(zCCinematic),           Z_META_ANNOUNCE(zCCineTestBloc),
      Z_META_ANNOUNCE(zCCineTestOtherBloc),  Z_META_ANNOUNCE(zCCineTestNotABloc),    Z_META_ANNOUNCE(zCGameObject),
      Z_META_ANNOUNCE(zCGameLevel),          Z_META_ANNOUNCE(zCGameScene),           Z_META_ANNOUNCE(zCAnimatic),
      Z_META_ANNOUNCE(zCAlternateAnimatic),  Z_META_ANNOUNCE(zCAnimaticsGroup),      Z_META_ANNOUNCE(zCAnimaticsSet),
      Z_META_ANNOUNCE(zCAnimaticsPlayer),    Z_META_ANNOUNCE(zCAnimaticsGroupProbabilities),
  };
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetAnimationManager());
}

// A root bone "root" and its child "arm".
inline void zFillTestRootAndArm(zCSkeleton& skeleton) {
  skeleton.AddBone("root"_zl);
  skeleton.AddBone("arm"_zl).m_uParentId = 0;
  skeleton.Rebuild();
}

// Both bones at the place, turned by the rotation, for the length.
inline void zFillTestClip(zCAnimation& clip, zFloat length, const zCVec3& at = zCVec3(),
                          const zCQuaternion& rotation = zCQuaternion::Identity) {
  for (const char* name : {"root", "arm"}) {
    zCAnimationTrack& track = clip.m_vAnimTracks.Append(zCAnimationTrack());
    track.m_sTrackName = zCStringView::FromSz(name);
    track.m_vKeyTimes.Append(0.0f);
    track.m_vKeyTimes.Append(length);
    track.m_vKeys.Append(zSBonePose{rotation, at});
    track.m_vKeys.Append(zSBonePose{rotation, at});
  }
  clip.m_fDuration = length;
}

// The alternative names the clip by a path of its own and holds it, as a prepared one would.
inline void zBindTestClip(zCAnimatic& animatic, zCAnimation& clip, const char* path) {
  animatic.m_rAnimation.Set("Anim"_zl, zCStringView::FromSz(path));
  animatic.m_rAnimation.GetHandle() = &clip;
}

// The values the injected draw answers, in order; an empty queue answers 0. Counts the draws.
struct zSAnimaticTestDraw {
  static std::deque<zInt>& Queue() {
    static std::deque<zInt> s_queue;
    return s_queue;
  }
  static int& Count() {
    static int s_count = 0;
    return s_count;
  }
  static zInt Draw() {
    ++Count();
    if (Queue().empty()) return 0;
    const zInt value = Queue().front();
    Queue().pop_front();
    return value;
  }
  static void Reset() {
    Queue().clear();
    Count() = 0;
  }
};

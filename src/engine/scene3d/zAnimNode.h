#pragma once
// Animation nodes: small evaluators that produce the local pose of a skeleton for one frame. An
// evaluation node samples one animation at one time, a lerp node mixes the poses of two children,
// and a blend node plays animations one after another with cross-fades, time scaling, looping and
// callbacks; animated objects drive a blend node every frame.

#include "common/core/zFrameUpdater.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zReflect.h"
#include "engine/scene3d/zAnimPose.h"

class zIAnimNode {
  Z_REFLECT_OBJECT(zIAnimNode, zCNullClass, 0x2f54a43, abstract)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  virtual ~zIAnimNode() = default;
  virtual void Evaluate(zSBonePosePair& out) = 0;
};

// Samples its animation at its time. Nothing bound (no skeleton, no animation or no bones) empties
// the pose; bones without a track keep what the pose held.
class zCAnimEvalNode : public zIAnimNode {
  Z_REFLECT_OBJECT(zCAnimEvalNode, zIAnimNode, 0x1804, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  void Evaluate(zSBonePosePair& out) override;

  // Each replaces its handle when it differs and binds the tracks again when the other one is set;
  // no animation unbinds.
  void SetAnimation(zCAnimation* animation);
  void SetSkeleton(zCSkeleton* skeleton);

  zFloat m_fTime = 0.0f;
  bool m_bLoop = true;
  zCTRefPtr<zCSkeleton> m_pSkeleton;
  zCTRefPtr<zCAnimation> m_pAnimation;
  zSAnimBinding m_oBinding;
  // 1: the root's heading and horizontal travel go to the pose's root delta, and the root keeps
  // only its height.
  zInt32 m_iRootMotion = 0;
  // The animation and time of the previous root-motion step: a change of animation or a time that
  // went back (a restart or a loop) starts the deltas afresh.
  zCTRefPtr<zCAnimation> m_pLastAnimation;
  zFloat m_fLastTime = -FLT_MAX;
};

// Mixes the poses of two children it does not own: child A alone at a weight of 0 or less, child B
// alone at 1 or more (unless per bone); an empty child pose gives an empty pose.
class zCAnimLerpNode : public zIAnimNode {
  Z_REFLECT_OBJECT(zCAnimLerpNode, zIAnimNode, 0x2f5a7fc, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  void Evaluate(zSBonePosePair& out) override;

  // Per bone: each bone blends by its own weight times m_fWeight.
  bool m_bPerBone = false;
  zFloat m_fWeight = 0.0f;
  zIAnimNode* m_pChildA = nullptr;
  zIAnimNode* m_pChildB = nullptr;
  zCTArray<zFloat> m_vfBoneWeights;
  // Scratch, kept to spare the allocations.
  zSBonePosePair m_oPoseA;
  zSBonePosePair m_oPoseB;
};

// A lerp node whose owner moves the weight towards a target at a rate; the node evaluates as the
// lerp node does.
class zCAnimAutoLerpNode : public zCAnimLerpNode {
  Z_REFLECT_OBJECT(zCAnimAutoLerpNode, zCAnimLerpNode, 0x30f9959, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zFloat m_fStartWeight = 0.0f;
  zFloat m_fTargetWeight = 0.0f;
  zFloat m_fRate = 1.0f;
};

// (context, animation, marker time).
using zFnAnimMarkerCallback = void (*)(void* context, zCAnimation* animation, zFloat time);
// (context, animation, time, code): zANIM_END_REACHED, zANIM_END_REPLACED or zANIM_END_STOPPED.
using zFnAnimEndCallback = void (*)(void* context, zCAnimation* animation, zFloat time, zInt32 code);
inline constexpr zInt32 zANIM_END_REACHED = 0;
inline constexpr zInt32 zANIM_END_REPLACED = 1;
inline constexpr zInt32 zANIM_END_STOPPED = 2;

// Plays one animation (the current slot) and cross-fades to the next one. Idle without a current
// animation, playing with the current slot only, fading with both (from the current animation, or
// from a pose frozen when a fade was interrupted).
class zCAnimBlendNode : public zIAnimNode {
  Z_REFLECT_OBJECT(zCAnimBlendNode, zIAnimNode, 0x1da1cb, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zCAnimBlendNode() = default;
  // The output pointer points into the node itself.
  zCAnimBlendNode(const zCAnimBlendNode&) = delete;
  zCAnimBlendNode& operator=(const zCAnimBlendNode&) = delete;

  // Copies the last output pose when it has bones.
  void Evaluate(zSBonePosePair& out) override;

  // Starts the animation of the request, fading over fadeTime seconds when something plays: a
  // request for the animation being faded out turns the fade round where it stands; one during a
  // fade between two others fades from the pose shown now.
  void Play(const zSAnimPlayParams& params, zFloat fadeTime);
  // Freezes the pose shown now and fades from it to the request's animation; answers the frozen
  // pose, which the caller may correct before the fade reads it. With nothing shown (nothing
  // playing, no fade time, no pose yet) the animation starts as Play starts it and the answered pose
  // is empty.
  zSBonePosePair& PlayBlended(const zSAnimPlayParams& params, zFloat fadeTime);
  // Advances by the step and computes the output pose; wraps gets +1 per backward and -1 per
  // forward wrap of a looping animation. A marker at the time an animation starts is reached by the
  // first step after the start, even a step of 0. True when the output pose has bones (and once after a
  // change with nothing to play).
  bool Update(const zSTimePair* time, zInt32& wraps);
  // Reports the end (stopped) and lets both animations go.
  void Stop();
  void SetSkeleton(zCSkeleton* skeleton);

  void SetMarkerCallback(void* context, zFnAnimMarkerCallback callback) {
    m_pMarkerContext = context;
    m_pfnMarker = callback;
  }

  // The wraps counted by the updates since the last call: a user that does not advance the node
  // itself still learns that the clip went round.
  zInt32 TakeWraps() {
    const zInt32 wraps = m_iUnreadWraps;
    m_iUnreadWraps = 0;
    return wraps;
  }

  bool IsFading() const { return m_oNext.m_pAnimation.HasTarget(); }
  const zSBonePosePair& GetOutputPose() const { return *m_pOutput; }

  zCTRefPtr<zCSkeleton> m_pSkeleton;
  zSAnimPlayParams m_oCurrent;
  zSAnimPlayParams m_oNext;
  zFloat m_fTime = 0.0f;
  zFloat m_fBlendDuration = 0.0f;
  zFloat m_fBlendElapsed = 0.0f;
  zInt32 m_iUnreadWraps = 0;
  bool m_bChanged = false;
  bool m_bFadeFromFrozen = false;
  zSBonePosePair m_oFrozenPose;
  zSBonePosePair m_oBlendedPose;
  zCAnimEvalNode m_oEvalA;
  zCAnimEvalNode m_oEvalB;
  zSBonePosePair m_oPoseA;
  zSBonePosePair m_oPoseB;
  zSBonePosePair* m_pOutput = &m_oBlendedPose;
  void* m_pMarkerContext = nullptr;
  zFnAnimMarkerCallback m_pfnMarker = nullptr;
  void* m_pEndContext = nullptr;
  zFnAnimEndCallback m_pfnEnd = nullptr;

 private:
  void ReportEnd(zCAnimation* animation, zFloat time, zInt32 code) const;
  // Copies the shown pose into the frozen one and fades from it; `shown` is the slot whose loop and
  // root-motion settings the running time keeps.
  void FadeFromShownPose(const zSAnimPlayParams& params, zFloat fadeTime, const zSAnimPlayParams& shown);
};

// The pose of the skeleton in the animation at the time (looping), through a temporary evaluation
// node.
void zSampleAnimationPose(zCSkeleton* skeleton, zCAnimation* animation, zFloat time, zSBonePosePair& out);
// The skeleton's bone matrices at that time; left as they were when the pose has no bones.
void zComputeAnimationBoneMatrices(zCSkeleton* skeleton, zCAnimation* animation, zFloat time, zSBoneMatrices& out);

/*
 * Turns animations into bone poses through nodes that sample one clip, mix two children, or play
 * clips with fades and events. An empty pose array is the sign for "no pose" that the nodes pass
 * between them. The blend node does its work in Update, which advances time, drives its two
 * evaluators and fires the callbacks; its Evaluate only copies the pose Update left. Play,
 * PlayBlended and Stop change the slots that the next Update reads.
 */
#include "engine/scene3d/zAnimNode.h"

#include "common/math/zScalar.h"

// ---------------------------------------------------------------------------------------------------
// zCAnimEvalNode

void zCAnimEvalNode::SetAnimation(zCAnimation* animation) {
  // The early return keeps the existing binding, so a caller may set the same animation on every
  // step without binding again.
  if (m_pAnimation.Get() == animation) return;
  m_pAnimation = animation;
  if (!animation) {
    zUnbindAnimation(m_oBinding);
  } else if (m_pSkeleton.HasTarget()) {
    // Binding needs both sides. Whichever of SetAnimation and SetSkeleton comes second does it, so
    // their order is free.
    zBindAnimationToSkeleton(m_pSkeleton.Get(), m_oBinding, animation);
  }
}

void zCAnimEvalNode::SetSkeleton(zCSkeleton* skeleton) {
  if (m_pSkeleton.Get() == skeleton) return;
  m_pSkeleton = skeleton;
  if (m_pAnimation.HasTarget()) zBindAnimationToSkeleton(skeleton, m_oBinding, m_pAnimation.Get());
}

// With root motion on, the previous root sample lives in the output pose while the previous
// animation and time live in the node. Successive calls must therefore pass the same output, or
// the delta is taken against an unrelated sample.
void zCAnimEvalNode::Evaluate(zSBonePosePair& out) {
  const zCSkeleton* skeleton = m_pSkeleton.Get();
  zCAnimation* animation = m_pAnimation.Get();
  if (!skeleton || !animation || m_oBinding.m_viBoneTracks.IsEmpty()) {
    out.m_vBonePoses.Clear();
    return;
  }
  const zUInt bones = skeleton->GetBoneCount();
  out.m_vBonePoses.Resize(bones);
  // A skeleton that lost bones since the binding is read only as far as both reach.
  const zUInt bound = bones < m_oBinding.m_viBoneTracks.GetCount() ? bones : m_oBinding.m_viBoneTracks.GetCount();
  const zUInt tracks = animation->m_vAnimTracks.GetCount();
  for (zUInt i = 0; i < bound; ++i) {
    const zInt32 index = m_oBinding.m_viBoneTracks[i];
    if (index < 0 || zUInt(index) >= tracks) continue;
    const zCAnimationTrack& track = animation->m_vAnimTracks[zUInt(index)];
    const zCBone& bone = skeleton->GetBone(i);
    zSBonePose& pose = out.m_vBonePoses[i];
    if (bone.m_uParentId != zCBone::kNoParent || m_iRootMotion != 1) {
      zSampleBoneTrack(m_bLoop, &track, pose, bone, m_fTime);
      // Without extraction the motion stays in the pose, so a delta from an earlier call must not
      // linger beside it.
      if (bone.m_uParentId == zCBone::kNoParent) out.m_oRootDelta = zSBonePose();
      continue;
    }
    zSBonePose sample;
    zSampleBoneTrack(m_bLoop, &track, sample, bone, m_fTime);
    const zFloat heading = zCQuaternion::GetHeading(sample.m_oRotation);
    // After a change of animation or a step back in time, such as a loop going from 0.9 to 0.1,
    // the last sample is no base for a difference, and the delta starts afresh.
    if (m_pLastAnimation.Get() != animation || m_fLastTime > m_fTime) {
      out.m_oRootDelta = zSBonePose();
    } else {
      // Only ground movement and heading go into the delta: a root going from x = 2.0 to x = 2.5
      // gives 0.5, while its height stays in the pose.
      out.m_oRootDelta.m_v3Position.m_fX = sample.m_v3Position.m_fX - out.m_oLastRoot.m_v3Position.m_fX;
      out.m_oRootDelta.m_v3Position.m_fZ = sample.m_v3Position.m_fZ - out.m_oLastRoot.m_v3Position.m_fZ;
      out.m_oRootDelta.m_oRotation = zCQuaternion::RotationY(heading - zCQuaternion::GetHeading(out.m_oLastRoot.m_oRotation));
    }
    // Takes the heading out of the pose, since the delta carries it; tilt and height remain.
    pose.m_oRotation = zCQuaternion::Product(zCQuaternion::RotationY(-heading), sample.m_oRotation);
    pose.m_v3Position = zCVec3(0.0f, sample.m_v3Position.m_fY, 0.0f);
    // The full sample is kept, not the stripped pose, because the next delta is a difference of
    // full samples.
    out.m_oLastRoot = sample;
    m_pLastAnimation = animation;
    m_fLastTime = m_fTime;
  }
}

// ---------------------------------------------------------------------------------------------------
// zCAnimLerpNode

void zCAnimLerpNode::Evaluate(zSBonePosePair& out) {
  // At either end of the range one child is enough and writes straight into the output. A per-bone
  // blend at full weight still takes the long way, because the bone weights also count there.
  if (m_fWeight <= 0.0f || (!m_bPerBone && m_fWeight >= 1.0f)) {
    if (zIAnimNode* child = m_fWeight <= 0.0f ? m_pChildA : m_pChildB) {
      child->Evaluate(out);
    } else {
      out.m_vBonePoses.Clear();
    }
    return;
  }
  if (m_pChildA) m_pChildA->Evaluate(m_oPoseA);
  // B is evaluated only once A has given a pose; if either gives none, the output ends up empty.
  if (m_pChildA && !m_oPoseA.m_vBonePoses.IsEmpty() && m_pChildB) {
    m_pChildB->Evaluate(m_oPoseB);
    if (!m_oPoseB.m_vBonePoses.IsEmpty()) {
      if (m_bPerBone) {
        out.m_vBonePoses.Resize(m_oPoseA.m_vBonePoses.GetCount());
        zBlendPosesWeighted(out, m_oPoseA, m_oPoseB, m_fWeight, m_vfBoneWeights);
      } else {
        zBlendPoses(out, m_oPoseA, m_oPoseB, m_fWeight);
      }
      return;
    }
  }
  out.m_vBonePoses.Clear();
}

// ---------------------------------------------------------------------------------------------------
// zCAnimBlendNode

void zCAnimBlendNode::ReportEnd(zCAnimation* animation, zFloat time, zInt32 code) const {
  // The null tests stand here so that callers can pass a slot's animation without looking whether
  // it holds one.
  if (m_pfnEnd && animation) m_pfnEnd(m_pEndContext, animation, time, code);
}

void zCAnimBlendNode::Evaluate(zSBonePosePair& out) {
  // With nothing to show, the caller's pose is left as it was, unlike in the other nodes, which
  // clear it.
  if (!m_pOutput->m_vBonePoses.IsEmpty()) zCopyPose(*m_pOutput, out);
}

void zCAnimBlendNode::SetSkeleton(zCSkeleton* skeleton) {
  m_pSkeleton = skeleton;
  m_oEvalA.SetSkeleton(skeleton);
  m_oEvalB.SetSkeleton(skeleton);
}

void zCAnimBlendNode::Play(const zSAnimPlayParams& params, zFloat fadeTime) {
  m_bChanged = true;
  m_bFadeFromFrozen = false;
  // Written as a negated comparison so that a NaN fade time also starts the clip at once.
  if (!(fadeTime > 0.0f) || !m_oCurrent.m_pAnimation.HasTarget()) {
    ReportEnd(m_oCurrent.m_pAnimation.Get(), m_fTime, zANIM_END_REPLACED);
    m_fBlendElapsed = 0.0f;
    m_fBlendDuration = 0.0f;
    m_fTime = params.m_fStartTime;
    m_oCurrent = params;
    m_oNext = zSAnimPlayParams();
    return;
  }
  if (IsFading() && params.m_pAnimation == m_oCurrent.m_pAnimation) {
    // The animation being faded out comes back: the fade turns round where it stands.
    ReportEnd(m_oNext.m_pAnimation.Get(), m_fBlendElapsed, zANIM_END_REPLACED);
    m_oCurrent = m_oNext;
    m_oNext = params;
    const zFloat done = m_fBlendDuration != 0.0f ? m_fBlendElapsed / m_fBlendDuration : 0.0f;
    // Keeps the returning animation's weight. With 0.1 of a 0.4 fade done it still has 0.75; for a
    // new fade of 0.8 the elapsed time becomes 0.6, and 0.6 / 0.8 is 0.75 again.
    m_fBlendElapsed = (1.0f - done) * fadeTime;
    m_fBlendDuration = fadeTime;
    return;
  }
  if (IsFading() && !m_pOutput->m_vBonePoses.IsEmpty()) {
    // A third animation during a fade: fade from what is shown now.
    if (m_oNext.m_pAnimation.HasTarget()) {
      ReportEnd(m_oNext.m_pAnimation.Get(), m_fBlendElapsed, zANIM_END_REPLACED);
    } else {
      ReportEnd(m_oCurrent.m_pAnimation.Get(), m_fTime, zANIM_END_REPLACED);
    }
    FadeFromShownPose(params, fadeTime, m_oNext);
    return;
  }
  m_oNext = params;
  m_fBlendDuration = fadeTime;
  m_fBlendElapsed = 0.0f;
  // The outgoing clip is reported when the fade begins, not when it ends; during the fade Update
  // tests the incoming clip's events.
  ReportEnd(m_oCurrent.m_pAnimation.Get(), m_fTime, zANIM_END_REPLACED);
}

void zCAnimBlendNode::FadeFromShownPose(const zSAnimPlayParams& params, zFloat fadeTime, const zSAnimPlayParams& shown) {
  // A copy is needed because m_pOutput points at a working pose that later updates overwrite.
  zCopyPose(*m_pOutput, m_oFrozenPose);
  m_bFadeFromFrozen = true;
  // The current slot only keeps the time running until the fade ends; the frozen pose stands for it.
  m_oCurrent.m_pAnimation = params.m_pAnimation;
  m_oCurrent.m_bLoop = shown.m_bLoop;
  m_oCurrent.m_iRootMotion = shown.m_iRootMotion;
  // Must follow the reads of shown, which may be a reference to m_oNext itself.
  m_oNext = params;
  m_fBlendDuration = fadeTime;
  m_fBlendElapsed = 0.0f;
}

zSBonePosePair& zCAnimBlendNode::PlayBlended(const zSAnimPlayParams& params, zFloat fadeTime) {
  if (!(fadeTime > 0.0f) || !m_oCurrent.m_pAnimation.HasTarget() || m_pOutput->m_vBonePoses.IsEmpty()) {
    // Nothing shown to fade from: the clip starts as Play starts it, and no pose was frozen.
    Play(params, fadeTime);
    m_oFrozenPose.m_vBonePoses.Clear();
    return m_oFrozenPose;
  }
  m_bChanged = true;
  if (IsFading()) {
    ReportEnd(m_oNext.m_pAnimation.Get(), m_fBlendElapsed, zANIM_END_REPLACED);
    FadeFromShownPose(params, fadeTime, m_oNext);
  } else {
    ReportEnd(m_oCurrent.m_pAnimation.Get(), m_fTime, zANIM_END_REPLACED);
    FadeFromShownPose(params, fadeTime, m_oCurrent);
  }
  // This is the node's own pose, which the coming fade reads as its source, so what the caller
  // changes in it shows in the fade.
  return m_oFrozenPose;
}

bool zCAnimBlendNode::Update(const zSTimePair* time, zInt32& wraps) {
  wraps = 0;
  const zFloat dt = time ? time->m_fDt : 0.0f;
  zCAnimation* current = m_oCurrent.m_pAnimation.Get();
  if (!m_bChanged && !IsFading()) {
    // Nothing would move, so the last output stands. A fresh start gets past this test once, which
    // lets even a clip of zero length be posed.
    if (!current || current->m_fDuration == 0.0f || dt == 0.0f || m_oCurrent.m_fSpeed == 0.0f) return false;
  }
  // A marker at the very time a clip starts is reached by the first step after the start, which
  // otherwise tests only the times after it.
  const bool started = m_bChanged;
  m_bChanged = false;
  if (!current) return true;

  // The animation whose events this step tests, over (from, to]. It stays counted through the
  // callbacks even if the slots let it go.
  zCTRefPtr<zCAnimation> tested(current);
  zFloat marker = m_oCurrent.m_fMarkerTime;
  const zFloat from = m_fTime;
  const zFloat unwrapped = m_oCurrent.m_fSpeed * dt + m_fTime;
  zFloat to = unwrapped;
  const zFloat length = current->m_fDuration;
  // Only m_fTime wraps; the event window keeps the unwrapped time. In a looping clip of length
  // 1.0, a step of 0.2 from 0.9 leaves m_fTime near 0.1 while the window reaches 1.1 and so
  // contains the end.
  m_fTime = m_oCurrent.m_bLoop && length > 0.0f ? zWrapLoopTime(unwrapped, length, &wraps) : unwrapped;
  // Only the wraps of a clip shown alone: during a fade the current slot is the clip going away.
  if (!IsFading()) m_iUnreadWraps += wraps;

  zFloat eventFrom = from;
  if (IsFading()) {
    const zFloat elapsed = m_oNext.m_fSpeed * dt + m_fBlendElapsed;
    // Taken before the slot may be emptied below, so the step that finishes the fade still tests
    // the incoming clip.
    tested = m_oNext.m_pAnimation;
    marker = m_oNext.m_fMarkerTime;
    eventFrom = m_fBlendElapsed;
    to = elapsed;
    m_fBlendElapsed = elapsed;
    if (elapsed >= m_fBlendDuration) {
      m_fTime = m_oNext.m_fSpeed * elapsed + m_oNext.m_fStartTime;
      m_oCurrent = m_oNext;
      m_oNext = zSAnimPlayParams();
      m_bFadeFromFrozen = false;
      m_fBlendDuration = 0.0f;
    }
  }

  bool produced = false;
  m_oEvalA.SetAnimation(m_oCurrent.m_pAnimation.Get());
  m_oEvalA.m_bLoop = m_oCurrent.m_bLoop;
  m_oEvalA.m_iRootMotion = m_oCurrent.m_iRootMotion;
  m_oEvalA.m_fTime = m_fTime;
  if (IsFading()) {
    m_oEvalB.SetAnimation(m_oNext.m_pAnimation.Get());
    m_oEvalB.m_bLoop = m_oNext.m_bLoop;
    m_oEvalB.m_iRootMotion = m_oNext.m_iRootMotion;
    m_oEvalB.m_fTime = m_oNext.m_fSpeed * m_fBlendElapsed + m_oNext.m_fStartTime;
    // A frozen source replaces the outgoing clip's pose, so that clip is not sampled.
    if (!m_bFadeFromFrozen) m_oEvalA.Evaluate(m_oPoseA);
    if (m_bFadeFromFrozen || !m_oPoseA.m_vBonePoses.IsEmpty()) {
      m_oEvalB.Evaluate(m_oPoseB);
      if (!m_oPoseB.m_vBonePoses.IsEmpty()) {
        const zSBonePosePair& source =
            m_bFadeFromFrozen && !m_oFrozenPose.m_vBonePoses.IsEmpty() ? m_oFrozenPose : m_oPoseA;
        // The weight is the incoming clip's share: 0.1 into a fade of 0.4 gives it a quarter.
        zBlendPoses(m_oBlendedPose, source, m_oPoseB, m_fBlendElapsed / m_fBlendDuration);
        m_pOutput = &m_oBlendedPose;
        produced = true;
      }
    }
  } else {
    m_oEvalA.Evaluate(m_oPoseA);
    if (!m_oPoseA.m_vBonePoses.IsEmpty()) {
      m_pOutput = &m_oPoseA;
      produced = true;
    }
  }

  // Callbacks come last and work from locals, so one that calls Play or Stop does not disturb this
  // step's pose or times.
  if (zCAnimation* animation = tested.Get()) {
    const zFloat end = animation->m_fDuration;
    if (m_pfnMarker && marker != -FLT_MAX) {
      // A negative marker counts back from the end: -0.25 in a clip of 2.0 means 1.75. The value
      // -FLT_MAX means no marker.
      const zFloat at = marker < 0.0f ? end + marker : marker;
      if ((eventFrom < at || (started && eventFrom == at)) && at <= to) m_pfnMarker(m_pMarkerContext, animation, at);
    }
    // The window is open at its start, so a clip that stopped exactly on its end is not reported
    // again by the next step.
    if (eventFrom < end && end <= to) ReportEnd(animation, end, zANIM_END_REACHED);
  }
  return produced;
}

void zCAnimBlendNode::Stop() {
  if (IsFading()) {
    ReportEnd(m_oNext.m_pAnimation.Get(), m_fBlendElapsed, zANIM_END_STOPPED);
  } else {
    ReportEnd(m_oCurrent.m_pAnimation.Get(), m_fTime, zANIM_END_STOPPED);
  }
  // Lets the next Update past its idle test. The shown pose is not cleared, so Evaluate still
  // hands it out.
  m_bChanged = true;
  m_oCurrent.m_pAnimation.Release();
  m_oNext.m_pAnimation.Release();
}

// ---------------------------------------------------------------------------------------------------

void zSampleAnimationPose(zCSkeleton* skeleton, zCAnimation* animation, zFloat time, zSBonePosePair& out) {
  // A temporary node binds afresh on every call and carries no root motion history from one call
  // to the next.
  zCAnimEvalNode node;
  node.SetSkeleton(skeleton);
  node.SetAnimation(animation);
  node.m_fTime = time;
  node.Evaluate(out);
}

void zComputeAnimationBoneMatrices(zCSkeleton* skeleton, zCAnimation* animation, zFloat time, zSBoneMatrices& out) {
  zSBonePosePair pose;
  zSampleAnimationPose(skeleton, animation, time, pose);
  // A null skeleton or animation yields an empty pose, so this test also guards the call; the
  // output is then left untouched.
  if (!pose.m_vBonePoses.IsEmpty()) skeleton->ComputeBoneMatrices(pose, out);
}

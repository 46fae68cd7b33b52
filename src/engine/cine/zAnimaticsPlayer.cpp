/*
 * Plays one alternative at a time on an animation node and keeps that alternative's cinematic in
 * step with the clip. A play call stores its request, finds or draws an alternative, and passes it
 * to a switch helper, which hands the node a record built from the stored request. A marker near
 * the clip's end calls back into the player, and a looping request then draws again from the
 * current group. The clip is the master clock: SyncEvents reads the node's time and moves the
 * cinematic to it.
 */
#include "engine/cine/zAnimaticsPlayer.h"

#include "common/reflection/zReflectMembers.h"

#include <algorithm>

namespace {

void OnNodeMarker(void* player, zCAnimation*, zFloat) { static_cast<zCAnimaticsPlayer*>(player)->OnClipNearEnd(); }

}  // namespace

namespace {

// A load replaces the groups whose alternative may be playing: the player stops first.
bool StopBeforeLoad(zISerializer& serializer, zCAnimaticsPlayer& player) {
  if (!serializer.IsSaving()) player.Stop();
  return true;
}

}  // namespace

Z_MEMBER_LIST(zCAnimaticsPlayer, Z_STEP(StopBeforeLoad), Z_FIELD(m_oAnimaticSet, 0x725761a, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCAnimaticsPlayer)

void zCAnimaticsPlayer::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCAnimaticsPlayer::zCAnimaticsPlayer() { m_oNode.SetMarkerCallback(this, &OnNodeMarker); }

// Only the set and the request are copied. The set's copy holds clones, so the source's current
// alternative would not belong to it; the new player starts with nothing playing.
zCAnimaticsPlayer::zCAnimaticsPlayer(const zCAnimaticsPlayer& other)
    : zISerializable(other), m_oAnimaticSet(other.m_oAnimaticSet), m_oParams(other.m_oParams) {
  // The callback carries a player's address, so the copy has to register its own.
  m_oNode.SetMarkerCallback(this, &OnNodeMarker);
}

zCAnimaticsPlayer::~zCAnimaticsPlayer() {
  // Not Stop(), which returns early without a current group index: PlayRandomOfGroup can start an
  // alternative without setting one.
  StopChannel();
  // External groups outlive the player: they leave its set with no id.
  while (!m_oAnimaticSet.m_vpExternalGroups.IsEmpty()) RemoveExternalGroup(m_oAnimaticSet.m_vpExternalGroups[0]);
}


// ---------------------------------------------------------------------------------------------------
// Playing

bool zCAnimaticsPlayer::PlayGroupIndex(zInt32 index, zFloat blend, const zSAnimaticsRequest& request) {
  // Comes before the index changes, because SetRequest tests the old m_iCurrentGroup to know
  // whether a group was current.
  SetRequest(request);
  m_iCurrentGroup = index;
  const zCAnimaticsGroup* group = m_oAnimaticSet.GetGroup(index);
  zCAlternateAnimatic* alternate = group ? group->PickAlternate() : nullptr;
  if (!alternate) return false;
  StartAlternate(alternate, blend);
  return true;
}

bool zCAnimaticsPlayer::PlayGroup(zCAnimaticsGroup* group, const zSAnimaticsRequest& request) {
  if (!group) return false;
  SetRequest(request);
  m_iCurrentGroup = group->m_iSetId;
  zCAlternateAnimatic* alternate = group->PickAlternate();
  if (!alternate) return false;
  StartAlternate(alternate, kDefaultBlend);
  return true;
}

bool zCAnimaticsPlayer::PlayExternalGroup(zInt32 id, const zSAnimaticsRequest& request) {
  return PlayGroupIndex(id, kDefaultBlend, request);
}

bool zCAnimaticsPlayer::PlayAlternate(zCAlternateAnimatic* alternate, const zSAnimaticsRequest& request) {
  if (!alternate) return false;
  SetRequest(request);
  m_oAnimaticSet.FindGroupOf(alternate, &m_iCurrentGroup);
  StartAlternate(alternate, kDefaultBlend);
  return true;
}

bool zCAnimaticsPlayer::PlayAnimation(const zCResourceRef& path, const zSAnimaticsRequest& request) {
  // A path that finds no alternative ends at PlayAlternate's null check, before the request or the
  // index is touched.
  return PlayAlternate(m_oAnimaticSet.FindAlternateByPath(path), request);
}

// Cuts without a blend and restarts even the alternative already current. StartAlternate is
// bypassed, so the request's own event time is used.
bool zCAnimaticsPlayer::PlayAlternateNow(zCAlternateAnimatic* alternate, const zSAnimaticsRequest& request) {
  if (!alternate) return false;
  SetRequest(request);
  m_oAnimaticSet.FindGroupOf(alternate, &m_iCurrentGroup);
  SwitchNow(alternate);
  return true;
}

// Draws under the request already stored and leaves the current group index alone, so later
// looping draws still come from that index's group.
bool zCAnimaticsPlayer::PlayRandomOfGroup(zCAnimaticsGroup* group, zFloat blend) {
  zCAlternateAnimatic* alternate = group ? group->PickAlternate() : nullptr;
  if (!alternate) return false;
  StartAlternate(alternate, blend);
  return true;
}

// Places clip and cinematic at the request's start time, then refreshes at once so the pose
// matches without waiting for the next update.
bool zCAnimaticsPlayer::SeekAlternate(zCAlternateAnimatic* alternate, const zSAnimaticsRequest& request) {
  if (!alternate) return false;
  SetRequest(request);
  m_oAnimaticSet.FindGroupOf(alternate, &m_iCurrentGroup);
  SwitchKeepingCinematic(alternate);
  SyncEvents();
  return true;
}

void zCAnimaticsPlayer::Stop() {
  if (m_iCurrentGroup == -1) return;
  m_iCurrentGroup = -1;
  StopChannel();
}

void zCAnimaticsPlayer::StopChannel() {
  zCAlternateAnimatic* alternate = m_pCurrent;
  if (!alternate) return;
  // The members are cleared before the node stops; the local keeps the alternative reachable for
  // its cinematic.
  m_pPrevious = nullptr;
  m_pCurrent = nullptr;
  m_oNode.Stop();
  alternate->m_oCinematic.m_oPlayer.Stop();
}

zInt32 zCAnimaticsPlayer::AddExternalGroup(zCAnimaticsGroup* group) {
  group->m_iSetId = m_oAnimaticSet.AddExternalGroup(group);
  return group->m_iSetId;
}

void zCAnimaticsPlayer::RemoveExternalGroup(zCAnimaticsGroup* group) {
  // The group owns its alternatives and may be destroyed by its owner once removed, so the player
  // must let go of the current one first.
  if (GetCurrentGroup() == group) StopChannel();
  m_oAnimaticSet.RemoveExternalGroup(group);
  group->m_iSetId = -1;
}

void zCAnimaticsPlayer::SetCurrentTransform(const zCMatrix4& transform) {
  if (m_pCurrent) m_pCurrent->m_oCinematic.m_mReferenceTransform = transform;
}

// ---------------------------------------------------------------------------------------------------
// Starting alternatives

void zCAnimaticsPlayer::SetRequest(const zSAnimaticsRequest& request) {
  const zCSkeleton* skeleton = m_oNode.m_pSkeleton.Get();
  // Going from root mode 0 to 1 records where the pose has carried the root, for StartAlternate to
  // take out. The old mode is read from m_oParams, which is why the request is stored last.
  if (m_iCurrentGroup != -1 && m_oParams.m_iRootMode == 0 && request.m_iRootMode == 1 && skeleton) {
    const zUInt32 root = skeleton->GetRootBoneIndex();
    const zSBonePosePair& pose = m_oNode.GetOutputPose();
    if (root < pose.m_vBonePoses.GetCount()) {
      const zSBonePose& bone = pose.m_vBonePoses[root];
      const zCQuaternion& q = bone.m_oRotation;
      // Height is left out and stays in the pose: a root at (3, 1, 2) records (3, 0, 2).
      m_v3PendingRootOffset = zCVec3(bone.m_v3Position.m_fX, 0.0f, bone.m_v3Position.m_fZ);
      // The heading of the root's forward (+Z) axis.
      const zCVec3 forward(2.0f * (q.m_fX * q.m_fZ + q.m_fY * q.m_fW), 2.0f * (q.m_fY * q.m_fZ - q.m_fX * q.m_fW),
                           1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY));
      // Only the turn about Y is kept. A quarter turn, y = w = 0.7071, gives forward (1, 0, 0),
      // and the yaw is taken from that.
      m_qPendingRootRotation = zCQuaternion::RotationY(forward.GetYaw());
    }
  }
  m_oParams = request;
}

void zCAnimaticsPlayer::StartAlternate(zCAlternateAnimatic* alternate, zFloat blend) {
  if (!alternate) return;
  // kDefaultBlend is a marker value, not a duration: it selects the group's blend time, or a cut
  // for an alternative without a group.
  if (blend == kDefaultBlend) blend = alternate->m_pGroup ? alternate->m_pGroup->m_fBlendInDuration : 0.0f;
  // A negative event time counts back from the clip's end, leaving room for the next blend. A
  // blend of 0.5 on a 2 s clip gives -0.5, or 1.5 s in; on a 0.3 s clip it is held to -0.3, the
  // clip's start.
  m_oParams.m_fEventTime = -std::min(blend, alternate->GetAnimationLength());
  if (m_v3PendingRootOffset == zCVec3() && m_qPendingRootRotation == zCQuaternion::Identity) {
    SwitchTo(alternate, blend);
    return;
  }
  zSBonePosePair& pose = SwitchBlended(alternate, blend);
  const zCSkeleton* skeleton = m_oNode.m_pSkeleton.Get();
  // Without a skeleton the index is the largest value, so the bounds test below fails and the pose
  // is left alone.
  const zUInt32 root = skeleton ? skeleton->GetRootBoneIndex() : ~zUInt32(0);
  if (root < pose.m_vBonePoses.GetCount()) {
    zSBonePose& bone = pose.m_vBonePoses[root];
    bone.m_v3Position = bone.m_v3Position - m_v3PendingRootOffset;
    zCQuaternion undo;
    zCQuaternion::Conjugate(undo, m_qPendingRootRotation);
    bone.m_oRotation = zCQuaternion::Product(undo, bone.m_oRotation);
  }
  // Receives the same offset and heading just taken out of the pose, so it must run before they
  // are reset. The reset sends the next start down the plain path above.
  if (m_pfnRootCorrection) m_pfnRootCorrection(m_pRootContext, m_v3PendingRootOffset, m_qPendingRootRotation);
  m_v3PendingRootOffset = zCVec3();
  m_qPendingRootRotation = zCQuaternion::Identity;
}

// Reads the stored request, so SetRequest and any change to the event time must come before the
// switch.
zSAnimPlayParams zCAnimaticsPlayer::ClipRecord(zCAlternateAnimatic* alternate) const {
  zSAnimPlayParams record;
  record.m_bLoop = m_oParams.m_bLoop;
  record.m_iRootMotion = m_oParams.m_iRootMode;
  record.m_fStartTime = m_oParams.m_fStartTime;
  record.m_fSpeed = m_oParams.m_fSpeed;
  record.m_fMarkerTime = m_oParams.m_fEventTime;
  record.m_pAnimation = alternate->GetAnimation();
  return record;
}

void zCAnimaticsPlayer::MakeCurrent(zCAlternateAnimatic* alternate) {
  if (m_pCurrent) m_pCurrent->m_oCinematic.m_oPlayer.Stop();
  m_pPrevious = m_pCurrent;
  m_pCurrent = alternate;
  // The wraps counted so far belong to the clips shown before.
  m_oNode.TakeWraps();
}

void zCAnimaticsPlayer::RestartCinematic(zCAlternateAnimatic* alternate, zFloat time) {
  alternate->m_oCinematic.m_oPlayer.Play(m_oParams.m_bLoop, time, false);
}

void zCAnimaticsPlayer::SwitchTo(zCAlternateAnimatic* alternate, zFloat blend) {
  // A looping draw may pick the same alternative again: the clip then simply wraps, and SyncEvents
  // restarts the cinematic from the wrap count.
  if (alternate == m_pCurrent) return;
  MakeCurrent(alternate);
  m_oNode.Play(ClipRecord(alternate), blend);
  RestartCinematic(alternate, m_oParams.m_fStartTime);
}

zSBonePosePair& zCAnimaticsPlayer::SwitchBlended(zCAlternateAnimatic* alternate, zFloat blend) {
  MakeCurrent(alternate);
  zSBonePosePair& pose = m_oNode.PlayBlended(ClipRecord(alternate), blend);
  RestartCinematic(alternate, 0.0f);
  return pose;
}

void zCAnimaticsPlayer::SwitchKeepingCinematic(zCAlternateAnimatic* alternate) {
  // When the alternative is already current its cinematic is not stopped, so it keeps its playing
  // state.
  if (m_pCurrent && m_pCurrent != alternate) m_pCurrent->m_oCinematic.m_oPlayer.Stop();
  m_pPrevious = m_pCurrent;
  m_pCurrent = alternate;
  m_oNode.TakeWraps();
  m_oNode.Play(ClipRecord(alternate), 0.0f);
  // Moves the cinematic's time only; one that was not playing stays that way.
  alternate->m_oCinematic.m_oPlayer.m_fCurTime = m_oParams.m_fStartTime;
}

void zCAnimaticsPlayer::SwitchNow(zCAlternateAnimatic* alternate) {
  MakeCurrent(alternate);
  m_oNode.Play(ClipRecord(alternate), 0.0f);
  RestartCinematic(alternate, 0.0f);
}

void zCAnimaticsPlayer::OnClipNearEnd() {
  // Marks the event as spent in the stored request; StartAlternate sets a new time if the loop
  // goes on.
  m_oParams.m_fEventTime = -FLT_MAX;
  if (!m_oParams.m_bLoop) return;
  if (const zCAnimaticsGroup* group = GetCurrentGroup()) StartAlternate(group->PickAlternate(), kDefaultBlend);
}

// ---------------------------------------------------------------------------------------------------
// Following the clip

zFloat zCAnimaticsPlayer::GetCurrentLength() const { return m_pCurrent ? m_pCurrent->GetAnimationLength() : 0.0f; }

// The clip's time in seconds, or -1 when the node is not showing the current alternative's clip.
// During a fade it is worked out from the next slot: speed 2, 0.25 s elapsed and start 1 give 1.5.
zFloat zCAnimaticsPlayer::GetCurrentTime() const {
  const zCAnimation* clip = m_pCurrent ? m_pCurrent->GetAnimation() : nullptr;
  if (!clip) return -1.0f;
  // While fading in, the clip is the next slot's; the current slot may only keep the fade's time.
  if (m_oNode.IsFading())
    return m_oNode.m_oNext.m_pAnimation.Get() == clip
               ? m_oNode.m_oNext.m_fSpeed * m_oNode.m_fBlendElapsed + m_oNode.m_oNext.m_fStartTime
               : -1.0f;
  return m_oNode.m_oCurrent.m_pAnimation.Get() == clip ? m_oNode.m_fTime : -1.0f;
}

void zCAnimaticsPlayer::SyncEvents() {
  zInt32 refreshWraps = 0;
  zCAlternateAnimatic* alternate = m_pCurrent;
  if (!alternate) {
    m_oNode.Update(&kZeroTimePair, refreshWraps);
    return;
  }
  const zCAnimation* clip = alternate->GetAnimation();
  if (!clip) return;
  zCCinematicPlayer& player = alternate->m_oCinematic.m_oPlayer;
  // The cinematic's time before the refresh; the step to make is measured from here.
  const zFloat p = player.m_fCurTime;
  m_oNode.Update(&kZeroTimePair, refreshWraps);
  // The refresh may have reached an event time at a clip's start and chained: the new alternative's
  // cinematic starts where its clip does.
  if (alternate != m_pCurrent) return;
  // Taking the count also clears it, so a wrap restarts the cinematic once. Several wraps together
  // still finish one lap and start one.
  const zInt32 wraps = m_oNode.TakeWraps();
  const zFloat a = GetCurrentTime();
  if (wraps != 0) {
    const zFloat length = clip->m_fDuration;
    // The old lap is finished first, then the cinematic starts again and catches up with the clip.
    if (player.m_bIsPlaying) player.Update(zSTimePair{length - p, length});
    const bool looping = player.m_bIsLooping;
    player.Play(looping, 0.0f, false);
    player.Update(zSTimePair{a, a});
    return;
  }
  if (player.m_bIsPlaying) player.Update(zSTimePair{a - p, a});
}

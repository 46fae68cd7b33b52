/*
 * Gives game objects animation data in three forms: a geometry with an animation, an animation
 * drawn as a path, and a dictionary of animations. Each component loads what it refers to after
 * its base class has registered and lets it go before the base class unregisters. The first two
 * also keep a play time, which both starting and stopping set back to zero.
 */
#include "engine/components/zGoCptAnim.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

#include <vector>


// ---------------------------------------------------------------------------------------------------
// Geometry with an animation

Z_MEMBER_LIST(zCGoCptGeometryAnim,
  Z_SAVED(m_oAnimRef),
  zSince(1, Z_FIELD(m_bLoop, 0x1383882, "Loop")))

void zCGoCptGeometryAnim::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Geometry animated component"_zl);
  meta->SetIcon("@ui\\icon_geometry.png"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptGeometryAnim, "a geometry animated component's data is damaged or cut short")

bool zCGoCptGeometryAnim::AcceptStoredClass(zSStoredClassInfo* info) {
  // The base class is asked first; only when it declines is the stored name compared with the
  // older spelling, so data saved under that name can still be accepted.
  if (zCGoCptGeometry::AcceptStoredClass(info)) return true;
  return zAcceptFormerClassName(info, "zCGoCptGeometryAnm"_zl, "zCGoCptGeometryAnim"_zl);
}

void zCGoCptGeometryAnim::Register() {
  zCGoCptGeometry::Register();
  // An empty reference is left unbound: a geometry without an animation is allowed.
  if (!m_oAnimRef.IsNull()) m_oAnimRef.Bind();
}

void zCGoCptGeometryAnim::Unregister() {
  m_oAnimRef.Release();
  zCGoCptGeometry::Unregister();
}

void zCGoCptGeometryAnim::Start() {
  zCGoCptGeometry::Start();
  // Each start plays from the beginning; the time reached before a stop is not kept.
  m_fPlayTime = 0.0f;
}

void zCGoCptGeometryAnim::Stop() {
  m_fPlayTime = 0.0f;
  zCGoCptGeometry::Stop();
}

// ---------------------------------------------------------------------------------------------------
// Animation as a path

Z_MEMBER_LIST(zCGoCptAnimTrack,
  Z_SAVED(m_oAnimRef),
  Z_SHOWN(m_bLoop, 0x1383a72, "Loop"))

void zCGoCptAnimTrack::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Anim track component"_zl);
  meta->SetIcon("@ui\\anim-16.png"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptAnimTrack, "an anim track component's data is damaged or cut short")

void zCGoCptAnimTrack::Register() {
  zCGoComponent::Register();
  if (!m_oAnimRef.IsNull()) m_oAnimRef.Bind();
  // Registering resets the time as well, so a track that is registered again without a start does
  // not keep its old time.
  m_fPlayTime = 0.0f;
}

void zCGoCptAnimTrack::Unregister() {
  m_oAnimRef.Release();
  zCGoComponent::Unregister();
}

void zCGoCptAnimTrack::Start() {
  zCGoComponent::Start();
  m_fPlayTime = 0.0f;
}

void zCGoCptAnimTrack::Stop() {
  m_fPlayTime = 0.0f;
  zCGoComponent::Stop();
}

void zCGoCptAnimTrack::DrawDebug(zIDebugDrawer& drawer) {
  const zCAnimation* animation = m_oAnimRef.Peek();
  // A path needs exactly one track. An animation with none or with two draws nothing, and the test
  // also makes index 0 below valid.
  if (!animation || animation->m_vAnimTracks.GetCount() != 1) return;
  const zCAnimationTrack& track = animation->m_vAnimTracks[0];
  std::vector<zCVec3> points;
  points.reserve(track.m_vKeys.GetCount());
  // Only the key positions are used, exactly as stored: the owner's place and rotation are not
  // applied, and the line joins the keys directly, without points in between.
  for (const zSBonePose& key : track.m_vKeys) points.push_back(key.m_v3Position);
  // The array passed is a bare pointer and count into the local vector, which therefore has to
  // live until the call returns. A track without keys passes a count of 0.
  drawer.DrawLineStrip(zSPointArray{points.data(), zUInt(points.size())}, zSDrawParams::zSDrawParamsDefault);
}

// ---------------------------------------------------------------------------------------------------
// Animation dictionary

Z_MEMBER_LIST(zCGoCptAnimDic, Z_FIELD(m_oAnimDic, 0x2d3049d, "Dictionnary"))

void zCGoCptAnimDic::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Anim Dictionnary component"_zl);
  meta->SetIcon("@ui\\animset-16.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptAnimDic, "an anim dictionary component's data is damaged or cut short")

void zCGoCptAnimDic::Register() {
  zCGoComponent::Register();
  // The whole dictionary is loaded at once, not entry by entry on first use, and ReleaseAll in
  // Unregister is its counterpart.
  m_oAnimDic.LoadAll();
}

void zCGoCptAnimDic::Unregister() {
  m_oAnimDic.ReleaseAll();
  zCGoComponent::Unregister();
}

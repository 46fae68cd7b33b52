#include "engine/scene3d/zAnimation.h"

#include "common/files/zResourceImporter.h"
#include "common/reflection/zReflectMembers.h"

#include <climits>
#include <cmath>

namespace {

zCTResourceManager<zCAnimation> g_oAnimations;
zCTResourceManager<zCAnimSet> g_oAnimSets;

// A new, empty animation that no file backs, held by the handle.
void MakeDynamicAnimation(zCResourceHandle& handle) {
  const zCResourceRef dynamic(">DYN"_zl, zEmptyViewA, zCAnimation::GetStaticMetaClass());
  zGetResource(dynamic, g_oAnimations, 0, handle);
}

}  // namespace

zIResourceManager& zGetAnimationManager() { return g_oAnimations; }
zIResourceManager& zGetAnimSetManager() { return g_oAnimSets; }

const zCResourceHandle& zGetNullAnimationHandle() {
  static const zCResourceHandle s_hNull;
  return s_hNull;
}

// ---------------------------------------------------------------------------------------------------
// zCAnimationTrack

void zCAnimationTrack::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

zFloat zWrapLoopTime(zFloat time, zFloat length, zInt32* wraps) {
  if (wraps) *wraps = 0;
  const double t = time, L = length;
  if (!(L > 0.0) || !std::isfinite(t) || (t >= 0.0 && t <= L)) return time;
  // fmod is exact, so for one wrap (the ordinary case) the result is the one float subtraction or
  // addition would give.
  double r = std::fmod(t, L);
  if (t < 0.0) {
    r = r < 0.0 ? r + L : 0.0;
  } else if (r == 0.0) {
    r = L;  // repeated subtraction stops at the length itself
  }
  if (wraps) {
    const double count = std::nearbyint((r - t) / L);
    *wraps = count >= double(INT_MAX) ? INT_MAX : count <= double(INT_MIN) ? INT_MIN : zInt32(count);
  }
  return zFloat(r);
}

bool zCAnimationTrack::Sample(zFloat time, bool loop, zSBonePose& out) const {
  // Times and keys come in pairs; a damaged track with more of one is read up to the shorter.
  const zUInt n = m_vKeyTimes.GetCount() < m_vKeys.GetCount() ? m_vKeyTimes.GetCount() : m_vKeys.GetCount();
  if (n == 0) return false;
  const zFloat* t = m_vKeyTimes.GetItems();
  const zFloat last = t[n - 1];
  if (last == 0.0f) {
    out = m_vKeys[0];
    return true;
  }
  if (loop) {
    if (time > last) time = zWrapLoopTime(time, last, nullptr);
  } else if (time >= last) {
    out = m_vKeys[n - 1];
    return true;
  }
  if (t[0] >= time) {
    out = m_vKeys[0];
    return true;
  }
  zUInt lo = 1, hi = n - 1;
  while (hi - lo >= 2) {
    const zUInt mid = (lo + hi) / 2;
    if (t[mid] > time) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  const zUInt i = t[lo] > time ? lo : hi;
  const zSBonePose& a = m_vKeys[i - 1];
  const zSBonePose& b = m_vKeys[i];
  const double span = double(t[i]) - double(t[i - 1]);
  // Two keys at one time: the later one, rather than a division by zero.
  const zFloat f = span > 0.0 ? zFloat((double(time) - double(t[i - 1])) / span) : 1.0f;
  zCQuaternion::Slerp(a.m_oRotation, b.m_oRotation, out.m_oRotation, f);
  out.m_v3Position = a.m_v3Position * (1.0f - f) + b.m_v3Position * f;
  return true;
}

void zSampleBoneTrack(bool loop, const zCAnimationTrack* track, zSBonePose& out, const zCBone& bone, zFloat time) {
  if (track && track->Sample(time, loop, out)) return;
  zCQuaternion::SetFromMatrix(out.m_oRotation, bone.m_mLocalBind);
  out.m_v3Position = bone.m_mLocalBind.GetTranslation();
}

// ---------------------------------------------------------------------------------------------------
// zCAnimation

void zCAnimation::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Animation"_zl);
  meta->SetIcon("@ui\\anim-16.png"_zl);
  meta->SetVersion(1, 0);
}

bool zCAnimation::LoadFromSource() { return zLoadResourceCache(GetRef(), GetMetaClass(), this); }

void zCAnimation::Unload() {
  m_vAnimTracks.Clear();
  m_fDuration = 0.0f;
  zIResource::Unload();
}

// ---------------------------------------------------------------------------------------------------
// zCAnimSetEntry

namespace {

// The animation as the nested object "rAnim". A load gives the entry a new, empty dynamic animation
// first and names it after the entry once it has been read; an entry made without an animation
// saves an empty one, so that it loads again.
bool SerializeAnimation(zISerializer& serializer, zCAnimSetEntry& entry) {
  if (serializer.IsSaving()) {
    zCAnimation empty;
    zCAnimation* animation = entry.GetAnimation() ? entry.GetAnimation() : &empty;
    serializer.AddIndent(1);
    const bool ok = serializer.Object(animation, "rAnim");
    serializer.AddIndent(-1);
    return ok;
  }
  MakeDynamicAnimation(entry.m_hAnimation);
  zCAnimation* animation = entry.GetAnimation();
  if (!animation) return false;
  serializer.AddIndent(1);
  const bool ok = serializer.Object(animation, "rAnim");
  serializer.AddIndent(-1);
  if (ok) animation->m_sName = entry.m_sName;
  return ok;
}

}  // namespace

Z_MEMBER_LIST(zCAnimSetEntry,
  Z_FIELD(m_sName, 0x2d2055a, nullptr),
  Z_STEP(SerializeAnimation))
Z_SERIALIZE_MEMBER_LIST(zCAnimSetEntry)

void zCAnimSetEntry::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Animation Set Entry"_zl);
  meta->SetIcon("@ui\\animset-16.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCAnimSetEntry::zCAnimSetEntry(const zCAnimSetEntry& other)
    : zISerializable(other), m_sName(other.m_sName), m_hAnimation(other.m_hAnimation) {}

zCAnimSetEntry& zCAnimSetEntry::operator=(const zCAnimSetEntry& other) {
  m_sName = other.m_sName;
  m_hAnimation = other.m_hAnimation;
  return *this;
}

// ---------------------------------------------------------------------------------------------------
// zCAnimSet

void zCAnimSet::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Animation Set"_zl);
  meta->SetIcon("@ui\\animset-16.png"_zl);
}

bool zCAnimSet::Serialize(zISerializer& serializer) { return zSerialize(serializer, m_vAnimations); }

bool zCAnimSet::LoadFromSource() { return zLoadResourceCache(GetRef(), GetMetaClass(), this); }

void zCAnimSet::Unload() {
  m_vAnimations.Clear();
  zIResource::Unload();
}

zCAnimSetEntry& zCAnimSet::AddEntry(const zCStringView& name) {
  zCAnimSetEntry& entry = m_vAnimations.Append(zCAnimSetEntry());
  entry.m_sName = name;
  MakeDynamicAnimation(entry.m_hAnimation);
  if (zCAnimation* animation = entry.GetAnimation()) animation->m_sName = name;
  return entry;
}

const zCResourceHandle& zCAnimSet::FindAnimation(const zCStringView& name) const {
  for (const zCAnimSetEntry& entry : m_vAnimations) {
    if (entry.m_sName.Equals(name)) return entry.m_hAnimation;
  }
  return zGetNullAnimationHandle();
}

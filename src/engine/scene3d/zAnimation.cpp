#include "engine/scene3d/zAnimation.h"

#include "common/core/zRoutines.h"
#include "common/files/zResourceImporter.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "platform/files/zsysFiles.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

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

const zCResourceHandle& zGetNullAnimationHandle() {
  static const zCResourceHandle s_hNull;
  return s_hNull;
}

// ---------------------------------------------------------------------------------------------------
// zCAnimationTrack

// The pose is not reflected, so it has no member list.
bool zSBonePose::Serialize(zISerializer& serializer) {
  return zSerializeRecordMember(serializer, m_oRotation) && zSerializeRecordMember(serializer, m_v3Position);
}

namespace {

// Files of version 1.0 hold a matrix per key: its upper 3x3 is the rotation (taken as it stands),
// its fourth row the position.
bool SerializeTrackKeys(zISerializer& serializer, zCAnimationTrack& track) {
  if (serializer.IsSaving()) return zSerialize(serializer, track.m_vKeys);
  bool ok;
  if (serializer.GetStoredClassVersion(zCAnimationTrack::GetStaticClassId()).m_uMinor == 0) {
    zCTArray<zCMatrix4> matrices;
    ok = zSerialize(serializer, matrices);
    track.m_vKeys.Clear();
    if (ok) {
      track.m_vKeys.Resize(matrices.GetCount());
      for (zUInt32 i = 0; i < matrices.GetCount(); ++i) {
        zCQuaternion::SetFromMatrix(track.m_vKeys[i].m_oRotation, matrices[i]);
        track.m_vKeys[i].m_v3Position = matrices[i].GetTranslation();
      }
    }
  } else {
    ok = zSerialize(serializer, track.m_vKeys);
  }
  if (!ok) {
    zReportDamagedInput(serializer, "the keys of an animation track cannot be read");
    return false;
  }
  if (track.m_vKeys.GetCount() != track.m_vKeyTimes.GetCount()) {
    zReportDamagedInput(serializer, "an animation track holds key times and keys of different counts");
    return false;
  }
  return true;
}

}  // namespace

Z_MEMBER_LIST(zCAnimationTrack,
  Z_SAVED(m_sTrackName),
  Z_SAVED(m_vKeyTimes),
  Z_STEP(SerializeTrackKeys))

// A refused load leaves an empty track.
Z_SERIALIZE_MEMBER_LIST_ELSE(zCAnimationTrack, [](zISerializer&, zCAnimationTrack& track) {
  track.m_vKeyTimes.Clear();
  track.m_vKeys.Clear();
})

void zCAnimationTrack::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

void zCAnimationTrack::BuildFromSamples(const zCTArray<zFloat>& times, const zCTArray<zSBonePose>& poses) {
  m_vKeyTimes.Clear();
  m_vKeys.Clear();
  const zUInt n = times.GetCount() < poses.GetCount() ? times.GetCount() : poses.GetCount();
  for (zUInt i = 0; i < n; ++i) {
    const zSBonePose& pose = poses[i];
    if (i != 0) {
      const zSBonePose& last = m_vKeys.GetLast();
      if (last.m_oRotation == pose.m_oRotation && last.m_v3Position == pose.m_v3Position) {
        m_vKeyTimes.GetLast() = times[i];
        continue;
      }
    }
    m_vKeyTimes.Append(times[i]);
    m_vKeys.Append(pose);
  }
}

namespace {

bool TrackKeysClose(const zSBonePose& a, const zSBonePose& b, zFloat squaredDistance, zFloat angle) {
  const bool positions = squaredDistance > 0.0f ? (a.m_v3Position - b.m_v3Position).GetSquaredNorm() <= squaredDistance
                                                 : a.m_v3Position == b.m_v3Position;
  if (!positions) return false;
  if (angle > 0.0f) {
    zFloat dot = zCQuaternion::Dot(a.m_oRotation, b.m_oRotation);
    dot = dot < -1.0f ? -1.0f : dot > 1.0f ? 1.0f : dot;
    return 2.0f * std::acos(dot) < angle;
  }
  return a.m_oRotation == b.m_oRotation;
}

}  // namespace

void zCAnimationTrack::ReduceKeys(zFloat positionTolerance, zFloat rotationTolerance) {
  if (m_vKeys.GetCount() < 3 || m_vKeys.GetCount() != m_vKeyTimes.GetCount()) return;
  const zFloat squared = positionTolerance * positionTolerance;
  zUInt i = 1;
  while (i + 1 < m_vKeys.GetCount()) {
    if (TrackKeysClose(m_vKeys[i], m_vKeys[i - 1], squared, rotationTolerance) &&
        TrackKeysClose(m_vKeys[i], m_vKeys[i + 1], squared, rotationTolerance)) {
      m_vKeys.RemoveAt(i);
      m_vKeyTimes.RemoveAt(i);
    } else {
      ++i;
    }
  }
}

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
    *wraps = zSaturateToInt32(count);
  }
  return zFloat(r);
}

zUInt zFindKeyAfter(const zFloat* times, zUInt n, zFloat t) {
  // hi starts at the last key, not one past it: a time at the last key answers that key rather than
  // reading past the end.
  zUInt lo = 1, hi = n - 1;
  while (hi - lo >= 2) {
    const zUInt mid = (lo + hi) / 2;
    if (times[mid] > t) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return times[lo] > t ? lo : hi;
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
  const zUInt i = zFindKeyAfter(t, n, time);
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
  meta->SetVersion(1, 1);
}

Z_MEMBER_LIST(zCAnimation,
  Z_SAVED(m_sName),
  Z_SAVED(m_vAnimTracks),
  Z_SAVED(m_fDuration),
  zSince(1, Z_SAVED(m_oBounds)))

// A refused load keeps no track, as a half-read one could hold mismatched keys.
Z_SERIALIZE_MEMBER_LIST_ELSE(zCAnimation, [](zISerializer& loader, zCAnimation& animation) {
  zReportDamagedInput(loader, "the animation's tracks cannot be read");
  animation.m_vAnimTracks.Clear();
})

bool zCAnimation::LoadFromSource() { return zLoadAnmBak(*this); }

namespace {

bool AnmBakIsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One number as a %f conversion reads it (sign, decimal or hexadecimal digits, exponent, inf, nan),
// in the C locale whatever the process's is. False when none starts at the position.
bool AnmBakNumber(const char*& at, const char* end, zFloat& out) {
  while (at < end && AnmBakIsSpace(*at)) ++at;
  const char* p = at;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::chars_format format = std::chars_format::general;
  if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
      (std::isxdigit(zUInt8(p[2])) || (p[2] == '.' && end - p > 3 && std::isxdigit(zUInt8(p[3]))))) {
    p += 2;
    format = std::chars_format::hex;
  }
  // The parser takes its own sign: one more would be a second sign.
  if (p < end && (*p == '+' || *p == '-')) return false;
  zFloat value = 0.0f;
  const std::from_chars_result result = std::from_chars(p, end, value, format);
  if (result.ptr == p) return false;
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the float range: the C library gives infinity for a large value and 0 for a tiny one.
    double wide = 0.0;
    const std::from_chars_result twice = std::from_chars(p, end, wide, format);
    const bool large = twice.ec == std::errc() ? std::fabs(wide) >= 1.0 : [&] {
      const char* e = result.ptr;
      while (e > p && e[-1] != 'e' && e[-1] != 'E' && e[-1] != 'p' && e[-1] != 'P') --e;
      return !(e > p && e < result.ptr && *e == '-');
    }();
    value = large ? HUGE_VALF : 0.0f;
  }
  out = negative ? -value : value;
  at = result.ptr;
  return true;
}

}  // namespace

void zParseAnmBak(zCAnimation& animation, const char* text, zSize size) {
  zCAnimationTrack& track = animation.m_vAnimTracks.Append(zCAnimationTrack());
  const char* at = text;
  const char* end = text + size;
  zCMatrix4 m = zCMatrix4::Identity;
  zFloat time = 0.0f;
  for (;;) {
    int read = 0;
    while (read < 16 && AnmBakNumber(at, end, m.value[read])) ++read;
    if (read != 16) break;
    m.value[8] = -m.value[8];
    m.value[9] = -m.value[9];
    m.value[10] = -m.value[10];
    zSBonePose& key = track.m_vKeys.AppendDefault();
    zCQuaternion::SetFromMatrix(key.m_oRotation, m);
    key.m_v3Position = zCVec3(m.value[12], m.value[13], m.value[14]);
    track.m_vKeyTimes.Append(time);
    // 1/24 s as a float, added in double.
    time = zFloat(double(time) + 0.0416666679084301);
  }
}

bool zLoadAnmBak(zCAnimation& animation) {
  zCString path;
  animation.GetRef().GetFilePath(path);
  animation.m_sName = path;
  // Letter case counts: "x.ANM.BAK" is an object file like any other.
  if (!animation.m_sName.EndsWith(".anm.bak"_zl)) return zLoadResourceCache(animation.GetRef(), animation.GetMetaClass(), &animation);
  std::FILE* file = zsys::OpenRegularFileStream(animation.m_sName.GetText(), "r");
  if (!file) return false;
  std::vector<char> text;
  char block[4096];
  for (zSize got; (got = std::fread(block, 1, sizeof(block), file)) != 0;) text.insert(text.end(), block, block + got);
  std::fclose(file);
  zParseAnmBak(animation, text.data(), text.size());
  return true;
}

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

Z_MEMBER_LIST(zCAnimSet, Z_SAVED(m_vAnimations))
Z_SERIALIZE_MEMBER_LIST(zCAnimSet)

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

#pragma once
// Animations and animation sets. An animation is a resource holding the key tracks of one motion;
// a set is a resource file that embeds several animations, each under a name. A track is a
// time-sorted list of rigid transforms, sampled with linear positions and spherical rotations.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/math/zBox3.h"
#include "engine/scene3d/zSkeleton.h"

// The index of the first key time after t, for ascending times of n >= 2 keys and t inside them
// (at least the first, at most the last): the end of the key interval that holds t.
zUInt zFindKeyAfter(const zFloat* times, zUInt n, zFloat t);

// The keys of one bone (or node), named after it.
class zCAnimationTrack : public zISerializable {
  Z_REFLECT_OBJECT(zCAnimationTrack, zISerializable, 0x15f8, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.1, nothing else.
  static void StaticConstructor(zCMetaClass* meta);

  // "m_sTrackName", the key times, then the keys (rotation, then position). Files of version 1.0
  // hold 4x4 matrices instead of keys. A load whose times and keys differ in count is refused with
  // one report: sampling reads them in pairs.
  bool Serialize(zISerializer& serializer) override;

  // The samples as keys; a run of equal samples keeps one key at the time of the run's last sample.
  void BuildFromSamples(const zCTArray<zFloat>& times, const zCTArray<zSBonePose>& poses);
  // Removes every inner key that is close to both neighbours: positions within the distance (exactly
  // equal for 0), rotations turned by less than the angle in radians (exactly equal for 0; q and -q
  // are far apart). The first and the last key always stay.
  void ReduceKeys(zFloat positionTolerance, zFloat rotationTolerance);

  // False, with the pose untouched, for a track without keys. Otherwise the pose at the time:
  // looping wraps times beyond the last key into (0, last] (the last key time itself stays, negative
  // times never wrap); not looping holds the last key from its time on; before the first key time
  // the first key.
  bool Sample(zFloat time, bool loop, zSBonePose& out) const;

  // Empty for tracks read from key files.
  zCString m_sTrackName;
  // Ascending, one per key.
  zCTArray<zFloat> m_vKeyTimes;
  zCTArray<zSBonePose> m_vKeys;
};
Z_DECLARE_RELOCATABLE(zCAnimationTrack);

// A time wrapped into [0, length] as repeatedly adding the length to a negative time and
// subtracting it from a time above the length would leave it, without the repetition: a length
// tiny beside the time would make that loop run for ages. `wraps` (may be null) gets +1 per
// addition and -1 per subtraction, clamped to the 32-bit range. A length that is not positive or a
// time that is not finite comes back unchanged with no wraps.
zFloat zWrapLoopTime(zFloat time, zFloat length, zInt32* wraps);

class zCAnimation : public zIResource {
  Z_REFLECT_OBJECT(zCAnimation, zIResource, 0x159d, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Animation", icon "@ui\anim-16.png", version 1.1.
  static void StaticConstructor(zCMetaClass* meta);

  // "m_sName", the tracks as nested objects, "m_fDuration", then (from version 1.1) the bounds. A
  // refused load keeps no track.
  bool Serialize(zISerializer& serializer) override;
  // zLoadAnmBak.
  bool LoadFromSource() override;
  // Destroys every track and sets the duration to 0; the name stays.
  void Unload() override;
  bool UsesCookedCopy() const override { return true; }

  // One per animated bone or node.
  zCTArray<zCAnimationTrack> m_vAnimTracks;
  // Seconds; looping playback wraps by it and the end of the animation is measured against it.
  zFloat m_fDuration = 0.0f;
  // The name under which the animation was made or filed in its set.
  zCString m_sName;
  // All six values 0 until something fills them (not the empty box).
  zCBox3 m_oBounds;
};

// The animation's load: its name becomes its file's path; a ".anm.bak" key file (the name ends so,
// letter case counting) appends one unnamed track of its keys and answers false only when the file
// cannot be opened; any other file is read as the resource cache or by an importer.
bool zLoadAnmBak(zCAnimation& animation);
// The keys of a ".anm.bak" text as one new unnamed track of the animation: groups of sixteen
// numbers, each a 4x4 matrix in rows (rotated axes, then the translation) whose third row is
// negated, 1/24 s apart from 0 on. Reading stops at the first group that is not sixteen numbers;
// what was read stays. Numbers are read alike in every locale.
void zParseAnmBak(zCAnimation& animation, const char* text, zSize size);

// A track's pose at the time (zCAnimationTrack::Sample); a track without keys, or none, gives the
// bone's bind pose, taken from its local bind matrix.
void zSampleBoneTrack(bool loop, const zCAnimationTrack* track, zSBonePose& out, const zCBone& bone, zFloat time);

// The manager of animations; its class attribute is set at start like every manager's.
zIResourceManager& zGetAnimationManager();

// The handle that holds nothing, answered by lookups that find no animation.
const zCResourceHandle& zGetNullAnimationHandle();

// One named animation of a set. The animation is a resource of its own (made at the dynamic path),
// held through a counted handle.
class zCAnimSetEntry : public zISerializable {
  Z_REFLECT_OBJECT(zCAnimSetEntry, zISerializable, 0x2d204aa, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Animation Set Entry", icon "@ui\animset-16.png", the editable name.
  static void StaticConstructor(zCMetaClass* meta);

  zCAnimSetEntry() = default;
  // The name is copied and the animation shared; the spare word starts at zero.
  zCAnimSetEntry(const zCAnimSetEntry& other);
  zCAnimSetEntry& operator=(const zCAnimSetEntry& other);

  // "m_sName", then the animation as the nested object "rAnim". A load gives the entry a new,
  // empty dynamic animation first and names it after the entry once it has been read.
  bool Serialize(zISerializer& serializer) override;

  zCAnimation* GetAnimation() const { return static_cast<zCAnimation*>(m_hAnimation.Peek()); }

  zCString m_sName;
  zCResourceHandle m_hAnimation;
  zUInt32 m_uSpare = 0;
};
Z_DECLARE_RELOCATABLE(zCAnimSetEntry);

class zCAnimSet : public zIResource {
  Z_REFLECT_OBJECT(zCAnimSet, zIResource, 0x2d204ac, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Animation Set", icon "@ui\animset-16.png".
  static void StaticConstructor(zCMetaClass* meta);

  // The entries as a vector of nested objects.
  bool Serialize(zISerializer& serializer) override;
  bool LoadFromSource() override;
  // Destroys every entry, which lets their animations go.
  void Unload() override;
  bool UsesCookedCopy() const override { return true; }

  // Appends an entry holding a new, empty dynamic animation named like the entry.
  zCAnimSetEntry& AddEntry(const zCStringView& name);
  // The animation of the first entry whose name equals the name exactly; the null handle when none.
  const zCResourceHandle& FindAnimation(const zCStringView& name) const;

  zCTArray<zCAnimSetEntry> m_vAnimations;
};


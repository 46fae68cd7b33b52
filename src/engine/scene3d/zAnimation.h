#pragma once
// Animations and animation sets. An animation is a resource holding the key tracks of one motion;
// a set is a resource file that embeds several animations, each under a name. What is here is what
// the animation dictionary needs of them: the resources themselves, their managers, a set's named
// entries and the lookup by name. The tracks, their sampling and their stored form come with the
// animation code.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"

class zCAnimation : public zIResource {
  Z_REFLECT_OBJECT(zCAnimation, zIResource, 0x159d, concrete)

 public:
  // Label "Animation", icon "@ui\anim-16.png", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  // The resource cache or an asset importer fills it.
  bool LoadFromSource() override;
  bool UsesCookedCopy() const override { return true; }

  // The name under which the animation was made or filed in its set.
  zCString m_sName;
};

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

zIResourceManager& zGetAnimSetManager();

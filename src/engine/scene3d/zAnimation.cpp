#include "engine/scene3d/zAnimation.h"

#include "common/files/zResourceImporter.h"
#include "common/reflection/zReflectMembers.h"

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
// zCAnimation

void zCAnimation::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Animation"_zl);
  meta->SetIcon("@ui\\anim-16.png"_zl);
  meta->SetVersion(1, 0);
}

bool zCAnimation::LoadFromSource() { return zLoadResourceCache(GetRef(), GetMetaClass(), this); }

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

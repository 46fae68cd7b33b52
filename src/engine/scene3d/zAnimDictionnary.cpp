#include "engine/scene3d/zAnimDictionnary.h"

#include "common/reflection/zReflectMembers.h"

#include <utility>

// ---------------------------------------------------------------------------------------------------
// zCAnimDictionnaryEntry

void zCAnimDictionnaryEntry::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Animation dictionary entry"_zl);
  meta->SetIcon("@ui\\anim-16.png"_zl);
  Z_META_READ_ONLY_PROPERTY(meta, zCAnimDictionnaryEntry, GetEntryName, 0x2d34b00)->SetLabel("Entry name"_zl);
}

Z_MEMBER_LIST(zCAnimDictionnaryEntry, Z_SAVED(m_sEntryName), Z_SAVED(m_sAnimName), Z_SAVED(m_rAnim))
Z_SERIALIZE_MEMBER_LIST(zCAnimDictionnaryEntry)

void zCAnimDictionnaryEntry::GetDebugName(zCString& out) const { out = m_sEntryName; }

// ---------------------------------------------------------------------------------------------------
// zCAnimDictionnary

Z_MEMBER_LIST(zCAnimDictionnary,
  Z_SHOWN(m_vEntries, 0x2d2ff4e, "Entries"),
  Z_PROPERTY(Ui_GetAnimRef, Ui_SetAnimRef, 0x2d2ffcc, "Anim set"))

void zCAnimDictionnary::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Animation Dictionnary"_zl);
  meta->SetIcon("@ui\\anim-16.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// Not its member list: a load holds on to the entries and the set it had until the new ones are
// read, and lets the held set go when the reference read names another.
bool zCAnimDictionnary::Serialize(zISerializer& serializer) {
  if (serializer.IsSaving()) return zSerialize(serializer, m_vEntries) && zSerialize(serializer, m_rAnimSet, "m_rAnimSet");
  const zCTArray<zCAnimDictionnaryEntry> previous(std::move(m_vEntries));
  const zCResourceRef previousSet(m_rAnimSet);
  const bool ok = zSerialize(serializer, m_vEntries) && zSerialize(serializer, m_rAnimSet, "m_rAnimSet");
  if (!ok) serializer.NoteFailedMember(GetStaticClassId(), m_vEntries.IsEmpty() ? "m_vEntries" : "m_rAnimSet");
  // A set held for the old reference is not the one the loaded reference names.
  if (!(m_rAnimSet == previousSet)) m_rAnimSet.Release();
  return ok;
}

bool zCAnimDictionnary::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zISerializable::AcceptStoredClass(info)) return true;
  if (!info || !info->psStoredName || !info->piSkipCount) return false;
  if (!info->psStoredName->Equals("zISerializable"_zl)) return false;
  // The one stored entry stands for the whole chain: the base's position needs none of its own.
  *info->piSkipCount += 1;
  return true;
}

const zCResourceHandle& zCAnimDictionnary::Find(const zCStringView& entryName) {
  for (zCAnimDictionnaryEntry& entry : m_vEntries) {
    if (!entry.m_sEntryName.Equals(entryName)) continue;
    if (entry.m_rAnim.IsBound()) return entry.m_rAnim.GetHandle();
    if (!entry.m_sAnimName.IsEmpty() && m_rAnimSet.IsBound()) return m_rAnimSet.Get()->FindAnimation(entry.m_sAnimName);
    return zGetNullAnimationHandle();
  }
  return zGetNullAnimationHandle();
}

void zCAnimDictionnary::LoadAll() {
  if (!m_rAnimSet.IsNull() && !m_rAnimSet.IsBound()) m_rAnimSet.Bind();
  for (zCAnimDictionnaryEntry& entry : m_vEntries) {
    if (!entry.m_rAnim.IsNull() && !entry.m_rAnim.IsBound()) entry.m_rAnim.Bind();
  }
}

void zCAnimDictionnary::ReleaseAll() {
  m_rAnimSet.Release();
  for (zCAnimDictionnaryEntry& entry : m_vEntries) entry.m_rAnim.Release();
}

void zCAnimDictionnary::Ui_SetAnimRef(const zCResourceRef& ref) {
  m_rAnimSet.Set(ref.m_sArchive, ref.m_sStream);
  m_rAnimSet.Release();
}

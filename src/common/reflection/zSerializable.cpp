#include "common/reflection/zSerializable.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"

// The root has no members to walk: a class without saved data keeps this.
bool zISerializable::Serialize(zISerializer&) { return true; }

// Objects saved before their root class took its present name stored "zIObject" at 1.0.
bool zISerializable::AcceptStoredClass(zSStoredClassInfo* info) {
  if (!info || !info->psStoredName || !info->pStoredVersion) return false;
  if (info->psStoredName->Compare("zIObject"_zl) != 0) return false;
  if (info->pStoredVersion->m_uMajor != 1 || info->pStoredVersion->m_uMinor != 0) return false;
  *info->psStoredName = "zIApiObject"_zl;
  return true;
}

bool zAcceptFormerClassName(zSStoredClassInfo* info, const zCStringView& oldName, const zCStringView& newName) {
  if (!info || !info->psStoredName || !info->psExpectedName) return false;
  if (!info->psStoredName->Equals(oldName) || !info->psExpectedName->Equals(newName)) return false;
  *info->psStoredName = newName;
  const zCMetaClass* meta = zCMetaClassLister::Get().FindByNameExact(newName);
  info->uStoredClassId = meta ? meta->GetId() : 0;
  return true;
}

bool zAcceptFormerClassAsParent(zSStoredClassInfo* info, const zCStringView& newName, const zCStringView& oldName) {
  if (!info || !info->psStoredName || !info->psExpectedName || !info->pStoredVersion || !info->piSkipCount) return false;
  if (!info->psStoredName->Equals(oldName) || !info->psExpectedName->Equals(newName)) return false;
  // The entry holds the old class's own version: its data follows in the layout of that version,
  // which a newer one than this program knows would misplace.
  const zSStoredVersion stored = *info->pStoredVersion;
  const zCMetaClass* oldClass = zCMetaClassLister::Get().FindByNameExact(oldName);
  if (oldClass && !zIsStoredVersionReadable(stored, oldClass->GetVersion())) return false;
  *info->psStoredName = newName;
  *info->pStoredVersion = zSStoredVersion{1, 0};
  const zCMetaClass* newClass = zCMetaClassLister::Get().FindByNameExact(newName);
  info->uStoredClassId = newClass ? newClass->GetId() : 0;
  // The parent is read without an entry of its own: its Serialize finds the version just recorded.
  if (oldClass && info->pSerializer) info->pSerializer->RecordStoredClassVersion(oldClass->GetId(), oldClass->GetName(), stored);
  *info->piSkipCount += 1;
  return true;
}

namespace {

// Renames of classes that files name in their object tables, former name first.
struct zSFormerClassName {
  zCStringView m_sFormer;
  zCStringView m_sPresent;
};
const zSFormerClassName kFormerClassNames[] = {
    {"zI3dParticleRendererBillboardSettings"_zl, "zI3dBillboardParticleRendererSettings"_zl},
};

}  // namespace

zCMetaClass* zFindClassByStoredName(const zCStringView& name) {
  for (const zSFormerClassName& row : kFormerClassNames) {
    if (name.Equals(row.m_sFormer)) return zCMetaClassLister::Get().FindByNameExact(row.m_sPresent);
  }
  return zCMetaClassLister::Get().FindByNameExact(name);
}

void zISerializable::OnLoaded(zISerializer*) {}
bool zISerializable::NeedsOnLoaded() const { return false; }
void zISerializable::GetDebugName(zCString&) const {}

// ---------------------------------------------------------------------------------------------------

void zICollection::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Collection"_zl); }

bool zAcceptCollectionStoredAsSerializable(zSStoredClassInfo* info) {
  if (!info || !info->psStoredName || !info->pStoredVersion || !info->piSkipCount) return false;
  if (!info->psStoredName->Equals("zISerializable"_zl)) return false;
  if (info->pStoredVersion->m_uMajor != 1 || info->pStoredVersion->m_uMinor != 0) return false;
  *info->psStoredName = zICollection::GetStaticClassInfo();
  *info->piSkipCount += 1;
  return true;
}

// ---------------------------------------------------------------------------------------------------

// Containers of several kinds stored their pairs under their own class names; the pairs read the
// same whatever the name, so the entry is taken as this part's and its parent's entry is skipped.
bool zIMapStorage::AcceptStoredClass(zSStoredClassInfo* info) {
  if (!info || !info->psStoredName || !info->piSkipCount) return false;
  *info->psStoredName = GetStaticClassInfo();
  *info->piSkipCount += 1;
  return true;
}

// Not a member list: the pairs are a counted run, each made as it is read.
bool zIMapStorage::Serialize(zISerializer& serializer) {
  if (serializer.IsSaving()) {
    zUInt32 count = GetPairCount();
    zAddIndent(serializer, 1);
    bool ok = serializer.UInt32(count, "");
    zAddIndent(serializer, -1);
    if (!ok) return false;
    for (void* pair = GetFirstPair(); pair; pair = GetNextPair(pair)) {
      zAddIndent(serializer, 1);
      ok = SerializeKey(serializer, pair, "Key");
      zAddIndent(serializer, -1);
      if (!ok) return false;
      zAddIndent(serializer, 1);
      ok = SerializeValue(serializer, pair, "Value");
      zAddIndent(serializer, -1);
      if (!ok) return false;
    }
    return true;
  }

  ClearPairs();
  zUInt32 count = 0;
  zAddIndent(serializer, 1);
  bool ok = serializer.UInt32(count, "");
  zAddIndent(serializer, -1);
  if (!ok) {
    serializer.NoteFailedMember(GetMetaClass()->GetId(), "uPairCount");
    return false;
  }
  // Pairs are made one at a time as they are read, so a stored count larger than the input
  // costs nothing before the read fails.
  for (zUInt32 i = 0; i < count; ++i) {
    void* pair = AppendPair();
    ok = pair != nullptr;
    if (ok) {
      zAddIndent(serializer, 1);
      ok = SerializeKey(serializer, pair, "Key");
      zAddIndent(serializer, -1);
    }
    if (ok) {
      zAddIndent(serializer, 1);
      ok = SerializeValue(serializer, pair, "Value");
      zAddIndent(serializer, -1);
    }
    if (!ok) {
      ClearPairs();
      return false;
    }
  }
  return true;
}

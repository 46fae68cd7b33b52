#include "common/reflection/zSerializable.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"

bool zISerializable::Serialize(zISerializer&) { return true; }

// Objects saved before their root class took its present name stored "zIObject" at 1.0.
bool zISerializable::AcceptStoredClass(zSStoredClassInfo* info) {
  if (!info || !info->psStoredName || !info->pStoredVersion) return false;
  if (info->psStoredName->Compare("zIObject"_zl) != 0) return false;
  if (info->pStoredVersion->m_uMajor != 1 || info->pStoredVersion->m_uMinor != 0) return false;
  *info->psStoredName = "zIApiObject"_zl;
  return true;
}

void zISerializable::OnLoaded(zISerializer*) {}
bool zISerializable::NeedsOnLoaded() const { return false; }
void zISerializable::GetDebugName(zCString&) const {}

// ---------------------------------------------------------------------------------------------------

// Containers of several kinds stored their pairs under their own class names; the pairs read the
// same whatever the name, so the entry is taken as this part's and its parent's entry is skipped.
bool zIMapStorage::AcceptStoredClass(zSStoredClassInfo* info) {
  if (!info || !info->psStoredName || !info->piSkipCount) return false;
  *info->psStoredName = GetStaticClassInfo();
  *info->piSkipCount += 1;
  return true;
}

bool zIMapStorage::Serialize(zISerializer& serializer) {
  if (serializer.IsSaving()) {
    zUInt32 count = GetPairCount();
    serializer.AddIndent(1);
    bool ok = serializer.UInt32(count, "");
    serializer.AddIndent(-1);
    if (!ok) return false;
    for (void* pair = GetFirstPair(); pair; pair = GetNextPair(pair)) {
      serializer.AddIndent(1);
      ok = SerializeKey(serializer, pair, "Key");
      serializer.AddIndent(-1);
      if (!ok) return false;
      serializer.AddIndent(1);
      ok = SerializeValue(serializer, pair, "Value");
      serializer.AddIndent(-1);
      if (!ok) return false;
    }
    return true;
  }

  ClearPairs();
  zUInt32 count = 0;
  serializer.AddIndent(1);
  bool ok = serializer.UInt32(count, "");
  serializer.AddIndent(-1);
  if (!ok) return false;
  // Pairs are made one at a time as they are read, so a stored count larger than the input
  // costs nothing before the read fails.
  for (zUInt32 i = 0; i < count; ++i) {
    void* pair = AppendPair();
    ok = pair != nullptr;
    if (ok) {
      serializer.AddIndent(1);
      ok = SerializeKey(serializer, pair, "Key");
      serializer.AddIndent(-1);
    }
    if (ok) {
      serializer.AddIndent(1);
      ok = SerializeValue(serializer, pair, "Value");
      serializer.AddIndent(-1);
    }
    if (!ok) {
      ClearPairs();
      return false;
    }
  }
  return true;
}

/*
 * Splits scoped names and answers name lookups by passing them on to a parent access, which may be
 * absent. The parent pointer is read on each call, so a change takes effect at the next one.
 */
#include "engine/game/zUniqueNameAccess.h"

#include <utility>

bool zSplitScopedName(const zCStringView& name, zCString& scope, zCString& object) {
  const zUInt32 length = name.GetLength();
  zUInt32 colon = 0;
  while (colon < length && name[colon] != ':') ++colon;
  // Built apart first: the name may be one of the two outputs.
  zCString scopePart, objectPart;
  // "door" gives "scene" and "door"; "a:b:c" gives "a" and "b:c"; "a:" gives "a" and an empty
  // object.
  if (colon == length) {
    scopePart = "scene"_zl;
    objectPart = name;
  } else {
    scopePart.AppendRange(name, 0, colon);
    objectPart.AppendRange(name, colon + 1, length - colon - 1);
  }
  scope = std::move(scopePart);
  object = std::move(objectPart);
  // Both outputs are already overwritten when this answers false.
  return object.GetLength() != 0;
}

const zCGoArray& zEmptyGoArray() {
  static const zCGoArray s_aEmpty;
  return s_aEmpty;
}

const zCGoArray& zCUniqueNameAccessForwarder::GetScopeObjects(const zCString& scope) {
  return m_pParentAccess ? m_pParentAccess->GetScopeObjects(scope) : zEmptyGoArray();
}

zCGameObject* zCUniqueNameAccessForwarder::FindObject(const zCString& name, const zCString& scope) {
  return m_pParentAccess ? m_pParentAccess->FindObject(name, scope) : nullptr;
}

void zCUniqueNameAccessForwarder::EnumerateScopes(zIScopeVisitor& visitor) {
  if (m_pParentAccess) m_pParentAccess->EnumerateScopes(visitor);
}

#include "engine/game/zUniqueNameAccess.h"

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

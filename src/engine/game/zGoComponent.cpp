#include "engine/game/zGoComponent.h"

#include "common/files/zResource.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameObject.h"

#include <cassert>

namespace {

// The settings record that components of versions 1 and 2 stored: a resource path, answering the
// identity of zISerializable itself. Nothing reads what it named any more.
class zCGoComponentLegacySettings : public zISerializable {
 public:
  // The one path the old record held, read in place: no class of the registry describes it.
  bool Serialize(zISerializer& serializer) override { return m_oPath.Serialize(serializer); }

  zCResourceRefPath m_oPath;
};

}  // namespace

Z_MEMBER_LIST(zCGoComponent,
  zSince(1, zOnlyBefore(3, Z_DROPPED(zCGoComponentLegacySettings, "m_rSettings"))))
Z_SERIALIZE_MEMBER_LIST(zCGoComponent)

void zCGoComponent::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Component"_zl);
  meta->SetIcon("@ui\\icon_component.png"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
}

zCGoComponent::~zCGoComponent() {
  assert(!IsInUpdateList() && "a component leaves its owner's update list before it is destroyed");
}

bool zCGoComponent::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zIGameAtom::AcceptStoredClass(info)) return true;
  if (!info || !info->psStoredName || !info->piSkipCount) return false;
  if (!info->psStoredName->Equals("zISerializable"_zl)) return false;
  *info->psStoredName = "zIGameAtom"_zl;
  *info->piSkipCount += 1;
  return true;
}

zCString zCGoComponent::GetDisplayName() const {
  if (m_sComponentName.IsNotEmpty()) return m_sComponentName;
  const zCMetaClass* meta = GetMetaClass();
  return meta->GetLabel().IsNotEmpty() ? meta->GetLabel() : meta->GetName();
}

void zCGoComponent::GetDebugName(zCString& out) const { out = GetDisplayName(); }

const zCGoArray& zCGoComponent::GetScopeObjects(const zCString& scope) {
  return m_pOwner ? m_pOwner->GetScopeObjects(scope) : zEmptyGoArray();
}

zCGameObject* zCGoComponent::FindObject(const zCString& name, const zCString& scope) {
  return m_pOwner ? m_pOwner->FindObject(name, scope) : nullptr;
}

void zCGoComponent::EnumerateScopes(zIScopeVisitor& visitor) {
  if (m_pOwner) m_pOwner->EnumerateScopes(visitor);
}

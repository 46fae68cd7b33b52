/*
 * Ties a method id to a named game object and keeps the method found while bound. The pointer
 * sends its name lookups to this delegate, which passes them to m_pOwner, so nothing resolves
 * before SetOwner. Bind then finds target and method; Unbind drops both but keeps name and id.
 */
#include "engine/game/zGoDelegate.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGameObject.h"

void zCGoDelegate::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Method"_zl);
  meta->SetIcon("@ui\\16-file-page.png"_zl);
}

zCGoDelegate::zCGoDelegate() : m_oTarget(static_cast<zIUniqueNameAccess*>(this), zGOPTR_SCOPE_NONE) {}

const zCGoArray& zCGoDelegate::GetScopeObjects(const zCString& scope) {
  return m_pOwner ? m_pOwner->GetScopeObjects(scope) : zEmptyGoArray();
}

zCGameObject* zCGoDelegate::FindObject(const zCString& name, const zCString& scope) {
  return m_pOwner ? m_pOwner->FindObject(name, scope) : nullptr;
}

void zCGoDelegate::EnumerateScopes(zIScopeVisitor& visitor) {
  if (m_pOwner) m_pOwner->EnumerateScopes(visitor);
}

// Asks whether the base game object class has the declaring class, so a method declared there or
// higher survives a rename, while one from a derived class is dropped. The id stays for a later
// Bind.
void zCGoDelegate::OnGoPtrUnbound(zInt32 reason, zIGoPtr* pointer) {
  if (!m_pOwner || reason != zGOPTR_NAME_CHANGED || m_uMethodId == 0 || !m_pMethod) return;
  const zCMetaClass* declaring = m_pMethod->GetOwner();
  if (!declaring || !zGetGameObjectMetaClass()->IsKindOf(declaring)) m_pMethod = nullptr;
}

void zCGoDelegate::SetOwner(zIUniqueNameAccess* owner) {
  m_pOwner = owner;
  const zCString& name = m_oTarget.GetTargetName();
  const bool keepName = name.IsNotEmpty() && !name.EndsWithChar(':');
  // The name is copied because Reinitialise empties the string that the reference names.
  // "level:Door" is kept, "level:" becomes empty.
  const zCString kept = keepName ? name : zCString();
  m_oTarget.Deactivate();
  m_oTarget.Reinitialise(zCGameObject::GetStaticMetaClass(), this, kept);
}

void zCGoDelegate::Bind() {
  m_bBound = 1;
  m_oTarget.Activate(zGOPTR_ACTIVATION);
  // Id 0 means no method. With no target found, the lookup can still use the pointer's required
  // class.
  if (m_uMethodId != 0) {
    const zCMetaClass* meta = m_oTarget.GetTargetMetaClass();
    m_pMethod = meta ? meta->FindMethodById(m_uMethodId, true) : nullptr;
  }
}

void zCGoDelegate::Unbind() {
  m_oTarget.Deactivate();
  m_pMethod = nullptr;
  m_bBound = 0;
}

void zCGoDelegate::Clear() {
  m_oTarget.Forget();
  m_pMethod = nullptr;
  m_pOwner = nullptr;
}

bool zCGoDelegate::IsValid() const {
  if (!m_oTarget.IsValid() || m_uMethodId == 0) return false;
  zCGameObject* target = nullptr;
  if (!m_oTarget.Resolve(target)) return true;
  const zCMetaClass* meta = target->GetMetaClass();
  return meta && meta->FindMethodById(m_uMethodId, true) != nullptr;
}

void zCGoDelegate::Describe(zCString& out) const {
  out.Clear();
  zCGameObject* target = nullptr;
  if (!m_oTarget.Resolve(target)) out.Append("[not found]"_zl);
  out.Append(m_oTarget.GetTargetName());
  out.Append("."_zl);
  // A resolved "level:Door" with method Open gives "level:Door.Open"; without a method the text
  // ends at the dot.
  if (m_pMethod) out.Append(m_pMethod->GetName());
}

bool zCGoDelegate::SerializeFields(zISerializer& serializer) {
  if (!zSerializeUIntMember(serializer, m_uMethodId, "m_uMethodId")) return false;
  serializer.AddIndent(1);
  const bool ok = m_oTarget.Serialize(serializer);
  serializer.AddIndent(-1);
  return ok;
}

void zCGoDelegate::AssignFrom(const zCGoDelegate& other) {
  m_uMethodId = other.m_uMethodId;
  m_pMethod = other.m_pMethod;
  m_oTarget.SetTargetName(other.m_oTarget.GetTargetName());
  m_pOwner = other.m_pOwner;
  m_bBound = other.m_bBound;
}

bool zSerializeDelegateMember(zISerializer& serializer, zCGoDelegate& delegate, zSz) {
  // Indents add up: the id is one level in, iVersion two, m_sTargetName three.
  serializer.AddIndent(1);
  const bool ok = delegate.SerializeFields(serializer);
  serializer.AddIndent(-1);
  return ok;
}

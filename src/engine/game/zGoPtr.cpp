/*
 * Turns a scoped name into a game object and keeps the two linked while the pointer is active.
 * Resolve only looks the name up through the resolver; Activate, SetTargetName and Refresh use it
 * and then Bind, which enters the pointer in the target's referrer list. Unbind undoes that, and
 * both tell the resolver. The editor checks fall back on a shared list of class providers for
 * names that do not resolve.
 */
#include "engine/game/zGoPtr.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"
#include "common/core/zValidation.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zUniqueNameAccess.h"

namespace {

// A function-local static is built on first use, so providers can register during static
// initialisation. The list holds plain pointers and never deletes them.
zCTArray<zIGoTargetClassProvider*>& Providers() {
  static zCTArray<zIGoTargetClassProvider*> s_aProviders;
  return s_aProviders;
}

// The class label, or the name for a class without one.
zCString ClassLabel(const zCMetaClass* meta) {
  if (!meta) return zCString();
  return zCString(meta->GetLabel().IsEmpty() ? meta->GetName() : meta->GetLabel());
}

}  // namespace

zCMetaClass* zGetGameObjectMetaClass() { return zCGameObject::GetStaticMetaClass(); }

bool zGoIsKindOf(const zCGameObject* object, const zCMetaClass* meta) {
  if (!object || !meta) return false;
  const zCMetaClass* own = object->GetMetaClass();
  return own && own->IsKindOf(meta);
}

void zAddGoTargetClassProvider(zIGoTargetClassProvider* provider) {
  if (provider) Providers().Append(provider);
}

void zRemoveGoTargetClassProvider(zIGoTargetClassProvider* provider) {
  zUInt index = 0;
  // One entry goes per call, so a provider added twice has to be removed twice.
  if (Providers().Find(provider, &index)) Providers().RemoveAt(index);
}

// ---------------------------------------------------------------------------------------------------

void zIGoPtr::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("GO Pointer"_zl);
  // The untyped base has no copy routine: its copy is refused with a line, the storage untouched.
  meta->m_pfnCopy = [](void* destination, const void* source) -> void* {
    const auto* pointer = static_cast<const zIGoPtr*>(source);
    const zFnGoPtrCopy copy = pointer->GetCopyRoutine();
    if (!copy) {
      zReportMetaRefusal(*zIGoPtr::GetStaticMetaClass(), "CopyConstruct", "the pointer has no copy routine of its own type");
      return nullptr;
    }
    return copy(destination, pointer);
  };
  // The pointer has no meta-class operation of its own: every pointer answers the base's class.
  meta->SetClassOf([](const void*) -> zCMetaClass* { return zIGoPtr::GetStaticMetaClass(); });
}

// A typed pointer replaces this default class in its own constructor body, after the base is
// built.
zIGoPtr::zIGoPtr() : m_pRequiredClass(zGetGameObjectMetaClass()) {}

zIGoPtr::zIGoPtr(zCGameObject* owner, zInt32 scope)
    : m_pRequiredClass(zGetGameObjectMetaClass()), m_pResolver(owner), m_pOwnerGo(owner) {
  SetScopeName(scope);
}

zIGoPtr::zIGoPtr(zIUniqueNameAccess* resolver, zInt32 scope) : m_pRequiredClass(zGetGameObjectMetaClass()), m_pResolver(resolver) {
  SetScopeName(scope);
}

// Links, target and active flag keep their null defaults, because one list node cannot stand for
// two pointers. The copy enters a referrer list only once it is bound itself.
zIGoPtr::zIGoPtr(const zIGoPtr& other)
    : m_pRequiredClass(other.m_pRequiredClass),
      m_pResolver(other.m_pResolver),
      m_pOwnerGo(other.m_pOwnerGo),
      m_sTargetName(other.m_sTargetName) {}

zIGoPtr::zIGoPtr(zIGoPtr&& other) noexcept
    : m_pRequiredClass(other.m_pRequiredClass),
      m_pTarget(other.m_pTarget),
      m_pResolver(other.m_pResolver),
      m_pOwnerGo(other.m_pOwnerGo),
      m_sTargetName(std::move(other.m_sTargetName)),
      m_bActive(other.m_bActive) {
  if (zCGoPtrList* list = other.m_pOwner) {
    // The new pointer goes in beside the source before the source leaves, since the source marks
    // the place in the list. The resolver is not told, as the target stays the same.
    list->InsertBefore(this, &other);
    zCGoPtrList::Unlink(&other);
  }
  // With its target cleared, the source's destructor has nothing to unbind and sends no
  // notification.
  other.Forget();
}

// Unbinding calls the resolver, so the resolver must outlive a pointer that is still bound.
zIGoPtr::~zIGoPtr() { Deactivate(); }

void zIGoPtr::SetScopeName(zInt32 scope) {
  switch (scope) {
    case zGOPTR_SCOPE_SCENE: m_sTargetName = "scene:"_zl; break;
    case zGOPTR_SCOPE_LEVEL: m_sTargetName = "level:"_zl; break;
    case zGOPTR_SCOPE_SIB: m_sTargetName = "sib:"_zl; break;
    default: m_sTargetName.Clear(); break;
  }
}

// The output is nulled first, so it is null on every failure and non-null whenever the result is
// true.
bool zIGoPtr::Resolve(zCGameObject*& out) const {
  out = nullptr;
  if (m_sTargetName.IsEmpty() || !m_pResolver) return false;
  zCString scope, name;
  if (!zSplitScopedName(m_sTargetName, scope, name)) return false;
  out = m_pResolver->FindObject(name, scope);
  return out != nullptr;
}

zCGameObject* zIGoPtr::GetTarget() const {
  zCGameObject* target = nullptr;
  Resolve(target);
  return target;
}

// A null target is ignored and leaves an existing binding alone. The resolver is told last, when
// the target is set and the pointer is already in the list.
void zIGoPtr::Bind(zCGameObject* target, zInt32 reason) {
  if (!target) return;
  if (m_pTarget) Unbind(reason);
  m_pTarget = target;
  target->m_oReferrers.PushFrontNode(this);
  if (m_pResolver) m_pResolver->OnGoPtrBound(reason, this);
}

void zIGoPtr::Unbind(zInt32 reason) {
  if (!m_pTarget) return;
  // The resolver is told while the target is still set, so it can read what is being lost. Its
  // handler may call back into this pointer, hence the second test below.
  if (m_pResolver) m_pResolver->OnGoPtrUnbound(reason, this);
  // The notification may have unbound the pointer already.
  if (!m_pTarget) return;
  if (m_pOwner) zCGoPtrList::Unlink(this);
  m_pTarget = nullptr;
}

zCGameObject* zIGoPtr::Activate(zInt32 reason) {
  // The flag is set even when nothing resolves, so that a later SetTargetName or Refresh can still
  // bind. A pointer already bound keeps its target without a new lookup.
  m_bActive = 1;
  zCGameObject* target = nullptr;
  if (m_sTargetName.IsNotEmpty() && !m_pTarget && Resolve(target)) Bind(target, reason);
  return m_pTarget;
}

void zIGoPtr::Deactivate() {
  if (m_pTarget) Unbind(zGOPTR_ACTIVATION);
  m_bActive = 0;
}

void zIGoPtr::SetTargetName(const zCStringView& name) {
  // Setting the same name again causes no rebind and no notification, even if the name would now
  // find another object.
  if (m_sTargetName.Equals(name)) return;
  m_sTargetName = name;
  if (!m_bActive) return;
  if (m_pTarget) Unbind(zGOPTR_NAME_CHANGED);
  Activate(zGOPTR_NAME_CHANGED);
}

bool zIGoPtr::Refresh() {
  if (!m_bActive || m_sTargetName.StartsWith("level:"_zl)) return false;
  zCGameObject* target = nullptr;
  Resolve(target);
  // Comparing before unbinding spares the resolver a needless pair of notifications. If the name
  // no longer resolves, a bound pointer is left unbound and the result is true.
  if (target == m_pTarget) return false;
  if (m_pTarget) Unbind(zGOPTR_REFRESHED);
  if (target) Bind(target, zGOPTR_REFRESHED);
  return true;
}

// Not a member list: a version word leads, and version 1 saved an empty target as a placeholder name.
bool zIGoPtr::Serialize(zISerializer& serializer) {
  zInt32 version = 2;
  if (!zSerializeIntMember(serializer, version, "iVersion")) return false;
  // Reading goes into a copy, so a failed read leaves the stored name as it was. The name is
  // assigned directly, not through SetTargetName, which would rebind an active pointer.
  zCString name(m_sTargetName);
  serializer.AddIndent(1);
  const bool ok = serializer.String(name, "m_sTargetName");
  serializer.AddIndent(-1);
  if (!ok) return false;
  if (!serializer.IsSaving()) {
    if (version == 1 && name.Equals("-- None --"_zl)) name.Clear();
    m_sTargetName = name;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------

namespace {

// Finds whether a name begins with a visited scope word followed by ':'.
class zCScopePrefixMatcher : public zIScopeVisitor {
 public:
  explicit zCScopePrefixMatcher(const zCString& name) : m_sName(name) {}
  void Visit(const zCString& scope) override {
    const zUInt32 length = scope.GetLength();
    // For "lvl2:Door", scope "lvl2" has length 4 and character 4 is ':', so it matches; scope
    // "lvl" meets '2' at character 3 and does not. The length test keeps the index in range.
    if (m_sName.GetLength() > length && m_sName[length] == ':' && m_sName.StartsWith(scope)) m_bFound = true;
  }

  // Held by reference, so the name must outlive the matcher.
  const zCString& m_sName;
  bool m_bFound = false;
};

}  // namespace

bool zIGoPtr::IsValid() const {
  if (m_sTargetName.IsEmpty() || m_sTargetName.EndsWithChar(':')) return true;
  // "level:" names go straight to the lookup. Others reach it only if the resolver visits their
  // scope, so a bare "Door" is accepted unchecked.
  if (!m_sTargetName.StartsWith("level:"_zl)) {
    if (m_sTargetName.StartsWith("scene:"_zl) || !HasLevelScope()) return true;
  }
  zCGameObject* target = nullptr;
  return Resolve(target) || FindTargetClassInEditor() != nullptr;
}

zCString zIGoPtr::GetScope() const {
  zCString scope, name;
  zSplitScopedName(m_sTargetName, scope, name);
  return scope;
}

zCString zIGoPtr::GetShortName() const {
  zCString scope, name;
  zSplitScopedName(m_sTargetName, scope, name);
  return name;
}

bool zIGoPtr::HasLevelScope() const {
  if (!m_pResolver) return false;
  zCScopePrefixMatcher matcher(m_sTargetName);
  m_pResolver->EnumerateScopes(matcher);
  return matcher.m_bFound;
}

zCMetaClass* zIGoPtr::FindTargetClassInEditor() const {
  if (Providers().GetCount() == 0) return nullptr;
  const zCString scope = GetScope();
  const zCString name = GetShortName();
  for (zUInt32 i = 0; i < Providers().GetCount(); ++i) {
    const zCTArray<zSGoClassEntry>& entries = Providers()[i]->GetEntries(scope);
    for (zUInt32 j = 0; j < entries.GetCount(); ++j) {
      // The first match wins, in the order the providers were added.
      if (entries[j].m_sName.Equals(name)) return entries[j].m_pClass;
    }
  }
  return nullptr;
}

zCMetaClass* zIGoPtr::GetTargetMetaClass() const {
  if (m_pTarget) return m_pTarget->GetMetaClass();
  zCGameObject* target = nullptr;
  if (Resolve(target)) return target->GetMetaClass();
  if (zCMetaClass* meta = FindTargetClassInEditor()) return meta;
  // This fallback lets a delegate look up its method when no target is found.
  return m_pRequiredClass;
}

void zIGoPtr::Validate(const zCStringView& objectName, zCValidationReport& report, void* value) const {
  if (IsValid()) return;
  // "{0}: Pointer ({1}): {2} not found"
  zCString text(objectName);
  text.Append(": Pointer ("_zl);
  text.Append(ClassLabel(m_pRequiredClass));
  text.Append("): "_zl);
  text.Append(m_sTargetName);
  text.Append(" not found"_zl);
  report.Add(1, text, value);
}

void zIGoPtr::ValidateRequired(const zCStringView& objectName, zCValidationReport& report, void* value) const {
  // A real name goes to Validate and returns, so at most one warning is added per call.
  if (m_sTargetName.IsNotEmpty() && !m_sTargetName.EndsWithChar(':')) {
    Validate(objectName, report, value);
    return;
  }
  zCString text(objectName);
  text.Append(": Pointer ("_zl);
  text.Append(ClassLabel(m_pRequiredClass));
  text.Append("): "_zl);
  text.Append(m_sTargetName);
  text.Append(" is empty"_zl);
  // Pointers made from a bare resolver have no owner object, so their text ends at "is empty".
  if (m_pOwnerGo) {
    text.Append(" in "_zl);
    text.Append(m_pOwnerGo->m_sGoName);
  }
  report.Add(1, text, value);
}

// ---------------------------------------------------------------------------------------------------

void zIGoPtr::Reinitialise(zCMetaClass* requiredClass, zIUniqueNameAccess* resolver, const zCStringView& name) {
  // Forget does not unlink, so the pointer must be unbound before this call. It also empties the
  // stored name, so the view passed in must not look into that string.
  Forget();
  m_pRequiredClass = requiredClass;
  m_pResolver = resolver;
  m_sTargetName = name;
}

// Only this pointer's own fields are cleared; list neighbours and the resolver learn nothing. A
// linked pointer must be unlinked first, as the move constructor does, or the target's list would
// still lead to it.
void zIGoPtr::Forget() {
  m_pNext = nullptr;
  m_pPrev = nullptr;
  m_pOwner = nullptr;
  m_pRequiredClass = nullptr;
  m_pTarget = nullptr;
  m_pResolver = nullptr;
  m_pOwnerGo = nullptr;
  m_sTargetName.Clear();
  m_bActive = 0;
}

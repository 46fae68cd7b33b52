/*
 * Describes addresses and plain views as types by wrapping a target meta type and asking it for
 * the parts of each answer. Names are built from the target outwards, while keys start with the
 * outer type's own mark. Relations between two wrappers are decided by first checking that both
 * are of the same sort and then comparing their targets. Instance operations treat a value as one
 * pointer-wide cell and never follow the address in it. Address types are finally handed to the
 * registry, which ends their lives.
 */
#include "common/reflection/zPointerMetaType.h"

#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClassLister.h"

#include <cstring>

namespace {

// The kind is tested along with the id, so a type of another kind never matches by id alone.
bool zIsVoid(const zCMetaType* type) {
  return type && type->GetKind() == zMETA_KIND_CLASS && type->GetId() == zUInt32(zEBasicTypeId::kVoid);
}

bool zIsPtr(const zCMetaType* type) {
  return type && type->GetKind() == zMETA_KIND_CLASS && type->GetId() == zUInt32(zEBasicTypeId::zPtr);
}

// The kind test is what makes the cast valid, so pass only the pointer or reference kind. A plain
// view reports the class kind yet does not derive from zCAddressMetaType. Null and mismatched
// types both give null, which spares callers a separate check.
const zCMetaType* zTargetOf(const zCMetaType* type, zInt kind) {
  if (!type || type->GetKind() != kind) return nullptr;
  return static_cast<const zCAddressMetaType*>(type)->GetTarget();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The shared part

void zCAddressMetaType::AppendName(zCStringW& out) const { out.Append(zCStringView(GetName())); }
void zCAddressMetaType::AppendDisplayName(zCStringW& out) const { out.Append(zCStringView(GetDisplayName())); }

void* zCAddressMetaType::Construct(void* memory) const {
  if (!memory) return nullptr;
  *static_cast<void**>(memory) = nullptr;
  return memory;
}

void* zCAddressMetaType::CopyConstruct(void* memory, const void* source) const {
  // With a null source nothing is written and null is returned, so the memory is then not a
  // constructed cell.
  if (!memory || !source) return nullptr;
  std::memcpy(memory, source, sizeof(void*));
  return memory;
}

bool zCAddressMetaType::Equals(const void* a, const void* b) const {
  // Without two cells to compare, only null against null is equal. With two cells the stored
  // addresses decide, so cells pointing to separate but equal values differ.
  if (!a || !b) return a == b;
  return std::memcmp(a, b, sizeof(void*)) == 0;
}

// ---------------------------------------------------------------------------------------------------
// Pointers

zCPointerMetaType::zCPointerMetaType(zCMetaType* pointee) : zCAddressMetaType(zCLASSID_POINTER_META_TYPE, false, pointee) {
  SetName("zCPointerMetaType"_zl);
  SetLabel("Pointer meta type"_zl);
}

void zCPointerMetaType::AppendTypeKey(zSMetaTypeKey& key) const {
  // The mark precedes the target's key, so a pointer to a pointer to T gives the mark twice and
  // then T's key.
  key.Append(zMETA_KEY_POINTER, false);
  if (m_pTarget) m_pTarget->AppendTypeKey(key);
}

void zCPointerMetaType::AppendName(zCString& out) const {
  // Recursion puts the innermost name first: T gives "T*", and a pointer to that gives "T**".
  if (m_pTarget) m_pTarget->AppendName(out);
  out.AppendChar('*');
}

void zCPointerMetaType::AppendDisplayName(zCString& out) const {
  if (m_pTarget) m_pTarget->AppendDisplayName(out);
  out.AppendChar('*');
}

bool zCPointerMetaType::IsKindOf(const zCMetaType* type) const {
  // zPtr must be accepted before the kind test, which would reject it because it is of class kind.
  if (type == this || zIsPtr(type)) return true;
  if (!type || type->GetKind() != zMETA_KIND_POINTER) return false;
  const zCMetaType* other = zTargetOf(type, zMETA_KIND_POINTER);
  if (zIsVoid(other)) return true;
  // The relation follows the pointees: a pointer to a derived class is a kind of pointer to its
  // base. Without a target on either side the answer is false.
  return m_pTarget && other && m_pTarget->IsKindOf(other);
}

bool zCPointerMetaType::IsSameType(const zCMetaType* type) const {
  const zCMetaType* other = zTargetOf(type, zMETA_KIND_POINTER);
  // Targets are compared instead of the records themselves, so two pointer records with the same
  // target can match.
  return m_pTarget && other && m_pTarget->IsSameType(other);
}

zCMetaAspect* zCPointerMetaType::GetRootAspect() const {
  const zCMetaClass* ptr = zGetBasicMetaClass<zEBasicTypeId::zPtr>();
  return ptr ? ptr->GetRootAspect() : nullptr;
}

zCMetaAdapter* zCPointerMetaType::FindAdapter(const zCMetaClass* interfaceClass, const zCMetaAspect* aspect,
                                              bool searchParents) const {
  const zCMetaClass* ptr = zGetBasicMetaClass<zEBasicTypeId::zPtr>();
  // The search runs on zPtr and never consults the pointee, so an adapter found there serves every
  // pointer type. The result is null when zPtr has no meta class.
  return ptr ? ptr->FindAdapter(interfaceClass, aspect, searchParents) : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// References

zCReferenceMetaType::zCReferenceMetaType(zCMetaType* referee) : zCAddressMetaType(zCLASSID_REFERENCE_META_TYPE, true, referee) {
  SetName("zCReferenceMetaType"_zl);
  SetLabel("Reference meta type"_zl);
}

void zCReferenceMetaType::AppendTypeKey(zSMetaTypeKey& key) const {
  key.Append(zMETA_KEY_REFERENCE, true);
  if (m_pTarget) m_pTarget->AppendTypeKey(key);
}

void zCReferenceMetaType::AppendName(zCString& out) const {
  if (m_pTarget) m_pTarget->AppendName(out);
  out.AppendChar('&');
}

void zCReferenceMetaType::AppendDisplayName(zCString& out) const {
  if (m_pTarget) m_pTarget->AppendDisplayName(out);
  out.AppendChar('&');
}

bool zCReferenceMetaType::IsKindOf(const zCMetaType* type) const {
  if (type == this) return true;
  // Pointers have shortcuts for zPtr and "void"; references have none, so anything but another
  // reference gives a null target here and the answer false.
  const zCMetaType* other = zTargetOf(type, zMETA_KIND_REFERENCE);
  return m_pTarget && other && m_pTarget->IsKindOf(other);
}

bool zCReferenceMetaType::IsSameType(const zCMetaType* type) const {
  const zCMetaType* other = zTargetOf(type, zMETA_KIND_REFERENCE);
  return m_pTarget && other && m_pTarget->IsSameType(other);
}

// ---------------------------------------------------------------------------------------------------
// Plain views

zCPlainMetaType::zCPlainMetaType(zCMetaType* target, bool isConst) : zCMetaType(zCLASSID_PLAIN_META_TYPE, isConst), m_pTarget(target) {
  SetName("zCPlainMetaType"_zl);
  SetLabel("Plain meta type"_zl);
}

// Uses m_pTarget without a null test, as do the narrow name methods, the version lookup and the
// forwarding methods in the header, so a plain view needs a target.
void zCPlainMetaType::AppendTypeKey(zSMetaTypeKey& key) const { key.Append(m_pTarget->GetId(), HasFlags(zMETA_CONST)); }

void zCPlainMetaType::AppendName(zCString& out) const {
  m_pTarget->AppendName(out);
  if (HasFlags(zMETA_CONST)) out.Append(" const"_zl);
}

void zCPlainMetaType::AppendDisplayName(zCString& out) const {
  m_pTarget->AppendDisplayName(out);
  if (HasFlags(zMETA_CONST)) out.Append(" const"_zl);
}

void zCPlainMetaType::AppendName(zCStringW& out) const { out.Append(zCStringView(GetName())); }
void zCPlainMetaType::AppendDisplayName(zCStringW& out) const { out.Append(zCStringView(GetDisplayName())); }

bool zCPlainMetaType::IsKindOf(const zCMetaType* type) const {
  // The kind cannot tell a plain view from a real class, since both report the class kind, so the
  // dynamic type is checked. A null type also ends up as null here.
  const auto* other = dynamic_cast<const zCPlainMetaType*>(type);
  return other && m_pTarget->IsKindOf(other->m_pTarget);
}

bool zCPlainMetaType::IsSameType(const zCMetaType* type) const {
  const auto* other = dynamic_cast<const zCPlainMetaType*>(type);
  return other && other->m_pTarget == m_pTarget;
}

zSVersionPair zCPlainMetaType::GetTypeVersion() const {
  if (m_pTarget->GetKind() == zMETA_KIND_CLASS) {
    // A target of class kind may itself be a plain view. The cast then fails and the call below
    // lets that view unwrap its own target.
    if (auto* meta = dynamic_cast<const zCMetaClass*>(m_pTarget)) return meta->GetVersion();
  }
  return m_pTarget->GetTypeVersion();
}

// Takes the address of the caller's pointer because teardown nulls it, so that pointer must live
// as long as the registry may use it; the getters pass a function-local static.
void zAdoptAddressMetaType(zCMetaType** cache) { zCMetaClassLister::Get().AdoptAddressType(cache); }

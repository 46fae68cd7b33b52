#pragma once
// Meta types of pointers and references: the type description of a value that is the address of a
// value of another type (a script argument passed by reference, a texture pointer kept by a field,
// an untyped pointer shown in the editor). An instance is one pointer-wide cell holding the address.
// Every pointer to T and reference to T the program needs is built on first use and kept in one
// function-local cache; they are never found by key, id or name. Their targets are registry meta
// classes, so the registry owns them too: its teardown destroys them with the classes and clears
// their caches, and the next use after a new registry builds them again for the new targets.

#include "common/reflection/zMetaClass.h"

inline constexpr zUInt32 zCLASSID_PLAIN_META_TYPE = 0x7CE80A;
inline constexpr zUInt32 zCLASSID_POINTER_META_TYPE = 0x7CE80B;
inline constexpr zUInt32 zCLASSID_REFERENCE_META_TYPE = 0x7CE80C;

// What pointer and reference types share: the target, the one-cell instance and its operations.
class zCAddressMetaType : public zCMetaType {
 public:
  zCAddressMetaType(zUInt32 id, bool isConst, zCMetaType* target) : zCMetaType(id, isConst), m_pTarget(target) {}

  zCMetaType* GetTarget() const { return m_pTarget; }

  // The 16-bit forms give the record's own name ("zCPointerMetaType"), and its label or name.
  void AppendName(zCStringW& out) const override;
  void AppendDisplayName(zCStringW& out) const override;
  zSMetaSizeAlign GetSizeAlign() const override { return {zUInt32(sizeof(void*)), zUInt32(alignof(void*))}; }
  zCMetaType* GetDynamicClass(const void* instance) const override { return const_cast<zCAddressMetaType*>(this); }
  // A cell holding null; a copy of the address; nothing to destroy; the two addresses compared.
  void* Construct(void* memory) const override;
  void* CopyConstruct(void* memory, const void* source) const override;
  void Destroy(void* instance) const override {}
  bool Equals(const void* a, const void* b) const override;

 protected:
  zCMetaType* m_pTarget;
};

// Pointer to T: named "T*", keyed {13, T's key}.
class zCPointerMetaType : public zCAddressMetaType {
 public:
  explicit zCPointerMetaType(zCMetaType* pointee);
  zInt GetKind() const override { return zMETA_KIND_POINTER; }

  void AppendTypeKey(zSMetaTypeKey& key) const override;
  void AppendName(zCString& out) const override;
  void AppendDisplayName(zCString& out) const override;
  using zCAddressMetaType::AppendDisplayName;
  using zCAddressMetaType::AppendName;
  // A kind of zPtr, of a pointer to "void", and of a pointer to any class the pointee is a kind of.
  bool IsKindOf(const zCMetaType* type) const override;
  bool IsSameType(const zCMetaType* type) const override;
  // Pointer types share zPtr's aspects and adapters.
  zCMetaAspect* GetRootAspect() const override;
  zCMetaAdapter* FindAdapter(const zCMetaClass* interfaceClass, const zCMetaAspect* aspect, bool searchParents) const override;
};

// Reference to T: always const, named "T&", keyed {20 with its const bit, T's key}.
class zCReferenceMetaType : public zCAddressMetaType {
 public:
  explicit zCReferenceMetaType(zCMetaType* referee);
  zInt GetKind() const override { return zMETA_KIND_REFERENCE; }

  void AppendTypeKey(zSMetaTypeKey& key) const override;
  void AppendName(zCString& out) const override;
  void AppendDisplayName(zCString& out) const override;
  using zCAddressMetaType::AppendDisplayName;
  using zCAddressMetaType::AppendName;
  bool IsKindOf(const zCMetaType* type) const override;
  bool IsSameType(const zCMetaType* type) const override;
};

// A plain, possibly const, view of a type; nothing builds one. Its value operations are the
// target's.
class zCPlainMetaType : public zCMetaType {
 public:
  zCPlainMetaType(zCMetaType* target, bool isConst);
  zInt GetKind() const override { return zMETA_KIND_CLASS; }
  zCMetaType* GetTarget() const { return m_pTarget; }

  // The target's class id alone, with this type's const bit.
  void AppendTypeKey(zSMetaTypeKey& key) const override;
  void AppendName(zCString& out) const override;
  void AppendDisplayName(zCString& out) const override;
  void AppendName(zCStringW& out) const override;
  void AppendDisplayName(zCStringW& out) const override;
  bool IsKindOf(const zCMetaType* type) const override;
  bool IsSameType(const zCMetaType* type) const override;
  zSMetaSizeAlign GetSizeAlign() const override { return m_pTarget->GetSizeAlign(); }
  zCMetaAspect* GetRootAspect() const override { return m_pTarget->GetRootAspect(); }
  zCMetaAdapter* FindAdapter(const zCMetaClass* interfaceClass, const zCMetaAspect* aspect, bool searchParents) const override {
    return m_pTarget->FindAdapter(interfaceClass, aspect, searchParents);
  }
  zCMetaType* GetDynamicClass(const void* instance) const override { return m_pTarget->GetDynamicClass(instance); }
  void* Alloc() const override { return m_pTarget->Alloc(); }
  void Free(void* memory) const override { m_pTarget->Free(memory); }
  void* Construct(void* memory) const override { return m_pTarget->Construct(memory); }
  void* CopyConstruct(void* memory, const void* source) const override { return m_pTarget->CopyConstruct(memory, source); }
  void Destroy(void* instance) const override { m_pTarget->Destroy(instance); }
  zSVersionPair GetTypeVersion() const override;

 private:
  zCMetaType* m_pTarget;
};

// Hands a pointer or reference type to the registry, which destroys it and nulls *cache in its
// teardown (zCMetaClassLister::DestroyAll).
void zAdoptAddressMetaType(zCMetaType** cache);

// The get-or-create glue: one type per target, built on the first call from the target's meta type
// (which the getter builds when it does not exist yet) and again after a registry teardown.
template <class T>
zCPointerMetaType* zTGetPointerMetaType(zCMetaType* (*targetGetter)()) {
  static zCMetaType* s_pType = nullptr;
  if (!s_pType) {
    s_pType = new zCPointerMetaType(targetGetter());
    zAdoptAddressMetaType(&s_pType);
  }
  return static_cast<zCPointerMetaType*>(s_pType);
}
template <class T>
zCReferenceMetaType* zTGetReferenceMetaType(zCMetaType* (*targetGetter)()) {
  static zCMetaType* s_pType = nullptr;
  if (!s_pType) {
    s_pType = new zCReferenceMetaType(targetGetter());
    zAdoptAddressMetaType(&s_pType);
  }
  return static_cast<zCReferenceMetaType*>(s_pType);
}

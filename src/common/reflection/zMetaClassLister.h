#pragma once
// zCMetaClassLister: the one registry of every meta class of the program. Types announce their
// meta-class getters before the program entry (zAnnounceMetaTypes); the init-term at priority 7000
// builds every announced type in announcement order, the one at 4000 runs the static constructors
// that declare the members, and the shut-down pass of the 7000 init-term destroys everything.
// Lookups scan the classes in registration order and answer the first match, or null; after the
// teardown every lookup answers null.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zMetaClass.h"

using zFnMetaClassVisit = bool (*)(void* userData, zCMetaClass* meta);

// The {user data, callback} pair that the iterations take.
struct zSMetaClassVisitor {
  void* m_pUserData = nullptr;
  zFnMetaClassVisit m_pfnCallback = nullptr;
  zSMetaClassVisitor() = default;
  zSMetaClassVisitor(void* userData, zFnMetaClassVisit callback) : m_pUserData(userData), m_pfnCallback(callback) {}
  void Reset() { *this = zSMetaClassVisitor(); }
};

// The shared empty static constructor: a class whose static constructor is this one records none.
void zEmptyStaticConstructor(zCMetaClass* meta);

class zCMetaClassLister {
 public:
  // The registry, created on first use; it lives for the whole process.
  static zCMetaClassLister& Get();

  // Appends a getter to the pending queue of the first start-up phase.
  void QueueTypeGetter(zFnMetaClassGetter getter);
  // Older name used by the game's registration glue: queues the getter and answers the pending
  // mark with which the type's cached pointer starts.
  zCMetaClass* AddPending(zFnMetaClassGetter getter) {
    QueueTypeGetter(getter);
    return zMetaClassPending();
  }
  // Appends the meta class and, at the same index, its static constructor (null for none or for
  // the shared empty one).
  void Register(zCMetaClass* meta, zFnStaticConstructor staticConstructor);
  bool IsRegistered(const zCMetaClass* meta) const;

  zCMetaClass* FindByKey(const zSMetaTypeKey& key) const;
  zCMetaClass* FindById(zUInt32 classId) const;
  // exact false ignores letter case.
  zCMetaClass* FindByName(const zCStringView& name, bool exact) const;
  zCMetaClass* FindByNameExact(const zCStringView& name) const { return FindByName(name, true); }
  // Every registered class other than base that is a kind of base, in registration order.
  void GetDerivedClasses(const zCMetaClass* base, zCTArray<zCMetaClass*>& out) const;
  // Calls back for the same classes and stops at the first call that answers true.
  void ForEachDerived(const zCMetaClass* base, zFnMetaClassVisit callback, void* userData) const;
  // The direct children of parent, in registration order.
  void GetChildClasses(const zCMetaClass* parent, zCTArray<zCMetaClass*>& out) const;
  void ForEachChild(const zCMetaClass* parent, zFnMetaClassVisit callback, void* userData) const;

  // The meta class of "void": found by its exact name or built (id 2, size 0, flag 0x20).
  zCMetaClass* GetVoidMetaClass();

  const zCTArray<zCMetaClass*>& GetClasses() const { return m_aClasses; }
  const zCTArray<zFnMetaClassGetter>& GetPendingGetters() const { return m_aPending; }
  const zCTArray<zFnStaticConstructor>& GetStaticConstructors() const { return m_aStaticConstructors; }
  zFnStaticConstructor GetStaticConstructor(zUInt index) const {
    return index < m_aStaticConstructors.GetCount() ? m_aStaticConstructors[index] : nullptr;
  }

  // Phase 1 (priority 7000): runs the getters queued so far, in queue order (getters queued
  // meanwhile wait), then gives every class without flag 0x10 its defaults.
  void InitializeRegisteredMetaClasses();
  // Phase 2 (priority 4000): runs each recorded static constructor once, in registration order,
  // with an empty member group at the start of each; propagates icons from every root; then
  // releases the pending queue and the static-constructor array. Classes built later keep no
  // static constructor.
  void InvokeStaticConstructors();
  // Takes a pointer or reference type built on demand: DestroyAll destroys it and nulls *cache.
  // Such types are not classes: no lookup finds them.
  void AdoptAddressType(zCMetaType** cache);
  // Shut-down: destroys every meta class and every adopted pointer and reference type, and
  // releases the three arrays. The registry stays destroyed: lookups answer null and nothing
  // registers any more.
  void DestroyAll();
  void DestroyIfCreated() { DestroyAll(); }
  bool IsDestroyed() const { return m_bDestroyed; }
  // True once the first phase has run: a type built on demand afterwards gives itself its defaults.
  bool HasInitializedClasses() const { return m_bClassesInitialized; }
  // Returns the registry's own state to that of a new registry (first phase and static
  // constructors not run, not destroyed, automatic member ids counting from -1 again) and answers
  // it; the three arrays are left as they are.
  zCMetaClassLister& ResetObject();

 private:
  zCMetaClassLister() = default;

  zCTArray<zCMetaClass*> m_aClasses;
  zCTArray<zFnMetaClassGetter> m_aPending;
  zCTArray<zFnStaticConstructor> m_aStaticConstructors;
  zCTArray<zCMetaType**> m_aAddressTypeCaches;
  bool m_bClassesInitialized = false;
  bool m_bStaticConstructorsRun = false;
  bool m_bDestroyed = false;
};

// The same iterations on the registry (created when needed).
void zGetDerivedMetaClasses(const zCMetaClass* base, zCTArray<zCMetaClass*>& out);
void zForEachDerivedMetaClass(const zCMetaClass* base, zFnMetaClassVisit callback, void* userData);
void zForEachDerivedMetaClass(const zCMetaClass* base, const zSMetaClassVisitor& visitor);

// One announcement: the type's getter and its cached meta-class pointer.
struct zSMetaTypeAnnouncement {
  zFnMetaClassGetter pfnGetter;
  zCMetaClass** ppCache;
};

// Announces types in the order given: each getter is queued and its cached pointer set to the
// pending mark. C++ leaves the order of static initialisers across units open, so the program
// announces through explicit ordered lists rather than one initialiser per type.
void zAnnounceMetaTypes(const zSMetaTypeAnnouncement* rows, zUInt count);
template <zUInt N>
void zAnnounceMetaTypes(const zSMetaTypeAnnouncement (&rows)[N]) {
  zAnnounceMetaTypes(rows, N);
}

// Bodies of the init-terms of the engine's init-term table: priority 7000 builds (start-up) and
// destroys (shut-down) every meta class, priority 4000 runs the static constructors (start-up only).
void zInitTermMetaClassLister(bool start);
void zInitTermMetaStaticConstructors(bool start);

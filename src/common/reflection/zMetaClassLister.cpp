/*
 * Keeps the process-wide list of meta classes and carries them from queued getters to deletion.
 * The first phase calls the queued getters and hands out defaults; the second runs the static
 * constructors, then drops what only start-up needs. Until then an index means the same class in
 * the class array and the static-constructor array, so Register extends both. Once DestroyAll has
 * set the destroyed flag, new getters and classes are turned away.
 */
#include "common/reflection/zMetaClassLister.h"

#include "common/core/zHeap.h"

#include <new>

// Only the address counts here: Register compares against it and records null instead, so the
// second phase skips the class.
void zEmptyStaticConstructor(zCMetaClass*) {}

zCMetaClassLister& zCMetaClassLister::Get() {
  // Built on first use, before any static initialiser that announces a type, and never torn down
  // by the C++ runtime: the shut-down init-term destroys the meta classes, not the exit handlers.
  static zCMetaClassLister* s_pLister = new (zAlloc(sizeof(zCMetaClassLister))) zCMetaClassLister();
  return *s_pLister;
}

void zCMetaClassLister::QueueTypeGetter(zFnMetaClassGetter getter) {
  if (m_bDestroyed || !getter) return;
  m_aPending.Append(getter);
}

void zCMetaClassLister::Register(zCMetaClass* meta, zFnStaticConstructor staticConstructor) {
  // Lookups dereference the entries unchecked, so null stays out. A registered pointer belongs to
  // the registry and must be registered only once, as DestroyAll deletes entry by entry.
  if (m_bDestroyed || !meta) return;
  m_aClasses.Append(meta);
  // Once the static constructors have run, a class built later keeps none: the parallel array
  // stays released rather than holding entries for the late classes only.
  if (staticConstructor == &zEmptyStaticConstructor) staticConstructor = nullptr;
  // Null is appended too, to keep the indices paired: if class 0 has no constructor and class 1
  // has f, the array is {null, f} and index 1 still finds f.
  if (!m_bStaticConstructorsRun) m_aStaticConstructors.Append(staticConstructor);
}

bool zCMetaClassLister::IsRegistered(const zCMetaClass* meta) const {
  for (zCMetaClass* c : m_aClasses) {
    if (c == meta) return true;
  }
  return false;
}

zCMetaClass* zCMetaClassLister::FindByKey(const zSMetaTypeKey& key) const {
  for (zCMetaClass* meta : m_aClasses) {
    zSMetaTypeKey own;
    meta->AppendTypeKey(own);
    if (own == key) return meta;
  }
  return nullptr;
}

zCMetaClass* zCMetaClassLister::FindById(zUInt32 classId) const {
  for (zCMetaClass* meta : m_aClasses) {
    if (meta->GetId() == classId) return meta;
  }
  return nullptr;
}

zCMetaClass* zCMetaClassLister::FindByName(const zCStringView& name, bool exact) const {
  for (zCMetaClass* meta : m_aClasses) {
    const zCString& own = meta->GetName();
    if (own.GetLength() != name.GetLength()) continue;
    if (exact ? own.Equals(name) : own.EqualsNoCase(name)) return meta;
  }
  return nullptr;
}

void zCMetaClassLister::GetDerivedClasses(const zCMetaClass* base, zCTArray<zCMetaClass*>& out) const {
  for (zCMetaClass* meta : m_aClasses) {
    if (meta != base && meta->IsKindOf(base)) out.Append(meta);
  }
}

void zCMetaClassLister::ForEachDerived(const zCMetaClass* base, zFnMetaClassVisit callback, void* userData) const {
  // Indices, not iterators: a callback may build classes and so grow the array.
  for (zUInt i = 0; i < m_aClasses.GetCount(); ++i) {
    zCMetaClass* meta = m_aClasses[i];
    if (meta != base && meta->IsKindOf(base) && callback(userData, meta)) return;
  }
}

void zCMetaClassLister::GetChildClasses(const zCMetaClass* parent, zCTArray<zCMetaClass*>& out) const {
  for (zCMetaClass* meta : m_aClasses) {
    if (meta->GetParent() == parent) out.Append(meta);
  }
}

void zCMetaClassLister::ForEachChild(const zCMetaClass* parent, zFnMetaClassVisit callback, void* userData) const {
  // The count is read again on each pass: with 3 classes and a callback that registers a fourth,
  // index 3 is visited as well.
  for (zUInt i = 0; i < m_aClasses.GetCount(); ++i) {
    zCMetaClass* meta = m_aClasses[i];
    if (meta->GetParent() == parent && callback(userData, meta)) return;
  }
}

zCMetaClass* zCMetaClassLister::GetVoidMetaClass() {
  // After the teardown Register would refuse the new class and nothing would own it, so none is
  // built.
  if (m_bDestroyed) return nullptr;
  if (zCMetaClass* found = FindByName("void"_zl, true)) return found;
  zCMetaClass* meta = zCreateMetaClass();
  meta->SetName("void"_zl);
  meta->SetId(2);
  meta->SetVersion(1, 0);
  meta->SetFlags(zMETA_NATIVE, 0);
  meta->SetSizeAlign(0, 0);
  Register(meta, nullptr);
  return meta;
}

void zCMetaClassLister::InitializeRegisteredMetaClasses() {
  if (m_bDestroyed) return;
  const zUInt pending = m_aPending.GetCount();
  for (zUInt i = 0; i < pending; ++i) m_aPending[i]();

  // Counted after the getters have run, so that classes they registered get their defaults too.
  const zUInt built = m_aClasses.GetCount();
  for (zUInt i = 0; i < built; ++i) {
    zCMetaClass* meta = m_aClasses[i];
    if (!meta->HasFlags(zMETA_DEFAULTS)) meta->InitDefaults();
  }
  m_bClassesInitialized = true;
}

void zCMetaClassLister::InvokeStaticConstructors() {
  if (m_bDestroyed || m_bStaticConstructorsRun) return;
  const zUInt count = m_aClasses.GetCount();
  for (zUInt i = 0; i < count; ++i) {
    zFnStaticConstructor staticConstructor = GetStaticConstructor(i);
    if (!staticConstructor) continue;
    zCurrentMemberGroup().Clear();
    staticConstructor(m_aClasses[i]);
  }
  zCurrentMemberGroup().Clear();

  for (zUInt i = 0; i < m_aClasses.GetCount(); ++i) {
    // Comes after the static constructors, so an icon that one of them sets is in place before
    // propagation starts.
    if (!m_aClasses[i]->GetParent()) m_aClasses[i]->PropagateIcon();
  }

  m_aPending.Clear();
  m_aStaticConstructors.Clear();
  // From here on Register leaves the constructor array alone, and a second call of this method
  // returns at its first check.
  m_bStaticConstructorsRun = true;
}

void zCMetaClassLister::AdoptAddressType(zCMetaType** cache) {
  // Taken even by a destroyed registry: the type exists already, and the next teardown frees it.
  if (cache && *cache) m_aAddressTypeCaches.Append(cache);
}

void zCMetaClassLister::DestroyAll() {
  // Pointer and reference types first: they hold classes destroyed just below.
  for (zCMetaType** cache : m_aAddressTypeCaches) {
    delete *cache;
    *cache = nullptr;
  }
  m_aAddressTypeCaches.Clear();
  for (zCMetaClass* meta : m_aClasses) {
    // The cached pointer is nulled only while it still refers to this class; a cache that holds
    // something else is left alone. This has to precede the delete, since it reads the class.
    if (meta->m_ppCache && *meta->m_ppCache == meta) *meta->m_ppCache = nullptr;
    delete meta;
  }
  m_aClasses.Clear();
  m_aPending.Clear();
  m_aStaticConstructors.Clear();
  m_bDestroyed = true;
}

void zAnnounceMetaTypes(const zSMetaTypeAnnouncement* rows, zUInt count) {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  for (zUInt i = 0; i < count; ++i) {
    lister.QueueTypeGetter(rows[i].pfnGetter);
    // The mark stands for a type not built yet, so code that reads the cached pointer must tell it
    // from a real class.
    if (rows[i].ppCache) *rows[i].ppCache = zMetaClassPending();
  }
}

// ---------------------------------------------------------------------------------------------------
// Init-terms

void zInitTermMetaClassLister(bool start) {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  if (start) lister.InitializeRegisteredMetaClasses();
  else lister.DestroyAll();
}

void zInitTermMetaStaticConstructors(bool start) {
  // Shut-down needs no step here, because DestroyAll in the other init-term also clears the
  // constructor array.
  if (start) zCMetaClassLister::Get().InvokeStaticConstructors();
}

zCMetaClassLister& zCMetaClassLister::ResetObject() {
  m_bClassesInitialized = false;
  m_bStaticConstructorsRun = false;
  m_bDestroyed = false;
  zResetMetaMemberIds();
  return *this;
}

void zGetDerivedMetaClasses(const zCMetaClass* base, zCTArray<zCMetaClass*>& out) {
  zCMetaClassLister::Get().GetDerivedClasses(base, out);
}

void zForEachDerivedMetaClass(const zCMetaClass* base, zFnMetaClassVisit callback, void* userData) {
  zCMetaClassLister::Get().ForEachDerived(base, callback, userData);
}

void zForEachDerivedMetaClass(const zCMetaClass* base, const zSMetaClassVisitor& visitor) {
  // The null check is made only in this overload; the one taking a bare callback passes it on
  // unchecked.
  if (visitor.m_pfnCallback) zForEachDerivedMetaClass(base, visitor.m_pfnCallback, visitor.m_pUserData);
}

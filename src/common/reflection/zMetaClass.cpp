#include "common/reflection/zMetaClass.h"

#include "common/core/zHeap.h"

#include <new>

zCMetaClass::~zCMetaClass() {
  for (zCMetaAspect* aspect : m_aAspects) {
    if (aspect && !aspect->HasFlags(zMETA_STATIC)) delete aspect;
  }
}

bool zCMetaClass::IsKindOf(const zCMetaClass* meta) const {
  for (const zCMetaClass* c = this; c; c = c->m_pParent) {
    if (c == meta) return true;
  }
  return false;
}

zCMetaAspect* zCMetaClass::GetRootAspect() const {
  const zCMetaClass* root = this;
  while (root->m_pParent) root = root->m_pParent;
  return root->m_aAspects.GetCount() ? root->m_aAspects[0] : nullptr;
}

zCMetaClass* zCMetaClass::GetDynamicClass(const void* instance) const {
  if (m_pfnClassOf && instance) return m_pfnClassOf(instance);
  return const_cast<zCMetaClass*>(this);
}

void* zCMetaClass::Alloc() const {
  void* memory = zAllocAligned(m_uSize ? m_uSize : 1, m_uAlignment ? m_uAlignment : 1);
  if (!memory) throw std::bad_alloc();
  return memory;
}

void zCMetaClass::Free(void* memory) const { zFree(memory); }

void* zCMetaClass::Construct(void* memory) const {
  if (!m_pfnConstruct || !memory || HasFlags(zMETA_ABSTRACT)) return nullptr;
  return m_pfnConstruct(memory);
}

void* zCMetaClass::CopyConstruct(void* memory, const void* source) const {
  if (!m_pfnCopy || !memory || !source) return nullptr;
  return m_pfnCopy(memory, source);
}

void zCMetaClass::Destroy(void* instance) const {
  if (m_pfnDestroy && instance) m_pfnDestroy(instance);
}

zCMetaClass* zCreateMetaClass() {
  void* memory = zAlloc(sizeof(zCMetaClass));
  if (!memory) throw std::bad_alloc();
  return new (memory) zCMetaClass();
}

// ---------------------------------------------------------------------------------------------------

zCMetaClassLister& zCMetaClassLister::Get() {
  // Built on first use, before any static object that registers a class, and never torn down by
  // the C++ runtime: meta classes must outlive every static object that may ask for one.
  static zCMetaClassLister* s_pLister = new (zAlloc(sizeof(zCMetaClassLister))) zCMetaClassLister();
  return *s_pLister;
}

void zCMetaClassLister::Register(zCMetaClass* meta, zFnStaticConstructor staticConstructor) {
  m_aClasses.Append(meta);
  m_aStaticConstructors.Append(staticConstructor);
}

zCMetaClass* zCMetaClassLister::FindById(zUInt32 classId) const {
  for (zCMetaClass* meta : m_aClasses) {
    if (meta->m_uId == classId) return meta;
  }
  return nullptr;
}

zCMetaClass* zCMetaClassLister::FindByName(const zCStringView& name, bool exact) const {
  for (zCMetaClass* meta : m_aClasses) {
    const zCString& own = meta->m_sName;
    if (own.GetLength() != name.GetLength()) continue;
    if (exact ? own.Compare(name) == 0 : own.CompareNoCase(name) == 0) return meta;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------

zCMetaClass* zGetOrCreateMetaClass(zCMetaClass*& cache, const zSMetaClassInit& init) {
  if (cache) return cache;
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  if (zCMetaClass* found = lister.FindById(init.uClassId)) {
    cache = found;
    return found;
  }

  zCMetaClass* meta = zCreateMetaClass();
  // Cached before the parent is built, so that a class reached again while its parents build is
  // not built twice.
  cache = meta;
  zCMetaClass* parent = init.pfnParent ? init.pfnParent() : nullptr;

  meta->SetSizeAlign(init.uSize, init.uAlignment);
  meta->m_pfnConstruct = init.pfnConstruct;
  meta->m_pfnCopy = init.pfnCopy;
  meta->m_pfnDestroy = init.pfnDestroy;
  meta->SetName(init.oName);
  meta->SetFlags(init.bAbstract ? zMETA_ABSTRACT : 0u, zMETA_NATIVE | zMETA_ABSTRACT);
  meta->m_uId = init.uClassId;
  lister.Register(meta, init.pfnStaticConstructor);
  meta->m_pParent = parent;
  meta->m_pfnClassOf = init.pfnClassOf;
  return meta;
}

zCMetaClass* zGetSzMetaClass() {
  static zCMetaClass* s_pMeta = nullptr;
  if (s_pMeta) return s_pMeta;
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  s_pMeta = lister.FindById(11);
  if (s_pMeta) return s_pMeta;

  zCMetaClass* meta = zCreateMetaClass();
  meta->m_uId = 11;
  meta->SetFlags(zMETA_TYPE | zMETA_NATIVE, zMETA_ABSTRACT);
  meta->SetName("zSz"_zl);
  meta->SetSizeAlign(sizeof(zSz), alignof(zSz));
  meta->m_pfnConstruct = [](void* memory) -> void* { return new (memory) zSz(nullptr); };
  meta->m_pfnCopy = [](void* memory, const void* source) -> void* { return new (memory) zSz(*static_cast<const zSz*>(source)); };
  meta->m_pfnDestroy = [](void*) {};
  meta->m_pfnEquals = [](const void* a, const void* b) { return *static_cast<const zSz*>(a) == *static_cast<const zSz*>(b); };
  lister.Register(meta, nullptr);
  s_pMeta = meta;
  return meta;
}

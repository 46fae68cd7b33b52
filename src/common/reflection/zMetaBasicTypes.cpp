/*
 * Builds the descriptions of native types on first request and returns the same object afterwards.
 * A getter answers from its cached pointer once that holds a built class, and otherwise turns to
 * the registry, where an existing description is preferred to a new one. The announcement table
 * pairs getters with the addresses of their caches.
 */
#include "common/reflection/zMetaBasicTypes.h"

zCNativeMetaClass::zCNativeMetaClass(zUInt32 id) : zCMetaClass(id, true) {
  SetFlags(zMETA_TYPE | zMETA_NATIVE, zMETA_CALLABLE | zMETA_ABSTRACT);
}

namespace {

// Values of the null class carry nothing: construct and copy leave the byte alone, and two of them
// are always equal (comparing them is a caller's mistake that does no harm).
class zCNullClassMetaClass final : public zCNativeMetaClass {
 public:
  zCNullClassMetaClass() : zCNativeMetaClass(zCNullClass::kClassId) {}
  void* Construct(void* memory) const override { return memory; }
  void* CopyConstruct(void* memory, const void* source) const override { return memory; }
  void Destroy(void*) const override {}
  bool Equals(const void*, const void*) const override { return true; }
};

}  // namespace

zCMetaClass* zFindOrCreateNativeMetaClass(zCMetaClass*& cache, zUInt32 id, const zCStringView& name, zUInt32 size,
                                          zUInt32 alignment, zCMetaClass* (*create)(zUInt32 id)) {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Once the registry is destroyed nothing is built, and the cache keeps the value it had.
  if (lister.IsDestroyed()) return nullptr;
  if (zCMetaClass* found = lister.FindById(id)) {
    cache = found;
    return found;
  }
  zCMetaClass* meta = create(id);
  cache = meta;
  meta->m_ppCache = &cache;
  meta->SetName(name);
  meta->SetSizeAlign(size, alignment);
  lister.Register(meta, nullptr);
  return meta;
}

const zCString& zCNullClass::GetStaticClassInfo() {
  static const zCString s_sName("zCNullClass"_zl);
  return s_sName;
}

zCMetaClass* zCNullClass::GetStaticMetaClass() {
  if (zIsBuiltMetaClass(s_pMetaClass)) return s_pMetaClass;
  // Size 1 matters here, because zCMetaClass::Alloc refuses a class of size 0. The lambda ignores
  // its id, as the null class's constructor sets its own.
  return zFindOrCreateNativeMetaClass(s_pMetaClass, kClassId, GetStaticClassInfo(), 1, 1,
                                      [](zUInt32) -> zCMetaClass* { return new zCNullClassMetaClass(); });
}

zCMetaClass* zGetVoidMetaClass() {
  if (zIsBuiltMetaClass(g_pVoidMetaClass)) return g_pVoidMetaClass;
  zCMetaClass* meta = zCMetaClassLister::Get().GetVoidMetaClass();
  g_pVoidMetaClass = meta;
  // A cache address that was set earlier stays in place; only a description without one takes this
  // one.
  if (meta && !meta->m_ppCache) meta->m_ppCache = &g_pVoidMetaClass;
  return meta;
}

void zAnnounceBuiltinMetaTypes() {
#define Z_META_BASIC_TYPE_ROW(NAME) {&zTBasicType<zEBasicTypeId::NAME>::GetStaticMetaClass, &zTBasicType<zEBasicTypeId::NAME>::s_pMetaClass},
  static const zSMetaTypeAnnouncement kRows[] = {
      {&zGetVoidMetaClass, &g_pVoidMetaClass},
      {&zCNullClass::GetStaticMetaClass, &zCNullClass::s_pMetaClass},
      Z_META_BASIC_TYPES(Z_META_BASIC_TYPE_ROW)};
#undef Z_META_BASIC_TYPE_ROW
  zAnnounceMetaTypes(kRows);
}

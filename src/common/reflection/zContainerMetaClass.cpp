/*
 * Builds, while the program runs, the meta classes that describe containers, strings, colours and
 * unique ids. Containers are looked up by a key made of their kind and argument types, the fixed
 * classes by their id, and either is built and registered when the lookup finds nothing. The
 * result goes into the caller's cache, whose address a newly built class also keeps. Defaults are
 * given on the spot once the lister has initialized its classes, and for buffers that step also
 * links the parent and attaches the editor's collection adapter. A separate start-up step then
 * adds the "Objects" property to the buffers registered by that time.
 */
#include "common/reflection/zContainerMetaClass.h"

#include "common/core/zUniqueId.h"
#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zPointerMetaType.h"
#include "common/reflection/zValueHolder.h"

#include <cstring>
#include <new>

// ---------------------------------------------------------------------------------------------------
// Container meta classes

namespace {

// The result serves both as the class id and as the first code of the key. All containers of one
// kind therefore share an id, and telling a vector of floats from a vector of strings takes the
// whole key.
zUInt32 zTemplateId(zEContainerKind kind) {
  switch (kind) {
    case zEContainerKind::kVector: return zCLASSID_VECTOR;
    case zEContainerKind::kBuffer: return zCLASSID_BUFFER;
    case zEContainerKind::kNodeList: return zCLASSID_NODE_LIST;
    case zEContainerKind::kFixedArray: return zCLASSID_FIXED_ARRAY;
    case zEContainerKind::kPair: return zCLASSID_PAIR;
    case zEContainerKind::kMap: return zCLASSID_MAP;
    case zEContainerKind::kTinyNodeList: return zCLASSID_TINY_NODE_LIST;
  }
  return 0;
}

// An element in a container key: a pointer element is 0x7CE80B and its pointee's key, any other
// element its own key.
void zAppendElementKey(zSMetaTypeKey& key, const zCMetaType* element) {
  // A missing type adds no code at all, so the kinds with one argument can pass null for the
  // second.
  if (!element) return;
  if (element->GetKind() == zMETA_KIND_POINTER) {
    key.Append(zCLASSID_POINTER_META_TYPE, false);
    if (const zCMetaType* pointee = static_cast<const zCPointerMetaType*>(element)->GetTarget()) pointee->AppendTypeKey(key);
    return;
  }
  element->AppendTypeKey(key);
}

void zAppendTypeName(zCString& out, const zCMetaType* type) {
  if (type) type->AppendName(out);
}

void zAppendTypeDisplayName(zCString& out, const zCMetaType* type) {
  if (type) type->AppendDisplayName(out);
}

}  // namespace

// The initializer list stores the kind, types and count before the body runs, which Compose needs
// because it reads them from the members.
zCContainerMetaClass::zCContainerMetaClass(zEContainerKind kind, zCMetaType* first, zCMetaType* second, zUInt32 count)
    : m_eKind(kind), m_pElementType(first), m_pSecondType(second), m_uCount(count) {
  m_uId = zTemplateId(kind);
  Compose();
}

// Vectors, buffers and node lists get the same name whatever their element, so a name does not
// identify one of them. The other kinds spell out their arguments.
void zCContainerMetaClass::Compose() {
  zCString& name = m_sComposedName;
  zCString& label = m_sComposedLabel;
  switch (m_eKind) {
    case zEContainerKind::kVector:
      name = "zCTVector<>"_zl;
      label = "zCTVector<>"_zl;
      break;
    case zEContainerKind::kBuffer:
      name = "zCTBuffer<>"_zl;
      label = "zCTBuffer<>"_zl;
      break;
    case zEContainerKind::kNodeList:
      name = "zCTNodeList<>"_zl;
      label = "Node list"_zl;
      break;
    case zEContainerKind::kFixedArray:
      name = "zCTArray<"_zl;
      zAppendTypeName(name, m_pElementType);
      // With a count of 4 and an element named X, the name becomes "zCTArray<X, 4>" and the label
      // "Array of 4 " followed by X's display name.
      name.AppendFormat(", %u>", unsigned(m_uCount));
      label.Format("Array of %u ", unsigned(m_uCount));
      zAppendTypeDisplayName(label, m_pElementType);
      break;
    case zEContainerKind::kPair:
      name = "zCTPair<"_zl;
      zAppendTypeName(name, m_pElementType);
      name.Append(", "_zl);
      zAppendTypeName(name, m_pSecondType);
      name.AppendChar('>');
      label = "Pair of "_zl;
      zAppendTypeDisplayName(label, m_pElementType);
      label.Append(" and "_zl);
      zAppendTypeDisplayName(label, m_pSecondType);
      break;
    case zEContainerKind::kMap:
      name = "zCTMap<"_zl;
      zAppendTypeName(name, m_pElementType);
      name.Append(", "_zl);
      zAppendTypeName(name, m_pSecondType);
      name.AppendChar('>');
      label = "Map of "_zl;
      zAppendTypeDisplayName(label, m_pElementType);
      label.Append(" to "_zl);
      zAppendTypeDisplayName(label, m_pSecondType);
      // Maps link to the collection base already here, during construction, whereas node lists do
      // so in zFindOrBuildContainer and buffers in InitDefaults. Building the first map can thus
      // build and register the collection base on the way.
      if (zCMetaClass* base = zGetCollectionBaseMetaClass()) LinkUnder(base);
      break;
    case zEContainerKind::kTinyNodeList:
      name = "zCTTinyNodeList<"_zl;
      zAppendTypeName(name, m_pElementType);
      name.AppendFormat(", %u>", unsigned(m_uCount));
      label = "Tiny node list of "_zl;
      zAppendTypeDisplayName(label, m_pElementType);
      // SetGlue runs after the constructor, so these values last only when the glue gives neither
      // a size nor an alignment.
      SetSizeAlign(4, 4);
      break;
  }
  SetName(name);
  SetLabel(label);
}

void zCContainerMetaClass::Clear() {
  zCMetaClass::Clear();
  m_sComposedName.Clear();
  m_sComposedLabel.Clear();
}

// Static, so that zFindOrBuildContainer can make the key before there is an object to ask.
// AppendTypeKey goes through the same code, which keeps the key a class reports equal to the one
// it is looked up by. The order of the codes counts: a pair of A and B and a pair of B and A are
// different classes.
void zCContainerMetaClass::BuildKey(zSMetaTypeKey& key, zEContainerKind kind, const zCMetaType* first, const zCMetaType* second,
                                    zUInt32 count) {
  key.Append(zTemplateId(kind), false);
  switch (kind) {
    case zEContainerKind::kVector:
      key.Append(zVECTOR_KEY_CODE, false);
      zAppendElementKey(key, first);
      break;
    case zEContainerKind::kBuffer:
    case zEContainerKind::kNodeList:
      zAppendElementKey(key, first);
      break;
    case zEContainerKind::kFixedArray:
    case zEContainerKind::kTinyNodeList:
      zAppendElementKey(key, first);
      // The count is part of the identity: zCTArray<T, 3> and zCTArray<T, 4> differ in this last
      // code alone.
      key.Append(count, false);
      break;
    case zEContainerKind::kPair:
    case zEContainerKind::kMap:
      zAppendElementKey(key, first);
      zAppendElementKey(key, second);
      break;
  }
}

void zCContainerMetaClass::AppendTypeKey(zSMetaTypeKey& key) const { BuildKey(key, m_eKind, m_pElementType, m_pSecondType, m_uCount); }

void zCContainerMetaClass::InitDefaults() {
  // A buffer that already has a parent keeps it, so a second call does not link it again.
  if (m_eKind == zEContainerKind::kBuffer && !m_pParent) {
    if (zCMetaClass* base = zGetCollectionBaseMetaClass()) {
      // The base's aspect is the one the buffer's adapter is attached under.
      if (!base->HasFlags(zMETA_DEFAULTS)) base->InitDefaults();
      LinkUnder(base);
    }
  }
  zCMetaClass::InitDefaults();
  // Every buffer lets the editor walk its elements, once.
  if (m_eKind == zEContainerKind::kBuffer && !FindAdapter(zICollectionAccess::GetStaticMetaClass(), GetRootAspect(), false)) {
    // The adapter's access holds a bare pointer to this class and must not be used after the class
    // is gone.
    AddAdapter(new zCCollectionAccessAdapter(this), zEmptyViewA, nullptr, 0);
  }
}

// Size and alignment are left alone when both are zero in the glue, but the callbacks are replaced
// in any case, even by null ones. The equality callback is set to null for all containers.
void zCContainerMetaClass::SetGlue(const zSContainerGlue& glue) {
  if (glue.m_uSize || glue.m_uAlignment) SetSizeAlign(glue.m_uSize, glue.m_uAlignment);
  SetCallbacks(glue.m_pfnConstruct, glue.m_pfnCopy, glue.m_pfnDestroy, nullptr);
  m_pfnCount = glue.m_pfnCount;
  m_pfnElement = glue.m_pfnElement;
}

zUInt zCContainerMetaClass::GetElementCount(const void* instance) const {
  return instance && m_pfnCount ? m_pfnCount(instance) : 0;
}

void* zCContainerMetaClass::GetElement(void* instance, zUInt index) const {
  // The bound comes from GetElementCount, which answers 0 without a count callback. A glue that
  // sets the element callback but not the count callback therefore has every index refused.
  if (!instance || !m_pfnElement || index >= GetElementCount(instance)) return nullptr;
  return m_pfnElement(instance, index);
}

// The cache is written but not read here: each call makes the key and asks the registry. When the
// class is found, glue and parent are ignored, so callers asking for the same key must agree on
// them.
zCMetaClass* zFindOrBuildContainer(zCMetaClass*& cache, zEContainerKind kind, zCMetaType* first, zCMetaType* second,
                                   zUInt32 count, const zSContainerGlue& glue, zCMetaClass* parent) {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  if (lister.IsDestroyed()) return nullptr;
  zSMetaTypeKey key;
  zCContainerMetaClass::BuildKey(key, kind, first, second, count);
  // Two caches may end up holding the same class. The class itself knows just the cache it was
  // built for, as m_ppCache is not touched here.
  if (zCMetaClass* found = lister.FindByKey(key)) {
    cache = found;
    return found;
  }
  auto* meta = new zCContainerMetaClass(kind, first, second, count);
  meta->SetGlue(glue);
  if (kind == zEContainerKind::kFixedArray) {
    // The editor and the value access reach the elements through one array field over the whole
    // block; its id is the next running one, as no declaring code names it.
    auto* block = new zCMetaArrayField();
    block->m_uCount = count;
    block->SetName("m_atBlock"_zl);
    meta->AddField(block);
    block->SetType(first);
    block->SetLabel("Element"_zl);
  }
  cache = meta;
  // The class keeps the address of the caller's variable, so the cache must be one that outlives
  // it, like the namespace-level pointers further down.
  meta->m_ppCache = &cache;
  // A given parent takes precedence over the collection base for node lists. For a buffer without
  // one nothing is linked here, since its InitDefaults sees to it.
  if (parent) {
    meta->LinkUnder(parent);
  } else if (kind == zEContainerKind::kNodeList) {
    if (zCMetaClass* base = zGetCollectionBaseMetaClass()) meta->LinkUnder(base);
  }
  lister.Register(meta, nullptr);
  // Containers are mostly built on demand, by the static constructors of the classes holding them:
  // after the first phase, nobody else would give them their defaults.
  if (lister.HasInitializedClasses()) meta->InitDefaults();
  return meta;
}

// ---------------------------------------------------------------------------------------------------
// The fixed meta classes

namespace {

zCMetaClass* g_pCollectionBaseMetaClass = nullptr;
zCMetaClass* g_pColorMetaClass = nullptr;
zCMetaClass* g_pUniqueIdMetaClass = nullptr;
zCMetaClass* g_pStringMetaClass = nullptr;
zCMetaClass* g_pWideStringMetaClass = nullptr;

// Finds the class with the id or builds it with build, which names and fills it; registers it.
zCMetaClass* zFindOrBuildFixed(zCMetaClass*& cache, zUInt32 id, void (*build)(zCMetaClass* meta),
                               zFnStaticConstructor staticConstructor) {
  if (zIsBuiltMetaClass(cache)) return cache;
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  if (lister.IsDestroyed()) return nullptr;
  if (zCMetaClass* found = lister.FindById(id)) {
    cache = found;
    return found;
  }
  zCMetaClass* meta = zCreateMetaClass();
  // Id, texts, size and callbacks are set before Register sees the class. The cache is filled
  // before it too, so a getter called during registration meets this class there.
  meta->SetId(id);
  build(meta);
  cache = meta;
  meta->m_ppCache = &cache;
  lister.Register(meta, staticConstructor);
  if (lister.HasInitializedClasses()) meta->InitDefaults();
  return meta;
}

// Colour: four floats, white when constructed.
void* zConstructColor(void* memory) {
  static const zFloat kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  std::memcpy(memory, kWhite, sizeof(kWhite));
  return memory;
}

// Unique id: sixteen zero bytes.
void* zConstructUniqueId(void* memory) {
  std::memset(memory, 0, 16);
  return memory;
}

// Colours and unique ids are plain blocks of sixteen bytes, so one copy callback serves both. The
// two blocks must not overlap, as memcpy demands.
void* zCopySixteenBytes(void* destination, const void* source) {
  std::memcpy(destination, source, 16);
  return destination;
}

// Neither value owns memory or handles, so ending its life takes no work.
void zDestroyNothing(void*) {}

void zColorStaticConstructor(zCMetaClass* meta) {
  static const zCStringView kNames[4] = {"m_fR"_zl, "m_fG"_zl, "m_fB"_zl, "m_fA"_zl};
  for (zUInt32 i = 0; i < 4; ++i) {
    // The position in kNames decides both id and offset: "m_fB" is at index 2 and gets id 17844 at
    // byte 8. Reordering the names would tie them to other bytes of the colour.
    zCMetaField* field = zNewMetaField<zFloat>(meta, 17842 + i, kNames[i], i * 4);
    field->SetFlags(0, zMETA_TYPE);
  }
}

void zUniqueIdStaticConstructor(zCMetaClass* meta) {
  static const zCStringView kNames[4] = {"m_u32Val1"_zl, "m_u32Val2"_zl, "m_u32Val3"_zl, "m_u32Val4"_zl};
  for (zUInt32 i = 0; i < 4; ++i) {
    // Four 32-bit parts cover the sixteen bytes: the third, "m_u32Val3", gets id 17854 and offset
    // 8.
    zCMetaField* field = zNewMetaField<zUInt>(meta, 17852 + i, kNames[i], i * 4);
    field->SetLabel(" "_zl);
    field->SetFlags(zMETA_NATIVE, 0);
  }
}

// One body serves both string types. Construct and copy use placement new, so they expect raw
// memory: a string already living at the destination must be destroyed first, or its text would
// leak. Unlike the colour and the unique id, strings also supply an equality callback.
template <class S>
void zBuildStringClass(zCMetaClass* meta, const zCStringView& name, const zCStringView& label) {
  meta->SetName(name);
  meta->SetLabel(label);
  meta->SetSizeAlign(zUInt32(sizeof(S)), zUInt32(alignof(S)));
  meta->SetCallbacks([](void* memory) -> void* { return new (memory) S(); },
                     [](void* destination, const void* source) -> void* { return new (destination) S(*static_cast<const S*>(source)); },
                     [](void* instance) { static_cast<S*>(instance)->~S(); },
                     [](const void* a, const void* b) { return static_cast<const S*>(a)->Equals(*static_cast<const S*>(b)); });
}

}  // namespace

static_assert(sizeof(zCUniqueId) == 16, "the unique id's meta class copies sixteen bytes");

zCMetaClass* zGetCollectionBaseMetaClass() {
  // The collection base gets no size and no object callbacks, as it serves as a parent for
  // container classes and not as the type of a value.
  return zFindOrBuildFixed(g_pCollectionBaseMetaClass, zCLASSID_COLLECTION_BASE,
                           [](zCMetaClass* meta) {
                             meta->SetName("zICollectionBase"_zl);
                             meta->SetLabel("Collection"_zl);
                           },
                           nullptr);
}

zCMetaClass* zGetColorMetaClass() {
  return zFindOrBuildFixed(g_pColorMetaClass, zCLASSID_COLOR,
                           [](zCMetaClass* meta) {
                             meta->SetName("zCColor"_zl);
                             meta->SetLabel("Color"_zl);
                             meta->SetSizeAlign(16, 4);
                             meta->SetCallbacks(&zConstructColor, &zCopySixteenBytes, &zDestroyNothing, nullptr);
                           },
                           &zColorStaticConstructor);
}

zCMetaClass* zGetUniqueIdMetaClass() {
  return zFindOrBuildFixed(g_pUniqueIdMetaClass, zCLASSID_UNIQUE_ID,
                           [](zCMetaClass* meta) {
                             meta->SetName("zCUniqueId"_zl);
                             meta->SetLabel("Unique identifier"_zl);
                             meta->SetSizeAlign(16, 4);
                             meta->SetCallbacks(&zConstructUniqueId, &zCopySixteenBytes, &zDestroyNothing, nullptr);
                           },
                           &zUniqueIdStaticConstructor);
}

zCMetaClass* zGetStringMetaClass() {
  return zFindOrBuildFixed(g_pStringMetaClass, zCLASSID_STRING_A,
                           [](zCMetaClass* meta) { zBuildStringClass<zCString>(meta, "zCTString<zCharA>"_zl, "ASCII string"_zl); },
                           nullptr);
}

zCMetaClass* zGetWideStringMetaClass() {
  return zFindOrBuildFixed(g_pWideStringMetaClass, zCLASSID_STRING_W,
                           [](zCMetaClass* meta) { zBuildStringClass<zCStringW>(meta, "zCTString<zCharW>"_zl, "Wide string"_zl); },
                           nullptr);
}

void zAnnounceContainerMetaTypes() {
  // Each row pairs a getter with the cache it fills. The two string classes have no row here;
  // their getters build them when called.
  static const zSMetaTypeAnnouncement kRows[] = {
      {&zGetCollectionBaseMetaClass, &g_pCollectionBaseMetaClass},
      {&zGetUniqueIdMetaClass, &g_pUniqueIdMetaClass},
      {&zGetColorMetaClass, &g_pColorMetaClass},
  };
  zAnnounceMetaTypes(kRows);
}

// ---------------------------------------------------------------------------------------------------
// The "Objects" property of buffers

namespace {

// The elements of a buffer instance, typed by the buffer's element type.
class zCBufferObjectsProperty final : public zCMetaProperty {
 public:
  // Attaching takes the buffer's element type as the property's type.
  void SetOwner(zCMetaClass* owner) override {
    // The base call has to come first, because Buffer() reads the owner it stores. With an owner
    // that is not a container, the property's type stays as it was.
    zCMetaProperty::SetOwner(owner);
    if (const zCContainerMetaClass* buffer = Buffer()) m_pType = buffer->GetElementType();
  }
  zInt GetElementCount(const void* instance) const override {
    const zCContainerMetaClass* buffer = Buffer();
    return buffer ? zInt(buffer->GetElementCount(instance)) : 0;
  }
  bool GetValue(void* instance, zCValueHolder& holder, zInt index) const override {
    // Clearing first means that a failed read leaves the holder empty and not with its earlier
    // value. On success the holder points at the element inside the array, so it is good only
    // while that element stays in place.
    holder.Clear();
    void* element = Element(instance, index);
    if (!element) return false;
    holder.Borrow(m_pType, element);
    return true;
  }
  bool SetValue(void* instance, const zCValueHolder& holder, zInt index) const override {
    void* element = Element(instance, index);
    // A value of another type is refused before anything in the array changes. Element returns
    // null when m_pType is null, so the type can be dereferenced below.
    if (!element || !zHolderHoldsValueOf(holder, m_pType)) return false;
    return zReplaceValue(*m_pType, element, zHolderValueAddress(holder));
  }
  bool IsWritable() const override { return true; }

 private:
  // The cast gives null for no owner as well as for an owner of another class; the methods above
  // then report no elements and fail to read or write.
  const zCContainerMetaClass* Buffer() const { return dynamic_cast<const zCContainerMetaClass*>(m_pOwner); }
  void* Element(void* instance, zInt index) const {
    const zCContainerMetaClass* buffer = Buffer();
    // An index of -1 would become a huge number as zUInt, so negatives stop here, while GetElement
    // checks the upper end.
    if (!buffer || !m_pType || index < 0) return nullptr;
    return buffer->GetElement(instance, zUInt(index));
  }
};

}  // namespace

void zRegisterBufferObjectProperties(bool start) {
  if (!start) return;
  const zCTArray<zCMetaClass*>& classes = zCMetaClassLister::Get().GetClasses();
  for (zUInt i = 0; i < classes.GetCount(); ++i) {
    zCMetaClass* meta = classes[i];
    // The id is the same for every buffer, whatever its element; the cast makes sure that the
    // class also has the container's element type and callbacks.
    if (meta->GetId() != zCLASSID_BUFFER || !dynamic_cast<zCContainerMetaClass*>(meta)) continue;
    // Run once per buffer, even when the step is reached twice.
    if (meta->FindPropertyById(zMEMBERID_BUFFER_OBJECTS, false)) continue;
    auto* property = new zCBufferObjectsProperty();
    property->SetId(zMEMBERID_BUFFER_OBJECTS);
    property->SetName("Objects"_zl);
    meta->AddProperty(property);
  }
}

zCString zFormatCollectionItemLabel(zInt index) {
  zCString label;
  // The space flag puts a blank before a number without a sign: 5 gives "Item  5", 12 gives "Item
  // 12", and -1 gives "Item -1".
  label.Format("Item % 2d", int(index));
  return label;
}

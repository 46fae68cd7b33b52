#pragma once
// Meta classes and their registry. Every reflected class has one zCMetaClass, built once, that
// knows its name, class id, flags, parent, size and alignment and the callbacks that construct,
// copy and destroy an instance in raw memory; zCMetaClassLister keeps them all and finds them by
// class id or by name. Lookups return the first match in registration order, or null.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zSerializable.h"

#include <type_traits>

class zCMetaClass;

using zFnMetaConstruct = void* (*)(void* memory);
using zFnMetaCopy = void* (*)(void* destination, const void* source);
using zFnMetaDestroy = void (*)(void* instance);
using zFnMetaEquals = bool (*)(const void* a, const void* b);
using zFnMetaClassOf = zCMetaClass* (*)(const void* instance);
using zFnMetaClassGetter = zCMetaClass* (*)();
using zFnStaticConstructor = void (*)(zCMetaClass* meta);

// Flag bits of a meta item.
inline constexpr zUInt32 zMETA_STATIC = 0x01;    // never deleted by its owner
inline constexpr zUInt32 zMETA_TYPE = 0x02;      // kind bit of types
inline constexpr zUInt32 zMETA_CONST = 0x08;     // const (reference types)
inline constexpr zUInt32 zMETA_DEFAULTS = 0x10;  // defaults done
inline constexpr zUInt32 zMETA_NATIVE = 0x20;    // basic type without a virtual table
inline constexpr zUInt32 zMETA_ABSTRACT = 0x40;  // never instantiated by the registry's users
inline constexpr zUInt32 zMETA_HIDDEN = 0x80;

// Base of every reflection record.
class zCMetaItem {
 public:
  zCMetaItem() = default;
  zCMetaItem(const zCMetaItem&) = delete;
  zCMetaItem& operator=(const zCMetaItem&) = delete;
  virtual ~zCMetaItem() = default;

  const zCString& GetName() const { return m_sName; }
  const zCString& SetName(const zCStringView& name) { return m_sName = name; }
  const zCString& GetLabel() const { return m_sLabel; }
  const zCString& SetLabel(const zCStringView& label) { return m_sLabel = label; }
  zUInt32 GetId() const { return m_uId; }
  zUInt32 GetFlags() const { return m_uFlags; }
  bool HasFlags(zUInt32 bits) const { return (m_uFlags & bits) == bits; }
  void SetFlags(zUInt32 set, zUInt32 clear) { m_uFlags = (m_uFlags & ~clear) | set; }

  zCString m_sName;
  zCString m_sLabel;
  zUInt32 m_uId = 0;
  zUInt32 m_uFlags = 0;
};

// A record under which access adapters are attached to a class.
class zCMetaAspect : public zCMetaItem {};

// Base of every type description.
class zCMetaType : public zCMetaItem {
 public:
  zCMetaType(zUInt32 id, bool isConst) {
    m_uId = id;
    m_uFlags = zMETA_TYPE | (isConst ? zMETA_CONST : 0u);
  }
};

class zCMetaClass : public zCMetaType {
 public:
  zCMetaClass() : zCMetaType(0, false) {}
  ~zCMetaClass() override;

  zCMetaClass* GetParent() const { return m_pParent; }
  // True when meta is this class or one of its ancestors.
  bool IsKindOf(const zCMetaClass* meta) const;
  // The first aspect of the topmost ancestor, or null.
  zCMetaAspect* GetRootAspect() const;
  zCTArray<zCMetaAspect*>& GetAspects() { return m_aAspects; }

  zSVersionPair GetVersion() const { return m_oVersion; }
  void SetVersion(zUInt16 major, zUInt16 minor) { m_oVersion = {major, minor}; }
  zUInt32 GetSize() const { return m_uSize; }
  zUInt32 GetAlignment() const { return m_uAlignment; }
  void SetSizeAlign(zUInt32 size, zUInt32 alignment) {
    m_uSize = size;
    m_uAlignment = alignment;
  }

  // The most derived class of an instance: the dynamic-class callback's answer, else this class.
  zCMetaClass* GetDynamicClass(const void* instance) const;

  // Raw memory of the class's size and alignment from the engine heap, and its release.
  void* Alloc() const;
  void Free(void* memory) const;
  // Each answers null (or does nothing) when the class has no such callback; the classes that
  // must never be built (abstract ones) get no construct callback.
  void* Construct(void* memory) const;
  void* CopyConstruct(void* memory, const void* source) const;
  void Destroy(void* instance) const;

  zCMetaClass* m_pParent = nullptr;
  zFnMetaClassOf m_pfnClassOf = nullptr;
  zSVersionPair m_oVersion{1, 0};
  zCTArray<zCMetaAspect*> m_aAspects;
  zFnMetaConstruct m_pfnConstruct = nullptr;
  zFnMetaCopy m_pfnCopy = nullptr;
  zFnMetaDestroy m_pfnDestroy = nullptr;
  zFnMetaEquals m_pfnEquals = nullptr;
  zUInt32 m_uSize = 0;
  zUInt32 m_uAlignment = 0;
};

// A new, empty meta class from the engine heap.
zCMetaClass* zCreateMetaClass();

// The one registry of meta classes, created on first use and kept for the life of the process.
class zCMetaClassLister {
 public:
  static zCMetaClassLister& Get();

  // Appends the meta class and, at the same index, its member-declaration routine (or null).
  void Register(zCMetaClass* meta, zFnStaticConstructor staticConstructor);
  zCMetaClass* FindById(zUInt32 classId) const;
  // exact false ignores letter case.
  zCMetaClass* FindByName(const zCStringView& name, bool exact) const;
  const zCTArray<zCMetaClass*>& GetClasses() const { return m_aClasses; }
  zFnStaticConstructor GetStaticConstructor(zUInt32 index) const { return m_aStaticConstructors[index]; }

 private:
  zCMetaClassLister() = default;
  zCTArray<zCMetaClass*> m_aClasses;
  zCTArray<zFnStaticConstructor> m_aStaticConstructors;
};

// ---------------------------------------------------------------------------------------------------
// Registration of a class: what its GetStaticMetaClass needs to build its meta class once.

struct zSMetaClassInit {
  zCStringView oName;  // the class-info literal
  zUInt32 uClassId = 0;
  zUInt32 uSize = 0;
  zUInt32 uAlignment = 0;
  zFnMetaConstruct pfnConstruct = nullptr;
  zFnMetaCopy pfnCopy = nullptr;
  zFnMetaDestroy pfnDestroy = nullptr;
  zFnMetaClassOf pfnClassOf = nullptr;
  zFnMetaClassGetter pfnParent = nullptr;  // null for a root
  zFnStaticConstructor pfnStaticConstructor = nullptr;
  bool bAbstract = false;
};

// The get-or-create step of every class's GetStaticMetaClass: a class already registered under
// the id is taken as it is; otherwise the meta class is created and cached first, the parent is
// built, and the class is filled and registered. The cache makes later calls free.
zCMetaClass* zGetOrCreateMetaClass(zCMetaClass*& cache, const zSMetaClassInit& init);

// The registration record of a C++ type, its callbacks made from the type's own operations.
template <class T>
zSMetaClassInit zTMetaClassInit(const zCStringView& name, zUInt32 classId, zFnMetaClassGetter parent,
                                zFnStaticConstructor staticConstructor, bool isAbstract = false) {
  zSMetaClassInit init;
  init.oName = name;
  init.uClassId = classId;
  init.uSize = sizeof(T);
  init.uAlignment = alignof(T);
  init.pfnParent = parent;
  init.pfnStaticConstructor = staticConstructor;
  init.bAbstract = isAbstract || std::is_abstract_v<T>;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    if (!init.bAbstract) init.pfnConstruct = [](void* memory) -> void* { return new (memory) T(); };
  }
  if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
    init.pfnCopy = [](void* memory, const void* source) -> void* { return new (memory) T(*static_cast<const T*>(source)); };
  }
  if constexpr (std::is_destructible_v<T>) {
    init.pfnDestroy = [](void* instance) { static_cast<T*>(instance)->~T(); };
  }
  if constexpr (std::is_base_of_v<zISerializable, T>) {
    init.pfnClassOf = [](const void* instance) { return static_cast<const T*>(instance)->GetMetaClass(); };
  }
  return init;
}

// The basic type of narrow C text pointers, "zSz" with class id 11.
zCMetaClass* zGetSzMetaClass();

#pragma once
// The per-class reflection glue. A reflected class states its identity once, at the top of its
// body:
//
//   class zCFoo : public zCBar {
//     Z_REFLECT_OBJECT(zCFoo, zCBar, 0x1234567, concrete)
//    public:
//     static void StaticConstructor(zCMetaClass* meta);  // optional
//     ...
//
// Z_REFLECT(T, Parent, id, kind) gives a class without virtual functions its identity and chain:
// GetStaticClassInfo (the literal class name), GetStaticClassId, GetStaticMetaClass (get or build,
// parent first), InitMetaClass, RegisterMetaClass, the cached meta-class pointer s_pMetaClass and
// its accessor GetCachedMetaClass. Z_REFLECT_OBJECT adds the two virtual operations GetMetaClass
// and GetClassId, through which an instance answers its most derived class. Parent is the
// reflected parent, zCNullClass for a root. kind is concrete, abstract (flag 0x40: never
// constructed through the meta class) or descriptor: a class whose record only names it and places
// it in the class tree (zCMetaClassBase: no size, no object routines, no static constructor), for
// interfaces that nothing ever makes or copies through the registry. A class declares a
// StaticConstructor only when it has members or labels to declare; one inherited from the parent
// is not run a second time, and
//   static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
// states that the class has none of its own.
//
// A class that declares members or saves fields states them once, in a member list
// (zReflectMembers.h): Z_REFLECT_MEMBERS, after the identity line, declares its getter
//
//   class zCFoo : public zISerializable {
//     Z_REFLECT_OBJECT(zCFoo, zISerializable, 0x1234567, concrete)
//     Z_REFLECT_MEMBERS
//
// and the class's .cpp gives the list (Z_MEMBER_LIST), from which its static constructor declares
// the meta members and, unless the saved form is something else, Serialize is made.
//
// The glue refuses to compile what would build a wrong class tree: a reflected parent that is not
// a C++ base of the class, Z_REFLECT_OBJECT on a class that would have no virtual functions without
// it (its vtable pointer would shift the layout a value class saves and hands out), a concrete class
// with pure virtual functions, and a descriptor with a static constructor of its own.
//
// Nothing is built by a static initialiser: the program announces every type, in a fixed order,
// through the ordered lists of the reflection glue (zAnnounceMetaTypes), and the registry builds
// them at start-up. A getter may still be called earlier; it then builds its class on the spot.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClassLister.h"

#include <concepts>
#include <new>
#include <type_traits>

enum class zEMetaClassKind { concrete, abstract, descriptor };

// The find-or-build step shared by every class: a class already registered under its key is taken
// as it is; otherwise the meta class is created and cached first, the parent is built, then init
// fills and registers the class. create makes the record (zCreateMetaClass, or zCreateMetaClassBase
// for a descriptor). Answers null once the registry has been destroyed.
zCMetaClass* zFindOrBuildMetaClass(zCMetaClass*& cache, zUInt32 classId, zFnMetaClassGetter parentGetter,
                                   void (*init)(zCMetaClass* meta), zCMetaClass* (*create)());

// The static constructor a class has, its own or inherited; the empty one when it has none.
template <class T>
constexpr zFnStaticConstructor zTStaticConstructorOf() {
  // Either a static member function or a constant naming one (such as the shared empty one).
  if constexpr (requires { { T::StaticConstructor } -> std::convertible_to<zFnStaticConstructor>; }) {
    return T::StaticConstructor;
  } else {
    return &zEmptyStaticConstructor;
  }
}

// The object callbacks of a class: construct and copy exist only where the class allows them.
template <class T>
struct zTMetaCallbacks {
  static void* Construct(void* memory) { return new (memory) T(); }
  static void* Copy(void* destination, const void* source) { return new (destination) T(*static_cast<const T*>(source)); }
  // A virtual destructor runs the most derived one, whatever meta class the call comes through.
  static void Destroy(void* instance) { static_cast<T*>(instance)->~T(); }
  static zCMetaClass* ClassOf(const void* instance) { return static_cast<const T*>(instance)->GetMetaClass(); }

  static constexpr bool kAbstract = T::kMetaClassKind != zEMetaClassKind::concrete;
  static constexpr zFnMetaConstruct GetConstruct() {
    if constexpr (!kAbstract && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) return &Construct;
    else return nullptr;
  }
  // A class whose C++ copy serves its owners only (it leaves out state the copy must not share)
  // says static constexpr bool kReflectCopyRefused = true: the registry does not copy it.
  static constexpr bool kCopyRefused = requires { requires T::kReflectCopyRefused; };
  static constexpr zFnMetaCopy GetCopy() {
    if constexpr (!kAbstract && !kCopyRefused && !std::is_abstract_v<T> && std::is_copy_constructible_v<T>) return &Copy;
    else return nullptr;
  }
  static constexpr zFnMetaDestroy GetDestroy() {
    if constexpr (std::is_destructible_v<T>) return &Destroy;
    else return nullptr;
  }
  static constexpr zFnMetaClassOf GetClassOf() {
    if constexpr (requires(const T* p) { { p->GetMetaClass() } -> std::convertible_to<zCMetaClass*>; }) return &ClassOf;
    else return nullptr;
  }
};

template <class T>
void zTRegisterMetaClass(zCMetaClass* meta, zFnStaticConstructor staticConstructor) {
  meta->SetName(T::GetStaticClassInfo());
  const bool isAbstract = T::kMetaClassKind != zEMetaClassKind::concrete;
  meta->SetFlags(isAbstract ? zMETA_ABSTRACT : 0u, zMETA_NATIVE | zMETA_ABSTRACT);
  meta->SetId(T::GetStaticClassId());
  zCMetaClassLister::Get().Register(meta, staticConstructor);
}

template <class T>
void zTInitMetaClass(zCMetaClass* meta) {
  using Parent = typename T::zTReflectParent;
  using Callbacks = zTMetaCallbacks<T>;
  constexpr zEMetaClassKind kKind = T::kMetaClassKind;
  // The registry's tree must be the C++ tree: adapters, loaders and IsKindOf cast an instance to the
  // class of any ancestor meta class.
  static_assert(std::is_same_v<Parent, zCNullClass> || (std::is_base_of_v<Parent, T> && !std::is_same_v<Parent, T>),
                "Z_REFLECT: the reflected parent is not a C++ base class of the class (name a base, or zCNullClass for a root)");
  static_assert(!T::kReflectsObject || std::has_virtual_destructor_v<T>,
                "Z_REFLECT_OBJECT on a class without virtual functions (no virtual destructor of its own or of a base): "
                "use Z_REFLECT for a value class, or give the class a virtual destructor");
  static_assert(!std::is_abstract_v<T> || kKind != zEMetaClassKind::concrete,
                "Z_REFLECT: a class with pure virtual functions is reflected as abstract or descriptor, not concrete");

  if constexpr (kKind == zEMetaClassKind::descriptor) {
    static_assert(zTStaticConstructorOf<T>() == zTStaticConstructorOf<Parent>(),
                  "Z_REFLECT: a descriptor records no static constructor, so one of its own would never run");
    // No size, no object routines, no static constructor: the record only names and places the class.
    T::RegisterMetaClass(meta, nullptr);
  } else {
    meta->SetSizeAlign(zUInt32(sizeof(T)), zUInt32(alignof(T)));
    meta->SetCallbacks(Callbacks::GetConstruct(), Callbacks::GetCopy(), Callbacks::GetDestroy(), nullptr);
    // Only a static constructor of the class's own runs for it: the parent's runs for the parent.
    const zFnStaticConstructor own = zTStaticConstructorOf<T>();
    T::RegisterMetaClass(meta, own == zTStaticConstructorOf<Parent>() ? nullptr : own);
  }
  // A class without a static constructor of its own names its display label beside its identity
  // (static constexpr const char* kReflectLabel); a label its static constructor sets wins.
  if constexpr (requires { T::kReflectLabel; }) {
    if constexpr (!requires { Parent::kReflectLabel; })
      meta->SetLabel(zCStringView::FromSz(T::kReflectLabel));
    else if (&T::kReflectLabel != &Parent::kReflectLabel)
      meta->SetLabel(zCStringView::FromSz(T::kReflectLabel));
  }
  if constexpr (!std::is_same_v<Parent, zCNullClass>) {
    zCMetaClass* parent = Parent::s_pMetaClass;
    if (zIsBuiltMetaClass(parent)) meta->LinkUnder(parent);
  }
  meta->SetClassOf(Callbacks::GetClassOf());
}

template <class T>
zCMetaClass* zTGetStaticMetaClass() {
  zCMetaClass* cached = T::s_pMetaClass;
  if (zIsBuiltMetaClass(cached)) return cached;
  constexpr bool kDescriptor = T::kMetaClassKind == zEMetaClassKind::descriptor;
  return zFindOrBuildMetaClass(T::s_pMetaClass, T::GetStaticClassId(), &T::zTReflectParent::GetStaticMetaClass,
                               &T::InitMetaClass, kDescriptor ? &zCreateMetaClassBase : &zCreateMetaClass);
}

// The meta class of T for its instances: the cached pointer once built, else the getter builds it.
template <class T>
zCMetaClass* zTMetaClassOf() {
  zCMetaClass* cached = T::s_pMetaClass;
  return zIsBuiltMetaClass(cached) ? cached : T::GetStaticMetaClass();
}

#define Z_REFLECT(T, PARENT, ID, KIND) Z_REFLECT_NAMED(T, #T, PARENT, ID, KIND)

// The same for a class registered under another name than its own (saved data and the editor
// know it by that name).
#define Z_REFLECT_NAMED(T, NAME, PARENT, ID, KIND) Z_REFLECT_IDENTITY(T, NAME, PARENT, ID, KIND, false)

// OBJECT: the class answers its most derived class through the virtual GetMetaClass.
#define Z_REFLECT_IDENTITY(T, NAME, PARENT, ID, KIND, OBJECT) \
  Z_REFLECT_IDENTITY_CACHED(T, NAME, PARENT, ID, KIND, OBJECT, static inline zCMetaClass* s_pMetaClass = nullptr;)

// CACHE_DECL declares s_pMetaClass, the pointer the built meta class is kept in.
#define Z_REFLECT_IDENTITY_CACHED(T, NAME, PARENT, ID, KIND, OBJECT, CACHE_DECL)                      \
 public:                                                                                               \
  using zTReflectParent = PARENT;                                                                      \
  static constexpr bool kReflectsObject = OBJECT;                                                      \
  [[maybe_unused]] static constexpr zUInt32 kClassId = ID;                                             \
  [[maybe_unused]] static constexpr zEMetaClassKind kMetaClassKind = zEMetaClassKind::KIND;            \
  CACHE_DECL                                                                                           \
  static const zCString& GetStaticClassInfo() {                                                        \
    static const zCString s_sClassName(zLiteral(NAME));                                                \
    return s_sClassName;                                                                               \
  }                                                                                                    \
  static zUInt32 GetStaticClassId() { return ID; }                                                     \
  static zCMetaClass* GetStaticMetaClass() { return zTGetStaticMetaClass<T>(); }                       \
  static zCMetaClass* GetCachedMetaClass() { return s_pMetaClass; }                                    \
  static void InitMetaClass(zCMetaClass* meta) { zTInitMetaClass<T>(meta); }                           \
  static void RegisterMetaClass(zCMetaClass* meta, zFnStaticConstructor staticConstructor) {           \
    zTRegisterMetaClass<T>(meta, staticConstructor);                                                   \
  }

#define Z_REFLECT_OBJECT(T, PARENT, ID, KIND)                             \
  Z_REFLECT_IDENTITY(T, #T, PARENT, ID, KIND, true)                      \
  Z_REFLECT_OBJECT_GETTERS(T, ID)

// A class template whose instances all register under one key, as one meta class: every instance
// keeps it in the one pointer CACHE (a zCMetaClass* variable), so that the registry's teardown,
// which clears the pointer the class was built through, leaves no instance holding it.
#define Z_REFLECT_TEMPLATE_OBJECT(T, PARENT, ID, KIND, CACHE)                                        \
  Z_REFLECT_IDENTITY_CACHED(T, #T, PARENT, ID, KIND, true, static inline zCMetaClass*& s_pMetaClass = CACHE;) \
  Z_REFLECT_OBJECT_GETTERS(T, ID)

#define Z_REFLECT_OBJECT_GETTERS(T, ID)                                    \
  virtual zCMetaClass* GetMetaClass() const { return zTMetaClassOf<T>(); } \
  virtual zUInt32 GetClassId() const { return ID; }

struct zSMemberList;

// The class's member list, stated in its .cpp with Z_MEMBER_LIST (zReflectMembers.h).
#define Z_REFLECT_MEMBERS static const zSMemberList& GetMemberList();

// One row of an announcement list.
#define Z_META_ANNOUNCE(T) zSMetaTypeAnnouncement{&T::GetStaticMetaClass, &T::s_pMetaClass}

#pragma once
// The meta type of a C++ type, as member declarations need it: zTMetaTypeOf<T>() answers the basic
// type's meta class for numbers, booleans and texts, the pointer or reference meta type for T* and
// T&, the container meta class for zCTArray<T>, zCTNodeList<T> and T[N], the engine strings', and
// T::GetStaticMetaClass() for reflected classes. Types reflected elsewhere specialise
// zTMetaTypeTraits with a static Get().

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zPointerMetaType.h"

#include <concepts>
#include <memory>
#include <new>
#include <type_traits>

class zCColor;
struct zCUniqueId;

template <class T>
struct zTMetaTypeTraits;

template <>
struct zTMetaTypeTraits<zCColor> {
  static zCMetaType* Get() { return zGetColorMetaClass(); }
};
template <>
struct zTMetaTypeTraits<zCUniqueId> {
  static zCMetaType* Get() { return zGetUniqueIdMetaClass(); }
};
template <>
struct zTMetaTypeTraits<zCString> {
  static zCMetaType* Get() { return zGetStringMetaClass(); }
};
template <>
struct zTMetaTypeTraits<zCStringW> {
  static zCMetaType* Get() { return zGetWideStringMetaClass(); }
};

template <class T>
zCMetaType* zTMetaTypeOf();

namespace zMetaTypeDetail {

template <class T>
concept HasTraits = requires {
  { zTMetaTypeTraits<T>::Get() } -> std::convertible_to<zCMetaType*>;
};
template <class T>
concept IsReflected = requires {
  { T::GetStaticMetaClass() } -> std::convertible_to<zCMetaClass*>;
};

template <class T>
struct ArrayOf {
  static constexpr bool kIs = false;
};
template <class T>
struct ArrayOf<zCTArray<T>> {
  static constexpr bool kIs = true;
  using Element = T;
};
template <class T>
struct NodeListOf {
  static constexpr bool kIs = false;
};
template <class T>
struct NodeListOf<zCTNodeList<T>> {
  static constexpr bool kIs = true;
  using Element = T;
};

// One cached pointer per container type.
template <class Tag>
struct Cache {
  static inline zCMetaClass* s_pMetaClass = nullptr;
};
template <class T>
struct BufferTag;

template <class U>
zCMetaClass* BasicMetaClassOf() {
  if constexpr (std::is_same_v<U, bool>) return zGetBasicMetaClass<zEBasicTypeId::zBool>();
  else if constexpr (std::is_same_v<U, char>) return zGetBasicMetaClass<zEBasicTypeId::zChar>();
  else if constexpr (std::is_same_v<U, char16_t>) return zGetBasicMetaClass<zEBasicTypeId::zCharW>();
  else if constexpr (std::is_same_v<U, float>) return zGetBasicMetaClass<zEBasicTypeId::zFloat>();
  else if constexpr (std::is_same_v<U, double>) return zGetBasicMetaClass<zEBasicTypeId::zDouble>();
  else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 1) return zGetBasicMetaClass<zEBasicTypeId::zInt8>();
  else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 2) return zGetBasicMetaClass<zEBasicTypeId::zInt16>();
  else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 4) return zGetBasicMetaClass<zEBasicTypeId::zInt>();
  else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 8) return zGetBasicMetaClass<zEBasicTypeId::zInt64>();
  else if constexpr (std::is_integral_v<U> && std::is_unsigned_v<U> && sizeof(U) == 1) return zGetBasicMetaClass<zEBasicTypeId::zUInt8>();
  else if constexpr (std::is_integral_v<U> && std::is_unsigned_v<U> && sizeof(U) == 2) return zGetBasicMetaClass<zEBasicTypeId::zUInt16>();
  else if constexpr (std::is_integral_v<U> && std::is_unsigned_v<U> && sizeof(U) == 4) return zGetBasicMetaClass<zEBasicTypeId::zUInt>();
  // zPtr and zTimeT share their C++ types with zUInt64 and zInt64 here: those are the ones answered.
  else if constexpr (std::is_integral_v<U> && std::is_unsigned_v<U> && sizeof(U) == 8) return zGetBasicMetaClass<zEBasicTypeId::zUInt64>();
  else static_assert(sizeof(U) == 0, "no basic type of the registry has this C++ type");
}

template <class V>
zSContainerGlue ObjectGlue() {
  zSContainerGlue glue;
  glue.m_uSize = zUInt32(sizeof(V));
  glue.m_uAlignment = zUInt32(alignof(V));
  if constexpr (std::is_default_constructible_v<V>) glue.m_pfnConstruct = [](void* memory) -> void* { return new (memory) V(); };
  if constexpr (std::is_copy_constructible_v<V>) {
    glue.m_pfnCopy = [](void* destination, const void* source) -> void* { return new (destination) V(*static_cast<const V*>(source)); };
  }
  glue.m_pfnDestroy = [](void* instance) { static_cast<V*>(instance)->~V(); };
  return glue;
}

// Fixed arrays are built and copied element by element: an array new-expression may add a cookie.
template <class T, zSize N>
zSContainerGlue FixedArrayGlue() {
  zSContainerGlue glue;
  glue.m_uSize = zUInt32(sizeof(T[N]));
  glue.m_uAlignment = zUInt32(alignof(T[N]));
  if constexpr (std::is_default_constructible_v<T>) {
    glue.m_pfnConstruct = [](void* memory) -> void* {
      std::uninitialized_value_construct_n(static_cast<T*>(memory), N);
      return memory;
    };
  }
  if constexpr (std::is_copy_constructible_v<T>) {
    glue.m_pfnCopy = [](void* destination, const void* source) -> void* {
      std::uninitialized_copy_n(static_cast<const T*>(source), N, static_cast<T*>(destination));
      return destination;
    };
  }
  glue.m_pfnDestroy = [](void* instance) { std::destroy_n(static_cast<T*>(instance), N); };
  return glue;
}

}  // namespace zMetaTypeDetail

// The element storage of zCTArray<T>.
template <class T>
zCMetaClass* zTGetBufferMetaClass() {
  zCMetaClass*& cache = zMetaTypeDetail::Cache<zMetaTypeDetail::BufferTag<T>>::s_pMetaClass;
  if (zIsBuiltMetaClass(cache) && !zCMetaClassLister::Get().IsDestroyed()) return cache;
  using A = zCTArray<T>;
  zSContainerGlue glue;
  glue.m_pfnCount = [](const void* instance) -> zUInt { return static_cast<const A*>(instance)->GetCount(); };
  glue.m_pfnElement = [](void* instance, zUInt index) -> void* { return static_cast<A*>(instance)->GetItems() + index; };
  return zFindOrBuildContainer(cache, zEContainerKind::kBuffer, zTMetaTypeOf<T>(), nullptr, 0, glue, nullptr);
}

// zCTArray<T>, "zCTVector<>", under the buffer of T.
template <class T>
zCMetaClass* zTGetVectorMetaClass() {
  zCMetaClass*& cache = zMetaTypeDetail::Cache<zCTArray<T>>::s_pMetaClass;
  if (zIsBuiltMetaClass(cache) && !zCMetaClassLister::Get().IsDestroyed()) return cache;
  zCMetaType* element = zTMetaTypeOf<T>();
  zCMetaClass* buffer = zTGetBufferMetaClass<T>();
  return zFindOrBuildContainer(cache, zEContainerKind::kVector, element, nullptr, 0,
                               zMetaTypeDetail::ObjectGlue<zCTArray<T>>(), buffer);
}

// The element storage of zCTArray<T> named as a type, so that an announcement list can name it.
template <class T>
using zTArrayBuffer = zMetaTypeDetail::BufferTag<T>;

namespace zMetaTypeDetail {
template <class T>
struct BufferOf {
  static constexpr bool kIs = false;
};
template <class T>
struct BufferOf<BufferTag<T>> {
  static constexpr bool kIs = true;
  using Element = T;
};
// A type reflected elsewhere whose traits name its meta-class getter and cache.
template <class T>
concept HasAnnouncedTraits = requires {
  { zTMetaTypeTraits<T>::kGetMetaClass } -> std::convertible_to<zFnMetaClassGetter>;
  { &zTMetaTypeTraits<T>::s_pMetaClass } -> std::same_as<zCMetaClass**>;
};
}  // namespace zMetaTypeDetail

// The row of an announcement list for T: a reflected class, zCTArray<E>, zTArrayBuffer<E>, or a type
// whose zTMetaTypeTraits build its meta class. A constant, so that a list in one unit is filled
// before the static initialiser of another announces it.
template <class T>
constexpr zSMetaTypeAnnouncement zTMetaAnnouncement() {
  if constexpr (zMetaTypeDetail::ArrayOf<T>::kIs) {
    return {&zTGetVectorMetaClass<typename zMetaTypeDetail::ArrayOf<T>::Element>, &zMetaTypeDetail::Cache<T>::s_pMetaClass};
  } else if constexpr (zMetaTypeDetail::BufferOf<T>::kIs) {
    return {&zTGetBufferMetaClass<typename zMetaTypeDetail::BufferOf<T>::Element>, &zMetaTypeDetail::Cache<T>::s_pMetaClass};
  } else if constexpr (zMetaTypeDetail::HasAnnouncedTraits<T>) {
    return {zTMetaTypeTraits<T>::kGetMetaClass, &zTMetaTypeTraits<T>::s_pMetaClass};
  } else {
    return {&T::GetStaticMetaClass, &T::s_pMetaClass};
  }
}

// A class template whose instances all register under one key, and so share one meta class: its
// row names the template, and the instance that zTMetaTemplateTraits<TT>::zTAnnounced names
// builds the class.
template <template <class> class TT>
struct zTMetaTemplateTraits;

template <template <class> class TT>
constexpr zSMetaTypeAnnouncement zTMetaAnnouncement() {
  return zTMetaAnnouncement<typename zTMetaTemplateTraits<TT>::zTAnnounced>();
}

// An announcement list written as a token list LIST(ROW, LATER), expanded into its rows: ROW(T)
// announces T, LATER(T) holds the place of a type whose subsystem has not built it yet.
#define Z_META_ANNOUNCE_ROW(T) zTMetaAnnouncement<T>(),
#define Z_META_ANNOUNCE_LATER(T)
#define Z_META_ANNOUNCEMENTS(LIST) {LIST(Z_META_ANNOUNCE_ROW, Z_META_ANNOUNCE_LATER)}

template <class T>
zCMetaClass* zTGetNodeListMetaClass() {
  zCMetaClass*& cache = zMetaTypeDetail::Cache<zCTNodeList<T>>::s_pMetaClass;
  if (zIsBuiltMetaClass(cache) && !zCMetaClassLister::Get().IsDestroyed()) return cache;
  return zFindOrBuildContainer(cache, zEContainerKind::kNodeList, zTMetaTypeOf<T>(), nullptr, 0,
                               zMetaTypeDetail::ObjectGlue<zCTNodeList<T>>(), nullptr);
}

template <class T, zSize N>
zCMetaClass* zTGetFixedArrayMetaClass() {
  zCMetaClass*& cache = zMetaTypeDetail::Cache<T[N]>::s_pMetaClass;
  if (zIsBuiltMetaClass(cache) && !zCMetaClassLister::Get().IsDestroyed()) return cache;
  return zFindOrBuildContainer(cache, zEContainerKind::kFixedArray, zTMetaTypeOf<T>(), nullptr, zUInt32(N),
                               zMetaTypeDetail::FixedArrayGlue<T, N>(), nullptr);
}

template <class T>
zCMetaType* zTMetaTypeOf() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_lvalue_reference_v<T>) {
    using R = std::remove_cvref_t<T>;
    return zTGetReferenceMetaType<R>(&zTMetaTypeOf<R>);
  } else if constexpr (std::is_void_v<U>) {
    return zGetVoidMetaClass();
  } else if constexpr (zMetaTypeDetail::HasTraits<U>) {
    return zTMetaTypeTraits<U>::Get();
  } else if constexpr (std::is_same_v<U, zSz>) {
    return zGetBasicMetaClass<zEBasicTypeId::zSz>();
  } else if constexpr (std::is_same_v<U, zSzW>) {
    return zGetBasicMetaClass<zEBasicTypeId::zSzW>();
  } else if constexpr (std::is_pointer_v<U>) {
    using P = std::remove_cv_t<std::remove_pointer_t<U>>;
    return zTGetPointerMetaType<P>(&zTMetaTypeOf<P>);
  } else if constexpr (std::is_arithmetic_v<U>) {
    return zMetaTypeDetail::BasicMetaClassOf<U>();
  } else if constexpr (zMetaTypeDetail::ArrayOf<U>::kIs) {
    return zTGetVectorMetaClass<typename zMetaTypeDetail::ArrayOf<U>::Element>();
  } else if constexpr (zMetaTypeDetail::NodeListOf<U>::kIs) {
    return zTGetNodeListMetaClass<typename zMetaTypeDetail::NodeListOf<U>::Element>();
  } else if constexpr (std::is_bounded_array_v<U>) {
    return zTGetFixedArrayMetaClass<std::remove_cv_t<std::remove_extent_t<U>>, std::extent_v<U>>();
  } else if constexpr (zMetaTypeDetail::IsReflected<U>) {
    return U::GetStaticMetaClass();
  } else {
    static_assert(sizeof(U) == 0, "the type has no meta type: reflect it or specialise zTMetaTypeTraits");
    return nullptr;
  }
}

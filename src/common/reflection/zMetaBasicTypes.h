#pragma once
// The built-in types of the registry: "void", the null class zCNullClass (the formal parent of
// every root class) and the seventeen basic value types. Their meta classes carry the reserved ids
// below 24, are linked under no parent, have no static constructor and act directly on the value:
// construct stores zero, copy assigns, destroy does nothing, equals compares the values.
//
// Sizes follow this platform (LP64): zSz, zSzW and zPtr are pointer-wide (8 bytes), zCharW is a
// 16-bit char16_t. zTimeT is the platform's 64-bit time value: no saved file of the engine holds
// one, so nothing constrains it to the 4 bytes of the 32-bit build.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zMetaClassLister.h"

#include <cstring>
#include <type_traits>

// Reserved class ids. 13 and 20 are also the type-key codes of a pointer and a reference.
enum class zEBasicTypeId : zUInt32 {
  zCNullClass = 1,
  kVoid = 2,
  zUInt8 = 3,
  zInt8 = 4,
  zUInt16 = 5,
  zInt16 = 6,
  zUInt = 7,
  zInt = 8,
  zBool = 9,
  zChar = 10,
  zSz = 11,
  zSzW = 12,
  zPtr = 13,
  zTimeT = 14,
  zFloat = 15,
  zDouble = 16,
  zCharW = 21,
  zUInt64 = 22,
  zInt64 = 23,
};

// The seventeen basic value types in announcement order.
#define Z_META_BASIC_TYPES(X) \
  X(zDouble)                  \
  X(zFloat)                   \
  X(zInt8)                    \
  X(zUInt8)                   \
  X(zInt16)                   \
  X(zUInt16)                  \
  X(zInt)                     \
  X(zUInt)                    \
  X(zInt64)                   \
  X(zUInt64)                  \
  X(zBool)                    \
  X(zChar)                    \
  X(zCharW)                   \
  X(zSz)                      \
  X(zSzW)                     \
  X(zPtr)                     \
  X(zTimeT)

// The meta class of the native types: the null class and the basic value types.
class zCNativeMetaClass : public zCMetaClass {
 public:
  // Flags 0x02 and 0x20 set, 0x04 and 0x40 clear.
  explicit zCNativeMetaClass(zUInt32 id);
};

// The meta class of one basic value type V.
template <class V>
class zCTNativeMetaClass final : public zCNativeMetaClass {
 public:
  using zCNativeMetaClass::zCNativeMetaClass;

  void* Construct(void* memory) const override {
    if (!memory) return nullptr;
    std::memset(memory, 0, sizeof(V));
    return memory;
  }
  void* CopyConstruct(void* memory, const void* source) const override {
    if (!memory || !source) return nullptr;
    std::memcpy(memory, source, sizeof(V));
    return memory;
  }
  void Destroy(void*) const override {}
  // Floating values compare as numbers (0.0 equals -0.0, a NaN equals nothing); every other kind
  // compares its stored bits, so two text pointers are equal only when they share the text.
  bool Equals(const void* a, const void* b) const override {
    if (!a || !b) return a == b;
    if constexpr (std::is_floating_point_v<V>) {
      V x, y;
      std::memcpy(&x, a, sizeof(V));
      std::memcpy(&y, b, sizeof(V));
      return double(x) == double(y);
    } else {
      return std::memcmp(a, b, sizeof(V)) == 0;
    }
  }
};

// The root of the class tree: every root class builds it first but is not linked under it.
class zCNullClass {
 public:
  static constexpr zUInt32 kClassId = 1;
  static const zCString& GetStaticClassInfo();
  static zUInt32 GetStaticClassId() { return kClassId; }
  // Found by id or built (size 1, alignment 1).
  static zCMetaClass* GetStaticMetaClass();
  static zCMetaClass* GetCachedMetaClass() { return s_pMetaClass; }

  static inline zCMetaClass* s_pMetaClass = nullptr;
};

// The getter and cached pointer of one basic value type, named by its reserved id.
template <zEBasicTypeId ID>
struct zTBasicType;

// Finds the native meta class with the id, or builds it with create and registers it.
zCMetaClass* zFindOrCreateNativeMetaClass(zCMetaClass*& cache, zUInt32 id, const zCStringView& name, zUInt32 size,
                                          zUInt32 alignment, zCMetaClass* (*create)(zUInt32 id));

#define Z_META_BASIC_TYPE_DECLARE(NAME)                                                                       \
  template <>                                                                                                 \
  struct zTBasicType<zEBasicTypeId::NAME> {                                                                   \
    using Value = ::NAME;                                                                                     \
    static constexpr zUInt32 kClassId = zUInt32(zEBasicTypeId::NAME);                                         \
    static constexpr const zCharA kName[] = #NAME;                                                            \
    static inline zCMetaClass* s_pMetaClass = nullptr;                                                        \
    static zCMetaClass* GetStaticMetaClass() {                                                                \
      if (zIsBuiltMetaClass(s_pMetaClass)) return s_pMetaClass;                                               \
      return zFindOrCreateNativeMetaClass(s_pMetaClass, kClassId, zLiteral(kName), sizeof(Value), alignof(Value), \
                                          [](zUInt32 id) -> zCMetaClass* { return new zCTNativeMetaClass<Value>(id); }); \
    }                                                                                                         \
  };
Z_META_BASIC_TYPES(Z_META_BASIC_TYPE_DECLARE)
#undef Z_META_BASIC_TYPE_DECLARE

template <zEBasicTypeId ID>
zCMetaClass* zGetBasicMetaClass() {
  return zTBasicType<ID>::GetStaticMetaClass();
}

// "void": its cached pointer, and its getter (found by the exact name "void", or built).
inline zCMetaClass* g_pVoidMetaClass = nullptr;
zCMetaClass* zGetVoidMetaClass();

// Announces "void", zCNullClass and the basic value types, in this order: the first entries of
// every program's announcement list.
void zAnnounceBuiltinMetaTypes();

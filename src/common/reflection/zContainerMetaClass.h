#pragma once
// Meta classes of the engine's containers and of a few value types, so that fields of those types
// save, load, show and edit like any other:
// - the vector "zCTVector<>": the meta class of a growable array zCTArray<T>, keyed
//   {0x10CCA8C, 0x2108, element}; its parent is the buffer of the same element type;
// - the buffer "zCTBuffer<>": the array's element storage, keyed {0x10CCA87, element}, a child of
//   the collection base once its defaults run, carrying the "Objects" property (member id 14683)
//   from the start-up step at priority 3900;
// - the node list "zCTNodeList<>" (label "Node list"), keyed {0x10CCA29, element}, a child of the
//   collection base from the start;
// - the fixed array "zCTArray<T, N>" (label "Array of N T"), keyed {0x10CCA8D, element, N};
// - the collection base "zICollectionBase" (label "Collection");
// - the two engine strings, the colour zCColor and the 128-bit unique id zCUniqueId.
// In an element key a pointer element stands as 0x7CE80B followed by its pointee's key.
// The template getters that build them for a C++ type are in zMetaTypeOf.h.

#include "common/core/zString.h"
#include "common/reflection/zMetaClass.h"

inline constexpr zUInt32 zCLASSID_VECTOR = 0x10CCA8C;
inline constexpr zUInt32 zVECTOR_KEY_CODE = 0x2108;  // the fixed second code of every vector key
inline constexpr zUInt32 zCLASSID_BUFFER = 0x10CCA87;
inline constexpr zUInt32 zCLASSID_NODE_LIST = 0x10CCA29;
inline constexpr zUInt32 zCLASSID_COLLECTION_BASE = 0x10CCA86;
inline constexpr zUInt32 zCLASSID_FIXED_ARRAY = 0x10CCA8D;
inline constexpr zUInt32 zCLASSID_STRING_A = 0x10CCA8A;
inline constexpr zUInt32 zCLASSID_STRING_W = 0x10CCA8B;
inline constexpr zUInt32 zCLASSID_UNIQUE_ID = 0x10CCA2A;
inline constexpr zUInt32 zCLASSID_COLOR = 0x10CCA26;
inline constexpr zUInt32 zCLASSID_PAIR = 0x10CCA27;
inline constexpr zUInt32 zCLASSID_MAP = 0x10CCA28;
inline constexpr zUInt32 zCLASSID_TINY_NODE_LIST = 0x10CCA89;

inline constexpr zUInt32 zMEMBERID_BUFFER_OBJECTS = 14683;

enum class zEContainerKind : zUInt8 { kVector, kBuffer, kNodeList, kFixedArray, kPair, kMap, kTinyNodeList };

// The instance glue of one container type: its size, alignment and object callbacks, and for
// buffers the way to its elements.
struct zSContainerGlue {
  zUInt32 m_uSize = 0;
  zUInt32 m_uAlignment = 0;
  zFnMetaConstruct m_pfnConstruct = nullptr;
  zFnMetaCopy m_pfnCopy = nullptr;
  zFnMetaDestroy m_pfnDestroy = nullptr;
  zUInt (*m_pfnCount)(const void* instance) = nullptr;         // number of elements
  void* (*m_pfnElement)(void* instance, zUInt index) = nullptr;  // address of an element
};

class zCContainerMetaClass : public zCMetaClass {
 public:
  // Takes the id of the kind and composes the name and the label from the types (first: the
  // element, the pair's first or the map's key type; second: the pair's second or the map's value
  // type) and the count of fixed arrays and tiny node lists.
  zCContainerMetaClass(zEContainerKind kind, zCMetaType* first, zCMetaType* second = nullptr, zUInt32 count = 0);

  // The class's clear, then both composed texts emptied.
  void Clear() override;
  // The template id, then the kind's argument codes.
  void AppendTypeKey(zSMetaTypeKey& key) const override;
  // Buffers link under the collection base first.
  void InitDefaults() override;

  // The first type argument: the element type.
  zCMetaType* GetElementType() const { return m_pElementType; }
  // The element count of a buffer instance, and the address of element i (null past the count).
  zUInt GetElementCount(const void* instance) const;
  void* GetElement(void* instance, zUInt index) const;

  void SetGlue(const zSContainerGlue& glue);

  // The key a container of the kind over these types has.
  static void BuildKey(zSMetaTypeKey& key, zEContainerKind kind, const zCMetaType* first, const zCMetaType* second, zUInt32 count);

  zCString m_sComposedName;
  zCString m_sComposedLabel;
  zEContainerKind m_eKind;
  zCMetaType* m_pElementType;
  zCMetaType* m_pSecondType;
  zUInt32 m_uCount;
  zUInt (*m_pfnCount)(const void* instance) = nullptr;
  void* (*m_pfnElement)(void* instance, zUInt index) = nullptr;

 private:
  void Compose();
};

// Finds the container of the kind over the types by its key, or builds it with the glue, links it
// under the parent (when given), registers it without a static constructor and, when the first
// start-up phase is over, gives it its defaults. Null once the registry is destroyed.
zCMetaClass* zFindOrBuildContainer(zCMetaClass*& cache, zEContainerKind kind, zCMetaType* first, zCMetaType* second,
                                   zUInt32 count, const zSContainerGlue& glue, zCMetaClass* parent);

// The getters of the fixed meta classes: found by class id, or built and registered.
zCMetaClass* zGetCollectionBaseMetaClass();
zCMetaClass* zGetColorMetaClass();
zCMetaClass* zGetUniqueIdMetaClass();
// The engine strings: "zCTString<zCharA>" ("ASCII string") and "zCTString<zCharW>" ("Wide string").
zCMetaClass* zGetStringMetaClass();
zCMetaClass* zGetWideStringMetaClass();

// Announces the collection base, the unique id and the colour, in this order, after the main unit's
// types.
void zAnnounceContainerMetaTypes();

// Init-term callback (priority 3900, start-up only): every registered buffer gets its "Objects"
// property, once.
void zRegisterBufferObjectProperties(bool start);

// The label of element i in the editor's collection views without a label callback: "Item % 2d".
zCString zFormatCollectionItemLabel(zInt index);

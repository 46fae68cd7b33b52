#pragma once
// The serializer interface through which every object saves and loads itself, and the member
// routines that class Serialize routines call. Each typed operation takes the member's storage and
// its name (a zero-terminated text, possibly empty), carries exactly one value and answers false on
// failure; a failed load writes nothing back. Loaders ignore the names and take values in order.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zSerializable.h"

#include <concepts>
#include <new>
#include <type_traits>

class zISerializer {
 public:
  zISerializer() = default;
  zISerializer(const zISerializer&) = delete;
  zISerializer& operator=(const zISerializer&) = delete;

  // Removes the first occurrence of the object from the object table and the post-load list.
  virtual void ForgetObject(zISerializable* object);
  virtual ~zISerializer() = default;
  // True when writing, false when reading.
  virtual bool IsSaving() const = 0;
  // Saves or loads a whole object graph with its object table.
  virtual bool SerializeRoot(zISerializable* object, zSz name) = 0;
  virtual bool WritesText() const { return false; }
  virtual void Comment(zSz text) {}
  // Nesting depth for the text formats: callers add +1 before each member and -1 after it.
  virtual void AddIndent(zInt32 delta) {}
  virtual bool Bytes(void* data, zUInt32 size, zSz name) = 0;
  virtual bool WideText(zCharW* buffer, zUInt32 length, zSz name) = 0;
  virtual bool Text(zCharA* buffer, zUInt32 length, zSz name) = 0;
  virtual bool WideString(zCStringW& value, zSz name) = 0;
  virtual bool String(zCString& value, zSz name) = 0;
  virtual bool UChar(zUInt8& value, zSz name) = 0;
  virtual bool Bool(bool& value, zSz name) = 0;
  virtual bool Float(zFloat& value, zSz name) = 0;
  virtual bool UInt64(zUInt64& value, zSz name) = 0;
  virtual bool Int64(zInt64& value, zSz name) = 0;
  virtual bool UInt32(zUInt32& value, zSz name) = 0;
  virtual bool Int32(zInt32& value, zSz name) = 0;
  // An object held by value or owned by the caller, nested: its class chain and its members.
  virtual bool Object(zISerializable* object, zSz name) = 0;
  // A pointer to another object of the graph.
  virtual bool Link(zISerializable*& object, zSz name) = 0;
  virtual zSVersionPair GetFormatVersion(zSVersionPair& out) = 0;

  // The version that the file stored for a class of the chain of the object being read; asked only
  // while loading, for the reading class or one of its parents.
  virtual zSStoredVersion GetStoredClassVersion(zUInt32 classId) { return zSStoredVersion(); }

  // The path with which the file was opened.
  const zCString& GetFileName() const { return m_sFileName; }
  // Loaders record the path they open unless the caller named the source already.
  void SetFileNameIfEmpty(const zCStringView& path) {
    if (m_sFileName.IsEmpty()) m_sFileName = path;
  }

  zISerializable* GetRoot() const { return m_pRoot; }
  zCTArray<zISerializable*>& GetObjectTable() { return m_aObjectTable; }
  zCTArray<zISerializable*>& GetPostLoadList() { return m_aPostLoad; }

 protected:
  zCString m_sFileName;
  zCTArray<zISerializable*> m_aObjectTable;
  zISerializable* m_pRoot = nullptr;
  zCTArray<zISerializable*> m_aPostLoad;
  zUInt32 m_uReserved = 0;

 public:
  // Some classes leave parts of their data out when the first two are clear; no serializer
  // changes them. m_bCooked is the file header's "Cooked" flag.
  bool m_bFlag0 = true;
  bool m_bFlag1 = true;
  bool m_bFlag2 = false;
  bool m_bCooked = false;
};

// ---------------------------------------------------------------------------------------------------
// Member routines: one typed operation one nesting level below the caller's.

bool zSerializeUIntMember(zISerializer& serializer, zUInt32& value, zSz name);
bool zSerializeFloatMember(zISerializer& serializer, zFloat& value, zSz name);
bool zSerializeIntMember(zISerializer& serializer, zInt32& value, zSz name);

// A colour record: four float channels, saved as "fR", "fG", "fB", "fA".
template <class T>
concept zColorRecord = requires(T c) {
  { c.m_fR } -> std::same_as<zFloat&>;
  { c.m_fG } -> std::same_as<zFloat&>;
  { c.m_fB } -> std::same_as<zFloat&>;
  { c.m_fA } -> std::same_as<zFloat&>;
};

// The colour routine: the four channels go through a copy that is written back only when all four
// succeed, so a failed load leaves the colour as it was.
template <zColorRecord TColor>
bool zSerialize(zISerializer& serializer, TColor& color) {
  TColor copy = color;
  zFloat* channels[4] = {&copy.m_fR, &copy.m_fG, &copy.m_fB, &copy.m_fA};
  static constexpr zSz kNames[4] = {"fR", "fG", "fB", "fA"};
  for (int i = 0; i < 4; ++i) {
    serializer.AddIndent(1);
    const bool ok = serializer.Float(*channels[i], kNames[i]);
    serializer.AddIndent(-1);
    if (!ok) return false;
  }
  color = copy;
  return true;
}

template <zColorRecord TColor>
bool zSerializeColorMember(zISerializer& serializer, TColor& color) {
  serializer.AddIndent(1);
  const bool ok = zSerialize(serializer, color);
  serializer.AddIndent(-1);
  return ok;
}

// ---------------------------------------------------------------------------------------------------
// Array members: "Vector.Length", then each item under "Vector.Item[%d]". The element kind decides
// which operation carries one item and whether the item name is written.

template <class T>
struct zTVectorItem {
  // Structure kinds (records with their own field routine) name their own fields.
  static constexpr bool kNamed = false;
  static bool Serialize(zISerializer& serializer, T& item, zSz name) { return item.Serialize(serializer); }
};

template <class T>
  requires std::is_base_of_v<zISerializable, T>
struct zTVectorItem<T> {
  static constexpr bool kNamed = true;
  static bool Serialize(zISerializer& serializer, T& item, zSz name) { return serializer.Object(&item, name); }
};

template <>
struct zTVectorItem<zFloat> {
  static constexpr bool kNamed = true;
  static bool Serialize(zISerializer& serializer, zFloat& item, zSz name) { return serializer.Float(item, name); }
};

template <>
struct zTVectorItem<zUInt32> {
  static constexpr bool kNamed = true;
  static bool Serialize(zISerializer& serializer, zUInt32& item, zSz name) { return serializer.UInt32(item, name); }
};

template <>
struct zTVectorItem<zCString> {
  static constexpr bool kNamed = true;
  static bool Serialize(zISerializer& serializer, zCString& item, zSz name) { return serializer.String(item, name); }
};

template <>
struct zTVectorItem<zCStringW> {
  static constexpr bool kNamed = true;
  static bool Serialize(zISerializer& serializer, zCStringW& item, zSz name) { return serializer.WideString(item, name); }
};

// Saves the count and every item, or loads into an emptied array: the stored count of made
// elements is appended, then read in place; the first failing item ends the load with false and
// leaves the rest in their made state.
template <class T>
bool zSerializeVector(zISerializer& serializer, zCTArray<T>& vector) {
  using Item = zTVectorItem<T>;
  if (serializer.IsSaving()) {
    zUInt32 count = vector.GetCount();
    serializer.AddIndent(1);
    bool ok = serializer.UInt32(count, "Vector.Length");
    serializer.AddIndent(-1);
    if (!ok) return false;
    for (zUInt32 i = 0; i < count; ++i) {
      zCFormattedText name("Vector.Item[%d]", int(i));
      serializer.AddIndent(1);
      ok = Item::Serialize(serializer, vector[i], Item::kNamed ? name.GetText() : "");
      serializer.AddIndent(-1);
      if (!ok) return false;
    }
    return true;
  }

  vector.Clear();
  zUInt32 count = 0;
  serializer.AddIndent(1);
  bool ok = serializer.UInt32(count, "");
  serializer.AddIndent(-1);
  if (!ok) return false;
  if (count == 0) return true;
  // The count comes from the input: a count that no heap can hold fails the load instead of the
  // program.
  try {
    vector.InsertEmpty(0, count);
  } catch (const std::bad_alloc&) {
    vector.Clear();
    return false;
  }
  for (zUInt32 i = 0; i < count; ++i) {
    serializer.AddIndent(1);
    ok = Item::Serialize(serializer, vector[i], "");
    serializer.AddIndent(-1);
    if (!ok) return false;
  }
  return true;
}

// The float instance, under the name its callers use.
inline bool zSerializeFloatVector(zISerializer& serializer, zCTArray<zFloat>& vector) {
  return zSerializeVector(serializer, vector);
}

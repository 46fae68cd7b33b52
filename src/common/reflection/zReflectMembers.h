#pragma once
// The member list of a reflected class: one table, in the class's own .cpp, from which the meta
// class takes its member records and the default Serialize takes its saved members, in order.
// The class body announces it next to its identity,
//
//   class zCFoo : public zISerializable {
//     Z_REFLECT_OBJECT(zCFoo, zISerializable, 0x1234567, concrete)
//     Z_REFLECT_MEMBERS
//    public:
//     static void StaticConstructor(zCMetaClass* meta);
//     bool Serialize(zISerializer& serializer) override;
//     ...
//
// and its .cpp states the list once:
//
//   Z_MEMBER_LIST(zCFoo,
//     Z_FIELD(m_fSpeed, 0x1234, "Speed"),                  // a meta field, saved as "m_fSpeed"
//     zSince(1, Z_FIELD(m_bLoop, 0, nullptr)),             // only files of version 1.1 on hold it
//     Z_SAVED(m_fCache),                                   // saved, but no meta record
//     Z_PROPERTY(GetRadius, SetRadius, 0x1235, "Radius"),  // a meta property, never saved
//     Z_RECORD_FIELD(m_oState, m_bOn, 0x1236, nullptr),    // a field of a record member, "m_oState.m_bOn"
//     Z_STEP(SerializeChildren))                           // bool SerializeChildren(zISerializer&, zCFoo&)
//   Z_SERIALIZE_MEMBER_LIST(zCFoo)
//
//   void zCFoo::StaticConstructor(zCMetaClass* meta) {
//     meta->SetLabel("Foo"_zl);
//     zDeclareMemberList(meta, GetMemberList());
//   }
//
// Z_SERIALIZE_MEMBER_LIST(T) is T::Serialize: the reflected parent's Serialize (none for a root),
// then every saved row in list order, stopping at the first failure. A saved field goes one nesting
// level below the object, through the member routine of its type (zSerializeMemberValue:
// numbers, booleans, texts, colours, records with their own Serialize, arrays); Z_SAVED_WITH and
// Z_FIELD_WITH name another routine, Z_SAVED_NAMED another saved name, zNamed(name, row) any row's
// saved name, Z_FIXED_ARRAY the counted form of a fixed array ("t_uLength", then "<name>[<index>]"
// items), Z_SAVED_IN_PLACE a member object saved by its own Serialize at the holder's level.
//
// Rows that older versions of the class read differently carry the version: zSince(n, row) is read
// only from files that stored the class at minor version n or later (zSinceOrCleared: and older
// files leave the field at its type's default value), zOnlyBefore(n, row) only from files older
// than n and never written (the hook in which a step reads what such files held; Z_DROPPED(type,
// name[, value]) a value nothing keeps any more). A record that stores its own version word names it with
// Z_VERSION_WORD(type, name, value): the value is written, and on load the word read decides the
// versioned rows after it in place of the class's stored version. zOnlyInDataPass(row) is saved
// and read only in the data pass.
//
// Z_OWNED_STEP(member, step) is a step that reads the objects the member owns as links, which a
// whole load sets aside (zCKeptValues::KeepOwned).
//
// Z_SERIALIZE_MEMBER_LIST_WHOLE(T) reads the object whole or leaves it as it was (zCKeptValues),
// Z_SERIALIZE_MEMBER_LIST_ELSE(T, f) calls f after a failed load (_WHOLE_ELSE both), and
// Z_SERIALIZE_MEMBER_LIST_REPORTED(T, what) reports a failed load as damaged input.
//
// zDeclareMemberList declares the fields and properties in list order, with the row's id (0: the
// automatic one) and label (null: the generated one), or in the order zShownAt(place, row) gives
// when the editor shows the members otherwise than the file holds them; zShownAsAngles(row) gives
// the editor radians to show as angles, zShownAs(group, icon, unit, row) the member's group, icon
// and value unit, zFlagsCleared(flags, row) member flag bits cleared on its record. Z_SHOWN is a meta field that is not saved, Z_READ_ONLY a property without a
// setter, Z_PROPERTY_NAMED a property named other than its accessors. A class whose saved form is
// not its member list keeps its own Serialize, with one comment saying why, and still takes its
// meta members from the list.
//
// The rows are made where the list is: only the .cpp files that state a list include this header.

#include "common/core/zPhysicalUnit.h"
#include "common/core/zTypes.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializer.h"

#include <bit>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

struct zSMemberRow;
class zCKeptValues;

// Saves or loads one row of the object.
using zFnMemberSave = bool (*)(zISerializer& serializer, void* object, const zSMemberRow& row);
// Declares the row's member record to the meta class.
using zFnMemberDeclare = zCMetaMember* (*)(zCMetaClass* meta, const zSMemberRow& row);
// Without keep, puts a field back to its type's default value (false when the type cannot be
// assigned so); with keep, keeps the field's value there (zCKeptValues::Keep).
using zFnMemberReset = bool (*)(void* object, const zSMemberRow& row, zCKeptValues* keep);
// Saves or loads a version word stored in the record: the value to write in, the value read out.
using zFnVersionWord = bool (*)(zISerializer& serializer, zUInt32& version, zSz name);

struct zSMemberRow {
  zSz pszName;                  // the saved name and the meta field's name; "Getter/Setter" for properties
  zUInt32 uId;                  // fixed member id, or 0 for the automatic one
  zSz pszLabel;                 // shown label, or null for the generated one
  zUInt32 uOffset;              // fields: place of the value in the object, in bytes
  zFnMemberSave pfnSave;        // null: not saved
  zFnMemberDeclare pfnDeclare;  // null: no meta record
  zFnMemberReset pfnReset = nullptr;  // fields: back to the type's default value, or kept aside
  zUInt16 u16SinceMinor = 0;    // read only from files that stored the class at this minor or later
  zUInt16 u16BeforeMinor = 0;   // not 0: read only from files older than this minor, never written
  const zSPhysicalUnit* pUnit = nullptr;  // the value unit the editor shows, or none
  zSz pszGroup = nullptr;       // the editor's group, or null for the pending one
  zSz pszIcon = nullptr;        // the member's icon, or null for the default one
  zFnVersionWord pfnVersionWord = nullptr;  // a version word (uOffset holds the one written)
  zUInt16 u16ShownAt = 0xFFFF;  // the place among the meta members, or 0xFFFF for the row's own
  bool bDataPassOnly = false;   // saved and read only in the data pass
  bool bClearedWhenOlder = false;  // a file older than u16SinceMinor leaves the field at its default
  zUInt32 uClearedFlags = 0;    // member flag bits the editor's panel wants cleared on the meta record
};

struct zSMemberList {
  const zSMemberRow* pRows;
  zUInt32 uCount;
  zUInt32 uClassId;  // the class whose stored version decides the versioned rows
};

// Every saved row of the list in order; the first failure ends it with false, and names its row in
// failedRow when one is given.
bool zSerializeMemberList(zISerializer& serializer, void* object, const zSMemberList& list, zSz* failedRow = nullptr);
// Declares the fields and properties of the list, in list order.
void zDeclareMemberList(zCMetaClass* meta, const zSMemberList& list);

// What a load may change of an object, kept aside while the load reads in place: a load that fails
// puts it back (PutBack), one that works lets it go. A value whose type can be copied and assigned
// (or written over by its own AssignFrom) is kept whole, an array item by item; any other through
// the saved fields of its member lists, its reflected parents' first, each kept by the same rule,
// so that a class whose members are linked by address, or that holds its place in an owner, is
// kept as well as a plain record. What a step row writes is not kept: a step writes only fields
// that rows of the list name, or the class keeps its own. The objects an owner holds as links
// (Z_OWNED_STEP) are not copied: the load reads into the emptied array, a failure lets go of what
// it read (zLetGoOfClaimedRead, so that nothing the loader's table destroys is destroyed twice)
// and hands the kept ones back, and a load that works destroys the kept ones.
class zCKeptValues {
 public:
  zCKeptValues() = default;
  zCKeptValues(const zCKeptValues&) = delete;
  zCKeptValues& operator=(const zCKeptValues&) = delete;
  ~zCKeptValues();

  // False when the value's type can neither be copied and assigned nor kept by its member list.
  template <class M>
  bool Keep(M& value);
  // An owning array of links (zCTArray<E*>, or a fixed array of them), emptied for the load.
  template <class M>
  void KeepOwned(M& items);
  // The saved fields of one list of the object (not its parents').
  void KeepMembers(void* object, const zSMemberList& list);
  // Every kept value back where it was, the last kept first, after the failed load of the loader.
  void PutBack(zISerializer& loader);

 private:
  struct zSKept {
    void* m_pValue;
    void* m_pCopy;
    // Moves the copy into the value (if any, after the loader's failed load) and frees it.
    void (*m_pfnGive)(void* value, void* copy, zISerializer* loader);
  };
  std::vector<zSKept> m_aKept;
};

inline zSMemberRow zSince(zUInt16 minor, zSMemberRow row) {
  row.u16SinceMinor = minor;
  return row;
}
// zSince, and a file older than that leaves the field at its type's default value.
inline zSMemberRow zSinceOrCleared(zUInt16 minor, zSMemberRow row) {
  row.u16SinceMinor = minor;
  row.bClearedWhenOlder = true;
  return row;
}
inline zSMemberRow zOnlyBefore(zUInt16 minor, zSMemberRow row) {
  row.u16BeforeMinor = minor;
  return row;
}
// Saves and reads the row under another name (a step under the name of what it reads).
inline zSMemberRow zNamed(zSz name, zSMemberRow row) {
  row.pszName = name;
  return row;
}
// Saves and reads the row only in the data pass (values that only the object data carries).
inline zSMemberRow zOnlyInDataPass(zSMemberRow row) {
  row.bDataPassOnly = true;
  return row;
}
// Declares the row's meta record at this place (rows without one keep their place in the list).
inline zSMemberRow zShownAt(zUInt16 place, zSMemberRow row) {
  row.u16ShownAt = place;
  return row;
}
inline zSMemberRow zShownAsAngles(zSMemberRow row) {
  row.pUnit = &zUnitRadian;
  return row;
}
// Clears member flag bits on the row's meta record (what the bits mean belongs to the property panel).
inline zSMemberRow zFlagsCleared(zUInt32 flags, zSMemberRow row) {
  row.uClearedFlags |= flags;
  return row;
}
// The editor's group, icon and unit of a row; a null text or unit leaves that one as it was.
inline zSMemberRow zShownAs(zSz group, zSz icon, const zSPhysicalUnit* unit, zSMemberRow row) {
  if (group) row.pszGroup = group;
  if (icon) row.pszIcon = icon;
  if (unit) row.pUnit = unit;
  return row;
}

// ---------------------------------------------------------------------------------------------------
// The member routine of each kind of value: one value, one nesting level below the caller's.

inline bool zSerializeMemberValue(zISerializer& s, zFloat& v, zSz name) { return zSerializeFloatMember(s, v, name); }
inline bool zSerializeMemberValue(zISerializer& s, zUInt32& v, zSz name) { return zSerializeUIntMember(s, v, name); }
inline bool zSerializeMemberValue(zISerializer& s, zUInt64& v, zSz name) { return zSerializeUInt64Member(s, v, name); }
inline bool zSerializeMemberValue(zISerializer& s, zInt32& v, zSz name) { return zSerializeIntMember(s, v, name); }
inline bool zSerializeMemberValue(zISerializer& s, bool& v, zSz name) { return zSerialize(s, v, name); }
inline bool zSerializeMemberValue(zISerializer& s, zCString& v, zSz name) { return zSerialize(s, v, name); }
inline bool zSerializeMemberValue(zISerializer& s, zUInt8& v, zSz name) {
  zAddIndent(s, 1);
  const bool ok = s.UChar(v, name);
  zAddIndent(s, -1);
  return ok;
}
template <zColorRecord T>
bool zSerializeMemberValue(zISerializer& s, T& v, zSz) {
  return zSerializeColorMember(s, v);
}
// A record names its own fields; the holder gives it no name.
template <zSerializableRecord T>
  requires(!zColorRecord<T>)
bool zSerializeMemberValue(zISerializer& s, T& v, zSz) {
  return zSerializeRecordMember(s, v);
}
template <class T>
bool zSerializeMemberValue(zISerializer& s, zCTArray<T>& v, zSz) {
  return zSerialize(s, v);
}
// An object held by value, under the member's name with its class chain, one level deeper.
template <class T>
  requires std::is_base_of_v<zISerializable, T>
bool zSerializeMemberValue(zISerializer& s, T& v, zSz name) {
  return zSerializeObjectMember(s, v, name);
}
// A link to an object that another holds, one level deeper; a load takes only an object of T's
// class.
template <class T>
  requires std::is_base_of_v<zISerializable, T>
bool zSerializeMemberValue(zISerializer& s, T*& v, zSz name) {
  zAddIndent(s, 1);
  const bool ok = zTVectorItem<T*>::Serialize(s, v, name);
  zAddIndent(s, -1);
  return ok;
}
// Each element under the same name.
template <class T, zSize N>
bool zSerializeMemberValue(zISerializer& s, T (&v)[N], zSz name) {
  for (T& element : v) {
    if (!zSerializeMemberValue(s, element, name)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Row parts; the macros below use them with the class of the list as C.

// The byte offset of a member of C, also one declared in a base of C.
template <class C, class M>
zUInt32 zOffsetInClass(M C::*member) {
  static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "pointers to data members hold the offset");
  return zUInt32(std::bit_cast<std::ptrdiff_t>(member));
}

template <class M>
M& zMemberAt(void* object, const zSMemberRow& row) {
  return *reinterpret_cast<M*>(static_cast<char*>(object) + row.uOffset);
}

template <class M>
bool zTSaveField(zISerializer& s, void* object, const zSMemberRow& row) {
  return zSerializeMemberValue(s, zMemberAt<M>(object, row), row.pszName);
}

template <class M>
bool zTResetField(void* object, const zSMemberRow& row, zCKeptValues* keep) {
  if (keep) return keep->Keep(zMemberAt<M>(object, row));
  if constexpr (std::is_default_constructible_v<M> && std::is_move_assignable_v<M>) {
    zMemberAt<M>(object, row) = M{};
    return true;
  }
  return false;
}

template <class M, auto FRoutine>
bool zTSaveFieldWith(zISerializer& s, void* object, const zSMemberRow& row) {
  return FRoutine(s, zMemberAt<M>(object, row), row.pszName);
}

template <class M>
bool zTSerializeFixedArrayMember(zISerializer& s, M& array, zSz name) {
  return zSerializeFixedArrayMember(s, array, name);
}

template <class M>
bool zTSaveInPlace(zISerializer& s, void* object, const zSMemberRow& row) {
  return zMemberAt<M>(object, row).Serialize(s);
}

template <class V, auto... Init>
bool zTDropValue(zISerializer& s, void*, const zSMemberRow& row) {
  V dropped{Init...};
  return zSerializeMemberValue(s, dropped, row.pszName);
}

template <class W>
bool zTSerializeVersionWord(zISerializer& s, zUInt32& version, zSz name) {
  W word = W(version);
  if (!zSerializeMemberValue(s, word, name)) return false;
  // A negative word is older than any version.
  version = word < W(0) ? 0u : zUInt32(word);
  return true;
}

template <class C, auto FStep>
bool zTRunStep(zISerializer& s, void* object, const zSMemberRow&) {
  return FStep(s, *static_cast<C*>(object));
}

// The objects a step reads as owned links, kept aside by a whole load (zCKeptValues::KeepOwned);
// they have no default to go back to.
template <class M>
bool zTKeepOwned(void* object, const zSMemberRow& row, zCKeptValues* keep) {
  if (!keep) return false;
  keep->KeepOwned(zMemberAt<M>(object, row));
  return true;
}

template <class M>
zCMetaMember* zTDeclareField(zCMetaClass* meta, const zSMemberRow& row) {
  zCStringView name;
  name.SetSzFlags(row.pszName, true, false);
  return zNewMetaField<M>(meta, row.uId, name, row.uOffset);
}

// Replaces the objects an owner holds by copies of its own of the source's (made through the binary
// form, so that parts the objects own are copied too), destroying the ones it held; copying the
// pointers would leave two owners destroying the same objects. Empty slots stay empty. False, with
// the target unchanged, when a copy fails.
template <class E>
bool zAssignOwnedCopies(zCTArray<E*>& target, const zCTArray<E*>& source) {
  const auto destroyAll = [](zCTArray<E*>& items) {
    for (E* item : items)
      if (item) zDeleteInstance(*item->GetMetaClass(), item);
    items.Clear();
  };
  if (&target == &source) return true;
  zCTArray<E*> copies;
  for (E* item : source) {
    zISerializable* clone = nullptr;
    if (item && !zCloneThroughBinary(item, clone)) {
      destroyAll(copies);
      return false;
    }
    copies.Append(static_cast<E*>(clone));
  }
  destroyAll(target);
  target = static_cast<zCTArray<E*>&&>(copies);
  return true;
}

// The same for one owned object: the target holds a copy of its own, or null for null.
template <class E>
bool zAssignOwnedCopies(E*& target, E* const& source) {
  if (&target == &source) return true;
  zISerializable* clone = nullptr;
  if (source && !zCloneThroughBinary(source, clone)) return false;
  if (target) zDeleteInstance(*target->GetMetaClass(), target);
  target = static_cast<E*>(clone);
  return true;
}

// A vector of objects, or one object, that its holder owns (M is zCTArray<E*> or E*): a write gives
// the holder copies of its own (zAssignOwnedCopies), which the holder then adopts (its owner links)
// when it asks to.
template <class M>
class zTMetaOwnedField final : public zCMetaField {
 public:
  using Adopt = void (*)(void* holder);
  explicit zTMetaOwnedField(Adopt adopt) : m_pfnAdopt(adopt) {}

 protected:
  bool AssignValue(void* address, const void* value) const override {
    if (!zAssignOwnedCopies(*static_cast<M*>(address), *static_cast<const M*>(value))) return false;
    if (m_pfnAdopt) m_pfnAdopt(static_cast<char*>(address) - m_uOffset);
    return true;
  }

 private:
  Adopt m_pfnAdopt;
};

template <class M, auto FAdopt>
zCMetaMember* zTDeclareOwnedField(zCMetaClass* meta, const zSMemberRow& row) {
  zCStringView name;
  name.SetSzFlags(row.pszName, true, false);
  typename zTMetaOwnedField<M>::Adopt adopt = nullptr;
  if constexpr (!std::is_null_pointer_v<decltype(FAdopt)>) adopt = FAdopt;
  return zAttachMetaField(meta, new zTMetaOwnedField<M>(adopt), row.uId, name, row.uOffset, zTMetaTypeOf<M>());
}

// The setter of a property by the getter's value type, among overloads of the same name.
template <class C, class V>
auto zPickSetter(void (C::*setter)(const V&)) {
  return setter;
}
template <class C, class V>
auto zPickSetter(void (C::*setter)(V)) {
  return setter;
}

#define Z_GETTER_VALUE_(GETTER) std::remove_cvref_t<decltype(std::declval<const zTSelf&>().GETTER())>
#define Z_MEMBER_OFFSET_(MEMBER) zOffsetInClass<zTSelf, decltype(zTSelf::MEMBER)>(&zTSelf::MEMBER)

// A meta field saved under its own name.
#define Z_FIELD(MEMBER, ID, LABEL)                                                                      \
  zSMemberRow{#MEMBER, ID, LABEL, Z_MEMBER_OFFSET_(MEMBER), &zTSaveField<decltype(zTSelf::MEMBER)>,   \
              &zTDeclareField<decltype(zTSelf::MEMBER)>, &zTResetField<decltype(zTSelf::MEMBER)>}
// A meta field saved by ROUTINE(zISerializer&, M& value, zSz name).
#define Z_FIELD_WITH(MEMBER, ID, LABEL, ROUTINE)                                                             \
  zSMemberRow{#MEMBER, ID, LABEL, Z_MEMBER_OFFSET_(MEMBER), &zTSaveFieldWith<decltype(zTSelf::MEMBER), ROUTINE>, \
              &zTDeclareField<decltype(zTSelf::MEMBER)>, &zTResetField<decltype(zTSelf::MEMBER)>}
// A meta field inside a record member of the class (RECORD.MEMBER), saved and named "RECORD.MEMBER":
// the form of saved states whose fields were written from a record they hold.
#define Z_RECORD_FIELD(RECORD, MEMBER, ID, LABEL)                                                                \
  zSMemberRow{#RECORD "." #MEMBER, ID, LABEL,                                                                     \
              Z_MEMBER_OFFSET_(RECORD) + zOffsetInClass<decltype(zTSelf::RECORD), Z_RECORD_MEMBER_TYPE_(RECORD, MEMBER)>( \
                                             &decltype(zTSelf::RECORD)::MEMBER),                                  \
              &zTSaveField<Z_RECORD_MEMBER_TYPE_(RECORD, MEMBER)>, &zTDeclareField<Z_RECORD_MEMBER_TYPE_(RECORD, MEMBER)>, \
              &zTResetField<Z_RECORD_MEMBER_TYPE_(RECORD, MEMBER)>}
#define Z_RECORD_MEMBER_TYPE_(RECORD, MEMBER) decltype(decltype(zTSelf::RECORD)::MEMBER)
// A meta field saved in the counted fixed-array form (zSerializeFixedArray) under its own name.
#define Z_FIXED_ARRAY(MEMBER, ID, LABEL) \
  Z_FIELD_WITH(MEMBER, ID, LABEL, zTSerializeFixedArrayMember<decltype(zTSelf::MEMBER)>)
// A meta field that is not saved.
#define Z_SHOWN(MEMBER, ID, LABEL) \
  zSMemberRow{#MEMBER, ID, LABEL, Z_MEMBER_OFFSET_(MEMBER), nullptr, &zTDeclareField<decltype(zTSelf::MEMBER)>}
// A meta field, not saved, over a vector of objects or one object the class owns
// (zTMetaOwnedField); ADOPT(void* object) re-links the copies to their holder, or is nullptr.
#define Z_SHOWN_OWNED(MEMBER, ID, LABEL, ADOPT)                                                  \
  zSMemberRow{#MEMBER, ID, LABEL, Z_MEMBER_OFFSET_(MEMBER), nullptr,                            \
              &zTDeclareOwnedField<decltype(zTSelf::MEMBER), ADOPT>}
// A saved member without a meta record.
#define Z_SAVED(MEMBER) Z_SAVED_NAMED(MEMBER, #MEMBER)
#define Z_SAVED_NAMED(MEMBER, NAME) \
  zSMemberRow{NAME, 0, nullptr, Z_MEMBER_OFFSET_(MEMBER), &zTSaveField<decltype(zTSelf::MEMBER)>, nullptr, \
              &zTResetField<decltype(zTSelf::MEMBER)>}
// A member object saved in place by its own Serialize, at the holder's level and under no name of
// its own.
#define Z_SAVED_IN_PLACE(MEMBER)                                                                           \
  zSMemberRow{#MEMBER, 0, nullptr, Z_MEMBER_OFFSET_(MEMBER), &zTSaveInPlace<decltype(zTSelf::MEMBER)>, nullptr, \
              &zTResetField<decltype(zTSelf::MEMBER)>}
#define Z_SAVED_WITH(MEMBER, ROUTINE)                                                                      \
  zSMemberRow{#MEMBER, 0, nullptr, Z_MEMBER_OFFSET_(MEMBER), &zTSaveFieldWith<decltype(zTSelf::MEMBER), ROUTINE>, \
              nullptr, &zTResetField<decltype(zTSelf::MEMBER)>}
// A saved step over the whole object: STEP(zISerializer&, C& object).
#define Z_STEP(STEP) zSMemberRow{#STEP, 0, nullptr, 0, &zTRunStep<zTSelf, STEP>, nullptr}
// A step that reads the objects MEMBER owns as links (a zCTArray<E*>, or a fixed array of them)
// into the array a whole load empties for it.
#define Z_OWNED_STEP(MEMBER, STEP)                                                                          \
  zSMemberRow{#STEP, 0, nullptr, Z_MEMBER_OFFSET_(MEMBER), &zTRunStep<zTSelf, STEP>, nullptr,               \
              &zTKeepOwned<decltype(zTSelf::MEMBER)>}
// A value of TYPE that files hold under NAME and nothing reads any more: read and forgotten, and
// written as TYPE{} or TYPE{VALUE} (never, under zOnlyBefore).
#define Z_DROPPED(TYPE, NAME, ...) \
  zSMemberRow{NAME, 0, nullptr, 0, &zTDropValue<TYPE __VA_OPT__(, ) __VA_ARGS__>, nullptr}
// A version word stored in the record, of type TYPE (zUInt32 or zInt32), saved as NAME; VALUE is
// the version written.
#define Z_VERSION_WORD(TYPE, NAME, VALUE)                                                             \
  zSMemberRow{NAME, 0, nullptr, zUInt32(VALUE), nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, \
              &zTSerializeVersionWord<TYPE>}
// Meta properties, named "Getter/Setter" (or as given) and never saved.
#define Z_PROPERTY(GETTER, SETTER, ID, LABEL) Z_PROPERTY_NAMED(#GETTER, #SETTER, GETTER, SETTER, ID, LABEL)
#define Z_PROPERTY_NAMED(GETTER_NAME, SETTER_NAME, GETTER, SETTER, ID, LABEL)                                  \
  zSMemberRow{GETTER_NAME "/" SETTER_NAME, ID, LABEL, 0, nullptr,                                             \
              [](zCMetaClass* meta, const zSMemberRow& row) -> zCMetaMember* {                                 \
                return zNewMetaProperty<zTSelf>(meta, row.uId, zLiteral(GETTER_NAME), &zTSelf::GETTER,          \
                                                zLiteral(SETTER_NAME), zPickSetter<zTSelf, Z_GETTER_VALUE_(GETTER)>(&zTSelf::SETTER)); \
              }}
#define Z_READ_ONLY(GETTER, ID, LABEL)                                                                     \
  zSMemberRow{#GETTER, ID, LABEL, 0, nullptr, [](zCMetaClass* meta, const zSMemberRow& row) -> zCMetaMember* { \
                return zNewMetaProperty<zTSelf>(meta, row.uId, zLiteral(#GETTER), &zTSelf::GETTER, zEmptyViewA, nullptr); \
              }}

// T::GetMemberList(): the rows, made on the first call. A list may have no rows (a class that
// saves only what its parent saves); the empty row closing the array is not counted, and keeps
// such an array from having no elements.
#define Z_MEMBER_LIST(T, ...)                                                                                   \
  const zSMemberList& T::GetMemberList() {                                                                     \
    using zTSelf [[maybe_unused]] = T;                                                                         \
    static const zSMemberRow s_aRows[] = {__VA_ARGS__ __VA_OPT__(, ) zSMemberRow{}};                          \
    static const zSMemberList s_oList{s_aRows, zUInt32(sizeof(s_aRows) / sizeof(s_aRows[0]) - 1), T::kClassId}; \
    return s_oList;                                                                                            \
  }

// The parent's saved members first; a root and zISerializable itself have none.
template <class T>
bool zTSerializeParentMembers(zISerializer& serializer, T& object) {
  using Parent = typename T::zTReflectParent;
  if constexpr (std::is_same_v<Parent, zCNullClass>) {
    return true;
  } else {
    return object.Parent::Serialize(serializer);
  }
}

// The saved fields of the class's list and of its reflected parents' lists, kept aside.
template <class T>
void zTKeepMembers(zCKeptValues& kept, T& object) {
  using Parent = typename T::zTReflectParent;
  if constexpr (!std::is_same_v<Parent, zCNullClass> && requires { Parent::GetMemberList(); })
    zTKeepMembers<Parent>(kept, object);
  kept.KeepMembers(&object, T::GetMemberList());
}

template <class M>
bool zCKeptValues::Keep(M& value) {
  if constexpr (std::is_copy_constructible_v<M> && std::is_copy_assignable_v<M>) {
    m_aKept.push_back({&value, new M(value), [](void* to, void* copy, zISerializer*) {
                         M* kept = static_cast<M*>(copy);
                         if (to) *static_cast<M*>(to) = std::move(*kept);
                         delete kept;
                       }});
    return true;
  } else if constexpr (std::is_copy_constructible_v<M> && requires(M& to, const M& from) { to.AssignFrom(from); }) {
    // A value that is copied but written over only through its own form (a pointer by name).
    m_aKept.push_back({&value, new M(value), [](void* to, void* copy, zISerializer*) {
                         M* kept = static_cast<M*>(copy);
                         if (to) static_cast<M*>(to)->AssignFrom(*kept);
                         delete kept;
                       }});
    return true;
  } else if constexpr (std::is_array_v<M>) {
    bool all = true;
    for (auto& element : value) all = Keep(element) && all;
    return all;
  } else if constexpr (requires { M::GetMemberList(); }) {
    zTKeepMembers<M>(*this, value);
    return true;
  } else {
    return false;
  }
}

template <class M>
void zCKeptValues::KeepOwned(M& items) {
  if constexpr (std::is_array_v<M>) {
    for (auto& element : items) KeepOwned(element);
  } else {
    M* kept = new M(static_cast<M&&>(items));
    items.Clear();
    m_aKept.push_back({&items, kept, [](void* to, void* copy, zISerializer* loader) {
                         M* held = static_cast<M*>(copy);
                         if (to) {
                           M& read = *static_cast<M*>(to);
                           zLetGoOfClaimedRead(*loader, read);
                           read = static_cast<M&&>(*held);
                         } else {
                           for (auto* item : *held)
                             if (item) zDeleteInstance(*item->GetMetaClass(), item);
                         }
                         delete held;
                       }});
  }
}

#define Z_SERIALIZE_MEMBER_LIST(T)                                                             \
  bool T::Serialize(zISerializer& serializer) {                                                \
    return zTSerializeParentMembers(serializer, *this) && zSerializeMemberList(serializer, this, GetMemberList()); \
  }

// The parent's members and the list, as Z_SERIALIZE_MEMBER_LIST; with whole, what the load may
// change is kept first (zCKeptValues) and a failure puts it back, leaving the object as it was; a
// load that fails then calls onFailedLoad (zISerializer&, T&) when it is not null.
template <bool Whole, class T>
bool zTSerializeMembers(zISerializer& serializer, T& object, void (*onFailedLoad)(zISerializer&, T&)) {
  const auto walk = [&serializer](T& target) {
    return zTSerializeParentMembers(serializer, target) && zSerializeMemberList(serializer, &target, T::GetMemberList());
  };
  if (zIsSaving(serializer)) return walk(object);
  zCKeptValues kept;
  if constexpr (Whole) kept.Keep(object);
  const bool ok = walk(object);
  if (!ok) kept.PutBack(serializer);
  if (!ok && onFailedLoad) onFailedLoad(serializer, object);
  return ok;
}

// Read whole or not at all: a load that fails leaves the object as it was.
#define Z_SERIALIZE_MEMBER_LIST_WHOLE(T) \
  bool T::Serialize(zISerializer& serializer) { return zTSerializeMembers<true, T>(serializer, *this, nullptr); }
// A load that fails then calls ON_FAILED_LOAD(zISerializer&, T&), after the whole read or not.
#define Z_SERIALIZE_MEMBER_LIST_ELSE(T, ON_FAILED_LOAD) \
  bool T::Serialize(zISerializer& serializer) { return zTSerializeMembers<false, T>(serializer, *this, ON_FAILED_LOAD); }
#define Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(T, ON_FAILED_LOAD) \
  bool T::Serialize(zISerializer& serializer) { return zTSerializeMembers<true, T>(serializer, *this, ON_FAILED_LOAD); }
// A load that fails is reported as damaged input (zReportDamagedInput), naming WHAT; with WHOLE,
// a load that fails leaves the object as it was (zTSerializeMembers).
#define Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(T, WHAT)                                                        \
  bool T::Serialize(zISerializer& serializer) {                                                                 \
    return zTSerializeMembers<true, T>(serializer, *this,                                                       \
                                       [](zISerializer& loader, T&) { zReportDamagedInput(loader, WHAT); }); \
  }
// A load that fails is reported as damaged input (zReportDamagedInput), naming WHAT.
#define Z_SERIALIZE_MEMBER_LIST_REPORTED(T, WHAT)                                                      \
  bool T::Serialize(zISerializer& serializer) {                                                        \
    return zTSerializeMembers<false, T>(serializer, *this,                                             \
                                        [](zISerializer& loader, T&) { zReportDamagedInput(loader, WHAT); }); \
  }

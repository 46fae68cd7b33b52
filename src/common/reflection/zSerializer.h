#pragma once
// The serializer interface through which every object saves and loads itself, and the member
// routines that class Serialize routines call. Each typed operation takes the member's storage and
// its name (a zero-terminated text, possibly empty), carries exactly one value and answers false on
// failure; a failed load writes nothing back. Loaders ignore the names and take values in order.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/core/zUniqueId.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializable.h"
#include "platform/memory/zsysMemory.h"

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

// One entry of a scope record: the version that a file stored for one class of the chain of the
// object being read, found under the class id or under the class name (one entry serves both).
struct zSStoredClassEntry {
  zUInt32 m_uClassId;
  zCStringView m_sName;  // a meta class's name, which outlives every serializer
  zSStoredVersion m_oVersion;
};

class zISerializer {
 public:
  // Room for the scope records of objects read inside objects: a 31st nested object fails the load.
  static constexpr zUInt32 kMaxScopeDepth = 30;

  zISerializer() = default;
  zISerializer(const zISerializer&) = delete;
  zISerializer& operator=(const zISerializer&) = delete;

  // Removes the first occurrence of the object from the object table and the post-load list.
  virtual void ForgetObject(zISerializable* object);
  virtual ~zISerializer() = default;
  // True when writing, false when reading.
  virtual bool IsSaving() const = 0;
  // The answer to IsSaving of a serializer whose class fixed it when it was made (the engine's
  // savers, loaders and walks), so that zIsSaving needs no call through the table; None otherwise.
  enum class zEFixedSaving : zUInt8 { None, Saving, Loading };
  zEFixedSaving GetFixedSaving() const { return m_eFixedSaving; }
  // Saves or loads a whole object graph with its object table.
  virtual bool SerializeRoot(zISerializable* object, zSz name) = 0;
  virtual bool WritesText() const { return false; }
  // A saving pass that writes nothing: it only walks the objects (zCObjectCollector), before a save
  // or after a load. A member that a save changes on its object leaves it alone in a walk.
  virtual bool IsWalk() const { return false; }
  virtual void Comment(zSz text) {}
  // Nesting depth for the text formats: callers add +1 before each member and -1 after it. A
  // serializer that keeps no depth leaves this one, which marks it as such: the member routines
  // (zAddIndent) then stop telling it.
  virtual void AddIndent(zInt32 delta) { m_bIgnoresIndent = true; }
  bool IgnoresIndent() const { return m_bIgnoresIndent; }
  virtual bool Bytes(void* data, zUInt32 size, zSz name) = 0;
  // length: characters written when saving; the buffer's size, terminator included, when loading.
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
  // A pointer to another object of the graph: null, the root or an entry of the object table.
  virtual bool Link(zISerializable*& object, zSz name) = 0;
  virtual zSVersionPair GetFormatVersion(zSVersionPair& out) = 0;

  // What is left of a loader's input (bytes or characters); the largest value for savers and for
  // inputs that cannot tell. Counts read from input are bounded by it before anything is sized
  // for them, as every stored item takes at least one unit of input.
  virtual zUInt64 GetRemainingInput() { return ~zUInt64(0); }
  // The next count bytes of a loader's input as stored, taken at once, for records that decode
  // themselves (zTRawRecord); null, nothing taken, unless the loader stores values as raw
  // little-endian bytes and holds that many in memory.
  virtual const zUInt8* TakeRawInput(zUInt32 count) { return nullptr; }
  // Whether a saver takes the records that encode themselves (zTRawRecord) as their stored bytes,
  // many at once through PutRawOutput, instead of one call per value: only one that writes values
  // as raw little-endian bytes, or that only walks past them.
  bool TakesRawOutput() const { return m_eRawOutput != zERawOutput::None; }
  // Stores the encoded records' bytes; false when they could not all be stored.
  virtual bool PutRawOutput(const zUInt8* bytes, zUInt32 count) { return false; }
  // Whether a saver that takes raw output only walks past it (a pass that finds the objects and
  // counts bytes): records then hand over their size alone, with no bytes, and are not encoded.
  bool WalksPastRawOutput() const { return m_eRawOutput == zERawOutput::WalkPast; }

  // The version that the file stored for a class of the chain of the object being read, from the
  // top scope record; asked by a loading Serialize routine for its own class or a parent. While
  // saving it is the class's current version. A class that the file stored nothing for answers
  // 0.0 and fails the load: reading on with a made-up version would misplace every later value.
  virtual zSStoredVersion GetStoredClassVersion(zUInt32 classId);
  // The same by class name; found false (and 0.0) when the top record holds no entry for it.
  zSStoredVersion GetStoredClassVersionByName(const zCStringView& className, bool* found = nullptr) const;

  // A loader pushes one record pair for each object it begins to read and pops it when the object
  // is finished, whether or not the read succeeded. Push answers false when all records are in use.
  bool PushStoredClassScopes() {
    if (m_uScopeCount >= kMaxScopeDepth) return false;
    // Records are reused from object to object: emptied, their storage kept.
    m_aScopes[m_uScopeCount++].SetCount(0);
    return true;
  }
  void PopStoredClassScopes() {
    if (m_uScopeCount > 0) --m_uScopeCount;
  }
  // Records a stored version in the top record pair; newer entries for a key hide older ones.
  void RecordStoredClassVersion(zUInt32 classId, const zCStringView& className, zSStoredVersion version);

  // The end of a load: OnLoaded for the root when it asks for it, for every object of the post-load
  // list in order, then for every object of the table that asks for it (a table object that asks is
  // thus told twice, as the engine's loaders always did); then the post-load list is released.
  void NotifyLoaded();

  // Set by operations that cannot answer false themselves; a loader fails the object being read.
  bool HasFailed() const { return m_bFailed; }
  void MarkFailed() { m_bFailed = true; }

  // The path with which the file was opened.
  const zCString& GetFileName() const { return m_sFileName; }
  // Loaders record the path they open unless the caller named the source already.
  void SetFileNameIfEmpty(const zCStringView& path) {
    if (m_sFileName.IsEmpty()) m_sFileName = path;
  }

  // Loaders give the object of a load that fails back as it was before the load (zCLoadSnapshot).
  // The loader that gives it back keeps no copy of its own, and tells the object OnLoaded only
  // when it made the objects it links anew: it was told already when it got its values.
  bool IsRestoring() const { return m_bRestoring; }
  void SetRestoring(bool on) { m_bRestoring = on; }
  // An object that the caller has just made as an object of the given class (zNewInstance, or a
  // variable of that very class) and not changed since, named for the next load into it: when that
  // load fails the object is made again in place (the class's destructor, then its constructor)
  // instead of being read back from a copy. The copy costs a save before the load and a load after
  // a failure, most of the time of a load that fails early; an object read aside (a clone, a file
  // read into a second object) is fresh. The class is the caller's word: an object's own answer
  // may be a reflected base of its class. The loader forgets both once the load has begun.
  void SetFreshTarget(zISerializable* object, const zCMetaClass* madeBy) {
    m_pFreshTarget = object;
    m_pFreshTargetClass = madeBy;
  }
  zISerializable* GetFreshTarget() const { return m_pFreshTarget; }
  const zCMetaClass* GetFreshTargetClass() const { return m_pFreshTargetClass; }

  // A graph load asked to leave out damaged records goes on past a table object whose record
  // fails: the object is destroyed, the links to it read as null, and one line tells which record
  // it was. Only a loader that can find where a failed record ends does so (the text loader: its
  // records are framed by brace lines); the binary form has no record lengths, and its graphs
  // still fail as a whole. Off unless the caller asks.
  bool DropsDamagedRecords() const { return m_bDropDamagedRecords; }
  void SetDropsDamagedRecords(bool on) { m_bDropDamagedRecords = on; }

  // The member at which a load stopped: the first member-list row that failed since the loader
  // last forgot it (at the start of each record), so that the line about a record that fails
  // without a word of its own can name the member.
  // zReportDamagedInput names it after what it tells.
  void NoteFailedMember(zUInt32 classId, zSz member) {
    if (m_pszFailedMember) return;
    m_pszFailedMember = member;
    m_uFailedMemberClass = classId;
  }
  zSz GetFailedMember() const { return m_pszFailedMember; }
  zUInt32 GetFailedMemberClass() const { return m_uFailedMemberClass; }
  void ForgetFailedMember() const { m_pszFailedMember = nullptr; }

  zISerializable* GetRoot() const { return m_pRoot; }
  zCTArray<zISerializable*>& GetObjectTable() { return m_aObjectTable; }
  zCTArray<zISerializable*>& GetPostLoadList() { return m_aPostLoad; }

  // Objects that own what they link (a signal owns its calls; a list that is loaded is handed to
  // its caller) claim each linked object while they load, for the table object or root whose
  // record is being read. An object has at most one owner, is never the root and never owns one
  // of its own owners: no file can have an object destroyed twice, or by itself. False, with
  // nothing recorded, for a claim that would break that; true for null.
  bool ClaimLinkedObject(zISerializable* object);
  // The table object or root that claimed the object; null when none did.
  zISerializable* GetLinkOwner(const zISerializable* object) const;
  // Whether a load that fails destroys the table object itself (zDiscardObjectTable): one claimed
  // for the root, or by no one, goes with the table; one claimed for a table object goes with that
  // object, that is with whatever in it holds the claimed one.
  bool DestroysWithTable(const zISerializable* object) const;

 protected:
  // How a saver takes raw output (TakesRawOutput, WalksPastRawOutput), set by its constructor: a
  // fixed answer, asked for every array saved, where a call through the table cost more than the
  // answer.
  enum class zERawOutput : zUInt8 { None, Bytes, WalkPast };
  void SetRawOutput(zERawOutput kind) { m_eRawOutput = kind; }
  // For a class whose IsSaving (final) always answers saving.
  void FixSaving(bool saving) { m_eFixedSaving = saving ? zEFixedSaving::Saving : zEFixedSaving::Loading; }

  // Set by a loader to the table object or root whose record it reads.
  zISerializable* m_pClaimant = nullptr;
  std::unordered_map<const zISerializable*, zISerializable*> m_oLinkOwners;
  zCString m_sFileName;
  zUInt32 m_uScopeCount = 0;
  zCTArray<zSStoredClassEntry> m_aScopes[kMaxScopeDepth];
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

  // The two passes: the data pass (m_bFlag0) carries settings and level data, the state pass
  // (m_bFlag2) the run-time state that the state save keeps.
  bool IsDataPass() const { return m_bFlag0; }
  bool IsStatePass() const { return m_bFlag2; }

 private:
  bool m_bFailed = false;
  bool m_bIgnoresIndent = false;
  bool m_bRestoring = false;
  zISerializable* m_pFreshTarget = nullptr;
  const zCMetaClass* m_pFreshTargetClass = nullptr;
  bool m_bDropDamagedRecords = false;
  // Forgotten by the report functions, which see the loader as const.
  mutable zSz m_pszFailedMember = nullptr;
  zUInt32 m_uFailedMemberClass = 0;
  zERawOutput m_eRawOutput = zERawOutput::None;
  zEFixedSaving m_eFixedSaving = zEFixedSaving::None;
};

// Whether the serializer is saving: the answer its class fixed, without a call through the table
// (the array and link routines ask it for every array and link they serialize), else IsSaving.
inline bool zIsSaving(const zISerializer& serializer) {
  switch (serializer.GetFixedSaving()) {
    case zISerializer::zEFixedSaving::Saving:
      return true;
    case zISerializer::zEFixedSaving::Loading:
      return false;
    case zISerializer::zEFixedSaving::None:
      break;
  }
  return serializer.IsSaving();
}

// One nesting step told to the serializer, unless it keeps no depth: half of the calls that a
// member walk makes are these, and a call through the table that does nothing cost as much as
// reading or writing a value.
inline void zAddIndent(zISerializer& serializer, zInt32 delta) {
  if (!serializer.IgnoresIndent()) serializer.AddIndent(delta);
}

namespace zVectorDetail {

// The operation one nesting level below the caller's.
template <class F>
bool OneLevelDeeper(zISerializer& serializer, F operation) {
  zAddIndent(serializer, 1);
  const bool ok = operation();
  zAddIndent(serializer, -1);
  return ok;
}

}  // namespace zVectorDetail

// Claims, after a load, every object of an owning array of links (zISerializer::ClaimLinkedObject).
// On a refused claim the array keeps only the objects claimed before it, its owner destroys those
// alone, and the load fails. Nothing happens while saving.
template <class T>
bool zClaimLinkedObjects(zISerializer& serializer, zCTArray<T*>& objects) {
  if (zIsSaving(serializer)) return true;
  for (zUInt32 i = 0; i < objects.GetCount(); ++i) {
    if (!serializer.ClaimLinkedObject(objects[i])) {
      objects.Truncate(i);
      return false;
    }
  }
  return true;
}

// The same for an owning single link, which is cleared when its claim is refused.
template <class T>
bool zClaimLinkedObject(zISerializer& serializer, T*& object) {
  if (zIsSaving(serializer) || serializer.ClaimLinkedObject(object)) return true;
  object = nullptr;
  return false;
}

// The version rule of stored classes: the same major, and a minor not above the current one. Older
// minor versions load (the class reads only what they had); newer ones and other majors do not.
inline bool zIsStoredVersionReadable(const zSStoredVersion& stored, const zSVersionPair& current) {
  return stored.m_uMajor == current.m_u16Major && stored.m_uMinor <= current.m_u16Minor;
}

// Tells the person who loads a file why it failed: the data of the class was written by a program
// that has a newer (or another major) version of it. Written to the error output.
void zReportUnreadableStoredVersion(const zISerializer& loader, const zCMetaClass& meta, const zSStoredVersion& stored);

// Walks the object's class chain from its own class to the root, calling
//   visit(const zCString& name, zUInt32 classId, zUInt32 major, zUInt32 minor) -> bool
// with each class's current version; the first false answer ends the walk with false.
template <class FVisit>
bool zWriteClassChain(const zISerializable& object, FVisit&& visit) {
  for (const zCMetaClass* meta = object.GetMetaClass(); meta; meta = meta->GetParent()) {
    const zSVersionPair version = meta->GetVersion();
    if (!visit(meta->GetName(), meta->GetId(), zUInt32(version.m_u16Major), zUInt32(version.m_u16Minor))) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Member routines: one typed operation one nesting level below the caller's. The plain ones are
// inline: every member of every object saved, walked or loaded goes through one.

inline bool zSerializeUIntMember(zISerializer& serializer, zUInt32& value, zSz name) {
  return zVectorDetail::OneLevelDeeper(serializer, [&] { return serializer.UInt32(value, name); });
}
inline bool zSerializeUInt64Member(zISerializer& serializer, zUInt64& value, zSz name) {
  return zVectorDetail::OneLevelDeeper(serializer, [&] { return serializer.UInt64(value, name); });
}
inline bool zSerializeFloatMember(zISerializer& serializer, zFloat& value, zSz name) {
  return zVectorDetail::OneLevelDeeper(serializer, [&] { return serializer.Float(value, name); });
}
bool zSerializeIntMember(zISerializer& serializer, zInt32& value, zSz name);
bool zSerialize(zISerializer& serializer, zInt32& value, zSz name);
inline bool zSerialize(zISerializer& serializer, bool& value, zSz name) {
  return zVectorDetail::OneLevelDeeper(serializer, [&] { return serializer.Bool(value, name); });
}
inline bool zSerialize(zISerializer& serializer, zCString& value, zSz name) {
  return zVectorDetail::OneLevelDeeper(serializer, [&] { return serializer.String(value, name); });
}
// Carried as a 32-bit value; the low 16 bits are stored back after a successful read.
bool zSerializeUInt16(zISerializer& serializer, zUInt16& value, zSz name);
// "m_u16Major", then "m_u16Minor"; stops at the first failure.
bool zSerializeVersionPair(zISerializer& serializer, zSVersionPair& value);
// "m_u32Val1" to "m_u32Val4", each one level deeper; stops at the first failure.
bool zSerialize(zISerializer& serializer, zCUniqueId& value);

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
    zAddIndent(serializer, 1);
    const bool ok = serializer.Float(*channels[i], kNames[i]);
    zAddIndent(serializer, -1);
    if (!ok) return false;
  }
  color = copy;
  return true;
}

template <zColorRecord TColor>
bool zSerializeColorMember(zISerializer& serializer, TColor& color) {
  zAddIndent(serializer, 1);
  const bool ok = zSerialize(serializer, color);
  zAddIndent(serializer, -1);
  return ok;
}

// ---------------------------------------------------------------------------------------------------
// Members of record type (vectors, integer pairs, quaternions, matrices ...): the record's own
// field routine, one nesting level below the caller's, without a name of the member itself.

// A value type with its own field routine that is not a serializable object.
template <class T>
concept zSerializableRecord = requires(T& record, zISerializer& serializer) {
  { record.Serialize(serializer) } -> std::same_as<bool>;
} && !std::is_base_of_v<zISerializable, T>;

template <zSerializableRecord T>
bool zSerializeRecordMember(zISerializer& serializer, T& record) {
  zAddIndent(serializer, 1);
  const bool ok = record.Serialize(serializer);
  zAddIndent(serializer, -1);
  return ok;
}

// "m_fX", "m_fY", "m_fZ".
template <zSerializableRecord T>
bool zSerializeVec3Member(zISerializer& serializer, T& vector) {
  return zSerializeRecordMember(serializer, vector);
}

template <zSerializableRecord T>
  requires(!zColorRecord<T>)
bool zSerialize(zISerializer& serializer, T& record) {
  return zSerializeRecordMember(serializer, record);
}

// A record of four floats "m_fX", "m_fY", "m_fZ", "m_fW", whatever its own routine does.
template <class T>
concept zXyzwRecord = requires(T r) {
  { r.m_fX } -> std::same_as<zFloat&>;
  { r.m_fY } -> std::same_as<zFloat&>;
  { r.m_fZ } -> std::same_as<zFloat&>;
  { r.m_fW } -> std::same_as<zFloat&>;
};

template <zXyzwRecord T>
bool zSerializeXyzw(zISerializer& serializer, T& record) {
  zAddIndent(serializer, 1);
  const bool ok = zSerializeFloatMember(serializer, record.m_fX, "m_fX") && zSerializeFloatMember(serializer, record.m_fY, "m_fY") &&
                  zSerializeFloatMember(serializer, record.m_fZ, "m_fZ") && zSerializeFloatMember(serializer, record.m_fW, "m_fW");
  zAddIndent(serializer, -1);
  return ok;
}

// ---------------------------------------------------------------------------------------------------
// Array members: "Vector.Length", then each item under "Vector.Item[%d]". The element kind decides
// which operation carries one item, how an item is made before it is read and whether the item
// name is written:
//   link            T* (T a serializable class)  Link           null; the target is never touched
//   embedded object T  (a serializable class)    Object         default-constructed in place
//   float, unsigned zFloat, zUInt32              Float, UInt32  0
//   string          zCString, zCStringW          String, WideString (binary format only)
//   structure       a record with its own field routine, which names its own fields

template <class T>
struct zTVectorItem {
  static constexpr bool kNamed = false;
  static bool Serialize(zISerializer& serializer, T& item, zSz name) { return item.Serialize(serializer); }
};

template <class T>
  requires std::is_base_of_v<zISerializable, T>
struct zTVectorItem<T> {
  static constexpr bool kNamed = true;
  static bool Serialize(zISerializer& serializer, T& item, zSz name) { return serializer.Object(&item, name); }
};

template <class T>
  requires std::is_base_of_v<zISerializable, T>
struct zTVectorItem<T*> {
  static constexpr bool kNamed = true;
  static bool Serialize(zISerializer& serializer, T*& item, zSz name) {
    zISerializable* target = item;
    if (!serializer.Link(target, name)) return false;
    if (zIsSaving(serializer)) {
      // Savers leave the link alone; the walks after a failed load clear it or point it back to
      // the object it named before (an object of the same class).
      item = static_cast<T*>(target);
      return true;
    }
    // A link names any object of the file: only one of the element's class may be stored in a
    // typed pointer.
    if (target) {
      const zCMetaClass* meta = target->GetMetaClass();
      if (!meta || !meta->IsKindOf(T::GetStaticMetaClass())) return false;
    }
    item = static_cast<T*>(target);
    return true;
  }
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
struct zTVectorItem<bool> {
  static constexpr bool kNamed = true;
  static bool Serialize(zISerializer& serializer, bool& item, zSz name) { return serializer.Bool(item, name); }
};

template <>
struct zTVectorItem<zInt32> {
  static constexpr bool kNamed = true;
  static bool Serialize(zISerializer& serializer, zInt32& item, zSz name) { return serializer.Int32(item, name); }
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

// A record whose binary form has a fixed length (kBytes, 0 for a record without one): Decode takes
// it from the stored bytes as the record's own field routine reads it from a binary loader. A
// vector of them loads from one span of input when the loader can hand it over whole, instead of
// one read per value. A record may also give DecodeSpan(in, count, out), which writes every byte
// of count items into memory that holds no items yet: the vector then skips making each item
// before it is read over, which cost more than the reading. A DecodeSpan with a fourth argument,
// a pointer to what its decode notes of the items, hands that to a load that asks for it.
template <class T>
struct zTRawRecord {
  static constexpr zUInt32 kBytes = 0;
};

// What a load that asks for nothing is handed.
struct zSNoRawFacts {};

// Whether the stored little-endian bytes of plain values are their bytes in memory, so that a run
// of them is one copy.
inline constexpr bool zRAW_BYTES_ARE_MEMORY = std::endian::native == std::endian::little;

// The stored forms of the values a raw record holds: little-endian 32-bit words.
inline zUInt32 zRawUInt32(const zUInt8* in) {
  return zUInt32(in[0]) | zUInt32(in[1]) << 8 | zUInt32(in[2]) << 16 | zUInt32(in[3]) << 24;
}
inline zFloat zRawFloat(const zUInt8* in) {
  const zUInt32 bits = zRawUInt32(in);
  zFloat value;
  std::memcpy(&value, &bits, 4);
  return value;
}
inline void zPutRawUInt32(zUInt32 value, zUInt8* out) {
  out[0] = zUInt8(value);
  out[1] = zUInt8(value >> 8);
  out[2] = zUInt8(value >> 16);
  out[3] = zUInt8(value >> 24);
}
inline void zPutRawFloat(zFloat value, zUInt8* out) {
  zUInt32 bits;
  std::memcpy(&bits, &value, 4);
  zPutRawUInt32(bits, out);
}

// count items made of nothing but 32-bit words (records of words, or the words themselves) from
// their stored bytes, into memory that holds no items yet.
template <class T>
void zDecodeRawWords(const zUInt8* in, zSize count, T* out) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0);
  if constexpr (zRAW_BYTES_ARE_MEMORY) {
    if (count != 0) std::memcpy(static_cast<void*>(out), in, count * sizeof(T));
  } else {
    zUInt32 words[sizeof(T) / 4];
    for (zSize i = 0; i < count; ++i) {
      for (zSize w = 0; w < sizeof(T) / 4; ++w) words[w] = zRawUInt32(in + (i * sizeof(T) + w * 4));
      std::memcpy(static_cast<void*>(out + i), words, sizeof(T));
    }
  }
}

// The plain values a vector holds, stored as the binary loader reads them one by one.
template <>
struct zTRawRecord<zFloat> {
  static constexpr zUInt32 kBytes = 4;
  static void Decode(const zUInt8* in, zFloat& value) { value = zRawFloat(in); }
  static void DecodeSpan(const zUInt8* in, zSize count, zFloat* out) { zDecodeRawWords(in, count, out); }
  static void Encode(const zFloat& value, zUInt8* out) { zPutRawFloat(value, out); }
  // Encode writes the value's own bytes (little-endian words).
  static constexpr bool kEncodesAsMemory = zRAW_BYTES_ARE_MEMORY;
};
template <>
struct zTRawRecord<zUInt32> {
  static constexpr zUInt32 kBytes = 4;
  static void Decode(const zUInt8* in, zUInt32& value) { value = zRawUInt32(in); }
  static void DecodeSpan(const zUInt8* in, zSize count, zUInt32* out) { zDecodeRawWords(in, count, out); }
  static void Encode(const zUInt32& value, zUInt8* out) { zPutRawUInt32(value, out); }
  // Encode writes the value's own bytes (little-endian words).
  static constexpr bool kEncodesAsMemory = zRAW_BYTES_ARE_MEMORY;
};
template <>
struct zTRawRecord<zInt32> {
  static constexpr zUInt32 kBytes = 4;
  static void Decode(const zUInt8* in, zInt32& value) { value = zInt32(zRawUInt32(in)); }
  static void DecodeSpan(const zUInt8* in, zSize count, zInt32* out) { zDecodeRawWords(in, count, out); }
  static void Encode(const zInt32& value, zUInt8* out) { zPutRawUInt32(zUInt32(value), out); }
  // Encode writes the value's own bytes (little-endian words).
  static constexpr bool kEncodesAsMemory = zRAW_BYTES_ARE_MEMORY;
};

// The word that opens an object record of the binary format. Before arrays had a form of their
// own they were saved as a nested collection object, so the word stands where the length is read.
inline constexpr zUInt32 zVECTOR_OLD_LAYOUT_WORD = 0xAABB1111;

namespace zVectorDetail {

// Item names "<array>[<index>]" built in place: the array's name is copied once and each item
// rewrites only its index. An array of floats names every item, and formatting each name through
// the C library cost more than the binary format's whole write of the array. The text stays within
// 2,047 characters, as zCFormattedText's would (a longer name is cut to leave the index room), and
// takes nothing from the heap.
class zCIndexedName {
 public:
  explicit zCIndexedName(zSz name) {
    static constexpr zUInt32 kIndexRoom = sizeof("[4294967295]");
    while (name && name[m_uHead] && m_uHead + kIndexRoom < sizeof(m_acText)) {
      m_acText[m_uHead] = name[m_uHead];
      ++m_uHead;
    }
  }
  zSz Get(zUInt32 index) {
    char digits[10];
    int n = 0;
    do {
      digits[n++] = char('0' + index % 10);
      index /= 10;
    } while (index != 0);
    char* out = m_acText + m_uHead;
    *out++ = '[';
    while (n > 0) *out++ = digits[--n];
    *out++ = ']';
    *out = 0;
    return m_acText;
  }

 private:
  char m_acText[2048];
  zUInt32 m_uHead = 0;
};

template <class T>
concept zCRawEncodable = zTRawRecord<T>::kBytes != 0 && requires(const T& value, zUInt8* out) { zTRawRecord<T>::Encode(value, out); };

// The items of a saved vector as the stored bytes of their raw records, a stack buffer at a time.
// A loaded array that fills a huge page or more is sized to end where the heap's whole huge pages
// end. The doubling rule put the last 400 KB of 200,000 triangles (2.4 MB in a 3.1 MB block) on
// small pages, and on a virtual machine the first store to each of them cost more than the rest of
// the array's load. The capacity is at least what the items need and adds less than a huge page to
// them; an array below a huge page would pay a whole one for it, and keeps the doubling rule.
template <class T>
void ReserveWholeHugePages(zCTArray<T>& vector, zUInt32 count) {
  const zSize bytes = zSize(count) * sizeof(T);
  if (bytes < zsys::HugePageSize() || vector.GetCapacity() >= count) return;
  const zSize items = zHeapWholeHugePagesCapacity(bytes) / sizeof(T);
  vector.SetCapacity(items > count && items <= ~zUInt(0) ? zUInt(items) : count);
}

template <class T>
bool PutRawRecords(zISerializer& serializer, const zCTArray<T>& vector) {
  constexpr zUInt32 kBytes = zTRawRecord<T>::kBytes;
  constexpr zUInt32 kPerBuffer = 1024 / kBytes;
  if (serializer.WalksPastRawOutput()) {
    // In pieces that fit the count's 32 bits.
    for (zUInt32 at = 0; at < vector.GetCount(); at += kPerBuffer) {
      const zUInt32 left = vector.GetCount() - at;
      if (!serializer.PutRawOutput(nullptr, (left < kPerBuffer ? left : kPerBuffer) * kBytes)) return false;
    }
    return true;
  }
  if constexpr (requires { zTRawRecord<T>::kEncodesAsMemory; }) {
    // The items' bytes are their stored bytes: handed over as they lie, in pieces that fit the
    // count's 32 bits.
    if constexpr (zTRawRecord<T>::kEncodesAsMemory) {
      constexpr zUInt32 kPerPiece = 0x40000000u / kBytes;
      for (zUInt32 at = 0; at < vector.GetCount(); at += kPerPiece) {
        const zUInt32 left = vector.GetCount() - at;
        const zUInt32 n = left < kPerPiece ? left : kPerPiece;
        if (!serializer.PutRawOutput(reinterpret_cast<const zUInt8*>(vector.GetItems() + at), n * kBytes)) return false;
      }
      return true;
    }
  }
  zUInt8 buffer[kPerBuffer * kBytes];
  for (zUInt32 at = 0; at < vector.GetCount();) {
    const zUInt32 left = vector.GetCount() - at;
    const zUInt32 n = left < kPerBuffer ? left : kPerBuffer;
    for (zUInt32 i = 0; i < n; ++i) zTRawRecord<T>::Encode(vector[at + i], buffer + zSize(i) * kBytes);
    if (!serializer.PutRawOutput(buffer, n * kBytes)) return false;
    at += n;
  }
  return true;
}

// The class entries of the old collection object, read past: its own class and, unless that was
// already the root, one parent. Only the count that follows is tested.
inline bool ReadOldLayoutCount(zISerializer& serializer, zUInt32& count) {
  zCString className;
  zUInt32 number = 0;
  OneLevelDeeper(serializer, [&] { return serializer.String(className, ""); });
  OneLevelDeeper(serializer, [&] { return serializer.UInt32(number, ""); });
  OneLevelDeeper(serializer, [&] { return serializer.UInt32(number, ""); });
  if (!className.Equals("zISerializable"_zl)) {
    OneLevelDeeper(serializer, [&] { return serializer.String(className, ""); });
    OneLevelDeeper(serializer, [&] { return serializer.UInt32(number, ""); });
    OneLevelDeeper(serializer, [&] { return serializer.UInt32(number, ""); });
  }
  return OneLevelDeeper(serializer, [&] { return serializer.UInt32(count, ""); });
}

}  // namespace zVectorDetail

// The length with which a loaded vector begins, one level below the caller's. A failed first read
// is tried once more (the length then is the next value); the oldest layout's collection record is
// read past, and oldLayout tells the caller to end with zReadVectorOldLayoutEnd.
inline bool zReadVectorLength(zISerializer& serializer, zUInt32& count, bool& oldLayout) {
  using zVectorDetail::OneLevelDeeper;
  count = 0;
  if (!OneLevelDeeper(serializer, [&] { return serializer.UInt32(count, ""); }) &&
      !OneLevelDeeper(serializer, [&] { return serializer.UInt32(count, ""); })) {
    return false;
  }
  oldLayout = count == zVECTOR_OLD_LAYOUT_WORD;
  return !oldLayout || zVectorDetail::ReadOldLayoutCount(serializer, count);
}

// The old collection record's end word; neither its value nor its read is tested.
inline void zReadVectorOldLayoutEnd(zISerializer& serializer) {
  zUInt32 end = 0;
  zVectorDetail::OneLevelDeeper(serializer, [&] { return serializer.UInt32(end, ""); });
}

// Saves the count and every item, or loads into an emptied array. A load appends the stored count
// of made elements and reads them in place; the first failing item ends it with false and leaves
// that item and the rest in their made state. A failed first read of the length is tried once more
// (the length then is the next value), and the oldest layout is read too. facts, when the records'
// decode of one span notes them, gets what it noted; it is left as it was when the items were read
// another way.
template <class T, class Facts = zSNoRawFacts>
bool zSerializeVector(zISerializer& serializer, zCTArray<T>& vector, Facts* facts = nullptr) {
  using Item = zTVectorItem<T>;
  using zVectorDetail::OneLevelDeeper;
  if (zIsSaving(serializer)) {
    zUInt32 count = vector.GetCount();
    if (!OneLevelDeeper(serializer, [&] { return serializer.UInt32(count, "Vector.Length"); })) return false;
    if constexpr (zVectorDetail::zCRawEncodable<T>) {
      if (serializer.TakesRawOutput()) return zVectorDetail::PutRawRecords(serializer, vector);
    }
    zVectorDetail::zCIndexedName name("Vector.Item");
    for (zUInt32 i = 0; i < count; ++i) {
      const zSz itemName = Item::kNamed ? name.Get(i) : "";
      if (!OneLevelDeeper(serializer, [&] { return Item::Serialize(serializer, vector[i], itemName); })) return false;
    }
    return true;
  }

  // Link vectors only forget their targets: the objects belong to someone else.
  vector.Clear();
  zUInt32 count = 0;
  bool oldLayout = false;
  if (!zReadVectorLength(serializer, count, oldLayout)) return false;
  // Records of a fixed binary form are decoded from one span of input when the loader hands it
  // over; each is made and decoded in one step while its memory is at hand.
  const zUInt8* raw = nullptr;
  if (count > 0) {
    // Every stored item takes input: a count beyond what is left is damaged data, and sizing the
    // array for it first could ask for gigabytes.
    if (count > serializer.GetRemainingInput()) return false;
    try {
      if constexpr (zTRawRecord<T>::kBytes != 0) zVectorDetail::ReserveWholeHugePages(vector, count);
      T* first = vector.InsertUninit(0, count);
      if constexpr (zTRawRecord<T>::kBytes != 0) {
        constexpr zUInt32 kBytes = zTRawRecord<T>::kBytes;
        const zUInt64 total = zUInt64(count) * kBytes;
        raw = total <= ~zUInt32(0) ? serializer.TakeRawInput(zUInt32(total)) : nullptr;
        // The decode below fills every page of a large array at once: made present in one call,
        // they do not each take a fault on their first store.
        if (raw && zSize(count) * sizeof(T) >= (zSize(256) << 10)) zsys::PreparePagesForWrite(first, zSize(count) * sizeof(T));
      }
      if constexpr (requires { zTRawRecord<T>::DecodeSpan(raw, zSize(count), first, facts); }) {
        if (raw) {
          zTRawRecord<T>::DecodeSpan(raw, count, first, facts);
        } else {
          for (zUInt32 i = 0; i < count; ++i) new (first + i) T();
        }
      } else if constexpr (requires { zTRawRecord<T>::DecodeSpan(raw, zSize(count), first); }) {
        if (raw) {
          zTRawRecord<T>::DecodeSpan(raw, count, first);
        } else {
          for (zUInt32 i = 0; i < count; ++i) new (first + i) T();
        }
      } else {
        for (zUInt32 i = 0; i < count; ++i) {
          new (first + i) T();
          if constexpr (zTRawRecord<T>::kBytes != 0) {
            if (raw) zTRawRecord<T>::Decode(raw + zSize(i) * zTRawRecord<T>::kBytes, first[i]);
          }
        }
      }
    } catch (const std::bad_alloc&) {
      vector.Clear();
      return false;
    }
  }
  for (zUInt32 i = 0; !raw && i < count; ++i) {
    if (!OneLevelDeeper(serializer, [&] { return Item::Serialize(serializer, vector[i], ""); })) return false;
  }
  if (oldLayout) zReadVectorOldLayoutEnd(serializer);
  return true;
}

// A fixed array member, one nesting level below the caller's: "t_uLength" (the array's size N),
// then every element under "<name>[<index>]" followed by an empty comment; the element kinds are
// those of zTVectorItem. A load reads min(stored length, N) elements in place; further stored items
// are read into a default-made temporary and dropped, so that the owner's later fields still line
// up, and elements past a shorter stored length keep their values.
template <class T, zSize N>
bool zSerializeFixedArray(zISerializer& serializer, T (&array)[N], zSz name) {
  using Item = zTVectorItem<T>;
  using zVectorDetail::OneLevelDeeper;
  const zSz arrayName = name && *name ? name : "<array>";
  return OneLevelDeeper(serializer, [&] {
    if (zIsSaving(serializer)) {
      zUInt32 count = zUInt32(N);
      if (!OneLevelDeeper(serializer, [&] { return serializer.UInt32(count, "t_uLength"); })) return false;
      zVectorDetail::zCIndexedName itemName(arrayName);
      for (zSize i = 0; i < N; ++i) {
        const zSz named = Item::kNamed ? itemName.Get(zUInt32(i)) : "";
        if (!OneLevelDeeper(serializer, [&] { return Item::Serialize(serializer, array[i], named); })) return false;
        serializer.Comment("\n");
      }
      return true;
    }
    zUInt32 stored = 0;
    if (!OneLevelDeeper(serializer, [&] { return serializer.UInt32(stored, ""); })) return false;
    for (zUInt32 i = 0; i < stored; ++i) {
      if (i < N) {
        if (!OneLevelDeeper(serializer, [&] { return Item::Serialize(serializer, array[i], ""); })) return false;
        continue;
      }
      T surplus{};
      if (!OneLevelDeeper(serializer, [&] { return Item::Serialize(serializer, surplus, ""); })) return false;
    }
    return true;
  });
}

// The member step of a fixed array: the form one level below the caller's, so that in the text
// format the length and the items stand three levels below the owner's braces and the comments two.
template <class T, zSize N>
bool zSerializeFixedArrayMember(zISerializer& serializer, T (&array)[N], zSz name) {
  return zVectorDetail::OneLevelDeeper(serializer, [&] { return zSerializeFixedArray(serializer, array, name); });
}

// An embedded object under the member's name with its class chain, one level below the caller's.
template <class T>
  requires std::is_base_of_v<zISerializable, T>
bool zSerializeObjectMember(zISerializer& serializer, T& object, zSz name) {
  return zVectorDetail::OneLevelDeeper(serializer, [&] { return serializer.Object(&object, name); });
}

// An owning array of objects saved as links, one level below the caller's: "Vector.Length", then
// one link per item (a load reads the length as zReadVectorLength does). On loading the caller has
// emptied the array; the objects read become its own.
// A link to an object of another class, to the owner itself, to an object the array holds already or
// that another object owns (zISerializer::ClaimLinkedObject) would have it destroyed twice or called
// as what it is not, so such data fails the load. An owner whose items must be of a narrower class
// than T (known only at run time) names it as itemClass. Empty links are dropped on loading unless
// the owner keeps its items by index (keepEmpty).
template <class T>
bool zSerializeOwnedLinks(zISerializer& serializer, zCTArray<T*>& items, const zISerializable* owner,
                          const zCMetaClass* itemClass = nullptr, bool keepEmpty = false) {
  return zVectorDetail::OneLevelDeeper(serializer, [&] {
    if (zIsSaving(serializer)) {
      zUInt32 count = items.GetCount();
      if (!zVectorDetail::OneLevelDeeper(serializer, [&] { return serializer.UInt32(count, "Vector.Length"); })) return false;
      zVectorDetail::zCIndexedName name("Vector.Item");
      for (zUInt32 i = 0; i < count; ++i) {
        zISerializable* item = items[i];
        if (!zVectorDetail::OneLevelDeeper(serializer, [&] { return serializer.Link(item, name.Get(i)); })) return false;
        // A loader that gives up clears, through this walk, the links to the objects it destroys.
        items[i] = static_cast<T*>(item);
      }
      return true;
    }
    zUInt32 count = 0;
    bool oldLayout = false;
    if (!zReadVectorLength(serializer, count, oldLayout)) return false;
    if (!itemClass) itemClass = T::GetStaticMetaClass();
    std::unordered_set<const zISerializable*> taken;
    // Every item is a link line of the input: a huge count ends at the input's end.
    for (zUInt32 i = 0; i < count; ++i) {
      zISerializable* object = nullptr;
      if (!zVectorDetail::OneLevelDeeper(serializer, [&] { return serializer.Link(object, ""); })) return false;
      if (!object) {
        if (keepEmpty) items.Append(nullptr);
        continue;
      }
      if (object == owner || !object->GetMetaClass()->IsKindOf(itemClass) || !taken.insert(object).second ||
          !serializer.ClaimLinkedObject(object)) {
        return false;
      }
      // Held only once claimed: a load that fails later leaves the owner the items it claimed.
      items.Append(static_cast<T*>(object));
    }
    if (oldLayout) zReadVectorOldLayoutEnd(serializer);
    return true;
  });
}

// Owned links read aside by a load that then failed: the loader destroys those that go with its
// table; the others would go with their owner, which never held them, so they are destroyed here.
template <class T>
void zLetGoOfClaimedRead(zISerializer& serializer, zCTArray<T*>& read) {
  for (T* item : read)
    if (item && !serializer.DestroysWithTable(item)) zDeleteInstance(*item->GetMetaClass(), item);
  read.Clear();
}

// An owning array of links that a load replaces as a whole, so that a load that fails leaves the
// owner holding exactly what it held. The links are read (zSerializeOwnedLinks) into a fresh array;
// on success it takes the array's place and `replaced` gets the items held before, for the owner to
// destroy once nothing names them. On failure the array is untouched and the objects the read
// claimed are let go: the loader destroys those that go with its table; the others would go with
// the owner, which does not hold them, so they are destroyed here, each once.
template <class T>
bool zLoadOwnedLinksReplacing(zISerializer& serializer, zCTArray<T*>& items, zCTArray<T*>& replaced,
                              const zISerializable* owner, const zCMetaClass* itemClass = nullptr, bool keepEmpty = false) {
  zCTArray<T*> read;
  if (!zSerializeOwnedLinks(serializer, read, owner, itemClass, keepEmpty)) {
    zLetGoOfClaimedRead(serializer, read);
    return false;
  }
  replaced = static_cast<zCTArray<T*>&&>(items);
  items = static_cast<zCTArray<T*>&&>(read);
  return true;
}

// A link to an object of class T (not owned), one level below the caller's. A load that fails
// keeps the member; a link to an object of another class fails the load, as the member could only
// call it as what it is not.
template <class T>
bool zSerializeLinkMember(zISerializer& serializer, T*& target, zSz name) {
  return zVectorDetail::OneLevelDeeper(serializer, [&] {
    zISerializable* object = target;
    if (!serializer.Link(object, name)) return false;
    if (!zIsSaving(serializer) && object && !object->GetMetaClass()->IsKindOf(T::GetStaticMetaClass())) return false;
    // Savers leave the link alone; the walk that unlinks a failed load's objects clears it.
    target = static_cast<T*>(object);
    return true;
  });
}

// The float instance, under the name its callers use.
inline bool zSerializeFloatVector(zISerializer& serializer, zCTArray<zFloat>& vector) {
  return zSerializeVector(serializer, vector);
}

// An array member one nesting level below the caller's.
template <class T, class Facts = zSNoRawFacts>
bool zSerialize(zISerializer& serializer, zCTArray<T>& vector, Facts* facts = nullptr) {
  return zVectorDetail::OneLevelDeeper(serializer, [&] { return zSerializeVector(serializer, vector, facts); });
}

// Floats in their compact form: "uLength" (one level deeper again), then the floats' bytes in
// storage order as one block "Bytes", both one level below the caller's. A load sizes the array
// to the stored length first (zeroed floats), so a failed block leaves it at that size.
bool zSerializeRawFloatArray(zISerializer& serializer, zCTArray<zFloat>& array);

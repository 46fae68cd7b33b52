#pragma once
// Serializable objects. Every object that the engine saves, loads or copies derives from
// zISerializable and describes its data in one routine, Serialize, which hands each member by name
// to a zISerializer; the same routine writes and reads, so a loader receives the values in the
// order the saver wrote them.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"

class zISerializer;

// Base of every class whose destruction ends through the engine's object root.
class zIBase {
 public:
  virtual ~zIBase() = default;
};

// A stored version pair {major, minor} as the files keep it for every class of an object's chain.
struct zSStoredVersion {
  zUInt32 m_uMajor = 0;
  zUInt32 m_uMinor = 0;
};

// What a loader hands to zISerializable::AcceptStoredClass when the class entry stored for one
// position of an object's chain does not match the class being loaded there.
struct zSStoredClassInfo {
  zISerializer* pSerializer = nullptr;
  zCString* psStoredName = nullptr;          // writable: the acceptance may rename the entry
  const zCString* psExpectedName = nullptr;  // the class loaded at this position
  zUInt32 uStoredClassId = 0;                // 0 when the file stored none
  zUInt32 uExpectedClassId = 0;
  zSStoredVersion* pStoredVersion = nullptr;  // writable
  zInt32* piSkipCount = nullptr;              // further chain classes accepted without an entry
  // The name of the entry stored after this one, empty when none follows; null when the caller
  // is not a loader. Binary entries are followed by the object's values with nothing between, so
  // there the next bytes count as an entry only when they make a whole one.
  const zCString* psNextStoredName = nullptr;
};

class zISerializable : public zIBase {
  Z_REFLECT_OBJECT(zISerializable, zCNullClass, 0x1da16c, concrete)

 public:
  // Declares nothing; recorded and run like every class's own static constructor.
  static void StaticConstructor(zCMetaClass* meta) {}

  ~zISerializable() override = default;
  // Writes or reads the object's members; true, with nothing written or read, in the base.
  virtual bool Serialize(zISerializer& serializer);
  virtual bool AcceptStoredClass(zSStoredClassInfo* info);
  // Called after the whole file has been read, for objects that answer NeedsOnLoaded.
  virtual void OnLoaded(zISerializer* serializer);
  virtual bool NeedsOnLoaded() const;
  // Leaves the string unchanged in the base.
  virtual void GetDebugName(zCString& out) const;
};

// Acceptance routines that AcceptStoredClass overrides combine with their parent's answer.
// A class that was renamed: an entry stored under the old name stands for the class of the new
// name (the stored id becomes that class's id). False when the entry is not the old name or the
// position expects another class.
bool zAcceptFormerClassName(zSStoredClassInfo* info, const zCStringView& oldName, const zCStringView& newName);
// A class put between a class and that class's old position in the chain, so that the old class
// became its parent: the old entry stands for the new class at 1.0, and the parent, whose entry it
// was, is accepted without one at the version the entry stored (refused when that version is newer
// than the parent's).
bool zAcceptFormerClassAsParent(zSStoredClassInfo* info, const zCStringView& newName, const zCStringView& oldName);
// The class that an object table names: for a former name (a class renamed after files had named
// it in their tables) the class of its present name, else the class of the name itself; null when
// no such class is registered.
zCMetaClass* zFindClassByStoredName(const zCStringView& name);

// The storage part of containers that save themselves as keyed pairs (key maps, ramps). The
// container supplies its pairs through the hooks below; this part writes the pair count and then
// each pair as "Key" and "Value". Whatever class name a file stored for this part is accepted.
class zIMapStorage : public zISerializable {
  Z_REFLECT_OBJECT(zIMapStorage, zISerializable, 0x1f23762, concrete)

 public:
  bool Serialize(zISerializer& serializer) override;
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

 protected:
  // A storage part without a container holds no pair and can take none.
  virtual zUInt32 GetPairCount() const { return 0; }
  virtual void ClearPairs() {}
  virtual void* GetFirstPair() { return nullptr; }
  virtual void* GetNextPair(void* pair) { return nullptr; }
  // Appends one pair in its made state and returns it; null when the container cannot take one.
  virtual void* AppendPair() { return nullptr; }
  virtual bool SerializeKey(zISerializer& serializer, void* pair, zSz name) { return false; }
  virtual bool SerializeValue(zISerializer& serializer, void* pair, zSz name) { return false; }
};

// The collection interface of the editor's value panels.
class zICollection : public zISerializable {
  Z_REFLECT_OBJECT(zICollection, zISerializable, 0x66aadc, abstract)

 public:
  static void StaticConstructor(zCMetaClass* meta);
};

// Data stored before collections had a class of their own named only their root: an entry
// "zISerializable" at 1.0 stands for the collection, and the root is accepted without an entry.
bool zAcceptCollectionStoredAsSerializable(zSStoredClassInfo* info);

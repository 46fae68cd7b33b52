#pragma once
// Serializable objects. Every object that the engine saves, loads or copies derives from
// zISerializable and describes its data in one routine, Serialize, which hands each member by name
// to a zISerializer; the same routine writes and reads, so a loader receives the values in the
// order the saver wrote them.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zCMetaClass;
class zISerializer;

// Base of every class whose destruction ends through the engine's object root.
class zIBase {
 public:
  virtual ~zIBase() = default;
};

// {major, minor} of a format or a class, 16 bits each.
struct zSVersionPair {
  zUInt16 m_u16Major = 0;
  zUInt16 m_u16Minor = 0;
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
};

class zISerializable : public zIBase {
 public:
  static constexpr zUInt32 kClassId = 0x1da16c;
  static const zCString& GetStaticClassInfo();
  static zUInt32 GetStaticClassId() { return kClassId; }
  static zCMetaClass* GetStaticMetaClass();

  ~zISerializable() override = default;
  virtual zCMetaClass* GetMetaClass() const;
  virtual zUInt32 GetClassId() const;
  // Writes or reads the object's members; true, with nothing written or read, in the base.
  virtual bool Serialize(zISerializer& serializer);
  virtual bool AcceptStoredClass(zSStoredClassInfo* info);
  // Called after the whole file has been read, for objects that answer NeedsOnLoaded.
  virtual void OnLoaded(zISerializer* serializer);
  virtual bool NeedsOnLoaded() const;
  // Leaves the string unchanged in the base.
  virtual void GetDebugName(zCString& out) const;
};

// The storage part of containers that save themselves as keyed pairs (key maps, ramps). The
// container supplies its pairs through the hooks below; this part writes the pair count and then
// each pair as "Key" and "Value". Whatever class name a file stored for this part is accepted.
class zIMapStorage : public zISerializable {
 public:
  static constexpr zUInt32 kClassId = 0x1f23762;
  static const zCString& GetStaticClassInfo();
  static zUInt32 GetStaticClassId() { return kClassId; }
  static zCMetaClass* GetStaticMetaClass();

  zCMetaClass* GetMetaClass() const override;
  zUInt32 GetClassId() const override;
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

#pragma once
// The pass that builds the object table before a graph is saved. It walks the root's Serialize as
// a saving serializer that writes nothing: every object reached through a link (other than the
// root) is appended to the table the first time it is met and then walked in turn; objects held by
// value or owned (reached through Object) are walked at once and never enter the table.

#include "common/core/zArray.h"
#include "common/reflection/zSerializer.h"
#include "common/reflection/zSerializerFile.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class zCObjectCollector : public zISerializer {
 public:
  // Fills the given table; the root is never added to it.
  zCObjectCollector(zCTArray<zISerializable*>& table, zISerializable* root);

  // Walks the root, then every table object until none is left to walk; false when a table
  // object's Serialize answers false.
  bool Collect();
  // Whether the last Collect walked the root's Serialize to its end (it answered true).
  bool WalkedWholeRoot() const { return m_bRootWalked; }
  // Makes room for a walk that is expected to meet that many objects, so that the table and the
  // index are not grown step by step.
  void Reserve(zUInt32 objects);
  // Keeps the objects met within the span of addresses that the given objects take as one bit per
  // place instead of in the index, when the span is not too large for the objects' count: a walk
  // over a loaded table, whose index nobody takes over, then tests a link in a small run of bits
  // instead of in the index's far larger table. Objects outside the span still go to the index,
  // which answers only for those; call it before the walk.
  void MeetWithinSpanOf(const zCTArray<zISerializable*>& objects);
  zUInt32 GetTableCount() const { return m_rTable.GetCount(); }
  // Each table object's place in the table (its first one), kept up to date as the table grows.
  zCPointerIndex& GetTableIndex() { return m_oMet; }
  // Leaves the objects that the bits below hold out of the index during the walk: a saver that
  // numbers them from the bits afterwards (zCAddressBits::Number) has no use for their entries,
  // and the index then stays as small as the objects the bits do not hold. Call it before the walk.
  void LeaveBitsOutOfIndex() { m_bBitsOutOfIndex = true; }
  // Every object met outside the span.
  zCAddressBits& GetMetBits() { return m_oMetBits; }
  // Counts the objects met instead of appending them to the table, for a walk that only asks how
  // many objects it reaches (GetMetCount). Call it before the walk.
  void CountOnly() { m_bCountOnly = true; }
  // The objects met so far other than those of the table it was made with; in a counting walk,
  // what the table would have gained.
  zUInt32 GetMetCount() const { return m_uMetCount; }
  // Adds to the set every object that the walk reaches through Object (held by value or owned),
  // for a caller that must tell them from those of objects it did not reach. Call it before the walk.
  void KeepObjectsWalked(std::unordered_set<const zISerializable*>* walked) { m_pWalked = walked; }

  bool IsSaving() const final { return true; }
  bool IsWalk() const final { return true; }
  bool SerializeRoot(zISerializable* object, zSz name) override { return false; }
  bool Bytes(void*, zUInt32, zSz) override { return true; }
  bool WideText(zCharW*, zUInt32, zSz) override { return true; }
  bool Text(zCharA*, zUInt32, zSz) override { return true; }
  bool WideString(zCStringW&, zSz) override { return true; }
  bool String(zCString&, zSz) override { return true; }
  bool UChar(zUInt8&, zSz) override { return true; }
  bool Bool(bool&, zSz) override { return true; }
  bool Float(zFloat&, zSz) override { return true; }
  bool UInt64(zUInt64&, zSz) override { return true; }
  bool Int64(zInt64&, zSz) override { return true; }
  bool UInt32(zUInt32&, zSz) override { return true; }
  bool Int32(zInt32&, zSz) override { return true; }
  bool Object(zISerializable* object, zSz name) override;
  // Here, so that a walk that adds to it (the binary saver's) takes it in with its own.
  bool Link(zISerializable*& object, zSz name) override {
    if (!object || object == m_pCollectRoot) return true;
    if (!Meet(object, m_rTable.GetCount())) return true;
    ++m_uMetCount;
    if (!m_bCountOnly) AppendToTable(object);
    if (m_uWorkCount < m_aWork.GetCount()) {
      m_aWork[m_uWorkCount] = object;
    } else {
      m_aWork.Append(object);
    }
    ++m_uWorkCount;
    return true;
  }
  // Values are only walked past (raw output included, see the constructor).
  bool PutRawOutput(const zUInt8*, zUInt32) override { return true; }
  zSVersionPair GetFormatVersion(zSVersionPair& out) override { return out; }

 private:
  zCTArray<zISerializable*>& m_rTable;
  // Objects met and not yet walked, the first m_uWorkCount of the array: a walk along a chain
  // empties the list at every object, and an emptied array would give its block back each time.
  zCTArray<zISerializable*> m_aWork;
  zUInt32 m_uWorkCount = 0;
  zISerializable* m_pCollectRoot;
  bool m_bRootWalked = false;
  // The table's objects and their places, for the membership test of every link (graphs reach
  // 100,000 objects); a saver takes it over as its index once the table is made.
  zCPointerIndex m_oMet;
  // The span of MeetWithinSpanOf: its first address and a bit per 8 bytes from there (every
  // serializable object holds a table pointer: two never share 8 bytes).
  std::uintptr_t m_uSpanStart = 0;
  std::uintptr_t m_uSpanUnits = 0;
  std::vector<std::uint64_t> m_aSpanBits;
  // Objects outside the span, tested here before the index (which still numbers every one).
  zCAddressBits m_oMetBits;
  bool m_bBitsOutOfIndex = false;
  bool m_bCountOnly = false;
  zUInt32 m_uMetCount = 0;
  std::unordered_set<const zISerializable*>* m_pWalked = nullptr;

  // True when the object is met for the first time, which marks it met (in the bits or the index)
  // and, outside the span, numbers it in the index with `number`. Inside the span (every link of
  // the walk after a load) it is a bit test that each link's call takes without a call of its own.
  bool Meet(const zISerializable* object, zUInt32 number) {
    // Below the span the difference wraps around to far beyond it.
    const std::uintptr_t unit = (reinterpret_cast<std::uintptr_t>(object) - m_uSpanStart) / 8;
    if (unit >= m_uSpanUnits) {
      // Outside the span (every link of a save's walk) the bits' recent blocks answer at once.
      zCAddressBits::EMeet met;
      if (m_bBitsOutOfIndex && m_oMetBits.MeetInRecentBlock(object, met)) return met == zCAddressBits::EMeet::New;
      return MeetOutsideSpan(object, number);
    }
    std::uint64_t& word = m_aSpanBits[unit / 64];
    const std::uint64_t bit = std::uint64_t(1) << (unit % 64);
    if (word & bit) return false;
    word |= bit;
    return true;
  }
  bool MeetOutsideSpan(const zISerializable* object, zUInt32 number);
  void AppendToTable(zISerializable* object) {
    if (m_rTable.GetCount() < m_rTable.GetCapacity()) {
      m_rTable.Append(object);
    } else {
      AppendToFullTable(object);
    }
  }
  // Appends a met object to a table without room for it (see the growth rule in the source).
  void AppendToFullTable(zISerializable* object);
};

// What a loader does when a graph fails after its object table was made: every link that the
// half-loaded root (and whatever it holds by value or owns) has to a table object is set to null,
// then the table objects are destroyed through their meta classes (one that another table object
// claimed, zISerializer::ClaimLinkedObject, goes with its owner) and the table and the post-load
// list are emptied. The root is walked through its own Serialize, as the collector
// walks it, so that links in arrays and owned objects are found as well as the root's own.
void zDiscardObjectTable(zISerializer& loader);

// What became of an object table entry that names a class (zAppendTableObject).
enum class zETableEntry {
  Made,         // made and appended to the table
  NoClass,      // no class of this program: nothing was made
  NotMakeable,  // the class is not a serializable object that can be made on its own
  Refused,      // the class's constructor refused it: nothing is kept
};

// What a loader does for each entry of the object table it reads: makes an object of the class
// the entry names and appends it to the loader's table. Only a class that can be made and read as
// a serializable object: anything else would be called through an interface it does not have.
zETableEntry zAppendTableObject(zISerializer& loader, const zCMetaClass* meta);
// The same, with an entry that is not made reported as damaged input (one line) with its index;
// a class the program lacks is named as the file names it (the stored text; without one, the id).
// True when the object was made.
bool zAppendReportedTableObject(zISerializer& loader, const zCMetaClass* meta, zUInt32 index, zUInt32 id,
                                const zCStringView* stored);
// The same for count entries in a row from index on that all carry the class id (no stored name),
// with the same outcome, entry by entry, as that many calls; true when all were made.
bool zAppendReportedTableObjects(zISerializer& loader, const zCMetaClass* meta, zUInt32 index, zUInt32 count, zUInt32 id);

// What a loader does when it leaves out the table object at the index, whose record failed: the
// links to it that the table objects read before it hold (their own, and those of what they hold
// by value) are set to null. Records read after it find null in its place.
void zUnlinkTableObject(zISerializer& loader, const zISerializable* object, zUInt32 index);

// What a loader does when a graph has loaded, before the objects are told OnLoaded: a table object
// that the root does not reach through its links (a file may list objects nothing names) would be
// handed to no one, so it is destroyed (or goes with the unreached object that claimed it) and
// leaves the table and the post-load list. When a walk stops early (a Serialize answers false)
// every object stays: one that is still linked must not be freed. False, with nothing changed,
// when an unreached object claimed a reached one: the file is damaged and the load fails.
bool zReleaseUnreachedTableObjects(zISerializer& loader);

// What the loader that puts an object back from a copy saved before a failed load
// (zCLoadSnapshot) does with the table it made: the objects that the root owns, through its claims
// or those of objects it owns, are the root's again; every other table object stands for an
// object that the root only pointed at and that the failed load left alone. Links to those go
// back to the original objects, given in table order, and the copies are destroyed.
void zRelinkUnownedTableObjects(zISerializer& loader, const zCTArray<zISerializable*>& originals);

#include "common/reflection/zObjectCollector.h"

#include "common/core/zHeap.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"

#include <cstdio>

zCObjectCollector::zCObjectCollector(zCTArray<zISerializable*>& table, zISerializable* root)
    : m_rTable(table), m_pCollectRoot(root) {
  SetRawOutput(zERawOutput::WalkPast);
  FixSaving(true);
  m_pRoot = root;
  m_oMet.Reserve(table.GetCount());
  for (zUInt32 i = 0; i < table.GetCount(); ++i)
    if (table[i]) Meet(table[i], i);
}

void zCObjectCollector::Reserve(zUInt32 objects) {
  if (m_aSpanBits.empty()) m_oMet.Reserve(m_rTable.GetCount() + objects);
  if (!m_bCountOnly && m_rTable.GetCapacity() < m_rTable.GetCount() + objects) m_rTable.SetCapacity(m_rTable.GetCount() + objects);
}

bool zCObjectCollector::Collect() {
  m_bRootWalked = true;
  if (!m_pCollectRoot) return true;
  // The root's own answer does not decide: a root that fails here fails again when it is written.
  m_bRootWalked = m_pCollectRoot->Serialize(*this);
  while (m_uWorkCount > 0) {
    zISerializable* object = m_aWork[--m_uWorkCount];
    if (!object->Serialize(*this)) return false;
  }
  return true;
}

bool zCObjectCollector::Object(zISerializable* object, zSz name) {
  if (!object) return true;
  if (m_pWalked) m_pWalked->insert(object);
  return object->Serialize(*this);
}

void zCObjectCollector::MeetWithinSpanOf(const zCTArray<zISerializable*>& objects) {
  std::uintptr_t low = ~std::uintptr_t(0), high = 0;
  zUInt32 count = 0;
  for (const zISerializable* object : objects) {
    if (!object) continue;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(object);
    if (at < low) low = at;
    if (at > high) high = at;
    ++count;
  }
  // No larger than the index would be for the objects (two slots of 12 bytes each per object).
  if (count == 0 || (high - low) / 8 + 1 > std::uintptr_t(count) * 192) return;
  m_uSpanStart = low;
  m_uSpanUnits = (high - low) / 8 + 1;
  m_aSpanBits.assign((m_uSpanUnits + 63) / 64, 0);
  // Objects already in the table were met.
  for (const zISerializable* object : m_rTable) {
    const std::uintptr_t unit = (reinterpret_cast<std::uintptr_t>(object) - m_uSpanStart) / 8;
    if (object && unit < m_uSpanUnits) m_aSpanBits[unit / 64] |= std::uint64_t(1) << (unit % 64);
  }
}

bool zCObjectCollector::MeetOutsideSpan(const zISerializable* object, zUInt32 number) {
  switch (m_oMetBits.Meet(object)) {
    case zCAddressBits::EMeet::Met:
      return false;
    case zCAddressBits::EMeet::New:
      if (!m_bBitsOutOfIndex) m_oMet.Insert(object, number);
      return true;
    case zCAddressBits::EMeet::NotCovered:
      break;
  }
  return m_oMet.Insert(object, number);
}

namespace {

// A table past this many objects moves at once to a block of whole huge pages. Such a block (2 MiB
// and more) is a mapping of its own that the system fills a huge page at a time, where a table
// grown by doubling takes fresh memory one 4 KiB page per fault; on a virtual machine each fault
// is a slow exit (some 14 us), and the faults of a table of 100,000 objects cost more than
// walking the objects.
constexpr zUInt32 kWholeHugePagesFrom = 8192;

}  // namespace

void zCObjectCollector::AppendToFullTable(zISerializable* object) {
  const zUInt32 count = m_rTable.GetCount();
  if (count >= kWholeHugePagesFrom && count < 0x40000000u) {
    const zSize bytes = zHeapWholeHugePagesCapacity(zSize(count) * 2 * sizeof(zISerializable*));
    // A fresh block rather than a grown one: a mapping that is resized in place keeps the small
    // pages it had and need not start on a huge page.
    zCTArray<zISerializable*> moved;
    moved.SetCapacity(zUInt32(bytes / sizeof(zISerializable*)));
    moved.InsertCopies(0, m_rTable.GetItems(), count);
    m_rTable = static_cast<zCTArray<zISerializable*>&&>(moved);
  }
  m_rTable.Append(object);
}

// ---------------------------------------------------------------------------------------------------

namespace {

// Walks objects as the collector does and points their links to table objects elsewhere: to the
// mapped object, or to null for a table object that the map does not hold.
class zCTableLinkMapper final : public zCObjectCollector {
 public:
  // The table is only read: this walk's Link never appends to it.
  zCTableLinkMapper(zCTArray<zISerializable*>& table, zISerializable* root) : zCObjectCollector(table, root) {
    for (const zISerializable* object : table) m_oMap.emplace(object, nullptr);
  }

  void Map(const zISerializable* from, zISerializable* to) { m_oMap[from] = to; }

  void Walk(zISerializable* object) {
    if (object) object->Serialize(*this);
  }

  bool Link(zISerializable*& object, zSz name) override {
    if (!object) return true;
    const auto found = m_oMap.find(object);
    if (found != m_oMap.end()) object = found->second;
    return true;
  }

 private:
  std::unordered_map<const zISerializable*, zISerializable*> m_oMap;
};

}  // namespace

void zUnlinkTableObject(zISerializer& loader, const zISerializable* object, zUInt32 index) {
  zCTArray<zISerializable*>& table = loader.GetObjectTable();
  if (!object || index > table.GetCount()) return;
  zCTArray<zISerializable*> none;
  zCTableLinkMapper clearer(none, loader.GetRoot());
  clearer.Map(object, nullptr);
  for (zUInt32 i = 0; i < index; ++i) clearer.Walk(table[i]);
}

void zDiscardObjectTable(zISerializer& loader) {
  zCTArray<zISerializable*>& table = loader.GetObjectTable();
  if (table.GetCount() > 0) {
    zCTableLinkMapper clearer(table, loader.GetRoot());
    clearer.Walk(loader.GetRoot());
    for (zISerializable* object : table) {
      // One that another table object owns goes with its owner.
      if (!loader.DestroysWithTable(object)) continue;
      const zCMetaClass* meta = object ? object->GetMetaClass() : nullptr;
      if (meta) zDeleteInstance(*meta, object);
    }
  }
  table.Clear();
  loader.GetPostLoadList().Clear();
}

bool zReleaseUnreachedTableObjects(zISerializer& loader) {
  zCTArray<zISerializable*>& table = loader.GetObjectTable();
  if (table.GetCount() == 0) return true;
  {
    // Nearly every load reaches every object: this walk only counts them, and writes no table of
    // its own as large as the loader's.
    zCTArray<zISerializable*> none;
    zCObjectCollector counter(none, loader.GetRoot());
    counter.MeetWithinSpanOf(table);
    counter.CountOnly();
    counter.Reserve(table.GetCount());
    if (!counter.Collect() || !counter.WalkedWholeRoot() || counter.GetMetCount() == table.GetCount()) return true;
  }
  // Some are not: the walk once more, keeping what it reaches.
  zCTArray<zISerializable*> reached;
  std::unordered_set<const zISerializable*> walked;
  zCObjectCollector collector(reached, loader.GetRoot());
  collector.KeepObjectsWalked(&walked);
  collector.MeetWithinSpanOf(table);
  collector.Reserve(table.GetCount());
  if (!collector.Collect() || !collector.WalkedWholeRoot() || reached.GetCount() == table.GetCount()) return true;
  zCPointerIndex kept;
  kept.Reserve(reached.GetCount());
  for (const zISerializable* object : reached) kept.Insert(object, 0);
  // A reached object would go with an unreached owner.
  for (const zISerializable* object : reached) {
    const zISerializable* owner = loader.GetLinkOwner(object);
    if (owner && owner != loader.GetRoot() && !kept.Contains(owner)) return false;
  }
  std::unordered_set<const zISerializable*> dropped;
  zCTArray<zISerializable*> doomed;
  zUInt32 count = 0;
  for (zISerializable* object : table) {
    if (kept.Contains(object)) {
      table[count++] = object;
    } else {
      dropped.insert(object);
      doomed.Append(object);
    }
  }
  table.Truncate(count);
  // The post-load list also holds objects read by value or owned, which are not the table's: those
  // of the objects destroyed go with them, and only those that the walk reached stay.
  zCTArray<zISerializable*>& postLoad = loader.GetPostLoadList();
  count = 0;
  for (zISerializable* object : postLoad) {
    if (!dropped.count(object) && (kept.Contains(object) || walked.count(object))) postLoad[count++] = object;
  }
  postLoad.Truncate(count);
  for (zISerializable* object : doomed) {
    // One that another unreached object owns goes with its owner.
    if (loader.GetLinkOwner(object)) continue;
    const zCMetaClass* meta = object ? object->GetMetaClass() : nullptr;
    if (meta) zDeleteInstance(*meta, object);
  }
  return true;
}

void zRelinkUnownedTableObjects(zISerializer& loader, const zCTArray<zISerializable*>& originals) {
  zCTArray<zISerializable*>& table = loader.GetObjectTable();
  zISerializable* root = loader.GetRoot();
  if (table.GetCount() == 0 || table.GetCount() != originals.GetCount()) return;
  // Kept: claimed by the root, or by an object that is kept. Claims never form a cycle.
  std::unordered_map<const zISerializable*, bool> kept;
  auto isKept = [&](const zISerializable* object) {
    zCTArray<const zISerializable*> path;
    bool answer = false;
    for (const zISerializable* at = object;;) {
      const auto known = kept.find(at);
      if (known != kept.end()) {
        answer = known->second;
        break;
      }
      path.Append(at);
      const zISerializable* owner = loader.GetLinkOwner(at);
      if (!owner || owner == root) {
        answer = owner == root;
        break;
      }
      at = owner;
    }
    for (const zISerializable* step : path) kept[step] = answer;
    return answer;
  };
  zCTableLinkMapper mapper(table, root);
  zCTArray<zISerializable*> copies;
  bool any = false;
  for (zUInt32 i = 0; i < table.GetCount(); ++i) {
    if (isKept(table[i])) {
      mapper.Map(table[i], table[i]);
    } else {
      mapper.Map(table[i], originals[i]);
      any = true;
    }
  }
  if (!any) return;
  mapper.Walk(root);
  for (zISerializable* object : table) {
    if (kept[object]) mapper.Walk(object);
  }
  for (zISerializable* object : table) {
    // One that another object owns goes with its owner.
    if (kept[object] || loader.GetLinkOwner(object)) continue;
    const zCMetaClass* meta = object->GetMetaClass();
    if (meta) zDeleteInstance(*meta, object);
  }
  zUInt32 count = 0;
  for (zISerializable* object : table) {
    if (kept[object]) table[count++] = object;
  }
  table.Truncate(count);
}

namespace {

// An object of a class that can be made, appended to the loader's table.
zETableEntry MakeTableObject(zISerializer& loader, const zCMetaClass& meta) {
  void* memory = meta.Alloc();
  void* instance = meta.Construct(memory);
  if (!instance) {
    meta.Free(memory);
    return zETableEntry::Refused;
  }
  loader.GetObjectTable().Append(static_cast<zISerializable*>(instance));
  return zETableEntry::Made;
}

}  // namespace

zETableEntry zAppendTableObject(zISerializer& loader, const zCMetaClass* meta) {
  if (!meta) return zETableEntry::NoClass;
  if (!meta->IsKindOf(zISerializable::GetStaticMetaClass()) || meta->HasFlags(zMETA_ABSTRACT) || !meta->m_pfnConstruct) {
    return zETableEntry::NotMakeable;
  }
  return MakeTableObject(loader, *meta);
}

namespace {

// One line for an entry that was not made; false.
bool ReportTableEntry(zISerializer& loader, zETableEntry made, const zCMetaClass* meta, zUInt32 index, zUInt32 id,
                      const zCStringView* stored) {
  char what[512];
  switch (made) {
    case zETableEntry::Made:
      return true;
    case zETableEntry::NoClass:
      if (stored) {
        std::snprintf(what, sizeof what, "entry %u of the object table names the class \"%.*s\", which no class of this program is",
                      unsigned(index), int(stored->GetLength() < 200 ? stored->GetLength() : 200), stored->GetText());
      } else {
        std::snprintf(what, sizeof what, "entry %u of the object table names the class id 0x%08X, which no class of this program has",
                      unsigned(index), unsigned(id));
      }
      break;
    case zETableEntry::NotMakeable:
      std::snprintf(what, sizeof what,
                    "entry %u of the object table names the class \"%s\", which cannot be made as an object of its own",
                    unsigned(index), meta->GetName().GetText());
      break;
    case zETableEntry::Refused:
      std::snprintf(what, sizeof what, "entry %u of the object table cannot be made: the class \"%s\" refused it",
                    unsigned(index), meta->GetName().GetText());
      break;
  }
  zReportDamagedInput(loader, what);
  return false;
}

}  // namespace

bool zAppendReportedTableObject(zISerializer& loader, const zCMetaClass* meta, zUInt32 index, zUInt32 id,
                                const zCStringView* stored) {
  return ReportTableEntry(loader, zAppendTableObject(loader, meta), meta, index, id, stored);
}

bool zAppendReportedTableObjects(zISerializer& loader, const zCMetaClass* meta, zUInt32 index, zUInt32 count, zUInt32 id) {
  if (count == 0) return true;
  // What decides whether a class can be made is the class's alone: the first entry asks it for the run.
  if (!zAppendReportedTableObject(loader, meta, index, id, nullptr)) return false;
  for (zUInt32 k = 1; k < count; ++k) {
    const zETableEntry made = MakeTableObject(loader, *meta);
    if (made != zETableEntry::Made) return ReportTableEntry(loader, made, meta, index + k, id, nullptr);
  }
  return true;
}

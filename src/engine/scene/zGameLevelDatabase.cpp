/*
 * Builds a list of the levels in the mounted archives and lets the editor link to them. A scan
 * makes one record per readable level stream, and the lookups and the picker work on those
 * records, asking for a listing first. Adding a link in the editor builds picker items from the
 * records and hands them to a replaceable host. The chosen item comes back as a record index, so
 * the list must not be rebuilt between building the items and picking one.
 */
#include "engine/scene/zGameLevelDatabase.h"

#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zMetaTypeOf.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zLevelStream.h"

namespace {

// The host is replaceable; while it is null, adding a link opens nothing and reports no change.
zFnShowLevelPicker g_pfnLevelPickerHost = &zShowLevelPickerMenu;
zCGameLevelDatabase* g_pEditorLevelDatabase = nullptr;

// The holder gives a const address, but the callers edit the array in place, so the const is cast
// away here.
zCTArray<zCResourceUniqueId>* zLevelLinksOf(const zCValueHolder& value) {
  return static_cast<zCTArray<zCResourceUniqueId>*>(const_cast<void*>(zHolderValueAddress(value)));
}

bool zAddPickedLevelLink(const zCValueHolder& value) {
  zCTArray<zCResourceUniqueId>* edited = zLevelLinksOf(value);
  if (!edited) return false;
  // The host returns no result, so a pick is noticed by the changed count. It must append before
  // it returns: a link added later would be reported as no change.
  const zUInt before = edited->GetCount();
  zSLevelPickerRequest request;
  request.m_pDatabase = &zGetEditorLevelDatabase();
  request.m_pEdited = edited;
  zBuildLevelPickerItems(*request.m_pDatabase, request.m_vItems);
  if (g_pfnLevelPickerHost) g_pfnLevelPickerHost(request);
  return edited->GetCount() != before;
}

bool zRemoveLevelLink(const zCValueHolder& value, zInt index) {
  zCTArray<zCResourceUniqueId>* edited = zLevelLinksOf(value);
  // The sign is tested before the conversion to unsigned. With three links, 0 to 2 are accepted.
  if (!edited || index < 0 || zUInt(index) >= edited->GetCount()) return false;
  edited->RemoveAt(zUInt(index));
  return true;
}

void zLevelLinkLabel(const zCValueHolder& value, zInt index, zCString& out) {
  const zCTArray<zCResourceUniqueId>* edited = zLevelLinksOf(value);
  if (edited && index >= 0 && zUInt(index) < edited->GetCount()) (*edited)[zUInt(index)].m_oRef.GetDisplayText(out);
  else out.SetEmpty();
}

}  // namespace

void zCGameLevelDatabase::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game level database"_zl);
  meta->SetVersion(1, 0);
  // The links' arrays are the one vector type of level references; its access serves all three.
  if (zICollectionAccess* access = zFindCollectionAccess(zTGetVectorMetaClass<zCResourceUniqueId>())) {
    access->m_pfnAddItem = &zAddPickedLevelLink;
    access->m_pfnRemoveItem = &zRemoveLevelLink;
    access->m_pfnItemLabel = &zLevelLinkLabel;
  }
}

// The previous host is returned so that a caller can put it back afterwards.
zFnShowLevelPicker zSetLevelPickerHost(zFnShowLevelPicker host) {
  zFnShowLevelPicker previous = g_pfnLevelPickerHost;
  g_pfnLevelPickerHost = host;
  return previous;
}

zCGameLevelDatabase* zSetEditorLevelDatabase(zCGameLevelDatabase* database) {
  zCGameLevelDatabase* previous = g_pEditorLevelDatabase;
  g_pEditorLevelDatabase = database;
  return previous;
}

// An installed database wins; otherwise one shared fallback is made on first use and kept until
// the program ends.
zCGameLevelDatabase& zGetEditorLevelDatabase() {
  if (g_pEditorLevelDatabase) return *g_pEditorLevelDatabase;
  static zCGameLevelDatabase s_oDatabase;
  return s_oDatabase;
}

// Not a member list: the database is built by scanning the level archives and is never saved.
bool zCGameLevelDatabase::Serialize(zISerializer&) { return false; }

namespace {

bool zLevelDbSkipsArchive(const zCString& name) {
  // Whole-name, exact comparison: "Autosave" is scanned.
  return name.Equals("autosave"_zl) || name.Equals("thumbs"_zl) || name.GetText()[0] == '_';
}

}  // namespace

void zCGameLevelDatabase::List() {
  m_bListed = 1;
  // The records are rebuilt from nothing, so record pointers handed out by the Find methods do not
  // outlast another listing.
  m_vRecords.Clear();
  const zCTIntrusiveList<zCArchive>& archives = zGetArchives();
  for (zCArchive* archive = archives.Begin(); !archives.AtEnd(archive); archive = archive->m_pNext) {
    if (zLevelDbSkipsArchive(archive->GetName())) continue;
    // An archive loaded on demand may not have its streams listed yet; without this its levels
    // would be missed.
    if (archive->IsLoadOnDemand() && !archive->IsListed()) archive->ListOnDemand();
    const zCArchiveStreamList& streams = archive->GetStreams();
    for (zSArchiveStream* entry = streams.Begin(); !streams.AtEnd(entry); entry = entry->m_pNext) {
      // The name must end this way: "city.level.zt" passes, "city.level.zt.bak" does not.
      if (!entry->m_sName.EndsWith(".level.zt"_zl)) continue;
      zCResourceRef path(archive->GetName(), entry->m_sName, zCGameStream::GetStaticMetaClass());
      zCGameLevelIdentifier identifier;
      // The identifier is read before a record is appended, so an unreadable level leaves no
      // half-filled record behind.
      if (!zReadLevelIdentifier(path, &identifier)) continue;
      zSGameLevelRecord& record = m_vRecords.AppendDefault();
      record.m_oId = identifier.m_oIdentifier;
      // The record points at the archive's own entry and does not own it, so the entry must
      // outlive the record.
      record.m_pFileEntry = entry;
    }
  }
}

const zSGameLevelRecord* zCGameLevelDatabase::FindByRef(const zCResourceRef& path) {
  ListIfNeeded();
  for (const zSGameLevelRecord& record : m_vRecords)
    if (record.m_oId.m_oRef == path) return &record;
  return nullptr;
}

const zSGameLevelRecord* zCGameLevelDatabase::FindByUniqueId(const zCUniqueId& id) {
  ListIfNeeded();
  // The search follows scan order, so if two archives hold the same id, the first one scanned is
  // found.
  for (const zSGameLevelRecord& record : m_vRecords)
    if (record.m_oId.m_oId == id) return &record;
  return nullptr;
}

const zSGameLevelRecord* zCGameLevelDatabase::FindByFileEntry(const zSArchiveStream* entry) {
  ListIfNeeded();
  // Entries are compared by address, not by name: equal stream names in two archives stay
  // distinct.
  for (const zSGameLevelRecord& record : m_vRecords)
    if (record.m_pFileEntry == entry) return &record;
  return nullptr;
}

const zSGameLevelRecord* zCGameLevelDatabase::FindByText(const zCStringView& text) {
  zCResourceRef path;
  // Text that does not parse as a path is refused before any listing is started.
  if (!path.FromText(text)) return nullptr;
  return FindByRef(path);
}

const zCTArray<zSGameLevelRecord>& zCGameLevelDatabase::GetRecords() {
  ListIfNeeded();
  return m_vRecords;
}

void zBuildLevelPickerItems(zCGameLevelDatabase& database, zCTArray<zSLevelPickerItem>& out) {
  out.Clear();
  const zCTArray<zSGameLevelRecord>& records = database.GetRecords();
  for (zUInt i = 0; i < records.GetCount(); ++i) {
    const zSArchiveStream& entry = *records[i].m_pFileEntry;
    zSLevelPickerItem& item = out.AppendDefault();
    item.m_sText = entry.m_pArchive->GetName();
    item.m_sText += "/"_zl;
    item.m_sText += entry.m_sName;
    // The choice travels as the record's index and the text is only for show: record 0 might read
    // "Levels/city.level.zt" with value 0.
    item.m_uValue = zUInt32(i);
  }
}

bool zPickLevel(zCGameLevelDatabase& database, zUInt32 value, zCTArray<zCResourceUniqueId>& edited) {
  const zCTArray<zSGameLevelRecord>& records = database.GetRecords();
  // Guards against an index beyond the list: with five records, 4 is the last accepted value.
  if (value >= records.GetCount()) return false;
  // The whole id is copied into the edited links, and the grown count is what zAddPickedLevelLink
  // reports as a change.
  edited.Append(records[value].m_oId);
  return true;
}

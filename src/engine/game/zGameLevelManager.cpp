/*
 * Loads, counts and releases the levels of a scene, following the links stored with a level to
 * further levels. Taking a master walks its links depth first: a record reached gets a count from
 * the link that led to it, and a new one joins the list and the scene once its own links have
 * loaded. Releasing a master walks the links again, gives the counts back and destroys the records
 * left unreferenced. Both walks carry a chain of the records under way, which ends link cycles.
 * The counts come out even only if both walks follow the same links with the same flags.
 */
#include "engine/game/zGameLevelManager.h"

#include "common/core/zFormatBraces.h"
#include "common/files/zArchive.h"
#include "common/reflection/zLoadReport.h"
#include "engine/app/zEngine.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zLevelStream.h"

namespace {

bool zLevelChainHolds(const zCTArray<zCStreamedLevel*>& chain, const zCStreamedLevel* record) {
  for (zUInt32 i = 0; i < chain.GetCount(); ++i) {
    if (chain[i] == record) return true;
  }
  return false;
}

// Stops at zero: lowering an unsigned zero would wrap to 4294967295 and hold the record for good.
void zDecrement(zUInt32& count) {
  if (count > 0) --count;
}

}  // namespace

zCGameLevelManager::zCGameLevelManager(zCGameScene* scene) : m_pScene(scene), m_pResourceAccess(&zGetGameStreamManager()) {}

zCGameLevelManager::~zCGameLevelManager() { DestroyAll(); }

// The list marks its end with something other than null; turning that into null lets the walks
// here simply test the pointer.
zCStreamedLevel* zCGameLevelManager::GetFirst() const {
  zCStreamedLevel* first = m_lLevels.Begin();
  return zCTIntrusiveList<zCStreamedLevel>::AtEnd(first) ? nullptr : first;
}

zCStreamedLevel* zCGameLevelManager::FindRecord(const zCResourceRefPath& path) const {
  for (zCStreamedLevel* r = GetFirst(); r; r = r->GetNext()) {
    if (r->m_oPath == path) return r;
  }
  return nullptr;
}

zCStreamedLevel* zCGameLevelManager::FindRecordOfLevel(const zCGameLevel* level) const {
  if (!level) return nullptr;
  // The level is a member of its record, so comparing addresses is enough.
  for (zCStreamedLevel* r = GetFirst(); r; r = r->GetNext()) {
    if (&r->m_oLevel == level) return r;
  }
  return nullptr;
}

zCStreamedLevel* zCGameLevelManager::FindRecordByShortId(const zCStringView& shortId) const {
  for (zCStreamedLevel* r = GetFirst(); r; r = r->GetNext()) {
    if (r->GetShortId().Equals(shortId)) return r;
  }
  return nullptr;
}

zCStreamedLevel* zCGameLevelManager::FindLoaded(const zCResourceRefPath& path, const zCRecordChain& busy) const {
  if (zCStreamedLevel* listed = FindRecord(path)) return listed;
  // A record still being read is not listed yet, but a link cycle must find it.
  for (zUInt32 i = 0; i < busy.GetCount(); ++i) {
    if (busy[i]->m_oPath == path) return busy[i];
  }
  return nullptr;
}

void zCGameLevelManager::Tell(const zCTArray<zSLevelRecordListener>& listeners, zCStreamedLevel* record) {
  // A listener may add or remove listeners: the walk goes over the array as it was.
  const zCTArray<zSLevelRecordListener> copy(listeners);
  for (const zSLevelRecordListener& listener : copy) listener.m_pfnCallback(listener.m_pUserData, record);
}

// ---------------------------------------------------------------------------------------------------
// Loading

namespace {

// The records of a cooked level are read only now, after its copy loaded: damage in them sets the
// copy aside and the level is read again from the copy cooked anew from its source. A failure is
// told in one line naming the level's file.
bool ReadStreamLevel(zCGameStream& stream, zCStreamedLevel& record) {
  zCString what;
  {
    // The reports of this first try are held back, since a copy that can be cooked anew is no
    // failure yet. The first of them is kept for the log line at the end, and must be fetched
    // before the scope closes.
    zCLoadReportsMuted muted;
    if (zReadGameStreamLevel(stream, &record.m_oIdentifier, &record.m_oLinks, &record.m_oLevel)) return true;
    what = muted.GetFirstReport();
  }
  // The failed read may have left something in the level; the second try starts from an empty one.
  record.m_oLevel.Clear();
  bool told = false;
  if (stream.RecookDamagedContent(what, told)) {
    // The copy cooked from the source reads, unless this program cannot read what it wrote.
    if (zReadGameStreamLevel(stream, &record.m_oIdentifier, &record.m_oLinks, &record.m_oLevel)) return true;
    record.m_oLevel.Clear();
    return false;
  }
  // The failure has had its line already; a second one would repeat it.
  if (told) return false;
  const zCString path = stream.GetStream() ? stream.GetStream()->m_sFilePath : zCString();
  const zCStringView name = zPathFromDataRoot(path);
  zLogF(zSLogLevel::Error, "%.*s: %s; %s", int(name.GetLength()), name.GetText(),
        what.IsEmpty() ? "cannot be read" : what.GetText(), stream.GetStandInText());
  return false;
}

}  // namespace

// Gives back a record whose links are all loaded and counted, or null. The count for the record
// itself is left to the caller, which knows whether a master, a sibling or a dependency link holds
// it. A record found on the chain comes back with its links still loading.
zCStreamedLevel* zCGameLevelManager::LoadLevel(const zCResourceRefPath& path, bool loadSiblings, bool accessible,
                                               zCRecordChain& chain) {
  zCStreamedLevel* record = FindLoaded(path, chain);
  // A link cycle ends at the record that is already being loaded.
  if (record && zLevelChainHolds(chain, record)) return record;
  const bool created = record == nullptr;
  if (created) {
    if (path.IsNull() || !m_pResourceAccess) return nullptr;
    record = new zCStreamedLevel();
    record->m_oPath = path;
    record->m_oStream.Set(path.m_sArchive, path.m_sStream);
    zGetResource(path, *m_pResourceAccess, zRESOURCE_DEFAULT_FLAGS, record->m_oStream.GetHandle());
    zIResource* resource = record->m_oStream.GetHandle().Peek();
    // The type check must come before the cast, and a resource holding default content counts as a
    // failed read: the level would not be the one asked for.
    const bool read = resource && resource->IsLoaded() && !resource->HoldsDefaultContent() &&
                      resource->GetMetaClass()->IsKindOf(zCGameStream::GetStaticMetaClass()) &&
                      ReadStreamLevel(*static_cast<zCGameStream*>(resource), *record);
    record->m_oStream.Release();
    if (!read) {
      delete record;
      return nullptr;
    }
  }
  // Done for a record that was listed before as well: every hold on a level also holds what it
  // links to. If A depends on B and A is taken as master twice, B has two dependency counts, and
  // each release of A gives one back.
  if (!LoadLinks(record, loadSiblings, accessible, chain)) {
    // A record that was there before belongs to its other holders and stays.
    if (created) delete record;
    return nullptr;
  }
  // Only after the links have loaded, so that outside a cycle the levels this one needs are in the
  // scene before it.
  if (created) Attach(record);
  return record;
}

// Loads and counts what the record links to, all or nothing: at the first failure the counts taken
// here are given back. The accessible flag passes down dependency links only. With a master A that
// has dependency B and sibling S, B gets an accessible count, while a dependency of S gets a plain
// one.
bool zCGameLevelManager::LoadLinks(zCStreamedLevel* record, bool loadSiblings, bool accessible, zCRecordChain& chain) {
  chain.Append(record);
  zCRecordChain siblings;
  zCRecordChain dependencies;
  bool ok = true;
  if (loadSiblings) {
    for (zUInt32 i = 0; ok && i < record->m_oLinks.m_vSiblings.GetCount(); ++i) {
      // Siblings load without their own siblings, so a group of levels naming one another is not
      // walked from each member in turn. Their dependencies still load.
      zCStreamedLevel* sibling = LoadLevel(record->m_oLinks.m_vSiblings[i].m_oRef, false, false, chain);
      if (sibling) {
        ++sibling->m_uSiblingRefs;
        siblings.Append(sibling);
      }
      ok = sibling != nullptr;
    }
  }
  for (zUInt32 i = 0; ok && i < record->m_oLinks.m_vDependencies.GetCount(); ++i) {
    zCStreamedLevel* dependency = LoadLevel(record->m_oLinks.m_vDependencies[i].m_oRef, true, accessible, chain);
    if (dependency) {
      // Counted also when the link closes a cycle and the record is still on the chain; the
      // release lowers it there in the same way.
      ++dependency->m_uDependencyRefs;
      if (accessible) ++dependency->m_uAccessibleRefs;
      dependencies.Append(dependency);
    }
    ok = dependency != nullptr;
  }
  if (!ok) {
    // The records still being read further up stay: the busy chain keeps them from being walked
    // or destroyed while the counts taken here are given back.
    zCRecordChain busy(chain);
    // Only links that loaded are in these two lists, and each drop takes the flags its load had,
    // so exactly the counts taken above go back.
    for (zUInt32 i = 0; i < dependencies.GetCount(); ++i) DropDependency(dependencies[i], accessible, busy);
    for (zUInt32 i = 0; i < siblings.GetCount(); ++i) DropSibling(siblings[i], busy);
  }
  chain.RemoveLast();
  return ok;
}

void zCGameLevelManager::Attach(zCStreamedLevel* record) {
  // The objects get their game before the scene sees the level, and the listeners hear of it only
  // when both are done.
  record->m_oLevel.SetGame(m_pScene ? m_pScene->m_pGame : nullptr);
  m_lLevels.PushFrontNode(record);
  if (m_pScene) m_pScene->AddLevel(&record->m_oLevel, false);
  Tell(m_vLoadedListeners, record);
}

// Adds one path for each hold, so a level taken twice is listed twice and needs two UnloadMaster
// calls. It becomes active with the first hold and inactive when the last one goes.
void zCGameLevelManager::TakeMaster(zCStreamedLevel* record, const zCResourceRefPath& path) {
  m_vMasterRefs.Append(path);
  if (record->m_uMasterRefs == 0) record->m_oLevel.SetActive(true);
  ++record->m_uMasterRefs;
}

zCStreamedLevel* zCGameLevelManager::LoadMaster(const zCResourceRefPath& path, bool postRegister) {
  zCRecordChain chain;
  zCStreamedLevel* record = LoadLevel(path, true, true, chain);
  if (!record) return nullptr;
  TakeMaster(record, path);
  if (postRegister && m_pScene) m_pScene->PostRegisterAll();
  return record;
}

// Takes the level's content from the given reader, while its links load in the usual way. It makes
// a new record without looking for a listed one of that path. Nothing is attached before both
// steps have worked, so on failure the record can simply be deleted.
zCStreamedLevel* zCGameLevelManager::LoadMasterFromStream(const zCResourceRefPath& path, zIBinaryReader& stream) {
  auto* record = new zCStreamedLevel();
  record->m_oPath = path;
  record->m_oStream.Set(path.m_sArchive, path.m_sStream);
  if (path.IsNull()) record->m_oStream.SetNull();
  zCRecordChain chain;
  if (!zReadLevelStreamFromBuffer(stream, &record->m_oIdentifier, &record->m_oLinks, &record->m_oLevel) ||
      !LoadLinks(record, true, true, chain)) {
    delete record;
    return nullptr;
  }
  Attach(record);
  TakeMaster(record, path);
  if (m_pScene) m_pScene->PostRegisterAll();
  return record;
}

// An empty level with no stream behind it. It has no links to load, and the loaded listeners are
// not told of it.
zCStreamedLevel* zCGameLevelManager::NewMasterLevel() {
  auto* record = new zCStreamedLevel();
  record->m_oStream.SetNull();
  m_lLevels.PushFrontNode(record);
  record->m_oLevel.SetGame(m_pScene ? m_pScene->m_pGame : nullptr);
  if (m_pScene) m_pScene->AddLevel(&record->m_oLevel, true);
  TakeMaster(record, record->m_oPath);
  return record;
}

bool zCGameLevelManager::SetMasterLevels(const zCTArray<zCResourceRefPath>& paths) {
  // A copy, because loading and unloading masters change m_vMasterRefs during the walks.
  const zCTArray<zCResourceRefPath> current(m_vMasterRefs);
  // Loads before it unloads, so that levels shared by old and new masters stay. Going from A and B
  // to B and C loads C, keeps B, then unloads A; a level that both A and C depend on goes from one
  // count to two and back. A failed load returns before anything is unloaded.
  for (zUInt32 i = 0; i < paths.GetCount(); ++i) {
    zUInt index = 0;
    if (!current.Find(paths[i], &index) && !LoadMaster(paths[i], false)) return false;
  }
  for (zUInt32 i = 0; i < current.GetCount(); ++i) {
    zUInt index = 0;
    if (!paths.Find(current[i], &index)) UnloadMaster(current[i], false);
  }
  if (m_pScene) m_pScene->PostRegisterAll();
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Releasing

void zCGameLevelManager::UnloadMaster(const zCResourceRefPath& path, bool postRegister) {
  zCStreamedLevel* record = FindRecord(path);
  zUInt index = 0;
  // A record that only links hold is not the caller's to release.
  if (!record || record->m_uMasterRefs == 0 || !m_vMasterRefs.Find(path, &index)) return;
  m_vMasterRefs.RemoveAt(index);
  if (--record->m_uMasterRefs == 0) record->m_oLevel.SetActive(false);
  // Leaves the scene before its links are released, so that it goes before the levels it depends
  // on. It is destroyed only later, since the walk below still reads its links.
  if (record->IsUnreferenced()) Detach(record);
  zCRecordChain busy;
  busy.Append(record);
  // The flags match those LoadMaster passed when it took the level.
  ReleaseDependencies(record, true, busy);
  ReleaseSiblings(record, busy);
  busy.RemoveLast();
  // Also a master that a link cycle left unreferenced only now.
  if (record->IsUnreferenced()) {
    Detach(record);
    Destroy(record);
  }
  if (postRegister && m_pScene) m_pScene->PostRegisterAll();
}

// Finds the levels again by the paths in the record's links, as no list of what was loaded is
// kept. The links must therefore still be those that were counted; a path with no record is passed
// over.
void zCGameLevelManager::ReleaseDependencies(zCStreamedLevel* record, bool accessible, zCRecordChain& busy) {
  for (zUInt32 i = 0; i < record->m_oLinks.m_vDependencies.GetCount(); ++i) {
    zCStreamedLevel* dependency = FindLoaded(record->m_oLinks.m_vDependencies[i].m_oRef, busy);
    if (dependency) DropDependency(dependency, accessible, busy);
  }
}

void zCGameLevelManager::ReleaseSiblings(zCStreamedLevel* record, zCRecordChain& busy) {
  for (zUInt32 i = 0; i < record->m_oLinks.m_vSiblings.GetCount(); ++i) {
    zCStreamedLevel* sibling = FindLoaded(record->m_oLinks.m_vSiblings[i].m_oRef, busy);
    if (sibling) DropSibling(sibling, busy);
  }
}

void zCGameLevelManager::DropDependency(zCStreamedLevel* record, bool accessible, zCRecordChain& busy) {
  zDecrement(record->m_uDependencyRefs);
  if (accessible) zDecrement(record->m_uAccessibleRefs);
  FinishDrop(record, true, accessible, busy);
}

void zCGameLevelManager::DropSibling(zCStreamedLevel* record, zCRecordChain& busy) {
  zDecrement(record->m_uSiblingRefs);
  FinishDrop(record, false, false, busy);
}

// Ends the release of one link after its count was lowered: the record's own links are released
// even if others still hold it, as each hold had counted them. For masters A and B that depend on
// each other, with only A taken, releasing A drops B, and B drops A's last count but stops there
// because A is busy. B is destroyed first, then A by UnloadMaster.
void zCGameLevelManager::FinishDrop(zCStreamedLevel* record, bool dependency, bool accessible, zCRecordChain& busy) {
  // Met again on a cycle: the count is lowered, the links were counted once and are released once,
  // by the walk already under way.
  if (zLevelChainHolds(busy, record)) return;
  if (record->IsUnreferenced()) Detach(record);
  busy.Append(record);
  // A sibling's own siblings were never loaded for it.
  ReleaseDependencies(record, dependency && accessible, busy);
  if (dependency) ReleaseSiblings(record, busy);
  busy.RemoveLast();
  // Asked again because a cycle through the links may have taken the last count only now.
  if (record->IsUnreferenced()) {
    Detach(record);
    Destroy(record);
  }
}

void zCGameLevelManager::Detach(zCStreamedLevel* record) {
  // Records of a failed load were never attached and nobody heard of them.
  if (!record->m_oLevel.m_bInScene) return;
  // The listeners are told while the level is still in the scene and its record whole.
  Tell(m_vUnloadingListeners, record);
  if (m_pScene) m_pScene->RemoveLevel(&record->m_oLevel);
}

void zCGameLevelManager::Destroy(zCStreamedLevel* record) {
  if (record->m_pOwner) zCTIntrusiveList<zCStreamedLevel>::Unlink(record);
  delete record;
}

// Takes an unreferenced record out of the scene but neither unlinks nor deletes it: after true it
// is still in m_lLevels.
bool zCGameLevelManager::ReleaseIfUnused(zCStreamedLevel* record) {
  if (!record || !record->IsUnreferenced()) return false;
  Tell(m_vUnloadingListeners, record);
  if (m_pScene && record->m_oLevel.m_bInScene) m_pScene->RemoveLevel(&record->m_oLevel);
  return true;
}

// Ignores counts and links and tells no unloading listener. The newest record is at the front, so
// outside cycles a level goes before those it links to.
void zCGameLevelManager::DestroyAll() {
  while (zCStreamedLevel* record = GetFirst()) {
    if (m_pScene && record->m_oLevel.m_bInScene) m_pScene->RemoveLevel(&record->m_oLevel);
    Destroy(record);
  }
  m_vMasterRefs.Clear();
}

// ---------------------------------------------------------------------------------------------------

void zCGameLevelManager::HandleMasterRequest(const zCResourceRefPath& request) {
  // Acts only when exactly one master is loaded and the request names another; with none or
  // several, nothing changes.
  if (request.IsNull() || m_vMasterRefs.GetCount() != 1 || m_vMasterRefs[0] == request) return;
  zCTArray<zCResourceRefPath> wanted;
  wanted.Append(request);
  SetMasterLevels(wanted);
  if (zIEngine* engine = zGetEngine()) engine->PurgeResources(false);
}

// The first list has a line for each master hold, so a path taken twice appears twice; the second
// has one for each record, the newest first.
void zCGameLevelManager::WriteReport(zIInfoFeedWriter& writer) const {
  zCString value, name, path;
  value.Format("%u", m_vMasterRefs.GetCount());
  writer.WriteLine("Master levels count"_zl, value);
  for (zUInt32 i = 0; i < m_vMasterRefs.GetCount(); ++i) {
    name.Clear();
    zFormatBraces("Mater level {0}", name, i);
    m_vMasterRefs[i].GetFilePath(path);
    writer.WriteQuotedLine(name, path);
  }
  value.Format("%u", m_lLevels.GetCount());
  writer.WriteLine("Streamed levels count"_zl, value);
  zUInt32 index = 0;
  for (zCStreamedLevel* r = GetFirst(); r; r = r->GetNext()) {
    name.Clear();
    zFormatBraces("Streamed level {0}", name, index++);
    r->m_oStream.GetFilePath(path);
    writer.WriteQuotedLine(name, path);
  }
}

const zCString& zGameLevelShortIdOf(const zCGameScene* scene, const zCGameLevel* level) {
  // Static because a reference is returned; it answers for a null scene and for a level that has
  // no record there.
  static const zCString s_sNone;
  const zCStreamedLevel* record = scene ? scene->m_oLevelManager.FindRecordOfLevel(level) : nullptr;
  return record ? record->GetShortId() : s_sNone;
}

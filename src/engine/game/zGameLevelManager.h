#pragma once
// Level streaming: the levels a scene plays, each loaded once as a streamed-level record and kept
// while a master, sibling or dependency reference holds it. Loading a master also loads its
// siblings and, recursively, its dependencies; every record's level is attached to the scene as
// soon as it is read.

#include "common/core/zArray.h"
#include "common/core/zInfoFeed.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/streams/zStream.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameStream.h"

class zCGameScene;
class zCStreamedLevel;

// One loaded level: the level, its identifier and links as read, and the references that hold it.
class zCStreamedLevel {
 public:
  zCStreamedLevel() = default;
  // Records are linked by address.
  zCStreamedLevel(const zCStreamedLevel&) = delete;
  zCStreamedLevel& operator=(const zCStreamedLevel&) = delete;

  // No master, sibling or dependency reference holds it (the accessible count is a subset).
  bool IsUnreferenced() const { return m_uMasterRefs == 0 && m_uSiblingRefs == 0 && m_uDependencyRefs == 0; }
  const zCString& GetShortId() const { return m_oIdentifier.m_sLevelShortId; }
  // The next record of the manager's list; null after the last.
  zCStreamedLevel* GetNext() const {
    return m_pNext && !zCTIntrusiveList<zCStreamedLevel>::AtEnd(m_pNext) ? m_pNext : nullptr;
  }

 private:
  friend class zCTIntrusiveList<zCStreamedLevel>;
  friend class zCGameLevelManager;
  zCStreamedLevel* m_pNext = nullptr;
  zCStreamedLevel* m_pPrev = nullptr;
  zCTIntrusiveList<zCStreamedLevel>* m_pOwner = nullptr;

 public:
  zCGameLevel m_oLevel;
  zCGameLevelIdentifier m_oIdentifier;
  zCGameLevelLinks m_oLinks;
  // Bound only while the level is read; the record keeps what it read, not the stream.
  zCTResourceRef<zCGameStream> m_oStream;
  zCResourceRefPath m_oPath;
  zUInt32 m_uMasterRefs = 0;
  zUInt32 m_uSiblingRefs = 0;
  zUInt32 m_uDependencyRefs = 0;
  zUInt32 m_uAccessibleRefs = 0;
};

// The manager's records, newest first; the manager owns them.
class zCStreamedLevelList : public zCTIntrusiveList<zCStreamedLevel> {};

using zFnLevelRecordListener = void (*)(void* userData, zCStreamedLevel* record);
struct zSLevelRecordListener {
  void* m_pUserData;
  zFnLevelRecordListener m_pfnCallback;
};
Z_DECLARE_RELOCATABLE(zSLevelRecordListener);

class zCGameLevelManager {
 public:
  explicit zCGameLevelManager(zCGameScene* scene);
  zCGameLevelManager(const zCGameLevelManager&) = delete;
  zCGameLevelManager& operator=(const zCGameLevelManager&) = delete;
  ~zCGameLevelManager();

  // Loads the level with its siblings and dependencies and takes one master reference on it (the
  // first one makes it active); with the flag every object of the scene is post-registered. Null
  // when the level or one of its links cannot be read: then nothing changed.
  zCStreamedLevel* LoadMaster(const zCResourceRefPath& path, bool postRegister);
  // Drops one master reference; a level nothing else holds is detached and destroyed, and the
  // levels its links held are released. A path that is not a loaded master changes nothing.
  void UnloadMaster(const zCResourceRefPath& path, bool postRegister);
  // Loads the wanted masters that are not loaded yet, then unloads the others; false at the first
  // failing load (the masters loaded so far stay).
  bool SetMasterLevels(const zCTArray<zCResourceRefPath>& paths);
  // LoadMaster with post-registration for a level read from a binary level stream in memory.
  zCStreamedLevel* LoadMasterFromStream(const zCResourceRefPath& path, zIBinaryReader& stream);
  // A master with an empty level and the null path, attached with post-registration; the loaded
  // listeners are not told.
  zCStreamedLevel* NewMasterLevel();
  // Detaches the level of an unreferenced record (telling the unloading listeners); the record
  // stays. False when something still holds it.
  bool ReleaseIfUnused(zCStreamedLevel* record);

  // By path (archive, stream and null flag), by level, by identifier short id.
  zCStreamedLevel* FindRecord(const zCResourceRefPath& path) const;
  zCStreamedLevel* FindRecordOfLevel(const zCGameLevel* level) const;
  zCStreamedLevel* FindRecordByShortId(const zCStringView& shortId) const;

  // The scene's pending master-level request: switches to the requested level only when exactly
  // one other master is loaded, then lets the engine drop the resources nobody uses any more.
  void HandleMasterRequest(const zCResourceRefPath& request);
  // The report lines of the masters and the records.
  void WriteReport(zIInfoFeedWriter& writer) const;
  // Destroys every record with its level, which must be detached from the scene already or is
  // detached here.
  void DestroyAll();

  zCStreamedLevel* GetFirst() const;
  zUInt32 GetCount() const { return m_lLevels.GetCount(); }

  zCGameScene* m_pScene;
  zCStreamedLevelList m_lLevels;
  zCTArray<zSLevelRecordListener> m_vLoadedListeners;
  zCTArray<zSLevelRecordListener> m_vUnloadingListeners;
  zCTArray<zCResourceRefPath> m_vMasterRefs;
  // Where level paths become game streams.
  zIResourceManager* m_pResourceAccess;

 private:
  using zCRecordChain = zCTArray<zCStreamedLevel*>;

  zCStreamedLevel* LoadLevel(const zCResourceRefPath& path, bool loadSiblings, bool accessible, zCRecordChain& chain);
  // Loads and counts the record's siblings (with the flag) and dependencies; on a failure undoes
  // what it counted and answers false.
  bool LoadLinks(zCStreamedLevel* record, bool loadSiblings, bool accessible, zCRecordChain& chain);
  // Puts a new record at the head, attaches its level and tells the loaded listeners.
  void Attach(zCStreamedLevel* record);
  void TakeMaster(zCStreamedLevel* record, const zCResourceRefPath& path);
  void ReleaseDependencies(zCStreamedLevel* record, bool accessible, zCRecordChain& busy);
  void ReleaseSiblings(zCStreamedLevel* record, zCRecordChain& busy);
  // Lowers one count of a record; unless it is being loaded or released further up, walks its own
  // links and destroys it when nothing holds it any more.
  void DropDependency(zCStreamedLevel* record, bool accessible, zCRecordChain& busy);
  void DropSibling(zCStreamedLevel* record, zCRecordChain& busy);
  void FinishDrop(zCStreamedLevel* record, bool dependency, bool accessible, zCRecordChain& busy);
  // Tells the unloading listeners and detaches the level, once.
  void Detach(zCStreamedLevel* record);
  void Destroy(zCStreamedLevel* record);
  // The listed record or one still being read, by path.
  zCStreamedLevel* FindLoaded(const zCResourceRefPath& path, const zCRecordChain& busy) const;
  void Tell(const zCTArray<zSLevelRecordListener>& listeners, zCStreamedLevel* record);
};

// The short id of the scene's record that holds the level; empty when none does.
const zCString& zGameLevelShortIdOf(const zCGameScene* scene, const zCGameLevel* level);

#pragma once
// Level files for the streaming tests: a data root of levels named by their short ids, each with
// its links and objects "Door", "Obj1"..., and a scene whose level manager logs what it tells its
// listeners ("loaded A", "unloading A").

#include "common/core/zInfoFeed.h"
#include "common/files/zArchive.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/streams/zMemoryStream.h"
#include "engine/game/zGameLevelManager.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGoGraph.h"
#include "engine/game/zLevelStream.h"
#include "engine/game/zTestGameObject.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zlevelfiles {

using Log = std::vector<std::string>;

// The classes of level files, and the rows a test adds.
inline void BuildLevelManagerRegistry(const std::vector<zSMetaTypeAnnouncement>& extra = {}) {
  std::vector<zSMetaTypeAnnouncement> rows = {
      Z_META_ANNOUNCE(zISerializable),   Z_META_ANNOUNCE(zCResourceRef),      Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCGameStream),     Z_META_ANNOUNCE(zCResourceUniqueId), Z_META_ANNOUNCE(zCGameLevelIdentifier),
      Z_META_ANNOUNCE(zCGameLevelLinks), Z_META_ANNOUNCE(zCGameLevel),        Z_META_ANNOUNCE(zCTestGameObject),
      Z_META_ANNOUNCE(zI2dGraphPlug),    Z_META_ANNOUNCE(zI2dGraphNode),      Z_META_ANNOUNCE(zC2dGraphConnector),
      Z_META_ANNOUNCE(zC2dGraph),        Z_META_ANNOUNCE(zCGoGraph),          Z_META_ANNOUNCE(zCGoGraphNodeObject),
  };
  rows.insert(rows.end(), extra.begin(), extra.end());
  zBuildTestRegistry(rows.data(), rows.size());
}

inline zCResourceRefPath LevelPath(const std::string& name) {
  zCResourceRefPath path;
  path.Set("Levels"_zl, zCString((name + ".level.zt").c_str()));
  return path;
}

inline zCResourceUniqueId LevelId(const std::string& name) {
  zCResourceUniqueId id;
  id.m_oRef = LevelPath(name);
  id.m_oId.m_u32Val1 = zUInt32(std::hash<std::string>()(name)) | 1u;
  return id;
}

struct zSLevelSpec {
  std::string name;
  std::vector<std::string> siblings = {};
  std::vector<std::string> dependencies = {};
  int objects = 1;
  // The level's name unless given; "-" for none.
  std::string shortId = {};
};

// Fills the three objects of a level stream: the short id, the links and objects "Door", "Obj1"...
inline void FillLevel(const zSLevelSpec& spec, zCGameLevelIdentifier& id, zCGameLevelLinks& links, zCGameLevel& level) {
  id.m_oIdentifier = LevelId(spec.name);
  id.m_sLevelShortId = spec.shortId == "-" ? zCString() : zCString((spec.shortId.empty() ? spec.name : spec.shortId).c_str());
  for (const std::string& s : spec.siblings) links.m_vSiblings.Append(LevelId(s));
  for (const std::string& d : spec.dependencies) links.m_vDependencies.Append(LevelId(d));
  for (int i = 0; i < spec.objects; ++i) {
    auto* object = static_cast<zCTestGameObject*>(zNewInstance(*zCTestGameObject::GetStaticMetaClass()));
    object->m_sGoName = zCString(i == 0 ? "Door" : ("Obj" + std::to_string(i)).c_str());
    object->m_pLevel = &level;
    level.m_vpGos.Append(object);
  }
}

inline std::string LevelBuffer(const zSLevelSpec& spec) {
  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  zCGameLevel level;
  FillLevel(spec, id, links, level);
  zCMemoryStream stream;
  EXPECT_TRUE(zWriteLevelStreamToBuffer(stream, true, &id, &links, &level));
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

// A data root of level files for one test, with a scene whose manager records what it tells.
struct zSStreamingFixture {
  explicit zSStreamingFixture(const std::vector<zSMetaTypeAnnouncement>& extraClasses = {}) : previousRoot(zGetDataRoot()) {
    BuildLevelManagerRegistry(extraClasses);
    std::filesystem::create_directories(root / "Levels");
    zTestFolder::Write(root / "Levels/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    manager.m_vLoadedListeners.Append({this, [](void* self, zCStreamedLevel* r) {
      static_cast<zSStreamingFixture*>(self)->Heard("loaded", r);
    }});
    manager.m_vUnloadingListeners.Append({this, [](void* self, zCStreamedLevel* r) {
      static_cast<zSStreamingFixture*>(self)->Heard("unloading", r);
    }});
  }
  ~zSStreamingFixture() {
    manager.DestroyAll();
    zTestResetResources();
    zSetDataRoot(previousRoot);
  }

  void Heard(const char* what, zCStreamedLevel* record) {
    log.push_back(std::string(what) + " " + record->GetShortId().GetText());
  }

  void WriteOne(const zSLevelSpec& spec) {
    zCGameLevelIdentifier id;
    zCGameLevelLinks links;
    zCGameLevel level;
    FillLevel(spec, id, links, level);
    ASSERT_TRUE(zSaveLevelStreamText((root / ("Levels/" + spec.name + ".level.zt")).c_str(), false, &id, &links, &level));
  }
  // Every level of the list, each as a file; the archives are scanned again to know the new files.
  void Write(const std::vector<zSLevelSpec>& specs) {
    for (const zSLevelSpec& spec : specs) WriteOne(spec);
    zGetGameStreamManager().DestroyAll();
    // Which also forgets the data root.
    zDestroyAllArchives();
    const std::string rootPath = root.Path();
    zSetDataRoot(zCStringView::FromSz(rootPath.c_str()));
    zScanArchiveFolders(zEmptyViewA);
  }

  zCStreamedLevel* Record(const std::string& name) { return manager.FindRecord(LevelPath(name)); }
  // {master, sibling, dependency} references of a loaded level.
  std::vector<zUInt32> Counts(const std::string& name) {
    zCStreamedLevel* r = Record(name);
    if (!r) return {};
    return {r->m_uMasterRefs, r->m_uSiblingRefs, r->m_uDependencyRefs};
  }
  // Short ids of the records from the head.
  Log Loaded() {
    Log names;
    for (zCStreamedLevel* r = manager.GetFirst(); r; r = r->GetNext()) names.emplace_back(r->GetShortId().GetText());
    return names;
  }
  Log Take() {
    Log taken;
    taken.swap(log);
    return taken;
  }

  zTestFolder root;
  zCString previousRoot;
  zCGameScene scene;
  zCGameLevelManager& manager = scene.m_oLevelManager;
  Log log;
};

}  // namespace zlevelfiles
